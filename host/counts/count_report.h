// The like counts of a project's buttons, for the owner to read or export.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "host/counts/first_records.h"
#include "host/project/host_session.h"

namespace host {

struct ButtonCount {
  std::string element_id;
  std::string label;  // LikesText
  std::string icon;   // IconLibrary/IconName
  std::string count;
};

struct CountReport {
  std::vector<ButtonCount> buttons;  // in the project's order; 0 without a record
  FirstRecords unplaced;             // records of ids no button has any more
};

// The project's buttons, every count 0, before any record is read.
CountReport MakeCountReport(const Project& project);

// Reads the count file of `source` (ReadCountSource) into the report as it
// comes, in one pass: memory for the page's ids and the records of the
// others, time linear in records plus buttons. False when there is no count
// file yet. Throws std::runtime_error, the report then partly filled.
bool ReadCounts(const std::string& source, CountReport& report);

// Aligned columns, the records of removed buttons after the buttons.
void WriteCountTable(const CountReport& report, std::ostream& out);
// RFC 4180: a header, then one row each, "yes" in the last column for a button on the page.
void WriteCountCsv(const CountReport& report, std::ostream& out);

}  // namespace host
