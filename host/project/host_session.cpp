#include "host/project/host_session.h"

#include <climits>
#include <stdexcept>

#include "platform/archive.h"

namespace host {
namespace {

constexpr std::int32_t kLeft = 20, kTop = 20, kWidth = 200, kHeight = 40, kSpacing = 60;
// New buttons go down the page in columns that stay on it.
constexpr std::int32_t kRows = (kFarthestEdge - kTop - kHeight) / kSpacing + 1;
// The last column still has its full width before kFarthestEdge, as the last row has its height.
constexpr std::int32_t kColumns = (kFarthestEdge - kLeft - kWidth) / (kLeft + kWidth) + 1;

// The place follows from the number of buttons alone: 0 gives 20,20,220,60, 1 gives 20,80,220,120,
// and kRows starts the second column at left 240.
platform::RECT NewButtonBounds(std::size_t placed) {
  if (placed >= std::size_t{kRows} * kColumns) throw std::runtime_error("the page has no room for another button");
  const std::int32_t left = kLeft + (kLeft + kWidth) * static_cast<std::int32_t>(placed / kRows);
  const std::int32_t top = kTop + kSpacing * static_cast<std::int32_t>(placed % kRows);
  return {left, top, left + kWidth, top + kHeight};
}

// Ends a folder with a slash, so that names can be appended. An empty path stays empty, since a
// lone slash would mean the root.
platform::Text Folder(const std::string& path) {
  return path.empty() || path.back() == '/' ? platform::FromUtf8(path) : platform::FromUtf8(path + "/");
}

// Runs `load` on the button's record, telling a person which button's saved
// record is damaged when it fails. The archive error is the object's own
// (or the host's): it is answered here, while the library that threw it is loaded.
template <typename Load>
auto LoadingRecordOf(const PlacedButton& button, Load load) {
  try {
    return load();
  } catch (const platform::CArchiveException& e) {
    std::string why = e.GetCause() == platform::CArchiveException::endOfFile
                          ? "it ends early"
                          : "archive error " + std::to_string(e.GetCause());
    throw std::runtime_error("a saved record is damaged: " + button.element_id + " (" + why + ")");
  }
}

}  // namespace

iconfont::Folders HostSession::IconFolders() const {
  return {Folder(folders_.font_library), Folder(folders_.font_awesome)};
}

// The caller has to add the returned button to the project; until then the next call gets the same
// rectangle, though a new number.
PlacedButton HostSession::Place(Project& project) const {
  if (project.next_number == INT_MAX) throw std::runtime_error("every element number is used in this project");
  // Worked out before the number is taken, so a full page uses none up.
  const platform::RECT bounds = NewButtonBounds(project.buttons.size());
  std::int32_t number = project.next_number++;
  PlacedButton button{"Adorio" + std::to_string(number), number, bounds, {}};
  auto object = library_.Create();
  platform::CStringArray no_folders;
  HandOver(*object, button, no_folders);
  Save(*object, button);
  return button;
}

ExtensionLibrary::Object HostSession::Open(const PlacedButton& button, platform::CStringArray& publish_folders) const {
  auto object = library_.Create();
  // The archive works on a copy, as the button is const here.
  std::vector<std::uint8_t> record = button.record;
  platform::CArchive archive(record, platform::CArchive::load, u"project");
  LoadingRecordOf(button, [&] { object->Serialize(archive); });
  // Comes after the record is read, so the button's own id and rectangle are the last ones set.
  HandOver(*object, button, publish_folders);
  return object;
}

void HostSession::Save(CPagewrightExtension& object, PlacedButton& button) {
  // Drops the previous record, so that the new one does not follow its bytes.
  button.record.clear();
  platform::CArchive archive(button.record, platform::CArchive::store, u"project");
  object.Serialize(archive);
}

void HostSession::HandOver(CPagewrightExtension& object, const PlacedButton& button,
                           platform::CStringArray& publish_folders) const {
  object.SetID(button.id);
  object.Move(&button.bounds);
  // This host keeps no site root or shared folder of its own.
  object.SetRootFolder(u"");
  object.SetSharedFolder(u"");
  // The two texts are temporaries that end with this statement, so the pointers are good only
  // during the call.
  object.SetFontLibraryFolder(Folder(folders_.font_library).c_str(), Folder(folders_.font_awesome).c_str());
  object.SetPublishFolders(publish_folders);
  object.LoadBreakpointData(0, 0);
}

Record ReadRecord(const PlacedButton& button) {
  return LoadingRecordOf(button, [&] { return DecodeRecord(button.record); });
}

std::string WithElementId(const platform::Text& text, const std::string& element_id) {
  std::string out = platform::ToUtf8(text);
  const std::string placeholder = "$ID$";
  // The search goes on behind the inserted id, so an id that held the placeholder itself would not
  // be replaced without end. For Adorio7, "#$ID$ a" becomes "#Adorio7 a" and the search resumes at
  // 8.
  for (std::size_t at = 0; (at = out.find(placeholder, at)) != std::string::npos; at += element_id.size()) {
    out.replace(at, placeholder.size(), element_id);
  }
  return out;
}

}  // namespace host
