// Every command, in the order of the list `help` shows.
#pragma once

#include <vector>

#include "host/cli/command.h"

namespace host {

const std::vector<Command>& CommandTable();

}  // namespace host
