// The folder a file's path lies in.
#pragma once

#include <filesystem>

namespace host {

// The path without its last part: "/x" lies in "/", a bare name in ".".
std::filesystem::path FolderOf(const std::filesystem::path& path);

}  // namespace host
