// Toasts through the game's panel manager, on the shipped toast template.
#include "engine/core/Input.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "framework/ui/RippleButton.h"
#include "game/state/BonusLifePopup.h"
#include "game/state/GameUIHooks.h"
#include "game/state/NotifyPopup.h"
#include "game/state/SoundManager.h"
#include "tests/game/state/ServicesTest.h"

namespace {

// Shows toasts through the game's panel manager and follows them by stepping frames, reading the
// text, the body's alpha and its height. SetUp installs the game's UI hooks before taking the
// manager. Toast() asks the manager anew at each use, and Body(), Alpha() and Rise() need a toast
// that has been loaded before.
class ToastTest : public statetest::ServicesTest {
 protected:
  void SetUp() override {
    ServicesTest::SetUp();
    GameUIHooks::Install();
    ui = UIManagerSystem::Instance();
  }
  NotifyPopup* Toast() { return ui->GetPanel<NotifyPopup>(); }
  engine::SceneObject& Body() { return *Toast()->content.get(); }
  float Alpha() { return Body().GetComponent<engine::CanvasGroup>()->alpha; }
  // Height above the place where the toast started: 0 at rest, RiseHeight while it is held.
  float Rise() { return Body().transform().position().y - Toast()->startPosNotify.y; }

  UIManagerSystem* ui = nullptr;
};

TEST_F(ToastTest, EachTypeHasItsText) {
  const std::pair<NotifyType, const char*> table[] = {
      {NotifyType::Internet, "INTERNET CONECTION LOST, PLEASE CHECK IT OUT AND TRY AGAIN!"},
      {NotifyType::EnoughGold, "NOT ENOUGH GOLD!"},
      {NotifyType::Unlocked, "UNLOCKED!"},
      {NotifyType::HasRewardVideo, "THE AD IS NOT READY YET!"},
      {NotifyType::UnlockHome, "COMPLETE LEVEL 5 TO UNLOCK!"},
      {NotifyType::CoolDown, "ON COOLDOWN"},
      {NotifyType::Equiped, "EQUIPPED"},
      {static_cast<NotifyType>(7), "UNLOCKED!"},
      {static_cast<NotifyType>(-3), "UNLOCKED!"}};
  // The two values cast from plain numbers, 7 and -3, show the fallback: they give the same text
  // as Unlocked.
  for (auto [type, text] : table) EXPECT_EQ(NotifyPopup::TextOf(type), text);
}

TEST_F(ToastTest, RisesHoldsAndFallsAwayInOnePointOneSeconds) {
  double start = Now();
  ui->ShowNotify(NotifyType::CoolDown);
  NotifyPopup* toast = Toast();
  ASSERT_TRUE(toast);
  EXPECT_EQ(toast->notifyText->text, "ON COOLDOWN");
  EXPECT_TRUE(toast->isShowing);
  EXPECT_TRUE(Body().activeSelf());
  // The body is already active at the start but fully transparent, and fades in as it rises.
  EXPECT_FLOAT_EQ(Alpha(), 0);

  RunTo(start + 0.32);
  EXPECT_FLOAT_EQ(Alpha(), 1);
  EXPECT_NEAR(Rise(), NotifyPopup::RiseHeight, 0.01);
  RunTo(start + 0.78);
  EXPECT_NEAR(Rise(), NotifyPopup::RiseHeight, 0.01) << "held";
  // On the way out the toast is above its held height while it is already fading.
  RunTo(start + 0.97);
  EXPECT_GT(Rise(), NotifyPopup::RiseHeight);
  EXPECT_LT(Alpha(), 1);
  RunTo(start + 1.15);
  EXPECT_FALSE(toast->isShowing);
  EXPECT_FALSE(Body().activeSelf());
  EXPECT_FALSE(toast->gameObject().activeSelf());
  // The body is back at its starting height, so the next toast rises from the same place and not
  // from where this one ended.
  EXPECT_NEAR(Rise(), 0, 0.01);
  EXPECT_TRUE(ui->ActivingStack().empty());
}

TEST_F(ToastTest, ASecondToastOnTheSamePopupWaitsForTheFirst) {
  ui->ShowNotify(NotifyType::EnoughGold);
  rt().RunSeconds(0.5f);
  Toast()->ShowNotification(NotifyType::Unlocked);
  EXPECT_EQ(Toast()->notifyText->text, "NOT ENOUGH GOLD!");
  // By now 1.2 s have passed, more than the 1.1 s a toast lasts. Nothing is showing, so the
  // refused text was dropped and not queued; it has to be asked for again.
  rt().RunSeconds(0.7f);
  EXPECT_FALSE(Toast()->isShowing);
  Toast()->ShowNotification(NotifyType::Unlocked);
  EXPECT_EQ(Toast()->notifyText->text, "UNLOCKED!");
}

TEST_F(ToastTest, ShowNotifyDuringAToastStartsTheNewOneFromTheBeginning) {
  ui->ShowNotify(NotifyType::EnoughGold);
  RunTo(Now() + 0.6);
  double second = Now();
  ui->ShowNotify(NotifyType::Equiped);
  EXPECT_EQ(Toast()->notifyText->text, "EQUIPPED");
  EXPECT_FLOAT_EQ(Alpha(), 0);
  EXPECT_NEAR(Rise(), 0, 0.01);
  // Nothing of the first toast runs on: its fall would have ended at 1.1 s.
  RunTo(second + 0.8);
  EXPECT_TRUE(Toast()->isShowing);
  EXPECT_NEAR(Rise(), NotifyPopup::RiseHeight, 0.01);
  RunTo(second + 1.15);
  EXPECT_FALSE(Toast()->isShowing);
}

TEST_F(ToastTest, AnyOtherShowHidesTheToast) {
  ui->ShowNotify(NotifyType::CoolDown);
  // At 0.2 s the toast is halfway through its rise, so a height of 0 afterwards proves that hiding
  // puts the body back as well.
  rt().RunSeconds(0.2f);
  ui->ShowBonusLifePopup();
  EXPECT_FALSE(Toast()->isShowing);
  EXPECT_FALSE(Toast()->gameObject().activeSelf());
  EXPECT_NEAR(Rise(), 0, 0.01);
}

TEST_F(ToastTest, TheToastIsDrawnAboveEveryPanel) {
  ui->ShowNotify(NotifyType::CoolDown);  // loaded first
  BonusLifePopup* popup = ui->ShowBonusLifePopup();
  ASSERT_TRUE(popup);
  ui->ShowNotify(NotifyType::Unlocked);
  engine::Transform& parent = ui->transform();
  // Later children are drawn over earlier ones. The toast was loaded before the popup, so it must
  // be moved to the last place when shown again or the popup would cover it.
  EXPECT_EQ(parent.GetChild(parent.childCount() - 1), &Toast()->transform());
  EXPECT_TRUE(popup->gameObject().activeSelf()) << "the popup stays open under the toast";
}

TEST_F(ToastTest, ReturningFromTheBackgroundHidesTheBody) {
  ui->ShowNotify(NotifyType::CoolDown);
  rt().RunSeconds(0.2f);
  rt().SetPaused(true);
  rt().SetPaused(false);
  EXPECT_FALSE(Body().activeSelf());
  // Long enough for the 1.1 s toast to be over, so coming back from a pause must not leave
  // isShowing stuck on.
  rt().RunSeconds(1.5f);
  EXPECT_FALSE(Toast()->isShowing);
}

TEST_F(ToastTest, ByNameShowsAPanelOfAHigherLibrary) {
  Panel* p = ui->ShowByName("BonusLifePopup", {}, UIPanelsBase::ShowType::KeepCurrent);
  ASSERT_TRUE(p);
  EXPECT_EQ(p, ui->GetPanel<BonusLifePopup>());
  EXPECT_FALSE(ui->ShowByName("NoSuchPanel", {}, UIPanelsBase::ShowType::KeepCurrent));
  EXPECT_TRUE(log.Contains("[Menu] Can't find prefab at path Resources/Prefabs/UI/NoSuchPanel/NoSuchPanel"));
}

TEST_F(ToastTest, CreationHooksRunForEveryNewManager) {
  int made = 0;
  UIManagerSystem::AddCreationHook("test", [&](UIManagerSystem& m) {
    ++made;
    // The hook runs for managers made after it was added, not for the one that already exists.
    EXPECT_NE(&m, ui);
  });
  engine::SceneObject::Create("Second")->AddComponent<UIManagerSystem>();
  // Removed before the third manager is made, which keeps the count at 1 and leaves no hook
  // holding the local counter.
  UIManagerSystem::RemoveCreationHook("test");
  engine::SceneObject::Create("Third")->AddComponent<UIManagerSystem>();
  EXPECT_EQ(made, 1);
}

TEST_F(ToastTest, TheInputLockAndTheClickSoundReachTheButtons) {
  engine::SceneObject* o = engine::SceneObject::Create("Button", &ui->transform());
  o->AddComponent<engine::RectTransform>()->sizeDelta = {300, 300};
  o->AddComponent<engine::Image>();
  auto* button = o->AddComponent<RippleButton>();
  int clicks = 0;
  button->onClick.AddListener(std::function<void()>([&] { ++clicks; }));
  engine::Vec2 centre{540, 960};

  UIManagerSystem::set_IsLock(true);
  EXPECT_TRUE(Zeph::UIHooks::InputLocked());
  engine::Input::QueueTap(centre);
  rt().RunFrames(3);
  EXPECT_EQ(clicks, 0);

  UIManagerSystem::set_IsLock(false);
  engine::Input::QueueTap(centre);
  rt().RunFrames(3);
  // One click and not two: the tap made under the lock was discarded, not saved for the unlocking.
  EXPECT_EQ(clicks, 1);

  SoundManager* sound = SoundManager::Instance();
  // Emptied so that the count below takes in nothing but the click sound played next.
  engine::AudioMixer::Get().ClearEvents();
  Zeph::UIHooks::PlayClickSound(nullptr);
  EXPECT_EQ(CountKind(AudioOf(sound->soundEffect.get()), engine::AudioEventKind::OneShot, "Click"), 1);
}

}  // namespace
