// The platform's social login, played locally: authenticate the local player (id and
// name from the settings), leaderboards kept in memory, and a friends list. Answers
// come on a later frame, from another thread when asked to.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/services/Services.h"

namespace engine {

struct SocialUser {
  std::string id;
  std::string userName;
};

struct SocialLoginSettings {
  std::string userId = "local-player";
  std::string userName = "Player";
  std::vector<SocialUser> friends;
  float answerSeconds = 0.2f;
  bool failAuthenticate = false;
  bool failFriends = false;
  bool failReportScore = false;
  bool callbackFromOtherThread = false;
};

class SocialLogin : public RuntimeExtension {
 public:
  static SocialLogin& Get();
  SocialLoginSettings settings;

  // `done(success, message)`; offline or the fail switch answer false.
  void Authenticate(std::function<void(bool success, const std::string& message)> done);
  bool authenticated() const { return authenticated_; }
  const std::string& userId() const { return userId_; }
  const std::string& userName() const { return userName_; }
  void SignOut();

  void ShowLeaderboardUI(const std::string& leaderboardId = {});
  // Keeps the best score per board; `done(success)`.
  void ReportScore(int64_t score, const std::string& leaderboardId, std::function<void(bool success)> done);
  int64_t bestScore(const std::string& leaderboardId) const;
  void LoadFriends(std::function<void(bool success, const std::vector<SocialUser>& friends)> done);

  void OnPostUpdate() override { timers_.Run(); }

 private:
  void Answer(const std::string& what, std::function<std::function<void()>()> work);
  bool authenticated_ = false;
  std::string userId_, userName_;
  std::map<std::string, int64_t> scores_;
  ServiceTimers timers_;
};

}  // namespace engine
