/*
 * Turns game events into calls on three service clients, each with its own start-up. Analytics
 * begins with a dependency check in FirebaseService::OnAwake; a failed check starts an
 * asynchronous repair, whose answer returns to the main thread before InitializeAnalytics runs.
 * Until the shared atomic status reads Available, events are dropped with a warning rather than
 * queued, while actions given to CallWhenInitialized wait for InitializeAnalytics. Events holds no
 * state of its own and forwards to the FirebaseService instance. Attribution starts its client
 * only once its settings asset has loaded, and the social client is activated at once or from its
 * init callback.
 */
#include "game/state/AnalyticsServices.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/io/Resources.h"
#include "engine/io/Text.h"
#include "engine/services/Attribution.h"
#include "engine/services/SocialNetwork.h"
#include "framework/Excutor.h"
#include "framework/Format.h"
#include "framework/Logs.h"

namespace Zeph::API::Analytis {

// ---------------------------------------------------------------- parameter builder

ParameterBuilder& ParameterBuilder::AddValue(const std::string& parameterName, Value parameterValue) {
  // A linear scan keeps names unique without losing the order of insertion. Adding "level" = 1 and
  // then "level" = 2 leaves the single entry "level" = 1, and the second call reports nothing.
  for (const auto& [name, value] : parameters)
    if (name == parameterName) return *this;
  parameters.emplace_back(parameterName, std::move(parameterValue));
  return *this;
}

// Picks the conversion from the type the variant holds at run time: text passes through unchanged,
// while 64-bit integers, doubles and flags go through Zeph::ToText. Both text builders below use
// it, so a value reads the same in either service.
std::string ParameterBuilder::TextOf(const Value& value) {
  return std::visit(
      [](const auto& v) -> std::string {
        using V = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<V, std::string>) return v;
        else return Zeph::ToText(v);
      },
      value);
}

engine::TextParams ParameterBuilder::BuildDicString() const {
  engine::TextParams out;
  out.reserve(parameters.size());
  for (const auto& [name, value] : parameters) out.emplace_back(name, TextOf(value));
  return out;
}

// Numbers and flags lose their type here, since each value becomes text before it reaches
// AnalyticsParameter. Events::ParameterBuilder is the one that hands numbers over as numbers.
std::vector<engine::AnalyticsParameter> ParameterBuilder::BuildFirebase() const {
  std::vector<engine::AnalyticsParameter> out;
  out.reserve(parameters.size());
  for (const auto& [name, value] : parameters) out.emplace_back(name, TextOf(value));
  return out;
}

// ---------------------------------------------------------------- attribution

void AppsFlyerAnalytics::Initialize() {
  std::shared_ptr<AppsFlyerSettings> settings;
  if (engine::Resources::Exists(SettingsPath)) settings = engine::Resources::LoadData<AppsFlyerSettings>(SettingsPath);
  // Covers two cases at once: the asset does not exist, or it exists but loading gave nothing.
  // Either way the client is neither initialised nor started.
  if (!settings) {
    Logs::LogError(std::string("[APPSFLYER] Cannot load setting from resources path: ") + SettingsPath);
    return;
  }
  engine::AttributionClient& client = engine::AttributionClient::Get();
  // The debug flag and the keys are given before StartSDK, so the client already has its
  // configuration when it starts.
  client.SetIsDebug(false);
  client.InitSDK(settings->DevKey(), settings->AppID());
  client.StartSDK();
  Logs::Log("<color=green>[APPSFLYER] Initialized: SDK Version=" + client.GetSdkVersion() + "</color>");
}

// An event without parameters is passed as nullopt, not as an empty list, so SendEvent can tell
// the two apart.
void AppsFlyerAnalytics::LogEvent(const std::string& eventName) { Log(eventName, std::nullopt); }

void AppsFlyerAnalytics::LogEvent(const std::string& eventName, const std::string& paraName,
                                  const std::string& paraValue) {
  Log(eventName, engine::TextParams{{paraName, paraValue}});
}

void AppsFlyerAnalytics::LogEvent(const std::string& eventName, const ParameterBuilder* parameterBuilder) {
  if (!parameterBuilder) {
    Log(eventName, std::nullopt);
    return;
  }
  Log(eventName, parameterBuilder->BuildDicString());
}

// All LogEvent forms end here. The log line shows paraCount=0 both for nullopt and for a builder
// with no entries, but the optional itself goes to SendEvent unchanged.
void AppsFlyerAnalytics::Log(const std::string& eventName, const std::optional<engine::TextParams>& para) {
  Logs::LogFormat("[APPSFLYER] eventName={0}, paraCount={1}", eventName, para ? para->size() : size_t{0});
  engine::AttributionClient::Get().SendEvent(eventName, para);
}

// Ties the field names of the settings data to the members. A namespace-scope object, so the
// registration happens during static initialisation. Renaming one of these strings changes the
// name under which the field is registered.
static engine::DataType<AppsFlyerSettings> kAppsFlyerSettings("AppsFlyerSettings", [](auto& f) {
  f("devKey", &AppsFlyerSettings::devKey);
  f("appId_Android", &AppsFlyerSettings::appId_Android);
  f("appId_iOS", &AppsFlyerSettings::appId_iOS);
});

}  // namespace Zeph::API::Analytis

namespace Zeph::Common {

// ---------------------------------------------------------------- analytics service

FirebaseService::FirebaseService()
    : dependencyStatus_(std::make_shared<std::atomic<engine::DependencyStatus>>(
          engine::DependencyStatus::UnavailableOther)) {}

// Takes the short way when the dependencies are already in place: analytics is then initialised
// before this method returns. Otherwise the method returns with the service still unavailable and
// the repair callback finishes the work.
void FirebaseService::OnAwake() {
  engine::AnalyticsClient& client = engine::AnalyticsClient::Get();
  dependencyStatus_->store(client.CheckDependencies());
  if (isAvailable()) {
    InitializeAnalytics();
    return;
  }
  // The repair may answer on another thread: it writes only the shared status and
  // hands the rest to the main thread, whose executor must exist before then.
  Excutor::Create();
  // The callback gets its own share of the status, so the atomic outlives the service if the
  // service is destroyed while the repair runs. The component itself is reached only through the
  // reference, on the main thread.
  auto status = dependencyStatus_;
  engine::Ref<FirebaseService> self(this);
  client.FixDependenciesAsync([status, self](engine::DependencyStatus after) {
    // Stored at once on the answering thread, so isAvailable() can turn true a little before the
    // scheduled part has run InitializeAnalytics.
    status->store(after);
    Excutor::Schedule([status, self] {
      engine::DependencyStatus now = status->load();
      if (now == engine::DependencyStatus::Available) {
        // The reference gives null when the service is gone by now; there is then nothing left to
        // initialise.
        if (FirebaseService* s = self.get()) s->InitializeAnalytics();
        return;
      }
      // Without analytics the game still plays: every later event is dropped with a warning.
      engine::Log::Error(Format("[FIREBASE] Could not resolve all Firebase dependencies: {0}",
                                engine::DependencyStatusName(now)));
    });
  });
}

// Expects the status to be Available already, as both callers make sure; otherwise the app-open
// event would be dropped by Log. Collection is switched on before that event, and the waiting
// actions come last, so events they log follow it.
void FirebaseService::InitializeAnalytics() {
  engine::Log::Info("[FIREBASE] Firebase Analytics Available");
  engine::AnalyticsClient::Get().SetAnalyticsCollectionEnabled(true);
  Log(engine::AnalyticsClient::kEventAppOpen);
  // The queue is moved into a local before it runs, because an action may call CallWhenInitialized
  // itself, and a push_back into the vector being looped over could invalidate the iteration. The
  // clear() gives the moved-from member a definite empty state.
  auto actions = std::move(waitForInitializeds);
  waitForInitializeds.clear();
  // Run in the order they were added. Empty functions are skipped, since calling one would throw
  // std::bad_function_call.
  for (auto& action : actions)
    if (action) action();
}

namespace {
// Runs one client call and turns a std::exception into an error line, so that a failing event does
// not interrupt the game code that logged it. Exceptions of other types are not caught and pass on
// to the caller.
template <class Fn>
void Guarded(Fn&& fn) {
  try {
    fn();
  } catch (const std::exception& e) {
    FirebaseService::LogErrorDebug(e);
  }
}
}  // namespace

// The Log overloads share one pattern: check availability, warn and return when it is missing,
// otherwise make the guarded client call. A dropped event is not kept for later; work that must
// wait belongs in CallWhenInitialized.
void FirebaseService::Log(const std::string& name) {
  if (!isAvailable()) {
    Logs::LogWarningFormat("[FIREBASE] Not available when call Firebase.Log({0})", name);
    return;
  }
  // Capturing by reference is enough because Guarded calls the lambda before it returns.
  Guarded([&] { engine::AnalyticsClient::Get().LogEvent(name); });
}

void FirebaseService::Log(const std::string& name, const std::string& parameterName, const std::string& parameterValue) {
  if (!isAvailable()) {
    Logs::LogWarningFormat("[FIREBASE] Not available when call Firebase.Log({0},{1},{2})", name, parameterName,
                           parameterValue);
    return;
  }
  Guarded([&] { engine::AnalyticsClient::Get().LogEvent(name, parameterName, parameterValue); });
}

void FirebaseService::Log(const std::string& name, const std::string& parameterName, double parameterValue) {
  if (!isAvailable()) {
    Logs::LogWarningFormat("[FIREBASE] Not available when call Firebase.Log({0},{1},{2})", name, parameterName,
                           parameterValue);
    return;
  }
  Guarded([&] { engine::AnalyticsClient::Get().LogEvent(name, parameterName, parameterValue); });
}

void FirebaseService::Log(const std::string& name, const std::string& parameterName, int64_t parameterValue) {
  if (!isAvailable()) {
    Logs::LogWarningFormat("[FIREBASE] Not available when call Firebase.Log({0},{1},{2})", name, parameterName,
                           parameterValue);
    return;
  }
  Guarded([&] { engine::AnalyticsClient::Get().LogEvent(name, parameterName, parameterValue); });
}

void FirebaseService::Log(const std::string& name, const std::string& parameterName, int parameterValue) {
  if (!isAvailable()) {
    Logs::LogWarningFormat("[FIREBASE] Not available when call Firebase.Log({0},{1},{2})", name, parameterName,
                           parameterValue);
    return;
  }
  Guarded([&] { engine::AnalyticsClient::Get().LogEvent(name, parameterName, parameterValue); });
}

// Sends several parameters with one event. The warning for a dropped event gives only its name,
// not the list.
void FirebaseService::Log(const std::string& name, const std::vector<engine::AnalyticsParameter>& parameters) {
  if (!isAvailable()) {
    Logs::LogWarningFormat("[FIREBASE] Not available when call Firebase.Log({0}, parameters)", name);
    return;
  }
  Guarded([&] { engine::AnalyticsClient::Get().LogEvent(name, parameters); });
}

// With a parameter name the event carries the value 1, so LogCount("open", "chest") sends chest =
// 1. With an empty one the event goes out without parameters.
void FirebaseService::LogCount(const std::string& name, const std::string& parameterName) {
  if (parameterName.empty()) Log(name);
  else Log(name, parameterName, 1);
}

void FirebaseService::SetUserProperty(const std::string& key, const std::string& value) {
  if (!isAvailable()) {
    Logs::LogWarningFormat("[FIREBASE] Not available when call Firebase.SetUserProperty({0}, {1})", key, value);
  } else {
    Guarded([&] { engine::AnalyticsClient::Get().SetUserProperty(key, value); });
  }
  // Written on both paths, so this line shows that the property was requested, not that the client
  // received it.
  Logs::LogFormat("[FIREBASE-USER-PROPERTY] [{0}={1}]", key, value);
}

void FirebaseService::LogOpenScreen(const std::string& name) {
  // Remembered before the availability check, so lastOpenScreenName() gives the latest screen even
  // when the client was not told about it.
  lastOpenScreenName_ = name;
  if (!isAvailable()) {
    Logs::LogWarningFormat("[FIREBASE] Not available when call Firebase.LogOpenScreen({0}", name);
    return;
  }
  Guarded([&] { engine::AnalyticsClient::Get().SetCurrentScreen(name); });
}

void FirebaseService::CallWhenInitialized(std::function<void()> action) {
  waitForInitializeds.push_back(std::move(action));
}

// Static, so the Guarded helper and Events can report an error without a service instance.
void FirebaseService::LogErrorDebug(const std::exception& e) {
  engine::Log::Error(Format("Error when LogEvent firebase {0}", std::string(e.what())));
}

static engine::ComponentType<FirebaseService> kFirebaseService("FirebaseService");

// ---------------------------------------------------------------- static helpers

Events::ParameterBuilder Events::ParameterBuilder::Create() {
  ParameterBuilder b;
  // The cast fixes the width at 64 bits, since long has only 32 on some platforms. It also selects
  // the same value type that the integer Add uses.
  b.parameters.emplace_back(KeyVersion, static_cast<int64_t>(Version));
  return b;
}

// Appends without looking for an earlier entry of that name, unlike the builder in
// Zeph::API::Analytis. Adding "version" after Create() therefore leaves two entries called
// "version".
Events::ParameterBuilder& Events::ParameterBuilder::Add(const std::string& name, int64_t value) {
  parameters.emplace_back(name, value);
  return *this;
}

Events::ParameterBuilder& Events::ParameterBuilder::Add(const std::string& name, double value) {
  parameters.emplace_back(name, value);
  return *this;
}

Events::ParameterBuilder& Events::ParameterBuilder::Add(const std::string& name, const std::string& value) {
  // Only text is filtered; the number overloads add their value even when it is 0.
  if (!value.empty()) parameters.emplace_back(name, value);
  return *this;
}

// The instance is looked up on each call and no pointer is kept here. Availability is checked
// inside FirebaseService.
void Events::Log(const std::string& name) { FirebaseService::Instance()->Log(name); }
void Events::Log(const std::string& name, const std::string& parameterName, const std::string& parameterValue) {
  FirebaseService::Instance()->Log(name, parameterName, parameterValue);
}
void Events::Log(const std::string& name, const std::string& parameterName, double parameterValue) {
  FirebaseService::Instance()->Log(name, parameterName, parameterValue);
}
void Events::Log(const std::string& name, const std::string& parameterName, int64_t parameterValue) {
  FirebaseService::Instance()->Log(name, parameterName, parameterValue);
}
void Events::Log(const std::string& name, const std::string& parameterName, int parameterValue) {
  FirebaseService::Instance()->Log(name, parameterName, parameterValue);
}
void Events::Log(const std::string& name, const std::vector<engine::AnalyticsParameter>& parameters) {
  FirebaseService::Instance()->Log(name, parameters);
}
void Events::Log(const std::string& name, const ParameterBuilder& parameterBuilder) {
  FirebaseService::Instance()->Log(name, parameterBuilder.Build());
}
// The second text is a parameter name, not a value: Log("open", "chest") sends chest = 1.
void Events::Log(const std::string& name, const std::string& parameterName) {
  FirebaseService::Instance()->LogCount(name, parameterName);
}

void Events::LogError(const std::string& error) {
  FirebaseService* s = FirebaseService::Instance();
  // Checked before calling Log, whose own warning would include the whole error text; this one
  // leaves it out.
  if (!s->isAvailable()) {
    Logs::LogWarning("[FIREBASE] Not available when call Events.LogError");
    return;
  }
  s->Log("log_error", engine::AnalyticsClient::kParameterItemName, error);
}

void Events::LogException(const std::exception* exception) {
  FirebaseService* s = FirebaseService::Instance();
  if (!s->isAvailable()) {
    Logs::LogWarning("[FIREBASE] Not available when call Events.LogException");
    return;
  }
  // A null exception still produces the event, with an empty text as its item name.
  s->Log("log_exception", engine::AnalyticsClient::kParameterItemName,
         exception ? std::string(exception->what()) : std::string());
}

void Events::LogErrorDebug(const std::exception& e) { FirebaseService::LogErrorDebug(e); }

namespace {
std::string Lower(std::string s) {
  // The lambda takes unsigned char because std::tolower is undefined for negative values other
  // than EOF, which a plain char can hold for non-ASCII bytes.
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

// Fallback for an enum value without a case: it warns and returns the number as text. A Category
// holding 8, one past Support, gives "8".
template <class E>
std::string Unnamed(const char* enumName, E value) {
  std::string text = std::to_string(static_cast<int>(value));
  Logs::LogWarning(std::string("Please set FastToString of ") + enumName + " enum " + text + " ");
  return Lower(text);
}
}  // namespace

// The switch has no default label, which lets a compiler warn about an enumerator that was added
// without a name. Values outside the list fall through to Unnamed.
std::string Events::FastToString(Category value) {
  switch (value) {
    case Category::Weapon: return "weapon";
    case Category::Revive: return "revive";
    case Category::Ship: return "ship";
    case Category::Character: return "character";
    case Category::Skin: return "skin";
    case Category::Currency: return "currency";
    case Category::Trading: return "trading";
    case Category::Support: return "support";
  }
  return Unnamed("Category", value);
}

std::string Events::FastToString(Currency value) {
  switch (value) {
    case Currency::Usd: return "usd";
    case Currency::Coin: return "coin";
    case Currency::Gem: return "gem";
    case Currency::Gold: return "gold";
    case Currency::Silver: return "silver";
    case Currency::Diamond: return "diamond";
    case Currency::Stamina: return "stamina";
    case Currency::Crystal: return "crystal";
  }
  return Unnamed("Currency", value);
}

std::string Events::FastToString(Screen value) {
  switch (value) {
    case Screen::Main: return "main";
    // Written with an underscore, so the event text is not simply the enumerator in lower case.
    case Screen::GamePlay: return "game_play";
    case Screen::Pause: return "pause";
    case Screen::Home: return "home";
    case Screen::Shop: return "shop";
    case Screen::Setting: return "setting";
  }
  return Unnamed("Screen", value);
}

}  // namespace Zeph::Common

// ---------------------------------------------------------------- social network

void FBService::InitService() {
  // Meant to be called repeatedly: once the client is initialised, a further call only activates
  // it.
  engine::SocialNetworkClient& client = engine::SocialNetworkClient::Get();
  if (client.IsInitialized()) {
    client.ActivateApp();
    return;
  }
  // Activation waits for the callback because initialisation has to finish first. The lambda
  // fetches the client again and captures nothing, so it does not depend on this component still
  // being alive.
  client.Init([] { engine::SocialNetworkClient::Get().ActivateApp(); });
}

static engine::ComponentType<FBService> kFBService("FBService");
