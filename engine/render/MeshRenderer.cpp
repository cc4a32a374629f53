/*
 * Turns a triangle mesh into raster triangles with colours and texture coordinates, and reads and
 * writes such meshes as template JSON. ScreenBounds and Render map vertices through the same
 * object-to-raster transform and share the same test for an empty mesh, so a change to one belongs
 * in the other too. Render then drops triangles with bad indices and hands the rest to
 * DrawTriangles as one batch.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {
ComponentType<MeshRenderer> kMeshRenderer("MeshRenderer", &MeshRenderer::Reflect);
}  // namespace

std::shared_ptr<Mesh> Mesh::Quad() {
  static const std::shared_ptr<Mesh> quad = [] {
    auto m = std::make_shared<Mesh>();
    m->name = "Quad";
    m->vertices = {{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}};
    m->uv = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    m->triangles = {0, 1, 2, 0, 2, 3};
    return m;
  }();
  // Each caller gets its own copy, so editing one renderer's quad leaves the static original and
  // other quads unchanged.
  return std::make_shared<Mesh>(*quad);
}

bool FieldCodec<std::shared_ptr<Mesh>>::Read(const json& j, std::shared_ptr<Mesh>& v, ReadContext& ctx) {
  if (j.is_null()) {
    v = nullptr;
    return true;
  }
  if (j.is_string()) {
    if (j.get<std::string>() != "Quad") return false;
    v = Mesh::Quad();
    return true;
  }
  if (!j.is_object()) return false;
  auto m = std::make_shared<Mesh>();
  FieldCodec<std::vector<Vec3>>::Read(j.value("vertices", json::array()), m->vertices, ctx);
  FieldCodec<std::vector<Vec2>>::Read(j.value("uv", json::array()), m->uv, ctx);
  FieldCodec<std::vector<Color>>::Read(j.value("colors", json::array()), m->colors, ctx);
  FieldCodec<std::vector<int>>::Read(j.value("triangles", json::array()), m->triangles, ctx);
  v = m;
  return true;
}

json FieldCodec<std::shared_ptr<Mesh>>::Write(const std::shared_ptr<Mesh>& v, const WriteContext& ctx) {
  if (!v) return nullptr;
  if (v->name == "Quad") return "Quad";
  json o = json::object();
  o["vertices"] = FieldCodec<std::vector<Vec3>>::Write(v->vertices, ctx);
  o["uv"] = FieldCodec<std::vector<Vec2>>::Write(v->uv, ctx);
  o["colors"] = FieldCodec<std::vector<Color>>::Write(v->colors, ctx);
  o["triangles"] = FieldCodec<std::vector<int>>::Write(v->triangles, ctx);
  return o;
}

void MeshRenderer::Reflect(Fields<MeshRenderer>& f) {
  f.Base<Renderer>();
  f("mesh", &MeshRenderer::mesh);
}

bool MeshRenderer::ScreenBounds(const RenderContext& ctx, IRect& out) const {
  out = {};
  // With nothing to draw the answer is still true, with the empty rectangle set above.
  if (!mesh || mesh->vertices.empty() || mesh->triangles.size() < 3) return true;
  RasterAffine m = ctx.worldToRaster * RasterAffine::FromMat4(transform().localToWorldMatrix());
  std::vector<Vec2> points(mesh->vertices.size());
  for (size_t i = 0; i < points.size(); ++i) points[i] = m(mesh->vertices[i]);
  out = RenderContext::PixelsAround(points.data(), static_cast<int>(points.size()));
  return true;
}

void MeshRenderer::Render(RenderContext& ctx) {
  if (!mesh || mesh->vertices.empty() || mesh->triangles.size() < 3) return;
  const Material* mat = drawMaterial();
  auto texRef = mat->mainTexture();
  // A texture without pixels counts as none. texRef holds a reference while the raw pointer is in
  // use.
  const Texture* tex = texRef && !texRef->image.empty() ? texRef.get() : nullptr;
  Shading sh = Shading::Prepare(mat, Color::white(), tex);
  RasterAffine m = ctx.worldToRaster * RasterAffine::FromMat4(transform().localToWorldMatrix());
  float tw = tex ? static_cast<float>(tex->width()) : 0, th = tex ? static_cast<float>(tex->height()) : 0;
  // Both buffers keep their capacity between draws and are shared by all mesh renderers, so two
  // Render calls must not overlap.
  static std::vector<RasterVertex> verts;
  static std::vector<int> idx;
  verts.resize(mesh->vertices.size());
  for (size_t i = 0; i < mesh->vertices.size(); ++i) {
    Vec2 uv = i < mesh->uv.size() ? mesh->uv[i] : Vec2{};
    // Texture coordinates become texture pixels, with v flipped because rows count from the top:
    // on a 64 × 32 texture, uv (0.5, 0.25) gives (32, 24).
    verts[i] = {m(mesh->vertices[i]), {uv.x * tw, (1 - uv.y) * th},
                i < mesh->colors.size() ? mesh->colors[i] : Color::white()};
  }
  idx.clear();
  const int n = static_cast<int>(verts.size());
  // One or two leftover indices at the end are ignored: seven indices make two triangles.
  for (size_t i = 0; i + 2 < mesh->triangles.size(); i += 3) {
    int a = mesh->triangles[i], b = mesh->triangles[i + 1], c = mesh->triangles[i + 2];
    // The check keeps DrawTriangles from reading outside verts. The warning appears once per run,
    // not once per mesh.
    if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) {
      static bool logged = false;
      if (!logged) Log::Warning("Mesh of '" + gameObject().name() + "' has a triangle index out of range; skipped");
      logged = true;
      continue;
    }
    idx.insert(idx.end(), {a, b, c});
  }
  TriangleBatch batch{verts.data(), idx.data(), static_cast<int>(idx.size()), tex, &sh, nullptr};
  DrawTriangles(ctx.target, batch);
}

}  // namespace engine
