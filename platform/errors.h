// Errors the layer raises where the host's class library raised its own.
#pragma once

#include <stdexcept>
#include <string>

namespace platform {

// An index outside a container, or a read past the end of a sequence.
class InvalidArgumentError : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

}  // namespace platform
