/*
 * Builds the scenes and level text that the trap tests act on. MakeBody turns a BodySpec into an
 * object with a collider, a body unless it is Static, and a drawn child when the look names a
 * sprite. MakeHero adds Harmed to such an object, and the counters raised through the contact
 * interfaces then decide in FixedUpdate whether it still walks. MakeWall reuses MakeBody for the
 * collider but draws its own sliced sprite. Block makes no object: it returns a record for a level
 * to load.
 */
#include "tests/game/objects/TrapStandIns.h"

#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "game/level/LevelLayers.h"
#include "tests/game/level/LevelTestKit.h"

namespace traptest {

void Harmed::FixedUpdate() {
  // A walkSpeed of 0 leaves the body alone, so a standing figure keeps the velocity that physics
  // gives it. Any other value overwrites its motion along x on each fixed step.
  if (walkSpeed == 0) return;
  engine::Rigidbody2D* body = GetComponent<engine::Rigidbody2D>();
  if (!body) return;
  // Touches alone don't stop the figure. Nothing here lowers the counters, so one hit, burn, blast
  // or clamp stops it for good.
  float speed = dead() || clamps > 0 ? 0 : walkSpeed;
  if (body->bodyType() == engine::RigidbodyType2D::Dynamic) {
    // Keeping y lets gravity go on working, while a stopped figure has its sideways speed forced
    // to 0.
    body->set_velocity({speed, body->velocity().y});
  } else {
    // Other body types are moved by distance: a speed of 2 with a step of 0.02 s gives 0.04 units.
    body->MovePosition(body->position() + engine::Vec2(speed * engine::Time::fixedDeltaTime(), 0));
  }
}

void GasStandIn::AddForce(engine::Vec2 direction, float force) {
  // Recorded before the body is looked up, so a gas without one still counts its pushes. The
  // direction is not normalised: (0, 2) with force 3 is stored as (0, 6).
  pushes.push_back(direction * force);
  if (engine::Rigidbody2D* body = GetComponent<engine::Rigidbody2D>())
    body->set_velocity(body->velocity() + direction * force);
}

Look HeroLook() { return {"Hero", 0.45f, {0, -0.4f}}; }
Look GoblinLook() { return {"Goblin", 0.5f, {0, -0.4f}}; }
Look GoldLook() { return {"GoldPile", 0.35f, {0, -0.2f}}; }
Look GasLook() { return {"WhiteCircle", 0.42f, {}, {0.56f, 0.82f, 0.31f, 0.55f}}; }
Look StoneLook(engine::Vec2 size) { return {"WhiteCircle", size.x, {}, {0.42f, 0.42f, 0.42f, 1}}; }

engine::SceneObject* MakeBody(const BodySpec& spec) {
  engine::SceneObject* o = engine::SceneObject::Create(spec.name);
  o->set_tag(spec.tag);
  o->set_layer(spec.layer);
  o->transform().set_position({spec.at.x, spec.at.y, 0});
  if (spec.type != engine::RigidbodyType2D::Static) {
    auto* body = o->AddComponent<engine::Rigidbody2D>();
    body->set_bodyType(spec.type);
    body->set_gravityScale(spec.gravity);
    body->set_freezeRotation(true);
  }
  // A circle takes size.x as its diameter and ignores size.y, so 0.4 gives a radius of 0.2.
  if (spec.circle) o->AddComponent<engine::CircleCollider2D>()->set_radius(spec.size.x / 2);
  else o->AddComponent<engine::BoxCollider2D>()->set_size(spec.size);
  if (spec.look.sprite) {
    engine::SceneObject* look = engine::SceneObject::Create("Look", &o->transform());
    look->transform().set_localPosition({spec.look.offset.x, spec.look.offset.y, 0});
    look->transform().set_localScale({spec.look.scale, spec.look.scaleY > 0 ? spec.look.scaleY : spec.look.scale, 1});
    auto* r = look->AddComponent<engine::SpriteRenderer>();
    r->sprite = engine::Sprite::Find(spec.look.sprite);
    r->color = spec.look.tint;
    r->sortingOrder = spec.look.order;
  }
  return o;
}

Harmed* MakeHero(engine::Vec2 at, engine::RigidbodyType2D type) {
  engine::SceneObject* o = MakeBody({.name = "Hero", .tag = "Player", .layer = LevelLayers::Character, .at = at,
                                     .type = type, .size = {0.4f, 0.8f}, .look = HeroLook()});
  return o->AddComponent<Harmed>();
}

engine::SceneObject* MakeWall(engine::Vec2 centre, engine::Vec2 size) {
  engine::SceneObject* o =
      MakeBody({.name = "Wall", .at = centre, .type = engine::RigidbodyType2D::Static, .size = size});
  engine::SceneObject* look = engine::SceneObject::Create("Look", &o->transform());
  auto* r = look->AddComponent<engine::SpriteRenderer>();
  r->sprite = engine::Sprite::Find("WhiteSquare");
  // Sliced mode lets `size` set the drawn area, so the child needs no scaling to match the
  // collider.
  r->drawMode = engine::SpriteDrawMode::Sliced;
  r->size = size;
  r->color = {0.55f, 0.51f, 0.47f, 1};
  r->sortingOrder = 2;
  return o;
}

void Shot(const std::string& name) {
  // Rendering comes before the folder check, so the scene is drawn even when no picture is wanted.
  engine::RenderSystem::Get().RenderNow();
  const char* dir = std::getenv("PINWORKS_SHOT_DIR");
  if (!dir) return;
  if (!engine::RenderSystem::Get().WritePng(std::string(dir) + "/" + name + ".png"))
    engine::Log::Error("could not write the screenshot " + name);
}

std::string Block(float x, float y, float w, float h) {
  auto f = [](float v) { return JsonNode::FormatFloat(v); };
  // The corners are relative to (x, y) and run clockwise from the top right. A 4 by 1 block gives
  // (2, 0.5), (2, -0.5), (-2, -0.5), (-2, 0.5).
  return leveltest::Record("WallNonShadow", x, y,
                           {{"elementCount", "4"}, {"pathPosX0", f(w / 2)}, {"pathPosY0", f(h / 2)},
                            {"pathPosX1", f(w / 2)}, {"pathPosY1", f(-h / 2)}, {"pathPosX2", f(-w / 2)},
                            {"pathPosY2", f(-h / 2)}, {"pathPosX3", f(-w / 2)}, {"pathPosY3", f(h / 2)},
                            {"spriteX", f(w)}, {"spriteY", f(h)}});
}

}  // namespace traptest
