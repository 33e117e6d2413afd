#include "host/cli/run_command.h"

int main(int argc, char** argv) { return host::RunCommand(std::vector<std::string>(argv + 1, argv + argc)); }
