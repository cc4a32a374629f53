/*
 * Signs the local player in through the platform's social login and keeps the profile behind one
 * mutex, because answers may arrive off the main thread. Login, PostScore and LoadFriends call
 * ExecutorReady before they ask the platform, and the answers go back to callers through OnMain.
 * Checks that end a request before the platform is asked call back at once, inside the request. A
 * non-empty stored ID is what counts as signed in, and LoadFriends depends on it.
 */
#include "game/state/GameSocial.h"

#include "engine/services/SocialLogin.h"
#include "framework/Excutor.h"
#include "framework/Format.h"
#include "framework/Logs.h"
#include "framework/Networks.h"

namespace Zeph::API::Cloud {

namespace {
// An empty action is dropped here, so optional callbacks can be passed on unchecked.
void OnMain(std::function<void()> action) {
  if (action) Excutor::Schedule(std::move(action), 0, true);
}
// The platform may answer on another thread, which can only reach the main thread through
// an executor that already exists.
void ExecutorReady() {
  if (Excutor::IsMainThread()) Excutor::Create();
}
}  // namespace

void GameSocial::Initialize() {
  std::lock_guard lock(lock_);
  userProfile.Clear();
}

std::string GameSocial::UserName() const {
  std::lock_guard lock(lock_);
  return userProfile.Name;
}

std::string GameSocial::UserId() const {
  std::lock_guard lock(lock_);
  return userProfile.ID;
}

std::string GameSocial::UserEmail() const {
  std::lock_guard lock(lock_);
  return userProfile.Email;
}

bool GameSocial::IsAuthencated() const {
  std::lock_guard lock(lock_);
  return !userProfile.ID.empty();
}

void GameSocial::Login(Action successAction, Action failAction) {
  if (IsAuthencated()) {
    if (successAction) successAction();
    Logs::LogFormat("User currently authenticated: UID: {0} - UName: {1} - UEmail: {2} ", UserId(), UserName(),
                    UserEmail());
    return;
  }
  if (!Networks::IsInternetAvaiable()) {
    Logs::Log("[GameCloud.Login] No Internet Available");
    if (failAction) failAction();
    return;
  }
  ExecutorReady();
  engine::SocialLogin& platform = engine::SocialLogin::Get();
  platform.Authenticate([this, &platform, successAction, failAction](bool success, const std::string&) {
    if (!success) {
      OnMain(failAction);
      Logs::Log("Log in fail. Checklist: 1.This version downloaded from store? 2.Your email have been added into Alpha/Beta tester?");
      return;
    }
    std::string id = platform.userId();
    if (id == DefaultUserId) {
      Logs::Log("Log in fail: the platform returned its default user");
      {
        std::lock_guard lock(lock_);
        userProfile.ID.clear();
      }
      OnMain(failAction);
      return;
    }
    {
      // The inner scope frees the lock before the log line below calls UserId() and the other
      // getters, which take the same non-recursive mutex.
      std::lock_guard lock(lock_);
      userProfile.ID = id;
      userProfile.Name = platform.userName();
    }
    OnMain(successAction);
    Logs::LogFormat("Log in succesfully. UID: {0} - UName: {1} - UEmail: {2} ", UserId(), UserName(), UserEmail());
  });
}

// Forgets the profile on this side without calling the platform. With no internet the profile is
// kept and the player still counts as signed in.
void GameSocial::Logout() {
  if (!Networks::IsInternetAvaiable()) {
    Logs::Log("[GameCloud.Logout] No Internet Available");
    return;
  }
  std::lock_guard lock(lock_);
  userProfile.Clear();
}

void GameSocial::ShowLeaderBoard() { engine::SocialLogin::Get().ShowLeaderboardUI(); }

void GameSocial::PostScore(int64_t score, const std::string& leaderboardID, std::function<void(bool)> callback) {
  ExecutorReady();
  engine::SocialLogin::Get().ReportScore(score, leaderboardID, [callback](bool success) {
    // The test is on `callback` because the wrapping lambda is never empty, so OnMain's own check
    // would not catch a missing one.
    if (callback) OnMain([callback, success] { callback(success); });
  });
}

void GameSocial::LoadFriends(std::function<void(const std::vector<UserProfile>&)> onSuccess, Action onFailed) {
  if (!IsAuthencated()) {
    if (onFailed) onFailed();
    return;
  }
  ExecutorReady();
  engine::SocialLogin::Get().LoadFriends([onSuccess, onFailed](bool success, const std::vector<engine::SocialUser>& list) {
    if (!success) {
      OnMain(onFailed);
      return;
    }
    std::vector<UserProfile> friends;
    friends.reserve(list.size());
    // Copied because the action runs later on the main thread, when the platform's list may be
    // gone. The email stays empty.
    for (const engine::SocialUser& u : list) friends.push_back(UserProfile{u.id, u.userName, ""});
    if (onSuccess) OnMain([onSuccess, friends] { onSuccess(friends); });
  });
}

}  // namespace Zeph::API::Cloud
