/*
 * Loads JSON and text resources by path relative to an asset root and checks what comes back for
 * good, missing, broken, escaping and overly deep ones. The root is a global setting: the fixture
 * points it at the test data before a test and back at the real assets afterwards, which also
 * covers the test that switches to a temporary folder.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/io/Resources.h"
#include "tests/support/LogCapture.h"
#include "tests/support/RuntimeTest.h"

using namespace engine;

namespace {
class ResourcesTest : public testsupport::RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    Resources::SetAssetRoot(PINWORKS_TEST_DATA_DIR);
  }
  void TearDown() override {
    Resources::SetAssetRoot(PINWORKS_ASSET_DIR);
    RuntimeTest::TearDown();
  }
};
}  // namespace

TEST_F(ResourcesTest, LoadsCachesAndInstantiates) {
  auto a = Resources::LoadJson("Test/Box");
  ASSERT_TRUE(a);
  EXPECT_EQ(a, Resources::LoadJson("Test/Box"));
  SceneObject* o = Resources::Instantiate("Test/Box");
  ASSERT_NE(o, nullptr);
  EXPECT_EQ(o->name(), "Box(Clone)");
  // The clone carries its children too, not just the root object.
  EXPECT_NE(o->transform().Find("Lid"), nullptr);
}

TEST_F(ResourcesTest, MissingBrokenAndUnsafePathsYieldNothing) {
  EXPECT_FALSE(Resources::LoadJson("Test/Nope"));
  EXPECT_EQ(Resources::Instantiate("Test/Nope"), nullptr);
  EXPECT_FALSE(Resources::LoadJson("Test/Broken"));
  EXPECT_FALSE(Resources::LoadJson("../Resources/Test/Box"));
  EXPECT_FALSE(Resources::LoadJson("/etc/passwd"));
  // This path would resolve to Test/Box, which does exist, so the refusal comes from the ".."
  // itself.
  EXPECT_FALSE(Resources::Exists("Test/../Test/Box"));
}

TEST_F(ResourcesTest, TextAssets) {
  auto t = Resources::LoadText("Test/Note");
  ASSERT_TRUE(t);
  EXPECT_EQ(*t, "plain text asset");
  EXPECT_FALSE(Resources::LoadText("Test/None"));
}

// A resource nested deeper than any the game ships is refused before it is parsed: the
// copy, the field warnings and the free of such a tree would run the stack out.
TEST_F(ResourcesTest, DeeplyNestedResourcesAreRefused) {
  namespace fs = std::filesystem;
  fs::path root = fs::temp_directory_path() / ("pinworks-res-" + std::to_string(::getpid()));
  fs::create_directories(root / "Resources");
  {
    std::ofstream out(root / "Resources" / "Deep.json");
    out << "{\"data\": " << std::string(1000000, '[') << std::string(1000000, ']') << "}";
  }
  {
    std::ofstream out(root / "Resources" / "Fine.json");
    // The counterpart that must load: 100 levels are within the limit, and brackets inside a
    // string do not count as nesting.
    out << "{\"data\": " << std::string(100, '[') << std::string(100, ']') << ", \"text\": \"[[[[\"}";
  }
  Resources::SetAssetRoot(root.string());
  // Capturing has to start before the load whose message is checked.
  testsupport::LogCapture log;
  EXPECT_FALSE(Resources::LoadJson("Deep"));
  EXPECT_TRUE(log.Contains("Resource 'Deep' is not valid JSON: nested deeper than")) << log.Problems();
  EXPECT_TRUE(Resources::LoadJson("Fine"));
  fs::remove_all(root);
}
