// Fixed answers about this build.
#pragma once

namespace Zeph::Common {

struct Build {
  static constexpr bool IsEditor = false;
  static constexpr bool IsDebug = false;
  static constexpr bool IsRelease = true;
  static constexpr bool IsAdsEnable = true;
  static constexpr bool IsAnalyticsEnable = true;  // the analytics service is built in
};

}  // namespace Zeph::Common
