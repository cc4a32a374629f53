// Used by engine/core only: the runtime's object bookkeeping that scene objects,
// templates, Destroy and routines call. Game code never includes this header.
#pragma once

#include <string>
#include <utility>

#include "engine/core/Runtime.h"

namespace engine::internal {

struct RuntimeHooks {
  static SceneObject* CreateObject(std::string name, Transform* parent, bool constructing) {
    return Runtime::Get().CreateObject(std::move(name), parent, constructing);
  }
  static void Destroy(Object* obj, float delay) { Runtime::Get().Destroy(obj, delay); }
  static void DestroyImmediate(Object* obj) { Runtime::Get().DestroyImmediate(obj); }
  static void FinishConstruction(SceneObject* root) { Runtime::Get().FinishConstruction(root); }
  static SceneObject* FindByInstanceId(int id) { return Runtime::Get().FindByInstanceId(id); }
  static unsigned long long NextWaitSerial() { return Runtime::Get().NextWaitSerial(); }
  // "Type on 'object'", for log lines.
  static std::string Describe(const Component* c);
};

}  // namespace engine::internal
