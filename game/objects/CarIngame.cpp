/*
 * Polls the trigger and passes the car to a character that enters it. FixedUpdate feeds new
 * entries to OnEnter, which lets the driver react first and only then changes the car's own looks
 * and switches off its target marker.
 */
#include "game/objects/CarIngame.h"

#include "engine/anim/SkeletonRenderer.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"

void CarIngame::FixedUpdate() {
  watch_.Step(trigger.get(), &transform(), [this](engine::Collider2D& other) { OnEnter(other); });
}

void CarIngame::OnEnter(engine::Collider2D& other) {
  engine::Rigidbody2D* body = other.attachedRigidbody();
  // A collider without a body, or whose body offers no IEquipable, leaves the car as it is.
  if (!body) return;
  IEquipable* driver = Contact::Find<IEquipable>(body);
  if (!driver) return;
  engine::Ref<CarIngame> self = this;
  driver->AddPriority(attackPoint);
  // The character may switch the car off or take it apart while it gets in.
  if (!self) return;
  driver->DriveCar(this);
  if (!self) return;
  if (engine::SkeletonAnimation* figure = carSkeleton.get()) {
    // The animation state is used only once Initialize has succeeded; the sorting below is applied
    // either way.
    if (figure->Initialize()) figure->animationState().SetAnimation(0, kDriveAnimation, true);
    figure->sortingLayerName = kDriveSortingLayer;
    figure->sortingOrder = kDriveSortingOrder;
    if (auto* mesh = figure->GetComponent<engine::SkeletonRenderer>()) {
      mesh->set_sortingLayerName(kDriveSortingLayer);
      mesh->sortingOrder = kDriveSortingOrder;
    }
  }
  DeactiveTarget();
}

void CarIngame::DeactiveTarget() {
  if (engine::SceneObject* marker = findTarget.get()) marker->SetActive(false);
}

static engine::ComponentType<CarIngame> kCarIngame("CarIngame", [](auto& f) {
  f.template Base<ObjectInGame>();
  f("attackPoint", &CarIngame::attackPoint);
  f("carSkeleton", &CarIngame::carSkeleton);
  f("findTarget", &CarIngame::findTarget);
  f("trigger", &CarIngame::trigger);
});
