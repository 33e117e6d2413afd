// Checks of option values. A check's message follows the option's name:
// "--dpi" and "needs a number from 1 to 2400, not "0"".
#pragma once

#include <CLI/CLI.hpp>

namespace host {

// Decimal digits only, from `least` to `most`.
CLI::Validator WholeNumber(int least, int most);

// An entry of the publish sub-folder table: EXT|FOLDER, the extension not empty.
CLI::Validator SubFolderEntry();

}  // namespace host
