/*
 * Plays the characters' side of a level through the event dispatcher. Intro and outro events store
 * a target and a speed, Update walks toward it frame by frame, and arrival or a timed routine
 * dispatches the event that moves the level on. The hero's intro and outro walks share the same
 * target, speed and walking flag, so only one can run at a time. The registrations at the end tie
 * each component type to a name.
 */
#include "tests/game/level/StandIns.h"

#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace {
Zeph::EventDispatcher& Events() { return *Zeph::EventDispatcher::Instance(); }

// One step of a walk toward x at `speed`; true on reaching or passing it.
bool StepToward(engine::Transform& t, engine::Vec3 target, float speed) {
  engine::Vec3 p = t.position();
  // At speed 1.5 a 0.02 s frame moves 0.03 units. An overshoot is clamped to the target below, and
  // y and z stay as they were.
  float step = speed * engine::Time::deltaTime();
  float dir = target.x >= p.x ? 1.0f : -1.0f;
  p.x += dir * step;
  bool reached = dir > 0 ? p.x >= target.x : p.x <= target.x;
  if (reached) p.x = target.x;
  t.set_position(p);
  return reached;
}
}  // namespace

void StandInHero::Awake() {
  Events().AddListener<EventKey::MoveIntro>(this, &StandInHero::OnMoveIntro);
  Events().AddListener<EventKey::MoveOutro>(this, &StandInHero::OnMoveOutro);
  Events().AddListener<EventKey::SmokeMagicPlayer>(this, &StandInHero::OnSmoke);
  Events().AddListener<EventKey::MovePlayer>(this, &StandInHero::OnMovePlayer);
}

void StandInHero::OnDestroy() {
  // At teardown the dispatcher may already be gone, and then there is nothing left to unregister
  // from.
  if (!Zeph::EventDispatcher::Initialized()) return;
  Events().RemoveListener<EventKey::MoveIntro>(this, &StandInHero::OnMoveIntro);
  Events().RemoveListener<EventKey::MoveOutro>(this, &StandInHero::OnMoveOutro);
  Events().RemoveListener<EventKey::SmokeMagicPlayer>(this, &StandInHero::OnSmoke);
  Events().RemoveListener<EventKey::MovePlayer>(this, &StandInHero::OnMovePlayer);
}

// As the hero does: it walks only when the end lies to its right.
void StandInHero::OnMoveIntro(const EventKey::MoveIntro& e) {
  if (e.introPosEnd.x <= transform().position().x) return;
  target_ = e.introPosEnd;
  speed_ = e.speedMove;
  walking = true;
  // Marks this walk as the entrance, so that Update announces its arrival; the outro does not set
  // it.
  intro_ = true;
}

void StandInHero::Update() {
  if (!walking) return;
  if (!StepToward(transform(), target_, speed_)) return;
  walking = false;
  if (intro_) {
    intro_ = false;
    arrived = true;
    EventKey::StopIntro stop;
    stop.isDone = true;
    Events().Dispatch(stop);
  }
}

void StandInHero::OnMovePlayer(const EventKey::MovePlayer& e) {
  ++movePlayerCount;
  lastDirection = e.DirectionMove;
}

void StandInHero::OnMoveOutro(const EventKey::MoveOutro& e) { StartRoutine(Outro(e.outroPosEnd, e.speedMove)); }

engine::Routine StandInHero::Outro(engine::Vec3 end, float speed) {
  // With winLength 0.5 the effect goes out at 1 s and the walk starts at 2 s. Three units at speed
  // 1.5 take 2 s more, so the result follows at about 6.5 s.
  co_await engine::WaitSeconds{1.0f};
  EventKey::EffectEndGame effect;
  effect.player = &gameObject();
  Events().Dispatch(effect);
  co_await engine::WaitSeconds{2 * winLength};
  if (end.x > transform().position().x) {
    target_ = end;
    speed_ = speed;
    walking = true;
    // Update does the walking and clears the flag; the routine only waits for that.
    co_await engine::WaitWhile{[this] { return walking; }};
  }
  co_await engine::WaitSeconds{2.5f};
  EventKey::ShowResult result;
  result.isWin = true;
  Events().Dispatch(result);
}

void StandInHero::OnSmoke(const EventKey::SmokeMagicPlayer& e) { StartRoutine(e.isStart ? SmokeIn() : SmokeOut()); }

engine::Routine StandInHero::SmokeIn() {
  co_await engine::WaitSeconds{0.5f};
  EventKey::StopIntro stop;
  stop.isDone = true;
  Events().Dispatch(stop);
}

engine::Routine StandInHero::SmokeOut() {
  // With winLength 0.5 the princess's smoke comes at 1 s and the result at 1.7 s.
  co_await engine::WaitSeconds{2 * winLength};
  Events().Dispatch(EventKey::PrincessSmokeMagic{});
  co_await engine::WaitSeconds{0.7f};
  EventKey::ShowResult result;
  result.isWin = true;
  Events().Dispatch(result);
}

void StandInPrincess::Awake() { Events().AddListener<EventKey::PrincessMoveIntro>(this, &StandInPrincess::OnMoveIntro); }

void StandInPrincess::OnDestroy() {
  if (Zeph::EventDispatcher::Initialized())
    Events().RemoveListener<EventKey::PrincessMoveIntro>(this, &StandInPrincess::OnMoveIntro);
}

// Unlike the hero, she accepts an end on either side and reports no arrival.
void StandInPrincess::OnMoveIntro(const EventKey::PrincessMoveIntro& e) {
  target_ = e.introPosEnd;
  speed_ = e.speedMove;
  walking = true;
}

void StandInPrincess::Update() {
  if (walking && StepToward(transform(), target_, speed_)) walking = false;
}

// Unscaled time keeps the recorded gaps independent of the game's time scale.
void TestHintBlock::OnActiveHint() { hintTimes.push_back(engine::Time::unscaledTimeAsDouble()); }

static engine::ComponentType<StandInHero> kStandInHero("StandInHero", [](auto& f) {
  f("winLength", &StandInHero::winLength);
});
static engine::ComponentType<StandInPrincess> kStandInPrincess("StandInPrincess");
static engine::ComponentType<TestHintBlock> kTestHintBlock("TestHintBlock", [](auto& f) {
  f.template Base<ObjectInGame>();
});
static engine::ComponentType<TestWalker> kTestWalker("TestWalker", [](auto& f) { f("check", &TestWalker::check); });
static engine::ComponentType<TestTarget> kTestTarget("TestTarget");
