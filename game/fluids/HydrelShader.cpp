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
}

void Process(Pixel* src, int n, const engine::ShadeContext& ctx) {
  const engine::ShaderParams& p = *ctx.params;
  const bool schemes = p.f[30] > 0;
  const int glossW = static_cast<int>(p.f[2]);
  for (int i = 0; i < n; ++i) {
    Pixel s = src[i];
    int a = static_cast<int>(engine::PixelA(s));
    if (a == 0) {
      src[i] = 0;
      continue;
    }
    int density = a;
    int cut = static_cast<int>(p.f[0]), stroke = static_cast<int>(p.f[1]);
    Pixel fill = p.c[0], line = p.c[1], gloss = p.c[2];
    if (schemes) {
      int ch[3] = {static_cast<int>(engine::PixelR(s)), static_cast<int>(engine::PixelG(s)),
                   static_cast<int>(engine::PixelB(s))};
      int best = ch[0] >= ch[1] ? (ch[0] >= ch[2] ? 0 : 2) : (ch[1] >= ch[2] ? 1 : 2);
      int other = std::max(ch[(best + 1) % 3], ch[(best + 2) % 3]);
      if (ch[best] > other + other / 2 + 8) {
        density = ch[best];
        size_t k = static_cast<size_t>(3 * best);
        cut = static_cast<int>(p.f[3 + k]);
        stroke = static_cast<int>(p.f[4 + k]);
        fill = p.c[3 + k];
        line = p.c[4 + k];
        gloss = p.c[5 + k];
      }
    }
    if (density <= cut) {
      src[i] = 0;
      continue;
    }
    int above = density - cut;
    Pixel out = above < stroke ? line : (above < stroke + glossW ? gloss : fill);
    // A few levels of softness at the outer edge.
    src[i] = above >= 6 ? out : engine::px::Scale(out, static_cast<uint32_t>(above * 256 / 6));
  }
}

struct Registration {
  Registration() {
    engine::Shader::Register({"HydrelToon", engine::BlendMode::Over, &Prepare, &Process, true});
  }
} kRegistration;

}  // namespace
