#include <iostream>
#include <memory>

#include "host/cli/command.h"
#include "host/cli/project_operands.h"

namespace host {
namespace {

struct RecordOptions {
  std::string project;
  std::string element;
};

// Sixteen bytes a line.
void RunRecord(const RecordOptions& options) {
  Project project = LoadProject(options.project);
  const PlacedButton& button = FindElement(project, options.element, options.project);
  const char* digits = "0123456789ABCDEF";
  for (std::size_t i = 0; i < button.record.size(); ++i) {
    std::cout << digits[button.record[i] >> 4] << digits[button.record[i] & 15]
              << ((i + 1) % 16 == 0 || i + 1 == button.record.size() ? "\n" : " ");
  }
}

}  // namespace

CommandRun SetUpRecordCommand(CLI::App& command) {
  auto options = std::make_shared<RecordOptions>();
  ProjectOperand(command, options->project);
  ElementOperand(command, options->element);
  return [options](CommandContext&) { RunRecord(*options); };
}

}  // namespace host
