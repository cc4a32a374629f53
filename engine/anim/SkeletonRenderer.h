// Draws a skeletal figure's posed parts in the world: each part's sprite (or a
// plain shape) placed by the pose, in the figure's sorting layer and order.
#pragma once

#include "engine/render/Renderer.h"

namespace engine {

class SkeletonAnimation;

class SkeletonRenderer : public Renderer {
 public:
  void Render(RenderContext& ctx) override;
  void LateUpdate() override;  // follows the figure's sorting fields
  static void Reflect(Fields<SkeletonRenderer>& f);
};

// Shared by the world and UI drawers: the sprite that shows a part.
std::string SkeletonPartSprite(const struct SkeletonPart& part);

}  // namespace engine
