// Command-line flags of the pinworks executable.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct Options {
  bool headless = false;
  int frames = -1;  // < 0: until quit
  std::string dataDir;
  std::optional<uint64_t> seed;
  std::string screenshot;
  bool dev = false;  // the developer tools, open from the start (F1 opens them in a window)
  bool help = false;
  std::string error;  // set when the flags could not be read
};

Options ParseOptions(const std::vector<std::string>& args);
// Makes the data folder when needed; the reason when it cannot be used ("" when it can).
std::string CheckDataDir(const std::string& dir);
std::string Usage();

}  // namespace app
