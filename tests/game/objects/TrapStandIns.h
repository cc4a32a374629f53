// Stand-ins for what the traps act on, until the characters and fluids exist: a hero that
// walks and takes every kind of harm, a goblin, a gas body the fan pulls, a burnable pile
// of gold, and a helper that makes a body of a given kind.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/level/ContactInterfaces.h"
#include "game/level/GasBody.h"

namespace traptest {

// Takes blows, touches, fire, clamps and blasts, and counts them. A struck, burnt or
// caught figure stops walking, as the hero does.
class Harmed : public engine::Component, public IHit, public ICollision, public IBurn, public IClamp,
               public IExplosion {
 public:
  int hits = 0, touches = 0, burns = 0, clamps = 0, blasts = 0;
  std::vector<engine::Vec2> blastCentres;
  float walkSpeed = 0;  // units per second along x while alive

  bool dead() const { return hits > 0 || burns > 0 || blasts > 0; }
  void OnHit() override { ++hits; }
  void OnCollision() override { ++touches; }
  void OnBurn() override { ++burns; }
  void OnClamp() override { ++clamps; }
  void OnExplosion(engine::Vec2 posBlast) override {
    ++blasts;
    blastCentres.push_back(posBlast);
  }
  void FixedUpdate() override;
};

// A gas body: remembers every push and drifts along it.
class GasStandIn : public engine::Component, public IGasBody {
 public:
  std::vector<engine::Vec2> pushes;
  void AddForce(engine::Vec2 direction, float force) override;
};

// How a stand-in looks: a sprite on a child object, scaled and moved from the body's centre.
struct Look {
  const char* sprite = nullptr;  // none: not drawn
  float scale = 1;
  engine::Vec2 offset;
  engine::Color tint = engine::Color::white();
  int order = 7;
  float scaleY = 0;  // 0: as `scale`
};

struct BodySpec {
  std::string name = "Body";
  std::string tag = "Untagged";
  int layer = 0;
  engine::Vec2 at;
  engine::RigidbodyType2D type = engine::RigidbodyType2D::Dynamic;
  engine::Vec2 size{0.4f, 0.8f};
  float gravity = 1;
  bool circle = false;
  Look look{};
};

// An object with a body (none for Static) and one box or circle collider.
engine::SceneObject* MakeBody(const BodySpec& spec);
// Stand-ins' looks.
Look HeroLook();
Look GoblinLook();
Look GoldLook();
Look GasLook();
Look StoneLook(engine::Vec2 size);
// A stand-in hero: tagged "Player", on the Character layer, standing on its feet.
Harmed* MakeHero(engine::Vec2 at, engine::RigidbodyType2D type = engine::RigidbodyType2D::Dynamic);
// Draws the scene and, when PINWORKS_SHOT_DIR names a folder, saves it there as `name`.png.
void Shot(const std::string& name);
// A floor or wall without a body.
engine::SceneObject* MakeWall(engine::Vec2 centre, engine::Vec2 size);
// A level record of a `w` by `h` wall box centred at (x, y).
std::string Block(float x, float y, float w, float h);

}  // namespace traptest
