/*
 * Defines the built-in shader kinds and the materials that select and configure them. A kind joins
 * a blend mode with an optional prepare step, which turns a material's named properties into
 * numeric parameters, and an optional process step, which rewrites a run of premultiplied pixels
 * in place using them. Materials keep their properties in one map of mixed types, count each
 * change in a version, and fall back to the Sprite kind when a shader name is unknown.
 * Material::Load builds shared materials from JSON files or straight from a kind's name.
 */
#include "engine/render/Material.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <set>

#include "engine/core/Log.h"
#include "engine/io/Resources.h"
#include "engine/render/Raster.h"
#include "engine/render/internal/RasterKernels.h"
#include "engine/render/internal/RasterWide.h"

namespace engine {
namespace {

// ---------------------------------------------------------------- built-in kinds

void GrayProcess(Pixel* src, int n, const ShadeContext&) {
  for (int i = 0; i < n; ++i) {
    Pixel p = src[i];
    // The weights add up to 256, so white stays 255 after the shift, and pure red becomes 76. A
    // weighted mean cannot exceed the largest channel, so premultiplied input stays valid.
    uint32_t l = (PixelR(p) * 77 + PixelG(p) * 150 + PixelB(p) * 29) >> 8;
    src[i] = PackPixel(l, l, l, PixelA(p));
  }
}

uint32_t ToByte(float v) { return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

// The straight rgb a render texture was cleared with: the colour under the drops.
Pixel ClearRgbOf(const Material& m, const Texture* drawn) {
  auto tex = m.GetTexture("_MainTex");
  // The texture being drawn takes precedence; the material's own _MainTex counts only when that
  // one is not a render texture. With neither, the colour is black.
  const RenderTexture* rt = dynamic_cast<const RenderTexture*>(drawn);
  if (!rt) rt = dynamic_cast<const RenderTexture*>(tex.get());
  if (rt) {
    Color c = rt->lastClearColor;
    return PackPixel(ToByte(c.r), ToByte(c.g), ToByte(c.b), 255);
  }
  return PackPixel(0, 0, 0, 255);
}

// Regular fluid: per alpha, the colour under the drops that still shows (c[a], for a
// 0..255 packed in the params as a table) and the rim weight; f0 is the cut-off.
struct CutoffTables {
  Pixel under[256];
  // Runs from 0 to 256, where 256 means unscaled, so a byte would be too small.
  uint16_t weight[256];
};

void CutoffPrepare(const Material& m, const Texture* drawn, ShaderParams& p) {
  float cut = std::clamp(m.GetFloat("_botmcut", 0.2f), 0.0f, 1.0f) * 255.0f;
  // At least 1, because CutoffProcess divides by this value after cutting it to an integer.
  float rimWidth = std::max(1.0f, std::clamp(m.GetFloat("_constant", 0.2f), 0.0f, 1.0f) * 255.0f);
  p.f[0] = cut;
  p.f[1] = rimWidth;
  p.c[0] = ClearRgbOf(m, drawn);
}

// Alpha at or below the cut-off disappears, alpha above it ramps up across the rim, and the rest
// is opaque. The tables are unguarded statics, so calls must not overlap.
void CutoffProcess(Pixel* src, int n, const ShadeContext& ctx) {
  const ShaderParams& p = *ctx.params;
  // Tables for this span's parameters, rebuilt only when they change.
  static CutoffTables t;
  // CutoffPrepare never yields a negative cut-off, so the first call is certain to build the
  // tables.
  static float lastCut = -1, lastRim = -1;
  static Pixel lastUnder = 1;
  const int cut = static_cast<int>(p.f[0]);
  if (p.f[0] != lastCut || p.f[1] != lastRim || p.c[0] != lastUnder) {
    lastCut = p.f[0];
    lastRim = p.f[1];
    lastUnder = p.c[0];
    // A fixed-point reciprocal of the rim width, with 8 fraction bits. A cut-off and rim of 51
    // give 1280, so alpha 77, which is 26 above the cut-off, gets weight 26 * 1280 >> 8 = 130,
    // about half.
    const int rim = 255 * 256 / static_cast<int>(p.f[1]);
    for (uint32_t a = 0; a < 256; ++a) {
      uint32_t ia = 255 - a;
      t.under[a] = PackPixel((PixelR(lastUnder) * ia + 127) / 255, (PixelG(lastUnder) * ia + 127) / 255,
                             (PixelB(lastUnder) * ia + 127) / 255, 255 - a);
      t.weight[a] = static_cast<uint16_t>(static_cast<int>(a) <= cut ? 0 : std::min(256, ((static_cast<int>(a) - cut) * rim) >> 8));
    }
  }
  // The same in 16-bit lanes, a group of pixels at a time (see raster::CutoffGroups).
  int i = 0;
  // The largest value, from a rim of 1, is 65280, which still fits an unsigned 16-bit lane.
  const int rim16 = std::min(65535, 255 * 256 / static_cast<int>(p.f[1]));
#if defined(PINWORKS_AVX2_KERNELS)
  // Each path returns how many pixels it finished and the next starts there, leaving the remainder
  // to the plain loop. All of them must agree on the result, or a span would show a step where one
  // takes over.
  if (n >= 8 && raster::HasAvx2()) i = raster::CutoffAvx2(src, n, cut, rim16, p.c[0]);
#endif
#if defined(__SSE2__)
  i += raster::CutoffGroups<raster::Pixels4>(src + i, n - i, cut, rim16, p.c[0]);
#endif
  for (; i < n; ++i) {
    Pixel s = src[i];
    uint32_t k = t.weight[PixelA(s)];
    if (!k) {
      src[i] = 0;
      continue;
    }
    // The drops' colour laid over the colour under them (alpha sums to 255), then the rim.
    Pixel u = t.under[PixelA(s)];
    // The pixel carries alpha a and the under colour 255 - a, so their sum is opaque. The limit
    // catches channels that add up to more than 255.
    uint32_t r = std::min<uint32_t>(255, PixelR(s) + PixelR(u));
    uint32_t g = std::min<uint32_t>(255, PixelG(s) + PixelG(u));
    uint32_t b = std::min<uint32_t>(255, PixelB(s) + PixelB(u));
    Pixel opaque = PackPixel(r, g, b, 255);
    // Scaling an opaque colour scales its alpha too, so the rim fades out while staying
    // premultiplied.
    src[i] = k >= 256 ? opaque : px::Scale(opaque, k);
  }
}

// Toon fluid: f0 cut-off, f1 stroke (0..255), c0 fill, c1 stroke colour; schemes 1–3 in
// c[2 + 2s], c[3 + 2s] and f[2 + 2s], f[3 + 2s] for s = 0, 1, 2; f30 > 0 when they are set.
void ToonPrepare(const Material& m, const Texture*, ShaderParams& p) {
  // Either spelling of the property works; the one with a single underscore wins when both are
  // set.
  float cut = m.HasProperty("_Cutoff") ? m.GetFloat("_Cutoff") : m.GetFloat("__Cutoff", 0.3f);
  p.f[0] = std::clamp(cut, 0.0f, 1.0f) * 255.0f;
  p.f[1] = std::clamp(m.GetFloat("_Stroke", 0.1f), 0.0f, 1.0f) * 255.0f;
  // Premultiplied here because ToonProcess writes these colours straight into the span.
  p.c[0] = Premultiply(m.GetColor("_Color", Color(0.247f, 0.663f, 0.961f, 1)));
  p.c[1] = Premultiply(m.GetColor("_StrokeColor", Color(0.1f, 0.35f, 0.75f, 1)));
  auto colors = m.GetColorArray("_colorArray");
  auto values = m.GetFloatArray("_cutOffStrokeArray");
  // Each scheme needs two colours, fill then stroke, and two values, cut-off then stroke width. If
  // either array has fewer than six entries, all schemes are off and the base settings apply.
  p.f[30] = colors.size() >= 6 && values.size() >= 6 ? 1.0f : 0.0f;
  for (size_t s = 0; s < 3 && p.f[30] > 0; ++s) {
    p.c[2 + 2 * s] = Premultiply(colors[2 * s]);
    p.c[3 + 2 * s] = Premultiply(colors[2 * s + 1]);
    p.f[2 + 2 * s] = std::clamp(values[2 * s], 0.0f, 1.0f) * 255.0f;
    p.f[3 + 2 * s] = std::clamp(values[2 * s + 1], 0.0f, 1.0f) * 255.0f;
  }
}

void ToonProcess(Pixel* src, int n, const ShadeContext& ctx) {
  const ShaderParams& p = *ctx.params;
  const bool schemes = p.f[30] > 0;
  for (int i = 0; i < n; ++i) {
    Pixel s = src[i];
    if (PixelA(s) == 0) {
      src[i] = 0;
      continue;
    }
    float density = static_cast<float>(PixelA(s));
    float cut = p.f[0], stroke = p.f[1];
    Pixel fill = p.c[0], line = p.c[1];
    if (schemes) {
      // Drops of schemes 1, 2, 3 are tinted red, green, blue: the strongest channel picks.
      uint32_t ch[3] = {PixelR(s), PixelG(s), PixelB(s)};
      int best = static_cast<int>(std::max_element(ch, ch + 3) - ch);
      uint32_t other = std::max(ch[(best + 1) % 3], ch[(best + 2) % 3]);
      // The strongest channel must clearly beat the others. With red at 100, a second channel of
      // 60 needs more than 98 and red wins; at 62 it needs more than 101, so the pixel keeps the
      // base colours and uses alpha as its density.
      if (ch[best] > other + other / 2 + 8) {
        // From here the chosen channel acts as the density, so each scheme is cut by its own tint
        // and not by the total alpha.
        density = static_cast<float>(ch[best]);
        cut = p.f[2 + 2 * best];
        stroke = p.f[3 + 2 * best];
        fill = p.c[2 + 2 * best];
        line = p.c[3 + 2 * best];
      }
    }
    if (density <= cut) {
      src[i] = 0;
      continue;
    }
    // The stroke is the band just above the cut-off. With a cut-off of 76.5 and a stroke of 25.5,
    // density 90 gets the stroke colour and 120 the fill.
    Pixel out = density < cut + stroke ? line : fill;
    // A few levels of softness at the outer edge.
    float k = std::min(1.0f, (density - cut) / 6.0f);
    src[i] = k >= 1.0f ? out : px::Scale(out, static_cast<uint32_t>(k * 256.0f));
  }
}

// Refracting fluid: f0 tint amount, f1 ripple in pixels, f2 speed, f3 cut-off (0..255), tex0 background.
void RefractPrepare(const Material& m, const Texture*, ShaderParams& p) {
  p.f[0] = std::clamp(m.GetFloat("_AmountOfTintColor", 0.5f), 0.0f, 1.0f);
  p.f[1] = m.GetFloat("_Mag", 5.0f);
  p.f[2] = m.GetFloat("_Speed", 5.0f);
  p.f[3] = std::clamp(m.GetFloat("_Cutoff", 0.2f), 0.0f, 1.0f) * 255.0f;
  auto bg = m.GetTexture("_BackgroundTex");
  // An empty image counts as no background. The pointer is borrowed, so the material must keep
  // this texture for as long as the parameters are in use.
  p.tex[0] = bg && !bg->image.empty() ? bg.get() : nullptr;
}

void RefractProcess(Pixel* src, int n, const ShadeContext& ctx) {
  const ShaderParams& p = *ctx.params;
  const Bitmap* bg = p.tex[0] ? &p.tex[0]->image : nullptr;
  const uint32_t tint = static_cast<uint32_t>(p.f[0] * 256.0f);
  const float phase = static_cast<float>(ctx.y) * 0.06f + ctx.time * p.f[2];
  // The whole row shares one offset, so the ripple bends the background sideways only. At 0.06
  // radians per row a wave repeats about every 105 rows, and a _Mag of 5 moves it by up to 5
  // pixels.
  const int shift = static_cast<int>(std::lround(std::sin(phase) * p.f[1]));
  for (int i = 0; i < n; ++i) {
    Pixel s = src[i];
    uint32_t a = PixelA(s);
    // The cut-off is never below zero, so alpha 0 always leaves here and the divisions by a below
    // cannot fail.
    if (static_cast<float>(a) <= p.f[3]) {
      src[i] = 0;
      continue;
    }
    // Undoes the premultiplication: red 64 at alpha 128 becomes 64 * 255 / 128 = 127.
    Pixel own = PackPixel(std::min<uint32_t>(255, PixelR(s) * 255 / a), std::min<uint32_t>(255, PixelG(s) * 255 / a),
                          std::min<uint32_t>(255, PixelB(s) * 255 / a), 255);
    // Without a background the blend below mixes the colour with itself, which leaves it as it
    // was.
    Pixel behind = own;
    if (bg && ctx.targetWidth > 0 && ctx.targetHeight > 0) {
      // Scales a target position to the background's size: x 100 with shift 5, on a target 800
      // wide over an image 400 wide, reads column 52. The shift can pass either edge, hence the
      // clamp.
      int bx = (ctx.x + i + shift) * bg->width() / ctx.targetWidth;
      int by = ctx.y * bg->height() / ctx.targetHeight;
      behind = bg->at(std::clamp(bx, 0, bg->width() - 1), std::clamp(by, 0, bg->height() - 1)) | 0xFF000000u;
    }
    src[i] = px::Lerp(behind, own, tint);
  }
}

struct Registry {
  std::mutex mutex;
  std::map<std::string, std::unique_ptr<ShaderKind>, std::less<>> kinds;
  Registry() {
    Add({"Sprite", BlendMode::Over, nullptr, nullptr, true});
    Add({"Additive", BlendMode::Additive, nullptr, nullptr, true});
    Add({"GrayScale", BlendMode::Over, nullptr, &GrayProcess, true});
    Add({"Copy", BlendMode::Replace, nullptr, nullptr, false});
    Add({"FluidCutoff", BlendMode::Over, &CutoffPrepare, &CutoffProcess, true});
    Add({"FluidToon", BlendMode::Over, &ToonPrepare, &ToonProcess, true});
    Add({"FluidRefracting", BlendMode::Over, &RefractPrepare, &RefractProcess, true});
  }
  // Takes no lock itself: the constructor runs before the registry can be reached, and
  // Shader::Register already holds the mutex. Adding an existing name overwrites the kind in
  // place, so materials that point at it get the new behaviour.
  void Add(ShaderKind k) {
    auto& slot = kinds[k.name];
    // Kinds are never freed: materials point at them.
    if (slot) *slot = std::move(k);
    else slot = std::make_unique<ShaderKind>(std::move(k));
  }
};

// Built on first use, so kinds can be registered from static initialisers in any order.
Registry& Kinds() {
  static Registry r;
  return r;
}

void LogOnce(const std::string& line) {
  // The full text is the key, so the same problem with another name is still reported once.
  static std::mutex m;
  static std::set<std::string> seen;
  std::lock_guard lock(m);
  if (seen.insert(line).second) Log::Warning(line);
}

}  // namespace

// The pointer stays valid after the lock is released, because entries are replaced in place and
// not removed.
const ShaderKind* Shader::Find(const std::string& name) {
  Registry& r = Kinds();
  std::lock_guard lock(r.mutex);
  auto it = r.kinds.find(name);
  return it == r.kinds.end() ? nullptr : it->second.get();
}

void Shader::Register(ShaderKind kind) {
  Registry& r = Kinds();
  std::lock_guard lock(r.mutex);
  r.Add(std::move(kind));
}

// The name keeps what was asked for, even when SetShader falls back to Sprite.
Material::Material(const std::string& shaderName) : name(shaderName), shader_(Shader::Find("Sprite")) {
  SetShader(shaderName);
}

// Properties are kept across a change of shader, and the new kind reads those whose names it
// knows.
void Material::SetShader(const std::string& shaderName) {
  const ShaderKind* k = Shader::Find(shaderName);
  if (!k) {
    LogOnce("Unknown shader '" + shaderName + "'; drawing as a plain sprite");
    k = Shader::Find("Sprite");
  }
  shader_ = k;
  ++version_;
}

// Like the other setters, this replaces whatever the name held, even a value of another type, and
// raises the version even if the value is the same.
void Material::SetFloat(const std::string& prop, float v) {
  props_[prop] = v;
  ++version_;
}
void Material::SetColor(const std::string& prop, Color c) {
  props_[prop] = c;
  ++version_;
}
void Material::SetTexture(const std::string& prop, std::shared_ptr<Texture> t) {
  props_[prop] = std::move(t);
  ++version_;
}
void Material::SetColorArray(const std::string& prop, std::vector<Color> v) {
  props_[prop] = std::move(v);
  ++version_;
}
void Material::SetFloatArray(const std::string& prop, std::vector<float> v) {
  props_[prop] = std::move(v);
  ++version_;
}

// The getters do not convert: a property stored as another type reads as if it were missing.
float Material::GetFloat(const std::string& prop, float fallback) const {
  auto it = props_.find(prop);
  if (it == props_.end()) return fallback;
  if (auto* f = std::get_if<float>(&it->second)) return *f;
  return fallback;
}
Color Material::GetColor(const std::string& prop, Color fallback) const {
  auto it = props_.find(prop);
  if (it == props_.end()) return fallback;
  if (auto* c = std::get_if<Color>(&it->second)) return *c;
  return fallback;
}
std::shared_ptr<Texture> Material::GetTexture(const std::string& prop) const {
  auto it = props_.find(prop);
  if (it == props_.end()) return nullptr;
  if (auto* t = std::get_if<std::shared_ptr<Texture>>(&it->second)) return *t;
  return nullptr;
}
// Returns a copy, empty when there is nothing to read, so callers check the size before indexing.
std::vector<Color> Material::GetColorArray(const std::string& prop) const {
  auto it = props_.find(prop);
  if (it == props_.end()) return {};
  if (auto* v = std::get_if<std::vector<Color>>(&it->second)) return *v;
  return {};
}
std::vector<float> Material::GetFloatArray(const std::string& prop) const {
  auto it = props_.find(prop);
  if (it == props_.end()) return {};
  if (auto* v = std::get_if<std::vector<float>>(&it->second)) return *v;
  return {};
}

// One instance is shared by all callers, so setting a property on it shows wherever it is used.
const std::shared_ptr<Material>& Material::Default() {
  static const std::shared_ptr<Material> m = std::make_shared<Material>("Sprite");
  return m;
}

// Looks in the cache, then for a JSON file, then for a shader kind of that name. Callers asking
// for a cached name share one object. A name found nowhere returns null and is not cached, so a
// later call searches again.
std::shared_ptr<Material> Material::Load(const std::string& name) {
  static std::mutex mutex;
  static std::map<std::string, std::shared_ptr<Material>> cache;
  {
    // Held only for the lookup, so reading a file does not hold up loads of other materials.
    std::lock_guard lock(mutex);
    auto it = cache.find(name);
    if (it != cache.end()) return it->second;
  }
  std::shared_ptr<Material> m;
  std::string path = "Materials/" + name;
  if (Resources::Exists(path)) {
    auto j = Resources::LoadJson(path);
    if (j && j->is_object()) {
      std::string shader = j->value("shader", std::string("Sprite"));
      m = std::make_shared<Material>(shader);
      m->name = name;
      if (auto p = j->find("properties"); p != j->end() && p->is_object()) {
        for (auto& [key, v] : p->items()) {
          Color c;
          if (v.is_number()) {
            m->SetFloat(key, v.get<float>());
          } else if (v.is_string() && Color::FromHex(v.get<std::string>(), c)) {
            m->SetColor(key, c);
          } else if (v.is_array() && !v.empty() && v[0].is_number()) {
            // The first element decides the type of the array. Later entries that do not fit
            // become 0, so [1, "x", 3] loads as 1, 0, 3 and the positions still match.
            std::vector<float> f;
            for (auto& e : v) f.push_back(e.is_number() ? e.get<float>() : 0.0f);
            m->SetFloatArray(key, std::move(f));
          } else if (v.is_array() && !v.empty() && v[0].is_string()) {
            std::vector<Color> cs;
            for (auto& e : v) {
              // Starts as white so that an entry that is not a string still fills its slot and
              // later colours keep their index.
              Color ce = Color::white();
              if (!e.is_string() || !Color::FromHex(e.get<std::string>(), ce))
                LogOnce("Material '" + name + "': bad colour in '" + key + "'");
              cs.push_back(ce);
            }
            m->SetColorArray(key, std::move(cs));
          } else {
            // Only this property is skipped. Empty arrays end up here too, and no branch makes a
            // texture, so textures have to be set from code.
            LogOnce("Material '" + name + "': property '" + key + "' is not a number, colour or array");
          }
        }
      }
    } else {
      LogOnce("Material '" + name + "' could not be read; drawing as a plain sprite");
      m = std::make_shared<Material>("Sprite");
      m->name = name;
    }
  } else if (Shader::Find(name)) {
    m = std::make_shared<Material>(name);
  } else {
    LogOnce("Material '" + name + "' not found");
    return nullptr;
  }
  std::lock_guard lock(mutex);
  cache[name] = m;
  return m;
}

// Null clears the reference, and any other non-string fails and leaves v alone. A name that cannot
// be found still counts as read, with v set to null.
bool FieldCodec<std::shared_ptr<Material>>::Read(const json& j, std::shared_ptr<Material>& v, ReadContext&) {
  if (j.is_null()) {
    v = nullptr;
    return true;
  }
  if (!j.is_string()) return false;
  v = Material::Load(j.get<std::string>());
  return true;
}

// Only the name is written, so properties changed at run time are not saved; reading it back goes
// through Material::Load.
json FieldCodec<std::shared_ptr<Material>>::Write(const std::shared_ptr<Material>& v, const WriteContext&) {
  if (!v) return nullptr;
  return v->name;
}

}  // namespace engine
