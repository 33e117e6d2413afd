#include "host/cli/commands.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <iostream>
#include <optional>
#include <set>

#include "host/cli/command_usage.h"
#include "host/cli/demo_site.h"
#include "host/cli/usage_error.h"
#include "host/cli/value_checks.h"
#include "host/counts/count_file_update.h"
#include "host/counts/count_report.h"
#include "host/counts/count_source.h"
#include "host/designer/count_chart.h"
#include "host/designer/design_command.h"
#include "host/designer/edit_command.h"
#include "host/designer/gui_session.h"
#include "host/designer/preview_command.h"
#include "host/project/host_session.h"
#include "host/project/icon_names.h"
#include "host/project/program_files.h"
#include "host/project/property_assignment.h"
#include "host/project/record_fields.h"
#include "host/publish/site_publisher.h"
#include "host/system/program_folder.h"

namespace host {
namespace {

struct CountsArguments {
  std::string source;
  bool csv = false;
  // Unset means the option was not given, which selects the table or CSV instead of a picture.
  std::optional<std::string> chart;
  std::optional<std::string> reset;  // empty: with --all
  bool all = false;
  bool prune = false;
};

struct DemoArguments {
  // The help text of --port repeats this default, as that of --dpi does for dpi below; change both
  // places together.
  int port = 8080;
  // When unset, Demo takes the demo folder that FindProgramFiles gave.
  std::optional<std::string> dir;
};

// What the command line gave; each command reads its own part.
struct Arguments {
  std::optional<std::string> library;
  std::optional<std::string> font_library;
  std::string topic;  // help COMMAND
  std::string project;
  std::string element;
  std::string icon_library;
  std::string filter;
  std::vector<std::string> assignments;
  PublishOptions publish;
  bool force = false;  // publish: replace files publishing did not write
  CountsArguments counts;
  DemoArguments demo;
  std::string picture;
  int dpi = 96;
};

// The option keeps a reference to a.project and writes it during parsing. CLI11 fills positional
// operands in the order they were added, so a set-up function that wants PROJECT first has to call
// this first.
void ProjectOperand(CLI::App& command, Arguments& a) {
  command.add_option("PROJECT", a.project, "the project file")->required();
}

void ElementOperand(CLI::App& command, Arguments& a) {
  command.add_option("ELEMENT", a.element, "the button's element id: Adorio1, Adorio2, ...")->required();
}

// Set-up of the commands: their operands and options, in the order of the synopsis.

void NoOperands(CLI::App&, Arguments&) {}

// Not required: without it the topic stays empty and Help prints the whole list.
void SetUpHelp(CLI::App& command, Arguments& a) {
  command.add_option("COMMAND", a.topic, "the command whose operands and options to tell");
}

void SetUpIcons(CLI::App& command, Arguments& a) {
  command.add_option("LIBRARY", a.icon_library, "the icon library (adorio-host libraries lists them)")->required();
  command.add_option("FILTER", a.filter, "only the names holding this text, in any letter case");
}

void SetUpProject(CLI::App& command, Arguments& a) { ProjectOperand(command, a); }

void SetUpProjectElement(CLI::App& command, Arguments& a) {
  ProjectOperand(command, a);
  ElementOperand(command, a);
}

// The vector takes any number of assignments, including none, which leaves the new button at its
// defaults. SetUpSet requires at least one.
void SetUpAdd(CLI::App& command, Arguments& a) {
  ProjectOperand(command, a);
  command.add_option("Name=Value", a.assignments, "a property of the new button");
}

void SetUpSet(CLI::App& command, Arguments& a) {
  SetUpProjectElement(command, a);
  command.add_option("Name=Value", a.assignments, "a property to change")->required();
}

// ElementOperand would make ELEMENT required; here an empty element tells Show to list every
// button.
void SetUpShow(CLI::App& command, Arguments& a) {
  ProjectOperand(command, a);
  command.add_option("ELEMENT", a.element, "only this button");
}

// Runs inside the parser's callback. Turning the exception into a UsageError gives a bad address
// the same hint at the command list as other mistakes on the command line.
RedisStore StoreAddress(const std::string& address) {
  try {
    return ParseStoreAddress(address);
  } catch (const std::invalid_argument& error) {
    throw UsageError(error.what());
  }
}

void SetUpPublish(CLI::App& command, Arguments& a) {
  ProjectOperand(command, a);
  command.add_option("OUTDIR", a.publish.folder, "the publish folder; made when missing")->required();
  command
      .add_option_function<std::string>(
          "--store", [&a](const std::string& address) { a.publish.store = StoreAddress(address); },
          "counts and sessions on Redis, for a site on several web servers")
      ->type_name("redis[s]://[USER:PASSWORD@]HOST:PORT[/DB]");
  command.add_flag("--csp", a.publish.csp, "no inline script, for a Content-Security-Policy of script-src 'self'");
  command.add_flag("--force", a.force, "replace files in OUTDIR that publishing did not write");
  command
      .add_option("--folders", a.publish.sub_folders, "the publish sub-folder table: files ending .EXT go into FOLDER")
      ->type_name("EXT|FOLDER")
      ->check(SubFolderEntry());
}

void SetUpCounts(CLI::App& command, Arguments& a) {
  CountsArguments& c = a.counts;
  ProjectOperand(command, a);
  command.add_option("SOURCE", c.source, "the publish folder or the site's address (http://...)")->required();
  auto* csv = command.add_flag("--csv", c.csv, "as CSV, for a spreadsheet");
  auto* chart =
      command.add_option("--chart", c.chart, "as a bar chart, written as PNG")->type_name("OUT.png")->excludes(csv);
  auto* reset = command.add_option("--reset", c.reset, "set the button's counts (--all: every count) to 0")
                    ->type_name("ELEMENT|--all")
                    ->expected(0, 1)
                    ->excludes(csv)
                    ->excludes(chart);
  command.add_flag("--all", c.all)->group("");  // shown as --reset's value
  command.add_flag("--prune", c.prune, "drop the counts of buttons no longer on the page")
      ->excludes(csv)
      ->excludes(chart)
      ->excludes(reset);
  command.footer("--reset and --prune change the count file of a publish folder, under the endpoint's lock.");
}

void SetUpDemo(CLI::App& command, Arguments& a) {
  command.add_option("--port", a.demo.port, "the port on 127.0.0.1 (default 8080)")
      ->type_name("N")
      ->check(WholeNumber(1, 65535));
  command
      .add_option(
          "--dir", a.demo.dir,
          "the folder of the demo project and site (default: demo beside the extension, installed: ./adorio-demo)")
      ->type_name("DIR");
}

void SetUpPreview(CLI::App& command, Arguments& a) {
  ProjectOperand(command, a);
  command.add_option("OUT.png", a.picture, "the picture to write")->required();
  command.add_option("--dpi", a.dpi, "as a screen of N dots per inch (default 96)")
      ->type_name("N")
      ->check(WholeNumber(1, 2400));
}

// Declared ahead so that CommandSpec can hold a pointer to one of its member functions.
class Commands;

// One row drives everything about a command: the parser gets its name, summary and operands from
// it, and Run calls its function. A new command needs a row in the table and a member function.
struct CommandSpec {
  const char* name;
  const char* summary;
  void (*set_up)(CLI::App&, Arguments&);
  void (Commands::*run)();
};

// Declared before the class because Find reads the table, and defined after it because the rows
// take addresses of the class's members.
const std::vector<CommandSpec>& Table();

class Commands {
 public:
  Commands(const CLI::App& program, const Arguments& arguments, std::optional<ExtensionLibrary>& library)
      : program_(program),
        a_(arguments),
        files_(FindProgramFiles(ProgramFolder(), arguments.library, arguments.font_library)),
        library_(library) {}

  // Find gives the table row, and its member pointer is called on this object.
  void Run(const std::string& name) { (this->*Find(name).run)(); }

  // Names are compared by content and in exact letter case. Besides Run, Help uses this to refuse
  // an unknown topic, which the parser accepts as any text.
  static const CommandSpec& Find(const std::string& name) {
    for (const CommandSpec& command : Table()) {
      if (name == command.name) return command;
    }
    throw UsageError("unknown command " + name);
  }

 private:
  // The rows name private member functions, which only a friend may do.
  friend const std::vector<CommandSpec>& Table();

  // The library is loaded on first use and lives as long as the caller's
  // holder, beyond any exception it may have thrown.
  const HostSession& Session() {
    if (!session_) {
      library_.emplace(files_.library);
      session_.emplace(*library_,
                       HostFolders{files_.font_library + "/libraries", files_.font_library + "/fontawesome"});
    }
    return *session_;
  }

  const std::string& ProjectPath() const { return a_.project; }

  // Reads without the project lock, for commands that do not write the project back. A change to
  // the file belongs in Edit.
  Project Load() const { return LoadProject(ProjectPath()); }

  // The reference points into project.buttons, so it ends with the project and must not be used
  // after buttons are added or erased.
  PlacedButton& Element(Project& project) const {
    PlacedButton* button = project.Find(a_.element);
    if (!button) throw std::runtime_error("no button " + a_.element + " in " + ProjectPath());
    return *button;
  }

  // Read, change and replace the project with every other editor waiting.
  void Edit(const std::function<void(Project&)>& change) {
    // The lock comes before the read. With the order reversed, another editor could save in
    // between and its change would be overwritten. If change throws, SaveProject is not reached,
    // the file stays as it was, and the lock ends with the scope.
    ProjectLock lock(ProjectPath());
    Project project = LoadProject(lock.Target());
    change(project);
    SaveProject(project, lock.Target());
  }

  // Warnings go to standard error, so a script reading the element id from add gets nothing else.
  // They do not change the exit code either.
  void WarnAboutIcons(const PlacedButton& button) {
    for (const std::string& warning : IconWarnings(Session(), button.element_id, ReadRecord(button))) {
      std::cerr << "adorio-host: warning: " << warning << "\n";
    }
  }

  void Help() {
    if (a_.topic.empty()) {
      std::cout << CommandList(program_);
      return;
    }
    const CommandSpec& command = Find(a_.topic);  // an unknown one is a usage error
    std::cout << CommandUsage(*program_.get_subcommand(command.name));
  }

  void Info() {
    const ExtensionLibrary& library = Session().Library();
    auto object = library.Create();
    platform::HBITMAP bitmap = library.ToolbarBitmap();
    std::cout << "description: " << platform::ToUtf8(library.Description()) << "\n"
              << "toolbar text: " << platform::ToUtf8(library.ToolbarText()) << "\n"
              << "version: " << object->GetVersion() << "\n";
    if (bitmap) {
      std::cout << "toolbar bitmap: " << bitmap->width << "x" << bitmap->height << ", " << bitmap->bits_per_pixel
                << " bits per pixel\n";
    }
    // The bitmap is released here, after its size and depth have been printed.
    platform::DeleteObject(bitmap);
    std::cout << "library: " << files_.library << "\n"
              << "font library: " << files_.font_library << "\n";
  }

  // Per property: name, type and unit, default and meaning; then what it accepts.
  void Properties() {
    // The defaults are read from a button placed on a project that is never saved, so they are the
    // values the add command starts from.
    Project scratch;
    Record defaults = ReadRecord(Session().Place(scratch));
    // The text is gathered and printed in one go at the end, so an exception on the way leaves no
    // partial list on standard output.
    std::string listed;
    auto list = [&](const std::string& name, const std::string& type, const std::string& value,
                    const std::string& meaning, const std::string& forms) {
      listed += name + " (" + type + "), default " + value + ": " + meaning + "\n    " + forms + "\n";
    };
    for (std::size_t i = 0; i < kRecordFields.size(); ++i) {
      const RecordField& field = kRecordFields[i];
      // Host numbers are left out of the list. The loop still counts them, because fields[i] in
      // the record belongs to kRecordFields[i].
      if (field.kind == FieldKind::kHostNumber) continue;
      list(field.name, FieldType(field), ShowValue(field, defaults.fields[i]), field.meaning, FieldForms(field));
    }
    // The bounds are kept in the placed button and not among its record fields, so the loop above
    // does not reach them.
    list("Bounds", "rectangle, pixels", "below the last button", "where the button is placed on the page",
         kBoundsForms);
    std::cout << listed;
  }

  void Libraries() {
    std::vector<std::string> names = LibraryNames(Session());
    if (names.empty()) throw std::runtime_error("no icon libraries in " + Session().Folders().font_library);
    for (const std::string& name : names) std::cout << name << "\n";
  }

  void Icons() {
    const std::string& library = a_.icon_library;
    // Checked first, so a misspelt library is an error and not an empty list.
    if (!HasLibrary(Session(), library)) throw std::runtime_error(NoSuchLibrary(Session(), library));
    platform::Text filter = platform::FromUtf8(a_.filter);
    std::string listed;
    for (const std::string& name : GlyphNames(Session(), library)) {
      // Both sides are put in upper case, so the filter "ROW" finds "arrow-left". An empty filter
      // is found at position 0 of each name and lists them all. When nothing matches, the output
      // is empty and the command still succeeds.
      if (platform::ToUpper(platform::FromUtf8(name)).find(platform::ToUpper(filter)) != platform::Text::npos) {
        listed += name + "\n";
      }
    }
    std::cout << listed;
  }

  void New() { CreateProject(ProjectPath()); }

  void Add() {
    PlacedButton placed;
    Edit([&](Project& project) {
      // The assignments are applied before the button joins the project, and a bad one throws
      // before anything is saved. The copy in placed outlives the project, which is gone when Edit
      // returns.
      placed = Session().Place(project);
      AssignProperties(Session(), placed, a_.assignments);
      project.buttons.push_back(placed);
    });
    // Printed after Edit, so an id on standard output means the button is already saved.
    std::cout << placed.element_id << "\n";
    WarnAboutIcons(placed);
  }

  void Remove() {
    Edit([&](Project& project) {
      PlacedButton& button = Element(project);
      // The button's index is its distance from the start of the vector: for the second button
      // that is 1, and begin() + 1 is erased. The reference is invalid afterwards.
      project.buttons.erase(project.buttons.begin() + (&button - project.buttons.data()));
    });
  }

  void Set() {
    PlacedButton changed;
    Edit([&](Project& project) {
      PlacedButton& button = Element(project);
      AssignProperties(Session(), button, a_.assignments);
      // Copied because the project, and the button in it, end with Edit while the warnings come
      // later.
      changed = button;
    });
    WarnAboutIcons(changed);
  }

  void Show() {
    Project project = Load();
    std::string shown;
    // A single button is shown without a heading. In the full list each one follows its id in
    // brackets, and an empty project prints nothing.
    if (!a_.element.empty()) {
      shown = ShowButton(Element(project));
    } else {
      for (const PlacedButton& button : project.buttons) shown += "[" + button.element_id + "]\n" + ShowButton(button);
    }
    std::cout << shown;
  }

  static std::string ShowButton(const PlacedButton& button) {
    const platform::RECT& r = button.bounds;
    std::string shown = "Bounds=" + std::to_string(r.left) + "," + std::to_string(r.top) + "," +
                        std::to_string(r.right) + "," + std::to_string(r.bottom) + "\n";
    for (const std::string& line : ShowFields(ReadRecord(button))) shown += line + "\n";
    return shown;
  }

  void RecordHex() {
    Project project = Load();
    const PlacedButton& button = Element(project);
    const char* digits = "0123456789ABCDEF";
    for (std::size_t i = 0; i < button.record.size(); ++i) {
      // The high four bits give the first digit and the low four the second: 0x3F is 3 and 15,
      // printed as "3F". A line ends after 16 bytes and after the last byte, so 20 bytes make
      // lines of 16 and 4.
      std::cout << digits[button.record[i] >> 4] << digits[button.record[i] & 15]
                << ((i + 1) % 16 == 0 || i + 1 == button.record.size() ? "\n" : " ");
    }
  }

  // The shared path of css, head and html, which differ only in the function passed in. The folder
  // list is empty and is declared before the object, so it is still there when the object is
  // destroyed.
  void PrintOutput(const std::function<platform::Text(CPagewrightExtension&)>& output) {
    Project project = Load();
    const PlacedButton& button = Element(project);
    platform::CStringArray no_folders;
    auto object = Session().Open(button, no_folders);
    std::cout << WithElementId(output(*object), button.element_id);
  }

  void Css() {
    PrintOutput([](CPagewrightExtension& o) { return o.GetCSS(); });
  }
  void Head() {
    PrintOutput([](CPagewrightExtension& o) { return o.GetHeaderHtml(); });
  }
  void Html() {
    PrintOutput([](CPagewrightExtension& o) { return o.GetHtml(u""); });
  }

  void Publish() {
    // Copied because the arguments are const; the title and the replace choice are filled in here.
    PublishOptions options = a_.publish;
    options.replace_foreign = a_.force;
    options.title = ProjectTitle(ProjectPath());
    PublishProject(Session(), Load(), options);
  }

  void Counts() {
    const CountsArguments& c = a_.counts;
    if (c.all != (c.reset && c.reset->empty())) throw UsageError("counts takes --reset ELEMENT or --reset --all");
    Project project = Load();
    if (!c.reset && !c.prune) {
      std::optional<std::string> bytes = ReadCountSource(c.source);
      CountReport report = MakeCountReport(project, ReadCountRecords(bytes.value_or("")));
      if (c.chart) {
        GuiSession gui(Session().Folders());
        WriteCountChart(report, *c.chart);
        return;
      }
      std::cout << (c.csv ? CountCsv(report) : CountTable(report));
      return;
    }
    if (IsSiteAddress(c.source)) {
      throw UsageError("--reset and --prune change a count file in a publish folder, not a site");
    }
    std::set<std::string> placed;
    for (const PlacedButton& button : project.buttons) placed.insert(button.element_id);
    auto keep_all = [](const std::string&) { return true; };
    auto reset_none = [](const std::string&) { return false; };
    bool changed = false;
    if (c.prune) {
      changed = UpdateCountFile(c.source, reset_none, [&](const std::string& id) { return placed.count(id) > 0; });
    } else if (c.all) {
      changed = UpdateCountFile(c.source, keep_all, keep_all);
    } else {
      changed = UpdateCountFile(
          c.source, [&](const std::string& id) { return id == *c.reset; }, keep_all);
    }
    std::cout << (changed ? "changed " : "nothing to change in ") << c.source << "/" << kCountFileName << "\n";
  }

  void Demo() {
    std::string dir = a_.demo.dir.value_or(files_.demo_folder);
    // An existing folder is no error, so the demo can be started again in the same place.
    std::filesystem::create_directories(dir);
    Project project = OpenDemoProject(Session(), dir + "/demo.prj");
    PublishOptions options;
    options.folder = dir + "/site";
    options.sub_folders = {"js|js"};
    options.title = "Adorio demo";
    PublishProject(Session(), project, options);
    // Comes last, because the site has to be published before it can be served.
    ServeSite(options.folder, a_.demo.port);
  }

  void Preview() { RunPreviewCommand(Session(), ProjectPath(), a_.picture, a_.dpi); }
  void Design() { RunDesignCommand(Session(), ProjectPath()); }
  // Shares its name with the locked Edit above. The type of CommandSpec's run member makes the
  // table pick this one, which takes no arguments.
  void Edit() { RunEditCommand(Session(), ProjectPath(), a_.element); }

  const CLI::App& program_;
  const Arguments& a_;
  ProgramFiles files_;
  std::optional<ExtensionLibrary>& library_;
  std::optional<HostSession> session_;
};

const std::vector<CommandSpec>& Table() {
  static const std::vector<CommandSpec> kTable = {
      {"help", "this list (also --help, -h), or the command's operands and options", SetUpHelp, &Commands::Help},
      {"info", "what the extension tells the host", NoOperands, &Commands::Info},
      {"properties", "every property: type, unit, accepted values, default, meaning", NoOperands,
       &Commands::Properties},
      {"libraries", "the icon libraries of the font library", NoOperands, &Commands::Libraries},
      {"icons", "the library's icon names (those holding FILTER)", SetUpIcons, &Commands::Icons},
      {"new", "create an empty project file", SetUpProject, &Commands::New},
      {"add", "place a button; prints its element id", SetUpAdd, &Commands::Add},
      {"remove", "take a button off the page", SetUpProjectElement, &Commands::Remove},
      {"set", "change a button's properties", SetUpSet, &Commands::Set},
      {"show", "the properties, as Name=Value lines", SetUpShow, &Commands::Show},
      {"record", "the saved record, in hex", SetUpProjectElement, &Commands::RecordHex},
      {"css", "the button's style sheet", SetUpProjectElement, &Commands::Css},
      {"head", "the button's head block", SetUpProjectElement, &Commands::Head},
      {"html", "the button's markup", SetUpProjectElement, &Commands::Html},
      {"publish", "write the page and the runtime files", SetUpPublish, &Commands::Publish},
      {"counts", "like counts per button and of removed buttons; --reset, --prune change them", SetUpCounts,
       &Commands::Counts},
      {"demo", "publish the demo project and serve it", SetUpDemo, &Commands::Demo},
      {"preview", "the page as the designer shows it, as PNG", SetUpPreview, &Commands::Preview},
      {"design", "open the designer window on the project", SetUpProject, &Commands::Design},
      {"edit", "the button's settings dialog; OK saves the project", SetUpProjectElement, &Commands::Edit},
  };
  return kTable;
}

// The program's own options, then every command with its own.
void SetUpProgram(CLI::App& program, Arguments& a) {
  program.option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
  program.fallthrough();  // the program's options come before or after the command
  program.require_subcommand(1);
  program
      .add_option("--library", a.library,
                  "the extension (default: adorio.pwx beside adorio-host, installed: ../lib/adorio)")
      ->type_name("PATH");
  program
      .add_option("--fontlib", a.font_library,
                  "the font library with libraries/ and fontawesome/ (default: fontlib beside the extension, "
                  "installed: ../share/adorio/fontlib)")
      ->type_name("DIR");
  program.set_version_flag("--version", "adorio-host " ADORIO_VERSION, "the program's version");
  for (const CommandSpec& command : Table()) command.set_up(*program.add_subcommand(command.name, command.summary), a);
  // After the commands, which would take it over.
  program.footer("Name=Value: a property (adorio-host properties lists them, with the values each takes).");
}

// The command to run, its operands and options filled in; "help" with the
// command as its topic for COMMAND --help. Throws CLI::CallForVersion for
// --version.
std::string Parse(CLI::App& program, const std::vector<std::string>& words, Arguments& a) {
  try {
    program.parse(std::vector<std::string>(words.rbegin(), words.rend()));  // CLI11 takes them last first
  } catch (const CLI::CallForHelp&) {
    std::vector<CLI::App*> chosen = program.get_subcommands();
    // "publish --help" gives the topic publish; a plain --help has no command yet and leaves the
    // topic empty, which prints the list.
    a.topic = chosen.empty() ? std::string() : chosen[0]->get_name();
    return "help";
  } catch (const CLI::CallForVersion&) {
    // The version request is also a CLI::ParseError, so without this earlier handler the next one
    // would report it as a usage error.
    throw;
  } catch (const CLI::ParseError& error) {
    throw FromParseError(error, program);
  }
  // require_subcommand(1) makes the parser fail unless exactly one command was given, so the first
  // entry exists.
  return program.get_subcommands()[0]->get_name();
}

// One line, whatever the message holds.
std::string OneLine(std::string message) {
  std::replace(message.begin(), message.end(), '\n', ' ');
  return message;
}

}  // namespace

int RunCommand(const std::vector<std::string>& arguments) {
  // Outside the try block: an exception thrown by the library's code is
  // answered before the library is unloaded.
  std::optional<ExtensionLibrary> library;
  try {
    CLI::App program("", "adorio-host");
    Arguments given;
    SetUpProgram(program, given);
    std::string command = Parse(program, arguments, given);
    // The temporary ends with this statement, and on an exception before the handler runs, so its
    // session is gone before the library is.
    Commands(program, given, library).Run(command);
    return 0;
  } catch (const CLI::CallForVersion& version) {
    std::cout << version.what() << "\n";
    return 0;
  } catch (const UsageError& e) {
    // Only usage errors get the hint at help. Each of the three error handlers falls through to
    // the return of 2.
    std::cerr << "adorio-host: " << OneLine(e.what()) << " (adorio-host help lists the commands)\n";
  } catch (const std::exception& e) {
    std::cerr << "adorio-host: " << OneLine(e.what()) << "\n";
  } catch (...) {
    std::cerr << "adorio-host: the extension failed in an unexpected way\n";
  }
  return 2;
}

}  // namespace host
