/*
 * Builds a level in a running game world, feeds it queued pointer input frame by frame and reports
 * how it ended. Solve calls Inspect for the actions and static checks, then PlayOrder for the
 * empty order, the hint and, when exhaustive, a depth-first search over action orders. Inspect and
 * PlayOrder first call the supplied fresh function, then put a Watch on the event dispatcher, then
 * Load; the Watch must exist before Load so that it catches the events of the entrance. Actions
 * refer to objects by their index in the level's list, which is what lets an action found in one
 * load be carried out in another.
 */
#include "game/level/LevelSolver.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <set>

#include "engine/core/Camera.h"
#include "engine/core/Screen.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/WorldPointer.h"
#include "framework/EventDispatcher.h"
#include "framework/EventKey.h"
#include "game/level/ContactInterfaces.h"
#include "game/level/JsonNode.h"
#include "game/level/LevelData.h"
#include "game/level/LevelHooks.h"
#include "game/level/LevelInputMask.h"
#include "game/level/LevelManager.h"
#include "game/level/ObjectInGame.h"
#include "game/level/Rope.h"
#include "game/state/SaverData.h"

namespace LevelSolver {

namespace {

// Length of one frame in seconds; it turns a wait given in seconds into the frame limit that
// RunUntil takes.
constexpr float kFrame = 1.0f / 60;

// Listens for the level's start and end while a play runs.
class Watch {
 public:
  // Both listeners capture this and are registered under fixed keys, so the destructor can name
  // the same registrations again.
  Watch() {
    auto* d = Zeph::EventDispatcher::Instance();
    d->AddListener<EventKey::StopIntro>(Zeph::EventDispatcher::CallbackId::Keyed("LevelSolver.stop"),
                                        [this](const EventKey::StopIntro&) { started = true; });
    d->AddListener<EventKey::EndGame>(Zeph::EventDispatcher::CallbackId::Keyed("LevelSolver.end"),
                                      [this](const EventKey::EndGame& e) {
                                        // The first EndGame settles the result; a later one leaves
                                        // win as it was.
                                        if (!decided) win = e.isWin;
                                        decided = true;
                                      });
  }
  ~Watch() {
    // Without a live dispatcher there is no registration left to remove.
    if (!Zeph::EventDispatcher::Initialized()) return;
    auto* d = Zeph::EventDispatcher::Instance();
    d->RemoveListener<EventKey::StopIntro>(Zeph::EventDispatcher::CallbackId::Keyed("LevelSolver.stop"));
    d->RemoveListener<EventKey::EndGame>(Zeph::EventDispatcher::CallbackId::Keyed("LevelSolver.end"));
  }
  // A copy would be removed under the same keys as the original, and its destructor would take
  // away the listeners that still write to the original.
  Watch(const Watch&) = delete;
  Watch& operator=(const Watch&) = delete;
  bool started = false;
  bool decided = false;
  bool win = false;
};

std::string LevelName(int index) {
  // Level names count from one while indices count from zero: index 0 gives "Lv_001", index 11
  // gives "Lv_012".
  char buf[16];
  std::snprintf(buf, sizeof buf, "Lv_%03d", index + 1);
  return buf;
}

// Loads the level as the player starts it and waits through the entrance.
LevelData* Load(int index, Watch& watch) {
  LevelManager* m = LevelManager::Instance();
  if (!m) return nullptr;
  // This overwrites the unlocked level in the saver before the load, so anything LoadLevel reads
  // from there already matches the index being played.
  SaverData::set_LevelUnlocked(index);
  // The solver plays the level itself: a story manager left in the world must not play
  // the level's story in its place.
  auto story = std::move(LevelHooks::Get().CheckAndLoadStory);
  LevelHooks::Get().CheckAndLoadStory = [](int, bool) { return false; };
  // The flags in order: no reload, ignore the scene reload, no hint event, a normal play.
  m->LoadLevel(index, false, true, false, true);
  LevelHooks::Get().CheckAndLoadStory = std::move(story);
  LevelData* level = m->CurLvlGO();
  if (!level) return nullptr;
  engine::Runtime& rt = engine::Runtime::Get();
  // Input counts as open when the intro has ended and the input mask no longer blocks. A level
  // decided during its entrance ends the wait too, and the limit is 1800 frames, 30 seconds at 60
  // frames a second.
  rt.RunUntil([&] { return (watch.started && !LevelInputMask::Blocking()) || watch.decided; }, 60 * 30);
  rt.RunSeconds(1);  // the camera ends its pan
  // The manager is asked again because many frames have run since the first pointer was taken.
  return m->CurLvlGO();
}

// The walk starts at the object itself, so a root counts as within itself, and it ends at the
// topmost parent.
bool Within(const engine::SceneObject* o, const engine::SceneObject* root) {
  for (const engine::Transform* t = &o->transform(); t; t = t->parent())
    if (&t->gameObject() == root) return true;
  return false;
}

// The test is made in screen pixels, with the edges counted as on screen.
bool OnScreen(engine::Vec2 world) {
  engine::Vec2 s = engine::WorldPointer::WorldToScreen(world);
  return s.x >= 0 && s.y >= 0 && s.x <= static_cast<float>(engine::Screen::width()) &&
         s.y <= static_cast<float>(engine::Screen::height());
}

// A point on screen where a press takes one of the object's own colliders.
bool TapPoint(ObjectInGame* obj, engine::Vec2* at) {
  // Tries points on a grid over each enabled collider's bounds, from the centre outwards. Offsets
  // are quarters of the half size up to three quarters: with a half width of 2, the outermost
  // column lies 1.5 from the centre. That makes at most 1 + 8 + 16 + 24 = 49 points for a
  // collider.
  engine::SceneObject* root = &obj->gameObject();
  for (engine::Collider2D* c : root->GetComponentsInChildren<engine::Collider2D>()) {
    if (!c->enabled()) continue;
    engine::Bounds2D b = c->bounds();
    for (int ring = 0; ring <= 3; ++ring) {
      for (int i = -ring; i <= ring; ++i) {
        for (int j = -ring; j <= ring; ++j) {
          // Keeps just the border of the square, since the inner cells were tried by the smaller
          // rings.
          if (std::max(std::abs(i), std::abs(j)) != ring) continue;
          engine::Vec2 p{b.center.x + b.extents().x * static_cast<float>(i) / 4,
                         b.center.y + b.extents().y * static_cast<float>(j) / 4};
          engine::Collider2D* hit = engine::WorldPointer::PickAt(p);
          // Bounds are a box, so a point in them may miss the shape or fall on another object
          // lying over it. Asking the picker what a press would hit rules out both; a child's
          // collider counts as the object's own.
          if (hit && Within(&hit->gameObject(), root) && OnScreen(p)) {
            *at = p;
            return true;
          }
        }
      }
    }
  }
  return false;
}

bool Tap(ObjectInGame* obj) {
  engine::Vec2 at;
  if (!TapPoint(obj, &at)) return false;
  engine::WorldPointer::QueueTap(at);
  // The tap is only queued above; a frame has to run for the game to receive it.
  engine::Runtime::Get().Frame();
  return true;
}

// A swipe across the middle of the rope that starts and ends off every collider.
bool Swipe(Rope* rope) {
  // A cut rope, or one without its drag end, has no line to swipe across.
  if (rope->isCut || !rope->pointDrag.get()) return false;
  engine::Vec2 a = rope->transform().position(), b = rope->pointDrag->position();
  engine::Vec2 d = b - a;
  float len = d.magnitude();
  // Two ends in the same place give no direction, and the normal below would divide by zero.
  if (len <= 0) return false;
  // Unit vector at right angles to the rope. A rope hanging straight down by 4 has d = (0, -4) and
  // n = (1, 0), so its swipe runs sideways.
  engine::Vec2 n{-d.y / len, d.x / len};
  engine::Runtime& rt = engine::Runtime::Get();
  // The middle of the rope is tried first, then points nearer to either end, for when something
  // blocks the middle.
  for (float t : {0.5f, 0.35f, 0.65f, 0.2f, 0.8f}) {
    engine::Vec2 mid = a + d * t;
    // The shortest swipe comes first, as it is least likely to reach neighbouring objects.
    for (float reach : {0.6f, 1.0f, 1.5f}) {
      engine::Vec2 from = mid - n * reach, to = mid + n * reach;
      // The press has to land on empty space, or it would take the object there instead of
      // starting a swipe; both ends must also be on screen.
      if (engine::WorldPointer::PickAt(from) || !OnScreen(from) || !OnScreen(to)) continue;
      engine::WorldPointer::QueuePress(from);
      rt.Frame();
      constexpr int kSteps = 6;
      // The pointer travels in six moves with a frame after each, so the game sees a drag and not
      // a jump. With a reach of 0.6 the path is 1.2 long, each move covers 0.2, and the third
      // lands on the rope itself.
      for (int s = 1; s <= kSteps; ++s) {
        engine::WorldPointer::QueueMove(from + (to - from) * (static_cast<float>(s) / kSteps));
        rt.Frame();
      }
      engine::WorldPointer::QueueRelease(to);
      rt.Frame();
      // True means the gesture was made; whether the rope was cut is not checked here.
      return true;
    }
  }
  return false;
}

// Waits until nothing moves (or the level is decided, or the wait runs out).
void Settle(const Watch& watch, float seconds) {
  engine::Runtime& rt = engine::Runtime::Get();
  int quiet = 0;
  // Three still samples in a row, 0.1 seconds apart, count as settled, so a quiet scene costs
  // about 0.3 seconds.
  for (float t = 0; t < seconds && !watch.decided && quiet < 3; t += 0.1f) {
    rt.RunSeconds(0.1f);
    bool moving = false;
    for (engine::Rigidbody2D* body : engine::FindObjectsOfType<engine::Rigidbody2D>()) {
      // Static, kinematic and unsimulated bodies are left out, so a platform driven by script does
      // not hold up the wait.
      if (body->bodyType() != engine::RigidbodyType2D::Dynamic || !body->simulated()) continue;
      if (body->velocity().magnitude() > 0.05f) {
        moving = true;
        break;
      }
    }
    // One moving sample starts the count again; a body that pauses at the top of its flight is
    // therefore not taken for one at rest.
    quiet = moving ? 0 : quiet + 1;
  }
}

std::vector<Action> FindActions(LevelData& level) {
  std::vector<Action> out;
  const auto& objects = level.objectInGames;
  // Null entries and objects that are no HintObject give no action but still use up their index,
  // so Action::object stays a position in the full list.
  for (size_t i = 0; i < objects.size(); ++i) {
    ObjectInGame* o = objects[i].get();
    if (!o || !dynamic_cast<HintObject*>(o)) continue;
    // The index in the name tells two objects of the same kind apart.
    std::string base = ObjectInGame::CleanName(o->gameObject().name()) + "#" + std::to_string(i);
    if (auto* r = dynamic_cast<ObjectInGameRope*>(o)) {
      std::vector<Rope*> ropes = r->Ropes();
      for (size_t j = 0; j < ropes.size(); ++j)
        out.push_back({static_cast<int>(i), static_cast<int>(j), ropes.size() > 1 ? base + "/" + std::to_string(j) : base});
    } else {
      out.push_back({static_cast<int>(i), -1, base});
    }
  }
  return out;
}

bool Do(LevelData& level, const Action& a) {
  // By the level's own list, where a destroyed object (burnt wood) keeps its place: the
  // actions after it still name their objects.
  const auto& objects = level.objectInGames;
  if (a.object < 0 || static_cast<size_t>(a.object) >= objects.size()) return false;
  ObjectInGame* o = objects[static_cast<size_t>(a.object)].get();
  // A destroyed object leaves a null reference at its index, which counts as nothing to touch.
  if (!o) return false;
  if (a.rope < 0) return Tap(o);
  auto* r = dynamic_cast<ObjectInGameRope*>(o);
  if (!r) return false;
  std::vector<Rope*> ropes = r->Ropes();
  // The ropes are listed anew for this load, so the index from the inspection is checked against
  // the present list.
  if (static_cast<size_t>(a.rope) >= ropes.size() || !ropes[a.rope]) return false;
  return Swipe(ropes[a.rope]);
}

// Who fights whom: the hero fights goblins and bugs; goblins and bugs fight all but
// goblins (bugs bite goblins, and one another).
bool Opposed(const std::string& a, const std::string& b) {
  auto fights = [](const std::string& attacker, const std::string& other) {
    if (attacker == "Hero") return other == "Golbin" || other == "Bug";
    if (attacker == "Golbin" || attacker == "Bug") return other != "Golbin";
    return false;
  };
  // Asked in both directions, so the order of the arguments does not matter. Bug and Golbin are
  // opposed, as are two Bugs; two Golbins or two Heroes are not.
  return fights(a, b) || fights(b, a);
}

// The character type and attack priority a template (or its record) gives, if it is a character.
bool CharacterOf(const engine::json& tmpl, const JsonNode& record, std::string* type, int* priority) {
  bool found = false;
  *priority = 0;
  // Reads the components of the node it is given and does not go down into child objects.
  std::function<void(const engine::json&)> walk = [&](const engine::json& node) {
    if (!node.is_object()) return;
    if (auto cs = node.find("components"); cs != node.end() && cs->is_array()) {
      for (const auto& c : *cs) {
        if (!c.is_object()) continue;
        // The first component that names a type wins, while for the priority below the last number
        // found stays.
        if (auto t = c.find("characterType"); t != c.end() && t->is_string() && !found) {
          *type = t->get<std::string>();
          found = true;
        }
        if (auto p = c.find("startAttackPriority"); p != c.end() && p->is_number()) *priority = p->get<int>();
      }
    }
  };
  walk(tmpl);
  // The level's own record overrides the template: a template priority of 2 with a record value of
  // 5 gives 5.
  if (record.HasKey("startAttackPriority")) *priority = record["startAttackPriority"].AsInt();
  return found;
}

}  // namespace

// Does not prepare a world; the caller must have one running with a LevelManager in it. The watch
// ends with this call, so the play that follows is not observed.
bool Start(int index) {
  Watch watch;
  return Load(index, watch) != nullptr;
}

const char* OutcomeName(Outcome o) {
  switch (o) {
    case Outcome::Win: return "win";
    case Outcome::Lose: return "lose";
    case Outcome::Stuck: return "stuck";
  }
  return "?";
}

Level Inspect(int index, const Fresh& fresh) {
  Level out;
  out.index = index;
  out.name = LevelName(index);
  // Phone first; the tablet's wider view only adds the fit check.
  for (bool tablet : {false, true}) {
    // The world is set up before the watch is made, and the watch goes at the end of each pass,
    // before the next world replaces this one.
    fresh(tablet);
    Watch watch;
    LevelData* level = Load(index, watch);
    // If only the tablet pass fails, loaded is already true and the phone's findings are kept
    // beside the problem.
    if (!level) {
      out.problems.push_back("the level could not be built");
      return out;
    }
    // Indexed as the actions are: by the level's list, where each object keeps its place.
    std::vector<ObjectInGame*> objects;
    for (const auto& o : level->objectInGames) objects.push_back(o.get());
    if (!tablet) {
      out.loaded = true;
      out.actions = FindActions(*level);
      const JsonNode& j = level->jsonData;
      out.condition = j["condition"].Value();
      // Sets give each kind once and in sorted order, however many records use it.
      std::set<std::string> kinds, unknown;
      std::vector<std::pair<std::string, int>> characters;
      const JsonNode& records = j["data"];
      for (size_t i = 0; i < records.Count(); ++i) {
        std::string name = records[i]["objectName"].Value();
        kinds.insert(name);
        auto t = LevelHooks::CallGetTemplateObject(LevelData::kObjectPrefix + name);
        // Without a template there is no character data to read, so the record is left out of the
        // priority check.
        if (!t) {
          unknown.insert(name);
          continue;
        }
        std::string type;
        int priority = 0;
        if (CharacterOf(*t, records[i], &type, &priority)) characters.emplace_back(type, priority);
      }
      out.kinds.assign(kinds.begin(), kinds.end());
      out.unknownKinds.assign(unknown.begin(), unknown.end());
      for (const std::string& u : unknown) out.problems.push_back("no template ObjectIngame/" + u);
      // Each pair is looked at once. A Hero and a Golbin both at priority 1 are reported; at 1 and
      // 2 they are not, nor are two Golbins at the same priority.
      for (size_t a = 0; a < characters.size(); ++a)
        for (size_t b = a + 1; b < characters.size(); ++b)
          if (Opposed(characters[a].first, characters[b].first) && characters[a].second == characters[b].second)
            out.problems.push_back(characters[a].first + " and " + characters[b].first + " share attack priority " +
                                   std::to_string(characters[a].second));
      // The hint as actions: a rope object's steps cut its ropes one after another.
      std::map<int, int> ropeSteps;
      // Hint steps name objects, not ropes, so the steps of a rope object are counted: its first
      // step becomes rope 0, its second rope 1. A step whose object is not in the list, or that
      // goes beyond the ropes found, matches no action and is left out.
      for (const LevelData::Hint& h : level->hint_Data) {
        auto it = std::find(objects.begin(), objects.end(), h.obj.get());
        if (it == objects.end()) continue;
        int obj = static_cast<int>(it - objects.begin());
        bool isRope = dynamic_cast<ObjectInGameRope*>(*it) != nullptr;
        int rope = isRope ? ropeSteps[obj]++ : -1;
        for (size_t a = 0; a < out.actions.size(); ++a)
          if (out.actions[a].object == obj && out.actions[a].rope == rope) out.hint.push_back(static_cast<int>(a));
      }
      if (level->hint_Data.empty()) out.problems.push_back("no hint steps");
    }
    // Every object that matters lies on the camera; walls and floors may run past its edges.
    const char* device = tablet ? "tablet" : "phone";
    for (size_t i = 0; i < objects.size(); ++i) {
      ObjectInGame* o = objects[i];
      if (!o) continue;
      std::string name = ObjectInGame::CleanName(o->gameObject().name());
      if (name.find("Wall") != std::string::npos) continue;
      // On camera: its origin or the middle of one of its colliders (a slider's origin is its rail's end).
      bool seen = OnScreen(o->transform().position());
      // One collider centre on screen is enough, even when the origin lies outside.
      for (engine::Collider2D* c : o->GetComponentsInChildren<engine::Collider2D>())
        seen = seen || OnScreen(c->bounds().center);
      if (!seen)
        out.problems.push_back(name + "#" + std::to_string(i) + " lies off the camera on a " + device);
      engine::Vec2 at;
      // Rope objects are swiped, not tapped, so they are not asked for a tap point.
      if (dynamic_cast<HintObject*>(o) && !dynamic_cast<ObjectInGameRope*>(o) && !TapPoint(o, &at))
        out.problems.push_back(name + "#" + std::to_string(i) + " cannot be tapped on a " + device);
    }
  }
  return out;
}

Play PlayOrder(const Level& level, const std::vector<int>& order, const Fresh& fresh, const Options& options) {
  Play out;
  fresh(false);
  Watch watch;
  LevelData* data = Load(level.index, watch);
  if (!data) {
    out.failed = true;
    out.note = "the level could not be built";
    return out;
  }
  engine::Runtime& rt = engine::Runtime::Get();
  for (int a : order) {
    // Checked before and after settling: the level may be decided during the last action's frames
    // or while its effects play out. In both cases the next action is not counted as used.
    if (watch.decided) break;
    Settle(watch, options.settleSeconds);
    if (watch.decided) break;
    // The level is fetched again before each action, since the frames in between may have replaced
    // or cleared it.
    data = LevelManager::Instance() ? LevelManager::Instance()->CurLvlGO() : nullptr;
    if (!data || a < 0 || static_cast<size_t>(a) >= level.actions.size()) break;
    if (!Do(*data, level.actions[a])) {
      // A cut rope or a pin already out: the order goes on without it.
      if (out.note.empty()) out.note = level.actions[a].name + " found nothing to touch";
    }
    // An action that found nothing is counted too, so used stays a position in the order and Solve
    // can cut the order at it.
    ++out.used;
  }
  // With 12 seconds to decide, this is about 720 frames. An empty order comes straight here, which
  // is how the play without any action is made.
  if (!watch.decided)
    rt.RunUntil([&] { return watch.decided; }, static_cast<int>(options.decideSeconds / kFrame));
  out.outcome = !watch.decided ? Outcome::Stuck : watch.win ? Outcome::Win : Outcome::Lose;
  return out;
}

std::string Solution::Names(const std::vector<int>& order) const {
  std::string s;
  for (int a : order) {
    if (!s.empty()) s += " ";
    // An index outside the action list prints as "?", and an empty order prints as "-".
    s += (a >= 0 && static_cast<size_t>(a) < level.actions.size()) ? level.actions[a].name : "?";
  }
  return s.empty() ? "-" : s;
}

std::vector<std::string> Solution::RuleBreaks(bool tutorial) const {
  std::vector<std::string> out = level.problems;
  // Without a built level no play was run, and the default outcomes would be reported as broken
  // rules.
  if (!level.loaded) return out;
  if (level.actions.empty()) out.push_back("no action to take");
  if (nothing.outcome == Outcome::Win) out.push_back("doing nothing wins");
  if (hint.outcome != Outcome::Win) out.push_back(std::string("the hint steps do not win (") + OutcomeName(hint.outcome) + ")");
  // Judged only when the search ran to its end and recorded orders; a search that was cut short or
  // skipped cannot show that no order fails. Four orders with four wins are reported, three wins
  // and one stuck are not.
  if (!tutorial && !truncated && !orders.empty() && losses + stuck == 0) out.push_back("no order loses or sticks");
  return out;
}

std::string Solution::ToJson() const {
  JsonNode j = JsonNode::MakeObject();
  j.Set("level", level.name);
  j.Set("condition", level.condition);
  JsonNode kinds = JsonNode::MakeArray();
  for (const std::string& k : level.kinds) kinds.Add(JsonNode::MakeString(k));
  j.Set("kinds", std::move(kinds));
  JsonNode actions = JsonNode::MakeArray();
  for (const Action& a : level.actions) actions.Add(JsonNode::MakeString(a.name));
  j.Set("actions", std::move(actions));
  j.Set("nothing", OutcomeName(nothing.outcome));
  j.Set("hint", OutcomeName(hint.outcome));
  j.Set("hintSteps", Names(level.hint));
  j.Set("orders", JsonNode::FormatInt(static_cast<int>(orders.size())));
  j.Set("wins", JsonNode::FormatInt(wins));
  j.Set("losses", JsonNode::FormatInt(losses));
  j.Set("stuck", JsonNode::FormatInt(stuck));
  // Having no win is written as an empty text with length -1, which differs from the "-" that
  // Names gives for an empty order.
  j.Set("shortestWin", shortestWin.empty() ? std::string("") : Names(shortestWin));
  j.Set("shortestWinLength", JsonNode::FormatInt(shortestWin.empty() ? -1 : static_cast<int>(shortestWin.size())));
  j.Set("truncated", JsonNode::FormatBool(truncated));
  JsonNode list = JsonNode::MakeArray();
  for (const Order& o : orders) {
    JsonNode e = JsonNode::MakeObject();
    e.Set("order", Names(o.actions));
    e.Set("outcome", OutcomeName(o.play.outcome));
    if (!o.play.note.empty()) e.Set("note", o.play.note);
    list.Add(std::move(e));
  }
  j.Set("list", std::move(list));
  JsonNode problems = JsonNode::MakeArray();
  for (const std::string& p : level.problems) problems.Add(JsonNode::MakeString(p));
  j.Set("problems", std::move(problems));
  return j.ToString();
}

Solution Solve(int index, const Fresh& fresh, const Options& options, bool exhaustive) {
  Solution s;
  s.level = Inspect(index, fresh);
  if (!s.level.loaded) return s;
  s.nothing = PlayOrder(s.level, {}, fresh, options);
  s.hint = PlayOrder(s.level, s.level.hint, fresh, options);
  // The quick form stops after the empty play and the hint, leaving orders empty and the counts at
  // zero.
  if (!exhaustive) return s;
  // Depth first over orders: a prefix that decides the level ends its branch.
  int n = static_cast<int>(s.level.actions.size());
  std::vector<int> prefix;
  std::vector<bool> used(static_cast<size_t>(n), false);
  int plays = 0;
  std::function<void()> branch = [&] {
    // The search goes no deeper once the play limit is reached; the flag tells RuleBreaks that
    // finding no failing order proves nothing.
    if (plays >= options.maxOrders) {
      s.truncated = true;
      return;
    }
    for (int a = 0; a < n; ++a) {
      if (used[a]) continue;
      prefix.push_back(a);
      used[a] = true;
      // Every prefix is replayed from a fresh world, as a play cannot be resumed. Three actions
      // that decide nothing early cost 3 + 6 + 6 = 15 plays.
      Play p = PlayOrder(s.level, prefix, fresh, options);
      ++plays;
      // A stuck prefix with actions left is not a result yet, because a further action may still
      // decide it; only a full order can be recorded as stuck.
      bool full = static_cast<int>(prefix.size()) == n;
      if (p.outcome != Outcome::Stuck || full) {
        // Decided before the last action: the order is this prefix.
        std::vector<int> order(prefix.begin(), prefix.begin() + std::max(p.used, 1));
        // Cutting at the deciding action can give the same order twice: {0, 1, 2} and {0, 1, 3},
        // both decided after two actions, become {0, 1}. A level decided before any action still
        // keeps the first one, so a recorded order is not empty.
        bool seen = std::any_of(s.orders.begin(), s.orders.end(), [&](const Order& o) { return o.actions == order; });
        if (!seen) {
          s.orders.push_back({order, p});
          if (p.outcome == Outcome::Win) {
            ++s.wins;
            // Only a strictly shorter win replaces the stored one, so among equal lengths the
            // first found stays.
            if (s.shortestWin.empty() || order.size() < s.shortestWin.size()) s.shortestWin = order;
          } else if (p.outcome == Outcome::Lose) {
            ++s.losses;
          } else {
            ++s.stuck;
          }
        }
      } else {
        branch();
      }
      // Undone after the deeper branch returns, so that prefix and used agree again before the
      // next action is tried.
      used[a] = false;
      prefix.pop_back();
    }
  };
  if (n > 0) branch();
  return s;
}

}  // namespace LevelSolver
