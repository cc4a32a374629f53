/*
 * Strikes what enters the spikes and keeps their boxes in step with the sprite. LoadData restores
 * the sprite's size first, and UpdateSizeBox then derives sizeX and both boxes from it. The
 * gravity methods do nothing to the physics when rb2d is null.
 */
#include "game/objects/Spike.h"

#include "engine/core/Registry.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/level/ContactInterfaces.h"

void Spike::OnTriggerEnter2D(engine::Collider2D& other) {
  if (!other.attachedRigidbody()) return;
  // The body is only a condition here; the lookup itself starts from the collider that entered.
  if (IHit* hit = Contact::Find<IHit>(&other)) hit->OnHit();
}

void Spike::SetGravityScale(float gravity) {
  if (engine::Rigidbody2D* body = rb2d.get()) body->set_gravityScale(gravity);
}

void Spike::SetDefaultGravityScale() {
  if (engine::Rigidbody2D* body = rb2d.get()) {
    body->set_gravityScale(1);
    // Gravity moves only a dynamic body, so the scale alone would not make the row fall.
    body->set_bodyType(engine::RigidbodyType2D::Dynamic);
  }
  ActiveObject();
}

void Spike::UpdateSizeBox() {
  engine::SpriteRenderer* sprite = sprRenderer.get();
  if (!sprite) return;
  sizeX = sprite->size.x;
  if (engine::BoxCollider2D* box = boxCollider.get()) box->set_size({sizeX, sprite->size.y});
  // The second box keeps its height: a 4 by 1 sprite turns a 2 by 0.2 box into 4 by 0.2.
  if (engine::BoxCollider2D* sub = subBox.get()) sub->set_size({sizeX, sub->size().y});
}

JsonNode Spike::SaveData() {
  JsonNode r = ObjectInGame::SaveData();
  engine::Vec2 size = sprRenderer ? sprRenderer->size : engine::Vec2{};
  r.Set("sizeX", JsonNode::FormatFloat(size.x));
  r.Set("sizeY", JsonNode::FormatFloat(size.y));
  return r;
}

void Spike::LoadData(const std::string& data) {
  ObjectInGame::LoadData(data);
  JsonNode r = ParseRecord(data);
  if (!r.IsObject()) return;
  if (engine::SpriteRenderer* sprite = sprRenderer.get()) sprite->size = {r["sizeX"].AsFloat(), r["sizeY"].AsFloat()};
  UpdateSizeBox();
}

static engine::ComponentType<Spike> kSpike("Spike", [](auto& f) {
  f.template Base<ObjectInGame>();
  f("sizeX", &Spike::sizeX);
  f("boxCollider", &Spike::boxCollider);
  f("subBox", &Spike::subBox);
  f("sprRenderer", &Spike::sprRenderer);
});
