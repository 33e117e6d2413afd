# The client script as written, under the banner the minifier puts on it.
# cmake -DSOURCE=adorio.js -DMINIFY=minify.mjs -DOUTPUT=adorio.min.js -P unminified.cmake
file(STRINGS ${MINIFY} banner_line REGEX "^const BANNER = '")
if(NOT banner_line MATCHES "'([^']+)'")
  message(FATAL_ERROR "${MINIFY} names no BANNER")
endif()
file(READ ${SOURCE} script)
file(WRITE ${OUTPUT} "${CMAKE_MATCH_1}\n${script}")
