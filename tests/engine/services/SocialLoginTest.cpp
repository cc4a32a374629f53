#include <thread>

#include "engine/services/Device.h"
#include "engine/services/SocialLogin.h"
#include "ServiceTest.h"

using namespace engine;

using SocialLoginTest = ServiceTest;

struct LoginCase {
  const char* what;
  bool fail;
  bool offline;
  const char* userId;
  bool expected;
};

TEST_F(SocialLoginTest, AuthenticateAnswersLater) {
  std::vector<LoginCase> cases = {
      {"signed in", false, false, "player-7", true},
      {"refused", true, false, "player-7", false},
      {"offline", false, true, "player-7", false},
      {"no account", false, false, "", false},
  };
  for (auto& c : cases) {
    Runtime::Reset();
    SocialLogin& login = SocialLogin::Get();
    login.settings.failAuthenticate = c.fail;
    login.settings.userId = c.userId;
    login.settings.userName = "Knight";
    if (c.offline) Device::SetInternetReachability(NetworkReachability::NotReachable);
    int answers = 0;
    bool ok = !c.expected;
    login.Authenticate([&](bool success, const std::string&) {
      ++answers;
      ok = success;
    });
    EXPECT_EQ(answers, 0) << c.what;
    Runtime::Get().RunSeconds(0.25f);
    ASSERT_EQ(answers, 1) << c.what;
    EXPECT_EQ(ok, c.expected) << c.what;
    EXPECT_EQ(login.authenticated(), c.expected) << c.what;
    EXPECT_EQ(login.userId(), c.expected ? c.userId : "") << c.what;
    EXPECT_EQ(login.userName(), c.expected ? "Knight" : "") << c.what;
  }
}

TEST_F(SocialLoginTest, ScoresAndFriendsNeedASignedInPlayer) {
  SocialLogin& login = SocialLogin::Get();
  login.settings.friends = {{"f1", "Archer"}, {"f2", "Mage"}};
  login.settings.callbackFromOtherThread = true;
  std::vector<std::string> heard;
  login.LoadFriends([&](bool ok, const std::vector<SocialUser>& f) {
    heard.push_back(std::string("friends ") + (ok ? "ok " : "failed ") + std::to_string(f.size()));
  });
  login.ReportScore(10, "board", [&](bool ok) { heard.push_back(ok ? "score ok" : "score failed"); });
  login.Authenticate(nullptr);
  Runtime::Get().RunSeconds(0.25f);
  EXPECT_TRUE(login.authenticated());
  std::thread::id thread;
  login.LoadFriends([&](bool ok, const std::vector<SocialUser>& f) {
    thread = std::this_thread::get_id();
    heard.push_back(std::string("friends ") + (ok ? "ok " : "failed ") + std::to_string(f.size()));
  });
  login.ReportScore(40, "board", [&](bool ok) { heard.push_back(ok ? "score ok" : "score failed"); });
  login.ReportScore(25, "board", nullptr);
  Runtime::Get().RunSeconds(0.25f);
  EXPECT_EQ(heard, (std::vector<std::string>{"friends failed 0", "score failed", "friends ok 2", "score ok"}));
  EXPECT_NE(thread, std::this_thread::get_id());
  EXPECT_EQ(login.bestScore("board"), 40);
  login.ShowLeaderboardUI("board");
  login.SignOut();
  EXPECT_FALSE(login.authenticated());
  EXPECT_EQ(login.userId(), "");
}
