// What the shared UI asks of the game it runs in: the input lock, the click sound,
// the tablet test, the active and grey materials and the message popup. The game
// fills these at start-up; until then each has a harmless default.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace engine {
class AudioClip;
}

class UIPanelsBase;

namespace Zeph {

struct UIHooks {
  // While true the ripple and change buttons ignore clicks. Default: never locked.
  std::function<bool()> isInputLocked;
  // A button's click sound: its own clip, or the standard click when the clip is null.
  // Default: silent.
  std::function<void(const std::shared_ptr<engine::AudioClip>& clip)> playClickSound;
  // Whether the screen is a tablet's. Default: DefaultIsTablet().
  std::function<bool()> isTablet;
  // Hides the message popup of this panel stack; every show of a panel runs it first.
  // Default: nothing (there is no message popup).
  std::function<void(UIPanelsBase& stack)> hideNotifyPopup;
  // Material names of images on an active control and on a locked one.
  std::string activeMaterial;  // "" is the plain UI material
  std::string greyMaterial = "GrayScale";

  static UIHooks& Get();
  // Back to the defaults (tests).
  static void Reset();

  static bool InputLocked();
  static void PlayClickSound(const std::shared_ptr<engine::AudioClip>& clip);
  static bool IsTablet();
  static void HideNotifyPopup(UIPanelsBase& stack);
  static const std::string& MatActive(bool isActive);

  // A squarish screen (longer side / shorter side below 1.5) larger than 6.5 inches across.
  static bool DefaultIsTablet();
};

}  // namespace Zeph
