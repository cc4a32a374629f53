#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/tween/PathCurve.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenPath.h"
#include "tests/support/RuntimeTest.h"

using namespace engine;

namespace {

class PathTest : public testsupport::RuntimeTest {
 protected:
  PathTest() : RuntimeTest(1.0f / 120) {}
  void SetUp() override {
    RuntimeTest::SetUp();
    obj = SceneObject::Create("flyer");
    t = &obj->transform();
  }

  // Runs the path tween to its end, recording the position every frame.
  std::vector<Vec3> Record(Tween tw) {
    std::vector<Vec3> seen{t->position()};
    while (tw.IsActive() && seen.size() < 100000) {
      Runtime::Get().Frame();
      seen.push_back(t->position());
    }
    return seen;
  }
  static float Closest(const std::vector<Vec3>& seen, Vec3 p) {
    float best = 1e9f;
    for (Vec3 s : seen) best = std::min(best, Vec3::Distance(s, p));
    return best;
  }

  SceneObject* obj = nullptr;
  Transform* t = nullptr;
};

}  // namespace

TEST_F(PathTest, PathsPassEveryWaypoint) {
  const std::vector<Vec3> waypoints = {{2, 0, 0}, {2, 2, 0}, {0, 3, 0}, {-1, 1, 0}};
  for (PathType type : {PathType::Linear, PathType::CatmullRom}) {
    SCOPED_TRACE(static_cast<int>(type));
    t->set_position({0, 0, 0});
    auto seen = Record(Tween::Path(t, waypoints, 2, type, PathMode::Full3D, 10).SetEase(Ease::Linear));
    // Speed is about length / 2 per second; one frame covers well under 0.1.
    for (Vec3 w : waypoints) EXPECT_LT(Closest(seen, w), 0.05f);
    EXPECT_EQ(seen.back(), waypoints.back());
  }
}

TEST_F(PathTest, CurvedPathIsSmoothAndWalkedAtAnEvenSpeed) {
  PathCurve curve;
  curve.Build({{0, 0, 0}, {1, 1, 0}, {2, 0, 0}, {3, 1, 0}}, PathType::CatmullRom, 20);
  EXPECT_GT(curve.length(), 3 * std::sqrt(2.0f) - 0.01f);  // a curve through the corners is longer
  EXPECT_EQ(curve.AtParameter(1), (Vec3{1, 1, 0}));
  float step = curve.length() / 50;
  for (int i = 0; i < 50; ++i) {
    float d = Vec3::Distance(curve.AtFraction(i / 50.0f), curve.AtFraction((i + 1) / 50.0f));
    EXPECT_NEAR(d, step, step * 0.1f);
  }
}

TEST_F(PathTest, SpeedBasedPathTakesLengthOverSpeed) {
  t->set_position({0, 0, 5});
  Tween tw = Tween::Path(t, {{3, 0, 9}, {3, 4, 9}}, 2, PathType::Linear, PathMode::TopDown2D)
                 .SetSpeedBased()
                 .SetEase(Ease::Linear);
  Runtime::Get().Frame();
  EXPECT_FLOAT_EQ(tw.Duration(), 3.5f);  // 7 units at 2 per second
  Runtime::Get().RunSeconds(3.5f);
  EXPECT_EQ(t->position(), (Vec3{3, 4, 5}));  // the 2D mode keeps z
}

TEST_F(PathTest, TemplatePathComponentMovesItsObject) {
  SceneObject* o = Instantiate(json::parse(R"({"name": "Zone", "position": [1, 1, 0],
      "components": [{"type": "TweenPath", "waypoints": [[1, 0], [0, -1]], "pathType": "Linear",
                      "relative": true}]})"));
  ASSERT_NE(o, nullptr);
  auto* path = o->GetComponent<TweenPath>();
  ASSERT_NE(path, nullptr);
  EXPECT_EQ(path->pathType, PathType::Linear);
  path->DoPath(1).SetEase(Ease::InQuad);
  Runtime::Get().RunSeconds(1.01f);
  EXPECT_EQ(o->transform().position(), (Vec3{1, 0, 0}));
}
