// Network reachability: whether the device has a network at all (not whether
// the internet answers).
#pragma once

#include <functional>

namespace Zeph {

class Networks {
 public:
  // True unless no network interface other than loopback is up.
  static bool IsInternetAvaiable();
  // Replaces the platform probe (tests, the offline simulation); null restores it.
  static void SetReachabilityProbe(std::function<bool()> probe);
};

}  // namespace Zeph
