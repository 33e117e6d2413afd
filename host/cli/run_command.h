// The stand-in host's command line.
#pragma once

#include <string>
#include <vector>

namespace host {

// Runs one command; returns the exit status. Errors print one line on stderr
// and give 2, leaving the project file as it was; a check whose answer is
// no gives 1.
int RunCommand(const std::vector<std::string>& arguments);

}  // namespace host
