/*
 * Loads panels by class name and keeps two lists: `panels` holds the loaded originals for reuse,
 * and `activing` holds the open ones in order, with the top at the back. Operations that change
 * the stack call DropStale first, so the entry they take from the back is alive. Closing the top
 * through HidePanel or Back then shows the panel below again.
 */
#include "framework/ui/UIPanels.h"

#include <typeindex>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/io/Resources.h"
#include "framework/ui/UIHooks.h"

namespace {
// A panel marked for destruction may still be reachable, so it counts as gone from that moment.
bool Gone(const Panel* p) { return !p || p->IsDestroying() || p->gameObject().IsDestroying(); }
}  // namespace

const std::string& UIPanelsBase::PanelClassName(const Panel& panel) {
  static std::unordered_map<std::type_index, std::string> names;
  // Takes the object's real class, not Panel, because Panel has virtual methods; the name is
  // worked out once per class.
  std::type_index type(typeid(panel));
  auto it = names.find(type);
  if (it == names.end()) it = names.emplace(type, Zeph::Private::SimpleTypeName(typeid(panel))).first;
  return it->second;
}

bool UIPanelsBase::Stale(const Entry& e) {
  const Panel* p = e.panel.get();
  if (Gone(p)) return true;
  // An inactive panel that is not paused was hidden without the stack's knowledge. A paused one is
  // inactive on purpose and must stay, or it could not come back.
  return !e.paused && !p->gameObject().activeSelf();
}

void UIPanelsBase::DropStale() {
  std::erase_if(activing, [](const Entry& e) { return Stale(e); });
}

Panel* UIPanelsBase::GetPanel(const std::string& name, PanelFinder find) {
  std::erase_if(panels, [](const engine::Ref<Panel>& p) { return Gone(p.get()); });
  for (auto& p : panels)
    if (PanelClassName(*p) == name) return p.get();

  // The template sits in a folder of its own name: "Shop" is looked up as PrefabResourcesPath
  // followed by "Shop/Shop".
  std::string path = PrefabResourcesPath + name + "/" + name;
  if (!engine::Resources::Exists(path)) {
    engine::Log::Error("[Menu] Can't find prefab at path Resources/" + PrefabResourcesPath + name + "/" + name);
    return nullptr;
  }
  Panel* result = nullptr;
  if (engine::SceneObject* copy = engine::Resources::Instantiate(path, &transform())) {
    result = find(*copy);
    if (result) panels.emplace_back(result);
    // Without its panel the copy is of no use, and one would pile up per request.
    else engine::DestroyImmediate(copy);
  }
  if (!result) engine::Log::Error("[Menu] " + name + " is not assign");
  return result;
}

Panel* UIPanelsBase::ShowPanel(const std::string& name, PanelFinder find, const std::any& data, ShowType showType) {
  Panel* panel = GetPanel(name, find);
  Zeph::UIHooks::HideNotifyPopup(*this);
  // Runs after the hook, so a panel that the hook switched off is no longer taken for the top.
  DropStale();
  if (!panel) return nullptr;

  bool copy = false;
  if (Activing(panel)) {
    if (showType != ShowType::Duplicate) {
      // An open panel keeps its place in the stack and is only filled again. Clearing paused
      // matters because it is visible from now on, and the panel above it is neither paused nor
      // dismissed.
      for (Entry& e : activing)
        if (e.panel.get() == panel) e.paused = false;
      panel->Show(data, false);
      return panel;
    }
    // The copy is not added to `panels`, so later requests by name still find the original.
    engine::SceneObject* twin = engine::Instantiate(&panel->gameObject(), &transform());
    Panel* second = twin ? find(*twin) : nullptr;
    if (!second) {
      engine::Log::Error("[Menu] " + name + " could not be copied");
      if (twin) engine::DestroyImmediate(twin);
      return nullptr;
    }
    panel = second;
    copy = true;
  }

  if (!activing.empty()) {
    if (showType == ShowType::PauseCurrent) {
      // Marked before hiding, so a stale check made during Hide does not drop the entry.
      activing.back().paused = true;
      if (Panel* top = activing.back().panel.get()) top->Hide({});
    } else if (showType == ShowType::DissmissCurrent) {
      Panel* top = activing.back().panel.get();
      // Taken off before Hide, so code run by Hide already sees the stack without it.
      activing.pop_back();
      if (top) top->Hide({});
    }
  }

  // A copy is flagged so that closing it destroys it instead of leaving it behind.
  panel->Show(data, copy);
  activing.push_back({engine::Ref<Panel>(panel), false, copy});
  return panel;
}

void UIPanelsBase::HidePanel(const std::string& name) {
  DropStale();
  if (activing.empty()) return;
  Panel* top = activing.back().panel.get();
  // Only the top can be closed by name; a panel further down is reported and left open.
  if (PanelClassName(*top) != name) {
    engine::Log::Error("[Menu] " + name + " is not in current activing!");
    return;
  }
  activing.pop_back();
  top->Hide({});
  ShowNewTop();
}

void UIPanelsBase::ShowNewTop() {
  DropStale();
  if (activing.empty()) return;
  Entry& e = activing.back();
  e.paused = false;
  bool copy = e.copy;
  // Data is empty here, so every Show override must cope with that. It runs even when the panel
  // stayed visible below, and passing the copy flag again keeps a copy destroyed on closing.
  e.panel->Show({}, copy);
}

void UIPanelsBase::HideAll() {
  DropStale();
  if (activing.empty()) return;
  std::vector<Entry> open;
  // Emptying the stack first means that a panel opened by some Hide call joins the new stack and
  // is not closed by this loop, which goes from the top down.
  open.swap(activing);
  for (auto it = open.rbegin(); it != open.rend(); ++it)
    if (Panel* p = it->panel.get(); !Gone(p)) p->Hide({});
}

void UIPanelsBase::Back() {
  DropStale();
  if (activing.empty()) return;
  Panel* top = activing.back().panel.get();
  // Asked before the pop, so a panel that refuses stays open and on the stack.
  if (!top->PhysicBackEnable()) return;
  activing.pop_back();
  top->Back();
  ShowNewTop();
}

bool UIPanelsBase::Activing(const Panel* panel) const {
  if (Gone(panel)) return false;
  for (const Entry& e : activing)
    if (e.panel.get() == panel) return !Stale(e);
  return false;
}

std::vector<Panel*> UIPanelsBase::Panels() const {
  std::vector<Panel*> out;
  for (auto& p : panels)
    if (Panel* q = p.get()) out.push_back(q);
  return out;
}

std::vector<Panel*> UIPanelsBase::ActivingStack() const {
  std::vector<Panel*> out;
  for (const Entry& e : activing)
    if (!Stale(e)) out.push_back(e.panel.get());
  return out;
}

Panel* UIPanelsBase::Top() const {
  // Skips stale entries without removing them, since this method is const.
  for (auto it = activing.rbegin(); it != activing.rend(); ++it)
    if (!Stale(*it)) return it->panel.get();
  return nullptr;
}
