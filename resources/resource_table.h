// The files embedded into the library when it is built.
#pragma once

#include <cstddef>
#include <vector>

namespace resources {

struct Resource {
  const char16_t* name;
  const char16_t* type;
  const unsigned char* data;
  std::size_t size;
};

const std::vector<Resource>& ResourceTable();

}  // namespace resources
