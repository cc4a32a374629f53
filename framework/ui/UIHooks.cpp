/*
 * Keeps one shared set of hooks and lets the UI call them without checking whether the game has
 * filled them in. Each static wrapper tests its function first and falls back to a default when it
 * is empty.
 */
#include "framework/ui/UIHooks.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Screen.h"

namespace Zeph {

UIHooks& UIHooks::Get() {
  static UIHooks hooks;
  return hooks;
}

void UIHooks::Reset() { Get() = UIHooks{}; }

bool UIHooks::InputLocked() {
  auto& h = Get();
  return h.isInputLocked ? h.isInputLocked() : false;
}

void UIHooks::PlayClickSound(const std::shared_ptr<engine::AudioClip>& clip) {
  auto& h = Get();
  if (h.playClickSound) h.playClickSound(clip);
}

bool UIHooks::IsTablet() {
  auto& h = Get();
  return h.isTablet ? h.isTablet() : DefaultIsTablet();
}

void UIHooks::HideNotifyPopup(UIPanelsBase& stack) {
  auto& h = Get();
  if (h.hideNotifyPopup) h.hideNotifyPopup(stack);
}

const std::string& UIHooks::MatActive(bool isActive) {
  auto& h = Get();
  return isActive ? h.activeMaterial : h.greyMaterial;
}

bool UIHooks::DefaultIsTablet() {
  float w = static_cast<float>(engine::Screen::width());
  float h = static_cast<float>(engine::Screen::height());
  float dpi = engine::Screen::dpi();
  // Without a usable size or density the diagonal can't be worked out, so the screen counts as no
  // tablet.
  if (w <= 0 || h <= 0 || dpi <= 0) return false;
  float ratio = std::max(w, h) / std::min(w, h);
  float diagonal = std::sqrt((w / dpi) * (w / dpi) + (h / dpi) * (h / dpi));
  // 1536 by 2048 at 264 dpi gives a ratio of 1.33 and a diagonal of about 9.7 inches, so it
  // passes; 1080 by 1920 fails on its ratio of 1.78.
  return ratio < 1.5f && diagonal > 6.5f;
}

}  // namespace Zeph
