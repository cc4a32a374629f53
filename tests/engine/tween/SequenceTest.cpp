#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/tween/Tween.h"
#include "tests/support/RuntimeTest.h"

using namespace engine;

namespace {

constexpr float kFrame = 0.0625f;

class SequenceTest : public testsupport::RuntimeTest {
 protected:
  SequenceTest() : RuntimeTest(kFrame) {}
  void SetUp() override {
    RuntimeTest::SetUp();
    obj = SceneObject::Create("mover");
    t = &obj->transform();
  }
  // Seconds of play time at the current frame.
  static std::string Now() { return std::to_string(static_cast<int>(Time::time() * 1000 + 0.5)); }

  SceneObject* obj = nullptr;
  Transform* t = nullptr;
};

}  // namespace

TEST_F(SequenceTest, AppendJoinInsertIntervalsAndCallbacksKeepTheirTimes) {
  std::vector<std::string> log;
  auto mark = [&](const char* what) { return [&log, what] { log.push_back(std::string(what) + "@" + Now()); }; };
  Tween seq = Tween::Sequence()
                  .AppendCallback(mark("begin"))
                  .Append(Tween::LocalMoveX(t, 2, 0.5f).SetEase(Ease::Linear).OnComplete(mark("moved")))
                  .Join(Tween::ScaleY(t, 3, 0.25f).SetEase(Ease::Linear).OnComplete(mark("scaled")))
                  .AppendInterval(0.25f)
                  .AppendCallback(mark("after interval"))
                  .Append(Tween::LocalMoveY(t, 1, 0.25f).SetEase(Ease::Linear))
                  .Insert(0.125f, Tween::DelayedCall(0.125f, mark("inserted")))
                  .InsertCallback(0.5f, mark("half"))
                  .OnComplete(mark("done"));
  EXPECT_FLOAT_EQ(seq.Duration(), 1.0f);
  Seconds(0.25f);
  EXPECT_FLOAT_EQ(t->localPosition().x, 1);
  EXPECT_FLOAT_EQ(t->localScale().y, 3);
  Seconds(0.75f);
  EXPECT_FLOAT_EQ(t->localPosition().x, 2);
  EXPECT_FLOAT_EQ(t->localPosition().y, 1);
  EXPECT_EQ(log, (std::vector<std::string>{"begin@63", "scaled@250", "inserted@250", "moved@500", "half@500",
                                           "after interval@750", "done@1000"}));
  EXPECT_FALSE(seq.IsActive());
}

TEST_F(SequenceTest, LaterStepsStartFromWhereEarlierOnesEnded) {
  Tween::Sequence()
      .Append(Tween::LocalMoveX(t, 2, 0.25f).SetEase(Ease::Linear))
      .Append(Tween::LocalMoveX(t, 1, 0.25f).SetEase(Ease::Linear).SetRelative());
  Seconds(0.375f);
  EXPECT_FLOAT_EQ(t->localPosition().x, 2.5f);
  Seconds(0.125f);
  EXPECT_FLOAT_EQ(t->localPosition().x, 3);
}

TEST_F(SequenceTest, LoopingSequencesRestartOrPlayBack) {
  std::vector<std::string> log;
  Tween::Sequence()
      .Append(Tween::LocalMoveX(t, 4, 0.5f).SetEase(Ease::Linear))
      .AppendCallback([&] { log.push_back("end@" + Now()); })
      .SetLoops(2, LoopType::Restart);
  Seconds(0.75f);
  EXPECT_FLOAT_EQ(t->localPosition().x, 2);  // restarted from 0
  Seconds(0.25f);
  EXPECT_FLOAT_EQ(t->localPosition().x, 4);
  EXPECT_EQ(log, (std::vector<std::string>{"end@500", "end@1000"}));

  SceneObject* other = SceneObject::Create("other");
  Tween::Sequence()
      .Append(Tween::LocalMoveX(&other->transform(), 4, 0.5f).SetEase(Ease::Linear))
      .SetLoops(2, LoopType::Yoyo);
  Seconds(0.75f);
  EXPECT_FLOAT_EQ(other->transform().localPosition().x, 2);
  Seconds(0.25f);
  EXPECT_FLOAT_EQ(other->transform().localPosition().x, 0);
}

TEST_F(SequenceTest, NestedSequencesAndDelays) {
  Tween inner = Tween::Sequence()
                    .Append(Tween::LocalMoveX(t, 1, 0.25f).SetEase(Ease::Linear))
                    .Append(Tween::LocalMoveY(t, 1, 0.25f).SetEase(Ease::Linear));
  Tween outer = Tween::Sequence().AppendInterval(0.25f).Append(inner).SetDelay(0.25f);
  EXPECT_FLOAT_EQ(outer.Duration(), 0.75f);
  Seconds(0.5f);
  EXPECT_EQ(t->localPosition(), Vec3::zero());
  Seconds(0.25f);
  EXPECT_FLOAT_EQ(t->localPosition().x, 1);
  EXPECT_FLOAT_EQ(t->localPosition().y, 0);
  Seconds(0.25f);
  EXPECT_FLOAT_EQ(t->localPosition().y, 1);
  EXPECT_FALSE(outer.IsActive());
  EXPECT_FALSE(inner.IsActive());
}

TEST_F(SequenceTest, KillingATargetStopsItsStepsButNotTheSequence) {
  SceneObject* other = SceneObject::Create("other");
  bool done = false;
  Tween seq = Tween::Sequence()
                  .Append(Tween::LocalMoveX(t, 4, 0.5f).SetEase(Ease::Linear))
                  .Join(Tween::LocalMoveX(&other->transform(), 4, 0.5f).SetEase(Ease::Linear))
                  .OnComplete([&] { done = true; });
  Seconds(0.25f);
  EXPECT_EQ(Tween::Kill(t), 1);
  Destroy(other);
  Seconds(0.5f);
  EXPECT_FLOAT_EQ(t->localPosition().x, 2);
  EXPECT_TRUE(done);

  // A sequence linked to an object dies with it, callbacks and all.
  SceneObject* owner = SceneObject::Create("owner");
  bool called = false;
  Tween::Sequence().AppendInterval(0.25f).AppendCallback([&] { called = true; }).SetLink(owner);
  Destroy(owner);
  Seconds(0.5f);
  EXPECT_FALSE(called);
}

TEST_F(SequenceTest, CompletingJumpsToTheEndAndRunsCallbacks) {
  std::vector<std::string> log;
  Tween seq = Tween::Sequence()
                  .Append(Tween::LocalMoveX(t, 4, 1))
                  .AppendCallback([&] { log.push_back("step"); })
                  .Append(Tween::ScaleX(t, 2, 1))
                  .OnComplete([&] { log.push_back("done"); });
  Seconds(0.25f);
  seq.Kill(true);
  EXPECT_EQ(t->localPosition().x, 4);
  EXPECT_EQ(t->localScale().x, 2);
  EXPECT_EQ(log, (std::vector<std::string>{"step", "done"}));
}

TEST_F(SequenceTest, RejectsTweensThatCannotBeNested) {
  Tween running = Tween::LocalMoveX(t, 1, 1);
  Seconds(0.125f);
  Tween seq = Tween::Sequence().Append(running);
  EXPECT_FLOAT_EQ(seq.Duration(), 0);
  Tween plain = Tween::LocalMoveY(t, 1, 1);
  plain.Append(Tween::DelayedCall(1, nullptr));  // not a sequence: logged, ignored
  Tween a = Tween::Sequence();
  Tween b = Tween::Sequence().Append(a);
  a.Append(b);  // would contain itself
  EXPECT_FLOAT_EQ(a.Duration(), 0);
  Seconds(1);
}
