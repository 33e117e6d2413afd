// The host's reading of a button's saved record: the fields in the order the
// object writes them (extension/record_layout.h), what each means and which
// values it takes, so that it can list them, show them and write a record
// with new values.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/string_map.h"
#include "platform/text.h"

namespace host {

enum class FieldKind {
  kHostNumber,  // written by the host itself, never set by hand
  kInteger,
  kFlag,
  kAlignment,
  kColour,
  kText,
};

struct RecordField {
  const char* name;
  FieldKind kind;
  const char* unit;          // of an integer; empty when it has none
  std::int32_t least, most;  // the range of an integer
  const char* meaning;
};

// Every field before the map, in record order.
extern const std::array<RecordField, 20> kRecordFields;

using FieldValue = std::variant<std::int32_t, platform::Text>;

struct Record {
  std::vector<FieldValue> fields;  // parallel to kRecordFields
  platform::CMapStringToString extra_values;
};

// The value of the field of that name (one of kRecordFields).
const FieldValue& FieldOf(const Record& record, std::string_view name);
// A text field (kText) of that name, in UTF-8.
std::string TextFieldOf(const Record& record, std::string_view name);

// Both throw platform::CArchiveException for a record that ends early.
Record DecodeRecord(std::vector<std::uint8_t> bytes);
std::vector<std::uint8_t> EncodeRecord(Record& record);

// `text` as a decimal number from `least` to `most`, strictly: digits with
// an optional "-", nothing around them. Throws std::invalid_argument naming
// `name` (a property, an option).
std::int32_t ParseNumberInRange(const std::string& name, const std::string& text, std::int64_t least,
                                std::int64_t most);

// Name=Value as a person writes it (see FieldForms). Throws std::invalid_argument.
void SetField(Record& record, const std::string& name, const std::string& value);
// Name=Value lines, every value in the form SetField reads back.
std::vector<std::string> ShowFields(const Record& record);
// The field's value as ShowFields writes it.
std::string ShowValue(const RecordField& field, const FieldValue& value);

// The kind of value a field takes and the forms it is written in, for a person.
std::string FieldType(const RecordField& field);
std::string FieldForms(const RecordField& field);

}  // namespace host
