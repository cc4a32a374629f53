// The pets: the flying pet's flights between perches and its pin, the resting pet's seat,
// the loader's dressing, cycle and tap, and a long run of level loads.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <set>

#include "engine/core/SceneObject.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/RectTransform.h"
#include "game/level/LevelHardData.h"
#include "game/characters/PetController.h"
#include "game/characters/PetLoader.h"
#include "game/characters/PetScene.h"
#include "game/level/PullBar.h"
#include "game/state/Catalogues.h"
#include "game/state/ResourcesData.h"
#include "game/state/SaverData.h"
#include "tests/game/characters/CharacterKit.h"

namespace {

using chartest::CharacterTest;
using chartest::Floor;
using leveltest::Record;
using engine::Vec2;
using engine::Vec3;

// A perch wall whose brick lies centred at (x, y).
std::string Brick(float x, float y) { return Record("WallBrick", x, y); }

// A lying pin of length 1 at (x, y): it slides toward -x.
std::string Pin(float x, float y) {
  return Record("PullBar", x, y,
                {{"activeRequired", "True"}, {"sizeBarX", "1"}, {"sizeBarY", "0.3"}, {"isThick", "False"},
                 {"immuneActive", "False"}});
}

// Compares x and y and ignores z. The default tolerance of 0.02 is far below the 0.15 between a
// brick's centre and its top, so the two cannot be confused.
bool Close(Vec3 a, Vec2 b, float eps = 0.02f) { return std::fabs(a.x - b.x) < eps && std::fabs(a.y - b.y) < eps; }

// Holds the two pets of the scene across level loads. Tests pick a pet with Select, load a level
// and then read the pets' place, facing and figure.
class PetTest : public CharacterTest {
 protected:
  // The pets are built before any level is loaded, and one frame runs so that their components
  // have started when a test selects a skin. Without both pets the test stops here.
  void SetUp() override {
    CharacterTest::SetUp();
    PetScene::Build();
    rt().Frame();
    if (auto* c = engine::FindObjectOfType<PetController>()) flyer = &c->gameObject();
    if (auto* c = engine::FindObjectOfType<PetControllerStay>()) rester = &c->gameObject();
    ASSERT_TRUE(flyer && rester);
  }
  // Buys the skin first and then makes it the current one. The pets react to the selection within
  // this call, so a test can read the new figure without running a frame.
  void Select(int pet, int skin) {
    SaverData::BuyPetSkin(pet, skin);
    SaverData::SetCurrentPetSkin(pet, skin);
  }
  PetController* Flyer() const { return flyer ? flyer->GetComponent<PetController>() : nullptr; }
  PetLoader* Loader(engine::SceneObject* o) const { return o ? o->GetComponent<PetLoader>() : nullptr; }
  // Gives the skeleton of the pet in the world, or null when the object or its loader is missing.
  // A figure in the UI hangs on skeletonG instead and is not found here.
  engine::SkeletonAnimation* Figure(engine::SceneObject* o) const {
    PetLoader* l = Loader(o);
    return l ? l->skeletonA.get() : nullptr;
  }
  Vec3 FlyerAt() const { return flyer->transform().position(); }
  // Tells the two facings apart by the sign of the right axis, so the result is exactly 180 or 0
  // and can be compared with EXPECT_EQ.
  float Yaw(engine::SceneObject* o) const {
    // 180 about y turns the right axis to -x.
    return o->transform().right().x < 0 ? 180.0f : 0.0f;
  }
  // A level with the hero on a floor at y 0 and these records.
  LevelData* Level(const std::vector<std::string>& records) { return PlayOnFloor(-6, records); }

  engine::Ref<engine::SceneObject> flyer, rester;
};

// ---------------------------------------------------------------- the flight's geometry

TEST(PetFlight, TheControlPointArcsAtOrAboveThePerchAndTheFacingFollowsTheFlight) {
  // Start, perch, expected control point and expected yaw of one flight.
  struct Case {
    Vec3 s, p, c;
    float yaw;
  };
  // In each row x is the midpoint. The heights work out as 0.1 + 1 = 1.1 for the small rise and
  // 1.5 + 3 = 4.5 for the climb. The fall gives 1.5 - 3 = -1.5, which lies 1.5 below the perch at
  // 0 and is mirrored to 1.5. The small drop gives 0.9 - 1 = -0.1, which is 0.9 below the perch at
  // 0.8 and becomes 1.7.
  const Case cases[] = {
      {{0, 0, 0}, {4, 0.2f, 0}, {2, 1.1f, 0}, 180},   // small rise: lifted by 1
      {{0, 3, 0}, {-4, 0, 0}, {-2, 1.5f, 0}, 0},     // a fall: mirrored above the perch
      {{0, 0, 0}, {2, 3, 0}, {1, 4.5f, 0}, 180},     // a climb: the rise added
      {{1, 1, 0}, {-1, 0.8f, 0}, {0, 1.7f, 0}, 0},   // small drop: lowered by 1, then mirrored
  };
  for (const Case& c : cases) {
    Vec3 got = PetController::ControlPoint(c.s, c.p);
    EXPECT_NEAR(got.x, c.c.x, 1e-4f);
    EXPECT_NEAR(got.y, c.c.y, 1e-4f) << c.p.x << "," << c.p.y;
    EXPECT_EQ(PetController::FlightYaw(c.s, c.p), c.yaw);
  }
  // A flight toward +x has yaw 180, so at rest 180 looks right and 0 looks left: the pet faces the
  // middle from either side. The middle itself counts as the left side.
  EXPECT_EQ(PetController::RestYaw(0), 180);
  EXPECT_EQ(PetController::RestYaw(0.01f), 0);
}

TEST(PetSeat, TheRestingPetSitsBesideAWallNearTheMiddleElseOnAWallTop) {
  const std::vector<Vec2> tops = {{3, 2.15f}};
  // The inputs a and b are the walls left and right of the middle, 0 standing for none in these
  // rows; seats holds every place the pet may choose.
  struct Case {
    float a, b;
    std::vector<Vec2> tops;
    int pet;
    std::set<std::pair<float, float>> seats;
  };
  const float y = PetControllerStay::kFloorY;
  // A seat lies half a unit beyond its wall: a = -1.5 gives -2 and b = 1.2 gives 1.7. The walls at
  // 2.5 and -2.5 are too far out and the one at -1 is too near, while -2 still counts. Pet 4 is
  // raised by 0.5 on the floor seats, the fallback at x -5 included.
  const Case cases[] = {
      {-1.5f, 1.2f, tops, 0, {{-2, y}, {1.7f, y}}},  // both spots, either
      {-1.5f, 2.5f, tops, 0, {{-2, y}}},             // only the left one
      {-2.5f, 0, tops, 0, {{3, 2.15f}}},             // none: a wall top
      {-1, 0, {}, 0, {{-5, y}}},                     // -1 is no spot; nothing at all
      {-2, 0, tops, 0, {{-2.5f, y}}},                // -2 is
      {-1.5f, 0, tops, 4, {{-2, y + 0.5f}}},         // pet 4 sits higher
      {0, 0, {}, 4, {{-5, y + 0.5f}}},
  };
  for (const Case& c : cases) {
    std::set<std::pair<float, float>> seen;
    // With two free spots the choice varies from call to call. Forty draws are gathered in a set,
    // which must equal the expected one: a seat outside it fails, and so does a permitted seat
    // that never turns up.
    for (int i = 0; i < 40; ++i) {
      Vec2 p = PetControllerStay::ChoosePlace(c.a, c.b, c.tops, c.pet);
      // Rounded to hundredths, because the set compares floats exactly and -1.5 - 0.5 or y + 0.5
      // may differ from the expected value in the last bit.
      seen.insert({std::round(p.x * 100) / 100, std::round(p.y * 100) / 100});
    }
    std::set<std::pair<float, float>> want;
    for (auto [x, yy] : c.seats) want.insert({std::round(x * 100) / 100, std::round(yy * 100) / 100});
    EXPECT_EQ(seen, want) << "a " << c.a << " b " << c.b;
  }
}

// ---------------------------------------------------------------- the flying pet

TEST_F(PetTest, WithoutAPetTheFlyerIsParkedHiddenAndNeverMoves) {
  // The level does have a perch, so the pet stays at its parking place (5, 5) because none is
  // selected and not for want of somewhere to fly.
  ASSERT_TRUE(Level({Brick(-3, 2)}));
  rt().RunSeconds(3);
  EXPECT_TRUE(Close(FlyerAt(), {5, 5}));
  EXPECT_FALSE(Loader(flyer)->mesh->enabled());
}

TEST_F(PetTest, ThePetFliesBetweenPerchesOnlyAndLeavesAPinWhenItIsPulled) {
  Select(0, 0);
  // Perches: two brick tops and a pin off the middle; a pin near the middle and a
  // plain wall are none.
  ASSERT_TRUE(Level({Brick(-3, 2), Brick(2, 3), Pin(3.5f, 1), Pin(1.5f, -2), Record("TestGroundWall", -1, 1)}));
  // The landing point lies above the record's position: 0.15 above a brick's centre, 0.25 above a
  // pin's. The pin at index 2 is the one pulled below.
  const std::vector<Vec2> perches = {{-3, 2.15f}, {2, 3.15f}, {3.5f, 1.25f}};
  std::set<int> visited;
  PullBar* pin = Object<PullBar>(4);  // after the hero and the floor
  ASSERT_TRUE(pin);
  bool pulled = false;
  // Looks at the pet frame by frame, since the order of its perches is not fixed. The bound ends
  // the search if the pet never reaches the pin.
  for (int step = 0; step < 3000 && !pulled; ++step) {
    rt().Frame();
    PetController* pet = Flyer();
    // The pet's own tween is running while its transform is not being moved: that is the rest
    // between two flights. In flight the place is not checked.
    if (pet->Tween.IsActive() && !engine::Tween::IsTweening(&flyer->transform())) {
      // Resting: on a perch, facing by its side.
      int at = -1;
      for (size_t i = 0; i < perches.size(); ++i)
        if (Close(FlyerAt(), perches[i])) at = static_cast<int>(i);
      // Before its first flight the pet rests at the parking place, which is no perch.
      if (Close(FlyerAt(), {5, 5})) continue;
      ASSERT_NE(at, -1) << FlyerAt().x << "," << FlyerAt().y;
      visited.insert(at);
      EXPECT_EQ(Yaw(flyer.get()), PetController::RestYaw(FlyerAt().x));
      // Waits until the pet sits on the pin and has rested on another perch as well, so that at
      // least one flight between perches was seen. The set takes the same perch on many frames but
      // counts it once.
      if (at == 2 && visited.size() >= 2) {
        // While it sits there the pet remembers the bar and has exactly one action on it; a second
        // one would mean that it registered twice for the same landing.
        ASSERT_EQ(pet->curPullBar.get(), pin);
        ASSERT_EQ(pin->actionWhenPull.size(), 1u);
        Tap({4, 1});
        pulled = true;
      }
    }
  }
  ASSERT_TRUE(pulled) << "visited " << visited.size();
  // The pin ran its action: the pet takes off 0.1 s later, not after its 5 s rest.
  rt().RunSeconds(0.2f);
  EXPECT_TRUE(engine::Tween::IsTweening(&flyer->transform()));
  // Both ends of the link are undone: the bar keeps no action that would call the pet again, and
  // the pet no longer points to a bar it has left.
  EXPECT_TRUE(pin->actionWhenPull.empty());
  EXPECT_FALSE(Flyer()->curPullBar);
}

TEST_F(PetTest, ALevelWithoutPerchesLeavesThePetResting) {
  Select(1, 0);
  ASSERT_TRUE(Level({}));
  rt().RunSeconds(2);
  // With just the hero and the floor there is nothing to land on, so the list of perches stays
  // empty and the pet stays parked.
  EXPECT_TRUE(Flyer()->_posCanSpawn.empty());
  EXPECT_TRUE(Close(FlyerAt(), {5, 5}));
  EXPECT_TRUE(Flyer()->Tween.IsActive());  // a new rest, not a crash or a stall
}

TEST_F(PetTest, TheDecorativePetShuttlesBetweenItsTwoPointsFacingItsWay) {
  engine::SceneObject* holder = engine::SceneObject::Create("Holder");
  holder->transform().set_position({1, 1, 0});
  engine::SceneObject* o = engine::SceneObject::Create("Shuttle");
  // The object keeps local coordinates under a holder at (1, 1), so the two points are offsets
  // from the holder: posRight (2, 0.5) lies at (3, 1.5) in the world. The last position check
  // therefore reads localPosition.
  o->transform().SetParent(&holder->transform(), false);
  auto* figure = o->AddComponent<engine::SkeletonAnimation>();
  figure->skeletonDataAsset = {"pet_1"};
  figure->Initialize(true);
  auto* fly = o->AddComponent<PetFlyAround>();
  // The points and the animation name are set before the first frame, so that the first leg
  // already uses them.
  fly->posLeft = {-2, 0};
  fly->posRight = {2, 0.5f};
  fly->animMove = "fly";
  rt().Frame();
  EXPECT_EQ(Yaw(o), 180);
  EXPECT_EQ(figure->animationState().GetCurrent(0)->animationName(), "fly");
  // The times add up to one leg + 0.1 s, then two legs - 0.1 s, then two legs + 0.1 s. The checks
  // thus fall just after the first turn, just before the second, when the pet is almost at
  // posRight, and just after it.
  rt().RunSeconds(PetFlyAround::kLegTime + 0.1f);
  EXPECT_EQ(Yaw(o), 0);
  rt().RunSeconds(PetFlyAround::kLegTime - 0.2f);
  EXPECT_TRUE(Close(o->transform().localPosition(), {2, 0.5f}, 0.05f));
  rt().RunSeconds(0.2f);
  EXPECT_EQ(Yaw(o), 180);
}

// ---------------------------------------------------------------- the loader

TEST_F(PetTest, EveryPetAndSkinOfTheCatalogueHasItsFigure) {
  ListPetsHardData* pets = ResourcesData::Instance()->Pets();
  ASSERT_TRUE(pets);
  // Four pets, yet other tests use id 4: an id is not an index into the list, so the loop takes
  // the ids from the entries.
  ASSERT_EQ(pets->NumberPet(), 4);
  for (const PetHardData& pet : pets->Pets)
    for (const SkinInfo& skin : pet.skins) {
      // The flyer is dressed anew for every skin without a level load, so a figure left over from
      // the previous pass would show in the name checks.
      Select(pet.id, skin.id);
      engine::SkeletonAnimation* figure = Figure(flyer.get());
      ASSERT_TRUE(figure && figure->valid()) << pet.id;
      EXPECT_EQ(figure->skeletonData()->name, pet.SkeletonDataAsset());
      EXPECT_EQ(figure->skeleton().skinName(), skin.skinKey);
      // The pet's states play these animations by name. The first three names come from the
      // catalogue; "emotion" is the same for every pet and has to exist in each figure.
      for (const std::string& anim : {pet.Idle(), pet.Fly(), pet.TransformAnim(), std::string("emotion")})
        EXPECT_TRUE(figure->skeletonData()->FindAnimation(anim)) << pet.id << " " << anim;
      EXPECT_TRUE(Loader(flyer)->mesh->enabled());
      auto* cry = Loader(flyer)->cry->GetComponent<engine::SpriteRenderer>();
      ASSERT_TRUE(cry->sprite);
      EXPECT_EQ(cry->sprite->name, skin.Emotion());
    }
}

TEST_F(PetTest, TheLoaderFollowsTheSelectionInALevelAndSkipsAMissingSkin) {
  Select(0, 0);
  ASSERT_TRUE(Level({Brick(-3, 2)}));
  for (engine::SceneObject* o : {flyer.get(), rester.get()}) {
    EXPECT_EQ(Figure(o)->skeleton().skinName(), "Skin0");
    EXPECT_EQ(Figure(o)->skeletonData()->name, "pet_0");
  }
  // No level load and no frame between the selection and the checks: both loaders must follow it
  // at once, the skeleton as well as the skin.
  Select(2, 1);
  for (engine::SceneObject* o : {flyer.get(), rester.get()}) {
    EXPECT_EQ(Figure(o)->skeletonData()->name, "pet_2");
    EXPECT_EQ(Figure(o)->skeleton().skinName(), "Skin1");
  }
  // The loader looks the skin up before it changes anything, so the pet keeps pet 2's Skin1 and
  // stays visible.
  Select(2, 9);  // no such skin in the catalogue
  EXPECT_TRUE(log.Contains("[PetLoader] no skin 9 of pet 2"));
  EXPECT_EQ(Figure(flyer.get())->skeleton().skinName(), "Skin1");
  EXPECT_TRUE(Loader(flyer)->mesh->enabled());
}

TEST_F(PetTest, OneEffectCopyRidesOnThePetAtItsOffset) {
  SkinInfo* skin = ResourcesData::Instance()->Pets()->GetSkinDataPet(4, 1);
  ASSERT_TRUE(skin);
  // The entry belongs to the shared catalogue and is not a copy, so the last line of the test
  // takes the effect out again.
  skin->effectInGame = {"ObjectIngame/EffectImpact"};
  Select(4, 1);
  // Counted after the selection, so the effect's copy is already among the children. Three level
  // loads must leave the number as it is; an added copy per load would make it three higher.
  size_t children = flyer->transform().childCount();
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(Level({}));
  rt().Frame();
  EXPECT_EQ(flyer->transform().childCount(), children);
  ASSERT_TRUE(Loader(flyer)->Effect());
  EXPECT_EQ(&Loader(flyer)->Effect()->transform().parent()->gameObject(), flyer.get());
  EXPECT_EQ(Loader(flyer)->Effect()->transform().localPosition(), PetLoader::kEffectOffset);
  Select(4, 0);  // a skin without one takes it away
  // The frame lets the removal take effect before the children are counted; exactly one, the
  // effect, must be gone.
  rt().Frame();
  EXPECT_FALSE(Loader(flyer)->Effect());
  EXPECT_EQ(flyer->transform().childCount(), children - 1);
  skin->effectInGame = {};
}

TEST_F(PetTest, ThePetTransformsInACycleAndATapShowsItsEmotion) {
  Select(0, 1);
  PetLoader* l = Loader(rester);
  // Short times are set before the state is entered again, so the idle time counts from the
  // ChangeState call below.
  l->timeIdle = 3;
  l->timeTranslate = 2;
  ASSERT_TRUE(Level({}));
  l->ChangeState(PetLoader::StatePet::Idle);
  float base = l->baseScale;
  // With 3 s idle and 2 s transformed the change comes at 3 s and the return at 5 s. The checks
  // stand at 2.9, 3.1, 4.9 and 5.2 s, close on either side of each change.
  rt().RunSeconds(2.9f);
  EXPECT_EQ(l->state, PetLoader::StatePet::Idle);
  rt().RunSeconds(0.2f);
  ASSERT_EQ(l->state, PetLoader::StatePet::Transform);
  EXPECT_TRUE(l->particle->isPlaying());
  EXPECT_NEAR(rester->transform().localScale().x, base * 1.25f, 1e-4f);
  rt().RunSeconds(1.8f);
  EXPECT_EQ(l->state, PetLoader::StatePet::Transform);
  rt().RunSeconds(0.3f);
  ASSERT_EQ(l->state, PetLoader::StatePet::Idle);
  EXPECT_NEAR(rester->transform().localScale().x, base, 1e-4f);

  // Tapped while transformed: hidden, the emotion for 0.2 s, then idle at its size.
  rt().RunSeconds(3.1f);
  ASSERT_EQ(l->state, PetLoader::StatePet::Transform);
  rt().RunSeconds(1.5f);
  // The burst of the transformation has to be over before the tap; otherwise the last particle
  // check could not tell whether the return to idle had started a new one.
  ASSERT_FALSE(l->particle->isPlaying());
  l->Tap();
  EXPECT_EQ(l->state, PetLoader::StatePet::Touched);
  EXPECT_FALSE(l->mesh->enabled());
  EXPECT_TRUE(l->cry->activeSelf());
  // The tap leaves the transformed size alone; the base size returns with the idle state, after
  // the emotion.
  EXPECT_NEAR(rester->transform().localScale().x, base * 1.25f, 1e-4f);
  rt().RunSeconds(0.25f);
  EXPECT_EQ(l->state, PetLoader::StatePet::Idle);
  EXPECT_TRUE(l->mesh->enabled());
  EXPECT_FALSE(l->cry->activeSelf());
  EXPECT_FALSE(l->particle->isPlaying());
  EXPECT_NEAR(rester->transform().localScale().x, base, 1e-4f);
}

TEST_F(PetTest, ATapOnTheFlyingPetInTheLevelShowsItsEmotion) {
  Select(1, 1);
  ASSERT_TRUE(Level({}));
  // The pet is parked at (5, 5); the finger goes 0.4 above that point, on its body. This takes the
  // way through the pointer, unlike the direct call of Tap() in the cycle test.
  Tap({5, 5.4f});
  EXPECT_EQ(Loader(flyer)->state, PetLoader::StatePet::Touched);
  EXPECT_TRUE(Loader(flyer)->cry->activeSelf());
}

TEST_F(PetTest, AUIFigureOfPetFourStandsHigher) {
  Select(4, 0);
  engine::SceneObject* figure = engine::SceneObject::Create("Figure");
  figure->AddComponent<engine::RectTransform>();
  figure->transform().set_position({10, 20, 0});
  auto* graphic = figure->AddComponent<engine::SkeletonGraphic>();
  auto* loader = figure->AddComponent<PetLoader>();
  // A UI figure gives the loader a SkeletonGraphic and no SkeletonAnimation, so dressing has to
  // work with either of them.
  loader->skeletonG = graphic;
  // Called directly, because the loader has not run a frame yet and does not hear a selection
  // before its start.
  loader->Dressing();
  EXPECT_EQ(graphic->skeleton().skinName(), "Skin0");
  EXPECT_EQ(graphic->skeletonData()->name, "pet_4");
  EXPECT_EQ(figure->transform().position(), Vec3(10, 20 + PetLoader::kFairyRaise, 0));
  rt().Frame();  // listening from its start
  Select(1, 0);
  // Another pet takes the raise off again: y goes from 20 + kFairyRaise back to 20, so the lift
  // must not add up over several dressings.
  EXPECT_EQ(figure->transform().position(), Vec3(10, 20, 0));
  EXPECT_EQ(graphic->skeletonData()->name, "pet_1");
}

// ---------------------------------------------------------------- the resting pet

TEST_F(PetTest, TheRestingPetSitsOnAWallTopHidesOnTurnOffAndComesBackNextLevel) {
  Select(2, 0);
  ASSERT_TRUE(Level({Brick(2, 2)}));
  // The brick at (2, 2) has its top at 2.15. On the right of the middle the yaw is 0, which looks
  // left.
  EXPECT_TRUE(Close(rester->transform().position(), {2, 2.15f}));
  EXPECT_EQ(Yaw(rester.get()), 0);
  EXPECT_TRUE(Loader(rester)->mesh->enabled());
  Zeph::EventDispatcher::Instance()->Dispatch(EventKey::TurnOff{});
  EXPECT_FALSE(Loader(rester)->mesh->enabled());
  Loader(rester)->Tap();  // a hidden pet does not come back by a tap
  // The state must stay Idle, since a pet put into Touched would show its figure again when it
  // returned to idle.
  EXPECT_EQ(Loader(rester)->state, PetLoader::StatePet::Idle);
  rt().RunSeconds(1);
  EXPECT_FALSE(Loader(rester)->mesh->enabled());
  Select(4, 0);
  ASSERT_TRUE(Level({}));
  EXPECT_TRUE(Loader(rester)->mesh->enabled());
  // No wall at all: the seat falls back to x -5, with the 0.5 that pet 4 gets, and on the left
  // side the pet faces right.
  EXPECT_TRUE(Close(rester->transform().position(), {-5, PetControllerStay::kFloorY + 0.5f}));
  EXPECT_EQ(Yaw(rester.get()), 180);
}

// ---------------------------------------------------------------- shipped levels

TEST_F(PetTest, BothPetsFindTheirPerchesInTheShippedLevels) {
  Select(0, 1);
  for (int level = 0; level < 5; ++level) {
    manager->LoadLevel(level, false, true, false, true);
    ASSERT_TRUE(manager->CurLvlGO()) << level;
    // Waits until the level's entrance gives the input back, then two seconds more, which is
    // enough for the flyer to have left its parking place.
    rt().RunUntil([] { return !LevelInputMask::Blocking(); }, 300);
    rt().RunSeconds(2);
    // The perches are computed here from the level's own objects, with the flyer's layer mask. The
    // resting pet must sit on one of them, without the test knowing the levels' layouts.
    std::vector<Vec2> tops = PetController::TopPerches(Flyer()->_groundLayer);
    EXPECT_FALSE(tops.empty()) << "level " << level + 1;
    bool perched = false;
    for (Vec2 t : tops) perched = perched || Close(rester->transform().position(), t);
    EXPECT_TRUE(perched) << "level " << level + 1;
    EXPECT_FALSE(Close(FlyerAt(), {5, 5})) << "level " << level + 1;
    if (const char* dir = std::getenv("PINWORKS_SHOT_DIR")) {
      engine::RenderSystem::Get().RenderNow();
      engine::RenderSystem::Get().WritePng(std::string(dir) + "/pets_level_" + std::to_string(level + 1) + ".png");
    }
  }
}

// ---------------------------------------------------------------- many levels

TEST_F(PetTest, FiveHundredLevelLoadsLeaveNoObjectsBehind) {
  SkinInfo* skin = ResourcesData::Instance()->Pets()->GetSkinDataPet(0, 0);
  // The effect is switched on so that each load also has the pet's effect copy to deal with; the
  // catalogue entry is reset at the end.
  skin->effectInGame = {"ObjectIngame/EffectImpact"};
  Select(0, 0);
  leveltest::WriteLevel(LevelHardData::LevelName(kLevel),
                        leveltest::LevelDoc({{"condition", "Princess"}, {"ActiveRequired", "1"}, {"isMagicMove", "True"}},
                                            {Floor(0, 0, 24), Brick(-3, 2), Brick(3, 1)}));
  // Every load is followed by a frame, so that what the previous level dropped is gone before the
  // count.
  auto load = [this] {
    manager->LoadLevel(kLevel, false, true, false, true);
    rt().Frame();
  };
  // The first loads may create objects that stay for good, so the count is taken after five. Then
  // it must match exactly: one object lost per load would show as 500 more.
  for (int i = 0; i < 5; ++i) load();
  size_t settled = rt().objectCount();
  for (int i = 0; i < 500; ++i) load();
  EXPECT_EQ(rt().objectCount(), settled);
  skin->effectInGame = {};
}

}  // namespace
