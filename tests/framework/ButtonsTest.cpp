/*
 * Presses and releases the framework's buttons through the input queues and checks when they fire,
 * how they scale and what they change in their images. Make builds a started button on the canvas,
 * Press and Release run one frame each, and ScaleOf reads the animation. The types differ in the
 * release: ButtonBase and GameObjectButton fire wherever their own press ends, while RippleButton
 * needs the release over it. The input lock, click sound and active material come in through
 * UIHooks, shared state that the fixture resets before and after each test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Input.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/WorldPointer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "framework/ui/ButtonBase.h"
#include "framework/ui/GameObjectButton.h"
#include "framework/ui/RippleButton.h"
#include "framework/ui/UIHooks.h"
#include "tests/framework/FrameworkTest.h"

namespace {

using engine::Vec2;
using engine::Vec3;

// A full-screen canvas at the reference size, so canvas units are screen pixels.
class ButtonsTest : public fwtest::FrameworkTest {
 protected:
  void SetUp() override {
    FrameworkTest::SetUp();
    // The hooks outlive a test, so one left installed would change the behaviour seen by the next.
    Zeph::UIHooks::Reset();
    canvas = engine::SceneObject::Create("Canvas");
    canvas->AddComponent<engine::RectTransform>();
    canvas->AddComponent<engine::CanvasScaler>();
    canvas->AddComponent<engine::Canvas>();
  }
  void TearDown() override {
    // Hooks installed by a test may capture its locals, which are already gone here, so they are
    // dropped before the base fixture is torn down.
    Zeph::UIHooks::Reset();
    FrameworkTest::TearDown();
  }

  // A 240 × 160 button centred at `centre` (from the screen centre), started.
  template <class B>
  B* Make(Vec2 centre = {0, 0}, Vec3 scale = {1, 1, 1}) {
    engine::SceneObject* o = engine::SceneObject::Create("Button", &canvas->transform());
    auto* r = o->AddComponent<engine::RectTransform>();
    r->sizeDelta = {240, 160};
    r->set_anchoredPosition(centre);
    o->AddComponent<engine::Image>();
    // Set before the button's first frame, since the scale found then is the one that presses
    // multiply and releases restore.
    o->transform().set_localScale(scale);
    B* b = o->AddComponent<B>();
    rt().Frame();  // Start takes the resting scale
    return b;
  }
  static Vec2 Screen(Vec2 fromCentre) { return {540 + fromCentre.x, 960 + fromCentre.y}; }
  void Press(Vec2 at) {
    engine::Input::QueuePointer(engine::PointerPhase::Down, Screen(at));
    // The frame that delivers the press also advances its animation by one step.
    rt().Frame();
  }
  void Release(Vec2 at) {
    engine::Input::QueuePointer(engine::PointerPhase::Up, Screen(at));
    rt().Frame();
  }
  static float ScaleOf(engine::Component* c) { return c->transform().localScale().x; }

  engine::SceneObject* canvas = nullptr;
};

const Vec2 kOn{0, 0};
// Well outside a button made at the centre, which reaches 120 by 80 from it at scale 1 and 240 by
// 160 at scale 2.
const Vec2 kOff{400, 700};

// ---------------------------------------------------------------- ButtonBase

TEST_F(ButtonsTest, ButtonBaseFiresOnTheReleaseOfItsOwnPress) {
  struct Case {
    bool interactable;
    Vec2 releaseAt;
    int fires;
  };
  // The release point makes no difference to ButtonBase; interactable alone decides whether the
  // click is sent.
  for (Case c : {Case{true, kOn, 1}, Case{true, kOff, 1}, Case{false, kOn, 0}, Case{false, kOff, 0}}) {
    SCOPED_TRACE(testing::Message() << "interactable " << c.interactable << " release at " << c.releaseAt.x);
    auto* b = Make<ButtonBase>({0, 0}, {2, 2, 1});
    b->interactable = c.interactable;
    int fired = 0;
    b->onClick.AddListener([&] { ++fired; });
    Press(kOn);
    // Set even when the button is not interactable, so the flag tracks the finger and not a
    // pending click.
    EXPECT_TRUE(b->pointerDown);
    Release(c.releaseAt);
    EXPECT_EQ(fired, c.fires);
    EXPECT_FALSE(b->pointerDown);
    EXPECT_EQ(b->transform().localScale(), Vec3(2, 2, 1));
    // The buttons of all four cases share one spot, so an old one left in place could compete for
    // the next press.
    engine::DestroyImmediate(&b->gameObject());
  }
  // A release with no press on the button does nothing.
  auto* b = Make<ButtonBase>();
  int fired = 0;
  b->onClick.AddListener([&] { ++fired; });
  Press(kOff);
  Release(kOn);
  EXPECT_EQ(fired, 0);
}

TEST_F(ButtonsTest, ButtonBaseShrinksWhilePressedAndSnapsBack) {
  auto* b = Make<ButtonBase>({0, 0}, {2, 2, 1});
  EXPECT_EQ(b->originScale, Vec3(2, 2, 1));
  Press(kOn);  // first step at once: 1/60 s of the 0.1 s
  rt().RunFrames(2);
  // Three steps: 0.05 s, half way from 2 to 1.9.
  EXPECT_NEAR(ScaleOf(b), 1.95f, 1e-4);
  Release(kOn);  // shorter than 0.1 s: straight back
  EXPECT_FLOAT_EQ(ScaleOf(b), 2.0f);

  Press(kOn);
  rt().RunSeconds(0.3f);
  // 0.3 s is past the end of the animation, which holds at 2 * 0.95 = 1.9. The z axis shrinks by
  // the same factor, from 1 to 0.95.
  EXPECT_NEAR(ScaleOf(b), 1.9f, 1e-5);
  EXPECT_NEAR(b->transform().localScale().z, 0.95f, 1e-5);
  Release(kOff);
  EXPECT_FLOAT_EQ(ScaleOf(b), 2.0f);
}

TEST_F(ButtonsTest, InvokeOnceFiresAgainAfterAResetOrAReshow) {
  auto* b = Make<ButtonBase>();
  b->invokeOnce = true;
  int fired = 0;
  b->onClick.AddListener([&] { ++fired; });
  auto click = [&] {
    Press(kOn);
    Release(kOn);
  };
  click();
  click();
  EXPECT_EQ(fired, 1);
  // Forgets the first click, so the next one fires; switching the object off and on below has the
  // same effect.
  b->ResetInvokeState();
  click();
  EXPECT_EQ(fired, 2);
  b->gameObject().SetActive(false);
  b->gameObject().SetActive(true);
  click();
  EXPECT_EQ(fired, 3);
}

TEST_F(ButtonsTest, AddListenerBindsAnActionOnce) {
  struct Owner : engine::Component {
    int hits = 0;
    void Hit() { ++hits; }
  };
  auto* b = Make<ButtonBase>();
  auto* owner = b->gameObject().AddComponent<Owner>();
  int other = 0;
  b->AddListener([&] { ++other; });
  b->AddListener(owner, &Owner::Hit);
  b->AddListener(owner, &Owner::Hit);
  // The lambda and one entry for owner, whose second bind was ignored.
  EXPECT_EQ(b->onClick.count(), 2u);
  Press(kOn);
  Release(kOn);
  EXPECT_EQ(owner->hits, 1);
  EXPECT_EQ(other, 1);

  // The third argument clears the earlier listeners first, so the lambda is gone and its tally
  // stays at 1.
  b->AddListener(owner, &Owner::Hit, true);
  EXPECT_EQ(b->onClick.count(), 1u);
  Press(kOn);
  Release(kOn);
  EXPECT_EQ(owner->hits, 2);
  EXPECT_EQ(other, 1);
}

// ---------------------------------------------------------------- ButtonExplorer

TEST_F(ButtonsTest, ExplorerFindsItsTitleAndBackground) {
  engine::SceneObject* o = engine::SceneObject::Create("Explorer", &canvas->transform());
  o->AddComponent<engine::RectTransform>()->sizeDelta = {480, 160};
  auto* bg = o->AddComponent<engine::Image>();
  engine::SceneObject* label = engine::SceneObject::Create("Label", &o->transform());
  label->AddComponent<engine::RectTransform>();
  auto* text = label->AddComponent<engine::Text>();
  // Added last and checked without running a frame: the title and background are looked up as the
  // component is added, so the text and image have to exist by then.
  auto* b = o->AddComponent<ButtonExplorer>();
  EXPECT_EQ(b->titleText.get(), text);
  EXPECT_EQ(b->mainBg.get(), bg);
  b->SetTitle("PLAY");
  EXPECT_EQ(text->text, "PLAY");
  b->SetBackgroundSprite("UIButton");
  EXPECT_EQ(bg->sprite, "UIButton");
  b->SetIconSprite("Coin");  // no icon: skipped
  EXPECT_EQ(log.size(), 0u);
}

TEST_F(ButtonsTest, ExplorerDisabledLooks) {
  auto* b = Make<ButtonExplorer>();
  engine::SceneObject* icon = engine::SceneObject::Create("Icon", &b->transform());
  icon->AddComponent<engine::RectTransform>();
  // The icon is assigned by hand, since it did not exist when the button was added.
  b->mainIcon = icon->AddComponent<engine::Image>();

  // COLOR: background and icon tinted, then white again.
  b->SetState(false);
  EXPECT_FALSE(b->interactable);
  EXPECT_EQ(b->mainBg->color, b->disableColor);
  EXPECT_EQ(b->mainIcon->color, b->disableColor);
  b->SetState(true);
  EXPECT_EQ(b->mainBg->color, engine::Color::white());

  // MASK without a mask: the set-up line and nothing else.
  b->disableType = ButtonExplorer::DisableType::MASK;
  b->SetState(false);
  EXPECT_EQ(log.Count("[ButtonExplorer] Set up <color = red>disableMask</color> first, plz!"), 1);
  // A missing mask is reported and does not fall back to the tint: the background is still white
  // from the SetState(true) above.
  EXPECT_EQ(b->mainBg->color, engine::Color::white());

  engine::SceneObject* mask = engine::SceneObject::Create("Mask", &b->transform());
  mask->SetActive(false);
  b->disableMask = mask;
  b->SetState(false);
  EXPECT_TRUE(mask->activeSelf());
  b->SetState(true);
  EXPECT_FALSE(mask->activeSelf());
  EXPECT_TRUE(b->interactable);

  b->disableType = ButtonExplorer::DisableType::NONE;
  b->SetState(false);
  EXPECT_FALSE(mask->activeSelf());
  EXPECT_EQ(b->mainBg->color, engine::Color::white());
}

TEST_F(ButtonsTest, ExplorerPlaysItsClickSound) {
  std::vector<std::string> played;
  // The hook gets a null clip when the button has no sound of its own; the name recorded for that
  // case is the test's.
  Zeph::UIHooks::Get().playClickSound = [&](const std::shared_ptr<engine::AudioClip>& clip) {
    played.push_back(clip ? clip->name() : "standard");
  };
  auto* b = Make<ButtonExplorer>();
  std::vector<std::string> order;
  // Records how many sounds had been played when the handler ran. A sound played first would make
  // the first entry "click 1".
  b->onClick.AddListener([&] { order.push_back("click " + std::to_string(played.size())); });
  auto click = [&] {
    Press(kOn);
    Release(kOn);
  };
  click();
  b->clickSoundEffect = engine::AudioClip::Silent("Coin", 0.1f);
  click();
  // Silences the sound and not the click, so the handler runs a third time while the count stays
  // at two.
  b->soundClickEnable = false;
  click();
  EXPECT_EQ(played, (std::vector<std::string>{"standard", "Coin"}));
  // The handlers run before the sound.
  EXPECT_EQ(order, (std::vector<std::string>{"click 0", "click 1", "click 2"}));
}

TEST_F(ButtonsTest, ExplorerBadge) {
  auto* b = Make<ButtonExplorer>();
  // No badge is assigned yet, so the call logs the set-up line.
  b->SetNoti(true, "3");
  EXPECT_EQ(log.Count("[ButtonExplorer] Set up <color = red>notifyIcon</color> first, plz!"), 1);

  engine::SceneObject* badge = engine::SceneObject::Create("Badge", &b->transform());
  engine::SceneObject* label = engine::SceneObject::Create("Count", &badge->transform());
  auto* text = label->AddComponent<engine::Text>();
  text->text = "1";
  badge->SetActive(false);
  b->notifyIcon = badge;
  b->SetNoti(true, "3");
  EXPECT_TRUE(badge->activeSelf());
  // The text is found under the badge although the badge was inactive when the call was made.
  EXPECT_EQ(text->text, "3");
  b->SetNoti(false, "");
  EXPECT_FALSE(badge->activeSelf());
  // Hiding leaves the text as it was; the string passed with false is not written.
  EXPECT_EQ(text->text, "3");
}

// ---------------------------------------------------------------- RippleButton and ChangeButton

TEST_F(ButtonsTest, RippleFiresOnlyOnAClickOverIt) {
  auto* b = Make<RippleButton>();
  int fired = 0;
  b->onClick.AddListener([&] { ++fired; });
  Press(kOn);
  rt().RunSeconds(0.2f);
  // The press grows the button by a fifth of its resting scale: 1 * 1.2 = 1.2.
  EXPECT_NEAR(ScaleOf(b), 1.2f, 1e-5);
  Release(kOff);
  EXPECT_EQ(fired, 0);
  EXPECT_FLOAT_EQ(ScaleOf(b), 1.0f);
  Press(kOn);
  Release(kOn);
  EXPECT_EQ(fired, 1);
  EXPECT_FLOAT_EQ(ScaleOf(b), 1.0f);
}

TEST_F(ButtonsTest, InputLockBlocksRippleAndChangeButtons) {
  bool locked = true;
  // Captures the flag by reference, so clearing it later takes effect without installing the hook
  // again.
  Zeph::UIHooks::Get().isInputLocked = [&] { return locked; };
  // The centres are 600 apart and each button is 240 wide, so the two do not overlap.
  auto* ripple = Make<RippleButton>({-300, 0});
  auto* change = Make<ChangeButton>({300, 0});
  change->img = {"UIButton", "UIPanel"};
  int fired = 0;
  ripple->onClick.AddListener([&] { ++fired; });
  change->onClick.AddListener([&] { ++fired; });

  for (Vec2 at : {Vec2{-300, 0}, Vec2{300, 0}}) {
    Press(at);
    rt().RunSeconds(0.2f);
    Release(at);
  }
  EXPECT_EQ(fired, 0);
  // The press still animated and the release still restored the scale.
  EXPECT_FLOAT_EQ(ScaleOf(ripple), 1.0f);
  EXPECT_FLOAT_EQ(ScaleOf(change), 1.0f);

  locked = false;
  for (Vec2 at : {Vec2{-300, 0}, Vec2{300, 0}}) {
    Press(at);
    Release(at);
  }
  EXPECT_EQ(fired, 2);
}

TEST_F(ButtonsTest, RippleGrowsWhileLockedToo) {
  Zeph::UIHooks::Get().isInputLocked = [] { return true; };
  // At a resting scale of 0.5 the target is 0.5 * 1.2 = 0.6, which tells relative growth from a
  // fixed 1.2.
  auto* b = Make<RippleButton>({0, 0}, {0.5f, 0.5f, 1});
  Press(kOn);
  rt().RunSeconds(0.2f);
  EXPECT_NEAR(ScaleOf(b), 0.6f, 1e-5);
  Release(kOn);
  EXPECT_FLOAT_EQ(ScaleOf(b), 0.5f);
}

TEST_F(ButtonsTest, RippleInvokeOnceAndInteractable) {
  auto* b = Make<RippleButton>();
  b->invokeOnce = true;
  int fired = 0;
  b->onClick.AddListener([&] { ++fired; });
  for (int i = 0; i < 2; ++i) {
    Press(kOn);
    Release(kOn);
  }
  EXPECT_EQ(fired, 1);
  // Reset first, so that interactable is the one thing left to stop the next click.
  b->ResetInvokeState();
  b->interactable = false;
  Press(kOn);
  EXPECT_FLOAT_EQ(ScaleOf(b), 1.0f);  // no press animation either
  Release(kOn);
  EXPECT_EQ(fired, 1);
  b->interactable = true;
  Press(kOn);
  Release(kOn);
  // The refused click did not use up the single invocation.
  EXPECT_EQ(fired, 2);
}

TEST_F(ButtonsTest, ChangeButtonSwapsItsSprite) {
  auto* b = Make<ChangeButton>();
  // The first name is the normal sprite and the second the pressed one.
  b->img = {"UIButton", "UIPanel"};
  auto* image = b->GetComponent<engine::Image>();
  // A sprite that is neither of the pair, so a swap is visible in both directions.
  image->sprite = "Start";
  Press(kOn);
  EXPECT_EQ(image->sprite, "UIPanel");
  Release(kOff);
  EXPECT_EQ(image->sprite, "UIButton");

  // Released while not interactable: the normal sprite all the same.
  image->sprite = "Start";
  b->interactable = false;
  Press(kOn);
  EXPECT_EQ(image->sprite, "Start");
  Release(kOn);
  // The press is ignored but the release is not, so the sprite ends as UIButton without having
  // shown UIPanel.
  EXPECT_EQ(image->sprite, "UIButton");
}

TEST_F(ButtonsTest, ButtonSwitchedOffUnderTheFingerIsNotLeftPressed) {
  auto* b = Make<RippleButton>();
  Press(kOn);
  rt().RunSeconds(0.2f);
  // The finger lifts while the object is inactive, so the resting scale has to come back from the
  // switching and not from the release.
  b->gameObject().SetActive(false);
  Release(kOn);
  b->gameObject().SetActive(true);
  EXPECT_FLOAT_EQ(ScaleOf(b), 1.0f);

  auto* base = Make<ButtonBase>({0, 300});
  Press({0, 300});
  rt().RunSeconds(0.2f);
  base->gameObject().SetActive(false);
  // No release is queued here at all; being switched off and on is enough to clear pointerDown and
  // restore the scale.
  base->gameObject().SetActive(true);
  EXPECT_FLOAT_EQ(ScaleOf(base), 1.0f);
  EXPECT_FALSE(base->pointerDown);
}

TEST_F(ButtonsTest, ChangeInteractiveGreysEveryImage) {
  auto* ripple = Make<RippleButton>();
  engine::SceneObject* icon = engine::SceneObject::Create("Icon", &ripple->transform());
  auto* iconImage = icon->AddComponent<engine::Image>();
  // Two levels down and inactive, to show that the search covers the whole subtree.
  engine::SceneObject* hidden = engine::SceneObject::Create("Hidden", &icon->transform());
  auto* hiddenImage = hidden->AddComponent<engine::Image>();
  hidden->SetActive(false);
  auto* own = ripple->GetComponent<engine::Image>();

  UtilityRippleButton::ChangeInteractive(ripple, false);
  EXPECT_FALSE(ripple->interactable);
  for (auto* img : {own, iconImage, hiddenImage}) EXPECT_EQ(img->material, "GrayScale");
  UtilityRippleButton::ChangeInteractive(ripple, true);
  EXPECT_TRUE(ripple->interactable);
  for (auto* img : {own, iconImage, hiddenImage}) EXPECT_EQ(img->material, "");

  // Replaces the material that images get when a button is made interactable; the hook is read at
  // the time of the call.
  Zeph::UIHooks::Get().activeMaterial = "Fast";
  auto* change = Make<ChangeButton>({0, 400});
  UtilityRippleButton::ChangeInteractive(change, true);
  EXPECT_EQ(change->GetComponent<engine::Image>()->material, "Fast");
  // The cast supplies the button type that a bare nullptr lacks; the call is expected simply to
  // return.
  UtilityRippleButton::ChangeInteractive(static_cast<ChangeButton*>(nullptr), true);
}

// ---------------------------------------------------------------- GameObjectButton

// Through the world's touch routing: a press on the collider, released somewhere else.
TEST_F(ButtonsTest, GameObjectButtonFiresOnTheReleaseOfItsTouch) {
  Zeph::UIHooks::Get().isInputLocked = [] { return true; };  // not its concern
  engine::SceneObject* o = engine::SceneObject::Create("Lever");
  o->transform().set_localPosition({1, 1, 0});
  o->transform().set_localScale({2, 2, 2});
  // The collider scales with the object: 0.5 * 2 = 1 unit wide around x = 1, so it covers 0.5 to
  // 1.5 and the press at 1.2 hits it.
  o->AddComponent<engine::BoxCollider2D>()->set_size({0.5f, 0.5f});
  auto* b = o->AddComponent<GameObjectButton>();
  // Built without Make, so it needs its own frame to take the resting scale.
  rt().Frame();
  int fired = 0;
  b->onClick.AddListener([&] { ++fired; });

  engine::WorldPointer::QueuePress({1.2f, 1});
  rt().Frame();
  rt().RunSeconds(0.2f);
  EXPECT_NEAR(ScaleOf(b), 2.4f, 1e-5);
  EXPECT_EQ(fired, 0);
  // Far outside the collider: the button that took the press still hears the release, and fires on
  // it.
  engine::WorldPointer::QueueRelease({-3, -3});
  rt().Frame();
  EXPECT_EQ(fired, 1);
  EXPECT_EQ(o->transform().localScale(), Vec3(2, 2, 2));

  // A touch elsewhere is not its own.
  engine::WorldPointer::QueueTap({-3, -3});
  rt().Frame();
  EXPECT_EQ(fired, 1);
}

}  // namespace
