// Component and data types by name, with their designer fields, so templates
// and data assets can be read from JSON and live objects copied.
//
// Each type registers once, in its own source file:
//   static engine::ComponentType<PullBar> kPullBar("PullBar", [](auto& f) {
//     f.template Base<ObjectInGame>();
//     f("speed", &PullBar::speed);
//   });
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

using json = nlohmann::ordered_json;

class Component;
class SceneObject;
class Transform;

// While reading: where we are (for log lines) and the object references to resolve
// once the whole tree exists.
struct ReadContext {
  std::string where;
  SceneObject* root = nullptr;
  std::vector<std::function<void()>> fixups;
  // Resolves a reference written as a path ("A/B", "." for the root) or {"id": n}.
  SceneObject* ResolveObject(const json& j) const;
  void Warn(const std::string& what) const;
};

// While writing: object references inside `root` become paths, others ids.
struct WriteContext {
  const SceneObject* root = nullptr;
  json EncodeObject(const SceneObject* target) const;
};

template <class T, class Enable = void>
struct FieldCodec;

struct FieldInfo {
  std::string name;
  std::function<bool(void* self, const json&, ReadContext&)> read;
  std::function<json(const void* self, const WriteContext&)> write;
};

// Collects the fields of T (a component, a data asset or a nested record).
template <class T>
class Fields {
 public:
  template <class M>
  Fields& operator()(const char* name, M T::*member) {
    FieldInfo f;
    f.name = name;
    f.read = [member](void* self, const json& j, ReadContext& ctx) {
      return FieldCodec<M>::Read(j, static_cast<T*>(self)->*member, ctx);
    };
    f.write = [member](const void* self, const WriteContext& ctx) {
      return FieldCodec<M>::Write(static_cast<const T*>(self)->*member, ctx);
    };
    list.push_back(std::move(f));
    return *this;
  }
  // A field read and written through accessors.
  template <class V>
  Fields& Property(const char* name, std::function<V(const T&)> get, std::function<void(T&, const V&)> set) {
    FieldInfo f;
    f.name = name;
    f.read = [set](void* self, const json& j, ReadContext& ctx) {
      V v{};
      if (!FieldCodec<V>::Read(j, v, ctx)) return false;
      set(*static_cast<T*>(self), v);
      return true;
    };
    f.write = [get](const void* self, const WriteContext& ctx) {
      return FieldCodec<V>::Write(get(*static_cast<const T*>(self)), ctx);
    };
    list.push_back(std::move(f));
    return *this;
  }
  // Also read and write the registered fields of base class B.
  template <class B>
  Fields& Base() {
    bases.push_back(std::type_index(typeid(B)));
    return *this;
  }
  std::vector<FieldInfo> list;
  std::vector<std::type_index> bases;
};

struct TypeInfo {
  std::string name;
  std::type_index type = std::type_index(typeid(void));
  bool isComponent = false;
  std::function<Component*(SceneObject&)> addTo;          // null for abstract types
  std::function<void*(Component*)> castComponent;         // Component* → T* as void*
  std::function<std::shared_ptr<void>()> createData;      // data assets
  std::vector<FieldInfo> fields;
  std::vector<std::type_index> bases;
};

class TypeRegistry {
 public:
  static TypeRegistry& Get();
  void Add(TypeInfo info);
  const TypeInfo* Find(std::string_view name) const;
  const TypeInfo* Find(std::type_index type) const;

  // Reads every known field of `json` into the object; unknown keys are logged.
  void ReadFields(const TypeInfo& info, void* self, Component* asComponent, const json& j, ReadContext& ctx,
                  const std::vector<std::string>& ignoredKeys = {}) const;
  json WriteFields(const TypeInfo& info, const void* self, Component* asComponent, const WriteContext& ctx) const;
  // Looks up a field by name through the type's bases.
  const FieldInfo* FindField(const TypeInfo& info, const std::string& name, const TypeInfo** owner) const;

 private:
  std::map<std::string, TypeInfo, std::less<>> byName_;
  std::map<std::type_index, std::string> byType_;
};

template <class T>
struct ComponentType {
  ComponentType(const char* name, std::function<void(Fields<T>&)> describe = nullptr) {
    Fields<T> f;
    if (describe) describe(f);
    TypeInfo info;
    info.name = name;
    info.type = std::type_index(typeid(T));
    info.isComponent = true;
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
      info.addTo = [](SceneObject& o) -> Component* { return AddComponentTo<T>(o); };
    }
    info.castComponent = [](Component* c) -> void* { return dynamic_cast<T*>(c); };
    info.fields = std::move(f.list);
    info.bases = std::move(f.bases);
    TypeRegistry::Get().Add(std::move(info));
  }
  template <class U>
  static Component* AddComponentTo(SceneObject& o);
};

// Plain data types read from JSON (data assets, catalogue records).
template <class T>
struct DataType {
  DataType(const char* name, std::function<void(Fields<T>&)> describe = nullptr) {
    Fields<T> f;
    if (describe) describe(f);
    TypeInfo info;
    info.name = name;
    info.type = std::type_index(typeid(T));
    info.createData = [] { return std::static_pointer_cast<void>(std::make_shared<T>()); };
    info.fields = std::move(f.list);
    info.bases = std::move(f.bases);
    TypeRegistry::Get().Add(std::move(info));
  }
};

// Reads a registered data type from JSON into `out`.
template <class T>
bool ReadData(const json& j, T& out, const std::string& where) {
  const TypeInfo* info = TypeRegistry::Get().Find(std::type_index(typeid(T)));
  if (!info) {
    Log::Error(where + ": type is not registered");
    return false;
  }
  if (!j.is_object()) {
    Log::Error(where + ": expected a JSON object");
    return false;
  }
  ReadContext ctx;
  ctx.where = where;
  TypeRegistry::Get().ReadFields(*info, &out, nullptr, j, ctx);
  return true;
}

template <class T>
json WriteData(const T& value) {
  const TypeInfo* info = TypeRegistry::Get().Find(std::type_index(typeid(T)));
  if (!info) return json::object();
  WriteContext ctx;
  return TypeRegistry::Get().WriteFields(*info, &value, nullptr, ctx);
}

// ---------------------------------------------------------------- codecs
// Enums written by name or by number: names[i] names the value i.
template <class E, size_t N>
bool ReadNamedEnum(const json& j, E& v, const char* const (&names)[N]) {
  if (j.is_number_integer()) {
    int n = j.get<int>();
    if (n < 0 || n >= static_cast<int>(N)) return false;
    v = static_cast<E>(n);
    return true;
  }
  if (!j.is_string()) return false;
  for (size_t i = 0; i < N; ++i)
    if (j.get<std::string>() == names[i]) {
      v = static_cast<E>(i);
      return true;
    }
  return false;
}


template <>
struct FieldCodec<bool> {
  static bool Read(const json& j, bool& v, ReadContext&) {
    if (j.is_boolean()) v = j.get<bool>();
    else if (j.is_number()) v = j.get<double>() != 0;
    else return false;
    return true;
  }
  static json Write(bool v, const WriteContext&) { return v; }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_arithmetic_v<T> && !std::is_same_v<T, bool>>> {
  static bool Read(const json& j, T& v, ReadContext&) {
    if (j.is_number_integer() || j.is_number_unsigned()) v = static_cast<T>(j.get<long long>());
    else if (j.is_number()) v = static_cast<T>(j.get<double>());
    else if (j.is_boolean()) v = static_cast<T>(j.get<bool>() ? 1 : 0);
    else return false;
    return true;
  }
  static json Write(T v, const WriteContext&) { return v; }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_enum_v<T>>> {
  static bool Read(const json& j, T& v, ReadContext&) {
    if (!j.is_number()) return false;
    v = static_cast<T>(j.get<long long>());
    return true;
  }
  static json Write(T v, const WriteContext&) { return static_cast<long long>(v); }
};

template <>
struct FieldCodec<std::string> {
  static bool Read(const json& j, std::string& v, ReadContext&) {
    if (j.is_string()) v = j.get<std::string>();
    else if (j.is_null()) v.clear();
    else return false;
    return true;
  }
  static json Write(const std::string& v, const WriteContext&) { return v; }
};

template <>
struct FieldCodec<Vec2> {
  static bool Read(const json& j, Vec2& v, ReadContext&);
  static json Write(Vec2 v, const WriteContext&) { return json::array({v.x, v.y}); }
};
template <>
struct FieldCodec<Vec3> {
  static bool Read(const json& j, Vec3& v, ReadContext&);
  static json Write(Vec3 v, const WriteContext&) { return json::array({v.x, v.y, v.z}); }
};
template <>
struct FieldCodec<Color> {
  static bool Read(const json& j, Color& v, ReadContext&);
  static json Write(Color v, const WriteContext&) { return v.ToHex(); }
};
template <>
struct FieldCodec<Rect> {
  static bool Read(const json& j, Rect& v, ReadContext&);
  static json Write(Rect v, const WriteContext&) { return json::array({v.x, v.y, v.width, v.height}); }
};

template <class T>
struct FieldCodec<std::vector<T>> {
  static bool Read(const json& j, std::vector<T>& v, ReadContext& ctx) {
    if (!j.is_array()) return false;
    v.clear();
    v.resize(j.size());
    bool ok = true;
    for (size_t i = 0; i < j.size(); ++i) ok = FieldCodec<T>::Read(j[i], v[i], ctx) && ok;
    return ok;
  }
  static json Write(const std::vector<T>& v, const WriteContext& ctx) {
    json a = json::array();
    for (const T& e : v) a.push_back(FieldCodec<T>::Write(e, ctx));
    return a;
  }
};

// Records with a static Reflect(Fields<S>&), read as nested objects.
template <class S>
struct FieldCodec<S, std::void_t<decltype(S::Reflect(std::declval<Fields<S>&>()))>> {
  static const std::vector<FieldInfo>& List() {
    static const std::vector<FieldInfo> list = [] {
      Fields<S> f;
      S::Reflect(f);
      return f.list;
    }();
    return list;
  }
  static bool Read(const json& j, S& v, ReadContext& ctx) {
    if (!j.is_object()) return false;
    for (const FieldInfo& f : List()) {
      auto it = j.find(f.name);
      if (it == j.end()) continue;
      if (!f.read(&v, *it, ctx)) ctx.Warn("field '" + f.name + "' has the wrong type");
    }
    return true;
  }
  static json Write(const S& v, const WriteContext& ctx) {
    json o = json::object();
    for (const FieldInfo& f : List()) o[f.name] = f.write(&v, ctx);
    return o;
  }
};

namespace detail {
SceneObject* ObjectOf(Object* o);
}  // namespace detail

// References to objects: a path inside the template, or a live object's id.
template <class T>
struct FieldCodec<Ref<T>> {
  static bool Read(const json& j, Ref<T>& v, ReadContext& ctx) {
    if (j.is_null()) {
      v = nullptr;
      return true;
    }
    if (!j.is_string() && !j.is_object()) return false;
    json copy = j;
    Ref<T>* target = &v;
    ReadContext* c = &ctx;
    // Resolved once the whole tree exists; the field lives inside an object of that tree.
    ctx.fixups.push_back([copy, target, c] {
      SceneObject* o = c->ResolveObject(copy);
      if (!o) {
        c->Warn("reference " + copy.dump() + " does not resolve");
        *target = nullptr;
        return;
      }
      *target = Resolve(o);
      if (!*target) c->Warn("reference " + copy.dump() + " has no component of the expected type");
    });
    return true;
  }
  static T* Resolve(SceneObject* o);
  static json Write(const Ref<T>& v, const WriteContext& ctx) {
    T* p = v.get();
    if (!p) return nullptr;
    Object* obj = nullptr;
    if constexpr (std::is_base_of_v<Object, T>) obj = p;
    else obj = dynamic_cast<Object*>(p);
    return ctx.EncodeObject(detail::ObjectOf(obj));
  }
};

}  // namespace engine

#include "engine/core/SceneObject.h"

namespace engine {

template <class T>
template <class U>
Component* ComponentType<T>::AddComponentTo(SceneObject& o) {
  return o.AddComponent<U>();
}

template <class T>
T* FieldCodec<Ref<T>>::Resolve(SceneObject* o) {
  if constexpr (std::is_same_v<T, SceneObject>) {
    return o;
  } else if constexpr (std::is_same_v<T, Transform>) {
    return &o->transform();
  } else {
    return o->GetComponent<T>();
  }
}

}  // namespace engine
