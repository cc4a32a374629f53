// Fills marked members of a component with components found around it.
//
// Members are marked by registering them once, in the class's own file:
//   static Zeph::Common::AutoAssignMembers<HeroBase> kHeroAuto([](auto& m) {
//     m.template Base<CharacterBase>();
//     m(&HeroBase::body, Zeph::Common::AutoAssignAttribute::Scope::Children);
//   });
#pragma once

#include <functional>
#include <typeindex>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"

namespace Zeph::Common {

struct AutoAssignAttribute {
  enum class Scope { Children = 0, Parent = 1, Global = 2 };
  Scope scope = Scope::Children;
};

namespace Private {

struct AutoAssignEntry {
  std::vector<std::function<void(engine::Component*)>> members;
  std::vector<std::type_index> bases;
};
void AddAutoAssignEntry(std::type_index type, AutoAssignEntry entry);

template <class X>
X* FindFor(engine::Component* target, AutoAssignAttribute::Scope scope) {
  switch (scope) {
    case AutoAssignAttribute::Scope::Children: return target->gameObject().GetComponentInChildren<X>(true);
    case AutoAssignAttribute::Scope::Parent: return target->gameObject().GetComponentInParent<X>(false);
    case AutoAssignAttribute::Scope::Global: return engine::FindObjectOfType<X>(false);
  }
  return nullptr;
}

}  // namespace Private

template <class C>
class AutoAssignMembers {
 public:
  // A field; set to what is found, or cleared when nothing is.
  template <class X>
  AutoAssignMembers& operator()(engine::Ref<X> C::*member, AutoAssignAttribute::Scope scope) {
    entry_.members.push_back([member, scope](engine::Component* target) {
      if (C* self = dynamic_cast<C*>(target)) self->*member = Private::FindFor<X>(target, scope);
    });
    return *this;
  }
  // A property, written through its setter.
  template <class X>
  AutoAssignMembers& Property(std::function<void(C&, X*)> set, AutoAssignAttribute::Scope scope) {
    entry_.members.push_back([set = std::move(set), scope](engine::Component* target) {
      if (C* self = dynamic_cast<C*>(target)) set(*self, Private::FindFor<X>(target, scope));
    });
    return *this;
  }
  // Also fill the members registered for base class B.
  template <class B>
  AutoAssignMembers& Base() {
    entry_.bases.push_back(std::type_index(typeid(B)));
    return *this;
  }

  explicit AutoAssignMembers(const std::function<void(AutoAssignMembers&)>& describe) {
    describe(*this);
    Private::AddAutoAssignEntry(std::type_index(typeid(C)), std::move(entry_));
  }

 private:
  Private::AutoAssignEntry entry_;
};

class AutoAssignFields : public engine::Component {
 public:
  // The component whose marked members are filled.
  engine::Ref<engine::Component> component;

  void Assign();
  void Awake() override { Assign(); }
};

}  // namespace Zeph::Common
