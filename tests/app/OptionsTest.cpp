/*
 * Pins how the command line is turned into options and how the data folder is checked. Both report
 * trouble as text, where an empty text means success, so the tests look for a telling part of the
 * message rather than the whole of it.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "app/Options.h"

using app::ParseOptions;

TEST(OptionsTest, ReadsEveryFlag) {
  auto o = ParseOptions({"--headless", "--frames", "120", "--data-dir", "/tmp/x", "--seed", "42", "--screenshot", "a.png"});
  EXPECT_TRUE(o.error.empty()) << o.error;
  EXPECT_TRUE(o.headless);
  EXPECT_EQ(o.frames, 120);
  EXPECT_EQ(o.dataDir, "/tmp/x");
  // An assertion that stops the test, because the next line reads the optional's value.
  ASSERT_TRUE(o.seed);
  EXPECT_EQ(*o.seed, 42u);
  EXPECT_EQ(o.screenshot, "a.png");
}

TEST(OptionsTest, BadFlagsAreReportedNotGuessed) {
  struct Case {
    std::vector<std::string> args;
    const char* expect;
  };
  // A flag at the end of the line has no value to take. "-3" and "1e3" are numbers to other
  // parsers, but a frame count has to be plain digits.
  for (const Case& c : {Case{{"--frames"}, "--frames needs a value"}, Case{{"--frames", "-3"}, "whole number"},
                        Case{{"--frames", "1e3"}, "whole number"}, Case{{"--seed", "x"}, "whole number"},
                        Case{{"--fullscreen"}, "unknown flag"}}) {
    auto o = ParseOptions(c.args);
    EXPECT_NE(o.error.find(c.expect), std::string::npos) << o.error;
  }
  EXPECT_TRUE(ParseOptions({"--help"}).help);
}

TEST(OptionsTest, EmptyNamesAndTheSeedRange) {
  struct Case {
    std::vector<std::string> args;
    const char* expect;
  };
  // An empty value is present but useless, so it gets its own message. 18446744073709551616 is
  // 2^64, one past the largest 64-bit seed, and must be refused instead of wrapping to 0.
  for (const Case& c : {Case{{"--data-dir", ""}, "--data-dir needs a folder"},
                        Case{{"--screenshot", ""}, "--screenshot needs a file name"},
                        Case{{"--seed", "-1"}, "whole number from 0"},
                        Case{{"--seed", "18446744073709551616"}, "whole number from 0"}}) {
    auto o = ParseOptions(c.args);
    EXPECT_NE(o.error.find(c.expect), std::string::npos) << o.error;
  }
  // 2^64 - 1, the top of the range, is still accepted and kept exactly.
  auto o = ParseOptions({"--seed", "18446744073709551615"});
  EXPECT_TRUE(o.error.empty()) << o.error;
  ASSERT_TRUE(o.seed);
  EXPECT_EQ(*o.seed, 18446744073709551615u);
}

TEST(OptionsTest, DataDirMustBeAFolder) {
  namespace fs = std::filesystem;
  // The process id keeps test processes that run side by side out of each other's folder.
  fs::path root = fs::temp_directory_path() / ("pinworks-options-" + std::to_string(::getpid()));
  // Clears what an earlier run with the same process id may have left.
  fs::remove_all(root);
  fs::create_directories(root);
  { std::ofstream(root / "file") << "x"; }
  EXPECT_NE(app::CheckDataDir((root / "file").string()).find("is a file, not a folder"), std::string::npos);
  // A folder cannot be made below a file, so the message has to be the same for a path that passes
  // through one.
  EXPECT_NE(app::CheckDataDir((root / "file" / "below").string()).find("is a file, not a folder"), std::string::npos);
  // A missing folder is not an error: the check creates it, parents included, as the next line
  // proves.
  EXPECT_EQ(app::CheckDataDir((root / "new" / "data").string()), "");
  EXPECT_TRUE(fs::is_directory(root / "new" / "data"));
  EXPECT_EQ(app::CheckDataDir(root.string()), "");
  fs::remove_all(root);
}

TEST(OptionsTest, DeveloperToolsOnlyWhenAsked) {
  EXPECT_FALSE(ParseOptions({}).dev);
  EXPECT_FALSE(ParseOptions({"--headless", "--frames", "10"}).dev);
  auto o = ParseOptions({"--headless", "--dev"});
  EXPECT_TRUE(o.error.empty()) << o.error;
  EXPECT_TRUE(o.dev);
  EXPECT_TRUE(o.headless);
  // A longer word that merely begins with --dev must not switch the tools on.
  EXPECT_NE(ParseOptions({"--developer"}).error.find("unknown flag"), std::string::npos);
  EXPECT_NE(app::Usage().find("--dev"), std::string::npos);
}
