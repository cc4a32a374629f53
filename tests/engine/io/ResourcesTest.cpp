#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/io/Resources.h"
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
  EXPECT_NE(o->transform().Find("Lid"), nullptr);
}

TEST_F(ResourcesTest, MissingBrokenAndUnsafePathsYieldNothing) {
  EXPECT_FALSE(Resources::LoadJson("Test/Nope"));
  EXPECT_EQ(Resources::Instantiate("Test/Nope"), nullptr);
  EXPECT_FALSE(Resources::LoadJson("Test/Broken"));
  EXPECT_FALSE(Resources::LoadJson("../Resources/Test/Box"));
  EXPECT_FALSE(Resources::LoadJson("/etc/passwd"));
  EXPECT_FALSE(Resources::Exists("Test/../Test/Box"));
}

TEST_F(ResourcesTest, TextAssets) {
  auto t = Resources::LoadText("Test/Note");
  ASSERT_TRUE(t);
  EXPECT_EQ(*t, "plain text asset");
  EXPECT_FALSE(Resources::LoadText("Test/None"));
}
