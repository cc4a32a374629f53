/*
 * Keeps a process-wide table from component type to setter functions and registered base types,
 * and runs it against one component on request. Assign looks the target up by its dynamic type,
 * runs that type's setters, then walks the bases recursively.
 */
#include "framework/AutoAssign.h"

#include <unordered_map>
#include <unordered_set>

#include "engine/core/Log.h"
#include "engine/core/Registry.h"

namespace Zeph::Common {
namespace Private {

namespace {
std::unordered_map<std::type_index, AutoAssignEntry>& Entries() {
  // Built on first call, so static registrars in other source files can add entries whatever the
  // initialisation order.
  static std::unordered_map<std::type_index, AutoAssignEntry> entries;
  return entries;
}

void AssignFrom(std::type_index type, engine::Component* target, std::unordered_set<std::type_index>& seen) {
  // A base reached by two paths is filled once, and a cycle of bases ends here.
  if (!seen.insert(type).second) return;
  auto it = Entries().find(type);
  if (it == Entries().end()) return;
  for (auto& set : it->second.members) set(target);
  for (auto base : it->second.bases) AssignFrom(base, target, seen);
}
}  // namespace

void AddAutoAssignEntry(std::type_index type, AutoAssignEntry entry) {
  AutoAssignEntry& e = Entries()[type];
  for (auto& m : entry.members) e.members.push_back(std::move(m));
  for (auto& b : entry.bases) e.bases.push_back(b);
}

}  // namespace Private

void AutoAssignFields::Assign() {
  engine::Component* target = component.get();
  if (!target) {
    engine::Log::Error("[AutoAssign] null main component!");
    return;
  }
  std::unordered_set<std::type_index> seen;
  Private::AssignFrom(std::type_index(typeid(*target)), target, seen);
}

// The target is set by code: a template reference names an object, not one of its components.
static engine::ComponentType<AutoAssignFields> kAutoAssignFields("AutoAssignFields");

}  // namespace Zeph::Common
