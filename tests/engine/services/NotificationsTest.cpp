/*
 * Checks that local notifications are scheduled on a channel, stored in notifications.json, read
 * back after a launch and shown when their time comes. Time comes from a manual clock that SetUp
 * puts into the runtime, so a test decides when an entry falls due. A frame then moves due entries
 * from the scheduled list to the displayed one. A refused send returns -1 and leaves a line in
 * `problems`.
 */
#include <filesystem>

#include "engine/core/Clock.h"
#include "engine/services/Notifications.h"
#include "ServiceTest.h"

using namespace engine;

namespace {

class NotificationsTest : public ServiceTest {
 protected:
  void SetUp() override {
    ServiceTest::SetUp();
    InstallClock();
  }
  void InstallClock() {
    auto c = std::make_unique<ManualClock>(1767254400, 3600);  // 2026-01-01 09:00 local (UTC+1)
    // The runtime takes ownership below, so the raw pointer is taken before the move. It dangles
    // after Runtime::Reset until InstallClock is called again.
    clock = c.get();
    Runtime::Get().SetClock(std::move(c));
  }
  static NotificationChannel Channel() {
    NotificationChannel c;
    c.id = "channel";
    c.name = "Default Channel";
    c.description = "Generic notifications";
    c.importance = NotificationImportance::High;
    c.lockScreenVisibility = LockScreenVisibility::Public;
    c.enableLights = true;
    c.enableVibration = true;
    return c;
  }
  // `delay` counts seconds from the manual clock's present, so a clock must be installed first.
  Notification Reminder(const std::string& text, int64_t delay) {
    Notification n;
    n.title = "Pinworks";
    n.text = text;
    n.smallIcon = n.largeIcon = "realicon";
    n.style = NotificationStyle::BigTextStyle;
    n.fireTime = clock->UnixSeconds() + delay;
    return n;
  }
  // Not owned; valid as long as the runtime keeps this clock.
  ManualClock* clock = nullptr;
};

}  // namespace

TEST_F(NotificationsTest, ScheduleIsPersistedAndSurvivesALaunch) {
  LocalNotifications& ln = LocalNotifications::Get();
  ln.RegisterNotificationChannel(Channel());
  int a = ln.SendNotification(Reminder("Your Hero's health is restored!", 1500), "channel");
  int b = ln.SendNotification(Reminder("The Goblin is running rampant.", 24 * 3600), "channel");
  EXPECT_GT(a, 0);
  EXPECT_GT(b, a);

  json doc = json::parse(Read("notifications.json"));
  ASSERT_EQ(doc["scheduled"].size(), 2u);
  // 1500 s is 25 minutes after the clock's 09:00 local time; in UTC the text would read 08:25.
  EXPECT_EQ(doc["scheduled"][0]["fireTimeLocal"], "2026-01-01 09:25:00");
  EXPECT_EQ(doc["scheduled"][0]["style"], "BigTextStyle");
  EXPECT_EQ(doc["channels"][0]["importance"], "High");

  Runtime::Reset();  // a new launch reads what the phone kept
  // Clock and folder must both be back before the service is used again: it reads its store from
  // that folder, and Reminder needs the new clock.
  InstallClock();
  ServiceData::Get().SetFolder(dir);
  LocalNotifications& again = LocalNotifications::Get();
  ASSERT_EQ(again.scheduled().size(), 2u);
  EXPECT_EQ(again.scheduled()[1].notification.text, "The Goblin is running rampant.");
  EXPECT_EQ(again.scheduled()[0].notification.smallIcon, "realicon");
  ASSERT_EQ(again.GetNotificationChannels().size(), 1u);
  EXPECT_TRUE(again.GetNotificationChannels()[0].enableVibration);
  // The id counter must be stored with the schedule; one that began again at each launch could
  // hand out the id of an entry still waiting.
  EXPECT_GT(again.SendNotification(Reminder("x", 60), "channel"), b);  // ids are not reused

  again.CancelAllNotifications();
  EXPECT_TRUE(again.scheduled().empty());
  EXPECT_TRUE(json::parse(Read("notifications.json"))["scheduled"].empty());
  EXPECT_EQ(again.GetNotificationChannels().size(), 1u);  // channels stay
}

TEST_F(NotificationsTest, DueNotificationsShowOnTheWallClock) {
  LocalNotifications& ln = LocalNotifications::Get();
  ln.RegisterNotificationChannel(Channel());
  ln.SendNotification(Reminder("soon", 60), "channel");
  ln.SendNotification(Reminder("later", 3600), "channel");
  Runtime::Get().Frame();
  EXPECT_TRUE(ln.displayed().empty());
  // Advances by exactly the delay of "soon", so an entry is due when the clock reaches its fire
  // time, not only once it has passed.
  clock->Advance(60);
  Runtime::Get().Frame();
  ASSERT_EQ(ln.displayed().size(), 1u);
  EXPECT_EQ(ln.displayed()[0].notification.text, "soon");
  // Showing an entry takes it off the schedule, and clearing the displayed ones below leaves
  // "later" waiting.
  EXPECT_EQ(ln.scheduled().size(), 1u);
  ln.CancelAllDisplayedNotifications();
  EXPECT_TRUE(ln.displayed().empty());
  EXPECT_EQ(ln.scheduled().size(), 1u);
}

TEST_F(NotificationsTest, SendingNeedsARegisteredChannel) {
  LocalNotifications& ln = LocalNotifications::Get();
  EXPECT_EQ(ln.SendNotification(Reminder("x", 60), "channel"), -1);
  ln.RegisterNotificationChannel(Channel());
  ln.RegisterNotificationChannel(Channel());  // same id: replaced, not doubled
  EXPECT_EQ(ln.GetNotificationChannels().size(), 1u);
  EXPECT_GT(ln.SendNotification(Reminder("x", 60), "channel"), 0);
  ln.DeleteNotificationChannel("channel");
  EXPECT_TRUE(ln.GetNotificationChannels().empty());
  EXPECT_EQ(ln.SendNotification(Reminder("x", 60), "channel"), -1);
  ln.RegisterNotificationChannel(Channel());
  ln.settings.failSend = true;
  EXPECT_EQ(ln.SendNotification(Reminder("x", 60), "channel"), -1);
  // One line for each refused send: no channel yet, channel deleted, and failSend with the channel
  // present.
  EXPECT_EQ(problems.size(), 3u);
}

TEST_F(NotificationsTest, CorruptStoreIsKeptAsideAndStartsEmpty) {
  {
    // The inner block closes the stream, so the text is on disk before the service reads it.
    std::ofstream out(dir + "/notifications.json");
    out << "{\"scheduled\": [ broken";
  }
  LocalNotifications& ln = LocalNotifications::Get();
  EXPECT_TRUE(ln.scheduled().empty());
  EXPECT_TRUE(std::filesystem::exists(dir + "/notifications.json.bad"));
  ASSERT_EQ(problems.size(), 1u);
  ln.RegisterNotificationChannel(Channel());
  EXPECT_GT(ln.SendNotification(Reminder("x", 60), "channel"), 0);
  // The damaged text was moved away, so the new file parses and holds just the entry sent after
  // the recovery.
  EXPECT_EQ(json::parse(Read("notifications.json"))["scheduled"].size(), 1u);
}

TEST_F(NotificationsTest, WithoutADataFolderTheStoreLivesInMemory) {
  ServiceData::Get().SetFolder("");
  LocalNotifications& ln = LocalNotifications::Get();
  ln.RegisterNotificationChannel(Channel());
  EXPECT_GT(ln.SendNotification(Reminder("x", 60), "channel"), 0);
  EXPECT_EQ(ln.scheduled().size(), 1u);
  // The fixture's folder still exists, so a file written there against the setting would be found.
  EXPECT_FALSE(std::filesystem::exists(dir + "/notifications.json"));
  EXPECT_TRUE(problems.empty());
}

// Stored stores from outside: the largest id comes round instead of overflowing, and a
// nesting that would run the stack out is kept aside like any unreadable store.
TEST_F(NotificationsTest, StoredIdsAtTheLimitAndDeepStoresAreSafe) {
  {
    std::ofstream out(dir + "/notifications.json");
    out << R"({"nextId": 2147483647, "scheduled": [{"id": 2147483647, "channel": "channel", "fireTime": 0}]})";
  }
  LocalNotifications& ln = LocalNotifications::Get();
  ln.RegisterNotificationChannel(Channel());
  int a = ln.SendNotification(Reminder("a", 60), "channel");
  int b = ln.SendNotification(Reminder("b", 60), "channel");
  EXPECT_EQ(a, 2147483647);
  // 2147483647 is the largest 32-bit signed int, and adding 1 would overflow. The counter goes on
  // at 1, above zero, so an id cannot be mistaken for the -1 of a refused send.
  EXPECT_EQ(b, 1);

  {
    std::ofstream out(dir + "/notifications.json");
    // The brackets balance, so this is well-formed JSON; depth alone, 200,000 arrays, is the
    // reason to set it aside.
    out << "{\"scheduled\": " << std::string(200000, '[') << std::string(200000, ']') << "}";
  }
  // The service has already read its store, so the replaced file is noticed only through an
  // explicit reload.
  ln.Reload();
  EXPECT_TRUE(ln.scheduled().empty());
  EXPECT_TRUE(std::filesystem::exists(dir + "/notifications.json.bad"));
}
