/*
 * Takes the attribution client through initialisation and start, and records the events it is
 * handed. InitSDK must succeed before StartSDK has any effect, while SendEvent works in any state
 * and stamps each event with whether the client had started.
 */
#include "engine/services/Attribution.h"

#include "engine/core/Log.h"

namespace engine {
namespace {
constexpr size_t kMaxEvents = 100000;
}

AttributionClient& AttributionClient::Get() { return Runtime::Get().Extension<AttributionClient>(); }

void AttributionClient::InitSDK(const std::string& devKey, const std::string& appId) {
  // Stored before the checks, so the getters return the latest values even after a failed
  // initialisation.
  devKey_ = devKey;
  appId_ = appId;
  if (devKey.empty() || settings.failInit) {
    Log::Warning(devKey.empty() ? "Attribution client: no developer key; it stays uninitialised"
                                : "Attribution client: initialisation failed");
    initialized_ = false;
    return;
  }
  initialized_ = true;
  json line = ServiceLine("attribution", "init");
  line["appId"] = appId;  // the developer key stays out of the log
  ServiceData::Get().AppendLine("attribution.jsonl", line);
}

void AttributionClient::StartSDK() {
  if (!initialized_) {
    Log::Warning("Attribution client: start asked before a successful initialisation");
    return;
  }
  started_ = true;
  ServiceData::Get().AppendLine("attribution.jsonl", ServiceLine("attribution", "start"));
}

void AttributionClient::SendEvent(const std::string& name, const std::optional<TextParams>& values) {
  // Warns once per client, and the event is still recorded.
  if (!started_ && !warnedNotStarted_) {
    warnedNotStarted_ = true;
    Log::Warning("Attribution client: events arrive before it was started");
  }
  // At 100000 events the oldest half is dropped.
  if (events_.size() >= kMaxEvents) events_.erase(events_.begin(), events_.begin() + kMaxEvents / 2);
  events_.push_back({name, values, started_});
  json line = ServiceLine("attribution", name);
  if (values) {
    json v = json::object();
    for (const auto& [k, text] : *values) v[k] = text;
    line["values"] = v;
  } else {
    // No map logs null and an empty map logs {}, so the two stay distinct.
    line["values"] = nullptr;
  }
  line["started"] = started_;
  ServiceData::Get().AppendLine("attribution.jsonl", line);
}

}  // namespace engine
