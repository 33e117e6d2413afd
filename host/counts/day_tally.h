// Each button's likes and undos per day (UTC) as the endpoint keeps them:
// "date,id,likes,undos" lines, from its ?days=N answer or from the per-day
// file beside the count file in a publish folder.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

namespace host {

// The per-day file beside adorio_db.txt, named after it as the endpoint names it.
inline constexpr const char* kDayTallyName = "adorio_db.days";
// The days the endpoint keeps, and so the most one can ask for.
inline constexpr int kDaysKept = 400;

struct DayTally {
  std::string date;  // YYYY-MM-DD, UTC
  std::string id;
  std::uint64_t likes = 0;
  std::uint64_t undos = 0;
};

// The records summed per date and id, in the order each first stands; lines
// that are no record (the file's first line, one cut short) are left out.
std::vector<DayTally> ReadDayTallies(std::string_view text);

// The UTC date `days_back` days before the moment.
std::string UtcDate(std::time_t moment, int days_back);

// The tallies of the last `days` days (1 to 400) read from a publish folder
// or a site's address. Throws std::runtime_error when they cannot be read.
std::vector<DayTally> ReadDaySource(const std::string& source, int days);

}  // namespace host
