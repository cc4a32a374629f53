/*
 * Level objects that act on contact and fire through interfaces. A trigger contact makes the sword
 * offer itself to a taker, strike while falling, or pass on a touch; OnBurn switches the sword
 * off, and gives wood a pooled flame and a delayed end. The decoration and the tutorial text add
 * their keys to the record started by ObjectInGame::SaveData and read the same keys back after the
 * base has loaded. The static objects at the end register each class under its name.
 */
#include "game/objects/SmallObjects.h"

#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/render/ParticleSystem.h"
#include "framework/Logs.h"
#include "framework/PoolManager.h"
#include "game/state/SaverData.h"
#include "game/state/SoundManager.h"

// ---------------------------------------------------------------- Weapon

void Weapon::OnEnable() {
  // One sprite per hero skin, skins numbered from 1; other numbers keep the template's.
  int skin = SaverData::CurrentSkinHeroSelect();
  engine::SpriteRenderer* sprite = spr.get();
  // With three sprites, skins 1 to 3 use indexes 0 to 2, while skins 0 and 4 leave here. An empty
  // slot in the list also keeps the sprite already shown.
  if (!sprite || skin < 1 || skin > static_cast<int>(sprHero.size())) return;
  if (sprHero[static_cast<size_t>(skin - 1)]) sprite->sprite = sprHero[static_cast<size_t>(skin - 1)];
}

void Weapon::Reset() { spr = GetComponentInChildren<engine::SpriteRenderer>(true); }

void Weapon::OnTriggerEnter2D(engine::Collider2D& other) {
  engine::Rigidbody2D* body = other.attachedRigidbody();
  // Every lookup below starts from the body, so a collider without one is ignored.
  if (!body) return;
  // Taking comes first, even while the sword falls.
  if (IEquipable* taker = Contact::Find<IEquipable>(body)) {
    // The return after equipping keeps one contact from both arming a character and striking it.
    taker->AddPriority(attackPoint);
    taker->EquipWeapon(this);
    return;
  }
  // A falling sword ends here whether or not it found something to strike, so the plain touch
  // below is passed on only by a sword that is not moving down.
  if (IsMoveDown()) {
    if (IHit* hit = Contact::Find<IHit>(body)) hit->OnHit();
    return;
  }
  if (ICollision* touch = Contact::Find<ICollision>(body)) touch->OnCollision();
}

void Weapon::OnCollision() {
  if (!canPlaySound) return;
  if (SoundManager* sound = SoundManager::Instance())
    sound->PlayAudioClip(AudioClipDefine::SwordDrop, SoundManager::PlaySoundType::Duplicate);
  canPlaySound = false;
  // The callback holds a bare pointer to the sword, so the tween is linked to its object and must
  // not outlive it.
  engine::Tween::DelayedCall(0.1f, [this] { canPlaySound = true; }, true).SetLink(&gameObject());
}

// The object is switched off, not destroyed; if it is switched on again, OnEnable chooses the skin
// anew.
void Weapon::OnBurn() { gameObject().SetActive(false); }

// ---------------------------------------------------------------- Wood

void Wood::Start() {
  ObjectInGame::Start();
  // Registers the same template that OnBurn spawns from, so the pool knows it before the first
  // fire.
  if (!_particle.empty()) Zeph::PoolManager::Instance()->RegisterPool(Zeph::PoolTemplate(_particle), 20);
}

void Wood::OnDestroy() {
  // The pending call would destroy this object through a bare pointer, so it is cancelled when the
  // wood goes earlier by another way.
  if (tweenDestroy) tweenDestroy.Kill();
}

void Wood::OnBurn() {
  if (_particle.empty()) return;
  Zeph::PoolManager* pool = Zeph::PoolManager::Instance();
  engine::SceneObject* flame = pool->Spawn(Zeph::PoolTemplate(_particle), nullptr, transform().position(),
                                           engine::Vec3::one(), engine::Quat::identity(), true);
  if (flame) {
    if (auto* ps = flame->GetComponent<engine::ParticleSystem>()) ps->Play(true);
    // The flame is held by a Ref and linked to itself, not to the wood: the wood is destroyed at
    // about the same moment, and the flame must still get back to the pool.
    engine::Ref<engine::SceneObject> copy = flame;
    engine::Tween::DelayedCall(0.5f, [copy] {
      if (engine::SceneObject* f = copy.get()) Zeph::PoolManager::Instance()->Recycle(f);
    }, true).SetLink(flame);
  }
  // Repeated fire adds flames but does not restart the countdown. Fire at 0 and 0.3 s shows two
  // flames, and the wood still goes at 0.5 s. A second tween would also replace the handle that
  // OnDestroy kills.
  if (tweenDestroy && tweenDestroy.IsActive()) return;
  tweenDestroy = engine::Tween::DelayedCall(0.5f, [this] { engine::Destroy(&gameObject()); }, true)
                     .SetLink(&gameObject());
}

// ---------------------------------------------------------------- DecorObjectIngame

void DecorObjectIngame::EnableCollision2D() { Logs::LogError("not implemented"); }
void DecorObjectIngame::DisableCollision2D() { Logs::LogError("not implemented"); }

JsonNode DecorObjectIngame::SaveData() {
  JsonNode r = ObjectInGame::SaveData();
  auto* sprite = GetComponent<engine::SpriteRenderer>();
  // Both keys are written even without a sprite, as 0, so the record keeps one shape.
  r.Set("sortingLayer", JsonNode::FormatInt(sprite ? sprite->sortingLayerID : 0));
  r.Set("orderInLayer", JsonNode::FormatInt(sprite ? sprite->sortingOrder : 0));
  return r;
}

void DecorObjectIngame::LoadData(const std::string& data) {
  ObjectInGame::LoadData(data);
  JsonNode r = ParseRecord(data);
  // A record that is not an object leaves the sprite's drawing order as the template set it.
  if (!r.IsObject()) return;
  auto* sprite = GetComponent<engine::SpriteRenderer>();
  if (!sprite) return;
  sprite->sortingLayerID = r["sortingLayer"].AsInt();
  sprite->sortingOrder = r["orderInLayer"].AsInt();
}

// ---------------------------------------------------------------- TutObjectInGame

void TutObjectInGame::EnableCollision2D() { Logs::LogError("not implemented"); }
void TutObjectInGame::DisableCollision2D() { Logs::LogError("not implemented"); }

JsonNode TutObjectInGame::SaveData() {
  JsonNode r = ObjectInGame::SaveData();
  auto* text = GetComponent<engine::TextMesh>();
  // Without a TextMesh the record gets an empty text and zeros. The three key names must stay the
  // same in LoadData.
  r.Set("textValue", text ? text->text : std::string());
  r.Set("characterSize", JsonNode::FormatFloat(text ? text->characterSize : 0));
  r.Set("textFontSize", JsonNode::FormatInt(text ? text->fontSize : 0));
  return r;
}

void TutObjectInGame::LoadData(const std::string& data) {
  ObjectInGame::LoadData(data);
  JsonNode r = ParseRecord(data);
  if (!r.IsObject()) return;
  auto* text = GetComponent<engine::TextMesh>();
  if (!text) return;
  text->fontSize = r["textFontSize"].AsInt();
  text->characterSize = r["characterSize"].AsFloat();
  text->text = r["textValue"].Value();
}

// ---------------------------------------------------------------- registration

static engine::ComponentType<Weapon> kWeapon("Weapon", [](auto& f) {
  // The word template is needed because f is a generic lambda's parameter, so Base is a dependent
  // name.
  f.template Base<ObjectInGame>();
  f("attackPoint", &Weapon::attackPoint);
  f("sprHero", &Weapon::sprHero);
  f("spr", &Weapon::spr);
  f("canPlaySound", &Weapon::canPlaySound);
});
static engine::ComponentType<Wood> kWood("Wood", [](auto& f) {
  f.template Base<ObjectInGame>();
  f("_particle", &Wood::_particle);
});
// No fields of its own are bound: the drawing order travels through SaveData and LoadData.
static engine::ComponentType<DecorObjectIngame> kDecorObjectIngame("DecorObjectIngame",
                                                                   [](auto& f) { f.template Base<ObjectInGame>(); });
static engine::ComponentType<SpecialGift> kSpecialGift("SpecialGift", [](auto& f) { f.template Base<ObjectInGame>(); });
static engine::ComponentType<TutObjectInGame> kTutObjectInGame("TutObjectInGame",
                                                               [](auto& f) { f.template Base<ObjectInGame>(); });
