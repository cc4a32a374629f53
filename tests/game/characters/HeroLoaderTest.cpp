// The skin loader on the hero in a level and on a figure of the UI: the selected skin on
// enable and on every change, one effect copy at a time, a missing skin record skipped.
#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/ui/UIEffects.h"
#include "game/characters/HeroLoader.h"
#include "game/state/Catalogues.h"
#include "game/state/ResourcesData.h"
#include "game/state/SaverData.h"
#include "tests/game/characters/CharacterKit.h"

namespace {

using chartest::CharacterTest;

class HeroLoaderTest : public CharacterTest {
 protected:
  HeroLoader* Loader() { return Hero()->GetComponent<HeroLoader>(); }
  // Reads the worn skin from the hero's skeleton and not from the saved selection, so a check here
  // fails when the selection changed but the figure did not.
  std::string Worn() { return Hero()->HeroAnimation()->SkeletonAnim()->skeleton().skinName(); }
  void Select(int skin) {
    SaverData::BuyHeroSkin(0, skin);
    SaverData::SetCurrentHeroSkin(0, skin);  // sends the change
  }
};

TEST_F(HeroLoaderTest, TheHeroWearsTheSelectedSkinAndChangesWithTheSelection) {
  ASSERT_TRUE(PlayOnFloor(0, {}));
  SkinInfo* first = ResourcesData::Instance()->Heroes()->GetSkinDataHero(0, SaverData::CurrentSkinHeroSelect());
  ASSERT_TRUE(first);
  EXPECT_EQ(Worn(), first->skinKey);
  for (int skin = 2; skin <= 7; ++skin) {
    Select(skin);
    // Checked with no frame run after Select, so the skin must change while the event is being
    // sent.
    EXPECT_EQ(Worn(), "Skin" + std::to_string(skin));
  }
}

TEST_F(HeroLoaderTest, OneEffectCopyAtATimeAndNoneForASkinWithout) {
  SkinInfo* skin3 = ResourcesData::Instance()->Heroes()->GetSkinDataHero(0, 3);
  SkinInfo* skin4 = ResourcesData::Instance()->Heroes()->GetSkinDataHero(0, 4);
  ASSERT_TRUE(skin3 && skin4);
  skin3->effectInGame = {"ObjectIngame/EffectImpact"};
  ASSERT_TRUE(PlayOnFloor(0, {}));
  // Counted with the starting skin on. The same number is expected again under skin 4, so the
  // starting skin must bring no effect child.
  size_t children = Hero()->transform().childCount();
  Select(3);
  // Choosing the same skin again must replace the copy; a loader that only added would leave
  // children + 2.
  Select(3);
  rt().Frame();
  EXPECT_EQ(Hero()->transform().childCount(), children + 1);
  ASSERT_TRUE(Loader()->Effect());
  EXPECT_EQ(Loader()->Effect()->transform().localPosition(), engine::Vec3(0, 0.5f, 0));
  Select(4);
  rt().Frame();
  EXPECT_EQ(Hero()->transform().childCount(), children);
  EXPECT_FALSE(Loader()->Effect());
  // The record is reached through the shared ResourcesData instance, so the path set above is
  // taken out again.
  skin3->effectInGame = {};
}

TEST_F(HeroLoaderTest, AMissingSkinRecordIsSkippedWithALogLine) {
  ASSERT_TRUE(PlayOnFloor(0, {}));
  std::string before = Worn();
  SaverData::BuyHeroSkin(0, 99);
  SaverData::SetCurrentHeroSkin(0, 99);
  Zeph::EventDispatcher::Instance()->Dispatch(EventKey::ChangeSkinHero{});
  EXPECT_EQ(Worn(), before);
  EXPECT_TRUE(log.Contains("[HeroLoader] no skin"));
}

TEST_F(HeroLoaderTest, AFigureWithOnlyAUISkeletonIsDressedToo) {
  Select(5);
  engine::SceneObject* figure = engine::SceneObject::Create("Figure");
  auto* graphic = figure->AddComponent<engine::SkeletonGraphic>();
  graphic->skeletonDataAsset = {"hero"};
  graphic->Initialize(true);
  auto* loader = figure->AddComponent<HeroLoader>();
  loader->skeletonG = graphic;
  // Called by hand because skeletonG is set only after AddComponent, and the selection was made
  // before this loader existed, so no change event reaches it.
  loader->Apply();
  EXPECT_EQ(graphic->skeleton().skinName(), "Skin5");
  EXPECT_FALSE(loader->skeletonA);
}

}  // namespace
