// "HydrelToon": the toon fluid of the rig, with a glossy band. Like "FluidToon" (flat
// fill and outline, schemes 1–3 picked by the drops' red, green or blue tint from
// "_colorArray" and "_cutOffStrokeArray"), plus a lighter band just inside the outline,
// "_GlossWidth" deep (alpha, 0..1) and "_Gloss" of the way toward white, so a pool reads
// wet at a glance.
#include <algorithm>

#include "engine/render/Material.h"
#include "engine/render/Raster.h"

namespace {

using engine::Pixel;

// f0 cut, f1 stroke, f2 gloss width (0..255); c0 fill, c1 line, c2 gloss.
// Scheme s (0..2): f[3 + 3s] cut, f[4 + 3s] stroke; c[3 + 3s] fill, c[4 + 3s] line, c[5 + 3s] gloss.
// f30 > 0 when the schemes are set.
Pixel Gloss(engine::Color fill, float amount) {
  engine::Color c = engine::Color::Lerp(fill, engine::Color(1, 1, 1, fill.a), std::clamp(amount, 0.0f, 1.0f));
  return engine::Premultiply(c);
}

struct Band {
  int cut, stroke, gloss;
  Pixel fill, line, shine;
  bool operator==(const Band&) const = default;
};

// What each density (0..255) of a band comes out as.
struct Table {
  Band band{-1, 0, 0, 0, 0, 0};
  Pixel out[256];
  void Build(const Band& b) {
    band = b;
    for (int d = 0; d < 256; ++d) {
      int above = d - b.cut;
      if (d == 0 || above <= 0) {
        out[d] = 0;
        continue;
      }
      Pixel o = above < b.stroke ? b.line : (above < b.stroke + b.gloss ? b.shine : b.fill);
      // A few levels of softness at the outer edge.
      out[d] = above >= 6 ? o : engine::px::Scale(o, static_cast<uint32_t>(above * 256 / 6));
    }
  }
};

// Built by the draw's preparation, read by its spans (drawn one material at a time).
Table gTables[4];

void BuildTables(const engine::ShaderParams& p) {
  const int gloss = static_cast<int>(p.f[2]);
  Band plain{static_cast<int>(p.f[0]), static_cast<int>(p.f[1]), gloss, p.c[0], p.c[1], p.c[2]};
  if (!(gTables[0].band == plain)) gTables[0].Build(plain);
  for (size_t k = 0; k < 3 && p.f[30] > 0; ++k) {
    Band b{static_cast<int>(p.f[3 + 3 * k]), static_cast<int>(p.f[4 + 3 * k]), gloss, p.c[3 + 3 * k],
           p.c[4 + 3 * k], p.c[5 + 3 * k]};
    if (!(gTables[1 + k].band == b)) gTables[1 + k].Build(b);
  }
}

void Prepare(const engine::Material& m, const engine::Texture*, engine::ShaderParams& p) {
  float cut = m.HasProperty("_Cutoff") ? m.GetFloat("_Cutoff") : m.GetFloat("__Cutoff", 0.3f);
  float gloss = m.GetFloat("_Gloss", 0.35f);
  p.f[0] = std::clamp(cut, 0.0f, 1.0f) * 255.0f;
  p.f[1] = std::clamp(m.GetFloat("_Stroke", 0.1f), 0.0f, 1.0f) * 255.0f;
  p.f[2] = std::clamp(m.GetFloat("_GlossWidth", 0.12f), 0.0f, 1.0f) * 255.0f;
  engine::Color fill = m.GetColor("_Color", engine::Color(0.247f, 0.663f, 0.961f, 1));
  p.c[0] = engine::Premultiply(fill);
  p.c[1] = engine::Premultiply(m.GetColor("_StrokeColor", engine::Color(0.1f, 0.35f, 0.75f, 1)));
  p.c[2] = Gloss(fill, gloss);
  auto colors = m.GetColorArray("_colorArray");
  auto values = m.GetFloatArray("_cutOffStrokeArray");
  p.f[30] = colors.size() >= 6 && values.size() >= 6 ? 1.0f : 0.0f;
  for (size_t s = 0; s < 3 && p.f[30] > 0; ++s) {
    p.f[3 + 3 * s] = std::clamp(values[2 * s], 0.0f, 1.0f) * 255.0f;
    p.f[4 + 3 * s] = std::clamp(values[2 * s + 1], 0.0f, 1.0f) * 255.0f;
    p.c[3 + 3 * s] = engine::Premultiply(colors[2 * s]);
    p.c[4 + 3 * s] = engine::Premultiply(colors[2 * s + 1]);
    p.c[5 + 3 * s] = Gloss(colors[2 * s], gloss);
  }
  BuildTables(p);
}

void Process(Pixel* src, int n, const engine::ShadeContext& ctx) {
  const bool schemes = ctx.params->f[30] > 0;
  const Table* tables = gTables;
  // Inside a pool the summed drops saturate, so long runs repeat one value.
  Pixel lastIn = 0, lastOut = 0;
  for (int i = 0; i < n; ++i) {
    Pixel s = src[i];
    if (s == lastIn) {
      src[i] = lastOut;
      continue;
    }
    lastIn = s;
    uint32_t density = engine::PixelA(s);
    const Table* t = &tables[0];
    if (schemes && density) {
      uint32_t r = engine::PixelR(s), g = engine::PixelG(s), b = engine::PixelB(s);
      uint32_t best = r >= g ? (r >= b ? 0 : 2) : (g >= b ? 1 : 2);
      uint32_t top = best == 0 ? r : (best == 1 ? g : b);
      uint32_t other = best == 0 ? std::max(g, b) : (best == 1 ? std::max(r, b) : std::max(r, g));
      if (top > other + other / 2 + 8) {
        density = top;
        t = &tables[1 + best];
      }
    }
    lastOut = t->out[density];
    src[i] = lastOut;
  }
}

struct Registration {
  Registration() {
    engine::Shader::Register({"HydrelToon", engine::BlendMode::Over, &Prepare, &Process, true});
  }
} kRegistration;

}  // namespace
