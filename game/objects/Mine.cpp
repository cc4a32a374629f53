/*
 * Arms an explosive object, sets it off once and deals its blast to the bodies around it; a second
 * type is a wall piece that a blast switches off. Collisions and the two contact interfaces all
 * lead to CreateMine, which refuses until the delayed call from Awake has armed the object. It
 * then switches the object off, spawns the effect and hands the position to Blast. Blast is a
 * separate step that checks neither flag, so it can run for an object that never went through
 * CreateMine.
 */
#include "game/objects/Mine.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/tween/Tween.h"
#include "game/level/ContactInterfaces.h"
#include "game/level/SliderBar.h"

namespace {
std::string F(float v) { return JsonNode::FormatFloat(v); }
}  // namespace

// ---------------------------------------------------------------- Mine

void Mine::Awake() {
  ObjectInGame::Awake();
  canExplosive = false;
  engine::Ref<Mine> self = this;
  // The captured Ref is tested when the delay ends, so an object destroyed in the meantime is not
  // written to.
  engine::Tween::DelayedCall(kArmDelay, [self] {
    if (self) self->canExplosive = true;
  }, true).SetLink(this);
}

// A touched transform is recorded even before arming, and a later contact with the same one
// returns before the speed test.
void Mine::OnCollisionEnter2D(const engine::Collision2D& collision) {
  engine::Transform* touched = Contact::Touched(collision);
  if (touched) {
    bool known = std::any_of(rigids.begin(), rigids.end(), [&](const auto& r) { return r.get() == touched; });
    if (known) return;
    rigids.emplace_back(touched);
  }
  if (isExplosive || !canExplosive) return;
  if (collision.relativeVelocity.magnitude() > kTriggerSpeed) CreateMine();
  // This still runs after CreateMine has switched the object off, so the striking body is told of
  // the contact as well.
  if (engine::Rigidbody2D* body = collision.rigidbody.get()) {
    if (IsMoveDown()) {
      if (IHit* hit = Contact::Find<IHit>(body)) hit->OnHit();
    } else if (ICollision* touch = Contact::Find<ICollision>(body)) {
      touch->OnCollision();
    }
  }
}

// isExplosive is set before Blast, so a receiver that calls back into this object is stopped by
// the guard and the blast is not repeated.
void Mine::CreateMine() {
  if (isExplosive || !canExplosive) return;
  engine::Vec3 at = transform().position();
  gameObject().SetActive(false);
  isExplosive = true;
  if (!explosivePrefab) {
    engine::Log::Error("Thiếu hiệu ứng boom");
  } else if (engine::SceneObject* effect = Zeph::PoolExtensions::Spawn(explosivePrefab, at)) {
    effect->transform().set_localScale(transform().localScale());
    engine::Ref<engine::SceneObject> ref = effect;
    // Not tied to the mine, which is off by now: the effect goes back to its pool regardless.
    engine::Tween::DelayedCall(kEffectLifetime, [ref] {
      // Both checks are made when the delay ends, since the effect or the pool manager may be gone
      // by then.
      if (engine::SceneObject* e = ref.get(); e && Zeph::PoolManager::Initialized())
        Zeph::PoolManager::Instance()->Recycle(e);
    }, true);
  }
  Blast({at.x, at.y});
}

void Mine::Blast(engine::Vec2 centre) {
  std::vector<engine::Collider2D*> hits = engine::Physics2D::OverlapCircleAll(centre, blastRadius,
                                                                              engine::Physics2D::AllLayers);
  // Receivers run inside the loop and may destroy colliders further down the list, so the raw
  // pointers become Refs before the first call.
  std::vector<engine::Ref<engine::Collider2D>> refs(hits.begin(), hits.end());
  for (auto& ref : refs) {
    engine::Collider2D* c = ref.get();
    if (!c) continue;  // an earlier receiver removed it
    engine::Rigidbody2D* body = c->attachedRigidbody();
    if (!body) continue;
    engine::Vec2 to = body->position() - centre;
    // The velocity is replaced, not added to: with blastForce 2 a body leaves at speed 2 whatever
    // its distance or earlier motion. This comes before the shield test, so a shielded body is
    // flung too.
    if (body->bodyType() == engine::RigidbodyType2D::Dynamic) body->set_velocity(to.normalized() * blastForce);
    engine::RaycastHit2D block = engine::Physics2D::Linecast(centre, body->position(), layerBlock);
    // For a body 2 units away the limit is 0.75 * 2 = 1.5: a blocker at 1.2 shields it, one at 1.6
    // does not. The line ends at the body's position, so its last quarter may cross the body's own
    // collider.
    bool shielded = block && block.distance < kShieldShare * to.magnitude();
    if (shielded) continue;
    if (IExplosion* receiver = Contact::Find<IExplosion>(body)) receiver->OnExplosion(centre);
  }
}

JsonNode Mine::SaveData() {
  JsonNode r = ObjectInGame::SaveData();
  r.Set("mineBlastRadius", F(blastRadius));
  r.Set("mineBlastForce", F(blastForce));
  r.Set("layerBlock", JsonNode::FormatInt(layerBlock));
  engine::Vec3 pos = transform().position();
  r.Set("posXmine", F(pos.x));
  r.Set("posYmine", F(pos.y));
  r.Set("rotationrMine", F(transform().eulerAngles().z));
  engine::Vec3 scale = transform().localScale();
  r.Set("scaleXmine", F(scale.x));
  r.Set("scaleYmine", F(scale.y));
  return r;
}

void Mine::LoadData(const std::string& data) {
  ObjectInGame::LoadData(data);
  JsonNode r = ParseRecord(data);
  if (!r.IsObject()) return;
  ReadPart(r, transform(), "posXmine", "posYmine", "rotationrMine", "scaleXmine", "scaleYmine");
  SetBlastValues(r["mineBlastRadius"].AsFloat(), r["mineBlastForce"].AsFloat(), r["layerBlock"].AsInt());
}

// ---------------------------------------------------------------- RedBrick

void RedBrick::Start() {
  ObjectInGame::Start();
  if (SliderBar* slider = sliderBar.get()) slider->isLock = false;
}

void RedBrick::OnExplosion(engine::Vec2) { gameObject().SetActive(false); }

// Only the width changes: a 1 by 0.5 sprite with size 5 becomes 5 by 0.5. Without a sprite the box
// is left alone too.
void RedBrick::ApplySize() {
  engine::SpriteRenderer* sprite = renderer.get();
  if (!sprite) return;
  sprite->size.x = size;
  if (engine::BoxCollider2D* b = box.get()) b->set_size(sprite->size);
}

JsonNode RedBrick::SaveData() {
  JsonNode r = ObjectInGame::SaveData();
  r.Set("sizeX", F(size));
  return r;
}

void RedBrick::LoadData(const std::string& data) {
  ObjectInGame::LoadData(data);
  JsonNode r = ParseRecord(data);
  if (!r.IsObject()) return;
  size = r["sizeX"].AsFloat();
  ApplySize();
}

// ---------------------------------------------------------------- registration

static engine::ComponentType<Mine> kMine("Mine", [](auto& f) {
  f.template Base<ObjectInGame>();
  f("explosivePrefab", &Mine::explosivePrefab);
  // MineRope finds this field and the next two by these strings, so renaming one here means
  // changing its key table as well.
  f("blastRadius", &Mine::blastRadius);
  f("blastForce", &Mine::blastForce);
  f("layerBlock", &Mine::layerBlock);
});

static engine::ComponentType<RedBrick> kRedBrick("RedBrick", [](auto& f) {
  f.template Base<ObjectInGame>();
  f("box", &RedBrick::box);
  f("renderer", &RedBrick::renderer);
  f("size", &RedBrick::size);
  f("sliderBar", &RedBrick::sliderBar);
});
