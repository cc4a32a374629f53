#include "engine/io/Prefs.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

using ojson = nlohmann::ordered_json;

struct Store {
  std::recursive_mutex mutex;
  std::string dir;
  std::string file;
  ojson values = ojson::object();  // key → {"s": text} | {"i": n} | {"f": x}
  bool dirty = false;
  bool crashBeforeRename = false;
};

Store& S() {
  static Store* s = new Store();
  return *s;
}

bool gFailNext = false;

}  // namespace

bool EnsureDir(const std::string& dir) {
  if (dir.empty()) return false;
  std::string cur;
  std::stringstream ss(dir);
  std::string part;
  if (dir[0] == '/') cur = "/";
  while (std::getline(ss, part, '/')) {
    if (part.empty()) continue;
    cur += part + "/";
    if (mkdir(cur.c_str(), 0755) != 0 && errno != EEXIST) return false;
  }
  return true;
}

std::string DefaultDataDir() {
  if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return std::string(x) + "/pinworks";
  if (const char* h = std::getenv("HOME"); h && *h) return std::string(h) + "/.local/share/pinworks";
  return "./pinworks-data";
}

bool WriteFileAtomic(const std::string& path, const std::string& content) {
  std::string tmp = path + ".tmp";
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) {
    Log::Error("Cannot write " + tmp + ": " + std::strerror(errno));
    return false;
  }
  const char* p = content.data();
  size_t left = content.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      Log::Error("Cannot write " + tmp + ": " + std::strerror(errno));
      ::close(fd);
      ::unlink(tmp.c_str());
      return false;
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  if (::fsync(fd) != 0) {
    Log::Error("Cannot sync " + tmp + ": " + std::strerror(errno));
    ::close(fd);
    ::unlink(tmp.c_str());
    return false;
  }
  ::close(fd);
  if (gFailNext) {
    gFailNext = false;
    return false;  // the process "died" here: the old file stays as it was
  }
  if (::rename(tmp.c_str(), path.c_str()) != 0) {
    Log::Error("Cannot replace " + path + ": " + std::strerror(errno));
    ::unlink(tmp.c_str());
    return false;
  }
  // Make the rename itself durable.
  std::string dir = path.substr(0, path.find_last_of('/'));
  int dfd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  return true;
}

void Prefs::Open(const std::string& dataDir) {
  Store& s = S();
  std::lock_guard lock(s.mutex);
  s.dir = dataDir;
  s.values = ojson::object();
  s.dirty = false;
  if (!EnsureDir(dataDir)) {
    Log::Error("Cannot create the data folder " + dataDir + "; preferences stay in memory");
    s.file.clear();
    return;
  }
  s.file = dataDir + "/prefs.json";
  std::ifstream in(s.file, std::ios::binary);
  if (!in) return;  // first run
  std::stringstream ss;
  ss << in.rdbuf();
  in.close();
  bool ok = false;
  try {
    ojson j = ojson::parse(ss.str());
    if (j.is_object()) {
      ok = true;
      for (auto it = j.begin(); it != j.end(); ++it) {
        const ojson& v = it.value();
        if (!v.is_object() || v.size() != 1 ||
            !((v.contains("s") && v["s"].is_string()) || (v.contains("i") && v["i"].is_number_integer()) ||
              (v.contains("f") && v["f"].is_number()))) {
          ok = false;
          break;
        }
      }
      if (ok) s.values = std::move(j);
    }
  } catch (const std::exception&) {
    ok = false;
  }
  if (!ok) {
    std::string aside = s.file + ".corrupt-" + std::to_string(Clock().UnixSeconds());
    if (::rename(s.file.c_str(), aside.c_str()) == 0)
      Log::Error("The preference file was unreadable; it was kept as " + aside + " and the game starts afresh");
    else
      Log::Error("The preference file was unreadable and could not be moved aside; the game starts afresh");
    s.values = ojson::object();
  }
}

void Prefs::OpenInMemory() {
  Store& s = S();
  std::lock_guard lock(s.mutex);
  s.dir.clear();
  s.file.clear();
  s.values = ojson::object();
  s.dirty = false;
}

const std::string& Prefs::filePath() { return S().file; }

bool Prefs::HasKey(const std::string& key) {
  std::lock_guard lock(S().mutex);
  return S().values.contains(key);
}

void Prefs::DeleteKey(const std::string& key) {
  std::lock_guard lock(S().mutex);
  if (S().values.erase(key) > 0) S().dirty = true;
}

void Prefs::DeleteAll() {
  std::lock_guard lock(S().mutex);
  S().values = ojson::object();
  S().dirty = true;
}

std::string Prefs::GetString(const std::string& key, const std::string& def) {
  std::lock_guard lock(S().mutex);
  auto it = S().values.find(key);
  if (it == S().values.end() || !it->contains("s")) return def;
  return (*it)["s"].get<std::string>();
}

int Prefs::GetInt(const std::string& key, int def) {
  std::lock_guard lock(S().mutex);
  auto it = S().values.find(key);
  if (it == S().values.end() || !it->contains("i")) return def;
  return (*it)["i"].get<int>();
}

float Prefs::GetFloat(const std::string& key, float def) {
  std::lock_guard lock(S().mutex);
  auto it = S().values.find(key);
  if (it == S().values.end() || !it->contains("f")) return def;
  return (*it)["f"].get<float>();
}

void Prefs::SetString(const std::string& key, const std::string& value) {
  std::lock_guard lock(S().mutex);
  S().values[key] = ojson{{"s", value}};
  S().dirty = true;
}

void Prefs::SetInt(const std::string& key, int value) {
  std::lock_guard lock(S().mutex);
  S().values[key] = ojson{{"i", value}};
  S().dirty = true;
}

void Prefs::SetFloat(const std::string& key, float value) {
  std::lock_guard lock(S().mutex);
  S().values[key] = ojson{{"f", value}};
  S().dirty = true;
}

bool Prefs::dirty() {
  std::lock_guard lock(S().mutex);
  return S().dirty;
}

bool Prefs::Save() {
  Store& s = S();
  std::lock_guard lock(s.mutex);
  if (!s.dirty) return true;
  if (s.file.empty()) {
    s.dirty = false;
    return true;  // in memory only
  }
  std::string text = s.values.dump(1);
  gFailNext = s.crashBeforeRename;
  s.crashBeforeRename = false;
  if (!WriteFileAtomic(s.file, text)) return false;
  s.dirty = false;
  return true;
}

void Prefs::SimulateCrashBeforeRename() {
  std::lock_guard lock(S().mutex);
  S().crashBeforeRename = true;
}

}  // namespace engine

#include "engine/core/Runtime.h"

namespace engine {
namespace {
// Writes pending preference changes once per frame, and at quit and pause.
class PrefsSaver : public RuntimeExtension {
 public:
  void OnRender() override {
    if (Prefs::dirty()) Prefs::Save();
  }
  ~PrefsSaver() override {
    if (Prefs::dirty()) Prefs::Save();
  }
  int order() const override { return 1000; }
};
}  // namespace

void Prefs::SaveEachFrame() { Runtime::Get().Extension<PrefsSaver>(); }

}  // namespace engine
