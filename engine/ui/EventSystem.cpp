/*
 * Finds the UI element under the pointer and sends it press, drag, release and click calls.
 * Enabled canvases register here and are held by Ref, so destroyed ones can be dropped. A press
 * stores its handlers and event data, moves update them and may start a drag, and the release uses
 * them and then clears them. Layout runs before each raycast, so hits match current positions.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/UIRenderer.h"

namespace engine {

UISystem::UISystem() {
  Runtime::Get().AddPointerTarget(this, 0);
  UIRenderer::Install();
  Runtime::Get().Extension<AdOverlayInput>();
}
UISystem::~UISystem() {
  // The runtime may be torn down before this system, hence the check.
  if (Runtime::Exists()) Runtime::Get().RemovePointerTarget(this);
}

void UISystem::Register(Canvas* c) {
  for (auto& r : canvases_)
    if (r.get() == c) return;
  canvases_.emplace_back(c);
}

void UISystem::Unregister(Canvas* c) {
  std::erase_if(canvases_, [c](const Ref<Canvas>& r) { return !r || r.get() == c; });
}

// The stable sort keeps registration order among equal sorting orders, so the canvas enabled later
// draws on top. Nested canvases are left out because Collect reaches their graphics through the
// root's tree; listing them too would give duplicates.
std::vector<Canvas*> UISystem::Canvases() {
  std::vector<Canvas*> out;
  for (auto& r : canvases_)
    if (Canvas* c = r.get(); c && c->isActiveAndEnabled() && c->isRootCanvas()) out.push_back(c);
  std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  return out;
}

namespace {
// Adds an object's graphics before its children's, so children draw over parents. An inactive
// object cuts off its whole subtree.
void Collect(SceneObject& o, std::vector<Graphic*>& out) {
  if (!o.activeInHierarchy()) return;
  for (auto& c : o.components())
    if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->IsAlive() && g->isActiveAndEnabled()) out.push_back(g);
  for (Transform* ch : o.transform().children()) Collect(ch->gameObject(), out);
}
}  // namespace

std::vector<Graphic*> UISystem::GraphicsInDrawOrder(Canvas* c) {
  std::vector<Graphic*> out;
  if (c) Collect(c->gameObject(), out);
  return out;
}

void UISystem::UpdateLayout() {
  for (Canvas* c : Canvases()) {
    c->UpdatePlacement();
    LayoutRebuild(c->gameObject());
  }
}

std::vector<Graphic*> UISystem::RaycastAll(Vec2 screen) {
  UpdateLayout();
  std::vector<Graphic*> hits;
  auto canvases = Canvases();
  // Both loops run against draw order, so the front graphic comes first. With canvases at orders 0
  // and 5, hits on the second precede those on the first.
  for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
    auto graphics = GraphicsInDrawOrder(*it);
    for (auto g = graphics.rbegin(); g != graphics.rend(); ++g) {
      Graphic* gr = *g;
      if (!gr->raycastTarget) continue;
      // Alpha plays no part here: a fully faded group still takes hits until blocksRaycasts is
      // off.
      if (!GroupStateOf(gr->gameObject()).blocksRaycasts) continue;
      if (gr->Raycast(screen)) hits.push_back(gr);
    }
  }
  return hits;
}

SceneObject* UISystem::Raycast(Vec2 screen) {
  auto hits = RaycastAll(screen);
  return hits.empty() ? nullptr : &hits.front()->gameObject();
}

namespace {
// The handler interfaces do not derive from Object, so a cross-cast is needed before a handler can
// be kept in a Ref.
template <class H>
Object* HandlerObject(H* h) {
  return h ? dynamic_cast<Object*>(h) : nullptr;
}
template <class H>
H* As(const Ref<Object>& r) {
  return r ? dynamic_cast<H*>(r.get()) : nullptr;
}
// Logs a handler's std::exception instead of letting it escape, so a throwing up or click handler
// does not stop OnPointerRelease from resetting its state.
template <class F>
void Safely(const char* what, F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    Log::Exception(std::string("Exception in a UI ") + what + " handler: " + e.what());
  }
}
}  // namespace

bool UISystem::OnPointerPress(Vec2 screen) {
  SceneObject* hit = Raycast(screen);
  pressedOnUI_ = hit != nullptr;
  if (!hit) return false;
  event_ = PointerEventData{};
  event_.position = screen;
  event_.pressPosition = screen;
  event_.rawPointerPress = hit;
  // The three searches are separate, so the handlers may sit on different ancestors of the hit
  // object.
  auto* down = FindHandler<IPointerDownHandler>(hit);
  auto* click = FindHandler<IPointerClickHandler>(hit);
  auto* drag = FindHandler<IDragHandler>(hit);
  downHandler_ = HandlerObject(down);
  clickHandler_ = HandlerObject(click);
  dragHandler_ = HandlerObject(drag);
  if (down) {
    // The cast cannot give null, as FindHandler picks its result from an object's components.
    event_.pointerPress = &dynamic_cast<Component*>(down)->gameObject();
    Safely("down", [&] { down->OnPointerDown(event_); });
  } else if (click) {
    event_.pointerPress = &dynamic_cast<Component*>(click)->gameObject();
  }
  return true;
}

void UISystem::OnPointerMove(Vec2 screen) {
  event_.delta = screen - event_.position;
  event_.position = screen;
  // Distance is measured from the press point, not the last move. With the default threshold of
  // 10, a press at (100, 100) starts dragging at (106, 108). That same move sends begin-drag and
  // then the first drag call.
  if (!event_.dragging && dragHandler_ && (screen - event_.pressPosition).magnitude() >= dragThreshold) {
    event_.dragging = true;
    if (auto* comp = dynamic_cast<Component*>(dragHandler_.get())) {
      event_.pointerDrag = &comp->gameObject();
      if (auto* b = FindHandler<IBeginDragHandler>(&comp->gameObject())) Safely("begin-drag", [&] { b->OnBeginDrag(event_); });
    }
  }
  if (event_.dragging)
    if (auto* d = As<IDragHandler>(dragHandler_)) Safely("drag", [&] { d->OnDrag(event_); });
}

void UISystem::OnPointerRelease(Vec2 screen) {
  event_.delta = screen - event_.position;
  event_.position = screen;
  if (auto* up = As<IPointerUpHandler>(downHandler_)) Safely("up", [&] { up->OnPointerUp(event_); });
  else if (auto* comp = dynamic_cast<Component*>(downHandler_.get()))
    if (auto* up2 = FindHandler<IPointerUpHandler>(&comp->gameObject())) Safely("up", [&] { up2->OnPointerUp(event_); });
  if (auto* click = As<IPointerClickHandler>(clickHandler_)) {
    SceneObject* now = Raycast(screen);
    IPointerClickHandler* there = now ? FindHandler<IPointerClickHandler>(now) : nullptr;
    // The raycast is repeated after the up call, so changes made by that handler count. The
    // dragging flag must still be set here, as it is what stops a drag from ending in a click.
    if (there == click && !event_.dragging) {
      event_.clickCount = 1;
      Safely("click", [&] { click->OnPointerClick(event_); });
    }
  }
  if (event_.dragging) {
    if (auto* comp = dynamic_cast<Component*>(dragHandler_.get()))
      if (auto* e = FindHandler<IEndDragHandler>(&comp->gameObject())) Safely("end-drag", [&] { e->OnEndDrag(event_); });
  }
  event_.dragging = false;
  downHandler_.reset();
  clickHandler_.reset();
  dragHandler_.reset();
  pressedOnUI_ = false;
}

void UISystem::OnPostUpdate() {
  std::erase_if(canvases_, [](const Ref<Canvas>& r) { return !r; });
}

}  // namespace engine
