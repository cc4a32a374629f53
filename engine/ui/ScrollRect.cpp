/*
 * Scrolls a content rect under a viewport and edits a line of text. A drag adds the pointer's
 * movement to the content's anchored position, pulls the content back over the viewport if
 * clamping is on, then reports the new normalized position. No scroll offset is stored: the
 * position is worked out from the two rects when asked for. For text, a click sets the focus,
 * Update polls the keyboard while focus lasts, and edits go through set_text, which trims,
 * refreshes the graphics and then notifies.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>

#include "engine/core/Input.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {
ComponentType<ScrollRect> kScroll("ScrollRect", &ScrollRect::Reflect);
ComponentType<InputField> kInput("InputField", &InputField::Reflect);
}  // namespace

void ScrollRect::Reflect(Fields<ScrollRect>& f) {
  f("content", &ScrollRect::content);
  f("viewport", &ScrollRect::viewport);
  f("horizontal", &ScrollRect::horizontal);
  f("vertical", &ScrollRect::vertical);
  f("clamped", &ScrollRect::clamped);
}

RectTransform* ScrollRect::View() const {
  if (RectTransform* v = viewport.get()) return v;
  return &RectOf(gameObject());
}

// Compares the content's lower-left corner with the viewport's, as a fraction of the overflow.
// With a viewport at x 0 and 100 wide, content 300 wide and its corner at -50, x is 50 / 200 =
// 0.25.
Vec2 ScrollRect::normalizedPosition() const {
  RectTransform* c = content.get();
  RectTransform* v = View();
  if (!c || !v) return {0, 0};
  // Content rectangle in the viewport's space.
  Vec3 cmin = v->transform().InverseTransformPoint(c->transform().TransformPoint({c->rect().x, c->rect().y, 0}));
  Rect vr = v->rect();
  Vec2 cs = c->size();
  // An axis where the content fits has no overflow and reports 0, which also avoids dividing by
  // zero.
  float hx = cs.x - vr.width, hy = cs.y - vr.height;
  float nx = hx > 0 ? (vr.x - cmin.x) / hx : 0;
  float ny = hy > 0 ? (vr.y - cmin.y) / hy : 0;
  return {Mathf::Clamp01(nx), Mathf::Clamp01(ny)};
}

// Moves the content by the difference from the current position. Going from 0.25 to 0.75 with an
// overflow of 200 shifts it 100 to the left, hence the subtraction.
void ScrollRect::set_normalizedPosition(Vec2 p) {
  RectTransform* c = content.get();
  RectTransform* v = View();
  if (!c || !v) return;
  Vec2 now = normalizedPosition();
  Rect vr = v->rect();
  Vec2 cs = c->size();
  // A content smaller than the viewport gets an overflow of 0 and stays where it is on that axis.
  float hx = std::max(0.0f, cs.x - vr.width), hy = std::max(0.0f, cs.y - vr.height);
  Vec2 ap = c->anchoredPosition();
  ap.x -= (p.x - now.x) * hx;
  ap.y -= (p.y - now.y) * hy;
  c->set_anchoredPosition(ap);
  onValueChanged.Invoke(normalizedPosition());
}

void ScrollRect::OnBeginDrag(PointerEventData&) { dragging_ = true; }

void ScrollRect::OnDrag(PointerEventData& e) {
  RectTransform* c = content.get();
  if (!c) return;
  // The pointer delta is in screen pixels and the position in canvas units: 30 pixels at a scale
  // factor of 1.5 move the content by 20.
  float sf = 1;
  if (auto* canvas = gameObject().GetComponentInParent<Canvas>()) sf = canvas->scaleFactor();
  Vec2 ap = c->anchoredPosition();
  if (horizontal) ap.x += e.delta.x / sf;
  if (vertical) ap.y += e.delta.y / sf;
  c->set_anchoredPosition(ap);
  if (clamped) {
    // Keep the content over the viewport: its near edge never leaves the viewport's.
    RectTransform* v = View();
    // Measured after the move above, so the correction sees where the drag has put the content.
    Vec3 cmin = v->transform().InverseTransformPoint(c->transform().TransformPoint({c->rect().x, c->rect().y, 0}));
    Rect vr = v->rect();
    Vec2 cs = c->size();
    float dx = 0, dy = 0;
    // Content that fits, or has come away from the left edge, is pinned left; otherwise a gap on
    // the right is closed. With a viewport 0 to 100 and content 300 wide at -220, the right edge
    // is at 80 and dx is 20.
    if (cs.x <= vr.width || cmin.x > vr.x) dx = vr.x - cmin.x;
    else if (cmin.x + cs.x < vr.x + vr.width) dx = vr.x + vr.width - (cmin.x + cs.x);
    // The vertical test looks at the top edge first, so content shorter than the viewport rests at
    // the top.
    if (cs.y <= vr.height || cmin.y + cs.y < vr.y + vr.height) dy = vr.y + vr.height - (cmin.y + cs.y);
    else if (cmin.y > vr.y) dy = vr.y - cmin.y;
    if (!horizontal) dx = 0;
    if (!vertical) dy = 0;
    Vec2 fix = c->anchoredPosition();
    c->set_anchoredPosition({fix.x + dx, fix.y + dy});
  }
  onValueChanged.Invoke(normalizedPosition());
}

void ScrollRect::OnEndDrag(PointerEventData&) { dragging_ = false; }

void InputField::Reflect(Fields<InputField>& f) {
  f("textComponent", &InputField::textComponent);
  f("placeholder", &InputField::placeholder);
  f("characterLimit", &InputField::characterLimit);
  // Goes through set_text, so a loaded value is trimmed and shown like a typed one.
  f.Property<std::string>(
      "text", [](const InputField& i) { return i.text(); }, [](InputField& i, const std::string& t) { i.set_text(t); });
}

void InputField::set_text(const std::string& t) {
  std::string v = t;
  if (characterLimit > 0 && static_cast<int>(v.size()) > characterLimit) v.resize(static_cast<size_t>(characterLimit));
  // Compared after the cut: with a limit of 5 and "abcde" held, typing "f" gives "abcde" again and
  // raises no event.
  bool changed = v != text_;
  text_ = v;
  Refresh();
  if (changed) onValueChanged.Invoke(text_);
}

void InputField::Refresh() {
  if (Text* t = textComponent.get()) t->text = text_;
  if (Graphic* p = placeholder.get()) p->gameObject().SetActive(text_.empty());
}

void InputField::DeactivateInputField() {
  if (!focused_) return;
  // Cleared before the event, so a listener that calls this again returns at the guard and
  // onEndEdit fires once.
  focused_ = false;
  onEndEdit.Invoke(text_);
}

void InputField::OnPointerClick(PointerEventData&) { focused_ = true; }

void InputField::Update() {
  if (!focused_) return;
  std::string typed = Input::inputString();
  if (!typed.empty()) set_text(text_ + typed);
  if (Input::GetKeyDown(Key::Backspace) && !text_.empty()) {
    std::string t = text_;
    // Drop one UTF-8 character.
    size_t n = t.size() - 1;
    while (n > 0 && (static_cast<unsigned char>(t[n]) & 0xC0) == 0x80) --n;
    // n is now the first byte of the last character. For "aé" (61 C3 A9) it starts at 2, steps
    // back over A9 and stops at 1, leaving "a".
    t.resize(n);
    set_text(t);
  }
  // Handled last, so characters typed in the same frame are already in the text passed to
  // onEndEdit.
  if (Input::GetKeyDown(Key::Return)) DeactivateInputField();
}

}  // namespace engine
