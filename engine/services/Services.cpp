/*
 * Gives the service classes their common file access, timers and callback delivery. ServiceData
 * resolves a file name against the data folder, and an empty path stands for "no folder"
 * throughout, which makes both writers return false. ServiceTimers queues work in After and hands
 * it out in Run, which its owner has to call regularly. DeliverCallback is the last step, where
 * client code is run and its exceptions stop.
 */
#include "engine/services/Services.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/io/Prefs.h"

namespace engine {
namespace {
// A log that is never read must not fill the disk: past this size it starts again,
// keeping one older generation beside it (<file>.1).
constexpr std::uintmax_t kRotateBytes = 4u << 20;
}  // namespace

ServiceData& ServiceData::Get() { return Runtime::Get().Extension<ServiceData>(); }

// An explicit folder wins; otherwise it is cut from the preference file's path, so
// "data/prefs.json" gives "data". A bare file name without a slash gives no folder.
std::string ServiceData::folder() const {
  if (!folder_.empty()) return folder_;
  const std::string& prefs = Prefs::filePath();
  auto slash = prefs.find_last_of('/');
  if (prefs.empty() || slash == std::string::npos) return {};
  return prefs.substr(0, slash);
}

std::string ServiceData::PathOf(const std::string& file) const {
  std::string dir = folder();
  return dir.empty() ? std::string() : dir + "/" + file;
}

bool ServiceData::AppendLine(const std::string& file, const json& line) {
  std::string path = PathOf(file);
  if (path.empty()) return false;
  bool ok = EnsureDir(folder());
  if (ok) {
    std::error_code ec;
    // Checked before appending, so a file can pass 4194304 bytes by its last line. For a missing
    // file file_size sets ec, and !ec then prevents the rename; the order of the two operands
    // matters.
    if (std::filesystem::file_size(path, ec) > kRotateBytes && !ec) std::filesystem::rename(path, path + ".1", ec);
    std::ofstream out(path, std::ios::app | std::ios::binary);
    out << line.dump() << '\n';
    // Pushes the line out now, so that a failed write shows in the stream state read next.
    out.flush();
    ok = static_cast<bool>(out);
  }
  if (!ok && std::find(warned_.begin(), warned_.end(), path) == warned_.end()) {
    warned_.push_back(path);
    Log::Warning("Cannot append to " + path + "; service lines stay in memory");
  }
  return ok;
}

bool ServiceData::WriteWhole(const std::string& file, const std::string& content) {
  std::string path = PathOf(file);
  if (path.empty() || !EnsureDir(folder())) return false;
  return WriteFileAtomic(path, content);
}

json ServiceLine(const char* service, const std::string& event) {
  json j = json::object();
  j["service"] = service;
  j["event"] = event;
  j["time"] = Runtime::Get().time().unscaledTime;
  j["unix"] = Clock().UnixSeconds();
  return j;
}

// Asked for in frame 10 at time 5.0 with 0.2 seconds, the call is due at 5.2 and runs in frame 11
// at the earliest. Negative delays count as 0.
void ServiceTimers::After(double seconds, std::function<void()> fn) {
  if (!fn) return;
  auto& t = Runtime::Get().time();
  pending_.push_back({t.unscaledTime + std::max(0.0, seconds), t.frameCount, ++serial_, std::move(fn)});
}

void ServiceTimers::Run() {
  auto& t = Runtime::Get().time();
  // Take what is due first: answers may schedule more, which wait for a later frame.
  std::vector<Pending> due;
  for (auto it = pending_.begin(); it != pending_.end();) {
    // The small margin keeps floating-point rounding from delaying a call by a frame.
    if (it->frame < t.frameCount && it->due <= t.unscaledTime + 1e-9) {
      due.push_back(std::move(*it));
      it = pending_.erase(it);
    } else {
      ++it;
    }
  }
  std::stable_sort(due.begin(), due.end(), [](const Pending& a, const Pending& b) {
    return a.due != b.due ? a.due < b.due : a.serial < b.serial;
  });
  for (auto& p : due) p.fn();
}

void DeliverCallback(bool otherThread, const std::string& what, const std::function<void()>& fn) {
  if (!fn) return;
  // The try block has to be inside the function the thread runs: an exception leaving a
  // std::thread ends the program.
  auto guarded = [&] {
    try {
      fn();
    } catch (const std::exception& e) {
      Log::Exception("Exception in the " + what + " callback: " + e.what());
    } catch (...) {
      Log::Exception("Unknown exception in the " + what + " callback");
    }
  };
  if (!otherThread) {
    guarded();
    return;
  }
  // The worker uses fn and what by reference, which holds because join waits for it. The calling
  // thread is blocked meanwhile, so a callback must not wait for work from that thread.
  std::thread worker(guarded);
  worker.join();
}

}  // namespace engine
