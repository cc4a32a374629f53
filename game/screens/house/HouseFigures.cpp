/*
 * Places and moves the figures in the player's house and runs the two dialogs tied to them.
 * CharactersMyHouse puts passers-by, a tutorial figure, a thief and a visitor under one content
 * node and sorts them by height. Figures and dialogs talk through events: a tapped thief opens
 * ThiefFoundPopup, whose answer returns as CompleteAdsThief or LoseThiefBounty, and
 * VisitHousePanel sends VisitHouse with the skeleton and skin to spawn. Progress kept in SaverData
 * decides whether the tutorial figure or the thief appears.
 */
#include "game/screens/house/HouseFigures.h"

#include <vector>

#include "engine/anim/ClipAnimation.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "framework/EventDispatcher.h"
#include "framework/Networks.h"
#include "framework/ui/AnimationHelper.h"
#include "game/level/screens/MetaScreens.h"
#include "game/screens/house/MyHousePanel.h"
#include "game/state/Mediation.h"
#include "game/state/SaverData.h"
#include "game/state/Tracking.h"
#include "game/state/UIManagerSystem.h"

namespace {
engine::ComponentType<CharactersMyHouse> kCharactersMyHouse("CharactersMyHouse", [](auto& f) {
  f("size", &CharactersMyHouse::size);
  f("posMin", &CharactersMyHouse::posMin);
  f("posMax", &CharactersMyHouse::posMax);
  f("content", &CharactersMyHouse::content);
  f("charBase", &CharactersMyHouse::charBase);
  f("charTut", &CharactersMyHouse::charTut);
  f("visitorBase", &CharactersMyHouse::visitorBase);
  f("thiefBase", &CharactersMyHouse::thiefBase);
  f("thiefTut", &CharactersMyHouse::thiefTut);
});
engine::ComponentType<CharacterMoveMyHouse> kCharacterMoveMyHouse("CharacterMoveMyHouse", [](auto& f) {
  f("anim", &CharacterMoveMyHouse::anim);
});
engine::ComponentType<CharacterTutorialsTap> kCharacterTutorialsTap("CharacterTutorialsTap", [](auto& f) {
  f("anim", &CharacterTutorialsTap::anim);
});
engine::ComponentType<ThiefMyHouse> kThiefMyHouse("ThiefMyHouse", [](auto& f) {
  f("anim", &ThiefMyHouse::anim);
  f("isThiefTuts", &ThiefMyHouse::isThiefTuts);
});
engine::ComponentType<ThiefFoundPopup> kThiefFoundPopup("ThiefFoundPopup", [](auto& f) {
  f.template Base<Popup>();
  f("buttonGetIt", &ThiefFoundPopup::buttonGetIt);
  f("buttonClose", &ThiefFoundPopup::buttonClose);
});
engine::ComponentType<VisitHousePanel> kVisitHousePanel("VisitHousePanel", [](auto& f) {
  f.template Base<Panel>();
  f("buttonAccept", &VisitHousePanel::buttonAccept);
  f("buttonNothanks", &VisitHousePanel::buttonNothanks);
  f("endPoint", &VisitHousePanel::endPoint);
  f("corvin", &VisitHousePanel::corvin);
  f("visitor", &VisitHousePanel::visitor);
  f("bubbleTalk", &VisitHousePanel::bubbleTalk);
  f("skin", &VisitHousePanel::skin);
});

constexpr const char* kRun = "Run_NoSword";
constexpr const char* kLose = "Lose";
constexpr const char* kMove = "Move_noWeapon";
constexpr const char* kIdle = "Idle_noWeapon";
constexpr int kSkins = 16;

Zeph::EventDispatcher& Events() { return *Zeph::EventDispatcher::Instance(); }

void Play(engine::SkeletonHost* host, const std::string& name, bool loop) {
  if (host) Helper::AnimationHelper::PlayAnimation(&host->animationState(), 0, name, loop);
}
// Does nothing until the skeleton is built, so Initialize has to come before it. The slots return
// to the setup pose so that no attachment of the previous skin remains.
void Skin(engine::SkeletonHost* host, const std::string& name) {
  if (!host || !host->valid()) return;
  host->skeleton().SetSkin(name);
  host->skeleton().SetSlotsToSetupPose();
}
// Range leaves out its upper bound for whole numbers, hence the + 1: the result runs from Skin1 to
// Skin16.
std::string RandomSkin() { return "Skin" + std::to_string(engine::Rand().Range(1, kSkins + 1)); }
void Scale(engine::SceneObject* o, float s) {
  if (o) o->transform().set_localScale({s, s, s});
}
void Scale(RippleButton* b, float s) {
  if (b) b->transform().set_localScale({s, s, s});
}
}  // namespace

// ---------------------------------------------------------------- CharactersMyHouse

float CharactersMyHouse::MinX() const {
  engine::SceneObject* o = posMin.get();
  return o ? o->transform().localPosition().x : 0;
}

// The marker's local x is used as a target for figures under content, so both need to be measured
// in the same space. A missing marker counts as 0.
float CharactersMyHouse::MaxX() const {
  engine::SceneObject* o = posMax.get();
  return o ? o->transform().localPosition().x : 0;
}

void CharactersMyHouse::OnEnable() {
  // Added on each enable and cleared on each disable, so showing the house again does not make one
  // event spawn two visitors.
  subs_.Add<EventKey::VisitHouse>(this, &CharactersMyHouse::SpawnVisitor);
  subs_.Add<EventKey::LoseThiefBounty>(this, &CharactersMyHouse::MoveThief);
  // The tutorial figure comes first, and only its tap clears FirstTimeCharTut. The next enable
  // brings the tutorial thief once, and from then on each enable counts towards a walking thief.
  if (!SaverData::FirstTimeCharTut()) {
    if (SaverData::FirstTimeHasThief()) {
      SpawnThiefTut();
      // Drawn before CheckHasThief, which compares its count with this number.
      RandomTimeHasThief();
      SaverData::set_FirstTimeHasThief(false);
    }
    CheckHasThief();
  } else if (!charTutsGO.get()) {
    charTutsGO = Place(charTut, TutorialPos);
    SortingLayer();
  }
  MoveThief();
  ActiveCharTut(true);
}

void CharactersMyHouse::OnDisable() { subs_.Clear(); }

// Builds a figure under content at a local position. Returns null when the template is empty,
// content is missing or building fails; only the last is logged, so callers have to check.
engine::SceneObject* CharactersMyHouse::Place(const engine::TemplateRef& base, engine::Vec3 localPos) {
  engine::Transform* parent = content.get();
  if (base.empty() || !parent) return nullptr;
  engine::SceneObject* o = base.Instantiate(parent);
  if (!o) {
    engine::Log::Error("[MyHouse] cannot build the figure " + base.path);
    return nullptr;
  }
  o->transform().set_localPosition(localPos);
  return o;
}

void CharactersMyHouse::SpawnCharacters() {
  engine::Transform* parent = content.get();
  if (!parent) return;
  // Gives 3 to 6 figures.
  int count = engine::Rand().Range(3, 7);
  engine::Vec3 minPos = posMin.get() ? posMin->transform().localPosition() : engine::Vec3{};
  engine::Vec3 maxPos = posMax.get() ? posMax->transform().localPosition() : engine::Vec3{};
  for (int i = 0; i < count; ++i) {
    float u = engine::Rand().Range(0.0f, size.x);
    float v = engine::Rand().Range(0.0f, size.y);
    // Centres the random spot on content: with size.x = 10, a draw of 2 becomes -3.
    engine::SceneObject* o = Place(charBase, {u - size.x / 2, v - size.y / 2, 0});
    // The remaining figures use the same template, so one failure ends the loop instead of logging
    // the same error again.
    if (!o) break;
    if (auto* walker = o->GetComponent<CharacterMoveMyHouse>()) {
      // The walker takes its turning points from here and needs them before its first move, which
      // it makes in Start.
      walker->minPos = minPos;
      walker->maxPos = maxPos;
    }
    o->set_name(std::to_string(o->transform().GetSiblingIndex()));
  }
  SortingLayer();
}

// Sorts the children so that a higher y comes first, then numbers the skeletons in that order,
// which draws lower figures in front. For y values 1, 3, 2 a pass gives 3, 1, 2 and then 3, 2, 1.
// Call it after a figure has been positioned, as it reads positions only at that moment.
void CharactersMyHouse::SortingLayer() {
  engine::Transform* parent = content.get();
  if (!parent) return;
  int n = parent->childCount();
  for (int pass = 0; pass < n; ++pass)
    for (int j = 0; j + 1 < n; ++j) {
      // Both children are fetched anew at each step, because SetSiblingIndex shifts the order
      // during the pass.
      engine::Transform* a = parent->GetChild(j);
      engine::Transform* b = parent->GetChild(j + 1);
      if (a->position().y < b->position().y) b->SetSiblingIndex(j);
    }
  int order = 0;
  for (engine::SkeletonAnimation* figure : parent->gameObject().GetComponentsInChildren<engine::SkeletonAnimation>())
    figure->sortingOrder = order++;
}

void CharactersMyHouse::SpawnThiefTut() {
  // Destroyed at once, so the old figure is no longer among the children when SortingLayer runs.
  if (engine::SceneObject* tut = charTutsGO.get()) engine::DestroyImmediate(tut);
  // The tutorial thief takes the tutorial figure's place, apart from the walking thief.
  charTutsGO = Place(thiefTut, TutorialPos);
  SortingLayer();
}

// Gives 3 or 4, the number of showings until the next thief.
void CharactersMyHouse::RandomTimeHasThief() { SaverData::set_TimeHasThiefConstant(engine::Rand().Range(3, 5)); }

// With a drawn number of 3 and a count of 0, two showings only raise the count; the third spawns
// the thief, draws a new number and starts again from 0.
void CharactersMyHouse::CheckHasThief() {
  SaverData::set_CountTimeHasThief(SaverData::CountTimeHasThief() + 1);
  if (SaverData::CountTimeHasThief() < SaverData::TimeHasThiefConstant()) return;
  SpawnThief();
  RandomTimeHasThief();
  SaverData::set_CountTimeHasThief(0);
}

void CharactersMyHouse::SpawnThief() {
  engine::SceneObject* thief = thiefGO.get();
  // A thief that is still there is reused and sent back to the start; a new one is built only when
  // the last is gone.
  if (!thief) {
    thief = Place(thiefBase, {});
    if (!thief) return;
    thiefGO = thief;
  }
  if (engine::SceneObject* start = posMin.get()) thief->transform().set_position(start->transform().position());
  // Passing true keeps the world position just set while the parent is assigned.
  thief->transform().SetParent(content.get(), true);
  SortingLayer();
  MoveThief();
}

// Starts the walk, and also resumes it when the popup is declined, since it answers
// LoseThiefBounty too. The tween is speed-based, so the thief keeps his pace over whatever
// distance is left.
void CharactersMyHouse::MoveThief() {
  engine::SceneObject* thief = thiefGO.get();
  if (!thief) return;
  tweenMoveThief.Kill();
  tweenMoveThief = engine::Tween::LocalMoveX(&thief->transform(), MaxX(), ThiefSpeed)
                       .SetSpeedBased()
                       .SetEase(engine::Ease::Linear);
  // The thief gets the tween as well, so that a tap on him can stop it.
  if (auto* t = thief->GetComponent<ThiefMyHouse>()) t->TweenMove() = tweenMoveThief;
}

void CharactersMyHouse::ActiveCharTut(bool isActive) {
  if (engine::SceneObject* tut = charTutsGO.get()) tut->SetActive(isActive);
  if (engine::SceneObject* thief = thiefGO.get()) thief->SetActive(isActive);
}

void CharactersMyHouse::SpawnVisitor(const EventKey::VisitHouse& data) {
  // Only one visitor walks at a time: the old one and its tween go before the new one is placed.
  if (engine::SceneObject* old = visitorGO.get()) engine::DestroyImmediate(old);
  visitorWalk_.Kill();
  engine::SceneObject* v = Place(visitorBase, {});
  if (!v) return;
  visitorGO = v;
  auto* anim = v->GetComponentInChildren<engine::SkeletonAnimation>();
  // Gives null when the panel's skeleton is gone or is no SkeletonHost; the visitor then keeps the
  // skeleton data of its template.
  auto* from = dynamic_cast<engine::SkeletonHost*>(data.visitorSkeleton.get());
  if (anim) {
    if (from) anim->skeletonDataAsset = from->skeletonDataAsset;
    // The forced rebuild has to follow the asset change and precede the skin, which needs a valid
    // skeleton. Update(0) then poses the figure before it is first drawn.
    anim->Initialize(true);
    Skin(anim, data.skinName);
    Play(anim, kMove, true);
    anim->Update(0);
  }
  if (engine::SceneObject* start = posMin.get()) v->transform().set_position(start->transform().position());
  SortingLayer();
  engine::Ref<engine::SceneObject> walker(v);
  visitorWalk_ = engine::Tween::LocalMoveX(&v->transform(), MaxX(), VisitorSpeed)
                     .SetSpeedBased()
                     .SetEase(engine::Ease::Linear)
                     .OnComplete([walker] {
                       if (engine::SceneObject* o = walker.get()) engine::Destroy(o);
                     });
}

// ---------------------------------------------------------------- CharacterMoveMyHouse

void CharacterMoveMyHouse::Awake() { speedMove = engine::Rand().Range(1, 2); }

void CharacterMoveMyHouse::ApplySkin() { Skin(anim.get(), skinName); }

void CharacterMoveMyHouse::Start() {
  Skin(anim.get(), RandomSkin());
  int k = engine::Rand().Range(0, 10);
  // An even draw from 0 to 9 walks right, an odd one left, so both are equally likely. The half
  // turn about y makes the figure face left.
  isRight = k % 2 == 0;
  transform().set_localEulerAngles({0, isRight ? 0.0f : 180.0f, 0});
  MoveRandom();
  // Set last, because MoveRandom draws the skin only while this is false; later calls keep that
  // skin.
  isStarted = true;
}

void CharacterMoveMyHouse::OnEnable() {
  // The first enable comes before Start, which makes the first move itself.
  if (!isStarted) return;
  Play(anim.get(), kRun, true);
  ApplySkin();
  MoveRandom();
}

// Stops the walk and any pending recovery from a tap. OnEnable starts the walk again, and
// MoveRandom clears isDie, so a figure hidden while down comes back on its feet.
void CharacterMoveMyHouse::OnDisable() {
  t.Kill();
  t1.Kill();
}

// Walks to the edge on the figure's own side, jumps to the opposite edge and starts again, so the
// direction never changes. Between -5 and 5 at speed 1, a figure starting at 2 needs 3 seconds for
// the first stretch and 10 for each full crossing.
void CharacterMoveMyHouse::MoveRandom() {
  isDie = false;
  if (!isStarted) {
    skinName = RandomSkin();
    ApplySkin();
  }
  t.Kill();
  engine::Ref<CharacterMoveMyHouse> self(this);
  t = engine::Tween::LocalMoveX(&transform(), isRight ? maxPos.x : minPos.x, static_cast<float>(speedMove))
          .SetSpeedBased()
          .SetEase(engine::Ease::Linear)
          .OnComplete([self] {
            CharacterMoveMyHouse* c = self.get();
            if (!c) return;
            engine::Vec3 p = c->transform().localPosition();
            p.x = c->isRight ? c->minPos.x : c->maxPos.x;
            c->transform().set_localPosition(p);
            c->MoveRandom();
          });
}

// isDie blocks further taps until MoveRandom clears it after PauseTime, so one fall pays one
// bounty, and the same figure can pay again once it runs.
void CharacterMoveMyHouse::OnMouseDown() {
  if (isDie) return;
  t.Kill();
  isDie = true;
  EventKey::HouseBounty bounty;
  bounty.charPos = &transform();
  Events().Dispatch(bounty);
  Play(anim.get(), kLose, false);
  t1.Kill();
  engine::Ref<CharacterMoveMyHouse> self(this);
  t1 = engine::Tween::DelayedCall(PauseTime, [self] {
    CharacterMoveMyHouse* c = self.get();
    if (!c) return;
    Play(c->anim.get(), kRun, true);
    c->ApplySkin();
    c->MoveRandom();
  }).SetLink(this);
}

// ---------------------------------------------------------------- CharacterTutorialsTap

void CharacterTutorialsTap::OnMouseDown() {
  if (isDie) return;
  isDie = true;
  EventKey::HouseBounty bounty;
  bounty.charPos = &transform();
  Events().Dispatch(bounty);
  Play(anim.get(), kLose, false);
  // From the next enable on, CharactersMyHouse takes the thief branch instead of placing this
  // figure.
  SaverData::set_FirstTimeCharTut(false);
  // The two seconds leave time for the fall to be seen; isDie stays set until then.
  engine::Destroy(&gameObject(), 2.0f);
}

// ---------------------------------------------------------------- ThiefMyHouse

void ThiefMyHouse::Start() {
  subs_.Add<EventKey::CompleteAdsThief>(this, &ThiefMyHouse::ThiefBounty);
  subs_.Add<EventKey::LoseThiefBounty>(this, &ThiefMyHouse::LoseItThief);
}

void ThiefMyHouse::OnMouseDown() {
  if (isDie) return;
  tapped_ = this;
  // The thief stops only if a video is ready. Otherwise he walks on and can be tapped again,
  // though the popup opens in both cases.
  if (Mediation::Instance()->HasRewardVideo()) {
    isDie = true;
    tweenMove.Kill();
  }
  UIManagerSystem::Instance()->Show<ThiefFoundPopup>(UIManagerSystem::ShowType::KeepCurrent);
}

void ThiefMyHouse::ThiefBounty() {
  // Only the thief whose popup was open is caught, and it pays once.
  if (tapped_.get() != this || paid_) return;
  paid_ = true;
  tapped_ = nullptr;
  // Needed here too, since a thief tapped while no video was ready is still walking.
  tweenMove.Kill();
  if (engine::SkeletonAnimation* a = anim.get()) {
    Play(a, kLose, false);
    a->Update(0);
  }
  EventKey::ThiefBounty bounty;
  bounty.charPos = &transform();
  Events().Dispatch(bounty);
  engine::Destroy(&gameObject(), CaughtTime);
}

// The tutorial thief leaves for good when declined. A walking thief becomes tappable again, and
// CharactersMyHouse::MoveThief answers the same event to set him moving.
void ThiefMyHouse::LoseItThief() {
  if (tapped_.get() != this) return;
  tapped_ = nullptr;
  if (isThiefTuts) {
    engine::Destroy(&gameObject());
    return;
  }
  isDie = false;
}

// ---------------------------------------------------------------- ThiefFoundPopup

void ThiefFoundPopup::Start() {
  if (RippleButton* b = buttonGetIt.get()) b->onClick.AddListener(this, &ThiefFoundPopup::ButtonGetIt);
  if (RippleButton* b = buttonClose.get()) b->onClick.AddListener(this, &ThiefFoundPopup::ButtonClose);
}

void ThiefFoundPopup::ButtonGetIt() {
  engine::Ref<ThiefFoundPopup> self(this);
  Mediation::Instance()->ShowReward("Thief", [self] {
    if (ThiefFoundPopup* p = self.get()) p->Hide({});
    // Sent even if the popup is gone by now, so a watched video still pays the bounty.
    Events().Dispatch(EventKey::CompleteAdsThief{});
  });
}

void ThiefFoundPopup::ButtonClose() {
  Events().Dispatch(EventKey::LoseThiefBounty{});
  Hide({});
}

// ---------------------------------------------------------------- VisitHousePanel

void VisitHousePanel::Awake() {
  if (RippleButton* b = buttonNothanks.get()) b->onClick.AddListener(this, &VisitHousePanel::ButtonNothanks);
  if (RippleButton* b = buttonAccept.get()) b->onClick.AddListener(this, &VisitHousePanel::WatchToGet);
  if (engine::SceneObject* bubble = bubbleTalk.get())
    bubble_ = engine::Tween::Scale(&bubble->transform(), 1.0f, 1.0f).SetEase(engine::Ease::Linear);
  // Remembered because the accepted visit walks the visitor away; OnEnable puts him back here.
  if (engine::SkeletonGraphic* v = visitor.get()) normalPosVisitor = v->transform().localPosition();
}

void VisitHousePanel::PlayAccept(bool on) {
  RippleButton* b = buttonAccept.get();
  engine::ClipAnimation* clip = b ? b->GetComponent<engine::ClipAnimation>() : nullptr;
  if (!clip) return;
  if (on)
    clip->Play();
  else
    clip->Stop();
}

// Undoes what an accepted visit changed: the reward guard, the scales set to zero and the
// visitor's position.
void VisitHousePanel::OnEnable() {
  rewarded_ = false;
  PlayAccept(true);
  Scale(buttonAccept.get(), 1);
  Scale(buttonNothanks.get(), 1);
  Scale(bubbleTalk.get(), 1);
  Scale(corvin.get(), 0.3f);
  engine::SkeletonGraphic* v = visitor.get();
  if (!v) return;
  v->transform().set_localPosition(normalPosVisitor);
  v->Initialize(true);
  // Alternates between showings: Skin1 is followed by Skin2, and any other value by Skin1.
  skin = skin == "Skin1" ? "Skin2" : "Skin1";
  Skin(v, skin);
  Play(v, kIdle, true);
}

void VisitHousePanel::OnDisable() {
  bubble_.Kill();
  walk_.Kill();
}

void VisitHousePanel::WatchToGet() {
  engine::Ref<VisitHousePanel> self(this);
  Mediation::Instance()->ShowReward("VisitHouse", [self] {
    VisitHousePanel* p = self.get();
    if (!p || p->rewarded_) return;  // one visitor, one reward per showing
    p->rewarded_ = true;
    if (engine::SceneObject* bubble = p->bubbleTalk.get())
      p->bubble_ = engine::Tween::Scale(&bubble->transform(), 0.0f, 1.0f).SetEase(engine::Ease::Linear);
    SaverData::set_Coin(SaverData::Coin() + Reward);
    p->PlayAccept(false);
    // The controls are scaled to zero, not switched off, and OnEnable scales them back.
    Scale(p->buttonAccept.get(), 0);
    Scale(p->buttonNothanks.get(), 0);
    Scale(p->corvin.get(), 0);
    engine::SkeletonGraphic* v = p->visitor.get();
    if (!v) return;
    Play(v, kMove, true);
    // Without an end point the visitor walks on the spot for WalkTime, so the closing steps below
    // still run.
    engine::Vec3 end = p->endPoint.get() ? p->endPoint->localPosition() : v->transform().localPosition();
    p->walk_ = engine::Tween::LocalMove(&v->transform(), end, WalkTime).SetEase(engine::Ease::Linear).OnComplete([self] {
      VisitHousePanel* q = self.get();
      if (!q) return;
      // Skeleton and skin are taken before Hide, so the event describes this visitor whatever
      // closing does to the panel.
      engine::Ref<engine::Component> skeleton(q->visitor.get());
      std::string skinName = q->skin;
      q->Hide({});
      // The house is shown before VisitHouse goes out, because CharactersMyHouse listens for it
      // only while enabled.
      UIManagerSystem::Instance()->ShowByName(MetaPanelNames::MyHousePanel, {}, UIManagerSystem::ShowType::KeepCurrent);
      Tracking::Instance()->ButtonPressed(ScreenID::visitmyhouse_screen, ButtonID::get_it_btn);
      EventKey::VisitHouse visit;
      visit.visitorSkeleton = skeleton;
      visit.skinName = skinName;
      Events().Dispatch(visit);
    });
  });
}

void VisitHousePanel::ButtonNothanks() {
  Hide({});
  UIManagerSystem::Instance()->ShowByName(MetaPanelNames::HomePanel, {}, UIManagerSystem::ShowType::KeepCurrent);
  // HomeBackground answers TurnOff by showing the backdrop again, and CarHome by allowing the
  // horn.
  Events().Dispatch(EventKey::TurnOff{});
  Tracking::Instance()->ButtonPressed(ScreenID::visitmyhouse_screen, ButtonID::lose_it_btn);
}

void VisitHousePanel::CheckVideoToActive() {
  PlayAccept(Mediation::Instance()->HasRewardVideo() || Zeph::Networks::IsInternetAvaiable());
}
