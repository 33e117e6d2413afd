// The commands that print one text of a button's output (css, head, html),
// with every $ID$ replaced by the button's element id.
#pragma once

#include <CLI/CLI.hpp>

#include "extension/pagewright_extension.h"
#include "host/cli/command.h"
#include "platform/text.h"

namespace host {

using ButtonOutput = platform::Text (*)(CPagewrightExtension& object);

// PROJECT ELEMENT; runs by printing `output` of the button's object.
CommandRun SetUpButtonOutput(CLI::App& command, ButtonOutput output);

}  // namespace host
