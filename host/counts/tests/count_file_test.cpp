// The host's reading of the count file, on the cases every reader of it
// shares, and its tidying of a file as the endpoint would leave it.
#include "host/counts/count_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>

namespace {

// One line of the shared case file, with the escapes in its bytes and ids already resolved.
struct Case {
  std::string name;
  std::string bytes;
  std::vector<std::pair<std::string, std::string>> readings;  // id and count, or "none"
};

// \r, \n, \t, \\ and \xHH as the bytes they stand for.
std::string Unescaped(const std::string& text) {
  std::string bytes;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A backslash at the very end has nothing to escape and stands for itself.
    if (text[i] != '\\' || i + 1 == text.size()) {
      bytes += text[i];
      continue;
    }
    char kind = text[++i];
    if (kind == 'x') {
      // Takes the two hex digits after the x; i then rests on the second one, and the loop's own
      // step moves past it.
      bytes += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else {
      // Any other character stands for itself, which covers the doubled backslash.
      bytes += kind == 'r' ? '\r' : kind == 'n' ? '\n' : kind == 't' ? '\t' : kind;
    }
  }
  return bytes;
}

// A line holds a name, the file's bytes and then pairs of id and expected count, separated by
// tabs. A case file that cannot be opened gives an empty list, which the test below rejects.
std::vector<Case> SharedCases() {
  std::ifstream file(ADORIO_COUNT_FILE_CASES);
  std::vector<Case> cases;
  for (std::string line; std::getline(file, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> fields;
    std::stringstream split(line);
    for (std::string field; std::getline(split, field, '\t');) fields.push_back(field);
    // getline yields no field after a final tab, so the empty one is added here. A name followed
    // by a single tab thus has two fields, and at(1) finds an empty file.
    if (line.back() == '\t') fields.emplace_back();
    Case c{fields.at(0), Unescaped(fields.at(1)), {}};
    for (std::size_t i = 2; i + 1 < fields.size(); i += 2) c.readings.emplace_back(Unescaped(fields[i]), fields[i + 1]);
    cases.push_back(c);
  }
  return cases;
}

struct Record {
  std::string id, count;
  bool operator==(const Record&) const = default;
};

// The lines of the file handed over in blocks of `block` bytes, as a
// download or a read brings it, and the records among them.
struct Reading {
  std::vector<std::string> lines;
  std::vector<Record> records;
};

Reading ReadInBlocks(const std::string& bytes, std::size_t block) {
  Reading reading;
  host::CountLineReader reader([&](const host::CountLine& line) {
    reading.lines.emplace_back(line.text);
    if (!line.id.empty()) reading.records.push_back({std::string(line.id), host::ReadCount(line.count_field)});
  });
  for (std::size_t at = 0; at < bytes.size(); at += block) reader.Feed(std::string_view(bytes).substr(at, block));
  reader.Finish();
  return reading;
}

TEST(CountFile, ReadsTheSharedCasesAsEveryReaderDoes) {
  const std::vector<Case> cases = SharedCases();
  ASSERT_FALSE(cases.empty()) << ADORIO_COUNT_FILE_CASES;
  for (const Case& c : cases) {
    const Reading whole = ReadInBlocks(c.bytes, c.bytes.size() + 1);
    for (const auto& [id, count] : c.readings) {
      auto first = std::find_if(whole.records.begin(), whole.records.end(), [&](const auto& r) { return r.id == id; });
      EXPECT_EQ(first == whole.records.end() ? "none" : first->count, count) << c.name << ": " << id;
    }
    // Cut anywhere: inside a byte-order mark, between a CR and its LF.
    for (std::size_t block : {1, 2, 3}) {
      const Reading cut = ReadInBlocks(c.bytes, block);
      EXPECT_EQ(cut.lines, whole.lines) << c.name << ", blocks of " << block;
      EXPECT_EQ(cut.records, whole.records) << c.name << ", blocks of " << block;
    }
  }
}

TEST(CountFile, ResetsAndPrunesRecordsOnLinesOfEveryKind) {
  using Pick = std::function<bool(const std::string&)>;
  const Pick all = [](const std::string&) { return true; };
  const Pick none = [](const std::string&) { return false; };
  const auto only = [](std::string wanted) { return Pick([=](const std::string& id) { return id == wanted; }); };
  const auto all_but = [](std::string unwanted) { return Pick([=](const std::string& id) { return id != unwanted; }); };
  struct Edit {
    std::string what;
    std::string bytes;
    Pick reset, keep;
    std::string after;
  };
  for (const Edit& e : std::vector<Edit>{
           {"a reset after a byte-order mark",
            "\xEF\xBB\xBF"
            "a,1\r\nb,2\r\n",
            only("a"), all,
            "\xEF\xBB\xBF"
            "a,0\r\nb,2\r\n"},
           {"the first record dropped after a byte-order mark",
            "\xEF\xBB\xBF"
            "a,1\r\nb,2\r\n",
            none, all_but("a"),
            "\xEF\xBB\xBF"
            "b,2\r\n"},
           {"a reset between lone CRs", "a,1\rb,2\rc,3", only("b"), all, "a,1\rb,0\r\nc,3"},
           {"a record dropped between lone CRs", "a,1\rb,2\rc,3", none, all_but("b"), "a,1\rc,3"},
           {"every record reset, empty lines kept", "a,1\r\n\r\n\nb,2", all, all, "a,0\r\n\r\n\nb,0\r\n"},
           {"every record dropped, empty lines kept", "a,1\r\r\nb,2\n", none, none, "\r\n"},
       }) {
    EXPECT_EQ(host::EditCountRecords(e.bytes, e.reset, e.keep), e.after) << e.what;
  }
}

}  // namespace
