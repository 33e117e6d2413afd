#include "host/project/record_fields.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <stdexcept>

#include "extension/record_layout.h"
#include "host/project/lower_case.h"
#include "platform/archive.h"
#include "platform/color_ref.h"
#include "platform/css_colors.h"

namespace host {

namespace {

// What the host makes of each field, found by name: the order is the record's own.
constexpr std::array<RecordField, 20> kDescriptions = {{
    {"Version", FieldKind::kHostNumber, "", 0, 0, "record version the button was saved with"},
    {"ID", FieldKind::kHostNumber, "", 0, 0, "the host's number for the button (the N of AdorioN)"},
    {"IconColor", FieldKind::kColour, "", 0, 0, "colour of the icon"},
    {"IconHoverColor", FieldKind::kColour, "", 0, 0, "colour of the icon while the pointer is over the button"},
    {"TextColor", FieldKind::kColour, "", 0, 0, "colour of the count and label"},
    {"Alignment", FieldKind::kAlignment, "", 0, 2, "horizontal placement of the icon, count and label"},
    {"FontSize", FieldKind::kInteger, "points", 1, 1000, "size of the count and label text"},
    {"FontName", FieldKind::kText, "", 0, 0, "font family of the count and label"},
    {"Bold", FieldKind::kFlag, "", 0, 1, "bold count and label"},
    {"Italic", FieldKind::kFlag, "", 0, 1, "italic count and label"},
    {"IconSize", FieldKind::kInteger, "pixels", 0, 10000, "width and height of the icon box"},
    {"Padding", FieldKind::kInteger, "pixels", 0, 10000, "inner padding of the button on all four sides"},
    {"DatabaseFileName", FieldKind::kText, "", 0, 0, "count file named to the host as the button's asset"},
    {"LikesText", FieldKind::kText, "", 0, 0, "label after the count at rest"},
    {"ThankyouText", FieldKind::kText, "", 0, 0, "label after a like has been counted"},
    {"VotingText", FieldKind::kText, "", 0, 0, "label while a like is being sent"},
    {"UnlikedText", FieldKind::kText, "", 0, 0, "label after a like has been taken back"},
    {"DisplayMode", FieldKind::kInteger, "", 0, 3, "display-mode code reported to the host (1 is reported as 3)"},
    {"IconLibrary", FieldKind::kText, "", 0, 0, "icon font library of the icon (see adorio-host libraries)"},
    {"IconName", FieldKind::kText, "", 0, 0, "glyph name in the library (see adorio-host icons); empty for none"},
}};

// Thrown while compiling: the host must describe every field, and read a text where the object writes one.
constexpr RecordField Described(const SavedField& saved) {
  // DecodeRecord chooses between a text and a 32-bit number by kind alone, so a kind that
  // disagreed with the layout would misread that field and whatever follows it.
  for (const RecordField& field : kDescriptions) {
    if (std::string_view(field.name) != saved.name) continue;
    if ((field.kind == FieldKind::kText) != IsTextField(saved)) throw "a field the host reads in another encoding";
    return field;
  }
  throw "a record field the host does not describe";
}

// A row moved in the table above changes nothing here, while a field moved in kRecordLayout moves
// in the result.
constexpr std::array<RecordField, kRecordLayout.size()> InRecordOrder() {
  std::array<RecordField, kRecordLayout.size()> fields{};
  for (std::size_t i = 0; i < fields.size(); ++i) fields[i] = Described(kRecordLayout[i]);
  return fields;
}

}  // namespace

// The size written here must equal the length of kRecordLayout, or the assignment does not
// compile. constinit has the array filled before any dynamic initialisation runs, so static
// objects elsewhere can read it while they are built.
constinit const std::array<RecordField, 20> kRecordFields = InRecordOrder();

namespace {

// The position is the stored number: left is 0, center 1 and right 2, matching the 0 to 2 range in
// Alignment's description.
constexpr std::array<const char*, 3> kAlignments = {"left", "center", "right"};

struct FlagWord {
  const char* word;
  std::int32_t value;
};
constexpr std::array<FlagWord, 8> kFlagWords = {
    {{"0", 0}, {"1", 1}, {"false", 0}, {"true", 1}, {"no", 0}, {"yes", 1}, {"off", 0}, {"on", 1}}};

// Leaves in `index` the position of the field it returns, so that SetField writes the matching
// slot of the record. Names match exactly, case included: "fontsize" is an unknown property.
const RecordField& SettableField(const std::string& name, std::size_t& index) {
  for (index = 0; index < kRecordFields.size(); ++index) {
    if (name != kRecordFields[index].name) continue;
    if (kRecordFields[index].kind == FieldKind::kHostNumber) {
      throw std::invalid_argument(name + " is the host's own and cannot be set");
    }
    return kRecordFields[index];
  }
  throw std::invalid_argument("unknown property " + name + " (adorio-host properties lists them)");
}

// std::from_chars takes a leading "-" but no "+", blank or "0x", and it may stop early; comparing
// `stop` with the end is what turns away "12px". A number too large for 64 bits comes back as an
// error, not as a wrapped value.
bool ParseWhole(const std::string& text, std::int64_t& value, int base) {
  const char* end = text.data() + text.size();
  auto [stop, error] = std::from_chars(text.data(), end, value, base);
  return !text.empty() && error == std::errc() && stop == end;
}

// ParseWhole alone would let a sign through: "#-12345" has six characters after the '#' and would
// parse as a negative number. The unsigned char parameter keeps negative values away from
// std::isxdigit, which is undefined for them.
bool IsHexDigits(const std::string& text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isxdigit(c); });
}

// #RGB stands for #RRGGBB.
std::string WideHex(const std::string& digits) {
  // "f80" becomes "ff8800"; any other length goes back as it came, for ParseColour to refuse
  // unless it is six.
  if (digits.size() != 3) return digits;
  return {digits[0], digits[0], digits[1], digits[1], digits[2], digits[2]};
}

// Tries hex, then a CSS name, then a decimal colour reference. Hex digits pass through ColorOfRgb
// while a decimal is stored as given, so the two are not one number in two bases: #0000FF and 255
// need not be the same colour.
std::int32_t ParseColour(const RecordField& field, const std::string& text) {
  std::int64_t value = 0;
  // The test for empty text comes first because substr(1) throws std::out_of_range on an empty
  // string.
  std::string digits = text.empty() ? "" : WideHex(text.substr(1));
  if (!text.empty() && text[0] == '#' && digits.size() == 6 && IsHexDigits(digits) && ParseWhole(digits, value, 16)) {
    return static_cast<std::int32_t>(platform::ColorOfRgb(static_cast<std::uint32_t>(value)));
  }
  if (std::optional<platform::COLORREF> named = platform::FindCssColor(text)) return static_cast<std::int32_t>(*named);
  if (ParseWhole(text, value, 10) && value >= 0 && value <= 0xFFFFFF) return static_cast<std::int32_t>(value);
  throw std::invalid_argument(std::string(field.name) + " needs " + FieldForms(field) + ", not \"" + text + "\"");
}

// Words are compared after LowerCase, so "Yes" gives 1. Numbers other than 0 and 1 are not in the
// table, so "2" throws.
std::int32_t ParseFlag(const RecordField& field, const std::string& text) {
  for (const FlagWord& flag : kFlagWords) {
    if (LowerCase(text) == flag.word) return flag.value;
  }
  throw std::invalid_argument(std::string(field.name) + " needs " + FieldForms(field) + ", not \"" + text + "\"");
}

std::int32_t ParseAlignment(const RecordField& field, const std::string& text) {
  for (std::size_t i = 0; i < kAlignments.size(); ++i) {
    if (LowerCase(text) == kAlignments[i]) return static_cast<std::int32_t>(i);
  }
  std::int64_t value = 0;
  if (ParseWhole(text, value, 10) && value >= field.least && value <= field.most)
    return static_cast<std::int32_t>(value);
  throw std::invalid_argument(std::string(field.name) + " needs " + FieldForms(field) + ", not \"" + text + "\"");
}

}  // namespace

// The index found in kRecordFields is used on the record unchecked, so the record must hold a
// value for each field, as DecodeRecord leaves it; a Record built empty will not do. The reference
// is into the record and is good only while its fields stay in place.
const FieldValue& FieldOf(const Record& record, std::string_view name) {
  for (std::size_t i = 0; i < kRecordFields.size(); ++i) {
    if (name == kRecordFields[i].name) return record.fields[i];
  }
  throw std::invalid_argument("unknown property " + std::string(name));
}

// Naming a field that holds a number makes std::get throw std::bad_variant_access.
std::string TextFieldOf(const Record& record, std::string_view name) {
  return platform::ToUtf8(std::get<platform::Text>(FieldOf(record, name)));
}

// The loop looks for no name or type in the bytes: the order and kinds of kRecordFields alone
// decide what is read next, and the map follows the last field.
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
  record.extra_values.Serialize(archive);
  return record;
}

// The mirror of DecodeRecord, except that the type held in each variant, not the field's kind,
// chooses the encoding. Whoever changes a value must therefore keep its type, as SetField does, or
// the record will not read back.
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

std::int32_t ParseNumberInRange(const std::string& name, const std::string& text, std::int64_t least,
                                std::int64_t most) {
  std::int64_t value = 0;
  if (!ParseWhole(text, value, 10) || value < least || value > most) {
    throw std::invalid_argument(name + " needs a whole number from " + std::to_string(least) + " to " +
                                std::to_string(most) + ", not \"" + text + "\"");
  }
  return static_cast<std::int32_t>(value);
}

void SetField(Record& record, const std::string& name, const std::string& value) {
  std::size_t index = 0;
  const RecordField& field = SettableField(name, index);
  switch (field.kind) {
    case FieldKind::kText:
      record.fields[index] = platform::FromUtf8(value);
      break;
    case FieldKind::kInteger:
      record.fields[index] = ParseNumberInRange(name, value, field.least, field.most);
      break;
    case FieldKind::kFlag:
      record.fields[index] = ParseFlag(field, value);
      break;
    case FieldKind::kAlignment:
      record.fields[index] = ParseAlignment(field, value);
      break;
    case FieldKind::kColour:
      record.fields[index] = ParseColour(field, value);
      break;
    case FieldKind::kHostNumber:
      break;
  }
}

std::string ShowValue(const RecordField& field, const FieldValue& value) {
  if (field.kind == FieldKind::kText) return platform::ToUtf8(std::get<platform::Text>(value));
  auto number = std::get<std::int32_t>(value);
  switch (field.kind) {
    case FieldKind::kColour:
      return platform::ToUtf8(platform::ColorText(static_cast<std::uint32_t>(number)));
    // A stored value outside the names is shown as the number it is.
    case FieldKind::kAlignment:
      return number >= 0 && static_cast<std::size_t>(number) < kAlignments.size()
                 ? kAlignments[static_cast<std::size_t>(number)]
                 : std::to_string(number);
    default:
      return std::to_string(number);
  }
}

std::vector<std::string> ShowFields(const Record& record) {
  std::vector<std::string> lines;
  // Starts at 1 to leave out the record's first field, Version in the table above.
  for (std::size_t i = 1; i < kRecordFields.size(); ++i) {
    lines.push_back(std::string(kRecordFields[i].name) + "=" + ShowValue(kRecordFields[i], record.fields[i]));
  }
  for (const auto& [key, value] : record.extra_values) {
    lines.push_back("ExtraValues[" + platform::ToUtf8(key) + "]=" + platform::ToUtf8(value));
  }
  return lines;
}

std::string FieldType(const RecordField& field) {
  switch (field.kind) {
    case FieldKind::kHostNumber:
      return "number (set by the host)";
    case FieldKind::kInteger:
      return field.unit[0] ? std::string("number, ") + field.unit : "number";
    case FieldKind::kFlag:
      return "boolean";
    case FieldKind::kAlignment:
      return "choice";
    case FieldKind::kColour:
      return "colour";
    case FieldKind::kText:
      return "text";
  }
  return {};
}

std::string FieldForms(const RecordField& field) {
  switch (field.kind) {
    case FieldKind::kHostNumber:
      return "-";
    case FieldKind::kInteger:
      return std::to_string(field.least) + " to " + std::to_string(field.most);
    case FieldKind::kFlag:
      return "0 or 1 (also false/true, no/yes, off/on)";
    case FieldKind::kAlignment:
      return "left, center or right (or 0 to 2)";
    case FieldKind::kColour:
      return "#RRGGBB, #RGB, a CSS colour name or a colour reference 0 to 16777215";
    case FieldKind::kText:
      return "any text";
  }
  return {};
}

}  // namespace host
