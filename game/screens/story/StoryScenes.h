// The story cut-scenes: the timed form (StoryDataNew) with its backdrop and figures, the
// older step-based form (StoryData, StepSceneStory) that the story previewer loads, and
// the small designer tween the templates use for the bubble, the bag and the steps.
#pragma once

#include <string>
#include <vector>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Component.h"
#include "engine/core/Delegate.h"
#include "engine/core/Object.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tween.h"
#include "framework/EventKey.h"
#include "framework/Subscriptions.h"

// The values double as indexes into the per-city lists of BackGroundStory, so a list and this enum
// have to keep the same order. A new city needs a new entry in those lists too.
enum class StoryNational { NewYork = 0, Paris = 1, London = 2, Rome = 3 };

// The story templates are laid out for the level camera's resting view; this puts a
// scene where the main camera looks, at the camera's size.
void PlaceStoryInView(engine::SceneObject& story);
// Same scheme as the cities: 0, 1 and 2 pick an entry in maskTime and bgTime. cloudTime stops at
// sunset, so Night (2) is past its end.
enum class StoryDayTime { Morning = 0, SunSet = 1, Night = 2 };

// A tween set up in a template: played by its owner (or at start), reporting its end.
class StoryTween : public engine::Component {
 public:
  enum class Kind { Scale = 0, LocalMove = 1, Path = 2, Rotate = 3 };

  Kind kind = Kind::Scale;
  // A separate flag, because from holds (0, 0, 0) by default and that is also a valid start.
  // Without the flag a chosen start at zero could not be told from none.
  bool hasFrom = false;
  engine::Vec3 from{0, 0, 0};
  engine::Vec3 to{1, 1, 1};
  float duration = 0.5f;
  float delay = 0;
  engine::Ease ease = engine::Ease::OutBack;
  // Works together with loopType. With Yoyo every second loop runs backwards, so 1 ends on the
  // target and 2 ends back at the start.
  int loops = 1;
  engine::LoopType loopType = engine::LoopType::Yoyo;
  bool autoPlay = false;

  engine::Event<> onComplete;

  void Start() override;
  void OnDestroy() override;
  void DOPlay();
  void DOKill();
  // Asks the tween handle itself, so there is no second flag that could fall out of step with it.
  bool IsPlaying() const { return tween_.IsActive(); }

 private:
  engine::Tween tween_;
};

// One template carries the art for all the cities and times of day, and a story picks one of each.
// City and time are separate axes: the private ActiveCity handles the first, the three time
// methods the second.
class BackGroundStory : public engine::Component {
 public:
  engine::Ref<engine::SpriteRenderer> bgMain, balcony1, balcony2;
  std::vector<std::string> spriteBGMain, spriteBalcony1, spriteBalcony2;  // by StoryNational
  std::vector<engine::Ref<engine::SceneObject>> houseNational;             // 4, by StoryNational
  // Has three entries, so Rome (3) has no morning picture here and must not be used as an index
  // without a range check.
  std::vector<std::string> bgMorningNational;                              // NewYork, Paris, London
  engine::Ref<engine::SceneObject> sun, moon;
  std::vector<engine::Ref<engine::SceneObject>> maskTime, bgTime;  // morning, sunset, night
  std::vector<engine::Ref<engine::SceneObject>> cloudTime;         // morning, sunset

  // Takes both choices at once because they are not fully independent: ActiveMorning needs the
  // city as well, while sunset and night take just an on/off flag.
  void SwitchBackGround(StoryNational national, StoryDayTime dayTime);
  void ActiveNewYork() { ActiveCity(StoryNational::NewYork); }
  void ActiveParis() { ActiveCity(StoryNational::Paris); }
  void ActiveLondon() { ActiveCity(StoryNational::London); }
  void ActiveRome() { ActiveCity(StoryNational::Rome); }
  void ActiveMorning(bool activeBool, StoryNational national);
  void ActiveSunset(bool activeBool);
  void ActiveNight(bool activeBool);

 private:
  void ActiveCity(StoryNational city);
};

class BossStory : public engine::Component {
 public:
  engine::Ref<engine::SkeletonAnimation> boss;
  // The animations are addressed by name, so these strings must match the names in the skeleton
  // that boss points to.
  std::string idle = "idle", angry = "angry", happy = "happy", talk = "talk", throw_money = "throw_money";

  // Lengths of the one-shot animations, for whoever times a story.
  float Time_Angry() const { return timeAngry; }
  void set_Time_Angry(float v) { timeAngry = v; }
  float Time_Happy() const { return timeHappy; }
  void set_Time_Happy(float v) { timeHappy = v; }
  float Time_Talk() const { return timeTalk; }
  void set_Time_Talk(float v) { timeTalk = v; }
  float Time_ThrowMoney() const { return timeThrowMoney; }
  void set_Time_ThrowMoney(float v) { timeThrowMoney = v; }

  void Start() override;
  void PlayIdle();
  void PlayAngry();
  void PlayHappy();
  void PlayTalk();
  void PlayThrowMoney();

  // Fixed lengths that are not measured from the skeleton, so a re-timed animation needs its
  // number changed here too. For example, a talk started at 1.0 has played out at 3.567, the
  // earliest moment to go idle without cutting it.
  float timeAngry = 1.433f, timeHappy = 1.067f, timeTalk = 2.567f, timeThrowMoney = 1.267f;

 private:
  void Play(const std::string& name, bool loop);
};

class GirlStory : public engine::Component {
 public:
  engine::Ref<engine::SkeletonAnimation> girl;
  // Unlike the boss, these have no default names and stay empty until the template fills them.
  std::string idleAnim, loseAnim, winAnim, rescureAnim, moveAnim;

  void PlayIdle();
  void PlayDead();
  void PlayLose();
  void PlayWin();
  void PlayRescure();
  void PlayMove();

 private:
  void Play(const std::string& name, bool loop);
};

// A story here is data: listAction names what happens and with which delay, and SwitchFunction
// turns each name into something that can be called. A new action therefore needs an enum value, a
// method and a mapping between them.
class StoryDataNew : public engine::Component {
 public:
  // Numbered from 0 by position, so CompleteStory is 10 and BubbleChat is 12. Add new values at
  // the end, as one put in the middle shifts the number of each value after it.
  enum class FunctionName {
    CorvinMoveIn = 0, CorvinMoveOut, CorvinPickUp, BossHappy, BossAngry, BossTalk, BossIdle, BossThrowMoney,
    GirlIdle, GirlWinLoop, CompleteStory, ThrowAction, BubbleChat, DeactiveBubleChat
  };
  static const char* Name(FunctionName f);

  struct ActionStory {
    FunctionName funtionName = FunctionName::CompleteStory;
    float timeDelay = 0;
    static void Reflect(engine::Fields<ActionStory>& f);
  };

  StoryNational national = StoryNational::NewYork;
  StoryDayTime dayTime = StoryDayTime::Morning;
  engine::Ref<StoryTween> bubbleChat;
  engine::Ref<StoryTween> moneyBag;  // may be absent
  int idStory = 0;
  float speedMove = 1.5f;
  engine::Ref<BossStory> instructorBoss;
  engine::Ref<engine::SkeletonAnimation> corvin;
  engine::Ref<engine::Transform> posInCorvin, posOutCorvin;
  engine::Ref<BackGroundStory> backGround;
  std::string idleCorvin = "Idle_noSword";
  std::string runCorvin = "Run_NoSword";
  std::string pickUp = "PickUp_Gold";
  std::vector<ActionStory> listAction;

  void Start() override;

  void PlayStory();
  // Hands back a callable and does not run the action, so the caller can start it later, after the
  // delay of its entry.
  std::function<void()> SwitchFunction(FunctionName functionName);
  void CorvinMoveIn();
  void CorvinMoveOut();
  void CorvinPickUp();
  void BossHappy();
  void BossAngry();
  void BossTalk();
  void BossIdle();
  void BossThrowMoney();
  // This and GirlWinLoop do nothing, as this class holds no GirlStory. They give the values 8 and
  // 9 a method to map to.
  void GirlIdle() {}
  void GirlWinLoop() {}
  void CompleteStory();
  void ThrowAction();
  void BubleChatAction();
  void DeactiveBubbleChat();
  void ChangeBackGround();

  bool Completed() const { return completed_; }

 private:
  void MoveCorvin(engine::Transform* to);
  bool completed_ = false;
};

class StepSceneStory : public engine::Component {
 public:
  int index = 0;
  // The order of this list is the order of the hierarchy, so moving objects in the template
  // changes the sequence.
  std::vector<engine::Ref<StoryTween>> steps;  // in hierarchy order

  void Start() override;
  void OnDestroy() override;
  void OnPlayStepScene();
  void KillAllDO();
  void OnFinishStepScene();

 private:
  // A Ref and not a bare pointer, so a tween destroyed before this scene reads as null.
  engine::Ref<StoryTween> hooked_;
};

class StoryData : public engine::Component {
 public:
  int idStory = 0;
  // Position in steps, counted from 0. It is valid up to steps.size() - 1, so moving forward or
  // back has to respect both ends.
  int currentStepInt = 0;
  engine::Ref<engine::Transform> stepContent;
  std::vector<engine::Ref<StepSceneStory>> steps;
  bool isSkeleton = false;
  engine::Ref<engine::SkeletonAnimation> skeletonAnim;
  std::string animationStory;
  std::string completeEvent;
  std::function<void()> onComplete;

  const std::vector<engine::Ref<StepSceneStory>>& Steps() const { return steps; }

  void Start() override;
  void SkipStory();
  void NextStep();
  void PreviousStep();
  void CountStep(const EventKey::CountStepStory& e);

  bool Completed() const { return completed_; }

 private:
  Zeph::Subscriptions subs_;
  bool completed_ = false;
};
