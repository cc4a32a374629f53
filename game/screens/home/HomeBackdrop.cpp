/*
 * Shows, hides and animates the scene behind the home screen, mostly in answer to events.
 * HomeBackground loops three layers with tweens that restart themselves; TurnOff or the end of a
 * story can bring the backdrop back, while TurnOn, a story or a new level can stop the tweens and
 * hide it. The car uses the same TurnOn and TurnOff pair to mute and unmute its horn. The
 * girlfriend figure runs apart from those events: an enable picks her look from the unlocked level
 * and restarts a kiss and idle cycle, which a disable ends.
 */
#include "game/screens/home/HomeBackdrop.h"

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/io/Resources.h"
#include "framework/ui/AnimationHelper.h"
#include "game/state/SaverData.h"
#include "game/state/Scenes.h"
#include "game/state/SoundManager.h"

namespace {
engine::ComponentType<HomeBackground> kHomeBackground("HomeBackground", [](auto& f) {
  f("Corvin", &HomeBackground::Corvin);
  f("Layer1", &HomeBackground::Layer1);
  f("Layer2", &HomeBackground::Layer2);
  f("Layer3", &HomeBackground::Layer3);
  f("staticBG", &HomeBackground::staticBG);
  f("speedLayer1", &HomeBackground::speedLayer1);
  f("speedLayer2", &HomeBackground::speedLayer2);
  f("speedLayer3", &HomeBackground::speedLayer3);
  f("endMoveLayer1", &HomeBackground::endMoveLayer1);
  f("endMoveLayer2", &HomeBackground::endMoveLayer2);
  f("endMoveLayer3", &HomeBackground::endMoveLayer3);
});
engine::ComponentType<CarHome> kCarHome("CarHome", [](auto& f) { f("lightCar", &CarHome::lightCar); });
engine::ComponentType<GirlFriendHome> kGirlFriendHome("GirlFriendHome", [](auto& f) {
  f("girlFriend", &GirlFriendHome::girlFriend);
  f("scaleGF", &GirlFriendHome::scaleGF);
  f("idleAnim", &GirlFriendHome::idleAnim);
  f("kissAnim", &GirlFriendHome::kissAnim);
});
engine::ComponentType<GiftInHome> kGiftInHome("GiftInHome");

// Null is skipped, so callers can pass a reference's get() without checking it first.
void SetActive(engine::SceneObject* o, bool on) {
  if (o) o->SetActive(on);
}
}  // namespace

// ---------------------------------------------------------------- HomeBackground

void HomeBackground::Register() {
  Scenes::AddContent(SceneDefined::Index::Home, ContentKey, [] {
    if (!engine::Resources::Instantiate(TemplatePath))
      engine::Log::Error(std::string("[HomeBackground] cannot build ") + TemplatePath);
  });
}

void HomeBackground::Awake() {
  subs_.Add<EventKey::EndStory>(this, &HomeBackground::EndStory);
  subs_.Add<EventKey::ShowStory>(this, &HomeBackground::Clear);
  subs_.Add<EventKey::TurnOn>(this, &HomeBackground::TurnOn);
}

void HomeBackground::Start() {
  MoveLayer1();
  MoveLayer2();
  MoveLayer3();
  subs_.Add<EventKey::TurnOff>(this, &HomeBackground::ShowHome);
  subs_.Add<EventKey::StartNewLevel>(this, &HomeBackground::Clear);
  CheckShowVisitHome();
}

// With ignoreScale set, the backdrop stays visible and its layers keep moving.
void HomeBackground::TurnOn(const EventKey::TurnOn& data) {
  if (!data.ignoreScale) Clear();
}

void HomeBackground::EndStory(const EventKey::EndStory& data) {
  if (data.isShowHome) ShowHome();
}

// Kills the old tween first, so that two never pull the same layer. The speed is in units per
// second: from x = 0 to x = -10 at 0.2 takes 50 seconds. On arrival the layer jumps back to x = 0
// and `again` starts the next lap.
void HomeBackground::MoveLayer(engine::SceneObject* layer, float speed, engine::Vec3 end, engine::Tween& tween,
                               void (HomeBackground::*again)()) {
  tween.Kill();
  if (!layer) return;
  // The callback runs long after this call returns, so it holds references and checks them again
  // instead of keeping raw pointers.
  engine::Ref<HomeBackground> self(this);
  engine::Ref<engine::SceneObject> l(layer);
  tween = engine::Tween::Move(&layer->transform(), end, speed)
              .SetSpeedBased()
              .SetEase(engine::Ease::Linear)
              .SetLink(this)
              .OnComplete([self, l, end, again] {
                // The restart point takes its height from the end point, so later laps run level
                // even if the layer was first placed at another height.
                if (engine::SceneObject* o = l.get()) o->transform().set_position({0, end.y, 0});
                if (HomeBackground* h = self.get()) (h->*again)();
              });
}

void HomeBackground::MoveLayer1() { MoveLayer(Layer1.get(), speedLayer1, endMoveLayer1, layer1, &HomeBackground::MoveLayer1); }
void HomeBackground::MoveLayer2() { MoveLayer(Layer2.get(), speedLayer2, endMoveLayer2, layer2, &HomeBackground::MoveLayer2); }
void HomeBackground::MoveLayer3() { MoveLayer(Layer3.get(), speedLayer3, endMoveLayer3, layer3, &HomeBackground::MoveLayer3); }

void HomeBackground::ShowAll(bool on) {
  SetActive(Layer1.get(), on);
  SetActive(Layer2.get(), on);
  SetActive(Layer3.get(), on);
  SetActive(staticBG.get(), on);
  SetActive(Corvin.get(), on);
}

void HomeBackground::Clear() {
  layer1.Kill();
  layer2.Kill();
  layer3.Kill();
  ShowAll(false);
}

// Neither this nor Clear resets the layers' positions, so each goes on from where it stopped and
// its first lap is shorter.
void HomeBackground::ShowHome() {
  ShowAll(true);
  MoveLayer1();
  MoveLayer2();
  MoveLayer3();
  CheckShowVisitHome();
}

// Counts showings of the home in a cycle of four: the saved value goes 0, 1, 2, 3 and back to 0.
// Nothing is counted while FirstTimeHouse is still set.
void HomeBackground::CheckShowVisitHome() {
  if (SaverData::FirstTimeHouse()) return;
  int visits = SaverData::VisitHome() + 1;
  SaverData::set_VisitHome(visits >= 4 ? 0 : visits);
}

// ---------------------------------------------------------------- CarHome

void CarHome::Start() {
  subs_.Add<EventKey::TurnOn>(this, &CarHome::OnTurnOn);
  subs_.Add<EventKey::TurnOff>(this, &CarHome::OnTurnOff);
}

// Touches the first four entries at most; a shorter list is fine.
void CarHome::ShowLights(bool on) {
  for (size_t i = 0; i < lightCar.size() && i < static_cast<size_t>(Lights); ++i) SetActive(lightCar[i].get(), on);
}

void CarHome::OnMouseDown() {
  if (ignoreCarHorn) return;
  ShowLights(true);
  SoundManager::Instance()->PlayAudioClip(AudioClipDefine::Horn, SoundManager::PlaySoundType::Override);
}

void CarHome::OnMouseUp() {
  if (ignoreCarHorn) return;
  ShowLights(false);
}

// ---------------------------------------------------------------- GirlFriendHome

void GirlFriendHome::CheckAndActiveGirl() {
  // The cycle starts before a look is chosen, so it also runs at levels where the figure is hidden
  // or left as it is.
  GirlKiss();
  engine::SkeletonAnimation* girl = girlFriend.get();
  int level = SaverData::LevelUnlocked();
  enum class Look { Hidden, Skin1, Skin2, Unchanged };
  Look look = Look::Unchanged;
  // The bounds are inclusive and tested in rising order, so each branch begins just above the one
  // before: level 35 gives Skin2, 36 to 44 hide her, 45 changes nothing, 46 gives Skin2 again.
  // Beyond 150 no branch matches and the look stays Unchanged, keeping the scale and skin she
  // already has.
  if (level <= 14) look = Look::Hidden;
  else if (level <= 35) look = Look::Skin2;
  else if (level <= 44) look = Look::Hidden;
  else if (level == 45) look = Look::Unchanged;
  else if (level <= 64) look = Look::Skin2;
  else if (level == 65) look = Look::Unchanged;
  else if (level <= 74) look = Look::Skin1;
  else if (level == 75) look = Look::Unchanged;
  else if (level <= 104) look = Look::Skin2;
  else if (level <= 115) look = Look::Unchanged;
  else if (level <= 144) look = Look::Skin1;
  else if (level == 145) look = Look::Unchanged;
  else if (level <= 150) look = Look::Skin2;
  if (!girl || look == Look::Unchanged) return;
  // Hidden by scale, not switched off, so that the kiss cycle runs on.
  if (look == Look::Hidden) {
    girl->transform().set_localScale({0, 0, 0});
    return;
  }
  girl->transform().set_localScale(scaleGF);
  UpdateSkeletonA(look == Look::Skin1 ? "Skin1" : "Skin2");
}

// Setting a skin alone can leave attachments of the old one in the slots, so they go back to the
// setup pose. Update(0) then applies the current animation to the new skin without advancing time.
void GirlFriendHome::UpdateSkeletonA(const std::string& skin) {
  engine::SkeletonAnimation* girl = girlFriend.get();
  if (!girl || !girl->Initialize()) return;
  girl->skeleton().SetSkin(skin);
  girl->skeleton().SetSlotsToSetupPose();
  girl->Update(0);
}

void GirlFriendHome::PlayKiss() {
  // The figure may be enabled after this component: its skeleton is built on demand.
  if (engine::SkeletonAnimation* girl = girlFriend.get(); girl && girl->Initialize())
    Helper::AnimationHelper::PlayAnimation(&girl->animationState(), 0, kissAnim, false);
}

void GirlFriendHome::PlayIdle() {
  if (engine::SkeletonAnimation* girl = girlFriend.get(); girl && girl->Initialize())
    Helper::AnimationHelper::PlayAnimation(&girl->animationState(), 0, idleAnim, true);
}

// One round is 1.1 seconds of kiss and 3 seconds of idle, then the method calls itself again.
void GirlFriendHome::GirlKiss() {
  kiss_.Kill();
  PlayKiss();
  engine::Ref<GirlFriendHome> self(this);
  kiss_ = engine::Tween::DelayedCall(KissTime, [self] {
    GirlFriendHome* g = self.get();
    if (!g) return;
    g->PlayIdle();
    // The idle wait is stored in the same handle as the kiss wait, so a single Kill stops the
    // cycle in either half.
    g->kiss_ = engine::Tween::DelayedCall(IdleTime, [self] {
      if (GirlFriendHome* g2 = self.get()) g2->GirlKiss();
    }).SetLink(g);
  }).SetLink(this);
}
