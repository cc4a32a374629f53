// The shipped levels played as a player plays them: the real hero walks in, the player
// taps the pins and sliders, and the hero itself reaches the princess or beats the
// enemies and wins; where a level has a wrong move, it loses.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "engine/physics/WorldPointer.h"
#include "engine/render/RenderSystem.h"
#include "game/characters/HeroBase.h"
#include "game/objects/CarIngame.h"
#include "engine/core/Log.h"
#include "engine/io/Resources.h"
#include "game/level/LevelFile.h"
#include "game/level/LevelHardData.h"
#include "game/level/LevelInputMask.h"
#include "game/level/LevelManager.h"
#include "game/state/ResourcesData.h"
#include "game/state/SaverData.h"
#include "tests/game/level/LevelTestKit.h"

namespace {

using leveltest::Recorder;

struct LevelPlay {
  int index;
  std::vector<engine::Vec2> taps;  // world points, in order
  bool wins;
  // Who decided it (the first outcome); by default the rescue or the hero's death.
  std::optional<Condition> decidedBy = std::nullopt;
  int outcomes = 1;
  // Swipes from one world point to another, made before the taps (ropes cut).
  std::vector<std::pair<engine::Vec2, engine::Vec2>> swipes = {};
};

class ShippedLevelsPlay : public leveltest::LevelTest, public ::testing::WithParamInterface<LevelPlay> {
 protected:
  void SetUp() override {
    LevelTest::SetUp();
    BuildLevelScene();
    rt().Frame();
  }
  // Saves the level as the player sees it when PINWORKS_SHOT_DIR names a folder.
  void Shot(const LevelPlay& c, const std::string& when) {
    const char* dir = std::getenv("PINWORKS_SHOT_DIR");
    if (!dir) return;
    engine::RenderSystem::Get().RenderNow();
    std::string name = "Lv" + std::to_string(c.index + 1) + (c.wins ? "-won" : "-lost") + when;
    EXPECT_TRUE(engine::RenderSystem::Get().WritePng(std::string(dir) + "/" + name + ".png"));
  }
};

TEST_P(ShippedLevelsPlay, ByTouch) {
  const LevelPlay& c = GetParam();
  LevelManager* m = LevelManager::Instance();
  Recorder<EventKey::StopIntro> stop;
  Recorder<EventKey::EffectToObject> outcomes;
  Recorder<EventKey::EndGame> end;
  Recorder<EventKey::ShowResult> result;
  SaverData::set_LevelUnlocked(c.index);
  m->LoadLevel(c.index, false, true, false, true);
  ASSERT_TRUE(m->CurLvlGO()) << c.index;
  engine::SceneObject* heroObject = engine::FindWithTag("Player");
  ASSERT_TRUE(heroObject && heroObject->GetComponent<HeroBase>()) << c.index;
  ASSERT_TRUE(rt().RunUntil([&] { return !stop.empty() && !LevelInputMask::Blocking(); }, 900)) << c.index;
  rt().RunSeconds(4);  // the camera settles; the hero waits
  EXPECT_TRUE(outcomes.empty()) << c.index << ": doing nothing decides nothing";
  Shot(c, "-start");
  for (const auto& [from, to] : c.swipes) {
    engine::WorldPointer::QueuePress(from);
    rt().Frame();
    // A finger's drag: several moves, so the cut crosses the rope between two of them.
    for (int i = 1; i <= 6; ++i) {
      engine::WorldPointer::QueueMove(from + (to - from) * (static_cast<float>(i) / 6));
      rt().Frame();
    }
    engine::WorldPointer::QueueRelease(to);
    rt().Frame();
    rt().RunSeconds(0.8f);
  }
  for (engine::Vec2 at : c.taps) {
    engine::WorldPointer::QueueTap(at);
    rt().RunSeconds(0.8f);
  }
  ASSERT_TRUE(rt().RunUntil([&] { return !end.empty(); }, 60 * 20)) << c.index;
  rt().RunSeconds(0.7f);
  Shot(c, "");
  ASSERT_TRUE(rt().RunUntil([&] { return !result.empty(); }, 60 * 20)) << c.index;
  ASSERT_EQ(end.size(), 1u) << c.index;
  EXPECT_EQ(end.last().isWin, c.wins) << c.index;
  EXPECT_EQ(result.last().isWin, c.wins) << c.index;
  // Decided once: a rescue, the enemies' deaths, or a death that loses.
  ASSERT_EQ(outcomes.size(), static_cast<size_t>(c.outcomes)) << c.index;
  Condition by = c.decidedBy.value_or(c.wins ? Condition::Princess : Condition::Hero);
  EXPECT_EQ(outcomes.entries[0].payload.Type, by) << c.index;
  EXPECT_EQ(SaverData::LevelUnlocked(), c.wins ? c.index + 1 : c.index) << c.index;
}

INSTANTIATE_TEST_SUITE_P(Table, ShippedLevelsPlay,
                         ::testing::Values(
                             // The gate pin.
                             LevelPlay{0, {{0.25f, -2}}, true},
                             // The sliding gate's rail.
                             LevelPlay{1, {{0.5f, 0}}, true},
                             // The gate; sliding the spikes first runs them into the hero.
                             LevelPlay{2, {{0, -2}}, true},
                             LevelPlay{2, {{-1.5f, -3.5f}}, false},
                             // The standing pin, then the shelf the hero stands on.
                             LevelPlay{3, {{1.25f, 1.8f}, {-1, 1.1f}}, true},
                             // The shelf the princess stands on; the pin under the rock drops it on the hero.
                             LevelPlay{4, {{1.0f, -1.5f}}, true},
                             LevelPlay{4, {{-2.5f, -0.5f}}, false},
                             // The gate: the hero takes the sword and kills the goblin; the pin
                             // over the hero drops its rock on him.
                             LevelPlay{12, {{0.25f, -2}}, true, Condition::Enemy},
                             LevelPlay{12, {{-2.5f, -0.5f}}, false},
                             // The hero's gate first; the archer's first lets it shoot her.
                             LevelPlay{13, {{-1.5f, -2}}, true},
                             LevelPlay{13, {{0.2f, -2}}, false, Condition::Princess},
                             // The gate: the hero takes the sword and kills the bug; the pin
                             // over the hero drops its rock on him.
                             LevelPlay{14, {{0.25f, -2}}, true, Condition::Enemy},
                             LevelPlay{14, {{-2.5f, -0.5f}}, false},
                             // The chest's rope cut: it falls to the hero, who opens it.
                             LevelPlay{15, {}, true, Condition::Chest, 1, {{{0.2f, 2.1f}, {2.2f, 2.2f}}}},
                             // The pin over the hero drops its rock on him.
                             LevelPlay{15, {{-2.2f, -0.5f}}, false},
                             // The gate: the hero walks to the gold.
                             LevelPlay{16, {{-0.2f, -2}}, true, Condition::Coin},
                             // The pin over the hero drops its rock on him.
                             LevelPlay{16, {{-2.2f, -0.5f}}, false},
                             // The rock's rope cut onto the goblin; opening the gate lets it strike.
                             LevelPlay{17, {}, true, Condition::Enemy, 1, {{{0.6f, 1.5f}, {2.6f, 1.6f}}}},
                             LevelPlay{17, {{-0.2f, -2}}, false},
                             // The shelf under the magma: it pours onto the goblin.
                             LevelPlay{18, {{1.0f, 0}}, true, Condition::Enemy},
                             // The pin over the hero drops its rock on him.
                             LevelPlay{18, {{-2.2f, -0.5f}}, false},
                             // The spiked ball's rope cut onto the bug; opening the gate lets it bite.
                             LevelPlay{19, {}, true, Condition::Enemy, 1, {{{0.6f, 1.5f}, {2.6f, 1.6f}}}},
                             LevelPlay{19, {{-0.2f, -2}}, false},
                             // The shelf under the frost: it freezes the archer.
                             LevelPlay{20, {{1.0f, 0}}, true, Condition::Enemy},
                             // The pin over the hero drops its rock on him.
                             LevelPlay{20, {{-2.2f, -0.5f}}, false},
                             // The mine's rope cut: it blows up the goblin; opening the gate lets it strike.
                             LevelPlay{21, {}, true, Condition::Enemy, 1, {{{0.6f, 1.5f}, {2.6f, 1.6f}}}},
                             LevelPlay{21, {{-0.2f, -2}}, false},
                             // The shelf the goblin stands on: it drops into the gas.
                             LevelPlay{22, {{1.0f, 0}}, true, Condition::Enemy},
                             // The pin over the hero drops its rock on him.
                             LevelPlay{22, {{-2.2f, -0.5f}}, false},
                             // The gate: the hero drives the car into the goblin.
                             LevelPlay{23, {{0.3f, -2}}, true, Condition::Enemy},
                             // The pin over the hero drops its rock on him.
                             LevelPlay{23, {{-2.2f, -0.5f}}, false},
                             // The gate: the portal lifts the hero to the princess's floor.
                             LevelPlay{24, {{-1.3f, -2}}, true},
                             // The pin over the princess drops its rock on her.
                             LevelPlay{24, {{2.2f, 0.6f}}, false, Condition::Princess},
                             // The barbell's rope cut onto the archer; opening its gate lets it shoot.
                             LevelPlay{25, {}, true, Condition::Enemy, 1, {{{0.6f, 1.5f}, {2.6f, 1.6f}}}},
                             LevelPlay{25, {{-0.2f, -2}}, false}),
                         [](const auto& info) {
                           return "Lv" + std::to_string(info.param.index + 1) + (info.param.wins ? "Won" : "Lost");
                         });

}  // namespace

namespace {

class ShippedCarLevel : public leveltest::LevelTest {};

// In the car level the hero gets in and drives: the car goes along under him, in front of
// him, playing its drive, and the goblin that comes at him loses to the car.
TEST_F(ShippedCarLevel, TheHeroDrivesTheCarIntoTheGoblin) {
  BuildLevelScene();
  rt().Frame();
  Recorder<EventKey::StopIntro> stop;
  Recorder<EventKey::EndGame> end;
  SaverData::set_LevelUnlocked(23);
  LevelManager::Instance()->LoadLevel(23, false, true, false, true);
  CarIngame* car = engine::FindObjectOfType<CarIngame>();
  engine::SceneObject* hero = engine::FindWithTag("Player");
  ASSERT_TRUE(car && hero);
  ASSERT_TRUE(rt().RunUntil([&] { return !stop.empty() && !LevelInputMask::Blocking(); }, 900));
  rt().RunSeconds(1);
  float parked = car->transform().position().x;
  engine::WorldPointer::QueueTap({0.3f, -2});
  ASSERT_TRUE(rt().RunUntil([&] { return !car->findTarget->activeSelf(); }, 60 * 10)) << "the hero never got in";
  float seat = car->transform().position().x - hero->transform().position().x;
  EXPECT_NEAR(car->transform().position().x, parked, 0.05f) << "the car jumped to the hero";
  rt().RunSeconds(0.5f);
  EXPECT_NEAR(car->transform().position().x - hero->transform().position().x, seat, 0.01f);
  engine::TrackEntryPtr drive = car->carSkeleton->animationState().GetCurrent(0);
  ASSERT_TRUE(drive);
  EXPECT_EQ(drive->animationName(), CarIngame::kDriveAnimation);
  ASSERT_TRUE(rt().RunUntil([&] { return !end.empty(); }, 60 * 20));
  EXPECT_TRUE(end.last().isWin);
  EXPECT_NEAR(car->transform().position().x - hero->transform().position().x, seat, 0.01f);
}

}  // namespace

namespace {

class ShippedLevelsRecords : public leveltest::LevelTest {};

// Built with the real hero, each level writes its records back as its file holds them,
// and starts without an error.
TEST_F(ShippedLevelsRecords, SaveBackToTheirOwnRecordsWithTheRealHero) {
  BuildLevelScene();
  rt().Frame();
  LevelManager* m = LevelManager::Instance();
  int built = 0;
  std::vector<std::string> errors;
  int token = engine::Log::AddListener([&](engine::LogType type, const std::string& message, const std::string&) {
    if (type == engine::LogType::Error || type == engine::LogType::Exception) errors.push_back(message);
  });
  for (int index = 0; index < ResourcesData::Instance()->MaxLevel(); ++index) {
    if (!engine::Resources::Exists(LevelHardData::AssetPath(LevelHardData::LevelName(index)))) continue;
    ++built;
    errors.clear();
    m->LoadLevel(index, false, true, false, true);
    LevelData* level = m->CurLvlGO();
    ASSERT_TRUE(level) << index;
    ASSERT_TRUE(engine::FindWithTag("Player")->GetComponent<HeroBase>()) << index;
    EXPECT_EQ(LevelFile::SaveLevel(*level).ToString(), level->asset->OutputData()) << index;
    // The entrance's first steps.
    rt().RunFrames(2);
    for (const std::string& e : errors) ADD_FAILURE() << LevelHardData::LevelName(index) << " logs an error: " << e;
  }
  engine::Log::RemoveListener(token);
  EXPECT_GE(built, 26);
}

}  // namespace
