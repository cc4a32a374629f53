/*
 * Exercises the preference store through its file, prefs.json, in a temporary folder named after
 * the running test. Tests set values, save and open the same folder again, which stands in for a
 * restart; others plant a damaged file before opening, or run frames so that the store saves by
 * itself. The store is reached through static calls and outlives a test, so the fixture moves it
 * to memory before the folder goes.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/core/Runtime.h"
#include "engine/io/Prefs.h"
#include "tests/support/LogCapture.h"
#include "tests/support/RuntimeTest.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {
class PrefsTest : public testsupport::RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    // The process id and the test's name keep test programs running side by side, and tests within
    // one program, out of each other's folders.
    dir = fs::temp_directory_path() / ("pinworks-prefs-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
  }
  void TearDown() override {
    // The store has to leave the folder before the folder is deleted, or it would still point at a
    // path that is gone.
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
  // Opening the folder again makes the reads below check what Save wrote, not what the setters
  // left in memory.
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
  // Makes the next Save stop after the new text is written but before it takes the place of
  // prefs.json, so Save reports failure and the old file stays.
  Prefs::SimulateCrashBeforeRename();
  EXPECT_FALSE(Prefs::Save());
  Prefs::Open(dir.string());  // the next start
  EXPECT_EQ(Prefs::GetString("PD"), "old");
}

TEST_F(PrefsTest, CorruptFileIsKeptAsideAndStoreStartsEmpty) {
  fs::create_directories(dir);
  {
    // The inner block closes the stream, so the text is on disk before Open reads it. It breaks
    // off inside a string.
    std::ofstream out(dir / "prefs.json");
    out << "{\"PD\": {\"s\": \"half";
  }
  Prefs::Open(dir.string());
  EXPECT_FALSE(Prefs::HasKey("PD"));
  bool keptAside = false;
  // The aside file's name has a varying tail, so the folder is searched. rfind with position 0
  // matches at the start of the name and nowhere else.
  for (auto& e : fs::directory_iterator(dir))
    if (e.path().filename().string().rfind("prefs.json.corrupt-", 0) == 0) keptAside = true;
  EXPECT_TRUE(keptAside);
  // Setting the bad file aside must leave the store usable and its folder writable.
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

namespace {
std::string ReadAll(const fs::path& p) {
  std::ifstream in(p);
  return std::string((std::istreambuf_iterator<char>(in)), {});
}
int CountAside(const fs::path& dir) {
  int n = 0;
  for (auto& e : fs::directory_iterator(dir))
    if (e.path().filename().string().rfind("prefs.json.corrupt-", 0) == 0) ++n;
  return n;
}
}  // namespace

// One damaged entry costs only itself: the player keeps level and coins.
TEST_F(PrefsTest, OneBadEntryIsDroppedAndTheRestKept) {
  // Nesting this deep would exhaust the stack of a reader that calls itself once per level.
  const std::string deep = std::string(200000, '[') + std::string(200000, ']');
  const std::pair<const char*, std::string> cases[] = {
      {"null float", R"("junk":{"f":null})"},
      {"text as int", R"("junk":{"i":"x"})"},
      {"float out of range", R"("junk":{"f":1e400})"},
      {"int out of range", R"("junk":{"i":4294967296})"},
      {"lone surrogate", R"("junk":{"s":"\udcff"})"},
      {"lone surrogate in key", R"("\udcff":{"s":"a"})"},
      {"two kinds", R"("junk":{"s":"a","i":1})"},
      {"deep value", "\"junk\":{\"s\":" + deep + "}"},
  };
  for (const auto& [name, entry] : cases) {
    SCOPED_TRACE(name);
    // Starts from an empty folder, so an aside file left by the previous case cannot be counted
    // for this one.
    fs::remove_all(dir);
    fs::create_directories(dir);
    {
      std::ofstream out(dir / "prefs.json");
      out << R"({"PD": {"s": "{\"level\":7,\"coin\":120}"}, )" << entry << R"(, "LevelTestEditor": {"i": 3}})";
    }
    Prefs::Open(dir.string());
    EXPECT_EQ(Prefs::GetString("PD"), R"({"level":7,"coin":120})");
    EXPECT_EQ(Prefs::GetInt("LevelTestEditor"), 3);
    EXPECT_FALSE(Prefs::HasKey("junk"));
    EXPECT_EQ(CountAside(dir), 1);
    ASSERT_TRUE(Prefs::Save());  // the store is written back without the entry
    EXPECT_EQ(ReadAll(dir / "prefs.json").find("junk"), std::string::npos);
    Prefs::Open(dir.string());
    EXPECT_EQ(Prefs::GetInt("LevelTestEditor"), 3);
    // Still one: the file written by Save has no bad entry, so opening it sets nothing more aside.
    EXPECT_EQ(CountAside(dir), 1);
  }
}

// A file that is not a store of entries at all is set aside whole, as before.
TEST_F(PrefsTest, AFileThatIsNoStoreIsSetAsideWhole) {
  // Some of these hold a complete PD entry, yet it must not be salvaged: the mistake lies in the
  // structure around the entries, such as a wrong bracket, trailing text or a missing last brace.
  for (const std::string& text : {std::string(300000, '[') + std::string(300000, ']'),
                                  std::string(R"({"PD": {"s": "a"}] "x": {"i": 1}})"),
                                  std::string(R"({"PD": {"s": "a"}} trailing)"), std::string(R"({"PD" {"s": "a"}})"),
                                  std::string(R"({"PD": {"s": "a"})")}) {
    SCOPED_TRACE(text.substr(0, 40));
    fs::remove_all(dir);
    fs::create_directories(dir);
    { std::ofstream(dir / "prefs.json") << text; }
    Prefs::Open(dir.string());
    EXPECT_FALSE(Prefs::HasKey("PD"));
    EXPECT_EQ(CountAside(dir), 1);
  }
}

// A folder that refuses the write: logged once per streak, retried with a back-off.
TEST_F(PrefsTest, FailedSavesAreLoggedOnceAndRetriedLess) {
  Prefs::Open(dir.string());
  Prefs::SaveEachFrame();
  // A directory under the temporary file's name blocks the write even for a user whom file
  // permissions would not stop.
  fs::create_directories(dir / "prefs.json.tmp");  // the temporary file cannot be opened
  testsupport::LogCapture log;
  Prefs::SetInt("k", 1);
  for (int i = 0; i < 240; ++i) Runtime::Get().Frame();
  EXPECT_EQ(log.CountContaining("Cannot save the preferences"), 1) << log.Problems();
  EXPECT_TRUE(log.Contains("prefs.json.tmp")) << "the line says why";
  // Read while the saves still fail, because a successful save sets the count back to 0.
  int attempts = Prefs::failedSaves();
  EXPECT_GE(attempts, 2);
  EXPECT_LE(attempts, 6);  // 240 frames are a few seconds: 1, 2, 4 s apart, not every frame
  fs::remove_all(dir / "prefs.json.tmp");
  // The next try may still be some way off because of the back-off. The loop ends once the store
  // is saved, and the limit of 1000 frames keeps a broken retry from hanging the test.
  for (int i = 0; i < 1000 && Prefs::dirty(); ++i) Runtime::Get().Frame();
  EXPECT_FALSE(Prefs::dirty());
  EXPECT_EQ(Prefs::failedSaves(), 0);
  EXPECT_NE(ReadAll(dir / "prefs.json").find("\"k\""), std::string::npos);
}
