# Writes OUTPUT, a C++ table of the files in RESOURCES: a list of
# "name|type|path" entries joined by "^^", each file's bytes as an array.
string(REPLACE "^^" ";" RESOURCES "${RESOURCES}")
set(arrays "")
set(rows "")
set(index 0)
foreach(entry IN LISTS RESOURCES)
  string(REPLACE "|" ";" fields "${entry}")
  list(GET fields 0 name)
  list(GET fields 1 type)
  list(GET fields 2 path)
  file(READ "${path}" hex HEX)
  string(LENGTH "${hex}" hex_length)
  math(EXPR size "${hex_length} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(APPEND arrays "const unsigned char kData${index}[] = {${bytes}0};\n")
  string(APPEND rows "    {u\"${name}\", u\"${type}\", kData${index}, ${size}},\n")
  math(EXPR index "${index} + 1")
endforeach()
file(WRITE "${OUTPUT}.tmp" "// Generated from the resource files at build time; do not edit.
#include \"resources/resource_table.h\"

namespace resources {
namespace {
${arrays}}  // namespace

const std::vector<Resource>& ResourceTable() {
  static const std::vector<Resource> table = {
${rows}  };
  return table;
}

}  // namespace resources
")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
