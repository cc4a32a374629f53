/*
 * Runs story scenes in two forms. StoryDataNew walks a list of timed actions that set its figures,
 * money bag and chat bubble in motion; StoryData goes through numbered steps of tweens or plays a
 * single skeleton animation. StoryTween is the mover they share: it plays one scale, move,
 * rotation or path and reports its end through onComplete, which StepSceneStory turns into a
 * CountStepStory event for StoryData. Either form ends behind a completed_ flag, destroys its own
 * object and sends EndStory, so whoever waits for a story listens to that event and not to the
 * scene.
 */
#include "game/screens/story/StoryScenes.h"

#include "engine/core/Camera.h"
#include "engine/core/Log.h"
#include "engine/tween/TweenPath.h"
#include "framework/ui/AnimationHelper.h"
#include "game/level/LevelManager.h"
#include "game/state/SaverData.h"
#include "game/state/SoundManager.h"
#include "game/state/Tracking.h"

namespace {
using engine::Ref;
using engine::SceneObject;

engine::ComponentType<StoryTween> kStoryTween("StoryTween", [](auto& f) {
  f("kind", &StoryTween::kind);
  f("hasFrom", &StoryTween::hasFrom);
  f("from", &StoryTween::from);
  f("to", &StoryTween::to);
  f("duration", &StoryTween::duration);
  f("delay", &StoryTween::delay);
  f("ease", &StoryTween::ease);
  f("loops", &StoryTween::loops);
  f("loopType", &StoryTween::loopType);
  f("autoPlay", &StoryTween::autoPlay);
});
engine::ComponentType<BackGroundStory> kBackGroundStory("BackGroundStory", [](auto& f) {
  f("bgMain", &BackGroundStory::bgMain);
  f("balcony1", &BackGroundStory::balcony1);
  f("balcony2", &BackGroundStory::balcony2);
  f("spriteBGMain", &BackGroundStory::spriteBGMain);
  f("spriteBalcony1", &BackGroundStory::spriteBalcony1);
  f("spriteBalcony2", &BackGroundStory::spriteBalcony2);
  f("houseNational", &BackGroundStory::houseNational);
  f("bgMorningNational", &BackGroundStory::bgMorningNational);
  f("sun", &BackGroundStory::sun);
  f("moon", &BackGroundStory::moon);
  f("maskTime", &BackGroundStory::maskTime);
  f("bgTime", &BackGroundStory::bgTime);
  f("cloudTime", &BackGroundStory::cloudTime);
});
engine::ComponentType<BossStory> kBossStory("BossStory", [](auto& f) {
  f("boss", &BossStory::boss);
  f("idle", &BossStory::idle);
  f("angry", &BossStory::angry);
  f("happy", &BossStory::happy);
  f("talk", &BossStory::talk);
  f("throw_money", &BossStory::throw_money);
  f("timeAngry", &BossStory::timeAngry);
  f("timeHappy", &BossStory::timeHappy);
  f("timeTalk", &BossStory::timeTalk);
  f("timeThrowMoney", &BossStory::timeThrowMoney);
});
engine::ComponentType<GirlStory> kGirlStory("GirlStory", [](auto& f) {
  f("girl", &GirlStory::girl);
  f("idleAnim", &GirlStory::idleAnim);
  f("loseAnim", &GirlStory::loseAnim);
  f("winAnim", &GirlStory::winAnim);
  f("rescureAnim", &GirlStory::rescureAnim);
  f("moveAnim", &GirlStory::moveAnim);
});
engine::ComponentType<StoryDataNew> kStoryDataNew("StoryDataNew", [](auto& f) {
  f("national", &StoryDataNew::national);
  f("dayTime", &StoryDataNew::dayTime);
  f("bubbleChat", &StoryDataNew::bubbleChat);
  f("moneyBag", &StoryDataNew::moneyBag);
  f("idStory", &StoryDataNew::idStory);
  f("speedMove", &StoryDataNew::speedMove);
  f("instructorBoss", &StoryDataNew::instructorBoss);
  f("corvin", &StoryDataNew::corvin);
  f("posInCorvin", &StoryDataNew::posInCorvin);
  f("posOutCorvin", &StoryDataNew::posOutCorvin);
  f("backGround", &StoryDataNew::backGround);
  f("idleCorvin", &StoryDataNew::idleCorvin);
  f("runCorvin", &StoryDataNew::runCorvin);
  f("pickUp", &StoryDataNew::pickUp);
  f("listAction", &StoryDataNew::listAction);
});
engine::ComponentType<StepSceneStory> kStepSceneStory("StepSceneStory", [](auto& f) {
  f("index", &StepSceneStory::index);
  f("steps", &StepSceneStory::steps);
});
engine::ComponentType<StoryData> kStoryData("StoryData", [](auto& f) {
  f("idStory", &StoryData::idStory);
  f("currentStepInt", &StoryData::currentStepInt);
  f("stepContent", &StoryData::stepContent);
  f("steps", &StoryData::steps);
  f("isSkeleton", &StoryData::isSkeleton);
  f("skeletonAnim", &StoryData::skeletonAnim);
  f("animationStory", &StoryData::animationStory);
  f("completeEvent", &StoryData::completeEvent);
});

void SetActive(const Ref<SceneObject>& o, bool on) {
  if (SceneObject* s = o.get()) s->SetActive(on);
}
// An index past the end is ignored, so a scene may fill in fewer entries than there are times of
// day.
void SetActiveAt(const std::vector<Ref<SceneObject>>& list, size_t i, bool on) {
  if (i < list.size()) SetActive(list[i], on);
}
// With no sprite listed for i, the renderer keeps the picture it has.
void SetSprite(const Ref<engine::SpriteRenderer>& r, const std::vector<std::string>& sprites, size_t i) {
  if (engine::SpriteRenderer* sr = r.get())
    if (i < sprites.size()) sr->sprite = engine::Sprite::Find(sprites[i]);
}
engine::AnimationState* StateOf(const Ref<engine::SkeletonAnimation>& a) {
  engine::SkeletonAnimation* s = a.get();
  return s ? &s->animationState() : nullptr;
}
Zeph::EventDispatcher& Events() { return *Zeph::EventDispatcher::Instance(); }

// The view the story templates are drawn for: the level camera at rest on a phone.
constexpr float kStoryViewSize = 5.333333f;
}  // namespace

void PlaceStoryInView(engine::SceneObject& story) {
  engine::Camera* cam = engine::Camera::main();
  if (!cam) return;
  engine::Vec3 at = cam->transform().position();
  // Only x and y follow the camera; z stays 0, since taking the camera's own depth would put the
  // scene on top of the lens.
  story.transform().set_position({at.x, at.y, 0});
  // Scales the scene with the visible height: at an orthographicSize of 8 the factor is 8 /
  // 5.333333 = 1.5, so the scene fills the same share of the view as at rest.
  float s = cam->orthographicSize / kStoryViewSize;
  story.transform().set_localScale({s, s, 1});
}

// ---------------------------------------------------------------- StoryTween

void StoryTween::Start() {
  if (autoPlay) DOPlay();
}

void StoryTween::OnDestroy() { tween_.Kill(); }

void StoryTween::DOPlay() {
  // A replay must stop the running tween first, or two tweens would write the same transform.
  tween_.Kill();
  engine::Transform* t = &transform();
  switch (kind) {
    case Kind::Scale:
      // The start value is set at once, not after the delay, so the object already waits in its
      // first pose while the delay runs.
      if (hasFrom) t->set_localScale(from);
      tween_ = engine::Tween::Scale(t, to, duration);
      break;
    case Kind::LocalMove:
      if (hasFrom) t->set_localPosition(from);
      tween_ = engine::Tween::LocalMove(t, to, duration);
      break;
    case Kind::Rotate:
      if (hasFrom) t->set_localEulerAngles(from);
      tween_ = engine::Tween::LocalRotate(t, to, duration, engine::RotateMode::FastBeyond360);
      break;
    case Kind::Path: {
      engine::TweenPath* path = GetComponent<engine::TweenPath>();
      if (!path) {
        engine::Log::Warning("[StoryTween] " + gameObject().name() + " has no path to follow");
        // Leaves before the common setup below: there is no new tween to configure, and onComplete
        // will not fire for this play.
        return;
      }
      if (hasFrom) t->set_localPosition(from);
      tween_ = path->DoPath(duration);
      break;
    }
  }
  // The callback goes through a Ref because the component may be destroyed before the tween ends.
  engine::Ref<StoryTween> self(this);
  tween_.SetEase(ease).SetDelay(delay).SetLoops(loops, loopType).SetLink(this).OnComplete([self] {
    if (StoryTween* s = self.get()) s->onComplete.Invoke();
  });
}

void StoryTween::DOKill() { tween_.Kill(); }

// ---------------------------------------------------------------- BackGroundStory

void BackGroundStory::SwitchBackGround(StoryNational national, StoryDayTime dayTime) {
  switch (national) {
    case StoryNational::NewYork: ActiveNewYork(); break;
    case StoryNational::Paris: ActiveParis(); break;
    case StoryNational::London: ActiveLondon(); break;
    case StoryNational::Rome: ActiveRome(); break;
  }
  // Each case switches one time of day on and the other two off, so nothing from the previous
  // setting stays lit, whatever it was. Morning also takes the city, because its sky picture
  // differs by city.
  switch (dayTime) {
    case StoryDayTime::Night:
      ActiveNight(true);
      ActiveMorning(false, national);
      ActiveSunset(false);
      break;
    case StoryDayTime::SunSet:
      ActiveSunset(true);
      ActiveMorning(false, national);
      ActiveNight(false);
      break;
    case StoryDayTime::Morning:
      ActiveMorning(true, national);
      ActiveSunset(false);
      ActiveNight(false);
      break;
  }
}

void BackGroundStory::ActiveCity(StoryNational city) {
  // The city's numeric value indexes the houses and all three sprite lists, so these lists must
  // keep the order of StoryNational.
  size_t c = static_cast<size_t>(city);
  for (size_t i = 0; i < houseNational.size(); ++i) SetActive(houseNational[i], i == c);
  SetSprite(bgMain, spriteBGMain, c);
  SetSprite(balcony1, spriteBalcony1, c);
  SetSprite(balcony2, spriteBalcony2, c);
}

void BackGroundStory::ActiveMorning(bool activeBool, StoryNational national) {
  // Entry 0 of maskTime, cloudTime and bgTime is morning, entry 1 sunset and entry 2 night.
  // Reordering one list in a scene would mix the times of day.
  SetActiveAt(maskTime, 0, activeBool);
  SetActiveAt(cloudTime, 0, activeBool);
  SetActiveAt(bgTime, 0, activeBool);
  // Rome has no morning sky of its own and keeps the picture it had.
  size_t c = static_cast<size_t>(national);
  // Switching morning off stops here too, since a hidden sky needs no new sprite.
  if (!activeBool || national == StoryNational::Rome || c >= bgMorningNational.size() || bgTime.empty()) return;
  if (SceneObject* sky = bgTime[0].get())
    if (auto* sr = sky->GetComponent<engine::SpriteRenderer>()) sr->sprite = engine::Sprite::Find(bgMorningNational[c]);
}

void BackGroundStory::ActiveSunset(bool activeBool) {
  SetActiveAt(maskTime, 1, activeBool);
  SetActiveAt(bgTime, 1, activeBool);
  SetActiveAt(cloudTime, 1, activeBool);
  SetActive(sun, activeBool);
}

void BackGroundStory::ActiveNight(bool activeBool) {
  // Night touches no cloud entry; the clouds of the other two times are switched off by their own
  // calls.
  SetActiveAt(maskTime, 2, activeBool);
  SetActiveAt(bgTime, 2, activeBool);
  SetActive(moon, activeBool);
}

// ---------------------------------------------------------------- figures

void BossStory::Start() { PlayIdle(); }
// Everything plays on track 0, so a new animation takes over from the current one. Only idle
// loops, and nothing here goes back to it after a gesture, so the timeline needs a BossIdle action
// for that.
void BossStory::Play(const std::string& name, bool loop) {
  Helper::AnimationHelper::PlayAnimation(StateOf(boss), 0, name, loop);
}
void BossStory::PlayIdle() { Play(idle, true); }
void BossStory::PlayAngry() { Play(angry, false); }
void BossStory::PlayHappy() { Play(happy, false); }
void BossStory::PlayTalk() { Play(talk, false); }
void BossStory::PlayThrowMoney() { Play(throw_money, false); }

// Idle, win and move loop until the next call; lose and rescue play once. PlayDead and PlayLose
// share loseAnim.
void GirlStory::Play(const std::string& name, bool loop) {
  Helper::AnimationHelper::PlayAnimation(StateOf(girl), 0, name, loop);
}
void GirlStory::PlayIdle() { Play(idleAnim, true); }
void GirlStory::PlayDead() { Play(loseAnim, false); }
void GirlStory::PlayLose() { Play(loseAnim, false); }
void GirlStory::PlayWin() { Play(winAnim, true); }
void GirlStory::PlayRescure() { Play(rescureAnim, false); }
void GirlStory::PlayMove() { Play(moveAnim, true); }

// ---------------------------------------------------------------- StoryDataNew

void StoryDataNew::ActionStory::Reflect(engine::Fields<ActionStory>& f) {
  f("funtionName", &ActionStory::funtionName);
  f("timeDelay", &ActionStory::timeDelay);
}

const char* StoryDataNew::Name(FunctionName f) {
  // Indexed by the enum's numeric value, so the order must match FunctionName. A new action needs
  // its name here and the bound of 14 below raised, or it is logged as "?".
  static const char* const names[] = {"CorvinMoveIn", "CorvinMoveOut", "CorvinPickUp", "BossHappy", "BossAngry",
                                      "BossTalk", "BossIdle", "BossThrowMoney", "GirlIdle", "GirlWinLoop",
                                      "CompleteStory", "ThrowAction", "BubbleChat", "DeactiveBubleChat"};
  int i = static_cast<int>(f);
  return i >= 0 && i < 14 ? names[i] : "?";
}

void StoryDataNew::Start() { PlayStory(); }

void StoryDataNew::PlayStory() {
  // Time from the start of the cut-scene at which the next action is due.
  float at = 0;
  engine::Ref<StoryDataNew> self(this);
  for (const ActionStory& a : listAction) {
    FunctionName fn = a.funtionName;
    auto run = [self, fn] {
      // Actions that fall after the cut-scene is gone do nothing.
      if (StoryDataNew* s = self.get())
        if (!s->completed_)
          if (auto action = s->SwitchFunction(fn)) action();
    };
    // Actions due at time 0 run right here in list order, so the first pose is set before Start
    // returns.
    if (at <= 0) run();
    else engine::Tween::DelayedCall(at, run, true);
    // timeDelay is the wait after its own action, not before it: delays of 1, 2 and 0.5 start the
    // three actions at 0, 1 and 3 seconds. The last delay therefore has no effect.
    at += a.timeDelay;
  }
}

// The returned closure holds a plain this pointer. PlayStory calls it straight after its Ref
// check; storing it for later would lose that protection.
std::function<void()> StoryDataNew::SwitchFunction(FunctionName functionName) {
  engine::Log::Info(std::string("functionName ") + Name(functionName));
  switch (functionName) {
    case FunctionName::CorvinMoveIn: return [this] { CorvinMoveIn(); };
    case FunctionName::CorvinMoveOut: return [this] { CorvinMoveOut(); };
    case FunctionName::CorvinPickUp: return [this] { CorvinPickUp(); };
    case FunctionName::BossHappy: return [this] { BossHappy(); };
    case FunctionName::BossAngry: return [this] { BossAngry(); };
    case FunctionName::BossTalk: return [this] { BossTalk(); };
    case FunctionName::BossIdle: return [this] { BossIdle(); };
    case FunctionName::BossThrowMoney: return [this] { BossThrowMoney(); };
    case FunctionName::GirlIdle: return [this] { GirlIdle(); };
    case FunctionName::GirlWinLoop: return [this] { GirlWinLoop(); };
    case FunctionName::CompleteStory: return [this] { CompleteStory(); };
    case FunctionName::ThrowAction: return [this] { ThrowAction(); };
    case FunctionName::BubbleChat: return [this] { BubleChatAction(); };
    case FunctionName::DeactiveBubleChat: return [this] { DeactiveBubbleChat(); };
  }
  engine::Log::Warning("[StoryDataNew] unknown action " + std::to_string(static_cast<int>(functionName)));
  return nullptr;
}

void StoryDataNew::MoveCorvin(engine::Transform* to) {
  engine::SkeletonAnimation* hero = corvin.get();
  if (!hero || !to) return;
  Helper::AnimationHelper::PlayAnimation(&hero->animationState(), 0, runCorvin, true);
  engine::Ref<StoryDataNew> self(this);
  // SetSpeedBased turns speedMove into a speed instead of a duration: at 3, a distance of 6 units
  // takes 2 seconds. The action list does not wait for the walk, so its delays must leave room for
  // it.
  engine::Tween::Move(&hero->transform(), to->position(), speedMove)
      .SetSpeedBased()
      .SetEase(engine::Ease::Linear)
      .SetLink(this)
      .OnComplete([self] {
        // The run animation loops, so without this the figure would keep running on the spot after
        // arriving.
        if (StoryDataNew* s = self.get())
          Helper::AnimationHelper::PlayAnimation(StateOf(s->corvin), 0, s->idleCorvin, true);
      });
}

void StoryDataNew::CorvinMoveIn() {
  engine::Log::Info("StartMoveIn");
  MoveCorvin(posInCorvin.get());
}

void StoryDataNew::CorvinMoveOut() { MoveCorvin(posOutCorvin.get()); }

void StoryDataNew::CorvinPickUp() {
  Helper::AnimationHelper::PlayAnimation(StateOf(corvin), 0, pickUp, false);
  StoryTween* bag = moneyBag.get();
  if (!bag) return;
  // The bag starts to shrink 0.3 s into the pick-up and is gone at 0.7 s, so it vanishes during
  // the gesture and not before it.
  engine::Tween::Scale(&bag->transform(), engine::Vec3{0, 0, 0}, 0.4f)
      .SetDelay(0.3f)
      .SetEase(engine::Ease::Linear)
      .SetLink(this);
}

void StoryDataNew::BossHappy() {
  if (BossStory* b = instructorBoss.get()) b->PlayHappy();
}
void StoryDataNew::BossAngry() {
  if (BossStory* b = instructorBoss.get()) b->PlayAngry();
}
void StoryDataNew::BossTalk() {
  // Talking opens the chat bubble and BossIdle closes it, so a BossTalk action is normally
  // followed by a BossIdle one.
  BubleChatAction();
  if (BossStory* b = instructorBoss.get()) b->PlayTalk();
}
void StoryDataNew::BossIdle() {
  DeactiveBubbleChat();
  if (BossStory* b = instructorBoss.get()) b->PlayIdle();
}
void StoryDataNew::BossThrowMoney() {
  // Starts the bag's own tween together with the gesture; any offset between the two has to come
  // from that tween's delay.
  ThrowAction();
  if (BossStory* b = instructorBoss.get()) b->PlayThrowMoney();
}

void StoryDataNew::ThrowAction() {
  if (StoryTween* bag = moneyBag.get()) bag->DOPlay();
}

void StoryDataNew::BubleChatAction() {
  if (StoryTween* bubble = bubbleChat.get()) bubble->DOPlay();
}

void StoryDataNew::DeactiveBubbleChat() {
  StoryTween* bubble = bubbleChat.get();
  if (!bubble) return;
  // The bubble's own tween must stop first, or it would work against the shrink on the same scale.
  bubble->DOKill();
  engine::Tween::Scale(&bubble->transform(), engine::Vec3{0, 0, 0}, 0.5f).SetEase(engine::Ease::InBack).SetLink(this);
}

void StoryDataNew::CompleteStory() {
  // The timeline's end and the player's skip may both come: one end per cut-scene.
  if (completed_) return;
  // Set before the event goes out, so a listener that asks for a skip while handling EndStory
  // finds the story already ended. The timed actions still pending check it as well.
  completed_ = true;
  // idStory is still read below, so this must stay Destroy and not become DestroyImmediate.
  engine::Destroy(&gameObject());
  Tracking::Instance()->SkipStory(SaverData::Level());
  EventKey::EndStory e;
  e.isShowHome = false;
  // Cut-scene 1 is the opening and belongs to level 0; the others carry their level's number, so
  // idStory 12 reports level 12.
  e.level = idStory == 1 ? 0 : idStory;
  Events().Dispatch(e);
}

void StoryDataNew::ChangeBackGround() {
  if (BackGroundStory* bg = backGround.get()) bg->SwitchBackGround(national, dayTime);
}

// ---------------------------------------------------------------- StepSceneStory

void StepSceneStory::Start() {
  if (steps.empty()) return;
  // The last tween in the list stands for the whole step, so it should be the one that finishes
  // latest. With an empty list or a missing last entry the step never reports its end.
  if (StoryTween* last = steps.back().get()) {
    // Kept so that OnDestroy takes the listener off the same tween even if steps has changed
    // since.
    hooked_ = last;
    last->onComplete.AddListener(this, &StepSceneStory::OnFinishStepScene);
  }
}

void StepSceneStory::OnDestroy() {
  if (StoryTween* last = hooked_.get()) last->onComplete.RemoveListener(this, &StepSceneStory::OnFinishStepScene);
}

void StepSceneStory::OnPlayStepScene() {
  if (steps.empty() || !steps.front()) return;
  // Starts every StoryTween on the first entry's object, so a move and a scale placed on it begin
  // together.
  for (StoryTween* t : steps.front()->gameObject().GetComponents<StoryTween>()) t->DOPlay();
}

void StepSceneStory::KillAllDO() {
  for (auto& t : steps)
    if (StoryTween* s = t.get()) s->DOKill();
}

void StepSceneStory::OnFinishStepScene() {
  EventKey::CountStepStory e;
  // The index lets StoryData tell which step has ended, so it must match this step's place in its
  // list, counted from 0.
  e.StepIndex = index;
  Events().Dispatch(e);
}

// ---------------------------------------------------------------- StoryData

void StoryData::Start() {
  // Subscribed before the isSkeleton test, so a skeleton story also reacts to step events.
  subs_.Add<EventKey::CountStepStory>(this, &StoryData::CountStep);
  if (!isSkeleton) return;
  onComplete = [this] { SkipStory(); };
  engine::SkeletonAnimation* anim = skeletonAnim.get();
  engine::AnimationState* state = anim ? &anim->animationState() : nullptr;
  engine::Ref<StoryData> self(this);
  // The listener goes on before the animation starts, so an event on its first frames is not
  // missed.
  Helper::AnimationHelper::AddEvent(state, completeEvent, [self] {
    if (StoryData* s = self.get())
      if (s->onComplete) s->onComplete();
  });
  Helper::AnimationHelper::PlayAnimation(state, 0, animationStory, false);
}

void StoryData::CountStep(const EventKey::CountStepStory& e) {
  // Only the final step ends the story: with 4 steps that is StepIndex 3. Earlier steps are
  // ignored here, and moving on is left to NextStep.
  if (e.StepIndex + 1 == static_cast<int>(steps.size())) SkipStory();
}

void StoryData::NextStep() {
  if (currentStepInt + 1 >= static_cast<int>(steps.size())) return;
  // Before the first step currentStepInt may be -1: it then becomes 0, and there is no earlier
  // step to stop. From 1 in a list of 4, step 2 starts and step 1 is killed.
  int before = currentStepInt++;
  if (StepSceneStory* s = steps[currentStepInt].get()) s->OnPlayStepScene();
  if (before >= 0)
    if (StepSceneStory* s = steps[before].get()) s->KillAllDO();
}

void StoryData::PreviousStep() {
  // A value equal to the size is allowed because the index is lowered before use: with 3 steps, 3
  // becomes 2, the last one.
  if (currentStepInt <= 0 || currentStepInt > static_cast<int>(steps.size())) return;
  --currentStepInt;
  if (StepSceneStory* s = steps[currentStepInt].get()) s->OnPlayStepScene();
}

void StoryData::SkipStory() {
  // The last step, the skeleton's event and a direct call can all arrive here; the first one wins.
  if (completed_) return;
  completed_ = true;
  engine::Log::Info("Complete Story");
  SoundManager* sound = SoundManager::Instance();
  sound->PlayBackgroundIngameMusic(false, 1);
  sound->StopBackgroundMusic(false, 1);
  sound->StopBackgroundStoryMusic(false, 1);
  engine::Destroy(&gameObject());
  Tracking::Instance()->SkipStory(SaverData::Level());
  // With no level manager yet there is no replay to return to, so the run counts as normal play.
  bool normal = LevelManager::Initialized() ? LevelManager::Instance()->IsPlayNormal() : true;
  EventKey::EndStory e;
  // The opening in normal play leads to the home panel, which StoryPanel shows on isShowHome. A
  // replayed opening falls through and reports level 0 without it.
  if (idStory == 1 && normal) {
    e.isShowHome = true;
    e.level = 0;
    Events().Dispatch(e);
    // Sent after EndStory, so its listeners have already reacted when TurnOff arrives.
    Events().Dispatch(EventKey::TurnOff{});
    return;
  }
  e.isShowHome = false;
  e.level = idStory == 1 ? 0 : idStory;
  Events().Dispatch(e);
}
