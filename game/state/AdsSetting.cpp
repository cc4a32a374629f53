/*
 * Supplies the identifiers for the advertisement units. LoadLocalAdmobInfo takes the test
 * identifiers if the designer asset asks for them, and otherwise reads the configuration record
 * from the secure preferences, falling back to the enciphered text asset and caching what that
 * yields. Read failures are logged and come back as an empty optional or null, so callers have to
 * test the result. The designer asset and the test identifiers are held in two static slots that
 * share one lock, and Unload and ReloadIds empty them.
 */
#include "game/state/AdsSetting.h"

#include <exception>
#include <mutex>

#include "engine/core/JsonGuard.h"
#include "engine/core/Log.h"
#include "engine/io/Crypto.h"
#include "engine/io/Resources.h"
#include "framework/Encryption.h"
#include "framework/Format.h"
#include "framework/Logs.h"
#include "framework/SecurePlayerPrefs.h"

namespace Zeph::API::Ads {

// ---------------------------------------------------------------- the record

void AdsConfig::GameInfo::Reflect(engine::Fields<GameInfo>& f) {
  // The strings are the JSON keys in both the shipped asset and the cached copy, so a changed key
  // has to change in both.
  f("type", &GameInfo::type);
  f("name", &GameInfo::name);
  f("package", &GameInfo::package);
  f("version_name", &GameInfo::version_name);
  f("version_code", &GameInfo::version_code);
  f("tracking_id", &GameInfo::tracking_id);
  f("onesignal_code", &GameInfo::onesignal_code);
  f("facebook_name", &GameInfo::facebook_name);
  f("facebook_app_id", &GameInfo::facebook_app_id);
  f("developer", &GameInfo::developer);
}

void AdsConfig::AdmobInfo::Reflect(engine::Fields<AdmobInfo>& f) {
  f("banner", &AdmobInfo::banner);
  f("admob_id", &AdmobInfo::admob_id);
  f("interstitial", &AdmobInfo::interstitial);
  f("video", &AdmobInfo::video);
}

void AdsConfig::BackupInfo::Reflect(engine::Fields<BackupInfo>& f) {
  f("startapp", &BackupInfo::startapp);
  f("engine_ads", &BackupInfo::engine_ads);
}

void AdsConfig::ControlInfo::Reflect(engine::Fields<ControlInfo>& f) {
  f("interstitial", &ControlInfo::interstitial);
  f("video", &ControlInfo::video);
}

void AdsConfig::ShowInfo::Reflect(engine::Fields<ShowInfo>& f) {
  f("x1", &ShowInfo::x1);
  f("x2", &ShowInfo::x2);
  f("x3", &ShowInfo::x3);
  f("x4", &ShowInfo::x4);
  f("x5", &ShowInfo::x5);
}

void AdsConfig::AdsInfo::Reflect(engine::Fields<AdsInfo>& f) {
  f("admob", &AdsInfo::admob);
  f("backup", &AdsInfo::backup);
  f("control", &AdsInfo::control);
  f("show", &AdsInfo::show);
}

void AdsConfig::ApiInfo::Reflect(engine::Fields<ApiInfo>& f) {
  f("info", &ApiInfo::info);
  f("ads", &ApiInfo::ads);
}

std::optional<AdsConfig::ApiInfo> AdsConfig::ApiInfo::FromJson(const std::string& text, std::string* why) {
  // Depth is checked on the raw text, before the parser builds a tree from it.
  if (engine::JsonTooDeep(text)) {
    if (why) *why = engine::JsonTooDeepMessage();
    return std::nullopt;
  }
  // With exceptions turned off, bad text comes back as a discarded value. So an unclosed brace is
  // reported as not valid JSON, while a list such as [1] parses and is refused as not an object.
  engine::json j = engine::json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    if (why) *why = j.is_discarded() ? "not valid JSON" : "not a JSON object";
    return std::nullopt;
  }
  ApiInfo info;
  engine::ReadContext ctx;
  ctx.where = "ApiInfo";
  engine::FieldCodec<ApiInfo>::Read(j, info, ctx);
  return info;
}

std::string AdsConfig::ApiInfo::ToJson() const {
  engine::WriteContext ctx;
  // Uses the same field list as FromJson, so a cached record reads back through the same keys.
  return engine::FieldCodec<ApiInfo>::Write(*this, ctx).dump();
}

// ---------------------------------------------------------------- designer asset

namespace {

engine::DataType<ZephAdsConfig> kZephAdsConfig("ZephAdsConfig", [](auto& f) {
  f("enableAndroid", &ZephAdsConfig::enableAndroid);
  f("androidApiLink", &ZephAdsConfig::androidApiLink);
  f("enableIos", &ZephAdsConfig::enableIos);
  f("iosApiLink", &ZephAdsConfig::iosApiLink);
  f("testDeviceId", &ZephAdsConfig::testDeviceId);
  f("useBannerTop", &ZephAdsConfig::useBannerTop);
  f("useBannerBottom", &ZephAdsConfig::useBannerBottom);
  f("useInterstitial", &ZephAdsConfig::useInterstitial);
  f("useRewardVideo", &ZephAdsConfig::useRewardVideo);
  f("enableTest", &ZephAdsConfig::enableTest);
});

engine::DataType<AdsSetting::TestIds> kTestIds("ZephAdsTestIds", [](auto& f) {
  using T = AdsSetting::TestIds;
  f("AndroidAppId", &T::AndroidAppId);
  f("IOSAppId", &T::IOSAppId);
  f("BannerAndroidAdUnitId", &T::BannerAndroidAdUnitId);
  f("BannerIOSAdUnitId", &T::BannerIOSAdUnitId);
  f("InterstitialAndroidAdUnitId", &T::InterstitialAndroidAdUnitId);
  f("InterstitialIOSAdUnitId", &T::InterstitialIOSAdUnitId);
  f("RewardedAndroidAdUnitId", &T::RewardedAndroidAdUnitId);
  f("RewardedIOSAdUnitId", &T::RewardedIOSAdUnitId);
});

// One lock guards both slots below. It is not recursive, so code that holds it must not call
// Instance, Ids, Unload or ReloadIds.
std::mutex& AssetLock() {
  static std::mutex m;
  return m;
}
std::shared_ptr<ZephAdsConfig>& LoadedConfig() {
  // Allocated and never deleted, so the slot stays usable while other statics are destroyed at
  // exit.
  static auto* config = new std::shared_ptr<ZephAdsConfig>();
  return *config;
}
std::shared_ptr<AdsSetting::TestIds>& LoadedIds() {
  static auto* ids = new std::shared_ptr<AdsSetting::TestIds>();
  return *ids;
}

std::string Trimmed(const std::string& s) {
  size_t a = s.find_first_not_of(" \t\r\n");
  // Empty or blank text has no first character to keep; passing npos on to substr would throw.
  if (a == std::string::npos) return {};
  size_t b = s.find_last_not_of(" \t\r\n");
  // For two spaces, QUJD and a line break, a is 2 and b is 5, which keeps 4 characters.
  return s.substr(a, b - a + 1);
}

}  // namespace

ZephAdsConfig* ZephAdsConfig::Instance() {
  std::lock_guard lock(AssetLock());
  auto& loaded = LoadedConfig();
  if (loaded) return loaded.get();
  std::shared_ptr<ZephAdsConfig> asset;
  if (engine::Resources::Exists(ResourcePath)) asset = engine::Resources::LoadData<ZephAdsConfig>(ResourcePath);
  if (!asset) {
    Logs::Log(std::string("Cannot load resources path: ") + ResourcePath);
    // The slot stays empty on failure, which is what makes the next call try again.
    return nullptr;
  }
  // Keeps a copy of its own, separate from the object the resource loader returned.
  loaded = std::make_shared<ZephAdsConfig>(*asset);
  // The slot keeps ownership; the bare pointer is good until Unload, so callers should fetch it
  // anew and not store it.
  return loaded.get();
}

void ZephAdsConfig::Unload() {
  std::lock_guard lock(AssetLock());
  LoadedConfig().reset();
}

// ---------------------------------------------------------------- reader

const AdsSetting::TestIds& AdsSetting::Ids() {
  std::lock_guard lock(AssetLock());
  auto& ids = LoadedIds();
  if (!ids) {
    std::shared_ptr<TestIds> asset;
    if (engine::Resources::Exists(TestIdsPath)) asset = engine::Resources::LoadData<TestIds>(TestIdsPath);
    if (!asset) {
      engine::Log::Warning(std::string("[ADS] Cannot load the test identifiers from resources path: ") + TestIdsPath);
      // Unlike the designer asset, a missing set is remembered as empty strings: the warning comes
      // once and the asset is not tried again until ReloadIds.
      asset = std::make_shared<TestIds>();
    }
    ids = std::make_shared<TestIds>(*asset);
  }
  // The reference points into the slot and ends with ReloadIds, so callers copy what they need.
  return *ids;
}

void AdsSetting::ReloadIds() {
  std::lock_guard lock(AssetLock());
  LoadedIds().reset();
}

AdsConfig::AdmobInfo AdsSetting::AndroidAdmobInfo() {
  const TestIds& ids = Ids();
  // All four arguments are strings, so a swapped pair would still compile. The order is
  // application, banner, interstitial, video.
  return AdsConfig::AdmobInfo(ids.AndroidAppId, ids.BannerAndroidAdUnitId, ids.InterstitialAndroidAdUnitId,
                              ids.RewardedAndroidAdUnitId);
}

AdsConfig::AdmobInfo AdsSetting::IosAdmobInfo() {
  const TestIds& ids = Ids();
  return AdsConfig::AdmobInfo(ids.IOSAppId, ids.BannerIOSAdUnitId, ids.InterstitialIOSAdUnitId,
                              ids.RewardedIOSAdUnitId);
}

std::optional<AdsConfig::AdmobInfo> AdsSetting::LoadLocalAdmobInfo() {
  ZephAdsConfig* designer = ZephAdsConfig::Instance();
  // Decided before the cache is touched, so test mode works even when no configuration can be
  // read. A missing designer asset counts as test mode off.
  if (designer && designer->enableTest) return AndroidAdmobInfo();
  auto api = LoadLocalApiInfo();
  if (!api) return std::nullopt;
  return api->ads.admob;
}

std::optional<AdsConfig::ApiInfo> AdsSetting::LoadLocalApiInfo() {
  std::string cached;
  try {
    cached = Common::Data::SecurePlayerPrefs::GetString(PrefsKey, "");
  } catch (const std::exception& e) {
    // A failed read leaves the text empty, so the asset is used below just as on a first start.
    engine::Log::Error(std::string("[ADS] Cannot read the ads config from local preferences: ") + e.what());
  }
  if (cached.empty()) {
    auto info = LoadConfigFromResouceFolder(AndroidConfigName);
    // Nothing usable is cached, so the next read tries the asset again.
    if (info) SaveToLocalConfig(*info);
    return info;
  }
  std::string why;
  // The cached copy wins whenever it reads, so a changed asset has no effect while a readable
  // cache exists.
  if (auto info = AdsConfig::ApiInfo::FromJson(cached, &why)) {
    Logs::Log("[ADS] Load ads config from local preferences");
    return info;
  }
  engine::Log::Error("[ADS] Cannot load ads config from local preferences: " + why);
  auto info = LoadConfigFromResouceFolder(AndroidConfigName);
  // A cache that does not read would send every later start down this path again.
  if (info) SaveToLocalConfig(*info);
  return info;
}

// Takes the text through fixed stages: find, load, trim, check the Base64, decipher, parse. The
// first stage that fails logs its own reason and ends with none, so a log line tells which stage
// broke.
std::optional<AdsConfig::ApiInfo> AdsSetting::LoadConfigFromResouceFolder(const std::string& fileName) {
  engine::Log::Info(fileName);
  auto fail = [&](const std::string& why) -> std::optional<AdsConfig::ApiInfo> {
    Logs::LogErrorFormat("Can not load resource file {0} - {1}", fileName, why);
    return std::nullopt;
  };
  if (!engine::Resources::Exists(fileName)) return fail("the asset is missing");
  auto text = engine::Resources::LoadText(fileName);
  if (!text) return fail("the asset is not a text asset");
  // A text asset may end in a line break, which is not part of the Base64 text.
  std::string packed = Trimmed(*text);
  // The decoded bytes are discarded, as this is just a check; DecryptString gets the packed text
  // itself. It tells damaged text apart from text that does not decipher.
  if (!engine::Base64Decode(packed)) {
    Logs::Log("Invalid encrypt key, Please download again ads config");
    return std::nullopt;
  }
  auto plain = Common::Data::Encryption::DecryptString(packed);
  if (!plain) return fail("the text does not decipher under the key");
  std::string why;
  auto info = AdsConfig::ApiInfo::FromJson(*plain, &why);
  // The reasons from FromJson are worded to complete this sentence, as in "the deciphered text is
  // not a JSON object".
  if (!info) return fail("the deciphered text is " + why);
  Logs::LogFormat("Load Config from json file {0}", fileName);
  return info;
}

std::optional<AdsConfig::ApiInfo> AdsSetting::LoadAndroidConfigFromResouceFolder() {
  return LoadConfigFromResouceFolder(AndroidConfigName);
}

std::optional<AdsConfig::ApiInfo> AdsSetting::LoadIosConfigFromResouceFolder() {
  return LoadConfigFromResouceFolder(IosConfigName);
}

// Stores the record as plain JSON text, the form in which LoadLocalApiInfo reads it back.
void AdsSetting::SaveToLocalConfig(const AdsConfig::ApiInfo& config) {
  try {
    Common::Data::SecurePlayerPrefs::SetString(PrefsKey, config.ToJson());
  } catch (const std::exception& e) {
    // A failed save is only logged: the caller already has its record, and a later read can go
    // back to the asset.
    Logs::LogErrorFormat("Error when save ads config to local {0}", e.what());
  }
}

}  // namespace Zeph::API::Ads
