# The client script as written, under the banner the minifier puts on it.
# cmake -DSOURCE=adorio.js -DMINIFY=minify.mjs -DOUTPUT=adorio.min.js -P unminified.cmake
file(STRINGS ${MINIFY} banner REGEX "^const BANNER = '")
string(REGEX REPLACE "^const BANNER = '(.*)';$" "\\1" banner "${banner}")
file(READ ${SOURCE} script)
file(WRITE ${OUTPUT} "${banner}\n${script}")
