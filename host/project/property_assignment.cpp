#include "host/project/property_assignment.h"

#include <stdexcept>

#include "host/project/record_fields.h"

namespace host {
namespace {

// Empty parts are kept: "" gives one part and "1,2,3,4," gives five, which ParseBounds then
// refuses by its count.
std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts(1);
  for (char c : text) {
    if (c == separator) {
      parts.emplace_back();
    } else {
      parts.back() += c;
    }
  }
  return parts;
}

platform::RECT ParseBounds(const std::string& text) {
  std::vector<std::string> parts = Split(text, ',');
  if (parts.size() != 4)
    throw std::invalid_argument(std::string("Bounds needs ") + kBoundsForms + ", not \"" + text + "\"");
  std::int32_t c[4];
  for (std::size_t i = 0; i < 4; ++i) c[i] = ParseNumberInRange("Bounds", parts[i], kBoundsLeast, kBoundsMost);
  if (c[2] < c[0] || c[3] < c[1]) {
    throw std::invalid_argument(std::string("Bounds needs ") + kBoundsForms + ", not \"" + text + "\"");
  }
  return {c[0], c[1], c[2], c[3]};
}

}  // namespace

// Properties change the only way a host can change them: a record holding
// the new values, loaded by the object itself, which then saves its own.
void AssignProperties(const HostSession& session, PlacedButton& button, const std::vector<std::string>& assignments) {
  PlacedButton changed = button;
  Record record = ReadRecord(changed);
  for (const std::string& assignment : assignments) {
    // The first '=' splits, so a value may hold more of them: "LikesText=a=b" sets LikesText to
    // "a=b".
    std::size_t equals = assignment.find('=');
    if (equals == std::string::npos) throw std::invalid_argument("expected Name=Value, not \"" + assignment + "\"");
    std::string name = assignment.substr(0, equals), value = assignment.substr(equals + 1);
    if (name == "Bounds") {
      changed.bounds = ParseBounds(value);
    } else {
      SetField(record, name, value);
    }
  }
  changed.record = EncodeRecord(record);
  platform::CStringArray no_folders;
  auto object = session.Open(changed, no_folders);
  HostSession::Save(*object, changed);
  button = std::move(changed);
}

}  // namespace host
