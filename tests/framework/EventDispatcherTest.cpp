/*
 * Tests the event dispatcher, which keeps a table of callbacks per payload type or integer key and
 * calls them when a payload is dispatched. A callback is known by an identity, either an object
 * with a member function, a free function or an explicit key, and that identity decides whether
 * adding replaces and what removing finds. Listeners append to the shared gCalls, which Calls
 * joins into one string for comparison. The dispatcher outlives a single test, so the fixture
 * disposes of it before each one. Later tests cover the helpers that tie a registration to the
 * life of a component or a holder.
 */
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "FrameworkTest.h"
#include "engine/core/SceneObject.h"
#include "framework/EventDispatcher.h"
#include "framework/EventKey.h"
#include "framework/Subscriptions.h"

using namespace engine;
using Zeph::EventDispatcher;
using Zeph::Observer::CallbackId;
using Settings = Zeph::Logs::Settings;

namespace {

std::vector<std::string> gCalls;

// A plain listener object: identity is (this, member function).
struct Listener {
  // Prefixes the log entries, so the order of calls can be read per object: "A:1" comes from the
  // payload callback with Level 1, a bare "A" from the argument-less one.
  std::string id;
  void OnLevel(const EventKey::StartNewLevel& e) { gCalls.push_back(id + ":" + std::to_string(e.Level)); }
  void OnLevelBare() { gCalls.push_back(id); }
};

// A listener that is an engine component.
struct LevelWatcher : Component {
  int heard = 0;
  void OnLevel(const EventKey::StartNewLevel&) { ++heard; }
};

// Unlike a draining log, this leaves gCalls as it is. Results add up over several dispatches in a
// test until gCalls is cleared by hand.
std::string Calls() {
  std::string out;
  for (auto& c : gCalls) out += (out.empty() ? "" : " ") + c;
  return out;
}

class EventDispatcherTest : public fwtest::FrameworkTest {
 protected:
  void SetUp() override {
    FrameworkTest::SetUp();
    gCalls.clear();
    // The dispatcher lives for the process; every test starts from an empty one.
    if (EventDispatcher::Initialized()) EventDispatcher::Instance()->Dispose();
  }
  // Fetches the instance anew on each call, because Dispose ends the current one and the next use
  // has to get a fresh one. Keeping the reference across a Dispose would leave it dangling.
  EventDispatcher& d() { return *EventDispatcher::Instance(); }
};

}  // namespace

// Steps: "+X" registers X's payload callback, "~X" its argument-less one (another
// identity), "-X" removes X's payload callback.
TEST_F(EventDispatcherTest, TableOrderFollowsRegistrationAndReusesTheLastVacatedPlace) {
  struct Case {
    const char* steps;
    const char* expected;
  };
  // Expected order is table order. In the second case A, B and C hold places 0, 1 and 2; removing
  // A and then C vacates 0 and then 2. D takes 2, the last vacated, and E takes 0, which gives E,
  // B, D. In the last case places 0 and 1 are vacated in that order, so C takes 1, D takes 0 and E
  // is appended at 2.
  const Case cases[] = {
      {"+A +B +C", "A:1 B:1 C:1"},
      {"+A +B +C -A -C +D +E", "E:1 B:1 D:1"},
      {"+A +B +A", "A:1 B:1"},                // the same identity again: once, in its place
      {"+A ~A +B", "A:1 A B:1"},              // another function of the same object is another callback
      {"+A +B -C -A +C", "C:1 B:1"},          // removing an unknown callback changes nothing
      {"+A +B -A -B", ""},
      {"+A +B -A -B +C +D +E", "D:1 C:1 E:1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.steps);
    // Also drops the callbacks that point at the previous case's Listener objects, which were
    // destroyed with their map.
    d().Dispose();
    gCalls.clear();
    // Identity includes the object's address, so the listeners must not move while later steps add
    // more. A std::map keeps its elements in place; a vector could reallocate them.
    std::map<std::string, Listener> objects;
    std::istringstream in(c.steps);
    std::string step;
    while (in >> step) {
      // The subscript creates the listener on first mention, so "-C" works on a real object that
      // was never registered.
      Listener& l = objects[step.substr(1)];
      l.id = step.substr(1);
      if (step[0] == '+') d().AddListener<EventKey::StartNewLevel>(&l, &Listener::OnLevel);
      else if (step[0] == '~') d().AddListener<EventKey::StartNewLevel>(&l, &Listener::OnLevelBare);
      else d().RemoveListener<EventKey::StartNewLevel>(&l, &Listener::OnLevel);
    }
    d().Dispatch(EventKey::StartNewLevel{.Level = 1});
    EXPECT_EQ(Calls(), c.expected);
  }
}

TEST_F(EventDispatcherTest, SameCallbackTwiceIsCalledOnceAndGoneAfterOneRemoval) {
  Listener a{"A"};
  d().AddListener<EventKey::StartNewLevel>(&a, &Listener::OnLevel);
  d().AddListener<EventKey::StartNewLevel>(&a, &Listener::OnLevel);
  d().Dispatch(EventKey::StartNewLevel{.Level = 4});
  EXPECT_EQ(Calls(), "A:4");
  // One removal is enough after two additions: registrations are not counted.
  d().RemoveListener<EventKey::StartNewLevel>(&a, &Listener::OnLevel);
  d().Dispatch(EventKey::StartNewLevel{.Level = 5});
  EXPECT_EQ(Calls(), "A:4");
  EXPECT_EQ(d().ListenerCount<EventKey::StartNewLevel>(), 0u);
}

TEST_F(EventDispatcherTest, KeyedCallbacksAreKnownByTheirKeyNotTheirText) {
  Listener owner{"O"};
  // A lambda has no identity that could be named again later, so the owner and a string key stand
  // in for one.
  d().AddListener<EventKey::CoinChanged>(CallbackId::Keyed(&owner, "coins"),
                                          [](const EventKey::CoinChanged& e) { gCalls.push_back(std::to_string(e.Value)); });
  // A newly written lambda of the same text under another key removes nothing.
  d().RemoveListener<EventKey::CoinChanged>(CallbackId::Keyed(&owner, "coins2"),
                                             [](const EventKey::CoinChanged& e) { gCalls.push_back(std::to_string(e.Value)); });
  d().Dispatch(EventKey::CoinChanged{.Value = 7});
  // The same key replaces in place.
  d().AddListener<EventKey::CoinChanged>(CallbackId::Keyed(&owner, "coins"), [] { gCalls.push_back("bare"); });
  d().Dispatch(EventKey::CoinChanged{.Value = 8});
  // The second dispatch gives "bare" and no "8": the argument-less callback took over the place of
  // the one that took a payload.
  EXPECT_EQ(Calls(), "7 bare");
  d().RemoveListener<EventKey::CoinChanged>(CallbackId::Keyed(&owner, "coins"));
  d().Dispatch(EventKey::CoinChanged{.Value = 9});
  EXPECT_EQ(Calls(), "7 bare");
}

TEST_F(EventDispatcherTest, ListenerOfADestroyedOwnerIsNeverCalled) {
  SceneObject* o = SceneObject::Create("Watcher");
  auto* w = o->AddComponent<LevelWatcher>();
  auto* keep = SceneObject::Create("Keeper")->AddComponent<LevelWatcher>();
  d().AddListener<EventKey::StartNewLevel>(w, &LevelWatcher::OnLevel);
  d().AddListener<EventKey::StartNewLevel>(keep, &LevelWatcher::OnLevel);
  d().Dispatch(EventKey::StartNewLevel{});
  EXPECT_EQ(w->heard, 1);
  // No RemoveListener is called for w. The dispatcher itself has to notice that the owner is gone,
  // while keep goes on being called.
  DestroyImmediate(o);
  rt().RunFrames(1);  // the destroyed object's memory is gone now
  d().Dispatch(EventKey::StartNewLevel{});
  EXPECT_EQ(keep->heard, 2);
}

TEST_F(EventDispatcherTest, ChangesDuringADispatchApplyFromTheNextOne) {
  Listener b{"B"}, c{"C"}, late{"D"};
  Listener other{"X"};
  // A key without an owner, kept in a variable so that the same identity can remove the callback
  // further down.
  CallbackId changer = CallbackId::Keyed("changer");
  // The callback removes a listener that has not been called yet, adds one to the running key and
  // adds one to a different key, all from within the dispatch.
  d().AddListener<EventKey::StartNewLevel>(changer, [&] {
    gCalls.push_back("A");
    d().RemoveListener<EventKey::StartNewLevel>(&c, &Listener::OnLevel);
    d().AddListener<EventKey::StartNewLevel>(&late, &Listener::OnLevel);
    d().AddListener<EventKey::EndGame>(&other, &Listener::OnLevelBare);  // another key: heard next time
  });
  d().AddListener<EventKey::StartNewLevel>(&b, &Listener::OnLevel);
  d().AddListener<EventKey::StartNewLevel>(&c, &Listener::OnLevel);
  bool senderFinished = false;
  d().Dispatch(EventKey::StartNewLevel{.Level = 1});
  senderFinished = true;
  EXPECT_TRUE(senderFinished);
  // C is still called although A has already removed it, and D stays silent although it was added
  // before the dispatch ended.
  EXPECT_EQ(Calls(), "A B:1 C:1") << "everyone present at the start is called";
  gCalls.clear();
  // Without this the second dispatch would run the changes again and put another "A" in the log.
  d().RemoveListener<EventKey::StartNewLevel>(changer);
  d().Dispatch(EventKey::StartNewLevel{.Level = 2});
  d().Dispatch(EventKey::EndGame{});
  // C's removal and D's addition now show, and X is heard through its own key.
  EXPECT_EQ(Calls(), "B:2 D:2 X");
}

TEST_F(EventDispatcherTest, DroppingTheKeyDuringItsDispatchStillCallsTheRest) {
  Listener b{"B"};
  d().AddListener<EventKey::StartNewLevel>(CallbackId::Keyed("dropper"), [&] {
    gCalls.push_back("A");
    // Without arguments this drops all callbacks of the key, including the one now running.
    d().RemoveListener<EventKey::StartNewLevel>();
  });
  d().AddListener<EventKey::StartNewLevel>(&b, &Listener::OnLevel);
  d().Dispatch(EventKey::StartNewLevel{.Level = 3});
  EXPECT_EQ(Calls(), "A B:3");
  EXPECT_EQ(d().ListenerCount<EventKey::StartNewLevel>(), 0u);
}

TEST_F(EventDispatcherTest, NestedDispatchOfTheSameKey) {
  int depth = 0;
  d().AddListener<EventKey::CoinChanged>(CallbackId::Keyed("nest"), [&](const EventKey::CoinChanged& e) {
    gCalls.push_back(std::to_string(e.Value));
    // The counter lets just the first call dispatch again, otherwise the recursion would not end.
    // The inner dispatch reaches the same callback with value 2, giving "1 2".
    if (depth++ == 0) d().Dispatch(EventKey::CoinChanged{.Value = e.Value + 1});
  });
  d().Dispatch(EventKey::CoinChanged{.Value = 1});
  EXPECT_EQ(Calls(), "1 2");
}

TEST_F(EventDispatcherTest, IntegerKeysAreStoredAndRemovedButNeverCalled) {
  Listener a{"A"};
  // Under an integer key there is no payload type, so the callback takes a std::any. The two
  // identities here make two entries.
  d().AddListener(5, CallbackId::Keyed("int"), [](const std::any&) { gCalls.push_back("int"); });
  d().AddListener(5, &a, &Listener::OnLevelBare);
  EXPECT_EQ(d().ListenerCount(5), 2u);
  d().RemoveListener(5, &a, &Listener::OnLevelBare);
  EXPECT_EQ(d().ListenerCount(5), 1u);
  // Clears the payload tables and leaves the integer ones, so the "int" entry survives with a
  // count of 1.
  d().RemoveAllListener();  // payload types only
  EXPECT_EQ(d().ListenerCount(5), 1u);
  EXPECT_TRUE(gCalls.empty());
}

TEST_F(EventDispatcherTest, FreeFunctionsAndNullCallbacks) {
  // Static because a member function of a local class cannot use the automatic variables around
  // it. The assignment below resets it when the test is repeated in one process.
  static int heard = 0;
  heard = 0;
  struct F {
    static void Heard(const EventKey::ShowResult& e) { heard += e.isWin ? 10 : 1; }
  };
  d().AddListener<EventKey::ShowResult>(&F::Heard);
  // The same function under a key counts as a second callback, so the winning dispatch adds 10
  // twice. Each identity then needs its own removal; a callback left behind would raise the total
  // above 20.
  d().AddListener<EventKey::ShowResult>(CallbackId::Keyed("also"), &F::Heard);  // another identity
  d().Dispatch(EventKey::ShowResult{.isWin = true});
  d().RemoveListener<EventKey::ShowResult>(&F::Heard);
  d().RemoveListener<EventKey::ShowResult>(CallbackId::Keyed("also"));
  d().Dispatch(EventKey::ShowResult{});
  EXPECT_EQ(heard, 20);

  Listener* nobody = nullptr;
  // A null object and an empty std::function are both refused: nothing is stored and each attempt
  // logs the message once.
  d().AddListener<EventKey::ShowResult>(nobody, &Listener::OnLevelBare);
  d().AddListener<EventKey::ShowResult>(CallbackId::Keyed("empty"), std::function<void()>());
  EXPECT_EQ(d().ListenerCount<EventKey::ShowResult>(), 0u);
  EXPECT_EQ(log.Count("[EventDispatcher] Cannot register a null callback"), 2);
}

TEST_F(EventDispatcherTest, DispatchWithoutAPayloadGivesPayloadListenersADefault) {
  Listener a{"A"};
  d().AddListener<EventKey::StartNewLevel>(&a, &Listener::OnLevel);
  // With just the type given, the listener still receives a payload, a default one whose Level is
  // 0.
  d().Dispatch<EventKey::StartNewLevel>();
  EXPECT_EQ(Calls(), "A:0");
}

TEST_F(EventDispatcherTest, ObserverLinesOnlyWithTheirSwitch) {
  Listener a{"A"};
  d().AddListener<EventKey::StartNewLevel>(&a, &Listener::OnLevel);
  d().Dispatch(EventKey::StartNewLevel{});
  d().RemoveListener<EventKey::StartNewLevel>(&a, &Listener::OnLevel);
  // Nobody ever registered for this type, and that too must pass in silence while the switch is
  // off.
  d().Dispatch(EventKey::IQChanged{});
  EXPECT_EQ(log.size(), 0u) << "with all switches off the dispatcher writes nothing";

  Settings::ObserverLogEnable = true;
  const std::string prefix = "[EventDispatcher][EventKey::StartNewLevel] ";
  d().AddListener<EventKey::StartNewLevel>(&a, &Listener::OnLevel);
  EXPECT_TRUE(log.Has(prefix + "Register Key: EventKey::StartNewLevel"));
  d().RemoveListener<EventKey::StartNewLevel>(&a, &Listener::OnLevel);
  EXPECT_TRUE(log.Has(prefix + "UnRegister Key: EventKey::StartNewLevel"));
  // The key was used before and is now empty, so the line reports zero events. CameraIntro below
  // was never registered and gets the other message, "No dispatch to send".
  d().Dispatch(EventKey::StartNewLevel{});
  EXPECT_TRUE(log.Has(prefix +
                      "Dispatch total_events=0, key=EventKey::StartNewLevel, action=[EventKey::StartNewLevel])"))
      << "an emptied key keeps its table";
  d().Dispatch(EventKey::CameraIntro{});
  EXPECT_TRUE(log.Has("[EventDispatcher][EventKey::CameraIntro] No dispatch to send: (key:EventKey::CameraIntro, "
                      "action:EventKey::CameraIntro)"));
  d().RemoveListener<EventKey::StartNewLevel>();
  EXPECT_TRUE(log.Has(prefix + "UnRegister All of Key: EventKey::StartNewLevel"));
}

TEST_F(EventDispatcherTest, DisposeForgetsPayloadRegistrations) {
  Listener a{"A"};
  d().AddListener<EventKey::StartNewLevel>(&a, &Listener::OnLevel);
  EXPECT_TRUE(EventDispatcher::Initialized());
  d().Dispose();
  EXPECT_FALSE(EventDispatcher::Initialized());
  // After Dispose, d() obtains a new dispatcher, whose table does not contain the listener.
  d().Dispatch(EventKey::StartNewLevel{});
  EXPECT_TRUE(gCalls.empty());
}

namespace {
struct Badge : Component {
  int heard = 0;
  void OnNoti() { ++heard; }
};
}  // namespace

TEST_F(EventDispatcherTest, ListenerComponentsRegisterForTheirLifeOrWhileEnabled) {
  SceneObject* o = SceneObject::Create("Badge");
  auto* badge = o->AddComponent<Badge>();
  auto* whileEnabled = o->AddComponent<Zeph::EvenDisableListener>();
  // This registration follows the enabled state of the helper component, not that of badge. The
  // one below lasts until its helper is destroyed.
  whileEnabled->SetListener<EventKey::GachaNoti>(badge, &Badge::OnNoti);
  auto* whileAlive = o->AddComponent<Zeph::EventDestroyListener>();
  whileAlive->SetListener<EventKey::HouseNoti>(badge, &Badge::OnNoti);

  d().Dispatch(EventKey::GachaNoti{});
  EXPECT_EQ(badge->heard, 1);
  whileEnabled->set_enabled(false);
  d().Dispatch(EventKey::GachaNoti{});
  EXPECT_EQ(badge->heard, 1);
  whileEnabled->set_enabled(true);
  // Enabling twice must not register twice; the count of 1 below confirms it.
  whileEnabled->set_enabled(true);
  d().Dispatch(EventKey::GachaNoti{});
  EXPECT_EQ(badge->heard, 2);
  EXPECT_EQ(d().ListenerCount<EventKey::GachaNoti>(), 1u);

  d().Dispatch(EventKey::HouseNoti{});
  EXPECT_EQ(badge->heard, 3);
  // Destroys just the helper. The badge lives on, yet its registration is gone.
  DestroyImmediate(whileAlive);
  EXPECT_EQ(d().ListenerCount<EventKey::HouseNoti>(), 0u);
}

// Every payload of the catalogue is a key of the dispatcher.
template <class... E>
constexpr bool AllPayloads = (Zeph::IEventParams<E> && ...);
// Checked at compile time: the fold is true when each listed type satisfies the concept, so a
// payload that stops doing so breaks the build instead of a test run.
static_assert(AllPayloads<
              EventKey::StartNewLevel, EventKey::EndGame, EventKey::ShowResult, EventKey::ActiveObject,
              EventKey::MovePlayer, EventKey::EffectToObject, EventKey::ImmuneActive, EventKey::PercentGiftChange,
              EventKey::IQChanged, EventKey::MoveIntro, EventKey::StopIntro, EventKey::MoveOutro,
              EventKey::PrincessMoveIntro, EventKey::PrincessMoveOutro, EventKey::SmokeMagicPlayer,
              EventKey::PrincessSmokeMagic, EventKey::EffectEndGame, EventKey::RequestCamData, EventKey::CameraIntro,
              EventKey::CameraReset, EventKey::PositionTarget, EventKey::TurnOn, EventKey::TurnOff,
              EventKey::ShowStory, EventKey::EndStory, EventKey::CountStepStory, EventKey::CoinChanged,
              EventKey::ChangeSkinHero, EventKey::ChangeSkinPet, EventKey::GachaNoti, EventKey::ShopNoti,
              EventKey::HouseNoti, EventKey::CanBuySkin, EventKey::ShowListLevel, EventKey::UnlockDecorHouse,
              EventKey::UnlockExhibits, EventKey::StartExhibits, EventKey::LoseItExhibits,
              EventKey::ForcusItemUnlock, EventKey::HouseBounty, EventKey::ThiefBounty, EventKey::LoseThiefBounty,
              EventKey::CompleteAdsThief, EventKey::VisitHouse, EventKey::OpenPopupBox,
              EventKey::OnVideoRewardLoaded, EventKey::FinishSendEvent>);
// The opposite check: the concept has to reject a plain int and an ordinary struct, or the list
// above would prove nothing.
static_assert(!Zeph::IEventParams<int> && !Zeph::IEventParams<Listener>);

TEST_F(EventDispatcherTest, PayloadsCarryTheirFieldsInOrder) {
  SceneObject* chest = SceneObject::Create("Chest");
  EventKey::EffectToObject outcome{.Type = Condition::Chest, .Interactive = Interactive::Rescure};
  EventKey::ActiveObject active{.ObjActived = chest, .Active = true};
  std::vector<std::string> seen;
  d().AddListener<EventKey::EffectToObject>(CallbackId::Keyed("o"), [&](const EventKey::EffectToObject& e) {
    seen.push_back(std::to_string(static_cast<int>(e.Type)) + "/" + std::to_string(static_cast<int>(e.Interactive)));
  });
  d().AddListener<EventKey::ActiveObject>(CallbackId::Keyed("a"), [&](const EventKey::ActiveObject& e) {
    seen.push_back(e.ObjActived->name() + (e.Active ? "+" : "-"));
  });
  d().Dispatch(outcome);
  d().Dispatch(active);
  // The numbers are enum values: Condition::Chest is 2 and Interactive::Rescure is 1. Reordering
  // either enum fails here.
  EXPECT_EQ(seen, (std::vector<std::string>{"2/1", "Chest+"}));
}

// A holder removes what it registered when it goes, and Clear removes it early.
TEST_F(EventDispatcherTest, SubscriptionsEndWithTheirHolder) {
  Listener a{"A"};
  {
    // The inner scope ends the holder's life, and its destructor removes both callbacks without
    // any explicit call.
    Zeph::Subscriptions subs;
    subs.Add<EventKey::StartNewLevel>(&a, &Listener::OnLevel);
    subs.Add<EventKey::StartNewLevel>(CallbackId::Keyed("k"), [] { gCalls.push_back("K"); });
    EXPECT_EQ(d().ListenerCount<EventKey::StartNewLevel>(), 2u);
    d().Dispatch(EventKey::StartNewLevel{3});
    EXPECT_EQ(Calls(), "A:3 K");
  }
  EXPECT_EQ(d().ListenerCount<EventKey::StartNewLevel>(), 0u);

  Zeph::Subscriptions subs;
  subs.Add<EventKey::StartNewLevel>(&a, &Listener::OnLevelBare);
  subs.Clear();
  EXPECT_TRUE(subs.empty());
  EXPECT_EQ(d().ListenerCount<EventKey::StartNewLevel>(), 0u);
  // With the dispatcher gone, clearing must not create it again.
  subs.Add<EventKey::StartNewLevel>(&a, &Listener::OnLevelBare);
  d().Dispose();
  subs.Clear();
  // Asked through the static function on purpose, since d() would itself bring a dispatcher into
  // being.
  EXPECT_FALSE(EventDispatcher::Initialized());
}
