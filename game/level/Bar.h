// One bar of a pin or a slider: a tiled sprite laid out along its height, the main
// collider that bodies rest on, an optional collider that holds back gas, and the
// block collider (child "ForBlockBar" on the layer "ForBarCollision") that the pins'
// blocked test finds.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"

class Bar : public engine::Component {
 public:
  static constexpr const char* kBlockName = "ForBlockBar";

  engine::Ref<engine::SpriteRenderer> sprRenderer;
  engine::Ref<engine::BoxCollider2D> boxCollision;
  engine::Ref<engine::BoxCollider2D> barBlockGas;
  engine::Ref<engine::BoxCollider2D> forCollision;
  float sizeBefore = 0;

  // x of `sizeBar` is the length, y the thickness. The main collider takes the profile of
  // the bar's world angle; `isThick` always takes the thin one.
  void UpdateSize(engine::Vec2 sizeBar, bool isThick);
  // Makes the block collider on a new child "ForBlockBar".
  void FindBar();
  // A near-vertical bar thickens while its slider moves, so it does not pass through what
  // it pushes, and gets its height back when the move ends.
  void IncreaseSize();
  void DecreaseSize();
  void DeactiveBlock();

  // The bar's world rotation about z, in [0, 360).
  float WorldAngle() const;
  // 60 < z < 120 or 240 < z < 300.
  static bool IsNearVertical(float z);
};
