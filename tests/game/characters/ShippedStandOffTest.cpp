// Two opposing characters of equal priority stand still facing each other for the rest
// of a level, which then can never end: no shipped level may place such a pair.
#include <gtest/gtest.h>

#include <filesystem>

#include "game/characters/CharacterBase.h"
#include "game/level/LevelHardData.h"
#include "tests/game/characters/CharacterKit.h"

namespace {

// Loads the shipped levels among the first 190 indexes and fails when two characters that would
// attack each other start with the same attack priority. Opposed picks the pairs that matter from
// the two kinds alone, and the level test compares priorities just for those. The second test pins
// that rule by itself, without a level.
bool Opposed(CharacterType a, CharacterType b) {
  auto fights = [](CharacterType attacker, CharacterType other) {
    switch (attacker) {
      case CharacterType::Hero: return other == CharacterType::Golbin || other == CharacterType::Bug;
      case CharacterType::Golbin:
      // A Golbin attacks a Bug but a Bug does not attack a Golbin, while two Bugs do attack each
      // other.
      case CharacterType::Bug: return other != CharacterType::Golbin;
      case CharacterType::Princess: return false;
    }
    return false;
  };
  // One willing side is enough: the Princess attacks nobody, yet she and a Golbin are opposed
  // because he attacks her.
  return fights(a, b) || fights(b, a);
}

class ShippedStandOff : public leveltest::LevelTest {};

TEST_F(ShippedStandOff, NoShippedLevelPlacesOpposingEquals) {
  BuildLevelScene();
  rt().Frame();
  LevelManager* m = LevelManager::Instance();
  namespace fs = std::filesystem;
  int checked = 0;
  for (int index = 0; index < 190; ++index) {
    fs::path file = fs::path(PINWORKS_ASSET_DIR) / "Resources" / "LevelsHardData" / (LevelHardData::LevelName(index) + "_Data.json");
    if (!fs::exists(file)) continue;
    m->LoadLevel(index, false, true, false, true);
    LevelData* level = m->CurLvlGO();
    ASSERT_TRUE(level) << index;
    ++checked;
    std::vector<CharacterBase*> characters;
    for (ObjectInGame* o : level->ObjectInGames())
      if (auto* c = o ? o->GetComponent<CharacterBase>() : nullptr) characters.push_back(c);
    // Starting j after i visits a pair once and keeps a character from being compared with itself.
    for (size_t i = 0; i < characters.size(); ++i)
      for (size_t j = i + 1; j < characters.size(); ++j) {
        CharacterBase* a = characters[i];
        CharacterBase* b = characters[j];
        if (!Opposed(a->CharacterType(), b->CharacterType())) continue;
        EXPECT_NE(a->CharacterAttack()->OrginAttackPriority(), b->CharacterAttack()->OrginAttackPriority())
            << LevelHardData::LevelName(index) << ": " << a->gameObject().name() << " and " << b->gameObject().name();
      }
  }
  // Indexes without a file are skipped silently, so a wrong asset path would otherwise pass with
  // nothing examined.
  EXPECT_GE(checked, 5);
}

TEST(StandOffRule, EqualsOfOpposingKindsAreCaught) {
  EXPECT_TRUE(Opposed(CharacterType::Hero, CharacterType::Golbin));
  EXPECT_TRUE(Opposed(CharacterType::Bug, CharacterType::Bug));
  EXPECT_TRUE(Opposed(CharacterType::Princess, CharacterType::Golbin));
  EXPECT_FALSE(Opposed(CharacterType::Golbin, CharacterType::Golbin));
  EXPECT_FALSE(Opposed(CharacterType::Hero, CharacterType::Princess));
}

}  // namespace
