/*
 * Measures UI elements and places children inside their parent's layout group. A rebuild walks the
 * active tree depth first; at each object a size fitter may resize the element, then its group
 * arranges the direct children in the resulting rectangle. Groups ask PreferredSize about their
 * children, and PreferredSize asks nested groups in turn, so measuring recurses down the tree. No
 * measured size is cached; results live in the RectTransforms.
 */
#include "engine/ui/Layout.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {
ComponentType<LayoutElement> kElement("LayoutElement", &LayoutElement::Reflect);
ComponentType<LayoutGroup> kGroup("LayoutGroup", &LayoutGroup::Reflect);
ComponentType<HorizontalOrVerticalLayoutGroup> kHV("HorizontalOrVerticalLayoutGroup",
                                                   &HorizontalOrVerticalLayoutGroup::Reflect);
ComponentType<HorizontalLayoutGroup> kH("HorizontalLayoutGroup",
                                        [](auto& f) { f.template Base<HorizontalOrVerticalLayoutGroup>(); });
ComponentType<VerticalLayoutGroup> kV("VerticalLayoutGroup",
                                      [](auto& f) { f.template Base<HorizontalOrVerticalLayoutGroup>(); });
ComponentType<GridLayoutGroup> kGrid("GridLayoutGroup", &GridLayoutGroup::Reflect);
ComponentType<ContentSizeFitter> kFitter("ContentSizeFitter", &ContentSizeFitter::Reflect);

// Inactive children are left out, as are those whose enabled LayoutElement sets ignoreLayout; a
// disabled LayoutElement has no say. RectOf adds a RectTransform where one is lacking, so even
// measuring can add components.
std::vector<RectTransform*> LayoutChildren(SceneObject& o) {
  std::vector<RectTransform*> out;
  for (Transform* t : o.transform().children()) {
    SceneObject& c = t->gameObject();
    if (!c.activeSelf()) continue;
    auto* le = c.GetComponent<LayoutElement>();
    if (le && le->enabled() && le->ignoreLayout) continue;
    out.push_back(&RectOf(c));
  }
  return out;
}

// Puts a child's rectangle at (x, y) from the parent's top-left, with a size.
void PlaceChild(RectTransform* parent, RectTransform* child, float x, float yFromTop, float w, float h) {
  Rect pr = parent->rect();
  // Both anchors sit on the parent's top-left corner, so the anchor span is zero and sizeDelta is
  // the size itself.
  child->anchorMin = {0, 1};
  child->anchorMax = {0, 1};
  Rect old = child->rect();
  child->sizeDelta = {w, h};
  // Pivot position in the parent's local space.
  float px = pr.x + x + child->pivot.x * w;
  // Local y grows upward while yFromTop counts down. In a 200x100 parent, both pivots centred, a
  // 40x20 child at x 10 and 5 from the top gets px = -100 + 10 + 20 = -70 and py = -50 + 100 - 5 -
  // 10 = 35.
  float py = pr.y + pr.height - yFromTop - (1 - child->pivot.y) * h;
  Vec3 lp = child->transform().localPosition();
  child->transform().set_localPosition({px, py, lp.z});
  child->ReflowChildren(old);
}

// Reads the anchor's number as a cell of a 3x3 grid and takes none, half or all of the free room.
// MiddleRight is 5, so column 2, row 1: all of the horizontal room, half of the vertical. Negative
// room gives a negative offset, so oversized centred content sticks out equally on both sides.
float AlignOffset(TextAnchor a, int axis, float free) {
  int col = static_cast<int>(a) % 3, row = static_cast<int>(a) / 3;
  float f = axis == 0 ? col * 0.5f : row * 0.5f;
  return free * f;
}
}  // namespace

void RectOffset::Reflect(Fields<RectOffset>& f) {
  f("left", &RectOffset::left);
  f("right", &RectOffset::right);
  f("top", &RectOffset::top);
  f("bottom", &RectOffset::bottom);
}

void LayoutElement::Reflect(Fields<LayoutElement>& f) {
  f("ignoreLayout", &LayoutElement::ignoreLayout);
  f("minWidth", &LayoutElement::minWidth);
  f("minHeight", &LayoutElement::minHeight);
  f("preferredWidth", &LayoutElement::preferredWidth);
  f("preferredHeight", &LayoutElement::preferredHeight);
  f("flexibleWidth", &LayoutElement::flexibleWidth);
  f("flexibleHeight", &LayoutElement::flexibleHeight);
}

void LayoutGroup::Reflect(Fields<LayoutGroup>& f) {
  f("padding", &LayoutGroup::padding);
  f("childAlignment", &LayoutGroup::childAlignment);
}

void HorizontalOrVerticalLayoutGroup::Reflect(Fields<HorizontalOrVerticalLayoutGroup>& f) {
  f.Base<LayoutGroup>();
  f("spacing", &HorizontalOrVerticalLayoutGroup::spacing);
  f("childControlWidth", &HorizontalOrVerticalLayoutGroup::childControlWidth);
  f("childControlHeight", &HorizontalOrVerticalLayoutGroup::childControlHeight);
  f("childForceExpandWidth", &HorizontalOrVerticalLayoutGroup::childForceExpandWidth);
  f("childForceExpandHeight", &HorizontalOrVerticalLayoutGroup::childForceExpandHeight);
  f("reverseArrangement", &HorizontalOrVerticalLayoutGroup::reverseArrangement);
}

void GridLayoutGroup::Reflect(Fields<GridLayoutGroup>& f) {
  f.Base<LayoutGroup>();
  f("cellSize", &GridLayoutGroup::cellSize);
  f("spacing", &GridLayoutGroup::spacing);
  f("startCorner", &GridLayoutGroup::startCorner);
  f("startAxis", &GridLayoutGroup::startAxis);
  f("constraint", &GridLayoutGroup::constraint);
  f("constraintCount", &GridLayoutGroup::constraintCount);
}

void ContentSizeFitter::Reflect(Fields<ContentSizeFitter>& f) {
  f("horizontalFit", &ContentSizeFitter::horizontalFit);
  f("verticalFit", &ContentSizeFitter::verticalFit);
}

// The first source that applies wins: an enabled LayoutElement with a value of 0 or more (-1 means
// unset), then a group, then text, then the current rectangle.
float PreferredSize(SceneObject& o, int axis) {
  if (auto* le = o.GetComponent<LayoutElement>(); le && le->enabled()) {
    float v = axis == 0 ? le->preferredWidth : le->preferredHeight;
    if (v >= 0) return v;
  }
  if (auto* g = o.GetComponent<LayoutGroup>(); g && g->enabled()) return g->Preferred(axis);
  if (auto* t = o.GetComponent<Text>(); t && t->enabled()) {
    // Text height is measured at the current width, so settle the width before asking for the
    // height.
    Vec2 s = UIMeasure::TextSize(*t, axis == 1 ? RectOf(o).width() : 1e9f);
    return axis == 0 ? s.x : s.y;
  }
  RectTransform& rt = RectOf(o);
  return axis == 0 ? rt.width() : rt.height();
}

// Sums sizes and gaps along the group's direction, and takes the largest child across it. Children
// 30 and 50 wide, spacing 10 and padding 5 on each side give 100 in a horizontal group, 60 in a
// vertical one.
float HorizontalOrVerticalLayoutGroup::Preferred(int axis) {
  auto kids = LayoutChildren(gameObject());
  bool along = (axis == 1) == vertical();
  float total = 0;
  for (size_t i = 0; i < kids.size(); ++i) {
    float s = PreferredSize(kids[i]->gameObject(), axis);
    if (along) total += s + (i > 0 ? spacing : 0);
    else total = std::max(total, s);
  }
  return total + (axis == 0 ? padding.left + padding.right : padding.top + padding.bottom);
}

void HorizontalOrVerticalLayoutGroup::Arrange() {
  RectTransform& self = RectOf(gameObject());
  auto kids = LayoutChildren(gameObject());
  // Also protects the arithmetic below: size() - 1 would wrap around and the share would divide by
  // zero.
  if (kids.empty()) return;
  if (reverseArrangement) std::reverse(kids.begin(), kids.end());
  Rect r = self.rect();
  float innerW = r.width - padding.left - padding.right;
  float innerH = r.height - padding.top - padding.bottom;
  int along = vertical() ? 1 : 0;
  int across = 1 - along;
  bool controlAlong = along == 0 ? childControlWidth : childControlHeight;
  bool controlAcross = across == 0 ? childControlWidth : childControlHeight;
  bool expandAlong = along == 0 ? childForceExpandWidth : childForceExpandHeight;
  bool expandAcross = across == 0 ? childForceExpandWidth : childForceExpandHeight;
  float innerAlong = along == 0 ? innerW : innerH;
  float innerAcross = across == 0 ? innerW : innerH;

  std::vector<float> sizes;
  float used = 0;
  for (auto* k : kids) {
    float sz = controlAlong ? PreferredSize(k->gameObject(), along) : (along == 0 ? k->width() : k->height());
    sizes.push_back(sz);
    used += sz;
  }
  used += spacing * static_cast<float>(kids.size() - 1);
  // Children that don't fit get no negative share; they run past the end. With 300 inside,
  // children of 50 and 70 and spacing 10, used is 130 and free 170. Expanding adds 85 to each, so
  // the slots are 135 and 155 and the second starts at 145.
  float free = std::max(0.0f, innerAlong - used);
  float share = expandAlong ? free / static_cast<float>(kids.size()) : 0;
  // Without expansion the whole row is aligned inside the free room.
  float cursor = expandAlong ? 0 : AlignOffset(childAlignment, along, free);
  for (size_t i = 0; i < kids.size(); ++i) {
    float slot = sizes[i] + share;
    float sAlong = controlAlong ? slot : sizes[i];
    // A controlled child fills its slot; another keeps its size and is aligned within it, so a 50
    // child centred in a 135 slot shifts by 42.5.
    float inSlot = controlAlong ? 0 : AlignOffset(childAlignment, along, slot - sAlong);
    float sAcross = controlAcross
                        ? (expandAcross ? innerAcross : std::min(innerAcross, PreferredSize(kids[i]->gameObject(), across)))
                        : (across == 0 ? kids[i]->width() : kids[i]->height());
    float offAcross = AlignOffset(childAlignment, across, innerAcross - sAcross);
    float posAlong = cursor + inSlot;
    if (along == 0)
      PlaceChild(&self, kids[i], padding.left + posAlong, padding.top + offAcross, sAlong, sAcross);
    else
      PlaceChild(&self, kids[i], padding.left + offAcross, padding.top + posAlong, sAcross, sAlong);
    cursor += slot + spacing;
  }
}

// The result is at least 1, so callers can divide by it.
int GridLayoutGroup::columns() const {
  auto& self = const_cast<GridLayoutGroup&>(*this);
  int n = static_cast<int>(LayoutChildren(self.gameObject()).size());
  if (constraint == Constraint::FixedColumnCount) return std::max(1, constraintCount);
  if (constraint == Constraint::FixedRowCount) {
    int rows = std::max(1, constraintCount);
    return std::max(1, (n + rows - 1) / rows);
  }
  Rect r = RectOf(self.gameObject()).rect();
  float inner = r.width - padding.left - padding.right;
  // There is one gap fewer than columns, so a gap is added to the width before dividing: 320
  // inside, cells of 100 and spacing 10 give 330 / 110 = 3. The small addition keeps float error
  // from turning an exact fit into 2.
  int c = static_cast<int>(std::floor((inner + spacing.x) / (cellSize.x + spacing.x) + 1e-3f));
  return std::max(1, c);
}

// With a flexible constraint the column count comes from the current width, so both axes depend on
// it. Without children the height is just padding, while the width still holds at least one
// column.
float GridLayoutGroup::Preferred(int axis) {
  int n = static_cast<int>(LayoutChildren(gameObject()).size());
  int cols = columns();
  int rows = n == 0 ? 0 : (n + cols - 1) / cols;
  if (axis == 0) return padding.left + padding.right + cols * cellSize.x + std::max(0, cols - 1) * spacing.x;
  return padding.top + padding.bottom + rows * cellSize.y + std::max(0, rows - 1) * spacing.y;
}

void GridLayoutGroup::Arrange() {
  RectTransform& self = RectOf(gameObject());
  auto kids = LayoutChildren(gameObject());
  int cols = columns();
  int n = static_cast<int>(kids.size());
  int rows = n == 0 ? 0 : (n + cols - 1) / cols;
  Rect r = self.rect();
  float usedW = cols * cellSize.x + std::max(0, cols - 1) * spacing.x;
  float usedH = rows * cellSize.y + std::max(0, rows - 1) * spacing.y;
  float offX = AlignOffset(childAlignment, 0, r.width - padding.left - padding.right - usedW);
  float offY = AlignOffset(childAlignment, 1, r.height - padding.top - padding.bottom - usedH);
  for (int i = 0; i < n; ++i) {
    // Fills row by row, or column by column for a vertical start axis. With 5 children in 3
    // columns and 2 rows, index 4 lands in column 1, row 1, or in column 2, row 0.
    int col = startAxis == Axis::Horizontal ? i % cols : i / std::max(1, rows);
    int row = startAxis == Axis::Horizontal ? i / cols : i % std::max(1, rows);
    if (startCorner == Corner::UpperRight || startCorner == Corner::LowerRight) col = cols - 1 - col;
    if (startCorner == Corner::LowerLeft || startCorner == Corner::LowerRight) row = rows - 1 - row;
    PlaceChild(&self, kids[static_cast<size_t>(i)], padding.left + offX + col * (cellSize.x + spacing.x),
               padding.top + offY + row * (cellSize.y + spacing.y), cellSize.x, cellSize.y);
  }
}

namespace {
// Children go first so that a parent measures sizes they have already settled on. The fitter runs
// before Arrange, which reads the rectangle it leaves, and fits width before height because text
// height depends on width.
void Rebuild(SceneObject& o) {
  if (!o.activeInHierarchy()) return;
  for (Transform* c : o.transform().children()) Rebuild(c->gameObject());
  if (auto* fit = o.GetComponent<ContentSizeFitter>(); fit && fit->enabled()) {
    RectTransform& rt = RectOf(o);
    if (fit->horizontalFit == ContentSizeFitter::FitMode::PreferredSize) {
      float w = PreferredSize(o, 0);
      if (std::fabs(rt.width() - w) > 0.01f) rt.SetSizeWithCurrentAnchors(0, w);
    }
    if (fit->verticalFit == ContentSizeFitter::FitMode::PreferredSize) {
      float h = PreferredSize(o, 1);
      if (std::fabs(rt.height() - h) > 0.01f) rt.SetSizeWithCurrentAnchors(1, h);
    }
  }
  if (auto* g = o.GetComponent<LayoutGroup>(); g && g->enabled()) g->Arrange();
}
}  // namespace

void LayoutRebuild(SceneObject& root) { Rebuild(root); }

}  // namespace engine
