/*
 * Turns template JSON into object trees and live objects back into JSON; copying a live object is
 * simply one followed by the other. Building creates the nodes, fills in components and collects
 * reference fixups in a ReadContext. The fixups run once the tree exists, then any world placement
 * is applied, and FinishConstruction comes last. The template loader and the table of layer names
 * are shared by the whole process.
 */
#include "engine/core/Template.h"

#include <array>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/internal/RuntimeHooks.h"
#include "engine/core/SceneObject.h"

namespace engine {

namespace {

// A static inside a function is created on first use, so the loader can be installed during static
// initialisation elsewhere. Until one is installed, nested templates are reported as not found.
std::function<const json*(const std::string&)>& Loader() {
  static std::function<const json*(const std::string&)> loader;
  return loader;
}

std::array<std::string, kLayerCount>& LayerNames() {
  // Index 3 and those from 6 up start without a name.
  static std::array<std::string, kLayerCount> names = [] {
    std::array<std::string, kLayerCount> n;
    n[0] = "Default";
    n[1] = "TransparentFX";
    n[2] = "Ignore Raycast";
    n[4] = "Water";
    n[5] = "UI";
    return n;
  }();
  return names;
}

// Build warns about keys outside this list, so a newly supported node key must be added here as
// well.
const std::vector<std::string> kNodeKeys = {"name", "active", "tag", "layer", "position", "rotation",
                                            "scale", "components", "children", "template", "keepAlive"};

}  // namespace

// Friend of SceneObject: builds trees with creation hooks held back.
class TemplateBuilder {
 public:
// Touches only the keys that are present. That lets it fill in a fresh node and also lay overrides
// over a finished nested template without resetting the rest.
static void ApplyNodeHeader(SceneObject* o, const json& node, ReadContext& ctx) {
  if (auto it = node.find("name"); it != node.end() && it->is_string()) o->set_name(it->get<std::string>());
  if (auto it = node.find("tag"); it != node.end() && it->is_string()) o->set_tag(it->get<std::string>());
  if (auto it = node.find("layer"); it != node.end()) {
    // Stays -1 when the value is neither an integer nor a string, or is an unknown name, and so
    // leads to the warning. An integer of kLayerCount or more passes this test, but set_layer
    // refuses it and the old layer stays.
    int layer = -1;
    if (it->is_number_integer()) layer = it->get<int>();
    else if (it->is_string()) layer = Layers::NameToLayer(it->get<std::string>());
    if (layer < 0) ctx.Warn("unknown layer " + it->dump());
    else o->set_layer(layer);
  }
  Transform& t = o->transform();
  if (auto it = node.find("position"); it != node.end()) {
    Vec3 p;
    if (FieldCodec<Vec3>::Read(*it, p, ctx)) t.set_localPosition(p);
    else ctx.Warn("bad position " + it->dump());
  }
  if (auto it = node.find("rotation"); it != node.end()) {
    Vec3 e;
    if (FieldCodec<Vec3>::Read(*it, e, ctx)) t.set_localEulerAngles(e);
    else ctx.Warn("bad rotation " + it->dump());
  }
  if (auto it = node.find("scale"); it != node.end()) {
    Vec3 s;
    if (FieldCodec<Vec3>::Read(*it, s, ctx)) t.set_localScale(s);
    else ctx.Warn("bad scale " + it->dump());
  }
  // Written directly, since SetActive would notify the runtime while the tree is still being
  // built.
  if (auto it = node.find("active"); it != node.end() && it->is_boolean()) o->activeSelf_ = it->get<bool>();
}

  // Returns null when a node cannot be built. For a child that means only that branch is missing;
  // at the top, Instantiate returns null.
  static SceneObject* Build(const json& node, Transform* parent, ReadContext& ctx, int depth) {
    // Depth counts both children and nested templates, starting at 0, so levels 0 to 64 are built.
    // This is also what ends a template that names itself.
    if (depth > 64) {
      ctx.Warn("templates nest too deeply");
      return nullptr;
    }
    if (!node.is_object()) {
      ctx.Warn("a template node is not an object");
      return nullptr;
    }
    if (auto it = node.find("template"); it != node.end() && it->is_string()) {
      std::string path = it->get<std::string>();
      const json* other = Loader() ? Loader()(path) : nullptr;
      if (!other) {
        ctx.Warn("nested template '" + path + "' not found");
        return nullptr;
      }
      // The nested template's own references resolve against its own root.
      ReadContext inner;
      inner.where = path;
      SceneObject* o = Build(*other, parent, inner, depth + 1);
      if (!o) return nullptr;
      // The nested root may itself come from another template, in which case its own context was
      // used and inner.root is still unset.
      inner.root = o;
      // Runs here because inner, with its list of fixups, ends with this block.
      for (auto& f : inner.fixups) f();
      // Applied last so that the outer node's values win over those of the nested template.
      ApplyNodeHeader(o, node, ctx);
      return o;
    }
    SceneObject* o = internal::RuntimeHooks::CreateObject("New Object", parent, true);
    // Set before any component is added, because attaching one notifies the runtime at once.
    o->constructing_ = true;
    // The first node built in this context becomes the root that reference paths start from.
    if (!ctx.root) ctx.root = o;
    ApplyNodeHeader(o, node, ctx);
    if (auto it = node.find("keepAlive"); it != node.end() && it->is_boolean() && it->get<bool>()) o->keepAlive_ = true;
    if (auto it = node.find("components"); it != node.end()) {
      if (!it->is_array()) ctx.Warn("'components' is not a list on '" + o->name() + "'");
      else
        for (const json& c : *it) AddComponent(o, c, ctx);
    }
    if (auto it = node.find("children"); it != node.end()) {
      if (!it->is_array()) ctx.Warn("'children' is not a list on '" + o->name() + "'");
      else
        for (const json& c : *it) Build(c, &o->transform(), ctx, depth + 1);
    }
    for (auto it = node.begin(); it != node.end(); ++it)
      if (std::find(kNodeKeys.begin(), kNodeKeys.end(), it.key()) == kNodeKeys.end())
        ctx.Warn("unknown key '" + it.key() + "' on '" + o->name() + "'");
    return o;
  }

  // A component without a usable type is skipped with a warning, and the rest of the object is
  // still built.
  static void AddComponent(SceneObject* o, const json& c, ReadContext& ctx) {
    if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
      ctx.Warn("a component on '" + o->name() + "' has no type");
      return;
    }
    std::string type = c["type"].get<std::string>();
    const TypeInfo* info = TypeRegistry::Get().Find(type);
    Component* comp = nullptr;
    if (type == "Transform") {
      // The object already has its transform, so the entry sets fields on that one instead of
      // adding another.
      comp = &o->transform();
    } else if (!info || !info->isComponent || !info->addTo) {
      ctx.Warn("unknown component '" + type + "' on '" + o->name() + "'");
      return;
    } else {
      comp = info->addTo(*o);
    }
    // Bypasses set_enabled and its notice to the runtime, as the object is still under
    // construction.
    if (auto it = c.find("enabled"); it != c.end() && it->is_boolean()) comp->enabled_ = it->get<bool>();
    if (info) {
      TypeRegistry::Get().ReadFields(*info, comp, comp, c, ctx, {"type", "enabled"});
    }
  }

  static void SetActiveSelf(SceneObject* o, bool v) { o->activeSelf_ = v; }
};

namespace {
// Builds, resolves references, places (when asked), then runs the creation hooks.
SceneObject* Build(const json& tmpl, Transform* parent, const std::string& where, const Vec3* position,
                   const Quat* rotation) {
  ReadContext ctx;
  ctx.where = where.empty() ? std::string("template") : where;
  SceneObject* root = TemplateBuilder::Build(tmpl, parent, ctx, 0);
  if (!root) return nullptr;
  ctx.root = root;
  // Waits for the whole tree, since a reference may point to a node built after the one that holds
  // it.
  for (auto& f : ctx.fixups) f();
  // World values, even under a parent; they replace the root's position and rotation from the
  // template but leave its scale.
  if (position) root->transform().set_position(*position);
  if (rotation) root->transform().set_rotation(*rotation);
  internal::RuntimeHooks::FinishConstruction(root);
  return root;
}
}  // namespace

SceneObject* Instantiate(const json& tmpl, Transform* parent, const std::string& where) {
  return Build(tmpl, parent, where, nullptr, nullptr);
}

SceneObject* Instantiate(const json& tmpl, Vec3 position, const Quat& rotation, Transform* parent,
                         const std::string& where) {
  return Build(tmpl, parent, where, &position, &rotation);
}

namespace {
json WriteNode(const SceneObject* o, const WriteContext& ctx) {
  json node = json::object();
  node["name"] = o->name();
  // Writes the object's own flag. Using activeInHierarchy would switch off the copy of an active
  // child whose parent is inactive.
  node["active"] = o->activeSelf();
  node["tag"] = o->tag();
  node["layer"] = o->layer();
  const Transform& t = o->transform();
  Vec3 p = t.localPosition(), e = t.localEulerAngles(), s = t.localScale();
  node["position"] = json::array({p.x, p.y, p.z});
  node["rotation"] = json::array({e.x, e.y, e.z});
  node["scale"] = json::array({s.x, s.y, s.z});
  json comps = json::array();
  for (auto& c : o->components()) {
    // The transform is left out because its placement is already in the node's header keys.
    if (!c->IsAlive() || c.get() == &t) continue;
    const TypeInfo* info = TypeRegistry::Get().Find(std::type_index(typeid(*c)));
    if (!info) {
      Log::Warning("Copying '" + o->name() + "': a component of an unregistered type is left out");
      continue;
    }
    json cj = json::object();
    cj["type"] = info->name;
    cj["enabled"] = c->enabled();
    json fields = TypeRegistry::Get().WriteFields(*info, c.get(), c.get(), ctx);
    // A field named like a reserved key (Image's "type") must not overwrite it; reading skips it anyway.
    for (auto it = fields.begin(); it != fields.end(); ++it)
      if (it.key() != "type" && it.key() != "enabled") cj[it.key()] = it.value();
    comps.push_back(std::move(cj));
  }
  node["components"] = std::move(comps);
  json children = json::array();
  for (Transform* ch : t.children()) children.push_back(WriteNode(&ch->gameObject(), ctx));
  node["children"] = std::move(children);
  return node;
}
}  // namespace

json WriteTemplate(const SceneObject* root) {
  WriteContext ctx;
  // The root against which references are written, so those inside the subtree can be resolved
  // within the copy.
  ctx.root = root;
  return WriteNode(root, ctx);
}

// With no parent given, the copy becomes a root and not a sibling of the original.
SceneObject* Instantiate(const SceneObject* original, Transform* parent) {
  if (!original || !original->IsAlive()) return nullptr;
  json t = WriteTemplate(original);
  SceneObject* copy = Instantiate(t, parent, "copy of " + original->name());
  // Renamed after the creation hooks, which still see the original name. Copying "Pin(Clone)"
  // gives "Pin(Clone)(Clone)".
  if (copy) copy->set_name(original->name() + "(Clone)");
  return copy;
}

SceneObject* Instantiate(const SceneObject* original, Vec3 position, const Quat& rotation, Transform* parent) {
  if (!original || !original->IsAlive()) return nullptr;
  json t = WriteTemplate(original);
  SceneObject* copy = Instantiate(t, position, rotation, parent, "copy of " + original->name());
  if (copy) copy->set_name(original->name() + "(Clone)");
  return copy;
}

void SetTemplateLoader(std::function<const json*(const std::string&)> loader) { Loader() = std::move(loader); }

// When two layers share a name, the lower index wins.
int Layers::NameToLayer(const std::string& name) {
  auto& n = LayerNames();
  for (int i = 0; i < kLayerCount; ++i)
    if (!n[static_cast<size_t>(i)].empty() && n[static_cast<size_t>(i)] == name) return i;
  return -1;
}

// An empty result means either a layer out of range, which also logs a warning, or one without a
// name.
std::string Layers::LayerToName(int layer) {
  if (!ValidLayer(layer, "Layers::LayerToName")) return {};
  return LayerNames()[static_cast<size_t>(layer)];
}

void Layers::Set(int layer, const std::string& name) {
  if (!ValidLayer(layer, "Layers::Set")) return;
  LayerNames()[static_cast<size_t>(layer)] = name;
}

// With the default names, "Default" and "UI" give 1 | 32 = 33. Unknown names add no bit and no
// warning.
int Layers::GetMask(std::initializer_list<std::string> names) {
  int mask = 0;
  for (auto& n : names) {
    int l = NameToLayer(n);
    if (l >= 0) mask |= 1 << l;
  }
  return mask;
}

}  // namespace engine
