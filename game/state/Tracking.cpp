/*
 * Builds the parameters of each game event and passes them on. The report methods write level
 * numbers as decimal text into a fresh builder and end in LogEvent, which renders that one builder
 * in a different form for each receiver. No field is kept between calls, so a report depends only
 * on its arguments.
 */
#include "game/state/Tracking.h"

#include "engine/services/SocialNetwork.h"

using Zeph::API::Analytis::AppsFlyerAnalytics;
using Zeph::Common::Events;
using Zeph::Common::FirebaseService;

void Tracking::Preload() {
  FBService::Instance()->Preload();
  FirebaseService::Instance()->Preload();
  AppsFlyerAnalytics::Instance()->Preload();
}

void Tracking::StartLevel(int level, const std::string& skinId) {
  auto b = ParameterBuilder::Create();
  // The result of the chain is dropped, so the values reach LogEvent only because Add changes `b`
  // itself.
  b.Add(EventLogParam::id, std::to_string(level)).Add(EventLogParam::skinId, skinId);
  LogEvent(EventLogName::level_start, b);
}

void Tracking::FinishLevel(int level, bool result, int /*numberPlay*/) {
  auto b = ParameterBuilder::Create();
  b.Add(EventLogParam::id, std::to_string(level)).Add(EventLogParam::result, result ? "1" : "0");
  LogEvent(EventLogName::level_finish, b);
}

void Tracking::SkipLevel(int level) {
  LogEvent(EventLogName::level_skip, ParameterBuilder::Create(EventLogParam::id, std::to_string(level)));
}

void Tracking::SkipStory(int level) {
  LogEvent(EventLogName::skip_hint, ParameterBuilder::Create(EventLogParam::id, std::to_string(level)));
}

void Tracking::AdWatch(int level, const std::string& content, const std::optional<std::string>& idItem) {
  auto b = ParameterBuilder::Create();
  // The level goes under "level" here, not under "id" as in the start, finish and skip events,
  // because "id" is taken by the item.
  b.Add(EventLogParam::level, std::to_string(level)).Add(EventLogParam::type, content);
  if (idItem) b.Add(EventLogParam::id, *idItem);
  LogEvent(EventLogName::ad_watch, b);
}

void Tracking::UnlockContent(int level, const std::string& content) {
  auto b = ParameterBuilder::Create();
  b.Add(EventLogParam::level, std::to_string(level)).Add(EventLogParam::type, content);
  LogEvent(EventLogName::content_unlock, b);
}

void Tracking::ButtonPressed(const std::string& screenId, const std::string& btnId) {
  auto b = ParameterBuilder::Create();
  b.Add(EventLogParam::screen_id, screenId).Add(EventLogParam::btn_id, btnId);
  LogEvent(EventLogName::btn_pressed, b);
}

void Tracking::LogEvent(const std::string& eventName, const ParameterBuilder& builder) {
  // The builder is const and is read three times, so no rendering may use it up for the next one.
  engine::SocialNetworkClient::Get().LogAppEvent(eventName, std::nullopt, builder.BuildDicString());
  Events::Log(eventName, builder.BuildFirebase());
  AppsFlyerAnalytics::Instance()->LogEvent(eventName, builder);
}
