#include "host/project/project_file.h"

#include <charconv>
#include <optional>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string_view>

#include "host/project/terminal_text.h"

namespace host {
namespace {

constexpr std::string_view kMagic = "adorio-project 1";
// Far beyond any page of buttons; a bound on what a damaged file can cost.
constexpr std::size_t kLargestProject = std::size_t{256} << 20;

[[noreturn]] void NotAProject(const std::string& path, const std::string& why) {
  throw std::runtime_error(path + " is not a project file (" + why + ")");
}

[[noreturn]] void Inconsistent(const std::string& path, const std::string& why) {
  throw std::runtime_error(path + " is damaged: " + why);
}

// Each single space separates, so two in a row or one at the end give an empty word, and an empty
// line gives one empty word. The exact word counts checked by the callers therefore refuse stray
// spaces. The words point into the line's own bytes.
std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  for (std::size_t at = 0; at <= line.size();) {
    std::size_t space = std::min(line.find(' ', at), line.size());
    words.push_back(line.substr(at, space - at));
    at = space + 1;
  }
  return words;
}

// The whole text must be the number: "12x", "+5", " 5" and values out of range fail. The number
// may have been written even so, as "12x" stores 12 before it is refused.
template <typename Number>
bool ParseNumber(std::string_view text, Number& number) {
  auto [stop, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  return !text.empty() && error == std::errc() && stop == text.data() + text.size();
}

std::string Plural(std::size_t count, const char* noun) {
  return std::to_string(count) + " " + noun + (count == 1 ? "" : "s");
}

// A hostile id is shown, not replayed: at most a few dozen characters, control characters escaped.
std::string Shown(const std::string& element_id) {
  constexpr std::size_t kLongestShown = 40;
  // The id is cut before it is escaped, so the shown text can be longer than 40.
  const std::string shown = TerminalSafe(std::string_view(element_id).substr(0, kLongestShown));
  return element_id.size() > kLongestShown ? shown + "..." : shown;
}

std::string Edges(const platform::RECT& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
         std::to_string(r.bottom);
}

// The first rule of a project the buttons break, in a few words: an element id is "Adorio" and its
// number (it lands in pages and style sheets as it is), numbers are unique and below the next number
// (a new button would take one in use), and every button lies on a page a picture can hold.
std::optional<std::string> BrokenRule(const Project& project) {
  std::set<std::string> seen;
  const PlacedButton* highest = nullptr;
  for (const PlacedButton& button : project.buttons) {
    const std::string number = std::to_string(button.id);
    if (button.id < 1) return Shown(button.element_id) + " holds the number " + number + ", below 1";
    // Compares with the number written out, so Adorio07 does not pass for 7.
    if (button.element_id != "Adorio" + number) {
      return Shown(button.element_id) + " holds the number " + number + ", not the number of its name";
    }
    // As the name was just matched to the number, a unique name means a unique number as well.
    if (!seen.insert(button.element_id).second) return "it holds " + button.element_id + " twice";
    if (!IsOnThePage(button.bounds)) {
      return button.element_id + " lies outside the page: " + Edges(button.bounds) + " is not LEFT,TOP,RIGHT,BOTTOM " +
             "with each edge from " + std::to_string(-kFarthestEdge) + " to " + std::to_string(kFarthestEdge) +
             ", RIGHT >= LEFT and BOTTOM >= TOP";
    }
    if (!highest || button.id > highest->id) highest = &button;
  }
  // With Adorio7 as the highest, the next number must be 8 or more.
  if (highest && project.next_number <= highest->id) {
    return "its next element number " + std::to_string(project.next_number) + " is not above " + highest->element_id +
           " (number " + std::to_string(highest->id) + ")";
  }
  // Matters for a project without buttons; with one, the check above already demands more than 1.
  if (project.next_number < 1) return "its next element number is below 1";
  return std::nullopt;
}

// Reads the file's lines and record bytes in order.
class ProjectReader {
 public:
  ProjectReader(std::string bytes, std::string path) : bytes_(std::move(bytes)), path_(std::move(path)) {}

  Project Read() {
    if (Line() != kMagic) NotAProject(path_, "bad header");
    std::vector<std::string_view> header = Words(Line());
    Project project;
    std::size_t count = 0;
    if (header.size() != 4 || header[0] != "next" || header[2] != "buttons" ||
        !ParseNumber(header[1], project.next_number) || !ParseNumber(header[3], count)) {
      NotAProject(path_, "bad header");
    }
    for (std::size_t i = 0; i < count; ++i) {
      if (AtEnd())
        Inconsistent(path_, "its header counts " + Plural(count, "button") + ", it holds " + std::to_string(i));
      project.buttons.push_back(Button());
    }
    if (!AtEnd()) Inconsistent(path_, "its header counts " + Plural(count, "button") + ", it holds more");
    if (std::optional<std::string> why = BrokenRule(project)) Inconsistent(path_, *why);
    return project;
  }

 private:
  bool AtEnd() const { return at_ == bytes_.size(); }

  // A last line without a line feed is accepted, and the position then stays at the end. The view
  // points into bytes_, which is not changed while reading, so it outlasts later calls.
  std::string_view Line() {
    std::size_t end = bytes_.find('\n', at_);
    if (end == std::string::npos) end = bytes_.size();
    std::string_view line = std::string_view(bytes_).substr(at_, end - at_);
    at_ = std::min(end + 1, bytes_.size());
    return line;
  }

  PlacedButton Button() {
    std::vector<std::string_view> words = Words(Line());
    PlacedButton button;
    // Eight words, such as "button Adorio1 1 20 20 220 60 5", the last being the record's size in
    // bytes.
    if (words.size() != 8 || words[0] != "button" || words[1].empty() || !ParseNumber(words[2], button.id) ||
        !ParseNumber(words[3], button.bounds.left) || !ParseNumber(words[4], button.bounds.top) ||
        !ParseNumber(words[5], button.bounds.right) || !ParseNumber(words[6], button.bounds.bottom)) {
      NotAProject(path_, "bad button line");
    }
    button.element_id = words[1];
    std::size_t size = 0;
    // Line has already moved on, so this counts the bytes from the record's first one.
    std::size_t left = bytes_.size() - at_;
    // The record and its line feed must be there before anything is taken for it.
    if (!ParseNumber(words[7], size) || size >= left) {
      throw std::runtime_error("a saved record is damaged: " + button.element_id + " in " + path_ + " (its size " +
                               std::string(words[7]) + " does not fit the " + std::to_string(left) + " bytes left)");
    }
    // A wrong size is noticed here, before the reader goes on from the middle of a record.
    if (bytes_[at_ + size] != '\n') {
      throw std::runtime_error("a saved record is damaged: " + button.element_id + " in " + path_ + " (its record of " +
                               std::to_string(size) + " bytes is not followed by a line feed)");
    }
    // Taken by length, so a record may itself contain line feeds and zeros.
    button.record.assign(bytes_.begin() + static_cast<std::ptrdiff_t>(at_),
                         bytes_.begin() + static_cast<std::ptrdiff_t>(at_ + size));
    at_ += size + 1;
    return button;
  }

  std::string bytes_;
  std::string path_;
  std::size_t at_ = 0;
};

}  // namespace

// The order of the fields has to match what ProjectReader expects. The size goes before the
// record, since the bytes themselves have no end mark.
std::string ProjectText(const Project& project) {
  std::ostringstream out;
  out << kMagic << "\nnext " << project.next_number << " buttons " << project.buttons.size() << "\n";
  for (const PlacedButton& b : project.buttons) {
    out << "button " << b.element_id << ' ' << b.id << ' ' << b.bounds.left << ' ' << b.bounds.top << ' '
        << b.bounds.right << ' ' << b.bounds.bottom << ' ' << b.record.size() << "\n";
    out.write(reinterpret_cast<const char*>(b.record.data()), static_cast<std::streamsize>(b.record.size()));
    out << "\n";
  }
  return out.str();
}

Project ReadProjectText(std::string text, const std::string& source) {
  // LoadProject limits its read already; this covers text that comes from elsewhere.
  if (text.size() > kLargestProject) NotAProject(source, "too large");
  return ProjectReader(std::move(text), source).Read();
}

// Both limits are included and edges may be negative. A rectangle without width or height passes,
// a reversed one does not.
bool IsOnThePage(const platform::RECT& r) {
  auto within = [](std::int32_t edge) { return edge >= -kFarthestEdge && edge <= kFarthestEdge; };
  return within(r.left) && within(r.top) && within(r.right) && within(r.bottom) && r.right >= r.left &&
         r.bottom >= r.top;
}

// The pointer leads into the buttons vector, so adding or removing buttons can invalidate it. Null
// means there is no such element id.
PlacedButton* Project::Find(const std::string& element_id) {
  for (PlacedButton& button : buttons) {
    if (button.element_id == element_id) return &button;
  }
  return nullptr;
}

namespace {

// Checked before the lock, so that no lock file is left beside a project that is not there.
std::string ExistingTarget(const std::string& path) {
  // The link is followed first, so that a link and the file it leads to share one lock.
  std::string target = LinkTarget(path);
  if (!StatusOf(target)) throw std::runtime_error("cannot open the project " + path + ": it does not exist");
  return target;
}

}  // namespace

// lock_ is built from target_, so target_ must be declared before it in the class.
ProjectLock::ProjectLock(const std::string& path) : target_(ExistingTarget(path)), lock_(target_ + ".lock") {}

void RemoveProjectLock(const std::string& path) {
  // Does nothing once the project is gone, so the lock has to be removed before the project file.
  if (path.empty() || !StatusOf(path)) return;
  RemoveLockFile(LinkTarget(path) + ".lock");
}

Project LoadProject(const std::string& path) {
  std::optional<std::string> bytes;
  try {
    bytes = ReadFile(path, kLargestProject, true);
  } catch (const std::runtime_error& e) {
    throw std::runtime_error("cannot read the project: " + std::string(e.what()));
  }
  // A missing file comes back as an empty optional, while a failed read throws, which gives the
  // two their own messages.
  if (!bytes) throw std::runtime_error("cannot open the project " + path + ": it does not exist");
  return ReadProjectText(std::move(*bytes), path);
}

// Whatever the writer replaces a project with, the reader takes back.
void SaveProject(const Project& project, const std::string& path) {
  // Both checks come before the first change on disk, so a refused save leaves the old project as
  // it was.
  if (std::optional<std::string> why = BrokenRule(project)) {
    throw std::runtime_error("cannot save " + path + ", the project would be damaged: " + *why);
  }
  const std::string bytes = ProjectText(project);
  if (bytes.size() > kLargestProject) {
    throw std::runtime_error("cannot save " + path + ": it would be " + std::to_string(bytes.size()) +
                             " bytes, larger than " + std::to_string(kLargestProject >> 20) + " MiB");
  }
  RemoveStaleTemporaries(path);
  ReplaceFile(path, bytes, Kept{StatusOf(path)});
}

// Writes just the two header lines, as a default Project holds no buttons.
void CreateProject(const std::string& path) { CreateFile(path, ProjectText(Project{})); }

}  // namespace host
