// Enciphers the advertisement configuration (plain JSON) into the packed text asset the
// game deciphers, with the secure-preference cipher and its key settings.
//
//   encipher_ads_config <config.json> <packed.txt> [--app-id ID]
//   encipher_ads_config --check <config.json> <packed.txt> [--app-id ID]
#include <cstdio>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "framework/Encryption.h"

namespace {

using Zeph::Common::Data::Encryption;

// Reads in binary mode so the bytes arrive unchanged. `out` is left alone when the file cannot be
// opened; an empty file counts as read and gives an empty text.
bool ReadFile(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream ss;
  ss << in.rdbuf();
  out = ss.str();
  return true;
}

// Strips blanks and line ends from both ends only: " ab c\n" becomes "ab c". A text of nothing but
// blanks gives an empty one.
std::string Trimmed(const std::string& s) {
  size_t a = s.find_first_not_of(" \t\r\n");
  if (a == std::string::npos) return {};
  return s.substr(a, s.find_last_not_of(" \t\r\n") - a + 1);
}

int Usage() {
  std::cerr << "usage: encipher_ads_config [--check] <config.json> <packed.txt> [--app-id ID]\n";
  return 2;
}

}  // namespace

// Returns 0 on success, 1 when a file or its content fails, and 2 for a wrong command line.
int main(int argc, char** argv) {
  bool check = false;
  std::vector<std::string> files;
  // Starts from the settings already in force, so --app-id replaces the application identifier and
  // nothing else.
  Zeph::Common::Data::EncryptionSettings settings = Encryption::Settings();
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // Flags may stand before, between or after the two files. An --app-id with no value after it
    // falls through to the dash test and ends in the usage text.
    if (a == "--check") check = true;
    else if (a == "--app-id" && i + 1 < argc) settings.applicationIdentifier = argv[++i];
    else if (!a.empty() && a[0] == '-') return Usage();
    else files.push_back(a);
  }
  if (files.size() != 2) return Usage();
  // Must come before the first cipher call, which would otherwise work with the settings without
  // the given identifier.
  Encryption::SetSettings(settings);

  std::string text;
  if (!ReadFile(files[0], text)) {
    std::cerr << "encipher_ads_config: cannot read " << files[0] << "\n";
    return 1;
  }
  // The last argument turns exceptions off, so bad JSON comes back as a discarded value. The
  // ordered type keeps the keys in the order of the file.
  nlohmann::ordered_json config = nlohmann::ordered_json::parse(text, nullptr, false);
  if (config.is_discarded() || !config.is_object()) {
    std::cerr << "encipher_ads_config: " << files[0] << " is not a JSON object\n";
    return 1;
  }

  if (check) {
    std::string packed;
    if (!ReadFile(files[1], packed)) {
      std::cerr << "encipher_ads_config: cannot read " << files[1] << "\n";
      return 1;
    }
    // Trimmed first, so a line end added after the packed text does not spoil deciphering.
    auto plain = Encryption::DecryptString(Trimmed(packed));
    if (!plain) {
      std::cerr << "encipher_ads_config: " << files[1] << " does not decipher under the key\n";
      return 1;
    }
    nlohmann::ordered_json shipped = nlohmann::ordered_json::parse(*plain, nullptr, false);
    // Compares parsed values, so spacing and line breaks in the JSON make no difference, but the
    // order of keys does.
    if (shipped != config) {
      std::cerr << "encipher_ads_config: " << files[1] << " is not the configuration in " << files[0] << "\n";
      return 1;
    }
    std::cout << files[1] << " is current\n";
    return 0;
  }

  // dump() without arguments writes compact JSON, so the layout of the source file does not reach
  // the packed text.
  std::string packed = Encryption::EncryptString(config.dump());
  // Leaves before the output is opened, as opening truncates it: a failed encipher keeps the
  // existing file.
  if (packed.empty()) return 1;
  std::ofstream out(files[1], std::ios::binary | std::ios::trunc);
  out << packed;
  // Also catches a failed open, because a stream that could not open stays in its failed state.
  if (!out) {
    std::cerr << "encipher_ads_config: cannot write " << files[1] << "\n";
    return 1;
  }
  std::cout << "wrote " << files[1] << "\n";
  return 0;
}
