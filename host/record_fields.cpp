/*
 * Turns the bytes of a saved record into a list of variants and back, and edits or prints single
 * values as text. One table of names and kinds drives it: DecodeRecord walks it in order, and
 * SetField and ShowFields use a value's position in it as the index into the record. EncodeRecord
 * writes by the type each variant holds, so the values must keep the table's order and types. The
 * extra values map follows the fields in both directions.
 */
#include "host/record_fields.h"

#include <charconv>
#include <stdexcept>

#include "output/style_sheet.h"
#include "platform/archive.h"

namespace host {

// DecodeRecord reads in this order and takes a text or a 32-bit number by the kind, so moving a
// row shifts every value after it.
const std::array<RecordField, 20> kRecordFields = {{
    {"Version", FieldKind::kInteger},     {"ID", FieldKind::kInteger},
    {"IconColor", FieldKind::kColour},    {"IconHoverColor", FieldKind::kColour},
    {"TextColor", FieldKind::kColour},    {"Alignment", FieldKind::kInteger},
    {"FontSize", FieldKind::kInteger},    {"FontName", FieldKind::kText},
    {"Bold", FieldKind::kInteger},        {"Italic", FieldKind::kInteger},
    {"IconSize", FieldKind::kInteger},    {"Padding", FieldKind::kInteger},
    {"DatabaseFileName", FieldKind::kText}, {"LikesText", FieldKind::kText},
    {"ThankyouText", FieldKind::kText},   {"VotingText", FieldKind::kText},
    {"UnlikedText", FieldKind::kText},    {"DisplayMode", FieldKind::kInteger},
    {"IconLibrary", FieldKind::kText},    {"IconName", FieldKind::kText},
}};

namespace {

std::size_t FieldIndex(const std::string& name) {
  // Starts at 1, so "Version" is reported as unknown and SetField cannot change it; ShowFields
  // skips it likewise.
  for (std::size_t i = 1; i < kRecordFields.size(); ++i) {
    if (name == kRecordFields[i].name) return i;
  }
  throw std::invalid_argument("unknown property " + name);
}

bool ParseWhole(const std::string& text, std::int64_t& value, int base) {
  const char* end = text.data() + text.size();
  auto [stop, error] = std::from_chars(text.data(), end, value, base);
  // from_chars stops at the first character it cannot use, so "12px" parses as 12 but is refused
  // here because stop is not the end.
  return !text.empty() && error == std::errc() && stop == end;
}

std::int32_t ParseInteger(const std::string& name, const std::string& text) {
  std::int64_t value = 0;
  // Parsed as 64 bits first, so that 2147483648 is seen as out of range instead of being cut to 32
  // bits.
  if (!ParseWhole(text, value, 10) || value < INT32_MIN || value > INT32_MAX) {
    throw std::invalid_argument(name + " needs a whole number, not \"" + text + "\"");
  }
  return static_cast<std::int32_t>(value);
}

std::int32_t ParseColour(const std::string& name, const std::string& text) {
  std::int64_t value = 0;
  // from_chars accepts a leading minus, so "#-12345" has the right length and would parse without
  // the sign check.
  if (text.size() == 7 && text[0] == '#' && ParseWhole(text.substr(1), value, 16) && text[1] != '-' &&
      text[1] != '+') {
    auto red = (value >> 16) & 0xFF, green = (value >> 8) & 0xFF, blue = value & 0xFF;
    // Red ends up in the lowest byte: "#D0104C" gives 0x4C10D0, the same value as the decimal
    // reference 4985040.
    return static_cast<std::int32_t>(red | green << 8 | blue << 16);
  }
  if (ParseWhole(text, value, 10) && value >= 0 && value <= 0xFFFFFF) return static_cast<std::int32_t>(value);
  throw std::invalid_argument(name + " needs a colour as #RRGGBB or a colour reference, not \"" + text + "\"");
}

std::string ShowValue(const RecordField& field, const FieldValue& value) {
  if (field.kind == FieldKind::kText) return platform::ToUtf8(std::get<platform::Text>(value));
  auto number = std::get<std::int32_t>(value);
  if (field.kind == FieldKind::kInteger) return std::to_string(number);
  return platform::ToUtf8(output::ColorText(static_cast<std::uint32_t>(number)));
}

}  // namespace

Record DecodeRecord(std::vector<std::uint8_t> bytes) {
  platform::CArchive archive(bytes, platform::CArchive::load);
  Record record;
  for (const RecordField& field : kRecordFields) {
    if (field.kind == FieldKind::kText) {
      platform::Text text;
      archive >> text;
      record.fields.emplace_back(std::move(text));
    } else {
      std::int32_t number = 0;
      archive >> number;
      record.fields.emplace_back(number);
    }
  }
  // The map comes after the last field, so it can be read only once the loop has consumed them
  // all.
  record.extra_values.Serialize(archive);
  return record;
}

std::vector<std::uint8_t> EncodeRecord(Record& record) {
  std::vector<std::uint8_t> bytes;
  platform::CArchive archive(bytes, platform::CArchive::store);
  for (const FieldValue& value : record.fields) {
    if (auto text = std::get_if<platform::Text>(&value)) {
      archive << *text;
    } else {
      archive << std::get<std::int32_t>(value);
    }
  }
  record.extra_values.Serialize(archive);
  return bytes;
}

void SetField(Record& record, const std::string& name, const std::string& value) {
  // An unknown name or a value that does not parse throws before the assignment, leaving the
  // record as it was.
  std::size_t index = FieldIndex(name);
  switch (kRecordFields[index].kind) {
    case FieldKind::kText: record.fields[index] = platform::FromUtf8(value); break;
    case FieldKind::kInteger: record.fields[index] = ParseInteger(name, value); break;
    case FieldKind::kColour: record.fields[index] = ParseColour(name, value); break;
  }
}

std::vector<std::string> ShowFields(const Record& record) {
  std::vector<std::string> lines;
  for (std::size_t i = 1; i < kRecordFields.size(); ++i) {
    lines.push_back(std::string(kRecordFields[i].name) + "=" + ShowValue(kRecordFields[i], record.fields[i]));
  }
  for (const auto& [key, value] : record.extra_values) {
    lines.push_back("ExtraValues[" + platform::ToUtf8(key) + "]=" + platform::ToUtf8(value));
  }
  return lines;
}

}  // namespace host
