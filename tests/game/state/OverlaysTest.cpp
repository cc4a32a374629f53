// The game's own overlays on their shipped templates: the placeholder advertisement, the
// floating message and the no-internet offer; and the message a failing save brings up.
#include <filesystem>

#include "engine/core/Screen.h"
#include "engine/core/SceneObject.h"
#include "engine/io/Prefs.h"
#include "engine/ui/RectTransform.h"
#include "game/state/AdsFake.h"
#include "game/state/GameUIHooks.h"
#include "game/state/NoInternetPanel.h"
#include "game/state/NotificationText.h"
#include "tests/game/state/ServicesTest.h"

namespace {

using Zeph::API::Ads::Admob;
using Zeph::API::Ads::AdsFake;

// Opens the overlays, presses their buttons and compares what the player would see with what the
// callbacks report. The fixture counts successes and failures for the placeholder ad, whose Show
// takes both callbacks. Overlays change over frames, so most checks follow a frame or a run to a
// set time.
class OverlaysTest : public statetest::ServicesTest {
 protected:
  AdsFake* ShowFake(Admob::Type type) {
    AdsFake::Show(type, [this] { ++successes; }, [this] { ++failures; });
    return engine::FindObjectOfType<AdsFake>();
  }
  static std::string Label(RippleButton* b) { return b->gameObject().GetComponentInChildren<engine::Text>(true)->text; }
  int successes = 0, failures = 0;
};

TEST_F(OverlaysTest, FakeAdvertisementsAreDressedByKind) {
  AdsFake* fake = ShowFake(Admob::Type::Rewarded);
  ASSERT_TRUE(fake);
  EXPECT_EQ(fake->title->text, "Video Rewarded Fake");
  EXPECT_TRUE(fake->btnSkip->gameObject().activeSelf());
  EXPECT_TRUE(fake->btnLoadFailed->gameObject().activeSelf());
  EXPECT_EQ(Label(fake->btnSuccess.get()), "Watch Done");
  fake->btnSuccess->onClick.Invoke();
  // The overlay disappears once a frame has run after the click. It must be gone before the next
  // ShowFake, which looks the new one up by its type.
  rt().Frame();
  EXPECT_EQ(successes, 1);
  EXPECT_FALSE(engine::FindObjectOfType<AdsFake>()) << "gone after its button";

  fake = ShowFake(Admob::Type::Interstitial);
  ASSERT_TRUE(fake);
  EXPECT_EQ(fake->title->text, "Interstitial Fake");
  EXPECT_FALSE(fake->btnSkip->gameObject().activeSelf());
  EXPECT_FALSE(fake->btnLoadFailed->gameObject().activeSelf());
  EXPECT_EQ(Label(fake->btnSuccess.get()), "OK");
  // The handler is called directly because an interstitial hides the button that would lead to it.
  fake->OnClickFailedButton();
  rt().Frame();
  EXPECT_EQ(failures, 1);
}

TEST_F(OverlaysTest, FakeBannersSitAtTheirEdge) {
  // Above 720 the banner is 90 high, above 400 it is 50 and otherwise 32. The limits themselves
  // belong to the smaller size, so 720 gives 50 and 400 gives 32.
  EXPECT_EQ(AdsFake::BannerHeight(1920), 90);
  EXPECT_EQ(AdsFake::BannerHeight(721), 90);
  EXPECT_EQ(AdsFake::BannerHeight(720), 50);
  EXPECT_EQ(AdsFake::BannerHeight(401), 50);
  EXPECT_EQ(AdsFake::BannerHeight(400), 32);
  for (Admob::Type type : {Admob::Type::BannerTop, Admob::Type::BannerBottom}) {
    AdsFake* fake = ShowFake(type);
    ASSERT_TRUE(fake);
    EXPECT_FALSE(fake->title->gameObject().activeSelf());
    EXPECT_FALSE(fake->btnSkip->gameObject().activeSelf());
    engine::Text* label = fake->btnSuccess->gameObject().GetComponentInChildren<engine::Text>(true);
    EXPECT_EQ(label->text, "This is a banner " + std::to_string(engine::Screen::width()) + "x90\nClick me!");
    EXPECT_EQ(label->fontSize, 26);
    auto* rect = fake->title->transform().parent()->gameObject().GetComponent<engine::RectTransform>();
    // 1 is the top edge and 0 the bottom. Anchor and pivot share the value, so the banner lies
    // flush with its edge and inside the screen.
    float edge = type == Admob::Type::BannerTop ? 1.0f : 0.0f;
    EXPECT_EQ(rect->anchorMin, engine::Vec2(0.5f, edge));
    EXPECT_EQ(rect->pivot, engine::Vec2(0.5f, edge));
    EXPECT_EQ(rect->sizeDelta, engine::Vec2(static_cast<float>(engine::Screen::width()), 90));
    // Removed at once, not at the end of a frame, so the lookup in the next round cannot find this
    // banner again.
    engine::DestroyImmediate(&fake->gameObject());
  }
}

TEST_F(OverlaysTest, AMissingFakeTemplateFailsAtOnce) {
  engine::Resources::SetAssetRoot(TempAssets());
  AdsFake::Show(Admob::Type::Rewarded, [this] { ++successes; }, [this] { ++failures; });
  // No frame runs before this check, so the failure callback must come from inside Show.
  EXPECT_EQ(failures, 1);
  EXPECT_TRUE(log.Contains("placeholder advertisement template \"AdsFake\" cannot be found")) << log.Problems();
}

TEST_F(OverlaysTest, AMessageRisesFadesAndASecondOneStartsOver) {
  NotificationText* n = NotificationText::Ensure();
  ASSERT_TRUE(n);
  EXPECT_EQ(NotificationText::Instance(), n);
  engine::Text* text = n->text.get();
  // Looks the position up again at each call, so it follows the movement.
  auto y = [&] { return text->gameObject().GetComponent<engine::RectTransform>()->anchoredPosition().y; };
  double start = Now();
  n->Show("SAVED", NotificationText::NoticeType::Info);
  EXPECT_TRUE(text->gameObject().activeSelf());
  EXPECT_EQ(text->text, "SAVED");
  EXPECT_EQ(text->outlineColor, n->infoColor);
  EXPECT_FLOAT_EQ(y(), n->textPosYOrigin);
  RunTo(start + 0.6);
  // Halfway up: the message climbs 50 units in total and is still opaque at this point. Fading
  // begins between 0.6 and 0.9 seconds, and by 1.05 seconds the text is hidden.
  EXPECT_NEAR(y(), n->textPosYOrigin + 25, 2.0);
  EXPECT_FLOAT_EQ(text->color.a, 1);
  // A second message replaces the first from the beginning.
  n->Show("FAILED", NotificationText::NoticeType::Error);
  EXPECT_EQ(text->outlineColor, n->errorColor);
  EXPECT_FLOAT_EQ(y(), n->textPosYOrigin);
  // The clock is read again because the second Show restarted the movement; the old start time
  // would put the checks too late.
  start = Now();
  RunTo(start + 0.9);
  EXPECT_LT(text->color.a, 1);
  RunTo(start + 1.05);
  EXPECT_FALSE(text->gameObject().activeSelf());
  EXPECT_NEAR(y(), n->textPosYOrigin + 50, 0.01);
}

TEST_F(OverlaysTest, NoInternetPanelBindsItsButtonsAndFollowsTheVideo) {
  engine::SceneObject* o = engine::Resources::Instantiate("Prefabs/UI/NoInternetPanel/NoInternetPanel");
  ASSERT_TRUE(o);
  auto* panel = o->GetComponent<NoInternetPanel>();
  int rewards = 0, laters = 0;
  panel->Open([&] { ++rewards; }, [&] { ++laters; });
  panel->Open([&] { rewards += 10; }, [&] { laters += 10; });  // the second binding replaces the first
  EXPECT_TRUE(o->activeSelf());
  // The button's state is brought up to date during a frame, so one has to run before each look at
  // it.
  rt().Frame();
  EXPECT_FALSE(panel->btnWatchVideo->interactable) << "nothing loaded yet";
  panel->btnWatchLater->onClick.Invoke();
  // A first binding left in place would have added its 1 and made this 11.
  EXPECT_EQ(laters, 10);
  ASSERT_TRUE(rt().RunUntil([] { return Mediation::Instance()->HasRewardVideo(); }, 600));
  rt().Frame();
  EXPECT_TRUE(panel->btnWatchVideo->interactable);
  panel->btnWatchVideo->onClick.Invoke();
  EXPECT_EQ(rewards, 10);
  panel->Close();
  EXPECT_FALSE(o->activeSelf());
}

// A save that keeps failing is told once in the game, and again only after one worked.
TEST_F(OverlaysTest, AFailingSaveIsToldOncePerStreak) {
  namespace fs = std::filesystem;
  std::string dir = TempAssets() + "/data";
  // The settings go to a real folder here, since a save in memory could not be made to fail
  // through the file system.
  engine::Prefs::Open(dir);
  engine::Prefs::SaveEachFrame();
  // The UI manager shows the message, so it has to exist before the first save fails.
  UIManagerSystem::Instance();
  // A directory now stands where the save wants to write its temporary file, so the save fails
  // until the directory is removed.
  fs::create_directories(dir + "/prefs.json.tmp");
  // A changed value gives the per-frame saving something to write.
  engine::Prefs::SetInt("k", 1);
  rt().RunSeconds(0.2f);
  NotificationText* n = NotificationText::Instance();
  ASSERT_TRUE(n);
  EXPECT_EQ(n->text->text, UIManagerSystem::SaveFailedMessage);
  EXPECT_TRUE(n->gameObject().keptAlive());
  // Four seconds is far longer than a message stays up, so one that is visible now would have been
  // shown again.
  rt().RunSeconds(4);
  EXPECT_FALSE(n->text->gameObject().activeSelf()) << "not shown again while the streak lasts";
  // With the path clear the next attempt can succeed, which resets the count of failed saves to 0.
  fs::remove_all(dir + "/prefs.json.tmp");
  ASSERT_TRUE(rt().RunUntil([] { return engine::Prefs::failedSaves() == 0; }, 3000));
  // Goes back to memory so that later saves no longer write to this test's folder.
  engine::Prefs::OpenInMemory();
}

}  // namespace
