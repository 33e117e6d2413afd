// File system access. Paths are wide text in which both "\" and "/"
// separate folders, so paths built the host's way work here unchanged.
#pragma once

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text.h"

namespace platform {

// The path as the operating system spells it: "\" becomes "/".
std::string NativePath(std::u16string_view path);

using OpenedFile = std::unique_ptr<FILE, int (*)(FILE*)>;

// The file opened for reading, or null; only a regular file is opened, and a
// named pipe or a device is never waited on.
OpenedFile OpenRegularFile(std::u16string_view path);

// True when the path names a regular file (a link is followed), for readers
// that open files themselves.
bool IsRegularFile(std::u16string_view path);

// None when the file is missing, unreadable or no regular file.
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
