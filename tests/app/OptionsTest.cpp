#include <gtest/gtest.h>

#include "app/Options.h"

using app::ParseOptions;

TEST(OptionsTest, ReadsEveryFlag) {
  auto o = ParseOptions({"--headless", "--frames", "120", "--data-dir", "/tmp/x", "--seed", "42", "--screenshot", "a.png"});
  EXPECT_TRUE(o.error.empty()) << o.error;
  EXPECT_TRUE(o.headless);
  EXPECT_EQ(o.frames, 120);
  EXPECT_EQ(o.dataDir, "/tmp/x");
  ASSERT_TRUE(o.seed);
  EXPECT_EQ(*o.seed, 42u);
  EXPECT_EQ(o.screenshot, "a.png");
}

TEST(OptionsTest, BadFlagsAreReportedNotGuessed) {
  struct Case {
    std::vector<std::string> args;
    const char* expect;
  };
  for (const Case& c : {Case{{"--frames"}, "--frames needs a value"}, Case{{"--frames", "-3"}, "whole number"},
                        Case{{"--frames", "1e3"}, "whole number"}, Case{{"--seed", "x"}, "whole number"},
                        Case{{"--fullscreen"}, "unknown flag"}}) {
    auto o = ParseOptions(c.args);
    EXPECT_NE(o.error.find(c.expect), std::string::npos) << o.error;
  }
  EXPECT_TRUE(ParseOptions({"--help"}).help);
}

TEST(OptionsTest, DeveloperToolsOnlyWhenAsked) {
  EXPECT_FALSE(ParseOptions({}).dev);
  EXPECT_FALSE(ParseOptions({"--headless", "--frames", "10"}).dev);
  auto o = ParseOptions({"--headless", "--dev"});
  EXPECT_TRUE(o.error.empty()) << o.error;
  EXPECT_TRUE(o.dev);
  EXPECT_TRUE(o.headless);
  EXPECT_NE(ParseOptions({"--developer"}).error.find("unknown flag"), std::string::npos);
  EXPECT_NE(app::Usage().find("--dev"), std::string::npos);
}
