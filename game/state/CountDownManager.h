// The game's countdowns (heart refill, heart immunity, holiday offer, free gacha):
// whole seconds of game time, tick listeners after every step, completion listeners at zero.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "framework/EventDispatcher.h"
#include "framework/Singleton.h"

enum class CountDownKey { Normal_Heart = 0, Count_Down_Immune = 1, Holiday_Pack = 2, Gacha = 3 };

// One countdown. Its ticking routine runs on a host component (the manager).
class CountdownTimerUtility {
 public:
  // A listener and the identity it is removed by: the same operation of the same object.
  template <class Sig>
  struct Listener {
    Zeph::Observer::CallbackId id;
    std::function<Sig> call;

    Listener() = default;
    Listener(std::nullptr_t) {}  // NOLINT: "no listener" reads as nullptr at call sites
    Listener(Zeph::Observer::CallbackId id_, std::function<Sig> call_) : id(std::move(id_)), call(std::move(call_)) {}
    // A member function of `owner`; a null function gives no listener.
    template <class O, class F>
      requires std::is_member_function_pointer_v<F>
    Listener(O* owner, F fn) {
      if (!owner || !fn) return;
      id = Zeph::Observer::CallbackId::Member(owner, fn);
      call = [owner, fn](auto... args) { (owner->*fn)(args...); };
    }
    explicit operator bool() const { return id.valid() && static_cast<bool>(call); }
  };
  using TickListener = Listener<void(float)>;
  using CompleteListener = Listener<void()>;

  CountdownTimerUtility() = default;
  CountdownTimerUtility(const CountdownTimerUtility&) = delete;
  CountdownTimerUtility& operator=(const CountdownTimerUtility&) = delete;

  int64_t TimeRemain() const { return timeRemain; }
  std::vector<TickListener>& OnTick() { return onTick; }
  std::vector<CompleteListener>& OnComplete() { return onComplete; }
  // A routine is attached and running.
  bool StillCountDown() const;
  bool StreamIsLive() const { return timeRemain > 0; }

  // An unforced start on a timer with time left does nothing; otherwise the time is replaced
  // and the attached routine goes on with it (or a new one starts on `host`). A host that is
  // not enabled yet keeps the time; Resume starts the routine once it is.
  void StartCountDown(engine::Component* host, int64_t time, int counterStep, bool forceStart);
  // Starts the routine again for time left over (after the host was disabled or not yet live).
  void Resume(engine::Component* host);
  // Ends the countdown without a tick or completion; time left becomes -1.
  void Stop();

  // Absent listeners are skipped; a listener already attached is replaced in place.
  void AssignOnTick(const TickListener& listener);
  void AssignOnComplete(const CompleteListener& listener);
  void UnAssignOnTick(const TickListener& listener);
  void UnAssignComplete(const CompleteListener& listener);
  void CallOutComplete();

 private:
  engine::Routine Ticking(int counterStep, int generation);
  void StartRoutine(engine::Component* host);

  engine::Ref<engine::Component> host_;
  engine::RoutineId tickStream;
  int generation_ = 0;
  int counterStep_ = 1;
  int64_t timeRemain = 0;
  std::vector<TickListener> onTick;
  std::vector<CompleteListener> onComplete;
};

class CountDownManager : public Zeph::SingletonFreeAlive<CountDownManager> {
 public:
  using TickListener = CountdownTimerUtility::TickListener;
  using CompleteListener = CountdownTimerUtility::CompleteListener;

  void OnAwake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void OnApplicationPause(bool paused) override;

  int64_t TimeRemainCountHeart() const;
  int64_t TimeImmune() const;
  CountdownTimerUtility& Timer(CountDownKey key);

  void AssignCount(CountDownKey key, const TickListener& onTick, const CompleteListener& onComplete);
  void UnAssignCount(CountDownKey key, const TickListener& onTick, const CompleteListener& onComplete);

  // Credits the hearts that refilled while the game was away and resumes the refill.
  void HeartCountDown(bool forceStart);
  void HeartImmuneCountDown(bool force);
  void PackCountDown(int64_t time, bool force);
  // One refill period, unless the heart timer is already counting.
  void StartCountDown();
  // Forced; 0 stands for the stored SaverData::TimeGacha. Then EventKey::GachaNoti.
  void StartCountDownGacha(int64_t newTime);
  // The gacha on return from the background with `timeLeft` = stored time less the time away:
  // 0 or less means a free spin is ready (stored as 0, no countdown), else it counts on.
  // Then EventKey::GachaNoti.
  void ResumeCountDownGacha(int64_t timeLeft);
  void StopCountDown(CountDownKey key);

  // The manager's own listeners: the heart timer's tick and completion, the immunity tick.
  void TimeRemaining(float time);
  void TimeImmuning(float time);
  void BonusHeart();

 private:
  std::map<CountDownKey, std::unique_ptr<CountdownTimerUtility>> countdownTimer;
  bool catchUpDue_ = false;
};
