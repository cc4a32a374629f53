// Reminder notifications on leaving and returning, against the phone's notification
// stand-in and a hand-set clock.
#include "engine/services/Notifications.h"
#include "game/state/NotificationService.h"
#include "tests/game/state/ServicesTest.h"

namespace {

using Zeph::Common::Notification::NotificationCenter;

// 2026-01-10 00:00:00 UTC.
constexpr int64_t kMidnight = 1768003200;

// Leaves and re-enters the app at chosen times and checks which reminders the phone then holds.
// Pausing the runtime schedules them and resuming cancels them, both based on the hand-set clock.
// Player level and hearts must therefore be stored, and the clock set, before the pause.
class NotificationTest : public statetest::ServicesTest {
 protected:
  void SetUp() override {
    ServicesTest::SetUp();
    // Level 30 is the lowest that gets reminders; with 29 nothing is scheduled.
    StorePlayer([](PlayerData& p) { p.set_LevelUnlocked(30); });
    service = NotificationService::Instance();
    service->Preload();
  }
  engine::LocalNotifications& phone() { return engine::LocalNotifications::Get(); }
  void LeaveAt(int hour, int minute) {
    // The hour and minute are local time, so the offset is taken off to get UTC. For 9:00 at an
    // offset of two hours, 32400 - 7200 = 25200 seconds after midnight, which is 07:00 UTC.
    clock().Set(kMidnight + hour * 3600 + minute * 60 - clock().UtcOffsetSeconds());
    rt().SetPaused(true);
  }
  std::vector<std::string> Scheduled() {
    std::vector<std::string> texts;
    for (auto& s : phone().scheduled()) texts.push_back(s.notification.text);
    return texts;
  }
  // Returns -1 when no scheduled notification has this text, and Has() depends on that value. If a
  // text is scheduled twice, the first one counts.
  int64_t FireTimeOf(const std::string& text) {
    for (auto& s : phone().scheduled())
      if (s.notification.text == text) return s.notification.fireTime;
    return -1;
  }
  bool Has(const std::string& text) { return FireTimeOf(text) >= 0; }

  NotificationService* service = nullptr;
};

TEST_F(NotificationTest, PreloadRegistersTheChannelAndCancelsEverything) {
  auto channels = phone().GetNotificationChannels();
  ASSERT_EQ(channels.size(), 1u);
  EXPECT_EQ(channels[0].id, "channel");
  EXPECT_EQ(channels[0].name, "Default Channel");
  EXPECT_EQ(channels[0].description, "Generic notifications");
  EXPECT_EQ(channels[0].importance, engine::NotificationImportance::High);
  EXPECT_EQ(channels[0].lockScreenVisibility, engine::LockScreenVisibility::Public);
  EXPECT_TRUE(channels[0].enableLights);
  EXPECT_TRUE(channels[0].enableVibration);
  EXPECT_FALSE(channels[0].canShowBadge);
  EXPECT_FALSE(channels[0].canBypassDnd);

  engine::Notification n;
  n.title = "left over";
  // The time lies ahead, so the notification is still pending when Preload runs and must be
  // cleared by it.
  n.fireTime = clock().UnixSeconds() + 100;
  phone().SendNotification(n, "channel");
  service->Preload();
  EXPECT_TRUE(phone().scheduled().empty());
}

// One departure time in local hours and minutes, and whether the day-after reminder should survive
// it.
struct Window {
  const char* name;
  int hour, minute;
  bool kept;
};

class WindowTest : public NotificationTest, public ::testing::WithParamInterface<Window> {};

TEST_P(WindowTest, TheDayAfterReminderIsKeptOnlyInsideTheMorningWindow) {
  LeaveAt(GetParam().hour, GetParam().minute);
  EXPECT_EQ(Has(service->after24h), GetParam().kept);
  // 72 hours is a whole number of days, so this reminder falls at the same time of day as the
  // first and shares its window.
  EXPECT_EQ(Has(service->after72h), GetParam().kept);
}

// The cases sit on both sides of each edge: 8:30 is still outside and 8:31 inside, 10:59 is the
// last minute inside and 11:00 is out.
INSTANTIATE_TEST_SUITE_P(Edges, WindowTest,
                         ::testing::Values(Window{"At0759", 7, 59, false}, Window{"At0800", 8, 0, false},
                                           Window{"At0830", 8, 30, false}, Window{"At0831", 8, 31, true},
                                           Window{"At0900", 9, 0, true}, Window{"At1059", 10, 59, true},
                                           Window{"At1100", 11, 0, false}, Window{"At2200", 22, 0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(NotificationTest, TheWindowIsInLocalTime) {
  // The offset must be set before LeaveAt, which subtracts it when it sets the clock.
  clock().SetUtcOffset(2 * 3600);
  LeaveAt(9, 0);  // 07:00 UTC
  EXPECT_TRUE(Has(service->after24h));
}

TEST_F(NotificationTest, LeavingAtNineWithThreeHearts) {
  StorePlayer([](PlayerData& p) {
    p.set_LevelUnlocked(30);
    p.set_Heart(3);
    p.set_RemainHeart(600);
  });
  LeaveAt(9, 0);
  int64_t left = clock().UnixSeconds();
  ASSERT_TRUE(Has(service->haveFullHeart));
  // Two of five hearts are missing. The next one comes in 600 seconds and the other takes 900
  // more, so the hearts are full after 1500 seconds, or 25 minutes.
  EXPECT_EQ(FireTimeOf(service->haveFullHeart) - left, 600 + 900);  // 09:25
  EXPECT_EQ(FireTimeOf(service->after24h) - left, 24 * 3600);
  EXPECT_EQ(FireTimeOf(service->after72h) - left, 72 * 3600);
  EXPECT_FALSE(Has(service->after150h)) << "it would fire at 15:00";
  for (auto& s : phone().scheduled()) {
    EXPECT_EQ(s.channel, "channel");
    EXPECT_EQ(s.notification.title, engine::Device::productName());
    EXPECT_EQ(s.notification.smallIcon, "realicon");
    EXPECT_EQ(s.notification.largeIcon, "realicon");
    EXPECT_EQ(s.notification.style, engine::NotificationStyle::BigTextStyle);
  }
}

TEST_F(NotificationTest, TheLongReminderNeedsAnEarlyMorningDeparture) {
  // 150 hours is six days and six hours, so 3:00 lands inside the window at 9:00. The 24-hour
  // reminder would fire at 3:00 and is left out.
  LeaveAt(3, 0);  // +150 h is 09:00
  EXPECT_TRUE(Has(service->after150h));
  EXPECT_FALSE(Has(service->after24h));
}

TEST_F(NotificationTest, FullHeartsNeedNoHeartReminder) {
  LeaveAt(9, 0);
  EXPECT_EQ(SaverData::Heart(), 5);
  EXPECT_FALSE(Has(service->haveFullHeart));
  // The two left are the 24-hour and 72-hour reminders, as the 150-hour one would fall at 15:00.
  EXPECT_EQ(Scheduled().size(), 2u);
}

TEST_F(NotificationTest, BelowLevelThirtyNothingIsScheduledButReturnStillCancels) {
  StorePlayer([](PlayerData& p) { p.set_LevelUnlocked(29); });
  engine::Notification n;
  n.title = "other";
  n.fireTime = clock().UnixSeconds() + 100;
  phone().SendNotification(n, "channel");
  LeaveAt(9, 0);
  // The one entry is the notification sent above. Returning clears it too, although it is not one
  // of the reminders.
  EXPECT_EQ(Scheduled().size(), 1u);
  rt().SetPaused(false);
  EXPECT_TRUE(phone().scheduled().empty());
}

TEST_F(NotificationTest, ReturningCancelsTheReminders) {
  LeaveAt(9, 0);
  ASSERT_FALSE(phone().scheduled().empty());
  rt().SetPaused(false);
  EXPECT_TRUE(phone().scheduled().empty());
}

TEST_F(NotificationTest, TheFirstSendAfterTheChannelsWentAwayRegistersTheChannelAgain) {
  phone().DeleteNotificationChannel("channel");
  ASSERT_TRUE(phone().GetNotificationChannels().empty());
  // No Preload runs in between, so the send itself has to bring the channel back.
  NotificationCenter::SendLocalNotification("t", "text", std::chrono::seconds(60), "realicon", "realicon");
  EXPECT_EQ(phone().GetNotificationChannels().size(), 1u);
  ASSERT_EQ(phone().scheduled().size(), 1u);
  EXPECT_EQ(phone().scheduled()[0].notification.fireTime, clock().UnixSeconds() + 60);
}

}  // namespace
