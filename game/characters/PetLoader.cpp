/*
 * Keeps a pet figure dressed in the selected pet and skin, swaps it between its idle and
 * transformed looks, and lets a tap replace it briefly with an emotion. Dressing, run on enabling
 * and on level or skin events, copies the animation names and scale from the catalogue; Update and
 * ChangeState then work from those copies. The state and timer are shared by the cycle and by Tap,
 * which freezes the cycle until its delayed call returns the pet to idle. The second component
 * places a resting pet by probing the level for walls and wall tops.
 */
#include "game/characters/PetLoader.h"

#include <cmath>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/RectTransform.h"
#include "framework/PoolManager.h"
#include "framework/ui/AnimationHelper.h"
#include "game/characters/PetController.h"
#include "game/state/Catalogues.h"
#include "game/state/ResourcesData.h"
#include "game/state/SaverData.h"

// ---------------------------------------------------------------- PetLoader

bool PetLoader::IsUI() const { return GetComponent<engine::RectTransform>() != nullptr; }

// On a screen the fairy pet sits 200 higher, so both positions must be stored before Dressing
// first picks one. A scene figure keeps its own position, and these fields stay unset.
void PetLoader::Awake() {
  if (!IsUI()) return;
  normalPos = transform().position();
  fairyPosG = normalPos + engine::Vec3{0, kFairyRaise, 0};
}

void PetLoader::Start() {
  subs_.Add<EventKey::StartNewLevel>(this, &PetLoader::Dressing);
  subs_.Add<EventKey::ChangeSkinPet>(this, &PetLoader::Dressing);
  // Taken while the figure has its resting size. Reading it again during a transformation would
  // take the enlarged size as the base, and the pet would grow with each cycle.
  if (!baseScaleKnown_) baseScale = transform().localScale().x;
  baseScaleKnown_ = true;
}

// The delayed call in Tap holds a bare this, so it must not outlive the component.
void PetLoader::OnDestroy() { cryTween_.Kill(); }

void PetLoader::Reset() {
  skeletonA = GetComponentInChildren<engine::SkeletonAnimation>(true);
  skeletonG = GetComponentInChildren<engine::SkeletonGraphic>(true);
  mesh = GetComponentInChildren<engine::Renderer>(true);
}

// Despite its name, true shows the figure and false hides it. A figure may have just some of the
// three parts, so each is tested on its own.
void PetLoader::TurnOffMask(bool on) {
  if (engine::SkeletonAnimation* a = skeletonA.get()) a->set_enabled(on);
  if (engine::SkeletonGraphic* g = skeletonG.get()) g->set_enabled(on);
  if (engine::Renderer* m = mesh.get()) m->set_enabled(on);
}

void PetLoader::PlayOnEach(const std::string& anim) {
  if (engine::SkeletonAnimation* a = skeletonA.get())
    Helper::AnimationHelper::PlayAnimation(&a->animationState(), 0, anim, true);
  if (engine::SkeletonGraphic* g = skeletonG.get())
    Helper::AnimationHelper::PlayAnimation(&g->animationState(), 0, anim, true);
}

// Looks up the pet and skin first and changes the figure only when both are found, so a bad id
// never leaves it half dressed. An id of -1 means no pet is selected and hides the figure.
void PetLoader::Dressing() {
  int id = SaverData::CurrentPetSelect();
  int skinId = SaverData::CurrentSkinPetSelect();
  if (id == -1) {
    TurnOffMask(false);
    return;
  }
  // A missing catalogue, pet or skin ends as a null here, so the single test below covers them
  // all.
  ListPetsHardData* pets = ResourcesData::Instance() ? ResourcesData::Instance()->Pets() : nullptr;
  PetHardData* pet = pets ? pets->GetPetDataID(id) : nullptr;
  SkinInfo* skin = pets ? pets->GetSkinDataPet(id, skinId) : nullptr;
  if (!pet || !skin) {
    // Nothing to wear: the figure keeps what it shows.
    engine::Log::Error("[PetLoader] no skin " + std::to_string(skinId) + " of pet " + std::to_string(id) +
                       " in the catalogue; '" + gameObject().name() + "' keeps its look");
    return;
  }
  TurnOffMask(true);
  if (engine::SceneObject* c = cry.get())
    if (auto* r = c->GetComponent<engine::SpriteRenderer>()) r->sprite = engine::Sprite::Find(skin->Emotion());
  if (engine::Image* img = cryImg.get()) img->sprite = skin->Emotion();
  // Update and ChangeState read these three later, without going back to the catalogue.
  idleAnim = pet->Idle();
  transformAnim = pet->TransformAnim();
  scale = pet->ScaleWhenTransform();
  if (engine::SkeletonAnimation* a = skeletonA.get()) {
    // The asset and skin name must be set before Initialize(true), which rebuilds the skeleton
    // from them. The animation is started after it, since the rebuild discards the old animation
    // state.
    a->skeletonDataAsset = {pet->SkeletonDataAsset()};
    a->initialSkinName = skin->skinKey;
    a->Initialize(true);
    a->skeleton().SetSkin(skin->skinKey);
    a->skeleton().SetSlotsToSetupPose();
    Helper::AnimationHelper::PlayAnimation(&a->animationState(), 0, pet->Idle(), true);
    // A step of zero time poses the new skeleton at once, so the setup pose isn't seen for a
    // frame.
    a->Update(0);
  }
  if (engine::SkeletonGraphic* g = skeletonG.get()) {
    g->skeletonDataAsset = {pet->SkeletonDataAsset()};
    g->initialSkinName = skin->skinKey;
    g->Initialize(true);
    g->skeleton().SetSkin(skin->skinKey);
    g->skeleton().SetSlotsToSetupPose();
    Helper::AnimationHelper::PlayAnimation(&g->animationState(), 0, pet->Idle(), true);
    // The same immediate posing for the screen figure, done by hand: apply the animation, then
    // work out the bones.
    g->animationState().Apply(g->skeleton());
    g->skeleton().UpdateWorldTransform();
  }
  if (IsUI()) transform().set_position(id == kFairyPet ? fairyPosG : normalPos);
  // One effect copy at a time, riding on the pet.
  if (engine::SceneObject* old = effect_.get()) Zeph::PoolExtensions::Recycle(old);
  effect_ = nullptr;
  if (skin->effectInGame.empty()) return;
  engine::Vec3 at = transform().TransformPoint(kEffectOffset);
  if (engine::SceneObject* copy = Zeph::PoolExtensions::Spawn(Zeph::PoolTemplate(skin->effectInGame), &transform(), at)) {
    // The local offset is set again after spawning, so the copy sits at the same place on the pet
    // whatever position the pool gave it.
    copy->transform().set_localPosition(kEffectOffset);
    effect_ = copy;
  }
}

// The cycle stands still while the pet is touched, and never starts for a pet without a
// transformation animation. With the default times it idles for 3 seconds, stays transformed for
// 2, then repeats.
void PetLoader::Update() {
  if (state == StatePet::Touched || transformAnim.empty()) return;
  timer += engine::Time::deltaTime();
  if (state == StatePet::Idle && timer > timeIdle) ChangeState(StatePet::Transform);
  else if (state == StatePet::Transform && timer > timeTranslate) ChangeState(StatePet::Idle);
}

// The new state is stored last because the Idle case needs the old one. Coming from Touched, it
// neither resets the timer nor plays the particles: a pet tapped 2 seconds into a 3 second idle
// transforms about 1 second after the emotion ends.
void PetLoader::ChangeState(StatePet next) {
  switch (next) {
    case StatePet::Transform:
      timer = 0;
      if (engine::ParticleSystem* p = particle.get()) p->Play(true);
      PlayOnEach(transformAnim);
      transform().set_localScale(engine::Vec3{1, 1, 1} * (baseScale * scale));
      break;
    case StatePet::Idle:
      if (state != StatePet::Touched) {
        timer = 0;
        if (engine::ParticleSystem* p = particle.get()) p->Play(true);
      }
      // Undoes the enlargement, also when the tap came during a transformation.
      transform().set_localScale(engine::Vec3{1, 1, 1} * baseScale);
      PlayOnEach(idleAnim);
      break;
    case StatePet::Touched:
      PlayOnEach(idleAnim);
      break;
  }
  state = next;
}

void PetLoader::ShowEmotion(bool on) {
  if (engine::SceneObject* c = cry.get()) c->SetActive(on);
  if (engine::Image* img = cryImg.get()) img->gameObject().SetActive(on);
}

void PetLoader::Tap() {
  // A hidden pet, one already crying, or one with no emotion to show ignores taps.
  if (state == StatePet::Touched || SaverData::CurrentPetSelect() == -1) return;
  if (!cry && !cryImg) return;
  // A disabled renderer means the figure is already hidden, and the end of the tap would wrongly
  // show it.
  if (engine::Renderer* m = mesh.get(); m && !m->enabled()) return;
  ChangeState(StatePet::Touched);
  TurnOffMask(false);
  ShowEmotion(true);
  cryTween_ = engine::Tween::DelayedCall(timeCry, [this] {
                ChangeState(StatePet::Idle);
                ShowEmotion(false);
                TurnOffMask(true);
              }).SetLink(&gameObject());
}

// Mouse presses serve figures with a scene emotion object, pointer clicks those with an emotion
// image.
void PetLoader::OnMouseDown() {
  if (cry) Tap();
}

void PetLoader::OnPointerClick(engine::PointerEventData&) {
  if (cryImg) Tap();
}

// The animation names and scale are not listed, as Dressing fills them from the catalogue.
static engine::ComponentType<PetLoader> kPetLoader("PetLoader", [](auto& f) {
  f("skeletonA", &PetLoader::skeletonA);
  f("skeletonG", &PetLoader::skeletonG);
  f("mesh", &PetLoader::mesh);
  f("cry", &PetLoader::cry);
  f("cryImg", &PetLoader::cryImg);
  f("timeCry", &PetLoader::timeCry);
  f("particle", &PetLoader::particle);
  f("timeIdle", &PetLoader::timeIdle);
  f("timeTranslate", &PetLoader::timeTranslate);
});

// ---------------------------------------------------------------- PetControllerStay

void PetControllerStay::Start() {
  subs_.Add<EventKey::StartNewLevel>(this, &PetControllerStay::StartLevel);
  subs_.Add<EventKey::TurnOff>(this, &PetControllerStay::HideOnTurnOff);
}

void PetControllerStay::EnableMesh(bool on) {
  if (engine::Renderer* m = mesh.get()) m->set_enabled(on);
}

// A wall counts when its contact point lies more than 1 and at most 2 from the middle on its own
// side; the pet then sits 0.5 beyond it. With a = -1.5 and b = 0 the place is x = -2 on the floor.
// Wall tops are used only when neither side counts, and the fixed fallback only when there are no
// tops either.
engine::Vec2 PetControllerStay::ChoosePlace(float a, float b, const std::vector<engine::Vec2>& tops, int petId) {
  std::vector<engine::Vec2> floor;
  bool left = a < -1 && std::fabs(a) <= 2;
  bool right = b > 1 && std::fabs(b) <= 2;
  if (left) floor.push_back({a - 0.5f, kFloorY});
  if (right) floor.push_back({b + 0.5f, kFloorY});
  engine::Vec2 place{kFallbackX, kFloorY};
  // The list holds one or two places here, so with walls on both sides either may be drawn.
  if (right) place = floor[engine::Rand().Range(0, static_cast<int>(floor.size()))];
  else if (left) place = floor[0];
  else if (!tops.empty()) place = tops[engine::Rand().Range(0, static_cast<int>(tops.size()))];
  if (petId == PetLoader::kFairyPet) place.y += kFairyLift;
  return place;
}

void PetControllerStay::StartLevel() {
  int id = SaverData::CurrentPetSelect();
  EnableMesh(id != -1);
  std::vector<engine::Vec2> tops = PetController::TopPerches(_groundLayer);
  auto edge = [this](float fromX, engine::Vec2 dir) {
    engine::RaycastHit2D hit = engine::Physics2D::BoxCast({fromX, -3.3f}, {1, 0.1f}, 0, dir, 10, _groundLayer);
    // A miss gives 0, which lies outside both accepted ranges and so reads as no wall.
    return hit ? hit.point.x : 0.0f;
  };
  engine::Vec2 p = ChoosePlace(edge(-5, {1, 0}), edge(5, {-1, 0}), tops, id);
  transform().set_position({p.x, p.y, 0});
  // Same rule as PetController::RestYaw: yaw 0 right of the middle, 180 at or left of it.
  transform().set_rotation(engine::Quat::Euler({0, p.x > 0 ? 0.0f : 180.0f, 0}));
}

static engine::ComponentType<PetControllerStay> kPetControllerStay("PetControllerStay", [](auto& f) {
  f("mesh", &PetControllerStay::mesh);
  f("_groundLayer", &PetControllerStay::_groundLayer);
});

static engine::ComponentType<PetInfo> kPetInfo("PetInfo");
