// Surface of a collider or a body: how much it grips and how much it bounces.
#pragma once

#include <optional>
#include <string>

#include "engine/core/Registry.h"

namespace engine {

struct PhysicsMaterial2D {
  std::string name;
  float friction = 0.4f;
  float bounciness = 0;

  static void Reflect(Fields<PhysicsMaterial2D>& f) {
    f("name", &PhysicsMaterial2D::name);
    f("friction", &PhysicsMaterial2D::friction);
    f("bounciness", &PhysicsMaterial2D::bounciness);
  }
  bool operator==(const PhysicsMaterial2D&) const = default;
};

// "No material of its own" reads and writes as null, so copies keep inheriting
// the body's material.
template <>
struct FieldCodec<std::optional<PhysicsMaterial2D>> {
  static bool Read(const json& j, std::optional<PhysicsMaterial2D>& v, ReadContext& ctx) {
    if (j.is_null()) {
      v.reset();
      return true;
    }
    PhysicsMaterial2D m;
    if (!FieldCodec<PhysicsMaterial2D>::Read(j, m, ctx)) return false;
    v = m;
    return true;
  }
  static json Write(const std::optional<PhysicsMaterial2D>& v, const WriteContext& ctx) {
    return v ? FieldCodec<PhysicsMaterial2D>::Write(*v, ctx) : json(nullptr);
  }
};

}  // namespace engine
