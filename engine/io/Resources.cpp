/*
 * Loads JSON, text and raw files from the asset folder and builds scene objects from JSON
 * templates. Resource paths are checked before they are joined to the root, then parsed documents
 * are shared through a cache guarded by one lock. The first use of the cache also picks the asset
 * root and installs the loader that templates use to find each other by path. Typed data built
 * from a document is kept in a second map under its own key. Changing the root or unloading assets
 * empties the maps, while shared pointers already handed out stay valid.
 */
#include "engine/io/Resources.h"

#include <cstdlib>
#include <fstream>
#include <mutex>
#include <sstream>
#include <unordered_map>

#include "engine/core/JsonGuard.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"

namespace engine {
namespace {

struct Cache {
  std::string root;
  std::unordered_map<std::string, std::shared_ptr<const json>> docs;
  // Paths already warned about, so a missing resource is logged once and not on each load.
  std::unordered_map<std::string, bool> missing;
  std::unordered_map<std::string, std::shared_ptr<void>> data;
  std::recursive_mutex mutex;
};

Cache& C() {
  static Cache* c = [] {
    auto* cache = new Cache();
    // The environment variable wins over the folder set at build time, which wins over the
    // relative default.
    if (const char* env = std::getenv("PINWORKS_ASSETS")) cache->root = env;
#ifdef PINWORKS_ASSET_DIR
    else cache->root = PINWORKS_ASSET_DIR;
#else
    else cache->root = "assets";
#endif
    SetTemplateLoader([](const std::string& path) -> const json* {
      auto j = Resources::LoadJson(path);
      // The raw pointer lasts only while a shared pointer holds the document, so it must not be
      // kept across SetAssetRoot or UnloadUnusedAssets.
      return j.get();  // the cache keeps it alive
    });
    return cache;
  }();
  return *c;
}

// Resource paths are relative and stay inside the resources folder.
bool SafePath(const std::string& path) {
  if (path.empty() || path[0] == '/' || path.find('\\') != std::string::npos) return false;
  size_t start = 0;
  while (start <= path.size()) {
    size_t slash = path.find('/', start);
    std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    // Compares whole path parts, so "a/../b" is refused while a name such as "a..b" is allowed.
    if (part == ".." || part == ".") return false;
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return true;
}

std::optional<std::string> ReadFile(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

}  // namespace

void Resources::SetAssetRoot(const std::string& dir) {
  std::lock_guard lock(C().mutex);
  C().root = dir;
  // Cache keys do not include the root, so entries from the old folder would otherwise answer for
  // the new one.
  C().docs.clear();
  C().missing.clear();
  C().data.clear();
}

const std::string& Resources::assetRoot() { return C().root; }

std::shared_ptr<const json> Resources::LoadJson(const std::string& path) {
  Cache& c = C();
  std::lock_guard lock(c.mutex);
  if (auto it = c.docs.find(path); it != c.docs.end()) return it->second;
  if (!SafePath(path)) {
    Log::Error("Resource path rejected: '" + ClipForLog(path) + "'");
    return nullptr;
  }
  auto text = ReadFile(resourcesDir() + "/" + path + ".json");
  if (!text) {
    // Only the warning is suppressed. The file is looked for on each call, so one that appears
    // later is still loaded.
    if (!c.missing[path]) Log::Warning("Resource not found: " + ClipForLog(path));
    c.missing[path] = true;
    return nullptr;
  }
  if (JsonTooDeep(*text)) {
    Log::Error("Resource '" + path + "' is not valid JSON: " + JsonTooDeepMessage());
    return nullptr;
  }
  // A document that fails to parse is not cached, so each later call reads the file and logs the
  // error again.
  try {
    auto j = std::make_shared<const json>(json::parse(*text));
    c.docs[path] = j;
    return j;
  } catch (const std::exception& e) {
    Log::Error("Resource '" + path + "' is not valid JSON: " + e.what());
    return nullptr;
  }
}

// Looks at the disk and not at the cache, and accepts either extension.
bool Resources::Exists(const std::string& path) {
  if (!SafePath(path)) return false;
  std::ifstream a(resourcesDir() + "/" + path + ".json");
  if (a) return true;
  std::ifstream b(resourcesDir() + "/" + path + ".txt");
  return static_cast<bool>(b);
}

std::optional<std::string> Resources::LoadText(const std::string& path) {
  if (!SafePath(path)) {
    Log::Error("Resource path rejected: '" + ClipForLog(path) + "'");
    return std::nullopt;
  }
  // The .txt file wins when both exist. The probe below handles a missing .json here, so LoadJson
  // does not add a second warning.
  if (auto t = ReadFile(resourcesDir() + "/" + path + ".txt")) return t;
  std::ifstream probe(resourcesDir() + "/" + path + ".json");
  if (!probe) {
    Log::Warning("Resource not found: " + ClipForLog(path));
    return std::nullopt;
  }
  auto j = LoadJson(path);
  if (!j) return std::nullopt;
  if (j->is_string()) return j->get<std::string>();
  if (j->is_object() && j->contains("text") && (*j)["text"].is_string()) return (*j)["text"].get<std::string>();
  Log::Error("Resource '" + path + "' is not a text asset");
  return std::nullopt;
}

SceneObject* Resources::Instantiate(const std::string& path, Transform* parent) {
  auto j = LoadJson(path);
  if (!j) return nullptr;
  // The local shared pointer keeps the document alive while the objects are built, even if the
  // cache is emptied meanwhile.
  SceneObject* o = engine::Instantiate(*j, parent, path);
  if (o) o->set_name(o->name() + "(Clone)");
  return o;
}

SceneObject* Resources::Instantiate(const std::string& path, Vec3 position, const Quat& rotation, Transform* parent) {
  auto j = LoadJson(path);
  if (!j) return nullptr;
  SceneObject* o = engine::Instantiate(*j, position, rotation, parent, path);
  if (o) o->set_name(o->name() + "(Clone)");
  return o;
}

// The path is relative to the asset root, not to Resources, and includes the extension. The
// content is not cached, and a missing file gives nullopt without a log line.
std::optional<std::string> Resources::ReadAssetFile(const std::string& relative) {
  if (!SafePath(relative)) {
    Log::Error("Asset path rejected: '" + relative + "'");
    return std::nullopt;
  }
  return ReadFile(assetRoot() + "/" + relative);
}

void Resources::UnloadUnusedAssets() {
  std::lock_guard lock(C().mutex);
  C().docs.clear();
  // Forgetting the missing paths also means that each may be warned about once more.
  C().missing.clear();
  C().data.clear();
}

// The stored type is erased, so the caller must cast back to the type it stored. LoadData puts the
// type name in the key, which keeps two types read from one path apart.
std::shared_ptr<void> Resources::FindCachedData(const std::string& key) {
  std::lock_guard lock(C().mutex);
  auto it = C().data.find(key);
  return it == C().data.end() ? nullptr : it->second;
}

void Resources::StoreCachedData(const std::string& key, std::shared_ptr<void> value) {
  std::lock_guard lock(C().mutex);
  C().data[key] = std::move(value);
}

}  // namespace engine
