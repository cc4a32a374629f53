// The game's packed data by resource path: templates, data assets and text
// assets under assets/Resources/<path>.json (or .txt for plain text).
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Registry.h"

namespace engine {

class SceneObject;
class Transform;

class Resources {
 public:
  // The assets folder (holding Resources/, sprites/, sounds/, fonts/, skeletons/).
  static void SetAssetRoot(const std::string& dir);
  static const std::string& assetRoot();
  static std::string resourcesDir() { return assetRoot() + "/Resources"; }

  // The parsed JSON at a resource path, cached; null (with a log line) when missing or broken.
  static std::shared_ptr<const json> LoadJson(const std::string& path);
  // Whether a resource exists (no log line).
  static bool Exists(const std::string& path);
  // A text asset: <path>.txt, or a JSON file holding a string or {"text": "..."}.
  static std::optional<std::string> LoadText(const std::string& path);
  // A registered data type read from <path>.json; cached and shared like a loaded asset.
  template <class T>
  static std::shared_ptr<T> LoadData(const std::string& path) {
    std::string key = std::string(typeid(T).name()) + "|" + path;
    if (auto cached = FindCachedData(key)) return std::static_pointer_cast<T>(cached);
    auto j = LoadJson(path);
    if (!j) return nullptr;
    auto value = std::make_shared<T>();
    if (!ReadData(*j, *value, path)) return nullptr;
    StoreCachedData(key, value);
    return value;
  }

  // Instantiates the template at `path`; the copy is named after it with "(Clone)".
  static SceneObject* Instantiate(const std::string& path, Transform* parent = nullptr);
  static SceneObject* Instantiate(const std::string& path, Vec3 position, const Quat& rotation,
                                  Transform* parent = nullptr);

  // Reads a file under the asset root (sprites, sounds, fonts); nullopt when missing.
  static std::optional<std::string> ReadAssetFile(const std::string& relative);

  // Drops cached assets (the next load reads the files again).
  static void UnloadUnusedAssets();

 private:
  static std::shared_ptr<void> FindCachedData(const std::string& key);
  static void StoreCachedData(const std::string& key, std::shared_ptr<void> value);
};

// A designer field naming a template by resource path.
struct TemplateRef {
  std::string path;
  bool empty() const { return path.empty(); }
  SceneObject* Instantiate(Transform* parent = nullptr) const { return Resources::Instantiate(path, parent); }
  bool operator==(const TemplateRef&) const = default;
};

template <>
struct FieldCodec<TemplateRef> {
  static bool Read(const json& j, TemplateRef& v, ReadContext&) {
    if (j.is_null()) {
      v.path.clear();
      return true;
    }
    if (!j.is_string()) return false;
    v.path = j.get<std::string>();
    return true;
  }
  static json Write(const TemplateRef& v, const WriteContext&) { return v.path; }
};

}  // namespace engine
