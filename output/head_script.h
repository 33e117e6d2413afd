// The page head block of one button: the include of the client script and
// the call that starts it with the button's labels.
#pragma once

#include "platform/text.h"

namespace output {

struct Labels {
  platform::Text likes;
  platform::Text thankyou;
  platform::Text voting;
  platform::Text unliked;
};

// `script_folder` is the publish sub-folder of .js files, possibly empty.
platform::Text HeadScript(const platform::Text& script_folder, const Labels& labels);

}  // namespace output
