#include <iostream>
#include <memory>
#include <optional>
#include <set>

#include "host/cli/command.h"
#include "host/cli/project_operands.h"
#include "host/cli/usage_error.h"
#include "host/counts/count_file_update.h"
#include "host/counts/count_report.h"
#include "host/counts/count_source.h"
#include "host/designer/count_chart.h"
#include "host/designer/gui_session.h"
#include "host/project/site_files.h"
#include "host/project/terminal_text.h"

namespace host {
namespace {

struct CountsOptions {
  std::string project;
  std::string source;
  bool csv = false;
  std::optional<std::string> chart;
  std::optional<std::string> reset;  // empty: with --all
  bool all = false;
  bool prune = false;
};

void ReportCounts(const CountsOptions& options, const Project& project, CommandContext& context) {
  CountReport report = MakeCountReport(project);
  ReadCounts(options.source, report);
  if (options.chart) {
    GuiSession gui(context.Session().Folders());
    const std::size_t charted = WriteCountChart(report, *options.chart);
    if (charted < report.buttons.size()) {
      std::cerr << "adorio-host: the chart shows the first " << charted << " of " << report.buttons.size()
                << " buttons, as many as a picture can be tall; --csv lists them all\n";
    }
    return;
  }
  if (options.csv) {
    WriteCountCsv(report, std::cout);
  } else {
    WriteCountTable(report, std::cout);
  }
}

void ChangeCounts(const CountsOptions& options, const Project& project) {
  if (IsSiteAddress(options.source)) {
    throw UsageError("--reset and --prune change a count file in a publish folder, not a site");
  }
  std::set<std::string> placed;
  for (const PlacedButton& button : project.buttons) placed.insert(button.element_id);
  auto keep_all = [](const std::string&) { return true; };
  auto reset_none = [](const std::string&) { return false; };
  bool changed = false;
  if (options.prune) {
    changed = UpdateCountFile(options.source, reset_none, [&](const std::string& id) { return placed.count(id) > 0; });
  } else if (options.all) {
    changed = UpdateCountFile(options.source, keep_all, keep_all);
  } else {
    changed = UpdateCountFile(
        options.source, [&](const std::string& id) { return id == *options.reset; }, keep_all);
  }
  std::cout << (changed ? "changed " : "nothing to change in ") << TerminalSafe(options.source) << "/" << kCountFileName
            << "\n";
}

void RunCounts(const CountsOptions& options, CommandContext& context) {
  if (options.all != (options.reset && options.reset->empty())) {
    throw UsageError("counts takes --reset ELEMENT or --reset --all");
  }
  Project project = LoadProject(options.project);
  if (!options.reset && !options.prune) {
    ReportCounts(options, project, context);
  } else {
    ChangeCounts(options, project);
  }
}

}  // namespace

CommandRun SetUpCountsCommand(CLI::App& command) {
  auto options = std::make_shared<CountsOptions>();
  ProjectOperand(command, options->project);
  command.add_option("SOURCE", options->source, "the publish folder or the site's address (http://...)")->required();
  auto* csv = command.add_flag("--csv", options->csv, "as CSV, for a spreadsheet");
  auto* chart = command.add_option("--chart", options->chart, "as a bar chart, written as PNG")
                    ->type_name("OUT.png")
                    ->excludes(csv);
  auto* reset = command.add_option("--reset", options->reset, "set the button's counts (--all: every count) to 0")
                    ->type_name("ELEMENT|--all")
                    ->expected(0, 1)
                    ->excludes(csv)
                    ->excludes(chart);
  command.add_flag("--all", options->all)->group("");  // shown as --reset's value
  command.add_flag("--prune", options->prune, "drop the counts of buttons no longer on the page")
      ->excludes(csv)
      ->excludes(chart)
      ->excludes(reset);
  command.footer("--reset and --prune change the count file of a publish folder, under the endpoint's lock.");
  return [options](CommandContext& context) { RunCounts(*options, context); };
}

}  // namespace host
