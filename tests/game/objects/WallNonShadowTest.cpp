// Polygon wall blocks: their record with the collider's outline, the sprite chosen by the
// level's location and block number, and outlines that cannot be a shape.
#include <gtest/gtest.h>

#include "engine/core/Template.h"
#include "game/objects/WallNonShadow.h"
#include "game/state/SaverData.h"
#include "tests/game/level/LevelTestKit.h"

namespace {

using leveltest::Record;
using Keys = std::vector<std::pair<std::string, std::string>>;

// Writes the keys of a block record: the point count, one x and y pair for each point, then the
// sprite's size. The round-trip test compares whole texts, so the numbers must be spelt as
// SaveData spells them.
Keys Outline(const std::vector<engine::Vec2>& points, engine::Vec2 sprite) {
  Keys k = {{"elementCount", std::to_string(points.size())}};
  for (size_t i = 0; i < points.size(); ++i) {
    k.emplace_back("pathPosX" + std::to_string(i), JsonNode::FormatFloat(points[i].x));
    k.emplace_back("pathPosY" + std::to_string(i), JsonNode::FormatFloat(points[i].y));
  }
  k.emplace_back("spriteX", JsonNode::FormatFloat(sprite.x));
  k.emplace_back("spriteY", JsonNode::FormatFloat(sprite.y));
  return k;
}

// Spawns the block template and reads results from its collider and sprite components, not from
// WallNonShadow itself.
class WallNonShadowTest : public leveltest::LevelTest {
 protected:
  WallNonShadow* Make() {
    engine::SceneObject* o = Spawn("ObjectIngame/WallNonShadow");
    return o ? o->GetComponent<WallNonShadow>() : nullptr;
  }
  engine::PolygonCollider2D* Poly(WallNonShadow* w) { return w->GetComponent<engine::PolygonCollider2D>(); }
  engine::SpriteRenderer* Sprite(WallNonShadow* w) { return w->GetComponent<engine::SpriteRenderer>(); }
};

TEST_F(WallNonShadowTest, ARecordWithATriangleOutlineLoadsBackTheSame) {
  WallNonShadow* w = Make();
  ASSERT_TRUE(w);
  // A right triangle with its square corner at the lower left. It fills half of the 2 by 1 sprite,
  // so UpdateTriangleCollider can be expected to produce the same points later.
  std::vector<engine::Vec2> triangle = {{-1, -0.5f}, {1, -0.5f}, {-1, 0.5f}};
  std::string record = Record("WallNonShadow", 0.5f, -3, Outline(triangle, {2, 1}));
  w->LoadData(record);
  EXPECT_EQ(Poly(w)->GetPath(0), triangle);
  EXPECT_EQ(Sprite(w)->size, engine::Vec2(2, 1));
  // Comparing the full text also catches a key that is lost or added on the way through.
  EXPECT_EQ(w->SaveData().ToString(), record);
  // The authoring shapes come from the sprite's size.
  w->UpdateSizeCollider();
  // Half of the 2 by 1 sprite is 1 and 0.5, which gives these four corners, clockwise from the top
  // right.
  EXPECT_EQ(Poly(w)->GetPath(0), (std::vector<engine::Vec2>{{1, 0.5f}, {1, -0.5f}, {-1, -0.5f}, {-1, 0.5f}}));
  w->UpdateTriangleCollider();
  EXPECT_EQ(Poly(w)->GetPath(0), triangle);
}

TEST_F(WallNonShadowTest, TheSpriteFollowsTheLocationAndTheBlockNumber) {
  struct Case {
    int level, block;
    const char* sprite;
  };
  // The building changes every five levels: bank, castle, museum.
  const Case cases[] = {{0, 1, "wall_block_1_bank"},   {4, 2, "wall_block_2_bank"},   {5, 1, "wall_block_1_castle"},
                        {12, 3, "wall_block_3_museum"}, {10, 0, "wall_block_3_museum"}, {15, 4, "wall_block_3_bank"}};
  WallNonShadow* w = Make();
  ASSERT_TRUE(w);
  for (const Case& c : cases) {
    SaverData::set_Level(c.level);
    // Set before LoadData, because the sprite is checked right after it and the record built here
    // carries no block number. One wall serves all cases, so each load must replace the previous
    // sprite.
    w->idWallBlock = c.block;
    w->LoadData(Record("WallNonShadow", 0, 0, Outline({{0, 0}, {1, 0}, {0, 1}}, {1, 1})));
    ASSERT_TRUE(Sprite(w)->sprite);
    EXPECT_EQ(Sprite(w)->sprite->name, c.sprite) << c.level << " " << c.block;
  }
}

TEST_F(WallNonShadowTest, AnOutlineOfFewerThanThreePointsTakesTheSpritesShape) {
  // Three ways to have too few points: a count of two, no count at all, and a negative count. All
  // use a 2 by 1 sprite and so share one expected rectangle.
  for (const Keys& outline : {Outline({{0, 0}, {1, 1}}, {2, 1}), Keys{{"spriteX", "2"}, {"spriteY", "1"}},
                              Keys{{"elementCount", "-4"}, {"spriteX", "2"}, {"spriteY", "1"}}}) {
    WallNonShadow* w = Make();
    ASSERT_TRUE(w);
    // Cleared for each outline, so that a message from an earlier one can't satisfy the check
    // below.
    log.Clear();
    w->LoadData(Record("WallNonShadow", 0, 0, outline));
    EXPECT_EQ(Poly(w)->GetPath(0), (std::vector<engine::Vec2>{{1, 0.5f}, {1, -0.5f}, {-1, -0.5f}, {-1, 0.5f}}));
    EXPECT_TRUE(log.Contains("outline points; it takes its sprite's outline"));
  }
  WallNonShadow* w = Make();
  log.Clear();
  // A huge count with no points behind it: the path is cut to kMaxPoints, and only its length is
  // checked.
  w->LoadData(Record("WallNonShadow", 0, 0, {{"elementCount", "100000"}}));
  EXPECT_EQ(Poly(w)->GetPath(0).size(), static_cast<size_t>(WallNonShadow::kMaxPoints));
  EXPECT_TRUE(log.Contains("outline points; keeping"));
}

TEST_F(WallNonShadowTest, ItsColliderSwitchesAreNotImplemented) {
  WallNonShadow* w = Make();
  ASSERT_TRUE(w);
  w->EnableCollision2D();
  w->DisableCollision2D();
  // One message for each of the two calls.
  EXPECT_EQ(log.CountContaining("not implemented"), 2);
}

}  // namespace
