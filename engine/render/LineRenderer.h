// Lines and trails: widths and colours along a path, drawn as an anti-aliased strip.
#pragma once

#include <vector>

#include "engine/render/Renderer.h"

namespace engine {

// Draws a strip through world points with a width (world units) and colour per point.
void DrawStrip(RenderContext& ctx, const std::vector<Vec2>& points, const std::vector<float>& widths,
               const std::vector<Color>& colors, bool loop, const Shading& shading);

class LineRenderer : public Renderer {
 public:
  std::vector<Vec3> positions;
  bool useWorldSpace = true;  // false: positions are local to the transform
  bool loop = false;
  float startWidth = 1, endWidth = 1, widthMultiplier = 1;
  Color startColor = Color::white(), endColor = Color::white();

  int positionCount() const { return static_cast<int>(positions.size()); }
  void set_positionCount(int n) { positions.resize(static_cast<size_t>(std::max(0, n))); }
  // Out-of-range indexes are ignored (and read as zero).
  void SetPosition(int index, Vec3 p);
  Vec3 GetPosition(int index) const;
  void SetPositions(const std::vector<Vec3>& p) { positions = p; }

  void Render(RenderContext& ctx) override;
  static void Reflect(Fields<LineRenderer>& f);
};

// A trail left behind the transform as it moves, fading over `time` seconds of game time.
class TrailRenderer : public Renderer {
 public:
  float time = 5;
  float startWidth = 1, endWidth = 1, widthMultiplier = 1;  // start = at the object
  Color startColor = Color::white(), endColor = Color::white();
  float minVertexDistance = 0.1f;
  bool emitting = true;
  bool autodestruct = false;  // destroy the object once the trail is empty and it stands still

  // Forgets the trail (e.g. after a jump).
  void Clear();
  int positionCount() const { return static_cast<int>(points_.size()); }
  Vec3 GetPosition(int index) const;

  void OnEnable() override;
  void LateUpdate() override;
  void Render(RenderContext& ctx) override;
  static void Reflect(Fields<TrailRenderer>& f);

 private:
  struct Point {
    Vec3 pos;
    double at;
  };
  void Prune();
  std::vector<Point> points_;
  bool hadPoints_ = false;
};

}  // namespace engine
