// The hearts row with its immunity countdown, the immunity popup and the coin counter.
#include <gtest/gtest.h>

#include "engine/core/Template.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/level/screens/CurrencyInfor.h"
#include "game/level/screens/NormalLifeShower.h"
#include "game/state/CountDownManager.h"
#include "game/state/SaverData.h"
#include "game/state/StateHooks.h"
#include "tests/game/level/screens/ScreenTestKit.h"

namespace {

// Builds the widgets by hand under the panel manager's canvas and sets their fields directly, so
// each test controls what a widget holds when it is enabled.
class HeartsAndCoinsTest : public screentest::ScreenTest {
 protected:
  engine::Text* MakeText(const std::string& name, engine::Transform* parent) {
    engine::SceneObject* o = engine::SceneObject::Create(name, parent);
    engine::RectOf(*o);
    return o->AddComponent<engine::Text>();
  }
  // A hearts row under the panel manager's canvas: five slots, a normal and an immune group.
  NormalLifeShower* MakeRow() {
    engine::SceneObject* root = engine::SceneObject::Create("Lives", &ui()->transform());
    engine::SceneObject* normal = engine::SceneObject::Create("Normal", &root->transform());
    engine::SceneObject* immune = engine::SceneObject::Create("Immune", &root->transform());
    auto* row = root->AddComponent<NormalLifeShower>();
    // Five slots, matching the loop that checks them in the stored-hearts test.
    for (int i = 0; i < 5; ++i)
      row->hearts.emplace_back(engine::SceneObject::Create("Heart", &normal->transform())->AddComponent<engine::Image>());
    row->normal = normal;
    row->immune = immune;
    row->textCountDown = MakeText("Time", &immune->transform());
    row->remainHeart = "icon_heart";
    // AddComponent ran on an active object while the fields were still empty. Switching the object
    // off and on enables the row again, now with everything it needs to draw.
    root->SetActive(false);
    root->SetActive(true);  // enabled with its fields set
    return row;
  }
};

struct TickCase {
  float seconds;
  const char* text;
};

class ImmunityTextTest : public HeartsAndCoinsTest, public ::testing::WithParamInterface<TickCase> {};

TEST_P(ImmunityTextTest, ShowsMinutesAndSeconds) {
  NormalLifeShower* row = MakeRow();
  // Calls the tick directly, so no immunity has to run. 61.7 s drops its fraction to 61, which is
  // one minute and one second, hence "01:01".
  row->OnTick(GetParam().seconds);
  EXPECT_EQ(row->textCountDown->text, GetParam().text);
}

// The cases sit on the edges: 899 is 14 × 60 + 59, 3600 is 60 minutes and wraps to zero, and a
// negative time clears the text instead of showing zeros.
INSTANTIATE_TEST_SUITE_P(Ticks, ImmunityTextTest,
                         ::testing::Values(TickCase{899, "14:59"}, TickCase{900, "15:00"}, TickCase{61.7f, "01:01"},
                                           TickCase{0, "00:00"}, TickCase{3599, "59:59"},
                                           TickCase{3600, "00:00"},  // hours are not shown
                                           TickCase{-1, ""}));

TEST_F(HeartsAndCoinsTest, WithoutImmunityTheRowShowsTheStoredHearts) {
  // Stored before the row is built, because the row is expected to show the total as soon as it is
  // enabled.
  SaverData::set_Heart(3);
  NormalLifeShower* row = MakeRow();
  EXPECT_TRUE(row->normal->activeSelf());
  EXPECT_FALSE(row->immune->activeSelf());
  // With three hearts stored, slots 0 to 2 carry the remaining-heart sprite and slots 3 and 4 have
  // no override.
  for (size_t i = 0; i < 5; ++i) EXPECT_EQ(row->hearts[i]->overrideSprite, i < 3 ? "icon_heart" : "") << i;
}

TEST_F(HeartsAndCoinsTest, TheImmunityPopupGivesFifteenMinutesDuringWhichTheCountdownShows) {
  NormalLifeShower* row = MakeRow();
  // Locked beforehand so that the check below proves that showing the popup releases the lock.
  UIManagerSystem::set_IsLock(true);
  StateHooks::Get().ShowImmune();  // as the unlimited-hearts gift asks for it
  EXPECT_FALSE(UIManagerSystem::IsLock());
  auto* popup = ui()->GetPanel<ImmuneLifePopup>();
  ASSERT_TRUE(popup);
  ASSERT_EQ(ui()->Top(), popup);
  // Leaves time for the popup to reach full scale before its button is tapped.
  rt().RunSeconds(0.4f);
  EXPECT_EQ(popup->transform().localScale().x, 1.0f);
  Tap(popup->okButton.get());
  EXPECT_FALSE(popup->gameObject().activeSelf());
  EXPECT_EQ(SaverData::TimeImmune(), 900);
  // Just over one second, enough for one tick to take 900 down to 899, shown as "14:59".
  rt().RunSeconds(1.1f);
  // The countdown takes the hearts' place while the immunity runs.
  EXPECT_FALSE(row->normal->activeSelf());
  EXPECT_TRUE(row->immune->activeSelf());
  EXPECT_EQ(row->textCountDown->text, "14:59");
  // Quarter-second frames cover the 900 s in 3600 steps instead of the 54000 needed at 60 frames a
  // second.
  rt().SetFrameDelta(0.25f);
  rt().RunSeconds(900);
  EXPECT_TRUE(row->normal->activeSelf());
  EXPECT_FALSE(row->immune->activeSelf());
}

TEST_F(HeartsAndCoinsTest, TheCounterCountsUpBigChangesAndWritesSmallOnesAtOnce) {
  SaverData::set_Coin(100);
  engine::SceneObject* o = engine::SceneObject::Create("Coins", &ui()->transform());
  // Kept inactive until valueText is set, so that enabling the counter can write the stored total
  // into it.
  o->SetActive(false);
  auto* counter = o->AddComponent<CurrencyInfor>();
  counter->valueText = MakeText("Value", &o->transform());
  o->SetActive(true);
  EXPECT_EQ(counter->valueText->text, "100");

  // A change of one, up or down, must show without a frame passing.
  SaverData::set_Coin(101);
  EXPECT_EQ(counter->valueText->text, "101");
  SaverData::set_Coin(100);
  EXPECT_EQ(counter->valueText->text, "100");

  double t0 = Now();
  SaverData::set_Coin(150);
  std::vector<int> seen;
  while (Now() < t0 + 0.6) {
    // The text is sampled before each frame, so the first sample still holds the old total, 100.
    seen.push_back(std::stoi(counter->valueText->text));
    rt().Frame();
  }
  EXPECT_EQ(seen.front(), 100);
  EXPECT_EQ(counter->valueText->text, "150");
  EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
  // More than ten values strictly between 100 and 150 show that the text really counts up and does
  // not jump.
  EXPECT_GT(std::count_if(seen.begin(), seen.end(), [](int v) { return v > 100 && v < 150; }), 10);
  // Done by 0.5 s of game time.
  size_t firstFull = std::find(seen.begin(), seen.end(), 150) - seen.begin();
  // The index of the first 150 is the number of frames it took: 30 frames at 60 a second give 0.5
  // s. The tolerance allows about two frames either way. If 150 never appeared, the index would be
  // the sample count, about 36, and 0.6 s would fail.
  EXPECT_NEAR(firstFull / 60.0, 0.5, 0.04);

  // Hidden, it leaves its text alone; shown again, it writes the stored total.
  o->SetActive(false);
  SaverData::set_Coin(400);
  EXPECT_EQ(counter->valueText->text, "150");
  o->SetActive(true);
  EXPECT_EQ(counter->valueText->text, "400");
}

TEST_F(HeartsAndCoinsTest, AnOwningScreenRegistersTheCounterOnce) {
  engine::SceneObject* o = engine::SceneObject::Create("Coins", &ui()->transform());
  auto* counter = o->AddComponent<CurrencyInfor>();
  counter->valueText = MakeText("Value", &o->transform());
  counter->OnAwake();
  // The repeated call must leave the counter working as after a single one.
  counter->OnAwake();
  int changes = 0;
  // Counts dispatches of the event. The key lets the lambda be removed at the end; left
  // registered, it would hold a reference to a local that is gone.
  Zeph::EventDispatcher::Instance()->AddListener<EventKey::CoinChanged>(
      Zeph::EventDispatcher::CallbackId::Keyed("count"), [&] { ++changes; });
  // A step of one is written at once, so the text can be compared without running a frame.
  SaverData::set_Coin(SaverData::Coin() + 1);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(counter->valueText->text, std::to_string(SaverData::Coin()));
  counter->OnKill();  // it registered itself: the owner's removal leaves it listening
  SaverData::set_Coin(SaverData::Coin() + 1);
  EXPECT_EQ(counter->valueText->text, std::to_string(SaverData::Coin()));
  Zeph::EventDispatcher::Instance()->RemoveListener<EventKey::CoinChanged>(
      Zeph::EventDispatcher::CallbackId::Keyed("count"));
}

}  // namespace
