#include <iostream>

#include "host/cli/command.h"
#include "host/project/property_assignment.h"
#include "host/project/record_fields.h"

namespace host {
namespace {

// Per property: name, type and unit, default and meaning; then what it accepts.
void RunProperties(CommandContext& context) {
  Project scratch;
  Record defaults = ReadRecord(context.Session().Place(scratch));
  std::string listed;
  auto list = [&](const std::string& name, const std::string& type, const std::string& value,
                  const std::string& meaning, const std::string& forms) {
    listed += name + " (" + type + "), default " + value + ": " + meaning + "\n    " + forms + "\n";
  };
  for (std::size_t i = 0; i < kRecordFields.size(); ++i) {
    const RecordField& field = kRecordFields[i];
    if (field.kind == FieldKind::kHostNumber) continue;
    list(field.name, FieldType(field), ShowValue(field, defaults.fields[i]), field.meaning, FieldForms(field));
  }
  list("Bounds", "rectangle, pixels", "below the last button", "where the button is placed on the page", kBoundsForms);
  std::cout << listed;
}

}  // namespace

CommandRun SetUpPropertiesCommand(CLI::App&) { return RunProperties; }

}  // namespace host
