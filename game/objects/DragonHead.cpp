/*
 * Switches a flame on and off by a timer and, while it is on, burns what stands in it. Start
 * gathers the flame's particle systems with their original speeds; Update runs the timer and calls
 * Check on active frames. Check casts twice: a thin box finds the distance to the nearest
 * obstacle, then the full box, cast over that distance, finds the bodies to burn.
 */
#include "game/objects/DragonHead.h"

#include <algorithm>

#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "framework/ui/AnimationHelper.h"
#include "game/level/ContactInterfaces.h"

namespace {
std::string F(float v) { return JsonNode::FormatFloat(v); }
}  // namespace

void DragonHead::Start() {
  ObjectInGame::Start();
  // pars and curve run in parallel, one speed per system. Clearing both keeps the pairs aligned if
  // Start runs again.
  pars.clear();
  curve.clear();
  if (engine::ParticleSystem* flame = particleFlame.get()) {
    for (engine::ParticleSystem* p : flame->gameObject().GetComponentsInChildren<engine::ParticleSystem>(true)) {
      pars.emplace_back(p);
      // The original speed is kept because Check overwrites startSpeed; scaling the live value
      // would shrink the flame further on each frame.
      curve.push_back(p->main.startSpeed);
    }
  }
}

void DragonHead::Update() {
  if (isActive) Check();
  // One timer serves both phases and restarts at each switch. With timeRest 2 and timeStay 3, the
  // head rests first for about 2 seconds, then burns for about 3.
  if (isActive && timer > timeStay) {
    timer = 0;
    isActive = false;
    if (engine::ParticleSystem* flame = particleFlame.get()) flame->Stop(true);
    Helper::AnimationHelper::PlayAnimation(anim ? &anim->animationState() : nullptr, 0, idleAnim, true);
  } else if (!isActive && timer > timeRest) {
    timer = 0;
    isActive = true;
    if (engine::ParticleSystem* flame = particleFlame.get()) flame->Play(true);
    Helper::AnimationHelper::PlayAnimation(anim ? &anim->animationState() : nullptr, 0, fireAnim, true);
  }
  timer += engine::Time::deltaTime();
}

void DragonHead::Check() {
  engine::Vec2 d = isRight ? engine::Vec2(1, 0) : engine::Vec2(-1, 0);
  engine::Vec2 o = transform().position();
  engine::RaycastHit2D probe = engine::Physics2D::BoxCast(o, boxSize / 10.0f, 0, d, maxSize, layerBlock);
  // A hit at distance 0 still counts, giving a flame of length 0; only a miss gives the full
  // maxSize. A length of 1.75 out of 3.5 halves the particle speed.
  float length = (probe.distance > 0 || probe) ? probe.distance : maxSize;
  flameLength = length;
  for (size_t i = 0; i < pars.size() && i < curve.size(); ++i)
    if (engine::ParticleSystem* p = pars[i].get())
      p->main.startSpeed = engine::MinMaxCurve(maxSize > 0 ? curve[i].constantMax * length / maxSize : 0);
  engine::Vec3 right = transform().right() * (isRight ? kMouth : -kMouth);
  engine::Vec2 b = o + engine::Vec2(right.x, right.y);
  // A flame shorter than half the box still burns what the box covers at the mouth.
  float reach = std::max(0.0f, length - boxSize.x / 2);
  // The cast moves the box's centre, hence the half width taken off: length 1.75 with a box 0.1
  // wide gives a reach of 1.7, and the front edge ends at 1.75.
  result = engine::Physics2D::BoxCastAll(b, boxSize, 0, d, reach, layerBlockCheck);
  // References are collected before burning starts, so a body that disappears through an earlier
  // OnBurn tests as empty and is skipped, as are hits without a body. Duplicates are not removed.
  std::vector<engine::Ref<engine::Rigidbody2D>> bodies;
  for (const engine::RaycastHit2D& hit : result) bodies.push_back(hit.rigidbody);
  for (auto& body : bodies)
    if (body)
      if (IBurn* burn = Contact::Find<IBurn>(body.get())) burn->OnBurn();
}

JsonNode DragonHead::SaveData() {
  JsonNode r = ObjectInGame::SaveData();
  r.Set("boxSizeX", F(boxSize.x));
  r.Set("boxSizeY", F(boxSize.y));
  r.Set("timeStay", F(timeStay));
  r.Set("timeRest", F(timeRest));
  r.Set("isRight", JsonNode::FormatBool(isRight));
  r.Set("layerBlock", JsonNode::FormatInt(layerBlock));
  r.Set("layerBlockCheck", JsonNode::FormatInt(layerBlockCheck));
  return r;
}

void DragonHead::LoadData(const std::string& data) {
  ObjectInGame::LoadData(data);
  JsonNode r = ParseRecord(data);
  // maxSize and the animation names are not in the record; they keep their registered values.
  if (!r.IsObject()) return;
  boxSize = {r["boxSizeX"].AsFloat(), r["boxSizeY"].AsFloat()};
  timeStay = r["timeStay"].AsFloat();
  timeRest = r["timeRest"].AsFloat();
  isRight = r["isRight"].AsBool();
  layerBlock = r["layerBlock"].AsInt();
  layerBlockCheck = r["layerBlockCheck"].AsInt();
}

static engine::ComponentType<DragonHead> kDragonHead("DragonHead", [](auto& f) {
  f.template Base<ObjectInGame>();
  f("particleFlame", &DragonHead::particleFlame);
  f("boxSize", &DragonHead::boxSize);
  f("timeStay", &DragonHead::timeStay);
  f("timeRest", &DragonHead::timeRest);
  f("layerBlock", &DragonHead::layerBlock);
  f("layerBlockCheck", &DragonHead::layerBlockCheck);
  f("fireAnim", &DragonHead::fireAnim);
  f("idleAnim", &DragonHead::idleAnim);
  f("anim", &DragonHead::anim);
  f("isRight", &DragonHead::isRight);
  f("maxSize", &DragonHead::maxSize);
});
