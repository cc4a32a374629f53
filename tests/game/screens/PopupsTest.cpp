// The small popups of the home screen: settings, the rate popup, the offer packs, and
// what the skin offers report to analytics.
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Input.h"
#include "engine/services/AdNetwork.h"
#include "engine/services/Device.h"
#include "game/screens/GachaPanel.h"
#include "game/screens/GameScreens.h"
#include "game/screens/HomePanel.h"
#include "game/screens/OfferPacks.h"
#include "game/screens/RateMe.h"
#include "game/screens/SettingPopup.h"
#include "game/screens/SkinPopups.h"
#include "game/state/SaverData.h"
#include "game/state/SoundManager.h"
#include "tests/game/screens/ScreensTestKit.h"

namespace {

// Beyond tapping, these tests need raw pointer input: a star rating can be a drag, which a tap
// cannot express. Both helpers below work on elements already on screen.
class PopupsTest : public screenstest::ScreensTest {
 protected:
  // Needs LoadHome first: the shortcuts are searched for under the home panel, which is
  // dereferenced without a null check.
  OfferShortcuts* Offers() { return Loaded<HomePanel>()->GetComponentInChildren<OfferShortcuts>(); }
  // The middle of the element's rectangle in screen coordinates, the point the pointer events are
  // queued at: a rect with x 100 and width 40 gives 120.
  engine::Vec2 Centre(engine::Component* c) {
    engine::Rect r = engine::RectOf(c->gameObject()).ScreenRect();
    return {r.x + r.width / 2, r.y + r.height / 2};
  }
  // A finger pressing one star, sliding to another and lifting.
  void Slide(RateMeStar* stars, int from, int to) {
    // Frames run between the phases so that press, move and lift are handled one after another
    // instead of arriving together. With `from` equal to `to` the move goes nowhere and the
    // gesture is a plain press on one star.
    rt().Frame();
    engine::Input::QueuePointer(engine::PointerPhase::Down, Centre(stars->star[from].get()));
    rt().RunFrames(2);
    engine::Input::QueuePointer(engine::PointerPhase::Move, Centre(stars->star[to].get()));
    rt().RunFrames(2);
    engine::Input::QueuePointer(engine::PointerPhase::Up, Centre(stars->star[to].get()));
    rt().RunFrames(2);
  }
};

TEST_F(PopupsTest, SettingsSwitchesReachTheSoundManagerAndTheSettingsRecord) {
  // Vibration starts off, so the first tap on its switch below turns it on and must give the
  // pulse.
  SaverData::set_Vibrate(false);
  LoadHome();
  Tap(Loaded<HomePanel>()->settingButton.get());
  SettingPopup* settings = Loaded<SettingPopup>();
  ASSERT_TRUE(settings && settings->gameObject().activeInHierarchy());
  EXPECT_EQ(settings->versionText->text, "version " + engine::Device::version());
  SoundManager* sound = SoundManager::Instance();
  // The sound has to start enabled, otherwise the tap below would switch it on and the checks
  // after it would read the wrong way round.
  ASSERT_TRUE(sound->SoundEffectEnable());
  EXPECT_TRUE(settings->soundOn->activeSelf());

  Tap(settings->soundButton.get());
  EXPECT_FALSE(sound->SoundEffectEnable());
  EXPECT_FALSE(SaverData::Sound());
  EXPECT_TRUE(settings->soundOff->activeSelf());
  EXPECT_FALSE(settings->soundOn->activeSelf());

  Tap(settings->musicButton.get());
  EXPECT_FALSE(sound->BackgroundMusicEnable());
  EXPECT_FALSE(SaverData::Music());
  EXPECT_TRUE(settings->musicOff->activeSelf());

  // The device's count is compared with its value here, so pulses from earlier steps do not
  // matter.
  int pulses = engine::Device::vibrateCount();
  Tap(settings->vibrateButton.get());
  EXPECT_TRUE(SaverData::Vibrate());
  EXPECT_EQ(engine::Device::vibrateCount(), pulses + 1);  // switched on: one pulse
  Tap(settings->vibrateButton.get());
  EXPECT_FALSE(SaverData::Vibrate());
  EXPECT_EQ(engine::Device::vibrateCount(), pulses + 1);

  // Sound is off when saved. Setting it to true in memory before loading is what gives the check
  // its force: without that step it would pass even if loading did nothing.
  SaverData::SaveSettingInfo();
  SaverData::set_Sound(true);
  SaverData::LoadSettingInfo();
  EXPECT_FALSE(SaverData::Sound());  // kept in the settings record

  // Created just before the tap, so it counts only the event of this one closing.
  leveltest::Recorder<EventKey::TurnOff> off;
  Tap(settings->closeButton.get());
  rt().RunSeconds(0.4f);
  EXPECT_FALSE(settings->gameObject().activeSelf());
  EXPECT_EQ(off.size(), 1u);
  EXPECT_EQ(Pressed("setting_screen", "back_btn"), 1);
  // A hidden panel could still sit on the stack, so being inactive and being off the stack are
  // checked separately.
  for (Panel* p : ui()->ActivingStack()) EXPECT_NE(p, settings);
  EXPECT_EQ(ui()->Top(), Loaded<HomePanel>());
}

TEST_F(PopupsTest, FiveStarsRateOnceAndFewerCloseThePopup) {
  LoadHome();
  auto* rate = static_cast<RateMe*>(ui()->ShowByName("RateMe", {}, UIManagerSystem::ShowType::KeepCurrent));
  ASSERT_TRUE(rate);
  rt().RunSeconds(0.4f);
  RateMeStar* stars = rate->star.get();
  ASSERT_TRUE(stars);
  ASSERT_EQ(stars->star.size(), 5u);

  // Two stars: the popup closes half a second after the finger lifts; nothing is stored.
  Slide(stars, 1, 1);
  // Stars are indexed from 0, so index 1 is the second star: stars 0 and 1 make a rating of two,
  // and the star at index 2 keeps an empty override sprite.
  EXPECT_EQ(stars->CurrentStar(), 1);
  EXPECT_EQ(stars->star[1]->overrideSprite, stars->starPick);
  EXPECT_EQ(stars->star[2]->overrideSprite, "");
  // Only the few frames of the slide have passed since the lift, so the popup is still up; the 0.6
  // s that follow outlast its half-second delay.
  EXPECT_TRUE(rate->gameObject().activeSelf());
  rt().RunSeconds(0.6f);
  EXPECT_FALSE(rate->gameObject().activeSelf());
  EXPECT_FALSE(SaverData::WasRate());
  for (Panel* p : ui()->ActivingStack()) EXPECT_NE(p, rate);

  // Four, sliding to five: rated, the store page opens 0.1 s later, the popup closes.
  ui()->ShowByName("RateMe", {}, UIManagerSystem::ShowType::KeepCurrent);
  rt().RunSeconds(0.4f);
  // Taken before the slide: the pages opened are counted from here, one more after this rating and
  // still one more after the next.
  size_t opened = engine::Device::openedUrls().size();
  // Pressed on index 3 and lifted on index 4: the star under the finger at the lift decides, so
  // this rates five.
  Slide(stars, 3, 4);
  EXPECT_TRUE(SaverData::WasRate());
  // Closed already within the slide's own frames, unlike the delayed closing after two stars.
  EXPECT_FALSE(rate->gameObject().activeSelf());
  rt().RunSeconds(0.2f);
  ASSERT_EQ(engine::Device::openedUrls().size(), opened + 1);
  EXPECT_EQ(engine::Device::openedUrls().back(), "market://details?id=" + engine::Device::identifier());

  // The same popup again: five stars open nothing more and do not close it; Close does.
  ui()->ShowByName("RateMe", {}, UIManagerSystem::ShowType::KeepCurrent);
  rt().RunSeconds(0.4f);
  Slide(stars, 4, 4);
  // Longer than both the 0.1 s before the store page and the half second before a low rating
  // closes, so a late reaction would show up in the checks below.
  rt().RunSeconds(0.7f);
  EXPECT_EQ(engine::Device::openedUrls().size(), opened + 1);
  EXPECT_TRUE(rate->gameObject().activeSelf());
  Tap(rate->close.get());
  rt().RunSeconds(0.4f);
  EXPECT_FALSE(rate->gameObject().activeSelf());

  // Back from the background with the popup open: it goes 2 s later, off the stack too.
  ui()->ShowByName("RateMe", {}, UIManagerSystem::ShowType::KeepCurrent);
  rt().RunSeconds(0.4f);
  rt().SetPaused(true);
  rt().SetPaused(false);
  // The two waits bracket the 2 s delay: still open at 1.5 s, gone by 2.3 s.
  rt().RunSeconds(1.5f);
  EXPECT_TRUE(rate->gameObject().activeSelf());
  rt().RunSeconds(0.8f);
  EXPECT_FALSE(rate->gameObject().activeSelf());
  for (Panel* p : ui()->ActivingStack()) EXPECT_NE(p, rate);
}

TEST_F(PopupsTest, APackIsGrantedOnceEvenWhenPressedTwiceOrClosedAtOnce) {
  SaverData::set_Coin(100);
  LoadHome();
  Tap(Offers()->ancient.get());
  AncientPack* pack = Loaded<AncientPack>();
  ASSERT_TRUE(pack && pack->gameObject().activeInHierarchy());
  EXPECT_TRUE(pack->takeButton->interactable);
  Tap(pack->takeButton.get());
  // A second press before the grant has landed. The coins below tell the cases apart: 100 + 3000 =
  // 3100 for one grant, while two would give 6100.
  Tap(pack->takeButton.get());
  EXPECT_FALSE(pack->takeButton->interactable);
  Tap(pack->closeBtn.get());  // closed before the grant lands
  rt().RunSeconds(0.8f);
  EXPECT_EQ(SaverData::Coin(), 3100);
  EXPECT_TRUE(SaverData::SkinHeroOwned(0, 6));
  EXPECT_TRUE(SaverData::SkinPetOwned(2, 0));
  EXPECT_FALSE(pack->gameObject().activeSelf());
  for (Panel* p : ui()->ActivingStack()) EXPECT_NE(p, pack);

  // Reopened after the grant, the pack must show itself as taken, and another press must leave the
  // coins at 3100.
  Tap(Offers()->ancient.get());
  EXPECT_FALSE(pack->takeButton->interactable);
  EXPECT_EQ(pack->takeLabel->text, SkinPack::TakenText);
  Tap(pack->takeButton.get());
  rt().RunSeconds(0.8f);
  EXPECT_EQ(SaverData::Coin(), 3100);

  // The angel pack is still there to take.
  Tap(pack->closeBtn.get());
  rt().RunSeconds(0.4f);
  Tap(Offers()->angel.get());
  AngelPack* angel = Loaded<AngelPack>();
  ASSERT_TRUE(angel);
  Tap(angel->takeButton.get());
  rt().RunSeconds(0.8f);
  // 3100 left by the first pack plus 5000 from this one.
  EXPECT_EQ(SaverData::Coin(), 8100);
  EXPECT_TRUE(SaverData::SkinHeroOwned(0, 4));
  EXPECT_TRUE(SaverData::SkinPetOwned(4, 0));
}

TEST_F(PopupsTest, TheHolidayPackAddsSixHoursOfImmunityEachTime) {
  // 90061 s is 86400 + 3661: one day, then 1 h, 1 min and 1 s. Only the part under a day is
  // printed.
  EXPECT_EQ(HolidayPack::CountDownText(90061), "Time left 01:01:01");  // the day is dropped
  EXPECT_EQ(HolidayPack::CountDownText(43200), "Time left 12:00:00");
  // Starts with no immunity left, so the first press must give exactly one portion and the second
  // adds to what remains.
  SaverData::set_TimeImmune(-1);
  LoadHome();
  Tap(Offers()->holiday.get());
  HolidayPack* pack = Loaded<HolidayPack>();
  ASSERT_TRUE(pack);
  rt().RunSeconds(0.4f);
  Tap(pack->okButton.get());
  EXPECT_EQ(SaverData::TimeImmune(), HolidayPack::ImmuneSeconds);
  EXPECT_TRUE(pack->gameObject().activeSelf());  // stays open
  Tap(pack->okButton.get());
  // The lower bound allows two seconds to run off the first portion between the presses.
  EXPECT_GE(SaverData::TimeImmune(), 2 * HolidayPack::ImmuneSeconds - 2);
  EXPECT_EQ(Events("content_unlock", "type", HolidayPack::ContentId), 2);
}

TEST_F(PopupsTest, AnAnnouncedSkinTakenByVideoIsNotReportedAsDeclined) {
  LoadHome();
  // The offer is taken by watching a video, so one has to be loaded before the button is tapped.
  LoadVideo();
  MetaPanelFlow::Of(*ui()).ShowAnnounceGift(SkinOffer{0, 3, true}, nullptr);
  AnnouncePopup* popup = Loaded<AnnouncePopup>();
  ASSERT_TRUE(popup);
  rt().RunSeconds(0.4f);
  Tap(popup->buttonGetIt.get());
  rt().RunSeconds(2.0f);
  EXPECT_TRUE(SaverData::SkinHeroOwned(0, 3));
  EXPECT_FALSE(popup->gameObject().activeSelf());
  EXPECT_EQ(Pressed("announce_screen", "get_it_btn"), 1);
  // The popup closes after the reward too, and that closing must not count as a refusal.
  EXPECT_EQ(Pressed("announce_screen", "lose_it_btn"), 0);

  // A different skin, since the first one is now owned. The refusal counted here also shows that
  // the event is really reported, which gives the zero above its meaning.
  MetaPanelFlow::Of(*ui()).ShowAnnounceGift(SkinOffer{0, 5, true}, nullptr);
  rt().RunSeconds(0.4f);
  Tap(popup->buttonLoseIt.get());
  rt().RunSeconds(0.4f);
  EXPECT_EQ(Pressed("announce_screen", "lose_it_btn"), 1);
  EXPECT_FALSE(SaverData::SkinHeroOwned(0, 5));
}

// Every screen of the home closes through its own button back to the home screen and
// leaves nothing behind on the panel stack.
struct CloseCase {
  // `name` becomes the last part of the test's name, so it must be unique and hold only letters,
  // digits or underscores. `show` opens the panel and returns it; `close` receives that same panel
  // and finds its closing button.
  const char* name;
  std::function<Panel*(UIManagerSystem&)> show;
  std::function<RippleButton*(Panel*)> close;
};
class ClosePathTest : public screenstest::ScreensTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(ClosePathTest, ClosingLeavesTheHomeScreenOnTop) {
  LoadHome();
  SaverData::set_TimeGacha(0);
  HomePanel* home = Loaded<HomePanel>();
  ASSERT_TRUE(home);
  Panel* panel = GetParam().show(*ui());
  ASSERT_TRUE(panel);
  // Waits out the opening before the tap, and the same time again for the closing.
  rt().RunSeconds(0.5f);
  Tap(GetParam().close(panel));
  rt().RunSeconds(0.5f);
  EXPECT_FALSE(panel->gameObject().activeSelf());
  for (Panel* p : ui()->ActivingStack()) EXPECT_NE(p, panel);
  EXPECT_TRUE(home->gameObject().activeInHierarchy());
  EXPECT_EQ(ui()->Top(), home);
}

using Show = UIManagerSystem::ShowType;
// Turns a panel type into a plain function that fits `show`. KeepCurrent leaves the home screen
// active beneath the panel.
template <class P>
Panel* Over(UIManagerSystem& ui) {
  return ui.Show<P>(Show::KeepCurrent);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, ClosePathTest,
    ::testing::Values(
        CloseCase{"Gacha", Over<GachaPanel>, [](Panel* p) { return static_cast<GachaPanel*>(p)->buttonClose.get(); }},
        CloseCase{"Settings", Over<SettingPopup>,
                  [](Panel* p) { return static_cast<SettingPopup*>(p)->closeButton.get(); }},
        CloseCase{"Ancient", Over<AncientPack>, [](Panel* p) { return static_cast<SkinPack*>(p)->closeBtn.get(); }},
        CloseCase{"Angel", Over<AngelPack>, [](Panel* p) { return static_cast<SkinPack*>(p)->closeBtn.get(); }},
        CloseCase{"Holiday", Over<HolidayPack>,
                  [](Panel* p) { return static_cast<HolidayPack*>(p)->closeButton.get(); }},
        CloseCase{"Rate", [](UIManagerSystem& ui) { return ui.ShowByName("RateMe", {}, Show::KeepCurrent); },
                  [](Panel* p) { return static_cast<RateMe*>(p)->close.get(); }},
        CloseCase{"GachaSkin",
                  [](UIManagerSystem& ui) -> Panel* {
                    // The flow is not used for a return value here, so the popup it opened is
                    // fetched by type afterwards.
                    MetaPanelFlow::Of(ui).ShowGachaSkinGift(SkinOffer{0, 3, true}, nullptr);
                    return ui.GetPanel<GachaSkinPopup>();
                  },
                  [](Panel* p) { return static_cast<GachaSkinPopup*>(p)->buttonLater.get(); }},
        CloseCase{"Announce",
                  [](UIManagerSystem& ui) -> Panel* {
                    MetaPanelFlow::Of(ui).ShowAnnounceGift(SkinOffer{0, 3, true}, nullptr);
                    return ui.GetPanel<AnnouncePopup>();
                  },
                  [](Panel* p) { return static_cast<AnnouncePopup*>(p)->buttonLoseIt.get(); }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
