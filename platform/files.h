// File system access. Paths are wide text in which both "\" and "/"
// separate folders, so paths built the host's way work here unchanged.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text.h"

namespace platform {

// The path as the operating system spells it: "\" becomes "/".
std::string NativePath(std::u16string_view path);

std::optional<std::string> ReadWholeFile(std::u16string_view path);

// Creates or truncates the file and writes every byte; false when any step fails.
bool WriteWholeFile(std::u16string_view path, std::string_view bytes);

struct FoundFile {
  Text name;  // the entry's own name, without its folder
  bool is_directory;
};

// Entries of one folder whose names match the last component of `pattern`
// ("*" and "?" wildcards, letter case ignored as the host's file system does),
// in the order that file system lists them (by their names in capitals). A missing folder gives none.
std::vector<FoundFile> FindFiles(std::u16string_view pattern);

// Creates one directory; false when it could not (it exists, say).
bool CreateDirectory(std::u16string_view path);

}  // namespace platform
