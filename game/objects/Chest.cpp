/*
 * Runs the treasures of a level: a chest, a pile of gold and a scattered heap of coins. Contacts
 * decide whether the chest strikes, is taken or is merely touched, and whether the gold is
 * collected; burning either one dispatches a Destroy event for its condition. When the
 * end-of-level event arrives, chest contents and remaining gold fly to the player it names.
 * Subscriptions and stored tweens hold a plain pointer to their component, so OnDestroy has to
 * release them.
 */
#include "game/objects/Chest.h"

#include <cmath>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/tween/Ease.h"
#include "framework/Logs.h"
#include "game/level/LevelLayers.h"
#include "game/level/LevelManager.h"
#include "game/state/SaverData.h"
#include "game/state/SoundManager.h"

namespace {

void Send(::Condition type, ::Interactive what) {
  EventKey::EffectToObject e;
  e.Type = type;
  e.Interactive = what;
  Zeph::EventDispatcher::Instance()->Dispatch(e);
}

}  // namespace

// ---------------------------------------------------------------- Chest

void Chest::OnEnable() {
  if (engine::ClipAnimation* a = GetComponent<engine::ClipAnimation>()) a->set_enabled(false);
  isOpen = false;
  int level = SaverData::Level();
  // listLevel, listSprite and listPos are parallel: if the current level stands at index 1, the
  // furniture takes sprite 1 and position 1. A shorter sprite or position list leaves that
  // property unchanged, and if a level is listed twice the later entry wins.
  for (size_t i = 0; i < listLevel.size(); ++i) {
    if (listLevel[i] != level) continue;
    engine::SpriteRenderer* piece = furniture.get();
    if (!piece) break;
    if (i < listSprite.size()) piece->sprite = listSprite[i];
    piece->gameObject().SetActive(true);
    if (i < listPos.size()) piece->transform().set_localPosition(listPos[i]);
    if (engine::SceneObject* d = dinamond.get()) d->SetActive(false);
    if (i == 2) piece->sortingOrder = 1;
  }
}

void Chest::Start() {
  ObjectInGame::Start();
  // Remembered so that OnTriggerExit2D can put the chest back after it has been attached to
  // something else.
  oldParent = transform().parent();
  subs_.Add<EventKey::EffectEndGame>(this, &Chest::OnEffectEndGame);
}

void Chest::OnDestroy() {
  subs_.Clear();
  if (t) t.Kill();
  if (move_) move_.Kill();
}

// True when the chest moves at 0.1 or faster within 30 degrees of straight down. Velocity (1, -3)
// gives about -72, wrapped to 288, and counts; (2, -2) gives 315 and does not.
bool Chest::IsDown() const {
  engine::Rigidbody2D* body = rb2d.get();
  if (!body) return false;
  engine::Vec2 v = body->velocity();
  if (v.magnitude() < 0.1f) return false;
  float deg = std::atan2(v.y, v.x) * 180.0f / 3.14159265358979f;
  if (deg < 0) deg += 360;
  return deg > 240 && deg < 300;
}

void Chest::OnCollisionEnter2D(const engine::Collision2D& collision) {
  engine::Rigidbody2D* other = collision.rigidbody.get();
  if (isBroken || !other) return;
  engine::SceneObject& what = other->gameObject();
  // Falling onto the hero is not a blow: the hero takes the chest instead.
  if (IsDown() && !what.CompareTag("Player") && IsMoveDown()) {
    if (IHit* hit = Contact::Find<IHit>(other)) hit->OnHit();
    if (SoundManager* sound = SoundManager::Instance())
      sound->PlayAudioClip(AudioClipDefine::MetalImpact, SoundManager::PlaySoundType::Override);
    // A blow ends the handling here, so whatever was struck is not offered the chest in the same
    // contact.
    return;
  }
  // Taking comes before plain touching: OnCollision is called only on a body that offers no
  // IEquipable.
  if (IEquipable* taker = Contact::Find<IEquipable>(other)) {
    taker->EquipChest(this);
    return;
  }
  if (ICollision* touch = Contact::Find<ICollision>(other)) touch->OnCollision();
}

void Chest::OnTriggerExit2D(engine::Collider2D& other) {
  if (transform().parent() == &other.transform()) transform().SetParent(oldParent.get(), true);
}

void Chest::OpenChest() {
  // From here on OnBurn returns at once, so fire cannot break an opened chest.
  isOpen = true;
  if (engine::ClipAnimation* a = GetComponent<engine::ClipAnimation>()) a->set_enabled(true);
  engine::Log::Info("Open Chest");
  if (engine::SceneObject* mask = maskBurn.get()) mask->transform().set_localScale({0, 0, 0});
  if (engine::ClipAnimation* a = anim.get()) a->Play("OpenChestDinamond");
  if (engine::Rigidbody2D* body = rb2d.get())
    body->set_constraints(engine::RigidbodyConstraints2D::FreezePositionX);
  gameObject().set_layer(LevelLayers::Character);
  transform().set_rotation(engine::Quat::identity());
}

void Chest::OnBurn() {
  if (isOpen) return;
  engine::Log::Info("Chest Was Burn => Game Lose!");
  if (engine::SceneObject* mask = maskBurn.get()) mask->SetActive(true);
  BrokenChest();
}

void Chest::BrokenChest() {
  if (isBroken) return;
  // Set before the event goes out, so a listener that calls back in here cannot send it twice.
  // OnEnable does not reset it.
  isBroken = true;
  engine::Log::Info("Broken Chest");
  gameObject().set_layer(LevelLayers::Default);
  Send(::Condition::Chest, ::Interactive::Destroy);
}

void Chest::OnEffectEndGame(const EventKey::EffectEndGame& e) {
  engine::Vec3 small{0.5f, 0.5f, 0.3f};
  if (engine::SceneObject* d = dinamond.get())
    engine::Tween::Scale(&d->transform(), small, 0.5f).SetSpeedBased().SetEase(engine::Ease::Linear);
  if (engine::SpriteRenderer* piece = furniture.get())
    engine::Tween::Scale(&piece->transform(), small, 0.5f).SetSpeedBased().SetEase(engine::Ease::Linear);
  engine::Ref<engine::SceneObject> player = e.player;
  arrived_ = false;
  // The tweened value is ignored; the tween serves as a half-second ticker that calls HomeDiamond
  // on each update.
  t = engine::Tween::Value(1.0f, 0.0f, 0.5f, [this, player](float) { HomeDiamond(player); })
          .SetLink(&gameObject());
}

void Chest::HomeDiamond(engine::Ref<engine::SceneObject> player) {
  engine::SceneObject* d = dinamond.get();
  engine::SceneObject* p = player.get();
  if (!d || !p) return;
  // Each update aims afresh at where the hero is now; only the newest flight runs.
  if (move_) move_.Kill();
  // Speed-based, so 5 is units per second. A diamond 5 units from a hero standing still needs 1 s,
  // longer than the ticker runs, and the last flight started then finishes on its own.
  move_ = engine::Tween::Move(&d->transform(), p->transform().position() + engine::Vec3{0, 0.75f, 0}, 5)
              .SetSpeedBased()
              .SetEase(engine::Ease::Linear)
              .OnComplete([this] { DiamondArrived(); });
}

void Chest::DiamondArrived() {
  // Stopping the ticker first keeps it from launching another flight; arrived_ then lets the
  // hiding be scheduled only once.
  if (t) t.Kill();
  if (arrived_) return;
  arrived_ = true;
  engine::Tween::DelayedCall(0.3f, [this] {
    if (engine::SceneObject* d = dinamond.get()) d->SetActive(false);
    if (engine::SpriteRenderer* piece = furniture.get()) piece->gameObject().SetActive(false);
  }).SetLink(&gameObject());
}

// ---------------------------------------------------------------- ObjectPileOfGold

void ObjectPileOfGold::Start() {
  if (engine::SceneObject* p = particle.get()) {
    // Shows the particles on roughly half of the piles.
    if (engine::Rand().Range(0.0f, 10.0f) < 5) p->SetActive(true);
  }
  subs_.Add<EventKey::EffectEndGame>(this, &ObjectPileOfGold::OnEffectEndGame);
}

void ObjectPileOfGold::OnDestroy() {
  subs_.Clear();
  if (t) t.Kill();
}

void ObjectPileOfGold::OnCollisionEnter2D(const engine::Collision2D& collision) { Touch(collision); }

// A refused pile asks again while the taker keeps touching it: a taker pressed against
// it when its fight ends never begins a new touch.
void ObjectPileOfGold::OnCollisionStay2D(const engine::Collision2D& collision) {
  // Without the refused_ test, every physics step of a lasting contact would ask the taker again.
  if (refused_) Touch(collision);
}

void ObjectPileOfGold::Touch(const engine::Collision2D& collision) {
  engine::Rigidbody2D* other = collision.rigidbody.get();
  if (!other || other->gameObject().CompareTag("Stone")) return;
  IEquipable* taker = Contact::Find<IEquipable>(other);
  if (!taker) return;
  // Gold reached after the level is decided just goes.
  bool finished = LevelManager::Initialized() && LevelManager::Instance()->HasFinish();
  // A taker that cannot take it now (fighting, dying, already done) leaves it lying:
  // hidden, the level's goal would be gone with no outcome.
  refused_ = !finished && !taker->CanEquipGold();
  if (refused_) return;
  // Hidden before EquipGold, so an end-of-level event raised during that call finds the pile
  // inactive and starts no flight.
  gameObject().SetActive(false);
  if (!finished) taker->EquipGold();
}

void ObjectPileOfGold::OnBurn() {
  Send(::Condition::Coin, ::Interactive::Destroy);
  gameObject().SetActive(false);
}

void ObjectPileOfGold::OnEffectEndGame(const EventKey::EffectEndGame& e) {
  engine::SceneObject* p = e.player.get();
  if (!p || !gameObject().activeInHierarchy()) return;
  // Collider and dynamic body are switched off so that contacts and gravity do not disturb the
  // flight.
  if (auto* circle = GetComponent<engine::CircleCollider2D>()) circle->set_enabled(false);
  if (auto* body = GetComponent<engine::Rigidbody2D>()) body->set_bodyType(engine::RigidbodyType2D::Kinematic);
  float delay = engine::Rand().Range(0.0f, 0.6f);
  // The target is fixed here, unlike the chest's diamond, which keeps aiming afresh. With a delay
  // of up to 0.6 s and a 0.25 s flight, the last pile arrives after about 0.85 s.
  t = engine::Tween::Move(&transform(), p->transform().position() + engine::Vec3{0, 0.75f, 0}, 0.25f)
          .SetEase(engine::Ease::Linear)
          .SetDelay(delay)
          .OnComplete([this] {
            if (t) t.Kill();
            gameObject().SetActive(false);
          });
}

// ---------------------------------------------------------------- CoinPile

void CoinPile::EnableCollision2D() { Logs::LogError("not implemented"); }
void CoinPile::DisableCollision2D() { Logs::LogError("not implemented"); }

JsonNode CoinPile::SaveData() {
  JsonNode r = ObjectInGame::SaveData();
  r.Set("SizeX", JsonNode::FormatFloat(size.x));
  r.Set("SizeY", JsonNode::FormatFloat(size.y));
  r.Set("number", JsonNode::FormatInt(number));
  return r;
}

// Scatters the existing children at random on each load; their positions are not part of the
// record. If the record is not an object, the coins are neither moved nor activated.
void CoinPile::LoadData(const std::string& data) {
  ObjectInGame::LoadData(data);
  JsonNode r = ParseRecord(data);
  if (!r.IsObject()) return;
  size = {r["SizeX"].AsFloat(), r["SizeY"].AsFloat()};
  number = r["number"].AsInt();
  engine::Transform& self = transform();
  for (engine::Transform* coin : self.children()) {
    float rx = engine::Rand().Range(0.0f, size.x);
    float ry = engine::Rand().Range(0.0f, size.y);
    // Subtracting half the size centres the heap on its own origin: size (2, 1) gives x from -1 to
    // 1 and y from -0.5 to 0.5.
    coin->set_localPosition({rx - size.x / 2, ry - size.y / 2, 0});
  }
  // A separate pass, so no coin is activated before all of them have their places.
  for (engine::Transform* coin : self.children()) coin->gameObject().SetActive(true);
}

// ---------------------------------------------------------------- registration

static engine::ComponentType<Chest> kChest("Chest", [](auto& f) {
  f.template Base<ObjectInGame>();
  f("isBroken", &Chest::isBroken);
  f("isOpen", &Chest::isOpen);
  f("anim", &Chest::anim);
  f("dinamond", &Chest::dinamond);
  f("furniture", &Chest::furniture);
  f("maskBurn", &Chest::maskBurn);
  f("listLevel", &Chest::listLevel);
  f("listPos", &Chest::listPos);
  f("listSprite", &Chest::listSprite);
});

static engine::ComponentType<ObjectPileOfGold> kObjectPileOfGold("ObjectPileOfGold", [](auto& f) {
  f("particle", &ObjectPileOfGold::particle);
});

static engine::ComponentType<CoinPile> kCoinPile("CoinPile", [](auto& f) {
  f.template Base<ObjectInGame>();
  f("size", &CoinPile::size);
  f("number", &CoinPile::number);
});
