// Analytics: every report reaches the three services with one name and one parameter
// list; the wrappers' builders; a broken analytics service leaves the game running.
#include "engine/services/Attribution.h"
#include "engine/services/SocialNetwork.h"
#include "game/state/Tracking.h"
#include "tests/game/state/StateTest.h"

namespace statetest {
namespace {

using Zeph::API::Analytis::ParameterBuilder;
using Zeph::Common::Events;
using Zeph::Common::FirebaseService;
using Params = std::vector<std::pair<std::string, std::string>>;

// Gives a parameter's value as text whatever type it holds, so that it can be compared with the
// expected strings: a string stays as it is and an int64_t 7 becomes "7". The branch must be if
// constexpr, because std::to_string does not accept a string and the call would not compile for
// that alternative.
std::string Text(const engine::AnalyticsParameter& p) {
  return std::visit(
      [](const auto& v) -> std::string {
        using V = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<V, std::string>) return v;
        else return std::to_string(v);
      },
      p.value);
}

class AnalyticsTest : public StateTest {
 protected:
  // The three services, ready as the start-up leaves them.
  void Start() {
    Tracking::Instance()->Preload();
    // The services become ready some time after Preload returns, so frames have to run before
    // their state is checked.
    rt().RunSeconds(0.5f);
    // A failed ASSERT returns from Start only, and the calling test goes on with services that are
    // not ready.
    ASSERT_TRUE(engine::SocialNetworkClient::Get().IsInitialized());
    ASSERT_TRUE(engine::AttributionClient::Get().started());
    ASSERT_TRUE(FirebaseService::Instance()->isAvailable());
  }
};

// One call on Tracking and the event it must produce. The field what becomes the suffix of the
// test name, and params is compared in order, so the sequence of the pairs matters as well as
// their contents.
struct Report {
  const char* what;
  std::function<void(Tracking&)> send;
  const char* name;
  Params params;
};

class TrackingEventTest : public AnalyticsTest, public ::testing::WithParamInterface<Report> {};

// The last event of each service is checked rather than the only one, because the start-up has
// already logged an event of its own with the analytics client.
TEST_P(TrackingEventTest, ReachesAllThreeServicesAlike) {
  Start();
  const Report& r = GetParam();
  r.send(*Tracking::Instance());

  const auto& social = engine::SocialNetworkClient::Get().events();
  ASSERT_FALSE(social.empty());
  EXPECT_EQ(social.back().name, r.name);
  EXPECT_FALSE(social.back().valueToSum);
  EXPECT_EQ(social.back().parameters, r.params);

  const auto& analytics = engine::AnalyticsClient::Get().events();
  ASSERT_FALSE(analytics.empty());
  EXPECT_EQ(analytics.back().name, r.name);
  Params got;
  for (const auto& p : analytics.back().parameters) {
    // Numbers are sent as strings too, for example id as "3", so that the three services receive
    // identical values.
    EXPECT_TRUE(std::holds_alternative<std::string>(p.value)) << p.name << " is sent as text";
    got.emplace_back(p.name, Text(p));
  }
  EXPECT_EQ(got, r.params);

  const auto& attribution = engine::AttributionClient::Get().events();
  ASSERT_FALSE(attribution.empty());
  EXPECT_EQ(attribution.back().name, r.name);
  // The values are optional in the client's record, so their presence has to be established before
  // they are read below.
  ASSERT_TRUE(attribution.back().values);
  EXPECT_EQ(*attribution.back().values, r.params);
  // The event was logged after the attribution client had started; the last test of the file shows
  // the opposite case.
  EXPECT_TRUE(attribution.back().started);
}

// The table fixes details that are easily lost in a change. The win flag becomes "1" or "0", and
// the last argument of FinishLevel, 7 or 1 here, does not appear in the event. AdWatch leaves id
// out when none is passed but sends it when it is an empty string, so absent and empty are
// different. A level of -1 goes through unchanged.
INSTANTIATE_TEST_SUITE_P(
    Reports, TrackingEventTest,
    ::testing::Values(
        Report{"StartLevel", [](Tracking& t) { t.StartLevel(3, "2"); }, "level_start", {{"id", "3"}, {"skin_id", "2"}}},
        Report{"FinishWin", [](Tracking& t) { t.FinishLevel(4, true, 7); }, "level_finish",
               {{"id", "4"}, {"result", "1"}}},
        Report{"FinishLoss", [](Tracking& t) { t.FinishLevel(0, false, 1); }, "level_finish",
               {{"id", "0"}, {"result", "0"}}},
        Report{"SkipLevel", [](Tracking& t) { t.SkipLevel(5); }, "level_skip", {{"id", "5"}}},
        Report{"SkipStory", [](Tracking& t) { t.SkipStory(9); }, "skip_hint", {{"id", "9"}}},
        Report{"AdWatchNoId", [](Tracking& t) { t.AdWatch(12, ContentVideo::Reward); }, "ad_watch",
               {{"level", "12"}, {"type", "reward"}}},
        Report{"AdWatchHero", [](Tracking& t) { t.AdWatch(3, ContentVideo::skin, std::string("hero_4")); }, "ad_watch",
               {{"level", "3"}, {"type", "skin"}, {"id", "hero_4"}}},
        Report{"AdWatchEmptyId", [](Tracking& t) { t.AdWatch(1, ContentVideo::house, std::string()); }, "ad_watch",
               {{"level", "1"}, {"type", "house"}, {"id", ""}}},
        Report{"UnlockContent", [](Tracking& t) { t.UnlockContent(-1, "pet_3"); }, "content_unlock",
               {{"level", "-1"}, {"type", "pet_3"}}},
        Report{"ButtonPressed", [](Tracking& t) { t.ButtonPressed(ScreenID::home_screen, ButtonID::open_shop_btn); },
               "btn_pressed", {{"screen_id", "home_screen"}, {"btn_id", " open_shop_btn"}}}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(AnalyticsTest, StartUpCreatesTheServicesAndOpensTheApp) {
  Start();
  EXPECT_TRUE(FBService::Initialized());
  EXPECT_TRUE(FirebaseService::Initialized());
  EXPECT_EQ(engine::SocialNetworkClient::Get().activations(), 1);
  const auto& events = engine::AnalyticsClient::Get().events();
  // The app-open event is the sole one after the start-up. Tests that count events or read them by
  // index depend on this.
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].name, engine::AnalyticsClient::kEventAppOpen);
  EXPECT_EQ(engine::AttributionClient::Get().devKey(), "pinworks-local-key");
  EXPECT_TRUE(log.Contains("[FIREBASE] Firebase Analytics Available"));
}

// The start-up counts as the first activation and the two returns add one each, which makes 3.
// Going into the background adds none.
TEST_F(AnalyticsTest, EveryReturnFromTheBackgroundActivatesTheApp) {
  Start();
  rt().SetPaused(true);
  rt().SetPaused(false);
  rt().SetPaused(true);
  rt().SetPaused(false);
  EXPECT_EQ(engine::SocialNetworkClient::Get().activations(), 3);
}

TEST_F(AnalyticsTest, TheFirstValueOfANameWins) {
  auto b = ParameterBuilder::Create("a", "1");
  // The second "a" is dropped, so the first value and its place in the list both stay. The shift
  // by 40 gives 1099511627776, which does not fit into 32 bits and shows that the full width is
  // kept. A bool is written as "True", with a capital.
  b.Add("b", int64_t{1} << 40).Add("a", "2").Add("c", true).Add("d", 0.5).Add("e", 7);
  EXPECT_EQ(b.BuildDicString(),
            (Params{{"a", "1"}, {"b", "1099511627776"}, {"c", "True"}, {"d", "0.5"}, {"e", "7"}}));
  // Equal addresses show that the builder hands out its own list and not a copy, so the reference
  // must not be used after the builder is gone.
  EXPECT_EQ(&b.BuildDicObject(), &b.Params());
  auto firebase = b.BuildFirebase();
  ASSERT_EQ(firebase.size(), 5u);
  EXPECT_EQ(Text(firebase[1]), "1099511627776");
}

TEST_F(AnalyticsTest, TheServiceBuilderStartsWithItsVersion) {
  auto built = Events::ParameterBuilder::Create().Build();
  ASSERT_EQ(built.size(), 1u);
  EXPECT_EQ(built[0].name, "version");
  EXPECT_EQ(std::get<int64_t>(built[0].value), 1);
  // Four entries result: version, n, x and s. The empty text is dropped, whereas the tracking
  // events above do send an empty id. Numbers keep their type here, as the int64_t version shows,
  // and are not turned into text.
  auto more = Events::ParameterBuilder::Create().Add("empty", "").Add("n", 3).Add("x", 2.5).Add("s", "t").Build();
  ASSERT_EQ(more.size(), 4u);
  EXPECT_EQ(more[1].name, "n");
  EXPECT_EQ(more[3].name, "s");
}

TEST_F(AnalyticsTest, EnumTextsAndUnnamedValues) {
  EXPECT_EQ(Events::FastToString(Events::Screen::GamePlay), "game_play");
  EXPECT_EQ(Events::FastToString(Events::Currency::Usd), "usd");
  EXPECT_EQ(Events::FastToString(Events::Category::Support), "support");
  // The complaint goes to the framework log, which stays silent without this switch.
  Zeph::Logs::Settings::LogEnable = true;
  // A value without a text of its own comes back as its number, so an event can still be sent with
  // it, and the log names the enum and the value.
  EXPECT_EQ(Events::FastToString(static_cast<Events::Category>(42)), "42");
  EXPECT_EQ(log.Count("Please set FastToString of Category enum 42 "), 1);
}

TEST_F(AnalyticsTest, EventsBeforeTheCheckPassesAreDropped) {
  auto& client = engine::AnalyticsClient::Get();
  // The first check reports a service in need of an update and the repair then succeeds, which
  // leaves a stretch of time in which events arrive too early.
  client.settings.status = engine::DependencyStatus::UnavailableUpdating;
  client.settings.statusAfterFix = engine::DependencyStatus::Available;
  Tracking::Instance()->Preload();
  Zeph::Logs::Settings::LogEnable = true;
  Tracking::Instance()->SkipLevel(2);
  EXPECT_TRUE(log.Contains("[FIREBASE] Not available when call Firebase.Log(level_skip, parameters)"));
  rt().RunSeconds(1);
  ASSERT_TRUE(FirebaseService::Instance()->isAvailable());
  // The one event is app open. The level_skip sent before the check had passed was dropped, not
  // kept for later delivery.
  ASSERT_EQ(client.events().size(), 1u);
  EXPECT_EQ(client.events()[0].name, engine::AnalyticsClient::kEventAppOpen);
}

// The parameter chooses whether the analytics client reports its check from another thread or from
// the main one; the outcome must be the same.
class BrokenAnalyticsTest : public AnalyticsTest, public ::testing::WithParamInterface<bool> {};

TEST_P(BrokenAnalyticsTest, TheGameRunsOnWithoutAnalytics) {
  auto& client = engine::AnalyticsClient::Get();
  client.settings.status = engine::DependencyStatus::UnavailableMissing;
  // The repair ends in the same status as the first check, so the service stays unavailable for
  // the whole run. The message must then appear once, not again after every attempt.
  client.settings.statusAfterFix = engine::DependencyStatus::UnavailableMissing;
  client.settings.callbackFromOtherThread = GetParam();
  Tracking::Instance()->Preload();
  rt().RunSeconds(1);
  EXPECT_EQ(log.Count("[FIREBASE] Could not resolve all Firebase dependencies: UnavailableMissing"), 1);
  EXPECT_FALSE(rt().quitRequested());
  EXPECT_FALSE(FirebaseService::Instance()->isAvailable());

  Tracking::Instance()->FinishLevel(2, true, 1);
  // The analytics client gets nothing, not even app open, while the other two services below still
  // receive the event.
  EXPECT_TRUE(client.events().empty());
  ASSERT_FALSE(engine::SocialNetworkClient::Get().events().empty());
  EXPECT_EQ(engine::SocialNetworkClient::Get().events().back().name, "level_finish");
  ASSERT_FALSE(engine::AttributionClient::Get().events().empty());
  EXPECT_EQ(engine::AttributionClient::Get().events().back().name, "level_finish");
}

INSTANTIATE_TEST_SUITE_P(Threads, BrokenAnalyticsTest, ::testing::Bool());

// The exception must be caught around the analytics call alone; if it escaped from there, it would
// reach the game through SkipLevel.
TEST_F(AnalyticsTest, AClientFailureLosesTheEventOnly) {
  Start();
  engine::AnalyticsClient::Get().settings.throwOnLog = true;
  Tracking::Instance()->SkipLevel(1);
  EXPECT_TRUE(log.Contains("Error when LogEvent firebase analytics client failed in LogEvent"));
  EXPECT_EQ(engine::AttributionClient::Get().events().back().name, "level_skip");
}

TEST_F(AnalyticsTest, UserPropertiesAndScreens) {
  Start();
  auto* s = FirebaseService::Instance();
  s->SetUserProperty("level", "12");
  s->LogOpenScreen("home");
  EXPECT_EQ(engine::AnalyticsClient::Get().userProperties().at("level"), "12");
  EXPECT_EQ(engine::AnalyticsClient::Get().currentScreen(), "home");
  EXPECT_EQ(s->lastOpenScreenName(), "home");
  Events::Log("coins_spent", "count");
  Events::LogError("boom");
  const auto& events = engine::AnalyticsClient::Get().events();
  ASSERT_GE(events.size(), 2u);
  // Counted from the end, because the start-up has already put app open at the front of the list.
  EXPECT_EQ(events[events.size() - 2].name, "coins_spent");
  EXPECT_EQ(std::get<int64_t>(events[events.size() - 2].parameters.at(0).value), 1);
  EXPECT_EQ(events.back().name, "log_error");
  EXPECT_EQ(events.back().parameters.at(0).name, engine::AnalyticsClient::kParameterItemName);
}

TEST_F(AnalyticsTest, WithoutAttributionSettingsEventsStillReachTheClient) {
  UseTempAssets();
  Zeph::Logs::Settings::LogEnable = true;
  // Start cannot be used here: it asserts that attribution has started, which is impossible with
  // an asset root that lacks the settings.
  Tracking::Instance()->Preload();
  EXPECT_EQ(log.Count("[APPSFLYER] Cannot load setting from resources path: AppsFlyer/AppsFlyerSettings"), 1);
  EXPECT_FALSE(engine::AttributionClient::Get().initialized());
  Tracking::Instance()->SkipLevel(1);
  ASSERT_EQ(engine::AttributionClient::Get().events().size(), 1u);
  // The client recorded the event although it was never initialized, and the false flag marks it
  // as logged before any start.
  EXPECT_FALSE(engine::AttributionClient::Get().events()[0].started);
}

}  // namespace
}  // namespace statetest
