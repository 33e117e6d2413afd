// The byte stream of the host's project file in which objects save their
// records. Loading reads the bytes from the start; storing appends to them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/text.h"

namespace platform {

class CArchiveException {
 public:
  enum Cause { none = 0, genericException = 1, readOnly = 2, endOfFile = 3, writeOnly = 4 };

  CArchiveException(Cause cause, Text file_name) : cause_(cause), file_name_(std::move(file_name)) {}

  Cause GetCause() const { return cause_; }
  const Text& GetFileName() const { return file_name_; }

 private:
  Cause cause_;
  Text file_name_;
};

class CArchive {
 public:
  enum Mode { store, load };

  // `file_name` only names the file in the exceptions.
  CArchive(std::vector<std::uint8_t>& bytes, Mode mode, Text file_name = {});

  bool IsStoring() const { return mode_ == store; }
  bool IsLoading() const { return mode_ == load; }
  const Text& GetFileName() const { return file_name_; }
  std::size_t GetRemaining() const { return bytes_.size() - position_; }

  void Write(const void* data, std::size_t size);
  // Reads at most `size` bytes and tells how many it read.
  std::size_t Read(void* data, std::size_t size);

  CArchive& operator<<(std::int32_t value);
  CArchive& operator<<(std::uint32_t value);
  CArchive& operator<<(std::uint16_t value);
  CArchive& operator<<(std::uint8_t value);
  CArchive& operator>>(std::int32_t& value);
  CArchive& operator>>(std::uint32_t& value);
  CArchive& operator>>(std::uint16_t& value);
  CArchive& operator>>(std::uint8_t& value);

  // A wide text: Unicode tag, length prefix, UTF-16LE characters.
  CArchive& operator<<(const Text& text);
  // A wide text, or an untagged 8-bit text converted from Windows-1252.
  CArchive& operator>>(Text& text);

  // The length prefix with or without the Unicode tag; reading reports
  // whether the characters that follow are 1 or 2 bytes wide.
  void WriteStringLength(std::uint64_t length, bool unicode);
  std::uint64_t ReadStringLength(int& char_size);

  // The entry count of a serialised map.
  void WriteCount(std::uint64_t count);
  std::uint64_t ReadCount();

 private:
  void CheckStoring() const;
  void CheckLoading() const;
  void ReadExactly(void* data, std::size_t size);
  std::uint64_t ReadUint64();
  void ThrowEndOfFile(bool name_file) const;

  std::vector<std::uint8_t>& bytes_;
  Mode mode_;
  Text file_name_;
  std::size_t position_ = 0;
};

}  // namespace platform
