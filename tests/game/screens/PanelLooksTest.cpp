// Every screen of the level and the meta-game as the player sees it, drawn headless over
// the home scene, on a phone and on a tablet: its template builds without a missing part
// or sprite, every button is a touch target of at least 120 pixels each way at 1080 wide
// and lies on the screen, and every text fits its box. With PINWORKS_SHOT_DIR set, each
// picture is written there as <case>.png.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>
#include <functional>
#include <mutex>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Sprite.h"
#include "engine/services/Device.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "framework/ui/RippleButton.h"
#include "game/level/LevelManager.h"
#include "game/level/screens/IngamePanel.h"
#include "game/level/screens/LevelPanelFlow.h"
#include "game/level/screens/NormalLifeShower.h"
#include "game/level/screens/ProcessLevelsPopup.h"
#include "game/level/screens/ResultPanel.h"
#include "game/screens/GachaPanel.h"
#include "game/screens/GameScreens.h"
#include "game/screens/HomePanel.h"
#include "game/screens/MetaPanels.h"
#include "game/screens/OfferPacks.h"
#include "game/screens/RateMe.h"
#include "game/screens/SettingPopup.h"
#include "game/screens/ShopPanel.h"
#include "game/screens/SkinPopups.h"
#include "game/screens/story/StoryManager.h"
#include "game/screens/worldmap/WorldMap.h"
#include "game/state/SaverData.h"
#include "tests/game/screens/ScreensTestKit.h"

namespace {

// One row of the table at the end of the file. Both tests run once for each row, so a new screen
// is covered by adding a row. The name becomes the test's suffix and the picture's file name, so
// it must be unique and made of letters and digits.
struct LookCase {
  const char* name;
  bool level;  // a level is being played behind the screen
  // Opens the screen through the same UI manager the game uses and returns the panel the test then
  // walks. A null return fails the test at its first assertion.
  std::function<Panel*(UIManagerSystem&)> show;
  float settle;  // seconds the entrance is given
  // Read by the first test only. EveryTextFitsItsBox starts every row on the phone and sets both
  // screen sizes itself.
  bool tablet = false;
};

// Show brings a row's screen up, and a log listener gathers complaints about templates and sprites
// from SetUp until TearDown. Missing parts are reported through the log while a screen is being
// built, so the listener has to be in place before the home scene loads.
class PanelLooksTest : public screenstest::ScreensTest, public ::testing::WithParamInterface<LookCase> {
 protected:
  void SetUp() override {
    ScreensTest::SetUp();
    token_ = engine::Log::AddListener([this](engine::LogType type, const std::string& m, const std::string&) {
      // Plain messages are dropped; warnings and anything graver go on to the filter.
      if (type == engine::LogType::Log) return;
      // Only messages about UI templates, sprites, menus and popups count, so an unrelated warning
      // from the home scene or the level does not fail a look test.
      bool ours = m.find("Prefabs/UI/") != std::string::npos || m.find("Sprite") != std::string::npos ||
                  m.find("[Menu]") != std::string::npos || m.find("[Popup]") != std::string::npos;
      std::lock_guard lock(mutex_);
      if (ours) problems_ += m + "\n";
    });
  }
  void TearDown() override {
    // The listener holds this fixture's pointer, so it is removed before the fixture goes away.
    // Removing it ahead of the base TearDown also keeps messages from the scene's unloading out of
    // problems_.
    engine::Log::RemoveListener(token_);
    ScreensTest::TearDown();
  }
  // Home with a set purse (and the case's level behind), then the case's screen alone,
  // given its entrance; null when the screen did not open.
  Panel* Show(const LookCase& c, bool tablet) {
    // The saved values are set before the home scene loads, so that panels reading them while they
    // open show the same numbers in each run and the text widths can be compared.
    SaverData::set_Heart(3);
    SaverData::set_Coin(1250);
    SaverData::set_LevelUnlocked(6);
    // The profile is applied before the home scene loads, so the scene and its canvases are built
    // on the tablet and not resized to it later.
    if (tablet) engine::Device::ApplyProfile(engine::DeviceProfile::Tablet());
    LoadHome();
    if (c.level) {
      LevelManager::Instance()->LoadLevel(0, false, true, false, true);
      rt().RunSeconds(3.5f);
    }
    // Clears what the home scene and the level start have put up, so that the row's opener decides
    // alone which panels are showing.
    ui()->HideAll();
    Panel* panel = c.show(*ui());
    if (panel) rt().RunSeconds(c.settle);
    return panel;
  }

  // The messages caught so far, one to a line. Empty means the screen was built without a
  // complaint.
  std::string problems_;
  // Guards problems_, which the listener appends to and the first test reads at its end.
  std::mutex mutex_;
  int token_ = 0;
};

TEST_P(PanelLooksTest, BuildsWholeAndOffersFingerSizedButtons) {
  const LookCase& c = GetParam();
  Panel* panel = Show(c, c.tablet);
  ASSERT_TRUE(panel);
  ASSERT_TRUE(panel->gameObject().activeInHierarchy());
  engine::RenderSystem::Get().RenderNow();  // lays the canvas out for this screen

  for (RippleButton* b : panel->GetComponentsInChildren<RippleButton>()) {
    engine::Rect r = engine::RectOf(b->gameObject()).ScreenRect();
    EXPECT_GE(r.width, 120) << b->gameObject().name();
    EXPECT_GE(r.height, 120) << b->gameObject().name();
    // On the screen, unless a scrolled list holds it.
    bool listed = false;
    // The walk starts at the button's parent, so a mask on the button itself does not count as a
    // list. The size checks above have already run, so a listed button must still be finger sized;
    // only its place on the screen is let off.
    for (engine::Transform* t = b->transform().parent(); t && !listed; t = t->parent())
      listed = t->gameObject().GetComponent<engine::Mask>() != nullptr;
    if (listed) continue;
    // One pixel of tolerance on each side, so that rounding in the layout does not fail a button
    // that sits flush with the edge.
    EXPECT_GE(r.x, -1) << b->gameObject().name();
    EXPECT_GE(r.y, -1) << b->gameObject().name();
    EXPECT_LE(r.x + r.width, engine::Device::screenWidth() + 1) << b->gameObject().name();
    EXPECT_LE(r.y + r.height, engine::Device::screenHeight() + 1) << b->gameObject().name();
  }
  // Every picture shown is a sprite of ours, not the stand-in for a missing one.
  for (engine::Image* i : panel->GetComponentsInChildren<engine::Image>()) {
    // An image that names no sprite has nothing to look up.
    if (i->activeSprite().empty()) continue;
    auto sprite = engine::Sprite::Find(i->activeSprite());
    EXPECT_TRUE(sprite && !sprite->placeholder) << i->gameObject().name() << ": " << i->activeSprite();
  }
  // Texts measured as the renderer lays them out, wrapped at their box's width; a
  // centred text is not covered by a button it does not belong to.
  std::vector<RippleButton*> buttons = panel->GetComponentsInChildren<RippleButton>();
  for (engine::Text* t : panel->GetComponentsInChildren<engine::Text>()) {
    if (t->text.empty()) continue;
    engine::Rect box = engine::RectOf(t->gameObject()).rect();
    // The box's width is passed as the wrapping width, so a long sentence grows in height. The
    // width check below then catches a single word too long to wrap.
    engine::Vec2 size = engine::UIMeasure::TextSize(*t, box.width);
    EXPECT_LE(size.x, box.width + 1) << t->gameObject().name() << ": '" << t->text << "'";
    EXPECT_LE(size.y, box.height + 1) << t->gameObject().name() << ": '" << t->text << "'";
    // The overlap check below places the text around the middle of its box, which is right only
    // for centred text.
    if (t->alignment != engine::Text::Anchor::MiddleCenter) continue;
    engine::Rect screen = engine::RectOf(t->gameObject()).ScreenRect();
    // The box and the measured size are in the text's own units, the buttons in screen pixels. A
    // box 300 units wide that covers 450 pixels gives a scale of 1.5, so a text measured at 200 by
    // 40 is taken as 300 by 60 pixels. A box of no width keeps a scale of 1 and avoids the
    // division by zero.
    float scale = box.width > 0 ? screen.width / box.width : 1;
    float cx = screen.x + screen.width / 2, cy = screen.y + screen.height / 2;
    engine::Rect drawn{cx - size.x * scale / 2, cy - size.y * scale / 2, size.x * scale, size.y * scale};
    bool hidden = false;  // scrolled out of its list
    // The text's centre decides: a line half cut by its mask is still checked while its centre
    // lies inside.
    for (engine::Transform* p = t->transform().parent(); p && !hidden; p = p->parent())
      if (p->gameObject().GetComponent<engine::Mask>())
        hidden = !engine::RectOf(p->gameObject()).ContainsScreenPoint({cx, cy});
    if (hidden) continue;
    for (RippleButton* b : buttons) {
      bool own = false;
      // The walk starts at the text itself, so both a label below a button and a text on the
      // button's own object count as the button's own.
      for (engine::Transform* p = &t->transform(); p && !own; p = p->parent()) own = p == &b->transform();
      if (own) continue;
      engine::Rect r = engine::RectOf(b->gameObject()).ScreenRect();
      // Nearest right edge less farthest left edge, negative when the two are apart. A button from
      // 100 to 300 and a text from 290 to 400 share 300 - 290 = 10 pixels.
      float w = std::min(r.x + r.width, drawn.x + drawn.width) - std::max(r.x, drawn.x);
      float h = std::min(r.y + r.height, drawn.y + drawn.height) - std::max(r.y, drawn.y);
      // Both sides must exceed 4 pixels, so an overlap 10 wide and 3 high passes as edges that
      // merely touch.
      EXPECT_FALSE(w > 4 && h > 4) << "'" << t->text << "' under " << b->gameObject().name();
    }
  }
  engine::RenderSystem::Get().RenderNow();
  if (const char* dir = std::getenv("PINWORKS_SHOT_DIR")) {
    EXPECT_TRUE(engine::RenderSystem::Get().WritePng(std::string(dir) + "/" + c.name + ".png"));
  }
  std::lock_guard lock(mutex_);
  // Compared last, so messages from loading, opening and drawing are all in, and a failure prints
  // them.
  EXPECT_EQ(problems_, "");
}

// Every text of the screen stays inside its box: no word wider than the box and no more
// lines than it holds, on a phone (1080×1920) and on a tablet (1536×2048).
TEST_P(PanelLooksTest, EveryTextFitsItsBox) {
  const LookCase& c = GetParam();
  Panel* panel = Show(c, false);
  ASSERT_TRUE(panel);
  // The same open panel is laid out again at each size; it is not rebuilt.
  for (auto [w, h] : {std::pair{1080, 1920}, std::pair{1536, 2048}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    engine::Screen::SetSize(w, h);
    rt().Frame();
    engine::RenderSystem::Get().RenderNow();  // canvases take the new screen when drawn
    for (engine::Text* t : panel->GetComponentsInChildren<engine::Text>()) {
      if (t->text.empty() || !t->gameObject().activeInHierarchy()) continue;
      engine::Vec2 box = engine::RectOf(t->gameObject()).size();
      engine::Vec2 need = engine::UIMeasure::TextSize(*t, box.x);
      // Half a line of slack: a line box is taller than its letters.
      float slack = 0.5f * static_cast<float>(t->fontSize);
      EXPECT_LE(need.x, box.x + 1) << t->gameObject().name() << " \"" << t->text << "\" is wider than its box";
      EXPECT_LE(need.y, box.y + slack) << t->gameObject().name() << " \"" << t->text << "\" needs " << need.y
                                        << " of " << box.y << " (more lines than its box holds)";
    }
  }
  // The size is set on Screen itself, not on the fixture, so the phone size is put back for
  // whatever runs next. The loop holds only EXPECT checks, so a failure there does not skip this
  // line.
  engine::Screen::SetSize(1080, 1920);
}

using Show = UIManagerSystem::ShowType;

INSTANTIATE_TEST_SUITE_P(
    Screens, PanelLooksTest,
    ::testing::Values(
        LookCase{"Home", false, [](UIManagerSystem& ui) { return ui.Show<HomePanel>(Show::DissmissCurrent); }, 0.5f},
        LookCase{"LevelList", false,
                 [](UIManagerSystem& ui) -> Panel* {
                   ui.Show<HomePanel>(Show::DissmissCurrent);
                   LevelPanelFlow::Of(ui).ShowProcessLevel(true);
                   // The opener's result is not used; the popup is looked up by its type
                   // afterwards.
                   return ui.GetPanel<ProcessLevelsPopup>();
                 },
                 0.6f},
        LookCase{"InLevel", true, [](UIManagerSystem& ui) -> Panel* {
                   auto* p = ui.Show<IngamePanel>(Show::DissmissCurrent);
                   // Index 0 is the level that Show loaded behind the screen.
                   p->InitData(0);
                   return p;
                 }, 0.2f},
        LookCase{"ResultWin", true, [](UIManagerSystem& ui) -> Panel* {
                   auto* p = ui.Show<ResultPanel>(Show::DissmissCurrent);
                   p->InitData(true);
                   return p;
                 }, 3.6f},
        LookCase{"ResultLoss", true, [](UIManagerSystem& ui) -> Panel* {
                   auto* p = ui.Show<ResultPanel>(Show::DissmissCurrent);
                   p->InitData(false);
                   return p;
                 }, 3.0f},
        LookCase{"Immune", true, [](UIManagerSystem& ui) -> Panel* {
                   LevelPanelFlow::Of(ui).ShowImmune();
                   return ui.GetPanel<ImmuneLifePopup>();
                 }, 0.5f},
        LookCase{"Rate", false, [](UIManagerSystem& ui) -> Panel* {
                   ui.Show<HomePanel>(Show::DissmissCurrent);
                   return ui.ShowByName("RateMe", {}, Show::KeepCurrent);
                 }, 0.5f},
        LookCase{"Announce", false, [](UIManagerSystem& ui) -> Panel* {
                   ui.Show<HomePanel>(Show::DissmissCurrent);
                   MetaPanelFlow::Of(ui).ShowAnnounceGift(SkinOffer{0, 2, true}, nullptr);
                   return ui.GetPanel<AnnouncePopup>();
                 }, 0.5f},
        LookCase{"GachaSkin", false, [](UIManagerSystem& ui) -> Panel* {
                   ui.Show<HomePanel>(Show::DissmissCurrent);
                   MetaPanelFlow::Of(ui).ShowGachaSkinGift(SkinOffer{0, 3, true}, nullptr);
                   return ui.GetPanel<GachaSkinPopup>();
                 }, 0.5f},
        LookCase{"Exhibit", false, [](UIManagerSystem& ui) -> Panel* {
                   ui.Show<HomePanel>(Show::DissmissCurrent);
                   MetaPanelFlow::Of(ui).ShowExhibitsGift(2, "exhibit_crown");
                   return ui.GetPanel<ExhibitsPopup>();
                 }, 0.5f},
        LookCase{"Story", true, [](UIManagerSystem& ui) -> Panel* {
                   MetaPanelFlow::Of(ui).ShowStoryPanel(false);
                   return ui.GetPanel<StoryPanel>();
                 }, 2.0f},
        LookCase{"House", false, [](UIManagerSystem& ui) -> Panel* {
                   LevelPanelFlow::Of(ui).ShowMyHouse(true);
                   return ui.GetPanel<MyHousePanel>();
                 }, 0.3f},
        LookCase{"WorldMap", false, [](UIManagerSystem& ui) -> Panel* {
                   return ui.Show<WorldMapPanel>(Show::DissmissCurrent);
                 }, 0.3f},
        // home, shop, gacha, gifts, offers, rate, settings
        LookCase{"HomeTablet", false,
                 [](UIManagerSystem& ui) { return ui.Show<HomePanel>(Show::DissmissCurrent); }, 0.5f, true},
        LookCase{"Shop", false, [](UIManagerSystem& ui) { return ui.Show<ShopPanel>(Show::DissmissCurrent); }, 0.5f},
        LookCase{"ShopPets", false, [](UIManagerSystem& ui) -> Panel* {
                   auto* shop = ui.Show<ShopPanel>(Show::DissmissCurrent);
                   // The page is chosen before the settling time runs, so that time covers the
                   // change of page as well.
                   shop->SelectPage(1);
                   return shop;
                 }, 0.5f},
        LookCase{"ShopTablet", false, [](UIManagerSystem& ui) { return ui.Show<ShopPanel>(Show::DissmissCurrent); },
                 0.5f, true},
        LookCase{"Gacha", false, [](UIManagerSystem& ui) -> Panel* {
                   ui.Show<HomePanel>(Show::DissmissCurrent);
                   // The home panel is opened first as a backdrop. The tests walk only the
                   // returned panel, so home's own buttons and texts are left to the Home row.
                   return ui.Show<GachaPanel>(Show::KeepCurrent);
                 }, 0.5f},
        LookCase{"GachaTablet", false, [](UIManagerSystem& ui) -> Panel* {
                   ui.Show<HomePanel>(Show::DissmissCurrent);
                   return ui.Show<GachaPanel>(Show::KeepCurrent);
                 }, 0.5f, true},
        LookCase{"Settings", false, [](UIManagerSystem& ui) -> Panel* {
                   ui.Show<HomePanel>(Show::DissmissCurrent);
                   return ui.Show<SettingPopup>(Show::KeepCurrent);
                 }, 0.5f},
        LookCase{"AncientPack", false, [](UIManagerSystem& ui) -> Panel* {
                   ui.Show<HomePanel>(Show::DissmissCurrent);
                   return ui.Show<AncientPack>(Show::KeepCurrent);
                 }, 0.5f},
        LookCase{"AngelPack", false, [](UIManagerSystem& ui) -> Panel* {
                   ui.Show<HomePanel>(Show::DissmissCurrent);
                   return ui.Show<AngelPack>(Show::KeepCurrent);
                 }, 0.5f},
        LookCase{"HolidayPack", false, [](UIManagerSystem& ui) -> Panel* {
                   ui.Show<HomePanel>(Show::DissmissCurrent);
                   return ui.Show<HolidayPack>(Show::KeepCurrent);
                 }, 0.5f},
        LookCase{"RateTablet", false, [](UIManagerSystem& ui) -> Panel* {
                   ui.Show<HomePanel>(Show::DissmissCurrent);
                   return ui.ShowByName("RateMe", {}, Show::KeepCurrent);
                 }, 0.5f, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
