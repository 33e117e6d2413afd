// The saved record field by field, in the order its bytes stand: the one
// list the object writes and reads by, and the host decodes by. Its bytes
// must stay exactly as they are so that saved projects keep loading.
#pragma once

#include <array>
#include <cstdint>
#include <variant>

#include "extension/pagewright_extension.h"

inline constexpr std::int32_t kRecordVersion = 100;

// The version stands where no member does: written as kRecordVersion, read and passed over.
struct RecordVersion {};

struct SavedField {
  const char* name;
  std::variant<RecordVersion, std::int32_t CPagewrightExtension::*, std::uint32_t CPagewrightExtension::*,
               platform::Text CPagewrightExtension::*>
      member;
};

// The map of extra values follows the last field.
inline constexpr std::array<SavedField, 20> kRecordLayout = {{
    {"Version", RecordVersion{}},
    {"ID", &CPagewrightExtension::ID},
    {"IconColor", &CPagewrightExtension::IconColor},
    {"IconHoverColor", &CPagewrightExtension::IconHoverColor},
    {"TextColor", &CPagewrightExtension::TextColor},
    {"Alignment", &CPagewrightExtension::Alignment},
    {"FontSize", &CPagewrightExtension::FontSize},
    {"FontName", &CPagewrightExtension::FontName},
    {"Bold", &CPagewrightExtension::Bold},
    {"Italic", &CPagewrightExtension::Italic},
    {"IconSize", &CPagewrightExtension::IconSize},
    {"Padding", &CPagewrightExtension::Padding},
    {"DatabaseFileName", &CPagewrightExtension::DatabaseFileName},
    {"LikesText", &CPagewrightExtension::LikesText},
    {"ThankyouText", &CPagewrightExtension::ThankyouText},
    {"VotingText", &CPagewrightExtension::VotingText},
    {"UnlikedText", &CPagewrightExtension::UnlikedText},
    {"DisplayMode", &CPagewrightExtension::DisplayMode},
    {"IconLibrary", &CPagewrightExtension::IconLibrary},
    {"IconName", &CPagewrightExtension::IconName},
}};

constexpr bool IsTextField(const SavedField& field) {
  return std::holds_alternative<platform::Text CPagewrightExtension::*>(field.member);
}
