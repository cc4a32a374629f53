// Thin wrappers of the three services that receive the game's analytics: the analytics
// service (FirebaseService, Events), the attribution service (AppsFlyerAnalytics) and the
// social network client (FBService), and the parameter builder they share.
#pragma once

#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "engine/services/Analytics.h"
#include "engine/services/Services.h"
#include "framework/Singleton.h"

namespace Zeph::API::Analytis {

// One event's parameters in the order given; the first value of a name wins.
class ParameterBuilder {
 public:
  using Value = std::variant<std::string, int64_t, double, bool>;
  using Map = std::vector<std::pair<std::string, Value>>;

  static ParameterBuilder Create() { return {}; }
  template <class V>
  static ParameterBuilder Create(const std::string& paraName, V&& paraValue) {
    ParameterBuilder b;
    b.Add(paraName, std::forward<V>(paraValue));
    return b;
  }

  template <class V>
  ParameterBuilder& Add(const std::string& parameterName, V&& parameterValue) {
    // The value is brought to one of the four variant types first, so AddValue needs no template
    // and can live in the source file.
    return AddValue(parameterName, ToValue(std::forward<V>(parameterValue)));
  }

  // Refers to the builder's own storage: it is valid only while the builder lives, and a later Add
  // may invalidate iterators into it.
  const Map& Params() const { return parameters; }
  // For the social network client: the map itself.
  const Map& BuildDicObject() const { return parameters; }
  // For the attribution service: each value as text.
  engine::TextParams BuildDicString() const;
  // For the analytics service: text parameters.
  std::vector<engine::AnalyticsParameter> BuildFirebase() const;

  static std::string TextOf(const Value& value);

 private:
  ParameterBuilder& AddValue(const std::string& parameterName, Value parameterValue);
  // Whole numbers as 64-bit, other numbers as double, flags as flags, everything else as text.
  template <class V>
  static Value ToValue(V&& v) {
    using D = std::decay_t<V>;
    // The order of the tests matters. bool is also an integral type, so it must be tested before
    // the integer branch, or true would be stored as 1. Examples: 5 becomes a 64-bit 5, 2.5f
    // becomes the double 2.5, and a string literal decays to a pointer and becomes text. A single
    // char counts as a whole number, so 'A' is stored as 65 in ASCII.
    if constexpr (std::is_same_v<D, Value>) return std::forward<V>(v);
    else if constexpr (std::is_same_v<D, bool>) return v;
    else if constexpr (std::is_integral_v<D>) return static_cast<int64_t>(v);
    else if constexpr (std::is_floating_point_v<D>) return static_cast<double>(v);
    else if constexpr (std::is_pointer_v<D>) {
      // Constructing std::string from a null pointer is undefined, so null becomes an empty text.
      // The parameter is still added. A pointer that does not convert to const char* fails to
      // compile here.
      const char* text = v;
      return std::string(text ? text : "");
    }
    else return std::string(std::forward<V>(v));
  }

  // Names in it are unique because additions go through the private AddValue, and the accessors
  // give out only const references.
  Map parameters;
};

// Plain data filled from the settings asset; the source file registers its fields by name.
struct AppsFlyerSettings {
  std::string devKey;
  std::string appId_Android;
  std::string appId_iOS;

  const std::string& DevKey() const { return devKey; }
  const std::string& AppID() const { return appId_Android; }
};

// The LogEvent forms differ only in how they supply parameters; each ends in one Log call, which
// writes the log line and sends the event.
class AppsFlyerAnalytics : public Singleton<AppsFlyerAnalytics> {
 public:
  // Used for the existence check, the load and the error message alike.
  static constexpr const char* SettingsPath = "AppsFlyer/AppsFlyerSettings";

  // Sets the client up from the settings asset.
  void Initialize() override;

  void LogEvent(const std::string& eventName);
  void LogEvent(const std::string& eventName, const std::string& paraName, const std::string& paraValue);
  // A null builder is allowed and sends the event without parameters. A builder with no entries
  // sends an empty list instead.
  void LogEvent(const std::string& eventName, const ParameterBuilder* parameterBuilder);
  void LogEvent(const std::string& eventName, const ParameterBuilder& parameterBuilder) {
    LogEvent(eventName, &parameterBuilder);
  }
  void Log(const std::string& eventName, const std::optional<engine::TextParams>& para);
};

}  // namespace Zeph::API::Analytis

namespace Zeph::Common {

// Gate in front of the analytics client. The status starts as UnavailableOther, OnAwake or the
// repair changes it, and the logging methods consult it on every call. Callers can therefore log
// at any time after the service exists, but events logged too early are lost.
class FirebaseService : public SingletonFreeAlive<FirebaseService> {
 public:
  bool isInitialize = false;
  // Has no lock, unlike the atomic status, which is why the repair callback goes through Excutor
  // before InitializeAnalytics touches it.
  std::vector<std::function<void()>> waitForInitializeds;

  FirebaseService();

  void OnAwake() override;

  const std::string& lastOpenScreenName() const { return lastOpenScreenName_; }
  // Changes only the remembered name; nothing is sent to the client.
  void set_lastOpenScreenName(std::string name) { lastOpenScreenName_ = std::move(name); }
  engine::DependencyStatus dependencyStatus() const { return dependencyStatus_->load(); }
  // Reads the atomic anew on each call, so the answer may change between two calls while a repair
  // is running.
  bool isAvailable() const { return dependencyStatus() == engine::DependencyStatus::Available; }

  void Log(const std::string& name);
  void Log(const std::string& name, const std::string& parameterName, const std::string& parameterValue);
  // Accepts a null pointer and logs it as an empty text.
  void Log(const std::string& name, const std::string& parameterName, const char* parameterValue) {
    Log(name, parameterName, std::string(parameterValue ? parameterValue : ""));
  }
  void Log(const std::string& name, const std::string& parameterName, double parameterValue);
  void Log(const std::string& name, const std::string& parameterName, int64_t parameterValue);
  // Needed beside the double and 64-bit forms: a plain int converts equally well to either, so
  // without this overload a call such as the one in LogCount, with the literal 1, would be
  // ambiguous.
  void Log(const std::string& name, const std::string& parameterName, int parameterValue);
  void Log(const std::string& name, const std::vector<engine::AnalyticsParameter>& parameters);
  void LogCount(const std::string& name, const std::string& parameterName);
  void SetUserProperty(const std::string& key, const std::string& value);
  void LogOpenScreen(const std::string& name);
  void CallWhenInitialized(std::function<void()> action);
  static void LogErrorDebug(const std::exception& e);

 private:
  void InitializeAnalytics();
  // Written by the dependency repair, which may finish on another thread.
  std::shared_ptr<std::atomic<engine::DependencyStatus>> dependencyStatus_;
  std::string lastOpenScreenName_;
};

// Static helpers over FirebaseService.
class Events {
 public:
  static constexpr long DefaultLongValue = 1;
  static constexpr long Version = 1;
  static constexpr const char* KeyVersion = "version";

  // A new enumerator in these three enums also needs a case in its FastToString, or events will
  // carry its number. The numbers follow the order here, from Weapon = 0 to Support = 7, so
  // inserting one in the middle shifts the rest.
  enum class Category { Weapon, Revive, Ship, Character, Skin, Currency, Trading, Support };
  enum class Currency { Usd, Coin, Gem, Gold, Silver, Diamond, Stamina, Crystal };
  enum class Screen { Main, GamePlay, Pause, Home, Shop, Setting };

  // Separate from Zeph::API::Analytis::ParameterBuilder: it stores finished AnalyticsParameter
  // entries and passes numbers on without turning them into text.
  class ParameterBuilder {
   public:
    // Starts with "version" = 1.
    static ParameterBuilder Create();
    ParameterBuilder& Add(const std::string& name, int64_t value);
    // Widens to 64 bits and, by matching int exactly, keeps calls with an int from being ambiguous
    // between the 64-bit and double forms.
    ParameterBuilder& Add(const std::string& name, int value) { return Add(name, static_cast<int64_t>(value)); }
    ParameterBuilder& Add(const std::string& name, double value);
    // An absent or empty text is not added.
    ParameterBuilder& Add(const std::string& name, const std::string& value);
    // Null becomes an empty text, which the string overload then leaves out.
    ParameterBuilder& Add(const std::string& name, const char* value) {
      return Add(name, std::string(value ? value : ""));
    }
    // Returns a copy, so the builder can be extended and used for another event afterwards.
    std::vector<engine::AnalyticsParameter> Build() const { return parameters; }

    std::vector<engine::AnalyticsParameter> parameters;
  };

  static void Log(const std::string& name);
  static void Log(const std::string& name, const std::string& parameterName, const std::string& parameterValue);
  static void Log(const std::string& name, const std::string& parameterName, const char* parameterValue) {
    Log(name, parameterName, std::string(parameterValue ? parameterValue : ""));
  }
  static void Log(const std::string& name, const std::string& parameterName, double parameterValue);
  static void Log(const std::string& name, const std::string& parameterName, int64_t parameterValue);
  static void Log(const std::string& name, const std::string& parameterName, int parameterValue);
  static void Log(const std::string& name, const std::vector<engine::AnalyticsParameter>& parameters);
  // Takes the builder as const and copies its entries, so one builder can serve several events.
  static void Log(const std::string& name, const ParameterBuilder& parameterBuilder);
  // The count form (LogCount).
  static void Log(const std::string& name, const std::string& parameterName);
  static void LogError(const std::string& error);
  // `exception` may be absent.
  static void LogException(const std::exception* exception);
  static void LogErrorDebug(const std::exception& e);

  static std::string FastToString(Category value);
  static std::string FastToString(Currency value);
  static std::string FastToString(Screen value);
};

}  // namespace Zeph::Common

// The social network client: initialised when created, activated on every return.
class FBService : public Zeph::SingletonFreeAlive<FBService> {
 public:
  void OnAwake() override { InitService(); }
  void OnApplicationPause(bool paused) override {
    // Only the return to the foreground matters; going into the background does nothing.
    if (!paused) InitService();
  }
  void InitService();
};
