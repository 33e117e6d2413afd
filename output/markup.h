// The button's markup: the container with the element id, the icon as
// inline SVG, the count the client script fills in, and the label.
#pragma once

#include "platform/text.h"

namespace output {

platform::Text Markup(const platform::Text& svg_path_data, const platform::Text& likes_text);

}  // namespace output
