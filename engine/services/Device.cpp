/*
 * Backs the static Device calls with values that can be read and set. Screen size, density and
 * safe area pass on to Screen and the frame rate to the Runtime, so no second copy is held here;
 * the rest sits in one DeviceState that the runtime owns. Vibrate and OpenURL only change that
 * state and log. SocialLogin takes its online or offline answer from the reachability kept here.
 */
#include "engine/services/Device.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"

namespace engine {
namespace {

struct DeviceState : RuntimeExtension {
  int vibrations = 0;
  std::vector<std::string> urls;
  NetworkReachability reachability = NetworkReachability::ReachableViaLocalAreaNetwork;
  std::string identifier = "com.pinworks.game";
  std::string version = "1.0.0";
  std::string productName = "Pinworks";
};

DeviceState& S() { return Runtime::Get().Extension<DeviceState>(); }

// Text from outside goes into the log on one line, without control characters.
std::string Printable(const std::string& s) {
  std::string out;
  // Unsigned, so that UTF-8 bytes from 0x80 up do not turn negative and get caught by the test for
  // values below 0x20.
  for (unsigned char c : s) out += (c < 0x20 || c == 0x7f) ? '?' : static_cast<char>(c);
  return out.size() > 512 ? out.substr(0, 512) + "…" : out;
}

}  // namespace

DeviceProfile DeviceProfile::Phone() { return {"phone", 1080, 1920, 420, {}}; }
// Counted from the bottom edge: 102 pixels for the home bar, then 2202 usable ones, which leaves
// 2436 - 102 - 2202 = 132 for the notch.
DeviceProfile DeviceProfile::NotchPhone() { return {"notch phone", 1125, 2436, 458, {0, 102, 1125, 2202}}; }
DeviceProfile DeviceProfile::Tablet() { return {"tablet", 1536, 2048, 264, {}}; }

void Device::ApplyProfile(const DeviceProfile& p) {
  SetScreen(p.width, p.height, p.dpi);
  SetSafeArea(p.safeArea);
}

void Device::SetScreen(int width, int height, float dpi) {
  if (width < 1 || height < 1) Log::Warning("Screen size must be positive; keeping at least one pixel");
  Screen::SetSize(width, height);
  // The negated form also catches NaN, for which dpi <= 0 would be false.
  if (!(dpi > 0)) Log::Warning("Screen dpi must be positive; using 160");
  Screen::SetDpi(dpi > 0 ? dpi : 160.0f);
}

void Device::SetSafeArea(Rect area) { Screen::SetSafeArea(area); }
int Device::screenWidth() { return Screen::width(); }
int Device::screenHeight() { return Screen::height(); }
float Device::dpi() { return Screen::dpi(); }
Rect Device::safeArea() { return Screen::safeArea(); }

int Device::targetFrameRate() { return Runtime::Get().targetFrameRate; }
void Device::SetTargetFrameRate(int fps) { Runtime::Get().targetFrameRate = fps; }

void Device::Vibrate() {
  ++S().vibrations;
  Log::Info("Vibrate");
}

int Device::vibrateCount() { return S().vibrations; }

void Device::OpenURL(const std::string& url) {
  if (url.empty()) {
    Log::Warning("OpenURL was given an empty address");
    return;
  }
  // Stored as given, repeats included; only the copy for the log goes through Printable.
  S().urls.push_back(url);
  Log::Info("OpenURL (not opened on this platform): " + Printable(url));
}

const std::vector<std::string>& Device::openedUrls() { return S().urls; }

NetworkReachability Device::internetReachability() { return S().reachability; }
void Device::SetInternetReachability(NetworkReachability r) { S().reachability = r; }

const std::string& Device::identifier() { return S().identifier; }
const std::string& Device::version() { return S().version; }
const std::string& Device::productName() { return S().productName; }
void Device::SetIdentifier(const std::string& id) { S().identifier = id; }
void Device::SetVersion(const std::string& v) { S().version = v; }
void Device::SetProductName(const std::string& n) { S().productName = n; }

}  // namespace engine
