// The platform's social login for the framework: signs the local player in, keeps the
// profile, reports scores and loads friends. Answers reach callers on the main thread.
#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "framework/Singleton.h"

namespace Zeph::API::Cloud {

struct UserProfile {
  std::string ID;
  std::string Name;
  std::string Email;
  void Clear() {
    ID.clear();
    Name.clear();
    Email.clear();
  }
};

class GameSocial : public Singleton<GameSocial> {
 public:
  using Action = std::function<void()>;
  // The platform's placeholder player; signing in as it is a failure.
  static constexpr const char* DefaultUserId = "1000";

  void Initialize() override;

  std::string UserName() const;
  std::string UserId() const;
  std::string UserEmail() const;  // nothing fills it
  bool IsAuthencated() const;

  void InitPlayGame() {}
  void Login(Action successAction, Action failAction);
  void Logout();
  void ShowLeaderBoard();
  void PostScore(int64_t score, const std::string& leaderboardID, std::function<void(bool)> callback);
  void LoadFriends(std::function<void(const std::vector<UserProfile>&)> onSuccess, Action onFailed);

 private:
  // The platform may answer on another thread.
  mutable std::mutex lock_;
  UserProfile userProfile;
};

}  // namespace Zeph::API::Cloud
