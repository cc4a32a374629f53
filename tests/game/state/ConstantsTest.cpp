// Pet bonuses and the tablet test.
#include "engine/services/Device.h"
#include "game/state/Constants.h"
#include "tests/game/state/StateTest.h"

namespace statetest {
namespace {

using ConstantsTest = StateTest;

TEST_F(ConstantsTest, PetBonuses) {
  struct Case {
    int pet;
    int refill;
    float coins;
  };
  // The base is 900 s for a heart and a coin factor of 1. Pet 1 cuts the time to 80 %, 720 s, and
  // pet 4 to 85 %, 765 s; pet 3 changes nothing, like having no pet (-1).
  for (Case c : {Case{-1, 900, 1.0f}, Case{0, 900, 1.3f}, Case{1, 720, 1.0f}, Case{2, 900, 1.2f},
                 Case{3, 900, 1.0f}, Case{4, 765, 1.25f}}) {
    StorePlayer([&](PlayerData& p) {
      if (c.pet < 0) return;
      p.Pets().BuySkin(c.pet, 0);
      p.Pets().SetCurrentSkin(c.pet, 0);
    });
    EXPECT_EQ(Constants::TimePerHeartAfterEffect(), c.refill) << "pet " << c.pet;
    EXPECT_FLOAT_EQ(Constants::CoinBonus(), c.coins) << "pet " << c.pet;
  }
}

TEST_F(ConstantsTest, TabletsAreLargeAndSquarish) {
  struct Case {
    int w, h;
    float dpi;
    float inches;
    bool tablet;
  };
  // The size is the pixel diagonal over the dpi: 2048 x 1536 gives 2560 / 264 = 9.70. At 1600 x
  // 1200 the shape is the same, but 2000 / 320 = 6.25 is too small. The last case turns the screen
  // on its side, which must not matter.
  for (Case c : {Case{1920, 1080, 400, 5.51f, false}, Case{2048, 1536, 264, 9.70f, true},
                 Case{1600, 1200, 320, 6.25f, false}, Case{1536, 2048, 264, 9.70f, true}}) {
    engine::Device::SetScreen(c.w, c.h, c.dpi);
    EXPECT_NEAR(Constants::DeviceDiagonalSizeInInches(), c.inches, 0.01f) << c.w << "x" << c.h;
    EXPECT_EQ(Constants::IsTablet(), c.tablet) << c.w << "x" << c.h;
  }
}

TEST_F(ConstantsTest, FixedNumbers) {
  EXPECT_EQ(Constants::MaxLives, 5);
  EXPECT_EQ(Constants::TimePerHeart, 900);
  EXPECT_EQ(Constants::TimeImmuneHeart, 900);
  EXPECT_EQ(Constants::TimeCountHolidayPack, 43200);
  EXPECT_STREQ(GameTag::GolbinArcher, "GolbinArcher");
}

}  // namespace
}  // namespace statetest
