// The device the game believes it runs on: screen, frame rate, vibration, links,
// network reachability and the application's own identity. Everything is local and
// settable, and goes back to the defaults with the runtime.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

// A screen to pretend to be. Safe areas are in pixels from the bottom-left corner,
// as Screen gives them; width 0 means the whole screen.
struct DeviceProfile {
  std::string name;
  int width = 1080;
  int height = 1920;
  float dpi = 420;
  Rect safeArea{};

  static DeviceProfile Phone();       // 1080 × 1920 at 420 dpi (5.2 in), no notch
  static DeviceProfile NotchPhone();  // 1125 × 2436 at 458 dpi, notch and home bar outside the safe area
  static DeviceProfile Tablet();      // 1536 × 2048 at 264 dpi (9.7 in)
};

class Device {
 public:
  // Screen (through engine::Screen).
  static void ApplyProfile(const DeviceProfile& profile);
  static void SetScreen(int width, int height, float dpi);
  static void SetSafeArea(Rect area);
  static int screenWidth();
  static int screenHeight();
  static float dpi();
  static Rect safeArea();

  // Frames per second the game asks for (the runtime's target).
  static int targetFrameRate();
  static void SetTargetFrameRate(int fps);

  // One vibration pulse: logged and counted, nothing shakes.
  static void Vibrate();
  static int vibrateCount();

  // Logged and remembered; nothing is ever opened or run.
  static void OpenURL(const std::string& url);
  static const std::vector<std::string>& openedUrls();

  // Reachable over the local network by default.
  static NetworkReachability internetReachability();
  static void SetInternetReachability(NetworkReachability reachability);
  static bool networkReachable() { return internetReachability() != NetworkReachability::NotReachable; }

  // The application's identity: "com.pinworks.game", "1.0.0" and "Pinworks" unless set.
  static const std::string& identifier();
  static const std::string& version();
  static const std::string& productName();
  static void SetIdentifier(const std::string& id);
  static void SetVersion(const std::string& version);
  static void SetProductName(const std::string& name);
};

}  // namespace engine
