/*
 * Drives world-space pointer input through queued events and checks which object hears about them.
 * A test builds pads, queues presses, moves or releases in world units, then runs a frame, since
 * the queue is worked off there and not at the call. Each pad's Button logs its callbacks in
 * order, and that log is what the tests compare. Other tests cover the mapping between screen and
 * world, with and without a camera, and the priority of UI targets.
 */
#include "PhysicsTestUtil.h"
#include "engine/core/Camera.h"
#include "engine/core/Input.h"
#include "engine/core/Template.h"
#include "engine/physics/WorldPointer.h"
#include "tests/support/AlwaysPress.h"

using namespace physics_test;
using testsupport::AlwaysPress;

namespace {
// Keeps callbacks in arrival order, so one comparison checks both which came and their sequence. A
// full tap leaves three entries, which is why later tests just compare the size with 3.
struct Button : Component {
  std::vector<std::string> log;
  void OnMouseDown() override { log.push_back("down"); }
  void OnMouseDrag() override { log.push_back("drag"); }
  void OnMouseUp() override { log.push_back("up"); }
  void OnMouseUpAsButton() override { log.push_back("click"); }
};

class PointerTest : public PhysicsTest {
 protected:
  // z sets the depth used to choose between overlapping pads; a smaller z is nearer the viewer.
  Button* Pad(const std::string& name, Vec2 pos, float z = 0, Vec2 size = {1, 1}) {
    SceneObject* o = Make(name, pos);
    o->transform().set_localPosition({pos.x, pos.y, z});
    o->AddComponent<BoxCollider2D>()->set_size(size);
    return o->AddComponent<Button>();
  }
  using Log = std::vector<std::string>;
};
}  // namespace

TEST_F(PointerTest, PressAndReleaseReachThePressedObject) {
  Button* pad = Pad("pad", {1, 1});
  WorldPointer::QueuePress({1.2f, 1});
  Frames(1);
  // The pointer leaves the pad, which spans 0.5 to 1.5 on both axes, yet drag and up still go to
  // the object that took the press.
  WorldPointer::QueueMove({3, 3});
  Frames(1);
  WorldPointer::QueueRelease({3, 3});  // released elsewhere: up, not a click
  Frames(1);
  EXPECT_EQ(pad->log, (Log{"down", "drag", "up"}));

  pad->log.clear();
  WorldPointer::QueueTap({0.8f, 1.3f});
  Frames(1);
  // Press and release fall in the same frame with no move between them, so no drag is logged, and
  // up comes before click.
  EXPECT_EQ(pad->log, (Log{"down", "up", "click"}));

  pad->log.clear();
  WorldPointer::QueueTap({-2, -2});  // nothing there
  Frames(1);
  EXPECT_TRUE(pad->log.empty());
}

TEST_F(PointerTest, NearestTheCameraWinsAndSomeLayersNeverPress) {
  Button* back = Pad("back", {0, 0}, 0, {3, 3});
  Button* front = Pad("front", {0, 0}, -2);
  Button* ignored = Pad("ignored", {0, 0}, -5);
  ignored->gameObject().set_layer(Layers::NameToLayer("Ignore Raycast"));
  WorldPointer::QueueTap({0, 0});
  Frames(1);
  EXPECT_EQ(front->log.size(), 3u);
  EXPECT_TRUE(back->log.empty());
  EXPECT_TRUE(ignored->log.empty());
  // x = 1.2 is outside the front pad, which ends at 0.5, but inside the back one, which ends at
  // 1.5.
  WorldPointer::QueueTap({1.2f, 0});  // only the back pad is there
  Frames(1);
  EXPECT_EQ(back->log.size(), 3u);
  // Same depth: the later one.
  Button* later = Pad("later", {0, 0}, -2);
  EXPECT_EQ(WorldPointer::PickAt({0, 0}), later->GetComponent<Collider2D>());
}

TEST_F(PointerTest, MapsThroughTheMainCamera) {
  SceneObject* camObj = Make("camera", {0, 0});
  camObj->set_tag("MainCamera");
  camObj->transform().set_localPosition({10, 2, -10});
  auto* cam = camObj->AddComponent<Camera>();
  // This is half the view height: 16 units over 1920 pixels give 120 pixels per unit. The top edge
  // is therefore at y = 2 + 8 = 10.
  cam->orthographicSize = 8;
  Vec2 screen = WorldPointer::WorldToScreen({10, 2});
  ExpectNear(screen, {540, 960}, 0.5f);
  ExpectNear(WorldPointer::ScreenToWorld({540, 1920}), {10, 10});
  Button* pad = Pad("pad", {12, 5});
  WorldPointer::QueueTap({12, 5});
  Frames(1);
  EXPECT_EQ(pad->log.size(), 3u);
  ExpectNear(WorldPointer::position(), {12, 5}, 1e-3f);
  // The camera's culling mask limits what can be pressed.
  cam->cullingMask = ~1;
  WorldPointer::QueueTap({12, 5});
  Frames(1);
  EXPECT_EQ(pad->log.size(), 3u);
}

TEST_F(PointerTest, WithoutACameraTheViewIsTenUnitsHigh) {
  ExpectNear(WorldPointer::ScreenToWorld({540, 960}), {0, 0});
  // Ten units over 1920 pixels make 192 pixels per unit, so the right edge is at 540 / 192 =
  // 2.8125.
  ExpectNear(WorldPointer::ScreenToWorld({1080, 1920}), {5 * 1080.0f / 1920.0f, 5});
  ExpectNear(WorldPointer::WorldToScreen({0, -5}), {540, 0}, 0.01f);
}

TEST_F(PointerTest, TheUiTakesPressesFirst) {
  Button* pad = Pad("pad", {0, 0});
  AlwaysPress ui;
  Input::AddPointerTarget(&ui, 0);
  WorldPointer::QueueTap({0, 0});
  Frames(1);
  EXPECT_EQ(ui.presses, 1);
  EXPECT_TRUE(pad->log.empty());
  // The target is a local registered by address, so it has to be taken out before it goes out of
  // scope.
  Input::RemovePointerTarget(&ui);
  WorldPointer::QueueTap({0, 0});
  Frames(1);
  EXPECT_EQ(pad->log.size(), 3u);
}

TEST_F(PointerTest, DisabledOrDestroyedReceiversAreLeftAlone) {
  Button* pad = Pad("pad", {0, 0});
  Button* off = pad->gameObject().AddComponent<Button>();
  off->set_enabled(false);
  WorldPointer::QueuePress({0, 0});
  Frames(1);
  EXPECT_EQ(pad->log, (Log{"down"}));
  EXPECT_TRUE(off->log.empty());
  // The press is still held here, so the move and release that follow have lost their receiver.
  DestroyImmediate(&pad->gameObject());
  WorldPointer::QueueMove({0.1f, 0});
  WorldPointer::QueueRelease({0.1f, 0});
  Frames(2);  // nothing to tell, nothing breaks
  SUCCEED();
}
