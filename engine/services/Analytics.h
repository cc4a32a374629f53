// The analytics client, played locally: a dependency check (with a repair that answers
// later), events with typed parameters, user properties and the current screen, each
// appended as a JSON line to analytics.jsonl in the data folder.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <variant>
#include <vector>

#include "engine/services/Services.h"

namespace engine {

enum class DependencyStatus {
  Available,
  UnavailableDisabled,
  UnavailableInvalid,
  UnavailableMissing,
  UnavailablePermission,
  UnavailableUpdating,
  UnavailableUpdaterequired,
  UnavailableOther,
};
const char* DependencyStatusName(DependencyStatus status);

struct AnalyticsParameter {
  std::string name;
  std::variant<std::string, double, int64_t> value;
  AnalyticsParameter(std::string n, std::string v) : name(std::move(n)), value(std::move(v)) {}
  AnalyticsParameter(std::string n, const char* v) : name(std::move(n)), value(std::string(v ? v : "")) {}
  AnalyticsParameter(std::string n, double v) : name(std::move(n)), value(v) {}
  AnalyticsParameter(std::string n, int64_t v) : name(std::move(n)), value(v) {}
  AnalyticsParameter(std::string n, int v) : name(std::move(n)), value(static_cast<int64_t>(v)) {}
};

// One logged event, as a test reads it back.
struct AnalyticsEvent {
  std::string name;
  std::vector<AnalyticsParameter> parameters;
};

struct AnalyticsSettings {
  DependencyStatus status = DependencyStatus::Available;           // what a check answers
  DependencyStatus statusAfterFix = DependencyStatus::Available;   // what a repair ends in
  float fixSeconds = 0.5f;                                         // how long a repair takes
  bool throwOnLog = false;  // log and screen calls throw, as a broken client would
  bool callbackFromOtherThread = false;
};

class AnalyticsClient : public RuntimeExtension {
 public:
  static AnalyticsClient& Get();
  AnalyticsSettings settings;

  // The client's predefined names.
  static constexpr const char* kEventAppOpen = "app_open";
  static constexpr const char* kParameterItemName = "item_name";

  DependencyStatus CheckDependencies() const { return settings.status; }
  // Repairs in the background; `done` gets the status afterwards, on a later frame.
  void FixDependenciesAsync(std::function<void(DependencyStatus)> done);

  void SetAnalyticsCollectionEnabled(bool enabled) { collection_ = enabled; }
  bool analyticsCollectionEnabled() const { return collection_; }

  // Events are kept only while collection is on, as the real client would.
  void LogEvent(const std::string& name);
  void LogEvent(const std::string& name, const std::string& parameterName, const std::string& value);
  void LogEvent(const std::string& name, const std::string& parameterName, double value);
  void LogEvent(const std::string& name, const std::string& parameterName, int64_t value);
  void LogEvent(const std::string& name, const std::string& parameterName, int value);
  void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters);
  void SetUserProperty(const std::string& name, const std::string& value);
  void SetCurrentScreen(const std::string& screenName, const std::string& screenClass = {});

  const std::vector<AnalyticsEvent>& events() const { return events_; }
  const std::map<std::string, std::string>& userProperties() const { return properties_; }
  const std::string& currentScreen() const { return screen_; }

  void OnPostUpdate() override { timers_.Run(); }

 private:
  void MaybeThrow(const char* what) const;
  bool collection_ = true;
  std::vector<AnalyticsEvent> events_;
  std::map<std::string, std::string> properties_;
  std::string screen_;
  ServiceTimers timers_;
};

}  // namespace engine
