#include "host/cli/commands.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <iostream>
#include <optional>
#include <set>
#include <sstream>
#include <stdexcept>

#include "host/counts/count_file_update.h"
#include "host/counts/count_report.h"
#include "host/counts/count_source.h"
#include "host/cli/demo_site.h"
#include "host/designer/count_chart.h"
#include "host/designer/design_command.h"
#include "host/designer/edit_command.h"
#include "host/designer/gui_session.h"
#include "host/designer/preview_command.h"
#include "host/project/host_session.h"
#include "host/project/icon_names.h"
#include "host/project/property_assignment.h"
#include "host/project/record_fields.h"
#include "host/publish/site_publisher.h"

namespace host {
namespace {

struct UsageError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct Invocation {
  std::optional<std::string> library;
  std::optional<std::string> font_library;
  std::vector<std::string> words;  // the command and its operands
};

Invocation ParseOptions(const std::vector<std::string>& arguments) {
  Invocation invocation;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& word = arguments[i];
    bool takes_value = word == "--library" || word == "--fontlib";
    if (takes_value && i + 1 >= arguments.size()) throw UsageError(word + " needs a value");
    if (word == "--library") {
      invocation.library = arguments[++i];
    } else if (word == "--fontlib") {
      invocation.font_library = arguments[++i];
    } else {
      invocation.words.push_back(word);
    }
  }
  return invocation;
}

std::string FolderOf(const std::string& path) {
  std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

class Commands;

// Where the summaries start in the usage text.
constexpr std::size_t kSynopsisWidth = 37;

struct CommandSpec {
  const char* name;
  const char* operands;
  const char* summary;  // further lines after "\n"
  void (Commands::*run)();
};

class Commands {
 public:
  Commands(const Invocation& invocation, std::optional<ExtensionLibrary>& library)
      : words_(invocation.words),
        library_path_(invocation.library.value_or(DefaultLibraryPath())),
        font_library_(invocation.font_library.value_or(FolderOf(library_path_) + "/fontlib")),
        library_(library) {}

  int Run() {
    std::string name = words_.empty() ? std::string() : words_[0];
    if (name == "--help" || name == "-h") name = "help";
    const CommandSpec* command = Find(name);
    if (!command) throw UsageError(words_.empty() ? "no command" : "unknown command " + words_[0]);
    (this->*command->run)();
    return 0;
  }

 private:
  static const std::vector<CommandSpec>& Table();

  static const CommandSpec* Find(const std::string& name) {
    for (const CommandSpec& command : Table()) {
      if (name == command.name) return &command;
    }
    return nullptr;
  }

  // The library is loaded on first use and lives as long as the caller's
  // holder, beyond any exception it may have thrown.
  const HostSession& Session() {
    if (!session_) {
      library_.emplace(library_path_);
      session_.emplace(*library_, HostFolders{font_library_ + "/libraries", font_library_ + "/fontawesome"});
    }
    return *session_;
  }

  void Operands(std::size_t least, std::size_t most) const {
    std::size_t count = words_.size() - 1;
    if (count < least || count > most) throw UsageError("wrong number of operands for " + words_[0]);
  }

  const std::string& ProjectPath() const { return words_[1]; }

  Project Load() const { return LoadProject(ProjectPath()); }

  PlacedButton& Element(Project& project, const std::string& element_id) const {
    PlacedButton* button = project.Find(element_id);
    if (!button) throw std::runtime_error("no button " + element_id + " in " + ProjectPath());
    return *button;
  }

  std::vector<std::string> Assignments(std::size_t first) const {
    return std::vector<std::string>(words_.begin() + static_cast<std::ptrdiff_t>(first), words_.end());
  }

  // Read, change and replace the project with every other editor waiting.
  void Edit(const std::function<void(Project&)>& change) {
    ProjectLock lock(ProjectPath());
    Project project = LoadProject(lock.Target());
    change(project);
    SaveProject(project, lock.Target());
  }

  void WarnAboutIcons(const PlacedButton& button) {
    for (const std::string& warning : IconWarnings(Session(), button.element_id, ReadRecord(button))) {
      std::cerr << "adorio-host: warning: " << warning << "\n";
    }
  }

  void Help() {
    Operands(0, 0);
    std::cout << Usage();
  }

  static std::string Usage() {
    std::ostringstream usage;
    usage << "usage: adorio-host [--library PATH] [--fontlib DIR] COMMAND [OPERANDS]\n";
    for (const CommandSpec& command : Table()) {
      std::string synopsis = std::string(command.name) + (command.operands[0] ? " " : "") + command.operands;
      std::istringstream lines(command.summary);
      std::string line;
      std::getline(lines, line);
      std::size_t gap = synopsis.size() < kSynopsisWidth ? kSynopsisWidth - synopsis.size() : 1;
      usage << "  " << synopsis << std::string(gap, ' ') << line << "\n";
      while (std::getline(lines, line)) usage << std::string(kSynopsisWidth + 2, ' ') << line << "\n";
    }
    usage << "Name=Value: a property (adorio-host properties lists them, with the values each takes).\n"
             "--library: the extension (default: adorio.pwx beside adorio-host); --fontlib: the font\n"
             "library with libraries/ and fontawesome/ (default: fontlib beside the extension).\n";
    return usage.str();
  }

  void Info() {
    Operands(0, 0);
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
    platform::DeleteObject(bitmap);
  }

  // Per property: name, type and unit, default and meaning; then what it accepts.
  void Properties() {
    Operands(0, 0);
    Project scratch;
    Record defaults = ReadRecord(Session().Place(scratch));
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
    list("Bounds", "rectangle, pixels", "below the last button", "where the button is placed on the page",
         kBoundsForms);
    std::cout << listed;
  }

  void Libraries() {
    Operands(0, 0);
    std::vector<std::string> names = LibraryNames(Session());
    if (names.empty()) throw std::runtime_error("no icon libraries in " + Session().Folders().font_library);
    for (const std::string& name : names) std::cout << name << "\n";
  }

  void Icons() {
    Operands(1, 2);
    const std::string& library = words_[1];
    if (!HasLibrary(Session(), library)) throw std::runtime_error(NoSuchLibrary(Session(), library));
    platform::Text filter = platform::FromUtf8(words_.size() > 2 ? words_[2] : "");
    std::string listed;
    for (const std::string& name : GlyphNames(Session(), library)) {
      if (platform::ToUpper(platform::FromUtf8(name)).find(platform::ToUpper(filter)) != platform::Text::npos) {
        listed += name + "\n";
      }
    }
    std::cout << listed;
  }

  void New() {
    Operands(1, 1);
    CreateProject(ProjectPath());
  }

  void Add() {
    Operands(1, SIZE_MAX);
    PlacedButton placed;
    Edit([&](Project& project) {
      placed = Session().Place(project);
      AssignProperties(Session(), placed, Assignments(2));
      project.buttons.push_back(placed);
    });
    std::cout << placed.element_id << "\n";
    WarnAboutIcons(placed);
  }

  void Remove() {
    Operands(2, 2);
    Edit([&](Project& project) {
      PlacedButton& button = Element(project, words_[2]);
      project.buttons.erase(project.buttons.begin() + (&button - project.buttons.data()));
    });
  }

  void Set() {
    Operands(3, SIZE_MAX);
    PlacedButton changed;
    Edit([&](Project& project) {
      PlacedButton& button = Element(project, words_[2]);
      AssignProperties(Session(), button, Assignments(3));
      changed = button;
    });
    WarnAboutIcons(changed);
  }

  void Show() {
    Operands(1, 2);
    Project project = Load();
    std::string shown;
    if (words_.size() == 3) {
      shown = ShowButton(Element(project, words_[2]));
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
    Operands(2, 2);
    Project project = Load();
    const PlacedButton& button = Element(project, words_[2]);
    const char* digits = "0123456789ABCDEF";
    for (std::size_t i = 0; i < button.record.size(); ++i) {
      std::cout << digits[button.record[i] >> 4] << digits[button.record[i] & 15]
                << ((i + 1) % 16 == 0 || i + 1 == button.record.size() ? "\n" : " ");
    }
  }

  void PrintOutput(const std::function<platform::Text(CPagewrightExtension&)>& output) {
    Operands(2, 2);
    Project project = Load();
    const PlacedButton& button = Element(project, words_[2]);
    platform::CStringArray no_folders;
    auto object = Session().Open(button, no_folders);
    std::cout << WithElementId(output(*object), button.element_id);
  }

  void Css() { PrintOutput([](CPagewrightExtension& o) { return o.GetCSS(); }); }
  void Head() { PrintOutput([](CPagewrightExtension& o) { return o.GetHeaderHtml(); }); }
  void Html() { PrintOutput([](CPagewrightExtension& o) { return o.GetHtml(u""); }); }

  void Publish() {
    std::size_t next = 3;
    bool force = false;
    if (words_.size() > next && words_[next] == "--force") {
      force = true;
      ++next;
    }
    std::optional<RedisStore> store;
    if (words_.size() > next + 1 && words_[next] == "--store") {
      store = StoreAddress(words_[next + 1]);
      next += 2;
    }
    if (words_.size() < 3 || (words_.size() > next && words_[next] != "--folders")) {
      throw UsageError("publish needs PROJECT OUTDIR [--force] [--store redis://HOST:PORT[/DB]] [--folders EXT|FOLDER ...]");
    }
    PublishOptions options;
    options.replace_foreign = force;
    options.folder = words_[2];
    if (words_.size() > next) options.sub_folders = Assignments(next + 1);
    options.title = ProjectTitle(ProjectPath());
    options.store = store;
    PublishProject(Session(), Load(), options);
  }

  void Counts() {
    Operands(2, 4);
    const std::string& source = words_[2];
    std::vector<std::string> options = Assignments(3);
    Project project = Load();
    const bool chart = options.size() == 2 && options[0] == "--chart";
    if (options.empty() || options == std::vector<std::string>{"--csv"} || chart) {
      std::optional<std::string> bytes = ReadCountSource(source);
      CountReport report = MakeCountReport(project, ReadCountRecords(bytes.value_or("")));
      if (chart) {
        GuiSession gui(Session().Folders());
        WriteCountChart(report, options[1]);
        return;
      }
      std::cout << (options.empty() ? CountTable(report) : CountCsv(report));
      return;
    }
    if (IsSiteAddress(source)) throw UsageError("--reset and --prune change a count file in a publish folder, not a site");
    std::set<std::string> placed;
    for (const PlacedButton& button : project.buttons) placed.insert(button.element_id);
    auto keep_all = [](const std::string&) { return true; };
    auto reset_none = [](const std::string&) { return false; };
    bool changed = false;
    if (options == std::vector<std::string>{"--prune"}) {
      changed = UpdateCountFile(source, reset_none, [&](const std::string& id) { return placed.count(id) > 0; });
    } else if (options == std::vector<std::string>{"--reset", "--all"}) {
      changed = UpdateCountFile(source, keep_all, keep_all);
    } else if (options.size() == 2 && options[0] == "--reset") {
      const std::string element = options[1];
      changed = UpdateCountFile(source, [&](const std::string& id) { return id == element; }, keep_all);
    } else {
      throw UsageError("counts takes --csv, --chart OUT.png, --reset ELEMENT, --reset --all or --prune");
    }
    std::cout << (changed ? "changed " : "nothing to change in ") << source << "/" << kCountFileName << "\n";
  }

  static RedisStore StoreAddress(const std::string& address) {
    try {
      return ParseStoreAddress(address);
    } catch (const std::invalid_argument& error) {
      throw UsageError(error.what());
    }
  }

  void Demo() {
    int port = 8080;
    std::string dir = FolderOf(library_path_) + "/demo";
    for (std::size_t i = 1; i < words_.size(); i += 2) {
      if (i + 1 >= words_.size() || (words_[i] != "--port" && words_[i] != "--dir")) {
        throw UsageError("demo takes --port N and --dir DIR");
      }
      if (words_[i] == "--dir") {
        dir = words_[i + 1];
      } else {
        port = ParseWholeNumber("--port", words_[i + 1], 1, 65535);
      }
    }
    std::filesystem::create_directories(dir);
    Project project = OpenDemoProject(Session(), dir + "/demo.prj");
    PublishOptions options{dir + "/site", {"js|js"}, "Adorio demo", std::nullopt};
    PublishProject(Session(), project, options);
    ServeSite(options.folder, port);
  }

  void Preview() { RunPreviewCommand(Session(), Assignments(1)); }
  void Design() { RunDesignCommand(Session(), Assignments(1)); }
  void Edit() { RunEditCommand(Session(), Assignments(1)); }

  std::vector<std::string> words_;
  std::string library_path_;
  std::string font_library_;
  std::optional<ExtensionLibrary>& library_;
  std::optional<HostSession> session_;
};

const std::vector<CommandSpec>& Commands::Table() {
  static const std::vector<CommandSpec> kTable = {
      {"help", "", "this list (also --help, -h)", &Commands::Help},
      {"info", "", "what the extension tells the host", &Commands::Info},
      {"properties", "", "every property: type, unit, accepted values, default, meaning", &Commands::Properties},
      {"libraries", "", "the icon libraries of the font library", &Commands::Libraries},
      {"icons", "LIBRARY [FILTER]", "the library's icon names (those holding FILTER)", &Commands::Icons},
      {"new", "PROJECT", "create an empty project file", &Commands::New},
      {"add", "PROJECT [Name=Value ...]", "place a button; prints its element id", &Commands::Add},
      {"remove", "PROJECT ELEMENT", "take a button off the page", &Commands::Remove},
      {"set", "PROJECT ELEMENT Name=Value ...", "change a button's properties", &Commands::Set},
      {"show", "PROJECT [ELEMENT]", "the properties, as Name=Value lines", &Commands::Show},
      {"record", "PROJECT ELEMENT", "the saved record, in hex", &Commands::RecordHex},
      {"css", "PROJECT ELEMENT", "the button's style sheet", &Commands::Css},
      {"head", "PROJECT ELEMENT", "the button's head block", &Commands::Head},
      {"html", "PROJECT ELEMENT", "the button's markup", &Commands::Html},
      {"publish", "PROJECT OUTDIR [OPTIONS]",
       "write the page and the runtime files; OPTIONS:\n"
       "--force: replace files in OUTDIR that publishing did not write\n"
       "--store redis://HOST:PORT[/DB]: counts and sessions on Redis\n"
       "--folders EXT|FOLDER ...: the publish sub-folder table (last)",
       &Commands::Publish},
      {"counts", "PROJECT SOURCE [--csv]",
       "like counts per button, and of removed buttons; SOURCE\n"
       "is the publish folder or the site's address (http://...)\n"
       "counts PROJECT SOURCE --chart OUT.png   the same as a bar chart\n"
       "counts PROJECT FOLDER --reset ELEMENT|--all   set counts to 0\n"
       "counts PROJECT FOLDER --prune   drop the counts of removed buttons",
       &Commands::Counts},
      {"demo", "[--port N] [--dir DIR]", "publish the demo project and serve it", &Commands::Demo},
      {"preview", "PROJECT OUT.png [--dpi N]", "the page as the designer shows it, as PNG", &Commands::Preview},
      {"design", "PROJECT", "open the designer window on the project", &Commands::Design},
      {"edit", "PROJECT ELEMENT", "the button's settings dialog; OK saves the project", &Commands::Edit},
  };
  return kTable;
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
    return Commands(ParseOptions(arguments), library).Run();
  } catch (const UsageError& e) {
    std::cerr << "adorio-host: " << OneLine(e.what()) << " (adorio-host help lists the commands)\n";
  } catch (const std::exception& e) {
    std::cerr << "adorio-host: " << OneLine(e.what()) << "\n";
  } catch (...) {
    std::cerr << "adorio-host: the extension failed in an unexpected way\n";
  }
  return 2;
}

}  // namespace host
