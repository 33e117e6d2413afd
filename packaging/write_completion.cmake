# cmake -DHOST=adorio-host -DOUTPUT=FILE -P write_completion.cmake: the bash
# completion the program writes from its own command line, into FILE.
execute_process(COMMAND ${HOST} completion bash OUTPUT_FILE ${OUTPUT}.new RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  file(REMOVE ${OUTPUT}.new)
  message(FATAL_ERROR "${HOST} completion bash failed: ${result}")
endif()
file(RENAME ${OUTPUT}.new ${OUTPUT})
