/*
 * Checks the device values the game reads and the plumbing the services share: the data folder and
 * its logs, the timers and the delivery of callbacks. Device is used through static calls, yet its
 * values belong to the runtime, so Runtime::Reset brings back the defaults. Timers move only when
 * something runs them each frame, which a small runtime extension does here. Warnings raised on
 * the way collect in the fixture's `problems`.
 */
#include <cmath>
#include <stdexcept>
#include <thread>

#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/services/Device.h"
#include "ServiceTest.h"

using namespace engine;

using DeviceTest = ServiceTest;

TEST_F(DeviceTest, DefaultsAndSettingsGoBackWithTheRuntime) {
  EXPECT_EQ(Device::identifier(), "com.pinworks.game");
  EXPECT_EQ(Device::version(), "1.0.0");
  EXPECT_EQ(Device::productName(), "Pinworks");
  EXPECT_EQ(Device::internetReachability(), NetworkReachability::ReachableViaLocalAreaNetwork);
  Device::SetIdentifier("org.example.other");
  Device::SetVersion("2.3.4");
  Device::SetProductName("Other");
  Device::SetInternetReachability(NetworkReachability::NotReachable);
  Device::SetTargetFrameRate(30);
  EXPECT_EQ(Device::identifier(), "org.example.other");
  EXPECT_FALSE(Device::networkReachable());
  // The frame rate is not kept by Device alone: setting it changes the runtime's own field.
  EXPECT_EQ(Runtime::Get().targetFrameRate, 30);
  Device::SetInternetReachability(NetworkReachability::ReachableViaCarrierDataNetwork);
  EXPECT_TRUE(Device::networkReachable());  // mobile data counts as reachable

  Runtime::Reset();
  EXPECT_EQ(Device::identifier(), "com.pinworks.game");
  EXPECT_EQ(Device::version(), "1.0.0");
  EXPECT_TRUE(Device::networkReachable());
}

// What a profile must amount to in physical terms, worked out from its pixels and dpi instead of
// repeating its numbers.
struct ProfileCase {
  DeviceProfile profile;
  float diagonal;  // inches
  float ratio;     // long side over short side
  bool notch;
};

TEST_F(DeviceTest, ProfilesSetTheScreen) {
  std::vector<ProfileCase> cases = {
      {DeviceProfile::Phone(), 5.2f, 1.78f, false},
      {DeviceProfile::NotchPhone(), 5.86f, 2.17f, true},
      {DeviceProfile::Tablet(), 9.7f, 1.33f, false},
  };
  for (auto& c : cases) {
    Device::ApplyProfile(c.profile);
    EXPECT_EQ(Screen::width(), c.profile.width) << c.profile.name;
    EXPECT_EQ(Screen::height(), c.profile.height) << c.profile.name;
    EXPECT_FLOAT_EQ(Screen::dpi(), c.profile.dpi) << c.profile.name;
    // Pixels over dpi give inches, and Pythagoras the diagonal: 300 by 400 pixels at 100 dpi would
    // be 3 by 4 inches, diagonal 5.
    float w = Screen::width() / Screen::dpi(), h = Screen::height() / Screen::dpi();
    EXPECT_NEAR(std::sqrt(w * w + h * h), c.diagonal, 0.05f) << c.profile.name;
    // Height over width is long over short only for an upright screen, so the profiles must be
    // portrait. The cast keeps the fraction; whole-number division would turn 1.78 into 1.
    EXPECT_NEAR(static_cast<float>(Screen::height()) / Screen::width(), c.ratio, 0.01f) << c.profile.name;
    Rect safe = Screen::safeArea();
    // A notch insets the safe area at both ends of the height; without one it must equal the full
    // screen exactly.
    if (c.notch) {
      EXPECT_GT(safe.y, 0) << c.profile.name;
      EXPECT_LT(safe.yMax(), static_cast<float>(Screen::height())) << c.profile.name;
    } else {
      EXPECT_EQ(safe, (Rect{0, 0, static_cast<float>(c.profile.width), static_cast<float>(c.profile.height)}))
          << c.profile.name;
    }
  }
  Device::SetScreen(800, 600, 0);  // no dpi known: a plain default, never a division by zero
  EXPECT_GT(Device::dpi(), 0);
}

TEST_F(DeviceTest, VibrateAndOpenUrlAreOnlyLogged) {
  std::vector<std::string> lines;
  int t = Log::AddListener([&](LogType, const std::string& m, const std::string&) { lines.push_back(m); });
  Device::Vibrate();
  Device::Vibrate();
  EXPECT_EQ(Device::vibrateCount(), 2);
  Device::OpenURL("market://details?id=com.pinworks.game\n[error] forged line");
  Device::OpenURL("");
  // The listener writes to a local vector and TearDown removes only the fixture's own token, so it
  // goes here, before an ASSERT can leave the test early.
  Log::RemoveListener(t);
  // The refused address is not recorded, and the accepted one is kept exactly as given, newline
  // included; only its log line is altered.
  ASSERT_EQ(Device::openedUrls().size(), 1u);
  EXPECT_EQ(Device::openedUrls()[0], "market://details?id=com.pinworks.game\n[error] forged line");
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], "Vibrate");
  // what a caller passes cannot break the log into extra lines
  EXPECT_EQ(lines[2].find('\n'), std::string::npos);
  EXPECT_NE(lines[2].find("market://details?id=com.pinworks.game?[error] forged line"), std::string::npos);
  EXPECT_EQ(problems.size(), 1u);  // the empty address
}

TEST_F(DeviceTest, DataFolderFollowsThePreferenceStoreUnlessSet) {
  ServiceData& data = ServiceData::Get();
  EXPECT_EQ(data.folder(), dir);
  data.SetFolder("");
  EXPECT_EQ(data.folder(), "");  // an in-memory store: nothing is written
  EXPECT_FALSE(data.AppendLine("x.jsonl", json{{"a", 1}}));
  std::string prefsDir = dir + "/prefs-home";
  // With no folder of its own set, the data follows the preference store at once, without another
  // SetFolder call.
  Prefs::Open(prefsDir);
  EXPECT_EQ(data.folder(), prefsDir);
  EXPECT_TRUE(data.AppendLine("x.jsonl", json{{"a", 1}}));
  EXPECT_TRUE(data.AppendLine("x.jsonl", json{{"a", 2}}));
  data.SetFolder(dir);
  // Lines reads relative to the fixture's `dir`, whatever folder ServiceData uses, hence the
  // subfolder in the name.
  EXPECT_EQ(Lines("prefs-home/x.jsonl").size(), 2u);
  // Takes the preference store off the disk before TearDown deletes the folder it was opened in.
  Prefs::OpenInMemory();
}

TEST_F(DeviceTest, TimersAnswerOnALaterFrameInDueOrder) {
  // ServiceTimers does not run by itself; its owner has to call Run, here once per frame after the
  // update.
  struct Host : RuntimeExtension {
    ServiceTimers timers;
    void OnPostUpdate() override { timers.Run(); }
  };
  Host& host = Runtime::Get().Extension<Host>();
  std::vector<std::string> order;
  host.timers.After(0.5, [&] { order.push_back("late"); });
  host.timers.After(0, [&] { order.push_back("first"); });
  host.timers.After(0, [&] {
    order.push_back("second");
    // Added while timers are being run, so it waits for the next frame even with no delay.
    // Otherwise a callback that renews itself with 0 could keep Run from ever returning.
    host.timers.After(0, [&] { order.push_back("from an answer"); });
  });
  EXPECT_TRUE(order.empty());
  Runtime::Get().Frame();
  // Equal due times keep the order in which they were added.
  EXPECT_EQ(order, (std::vector<std::string>{"first", "second"}));
  Runtime::Get().Frame();
  EXPECT_EQ(order.back(), "from an answer");
  Time::set_timeScale(0);  // unscaled: a paused game still gets its answers
  Runtime::Get().RunSeconds(0.5f);
  EXPECT_EQ(order.back(), "late");
  EXPECT_EQ(host.timers.size(), 0u);
}

TEST_F(DeviceTest, CallbacksMayComeFromAnotherThreadAndNeverThrowThrough) {
  std::thread::id seen;
  DeliverCallback(true, "test", [&] { seen = std::this_thread::get_id(); });
  // `seen` is read without a lock straight after the call, so DeliverCallback has to wait for the
  // other thread to finish before it returns.
  EXPECT_NE(seen, std::this_thread::get_id());
  DeliverCallback(false, "test", [&] { seen = std::this_thread::get_id(); });
  EXPECT_EQ(seen, std::this_thread::get_id());
  // An exception that escapes a std::thread ends the whole process, so it must be caught on that
  // thread; it turns into one warning that carries the callback's name.
  EXPECT_NO_THROW(DeliverCallback(true, "faulty", [] { throw std::runtime_error("boom"); }));
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find("faulty"), std::string::npos);
}

TEST_F(DeviceTest, ServiceLogsRollOverInsteadOfGrowingForever) {
  {
    std::ofstream big(dir + "/analytics.jsonl");
    // 4u << 20 is 4,194,304, so the line is one byte over 4 MiB. It is not JSON: had it stayed in
    // the file, the parse in Lines would throw.
    big << std::string((4u << 20) + 1, 'x') << '\n';
  }
  EXPECT_TRUE(ServiceData::Get().AppendLine("analytics.jsonl", json{{"event", "after"}}));
  auto lines = Lines("analytics.jsonl");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0]["event"], "after");
  // The old log is moved aside under ".1", not deleted.
  EXPECT_TRUE(std::filesystem::exists(dir + "/analytics.jsonl.1"));
}
