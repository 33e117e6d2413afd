// Records written out by hand as hex text, one field a line.
#pragma once

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

inline std::vector<std::uint8_t> LoadRecordFixture(const std::string& name) {
  std::ifstream in(std::string(RECORD_FIXTURE_DIR) + "/" + name);
  std::vector<std::uint8_t> bytes;
  for (std::string line; std::getline(in, line);) {
    std::istringstream fields(line.substr(0, line.find('#')));
    for (std::string hex; fields >> hex;) bytes.push_back(static_cast<std::uint8_t>(std::stoi(hex, nullptr, 16)));
  }
  return bytes;
}
