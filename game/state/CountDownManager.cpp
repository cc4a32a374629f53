#include "game/state/CountDownManager.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Runtime.h"
#include "engine/io/Text.h"
#include "framework/EventKey.h"
#include "framework/Yielder.h"
#include "game/state/Constants.h"
#include "game/state/SaverData.h"

// ---------------------------------------------------------------- one countdown

bool CountdownTimerUtility::StillCountDown() const {
  return tickStream && host_ && engine::Runtime::Get().IsRoutineRunning(tickStream);
}

void CountdownTimerUtility::StartCountDown(engine::Component* host, int64_t time, int counterStep, bool forceStart) {
  engine::Log::Info(engine::text::FormatBool(forceStart) + " " + engine::text::FormatBool(StreamIsLive()) +
                    " forceStart && StreamIsLive()");
  if (!forceStart && StreamIsLive()) return;
  timeRemain = time;
  counterStep_ = std::max(1, counterStep);
  if (StillCountDown()) return;  // the running routine goes on with the new time
  StartRoutine(host);
}

void CountdownTimerUtility::Resume(engine::Component* host) {
  if (StreamIsLive() && !StillCountDown()) StartRoutine(host);
}

void CountdownTimerUtility::StartRoutine(engine::Component* host) {
  host_ = host;
  tickStream = {};
  ++generation_;
  // A host that is not live yet (still awaking, or disabled) gets its routine from Resume.
  if (!host || !host->isActiveAndEnabled()) return;
  tickStream = host->StartRoutine(Ticking(counterStep_, generation_), "CountDown");
}

void CountdownTimerUtility::Stop() {
  timeRemain = -1;
  ++generation_;  // a routine in the middle of its step sees this and ends
  if (tickStream && host_) host_->StopRoutine(tickStream);
  tickStream = {};
}

engine::Routine CountdownTimerUtility::Ticking(int counterStep, int generation) {
  const engine::WaitSeconds& step = Zeph::Yielder::Wait(static_cast<float>(counterStep));
  while (generation == generation_ && timeRemain > 0) {
    co_await step;
    // No step counts while the app is in the background: a step that ran out there is waited again.
    if (engine::Runtime::Get().paused()) {
      while (engine::Runtime::Get().paused()) co_await engine::NextFrame{};
      continue;
    }
    // Stopped, or replaced by a time that is already over, during the wait.
    if (generation != generation_ || timeRemain <= 0) break;
    timeRemain -= counterStep;
    auto ticks = onTick;  // listeners may change the lists while they run
    for (auto& l : ticks)
      if (l.id.OwnerAlive()) l.call(static_cast<float>(timeRemain));
    if (generation != generation_) co_return;
    if (timeRemain <= 0) {
      auto completes = onComplete;
      for (auto& l : completes)
        if (l.id.OwnerAlive()) l.call();
    }
    if (generation != generation_) co_return;
  }
  if (generation == generation_) tickStream = {};
}

namespace {
template <class L>
void Attach(std::vector<L>& list, const L& listener) {
  if (!listener) return;
  for (auto& l : list)
    if (l.id == listener.id) {
      l = listener;
      return;
    }
  list.push_back(listener);
}
template <class L>
void Detach(std::vector<L>& list, const L& listener) {
  if (!listener.id.valid()) return;
  std::erase_if(list, [&](const L& l) { return l.id == listener.id; });
}
}  // namespace

void CountdownTimerUtility::AssignOnTick(const TickListener& listener) { Attach(onTick, listener); }
void CountdownTimerUtility::AssignOnComplete(const CompleteListener& listener) { Attach(onComplete, listener); }
void CountdownTimerUtility::UnAssignOnTick(const TickListener& listener) { Detach(onTick, listener); }
void CountdownTimerUtility::UnAssignComplete(const CompleteListener& listener) { Detach(onComplete, listener); }

void CountdownTimerUtility::CallOutComplete() {
  auto completes = onComplete;
  for (auto& l : completes)
    if (l.id.OwnerAlive()) l.call();
}

// ---------------------------------------------------------------- the manager

void CountDownManager::OnAwake() {
  for (CountDownKey key : {CountDownKey::Normal_Heart, CountDownKey::Count_Down_Immune, CountDownKey::Holiday_Pack,
                           CountDownKey::Gacha}) {
    countdownTimer[key] = std::make_unique<CountdownTimerUtility>();
  }
  HeartCountDown(true);
  HeartImmuneCountDown(false);
}

void CountDownManager::OnEnable() {
  AssignCount(CountDownKey::Normal_Heart, TickListener(this, &CountDownManager::TimeRemaining),
              CompleteListener(this, &CountDownManager::BonusHeart));
  AssignCount(CountDownKey::Count_Down_Immune, TickListener(this, &CountDownManager::TimeImmuning), nullptr);
  // Timers started while the manager was awaking or disabled get their routines now.
  for (auto& [key, timer] : countdownTimer) timer->Resume(this);
}

void CountDownManager::OnDisable() {
  UnAssignCount(CountDownKey::Normal_Heart, TickListener(this, &CountDownManager::TimeRemaining),
                CompleteListener(this, &CountDownManager::BonusHeart));
  UnAssignCount(CountDownKey::Count_Down_Immune, TickListener(this, &CountDownManager::TimeImmuning), nullptr);
}

void CountDownManager::OnApplicationPause(bool paused) {
  // Hearts refill while the app is away too. The credit waits for the next frame, after
  // every resume handler has run (the level manager reads the records back from the store),
  // and before any timer steps again.
  if (!paused) catchUpDue_ = true;
}

void CountDownManager::Update() {
  if (!catchUpDue_) return;
  catchUpDue_ = false;
  HeartCountDown(true);
}

CountdownTimerUtility& CountDownManager::Timer(CountDownKey key) {
  auto& slot = countdownTimer[key];
  if (!slot) slot = std::make_unique<CountdownTimerUtility>();
  return *slot;
}

int64_t CountDownManager::TimeRemainCountHeart() const {
  auto it = countdownTimer.find(CountDownKey::Normal_Heart);
  return it == countdownTimer.end() ? 0 : it->second->TimeRemain();
}

int64_t CountDownManager::TimeImmune() const {
  auto it = countdownTimer.find(CountDownKey::Count_Down_Immune);
  return it == countdownTimer.end() ? 0 : it->second->TimeRemain();
}

void CountDownManager::AssignCount(CountDownKey key, const TickListener& onTick, const CompleteListener& onComplete) {
  CountdownTimerUtility& t = Timer(key);
  t.AssignOnTick(onTick);
  t.AssignOnComplete(onComplete);
}

void CountDownManager::UnAssignCount(CountDownKey key, const TickListener& onTick,
                                     const CompleteListener& onComplete) {
  CountdownTimerUtility& t = Timer(key);
  t.UnAssignOnTick(onTick);
  t.UnAssignComplete(onComplete);
}

void CountDownManager::HeartCountDown(bool forceStart) {
  const int64_t now = engine::Clock().UnixSeconds();
  if (SaverData::Heart() >= Constants::MaxLives) {
    SaverData::set_UpdateHeartTime(now);
    return;
  }
  const int64_t p = Constants::TimePerHeartAfterEffect();
  // Stored times may be anything: the elapsed time saturates, and the remaining time of
  // the current heart is never more than a heart takes nor below nothing.
  int64_t e = 0;
  if (__builtin_sub_overflow(now, SaverData::UpdateHeartTime(), &e)) e = SaverData::UpdateHeartTime() < 0 ? INT64_MAX : INT64_MIN;
  if (e != INT64_MIN) e -= 1;
  const int64_t r = std::clamp<int64_t>(SaverData::TimeRemainHeart(), 0, p);
  int gained = 0;
  int64_t resume = 0;
  if (e <= 0) {
    // Back within a second of the last tick: nothing refilled, but the refill goes on.
    resume = r > 0 ? r : p;
  } else if (e < r) {
    resume = r - e;
  } else {
    // Past a full refill the exact amount no longer matters.
    int64_t over = std::min<int64_t>(e - r, p * (Constants::MaxLives + 1));
    auto k = static_cast<int64_t>(std::floor(static_cast<float>(over) / static_cast<float>(p)));
    gained = static_cast<int>(std::min<int64_t>(k + 1, Constants::MaxLives));
    resume = p * (k + 1) - over;
    if (resume <= 0 || resume > p) resume = p;
  }
  if (gained > 0) SaverData::set_Heart(SaverData::Heart() + gained);
  if (SaverData::Heart() >= Constants::MaxLives) {
    resume = -1;
  } else if (gained > 0) {
    // The credit counts as a tick now, so a second catch-up before the next tick
    // (a quick return to the background) does not credit the same time again.
    SaverData::set_UpdateHeartTime(now);
    SaverData::set_TimeRemainHeart(resume);
  }
  Timer(CountDownKey::Normal_Heart).StartCountDown(this, resume, 1, forceStart);
}

void CountDownManager::HeartImmuneCountDown(bool force) {
  int64_t left = SaverData::TimeImmune();
  if (left > 0) Timer(CountDownKey::Count_Down_Immune).StartCountDown(this, left, 1, force);
}

void CountDownManager::PackCountDown(int64_t time, bool force) {
  Timer(CountDownKey::Holiday_Pack).StartCountDown(this, time, 1, force);
}

void CountDownManager::StartCountDown() {
  Timer(CountDownKey::Normal_Heart).StartCountDown(this, Constants::TimePerHeartAfterEffect(), 1, false);
}

void CountDownManager::StartCountDownGacha(int64_t newTime) {
  int64_t time = newTime == 0 ? SaverData::TimeGacha() : newTime;
  Timer(CountDownKey::Gacha).StartCountDown(this, time, 1, true);
  Zeph::EventDispatcher::Instance()->Dispatch(EventKey::GachaNoti{});
}

void CountDownManager::ResumeCountDownGacha(int64_t timeLeft) {
  if (timeLeft <= 0) {
    // Passing 0 on would mean "the stored time" and restart the whole cooldown.
    SaverData::set_TimeGacha(0);
    Timer(CountDownKey::Gacha).StartCountDown(this, 0, 1, true);
    Zeph::EventDispatcher::Instance()->Dispatch(EventKey::GachaNoti{});
    return;
  }
  SaverData::set_TimeGacha(timeLeft);
  StartCountDownGacha(timeLeft);
}

void CountDownManager::StopCountDown(CountDownKey key) { Timer(key).Stop(); }

void CountDownManager::TimeRemaining(float time) {
  SaverData::set_TimeRemainHeart(static_cast<int64_t>(time));
  SaverData::set_UpdateHeartTime(engine::Clock().UnixSeconds());
}

void CountDownManager::TimeImmuning(float time) { SaverData::set_TimeImmune(static_cast<int64_t>(time)); }

void CountDownManager::BonusHeart() { SaverData::set_Heart(SaverData::Heart() + 1); }

static engine::ComponentType<CountDownManager> kCountDownManager("CountDownManager");
