#include <filesystem>
#include <memory>
#include <optional>

#include "host/cli/command.h"
#include "host/cli/demo_site.h"
#include "host/cli/value_checks.h"
#include "host/publish/site_publisher.h"

namespace host {
namespace {

struct DemoOptions {
  int port = 8080;
  std::optional<std::string> dir;
};

void RunDemo(const DemoOptions& given, CommandContext& context) {
  std::string dir = given.dir.value_or(context.Files().demo_folder);
  std::filesystem::create_directories(dir);
  Project project = OpenDemoProject(context.Session(), dir + "/demo.prj");
  PublishOptions options;
  options.folder = dir + "/site";
  options.sub_folders = {"js|js"};
  options.title = "Adorio demo";
  PublishProject(context.Session(), project, options);
  ServeSite(options.folder, given.port);
}

}  // namespace

CommandRun SetUpDemoCommand(CLI::App& command) {
  auto options = std::make_shared<DemoOptions>();
  command.add_option("--port", options->port, "the port on 127.0.0.1 (default 8080)")
      ->type_name("N")
      ->check(WholeNumber(1, 65535));
  command
      .add_option(
          "--dir", options->dir,
          "the folder of the demo project and site (default: demo beside the extension, installed: ./adorio-demo)")
      ->type_name("DIR");
  return [options](CommandContext& context) { RunDemo(*options, context); };
}

}  // namespace host
