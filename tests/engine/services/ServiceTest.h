// A fresh runtime, a throw-away data folder and the log's warnings, for service tests.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Runtime.h"
#include "engine/io/Prefs.h"
#include "engine/services/Services.h"
#include "tests/support/RuntimeTest.h"

// Base fixture for the service tests. Tests that call Runtime::Reset set the data folder again
// themselves, from `dir`.
class ServiceTest : public testsupport::RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    engine::Prefs::OpenInMemory();
    // A writable array, not a pointer to a literal, because mkdtemp replaces the X characters in
    // place with a unique ending.
    char tmpl[] = "/tmp/pinworks-services-XXXXXX";
    dir = mkdtemp(tmpl);
    engine::ServiceData::Get().SetFolder(dir);
    token = engine::Log::AddListener([this](engine::LogType t, const std::string& m, const std::string&) {
      // Keeps whatever is not a plain log line, so a test can count the complaints it provoked.
      if (t != engine::LogType::Log) problems.push_back(m);
    });
  }
  void TearDown() override {
    // The listener captures `this`, so it must go before the fixture does. The folder is deleted
    // last, after the runtime's teardown, so that files written until then go too.
    engine::Log::RemoveListener(token);
    RuntimeTest::TearDown();
    std::filesystem::remove_all(dir);
  }

  // The JSON lines of a service log in the data folder.
  std::vector<engine::json> Lines(const std::string& file) const {
    // A file that does not exist gives an empty list; a line that is not JSON throws and fails the
    // test.
    std::vector<engine::json> out;
    std::ifstream in(dir + "/" + file);
    std::string line;
    while (std::getline(in, line)) out.push_back(engine::json::parse(line));
    return out;
  }
  // Whole file as text, empty if it cannot be opened.
  std::string Read(const std::string& file) const {
    std::ifstream in(dir + "/" + file);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }

  std::string dir;
  int token = 0;
  std::vector<std::string> problems;
};
