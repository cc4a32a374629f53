/*
 * Shows one message at a time on a single text that outlives scene changes. Ensure finds or
 * instantiates the component, Awake records it as the current one together with the text's resting
 * height, and Show starts two routines side by side: Move raises the text and Fade makes it
 * transparent, then ends the message. Both wait in real time, so a paused game does not hold a
 * message up.
 */
#include "game/state/NotificationText.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/io/Resources.h"
#include "engine/ui/RectTransform.h"

namespace {
engine::ComponentType<NotificationText> kNotificationText("NotificationText", [](auto& f) {
  f("text", &NotificationText::text);
  f("errorColor", &NotificationText::errorColor);
  f("infoColor", &NotificationText::infoColor);
});

engine::Ref<NotificationText>& Last() {
  // Allocated once and never destroyed, so an OnDestroy that runs late in process exit still finds
  // it.
  static auto* last = new engine::Ref<NotificationText>();
  return *last;
}
}  // namespace

NotificationText* NotificationText::Instance() { return Last().get(); }

NotificationText* NotificationText::Ensure() {
  if (NotificationText* n = Instance()) return n;
  engine::SceneObject* o = engine::Resources::Instantiate(TemplatePath);
  if (!o) {
    engine::Log::Error(std::string("The message template ") + TemplatePath + " is missing");
    return nullptr;
  }
  NotificationText* n = o->GetComponentInChildren<NotificationText>();
  if (!n) engine::Log::Error(std::string("The message template ") + TemplatePath + " has no NotificationText");
  return n;
}

engine::RectTransform* NotificationText::TextRect() const {
  engine::Text* t = text.get();
  return t ? t->gameObject().GetComponent<engine::RectTransform>() : nullptr;
}

void NotificationText::Awake() {
  Last() = this;
  gameObject().DontDestroyOnLoad();
  engine::Text* t = text.get();
  if (!t) {
    engine::Log::Warning("[NotificationText] " + gameObject().name() + " has no text");
    return;
  }
  // Refers to the same text, not to a second one; being set tells Show to tint the outline and
  // leave the face colour alone.
  if (t->outlineWidth > 0) textOutline = t;
  if (engine::RectTransform* r = TextRect()) textPosYOrigin = r->anchoredPosition().y;
}

void NotificationText::OnDestroy() {
  // A newer instance may have taken the place already; only the current one clears it.
  if (Last().get() == this) Last() = nullptr;
}

void NotificationText::Show(const std::string& title, NoticeType type) {
  engine::Text* t = text.get();
  if (!t) return;
  // Stops the routines of the message still on screen; otherwise two pairs would move and fade the
  // same text.
  if (t->gameObject().activeSelf()) Hide();
  t->text = title;
  t->gameObject().SetActive(true);
  if (engine::Text* outline = textOutline.get()) {
    outline->outlineColor = type == NoticeType::Info ? infoColor : errorColor;
  } else {
    t->color = type == NoticeType::Info ? engine::Color::green() : engine::Color::white();
  }
  StartRoutine(Move(), "Move");
  StartRoutine(Fade(), "Fade");
}

void NotificationText::Hide() {
  engine::Text* t = text.get();
  if (!t || !t->gameObject().activeSelf()) return;
  StopAllRoutines();
  t->gameObject().SetActive(false);
}

engine::Routine NotificationText::Move() {
  if (engine::RectTransform* r = TextRect()) r->set_anchoredPosition({0, textPosYOrigin});
  co_await engine::WaitSecondsRealtime{MoveDelay};
  float elapsed = 0;
  while (elapsed < MoveTime) {
    co_await engine::NextFrame{};
    // Capped so that a long frame cannot carry the text past its full height. Halfway, at 0.4 of
    // 0.8 s, it stands 50 * 0.4 / 0.8 = 25 above its origin.
    elapsed = std::min(MoveTime, elapsed + engine::Time::unscaledDeltaTime());
    if (engine::RectTransform* r = TextRect())
      r->set_anchoredPosition({0, textPosYOrigin + MoveHeight * elapsed / MoveTime});
  }
}

engine::Routine NotificationText::Fade() {
  auto alpha = [this](float a) {
    if (engine::Text* t = text.get()) t->color.a = a;
  };
  alpha(1);
  // 0.8 s opaque plus 0.2 s of fading ends at about the same moment as Move's 0.2 + 0.8 s.
  co_await engine::WaitSecondsRealtime{FadeDelay};
  float elapsed = 0;
  while (elapsed < FadeTime) {
    co_await engine::NextFrame{};
    elapsed = std::min(FadeTime, elapsed + engine::Time::unscaledDeltaTime());
    // After 0.05 s of the 0.2 s the alpha is 1 - 0.25 = 0.75; the cap above makes the last step
    // exactly 0.
    alpha(1 - elapsed / FadeTime);
  }
  // Hide's work, without stopping this routine from inside itself.
  StopRoutine("Move");
  if (engine::Text* t = text.get()) t->gameObject().SetActive(false);
}
