// Reminder notifications: scheduled when the player leaves the game (from unlocked level 30
// on, and only when they would fire between 08:31 and 10:59 local time), cancelled when the
// player comes back.
#pragma once

#include <chrono>
#include <string>

#include "framework/Singleton.h"

namespace Zeph::Common::Notification {

// The phone's local-notification service: one channel, one notification at a time, cancel all.
class NotificationCenter {
 public:
  static constexpr const char* Channel = "channel";
  static constexpr const char* NameChannel = "Default Channel";
  static constexpr const char* DescriptionChannel = "Generic notifications";

  static void Init();
  static void CancelAllNotification();
  static void SendLocalNotification(const std::string& title, const std::string& content, std::chrono::seconds time,
                                    const std::string& smallIcon, const std::string& largeIcon);

 private:
  static void SendAndroidNotification(const std::string& title, const std::string& content,
                                      std::chrono::seconds time, const std::string& smallIcon,
                                      const std::string& largeIcon);
  static void SendIosNotification(const std::string&, const std::string&, std::chrono::seconds) {}
};

}  // namespace Zeph::Common::Notification

class NotificationService : public Zeph::SingletonFreeAlive<NotificationService> {
 public:
  static constexpr int MinLevelUnlocked = 30;

  std::string haveFullHeart = "Your Hero's health is restored! Come back for the treasures.";
  std::string after24h = "The Goblin is running rampant. Rescue the castle!";
  std::string after72h = "Test your IQ with 100 new levels.";
  std::string after150h = "New contents incoming. Checkout brand new puzzles.";
  std::string mainIcon = "realicon";

  // Sets the channel up and cancels every pending reminder.
  void Preload() override;
  void OnApplicationPause(bool paused) override;

  // Keeps a reminder only when it fires from 08:31:00 to 10:59:59 local time.
  static void SendLocalNotification(const std::string& title, const std::string& content, std::chrono::seconds time,
                                    const std::string& smallIcon, const std::string& largeIcon);
  // Whether a fire time (Unix seconds) falls inside that window, in the clock's local time.
  static bool InMorningWindow(int64_t fireUnix);

 private:
  void TriggerEvent();
};
