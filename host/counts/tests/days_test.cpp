// The owner's view of likes over time and of whether the site can count,
// read from the endpoint's plain-text answers.
#include <gtest/gtest.h>

#include "host/counts/day_tally.h"
#include "host/counts/days_report.h"
#include "host/counts/site_status.h"

namespace {

using host::DaySeries;
using host::DayTally;

TEST(DayTallies, SumsRecordsPerDateAndIdAndSkipsWhatIsNoRecord) {
  const std::string text =
      "adorio-days 120\n"
      "2027-01-02,a,3,1\n"
      "2027-01-02,b,0,2\n"
      "junk\n"
      "2027-1-02,a,1,0\n"
      "2027-01-02,a,b,1,0\n"
      "2027-01-02,,1,0\n"
      "2027-01-02,a,-1,0\n"
      "2027-01-01,a,7,0\n"
      "2027-01-02,a,2,2\n"
      "2027-01-02,c,5,";  // cut short
  const std::vector<DayTally> tallies = host::ReadDayTallies(text);
  ASSERT_EQ(tallies.size(), 3u);
  const std::vector<std::tuple<std::string, std::string, std::uint64_t, std::uint64_t>> expected = {
      {"2027-01-02", "a", 5, 3}, {"2027-01-02", "b", 0, 2}, {"2027-01-01", "a", 7, 0}};
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(std::tie(tallies[i].date, tallies[i].id, tallies[i].likes, tallies[i].undos), expected[i]);
  }
}

TEST(DayTallies, UtcDatesCountBackWholeDays) {
  const std::time_t new_year = 1798761600;  // 2027-01-01 00:00:00 UTC
  EXPECT_EQ(host::UtcDate(new_year, 0), "2027-01-01");
  EXPECT_EQ(host::UtcDate(new_year + 86399, 0), "2027-01-01");
  EXPECT_EQ(host::UtcDate(new_year, 1), "2026-12-31");
  EXPECT_EQ(host::UtcDate(new_year, 365), "2026-01-01");
}

host::DaysReport ThreeDays(std::size_t buttons) {
  host::DaysReport report;
  report.dates = {"2027-01-03", "2027-01-02", "2027-01-01"};
  for (std::size_t b = 0; b < buttons; ++b) report.buttons.push_back({"Adorio" + std::to_string(b + 1), "Likes"});
  report.gained.assign(3, std::vector<std::int64_t>(buttons, 0));
  return report;
}

TEST(DaysReport, CsvRowsAreDateElementLabelLikesEscapedAsTheCountsCsv) {
  host::DaysReport report = ThreeDays(2);
  report.buttons[1] = {"=cmd", "Say \"yes\", then"};
  report.gained[0] = {2, -1};
  EXPECT_EQ(host::DaysCsv(report),
            "date,element,label,likes\r\n"
            "2027-01-03,Adorio1,Likes,2\r\n"
            "2027-01-03,'=cmd,\"Say \"\"yes\"\", then\",-1\r\n"
            "2027-01-02,Adorio1,Likes,0\r\n"
            "2027-01-02,'=cmd,\"Say \"\"yes\"\", then\",0\r\n"
            "2027-01-01,Adorio1,Likes,0\r\n"
            "2027-01-01,'=cmd,\"Say \"\"yes\"\", then\",0\r\n");
}

TEST(DaysReport, TheTenBusiestAreNamedOldestDayFirstTheRestSummedAsOthers) {
  host::DaysReport report = ThreeDays(12);
  // Adorio12 busiest, then Adorio11 ... Adorio3; Adorio1 and Adorio2 gain as much as each other.
  for (std::size_t b = 0; b < 12; ++b) report.gained[0][b] = static_cast<std::int64_t>(b < 2 ? 1 : b);
  report.gained[2][11] = 4;
  const std::vector<DaySeries> series = host::DaysChartSeries(report, 10);
  ASSERT_EQ(series.size(), 11u);
  EXPECT_EQ(series[0].name, "Adorio12  Likes");
  EXPECT_EQ(series[0].values, (std::vector<std::int64_t>{4, 0, 11}));
  EXPECT_EQ(series[9].name, "Adorio3  Likes");
  EXPECT_EQ(series[10].name, "others");
  EXPECT_EQ(series[10].values, (std::vector<std::int64_t>{0, 0, 2}));
  EXPECT_EQ(host::DaysChartSeries(ThreeDays(3), 10).size(), 3u);
}

TEST(SiteStatus, TellsWhatKeepsTheSiteFromCounting) {
  const std::vector<std::pair<std::string, std::optional<std::string>>> cases = {
      {"store: file\nfolder writable: yes\ncount file: writable\nversion: 1.0.0\n", std::nullopt},
      {"store: file\nfolder writable: yes\ncount file: none yet\n", std::nullopt},
      {"store: file\nfolder writable: no\ncount file: none yet\n",
       "the web server cannot write the folder of adorio_db.txt: give it to the user PHP runs as"},
      {"store: file\nfolder writable: yes\ncount file: not writable\n",
       "the web server cannot write adorio_db.txt: votes fail until the user PHP runs as may write it"},
      {"store: redis\nstore reachable: yes\n", std::nullopt},
      {"store: redis\nstore reachable: no\n",
       "the endpoint cannot reach its Redis store: check adorio_config.php and that Redis runs"},
  };
  for (const auto& [text, problem] : cases) {
    EXPECT_EQ(host::CountingProblem(host::ReadSiteStatus(text)), problem) << text;
  }
  EXPECT_TRUE(host::ReadSiteStatus("Invalid request").lines.empty());
  EXPECT_EQ(host::ReadSiteStatus("store: file\nid list: on\n").Value("id list"), "on");
}

}  // namespace
