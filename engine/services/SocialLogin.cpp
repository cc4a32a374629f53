/*
 * Plays sign-in, scores and friends against the values in settings. Each request goes through
 * Answer, which queues a piece of work; when the timer fires, the work decides the outcome,
 * updates the members and returns the client's callback with its arguments bound. Because success
 * is judged at that moment, a sign-out, a lost network or a changed fail switch between request
 * and answer still counts.
 */
#include "engine/services/SocialLogin.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/services/Device.h"

namespace engine {

SocialLogin& SocialLogin::Get() { return Runtime::Get().Extension<SocialLogin>(); }

// The platform's state changes on the main thread; only the caller's callback may run elsewhere.
void SocialLogin::Answer(const std::string& what, std::function<std::function<void()>()> work) {
  // The delay is fixed when the request is made, while the choice of thread is read when the
  // answer is delivered.
  timers_.After(settings.answerSeconds, [this, what, work = std::move(work)] {
    std::function<void()> callback = work();
    DeliverCallback(settings.callbackFromOtherThread, what, callback);
  });
}

void SocialLogin::Authenticate(std::function<void(bool, const std::string&)> done) {
  Answer("social login", [this, done] {
    bool ok = !settings.failAuthenticate && Device::networkReachable() && !settings.userId.empty();
    std::string message;
    // Being offline takes precedence over the other causes, so the message names the network even
    // when the fail switch is set.
    if (!Device::networkReachable()) message = "Network is not reachable";
    else if (!ok) message = "Authentication failed";
    // A failed attempt also ends an earlier sign-in: the flag drops and the id and name are
    // emptied.
    authenticated_ = ok;
    userId_ = ok ? settings.userId : std::string();
    userName_ = ok ? settings.userName : std::string();
    json line = ServiceLine("login", "authenticate");
    line["ok"] = ok;
    if (ok) line["id"] = userId_;
    ServiceData::Get().AppendLine("login.jsonl", line);
    // Captures copies, since the locals are gone by the time the callback runs. Without a handler
    // it returns an empty function, which DeliverCallback ignores.
    return std::function<void()>(done ? [done, ok, message] { done(ok, message); } : std::function<void()>());
  });
}

// Scores stay in scores_ and can still be read through bestScore.
void SocialLogin::SignOut() {
  authenticated_ = false;
  userId_.clear();
  userName_.clear();
}

void SocialLogin::ShowLeaderboardUI(const std::string& leaderboardId) {
  Log::Info("Leaderboard" + (leaderboardId.empty() ? std::string() : " '" + leaderboardId + "'") +
            " asked for; there is no leaderboard screen on this platform");
}

void SocialLogin::ReportScore(int64_t score, const std::string& leaderboardId, std::function<void(bool)> done) {
  Answer("leaderboard score", [this, score, leaderboardId, done] {
    bool ok = authenticated_ && !settings.failReportScore && Device::networkReachable();
    if (ok) {
      auto it = scores_.find(leaderboardId);
      // A first score is stored as it is instead of being compared with a default 0, so -5 stays
      // -5. After 150, a report of 120 leaves 150 in place but is still logged and answered with
      // success.
      if (it == scores_.end()) scores_[leaderboardId] = score;
      else it->second = std::max(it->second, score);
      json line = ServiceLine("login", "score");
      line["board"] = leaderboardId;
      line["score"] = score;
      ServiceData::Get().AppendLine("login.jsonl", line);
    }
    return std::function<void()>(done ? [done, ok] { done(ok); } : std::function<void()>());
  });
}

// Looks up with find, as operator[] would add the board. A result of 0 can mean no score yet.
int64_t SocialLogin::bestScore(const std::string& leaderboardId) const {
  auto it = scores_.find(leaderboardId);
  return it == scores_.end() ? 0 : it->second;
}

void SocialLogin::LoadFriends(std::function<void(bool, const std::vector<SocialUser>&)> done) {
  Answer("friends", [this, done] {
    bool ok = authenticated_ && !settings.failFriends && Device::networkReachable();
    std::vector<SocialUser> list = ok ? settings.friends : std::vector<SocialUser>{};
    return std::function<void()>(done ? [done, ok, list] { done(ok, list); } : std::function<void()>());
  });
}

}  // namespace engine
