// Draws a mesh (triangles with vertex colours and texture coordinates) through its
// material: the material's "_MainTex" is sampled and "_Color" tints.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/render/Renderer.h"

namespace engine {

struct Mesh {
  std::string name;
  std::vector<Vec3> vertices;
  std::vector<Vec2> uv;        // 0..1, (0, 0) = bottom-left of the texture; missing: (0, 0)
  std::vector<Color> colors;   // missing: white
  std::vector<int> triangles;  // three vertex indices each

  // A 1 × 1 square centred on the origin, uv over the whole texture.
  static std::shared_ptr<Mesh> Quad();
};

// A template names a mesh "Quad" or writes it out:
//   {"vertices": [[x, y, z], ...], "uv": [[u, v], ...], "colors": ["#...", ...], "triangles": [0, 1, 2, ...]}
template <>
struct FieldCodec<std::shared_ptr<Mesh>> {
  static bool Read(const json& j, std::shared_ptr<Mesh>& v, ReadContext& ctx);
  static json Write(const std::shared_ptr<Mesh>& v, const WriteContext&);
};

class MeshRenderer : public Renderer {
 public:
  std::shared_ptr<Mesh> mesh;

  void Render(RenderContext& ctx) override;
  bool ScreenBounds(const RenderContext& ctx, IRect& out) const override;
  static void Reflect(Fields<MeshRenderer>& f);
};

}  // namespace engine
