/*
 * Runs a level from its data file to the hero's exit. LoadLevelData parses the asset, reads the
 * settings, builds the objects, notes where the characters stand as the end of their walk, moves
 * them to the entrance and only then subscribes to the game's events. StartGame and WinGame answer
 * those events by dispatching walk or smoke events of their own. The input mask goes up in Awake
 * and comes down on StopIntro, unless a hint was requested; then that same event starts the
 * replay, which lowers the mask itself.
 */
#include "game/level/LevelData.h"

#include "engine/core/JsonGuard.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/io/Prefs.h"
#include "framework/Logs.h"
#include "game/level/HeroCamera.h"
#include "game/level/LevelFile.h"
#include "game/level/LevelHooks.h"
#include "game/level/PositionMove.h"
#include "game/state/Constants.h"

namespace {

constexpr const char* kDebugLevelKey = "LevelTestEditor";
// The princess walks in just behind the hero.
constexpr float kPrincessBehind = 0.75f;

// Returns false for text that is not one of the condition names, and the caller then keeps its old
// value.
bool ParseCondition(const std::string& text, Condition& out) {
  return engine::ReadNamedEnum(engine::json(text), out, LevelFile::kConditionNames);
}

// Accepts either an object that is itself a HintObject or one that carries it as a component. Null
// is passed through, so the result of an empty reference can be handed in directly.
HintObject* AsHintObject(ObjectInGame* o) {
  if (!o) return nullptr;
  if (auto* h = dynamic_cast<HintObject*>(o)) return h;
  return o->GetComponent<HintObject>();
}

// Instance() is reached only when the singleton is set up or a HeroCamera is in the scene;
// otherwise the result is null and the caller does without a camera move.
HeroCamera* LevelCamera() {
  if (HeroCamera::Initialized()) return HeroCamera::Instance();
  return engine::FindObjectOfType<HeroCamera>() ? HeroCamera::Instance() : nullptr;
}

}  // namespace

void LevelData::Hint::Reflect(engine::Fields<Hint>& f) {
  f("obj", &Hint::obj);
  f("timeDelay", &Hint::timeDelay);
}

void LevelData::Awake() {
  // An existing holder is kept, so a level that already has its "Object" child does not get a
  // second one.
  if (!transform().Find(kHolderName)) {
    engine::SceneObject* holder = engine::SceneObject::Create(kHolderName, &transform());
    holder->transform().set_localPosition({0, 0, 0});
  }
  ShowMask(true);
  // This subscription does not depend on the level file; the others wait until LoadLevelData has
  // succeeded.
  subs_.Add<EventKey::FinishSendEvent>(this, &LevelData::FinishSendEvent);
  isHint = false;
}

engine::SceneObject* LevelData::ObjectContainer() const {
  engine::Transform* t = transform().Find(kHolderName);
  return t ? &t->gameObject() : nullptr;
}

void LevelData::ShowMask(bool on) {
  if (engine::SceneObject* m = maskHint.get()) m->SetActive(on);
}

// Empty references are left out, so positions in the result need not match those in objectInGames.
std::vector<ObjectInGame*> LevelData::ObjectInGames() const {
  std::vector<ObjectInGame*> out;
  for (const auto& o : objectInGames)
    if (o) out.push_back(o.get());
  return out;
}

// ---------------------------------------------------------------- loading

bool LevelData::LoadLevelData() {
  // The file is chosen by the scene object's name, so the name must be set before loading.
  std::string path = LevelHardData::AssetPath(gameObject().name());
  asset = engine::Resources::Exists(path) ? engine::Resources::LoadData<LevelHardData>(path) : nullptr;
  if (!asset) {
    Logs::LogError("Level asset missing: " + path);
    return false;
  }
  std::string error;
  jsonData = JsonNode::Parse(asset->OutputData(), &error);
  // This catches both a failed parse, which gives kind None and a message, and a valid document of
  // the wrong shape such as [], for which `error` stays empty.
  if (!jsonData.IsObject()) {
    Logs::LogError("Level asset " + path + " is not a level document" + (error.empty() ? "" : ": " + error));
    return false;
  }
  // The order matters: the keys set isMagicMove and goWithGirlFriend, which PlaceCharacters tests,
  // and size hint_Data, which GetHintObjects fills from the objects built in between.
  ReadLevelKeys();
  CreateObjects();
  PlaceCharacters();

  // Subscribed only after a successful load, so a level that failed to load does not react to the
  // start or end of a game.
  subs_.Add<EventKey::StartNewLevel>(this, &LevelData::StartGame);
  subs_.Add<EventKey::EndGame>(this, &LevelData::WinGame);
  subs_.Add<EventKey::RequestCamData>(this, &LevelData::DispatchLevelData);
  subs_.Add<EventKey::StopIntro>(this, &LevelData::DisableMask);

  GetHintObjects();
  return true;
}

void LevelData::ReadLevelKeys() {
  const JsonNode& j = jsonData;
  ::Condition c = condition;
  // A missing or unknown name leaves the condition as it was.
  if (ParseCondition(j["condition"].Value(), c)) condition = c;
  target = j["target"].AsInt();
  activeRequired = j["ActiveRequired"].AsInt();
  // An absent key reads as 0 and replaces the member's default: without "speedMove" the speed is
  // 0, not 1.5, and StartGame then skips the walk. goWithGirlFriend is read only when its key is
  // present, so it keeps its value otherwise.
  speedMove = j["speedMove"].AsFloat();
  direction = j["directionMove"].AsInt();
  sizeZoomInCamera = j["sizeZoomInCamera"].AsFloat();
  offsetCamera = j["offsetCamera"].AsFloat();
  isMagicMove = j["isMagicMove"].AsBool();
  if (j.HasKey("goWithGirlFriend")) goWithGirlFriend = j["goWithGirlFriend"].AsBool();
  int hintNumber = j["hintNumber"].AsInt();
  // A step needs an object's hint record, and no object holds more than kMaxHintSteps.
  if (hintNumber > kMaxHintSteps) {
    Logs::LogError(gameObject().name() + ": \"hintNumber\" " + std::to_string(hintNumber) + " is more than " +
                   std::to_string(kMaxHintSteps) + " hint steps; keeping " + std::to_string(kMaxHintSteps));
    hintNumber = kMaxHintSteps;
  }
  // Blank steps are laid out first so that the objects' hint records can be stored by index in
  // whatever order they turn up. A count of zero or less leaves hint_Data untouched.
  if (hintNumber > 0) hint_Data.assign(static_cast<size_t>(hintNumber), Hint{});
  // The file gives only x and y; z is set to 1 for both points.
  introBeginPos = {j["PosStartX"].AsFloat(), j["PosStartY"].AsFloat(), 1};
  outroEndPos = {j["PosEndX"].AsFloat(), j["PosEndY"].AsFloat(), 1};
}

// Builds one object per record of "data". A bad record is logged and skipped, so one mistake does
// not cost the rest of the level; a missing "data" key simply yields no records.
void LevelData::CreateObjects() {
  engine::SceneObject* holder = ObjectContainer();
  const JsonNode& records = jsonData["data"];
  for (size_t i = 0; i < records.items().size(); ++i) {
    const JsonNode& record = records.items()[i];
    if (!record.IsObject()) {
      Logs::LogError(gameObject().name() + ": record " + std::to_string(i) + " is not an object; skipped");
      continue;
    }
    std::string objectName = record["objectName"].Value();
    std::string path = kObjectPrefix + objectName;
    LevelHooks::Template tmpl = objectName.empty() ? nullptr : LevelHooks::CallGetTemplateObject(path);
    if (!tmpl) {
      Logs::LogError(gameObject().name() + ": record " + std::to_string(i) + " names no template (\"" +
                     engine::ClipForLog(path) + "\"); skipped");
      continue;
    }
    engine::SceneObject* obj = engine::Instantiate(*tmpl, nullptr, path);
    if (!obj) {
      Logs::LogError(gameObject().name() + ": template \"" + path + "\" could not be built; skipped");
      continue;
    }
    // Named as the editor names a placed template, so a saved record names it again.
    obj->set_name(objectName);
    ObjectInGame* oig = obj->GetComponent<ObjectInGame>();
    // LoadData takes text, so the record is printed back to JSON for it. The nodes keep their
    // original number text, so decimals reach the object as they were written.
    if (oig) oig->LoadData(record.ToString());
    else Logs::LogError(gameObject().name() + ": template \"" + path + "\" has no level object component");
    // An object without an ObjectInGame component still joins the level's hierarchy, but it is not
    // tracked in objectInGames.
    if (holder) obj->transform().SetParent(&holder->transform(), true);
    if (oig) objectInGames.emplace_back(oig);
  }
}

// Each character's current position is saved as the end of its walk before it is moved to the
// entrance, so this must run while they stand at their final places. Running it twice would record
// the entrance as the destination.
void LevelData::PlaceCharacters() {
  // With the magic entrance the hero is not moved, and player and introEndPos stay unset.
  if (engine::SceneObject* hero = engine::FindWithTag(GameTag::Player); hero && !isMagicMove) {
    player = hero;
    introEndPos = hero->transform().position();
    hero->transform().set_position(introBeginPos);
  }
  if (goWithGirlFriend) {
    if (engine::SceneObject* princess = engine::FindWithTag("Princess")) {
      endPosPrincess = princess->transform().position();
      // With the hero starting at x = -5, the princess starts at -5.75.
      princess->transform().set_position(introBeginPos - engine::Vec3(kPrincessBehind, 0, 0));
    }
  }
}

// Collects the steps from the level's objects, each of which stores its own place in the sequence.
// Steps that no object claims keep an empty reference and a delay of 0.
void LevelData::GetHintObjects() {
  if (hint_Data.empty()) return;
  for (ObjectInGame* o : gameObject().GetComponentsInChildren<ObjectInGame>(false)) {
    for (const HintDataSaver& h : o->DataHint()) {
      // With three steps, indices 0 to 2 are accepted and 3 is logged and skipped; without the
      // test a bad record would write outside the vector.
      if (h.index < 0 || h.index >= static_cast<int>(hint_Data.size())) {
        Logs::LogError(gameObject().name() + ": hint record " + std::to_string(h.index) + " of '" + o->name() +
                       "' is outside the " + std::to_string(hint_Data.size()) + " hint steps; skipped");
        continue;
      }
      // If two records give the same index, the one visited later replaces the earlier.
      hint_Data[static_cast<size_t>(h.index)] = Hint{h.obj, h.timeDelay};
    }
  }
}

// ---------------------------------------------------------------- entrance and exit

void LevelData::StartGame() {
  engine::SceneObject* hero = engine::FindWithTag(GameTag::Player);
  // The magic entrance returns before canSendEvent is set and before the walk and camera calls, so
  // it starts none of them.
  if (isMagicMove) {
    EventKey::SmokeMagicPlayer smoke;
    smoke.isStart = true;
    Zeph::EventDispatcher::Instance()->Dispatch(smoke);
    if (!hero) {
      Logs::LogError(gameObject().name() + ": no hero to come out of the smoke; the entrance ends at once");
      StartRoutine(CompleteEntrance());
    }
    return;
  }
  // Together these flags make Update send the camera data every frame until FinishSendEvent is
  // received.
  finishSendEvent = false;
  canSendEvent = true;
  // Without a hero, a speed or a walk to the right the hero would never arrive, and the
  // mask would stay: such an entrance ends at once with everyone at their places.
  bool walks = hero && speedMove > 0 && introEndPos.x > introBeginPos.x;
  if (walks) {
    EventKey::MoveIntro intro;
    intro.introPosEnd = introEndPos;
    intro.speedMove = speedMove;
    Zeph::EventDispatcher::Instance()->Dispatch(intro);
  } else {
    Logs::LogError(gameObject().name() + (hero ? ": the entrance has nowhere to walk (speed " +
                                                     JsonNode::FormatFloat(speedMove) + "); it ends at once"
                                               : ": no hero to walk in; the entrance ends at once"));
    // PlaceCharacters moved the hero to the entrance, so without a walk it has to be put back at
    // its recorded place.
    if (engine::SceneObject* p = player.get()) p->transform().set_position(introEndPos);
  }
  if (HeroCamera* cam = LevelCamera()) cam->StartNewGame(sizeZoomInCamera, introBeginPos, offsetCamera, speedMove);
  if (goWithGirlFriend) {
    engine::Log::Info("Send Event Princess");
    // The princess gets her own destination but the hero's speed. When there is no walk she is put
    // straight at her recorded place.
    if (walks) {
      EventKey::PrincessMoveIntro intro;
      intro.introPosEnd = endPosPrincess;
      intro.speedMove = speedMove;
      Zeph::EventDispatcher::Instance()->Dispatch(intro);
    } else if (engine::SceneObject* princess = engine::FindWithTag("Princess")) {
      princess->transform().set_position(endPosPrincess);
    }
  }
  if (!walks) StartRoutine(CompleteEntrance());
}

// One frame later, so that a hint replay armed right after the build still hears it.
engine::Routine LevelData::CompleteEntrance() {
  // The coroutine then raises the same StopIntro event that DisableMask and the hint replay listen
  // for.
  co_await engine::NextFrame{};
  EventKey::StopIntro stop;
  stop.isDone = true;
  Zeph::EventDispatcher::Instance()->Dispatch(stop);
}

// With a hint requested the mask stays up here, because RunHintSteps lowers it when the replay
// begins.
void LevelData::DisableMask() {
  if (!isHint) ShowMask(false);
}

// Win or lose, the mask goes up to stop input; a loss needs nothing more, while a win sends the
// hero out by smoke or on foot, matching the way it came in.
void LevelData::WinGame(const EventKey::EndGame& e) {
  ShowMask(true);
  if (!e.isWin) return;
  if (engine::SceneObject* f = finger.get()) engine::Destroy(f);
  if (isMagicMove) {
    EventKey::SmokeMagicPlayer smoke;
    smoke.isStart = false;
    Zeph::EventDispatcher::Instance()->Dispatch(smoke);
    return;
  }
  EventKey::MoveOutro outro;
  outro.outroPosEnd = outroEndPos;
  outro.speedMove = speedMove;
  if (speedMove <= 0) {
    // A walk at no speed never ends and the result would never be asked for: the hero
    // wins where it stands.
    if (engine::SceneObject* hero = engine::FindWithTag(GameTag::Player)) outro.outroPosEnd = hero->transform().position();
  }
  Zeph::EventDispatcher::Instance()->Dispatch(outro);
}

void LevelData::Update() {
  // Repeating the event each frame means a listener that appears late still receives the data.
  if (canSendEvent && !finishSendEvent) DispatchLevelData();
}

// Also called directly when RequestCamData arrives, whatever the state of the two flags.
void LevelData::DispatchLevelData() {
  EventKey::CameraIntro intro;
  intro.posStart = introBeginPos;
  intro.sizeStart = sizeZoomInCamera;
  intro.duration = speedMove;
  intro.offset = offsetCamera;
  Zeph::EventDispatcher::Instance()->Dispatch(intro);
}

void LevelData::FinishSendEvent() { finishSendEvent = true; }

// ---------------------------------------------------------------- hint replay

void LevelData::ShowHint() {
  // Must be called before the entrance ends: the replay is started by the next StopIntro, not from
  // here.
  ShowMask(true);
  isHint = true;
  // Kept apart from subs_ so that ending the replay can drop this listener without touching the
  // level's other subscriptions.
  hintSubs_.Add<EventKey::StopIntro>(this, &LevelData::StartShowHint);
}

void LevelData::StartShowHint() {
  // A second StopIntro restarts the one-second wait instead of scheduling two replays.
  if (tweenHint) tweenHint.Kill(false);
  tweenHint = engine::Tween::DelayedCall(1.0f, [this] { RunHintSteps(); }, true).SetLink(&gameObject());
}

// Activates every step but the last at the running sum of the delays, then points the finger at
// the last step's object. With three steps and delays 0.5, 1 and 2, the first fires at once, the
// second after 0.5 s and the finger appears after 1.5 s; the last delay is not used.
void LevelData::RunHintSteps() {
  // Steps left over from an earlier run are cancelled first, so two sequences cannot overlap.
  for (auto& t : pendingHintSteps_) t.Kill(false);
  pendingHintSteps_.clear();
  size_t n = hint_Data.size();
  if (n == 0) {
    // A bought hint on a level without steps would leave the mask up for good.
    Logs::LogError(gameObject().name() + " has no hint steps; the level is handed back to the player");
    ShowMask(false);
    RemoveHintListener();
    return;
  }
  float d = 0;
  for (size_t j = 0; j + 1 < n; ++j) {
    ObjectInGame* o = hint_Data[j].obj.get();
    // A step whose object is gone or has no hint is passed over together with its delay, so the
    // later steps come sooner.
    if (!AsHintObject(o)) continue;
    // The callback holds a reference, not the raw pointer, and looks the hint up again when it
    // fires, because the object may be destroyed during the delay.
    engine::Ref<ObjectInGame> ref = o;
    auto act = [ref] {
      if (HintObject* h = AsHintObject(ref.get())) h->OnActiveHint();
    };
    if (d <= 0) act();
    else pendingHintSteps_.push_back(engine::Tween::DelayedCall(d, act, true).SetLink(&gameObject()));
    d += hint_Data[j].timeDelay;
  }
  // The mask comes down once the steps are scheduled, not after the delayed ones have run.
  ShowMask(false);
  engine::Ref<ObjectInGame> last = hint_Data[n - 1].obj;
  if (d <= 0) {
    PlaceFinger(last.get());
  } else {
    pendingHintSteps_.push_back(
        engine::Tween::DelayedCall(d, [this, last] { PlaceFinger(last.get()); }, true).SetLink(&gameObject()));
  }
}

void LevelData::PlaceFinger(ObjectInGame* last) {
  // Done before the early returns, so the replay stops listening even when no finger can be
  // placed.
  RemoveHintListener();
  if (!last) return;
  if (fingerPrefab.empty()) {
    Logs::LogError(gameObject().name() + " has no finger to point with");
    return;
  }
  // As a child of the target at local zero, the finger moves along with the object. The reference
  // is kept so that WinGame can remove it.
  engine::SceneObject* f = fingerPrefab.Instantiate(&last->transform());
  if (!f) return;
  f->transform().set_localPosition({0, 0, 0});
  finger = f;
}

void LevelData::RemoveHintListener() { hintSubs_.Clear(); }

// ---------------------------------------------------------------- authoring aids

void LevelData::ValidateHint() {
  // The reverse of GetHintObjects: each step's position in the list and its delay are saved into
  // the object it refers to.
  for (size_t j = 0; j < hint_Data.size(); ++j)
    if (ObjectInGame* o = hint_Data[j].obj.get()) o->SaveDataHint(static_cast<int>(j), hint_Data[j].timeDelay);
}

// A "Hint" child of this level is preferred over one found elsewhere in the scene. If there is
// none, the existing steps are kept, since the list is cleared only after a holder is found.
void LevelData::GetObjectHint() {
  engine::Transform* holder = transform().Find("Hint");
  if (!holder) {
    if (engine::SceneObject* found = engine::Find("Hint")) holder = &found->transform();
  }
  if (!holder) return;
  hint_Data.clear();
  // The order of the children becomes the order of the steps, with all delays 0. A child without
  // an ObjectInGame still takes up a step, with an empty reference.
  for (engine::Transform* child : holder->children()) hint_Data.push_back(Hint{child->gameObject().GetComponent<ObjectInGame>(), 0});
}

void LevelData::LoadMoveZicZacPos() {
  PositionMove* path = gameObject().GetComponentInChildren<PositionMove>(true);
  // A path without points is treated like no path, so its positions are read only when they exist.
  if (path && !path->HasPoints()) {
    Logs::LogError(gameObject().name() + ": the path holder '" + path->name() +
                   "' lacks entrance or exit points; the level gets the magic entrance");
    path = nullptr;
  }
  if (!path) {
    isMagicMove = true;
    return;
  }
  introBeginPos = path->getIntroPos();
  outroEndPos = path->getOutroPos();
  isMagicMove = false;
}

// ---------------------------------------------------------------- end

void LevelData::OnDestroy() {
  // The delayed calls capture this object, so they are killed along with the subscriptions; one
  // that fired later would use a destroyed level.
  subs_.Clear();
  RemoveHintListener();
  engine::Prefs::SetInt(kDebugLevelKey, 0);
  if (tweenHint) tweenHint.Kill(false);
  for (auto& t : pendingHintSteps_) t.Kill(false);
  pendingHintSteps_.clear();
}

// Registers the fields under their names. The entrance and exit positions are not among them, as
// they are read from the level file or taken from the scene at load time.
static engine::ComponentType<LevelData> kLevelData("LevelData", [](auto& f) {
  f("condition", &LevelData::condition);
  f("target", &LevelData::target);
  f("activeRequired", &LevelData::activeRequired);
  f("direction", &LevelData::direction);
  f("speedMove", &LevelData::speedMove);
  f("sizeZoomInCamera", &LevelData::sizeZoomInCamera);
  f("offsetCamera", &LevelData::offsetCamera);
  f("fingerPrefab", &LevelData::fingerPrefab);
  f("maskHint", &LevelData::maskHint);
  f("goWithGirlFriend", &LevelData::goWithGirlFriend);
  f("objectInGames", &LevelData::objectInGames);
  f("hint_Data", &LevelData::hint_Data);
  f("isMagicMove", &LevelData::isMagicMove);
});
