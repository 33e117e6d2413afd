// The owner's tables on a terminal: columns aligned, every cell made safe to
// print (anyone can post an id).
#pragma once

#include <string>
#include <vector>

namespace host {

// Rows of cells, the first the header; two blanks between columns, none after the last.
std::string AlignedTable(std::vector<std::vector<std::string>> rows);

}  // namespace host
