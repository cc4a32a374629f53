// Particle systems: emission, bursts, life, play and stop with children, game time.
#include <gtest/gtest.h>

#include "RenderTestUtil.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/render/ParticleSystem.h"

using namespace engine;
using rt::Near;
using rt::RenderFixture;

namespace {
class Particles : public RenderFixture {
 protected:
  // The system is already playing when this returns, so tests set its fields afterwards and before
  // the first frame runs. A null parent puts the object at the root of the scene.
  ParticleSystem* Make(const std::string& name = "Fx", Transform* parent = nullptr) {
    auto* o = SceneObject::Create(name, parent);
    auto* ps = o->AddComponent<ParticleSystem>();
    return ps;
  }
};
}  // namespace

TEST_F(Particles, RateOverTimeEmitsSteadily) {
  ParticleSystem* ps = Make();
  ps->emission.rateOverTime = 30;
  // A life longer than the run means that nothing expires, so the live count equals the number
  // emitted: 30 per second × 1 s.
  ps->main.startLifetime = 10;
  EXPECT_TRUE(ps->isPlaying());  // plays on awake
  Runtime::Get().RunSeconds(1.0f);
  EXPECT_NEAR(ps->particleCount(), 30, 2);
}

TEST_F(Particles, BurstsAndCycles) {
  // With repeats, a burst fires at time, time + interval and so on, up to cycles times. Five
  // particles, three cycles and an interval of 0.2 fire at 0, 0.2 and 0.4: 15 after 1 s, but 10
  // after 0.3 s.
  struct Case {
    float time;
    int count, cycles;
    float interval, runFor;
    int expected;
  } cases[] = {{0, 12, 1, 0.01f, 0.1f, 12}, {0.5f, 7, 1, 0.01f, 0.4f, 0}, {0.5f, 7, 1, 0.01f, 0.6f, 7},
               {0, 5, 3, 0.2f, 1.0f, 15}, {0, 5, 3, 0.2f, 0.3f, 10}};
  for (const Case& c : cases) {
    ParticleSystem* ps = Make();
    ps->emission.rateOverTime = 0;
    ps->main.startLifetime = 10;
    // Without this a second pass through the duration could fire the bursts again and spoil the
    // count.
    ps->main.loop = false;
    ParticleSystem::Burst b;
    b.time = c.time;
    b.count = static_cast<float>(c.count);
    b.cycleCount = c.cycles;
    b.repeatInterval = c.interval;
    ps->emission.bursts = {b};
    Runtime::Get().RunSeconds(c.runFor);
    EXPECT_EQ(ps->particleCount(), c.expected) << c.time << " " << c.cycles << " " << c.runFor;
    DestroyImmediate(&ps->gameObject());
  }
}

TEST_F(Particles, LoopingRepeatsBursts) {
  ParticleSystem* ps = Make();
  ps->emission.rateOverTime = 0;
  ps->main.duration = 0.5f;
  ps->main.startLifetime = 10;
  ParticleSystem::Burst b;
  b.count = 4;
  ps->emission.bursts = {b};
  Runtime::Get().RunSeconds(1.2f);  // cycles at 0, 0.5 and 1.0
  // Three cycles of 4 particles, all still alive thanks to the life of 10 s.
  EXPECT_EQ(ps->particleCount(), 12);
}

TEST_F(Particles, LifetimeMaxParticlesAndGravity) {
  ParticleSystem* ps = Make();
  ps->emission.rateOverTime = 1000;
  ps->main.maxParticles = 25;
  ps->main.startLifetime = 0.5f;
  ps->main.startSpeed = 0;
  ps->main.gravityModifier = 1;
  // The rate asks for 300 particles in this time, so the cap of 25 is what limits the count. It
  // fills within the first few hundredths of a second, so gravity has acted on all of them by the
  // check; with a start speed of 0, a downward velocity can come from nothing else.
  Runtime::Get().RunSeconds(0.3f);
  EXPECT_EQ(ps->particleCount(), 25);
  for (auto& p : ps->particles()) EXPECT_LT(p.velocity.y, 0);
  ps->emission.rateOverTime = 0;
  // Longer than the 0.5 s life, so even the youngest particle has expired.
  Runtime::Get().RunSeconds(0.6f);
  EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(Particles, StopPlayAndChildren) {
  ParticleSystem* parent = Make("Flame");
  ParticleSystem* child = Make("Sparks", &parent->transform());
  for (ParticleSystem* p : {parent, child}) {
    p->emission.rateOverTime = 50;
    p->main.startLifetime = 0.3f;
  }
  Runtime::Get().RunSeconds(0.2f);
  parent->Stop();  // with children
  EXPECT_FALSE(parent->isPlaying());
  EXPECT_FALSE(child->isPlaying());
  EXPECT_TRUE(parent->IsAlive());  // live particles fade out
  // Stopping ends emission but leaves live particles alone, so from here the count may fall and
  // must not rise.
  int before = child->particleCount();
  Runtime::Get().RunSeconds(0.1f);
  EXPECT_LE(child->particleCount(), before);
  // With the run before it, 0.6 s have passed since the stop, twice the particle life. IsAlive
  // turns false once the last particle has gone.
  Runtime::Get().RunSeconds(0.5f);
  EXPECT_FALSE(parent->IsAlive());
  EXPECT_TRUE(parent->isStopped());

  parent->Play(false);
  EXPECT_TRUE(parent->isPlaying());
  EXPECT_FALSE(child->isPlaying());
  // The parent is already playing here, but the call must still reach the child that Play(false)
  // left stopped.
  parent->Play();
  EXPECT_TRUE(child->isPlaying());
  Runtime::Get().RunSeconds(0.1f);
  parent->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
  // Read without running a frame: the clear takes effect at once and reaches the children.
  EXPECT_EQ(child->particleCount(), 0);
  parent->Play();
  Runtime::Get().RunSeconds(0.1f);
  parent->Clear();
  EXPECT_EQ(parent->particleCount() + child->particleCount(), 0);
}

TEST_F(Particles, SimulatesInScaledTime) {
  ParticleSystem* ps = Make();
  ps->emission.rateOverTime = 100;
  ps->main.startLifetime = 10;
  // At scale 0 game time stands still while RunSeconds goes on, so a system on scaled time emits
  // nothing.
  Time::set_timeScale(0);
  Runtime::Get().RunSeconds(0.5f);
  EXPECT_EQ(ps->particleCount(), 0);
  Time::set_timeScale(1);
  ps->main.useUnscaledTime = true;
  Time::set_timeScale(0);
  Runtime::Get().RunSeconds(0.5f);
  // Unscaled time ignores the zero scale: 100 per second × 0.5 s = 50.
  EXPECT_NEAR(ps->particleCount(), 50, 3);
  // The time scale is global, so it is put back for the tests that follow.
  Time::set_timeScale(1);
}

TEST_F(Particles, NonLoopingFinishesAndRunsTheStopAction) {
  ParticleSystem* ps = Make();
  ps->main.loop = false;
  ps->main.duration = 0.2f;
  ps->main.startLifetime = 0.2f;
  ps->main.stopAction = ParticleSystemStopAction::Destroy;
  // The Ref tests false once its object is destroyed, so it can be checked after ps has become a
  // dangling pointer.
  Ref<SceneObject> obj(&ps->gameObject());
  // Emission ends at 0.2 s, but a particle born just before that lives until about 0.4 s. The stop
  // action has to wait for it, so the object exists at 0.3 s and is gone by 0.6 s.
  Runtime::Get().RunSeconds(0.3f);
  EXPECT_TRUE(obj);
  Runtime::Get().RunSeconds(0.3f);
  EXPECT_FALSE(obj);
}

TEST_F(Particles, DrawnAsTintedSprites) {
  MakeCamera();
  ParticleSystem* ps = Make();
  ps->main.playOnAwake = false;
  // Make returns a system that already plays, so clearing playOnAwake comes too late to prevent
  // emission. Stop does that, and Emit still works on a stopped system.
  ps->Stop();
  ps->sprite = rt::SolidSprite(Color::white());
  ps->main.startColor = Color::red();
  ps->main.startSize = 2;
  ps->main.startSpeed = 0;
  // With no shape the particle appears at the emitter itself. Its size of 2 units at 10 pixels per
  // unit covers pixels 40 to 59, so 58 is red and 62 is background.
  ps->shape.enabled = false;
  ps->Emit(1);
  Draw();
  EXPECT_TRUE(Near(At(50, 50), Color::red()));
  EXPECT_TRUE(Near(At(58, 50), Color::red()));
  EXPECT_TRUE(Near(At(62, 50), Color::black()));
}

TEST_F(Particles, FromATemplate) {
  json tmpl = json::parse(R"({"name": "Smoke", "components": [{"type": "ParticleSystem",
      "main": {"duration": 1, "loop": false, "startLifetime": [0.5, 1.5], "startSpeed": {"min": 1, "max": 2},
               "startColor": ["#ffffff", "#888888"], "simulationSpace": "World", "maxParticles": 40},
      "emission": {"rateOverTime": 0, "bursts": [{"time": 0, "count": 20}]},
      "shape": {"shapeType": "Circle", "radius": 0.3},
      "colorOverLifetime": {"enabled": true}, "sprite": "SoftCircle", "sortingOrder": 5}]})");
  SceneObject* o = Instantiate(tmpl);
  auto* ps = o->GetComponent<ParticleSystem>();
  ASSERT_NE(ps, nullptr);
  // An array of two numbers is read as a random range between two constants; startSpeed uses the
  // min/max object form instead.
  EXPECT_EQ(ps->main.startLifetime.mode, MinMaxCurve::Mode::TwoConstants);
  EXPECT_EQ(ps->main.startSpeed.constantMax, 2);
  EXPECT_EQ(ps->main.simulationSpace, ParticleSystemSimulationSpace::World);
  EXPECT_EQ(ps->shape.shapeType, ParticleSystemShapeType::Circle);
  EXPECT_EQ(ps->emission.bursts.size(), 1u);
  EXPECT_EQ(ps->sortingOrder, 5);
  // One frame is enough for a burst at time 0. With a rate of 0 the count is exactly the burst's
  // 20, below the cap of 40.
  Runtime::Get().Frame();
  EXPECT_EQ(ps->particleCount(), 20);
  // World space: moving the emitter leaves the particles where they are.
  Vec3 first = ps->particles()[0].position;
  o->transform().set_position({5, 0, 0});
  // Compared without a frame in between, so the particle's own velocity can't have moved it.
  EXPECT_EQ(ps->particles()[0].position, first);
  json back = WriteTemplate(o);
  EXPECT_EQ(back["components"][0]["main"]["simulationSpace"], "World");
}
