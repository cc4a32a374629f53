/*
 * Schedules reminders when the application pauses and cancels them when it returns or starts.
 * OnApplicationPause leads to TriggerEvent, which works out the delays; the service's own
 * SendLocalNotification drops fire times outside the morning window and hands the rest to
 * NotificationCenter. That class keeps no state and talks to the phone's notification service.
 */
#include "game/state/NotificationService.h"

#include <algorithm>

#include "engine/core/Clock.h"
#include "engine/core/Input.h"
#include "engine/core/Registry.h"
#include "engine/services/Device.h"
#include "engine/services/Notifications.h"
#include "game/state/Constants.h"
#include "game/state/SaverData.h"

namespace Zeph::Common::Notification {

void NotificationCenter::Init() {
  engine::NotificationChannel c;
  // SendAndroidNotification posts under this same id; the two must stay equal.
  c.id = Channel;
  c.name = NameChannel;
  c.description = DescriptionChannel;
  c.importance = engine::NotificationImportance::High;
  c.lockScreenVisibility = engine::LockScreenVisibility::Public;
  c.enableLights = true;
  c.enableVibration = true;
  c.canShowBadge = false;
  c.canBypassDnd = false;
  engine::LocalNotifications::Get().RegisterNotificationChannel(c);
}

void NotificationCenter::CancelAllNotification() { engine::LocalNotifications::Get().CancelAllNotifications(); }

void NotificationCenter::SendLocalNotification(const std::string& title, const std::string& content,
                                               std::chrono::seconds time, const std::string& smallIcon,
                                               const std::string& largeIcon) {
  SendAndroidNotification(title, content, time, smallIcon, largeIcon);
}

void NotificationCenter::SendAndroidNotification(const std::string& title, const std::string& content,
                                                 std::chrono::seconds time, const std::string& smallIcon,
                                                 const std::string& largeIcon) {
  engine::LocalNotifications& phone = engine::LocalNotifications::Get();
  // A send can come before Preload, and the channel has to be registered before a notification
  // names it.
  if (phone.GetNotificationChannels().empty()) Init();
  engine::Notification n;
  n.title = title;
  n.text = content;
  n.color = engine::Color::white();
  n.smallIcon = smallIcon;
  n.largeIcon = largeIcon;
  n.style = engine::NotificationStyle::BigTextStyle;
  // The phone gets an absolute time in Unix seconds, so the delay is added to the present.
  n.fireTime = engine::Clock().UnixSeconds() + time.count();
  n.usesStopwatch = false;
  phone.SendNotification(n, Channel);
}

}  // namespace Zeph::Common::Notification

using Zeph::Common::Notification::NotificationCenter;

namespace {
engine::ComponentType<NotificationService> kNotificationService("NotificationService");
}  // namespace

void NotificationService::Preload() {
  NotificationCenter::Init();
  // Reminders set in an earlier run may still be pending; starting the game counts as coming back.
  NotificationCenter::CancelAllNotification();
}

void NotificationService::OnApplicationPause(bool paused) {
  // A keyboard aid: A held down while the app leaves or returns schedules a set as well.
  bool keyA = engine::Input::GetKeyDown(engine::Key::A);
  if (paused || keyA) TriggerEvent();
  if (!paused) NotificationCenter::CancelAllNotification();
}

void NotificationService::TriggerEvent() {
  if (SaverData::LevelUnlocked() < MinLevelUnlocked) return;
  const std::string title = engine::Device::productName();
  const int hearts = SaverData::Heart();
  if (hearts <= Constants::MaxLives - 1) {
    // A stored remaining time beyond one heart's (or below none) is not trusted as it stands.
    const int64_t perHeart = Constants::TimePerHeartAfterEffect();
    // The heart now refilling needs only its remaining time, the other missing ones a full period
    // each. With 5 lives, 2 hearts, 600 s per heart and 200 s remaining: 200 + 600 * (5 - 1 - 2) =
    // 1400 s.
    int64_t untilFull = std::clamp<int64_t>(SaverData::TimeRemainHeart(), 0, perHeart) +
                        perHeart * (Constants::MaxLives - 1 - hearts);
    if (untilFull > 0) SendLocalNotification(title, haveFullHeart, std::chrono::seconds(untilFull), mainIcon, mainIcon);
  }
  // 24 and 72 hours are whole days, so these two fire at the clock time of leaving; 150 hours is
  // six days and six hours. Leaving at 09:00 keeps the first two and drops the third (15:00);
  // leaving at 03:00 does the reverse.
  SendLocalNotification(title, after24h, std::chrono::hours(24), mainIcon, mainIcon);
  SendLocalNotification(title, after72h, std::chrono::hours(72), mainIcon, mainIcon);
  SendLocalNotification(title, after150h, std::chrono::hours(150), mainIcon, mainIcon);
}

bool NotificationService::InMorningWindow(int64_t fireUnix) {
  // The offset is added first so that the hour and minute read below are local ones.
  engine::LocalTime t = engine::WallClock::Breakdown(fireUnix + engine::Clock().UtcOffsetSeconds());
  if (t.hour > 10 || t.hour < 8) return false;
  // 08:30:59 is refused and 08:31:00 accepted; hour 10 passes whole, up to 10:59:59.
  if (t.hour == 8 && t.minute < 31) return false;
  return true;
}

void NotificationService::SendLocalNotification(const std::string& title, const std::string& content,
                                                std::chrono::seconds time, const std::string& smallIcon,
                                                const std::string& largeIcon) {
  // Outside the window the reminder is dropped, not moved into it.
  if (!InMorningWindow(engine::Clock().UnixSeconds() + time.count())) return;
  NotificationCenter::SendLocalNotification(title, content, time, smallIcon, largeIcon);
}
