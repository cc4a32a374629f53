/*
 * Exercises components that set things up from the scene: one fills marked members of a target by
 * searching around it, others switch an object or a button off according to build flags. Which
 * members are marked is declared by two namespace-scope registrars, constructed during static
 * initialisation, before the tests start. The tests then build a small hierarchy, trigger the
 * component by Assign, activation or a frame, and read the result.
 */
#include "FrameworkTest.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Selectable.h"
#include "framework/AutoAssign.h"
#include "framework/DisableWhen.h"
#include "framework/GameComponents.h"

using namespace engine;
using Zeph::Common::AutoAssignAttribute;
using Zeph::Common::AutoAssignFields;

namespace {

// Empty types, since the search goes by component type and needs nothing else from them.
struct Part : Component {};
struct Body : Component {};
struct Rig : Component {};

struct RigBase : Component {
  Ref<Rig> rig;
};
struct Hero : RigBase {
  Ref<Part> part;
  Ref<Body> body;
  Ref<Part> global;
  Body* viaSetter = nullptr;
};

Zeph::Common::AutoAssignMembers<RigBase> kRigBase([](auto& m) { m(&RigBase::rig, AutoAssignAttribute::Scope::Global); });
Zeph::Common::AutoAssignMembers<Hero> kHero([](auto& m) {
  // Brings in the members registered for the base; the template keyword is needed because m has a
  // deduced type.
  m.template Base<RigBase>();
  m(&Hero::part, AutoAssignAttribute::Scope::Children);
  m(&Hero::body, AutoAssignAttribute::Scope::Parent);
  // A member that is not a Ref is filled through a setter, which receives the Body that was found.
  m.template Property<Body>([](Hero& h, Body* b) { h.viaSetter = b; }, AutoAssignAttribute::Scope::Parent);
});

class AutoAssignTest : public fwtest::FrameworkTest {};

}  // namespace

TEST_F(AutoAssignTest, FillsMarkedMembersFromAroundTheTarget) {
  SceneObject* root = SceneObject::Create("Root");
  auto* body = root->AddComponent<Body>();
  SceneObject* heroObj = SceneObject::Create("Hero", &root->transform());
  auto* hero = heroObj->AddComponent<Hero>();
  SceneObject* hidden = SceneObject::Create("Hand", &heroObj->transform());
  hidden->SetActive(false);
  auto* part = hidden->AddComponent<Part>();
  // A root object of its own, so neither the child nor the parent search could reach it.
  auto* rig = SceneObject::Create("Rig")->AddComponent<Rig>();

  auto* assign = heroObj->AddComponent<AutoAssignFields>();
  assign->component = hero;
  assign->Assign();
  EXPECT_EQ(hero->part.get(), part) << "children, inactive ones included";
  EXPECT_EQ(hero->body.get(), body) << "the object and its ancestors";
  EXPECT_EQ(hero->viaSetter, body);
  EXPECT_EQ(hero->rig.get(), rig) << "inherited members, searched globally";

  // Nothing found: the member is cleared.
  DestroyImmediate(hidden);
  assign->Assign();
  EXPECT_EQ(hero->part.get(), nullptr);
}

TEST_F(AutoAssignTest, WithoutATargetItLogsWhateverTheSwitches) {
  SceneObject::Create("A")->AddComponent<AutoAssignFields>();  // runs at creation
  EXPECT_TRUE(log.Has("[AutoAssign] null main component!"));
}

TEST_F(AutoAssignTest, DisableWhenFollowsTheBuildsFlags) {
  SceneObject* neither = SceneObject::Create("Neither");
  neither->AddComponent<Zeph::Common::DisableWhen>();
  EXPECT_TRUE(neither->activeSelf());

  SceneObject* ads = SceneObject::Create("AdsOnly");
  // Inactive while the flag is set: the component acts when its object becomes active, and would
  // otherwise have run with the flag still false.
  ads->SetActive(false);
  ads->AddComponent<Zeph::Common::DisableWhen>()->adsEnable = true;
  ads->SetActive(true);
  EXPECT_FALSE(ads->activeSelf()) << "this build has advertisements";

  SceneObject* noAds = SceneObject::Create("NoAds");
  noAds->SetActive(false);
  noAds->AddComponent<Zeph::Common::DisableWhen>()->adsDisable = true;
  noAds->SetActive(true);
  EXPECT_TRUE(noAds->activeSelf());
}

TEST_F(AutoAssignTest, DisableButtonWhenSwitchesTheButtonOff) {
  SceneObject* o = SceneObject::Create("Remove ads");
  auto* button = o->AddComponent<engine::Button>();
  auto* when = o->AddComponent<Zeph::Common::DisableButtonWhen>();
  when->adsEnable = true;
  SceneObject* plain = SceneObject::Create("Plain");
  auto* other = plain->AddComponent<engine::Button>();
  plain->AddComponent<Zeph::Common::DisableButtonWhen>();
  // The flag was set after the component was added to an active object, so the button is switched
  // off by this frame and not at creation.
  rt().RunFrames(1);
  EXPECT_EQ(when->button.get(), button);
  EXPECT_FALSE(button->enabled());
  EXPECT_TRUE(other->enabled());
}

TEST_F(AutoAssignTest, EmptyGameComponentsAreRegistered) {
  EXPECT_NE(TypeRegistry::Get().Find("ControlChild"), nullptr);
  EXPECT_NE(TypeRegistry::Get().Find("EnumDeclaration"), nullptr);
}
