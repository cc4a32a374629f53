// Level-wide effects, the simple particle liquid and the spawner companions.
#include <gtest/gtest.h>

#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/physics/Collision2D.h"
#include "engine/render/LineRenderer.h"
#include "engine/physics/WorldPointer.h"
#include "framework/EventDispatcher.h"
#include "game/fluids/DynamicParticle.h"
#include "game/fluids/EnviromentEffect.h"
#include "game/fluids/SpawnerCompanions.h"
#include "tests/game/fluids/FluidKit.h"

namespace {

using namespace fluidtest;

// Drives the weather, the particle liquid and the spawner companions through the events, pointer
// input and contacts they answer to. Send puts an event through the shared dispatcher, and the
// weather tests read the result straight after it, without a frame between. The particle tests
// play an empty level and mostly hand contacts to the handlers themselves, so no chance collision
// decides the outcome.
template <class T>
void Send(T e = {}) {
  Zeph::EventDispatcher::Instance()->Dispatch(e);
}

class EffectsTest : public FluidTest {
 protected:
  // Runs a frame after spawning so that the effect is set up before events reach it. The result is
  // null if the spawn failed.
  EnviromentEffect* Weather() {
    engine::SceneObject* o = Spawn("Hydrel/EnviromentEffect");
    rt().Frame();
    return o ? o->GetComponent<EnviromentEffect>() : nullptr;
  }
  // Gives the index of the one weather object that is on, -1 if none is and -2 if several are. Two
  // lit at once therefore fail both the checks for an index and those for -1.
  int On(EnviromentEffect* e) {
    int on = -1, count = 0;
    for (size_t i = 0; i < e->efxWeather.size(); ++i)
      if (e->efxWeather[i]->activeSelf()) {
        on = static_cast<int>(i);
        ++count;
      }
    return count > 1 ? -2 : on;
  }
};

TEST_F(EffectsTest, EachNewLevelGetsADifferentWeatherThatScreensAndStoriesSwitchOff) {
  EnviromentEffect* e = Weather();
  ASSERT_TRUE(e);
  EXPECT_EQ(On(e), -1);
  int last = -1;
  for (int level = 0; level < 12; ++level) {
    Send(EventKey::StartNewLevel{level});
    int now = On(e);
    ASSERT_GE(now, 0);
    // Only neighbouring levels must differ; an earlier weather may return. The first round passes
    // easily, as last starts at -1.
    EXPECT_NE(now, last);
    last = now;
  }
  // The loop ended with level 11, so the same number again counts as a replay.
  Send(EventKey::StartNewLevel{11});  // a replay keeps it
  EXPECT_EQ(On(e), last);
  Send(EventKey::TurnOn{});
  EXPECT_EQ(On(e), -1);
  Send(EventKey::TurnOff{});
  EXPECT_EQ(On(e), -1) << "closing a screen does not bring it back";
  Send(EventKey::StartNewLevel{11});
  EXPECT_EQ(On(e), -1) << "nor does replaying the level";
  Send(EventKey::EndStory{true, 0});  // back home: no level is built behind it
  // Switching the weather off does not clear currentBackground, which is how the end of a story
  // can light the same one again.
  EXPECT_EQ(e->currentBackground, last);
  EXPECT_EQ(On(e), last);
  Send(EventKey::ShowStory{});
  EXPECT_EQ(On(e), -1);
  // A win celebrates, a loss does not.
  Send(EventKey::EndGame{false});
  EXPECT_FALSE(e->win->isPlaying());
  Send(EventKey::EndGame{true});
  EXPECT_TRUE(e->win->isPlaying());
  // With the particle gone, a win must log the lack and carry on.
  e->win = nullptr;
  Send(EventKey::EndGame{true});
  EXPECT_TRUE(log.Contains("Missing particle"));
}

TEST_F(EffectsTest, TheTrailFollowsTheFingerAndANewStrokeStartsClean) {
  EnviromentEffect* e = Weather();
  engine::Transform* trail = e->trail.get();
  auto* tr = trail->gameObject().GetComponent<engine::TrailRenderer>();
  // Pointer input is only queued here and takes effect in the next frame, so a frame follows each
  // call.
  engine::WorldPointer::QueuePress({-1, 1});
  rt().Frame();
  EXPECT_NEAR(trail->position().x, -1, 0.02f);
  EXPECT_NEAR(trail->position().y, 1, 0.02f);
  // The moves give the first stroke several points at height 1. Without them there would be
  // nothing for the next stroke to join by mistake.
  for (float x : {-0.5f, 0.0f, 0.5f}) {
    engine::WorldPointer::QueueMove({x, 1});
    rt().Frame();
  }
  EXPECT_GT(tr->positionCount(), 1);
  engine::WorldPointer::QueueRelease({0.5f, 1});
  rt().Frame();
  // The second stroke lies at height -2, so a point left from the first would be 3 off, far beyond
  // the 0.05 allowed below.
  engine::WorldPointer::QueuePress({2, -2});
  rt().Frame();
  EXPECT_NEAR(trail->position().x, 2, 0.02f);
  // The new stroke does not join the old one.
  for (int i = 0; i < tr->positionCount(); ++i) EXPECT_LT(std::abs(tr->GetPosition(i).y + 2), 0.05f);
}

TEST_F(EffectsTest, WithTwoEffectsLevelsAlternateAndWithOneNothingChanges) {
  EnviromentEffect* e = Weather();
  e->efxWeather.resize(2);
  Send(EventKey::StartNewLevel{1});
  int first = On(e);
  Send(EventKey::StartNewLevel{2});
  // A new level must differ from the last, and with two effects only the other index is left: 0
  // gives 1, and 1 gives 0.
  EXPECT_EQ(On(e), 1 - first);
  e->efxWeather.resize(1);
  int before = e->currentBackground;
  Send(EventKey::StartNewLevel{3});
  // With a single effect there is no other to pick. The kept index may be 1, past the shortened
  // list, so the field is compared instead of asking On.
  EXPECT_EQ(e->currentBackground, before);
}

TEST_F(EffectsTest, ParticlesTurnToSteamOnLavaAndShrinkAway) {
  ASSERT_TRUE(Play({}, 0));
  engine::SceneObject* a = engine::Resources::Instantiate("LiquidPhysics/DynamicParticle");
  engine::SceneObject* b = engine::Resources::Instantiate("LiquidPhysics/DynamicParticle");
  auto* water = a->GetComponent<DynamicParticle>();
  auto* lava = b->GetComponent<DynamicParticle>();
  // Five units apart and without gravity, the two do not touch by themselves; the contact built
  // below is the only one.
  b->transform().set_position({5, 0, 0});
  for (auto* p : {a, b}) p->GetComponent<engine::Rigidbody2D>()->set_gravityScale(0);
  EXPECT_EQ(water->currentState, DynamicParticle::STATES::WATER);
  lava->SetState(DynamicParticle::STATES::LAVA);
  float started = water->startTime;
  rt().RunSeconds(0.2f);
  // By now 0.2 seconds have passed, so a restart would show up as a later startTime.
  water->SetState(DynamicParticle::STATES::WATER);  // the same state: nothing restarts
  EXPECT_EQ(water->startTime, started);
  engine::Collision2D c;
  c.gameObject = b;
  c.collider = b->GetComponent<engine::Collider2D>();
  water->OnCollisionEnter2D(c);
  EXPECT_EQ(water->currentState, DynamicParticle::STATES::GAS);
  EXPECT_FLOAT_EQ(water->particleLifeTime, 1.5f);
  EXPECT_EQ(a->layer(), engine::Layers::NameToLayer("Gas"));
  // The particle destroys itself later, so its end is checked through a reference that turns
  // false, not through the plain pointer.
  engine::Ref<engine::SceneObject> steam(a);
  rt().RunSeconds(0.5f);
  EXPECT_GT(a->GetComponent<engine::Rigidbody2D>()->velocity().y, 0) << "steam rises";
  // Together with the half second before, this makes 1.7 seconds, more than the particle's
  // lifetime of 1.5.
  rt().RunSeconds(1.2f);
  EXPECT_FALSE(steam) << "gone after half a life";
}

TEST_F(EffectsTest, ConfigLavaMeetingWaterLeavesOneStone) {
  ASSERT_TRUE(Play({}, 0));
  // Builds the particle by hand, so the body, collider and stone template that it works with must
  // be assigned here. It starts as water, and the caller turns one into lava.
  auto make = [](const char* name, engine::Vec3 at) {
    auto* o = engine::SceneObject::Create(name);
    o->set_tag("DynamicParticle");
    o->transform().set_position(at);
    auto* b = o->AddComponent<engine::Rigidbody2D>();
    b->set_gravityScale(0);
    auto* c = o->AddComponent<engine::CircleCollider2D>();
    auto* p = o->AddComponent<DynamicParticleConfig>();
    p->Rib = b;
    p->Col = c;
    p->stone = engine::TemplateRef{"ObjectIngame/FluidStone"};
    return p;
  };
  DynamicParticleConfig* lava = make("Lava", {0, 0, 0});
  DynamicParticleConfig* water = make("Water", {5, 0, 0});
  EXPECT_EQ(water->currentState, DynamicParticleConfig::STATES::WATER);
  lava->SetState(DynamicParticleConfig::STATES::LAVA);
  engine::Ref<engine::SceneObject> l(&lava->gameObject()), w(&water->gameObject());
  size_t stones = All<ObjectStone>().size();
  engine::Collision2D c;
  c.gameObject = &water->gameObject();
  c.collider = water->Col.get();
  // The water side is tried first, while both still exist. Its contact names the lava as the other
  // party and must change nothing.
  water->OnCollisionEnter2D([&] {
    engine::Collision2D back;
    back.gameObject = &lava->gameObject();
    back.collider = lava->Col.get();
    return back;
  }());
  EXPECT_TRUE(w) << "only the lava side acts";
  lava->OnCollisionEnter2D(c);
  // The flag is set at once but the objects are checked for removal only after more frames, so the
  // lava can still be read here.
  EXPECT_TRUE(lava->hadCollision);
  rt().RunSeconds(0.1f);
  EXPECT_FALSE(l);
  EXPECT_FALSE(w);
  // The pair leaves one stone between them, not one each. The assertion also guards the call to
  // back that follows.
  ASSERT_EQ(All<ObjectStone>().size(), stones + 1);
  EXPECT_NEAR(All<ObjectStone>().back()->transform().localScale().x, 0.2f, 1e-5f);
}

TEST_F(EffectsTest, TheGeneratorMakesAtMostOneParticlePerFrame) {
  ASSERT_TRUE(Play({}, 0));
  auto* o = engine::SceneObject::Create("Generator");
  auto* g = o->AddComponent<ParticleGenerator>();
  g->particlesState = DynamicParticle::STATES::LAVA;
  rt().RunFrames(30);
  auto made = All<DynamicParticle>();
  EXPECT_EQ(made.size(), 15u);  // every second frame at 60 a second
  for (DynamicParticle* p : made) EXPECT_EQ(p->currentState, DynamicParticle::STATES::LAVA);
  // An interval of zero is due again immediately, yet five frames must bring just five particles,
  // one a frame.
  g->SPAWN_INTERVAL = 0;
  size_t before = All<DynamicParticle>().size();
  rt().RunFrames(5);
  EXPECT_EQ(All<DynamicParticle>().size(), before + 5);
}

TEST_F(EffectsTest, CompanionsAnimateTheFillColourAndSwallowDrops) {
  ASSERT_TRUE(Play({Spawner("Water", 0, 3, 4, 2)}));
  Hydrel::Hydrel_Spawner* s = All<Hydrel::Hydrel_Spawner>().front();
  s->FillColor.a = 0.5f;
  auto* alpha = s->gameObject().AddComponent<AlphaChannelPicker>();
  alpha->WSpawner = s;
  rt().RunFrames(50);
  // The alpha rises from 0.5 to 1 in 50 frames, about 0.01 a frame, so the next 100 frames take it
  // back down to 0.
  EXPECT_NEAR(s->FillColor.a, 1.0f, 0.02f);
  rt().RunFrames(100);
  EXPECT_NEAR(s->FillColor.a, 0.0f, 0.03f);
  // Both companions write the same FillColor, so the first has to go before an exact colour can be
  // expected from the second.
  engine::DestroyImmediate(alpha);

  auto* picker = s->gameObject().AddComponent<Hydrel::ColorPicker>();
  picker->Hyl = s;
  // The colour must not be there after 1 second but must be after 2.2, on either side of the delay
  // of 2.
  picker->Delay = 2;
  picker->Colors = {{0.1f, 0.2f, 0.3f, 1}};
  rt().RunSeconds(1);
  EXPECT_NE(s->FillColor, picker->Colors[0]);
  rt().RunSeconds(1.2f);
  EXPECT_EQ(s->FillColor, picker->Colors[0]);

  rt().RunSeconds(0.5f);
  auto* box = engine::SceneObject::Create("Box");
  auto* del = box->AddComponent<DeleteTriggerBoundingBox>();
  engine::SceneObject* steam = engine::Resources::Instantiate("Hydrel/Effects/Steam");
  // Only the first of three places holds a steam system. The final count wants three playing, so
  // the companion has to fill the two empty ones itself.
  del->SteamPS = {steam->GetComponent<engine::ParticleSystem>(), nullptr, nullptr};
  rt().Frame();
  s->OnCollisionEnterList.AddListener(del, &DeleteTriggerBoundingBox::DeleteOnCollide);
  int played = 0;
  for (size_t i = 0; i < 4; ++i) {
    MetaballParticleClass* d = s->Drop(i);
    ASSERT_TRUE(d && d->Active());
    // Reports the contact through the spawner's listener list, the way the box was hooked up
    // above, so no drop has to reach the box.
    s->InvokeOnCollisionEnter2D(&d->gameObject(), box);
    EXPECT_FALSE(d->Active());
  }
  for (auto& ps : del->SteamPS)
    if (ps && ps->isPlaying()) ++played;
  EXPECT_EQ(played, 3) << "the fourth drop goes without steam";
}

}  // namespace
