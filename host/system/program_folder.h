// The folder of the running program, found from the kernel's own link.
#pragma once

#include <filesystem>

namespace host {

// Absolute, with every symbolic link resolved; throws std::runtime_error
// when the system does not tell.
std::filesystem::path ProgramFolder();

}  // namespace host
