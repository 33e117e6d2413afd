/*
 * Turns the host's argument list into one command run against a loaded extension library.
 * RunCommand splits the global options from the command's words, opens the library and a session,
 * and hands the words to Commands, whose table maps the first word to a handler. Handlers such as
 * Add, Remove and Set load the project file, change it in memory and save it back. Mistakes and
 * failures travel as exceptions up to RunCommand, which prints them to standard error and returns
 * 2, while a finished command returns 0.
 */
#include "host/commands.h"

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <optional>
#include <stdexcept>

#include "host/host_session.h"
#include "host/demo_site.h"
#include "host/design_command.h"
#include "host/edit_command.h"
#include "host/preview_command.h"
#include "host/property_assignment.h"
#include "host/record_fields.h"
#include "host/site_publisher.h"

namespace host {
namespace {

// Printed after the message of a UsageError; other failures show their message alone. A new
// command needs a line here as well as an entry in kCommands, since nothing ties the two together.
constexpr const char* kUsage =
    "usage: adorio-host [--library PATH] [--fontlib DIR] COMMAND\n"
    "  info                               what the extension tells the host\n"
    "  new PROJECT                        create an empty project file\n"
    "  add PROJECT [Name=Value ...]       place a button; prints its element id\n"
    "  remove PROJECT ELEMENT             take a button off the page\n"
    "  set PROJECT ELEMENT Name=Value ... change a button's properties\n"
    "  show PROJECT [ELEMENT]             the properties, as Name=Value lines\n"
    "  record PROJECT ELEMENT             the saved record, in hex\n"
    "  css|head|html PROJECT ELEMENT      the button's output for the page\n"
    "  publish PROJECT OUTDIR [--folders EXT|FOLDER ...]\n"
    "                                     write the page and the runtime files\n"
    "  demo [--port N] [--dir DIR]        publish the demo project and serve it\n"
    "  preview PROJECT OUT.png [--dpi N]  the page as the designer shows it, as PNG\n"
    "  design PROJECT                     open the designer window on the project\n"
    "  edit PROJECT ELEMENT               the button's settings dialog; OK saves the project\n"
    "Names are the saved properties (LikesText, IconColor, FontSize, ...) and Bounds=LEFT,TOP,RIGHT,BOTTOM.\n";

// Marks a mistake in the command line, so that RunCommand can add the usage text. It derives from
// std::runtime_error, so its catch clause has to stand before the one for std::exception.
struct UsageError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct Invocation {
  // Stays empty when the option is not given, which is what makes RunCommand fall back to the
  // default path.
  std::optional<std::string> library;
  std::optional<std::string> font_library;
  std::vector<std::string> words;  // the command and its operands
};

// Picks the two global options out wherever they stand, even after the command, and keeps the
// remaining words in order: `show p.prj --library x.so` gives the library x.so and the words show
// and p.prj. Other dashed words pass through, because commands such as demo read their own. A
// repeated option keeps its last value.
Invocation ParseOptions(const std::vector<std::string>& arguments) {
  Invocation invocation;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& word = arguments[i];
    bool takes_value = word == "--library" || word == "--fontlib";
    // Has to come before the ++i below, which would otherwise index past the last argument.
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

// `lib/x.so` gives `lib` and a bare `x.so` gives `.`. For `/x.so` the result is empty, so
// appending "/fontlib" still makes a path under the root.
std::string FolderOf(const std::string& path) {
  std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

// Runs one command. In words_ the command has index 0 and its operands start at 1, so a handler
// has to check the number of words before it indexes them. The session is held by reference and
// must outlive this object.
class Commands {
 public:
  Commands(const HostSession& session, std::vector<std::string> words, std::string demo_dir)
      : session_(session), words_(std::move(words)), demo_dir_(std::move(demo_dir)) {}

  int Run() {
    static const std::map<std::string, void (Commands::*)()> kCommands = {
        {"info", &Commands::Info},     {"new", &Commands::New},       {"add", &Commands::Add},
        {"remove", &Commands::Remove}, {"set", &Commands::Set},       {"show", &Commands::Show},
        {"record", &Commands::RecordHex}, {"css", &Commands::Css},       {"head", &Commands::Head},
        {"html", &Commands::Html},     {"publish", &Commands::Publish}, {"demo", &Commands::Demo},
        {"preview", &Commands::Preview}, {"design", &Commands::Design}, {"edit", &Commands::Edit},
    };
    // With no words an empty string is looked up; it is no key of the table, so the next line
    // reports the missing command.
    auto command = kCommands.find(words_.empty() ? std::string() : words_[0]);
    if (command == kCommands.end()) throw UsageError(words_.empty() ? "no command" : "unknown command " + words_[0]);
    (this->*command->second)();
    return 0;
  }

 private:
  // Both bounds are inclusive and leave out the command word; SIZE_MAX as `most` means no upper
  // limit. The subtraction relies on Run having found words_[0], since with no words it would wrap
  // around.
  void Operands(std::size_t least, std::size_t most) const {
    std::size_t count = words_.size() - 1;
    if (count < least || count > most) throw UsageError("wrong number of operands for " + words_[0]);
  }

  const std::string& ProjectPath() const { return words_[1]; }

  Project Load() const { return LoadProject(ProjectPath()); }

  // The reference points into project.buttons, so it holds only until that vector changes or the
  // project goes away. An unknown id counts as a usage mistake.
  PlacedButton& Element(Project& project, const std::string& element_id) const {
    PlacedButton* button = project.Find(element_id);
    if (!button) throw UsageError("no button " + element_id + " in " + ProjectPath());
    return *button;
  }

  // `first` may equal words_.size(), which gives an empty list, but must not exceed it. That is
  // how `add PROJECT` without assignments works: two words, and a copy from index 2.
  std::vector<std::string> Assignments(std::size_t first) const {
    return std::vector<std::string>(words_.begin() + static_cast<std::ptrdiff_t>(first), words_.end());
  }

  void Info() {
    Operands(0, 0);
    auto object = session_.Library().Create();
    platform::HBITMAP bitmap = session_.Library().ToolbarBitmap();
    std::cout << "description: " << platform::ToUtf8(session_.Library().Description()) << "\n"
              << "toolbar text: " << platform::ToUtf8(session_.Library().ToolbarText()) << "\n"
              << "version: " << object->GetVersion() << "\n";
    // Without a bitmap this line of the report is left out.
    if (bitmap) {
      std::cout << "toolbar bitmap: " << bitmap->width << "x" << bitmap->height << ", " << bitmap->bits_per_pixel
                << " bits per pixel\n";
    }
    platform::DeleteObject(bitmap);
  }

  void New() {
    Operands(1, 1);
    struct stat existing {};
    // Saving would put an empty project over an existing one, so anything stat finds at the path,
    // a folder included, ends the command.
    if (stat(ProjectPath().c_str(), &existing) == 0) throw UsageError(ProjectPath() + " exists already");
    SaveProject(Project{}, ProjectPath());
  }

  void Add() {
    Operands(1, SIZE_MAX);
    Project project = Load();
    PlacedButton button = session_.Place(project);
    // Assignments are applied before the button joins the project and before the save, so if one
    // throws, the project file stays as it was.
    AssignProperties(session_, button, Assignments(2));
    project.buttons.push_back(button);
    SaveProject(project, ProjectPath());
    // Comes after the save, so a script that reads an id here does not get one when saving threw.
    std::cout << button.element_id << "\n";
  }

  void Remove() {
    Operands(2, 2);
    Project project = Load();
    PlacedButton& button = Element(project, words_[2]);
    // erase needs a position, which the button's address minus the start of the vector gives: the
    // third button has index 2. The reference must not be used afterwards.
    project.buttons.erase(project.buttons.begin() + (&button - project.buttons.data()));
    SaveProject(project, ProjectPath());
  }

  void Set() {
    // The project, the element and at least one assignment make three operands.
    Operands(3, SIZE_MAX);
    Project project = Load();
    AssignProperties(session_, Element(project, words_[2]), Assignments(3));
    SaveProject(project, ProjectPath());
  }

  void Show() {
    Operands(1, 2);
    Project project = Load();
    // words_ includes the command, so three words mean that an element was named; otherwise each
    // button is listed under its id in brackets.
    if (words_.size() == 3) {
      ShowButton(Element(project, words_[2]));
      return;
    }
    for (const PlacedButton& button : project.buttons) {
      std::cout << "[" << button.element_id << "]\n";
      ShowButton(button);
    }
  }

  // Bounds live beside the saved record rather than in it, so they are printed separately, in the
  // LEFT,TOP,RIGHT,BOTTOM form that the usage text gives.
  static void ShowButton(const PlacedButton& button) {
    const platform::RECT& r = button.bounds;
    std::cout << "Bounds=" << r.left << "," << r.top << "," << r.right << "," << r.bottom << "\n";
    for (const std::string& line : ShowFields(DecodeRecord(button.record))) std::cout << line << "\n";
  }

  void RecordHex() {
    Operands(2, 2);
    Project project = Load();
    const PlacedButton& button = Element(project, words_[2]);
    const char* digits = "0123456789ABCDEF";
    for (std::size_t i = 0; i < button.record.size(); ++i) {
      // Breaks the line after 16 bytes and after the last one: 20 bytes give lines of 16 and 4,
      // and 16 bytes give one line with no empty line after it.
      std::cout << digits[button.record[i] >> 4] << digits[button.record[i] & 15]
                << ((i + 1) % 16 == 0 || i + 1 == button.record.size() ? "\n" : " ");
    }
  }

  // Shared by css, head and html: opens the saved button as an extension object and lets `output`
  // choose which text to take from it. The text then goes through WithElementId with this button's
  // id.
  void PrintOutput(const std::function<platform::Text(CPagewrightExtension&)>& output) {
    Operands(2, 2);
    Project project = Load();
    const PlacedButton& button = Element(project, words_[2]);
    platform::CStringArray no_folders;
    auto object = session_.Open(button, no_folders);
    std::cout << WithElementId(output(*object), button.element_id);
  }

  void Css() { PrintOutput([](CPagewrightExtension& o) { return o.GetCSS(); }); }
  void Head() { PrintOutput([](CPagewrightExtension& o) { return o.GetHeaderHtml(); }); }
  void Html() { PrintOutput([](CPagewrightExtension& o) { return o.GetHtml(u""); }); }

  void Publish() {
    // Operands cannot express this check, since a fourth word, if there is one, must be exactly
    // --folders. The entries after it start at index 4; `--folders` with nothing behind it gives
    // an empty list.
    if (words_.size() < 3 || (words_.size() > 3 && words_[3] != "--folders")) {
      throw UsageError("publish needs PROJECT OUTDIR [--folders EXT|FOLDER ...]");
    }
    PublishOptions options;
    options.folder = words_[2];
    if (words_.size() > 3) options.sub_folders = Assignments(4);
    PublishProject(session_, Load(), options);
  }

  void Demo() {
    int port = 8080;
    std::string dir = demo_dir_;
    // Options come in pairs of name and value: for `--port 9000 --dir d`, i is 1 and then 3. A
    // name without a value fails the first test before words_[i + 1] is read.
    for (std::size_t i = 1; i < words_.size(); i += 2) {
      if (i + 1 >= words_.size() || (words_[i] != "--port" && words_[i] != "--dir")) {
        throw UsageError("demo takes --port N and --dir DIR");
      }
      if (words_[i] == "--dir") {
        dir = words_[i + 1];
      } else if (!ParsePort(words_[i + 1], port)) {
        throw UsageError("--port needs a number, not \"" + words_[i + 1] + "\"");
      }
    }
    // The project file and the site folder are both placed below this folder.
    std::filesystem::create_directories(dir);
    Project project = OpenDemoProject(session_, dir + "/demo.prj");
    PublishOptions options{dir + "/site", {"js|js"}, "Adorio demo"};
    PublishProject(session_, project, options);
    // The site is published before serving starts, so the server finds the pages in place.
    ServeSite(options.folder, port);
  }

  // These three pass on the words after the command without checking their number here.
  void Preview() { RunPreviewCommand(session_, Assignments(1)); }
  void Design() { RunDesignCommand(session_, Assignments(1)); }
  void Edit() { RunEditCommand(session_, Assignments(1)); }

  // Accepts a number with nothing after it: `80` converts one item, `80x` converts two and `x`
  // none. `port` may be written even when the result is false, so it must not be used then.
  static bool ParsePort(const std::string& text, int& port) {
    char end = 0;
    return std::sscanf(text.c_str(), "%d%c", &port, &end) == 1;
  }

  const HostSession& session_;
  std::vector<std::string> words_;
  std::string demo_dir_;
};

}  // namespace

int RunCommand(const std::vector<std::string>& arguments) {
  try {
    Invocation invocation = ParseOptions(arguments);
    std::string library_path = invocation.library.value_or(DefaultLibraryPath());
    // Without --fontlib the fonts are looked for beside the extension library: `lib/x.so` leads to
    // `lib/fontlib`.
    std::string font_library = invocation.font_library.value_or(FolderOf(library_path) + "/fontlib");
    ExtensionLibrary library(library_path);
    // Built on the library and declared after it, so it is destroyed first.
    HostSession session(library, {font_library + "/libraries", font_library + "/fontawesome"});
    return Commands(session, invocation.words, FolderOf(library_path) + "/demo").Run();
  } catch (const UsageError& e) {
    std::cerr << "adorio-host: " << e.what() << "\n" << kUsage;
  } catch (const platform::CArchiveException& e) {
    std::cerr << "adorio-host: a saved record is damaged (archive error " << e.GetCause() << ")\n";
  } catch (const std::exception& e) {
    std::cerr << "adorio-host: " << e.what() << "\n";
  }
  // Reached only through a catch clause, as the return inside the try block ends a run that
  // worked.
  return 2;
}

}  // namespace host
