/*
 * Reads the link /proc/self/exe, which Linux points at the running executable, and drops the file
 * name from it.
 */
#include "host/system/program_folder.h"

#include <stdexcept>
#include <system_error>

namespace host {

std::filesystem::path ProgramFolder() {
  std::error_code error;
  std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) throw std::runtime_error("cannot tell where adorio-host is: " + error.message());
  return program.parent_path();
}

}  // namespace host
