/*
 * Records events, user properties and screens in memory and appends a JSON line for each to
 * analytics.jsonl. The short LogEvent forms wrap their value in a parameter list and meet in the
 * vector form, which does the checking, trimming and writing. Dependency repair is the one delayed
 * operation: it waits on a timer that OnPostUpdate runs, then changes the status that later checks
 * read.
 */
#include "engine/services/Analytics.h"

#include <stdexcept>

#include "engine/core/Log.h"

namespace engine {
namespace {
constexpr size_t kMaxEvents = 100000;

json ToJson(const AnalyticsParameter& p) {
  // The explicit json return type gives every alternative the same result type, as std::visit
  // requires. Numbers stay numbers in the log and text stays text.
  return std::visit([](const auto& v) -> json { return v; }, p.value);
}
}  // namespace

const char* DependencyStatusName(DependencyStatus s) {
  switch (s) {
    case DependencyStatus::Available: return "Available";
    case DependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
    case DependencyStatus::UnavailableInvalid: return "UnavailableInvalid";
    case DependencyStatus::UnavailableMissing: return "UnavailableMissing";
    case DependencyStatus::UnavailablePermission: return "UnavailablePermission";
    case DependencyStatus::UnavailableUpdating: return "UnavailableUpdating";
    case DependencyStatus::UnavailableUpdaterequired: return "UnavailableUpdaterequired";
    case DependencyStatus::UnavailableOther: return "UnavailableOther";
  }
  return "?";
}

AnalyticsClient& AnalyticsClient::Get() { return Runtime::Get().Extension<AnalyticsClient>(); }

void AnalyticsClient::FixDependenciesAsync(std::function<void(DependencyStatus)> done) {
  timers_.After(settings.fixSeconds, [this, done = std::move(done)] {
    // The status changes only when the timer fires, so checks made during the repair still give
    // the old answer. The status to end in is also read now, not when the repair was asked for.
    settings.status = settings.statusAfterFix;
    DependencyStatus status = settings.status;
    json line = ServiceLine("analytics", "dependency_fix");
    line["status"] = DependencyStatusName(status);
    ServiceData::Get().AppendLine("analytics.jsonl", line);
    if (done) DeliverCallback(settings.callbackFromOtherThread, "analytics repair", [&] { done(status); });
  });
}

// Called first in each logging method, so a call that throws leaves neither memory nor the log
// changed.
void AnalyticsClient::MaybeThrow(const char* what) const {
  if (settings.throwOnLog) throw std::runtime_error(std::string("analytics client failed in ") + what);
}

void AnalyticsClient::LogEvent(const std::string& name) { LogEvent(name, std::vector<AnalyticsParameter>{}); }

void AnalyticsClient::LogEvent(const std::string& name, const std::string& p, const std::string& v) {
  LogEvent(name, std::vector<AnalyticsParameter>{{p, v}});
}
void AnalyticsClient::LogEvent(const std::string& name, const std::string& p, double v) {
  LogEvent(name, std::vector<AnalyticsParameter>{{p, v}});
}
void AnalyticsClient::LogEvent(const std::string& name, const std::string& p, int64_t v) {
  LogEvent(name, std::vector<AnalyticsParameter>{{p, v}});
}
// Without an int form, a literal such as 5 would convert equally well to double and int64_t and
// the call would be ambiguous. The parameter stores it as int64_t.
void AnalyticsClient::LogEvent(const std::string& name, const std::string& p, int v) {
  LogEvent(name, std::vector<AnalyticsParameter>{{p, v}});
}

void AnalyticsClient::LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) {
  MaybeThrow("LogEvent");
  // Comes after the throw check, so the throwing switch works even with collection off.
  if (!collection_) return;
  if (name.empty()) {
    Log::Warning("Analytics event without a name dropped");
    return;
  }
  // On reaching 100000 events the older 50000 are dropped together, which keeps the shifting of
  // the vector rare.
  if (events_.size() >= kMaxEvents) events_.erase(events_.begin(), events_.begin() + kMaxEvents / 2);
  events_.push_back({name, parameters});
  json line = ServiceLine("analytics", name);
  // Starts as an object so that an event without parameters logs {} and not null.
  json params = json::object();
  // If a name occurs twice, the JSON line keeps the last value while the event in memory keeps
  // both.
  for (const auto& p : parameters) params[p.name] = ToJson(p);
  line["params"] = params;
  ServiceData::Get().AppendLine("analytics.jsonl", line);
}

void AnalyticsClient::SetUserProperty(const std::string& name, const std::string& value) {
  MaybeThrow("SetUserProperty");
  // The latest value replaces the earlier one in the map, but each call adds its own log line. The
  // collection switch is not consulted here.
  properties_[name] = value;
  json line = ServiceLine("analytics", "user_property");
  line["name"] = name;
  line["value"] = value;
  ServiceData::Get().AppendLine("analytics.jsonl", line);
}

void AnalyticsClient::SetCurrentScreen(const std::string& screenName, const std::string& screenClass) {
  MaybeThrow("SetCurrentScreen");
  screen_ = screenName;
  json line = ServiceLine("analytics", "screen_view");
  line["screen"] = screenName;
  // The class is written to the log only, and only when given; currentScreen() returns the name
  // alone.
  if (!screenClass.empty()) line["class"] = screenClass;
  ServiceData::Get().AppendLine("analytics.jsonl", line);
}

}  // namespace engine
