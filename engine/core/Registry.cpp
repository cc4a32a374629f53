/*
 * Maps registered types to their field lists, and uses those lists to turn JSON into live objects
 * and back. Reading and writing first flatten a type's fields together with those of its bases,
 * then call each field's own read or write function on a suitably cast pointer. Object references
 * travel as paths below a root or as instance ids, and the codecs at the end convert the math
 * types. Problems with single fields are logged and the rest of the read goes on.
 */
#include "engine/core/Registry.h"

#include <algorithm>

#include "engine/core/JsonGuard.h"
#include "engine/core/Runtime.h"
#include "engine/core/internal/RuntimeHooks.h"

namespace engine {

TypeRegistry& TypeRegistry::Get() {
  // Created on first use, so registrations running during static initialisation work in any source
  // file order. It is never deleted, so it also outlives other statics.
  static TypeRegistry* r = new TypeRegistry();
  return *r;
}

void TypeRegistry::Add(TypeInfo info) {
  std::string name = info.name;
  if (byName_.count(name)) {
    Log::Warning("Type '" + name + "' registered twice; keeping the first");
    return;
  }
  // Must come before the emplace, which moves info away.
  byType_[info.type] = name;
  byName_.emplace(name, std::move(info));
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : &it->second;
}

const TypeInfo* TypeRegistry::Find(std::type_index type) const {
  auto it = byType_.find(type);
  return it == byType_.end() ? nullptr : Find(it->second);
}

// Depth first: the type's own fields hide those of its bases. The owner is the type that declares
// the field, which may be a base of info.
const FieldInfo* TypeRegistry::FindField(const TypeInfo& info, const std::string& name,
                                         const TypeInfo** owner) const {
  for (const FieldInfo& f : info.fields)
    if (f.name == name) {
      if (owner) *owner = &info;
      return &f;
    }
  for (auto b : info.bases)
    if (const TypeInfo* base = Find(b))
      if (const FieldInfo* f = FindField(*base, name, owner)) return f;
  return nullptr;
}

namespace {
// Base first, so a derived field of the same name wins.
void CollectFields(const TypeRegistry& reg, const TypeInfo& info, std::vector<std::pair<const TypeInfo*, const FieldInfo*>>& out) {
  for (auto b : info.bases) {
    if (const TypeInfo* base = reg.Find(b)) CollectFields(reg, *base, out);
    else Log::Warning("Type '" + info.name + "' names a base that is not registered");
  }
  for (const FieldInfo& f : info.fields) out.emplace_back(&info, &f);
}

// Field accessors cast the void pointer to the declaring type, so a component is cast to that type
// first; with multiple inheritance the address can differ. Data types pass no component and use
// self unchanged.
void* SelfFor(const TypeInfo& owner, void* self, Component* asComponent) {
  if (asComponent && owner.castComponent) return owner.castComponent(asComponent);
  return self;
}
}  // namespace

void TypeRegistry::ReadFields(const TypeInfo& info, void* self, Component* asComponent, const json& j,
                              ReadContext& ctx, const std::vector<std::string>& ignoredKeys) const {
  std::vector<std::pair<const TypeInfo*, const FieldInfo*>> all;
  CollectFields(*this, info, all);
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& key = it.key();
    if (std::find(ignoredKeys.begin(), ignoredKeys.end(), key) != ignoredKeys.end()) continue;
    const FieldInfo* field = nullptr;
    const TypeInfo* owner = nullptr;
    // Searched backwards because bases come first: with base {speed} and derived {speed, hp}, the
    // list is base.speed, derived.speed, derived.hp, and "speed" finds the derived one.
    for (auto rit = all.rbegin(); rit != all.rend(); ++rit)
      if (rit->second->name == key) {
        field = rit->second;
        owner = rit->first;
        break;
      }
    if (!field) {
      ctx.Warn("'" + info.name + "' has no field '" + key + "'");
      continue;
    }
    void* target = SelfFor(*owner, self, asComponent);
    if (!target) continue;
    // JSON getters throw on a type mismatch, for instance a string inside a color array; catching
    // here costs only that one field.
    try {
      if (!field->read(target, it.value(), ctx))
        ctx.Warn("field '" + info.name + "." + key + "' has the wrong type: " + ClipForLog(it.value().dump()));
    } catch (const std::exception& e) {
      ctx.Warn("field '" + info.name + "." + key + "' could not be read: " + e.what());
    }
  }
}

json TypeRegistry::WriteFields(const TypeInfo& info, const void* self, Component* asComponent,
                               const WriteContext& ctx) const {
  std::vector<std::pair<const TypeInfo*, const FieldInfo*>> all;
  CollectFields(*this, info, all);
  json out = json::object();
  for (auto& [owner, field] : all) {
    const void* target = SelfFor(*owner, const_cast<void*>(self), asComponent);
    // A derived field overwrites the base value written earlier under the same name.
    if (target) out[field->name] = field->write(target, ctx);
  }
  return out;
}

void ReadContext::Warn(const std::string& what) const {
  Log::Warning((where.empty() ? std::string("template") : where) + ": " + what);
}

SceneObject* ReadContext::ResolveObject(const json& j) const {
  if (j.is_object()) {
    auto it = j.find("id");
    if (it == j.end() || !it->is_number()) return nullptr;
    return internal::RuntimeHooks::FindByInstanceId(it->get<int>());
  }
  // Paths are relative to root, so without a root only the id form can resolve.
  if (!j.is_string() || !root) return nullptr;
  std::string path = j.get<std::string>();
  if (path.empty()) return nullptr;
  if (path == ".") return root;
  Transform* t = root->transform().Find(path);
  return t ? &t->gameObject() : nullptr;
}

json WriteContext::EncodeObject(const SceneObject* target) const {
  if (!target) return nullptr;
  if (root && target->transform().IsChildOf(&root->transform())) {
    if (target == root) return ".";
    std::string path = target->name();
    // Stops below root, whose own name is left out: Button under Panel under root gives
    // "Panel/Button", the form ResolveObject looks up from root.
    for (const Transform* t = target->transform().parent(); t && t != &root->transform(); t = t->parent())
      path = t->gameObject().name() + "/" + path;
    return path;
  }
  return json{{"id", target->GetInstanceID()}};
}

bool FieldCodec<Vec2>::Read(const json& j, Vec2& v, ReadContext&) {
  if (j.is_array() && j.size() >= 2 && j[0].is_number() && j[1].is_number()) {
    v = {j[0].get<float>(), j[1].get<float>()};
    return true;
  }
  if (j.is_object() && j.contains("x") && j.contains("y")) {
    v = {j["x"].get<float>(), j["y"].get<float>()};
    return true;
  }
  return false;
}

bool FieldCodec<Vec3>::Read(const json& j, Vec3& v, ReadContext&) {
  if (j.is_array() && j.size() >= 2 && j[0].is_number() && j[1].is_number()) {
    // A missing or non-numeric third element becomes 0, so [1, 2] reads as (1, 2, 0).
    v = {j[0].get<float>(), j[1].get<float>(), j.size() > 2 && j[2].is_number() ? j[2].get<float>() : 0.0f};
    return true;
  }
  if (j.is_object() && j.contains("x") && j.contains("y")) {
    v = {j["x"].get<float>(), j["y"].get<float>(), j.value("z", 0.0f)};
    return true;
  }
  return false;
}

bool FieldCodec<Color>::Read(const json& j, Color& v, ReadContext&) {
  if (j.is_string()) return Color::FromHex(j.get<std::string>(), v);
  if (j.is_array() && j.size() >= 3) {
    // Alpha defaults to 1 when only three channels are given.
    v = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j.size() > 3 ? j[3].get<float>() : 1.0f};
    return true;
  }
  return false;
}

bool FieldCodec<Rect>::Read(const json& j, Rect& v, ReadContext&) {
  if (!j.is_array() || j.size() != 4) return false;
  v = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j[3].get<float>()};
  return true;
}

namespace detail {
// A component stands for the object it sits on; anything else gives null.
SceneObject* ObjectOf(Object* o) {
  if (!o) return nullptr;
  if (auto* so = dynamic_cast<SceneObject*>(o)) return so;
  if (auto* c = dynamic_cast<Component*>(o)) return &c->gameObject();
  return nullptr;
}
}  // namespace detail

}  // namespace engine
