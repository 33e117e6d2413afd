// The clipboard's content of one type, offered by another program, read
// through the X server at most up to a limit: the toolkit's own clipboard
// reads all that is offered, however large, before it can be measured.
#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>

namespace host {

// Thrown when the clipboard holds more than the limit; `size` is what it
// holds as far as it was read (at least the limit and one byte).
struct ClipboardTooLarge : std::runtime_error {
  ClipboardTooLarge(std::size_t size, std::size_t limit);
  std::size_t size;
};

// The bytes another program offers as `type` on the CLIPBOARD selection, or
// none when no program offers them (or the X server cannot be reached, or
// the owner does not answer by the deadline). Throws ClipboardTooLarge.
std::optional<std::string> ReadForeignClipboard(const std::string& type, std::size_t limit,
                                                std::chrono::milliseconds deadline);

}  // namespace host
