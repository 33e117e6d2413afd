#include <memory>
#include <stdexcept>

#include "host/cli/command.h"
#include "host/cli/project_operands.h"
#include "host/cli/usage_error.h"
#include "host/cli/value_checks.h"
#include "host/publish/site_publisher.h"

namespace host {
namespace {

struct PublishCommandOptions {
  std::string project;
  PublishOptions publish;
  bool force = false;  // replace files publishing did not write
};

RedisStore StoreAddress(const std::string& address) {
  try {
    return ParseStoreAddress(address);
  } catch (const std::invalid_argument& error) {
    throw UsageError(error.what());
  }
}

void RunPublish(const PublishCommandOptions& given, CommandContext& context) {
  PublishOptions options = given.publish;
  options.replace_foreign = given.force;
  options.title = ProjectTitle(given.project);
  const Project project = LoadProject(given.project);
  PublishProject(context.Session(), project, options);
  WarnAboutIcons(context.Session(), project.buttons);
}

}  // namespace

CommandRun SetUpPublishCommand(CLI::App& command) {
  auto options = std::make_shared<PublishCommandOptions>();
  PublishOptions& publish = options->publish;
  ProjectOperand(command, options->project);
  command.add_option("OUTDIR", publish.folder, "the publish folder; made when missing")->required();
  command
      .add_option_function<std::string>(
          "--store", [&publish](const std::string& address) { publish.store = StoreAddress(address); },
          "counts and sessions on Redis, for a site on several web servers: "
          "redis[s]://[USER:PASSWORD@]HOST:PORT[/DB], "
          "redis-sentinel://[USER:PASSWORD@]HOST:PORT[,HOST:PORT...]/MASTER[/DB] or "
          "redis-cluster://[USER:PASSWORD@]HOST:PORT[,HOST:PORT...]")
      ->type_name("STORE");
  command
      .add_option("--per-address", publish.per_address, "at most N likes of a button from one network address an hour")
      ->type_name("N")
      ->check(WholeNumber(1, kMostLikesPerAddress));
  command.add_flag("--csp", publish.csp, "no inline script, for a Content-Security-Policy of script-src 'self'");
  command.add_flag("--force", options->force, "replace files in OUTDIR that publishing did not write");
  command
      .add_option("--folders", publish.sub_folders, "the publish sub-folder table: files ending .EXT go into FOLDER")
      ->type_name("EXT|FOLDER")
      ->check(SubFolderEntry());
  return [options](CommandContext& context) { RunPublish(*options, context); };
}

}  // namespace host
