// The host's reading of a button's saved record: the fields in their order,
// so that it can show them and write a record with new values.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "platform/string_map.h"
#include "platform/text.h"

namespace host {

enum class FieldKind { kInteger, kColour, kText };

struct RecordField {
  const char* name;
  FieldKind kind;
};

// Every field before the map, in record order.
extern const std::array<RecordField, 20> kRecordFields;

using FieldValue = std::variant<std::int32_t, platform::Text>;

struct Record {
  std::vector<FieldValue> fields;  // parallel to kRecordFields
  platform::CMapStringToString extra_values;
};

Record DecodeRecord(std::vector<std::uint8_t> bytes);
std::vector<std::uint8_t> EncodeRecord(Record& record);

// Name=Value as a person writes it: colours as #RRGGBB or a decimal colour
// reference, numbers in decimal, texts in UTF-8. Throws std::invalid_argument.
void SetField(Record& record, const std::string& name, const std::string& value);
std::vector<std::string> ShowFields(const Record& record);

}  // namespace host
