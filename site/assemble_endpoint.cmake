# The published endpoint: its sources in the order given, each without its own opening tag, under
# one opening tag and ending in the closing tag with no line end after it.
# cmake "-DPARTS=config.php,...,main.php" -DOUTPUT=adorio_update.php -P assemble_endpoint.cmake
string(REPLACE "," ";" parts "${PARTS}")
set(script "<?php\n")
set(separator "")
foreach(part IN LISTS parts)
  file(READ ${part} text)
  string(FIND "${text}" "<?php\n" opening)
  if(NOT opening EQUAL 0)
    message(FATAL_ERROR "${part} does not begin with <?php and a line end")
  endif()
  string(SUBSTRING "${text}" 6 -1 body)
  string(APPEND script "${separator}${body}")
  set(separator "\n")
endforeach()
file(WRITE ${OUTPUT} "${script}?>")
