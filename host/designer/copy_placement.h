// Where copies of buttons land (Duplicate, Paste): moved down and right by a
// step, as many steps as it takes that none lies exactly on a button already
// there, so that each copy shows beside what it copies.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/handles.h"

namespace host {

constexpr int kCopyStep = 10;

// The shift, right and down alike, for copies among `buttons`: the least
// multiple of kCopyStep at which no copy equals a button, from 0 to one step
// more per button. In time linear in the buttons and copies, and in the
// pairs of a copy and a button of one size on one diagonal line of steps.
std::int64_t CopyShift(const std::vector<platform::RECT>& buttons, const std::vector<platform::RECT>& copies);

}  // namespace host
