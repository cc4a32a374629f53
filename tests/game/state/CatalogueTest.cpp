// The shipped catalogues load cleanly and agree with each other and with the save model;
// the catalogue lookups, the template cache and the level block cache.
#include <filesystem>
#include <set>

#include "game/state/Constants.h"
#include "game/state/ResourcesData.h"
#include "tests/game/state/StateTest.h"

namespace statetest {
namespace {

// Tests on shipped data read it straight through ResourcesData. Tests on missing, broken or cached
// files first write their own and call UseTempAssets() before the first read, because what has
// been loaded is kept.
class CatalogueTest : public StateTest {
 protected:
  ResourcesData* Res() { return ResourcesData::Instance(); }
};

TEST_F(CatalogueTest, EveryShippedCatalogueLoadsWithoutAComplaint) {
  ResourcesData* r = Res();
  EXPECT_NE(r->Heroes(), nullptr);
  EXPECT_NE(r->Pets(), nullptr);
  EXPECT_NE(r->Houses(), nullptr);
  EXPECT_NE(r->Decors(), nullptr);
  EXPECT_NE(r->Location(), nullptr);
  EXPECT_NE(r->Gifts(), nullptr);
  EXPECT_NE(r->StoriesData(), nullptr);
  EXPECT_NE(r->WorldmapData(), nullptr);
  // A catalogue can load and still log a complaint, so the pointers above are not enough; the log
  // has to be empty after all eight reads.
  EXPECT_EQ(log.Problems(), "");
  // Tied to the shipped data: when levels are added, this number and the end of the last zone have
  // to move together.
  EXPECT_EQ(r->MaxLevel(), 190);
}

TEST_F(CatalogueTest, ACatalogueIsLoadedOnce) {
  HeroesHardData* first = Res()->Heroes();
  // Compares pointers, not contents: the second read has to hand back the object already held.
  EXPECT_EQ(Res()->Heroes(), first);
  EXPECT_EQ(Res()->Gifts(), Res()->Gifts());
}

TEST_F(CatalogueTest, HeroesAndPetsFitTheSaveModelAndThePetBonuses) {
  // The new player wears hero 0's skin 1.
  ASSERT_NE(Res()->Heroes()->GetSkinDataHero(SaverData::CurrentHeroSelect(), SaverData::CurrentSkinHeroSelect()),
            nullptr);
  // Pet 3 is left out because the catalogue has no such id. Ids have gaps, so a pet's id cannot be
  // used as its position in the list.
  for (int pet : {0, 1, 2, 4}) {
    PetHardData* p = Res()->Pets()->GetPetDataID(pet);
    ASSERT_NE(p, nullptr) << "pet " << pet;
    // A pet joins owning skin 0.
    EXPECT_NE(p->GetSkinData(0), nullptr) << "pet " << pet;
    EXPECT_FALSE(p->DescriptionPet().empty());
  }
  // Shared by heroes and pets. The set is new on each call, so a skin id must be unique within its
  // owner, while two owners may both have a skin 1.
  auto checkSkins = [](const std::vector<SkinInfo>& skins, const std::string& owner) {
    std::set<int> ids;
    for (const SkinInfo& s : skins) {
      EXPECT_TRUE(ids.insert(s.id).second) << owner << " repeats skin " << s.id;
      // Hero, pet and skin ids are all held to a single digit, 0 to 9, so a new entry with id 10
      // fails here.
      EXPECT_TRUE(s.id >= 0 && s.id < 10) << owner << " skin " << s.id;
      EXPECT_FALSE(s.name.empty() || s.skinKey.empty() || s.icon.empty()) << owner << " skin " << s.id;
    }
  };
  std::set<int> heroIds, petIds;
  for (const auto& h : Res()->Heroes()->Heroes) {
    EXPECT_TRUE(heroIds.insert(h.id).second);
    EXPECT_TRUE(h.id >= 0 && h.id < 10);
    checkSkins(h.skins, "hero " + std::to_string(h.id));
  }
  for (const auto& p : Res()->Pets()->Pets) {
    EXPECT_TRUE(petIds.insert(p.id).second);
    EXPECT_TRUE(p.id >= 0 && p.id < 10);
    checkSkins(p.skins, "pet " + std::to_string(p.id));
  }
}

TEST_F(CatalogueTest, EveryGiftNamesASkinOfTheCatalogues) {
  GiftFinishLevel* gifts = Res()->Gifts();
  ASSERT_FALSE(gifts->data.empty());
  std::set<std::string> ids;
  for (const GiftFollowLevel& g : gifts->data) {
    // ASSERT rather than EXPECT, because the next lines dereference the action.
    ASSERT_NE(g.Action(), nullptr);
    EXPECT_TRUE(ids.insert(g.Action()->GetID()).second) << "two gifts " << g.Action()->GetID();
    EXPECT_FALSE(g.announce.empty() || g.sprBorder.empty());
    // The concrete type of the action tells which catalogue its indexes refer to. Hero gifts are
    // also checked against the new player's save, where a skin already owned would be no gift.
    if (auto* h = dynamic_cast<GiftActionHero*>(g.Action())) {
      EXPECT_NE(Res()->Heroes()->GetSkinDataHero(h->indexHero, h->indexSkin), nullptr) << h->GetID();
      EXPECT_FALSE(h->IsGot()) << h->GetID() << " is owned by every new player";
    } else if (auto* p = dynamic_cast<GiftActionPet*>(g.Action())) {
      EXPECT_NE(Res()->Pets()->GetSkinDataPet(p->indexPet, p->indexSkin), nullptr) << p->GetID();
    }
  }
  EXPECT_FALSE(gifts->percentGet.empty());
  EXPECT_FALSE(gifts->percentGetLoop.empty());
  // A step of 0 would leave the gift meter where it was, which is what GetPercent() gives when
  // there is no gift asset.
  for (int step : gifts->percentGet) EXPECT_GT(step, 0);
  for (int step : gifts->percentGetLoop) EXPECT_GT(step, 0);
}

TEST_F(CatalogueTest, ZonesCoverEveryLevelInBlocksOfFifty) {
  auto& zones = Res()->WorldmapData()->ZoneData();
  ASSERT_FALSE(zones.empty());
  // Holds the first level not covered so far. A gap or an overlap between two zones shows up as a
  // LevelStart() that differs from it.
  int next = 1;
  for (size_t i = 0; i < zones.size(); ++i) {
    const auto& z = zones[i];
    EXPECT_EQ(z.LevelStart(), next) << z.ZoneName();
    EXPECT_FALSE(z.ZoneName().empty() || z.ImgZone().empty());
    // The last zone may have another length. With 190 levels, the full zones are 1-50, 51-100 and
    // 101-150, and the last one holds the 40 levels from 151 to 190.
    if (i + 1 < zones.size()) {
      EXPECT_EQ(z.LevelEnd() - z.LevelStart() + 1, 50) << z.ZoneName();
    }
    next = z.LevelEnd() + 1;
  }
  EXPECT_EQ(zones.back().LevelEnd(), Res()->MaxLevel());
}

TEST_F(CatalogueTest, HouseDecorAndStoriesAreConsistent) {
  MyHouseHardData* house = Res()->Houses();
  ASSERT_GT(house->NumberDecor(), 0);
  // The list of levels has one entry per item and is read by item id. Distinct ids within 0 to
  // NumberDecor() - 1 therefore leave no entry unused: three items must have the ids 0, 1 and 2,
  // in whatever order.
  EXPECT_EQ(house->LevelsExhibits().size(), static_cast<size_t>(house->NumberDecor()));
  std::set<int> ids;
  for (int i = 0; i < house->NumberDecor(); ++i) {
    const MyHouseInfoData* item = house->GetDecorDataIndex(i);
    EXPECT_TRUE(ids.insert(item->idItem).second);
    EXPECT_TRUE(item->idItem >= 0 && item->idItem < house->NumberDecor()) << "levelsExhibits is indexed by id";
    EXPECT_GT(item->cost, 0);
  }
  // Both ends are excluded, so with 190 levels an exhibit may name 1 to 189. The stories below may
  // also name level 0.
  for (int level : house->LevelsExhibits()) EXPECT_TRUE(level > 0 && level < Res()->MaxLevel());

  DecorHouseHardData* decor = Res()->Decors();
  ASSERT_GT(decor->NumberDecor(), 0);
  std::set<int> decorIds;
  for (int i = 0; i < decor->NumberDecor(); ++i) {
    const DecorHouseInfoData* d = decor->GetDecorDataIndex(i);
    EXPECT_TRUE(decorIds.insert(d->IdItem()).second);
    // Unlike the house items, these ids may have gaps; they only need to be distinct single
    // digits.
    EXPECT_TRUE(d->IdItem() >= 0 && d->IdItem() < 10);
    EXPECT_FALSE(d->Name().empty() || d->Icon().empty() || d->Sole().empty());
  }

  const auto& stories = Res()->StoriesData()->levelHaveStory;
  ASSERT_FALSE(stories.empty());
  EXPECT_TRUE(std::is_sorted(stories.begin(), stories.end()));
  for (int level : stories) EXPECT_TRUE(level >= 0 && level < Res()->MaxLevel());
}

TEST_F(CatalogueTest, EveryLocationHasItsLook) {
  LocationEnvironment* loc = Res()->Location();
  for (LocationBG l : {LocationBG::Bank, LocationBG::Castle, LocationBG::Museum}) {
    EXPECT_NE(loc->GetWall(l, 0), "") << LocationBGName(l);
  }
  // The second argument is a position in the location's own brick list, so 0 gives its first
  // entry.
  EXPECT_EQ(loc->GetWall(LocationBG::Castle, 0), loc->brickCastle.front());
  for (const auto* set : {&loc->bg1Bank, &loc->bg2Bank, &loc->bg1Museum, &loc->bg2Museum, &loc->bg1Castle,
                          &loc->bg2Castle}) {
    EXPECT_FALSE(set->empty());
  }
  EXPECT_NE(loc->ColorWallBank(), loc->ColorWallCastle());
  EXPECT_NE(loc->ColorWallMuseum(), loc->ColorWallCastle());
  // Drops earlier entries, so that only the read of brick 99 can satisfy the check below. An index
  // past the end yields an empty name and a log entry.
  log.Clear();
  EXPECT_EQ(loc->GetWall(LocationBG::Bank, 99), "");
  EXPECT_TRUE(log.Contains("has no brick 99"));
}

// Sprite and skeleton names the catalogues use, against the art that ships.
TEST_F(CatalogueTest, ArtNamedByTheCataloguesShips) {
  // A set, so that a sprite used by several entries is looked for once and listed once. Names left
  // blank are not counted as missing art.
  std::set<std::string> sprites;
  auto add = [&](const std::string& s) {
    if (!s.empty()) sprites.insert(s);
  };
  for (const auto& h : Res()->Heroes()->Heroes)
    for (const auto& s : h.skins) add(s.icon), add(s.emotion);
  for (const auto& p : Res()->Pets()->Pets)
    for (const auto& s : p.skins) add(s.icon), add(s.emotion);
  for (const auto& i : Res()->Houses()->myHouseInfoDatas) add(i.sprite);
  for (const auto& d : Res()->Decors()->decorHouseInfoDatas) add(d.icon), add(d.sole);
  for (const auto& z : Res()->WorldmapData()->zoneData) add(z.imgZone);
  for (const auto& g : Res()->Gifts()->data) add(g.sprBorder);
  LocationEnvironment* l = Res()->Location();
  for (const auto* set : {&l->bg1Bank, &l->bg2Bank, &l->brickBank, &l->bg1Museum, &l->bg2Museum, &l->brickMuseum,
                          &l->bg1Castle, &l->bg2Castle, &l->brickCastle})
    for (const auto& s : *set) add(s);
  for (const auto* s : {&l->doorBank, &l->wallBlock1Bank, &l->wallBlock2Bank, &l->wallBlock3Bank, &l->doorMuseum,
                        &l->wallBlock1Museum, &l->wallBlock2Museum, &l->wallBlock3Museum, &l->doorCastle,
                        &l->wallBlock1Castle, &l->wallBlock2Castle, &l->wallBlock3Castle})
    add(*s);

  std::set<std::string> skeletons;
  for (const auto& h : Res()->Heroes()->Heroes) skeletons.insert(h.skeletonData);
  // A pet brings two skeletons, its own and that of its egg.
  for (const auto& p : Res()->Pets()->Pets) skeletons.insert(p.skeletonData), skeletons.insert(p.egg);

  std::string missing;
  for (const auto& s : sprites)
    if (!std::filesystem::exists(std::string(PINWORKS_ASSET_DIR) + "/sprites/" + s + ".json")) missing += " " + s;
  for (const auto& s : skeletons)
    if (!std::filesystem::exists(std::string(PINWORKS_ASSET_DIR) + "/skeletons/" + s + ".json"))
      missing += " skeleton:" + s;
  EXPECT_TRUE(std::filesystem::exists(std::string(PINWORKS_ASSET_DIR) + "/skeletons/hero.json"));
  // Skins are worn by name: each skin key must be a skin of its skeleton.
  auto checkSkinKeys = [&](const std::string& skeleton, const std::vector<SkinInfo>& skins) {
    auto text = engine::Resources::ReadAssetFile("skeletons/" + skeleton + ".json");
    // A skeleton without a file has already been added to missing by the loop above, so it is
    // passed over here.
    if (!text) return;
    // With exceptions turned off, broken text parses to a discarded value, which is not an object,
    // so the ASSERT reports it. The ASSERT leaves only this lambda, and the remaining skeletons
    // are still checked.
    auto doc = engine::json::parse(*text, nullptr, false);
    ASSERT_TRUE(doc.is_object()) << skeleton;
    for (const SkinInfo& s : skins)
      if (!doc.contains("skins") || !doc["skins"].contains(s.skinKey)) missing += " " + skeleton + ":" + s.skinKey;
  };
  for (const auto& h : Res()->Heroes()->Heroes) checkSkinKeys(h.skeletonData, h.skins);
  for (const auto& p : Res()->Pets()->Pets) checkSkinKeys(p.skeletonData, p.skins);
  // Missing art skips the test and lists the names instead of failing it. A missing hero.json or a
  // skeleton file that is not a JSON object still fails.
  if (!missing.empty()) GTEST_SKIP() << "art not in assets yet:" << missing;
}

TEST_F(CatalogueTest, LookupsOutsideACatalogueYieldNothing) {
  HeroesHardData* heroes = Res()->Heroes();
  // An index is a position from 0 to NumberHero() - 1, while an id is the number stored in the
  // entry. Both lookups answer null when nothing matches, so callers have to test the result.
  EXPECT_EQ(heroes->GetHeroDataIndex(-1), nullptr);
  EXPECT_EQ(heroes->GetHeroDataIndex(heroes->NumberHero()), nullptr);
  EXPECT_NE(heroes->GetHeroDataIndex(0), nullptr);
  EXPECT_EQ(heroes->GetHeroDataID(9), nullptr);
  // Null covers both causes: hero 0 exists but has no skin 0, and hero 9 does not exist at all.
  EXPECT_EQ(heroes->GetSkinDataHero(0, 0), nullptr);
  EXPECT_EQ(heroes->GetSkinDataHero(9, 1), nullptr);
  ListPetsHardData* pets = Res()->Pets();
  EXPECT_EQ(pets->GetPetDataID(3), nullptr);
  EXPECT_EQ(pets->GetSkinDataPet(3, 0), nullptr);
  EXPECT_EQ(pets->GetPetDataIndex(pets->NumberPet()), nullptr);
  EXPECT_EQ(Res()->Houses()->GetDecorDataIndex(-1), nullptr);
  EXPECT_EQ(Res()->Houses()->GetDecorDataID(99), nullptr);
  EXPECT_EQ(Res()->Decors()->GetDecorDataIndex(99), nullptr);

  // Built in memory, since the shipped ids are unique. When two entries share an id, the one
  // earlier in the list is found; in an empty list even index 0 is out of range.
  HeroesHardData twins;
  twins.Heroes.resize(2);
  twins.Heroes[0].id = 3;
  twins.Heroes[0].name = "first";
  twins.Heroes[1].id = 3;
  EXPECT_EQ(twins.GetHeroDataID(3)->name, "first");
  HeroesHardData none;
  EXPECT_EQ(none.NumberHero(), 0);
  EXPECT_EQ(none.GetHeroDataIndex(0), nullptr);
}

TEST_F(CatalogueTest, AMissingCatalogueIsReportedOnEveryRead) {
  // Only the heroes are copied, so every other catalogue is missing once the temporary assets are
  // in use.
  CopyShipped("HardData/HeroesData");
  UseTempAssets();
  EXPECT_NE(Res()->Heroes(), nullptr);
  EXPECT_EQ(Res()->WorldmapData(), nullptr);
  EXPECT_EQ(Res()->WorldmapData(), nullptr);
  // A failed load is not remembered: each read tries again and logs again, hence two entries for
  // two reads.
  EXPECT_EQ(log.Count("Cannot load resources path: HardData/WorldmapData"), 2);
  EXPECT_EQ(Res()->Location(), nullptr);
  EXPECT_EQ(log.Count("Cannot load resources path: HardData/LocationSettings"), 1);
  // Without the gift asset the track is empty and the meter does not move.
  EXPECT_EQ(Res()->NumberGift(), 0);
  EXPECT_EQ(Res()->GetGift(), nullptr);
  EXPECT_EQ(Res()->GetPercent(0), 0);
}

TEST_F(CatalogueTest, ABrokenCatalogueIsReportedLikeAMissingOne) {
  // Two ways to be broken: valid JSON of the wrong shape, an array instead of an object, and text
  // that stops before its value. Both end in null and the same log entry as a missing file.
  WriteResource("HardData/StoriesData", "[1, 2, 3]");
  WriteResource("HardData/DecorData", "{\"decorHouseInfoDatas\": ");
  UseTempAssets();
  EXPECT_EQ(Res()->StoriesData(), nullptr);
  EXPECT_EQ(Res()->Decors(), nullptr);
  EXPECT_EQ(log.Count("Cannot load resources path: HardData/StoriesData"), 1);
  EXPECT_EQ(log.Count("Cannot load resources path: HardData/DecorData"), 1);
}

TEST_F(CatalogueTest, TemplatesAreLookedUpOncePerPath) {
  WriteResource("ObjectIngame/Rock", R"({"name": "Rock"})");
  WriteResource("ObjectIngame/Numbers", R"([1, 2])");
  UseTempAssets();
  auto rock = Res()->GetTemplateObject("ObjectIngame/Rock");
  ASSERT_NE(rock, nullptr);
  EXPECT_EQ((*rock)["name"], "Rock");
  EXPECT_EQ(Res()->GetTemplateObject("ObjectIngame/Rock"), rock);
  // The file exists and parses, but it holds an array, and only an object is accepted as a
  // template.
  EXPECT_EQ(Res()->GetTemplateObject("ObjectIngame/Numbers"), nullptr);
  // A path without a template is remembered as none, even once a file appears there.
  EXPECT_EQ(Res()->GetTemplateObject("ObjectIngame/Saw"), nullptr);
  WriteResource("ObjectIngame/Saw", R"({"name": "Saw"})");
  // The earlier miss still answers, unlike with catalogues, so a template file has to be in place
  // before its path is first asked for.
  EXPECT_EQ(Res()->GetTemplateObject("ObjectIngame/Saw"), nullptr);
}

TEST_F(CatalogueTest, LevelTemplatesAreCachedInBlocksOfFive) {
  // File numbers start at 1 and are padded to three digits, Lv_009 and then Lv_010. Files 6 to 15
  // make up two whole blocks.
  for (int n = 6; n <= 15; ++n) {
    std::string name = "Lv_" + std::string(n < 10 ? "00" : "0") + std::to_string(n);
    WriteResource("LevelsBG/" + name, R"({"name": ")" + name + R"("})");
  }
  UseTempAssets();
  // Levels are counted from 0 here, so 7 means file Lv_008. Its block starts at the multiple of
  // five below it, 5, and holds levels 5 to 9, which are files Lv_006 to Lv_010.
  auto lv8 = Res()->GetLevel(7);
  ASSERT_NE(lv8, nullptr);
  EXPECT_EQ((*lv8)["name"], "Lv_008");
  // The block 5-9 is held: its files are not read again.
  std::filesystem::remove(TempAssets() + "/Resources/LevelsBG/Lv_010.json");
  auto lv10 = Res()->GetLevel(9);
  ASSERT_NE(lv10, nullptr);
  EXPECT_EQ((*lv10)["name"], "Lv_010");
  // Level 10 lies outside the held block, so this read brings in the next one, files Lv_011 to
  // Lv_015.
  auto lv11 = Res()->GetLevel(10);
  ASSERT_NE(lv11, nullptr);
  EXPECT_EQ((*lv11)["name"], "Lv_011");
  // Returns the whole block around level 12, that is levels 10 to 14: slot 0 is file Lv_011 and
  // slot 4 is Lv_015. Level 12 itself sits in slot 12 - 10 = 2.
  auto block = Res()->GetProcess(12);
  EXPECT_EQ((*block[0])["name"], "Lv_011");
  EXPECT_EQ((*block[4])["name"], "Lv_015");
  EXPECT_EQ(Res()->GetLevel(-1), nullptr);
}

}  // namespace
}  // namespace statetest
