// The saved record of a button inside the host's project file, field by
// field as kRecordLayout lists them.
#include <variant>

#include "extension/pagewright_extension.h"
#include "extension/record_layout.h"

namespace {

template <typename... Visitors>
struct Overloaded : Visitors... {
  using Visitors::operator()...;
};

void StoreField(platform::CArchive& archive, CPagewrightExtension& object, const SavedField& field) {
  std::visit(
      Overloaded{[&](RecordVersion) { archive << kRecordVersion; }, [&](auto member) { archive << object.*member; }},
      field.member);
}

void LoadField(platform::CArchive& archive, CPagewrightExtension& object, const SavedField& field) {
  // Any version loads with this layout.
  std::int32_t version = 0;
  std::visit(Overloaded{[&](RecordVersion) { archive >> version; }, [&](auto member) { archive >> object.*member; }},
             field.member);
}

}  // namespace

void CPagewrightExtension::Serialize(platform::CArchive& archive) {
  if (archive.IsStoring()) {
    for (const SavedField& field : kRecordLayout) StoreField(archive, *this, field);
    ExtraValues.Serialize(archive);
    return;
  }
  for (const SavedField& field : kRecordLayout) LoadField(archive, *this, field);
  // The map holds exactly what the record held, never a merge with earlier loads.
  platform::CMapStringToString loaded(10);
  loaded.Serialize(archive);
  ExtraValues = std::move(loaded);
}
