// The level camera: sizes by screen and device, the intro pan, the snaps and resets,
// and the zoom onto a point.
#include <gtest/gtest.h>

#include "engine/core/Camera.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/services/Device.h"
#include "game/level/HeroCamera.h"
#include "tests/game/level/LevelTestKit.h"

namespace {

using leveltest::Recorder;

// Spawns the level camera from its template and checks what it does with orthographic size,
// position and panel visibility as screens, events and time change. Direct calls such as
// StartNewGame and ResetZoom, or events sent through the shared dispatcher, set the camera going;
// the runtime is then stepped by frames or seconds before the result is read. The helpers read the
// live camera object, so its values can be compared with defaultOrthographic and defaultPos.
// MakeCamera gives null when the spawn fails, so a test asserts on it before going on.
class HeroCameraTest : public leveltest::LevelTest {
 protected:
  HeroCamera* MakeCamera() {
    engine::SceneObject* o = Spawn("LevelPlay/HeroCamera");
    return o ? o->GetComponentInChildren<HeroCamera>() : nullptr;
  }
  engine::Camera* Cam(HeroCamera* h) { return h->defaultCamera.get(); }
  bool PanelShown(HeroCamera* h) { return h->panel && h->panel->activeSelf(); }
  engine::Vec3 Pos(HeroCamera* h) { return Cam(h)->transform().position(); }
};

// horizon is half the visible width in world units, and size is half the height that follows from
// it: horizon * height / width.
struct SizeCase {
  engine::DeviceProfile device;
  float horizon;
  float size;
};

class CameraSizes : public HeroCameraTest, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(CameraSizes, HalfWidthIsFixedAndHeightFollowsTheScreen) {
  // The profile has to be in place before the spawn, because the sizes are read without a frame
  // being run in between.
  engine::Device::ApplyProfile(GetParam().device);
  HeroCamera* cam = MakeCamera();
  ASSERT_TRUE(cam);
  EXPECT_FLOAT_EQ(cam->horizonSize, GetParam().horizon);
  EXPECT_NEAR(Cam(cam)->orthographicSize, GetParam().size, 1e-3f);
  EXPECT_NEAR(cam->defaultOrthographic, GetParam().size, 1e-3f);
  ASSERT_TRUE(cam->effectCamera);
  EXPECT_NEAR(cam->effectCamera->orthographicSize, GetParam().size, 1e-3f);
  EXPECT_NEAR(cam->ChangeSize(), GetParam().size, 1e-3f);
}

engine::DeviceProfile Screen(int w, int h, float dpi) {
  engine::DeviceProfile p;
  p.width = w;
  p.height = h;
  p.dpi = dpi;
  return p;
}

// With half width 3, 1080x1920 gives 3 * 1920 / 1080 = 5.3333 and the taller 1080x2340 gives 6.5.
// The tablet gets the wider half width 4, so it reaches 5.3333 on a squarer screen.
INSTANTIATE_TEST_SUITE_P(Table, CameraSizes,
                         ::testing::Values(SizeCase{Screen(1080, 1920, 420), 3, 5.3333f},
                                           SizeCase{Screen(1080, 2340, 420), 3, 6.5f},
                                           SizeCase{engine::DeviceProfile::Tablet(), 4, 5.3333f}));

TEST_F(HeroCameraTest, AsksForTheIntroDataWhenItFirstRuns) {
  Recorder<EventKey::RequestCamData> requests;
  HeroCamera* cam = MakeCamera();
  ASSERT_TRUE(cam);
  EXPECT_TRUE(requests.empty());
  // The request belongs to the first frame, not to the spawn, so a listener that registers between
  // the two still hears it.
  rt().Frame();
  EXPECT_EQ(requests.size(), 1u);
}

TEST_F(HeroCameraTest, IntroPansLinearlyToTheCentreAtTheLevelsSpeed) {
  HeroCamera* cam = MakeCamera();
  ASSERT_TRUE(cam);
  rt().Frame();
  cam->StartNewGame(3, {3, 4, 0}, 0, 2);
  // The start's own z is not used: the camera stays at -10, in front of the scene.
  EXPECT_EQ(Pos(cam), engine::Vec3(3, 4, -10));
  EXPECT_FLOAT_EQ(Cam(cam)->orthographicSize, 3);
  EXPECT_FALSE(PanelShown(cam));
  rt().RunSeconds(1.25f);  // half of 5 units at 2 units a second
  // The tolerances, 0.06 in x and 0.08 in y, both stand for 0.05 s of travel, since the pan covers
  // 1.2 and 1.6 units a second on those axes.
  EXPECT_NEAR(Pos(cam).x, 1.5f, 0.06f);
  EXPECT_NEAR(Pos(cam).y, 2.0f, 0.08f);
  EXPECT_NEAR(Cam(cam)->orthographicSize, 3 + (cam->defaultOrthographic - 3) * 0.5f, 0.05f);
  EXPECT_FALSE(PanelShown(cam));
  // 1.25 + 1.3 = 2.55 s, just past the 2.5 s pan.
  rt().RunSeconds(1.3f);
  EXPECT_EQ(Pos(cam), engine::Vec3(0, 0, -10));
  EXPECT_FLOAT_EQ(Cam(cam)->orthographicSize, cam->defaultOrthographic);
  EXPECT_TRUE(PanelShown(cam));
}

// The offset is added to y alone: -1 + 1 = 0, while x stays -2 and the given z of 1 gives way to
// -10.
TEST_F(HeroCameraTest, IntroWithOffsetStartsAboveTheStart) {
  HeroCamera* cam = MakeCamera();
  ASSERT_TRUE(cam);
  cam->StartNewGame(3, {-2, -1, 1}, 1, 1.5f);
  EXPECT_EQ(Pos(cam), engine::Vec3(-2, 0, -10));
}

// Duration is distance over speed, so a start at the centre, speed 0 and speed -1 give no usable
// pan. The camera must still reach the default view and show the panel, or the level would stay
// zoomed in.
TEST_F(HeroCameraTest, IntroWithoutDistanceOrSpeedEndsAtOnce) {
  for (auto [start, speed] : std::vector<std::pair<engine::Vec3, float>>{{{0, 0, 0}, 2}, {{3, 4, 0}, 0}, {{3, 4, 0}, -1}}) {
    HeroCamera* cam = MakeCamera();
    ASSERT_TRUE(cam);
    cam->StartNewGame(2.5f, start, 0, speed);
    rt().RunFrames(2);
    EXPECT_EQ(Pos(cam), engine::Vec3(0, 0, -10)) << speed;
    EXPECT_FLOAT_EQ(Cam(cam)->orthographicSize, cam->defaultOrthographic) << speed;
    EXPECT_TRUE(PanelShown(cam)) << speed;
    // The component sits below the spawned root, so the root is what has to go before the next
    // case spawns its own camera.
    engine::DestroyImmediate(&cam->transform().root()->gameObject());
  }
}

TEST_F(HeroCameraTest, ASecondIntroRestartsAndTheFirstNeverCompletes) {
  HeroCamera* cam = MakeCamera();
  ASSERT_TRUE(cam);
  cam->StartNewGame(3, {3, 4, 0}, 0, 5);  // 1 s
  rt().RunSeconds(0.5f);
  cam->StartNewGame(3, {-6, 8, 0}, 0, 5);  // 2 s from the new start
  EXPECT_EQ(Pos(cam), engine::Vec3(-6, 8, -10));
  // 1.3 s after the first call, its 1 s pan would have ended and shown the panel. The second is at
  // 0.8 of 2 s, so x is about -6 * 0.6 = -3.6.
  rt().RunSeconds(0.8f);  // past the first intro's end
  EXPECT_FALSE(PanelShown(cam));
  EXPECT_LT(Pos(cam).x, -1.0f);
  rt().RunSeconds(1.4f);
  EXPECT_TRUE(PanelShown(cam));
  EXPECT_EQ(Pos(cam), engine::Vec3(0, 0, -10));
}

TEST_F(HeroCameraTest, ScreensOverTheSceneSnapItToTheDefaultView) {
  HeroCamera* cam = MakeCamera();
  ASSERT_TRUE(cam);
  cam->StartNewGame(3, {3, 4, 0}, 0, 2);
  rt().RunSeconds(0.5f);
  Zeph::EventDispatcher::Instance()->Dispatch(EventKey::TurnOn{});
  EXPECT_EQ(Pos(cam), engine::Vec3(0, 0, -10));
  EXPECT_FLOAT_EQ(Cam(cam)->orthographicSize, cam->defaultOrthographic);
  EXPECT_FALSE(PanelShown(cam));
  // Longer than the 2 s the pan had left, so a pan still running would have finished and shown the
  // panel.
  rt().RunSeconds(3);
  EXPECT_FALSE(PanelShown(cam));  // the intro was dropped; only a reset shows it
  Zeph::EventDispatcher::Instance()->Dispatch(EventKey::CameraReset{});
  EXPECT_TRUE(PanelShown(cam));
}

TEST_F(HeroCameraTest, ResetDuringAnIntroDoesNotStopIt) {
  HeroCamera* cam = MakeCamera();
  ASSERT_TRUE(cam);
  // Differs from the pan's end at (0, 0, -10), so the two checks below can tell a reset from a
  // finished pan.
  cam->defaultPos = {0, 1, -10};
  cam->StartNewGame(3, {3, 4, 0}, 0, 2);
  rt().RunSeconds(0.5f);
  cam->ResetZoom();
  EXPECT_EQ(Pos(cam), engine::Vec3(0, 1, -10));
  EXPECT_TRUE(PanelShown(cam));
  rt().RunSeconds(2.5f);
  EXPECT_EQ(Pos(cam), engine::Vec3(0, 0, -10));  // the intro still ends at the centre
}

TEST_F(HeroCameraTest, NewLevelHidesThePanel) {
  HeroCamera* cam = MakeCamera();
  ASSERT_TRUE(cam);
  // Shows the panel first; otherwise the hidden state at the end would prove nothing.
  cam->ResetZoom();
  ASSERT_TRUE(PanelShown(cam));
  Zeph::EventDispatcher::Instance()->Dispatch(EventKey::StartNewLevel{});
  EXPECT_FALSE(PanelShown(cam));
}

TEST_F(HeroCameraTest, ZoomOntoAPointPullsBackThenSettles) {
  HeroCamera* cam = MakeCamera();
  ASSERT_TRUE(cam);
  float start = Cam(cam)->orthographicSize;
  EventKey::PositionTarget target;
  target.Position = {0.15f, 2.47f, 0};
  Zeph::EventDispatcher::Instance()->Dispatch(target);
  float largest = start;
  // The pull-back is brief, so the size is sampled after each frame and the largest kept; a single
  // reading could miss the peak.
  for (int i = 0; i < 12; ++i) {
    rt().Frame();
    largest = std::max(largest, Cam(cam)->orthographicSize);
  }
  EXPECT_NEAR(largest, start + 0.2f, 0.01f);
  rt().RunSeconds(0.9f);
  EXPECT_NEAR(Cam(cam)->orthographicSize, 3, 1e-4f);
  EXPECT_NEAR(Pos(cam).x, 0.15f, 1e-4f);
  EXPECT_NEAR(Pos(cam).y, 2.47f, 1e-4f);
  EXPECT_FLOAT_EQ(Pos(cam).z, -10);
}

TEST_F(HeroCameraTest, ADestroyedCameraHearsNothing) {
  HeroCamera* cam = MakeCamera();
  ASSERT_TRUE(cam);
  // Counted relative to whatever else listens, so the check is that destroying the camera removes
  // one TurnOn listener.
  size_t before = Zeph::EventDispatcher::Instance()->ListenerCount<EventKey::TurnOn>();
  engine::DestroyImmediate(&cam->transform().root()->gameObject());
  EXPECT_EQ(Zeph::EventDispatcher::Instance()->ListenerCount<EventKey::TurnOn>(), before - 1);
  Zeph::EventDispatcher::Instance()->Dispatch(EventKey::TurnOn{});  // no crash
}

TEST_F(HeroCameraTest, FixSizeCameraTakesTheSameRule) {
  engine::Device::ApplyProfile(engine::DeviceProfile::NotchPhone());
  engine::SceneObject* o = engine::SceneObject::Create("Other");
  auto* c = o->AddComponent<engine::Camera>();
  auto* fix = o->AddComponent<FixSizeCamera>();
  // Set before the frame, so the size read afterwards follows this half width: 3 * 2436 / 1125 =
  // 6.496.
  fix->horizonSize = 3;
  rt().Frame();
  EXPECT_NEAR(c->orthographicSize, 3.0f * 2436 / 1125, 1e-3f);
}

}  // namespace
