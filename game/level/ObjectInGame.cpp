/*
 * Turns placed level objects into JSON records and back, and plays the hint steps that belong to
 * them. The base type handles place, rotation, scale and hint records; the rope, trigger and
 * character types call it first, then add keys of their own. Saving and loading must agree on key
 * names and number format, because the level tool's pack command loads a source, saves it again
 * and compares the text. References to child parts must be set, by GetRef or from the registered
 * fields, before those parts can be saved or placed.
 */
#include "game/level/ObjectInGame.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <cstdio>
#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/io/Resources.h"
#include "game/level/JsonNode.h"
#include "game/level/LevelHardData.h"
#include "game/level/LevelHooks.h"
#include "framework/EventKey.h"
#include "framework/Logs.h"
#include "game/level/LevelData.h"
#include "game/level/Rope.h"

namespace {

// More hint records than any level has; a record asking for more is broken.
constexpr int kMaxHintRecords = LevelData::kMaxHintSteps;

// Record numbers go through one formatter, so an unchanged float gives the same characters on each
// save, which pack's text comparison depends on.
std::string F(float v) { return JsonNode::FormatFloat(v); }

}  // namespace

// These are the names of the reflected fields. Level records use other keys for the same values:
// "indexHint0", "timeHint0" and so on, written in SaveData.
void HintDataSaver::Reflect(engine::Fields<HintDataSaver>& f) {
  f("index", &HintDataSaver::index);
  f("obj", &HintDataSaver::obj);
  f("timeDelay", &HintDataSaver::timeDelay);
}

// ---------------------------------------------------------------- ObjectInGame

void ObjectInGame::ActiveObject() {
  // Objects that do not require activation send no event. For the others this method changes
  // nothing itself: it only dispatches the event, and the effect is up to its listeners.
  if (!activeRequired) return;
  EventKey::ActiveObject e;
  e.ObjActived = &gameObject();
  e.Active = true;
  Zeph::EventDispatcher::Instance()->Dispatch(e);
}

// The small threshold keeps physics jitter from counting as falling: a vertical speed of -0.02 is
// moving down, -0.005 is not. An object without a body is never moving down.
bool ObjectInGame::IsMoveDown() const {
  engine::Rigidbody2D* body = rb2d.get();
  return body && body->velocity().y < -0.01f;
}

// Appends without looking for an existing entry, so two calls with the same index leave two
// records, and SaveData writes both.
void ObjectInGame::SaveDataHint(int indexData, float timeDelay) {
  HintDataSaver h;
  h.index = indexData;
  h.obj = this;
  h.timeDelay = timeDelay;
  dataHint.push_back(h);
}

void ObjectInGame::GetRef() { rb2d = GetComponent<engine::Rigidbody2D>(); }

void ObjectInGame::TestSaveDAata() { (void)SaveData(); }

namespace {

// Every component type named anywhere in a template.
void CollectTypes(const engine::json& node, std::set<std::string>& out) {
  // Nodes of an unexpected shape are skipped rather than reported, so a component without a text
  // "type" simply adds nothing to the set.
  if (!node.is_object()) return;
  if (auto c = node.find("components"); c != node.end() && c->is_array())
    for (const auto& comp : *c)
      if (comp.is_object())
        if (auto t = comp.find("type"); t != comp.end() && t->is_string()) out.insert(t->get<std::string>());
  // Children are searched too, so a kind counts as present even when it sits only on a nested part
  // of the template.
  if (auto ch = node.find("children"); ch != node.end() && ch->is_array())
    for (const auto& child : *ch) CollectTypes(child, out);
}

}  // namespace

// Lists the packed levels that hold this object's component type. Each record's objectName leads
// to its template, and the types in that template are compared with typeName() as exact text, so a
// type derived from this kind does not match.
std::string ObjectInGame::FindOnLevel() {
  namespace fs = std::filesystem;
  const std::string kind = typeName();
  // The level templates are the packed level files; an object's kind is known from its
  // template's components.
  std::vector<std::string> levels;
  // With an error code the iterator does not throw when the folder cannot be opened; the loop then
  // runs zero times and the report says 0 levels.
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(fs::path(engine::Resources::resourcesDir()) / "LevelsHardData", ec)) {
    std::string f = e.path().filename().string();
    // The suffix "_Data.json" has 10 characters, so "Lv_007_Data.json" (16 characters) keeps its
    // first 6 and gives "Lv_007".
    if (f.rfind("Lv_", 0) == 0 && f.size() > 10 && f.compare(f.size() - 10, 10, "_Data.json") == 0)
      levels.push_back(f.substr(0, f.size() - 10));
  }
  // Directory iteration has no defined order; sorting keeps the report the same from run to run.
  std::sort(levels.begin(), levels.end());
  std::map<std::string, bool> holds;  // objectName → its template has a component of this kind
  std::string found;
  for (const std::string& level : levels) {
    auto asset = engine::Resources::LoadData<LevelHardData>(LevelHardData::AssetPath(level));
    if (!asset) continue;
    JsonNode doc = JsonNode::Parse(asset->OutputData());
    bool here = false;
    for (const JsonNode& record : doc["data"].items()) {
      std::string name = record["objectName"].Value();
      auto it = holds.find(name);
      // Each object name is resolved once for the whole scan, since the same names return in many
      // levels. A name without a template is remembered as not holding the kind.
      if (it == holds.end()) {
        std::set<std::string> types;
        if (auto t = LevelHooks::CallGetTemplateObject(LevelData::kObjectPrefix + name)) CollectTypes(*t, types);
        it = holds.emplace(name, types.count(kind) > 0).first;
      }
      // One matching record settles the level, so the remaining records are not looked at.
      if (it->second) {
        here = true;
        break;
      }
    }
    if (here) found += " " + level;
  }
  std::string own = gameObject().name();
  // When the name has no "(Clone)", find returns npos and substr keeps the whole name.
  own = own.substr(0, own.find("(Clone)"));
  // The number is how many packed levels were listed, not how many hold the kind; the names after
  // "Levels:" are the matches.
  std::string text = "Load object " + own + " (type " + kind + ") on " + std::to_string(levels.size()) +
                     " level:" + "\n" + "Levels: " + found;
  engine::Log::Info(text);
  return text;
}

// Gives the name a record stores, from which the template is later found. The cut removes the
// bracket and the one character before it: in "Bug (2)" the bracket is at 4, so 3 characters stay,
// "Bug", which then maps to "Dog". The old names are compared after the cut so that numbered
// copies are mapped as well.
std::string ObjectInGame::CleanName(const std::string& name) {
  std::string n = name;
  size_t open = n.find('(');
  if (open != std::string::npos && open > 0) n = n.substr(0, open - 1);
  if (n == "Golbin") return "SecurityMan";
  if (n == "GolbinArcher") return "GunnerSecurityMan";
  if (n == "Bug") return "Dog";
  return n;
}

JsonNode ObjectInGame::SaveData() {
  JsonNode r = JsonNode::MakeObject();
  std::string cleaned = CleanName(gameObject().name());
  // Saving also renames the live object. A second save starts from the cleaned name and writes the
  // same objectName.
  gameObject().set_name(cleaned);
  r.Set("objectName", cleaned);
  // The position is the world one, while rotation and scale are local. LoadData applies them in
  // the same spaces, so change both together.
  engine::Vec3 pos = transform().position();
  r.Set("posX", F(pos.x));
  r.Set("posY", F(pos.y));
  engine::Vec3 euler = transform().localEulerAngles();
  r.Set("rotationZ", F(euler.z));
  r.Set("rotationY", F(euler.y));
  engine::Vec3 scale = transform().localScale();
  r.Set("scaleX", F(scale.x));
  r.Set("scaleY", F(scale.y));
  r.Set("activeRequired", JsonNode::FormatBool(activeRequired));
  // Records whose object is gone are left out of both the count and the numbering. With three
  // records and the second one's object gone, numberDataHint is 2 and the keys end in 0 and 1,
  // without the gap LoadData would stumble over.
  int count = 0;
  for (const HintDataSaver& h : dataHint)
    if (h.obj) ++count;
  r.Set("numberDataHint", JsonNode::FormatInt(count));
  int i = 0;
  for (const HintDataSaver& h : dataHint) {
    if (!h.obj) continue;
    r.Set("indexHint" + std::to_string(i), JsonNode::FormatInt(h.index));
    r.Set("timeHint" + std::to_string(i), F(h.timeDelay));
    ++i;
  }
  return r;
}

// Returns a node that is not an object when the text is unusable, and callers test IsObject()
// before reading. Valid JSON of another shape, such as an array, is refused too, in which case
// there may be no parser reason to add to the message.
JsonNode ObjectInGame::ParseRecord(const std::string& data) const {
  std::string error;
  JsonNode r = JsonNode::Parse(data, &error);
  if (!r.IsObject()) {
    Logs::LogError("Level record of '" + gameObject().name() + "' is not a JSON object" +
                   (error.empty() ? std::string() : ": " + error));
    return JsonNode();
  }
  return r;
}

void ObjectInGame::LoadData(const std::string& data) {
  JsonNode r = ParseRecord(data);
  // A refused record leaves the object exactly as its template made it.
  if (!r.IsObject()) return;
  // Depth, tilt around x and scale in z are not in the record, so they are reset to 0, 0 and 1.
  transform().set_position({r["posX"].AsFloat(), r["posY"].AsFloat(), 0});
  transform().set_localEulerAngles({0, r["rotationY"].AsFloat(), r["rotationZ"].AsFloat()});
  transform().set_localScale({r["scaleX"].AsFloat(), r["scaleY"].AsFloat(), 1});
  activeRequired = r["activeRequired"].AsBool();
  int n = r["numberDataHint"].AsInt();
  // The count comes from the file, so it is capped before it sizes the reserve and drives the
  // loop.
  if (n > kMaxHintRecords) {
    Logs::LogError("Level record of '" + gameObject().name() + "' asks for " + std::to_string(n) +
                   " hint records; keeping " + std::to_string(kMaxHintRecords));
    n = kMaxHintRecords;
  }
  // A count of zero or less leaves the existing dataHint alone; a positive count replaces the
  // whole list.
  if (n > 0) {
    std::vector<HintDataSaver> records;
    records.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
      HintDataSaver h;
      h.index = r["indexHint" + std::to_string(i)].AsInt();
      // The record stores no owner: hints saved with an object belong to that object.
      h.obj = this;
      h.timeDelay = r["timeHint" + std::to_string(i)].AsFloat();
      records.push_back(h);
    }
    dataHint = std::move(records);
  }
}

namespace {
// A part's world place passes through its parent's (local = world - parent, then back),
// which leaves noise in the last digits ("1.2000002"); six figures drop it.
std::string PartPlace(float v) {
  // "%.6g" counts significant figures, not decimals: 1.2000002 becomes 1.2, and 1234.5678 becomes
  // 1234.57.
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.6g", static_cast<double>(v));
  return JsonNode::FormatFloat(std::strtof(buf, nullptr));
}
}  // namespace

// Builds each key from a base name and a suffix, so "posX" with "r1" writes "posXr1". ReadPart
// takes the finished keys instead, so a renamed suffix must also be changed in the LoadData that
// reads it.
void ObjectInGame::WritePart(JsonNode& record, engine::Transform& part, const std::string& suffix, const char* posX,
                             const char* posY, const char* rotation, const char* scaleX, const char* scaleY) {
  engine::Vec3 pos = part.position();
  engine::Vec3 scale = part.localScale();
  record.Set(posX + suffix, PartPlace(pos.x));
  record.Set(posY + suffix, PartPlace(pos.y));
  // The local angle, the one a load applies: a world angle read back under a rotated
  // parent would add the parent's rotation once more on every round trip.
  record.Set(rotation + suffix, F(part.localEulerAngles().z));
  record.Set(scaleX + suffix, F(scale.x));
  record.Set(scaleY + suffix, F(scale.y));
}

// Places the part in world space, so the parent must already have its loaded place, rotation and
// scale; moving the parent afterwards would carry the part away with it.
void ObjectInGame::ReadPart(const JsonNode& record, engine::Transform& part, const char* posX, const char* posY,
                            const char* rotation, const char* scaleX, const char* scaleY) {
  part.set_position({record[posX].AsFloat(), record[posY].AsFloat(), 0});
  part.set_localEulerAngles({0, 0, record[rotation].AsFloat()});
  part.set_localScale({record[scaleX].AsFloat(), record[scaleY].AsFloat(), 1});
}

// ---------------------------------------------------------------- ObjectInGameRope

void ObjectInGameRope::Start() {
  GetRef();
  // Replaces whatever value the registered field gave ropeHint, so hint cutting begins with the
  // first rope.
  ropeHint = 0;
}

// Rebuilds the references from the current children and can be called repeatedly, since the rope
// list is cleared first. The search also finds this object's own component, taken to be entry 0,
// so entry 1 is the hung object; with nothing hung, objectArchon is null.
void ObjectInGameRope::GetRef() {
  ropes.clear();
  for (Rope* r : gameObject().GetComponentsInChildren<Rope>(false)) ropes.emplace_back(r);
  std::vector<ObjectInGame*> found = gameObject().GetComponentsInChildren<ObjectInGame>(false);
  objectArchon = found.size() > 1 ? found[1] : nullptr;
  for (auto& r : ropes)
    if (r) r->Initialized(this);
}

// Leaves out ropes that no longer exist, so positions in this list can differ from positions in
// the ropes field.
std::vector<Rope*> ObjectInGameRope::Ropes() const {
  std::vector<Rope*> out;
  for (const auto& r : ropes)
    if (r) out.push_back(r.get());
  return out;
}

JsonNode ObjectInGameRope::SaveData() {
  JsonNode r = ObjectInGame::SaveData();
  std::vector<Rope*> list = Ropes();
  if (!list.empty()) WritePart(r, list[0]->transform(), "r1", "posX", "posY", "rotation", "scaleX", "scaleY");
  r.Set("numberRope", JsonNode::FormatInt(static_cast<int>(list.size())));
  if (list.size() > 1) WritePart(r, list[1]->transform(), "r2", "posX", "posY", "rotation", "scaleX", "scaleY");
  if (ObjectInGame* hung = objectArchon.get()) {
    // The hung object's keys: "rotationrobject" keeps the r of the rope keys.
    WritePart(r, hung->transform(), "object", "posX", "posY", "rotationr", "scaleX", "scaleY");
  }
  return r;
}

// The base load comes first because the parts are placed in world space under this transform. It
// parses the text by itself and returns nothing, so the record is parsed again here, and a broken
// one is logged by both.
void ObjectInGameRope::LoadData(const std::string& data) {
  ObjectInGame::LoadData(data);
  JsonNode r = ParseRecord(data);
  if (!r.IsObject()) return;
  int numberRope = r["numberRope"].AsInt();
  engine::Transform& t = transform();
  // The first child is switched on whatever the count says; the second only for numberRope above
  // 1. This comes before GetRef, so the references are collected from the children in their final
  // active state.
  if (t.childCount() > 0) t.GetChild(0)->gameObject().SetActive(true);
  if (t.childCount() > 1) t.GetChild(1)->gameObject().SetActive(numberRope > 1);
  GetRef();
  std::vector<Rope*> list = Ropes();
  if (list.size() > 1) ReadPart(r, list[1]->transform(), "posXr2", "posYr2", "rotationr2", "scaleXr2", "scaleYr2");
  if (!list.empty()) ReadPart(r, list[0]->transform(), "posXr1", "posYr1", "rotationr1", "scaleXr1", "scaleYr1");
  if (ObjectInGame* hung = objectArchon.get()) {
    ReadPart(r, hung->transform(), "posXobject", "posYobject", "rotationrobject", "scaleXobject", "scaleYobject");
  }
  // Runs again so that each rope's Initialized is called with the parts in their loaded places,
  // not the template's.
  GetRef();
}

// Each call cuts one rope and moves ropeHint on, so successive hint steps work through the ropes
// in list order. A step beyond the list is logged and cuts nothing.
void ObjectInGameRope::OnActiveHint() {
  std::vector<Rope*> list = Ropes();
  if (ropeHint < 0 || ropeHint >= static_cast<int>(list.size())) {
    Logs::LogError("Hint step on '" + gameObject().name() + "' has no rope " + std::to_string(ropeHint) +
                   " left to cut");
    return;
  }
  Rope* rope = list[static_cast<size_t>(ropeHint)];
  engine::Vec2 a, b;
  // Two points are needed to find a middle. Without such a line the rope's own position and its
  // pointDrag stand in for the ends, and without a pointDrag both ends are the rope's position.
  if (engine::LineRenderer* line = rope->lineRenderer.get(); line && line->positionCount() >= 2) {
    a = line->GetPosition(0);
    b = line->GetPosition(1);
  } else {
    a = rope->transform().position();
    b = rope->pointDrag ? engine::Vec2(rope->pointDrag->position()) : a;
  }
  // The cut is made halfway: ends at (0, 2) and (1, 0) give (0.5, 1).
  rope->Cut((a + b) * 0.5f);
  ropeHint += 1;
}

// ---------------------------------------------------------------- ObjectInGameTrigger

void ObjectInGameTrigger::EnableCollision2D() { Logs::LogError("not implemented"); }
void ObjectInGameTrigger::DisableCollision2D() { Logs::LogError("not implemented"); }

void ObjectInGameTrigger::GetRef() {
  std::vector<ObjectInGame*> found = gameObject().GetComponentsInChildren<ObjectInGame>(false);
  objectArchon = found.size() > 1 ? found[1] : nullptr;
}

JsonNode ObjectInGameTrigger::SaveData() {
  JsonNode r = ObjectInGame::SaveData();
  // A part that is not set writes no keys and no message; it is the load that reports it.
  if (ObjectInGame* archon = objectArchon.get())
    WritePart(r, archon->transform(), "Archon", "posX", "posY", "rotation", "scaleX", "scaleY");
  if (engine::SceneObject* t = trigger.get())
    WritePart(r, t->transform(), "Trigger", "posX", "posY", "rotation", "scaleX", "scaleY");
  return r;
}

void ObjectInGameTrigger::LoadData(const std::string& data) {
  ObjectInGame::LoadData(data);
  JsonNode r = ParseRecord(data);
  if (!r.IsObject()) return;
  // objectArchon is used as it stands, since GetRef is not called here as it is in the rope's
  // load. A missing part is logged, but the base values and the other part are still applied.
  if (ObjectInGame* archon = objectArchon.get())
    ReadPart(r, archon->transform(), "posXArchon", "posYArchon", "rotationArchon", "scaleXArchon", "scaleYArchon");
  else
    Logs::LogError("Trigger object '" + gameObject().name() + "' has no acting part");
  if (engine::SceneObject* t = trigger.get())
    ReadPart(r, t->transform(), "posXTrigger", "posYTrigger", "rotationTrigger", "scaleXTrigger", "scaleYTrigger");
  else
    Logs::LogError("Trigger object '" + gameObject().name() + "' has no trigger part");
}

// ---------------------------------------------------------------- ObjectIngameCharacter

void ObjectIngameCharacter::EnableCollision2D() { Logs::LogError("not implemented"); }
void ObjectIngameCharacter::DisableCollision2D() { Logs::LogError("not implemented"); }

JsonNode ObjectIngameCharacter::SaveData() {
  JsonNode r = ObjectInGame::SaveData();
  // The key is written only for objects that have a component with this interface, so records of
  // other characters stay without it.
  if (IUpdateCheck* walker = GetComponent<IUpdateCheck>())
    r.Set("updateCheck", JsonNode::FormatBool(walker->UpdateCheck()));
  return r;
}

void ObjectIngameCharacter::LoadData(const std::string& data) {
  ObjectInGame::LoadData(data);
  JsonNode r = ParseRecord(data);
  // A record without the key keeps the walker's current setting instead of having one forced on
  // it.
  if (!r.IsObject() || !r.HasKey("updateCheck")) return;
  if (IUpdateCheck* walker = GetComponent<IUpdateCheck>()) walker->set_UpdateCheck(r["updateCheck"].AsBool());
}

// ---------------------------------------------------------------- MaskObjectIngame

void MaskObjectIngame::EnableCollision2D() { Logs::LogError("not implemented"); }
void MaskObjectIngame::DisableCollision2D() { Logs::LogError("not implemented"); }

// ---------------------------------------------------------------- registration

static engine::ComponentType<ObjectInGame> kObjectInGame("ObjectInGame", [](auto& f) {
  f("rb2d", &ObjectInGame::rb2d);
  f("PointDrag", &ObjectInGame::PointDrag);
  f("activeRequired", &ObjectInGame::activeRequired);
  f("dataHint", &ObjectInGame::dataHint);
});

static engine::ComponentType<ObjectInGameRope> kObjectInGameRope("ObjectInGameRope", [](auto& f) {
  f.template Base<ObjectInGame>();
  f("objectArchon", &ObjectInGameRope::objectArchon);
  f("ropes", &ObjectInGameRope::ropes);
  f("ropeHint", &ObjectInGameRope::ropeHint);
});

static engine::ComponentType<ObjectInGameTrigger> kObjectInGameTrigger("ObjectInGameTrigger", [](auto& f) {
  f.template Base<ObjectInGame>();
  f("trigger", &ObjectInGameTrigger::trigger);
  f("objectArchon", &ObjectInGameTrigger::objectArchon);
});

static engine::ComponentType<ObjectIngameCharacter> kObjectIngameCharacter("ObjectIngameCharacter", [](auto& f) {
  f.template Base<ObjectInGame>();
});

static engine::ComponentType<MaskObjectIngame> kMaskObjectIngame("MaskObjectIngame", [](auto& f) {
  f.template Base<ObjectInGame>();
});

static engine::ComponentType<HintData> kHintData("HintData", [](auto& f) { f("timeDelay", &HintData::timeDelay); });
