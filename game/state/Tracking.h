// The game's only entry to analytics: each report becomes one event name with text
// parameters, sent to the social network client, the analytics service and the
// attribution service, in this order.
#pragma once

#include <optional>
#include <string>

#include "framework/Singleton.h"
#include "game/state/AnalyticsServices.h"

// The event names that the report methods pass to LogEvent. Analytics services group reports by
// this text, so a changed text starts a new event there and leaves the earlier figures under the
// old name.
class EventLogName {
 public:
  static constexpr const char* level_start = "level_start";
  static constexpr const char* level_finish = "level_finish";
  static constexpr const char* level_skip = "level_skip";
  static constexpr const char* skip_hint = "skip_hint";
  static constexpr const char* ad_watch = "ad_watch";
  static constexpr const char* content_unlock = "content_unlock";
  static constexpr const char* btn_pressed = "btn_pressed";
};

// Keys of the parameters sent with the events. The text is what the services see, and it may
// differ from the identifier: `skinId` is sent as "skin_id".
class EventLogParam {
 public:
  // Holds the level number in the start, finish and skip events but the item in ad_watch, so it
  // must be read together with the event name.
  static constexpr const char* id = "id";
  static constexpr const char* skinId = "skin_id";
  // "1" when FinishLevel is given true, "0" when it is given false.
  static constexpr const char* result = "result";
  static constexpr const char* firstWin = "firstWin";
  // Carries the `content` argument of both AdWatch and UnlockContent.
  static constexpr const char* type = "type";
  // The level number in ad_watch and content_unlock, the events where "id" does not hold it.
  static constexpr const char* level = "level";
  static constexpr const char* screen_id = "screen_id";
  static constexpr const char* btn_id = "btn_id";
};

// Texts for the `screenId` argument of ButtonPressed. That argument is a plain string, so the
// compiler does not hold callers to this list.
class ScreenID {
 public:
  static constexpr const char* home_screen = "home_screen";
  static constexpr const char* shop_creen = "shop_creen";
  static constexpr const char* worldmap_screen = "worldmap_screen";
  static constexpr const char* myhouse_screen = "myhouse_screen";
  static constexpr const char* visitmyhouse_screen = "visitmyhouse_screen";
  static constexpr const char* setting_screen = "setting_screen";
  static constexpr const char* ingame_screen = "ingame_screen";
  static constexpr const char* result_screen = "result_screen";
  static constexpr const char* exhibits_screen = "exhibits_screen";
  static constexpr const char* announce_screen = "announce_screen";
  static constexpr const char* story_screen = "story_screen";
};

// Texts for the `btnId` argument of ButtonPressed. The name alone does not say where the press
// happened; the screen sent beside it does.
class ButtonID {
 public:
  static constexpr const char* back_btn = "back_btn";
  static constexpr const char* buy_btn = "buy_btn";
  static constexpr const char* claim_ads_btn = "claim_ads_btn";
  static constexpr const char* get_it_btn = "get_it_btn";
  static constexpr const char* lose_it_btn = "lose_it_btn";
  static constexpr const char* open_setting_btn = "open_setting_btn";
  static constexpr const char* open_shop_btn = " open_shop_btn";
  static constexpr const char* open_myhouse_btn = "open_myhouse_btn";
  static constexpr const char* open_worldmap_btn = "open_worldmap_btn";
  static constexpr const char* select_level_btn = "select_level_btn";
  static constexpr const char* select_level_story_btn = "select_level_story_btn";
  static constexpr const char* buy_furniture_A_btn = "buy_furniture_A_btn";
  static constexpr const char* buy_furniture_B_btn = "buy_furniture_B_btn";
  static constexpr const char* get_furniture_B_btn = "get_furniture_B_btn";
  static constexpr const char* replay_btn = "replay_btn";
  static constexpr const char* x4_btn = "x4_btn";
  static constexpr const char* home_btn = "home_btn";
  static constexpr const char* next_btn = "next_btn";
  static constexpr const char* hint_btn = "hint_btn";
  static constexpr const char* skip_btn = "skip_btn";
  static constexpr const char* skip_ad_btn = "skip_ad_btn";
};

// The identifiers are capitalised while the texts are lower-case: `ImmuneHeart` is "immune_heart".
class ContentUnlockName {
 public:
  static constexpr const char* Hero = "hero";
  static constexpr const char* Pet = "pet";
  static constexpr const char* ImmuneHeart = "immune_heart";
};

class ContentVideo {
 public:
  static constexpr const char* hint = "hint";
  static constexpr const char* skin = "skin";
  static constexpr const char* Reward = "reward";
  static constexpr const char* house = "house";
  static constexpr const char* hall = "hall";
  static constexpr const char* skipStory = "skip_story";
};

class Tracking : public Zeph::Singleton<Tracking> {
 public:
  using ParameterBuilder = Zeph::API::Analytis::ParameterBuilder;

  // Brings the three services to life.
  void Preload() override;

  // StartLevel(7, "cat") sends level_start with id "7" and skin_id "cat".
  void StartLevel(int level, const std::string& skinId);
  // `numberPlay` is not sent.
  void FinishLevel(int level, bool result, int numberPlay);
  void SkipLevel(int level);
  // Sent as "skip_hint".
  void SkipStory(int level);
  // "id" only when `idItem` is given (an empty text is sent as it is).
  void AdWatch(int level, const std::string& content, const std::optional<std::string>& idItem = std::nullopt);
  // UnlockContent(12, ContentUnlockName::Pet) sends content_unlock with level "12" and type "pet".
  void UnlockContent(int level, const std::string& content);
  // Both texts are sent as given, with no check against ScreenID or ButtonID.
  void ButtonPressed(const std::string& screenId, const std::string& btnId);
  // Also open to callers whose event has no method of its own: they fill a builder from
  // GetBuilder() and pass it here with the name.
  void LogEvent(const std::string& eventName, const ParameterBuilder& builder);
  // Gives a new builder on each call, so parameters of one event do not leak into the next.
  static ParameterBuilder GetBuilder() { return ParameterBuilder::Create(); }
};
