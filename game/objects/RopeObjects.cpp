/*
 * Saves and loads what three of the hung kinds add to the base rope record. Their overrides call
 * the base first and then handle their own keys. The mine kind holds no blast values itself:
 * HungField reaches them on the hung object through the type registry, and one key table drives
 * both saving and loading. The remaining kinds add no data and are only registered by name.
 */
#include "game/objects/RopeObjects.h"

#include <typeindex>

#include "engine/core/Registry.h"
#include "engine/physics/Collider2D.h"
#include "engine/core/Log.h"
#include "framework/Logs.h"

namespace {

std::string F(float v) { return JsonNode::FormatFloat(v); }

// A designer field of the hung object's own kind, by name.
const engine::FieldInfo* HungField(ObjectInGame* hung, const char* name, void** self) {
  if (!hung) return nullptr;
  // typeid on the dereferenced pointer gives the object's real class, so a Mine held as an
  // ObjectInGame is looked up as Mine.
  const engine::TypeInfo* info = engine::TypeRegistry::Get().Find(std::type_index(typeid(*hung)));
  if (!info) return nullptr;
  const engine::TypeInfo* owner = nullptr;
  const engine::FieldInfo* field = engine::TypeRegistry::Get().FindField(*info, name, &owner);
  // The field may be declared by a base type, and a class with several bases can have them at
  // different addresses. The field must therefore be used with the pointer in self, not with hung.
  // Earlier exits leave self unwritten.
  if (!field || !owner || !owner->castComponent) return nullptr;
  *self = owner->castComponent(hung);
  return *self ? field : nullptr;
}

// One row ties a record key to a registered field name; isInt must agree with the field's type, as
// it picks the conversion both ways.
struct MineKey {
  const char* key;
  const char* field;
  bool isInt;
};
// The record keys are the ones Mine writes for itself. A new row here is handled by both SaveData
// and LoadData.
constexpr MineKey kMineKeys[] = {
    {"mineBlastRadius", "blastRadius", false},
    {"mineBlastForce", "blastForce", false},
    {"layerBlock", "layerBlock", true},
};

}  // namespace

// ---------------------------------------------------------------- MineRope

JsonNode MineRope::SaveData() {
  JsonNode r = ObjectInGameRope::SaveData();
  for (const MineKey& k : kMineKeys) {
    void* self = nullptr;
    const engine::FieldInfo* field = HungField(GetObjectArchon(), k.field, &self);
    // Without a field the value is a null JSON, which fails is_number, so the key is still
    // written, as 0.
    engine::json v = field ? field->write(self, engine::WriteContext{}) : engine::json();
    if (k.isInt) r.Set(k.key, JsonNode::FormatInt(v.is_number() ? v.get<int>() : 0));
    else r.Set(k.key, F(v.is_number() ? v.get<float>() : 0.0f));
  }
  return r;
}

void MineRope::LoadData(const std::string& data) {
  ObjectInGameRope::LoadData(data);
  JsonNode r = ParseRecord(data);
  if (!r.IsObject()) return;
  for (const MineKey& k : kMineKeys) {
    void* self = nullptr;
    const engine::FieldInfo* field = HungField(GetObjectArchon(), k.field, &self);
    if (!field) {
      // A template that hangs something other than a mine still loads; the values go unused.
      engine::Log::Warning("MineRope '" + gameObject().name() + "': the hung object has no " + k.field);
      continue;
    }
    engine::json v = k.isInt ? engine::json(r[k.key].AsInt()) : engine::json(r[k.key].AsFloat());
    engine::ReadContext ctx;
    ctx.where = gameObject().name();
    field->read(self, v, ctx);
  }
  // Reached even when fields were skipped, but not when the record is no object.
  GetRef();
}

// ---------------------------------------------------------------- SpikeBallRope

JsonNode SpikeBallRope::SaveData() {
  JsonNode r = ObjectInGameRope::SaveData();
  // With nothing hung, these keys are left out of the record.
  if (ObjectInGame* ball = GetObjectArchon())
    WritePart(r, ball->transform(), "spike", "posX", "posY", "rotationr", "scaleX", "scaleY");
  return r;
}

void SpikeBallRope::LoadData(const std::string& data) { ObjectInGameRope::LoadData(data); }

// ---------------------------------------------------------------- WoodRope

JsonNode WoodRope::SaveData() {
  JsonNode r = ObjectInGameRope::SaveData();
  // A missing sprite is saved as size 0 by 0, so both keys are present either way.
  engine::Vec2 size = sprWood ? sprWood->size : engine::Vec2{};
  r.Set("sizeX", F(size.x));
  r.Set("sizeY", F(size.y));
  return r;
}

void WoodRope::LoadData(const std::string& data) {
  ObjectInGameRope::LoadData(data);
  JsonNode r = ParseRecord(data);
  if (!r.IsObject()) return;
  engine::SpriteRenderer* sprite = sprWood.get();
  if (!sprite) {
    Logs::LogError("WoodRope '" + gameObject().name() + "' has no wood sprite");
    return;
  }
  sprite->size = {r["sizeX"].AsFloat(), r["sizeY"].AsFloat()};
  // The search starts at the sprite and goes up, so the collider may sit on a parent. Sizes of 3
  // and 0.5 give sprite and box the same 3 by 0.5.
  if (auto* box = sprite->GetComponentInParent<engine::BoxCollider2D>(true)) box->set_size(sprite->size);
}

// ---------------------------------------------------------------- registration

static engine::ComponentType<RockRope> kRockRope("RockRope", [](auto& f) { f.template Base<ObjectInGameRope>(); });
// Even a kind with an empty body needs its own entry, or the registry would not know it by this
// name.
static engine::ComponentType<BarbellRope> kBarbellRope("BarbellRope",
                                                       [](auto& f) { f.template Base<ObjectInGameRope>(); });
static engine::ComponentType<ChestRope> kChestRope("ChestRope", [](auto& f) { f.template Base<ObjectInGameRope>(); });
static engine::ComponentType<MineRope> kMineRope("MineRope", [](auto& f) { f.template Base<ObjectInGameRope>(); });
static engine::ComponentType<SpikeBallRope> kSpikeBallRope("SpikeBallRope",
                                                           [](auto& f) { f.template Base<ObjectInGameRope>(); });
static engine::ComponentType<WoodRope> kWoodRope("WoodRope", [](auto& f) {
  f.template Base<ObjectInGameRope>();
  f("sprWood", &WoodRope::sprWood);
});
