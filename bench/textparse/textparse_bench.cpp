// Parses glyph maps into the element tree and, from the same bytes, into a
// nlohmann::json document: the Material Icons map and generated maps of 1 MB
// and 10 MB. Prints the time ratios after the table.
// Usage: textparse_bench [benchmark flags] [glyph map path]
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/text.h"
#include "textparse/json_result.h"
#include "textparse/xml_document.h"

namespace {

constexpr const char* kInputs[] = {"ijmap", "1MB", "10MB"};

std::optional<std::string> ReadFile(const char* path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(file), {});
}

// A map shaped like the Material Icons one, of at least `size` bytes.
std::string GenerateMap(std::size_t size) {
  std::string map = "{\"icons\":{";
  for (unsigned code = 0x10000; map.size() < size; ++code) {
    char entry[64];
    std::snprintf(entry, sizeof entry, "%s\"%x\":{\"name\":\"Generated Glyph %u\"}", code == 0x10000 ? "" : ",", code,
                  code % 5000);
    map += entry;
  }
  return map + "}}";
}

// The way CXmlDocument::LoadJsonFile turns bytes into a tree.
void ParseIntoElementTree(benchmark::State& state, const std::string& bytes) {
  for (auto _ : state) {
    textparse::CXmlDocument document;
    if (document.ParseJson(platform::FromWindows1252(bytes)) != textparse::kJsonOk) {
      state.SkipWithError("not parsed");
    }
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}

void ParseIntoNlohmann(benchmark::State& state, const std::string& bytes) {
  for (auto _ : state) {
    nlohmann::json document = nlohmann::json::parse(bytes);
    benchmark::DoNotOptimize(document);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}

struct Reader {
  const char* name;
  void (*parse)(benchmark::State&, const std::string&);
};

constexpr Reader kReaders[] = {{"textparse", ParseIntoElementTree}, {"nlohmann", ParseIntoNlohmann}};

std::string BenchmarkName(const std::string& input, const std::string& reader) { return input + "/" + reader; }

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    // With repetitions the median, reported after the single runs, wins.
    for (const Run& run : runs) {
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median") continue;
      times_[run.run_name.str()] = run.GetAdjustedRealTime();
    }
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    for (const char* input : kInputs) {
      PrintRatio(std::string(input) + ": time textparse / nlohmann", BenchmarkName(input, "textparse"),
                 BenchmarkName(input, "nlohmann"));
    }
    for (const Reader& reader : kReaders) {
      PrintRatio(std::string(reader.name) + ": time 10MB / 1MB", BenchmarkName("10MB", reader.name),
                 BenchmarkName("1MB", reader.name));
    }
  }

 private:
  // Only for pairs that both ran (a filter may leave some out).
  void PrintRatio(const std::string& label, const std::string& numerator, const std::string& denominator) {
    if (!times_.contains(numerator) || !times_.contains(denominator)) return;
    GetOutputStream() << label << " = " << times_[numerator] / times_[denominator] << '\n';
  }

  std::map<std::string, double> times_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (argc > 2) {
    benchmark::ReportUnrecognizedArguments(argc, argv);
    return 1;
  }
  const char* map_path = argc == 2 ? argv[1] : ADORIO_BENCH_IJMAP;
  const std::optional<std::string> glyph_map = ReadFile(map_path);
  if (!glyph_map) {
    std::cerr << "cannot read " << map_path << '\n';
    return 1;
  }
  const std::map<std::string, std::string> inputs = {
      {"ijmap", *glyph_map},
      {"1MB", GenerateMap(1 << 20)},
      {"10MB", GenerateMap(10 << 20)},
  };
  for (const char* input : kInputs) {
    for (const Reader& reader : kReaders) {
      benchmark::RegisterBenchmark(BenchmarkName(input, reader.name).c_str(), reader.parse, inputs.at(input))
          ->Unit(benchmark::kMillisecond);
    }
  }
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
