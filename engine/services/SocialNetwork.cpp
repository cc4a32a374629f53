/*
 * Imitates a social network client that must be initialised before it accepts activations and
 * events. Init queues its callbacks and answers them together when the timer fires; ActivateApp
 * and LogAppEvent test initialized_ and drop calls made too early. What is accepted goes to
 * social.jsonl, and events are also kept in memory up to kMaxEvents.
 */
#include "engine/services/SocialNetwork.h"

#include "engine/core/Log.h"

namespace engine {
namespace {
constexpr size_t kMaxEvents = 100000;
}

SocialNetworkClient& SocialNetworkClient::Get() { return Runtime::Get().Extension<SocialNetworkClient>(); }

void SocialNetworkClient::Init(std::function<void()> onInitComplete) {
  if (onInitComplete) waiting_.push_back(std::move(onInitComplete));
  // Calls made while a round is under way join it and share its single timer and log line.
  if (initializing_) return;
  initializing_ = true;
  timers_.After(settings.initSeconds, [this] {
    initializing_ = false;
    initialized_ = !settings.failInit;
    json line = ServiceLine("social", "init");
    line["ok"] = initialized_;
    ServiceData::Get().AppendLine("social.jsonl", line);
    if (!initialized_) Log::Warning("Social network client: initialisation failed");
    // Taken out first because a callback may call Init again, which adds to waiting_ and starts a
    // new round. The callbacks run after a failure too and get no result.
    auto callbacks = std::move(waiting_);
    waiting_.clear();
    for (auto& cb : callbacks) DeliverCallback(settings.callbackFromOtherThread, "social network init", cb);
  });
}

void SocialNetworkClient::ActivateApp() {
  if (!initialized_) {
    Log::Warning("Social network client: app activation before initialisation ignored");
    return;
  }
  ++activations_;
  ServiceData::Get().AppendLine("social.jsonl", ServiceLine("social", "activate_app"));
}

void SocialNetworkClient::LogAppEvent(const std::string& name, std::optional<float> valueToSum,
                                      const TextParams& parameters) {
  if (!initialized_) {
    if (!warnedEvent_)
      Log::Warning("Social network client: app events before initialisation are dropped ('" + name + "')");
    warnedEvent_ = true;
    return;
  }
  // At 100000 events the oldest 50000 go at once, so the costly shift of the remaining ones does
  // not happen on each new event.
  if (events_.size() >= kMaxEvents) events_.erase(events_.begin(), events_.begin() + kMaxEvents / 2);
  events_.push_back({name, valueToSum, parameters});
  json line = ServiceLine("social", name);
  if (valueToSum) line["valueToSum"] = *valueToSum;
  json p = json::object();
  // With a repeated name the last value wins in the JSON line, while events_ keeps all pairs in
  // order.
  for (const auto& [k, v] : parameters) p[k] = v;
  line["params"] = p;
  ServiceData::Get().AppendLine("social.jsonl", line);
}

}  // namespace engine
