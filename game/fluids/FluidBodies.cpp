/*
 * Lets fluids, gas, frost and stones act on what they touch through small interfaces such as
 * ICool, IBurn, IPoison and IFreeze. A contact handler finds the interface on the other object and
 * calls it; the receiver then decides what happens, as when water or magma turns to stone. Water
 * and magma carry a Dead flag so that this happens once. The plain versions destroy themselves on
 * the spot, while the Invisible ones hand their parent back to a pool and are reset in OnEnable.
 */
#include "game/fluids/FluidBodies.h"

#include <cmath>
#include <numbers>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/physics/Collision2D.h"
#include "engine/tween/Tween.h"
#include "game/fluids/FluidCommon.h"

using engine::Vec2;

namespace {

// The object a contact touched: the other body's, or the collider's own without a body.
engine::SceneObject* Touched(const engine::Collision2D& c) {
  if (engine::Rigidbody2D* b = c.rigidbody.get()) return &b->gameObject();
  return c.gameObject.get();
}

// Unlike Touched, this has no fallback: a collider without a body gives null, and the trigger
// handlers then skip it.
engine::SceneObject* BodyObject(engine::Collider2D& other) {
  engine::Rigidbody2D* b = other.attachedRigidbody();
  return b ? &b->gameObject() : nullptr;
}

void SetBodyType(const engine::Ref<engine::Rigidbody2D>& rb, engine::RigidbodyType2D t) {
  if (engine::Rigidbody2D* b = rb.get()) b->set_bodyType(t);
}

// Recycles the parent after 0.3 seconds. The ref is copied because the argument refers to a member
// of the caller, which may not outlive the delay, and it is checked again when the call fires.
void ReturnParentLater(const engine::Ref<engine::SceneObject>& parent) {
  engine::Ref<engine::SceneObject> p = parent;
  engine::Tween::DelayedCall(0.3f, [p] {
    if (engine::SceneObject* o = p.get()) Zeph::PoolExtensions::Recycle(o);
  });
}

}  // namespace

// ---- water and magma bodies

void ObjectWater::OnCollisionEnter2D(const engine::Collision2D& c) {
  // Water does not need to know what it hit: whatever implements ICool, such as magma, handles its
  // own cooling.
  if (engine::SceneObject* o = Touched(c))
    if (ICool* cool = o->GetComponent<ICool>()) cool->OnCool();
}

void ObjectWater::OnBurn() {
  // Several contacts can burn the same drop; the flag lets only the first leave a stone.
  if (Dead) return;
  Hydrel::Common::MakeStone(stone, transform().position(), 0.2f, false);
  Dead = true;
  // Must stay last, as the object is destroyed at once and its members may not be touched
  // afterwards.
  engine::DestroyImmediate(&gameObject());
}

void ObjectMagma::OnCollisionEnter2D(const engine::Collision2D& c) {
  if (engine::SceneObject* o = Touched(c))
    if (IBurn* burn = o->GetComponent<IBurn>()) burn->OnBurn();
}

void ObjectMagma::OnCool() {
  if (Dead) return;
  Hydrel::Common::MakeStone(stone, transform().position(), 0.2f, false);
  Dead = true;
  engine::DestroyImmediate(&gameObject());
}

// A recycled object comes back with Dead set and perhaps a static body, so both are reset each
// time it is enabled.
void ObjectWaterInvisible::OnEnable() {
  Dead = false;
  SetBodyType(rb2d, engine::RigidbodyType2D::Dynamic);
}

void ObjectWaterInvisible::OnTriggerEnter2D(engine::Collider2D& other) {
  // Between turning to stone and being recycled, the drop no longer cools anything; the next
  // trigger contact just freezes its body in place.
  if (Dead) {
    SetBodyType(rb2d, engine::RigidbodyType2D::Static);
    return;
  }
  engine::SceneObject& o = other.gameObject();
  if (o.CompareTag("Water") || o.CompareTag("Coin")) return;
  // The interface is looked up on the collider's own object, not on its body as in the magma
  // version.
  if (ICool* cool = o.GetComponent<ICool>()) cool->OnCool();
}

void ObjectWaterInvisible::OnBurn() {
  if (Dead) return;
  Hydrel::Common::MakeStone(stone, transform().position(), 0.16f, true);
  Dead = true;
  // The object stays alive until the delayed recycle, so Dead has to guard the time in between.
  ReturnParentLater(parent);
}

void ObjectMagmaInvisible::OnEnable() {
  Dead = false;
  SetBodyType(rb2d, engine::RigidbodyType2D::Dynamic);
}

void ObjectMagmaInvisible::OnTriggerEnter2D(engine::Collider2D& other) {
  if (Dead) {
    SetBodyType(rb2d, engine::RigidbodyType2D::Static);
    return;
  }
  engine::SceneObject& o = other.gameObject();
  if (o.CompareTag("Magma")) return;
  engine::SceneObject* body = BodyObject(other);
  if (!body) return;
  // The search covers the body's children too, so the part that burns may sit below the object
  // with the body.
  IBurn* burnt = body->GetComponentInChildren<IBurn>();
  // Objects that cannot burn end here, before any sound or effect.
  if (!burnt) return;
  Hydrel::Common::PlayMagmaSound();
  burnt->OnBurn();
  if (o.CompareTag("Water") || o.CompareTag("Stone")) Hydrel::Common::PlayPooledEffect(burn, transform().position(), 3);
}

// Cooling mirrors OnBurn of the water version, with the magma sound added.
void ObjectMagmaInvisible::OnCool() {
  if (Dead) return;
  Hydrel::Common::MakeStone(stone, transform().position(), 0.16f, true);
  Dead = true;
  ReturnParentLater(parent);
  Hydrel::Common::PlayMagmaSound();
}

// ---- gas

void ObjectGas::Start() { StartRoutine(Push(), "push"); }

void ObjectGas::AddForce(float x, float y, float f) {
  if (engine::Rigidbody2D* b = rb2d.get()) b->AddForce(Vec2{x, y} * f);
}

// Gives the gas one push every timerPerForce seconds for as long as the routine runs. The wait
// comes first, so there is no push at the very start. Force and percent are read afresh on each
// round, so later changes to them take effect.
engine::Routine ObjectGas::Push() {
  while (true) {
    bool hasBonus = bonusDirection.magnitude() > 0;
    co_await engine::WaitSeconds{timerPerForce};
    engine::Random& r = engine::Rand();
    Vec2 dir;
    // percent is a chance out of 100: at 30, about three pushes in ten follow the bonus direction
    // and the rest are random. A zero bonus vector has no angle to follow, so it always takes the
    // random branch.
    if (r.Range(0.0f, 100.0f) < percent && hasBonus) {
      // Turns the bonus direction by up to 30 degrees either way. For (0, 1) the base angle is 90
      // degrees, so the push points between 60 and 120. Only the angle is used, so a longer bonus
      // vector does not push harder.
      float a = std::atan2(bonusDirection.y, bonusDirection.x) +
                r.Range(-30.0f, 30.0f) * std::numbers::pi_v<float> / 180.0f;
      dir = {std::cos(a), std::sin(a)};
    } else {
      float x = r.Range(-1.0f, 1.0f);
      float y = r.Range(-1.0f, 1.0f);
      // Normalized so that the strength comes from force alone, as in the other branch.
      dir = Vec2{x, y}.normalized();
    }
    AddForce(dir.x, dir.y, force);
  }
}

void ObjectGasInvisible::OnTriggerEnter2D(engine::Collider2D& other) {
  engine::SceneObject& o = other.gameObject();
  // Gas passes over these tags without poisoning them.
  if (o.CompareTag("Gas") || o.CompareTag("Coin") || o.CompareTag("Bug")) return;
  engine::SceneObject* body = BodyObject(other);
  if (!body) return;
  if (IPoison* p = body->GetComponent<IPoison>()) p->OnPoison();
}

// Copies the shared settings into each listed gas, replacing the gas's own values. This is done
// once, so changing the fields here afterwards does not reach the list.
void ObjectGasTops::Start() {
  for (auto& g : list)
    if (ObjectGas* gas = g.get()) {
      gas->force = force;
      gas->bonusDirection = bonusDirection;
      gas->percent = percent;
    }
}

void ObjectGasTops::EnableCollision2D() { engine::Log::Error("ObjectGasTops.EnableCollision2D is not implemented"); }
void ObjectGasTops::DisableCollision2D() { engine::Log::Error("ObjectGasTops.DisableCollision2D is not implemented"); }

// Adds its four values to the base record. The keys must match those read in LoadData.
JsonNode ObjectGasTops::SaveData() {
  JsonNode r = ObjectInGame::SaveData();
  r.Set("bonusDirectionX", JsonNode::FormatFloat(bonusDirection.x));
  r.Set("bonusDirectionY", JsonNode::FormatFloat(bonusDirection.y));
  r.Set("percent", JsonNode::FormatFloat(percent));
  r.Set("force", JsonNode::FormatFloat(force));
  return r;
}

void ObjectGasTops::LoadData(const std::string& data) {
  ObjectInGame::LoadData(data);
  JsonNode r = ParseRecord(data);
  // Data that does not parse to an object leaves the four fields as they were. The loaded values
  // reach the gases only through Start, so loading has to come before it.
  if (!r.IsObject()) return;
  bonusDirection = {r["bonusDirectionX"].AsFloat(), r["bonusDirectionY"].AsFloat()};
  percent = r["percent"].AsFloat();
  force = r["force"].AsFloat();
}

// ---- frost

void ObjectFreeze::UpdateUI(float minMass, float maxMass, float minGravity, float maxGravity, float minAngularDrag,
                            float maxAngularDrag, float minLinearDrag, float maxLinearDrag) {
  engine::Rigidbody2D* b = rb2d.get();
  if (!b) return;
  engine::Random& r = engine::Rand();
  // Automatic mass goes off first so that the mass drawn below is the one that counts.
  b->set_useAutoMass(false);
  b->set_gravityScale(r.Range(minGravity, maxGravity));
  b->set_angularDrag(r.Range(minAngularDrag, maxAngularDrag));
  b->set_mass(r.Range(minMass, maxMass));
  b->set_drag(r.Range(minLinearDrag, maxLinearDrag));
}

void ObjectFreezeInvisible::OnTriggerEnter2D(engine::Collider2D& other) {
  if (other.gameObject().CompareTag("Freeze")) return;
  engine::SceneObject* body = BodyObject(other);
  if (!body) return;
  IFreeze* f = body->GetComponent<IFreeze>();
  if (!f) return;
  f->OnFreeze();
  // Reached only when something was really frozen, so other contacts show no effect.
  Hydrel::Common::PlayPooledEffect(frozenPc, transform().position(), 3);
}

// ---- stones

void ObjectStone::Start() {
  // The draw is from 0 to 10, so about one stone in ten shows the spawn effect.
  if (engine::Rand().Range(0.0f, 10.0f) >= 9) Hydrel::Common::PlayPooledEffect(spawn, transform().position(), 5);
}

// Sorts contacts by tag first, then by speed. Water and magma get their own reactions whatever the
// speed; other bodies get a hit from a falling stone or a plain touch from a resting one, never
// both.
void ObjectStone::OnCollisionEnter2D(const engine::Collision2D& c) {
  engine::Rigidbody2D* b = c.rigidbody.get();
  if (!b) return;
  engine::SceneObject& other = b->gameObject();
  if (other.CompareTag("Stone") || other.CompareTag("Ground") || other.CompareTag("Coin")) return;
  if (other.CompareTag("Water")) {
    if (IInstantiate* i = other.GetComponent<IInstantiate>()) i->OnInstantiate();
    return;
  }
  if (other.CompareTag("Magma")) {
    if (ICool* cool = other.GetComponent<ICool>()) cool->OnCool();
    return;
  }
  // Uses the assigned body if there is one, otherwise the one on this object.
  engine::Rigidbody2D* own = rb2d ? rb2d.get() : GetComponent<engine::Rigidbody2D>();
  if (own && own->velocity().y < -0.3f) {
    // A falling stone must also strike hard enough. At a relative speed of 3 it calls neither
    // OnHit nor OnCollision, because the return below applies either way.
    if (c.relativeVelocity.y > 0 && c.relativeVelocity.magnitude() > 4)
      if (IHit* hit = other.GetComponent<IHit>()) hit->OnHit();
    return;
  }
  if (ICollision* touch = other.GetComponent<ICollision>()) touch->OnCollision();
}

void ObjectStoneInvisible::OnCollisionEnter2D(const engine::Collision2D& c) {
  engine::SceneObject* touched = c.gameObject.get();
  // The tags are tested on the touched collider's object, while the interfaces below are sought on
  // its body's object. Requiring a body here also means Touched cannot return null.
  if (!touched || touched->CompareTag("Stone") || touched->CompareTag("Ground") || !c.rigidbody) return;
  engine::SceneObject* target = Touched(c);
  engine::Rigidbody2D* own = rb2d ? rb2d.get() : GetComponentInParent<engine::Rigidbody2D>();
  if (own && own->velocity().y < -0.3f) {
    // Height decides here instead of impact speed: a falling stone at y 1.5 hits a target at 1.2,
    // but not one at 1.4, and that weaker contact is not passed on as a touch either.
    if (transform().position().y - target->transform().position().y > 0.2f)
      if (IHit* hit = target->GetComponent<IHit>()) hit->OnHit();
    return;
  }
  if (ICollision* touch = target->GetComponent<ICollision>()) touch->OnCollision();
}

// The registrations from here on bind field names to members. Base adds the fields of
// ObjectInGame, so a class needs to list only its own.
static engine::ComponentType<ObjectWater> kWater("ObjectWater", [](auto& f) {
  f.template Base<ObjectInGame>();
  f("stone", &ObjectWater::stone);
});
static engine::ComponentType<ObjectWaterInvisible> kWaterInv("ObjectWaterInvisible", [](auto& f) {
  f.template Base<ObjectInGame>();
  f("stone", &ObjectWaterInvisible::stone);
  f("parent", &ObjectWaterInvisible::parent);
});
static engine::ComponentType<ObjectMagma> kMagma("ObjectMagma", [](auto& f) { f("stone", &ObjectMagma::stone); });
static engine::ComponentType<ObjectMagmaInvisible> kMagmaInv("ObjectMagmaInvisible", [](auto& f) {
  f.template Base<ObjectInGame>();
  f("stone", &ObjectMagmaInvisible::stone);
  f("parent", &ObjectMagmaInvisible::parent);
  f("burn", &ObjectMagmaInvisible::burn);
});
static engine::ComponentType<ObjectGas> kGas("ObjectGas", [](auto& f) {
  f.template Base<ObjectInGame>();
  f("force", &ObjectGas::force);
  f("timerPerForce", &ObjectGas::timerPerForce);
  f("bonusDirection", &ObjectGas::bonusDirection);
  f("percent", &ObjectGas::percent);
});
static engine::ComponentType<ObjectGasInvisible> kGasInv("ObjectGasInvisible",
                                                         [](auto& f) { f.template Base<ObjectInGame>(); });
// force, percent and bonusDirection are listed for ObjectGas as well, but for a gas in list the
// values given here win at Start.
static engine::ComponentType<ObjectGasTops> kGasTops("ObjectGasTops", [](auto& f) {
  f.template Base<ObjectInGame>();
  f("list", &ObjectGasTops::list);
  f("bonusDirection", &ObjectGasTops::bonusDirection);
  f("percent", &ObjectGasTops::percent);
  f("force", &ObjectGasTops::force);
});
// Has no fields of its own to list; mass, gravity and drag are drawn at run time in UpdateUI.
static engine::ComponentType<ObjectFreeze> kFreeze("ObjectFreeze", [](auto& f) { f.template Base<ObjectInGame>(); });
static engine::ComponentType<ObjectFreezeInvisible> kFreezeInv("ObjectFreezeInvisible", [](auto& f) {
  f.template Base<ObjectInGame>();
  f("frozenPc", &ObjectFreezeInvisible::frozenPc);
});
static engine::ComponentType<ObjectStone> kStone("ObjectStone", [](auto& f) {
  f.template Base<ObjectInGame>();
  f("spawn", &ObjectStone::spawn);
});
static engine::ComponentType<ObjectStoneInvisible> kStoneInv("ObjectStoneInvisible",
                                                             [](auto& f) { f.template Base<ObjectInGame>(); });
static engine::ComponentType<ObjectWaterBlock> kBlock("ObjectWaterBlock", [](auto& f) {
  f("GlowColor", &ObjectWaterBlock::GlowColor);
  f("StrokeColor", &ObjectWaterBlock::StrokeColor);
  f("WaterDropsObjects", &ObjectWaterBlock::WaterDropsObjects);
});
// The min and max fields match the parameters of ObjectFreeze::UpdateUI by name.
static engine::ComponentType<ObjectFreezes> kFreezes("ObjectFreezes", [](auto& f) {
  f("list", &ObjectFreezes::list);
  f("minMass", &ObjectFreezes::minMass);
  f("maxMass", &ObjectFreezes::maxMass);
  f("minGravity", &ObjectFreezes::minGravity);
  f("maxGravity", &ObjectFreezes::maxGravity);
  f("minAngularDrag", &ObjectFreezes::minAngularDrag);
  f("maxAngularDrag", &ObjectFreezes::maxAngularDrag);
  f("minLinearDrag", &ObjectFreezes::minLinearDrag);
  f("maxLinearDrag", &ObjectFreezes::maxLinearDrag);
});
