#include "host/counts/day_tally.h"

#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <stdexcept>
#include <utility>

#include "host/counts/count_file.h"
#include "host/counts/count_source.h"
#include "host/counts/endpoint_reply.h"
#include "host/project/site_files.h"
#include "host/system/safe_files.h"

namespace host {
namespace {

constexpr std::time_t kDaySeconds = 86400;
// Far above 400 days of a page's buttons.
constexpr std::size_t kLargestDayReply = std::size_t{32} << 20;

bool AllDigits(std::string_view text) {
  return !text.empty() && text.size() <= 19 && text.find_first_not_of("0123456789") == std::string_view::npos;
}

bool IsDate(std::string_view text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
  for (std::size_t i : {0, 1, 2, 3, 5, 6, 8, 9}) {
    if (text[i] < '0' || text[i] > '9') return false;
  }
  return true;
}

// The fields of a "date,id,likes,undos" line, or none.
bool ReadLine(std::string_view line, DayTally& tally) {
  std::vector<std::string_view> fields;
  for (std::size_t start = 0;;) {
    const std::size_t comma = line.find(',', start);
    fields.push_back(line.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  if (fields.size() != 4 || !IsDate(fields[0]) || fields[1].empty() || !AllDigits(fields[2]) || !AllDigits(fields[3])) {
    return false;
  }
  tally = {std::string(fields[0]), std::string(fields[1]), std::stoull(std::string(fields[2])),
           std::stoull(std::string(fields[3]))};
  return true;
}

// Beside the real count file, as the endpoint keeps it where adorio_db.txt is a link.
std::string DayFilePath(const std::string& folder) {
  std::error_code error;
  const std::filesystem::path count = std::filesystem::canonical(folder + "/" + kCountFileName, error);
  const std::filesystem::path beside = error ? std::filesystem::path(folder) : count.parent_path();
  return (beside / kDayTallyName).string();
}

}  // namespace

std::vector<DayTally> ReadDayTallies(std::string_view text) {
  std::vector<DayTally> tallies;
  std::map<std::pair<std::string, std::string>, std::size_t> placed;
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) break;  // cut short
    DayTally tally;
    if (ReadLine(text.substr(start, end - start), tally)) {
      auto [at, fresh] = placed.try_emplace({tally.date, tally.id}, tallies.size());
      if (fresh) {
        tallies.push_back(std::move(tally));
      } else {
        tallies[at->second].likes += tally.likes;
        tallies[at->second].undos += tally.undos;
      }
    }
    start = end + 1;
  }
  return tallies;
}

std::string UtcDate(std::time_t moment, int days_back) {
  const std::time_t then = moment - static_cast<std::time_t>(days_back) * kDaySeconds;
  std::tm parts{};
  gmtime_r(&then, &parts);
  char date[16];
  std::strftime(date, sizeof date, "%Y-%m-%d", &parts);
  return date;
}

std::vector<DayTally> ReadDaySource(const std::string& source, int days) {
  if (IsSiteAddress(source)) {
    const std::string reply = FetchEndpointReply(source, "days=" + std::to_string(days), kLargestDayReply);
    // An endpoint from before the tally refuses the question.
    if (reply.rfind("Invalid request", 0) == 0) {
      throw std::runtime_error(EndpointAddress(source) + " keeps no likes per day: publish the site again");
    }
    return ReadDayTallies(reply);
  }
  struct stat folder {};
  if (stat(source.c_str(), &folder) != 0 || !S_ISDIR(folder.st_mode)) {
    throw std::runtime_error(source + " is neither a publish folder nor an http:// or https:// address");
  }
  std::optional<std::string> bytes = ReadFile(DayFilePath(source), kLargestDayReply, false);
  return bytes ? ReadDayTallies(*bytes) : std::vector<DayTally>{};
}

}  // namespace host
