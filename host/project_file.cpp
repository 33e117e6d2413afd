/*
 * Reads and writes a project as a two-line text header followed by the buttons, each a text line
 * and then its raw record bytes with a line feed behind them. Loading takes the number of buttons
 * from the header and calls ReadButton that many times; each call leaves the stream at the start
 * of the next button line. Saving writes the same layout beside the project and then renames it
 * into place, so a change to the format has to be made on both sides.
 */
#include "host/project_file.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace host {
namespace {

constexpr const char* kMagic = "adorio-project 1";

[[noreturn]] void Damaged(const std::string& path, const std::string& why) {
  throw std::runtime_error(path + " is not a project file (" + why + ")");
}

PlacedButton ReadButton(std::istream& in, const std::string& path) {
  std::string line;
  std::getline(in, line);
  std::istringstream fields(line);
  std::string word;
  PlacedButton button;
  std::size_t size = 0;
  // A failed extraction makes those after it fail too, so one check below covers all the fields.
  fields >> word >> button.element_id >> button.id >> button.bounds.left >> button.bounds.top >>
      button.bounds.right >> button.bounds.bottom >> size;
  if (!fields || word != "button") Damaged(path, "bad button line");
  button.record.resize(size);
  // Read by length and not by line, because record bytes may themselves be line feeds.
  in.read(reinterpret_cast<char*>(button.record.data()), static_cast<std::streamsize>(size));
  // gcount must be looked at before get(), which would reset it to its own count.
  if (static_cast<std::size_t>(in.gcount()) != size || in.get() != '\n') Damaged(path, "record cut short");
  return button;
}

}  // namespace

// Returns null for an unknown id. The pointer leads into `buttons` and is invalid once the vector
// reallocates, for example after a push_back.
PlacedButton* Project::Find(const std::string& element_id) {
  for (PlacedButton& button : buttons) {
    if (button.element_id == element_id) return &button;
  }
  return nullptr;
}

Project LoadProject(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot open the project " + path);
  std::string magic, next_line;
  std::getline(in, magic);
  std::getline(in, next_line);
  Project project;
  std::size_t count = 0;
  if (magic != kMagic || std::sscanf(next_line.c_str(), "next %d buttons %zu", &project.next_number, &count) != 2) {
    Damaged(path, "bad header");
  }
  for (std::size_t i = 0; i < count; ++i) project.buttons.push_back(ReadButton(in, path));
  return project;
}

void SaveProject(const Project& project, const std::string& path) {
  std::string temporary = path + ".saving";
  {
    // The inner block closes the file before the rename below.
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << kMagic << "\nnext " << project.next_number << " buttons " << project.buttons.size() << "\n";
    for (const PlacedButton& b : project.buttons) {
      out << "button " << b.element_id << ' ' << b.id << ' ' << b.bounds.left << ' ' << b.bounds.top << ' '
          << b.bounds.right << ' ' << b.bounds.bottom << ' ' << b.record.size() << "\n";
      out.write(reinterpret_cast<const char*>(b.record.data()), static_cast<std::streamsize>(b.record.size()));
      out << "\n";
    }
    // Forces buffered bytes out, so that a full disk shows up in the check that follows while the
    // old project is still in place.
    out.flush();
    if (!out) {
      std::remove(temporary.c_str());
      throw std::runtime_error("cannot write the project " + path);
    }
  }
  if (std::rename(temporary.c_str(), path.c_str()) != 0) {
    std::remove(temporary.c_str());
    throw std::runtime_error("cannot replace the project " + path);
  }
}

}  // namespace host
