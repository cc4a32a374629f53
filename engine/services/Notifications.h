// The phone's local-notification service, played locally: channels, scheduled
// notifications that "show" once the wall clock passes their fire time, and cancel
// all. The whole state persists as notifications.json in the data folder, as the
// phone would keep it across launches.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/services/Services.h"

namespace engine {

enum class NotificationImportance { None, Low, Default, High };
enum class LockScreenVisibility { Secret, Private, Public };
enum class NotificationStyle { None, BigTextStyle };

struct NotificationChannel {
  std::string id;
  std::string name;
  std::string description;
  NotificationImportance importance = NotificationImportance::Default;
  LockScreenVisibility lockScreenVisibility = LockScreenVisibility::Private;
  bool enableLights = false;
  bool enableVibration = false;
  bool canShowBadge = false;
  bool canBypassDnd = false;
  std::vector<int64_t> vibrationPattern;
};

struct Notification {
  std::string title;
  std::string text;
  Color color = Color::white();
  std::string smallIcon;
  std::string largeIcon;
  NotificationStyle style = NotificationStyle::None;
  int64_t fireTime = 0;  // Unix seconds (engine::Clock)
  bool showTimestamp = false;
  bool usesStopwatch = false;
};

struct ScheduledNotification {
  int id = 0;
  std::string channel;
  Notification notification;
};

struct NotificationSettings {
  bool failSend = false;  // every send is refused
};

class LocalNotifications : public RuntimeExtension {
 public:
  static LocalNotifications& Get();
  NotificationSettings settings;

  // A channel with an id that exists already replaces it.
  void RegisterNotificationChannel(const NotificationChannel& channel);
  std::vector<NotificationChannel> GetNotificationChannels();
  void DeleteNotificationChannel(const std::string& id);

  // Schedules `n` on `channel`; its id, or -1 (with a log line) when the channel is not
  // registered or sending fails.
  int SendNotification(const Notification& n, const std::string& channel);
  void CancelAllNotifications();           // scheduled and shown
  void CancelAllScheduledNotifications();
  void CancelAllDisplayedNotifications();

  const std::vector<ScheduledNotification>& scheduled();
  const std::vector<ScheduledNotification>& displayed();

  // Reads the file again (tests: a new launch).
  void Reload();

  // Shows what has come due on the wall clock.
  void OnPostUpdate() override;

 private:
  void EnsureLoaded();
  void Save();

  bool loaded_ = false;
  std::string loadedFrom_;
  int nextId_ = 1;
  std::vector<NotificationChannel> channels_;
  std::vector<ScheduledNotification> scheduled_;
  std::vector<ScheduledNotification> displayed_;
};

}  // namespace engine
