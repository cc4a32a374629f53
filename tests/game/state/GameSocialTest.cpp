// Social login against the platform stand-in.
#include "engine/services/SocialLogin.h"
#include "framework/Excutor.h"
#include "game/state/GameSocial.h"
#include "tests/game/state/ServicesTest.h"

namespace {

using Zeph::API::Cloud::GameSocial;
using Zeph::API::Cloud::UserProfile;

// Tests the social login by setting the platform's answers by hand and watching which callback
// comes back. A test first fills the settings behind platform(), then calls the singleton behind
// social(), and then runs frames until the answer has arrived. Offline, or when the player is
// already signed in, the callback runs inside the call and no frames are needed.
class GameSocialTest : public statetest::ServicesTest {
 protected:
  GameSocial& social() { return *GameSocial::Instance(); }
  engine::SocialLoginSettings& platform() { return engine::SocialLogin::Get().settings; }
  // Logs in and runs until an answer came back: "success" or "fail".
  std::string LogIn() {
    std::string result;
    social().Login([&] { result = "success"; }, [&] { result = "fail"; });
    // The limit of 120 keeps a lost answer from hanging the test. In that case the result stays
    // empty and matches neither "success" nor "fail", so the caller's check fails.
    rt().RunUntil([&] { return !result.empty(); }, 120);
    return result;
  }
};

TEST_F(GameSocialTest, ALoginKeepsThePlayersIdAndNameButNoEmail) {
  platform().userId = "p-42";
  platform().userName = "Ada";
  // With the answer coming from another thread, the IsMainThread check below shows that the
  // callback was still brought over to the main thread.
  platform().callbackFromOtherThread = true;
  bool onMain = false;
  std::string result;
  social().Login([&] { result = "success"; onMain = Zeph::Excutor::IsMainThread(); }, [&] { result = "fail"; });
  EXPECT_TRUE(result.empty()) << "the platform answers later";
  rt().RunUntil([&] { return !result.empty(); }, 120);
  EXPECT_EQ(result, "success");
  EXPECT_TRUE(onMain);
  EXPECT_TRUE(social().IsAuthencated());
  EXPECT_EQ(social().UserId(), "p-42");
  EXPECT_EQ(social().UserName(), "Ada");
  EXPECT_EQ(social().UserEmail(), "");
}

TEST_F(GameSocialTest, SignedInLoginsSucceedAtOnce) {
  ASSERT_EQ(LogIn(), "success");
  int successes = 0;
  social().Login([&] { ++successes; }, nullptr);
  // No frame runs between the call and this check, so the callback must have fired inside Login.
  EXPECT_EQ(successes, 1);
}

TEST_F(GameSocialTest, OfflineLoginFailsAtOnceAndOfflineLogoutKeepsThePlayer) {
  engine::Device::SetInternetReachability(engine::NetworkReachability::NotReachable);
  int failures = 0;
  social().Login(nullptr, [&] { ++failures; });
  EXPECT_EQ(failures, 1);
  // The connection has to return before LogIn, which would otherwise fail at once like the call
  // above.
  engine::Device::SetInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
  ASSERT_EQ(LogIn(), "success");
  engine::Device::SetInternetReachability(engine::NetworkReachability::NotReachable);
  // This logout happens offline and leaves the player signed in. The second one, back online, is
  // what signs the player out.
  social().Logout();
  EXPECT_TRUE(social().IsAuthencated());
  engine::Device::SetInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
  social().Logout();
  EXPECT_FALSE(social().IsAuthencated());
}

TEST_F(GameSocialTest, ThePlatformsPlaceholderPlayerIsAFailure) {
  // failAuthenticate is still off here, so the failure comes from the id alone.
  platform().userId = "1000";
  EXPECT_EQ(LogIn(), "fail");
  EXPECT_FALSE(social().IsAuthencated());
  // A usable id goes back in first, so the second failure can be put down to failAuthenticate.
  platform().userId = "p-1";
  platform().failAuthenticate = true;
  EXPECT_EQ(LogIn(), "fail");
}

TEST_F(GameSocialTest, FriendsNeedALogin) {
  platform().friends = {{"f1", "Bo"}, {"f2", "Cy"}};
  int failures = 0;
  social().LoadFriends(nullptr, [&] { ++failures; });
  EXPECT_EQ(failures, 1) << "at once, without asking the platform";
  ASSERT_EQ(LogIn(), "success");
  std::vector<UserProfile> friends;
  social().LoadFriends([&](const std::vector<UserProfile>& list) { friends = list; }, nullptr);
  // The list is delivered through the callback after the call, so frames have to run before it is
  // read.
  rt().RunSeconds(0.5f);
  ASSERT_EQ(friends.size(), 2u);
  EXPECT_EQ(friends[1].ID, "f2");
  EXPECT_EQ(friends[1].Name, "Cy");

  bool posted = false;
  social().PostScore(77, "board", [&](bool ok) { posted = ok; });
  rt().RunSeconds(0.5f);
  EXPECT_TRUE(posted);
  EXPECT_EQ(engine::SocialLogin::Get().bestScore("board"), 77);
}

}  // namespace
