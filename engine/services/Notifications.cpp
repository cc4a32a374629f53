/*
 * Keeps channels and notifications in memory and mirrors them to one JSON file. Public calls start
 * with EnsureLoaded, which reads the file on first use or when its path has changed, and those
 * that alter the state end with Save, which rewrites the file whole. A notification enters
 * scheduled_ through SendNotification and moves to displayed_ in OnPostUpdate once its time has
 * come. The ...Json and ...From helpers are the two directions of the file format and have to
 * change together.
 */
#include "engine/services/Notifications.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "engine/core/Clock.h"
#include "engine/core/JsonGuard.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr const char* kFile = "notifications.json";

// These names are the stored form that ImportanceFrom compares against. A new level needs an entry
// in both, or it reads back as Default.
const char* ImportanceName(NotificationImportance i) {
  switch (i) {
    case NotificationImportance::None: return "None";
    case NotificationImportance::Low: return "Low";
    case NotificationImportance::Default: return "Default";
    case NotificationImportance::High: return "High";
  }
  return "Default";
}
NotificationImportance ImportanceFrom(const std::string& s) {
  if (s == "None") return NotificationImportance::None;
  if (s == "Low") return NotificationImportance::Low;
  if (s == "High") return NotificationImportance::High;
  return NotificationImportance::Default;
}
// Paired with VisibilityFrom in the same way; text that is not recognised there reads back as
// Private, the default of the channel struct.
const char* VisibilityName(LockScreenVisibility v) {
  switch (v) {
    case LockScreenVisibility::Secret: return "Secret";
    case LockScreenVisibility::Private: return "Private";
    case LockScreenVisibility::Public: return "Public";
  }
  return "Private";
}
LockScreenVisibility VisibilityFrom(const std::string& s) {
  if (s == "Secret") return LockScreenVisibility::Secret;
  if (s == "Public") return LockScreenVisibility::Public;
  return LockScreenVisibility::Private;
}

// Shifts the time by the clock's UTC offset before splitting it: with an offset of 7200, the value
// 1000 is broken down as 8200. The result serves log lines and the fireTimeLocal entry, which is
// there for people reading the file; loading uses fireTime alone.
std::string LocalText(int64_t unix) {
  LocalTime t = WallClock::Breakdown(unix + Clock().UtcOffsetSeconds());
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute, t.second);
  return buf;
}

// Reads one field without letting a damaged one spoil the rest: a missing key gives the fallback,
// and so does a value of the wrong type, for which get throws. An "id" holding text, for example,
// loads as 0 while the title beside it is kept.
template <class T>
T Value(const json& j, const char* key, T fallback) {
  auto it = j.find(key);
  if (it == j.end()) return fallback;
  try {
    return it->template get<T>();
  } catch (const std::exception&) {
    return fallback;
  }
}

json ChannelJson(const NotificationChannel& c) {
  return json{{"id", c.id},
              {"name", c.name},
              {"description", c.description},
              {"importance", ImportanceName(c.importance)},
              {"lockScreenVisibility", VisibilityName(c.lockScreenVisibility)},
              {"enableLights", c.enableLights},
              {"enableVibration", c.enableVibration},
              {"canShowBadge", c.canShowBadge},
              {"canBypassDnd", c.canBypassDnd},
              {"vibrationPattern", c.vibrationPattern}};
}

NotificationChannel ChannelFrom(const json& j) {
  NotificationChannel c;
  c.id = Value<std::string>(j, "id", "");
  c.name = Value<std::string>(j, "name", "");
  c.description = Value<std::string>(j, "description", "");
  c.importance = ImportanceFrom(Value<std::string>(j, "importance", ""));
  c.lockScreenVisibility = VisibilityFrom(Value<std::string>(j, "lockScreenVisibility", ""));
  c.enableLights = Value<bool>(j, "enableLights", false);
  c.enableVibration = Value<bool>(j, "enableVibration", false);
  c.canShowBadge = Value<bool>(j, "canShowBadge", false);
  c.canBypassDnd = Value<bool>(j, "canBypassDnd", false);
  // Converted as a whole, so a single entry that is not a number leaves the entire pattern empty.
  c.vibrationPattern = Value<std::vector<int64_t>>(j, "vibrationPattern", {});
  return c;
}

// The id and channel share one flat object with the notification's own fields, so a new field must
// not reuse one of these keys.
json NotificationJson(const ScheduledNotification& s) {
  const Notification& n = s.notification;
  return json{{"id", s.id},
              {"channel", s.channel},
              {"title", n.title},
              {"text", n.text},
              {"color", n.color.ToHex()},
              {"smallIcon", n.smallIcon},
              {"largeIcon", n.largeIcon},
              {"style", n.style == NotificationStyle::BigTextStyle ? "BigTextStyle" : "None"},
              {"fireTime", n.fireTime},
              {"fireTimeLocal", LocalText(n.fireTime)},
              {"showTimestamp", n.showTimestamp},
              {"usesStopwatch", n.usesStopwatch}};
}

ScheduledNotification NotificationFrom(const json& j) {
  ScheduledNotification s;
  s.id = Value<int>(j, "id", 0);
  s.channel = Value<std::string>(j, "channel", "");
  Notification& n = s.notification;
  n.title = Value<std::string>(j, "title", "");
  n.text = Value<std::string>(j, "text", "");
  Color c;
  // Assigned only when the text parses; otherwise the white that Notification starts with stays.
  if (Color::FromHex(Value<std::string>(j, "color", "#ffffff"), c)) n.color = c;
  n.smallIcon = Value<std::string>(j, "smallIcon", "");
  n.largeIcon = Value<std::string>(j, "largeIcon", "");
  n.style = Value<std::string>(j, "style", "") == "BigTextStyle" ? NotificationStyle::BigTextStyle
                                                                  : NotificationStyle::None;
  n.fireTime = Value<int64_t>(j, "fireTime", 0);
  n.showTimestamp = Value<bool>(j, "showTimestamp", false);
  n.usesStopwatch = Value<bool>(j, "usesStopwatch", false);
  return s;
}

}  // namespace

LocalNotifications& LocalNotifications::Get() { return Runtime::Get().Extension<LocalNotifications>(); }

// Forgets what is in memory and takes the file's word for it. Without a data folder there is
// nothing to read back, so this empties the lists.
void LocalNotifications::Reload() {
  loaded_ = false;
  EnsureLoaded();
}

void LocalNotifications::EnsureLoaded() {
  std::string path = ServiceData::Get().PathOf(kFile);
  // Comparing the path as well means that a change of data folder swaps in the state stored there
  // at the next call. With no folder both paths are empty and the lists in memory stay.
  if (loaded_ && path == loadedFrom_) return;
  // Set before reading, so a missing or broken file counts as loaded too. Otherwise each later
  // call would clear the lists again and lose whatever lives in memory only.
  loaded_ = true;
  loadedFrom_ = path;
  channels_.clear();
  scheduled_.clear();
  displayed_.clear();
  nextId_ = 1;
  if (path.empty()) return;  // no data folder: the state lives in memory only
  std::ifstream in(path, std::ios::binary);
  if (!in) return;  // nothing stored yet
  std::stringstream ss;
  ss << in.rdbuf();
  std::string text = ss.str();
  // Text that JsonTooDeep turns down becomes null and fails the object test below, just like text
  // that does not parse. The final false makes parse return a discarded value instead of throwing.
  json doc = JsonTooDeep(text) ? json(nullptr) : json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    std::string aside = path + ".bad";
    // Moved away before any Save can run, since that would write the new, empty state over the
    // unreadable text.
    std::rename(path.c_str(), aside.c_str());
    Log::Error("Notification store " + path + " is not valid JSON; kept aside as " + aside + ", starting empty");
    return;
  }
  nextId_ = std::max(1, Value<int>(doc, "nextId", 1));
  auto list = [&](const char* key, auto&& each) {
    auto it = doc.find(key);
    if (it == doc.end() || !it->is_array()) return;
    for (const json& e : *it)
      if (e.is_object()) each(e);
  };
  list("channels", [&](const json& e) {
    NotificationChannel c = ChannelFrom(e);
    // Holds to the rule of RegisterNotificationChannel that a channel has an id.
    if (!c.id.empty()) channels_.push_back(std::move(c));
  });
  list("scheduled", [&](const json& e) { scheduled_.push_back(NotificationFrom(e)); });
  list("displayed", [&](const json& e) { displayed_.push_back(NotificationFrom(e)); });
  // Lifts the counter above the ids in use, in case the stored one lags behind: with nextId 3 and
  // a scheduled id 7 it becomes 8. An id of INT_MAX is passed over because adding 1 would
  // overflow.
  for (auto* v : {&scheduled_, &displayed_})
    for (auto& s : *v)
      if (s.id < INT_MAX) nextId_ = std::max(nextId_, s.id + 1);
}

// Relies on EnsureLoaded having run, so that loadedFrom_ is the path WriteWhole works out again
// from kFile. An empty path means there is no folder and nothing to store. When writing fails the
// lists stay as they are, and the next Save tries the full state again.
void LocalNotifications::Save() {
  if (loadedFrom_.empty()) return;
  json doc = json::object();
  doc["nextId"] = nextId_;
  json ch = json::array();
  for (auto& c : channels_) ch.push_back(ChannelJson(c));
  doc["channels"] = ch;
  json sc = json::array();
  for (auto& s : scheduled_) sc.push_back(NotificationJson(s));
  doc["scheduled"] = sc;
  json di = json::array();
  for (auto& s : displayed_) di.push_back(NotificationJson(s));
  doc["displayed"] = di;
  if (!ServiceData::Get().WriteWhole(kFile, doc.dump(2) + "\n"))
    Log::Error("Cannot store the notifications in " + loadedFrom_);
}

void LocalNotifications::RegisterNotificationChannel(const NotificationChannel& channel) {
  EnsureLoaded();
  if (channel.id.empty()) {
    Log::Warning("Notification channel without an id ignored");
    return;
  }
  // The loop runs on after a match, so if a loaded file held the same id twice, both entries take
  // the new settings.
  bool replaced = false;
  for (auto& c : channels_)
    if (c.id == channel.id) {
      c = channel;
      replaced = true;
    }
  if (!replaced) channels_.push_back(channel);
  Save();
}

std::vector<NotificationChannel> LocalNotifications::GetNotificationChannels() {
  EnsureLoaded();
  return channels_;
}

// Notifications already scheduled on the channel stay and still show, because only
// SendNotification checks that a channel exists.
void LocalNotifications::DeleteNotificationChannel(const std::string& id) {
  EnsureLoaded();
  std::erase_if(channels_, [&](const NotificationChannel& c) { return c.id == id; });
  Save();
}

// A refusal returns before the counter or the file is touched. The value -1 cannot be mistaken for
// an id, as those start at 1. A fire time in the past is accepted and shows at the next
// OnPostUpdate.
int LocalNotifications::SendNotification(const Notification& n, const std::string& channel) {
  EnsureLoaded();
  if (settings.failSend) {
    Log::Warning("Notification '" + n.title + "' refused (sending is switched to fail)");
    return -1;
  }
  bool known = false;
  for (auto& c : channels_) known = known || c.id == channel;
  if (!known) {
    Log::Warning("Notification '" + n.title + "' refused: channel '" + channel + "' is not registered");
    return -1;
  }
  ScheduledNotification s{nextId_, channel, n};
  nextId_ = nextId_ < INT_MAX ? nextId_ + 1 : 1;  // ids come round again rather than overflow
  scheduled_.push_back(s);
  Log::Info("Notification " + std::to_string(s.id) + " scheduled for " + LocalText(n.fireTime) + ": " + n.title);
  Save();
  return s.id;
}

void LocalNotifications::CancelAllNotifications() {
  EnsureLoaded();
  scheduled_.clear();
  displayed_.clear();
  Save();
}

void LocalNotifications::CancelAllScheduledNotifications() {
  EnsureLoaded();
  scheduled_.clear();
  Save();
}

void LocalNotifications::CancelAllDisplayedNotifications() {
  EnsureLoaded();
  displayed_.clear();
  Save();
}

// Hands out the live list. Later sends, cancels and updates change it, so copy it before calling
// anything that may do so while you iterate.
const std::vector<ScheduledNotification>& LocalNotifications::scheduled() {
  EnsureLoaded();
  return scheduled_;
}

const std::vector<ScheduledNotification>& LocalNotifications::displayed() {
  EnsureLoaded();
  return displayed_;
}

void LocalNotifications::OnPostUpdate() {
  EnsureLoaded();
  int64_t now = Clock().UnixSeconds();
  bool changed = false;
  for (auto it = scheduled_.begin(); it != scheduled_.end();) {
    // Due at the exact second as well: at 200, entries for 100 and 200 move and one for 250 waits.
    // Entries due together are shown in the order they were scheduled, not by fire time.
    if (it->notification.fireTime <= now) {
      Log::Info("Notification shown: " + it->notification.title + " — " + it->notification.text);
      // Comes after the log line, which still needs the title and text, and before erase, which
      // destroys the emptied entry and returns the next position.
      displayed_.push_back(std::move(*it));
      it = scheduled_.erase(it);
      changed = true;
    } else {
      ++it;
    }
  }
  // Saving only on a change avoids rewriting the file at every update.
  if (changed) Save();
}

}  // namespace engine
