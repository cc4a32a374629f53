// Materials: a named shader kind, evaluated on the CPU, with properties set by name.
//
// Built-in kinds:
//   "Sprite"          texture × colour, blended over (the default)
//   "Additive"        texture × colour, added
//   "GrayScale"       like "Sprite", shown as grey (disabled UI)
//   "Copy"            texture × colour, replacing what is there (blits)
//   "FluidCutoff"     fluid surface from a render texture of drops: "_botmcut" is the alpha
//                     threshold, "_constant" the width of the soft rim above it; the colour
//                     is the drops' own, tinted toward the colour the buffer was cleared with
//   "FluidToon"       flat fill and outline: alpha below "_Cutoff" is empty, up to
//                     "_Cutoff" + "_Stroke" is "_StrokeColor", above is "_Color"; drops tinted
//                     red, green or blue pick colour schemes 1, 2, 3 from "_colorArray" (fill,
//                     stroke per scheme) and "_cutOffStrokeArray" (cut-off, stroke per scheme)
//   "FluidRefracting" the background "_BackgroundTex" seen through the fluid, shifted by a
//                     ripple of "_Mag" pixels moving at "_Speed", tinted by the drops'
//                     colour by "_AmountOfTintColor"; threshold "_Cutoff" (0.2 when unset)
// The fluid kinds read the render texture as "_MainTex" (or the sprite they are drawn with).
// Further kinds register with Shader::Register.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Registry.h"
#include "engine/render/Bitmap.h"
#include "engine/render/Texture.h"

namespace engine {

class Material;

enum class BlendMode { Over, Additive, Replace };

// A material's values prepared for one draw.
struct ShaderParams {
  float f[32]{};
  Pixel c[32]{};
  const Texture* tex[4]{};
};

// What a shader's pixel step sees besides the source pixels.
struct ShadeContext {
  const ShaderParams* params = nullptr;
  int x = 0, y = 0;                   // target pixel of the first source pixel (rows from the top)
  int targetWidth = 0, targetHeight = 0;
  float time = 0;                     // scaled game time
};

struct ShaderKind {
  std::string name;
  BlendMode blend = BlendMode::Over;
  // Reads the material into params once per draw (may be null); `drawn` is the texture
  // being drawn, when there is one.
  void (*prepare)(const Material& m, const Texture* drawn, ShaderParams& out) = nullptr;
  // Turns the sampled, tinted source pixels into what gets blended (may be null).
  void (*process)(Pixel* src, int count, const ShadeContext& ctx) = nullptr;
  // A transparent source pixel comes out transparent, so parts of a render texture that
  // nothing was drawn into can be skipped.
  bool clearIsEmpty = false;
};

class Shader {
 public:
  // Null when no kind has that name.
  static const ShaderKind* Find(const std::string& name);
  static bool IsSupported(const std::string& name) { return Find(name) != nullptr; }
  // Adds a kind, replacing one of the same name.
  static void Register(ShaderKind kind);
};

class Material {
 public:
  using Value = std::variant<float, Color, std::shared_ptr<Texture>, std::vector<Color>, std::vector<float>>;

  // An unknown shader name logs and falls back to "Sprite".
  explicit Material(const std::string& shaderName = "Sprite");
  Material(const Material& other) = default;
  Material& operator=(const Material& other) = default;

  std::string name;
  const ShaderKind& shader() const { return *shader_; }
  const std::string& shaderName() const { return shader_->name; }
  void SetShader(const std::string& shaderName);

  void SetFloat(const std::string& prop, float v);
  void SetInt(const std::string& prop, int v) { SetFloat(prop, static_cast<float>(v)); }
  void SetColor(const std::string& prop, Color c);
  void SetTexture(const std::string& prop, std::shared_ptr<Texture> t);
  void SetColorArray(const std::string& prop, std::vector<Color> v);
  void SetFloatArray(const std::string& prop, std::vector<float> v);
  // Unset (or differently typed) properties read as the fallback.
  float GetFloat(const std::string& prop, float fallback = 0) const;
  Color GetColor(const std::string& prop, Color fallback = Color::white()) const;
  std::shared_ptr<Texture> GetTexture(const std::string& prop) const;
  std::vector<Color> GetColorArray(const std::string& prop) const;
  std::vector<float> GetFloatArray(const std::string& prop) const;
  bool HasProperty(const std::string& prop) const { return props_.count(prop) > 0; }

  // "_Color" and "_MainTex".
  Color color() const { return GetColor("_Color"); }
  void set_color(Color c) { SetColor("_Color", c); }
  std::shared_ptr<Texture> mainTexture() const { return GetTexture("_MainTex"); }
  void set_mainTexture(std::shared_ptr<Texture> t) { SetTexture("_MainTex", std::move(t)); }

  // Bumps on every change.
  unsigned version() const { return version_; }

  // The shared material by name: assets/Resources/Materials/<name>.json
  //   {"shader": "FluidToon", "properties": {"_Cutoff": 0.3, "_Color": "#3fa9f5ff",
  //    "_colorArray": ["#ff0000ff", ...], "_cutOffStrokeArray": [0.3, ...]}}
  // or, without such a file, a material of the shader kind of that name. Null (logged
  // once) when neither exists.
  static std::shared_ptr<Material> Load(const std::string& name);
  // The shared plain sprite material.
  static const std::shared_ptr<Material>& Default();

 private:
  const ShaderKind* shader_;
  std::map<std::string, Value, std::less<>> props_;
  unsigned version_ = 0;
};

// Templates name materials by Material::Load name.
template <>
struct FieldCodec<std::shared_ptr<Material>> {
  static bool Read(const json& j, std::shared_ptr<Material>& v, ReadContext&);
  static json Write(const std::shared_ptr<Material>& v, const WriteContext&);
};

}  // namespace engine
