// Where the advertisement units get their identifiers: the configuration record shipped
// enciphered with the game and cached in the secure preferences, the designer asset that
// switches to the network's test identifiers, and the test identifiers themselves.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/core/Registry.h"

namespace Zeph::API::Ads {

// The configuration record, as JSON with the field names as keys.
class AdsConfig {
 public:
  struct GameInfo {
    std::string type;
    std::string name;
    std::string package;
    std::string version_name;
    std::string version_code;
    std::string tracking_id;
    std::string onesignal_code;
    std::string facebook_name;
    std::string facebook_app_id;
    std::string developer;
    static void Reflect(engine::Fields<GameInfo>& f);
  };

  struct AdmobInfo {
    std::string banner;
    std::string admob_id;
    std::string interstitial;
    std::string video;

    AdmobInfo() = default;
    AdmobInfo(std::string admobId, std::string bannerId, std::string interstitialId, std::string videoId)
        : banner(std::move(bannerId)),
          admob_id(std::move(admobId)),
          interstitial(std::move(interstitialId)),
          video(std::move(videoId)) {}
    bool operator==(const AdmobInfo&) const = default;
    static void Reflect(engine::Fields<AdmobInfo>& f);
  };

  struct BackupInfo {
    std::string startapp;
    std::string engine_ads;  // the engine maker's own network; never read
    static void Reflect(engine::Fields<BackupInfo>& f);
  };

  struct ControlInfo {
    std::string interstitial;
    std::string video;
    static void Reflect(engine::Fields<ControlInfo>& f);
  };

  struct ShowInfo {
    int x1 = 0, x2 = 0, x3 = 0, x4 = 0, x5 = 0;
    static void Reflect(engine::Fields<ShowInfo>& f);
  };

  struct AdsInfo {
    AdmobInfo admob;
    BackupInfo backup;
    ControlInfo control;
    ShowInfo show;
    static void Reflect(engine::Fields<AdsInfo>& f);
  };

  struct ApiInfo {
    GameInfo info;
    AdsInfo ads;
    static void Reflect(engine::Fields<ApiInfo>& f);

    // None (and the reason in `why`) when the text is not a JSON object.
    static std::optional<ApiInfo> FromJson(const std::string& text, std::string* why = nullptr);
    std::string ToJson() const;
  };
};

// The designer asset "ZephAdsConfig".
class ZephAdsConfig {
 public:
  static constexpr const char* ResourcePath = "ZephAdsConfig";

  bool enableAndroid = false;
  std::string androidApiLink;
  bool enableIos = false;
  std::string iosApiLink;
  std::string testDeviceId;  // registered as a test device in every ad request
  bool useBannerTop = false;
  bool useBannerBottom = false;
  bool useInterstitial = false;
  bool useRewardVideo = false;
  bool enableTest = false;  // the built-in Android test identifiers replace the configuration

  // Loaded once and kept; none (framework log line) while the asset cannot be read, and
  // tried again on the next read.
  static ZephAdsConfig* Instance();
  // Forgets the loaded asset (a new asset root).
  static void Unload();
};

// Reads the configuration record. Nothing but the designer asset is held between reads.
class AdsSetting {
 public:
  static constexpr const char* PrefsKey = "ZephAds";
  static constexpr const char* AndroidConfigName = "ZephAdsAndroidConfig";
  static constexpr const char* IosConfigName = "ZephAdsIosConfig";
  // The network's test identifiers are data, kept in this settings asset.
  static constexpr const char* TestIdsPath = "ZephAdsTestIds";

  // The network's test identifiers, read once from TestIdsPath (empty when it is missing).
  struct TestIds {
    std::string AndroidAppId;
    std::string IOSAppId;
    std::string BannerAndroidAdUnitId;
    std::string BannerIOSAdUnitId;
    std::string InterstitialAndroidAdUnitId;
    std::string InterstitialIOSAdUnitId;
    std::string RewardedAndroidAdUnitId;
    std::string RewardedIOSAdUnitId;
  };
  static const TestIds& Ids();
  // Reads the test identifiers again on next use.
  static void ReloadIds();

  // The test identifiers when the designer asset asks for them, else the configuration's;
  // none when no configuration can be read at all.
  static std::optional<AdsConfig::AdmobInfo> LoadLocalAdmobInfo();
  // The cached copy, else the shipped asset. A cache that does not read is replaced by a
  // good copy of the asset.
  static std::optional<AdsConfig::ApiInfo> LoadLocalApiInfo();
  // One enciphered text asset, deciphered and read.
  static std::optional<AdsConfig::ApiInfo> LoadConfigFromResouceFolder(const std::string& fileName);
  static std::optional<AdsConfig::ApiInfo> LoadAndroidConfigFromResouceFolder();
  static std::optional<AdsConfig::ApiInfo> LoadIosConfigFromResouceFolder();

  static AdsConfig::AdmobInfo AndroidAdmobInfo();
  static AdsConfig::AdmobInfo IosAdmobInfo();

 private:
  static void SaveToLocalConfig(const AdsConfig::ApiInfo& config);
  static std::string GetConfigFileName() { return AndroidConfigName; }
};

}  // namespace Zeph::API::Ads
