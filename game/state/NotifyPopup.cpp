/*
 * Plays a toast as a chain of tweens: ShowNotification raises the body and fades it in, a delayed
 * call holds it, Fall moves it on and fades it out, and Finish hides the panel. The flag isShowing
 * guards the chain from a second start, and StopToast is the one place that clears it, whether the
 * toast ended by itself or the panel was disabled. A full run lasts 0.3 + 0.5 + 0.3 = 1.1 s.
 */
#include "game/state/NotifyPopup.h"

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/Ease.h"

namespace {
engine::ComponentType<NotifyPopup> kNotifyPopup("NotifyPopup", [](auto& f) {
  f.template Base<Panel>();
  f("notifyText", &NotifyPopup::notifyText);
  f("content", &NotifyPopup::content);
});
}  // namespace

std::string NotifyPopup::TextOf(NotifyType notifyType) {
  switch (notifyType) {
    case NotifyType::Internet: return "INTERNET CONECTION LOST, PLEASE CHECK IT OUT AND TRY AGAIN!";
    case NotifyType::EnoughGold: return "NOT ENOUGH GOLD!";
    case NotifyType::Unlocked: return "UNLOCKED!";
    // Despite its name this value announces that no rewarded advertisement is ready.
    case NotifyType::HasRewardVideo: return "THE AD IS NOT READY YET!";
    case NotifyType::UnlockHome: return "COMPLETE LEVEL 5 TO UNLOCK!";
    case NotifyType::CoolDown: return "ON COOLDOWN";
    case NotifyType::Equiped: return "EQUIPPED";
  }
  return "UNLOCKED!";
}

void NotifyPopup::Awake() {
  // Taken once, before any toast has moved the body. Both tweens measure from this point, so
  // offsets do not add up from toast to toast.
  if (engine::SceneObject* body = content.get()) startPosNotify = body->transform().position();
  else engine::Log::Warning("[NotifyPopup] " + gameObject().name() + " has no content");
}

engine::CanvasGroup* NotifyPopup::Group() const {
  engine::SceneObject* body = content.get();
  return body ? body->GetComponent<engine::CanvasGroup>() : nullptr;
}

void NotifyPopup::ShowNotification(NotifyType notifyType) {
  if (isShowing) return;
  engine::SceneObject* body = content.get();
  if (!body) {
    engine::Log::Warning("[NotifyPopup] No content to show \"" + TextOf(notifyType) + "\" in");
    return;
  }
  // The tween handles are about to be reused; a leftover tween would go on driving the same body.
  tweenFade.Kill();
  tweenMove.Kill();
  tweenHold_.Kill();
  if (engine::Text* text = notifyText.get()) text->text = TextOf(notifyType);
  isShowing = true;
  engine::CanvasGroup* group = Group();
  // The fade reads its start value from the group, so alpha must be 0 before the tween is made. A
  // body without a canvas group still moves, only without fading.
  if (group) group->alpha = 0;
  body->SetActive(true);

  if (group) {
    tweenFade = engine::Tween::To(group, [group] { return group->alpha; }, [group](float a) { group->alpha = a; }, 1.0f,
                                  RiseTime)
                    .SetEase(engine::Ease::Linear)
                    .SetLink(this);
  }
  tweenMove = engine::Tween::Move(&body->transform(), startPosNotify + engine::Vec3{0, RiseHeight, 0}, RiseTime)
                  .SetEase(engine::Ease::Linear)
                  .SetLink(this)
                  .OnComplete([this] {
                    // Started from the move's end, so the hold counts from the moment the text has
                    // fully risen.
                    tweenHold_ = engine::Tween::DelayedCall(HoldTime, [this] { Fall(); }, true).SetLink(this);
                  });
}

void NotifyPopup::Fall() {
  engine::SceneObject* body = content.get();
  if (!body) return;
  if (engine::CanvasGroup* group = Group()) {
    tweenFade = engine::Tween::To(group, [group] { return group->alpha; }, [group](float a) { group->alpha = a; }, 0.0f,
                                  FallTime)
                    .SetEase(engine::Ease::Linear)
                    .SetLink(this);
  }
  // The target is 200 above the resting point, not below it: the body is already at +100 and keeps
  // rising by another 100.
  tweenMove = engine::Tween::Move(&body->transform(), startPosNotify + engine::Vec3{0, FallHeight, 0}, FallTime)
                  .SetEase(engine::Ease::Linear)
                  .SetUpdate(true)
                  .SetLink(this)
                  .OnComplete([this] { Finish(); });
}

void NotifyPopup::Finish() {
  // Clears the state before hiding; if Hide disables the panel, OnDisable runs StopToast again and
  // finds nothing left to change.
  StopToast();
  Hide({});
}

void NotifyPopup::StopToast() {
  tweenFade.Kill();
  tweenMove.Kill();
  tweenHold_.Kill();
  if (engine::SceneObject* body = content.get()) {
    body->SetActive(false);
    body->transform().set_position(startPosNotify);
  }
  isShowing = false;
}

// Deactivated by its own end, by Hide, or by the panel stack before any show.
void NotifyPopup::OnDisable() { StopToast(); }

void NotifyPopup::OnApplicationPause(bool paused) {
  if (paused) return;
  // Hides the body only. The tweens and isShowing are left alone; clearing them remains
  // StopToast's work.
  if (engine::SceneObject* body = content.get()) body->SetActive(false);
}
