// Builds scene objects from template JSON, and copies live objects.
//
// A template node:
//   { "name": "Pin", "active": true, "tag": "Untagged", "layer": "Default",
//     "position": [x, y, z], "rotation": [x, y, z], "scale": [x, y, z],
//     "components": [ { "type": "SpriteRenderer", "enabled": true, ...fields } ],
//     "children": [ ...nodes ] }
// A node may instead be { "template": "Path/To/Other", ...overrides of name,
// active, tag, layer, position, rotation, scale }.
// References to objects inside the template are paths from its root ("A/B", ".").
#pragma once

#include <functional>
#include <string>

#include "engine/core/Layer.h"
#include "engine/core/Math.h"
#include "engine/core/Registry.h"

namespace engine {

class SceneObject;
class Transform;

// Creation hooks (Awake, OnEnable) run after every field and reference is set.
SceneObject* Instantiate(const json& tmpl, Transform* parent = nullptr, const std::string& where = {});
SceneObject* Instantiate(const json& tmpl, Vec3 position, const Quat& rotation, Transform* parent = nullptr,
                         const std::string& where = {});
// A copy of a live object and its subtree (references inside it point into the copy).
SceneObject* Instantiate(const SceneObject* original, Transform* parent = nullptr);
SceneObject* Instantiate(const SceneObject* original, Vec3 position, const Quat& rotation, Transform* parent = nullptr);

// The template form of a live object.
json WriteTemplate(const SceneObject* root);

// Lets templates name other templates by resource path (engine_io installs it).
void SetTemplateLoader(std::function<const json*(const std::string& path)> loader);

// Layer names (0–31).
class Layers {
 public:
  static int NameToLayer(const std::string& name);  // -1 when unknown
  static std::string LayerToName(int layer);
  static void Set(int layer, const std::string& name);
  static int GetMask(std::initializer_list<std::string> names);
};

}  // namespace engine
