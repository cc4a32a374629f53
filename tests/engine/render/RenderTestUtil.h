// Shared set-up for the renderer's pixel tests: a small screen, a camera showing
// ten pixels per world unit, and sprites made in memory.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/core/Camera.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/support/RuntimeTest.h"

namespace rt {

inline std::shared_ptr<engine::Sprite> SolidSprite(engine::Color c, int w = 10, int h = 10, float ppu = 10) {
  auto tex = std::make_shared<engine::Texture>(engine::Bitmap(w, h, engine::Premultiply(c)));
  return engine::Sprite::Create(tex, {0, 0, static_cast<float>(w), static_cast<float>(h)}, {0.5f, 0.5f}, ppu);
}

// Left half `left`, right half `right`; top row `top` when given.
inline std::shared_ptr<engine::Sprite> SplitSprite(engine::Color left, engine::Color right, int w = 10, int h = 10) {
  engine::Bitmap img(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) img.at(x, y) = engine::Premultiply(x < w / 2 ? left : right);
  auto tex = std::make_shared<engine::Texture>(std::move(img));
  tex->filterMode = engine::FilterMode::Point;
  return engine::Sprite::Create(tex, {0, 0, static_cast<float>(w), static_cast<float>(h)}, {0.5f, 0.5f}, 10);
}

inline bool Near(engine::Color a, engine::Color b, float tol = 0.03f) {
  return std::fabs(a.r - b.r) <= tol && std::fabs(a.g - b.g) <= tol && std::fabs(a.b - b.b) <= tol &&
         std::fabs(a.a - b.a) <= tol;
}

inline std::string Str(engine::Color c) { return c.ToHex(); }

class RenderFixture : public testsupport::RuntimeTest {
 protected:
  RenderFixture() : RuntimeTest(ScreenOf(100, 100)) {}

  // Orthographic size 5 on a 100-pixel screen: ten pixels per unit, origin at the centre.
  engine::Camera* MakeCamera(engine::Color background = engine::Color::black(), float size = 5) {
    auto* o = engine::SceneObject::Create("Main Camera");
    o->set_tag("MainCamera");
    o->transform().set_position({0, 0, -10});
    auto* c = o->AddComponent<engine::Camera>();
    c->orthographicSize = size;
    c->backgroundColor = background;
    return c;
  }

  engine::SpriteRenderer* MakeSprite(std::shared_ptr<engine::Sprite> s, engine::Vec3 pos, const std::string& name = "S") {
    auto* o = engine::SceneObject::Create(name);
    o->transform().set_position(pos);
    auto* r = o->AddComponent<engine::SpriteRenderer>();
    r->sprite = std::move(s);
    return r;
  }

  const engine::Bitmap& Draw() {
    auto& rs = engine::RenderSystem::Get();
    rs.RenderNow();
    return rs.framebuffer();
  }
  // Screen pixel (origin bottom-left) of the last drawn frame.
  engine::Color At(int x, int y) { return engine::RenderSystem::Get().framebuffer().GetPixel(x, y); }
};

}  // namespace rt
