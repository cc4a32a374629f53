// The panel stack: every screen and popup is opened and closed through it. Panels
// load on first use from PrefabResourcesPath + class + "/" + class, live as children
// of the manager, and the open ones form a stack whose top is in front.
//
// A panel that hides itself (a toast that ends, a screen calling Panel::Hide) has
// left the stack: the stack drops it before acting, so the panel under it can still
// be closed. Panels the stack paused itself stay on it.
#pragma once

#include <any>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "framework/Singleton.h"
#include "framework/TypeName.h"
#include "framework/ui/Panel.h"

class UIPanelsBase : public engine::Component {
 public:
  // What showing a panel does to the panel in front.
  enum class ShowType {
    DissmissCurrent = 0,  // hidden and taken off the stack
    PauseCurrent = 1,     // hidden, back when the panel above it closes
    KeepCurrent = 2,      // stays visible; the new panel opens over it
    Duplicate = 3,        // like KeepCurrent, and an open panel opens again as a copy
  };
  using PanelFinder = Panel* (*)(engine::SceneObject&);

  std::string PrefabResourcesPath = "Prefabs/UI/";

  // Opens P and returns it (the copy when one was made), or null when P can't be loaded.
  template <class P>
  P* Show(const std::any& data, ShowType showType) {
    return static_cast<P*>(ShowPanel(Zeph::Private::ClassName<P>(), &Find<P>, data, showType));
  }
  template <class P>
  P* Show(ShowType showType) {
    return Show<P>(std::any{}, showType);
  }
  // Closes P when it is the panel in front.
  template <class P>
  void Hide(const std::any& /*data*/ = {}) {
    HidePanel(Zeph::Private::ClassName<P>());
  }
  void HideAll();
  // Closes the panel in front when it allows the back action.
  void Back();
  // A live panel that is open.
  bool Activing(const Panel* panel) const;
  // The loaded P, loading it first when needed.
  template <class P>
  P* GetPanel() {
    return static_cast<P*>(GetPanel(Zeph::Private::ClassName<P>(), &Find<P>));
  }

  // Every panel loaded so far, in load order.
  std::vector<Panel*> Panels() const;
  // The open panels, bottom first.
  std::vector<Panel*> ActivingStack() const;
  Panel* Top() const;

  // The class name panels are matched by.
  static const std::string& PanelClassName(const Panel& panel);

 protected:
  Panel* GetPanel(const std::string& name, PanelFinder find);
  Panel* ShowPanel(const std::string& name, PanelFinder find, const std::any& data, ShowType showType);
  void HidePanel(const std::string& name);

 private:
  struct Entry {
    engine::Ref<Panel> panel;
    bool paused = false;  // hidden by PauseCurrent, waiting to come back
    bool copy = false;    // made for Duplicate
  };
  template <class P>
  static Panel* Find(engine::SceneObject& o) {
    return o.GetComponent<P>();
  }
  static bool Stale(const Entry& e);
  void DropStale();
  void ShowNewTop();

  std::vector<engine::Ref<Panel>> panels;
  std::vector<Entry> activing;
};

// The stack with its one manager; T is the deriving manager class itself.
template <class T>
class UIPanels : public UIPanelsBase {
 public:
  // The manager: the stored one, else the scene's, else a new one with its own canvas.
  static T* Instance() {
    if (T* t = Live(instance().get())) return t;
    if (T* found = Zeph::Private::FindLiveInScene<T>()) {
      instance() = found;
      return found;
    }
    engine::SceneObject* obj = engine::SceneObject::Create(Zeph::Private::ClassName<T>());
    obj->AddComponent<engine::RectTransform>();
    obj->AddComponent<engine::Canvas>();
    auto* scaler = obj->AddComponent<engine::CanvasScaler>();
    scaler->uiScaleMode = engine::CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {static_cast<float>(engine::Screen::width()),
                                   static_cast<float>(engine::Screen::height())};
    T* t = obj->AddComponent<T>();
    instance() = t;
    return t;
  }

  // The creation step: the first manager is kept across scene loads and a later one
  // removes itself. A manager that lives one per scene overrides Awake without calling this.
  void Awake() override {
    T* self = static_cast<T*>(this);
    T* stored = Live(instance().get());
    if (!stored) {
      instance() = self;
    } else if (stored != self) {
      engine::DestroyImmediate(&gameObject());
      return;
    }
    gameObject().DontDestroyOnLoad();
  }

 protected:
  static engine::Ref<T>& instance() {
    static engine::Ref<T> stored;
    return stored;
  }

 private:
  static T* Live(T* t) {
    if (!t || t->IsDestroying() || t->gameObject().IsDestroying()) return nullptr;
    return t;
  }
};
