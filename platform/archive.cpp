#include "platform/archive.h"

#include <cstring>

namespace platform {
namespace {

// The highest value of each width is reserved to say that a wider form follows, so a length equal
// to it has to use that wider form. The tag 0xFFFE marks text of two-byte characters.
constexpr std::uint8_t kByteEscape = 0xFF;
constexpr std::uint16_t kUnicodeTag = 0xFFFE;
constexpr std::uint16_t kWordEscape = 0xFFFF;
constexpr std::uint32_t kDwordEscape = 0xFFFFFFFF;

template <typename Integer>
void PutLittleEndian(std::uint8_t* out, Integer value) {
  // Shifting makes the result independent of the machine's byte order: the 16-bit value 0x1234 is
  // stored as 34 12.
  for (std::size_t i = 0; i < sizeof(Integer); ++i) out[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

template <typename Integer>
Integer GetLittleEndian(const std::uint8_t* in) {
  Integer value = 0;
  for (std::size_t i = 0; i < sizeof(Integer); ++i) value |= static_cast<Integer>(Integer{in[i]} << (8 * i));
  return value;
}

template <typename Integer>
void WriteInteger(CArchive& archive, Integer value) {
  std::uint8_t bytes[sizeof(Integer)];
  PutLittleEndian(bytes, value);
  archive.Write(bytes, sizeof bytes);
}

}  // namespace

CArchive::CArchive(std::vector<std::uint8_t>& bytes, Mode mode, Text file_name)
    : bytes_(bytes), mode_(mode), file_name_(std::move(file_name)) {}

// Writing to an archive that is not storing raises readOnly; CheckLoading raises writeOnly for the
// opposite case.
void CArchive::CheckStoring() const {
  if (!IsStoring()) throw CArchiveException(CArchiveException::readOnly, file_name_);
}

void CArchive::CheckLoading() const {
  if (!IsLoading()) throw CArchiveException(CArchiveException::writeOnly, file_name_);
}

void CArchive::ThrowEndOfFile(bool name_file) const {
  throw CArchiveException(CArchiveException::endOfFile, name_file ? file_name_ : Text());
}

void CArchive::Write(const void* data, std::size_t size) {
  CheckStoring();
  auto bytes = static_cast<const std::uint8_t*>(data);
  bytes_.insert(bytes_.end(), bytes, bytes + size);
}

// Near the end this returns fewer bytes than asked for, down to 0, and does not throw. Callers
// that need the full size use ReadExactly.
std::size_t CArchive::Read(void* data, std::size_t size) {
  CheckLoading();
  std::size_t taken = size < GetRemaining() ? size : GetRemaining();
  if (taken > 0) std::memcpy(data, bytes_.data() + position_, taken);
  position_ += taken;
  return taken;
}

void CArchive::ReadExactly(void* data, std::size_t size) {
  CheckLoading();
  // Checked before reading, so a failed call consumes nothing and leaves the destination
  // untouched.
  if (GetRemaining() < size) ThrowEndOfFile(true);
  Read(data, size);
}

std::uint64_t CArchive::ReadUint64() {
  std::uint8_t bytes[8] = {};
  ReadExactly(bytes, sizeof bytes);
  return GetLittleEndian<std::uint64_t>(bytes);
}

CArchive& CArchive::operator<<(std::int32_t value) { return *this << static_cast<std::uint32_t>(value); }
CArchive& CArchive::operator<<(std::uint32_t value) {
  WriteInteger(*this, value);
  return *this;
}
CArchive& CArchive::operator<<(std::uint16_t value) {
  WriteInteger(*this, value);
  return *this;
}
CArchive& CArchive::operator<<(std::uint8_t value) {
  WriteInteger(*this, value);
  return *this;
}

CArchive& CArchive::operator>>(std::int32_t& value) {
  std::uint32_t raw = 0;
  *this >> raw;
  value = static_cast<std::int32_t>(raw);
  return *this;
}

CArchive& CArchive::operator>>(std::uint32_t& value) {
  std::uint8_t bytes[4] = {};
  ReadExactly(bytes, sizeof bytes);
  value = GetLittleEndian<std::uint32_t>(bytes);
  return *this;
}

CArchive& CArchive::operator>>(std::uint16_t& value) {
  std::uint8_t bytes[2] = {};
  ReadExactly(bytes, sizeof bytes);
  value = GetLittleEndian<std::uint16_t>(bytes);
  return *this;
}

CArchive& CArchive::operator>>(std::uint8_t& value) {
  ReadExactly(&value, 1);
  return *this;
}

// For a Unicode text of length 5 this writes FF, FE FF, 05. Length 300 no longer fits the byte
// form and gives FF, FE FF, FF, 2C 01.
void CArchive::WriteStringLength(std::uint64_t length, bool unicode) {
  if (unicode) *this << kByteEscape << kUnicodeTag;
  if (length < kByteEscape) {
    *this << static_cast<std::uint8_t>(length);
    return;
  }
  *this << kByteEscape;
  // The limit is the tag rather than the word escape, because a length of 0xFFFE in this form
  // would be read back as the Unicode tag. Such a length takes the 32-bit form.
  if (length < kUnicodeTag) {
    *this << static_cast<std::uint16_t>(length);
    return;
  }
  *this << kWordEscape;
  if (length < kDwordEscape) {
    *this << static_cast<std::uint32_t>(length);
    return;
  }
  *this << kDwordEscape;
  WriteInteger(*this, length);
}

// Undoes WriteStringLength and also accepts a prefix without the tag. The result counts
// characters, and `char_size` says whether each takes 1 or 2 bytes.
std::uint64_t CArchive::ReadStringLength(int& char_size) {
  char_size = 1;
  std::uint8_t byte_length = 0;
  *this >> byte_length;
  if (byte_length < kByteEscape) return byte_length;
  std::uint16_t word_length = 0;
  *this >> word_length;
  // After the tag the length starts over with its byte form, which is why both reads are repeated.
  if (word_length == kUnicodeTag) {
    char_size = 2;
    *this >> byte_length;
    if (byte_length < kByteEscape) return byte_length;
    *this >> word_length;
  }
  if (word_length < kWordEscape) return word_length;
  std::uint32_t dword_length = 0;
  *this >> dword_length;
  if (dword_length < kDwordEscape) return dword_length;
  return ReadUint64();
}

// The length counts UTF-16 units, so a surrogate pair counts as 2 and takes four bytes.
CArchive& CArchive::operator<<(const Text& text) {
  WriteStringLength(text.size(), true);
  std::vector<std::uint8_t> bytes(text.size() * 2);
  for (std::size_t i = 0; i < text.size(); ++i) PutLittleEndian(&bytes[2 * i], static_cast<std::uint16_t>(text[i]));
  Write(bytes.data(), bytes.size());
  return *this;
}

CArchive& CArchive::operator>>(Text& text) {
  int char_size = 1;
  std::uint64_t length = ReadStringLength(char_size);
  // Checked before allocating, so a damaged prefix cannot ask for gigabytes.
  if (length > GetRemaining() / static_cast<std::size_t>(char_size)) ThrowEndOfFile(false);
  // The check above bounds this product by the remaining bytes, so it cannot overflow.
  std::size_t size = static_cast<std::size_t>(length) * static_cast<std::size_t>(char_size);
  const std::uint8_t* chars = bytes_.data() + position_;
  position_ += size;
  if (char_size == 1) {
    // One-byte characters are decoded as Windows-1252, so the text may differ from the stored
    // bytes.
    text = FromWindows1252(std::string_view(reinterpret_cast<const char*>(chars), size));
    return *this;
  }
  Text wide(static_cast<std::size_t>(length), u'\0');
  for (std::size_t i = 0; i < wide.size(); ++i) wide[i] = GetLittleEndian<std::uint16_t>(chars + 2 * i);
  text = std::move(wide);
  return *this;
}

// Unlike a string length, a count has no byte form and no tag, so 0xFFFE is still an ordinary
// 16-bit count. 65535 is the first to need the escape and is stored as FF FF, FF FF 00 00.
void CArchive::WriteCount(std::uint64_t count) {
  if (count < kWordEscape) {
    *this << static_cast<std::uint16_t>(count);
    return;
  }
  *this << kWordEscape;
  if (count < kDwordEscape) {
    *this << static_cast<std::uint32_t>(count);
    return;
  }
  *this << kDwordEscape;
  WriteInteger(*this, count);
}

// Widens step by step as WriteCount does: a value below the escape is the count itself, while the
// escape leads to the next width.
std::uint64_t CArchive::ReadCount() {
  std::uint16_t word_count = 0;
  *this >> word_count;
  if (word_count < kWordEscape) return word_count;
  std::uint32_t dword_count = 0;
  *this >> dword_count;
  if (dword_count < kDwordEscape) return dword_count;
  return ReadUint64();
}

}  // namespace platform
