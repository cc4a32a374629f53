/*
 * Keeps a list of pooled fluid drops and switches them on one by one or all at once.
 * SetupParticles fills the list with switched-off drops; loop or SpawnAllParticles then places
 * them, gives them speed and marks them active, and Restore switches them off for another run.
 * Waiting emissions are cancelled through emission_ and _breakLoop, which StopSpawning and Restore
 * change together. Look and physics settings reach the drops through the Apply methods, while
 * render values go to the shared material and MultiColorManager. A separate routine counts
 * overlaps with a shape and raises the fill event.
 */
#include "game/fluids/Hydrel_Spawner.h"

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/fluids/MetaballParticleClass.h"
#include "game/fluids/MultiColorManager.h"

using engine::Vec3;

namespace Hydrel {

engine::Ref<Hydrel_Spawner> Hydrel_Spawner::instance;

namespace {

void SetSpriteColor(engine::SceneObject& drop, engine::Color c) {
  if (auto* sr = drop.GetComponent<engine::SpriteRenderer>()) sr->color = c;
}

}  // namespace

// The first spawner to wake becomes the instance that the static RunSpawner and StopSpawner act
// on; later ones leave it in place until it is destroyed.
void Hydrel_Spawner::Awake() {
  if (!instance) instance = this;
  Zeph::PoolExtensions::RegisterPool(DropObject, 30);
  FluidRig::Ensure();
}

// Builds drops only when the list is empty or its first drop is gone, so switching the spawner off
// and on keeps the drops it has.
void Hydrel_Spawner::OnEnable() {
  if (WaterDropsObjects.empty()) SetupParticles();
  if (!WaterDropsObjects.empty() && !WaterDropsObjects[0]) SetupParticles();
}

void Hydrel_Spawner::Start() { StartRoutine(StartRoutine_(), "start"); }

void Hydrel_Spawner::OnDestroy() {
  if (engine::SceneObject* p = _parent.get()) engine::DestroyImmediate(p);
  if (instance.get() == this) instance = nullptr;
}

// SetupParticles runs again here even if OnEnable has built the drops, so references to those
// first drops don't last beyond this point. Restore must come before Spawn because it sets
// DefaultCount to the size of the list. The per-frame settings routine starts only in the other
// branch; drops of a self-starting spawner get their settings as they are emitted.
engine::Routine Hydrel_Spawner::StartRoutine_() {
  co_await engine::WaitSeconds{0.1f};
  SetupParticles();
  if (SimulateOnAwake && HydrelEmissionType == EmissionType::ParticleSystem) {
    Restore();
    co_await engine::WaitEndOfFrame{};
    Spawn(DefaultCount);
  } else {
    co_await engine::WaitEndOfFrame{};
    StartRoutine(UpdateQuietParticleProperties(), "settings");
  }
}

JsonNode Hydrel_Spawner::SaveData() {
  JsonNode r = ObjectInGame::SaveData();
  // The key's spelling has to match the one in LoadData, or the count is lost between saving and
  // loading.
  r.Set("particalesCount", std::to_string(DropCount));
  r.Set("speed", JsonNode::FormatFloat(Speed));
  return r;
}

void Hydrel_Spawner::LoadData(const std::string& data) {
  ObjectInGame::LoadData(data);
  JsonNode r = ParseRecord(data);
  if (!r.IsObject()) return;
  // A negative count becomes 0. The new count doesn't resize an existing list; that happens at the
  // next SetupParticles.
  DropCount = std::max(0, r["particalesCount"].AsInt());
  Speed = r["speed"].AsFloat();
}

// Null stands for an index past the end, a destroyed drop or an object without the component, so
// callers skip such slots instead of treating them as errors.
MetaballParticleClass* Hydrel_Spawner::Drop(size_t i) const {
  if (i >= WaterDropsObjects.size()) return nullptr;
  engine::SceneObject* o = WaterDropsObjects[i].get();
  return o ? o->GetComponent<MetaballParticleClass>() : nullptr;
}

int Hydrel_Spawner::DropLayer() const {
  if (!WaterDropsObjects.empty())
    if (engine::SceneObject* first = WaterDropsObjects[0].get()) return first->layer();
  return -1;
}

// ---- set-up

engine::SceneObject* Hydrel_Spawner::PrepareDrop(int layer) {
  engine::SceneObject* drop = Zeph::PoolExtensions::Spawn(DropObject, nullptr, transform().position(),
                                                          Vec3::one(), engine::Quat::identity(), true);
  if (!drop) return nullptr;
  auto* d = drop->GetComponent<MetaballParticleClass>();
  // Switched off first, so the drop is inactive while it is moved and dressed, and the emitters,
  // which take only inactive drops, find it free.
  if (d) {
    d->set_Active(false);
  } else {
    drop->SetActive(false);
  }
  // A drop from the pool may still carry the speed of its last use.
  if (auto* body = drop->GetComponent<engine::Rigidbody2D>()) body->set_velocity({0, 0});
  drop->transform().SetParent(_parent ? &_parent->transform() : nullptr, true);
  drop->transform().set_localScale({size, size, 1});
  engine::Random& r = engine::Rand();
  float x = r.Range(-0.5f, 0.5f);
  float y = r.Range(-0.5f, 0.5f);
  drop->transform().set_localPosition({x, y, 1});
  drop->set_layer(layer >= 0 ? layer : drop->layer());
  drop->set_tag(ParticlesTag);

  // A pooled drop can come back with a "_glow" child from earlier use. Looking for it first avoids
  // stacking a second one, and the else branch hides it when this spawner wants no glow.
  engine::Transform* glowT = drop->transform().Find("_glow");
  if (GlowEffect) {
    engine::SceneObject* glow = glowT ? &glowT->gameObject() : engine::SceneObject::Create("_glow", &drop->transform());
    glow->SetActive(true);
    glow->transform().SetParent(&drop->transform(), false);
    glow->transform().set_localPosition({0, 0, -1});
    auto* gr = glow->GetComponent<engine::SpriteRenderer>();
    if (!gr) gr = glow->AddComponent<engine::SpriteRenderer>();
    if (auto* own = drop->GetComponent<engine::SpriteRenderer>()) gr->sprite = own->sprite;
    gr->color = GlowColor;
    gr->sortingOrder = GlowSortingOrder;
    glow->transform().set_localScale({GlowSize, GlowSize, GlowSize});
  } else if (glowT) {
    glowT->gameObject().SetActive(false);
  }
  if (d) {
    ApplyTint(*d);
    d->BlendingColor = Blending;
  }
  ApplyTrail(*drop);
  if (d) d->SpawnerParent = this;
  return drop;
}

void Hydrel_Spawner::SetupParticles() {
  // With no holder on record, the first drop's parent is taken as the old holder, so that it is
  // cleared away below.
  if (!_parent && !WaterDropsObjects.empty())
    if (engine::SceneObject* first = WaterDropsObjects[0].get())
      if (engine::Transform* p = first->transform().parent()) _parent = &p->gameObject();
  if (engine::SceneObject* old = _parent.get()) engine::DestroyImmediate(old);
  // The new holder must exist before the loop, because PrepareDrop parents each drop under it.
  _parent = engine::SceneObject::Create(_parentNameID + std::to_string(gameObject().GetInstanceID()));
  WaterDropsObjects.assign(static_cast<size_t>(std::max(0, DropCount)), nullptr);
  // The first drop keeps its own layer and passes it on to the rest. DropLayer relies on this when
  // it answers for the whole list from slot 0.
  int layer = -1;
  for (size_t i = 0; i < WaterDropsObjects.size(); ++i) {
    engine::SceneObject* drop = PrepareDrop(layer);
    WaterDropsObjects[i] = drop;
    if (i == 0 && drop) layer = drop->layer();
  }
  allBallsCount_ = static_cast<int>(WaterDropsObjects.size());
  if (HydrelEmissionType == EmissionType::ParticleSystem) {
    _spawnedDrops = 0;
    DropsUsed = 0;
  }
  RestoreCheckingFillShape();
}

// Swaps the drop for a fresh one in the same slot, so the list keeps its length and the layer
// stays the same. The old drop itself isn't touched; what becomes of it is up to the caller. A
// drop that isn't in the list changes nothing.
void Hydrel_Spawner::ReleaseDrop(engine::SceneObject* drop) {
  for (auto& slot : WaterDropsObjects) {
    if (slot.get() != drop) continue;
    if (auto* d = drop->GetComponent<MetaballParticleClass>(); d && d->Active()) --DropsUsed;
    slot = PrepareDrop(drop->layer());
    return;
  }
}

// ---- settings applied to a drop

void Hydrel_Spawner::ApplyTint(MetaballParticleClass& d) {
  // The pure tints are how the HydrelToon shader tells schemes apart: scheme 2 gives (0, 1, 0),
  // green dominates there, and the second scheme's table is used. A slightly mixed tint could fall
  // back to the plain table.
  engine::Color tint = engine::Color::white();
  if (ColorScheme == 1) tint = {1, 0, 0, 1};
  else if (ColorScheme == 2) tint = {0, 1, 0, 1};
  else if (ColorScheme == 3) tint = {0, 0, 1, 1};
  // These two types carry the fill in the sprite colour itself, so it replaces the scheme tint.
  // The trail below gets the same colour as its drop.
  if (HydrelType == "Regular" || HydrelType == "Refracting") tint = FillColor;
  SetSpriteColor(d.gameObject(), tint);
  if (auto* t = d.gameObject().GetComponent<engine::TrailRenderer>()) {
    t->startColor = tint;
    t->endColor = tint;
  }
}

void Hydrel_Spawner::ApplyTrail(engine::SceneObject& drop) {
  auto* t = drop.GetComponent<engine::TrailRenderer>();
  if (!t) return;
  if (TrailStartSize <= 0) {
    t->set_enabled(false);
    return;
  }
  t->set_enabled(true);
  t->startWidth = TrailStartSize;
  t->endWidth = TrailEndSize;
  t->time = TrailDelay;
}

// `dropIsOff` limits recolouring to drops that aren't flowing, so active ones keep the colour they
// went out with. Toon never recolours the sprite, since that would overwrite the scheme tint from
// ApplyTint. The material values are shared, so they change for active drops as well.
void Hydrel_Spawner::ApplyRender(MetaballParticleClass& d, bool dropIsOff) {
  if (HydrelType == "Refracting") {
    SetRefractingWaterparams(Intensity, Distortion, DistortionSpeed);
    if (dropIsOff) SetSpriteColor(d.gameObject(), FillColor);
  } else if (HydrelType == "Toon") {
    SetToonWaterparams(FillColor, StrokeColor, AlphaCutOff, AlphaStroke);
  } else if (HydrelType == "Regular") {
    if (dropIsOff) SetSpriteColor(d.gameObject(), FillColor);
    SetRegularWaterparams(FillColor, StrokeColor, AlphaCutOff, AlphaStroke);
  }
}

void Hydrel_Spawner::ApplyBody(MetaballParticleClass& d) {
  d.Velocity_Limiter_X = SpeedLimiterX;
  d.Velocity_Limiter_Y = SpeedLimiterY;
  // Only changes reach the world: a new radius rebuilds the fixture, a new gravity wakes the body.
  if (auto* body = d.gameObject().GetComponent<engine::Rigidbody2D>()) {
    if (body->sharedMaterial() != PhysicMat) body->set_sharedMaterial(PhysicMat);
    if (body->drag() != LinearDrag) body->set_drag(LinearDrag);
    if (body->angularDrag() != AngularDrag) body->set_angularDrag(AngularDrag);
    if (body->gravityScale() != GravityScale) body->set_gravityScale(GravityScale);
    // This only ever turns freezing on; a body that already has its rotation frozen stays that way
    // when the setting is off.
    if (FreezeRotation && !body->freezeRotation()) body->set_freezeRotation(true);
  }
  if (auto* circle = d.gameObject().GetComponent<engine::CircleCollider2D>()) {
    if (circle->sharedMaterial() != PhysicMat) circle->set_sharedMaterial(PhysicMat);
    circle->set_radius(ColliderSize);
  }
}

// ---- emission

void Hydrel_Spawner::Spawn(int count) {
  DropsUsed = 0;
  // Without a delay the drops go out in a single call, with no routine; any other delay goes
  // through loop.
  if (DelayBetweenParticles == 0) {
    SpawnAll();
    return;
  }
  Spawn(count, transform().position(), {0, 0}, 0);
}

void Hydrel_Spawner::Spawn(int count, engine::Vec3 pos) { Spawn(count, pos, {0, 0}, 0); }

void Hydrel_Spawner::Spawn(int, engine::Vec3, engine::Vec2, float delay) {
  // A routine is started only on an active spawner. The loop takes the drops' position from the
  // transform, their speed from Speed and its end from DropCount.
  if (!isActiveAndEnabled()) return;
  StartRoutine(loop(delay, true), "loop");
}

engine::Routine Hydrel_Spawner::loop(float delay, bool waitBetweenDropSpawn) {
  // One emission at a time. The flag stays set after an emission finishes by itself, so
  // StopSpawning or Restore has to be called before the next one.
  if (isSpawning_) co_return;
  if (HydrelEmissionType == EmissionType::FillerCollider) {
    engine::Log::Error("You're trying spawn particles in a Filler type. You should create a water spawner instead");
    co_return;
  }
  engine::Physics2D::set_autoSimulation(true);
  isSpawning_ = true;
  // A stop or a restore while we wait must end this emission, not be forgotten, and an
  // emission stopped while it waited between drops must not carry on beside a new one.
  _breakLoop = false;
  // Say this emission is 4 and is waiting when Restore makes the counter 5 and a new Spawn makes
  // it 6 and clears _breakLoop. On waking, the old one sees 4 against 6 and ends, which the flag
  // alone would not have told it.
  const int mine = ++emission_;
  if (delay > 0) co_await engine::WaitSeconds{delay};
  if (_breakLoop || mine != emission_) co_return;
  InvokeOnSpawnerStart(&gameObject());
  while (true) {
    for (size_t i = 0; i < WaterDropsObjects.size(); ++i) {
      if (_breakLoop || mine != emission_) co_return;
      MetaballParticleClass* d = Drop(i);
      if (!d || d->Active() || d->Dead) continue;
      _canInvokeAttheEnd = true;
      d->LifeTime = LifeTime > 0 ? LifeTime : -1;
      engine::SceneObject& drop = d->gameObject();
      drop.transform().set_position(transform().position());
      // The settings go on before the drop is switched on, so ApplyRender is told it is off and
      // may recolour it.
      if (DynamicChanges) {
        drop.transform().set_localScale({size, size, 1});
        ApplyRender(*d, true);
        ApplyTrail(drop);
        ApplyBody(*d);
        d->ScaleDown = ScaleDown;
      }
      d->set_Active(true);
      d->witinTarget = false;
      // Drops leave along the spawner's own downward axis. With Speed 5 an unrotated spawner gives
      // (0, -5), and one turned 90 degrees counterclockwise gives (5, 0).
      Vec3 dir = transform().localRotation() * Vec3{0, -1, 0};
      if (auto* body = drop.GetComponent<engine::Rigidbody2D>()) body->set_velocity(engine::Vec2{dir.x, dir.y} * Speed);
      ++DropsUsed;
      ++_spawnedDrops;
      // The drop may be destroyed during the wait, so after it only this reference may be used,
      // not `drop` or `d`.
      engine::Ref<engine::SceneObject> ref(&drop);
      if (waitBetweenDropSpawn) co_await engine::WaitSeconds{DelayBetweenParticles};
      InvokeOnSpawnerEmittinEachParticle(&gameObject());
      if (engine::SceneObject* o = ref.get()) {
        o->transform().SetParent(&transform(), true);
        engine::Log::Info(o->name());
      }
    }
    // Also needed when no drop was free: without this wait the outer loop would spin without ever
    // giving the frame back.
    co_await engine::WaitEndOfFrame{};
    if (mine != emission_) co_return;
    // The count runs across passes. With DropCount 20 and 12 free drops, the first pass sends 12
    // and later passes wait for drops to become inactive until 8 more have gone.
    if (_spawnedDrops < DropCount) continue;
    // The end event needs at least one emitted drop, so a DropCount of 0 raises none. Neither does
    // an emission that was stopped, as it returns earlier.
    if (_canInvokeAttheEnd) {
      InvokeOnSpawnerEnd(&gameObject());
      _canInvokeAttheEnd = false;
    }
    _spawnedDrops = 0;
    if (!Loop) co_return;
  }
}

void Hydrel_Spawner::SpawnAll() { SpawnAllParticles(transform().position(), initSpeed, DefaultCount); }

void Hydrel_Spawner::SpawnAllParticles(engine::Vec3 pos, engine::Vec2 velocity, int count) {
  isSpawning_ = true;
  int n = 0;
  for (size_t i = 0; i < WaterDropsObjects.size(); ++i) {
    MetaballParticleClass* d = Drop(i);
    if (!d || d->Active()) continue;
    d->LifeTime = LifeTime;
    engine::SceneObject& drop = d->gameObject();
    drop.transform().set_position(pos);
    d->set_Active(true);
    d->witinTarget = false;
    // A zero velocity means "not given" and falls back to initSpeed; with DynamicChanges initSpeed
    // is used whatever the caller passed.
    engine::Vec2 v = velocity == engine::Vec2{0, 0} ? initSpeed : velocity;
    if (DynamicChanges) {
      v = initSpeed;
      drop.transform().set_localScale({size, size, 1});
      ApplyRender(*d, false);
      drop.transform().SetParent(&transform(), true);
      engine::Log::Info(drop.name());
    }
    if (auto* body = drop.GetComponent<engine::Rigidbody2D>()) body->set_velocity(v);
    // With a count of 10 the walk ends after the tenth drop switched on. A negative count or Loop
    // sends every free drop instead.
    if (count >= 0 && ++n >= count && !Loop) break;
  }
}

// Ends the emission but leaves the drops already out flowing; Restore is the one that also
// switches them off.
void Hydrel_Spawner::StopSpawning() {
  ++emission_;
  isSpawning_ = false;
  _breakLoop = true;
}

void Hydrel_Spawner::Restore() {
  ++emission_;
  _breakLoop = true;
  isSpawning_ = false;
  for (size_t i = 0; i < WaterDropsObjects.size(); ++i) {
    MetaballParticleClass* d = Drop(i);
    if (!d) continue;
    if (d->Active()) d->set_Active(false);
    d->witinTarget = false;
  }
  DropsUsed = 0;
  // Back to the full list, so the next Spawn(DefaultCount) covers all the slots.
  DefaultCount = allBallsCount_;
}

void Hydrel_Spawner::RunSpawner() {
  if (Hydrel_Spawner* s = instance.get()) s->Spawn(s->DefaultCount);
}

// Uses Restore rather than StopSpawning, so the drops disappear along with the emission.
void Hydrel_Spawner::StopSpawner() {
  if (Hydrel_Spawner* s = instance.get()) s->Restore();
}

// Runs every frame for as long as the routine lives, so changed settings show up on drops at rest
// and in motion. This is why ApplyBody compares values before it writes to a body.
engine::Routine Hydrel_Spawner::UpdateQuietParticleProperties() {
  while (true) {
    for (size_t i = 0; i < WaterDropsObjects.size(); ++i) {
      MetaballParticleClass* d = Drop(i);
      if (!d) continue;
      ApplyRender(*d, !d->Active());
      ApplyBody(*d);
    }
    co_await engine::NextFrame{};
  }
}

// ---- render values

void Hydrel_Spawner::OutlineStep() {
  // ApplyRender comes here once per drop, so the colour is passed on only when it differs from the
  // last one sent.
  if (StrokeColor == _lastStrokeColor) return;
  _lastStrokeColor = StrokeColor;
  MultiColorManager::SetFresnelColor(StrokeColor);
}

void Hydrel_Spawner::SortingStep() {
  if (Sorting == _lastSorting) return;
  _lastSorting = Sorting;
  MultiColorManager::SetSorting(Sorting);
}

void Hydrel_Spawner::SetRegularWaterparams(engine::Color, engine::Color, float alphaCutoff, float multiplier) {
  if (engine::Material* m = WaterMaterial.get()) {
    m->SetFloat("_constant", multiplier);
    m->SetFloat("_botmcut", alphaCutoff);
  }
  OutlineStep();
  SortingStep();
}

void Hydrel_Spawner::SetToonWaterparams(engine::Color fill, engine::Color stroke, float alphaCutoff,
                                        float alphaStroke) {
  if (engine::Material* m = WaterMaterial.get()) {
    m->SetColor("_Color", fill);
    m->SetColor("_StrokeColor", stroke);
    // Both names are written because HydrelToon reads "_Cutoff" when the material has it and
    // "__Cutoff" otherwise.
    m->SetFloat("_Cutoff", alphaCutoff);
    m->SetFloat("__Cutoff", alphaCutoff);
    m->SetFloat("_Stroke", alphaStroke);
  }
  MultiColorManager::SetColorScheme(ColorScheme, WaterMaterial.get(), fill, stroke, alphaCutoff, alphaStroke);
  SortingStep();
}

void Hydrel_Spawner::SetRefractingWaterparams(float intensity, float mag, float speed) {
  if (engine::Material* m = WaterMaterial.get()) {
    m->SetFloat("_AmountOfTintColor", intensity);
    // Distortion and speed are scaled up for the material: a Distortion of 0.2 becomes a "_Mag" of
    // 2.
    m->SetFloat("_Mag", mag * 10);
    m->SetFloat("_Speed", speed * 10);
  }
  FluidRig::NeedBackground();
  OutlineStep();
  SortingStep();
}

// ---- fill check

void Hydrel_Spawner::StartCheckingFillShape() {
  // One check at a time, and none after a fill has been reported until RestoreCheckRoutine clears
  // that mark.
  if (_checkOnFillRunning || _checkOnFillComplete) return;
  StartRoutine(CheckOnFill(ShapeFillCollider2D.get(), ShapeFillAccuracy), "fillcheck");
}

engine::Routine Hydrel_Spawner::CheckOnFill(engine::Collider2D* shapeCollider, float accuracy) {
  _checkOnFillRunning = true;
  // The shape can be destroyed between steps; it then counts as holding no drops.
  engine::Ref<engine::Collider2D> shape(shapeCollider);
  engine::ContactFilter2D filter;
  filter.useTriggers = true;
  int dropLayer = DropLayer();
  if (dropLayer < 0) dropLayer = 0;
  // The mask is taken once, from the layers the drops' layer collides with, so a later layer
  // change doesn't reach a running check.
  filter.SetLayerMask(engine::Physics2D::GetLayerCollisionMask(dropLayer));
  // The buffer caps the count at the DropCount of this moment.
  std::vector<engine::Collider2D*> buffer(static_cast<size_t>(std::max(0, DropCount)));
  while (true) {
    if (_breakCheckOnFill) {
      _checkOnFillRunning = false;
      _breakCheckOnFill = false;
      co_return;
    }
    co_await engine::WaitFixedStep{};
    engine::Collider2D* c = shape.get();
    int n = c && !buffer.empty() ? engine::Physics2D::OverlapCollider(*c, filter, std::span(buffer)) : 0;
    int target = HydrelEmissionType == EmissionType::FillerCollider ? DropsUsed : DropCount;
    // With an accuracy of 0.85 and a target of 100, 85 overlaps are enough. A target of 0 passes
    // at once.
    if (accuracy * static_cast<float>(target) <= static_cast<float>(n)) {
      if (Hydrel_Spawner* s = instance.get()) InvokeOnShapeFill(&s->gameObject(), n);
      engine::Log::Info("Fill Event sucessful Complete! : droplives:" + std::to_string(DropsUsed) + "   // " +
                        std::to_string(static_cast<int>(accuracy * static_cast<float>(DropsUsed))) +
                        "within the target");
      // The routine ends at the top of its next pass, where both flags are reset, so a check
      // reports its fill once.
      _breakCheckOnFill = true;
      _checkOnFillComplete = true;
    }
  }
}

void Hydrel_Spawner::RestoreCheckingFillShape() { StartRoutine(RestoreCheckRoutine(), "fillrestore"); }

engine::Routine Hydrel_Spawner::RestoreCheckRoutine() {
  co_await engine::WaitSeconds{0.2f};
  _breakCheckOnFill = true;
  _checkOnFillComplete = false;
}

}  // namespace Hydrel

namespace engine {
// Reads the emission type as a number or by name and writes it by name. An unknown name returns
// false and leaves the value as it was.
template <>
struct FieldCodec<Hydrel::Hydrel_Spawner::EmissionType> {
  static bool Read(const json& j, Hydrel::Hydrel_Spawner::EmissionType& v, ReadContext&) {
    if (j.is_number()) v = static_cast<Hydrel::Hydrel_Spawner::EmissionType>(j.get<int>());
    else if (j == "ParticleSystem") v = Hydrel::Hydrel_Spawner::EmissionType::ParticleSystem;
    else if (j == "FillerCollider") v = Hydrel::Hydrel_Spawner::EmissionType::FillerCollider;
    else return false;
    return true;
  }
  static json Write(Hydrel::Hydrel_Spawner::EmissionType v, const WriteContext&) {
    return v == Hydrel::Hydrel_Spawner::EmissionType::FillerCollider ? "FillerCollider" : "ParticleSystem";
  }
};
}  // namespace engine

// Ties stored field names to members, so renaming a key cuts off data saved under the old one. The
// list of drops isn't among them: SetupParticles builds it at run time. LoadData can still replace
// DropCount and Speed afterwards.
static engine::ComponentType<Hydrel::Hydrel_Spawner> kSpawner("Hydrel_Spawner", [](auto& f) {
  using S = Hydrel::Hydrel_Spawner;
  f.template Base<ObjectInGame>();
  f("HydrelType", &S::HydrelType);
  f("HydrelEmissionType", &S::HydrelEmissionType);
  f("DropObject", &S::DropObject);
  f("ParticlesTag", &S::ParticlesTag);
  f("size", &S::size);
  f("ScaleDown", &S::ScaleDown);
  f("LifeTime", &S::LifeTime);
  f("DelayBetweenParticles", &S::DelayBetweenParticles);
  f("TrailStartSize", &S::TrailStartSize);
  f("TrailEndSize", &S::TrailEndSize);
  f("TrailDelay", &S::TrailDelay);
  f("WaterMaterial", &S::WaterMaterial);
  f("Sorting", &S::Sorting);
  f("ColorScheme", &S::ColorScheme);
  f("FillColor", &S::FillColor);
  f("StrokeColor", &S::StrokeColor);
  f("Blending", &S::Blending);
  f("AlphaCutOff", &S::AlphaCutOff);
  f("AlphaStroke", &S::AlphaStroke);
  f("Intensity", &S::Intensity);
  f("Distortion", &S::Distortion);
  f("DistortionSpeed", &S::DistortionSpeed);
  f("GlowEffect", &S::GlowEffect);
  f("GlowColor", &S::GlowColor);
  f("GlowSize", &S::GlowSize);
  f("GlowSortingOrder", &S::GlowSortingOrder);
  f("initSpeed", &S::initSpeed);
  f("Speed", &S::Speed);
  f("PhysicMat", &S::PhysicMat);
  f("ColliderSize", &S::ColliderSize);
  f("LinearDrag", &S::LinearDrag);
  f("AngularDrag", &S::AngularDrag);
  f("GravityScale", &S::GravityScale);
  f("FreezeRotation", &S::FreezeRotation);
  f("SpeedLimiterX", &S::SpeedLimiterX);
  f("SpeedLimiterY", &S::SpeedLimiterY);
  f("SimulateOnAwake", &S::SimulateOnAwake);
  f("DropCount", &S::DropCount);
  f("Loop", &S::Loop);
  f("DynamicChanges", &S::DynamicChanges);
  f("ShapeFillCollider2D", &S::ShapeFillCollider2D);
  f("ShapeFillAccuracy", &S::ShapeFillAccuracy);
});
