/*
 * Turns what a fluid does to a test object into the EffectToObject event that decides a level. A
 * burn, poison or freeze ends the target, and a full trigger ends the goal's wait; both go through
 * one dispatch helper. Each object dispatches at most once, however often it is hit or filled. The
 * registrations at the bottom let level records create both by name.
 */
#include "tests/game/fluids/FluidStandIns.h"

#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "framework/EventDispatcher.h"
#include "framework/EventKey.h"

namespace {
void Report(Condition c, Interactive i) {
  EventKey::EffectToObject e;
  e.Type = c;
  e.Interactive = i;
  Zeph::EventDispatcher::Instance()->Dispatch(e);
}
}  // namespace

void TestFluidTarget::End() {
  if (ended_) return;
  // Set before the dispatch, so a hazard arriving while listeners run cannot report a second end.
  ended_ = true;
  Report(static_cast<Condition>(reportAs), Interactive::Destroy);
}

void TestFillGoal::Awake() {
  auto* trigger = GetComponent<Hydrel::Extentions::ColliderTrigger>();
  if (!trigger) return;
  // The listener holds a Ref rather than `this`, so it can see that the goal is gone and do
  // nothing.
  engine::Ref<TestFillGoal> self(this);
  trigger->onTrue.AddListener([self] {
    TestFillGoal* g = self.get();
    // The count goes on rising with later reports, but the dispatch happens when it was still
    // zero.
    if (!g || g->fullReports++ > 0) return;
    Report(Condition::Other, Interactive::Rescure);
  });
}

static engine::ComponentType<TestFluidTarget> kTarget("TestFluidTarget",
                                                      [](auto& f) { f("reportAs", &TestFluidTarget::reportAs); });
static engine::ComponentType<TestFillGoal> kGoal("TestFillGoal", [](auto&) {});
