// The advertisement configuration: the shipped enciphered asset, its cache in the secure
// preferences, the test switch, and the game without any configuration at all.
#include <fstream>
#include <sstream>

#include "engine/io/Crypto.h"
#include "framework/Encryption.h"
#include "framework/Excutor.h"
#include "framework/SecurePlayerPrefs.h"
#include "game/state/NotifyPopup.h"
#include "tests/game/state/ServicesTest.h"

namespace {

using Zeph::API::Ads::AdsConfig;
using Zeph::API::Ads::AdsSetting;
using Zeph::Common::Data::Encryption;
using Zeph::Common::Data::SecurePlayerPrefs;

// A file that cannot be opened gives an empty string and no error, so a wrong path shows up later,
// as text that does not decipher or parse.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

class AdsConfigTest : public statetest::ServicesTest {
 protected:
  // An empty result stands for no cached configuration, which is how the tests below check that
  // nothing was stored.
  std::string Cached() { return SecurePlayerPrefs::GetString(AdsSetting::PrefsKey, ""); }

  // A temporary asset root holding the shipped designer asset and test identifiers,
  // plus the packed configuration `packed` when given.
  void AssetsWith(const std::optional<std::string>& packed) {
    CopyShipped("ZephAdsConfig");
    CopyShipped("ZephAdsTestIds");
    // The popup prefab has to come along because the temporary root replaces the shipped assets,
    // and the game without advertisements still shows its not-ready toast.
    CopyShipped("Prefabs/UI/NotifyPopup/NotifyPopup");
    // The resource is a JSON object with the enciphered text under "text", not the bare text of
    // the shipped file.
    if (packed) WriteResource(AdsSetting::AndroidConfigName, engine::json{{"text", *packed}}.dump());
    UseTempAssets();
  }
};

TEST_F(AdsConfigTest, FirstStartDeciphersTheShippedAssetAndCachesIt) {
  // The test means something only on an empty store: with a cached copy the first read would not
  // have to touch the asset.
  ASSERT_TRUE(Cached().empty());
  auto info = AdsSetting::LoadLocalApiInfo();
  ASSERT_TRUE(info);
  EXPECT_EQ(info->ads.admob.admob_id, "pinworks-app");
  EXPECT_EQ(info->ads.admob.video, "pinworks-rewarded");
  ASSERT_FALSE(Cached().empty());
  EXPECT_EQ(AdsConfig::ApiInfo::FromJson(Cached())->ads.admob, info->ads.admob);

  // The second read comes from the cache: the asset is no longer needed.
  UseTempAssets();
  auto again = AdsSetting::LoadLocalApiInfo();
  ASSERT_TRUE(again);
  EXPECT_EQ(again->ads.admob, info->ads.admob);
}

// Guards against the packed asset and its plain source drifting apart. Both sides are compared as
// parsed JSON, so spacing makes no difference, but any changed value in ApiInfo.json requires
// packing it again.
TEST_F(AdsConfigTest, ShippedAssetHoldsTheToolsConfiguration) {
  std::string packed = ReadFile(std::string(PINWORKS_ASSET_DIR) + "/Resources/ZephAdsAndroidConfig.txt");
  auto plain = Encryption::DecryptString(packed);
  ASSERT_TRUE(plain) << "the packed configuration does not decipher under the cipher's key settings";
  engine::json source = engine::json::parse(ReadFile(std::string(PINWORKS_ASSET_DIR) + "/../scripts/ads-config/ApiInfo.json"));
  EXPECT_EQ(engine::json::parse(*plain), source) << "run scripts/encipher-ads-config";
}

// With enableTest set, the identifiers come from ZephAdsTestIds. They must not reach the cache, or
// they would still be used after the switch is turned off. The log check shows that the packed
// asset was not even tried, since a failed read of it is logged with its name.
TEST_F(AdsConfigTest, TestSwitchUsesTheTestIdentifiersAndLeavesCacheAndAssetAlone) {
  CopyShipped("ZephAdsTestIds");
  WriteResource("ZephAdsConfig", R"({"enableTest": true, "testDeviceId": "dev-1"})");
  UseTempAssets();  // no packed configuration at all
  auto info = AdsSetting::LoadLocalAdmobInfo();
  ASSERT_TRUE(info);
  EXPECT_EQ(info->admob_id, "test-app-android");
  EXPECT_EQ(info->banner, "test-banner-android");
  EXPECT_EQ(info->interstitial, "test-interstitial-android");
  EXPECT_EQ(info->video, "test-rewarded-android");
  EXPECT_TRUE(Cached().empty());
  EXPECT_FALSE(log.Contains(AdsSetting::AndroidConfigName));
}

TEST_F(AdsConfigTest, CorruptCacheIsReportedAndReplacedAfterAGoodRead) {
  // SetString enciphers the text, so this entry deciphers properly and fails only as JSON. The
  // next test covers the other case, an entry that does not decipher.
  SecurePlayerPrefs::SetString(AdsSetting::PrefsKey, "{not json");
  auto info = AdsSetting::LoadLocalApiInfo();
  ASSERT_TRUE(info);
  EXPECT_EQ(info->ads.admob.interstitial, "pinworks-interstitial");
  EXPECT_TRUE(log.Contains("[ADS] Cannot load ads config from local preferences")) << log.Problems();
  ASSERT_TRUE(AdsConfig::ApiInfo::FromJson(Cached()));

  // With the log cleared and the assets gone, a silent success can come only from the cache entry
  // that the first read rewrote.
  log.Clear();
  UseTempAssets();
  ASSERT_TRUE(AdsSetting::LoadLocalApiInfo());
  EXPECT_FALSE(log.Contains("Cannot load ads config")) << log.Problems();
}

TEST_F(AdsConfigTest, ACacheThatDoesNotDecipherIsReplacedToo) {
  // Writing through the plain preferences under the derived store key goes round the cipher, which
  // leaves an entry that the secure preferences cannot decipher.
  engine::Prefs::SetString(SecurePlayerPrefs::StoreKey(AdsSetting::PrefsKey), "2garbage");
  auto info = AdsSetting::LoadLocalApiInfo();
  ASSERT_TRUE(info);
  EXPECT_EQ(info->ads.admob.admob_id, "pinworks-app");
  EXPECT_TRUE(AdsConfig::ApiInfo::FromJson(Cached()));
}

struct BadAsset {
  const char* name;
  std::optional<std::string> packed;  // none: no asset
  const char* line;                   // the line that names the cause
};

class UnreadableAssetTest : public AdsConfigTest, public ::testing::WithParamInterface<BadAsset> {};

// Nothing may be cached after a failure, as the cache is read before the asset and would hide a
// repaired one at the next start.
TEST_P(UnreadableAssetTest, GivesNoConfigurationAndCachesNothing) {
  Zeph::Logs::Settings::LogEnable = true;  // the format error writes to the framework log only
  AssetsWith(GetParam().packed);
  EXPECT_FALSE(AdsSetting::LoadLocalApiInfo());
  EXPECT_TRUE(log.Contains(GetParam().line)) << log.Problems();
  EXPECT_TRUE(Cached().empty());
  EXPECT_FALSE(AdsSetting::LoadLocalAdmobInfo());
}

// Each case gets one stage further than the one before: no file, text that is not Base64, proper
// Base64 whose 32 bytes do not decipher, and text that deciphers but is JSON cut short. The last
// is enciphered with the game's own cipher so that only the parse can fail.
INSTANTIATE_TEST_SUITE_P(
    Causes, UnreadableAssetTest,
    ::testing::Values(BadAsset{"Missing", std::nullopt, "Can not load resource file ZephAdsAndroidConfig - the asset is missing"},
                      BadAsset{"NotBase64", std::string("*** not base64 ***"),
                               "Invalid encrypt key, Please download again ads config"},
                      BadAsset{"OtherKey", engine::Base64Encode(std::string(32, 'x')),
                               "Can not load resource file ZephAdsAndroidConfig - the text does not decipher"},
                      BadAsset{"NotJson", Encryption::EncryptString("[1, 2"),
                               "Can not load resource file ZephAdsAndroidConfig - the deciphered text is not valid JSON"}),
    [](const auto& info) { return std::string(info.param.name); });

// Without the designer asset the test switch counts as off: the shipped identifiers are read
// although the test ones are present as well.
TEST_F(AdsConfigTest, MissingDesignerAssetStillReadsTheConfiguration) {
  Zeph::Logs::Settings::LogEnable = true;
  CopyShipped("ZephAdsTestIds");
  WriteResource(AdsSetting::AndroidConfigName,
                engine::json{{"text", ReadFile(std::string(PINWORKS_ASSET_DIR) + "/Resources/ZephAdsAndroidConfig.txt")}}.dump());
  UseTempAssets();
  auto info = AdsSetting::LoadLocalAdmobInfo();
  ASSERT_TRUE(info);
  EXPECT_EQ(info->admob_id, "pinworks-app");
  EXPECT_TRUE(log.Contains("Cannot load resources path: ZephAdsConfig"));
}

TEST_F(AdsConfigTest, WithoutAnyConfigurationTheGameRunsWithoutAdvertisements) {
  AssetsWith(std::nullopt);
  // With no configuration the units are not created and the ad network is not initialized, so
  // every later call has to cope with both units being absent.
  Mediation* ads = Mediation::Instance();
  EXPECT_FALSE(ads->adsAvailable());
  EXPECT_FALSE(ads->adsInterstitial);
  EXPECT_FALSE(ads->adsRewarded);
  EXPECT_FALSE(ads->HasRewardVideo());
  EXPECT_FALSE(ads->HasInterstitial());
  EXPECT_FALSE(engine::AdNetwork::Get().initialized());
  EXPECT_TRUE(log.Contains("the game runs without advertisements")) << log.Problems();

  // A show still ends: in its failure path, after the call.
  int videoFailed = 0, interstitialFailed = 0, completed = 0;
  ads->ShowRewardVideo("PopupOutLife", [&] { ++completed; }, [&] { ++videoFailed; });
  ads->ShowInterstitial("ReplayLevel", [&] { ++completed; }, [&] { ++interstitialFailed; });
  // The callbacks must not run inside the show calls; they come with the next frame, so a caller
  // can finish its own work first. The sum covers both counters at once.
  EXPECT_EQ(videoFailed + interstitialFailed, 0);
  rt().Frame();
  EXPECT_EQ(videoFailed, 1);
  EXPECT_EQ(interstitialFailed, 1);
  EXPECT_EQ(completed, 0);

  // The rewarded offer explains itself with the not-ready toast.
  int rewarded = 0;
  // ShowReward takes no failure callback, so the toast is the player's only sign that no reward
  // will come.
  ads->ShowReward("hint", [&] { ++rewarded; });
  NotifyPopup* toast = UIManagerSystem::Instance()->GetPanel<NotifyPopup>();
  ASSERT_TRUE(toast);
  EXPECT_TRUE(toast->isShowing);
  EXPECT_EQ(toast->notifyText->text, "THE AD IS NOT READY YET!");
  // Time passes so that a reward arriving late would be counted too.
  rt().RunSeconds(2);
  EXPECT_EQ(rewarded, 0);
  EXPECT_EQ(engine::AdNetwork::Get().history().size(), 0u);
}

// The cached copy comes from the preference store: a nesting that would run the stack out
// reads as no configuration.
TEST_F(AdsConfigTest, ADeepCachedCopyIsNoConfiguration) {
  std::string why;
  // The brackets balance, so depth is the only thing wrong with the text: 200000 arrays inside one
  // another. The parser has to refuse by depth and return normally, with the cause in why.
  std::string deep = "{\"info\": " + std::string(200000, '[') + std::string(200000, ']') + "}";
  EXPECT_FALSE(AdsConfig::ApiInfo::FromJson(deep, &why));
  EXPECT_NE(why.find("nested deeper than"), std::string::npos) << why;
}

}  // namespace
