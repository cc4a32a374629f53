/*
 * Turns pointer presses into clicks and shows the button's state. A press starts the shrink
 * routine; the release calls the virtual InvokeOnClick, which in ButtonExplorer also plays a
 * sound, and then restores the scale. The pointerDown flag ties the two halves together, and
 * invoked limits an invokeOnce button to one click until it is re-armed. Start must have stored
 * originScale before a press, since both the shrink and the restore work from it.
 */
#include "framework/ui/ButtonBase.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "framework/ui/PressScale.h"
#include "framework/ui/UIHooks.h"

namespace {
engine::ComponentType<ButtonBase> kButtonBase("ButtonBase", [](auto& f) {
  f("clickScale", &ButtonBase::clickScale);
  f("invokeOnce", &ButtonBase::invokeOnce);
  f("interactable", &ButtonBase::interactable);
});
engine::ComponentType<ButtonExplorer> kButtonExplorer("ButtonExplorer", [](auto& f) {
  f.template Base<ButtonBase>();
  f("titleText", &ButtonExplorer::titleText);
  f("mainBg", &ButtonExplorer::mainBg);
  f("mainIcon", &ButtonExplorer::mainIcon);
  f("notifyIcon", &ButtonExplorer::notifyIcon);
  f("soundClickEnable", &ButtonExplorer::soundClickEnable);
  f("clickSoundEffect", &ButtonExplorer::clickSoundEffect);
  f("disableType", &ButtonExplorer::disableType);
  f("disableMask", &ButtonExplorer::disableMask);
  f("disableColor", &ButtonExplorer::disableColor);
});
}  // namespace

void ButtonBase::Start() { originScale = transform().localScale(); }

// Each enable re-arms an invokeOnce button, just as ResetInvokeState does.
void ButtonBase::OnEnable() { invoked = false; }

void ButtonBase::OnDisable() {
  // Switched off under the finger: the release will never come, so don't stay pressed.
  if (!pointerDown) return;
  pointerDown = false;
  transform().set_localScale(originScale);
}

void ButtonBase::OnPointerDown(engine::PointerEventData& /*eventData*/) {
  pointerDown = true;
  // The press is recorded even while disabled, so a button enabled before the finger lifts still
  // fires on release.
  if (!interactable) return;
  // A shrink still running from an earlier press would otherwise compete with the new one for the
  // scale.
  StopRoutine(Zeph::Private::kStartClick);
  StartRoutine(Zeph::Private::PressScale(&transform(), originScale, clickScale, ZoomInTime),
               Zeph::Private::kStartClick);
}

void ButtonBase::OnPointerUp(engine::PointerEventData& /*eventData*/) {
  if (!pointerDown) return;
  if (interactable && (!invokeOnce || !invoked)) {
    // Set before the handlers run, so a handler that calls ResetInvokeState re-arms the button and
    // isn't overwritten afterwards.
    invoked = true;
    InvokeOnClick();
  }
  pointerDown = false;
  StopRoutine(Zeph::Private::kStartClick);
  // Runs even if the button was disabled during the press: the click is skipped, but the size
  // still comes back.
  transform().set_localScale(originScale);
}

void ButtonBase::SetState(bool enable) { interactable = enable; }

void ButtonBase::InvokeOnClick() { onClick.Invoke(); }

void ButtonBase::AddListener(engine::Delegate<> action, bool resetAll) {
  // Removing an equal action first keeps a repeated call from making the handler run twice per
  // click.
  if (resetAll) onClick.RemoveAllListeners();
  else onClick.RemoveListener(action);
  onClick.AddListener(std::move(action));
}

void ButtonExplorer::Awake() {
  // References already set are kept; the search only fills empty ones.
  if (!titleText) titleText = GetComponentInChildren<engine::Text>(true);
  if (!mainBg) {
    engine::Image* own = GetComponent<engine::Image>();
    mainBg = own ? own : GetComponentInChildren<engine::Image>(true);
  }
}

void ButtonExplorer::SetState(bool enable) {
  ButtonBase::SetState(enable);
  switch (disableType) {
    case DisableType::NONE:
      break;
    case DisableType::COLOR:
      // Enabling paints background and icon white, replacing any tint set earlier through
      // SetColor.
      SetColor(enable ? engine::Color::white() : disableColor);
      break;
    case DisableType::MASK:
      if (enable) {
        if (disableMask) disableMask->SetActive(false);
      } else if (disableMask) {
        disableMask->SetActive(true);
      } else {
        engine::Log::Info("[ButtonExplorer] Set up <color = red>disableMask</color> first, plz!");
      }
      break;
  }
}

void ButtonExplorer::InvokeOnClick() {
  onClick.Invoke();
  // Played after the handlers, so a change they make to the sound settings applies to this click.
  if (soundClickEnable) Zeph::UIHooks::PlayClickSound(clickSoundEffect);
}

void ButtonExplorer::SetColor(engine::Color color) {
  if (mainBg) mainBg->color = color;
  if (mainIcon) mainIcon->color = color;
}

void ButtonExplorer::SetTitle(const std::string& text) {
  if (titleText) titleText->text = text;
}

void ButtonExplorer::SetBackgroundSprite(const std::string& sprite) {
  if (mainBg) mainBg->sprite = sprite;
}

void ButtonExplorer::SetIconSprite(const std::string& sprite) {
  if (mainIcon) mainIcon->sprite = sprite;
}

void ButtonExplorer::SetNoti(bool show, const std::string& notiTitle) {
  engine::SceneObject* badge = notifyIcon.get();
  if (!badge) {
    engine::Log::Info("[ButtonExplorer] Set up <color = red>notifyIcon</color> first, plz!");
    return;
  }
  badge->SetActive(show);
  // An empty title leaves the badge's old text in place, so SetNoti(true) can show it again
  // unchanged.
  if (notiTitle.empty()) return;
  if (auto* label = badge->GetComponentInChildren<engine::Text>(true)) label->text = notiTitle;
}
