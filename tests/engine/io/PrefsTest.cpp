#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/core/Runtime.h"
#include "engine/io/Prefs.h"
#include "tests/support/RuntimeTest.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {
class PrefsTest : public testsupport::RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    dir = fs::temp_directory_path() / ("pinworks-prefs-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
  }
  void TearDown() override {
    Prefs::OpenInMemory();
    fs::remove_all(dir);
    RuntimeTest::TearDown();
  }
  fs::path dir;
};
}  // namespace

TEST_F(PrefsTest, ValuesSurviveReopen) {
  Prefs::Open(dir.string());
  Prefs::SetString("PD", "{\"coin\":5}");
  Prefs::SetInt("LevelTestEditor", 3);
  Prefs::SetFloat("vol", 0.25f);
  ASSERT_TRUE(Prefs::Save());
  Prefs::Open(dir.string());
  EXPECT_EQ(Prefs::GetString("PD"), "{\"coin\":5}");
  EXPECT_EQ(Prefs::GetInt("LevelTestEditor"), 3);
  EXPECT_FLOAT_EQ(Prefs::GetFloat("vol"), 0.25f);
  EXPECT_TRUE(Prefs::HasKey("vol"));
  EXPECT_EQ(Prefs::GetInt("PD", -1), -1);  // a string is not an int
  Prefs::DeleteKey("vol");
  EXPECT_FALSE(Prefs::HasKey("vol"));
}

TEST_F(PrefsTest, CrashBetweenWriteAndRenameKeepsTheOldFile) {
  Prefs::Open(dir.string());
  Prefs::SetString("PD", "old");
  ASSERT_TRUE(Prefs::Save());
  Prefs::SetString("PD", "new");
  Prefs::SimulateCrashBeforeRename();
  EXPECT_FALSE(Prefs::Save());
  Prefs::Open(dir.string());  // the next start
  EXPECT_EQ(Prefs::GetString("PD"), "old");
}

TEST_F(PrefsTest, CorruptFileIsKeptAsideAndStoreStartsEmpty) {
  fs::create_directories(dir);
  {
    std::ofstream out(dir / "prefs.json");
    out << "{\"PD\": {\"s\": \"half";
  }
  Prefs::Open(dir.string());
  EXPECT_FALSE(Prefs::HasKey("PD"));
  bool keptAside = false;
  for (auto& e : fs::directory_iterator(dir))
    if (e.path().filename().string().rfind("prefs.json.corrupt-", 0) == 0) keptAside = true;
  EXPECT_TRUE(keptAside);
  Prefs::SetInt("x", 1);
  EXPECT_TRUE(Prefs::Save());
}

TEST_F(PrefsTest, SavedAtEndOfFrameWhenAsked) {
  Prefs::Open(dir.string());
  Prefs::SaveEachFrame();
  Prefs::SetInt("k", 2);
  EXPECT_TRUE(Prefs::dirty());
  Runtime::Get().Frame();
  EXPECT_FALSE(Prefs::dirty());
  std::ifstream in(dir / "prefs.json");
  std::string text((std::istreambuf_iterator<char>(in)), {});
  EXPECT_NE(text.find("\"k\""), std::string::npos);
}
