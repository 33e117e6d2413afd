// A question a command asks that has the answer no (check: the site cannot
// count): told in one line, with the exit status 1 rather than an error's 2.
#pragma once

#include <stdexcept>

namespace host {

struct FailedCheck : std::runtime_error {
  using std::runtime_error::runtime_error;
};

}  // namespace host
