/*
 * Checks the analytics, attribution and social network clients: what they keep in memory, what
 * they write as JSON lines to the data folder, and when their callbacks answer. Late answers
 * arrive while the runtime runs frames, so a test calls RunSeconds before it looks for them.
 * Settings on a client force its failures; the attribution and social tests call Runtime::Reset
 * first, to get a client without the state of the successful part.
 */
#include <stdexcept>
#include <thread>

#include "engine/services/Analytics.h"
#include "engine/services/Attribution.h"
#include "engine/services/SocialNetwork.h"
#include "ServiceTest.h"

using namespace engine;

using AnalyticsTest = ServiceTest;

TEST_F(AnalyticsTest, DependencyRepairAnswersLater) {
  AnalyticsClient& a = AnalyticsClient::Get();
  EXPECT_EQ(a.CheckDependencies(), DependencyStatus::Available);

  struct Case {
    DependencyStatus after;
    bool otherThread;
  };
  // Two cases cover both outcomes and both ways of delivery: a repair that works, answered on this
  // thread, and one that fails, answered on another.
  for (Case c : {Case{DependencyStatus::Available, false}, Case{DependencyStatus::UnavailableOther, true}}) {
    a.settings.status = DependencyStatus::UnavailableMissing;
    a.settings.statusAfterFix = c.after;
    a.settings.callbackFromOtherThread = c.otherThread;
    EXPECT_EQ(a.CheckDependencies(), DependencyStatus::UnavailableMissing);
    bool answered = false;
    // Starts at a status neither case expects, so a callback that passed nothing useful cannot
    // match by chance.
    DependencyStatus got = DependencyStatus::UnavailableInvalid;
    std::thread::id thread;
    a.FixDependenciesAsync([&](DependencyStatus s) {
      answered = true;
      got = s;
      thread = std::this_thread::get_id();
    });
    EXPECT_FALSE(answered);  // never inside the call
    Runtime::Get().RunSeconds(0.6f);
    ASSERT_TRUE(answered);
    EXPECT_EQ(got, c.after);
    EXPECT_EQ(a.CheckDependencies(), c.after);
    // Compares two truths: the ids must differ when the case asked for another thread and be equal
    // when it did not.
    EXPECT_EQ(thread != std::this_thread::get_id(), c.otherThread);
  }
}

TEST_F(AnalyticsTest, EventsKeepTheirParametersAndTypes) {
  AnalyticsClient& a = AnalyticsClient::Get();
  a.LogEvent(AnalyticsClient::kEventAppOpen);
  a.LogEvent("level_finish", {{"id", "4"}, {"result", "1"}});
  a.LogEvent("coins", "amount", 250);
  a.LogEvent("ratio", "value", 0.25);
  a.SetUserProperty("hero", "knight");
  a.SetCurrentScreen("home_screen");
  a.SetAnalyticsCollectionEnabled(false);
  a.LogEvent("dropped");
  a.SetAnalyticsCollectionEnabled(true);

  // Five events were logged, but the one sent while collection was off is gone for good; turning
  // collection on again does not bring it back.
  ASSERT_EQ(a.events().size(), 4u);
  EXPECT_EQ(a.events()[0].name, "app_open");
  EXPECT_TRUE(a.events()[0].parameters.empty());
  EXPECT_EQ(std::get<std::string>(a.events()[1].parameters[1].value), "1");
  // std::get throws if the variant holds another type, so the number must have been stored as
  // int64_t, and the "1" above as text rather than converted.
  EXPECT_EQ(std::get<int64_t>(a.events()[2].parameters[0].value), 250);
  EXPECT_EQ(a.userProperties().at("hero"), "knight");
  EXPECT_EQ(a.currentScreen(), "home_screen");

  auto lines = Lines("analytics.jsonl");
  // Four kept events, then the user property and the screen, which share the file with the events.
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[1]["event"], "level_finish");
  EXPECT_EQ(lines[1]["params"].dump(), R"({"id":"4","result":"1"})");  // in the order given
  EXPECT_TRUE(lines[2]["params"]["amount"].is_number_integer());
  EXPECT_TRUE(lines[3]["params"]["value"].is_number_float());
  EXPECT_EQ(lines[4]["event"], "user_property");
  EXPECT_EQ(lines[5]["screen"], "home_screen");
  EXPECT_TRUE(lines[0].contains("time"));
  EXPECT_TRUE(lines[0].contains("unix"));

  a.settings.throwOnLog = true;
  EXPECT_THROW(a.LogEvent("x"), std::runtime_error);
  EXPECT_THROW(a.SetCurrentScreen("x"), std::runtime_error);
}

TEST_F(AnalyticsTest, AttributionRecordsEventsWithTextMaps) {
  AttributionClient& c = AttributionClient::Get();
  c.SendEvent("early", std::nullopt);  // before the start: kept, marked, warned once
  c.SendEvent("early2", std::nullopt);
  EXPECT_EQ(problems.size(), 1u);
  c.SetIsDebug(false);
  c.InitSDK("dev-key", "app-id");
  c.StartSDK();
  EXPECT_TRUE(c.started());
  c.SendEvent("ad_watch", TextParams{{"level", "12"}, {"type", "reward"}});

  ASSERT_EQ(c.events().size(), 3u);
  EXPECT_FALSE(c.events()[0].started);
  EXPECT_FALSE(c.events()[0].values.has_value());
  EXPECT_TRUE(c.events()[2].started);
  auto lines = Lines("attribution.jsonl");
  // Three events but five lines: the setup calls are logged between them, with "init" at index 2,
  // which moves "ad_watch" to index 4.
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_TRUE(lines[0]["values"].is_null());
  EXPECT_EQ(lines[2]["event"], "init");
  EXPECT_EQ(Read("attribution.jsonl").find("dev-key"), std::string::npos);  // keys stay out of logs
  EXPECT_EQ(lines[4]["values"].dump(), R"({"level":"12","type":"reward"})");

  Runtime::Reset();
  AttributionClient& failing = AttributionClient::Get();
  failing.settings.failInit = true;
  failing.InitSDK("dev-key", "app-id");
  // Starting after a failed init has no effect: the client stays stopped and does not throw.
  failing.StartSDK();
  EXPECT_FALSE(failing.initialized());
  EXPECT_FALSE(failing.started());
}

TEST_F(AnalyticsTest, SocialNetworkInitialisesLaterThenTakesEvents) {
  SocialNetworkClient& s = SocialNetworkClient::Get();
  int calls = 0;
  s.Init([&] {
    ++calls;
    s.ActivateApp();  // what the game does in its completion callback
  });
  s.Init([&] { ++calls; });  // a second call while the first runs waits for the same answer
  EXPECT_FALSE(s.IsInitialized());
  s.LogAppEvent("too_early");
  Runtime::Get().RunSeconds(0.15f);
  EXPECT_TRUE(s.IsInitialized());
  EXPECT_EQ(calls, 2);
  // ActivateApp counts nothing on a client that is not initialised, as the failing case below
  // shows. A count of 1 therefore means the state was set before the completion callbacks ran.
  EXPECT_EQ(s.activations(), 1);
  s.LogAppEvent("btn_pressed", std::nullopt, {{"screen_id", "home_screen"}, {"btn_id", " open_shop_btn"}});
  s.ActivateApp();  // each return from the background
  EXPECT_EQ(s.activations(), 2);
  // One event, not two: "too_early" was sent before initialisation ended and is dropped rather
  // than queued.
  ASSERT_EQ(s.events().size(), 1u);
  // The leading space must survive, in memory and in the file: parameter values are passed on
  // untrimmed.
  EXPECT_EQ(s.events()[0].parameters[1].second, " open_shop_btn");
  auto lines = Lines("social.jsonl");
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[2]["params"]["btn_id"], " open_shop_btn");

  Runtime::Reset();
  SocialNetworkClient& failing = SocialNetworkClient::Get();
  failing.settings.failInit = true;
  bool called = false;
  failing.Init([&] { called = true; });
  Runtime::Get().RunSeconds(0.15f);
  // The completion callback comes after a failure as well, so a caller has to ask IsInitialized
  // for the outcome.
  EXPECT_TRUE(called);
  EXPECT_FALSE(failing.IsInitialized());
  failing.ActivateApp();
  EXPECT_EQ(failing.activations(), 0);
}
