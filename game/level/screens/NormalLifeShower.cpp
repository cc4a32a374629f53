/*
 * Switches the hearts row between hearts and an immunity countdown, and lets a popup start that
 * immunity. The popup's OK button stores the duration and starts the countdown in
 * CountDownManager. While enabled, the row listens to that countdown, and each tick updates the
 * time text and then decides again which of the two views to show.
 */
#include "game/level/screens/NormalLifeShower.h"

#include <cmath>
#include <cstdint>

#include "engine/core/Registry.h"
#include "framework/Format.h"
#include "game/state/Constants.h"
#include "game/state/CountDownManager.h"
#include "game/state/SaverData.h"

namespace {
engine::ComponentType<NormalLifeShower> kNormalLifeShower("NormalLifeShower", [](auto& f) {
  f("remainHeart", &NormalLifeShower::remainHeart);
  f("hearts", &NormalLifeShower::hearts);
  f("normal", &NormalLifeShower::normal);
  f("immune", &NormalLifeShower::immune);
  f("textCountDown", &NormalLifeShower::textCountDown);
});
engine::ComponentType<ImmuneLifePopup> kImmuneLifePopup("ImmuneLifePopup", [](auto& f) {
  f.template Base<Panel>();
  f("okButton", &ImmuneLifePopup::okButton);
});
}  // namespace

// ---------------------------------------------------------------- NormalLifeShower

void NormalLifeShower::OnEnable() {
  // Drawn at once, so the row is right before the first tick arrives, or when no countdown is
  // running and none comes.
  UpdateUI();
  CountDownManager::Instance()->AssignCount(
      CountDownKey::Count_Down_Immune, CountDownManager::TickListener(this, &NormalLifeShower::OnTick),
      CountDownManager::CompleteListener(this, &NormalLifeShower::OnCountdownComplete));
}

void NormalLifeShower::OnDisable() {
  // During shutdown the manager may already be gone, and then there is nothing to unregister from.
  if (!CountDownManager::Initialized()) return;
  // The listeners are built anew from the same object and methods as in OnEnable; the two pairs
  // must stay the same for the removal to match.
  CountDownManager::Instance()->UnAssignCount(
      CountDownKey::Count_Down_Immune, CountDownManager::TickListener(this, &NormalLifeShower::OnTick),
      CountDownManager::CompleteListener(this, &NormalLifeShower::OnCountdownComplete));
}

void NormalLifeShower::UpdateUI() {
  int64_t s = CountDownManager::Instance()->TimeImmune();
  if (s > 0) {
    // The countdown takes the hearts' place while the immunity runs.
    ShowMain(false);
    return;
  }
  ShowMain(true);
  int heart = SaverData::Heart();
  // With 3 hearts and 5 slots, slots 0 to 2 get the full heart and slots 3 and 4 do not. A count
  // above the number of slots just fills the row.
  for (size_t i = 0; i < hearts.size(); ++i)
    if (engine::Image* slot = hearts[i].get()) slot->overrideSprite = static_cast<int>(i) < heart ? remainHeart : "";
}

void NormalLifeShower::ShowMain(bool isNormal) {
  if (engine::SceneObject* o = normal.get()) o->SetActive(isNormal);
  if (engine::SceneObject* o = immune.get()) o->SetActive(!isNormal);
}

void NormalLifeShower::OnTick(float seconds) {
  if (engine::Text* t = textCountDown.get()) {
    if (seconds >= 0) {
      // Fractions are cut off: 125.9 becomes 125, which is 2 minutes and 5 seconds and reads
      // 02:05.
      auto total = static_cast<int64_t>(seconds);
      t->text = Zeph::Format(CountDownFormat, (total / 60) % 60, total % 60);
    } else {
      t->text.clear();
    }
  }
  UpdateUI();
}

void NormalLifeShower::OnCountdownComplete() { UpdateUI(); }

void NormalLifeShower::OnApplicationPause(bool paused) {
  if (paused) return;
  engine::Ref<NormalLifeShower> self(this);
  // Redraws shortly after the game resumes, not in the pause callback itself. The row may be
  // destroyed during the wait, hence the Ref.
  engine::Tween::DelayedCall(0.2f, [self] {
    if (NormalLifeShower* row = self.get()) row->UpdateUI();
  }, true);
}

// ---------------------------------------------------------------- ImmuneLifePopup

void ImmuneLifePopup::Awake() {
  if (RippleButton* b = okButton.get()) b->onClick.AddListener(this, &ImmuneLifePopup::OnButtonDongYClick);
}

void ImmuneLifePopup::OnDestroy() {
  if (RippleButton* b = okButton.get()) b->onClick.RemoveListener(this, &ImmuneLifePopup::OnButtonDongYClick);
}

void ImmuneLifePopup::Show(const std::any& data, bool isDuplicated) {
  Panel::Show(data, isDuplicated);
  // Showing the popup again during its growth would otherwise leave two tweens driving one scale.
  grow_.Kill();
  transform().set_localScale({0, 0, 0});
  grow_ = engine::Tween::Scale(&transform(), 1.0f, GrowTime);
}

void ImmuneLifePopup::OnButtonDongYClick() {
  // The duration is stored before the countdown starts, so the start can already read the new
  // value.
  SaverData::set_TimeImmune(Constants::TimeImmuneHeart);
  CountDownManager::Instance()->HeartImmuneCountDown(true);
  Hide({});
}
