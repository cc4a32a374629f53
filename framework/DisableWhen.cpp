/*
 * Compares two serialised flags with the build's advertisement setting and switches off either the
 * whole object or just its button. The button is found through a replaceable finder; the default
 * one walks the registered type information of each component. Registration at the end exposes the
 * flags by name.
 */
#include "framework/DisableWhen.h"

#include <typeindex>

#include "engine/core/Registry.h"
#include "framework/Build.h"

namespace Zeph::Common {
namespace {

// Only one flag counts per build: with IsAdsEnable true, adsDisable is ignored.
bool FlagHolds(bool adsEnable, bool adsDisable) { return Build::IsAdsEnable ? adsEnable : adsDisable; }

bool IsButtonType(std::type_index type, int depth = 0) {
  // Bounds the walk up the bases, so a cycle in the registered types cannot recurse forever.
  if (depth > 16) return false;
  const engine::TypeInfo* info = engine::TypeRegistry::Get().Find(type);
  if (!info) return false;
  if (info->name == "Button") return true;
  for (auto base : info->bases)
    if (IsButtonType(base, depth + 1)) return true;
  return false;
}

engine::Component* DefaultFinder(engine::SceneObject& o) {
  for (auto& c : o.components())
    if (c->IsAlive() && IsButtonType(std::type_index(typeid(*c)))) return c.get();
  return nullptr;
}

std::function<engine::Component*(engine::SceneObject&)>& Finder() {
  static std::function<engine::Component*(engine::SceneObject&)> finder = DefaultFinder;
  return finder;
}

}  // namespace

void DisableWhen::OnEnable() {
  if (FlagHolds(adsEnable, adsDisable)) gameObject().SetActive(false);
}

void DisableButtonWhen::Start() {
  button = Finder()(gameObject());
  if (engine::Component* b = button.get(); b && FlagHolds(adsEnable, adsDisable)) b->set_enabled(false);
}

void DisableButtonWhen::SetButtonFinder(std::function<engine::Component*(engine::SceneObject&)> finder) {
  // An empty function restores the default, so Start can call the finder unchecked.
  Finder() = finder ? std::move(finder) : std::function<engine::Component*(engine::SceneObject&)>(DefaultFinder);
}

static engine::ComponentType<DisableWhen> kDisableWhen("DisableWhen", [](auto& f) {
  f("adsEnable", &DisableWhen::adsEnable);
  f("adsDisable", &DisableWhen::adsDisable);
});
static engine::ComponentType<DisableButtonWhen> kDisableButtonWhen("DisableButtonWhen", [](auto& f) {
  f("adsEnable", &DisableButtonWhen::adsEnable);
  f("adsDisable", &DisableButtonWhen::adsDisable);
});

}  // namespace Zeph::Common
