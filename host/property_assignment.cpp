#include "host/property_assignment.h"

#include <cstdio>
#include <stdexcept>

#include "host/record_fields.h"

namespace host {
namespace {

platform::RECT ParseBounds(const std::string& text) {
  platform::RECT r{};
  char end = 0;
  if (std::sscanf(text.c_str(), "%d,%d,%d,%d%c", &r.left, &r.top, &r.right, &r.bottom, &end) != 4) {
    throw std::invalid_argument("Bounds needs LEFT,TOP,RIGHT,BOTTOM, not \"" + text + "\"");
  }
  return r;
}

}  // namespace

// Properties change the only way a host can change them: a record holding
// the new values, loaded by the object itself, which then saves its own.
void AssignProperties(const HostSession& session, PlacedButton& button, const std::vector<std::string>& assignments) {
  PlacedButton changed = button;
  Record record = DecodeRecord(changed.record);
  for (const std::string& assignment : assignments) {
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
