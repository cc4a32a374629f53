// Presses on UI elements. The UI is asked before the world's colliders; any
// raycast target under the finger (a popup's backdrop included) takes the press.
//
// Rules: down goes to the nearest pointer-down handler on the hit object or
// its parents; up goes to the pressed handler wherever the release happens;
// click needs the release over the same click handler; a move of more than
// dragThreshold pixels starts a drag on the nearest drag handler.
#pragma once

#include <vector>

#include "engine/core/Input.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"

namespace engine {

class Canvas;
class Graphic;

struct PointerEventData {
  Vec2 position;
  Vec2 pressPosition;
  Vec2 delta;
  Ref<SceneObject> pointerPress;   // the object whose handler took the press
  Ref<SceneObject> pointerDrag;
  Ref<SceneObject> rawPointerPress;  // the object hit
  bool dragging = false;
  int clickCount = 0;
  bool used = false;
  void Use() { used = true; }
};

class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(PointerEventData& e) = 0;
};
class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(PointerEventData& e) = 0;
};
class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(PointerEventData& e) = 0;
};
class IBeginDragHandler {
 public:
  virtual ~IBeginDragHandler() = default;
  virtual void OnBeginDrag(PointerEventData& e) = 0;
};
class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void OnDrag(PointerEventData& e) = 0;
};
class IEndDragHandler {
 public:
  virtual ~IEndDragHandler() = default;
  virtual void OnEndDrag(PointerEventData& e) = 0;
};

// The UI's part of the frame: canvases, raycasts and pointer routing.
class UISystem : public RuntimeExtension, public PointerTarget {
 public:
  UISystem();
  ~UISystem() override;
  static UISystem& Get() { return Runtime::Get().Extension<UISystem>(); }
  static UISystem* Find() { return Runtime::Exists() ? Runtime::Get().FindExtension<UISystem>() : nullptr; }

  void Register(Canvas* c);
  void Unregister(Canvas* c);
  // Root canvases in draw order (lower sorting order first).
  std::vector<Canvas*> Canvases();
  // Every graphic under a screen point, front to back.
  std::vector<Graphic*> RaycastAll(Vec2 screen);
  // The object under a point that would take a press (null when the UI lets it through).
  SceneObject* Raycast(Vec2 screen);
  // Graphics of a canvas in draw order (depth first, sibling order).
  std::vector<Graphic*> GraphicsInDrawOrder(Canvas* c);
  // Lays out every canvas (placement, layout groups).
  void UpdateLayout();

  float dragThreshold = 10;
  bool pointerOverUI() const { return pressedOnUI_; }

  // PointerTarget
  bool OnPointerPress(Vec2 screen) override;
  void OnPointerMove(Vec2 screen) override;
  void OnPointerRelease(Vec2 screen) override;
  // RuntimeExtension
  void OnPostUpdate() override;
  int order() const override { return 50; }

 private:
  std::vector<Ref<Canvas>> canvases_;
  PointerEventData event_;
  Ref<Object> downHandler_;
  Ref<Object> clickHandler_;
  Ref<Object> dragHandler_;
  bool pressedOnUI_ = false;
};

// The nearest handler of type H on `o` or its parents, or null.
template <class H>
H* FindHandler(SceneObject* o) {
  for (Transform* t = o ? &o->transform() : nullptr; t; t = t->parent())
    for (auto& c : t->gameObject().components())
      if (c->IsAlive() && c->isActiveAndEnabled())
        if (auto* h = dynamic_cast<H*>(c.get())) return h;
  return nullptr;
}

}  // namespace engine
