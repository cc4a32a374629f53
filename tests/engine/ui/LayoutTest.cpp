/*
 * Builds small panels under a canvas and checks where layout groups, a mask and a scroll rect put
 * things and which presses get through. The fixture makes the canvas, and its helpers return a
 * panel or an image child whose fields the tests set directly. Sizes and positions are settled by
 * UpdateLayout or a runtime frame, so a test that changes a size runs one of them again before it
 * measures.
 */
#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "tests/support/RuntimeTest.h"

using namespace engine;

namespace {
class LayoutTest : public testsupport::RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    root = SceneObject::Create("Canvas");
    root->AddComponent<RectTransform>();
    root->AddComponent<CanvasScaler>();
    root->AddComponent<Canvas>();
  }
  SceneObject* Panel(Vec2 size) {
    SceneObject* p = SceneObject::Create("Panel", &root->transform());
    p->AddComponent<RectTransform>()->sizeDelta = size;
    return p;
  }
  RectTransform* Child(SceneObject* parent, Vec2 size) {
    SceneObject* c = SceneObject::Create("c", &parent->transform());
    auto* rt = c->AddComponent<RectTransform>();
    rt->sizeDelta = size;
    c->AddComponent<Image>();
    return rt;
  }
  SceneObject* root = nullptr;
};
}  // namespace

TEST_F(LayoutTest, HorizontalGroupPlacesWithSpacingAndPadding) {
  SceneObject* p = Panel({500, 100});
  auto* g = p->AddComponent<HorizontalLayoutGroup>();
  g->spacing = 10;
  g->padding.left = 20;
  g->childForceExpandWidth = false;
  g->childForceExpandHeight = false;
  RectTransform* a = Child(p, {100, 50});
  RectTransform* b = Child(p, {60, 50});
  UISystem::Get().UpdateLayout();
  Rect pr = RectOf(*p).ScreenRect();
  EXPECT_NEAR(a->ScreenRect().x - pr.x, 20, 0.01);
  // The second child starts after the left padding, the first child and one gap: 20 + 100 + 10 =
  // 130.
  EXPECT_NEAR(b->ScreenRect().x - pr.x, 130, 0.01);
  EXPECT_NEAR(b->ScreenRect().width, 60, 0.01);
  EXPECT_NEAR(g->Preferred(0), 20 + 100 + 10 + 60, 0.01);
}

TEST_F(LayoutTest, ControlledChildrenShareTheRoom) {
  SceneObject* p = Panel({300, 400});
  auto* g = p->AddComponent<VerticalLayoutGroup>();
  g->childControlWidth = true;
  g->childControlHeight = true;
  g->childForceExpandHeight = true;
  RectTransform* a = Child(p, {10, 100});
  RectTransform* b = Child(p, {10, 100});
  UISystem::Get().UpdateLayout();
  // With height control and forced expansion the panel's 400 is split evenly, so each child gets
  // 200 in place of its own 100.
  EXPECT_NEAR(a->height(), 200, 0.01);
  EXPECT_NEAR(b->height(), 200, 0.01);
  EXPECT_NEAR(a->width(), 300, 0.01);
  EXPECT_GT(a->ScreenRect().y, b->ScreenRect().y);  // first child on top
}

TEST_F(LayoutTest, GridFillsRowsAndDisabledGroupLeavesChildren) {
  SceneObject* p = Panel({330, 500});
  auto* g = p->AddComponent<GridLayoutGroup>();
  g->cellSize = {100, 100};
  g->spacing = {10, 30};
  std::vector<RectTransform*> kids;
  for (int i = 0; i < 5; ++i) kids.push_back(Child(p, {1, 1}));
  UISystem::Get().UpdateLayout();
  // Three cells and two gaps take 3 * 100 + 2 * 10 = 320 of the 330 available; a fourth cell would
  // need 430.
  EXPECT_EQ(g->columns(), 3);
  Rect pr = RectOf(*p).ScreenRect();
  EXPECT_NEAR(kids[2]->ScreenRect().x - pr.x, 220, 0.01);
  // The fourth child opens the second row, one cell and one gap below the panel's top: 100 + 30 =
  // 130.
  EXPECT_NEAR(pr.y + pr.height - (kids[3]->ScreenRect().y + 100), 130, 0.01);
  EXPECT_NEAR(g->Preferred(1), 230, 0.01);
  // A disabled group must stop writing sizes, or the 40 set next would be replaced by the cell's
  // 100.
  g->set_enabled(false);
  kids[0]->sizeDelta = {40, 40};
  UISystem::Get().UpdateLayout();
  EXPECT_NEAR(kids[0]->width(), 40, 0.01);
}

TEST_F(LayoutTest, MaskClipsPressesOfItsChildren) {
  SceneObject* view = Panel({200, 200});
  view->AddComponent<Mask>();
  view->AddComponent<Image>()->raycastTarget = false;
  RectTransform* inside = Child(view, {100, 600});
  UISystem::Get().UpdateLayout();
  // The child reaches 300 px above the centre, the mask only 100.
  EXPECT_EQ(UISystem::Get().Raycast({540, 960 + 50}), &inside->gameObject());
  EXPECT_EQ(UISystem::Get().Raycast({540, 960 + 250}), nullptr);
}

TEST_F(LayoutTest, ScrollRectDragsContentWithinBounds) {
  SceneObject* view = Panel({200, 200});
  view->AddComponent<Mask>();
  view->AddComponent<Image>();
  auto* scroll = view->AddComponent<ScrollRect>();
  RectTransform* content = Child(view, {200, 600});
  content->pivot = {0.5f, 1};
  content->anchorMin = {0.5f, 1};
  content->anchorMax = {0.5f, 1};
  // With pivot and anchors at the top edge, an anchored position of zero lines up the two top
  // edges, which the scroll rect reports as 1.
  content->set_anchoredPosition({0, 0});
  scroll->content = content;
  UISystem::Get().UpdateLayout();
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1, 1e-3);
  Input::QueuePointer(PointerPhase::Down, {540, 960});
  Input::QueuePointer(PointerPhase::Move, {540, 1060});
  Input::QueuePointer(PointerPhase::Move, {540, 1160});
  Runtime::Get().Frame();
  EXPECT_TRUE(scroll->dragging());
  // The content is 400 taller than the view, so 200 pixels of upward drag is half the range: 1 -
  // 200 / 400 = 0.5.
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.5, 1e-3);
  Input::QueuePointer(PointerPhase::Move, {540, 2000});
  Input::QueuePointer(PointerPhase::Up, {540, 2000});
  Runtime::Get().Frame();
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0, 1e-3);  // clamped at the bottom end
}
