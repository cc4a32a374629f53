/*
 * Sizes a bar's sprite and colliders from one length and thickness, and changes the main
 * collider's height around a slider's move. UpdateSize does the layout and creates the block
 * collider when there is none yet. IncreaseSize and DecreaseSize are a pair: the first stores a
 * height in sizeBefore, the second puts it back.
 */
#include "game/level/Bar.h"

#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "game/level/LevelLayers.h"

namespace {

// Where the colliders start before the bar's origin, and the profile of a lying bar.
constexpr float kMainInset = 0.62f;
constexpr float kBlockInset = 0.42f;
constexpr float kThinHeight = 0.2f;
constexpr float kLyingHeight = 0.87f;
constexpr float kLyingShift = 0.335f;
constexpr float kGasHeight = 1.0f;
constexpr float kMovingHeight = 0.6f;

}  // namespace

float Bar::WorldAngle() const { return engine::Mathf::Repeat360(transform().eulerAngles().z); }

bool Bar::IsNearVertical(float z) { return (z > 60 && z < 120) || (z > 240 && z < 300); }

void Bar::UpdateSize(engine::Vec2 sizeBar, bool isThick) {
  const float L = sizeBar.x;
  const float T = sizeBar.y;
  // The sprite runs along its height, so the length goes into y here, while the colliders below
  // take it as x.
  if (engine::SpriteRenderer* s = sprRenderer.get()) s->size = {T, L};

  if (engine::BoxCollider2D* main = boxCollision.get()) {
    float z = WorldAngle();
    bool lying = z >= 300 || z <= 60;
    bool upsideDown = z >= 120 && z <= 240;
    // The tall profile reaches down from the bar in the world, whichever way it lies.
    if (isThick || !(lying || upsideDown)) {
      main->set_size({L, kThinHeight});
      main->set_offset({L / 2 - kMainInset, 0});
    } else {
      main->set_size({L, kLyingHeight});
      // With height 0.87 and shift 0.335 the collider spans 0.1 above to 0.77 below the bar's
      // axis, so its upper face matches that of the thin profile. At 180 degrees local y points
      // down in the world, hence the opposite sign.
      main->set_offset({L / 2 - kMainInset, lying ? -kLyingShift : kLyingShift});
    }
  }

  if (!forCollision) FindBar();
  if (engine::BoxCollider2D* block = forCollision.get()) {
    block->set_size({L, kThinHeight});
    block->set_offset({L / 2 - kBlockInset, 0});
  }
  if (engine::BoxCollider2D* gas = barBlockGas.get()) {
    // The main collider was resized above, so its width is already the new L.
    float mainWidth = boxCollision ? boxCollision->size().x : L;
    gas->set_size({L, kGasHeight});
    gas->set_offset({mainWidth / 2 - kBlockInset, 0});
  }
  LevelLayers::KeepBlockCollidersApart();
}

void Bar::FindBar() {
  // Each call adds another child, which is why UpdateSize calls this only while forCollision is
  // empty.
  engine::SceneObject* holder = engine::SceneObject::Create(kBlockName, &transform());
  holder->transform().set_localPosition({0, 0, 0});
  holder->transform().set_localRotation(engine::Quat::identity());
  holder->transform().set_localScale({1, 1, 1});
  holder->set_layer(LevelLayers::ForBarCollision);
  forCollision = holder->AddComponent<engine::BoxCollider2D>();
  LevelLayers::KeepBlockCollidersApart();
}

void Bar::IncreaseSize() {
  if (!IsNearVertical(WorldAngle())) return;
  engine::BoxCollider2D* main = boxCollision.get();
  engine::BoxCollider2D* block = forCollision.get();
  if (!main) return;
  // The height comes from the block collider, which this method never changes, so a second call
  // before DecreaseSize still stores 0.2 and not the widened 0.6.
  engine::Vec2 blockSize = block ? block->size() : main->size();
  sizeBefore = blockSize.y;
  main->set_size({blockSize.x, kMovingHeight});
}

void Bar::DecreaseSize() {
  // Zero means nothing has been stored yet, as for a bar that never moved while near vertical.
  if (sizeBefore <= 0) return;
  engine::BoxCollider2D* main = boxCollision.get();
  if (!main) return;
  engine::BoxCollider2D* block = forCollision.get();
  float width = block ? block->size().x : main->size().x;
  main->set_size({width, sizeBefore});
}

void Bar::DeactiveBlock() {
  if (engine::BoxCollider2D* main = boxCollision.get()) main->gameObject().SetActive(false);
}

static engine::ComponentType<Bar> kBar("Bar", [](auto& f) {
  f("sprRenderer", &Bar::sprRenderer);
  f("boxCollision", &Bar::boxCollision);
  f("barBlockGas", &Bar::barBlockGas);
  f("forCollision", &Bar::forCollision);
  f("sizeBefore", &Bar::sizeBefore);
});
