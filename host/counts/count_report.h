// The like counts of a project's buttons, for the owner to read or export.
#pragma once

#include <string>
#include <vector>

#include "host/counts/count_file.h"
#include "host/project/host_session.h"

namespace host {

struct ButtonCount {
  std::string element_id;
  std::string label;  // LikesText
  std::string icon;   // IconLibrary/IconName
  std::string count;
};

struct CountReport {
  std::vector<ButtonCount> buttons;   // in the project's order; 0 without a record
  std::vector<CountRecord> unplaced;  // records of ids no button has any more
};

CountReport MakeCountReport(const Project& project, const std::vector<CountRecord>& records);

// Aligned columns, the records of removed buttons after the buttons.
std::string CountTable(const CountReport& report);
// RFC 4180: a header, then one row each, "yes" in the last column for a button on the page.
std::string CountCsv(const CountReport& report);

}  // namespace host
