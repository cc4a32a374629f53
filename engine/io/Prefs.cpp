/*
 * Keeps typed preference values in one process-wide store and saves them as a JSON file that is
 * replaced whole. Opening reads the file entry by entry into memory; the getters and setters then
 * work on memory alone, and changes mark the store dirty. Saving writes the text to a temporary
 * file, syncs it and renames it over the old one, so a reader finds either the old or the new
 * content. A runtime extension calls the save once per frame while changes are pending and spaces
 * out the attempts after failures.
 */
#include "engine/io/Prefs.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cfloat>
#include <cmath>
#include <optional>
#include <vector>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Clock.h"
#include "engine/core/JsonGuard.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

using ojson = nlohmann::ordered_json;

// An empty `file` means the store lives in memory only. `dirty` means `values` holds changes the
// file does not have yet.
struct Store {
  // Recursive, so a thread that already holds the lock can call another Prefs method without
  // blocking itself.
  std::recursive_mutex mutex;
  std::string dir;
  std::string file;
  ojson values = ojson::object();  // key → {"s": text} | {"i": n} | {"f": x}
  bool dirty = false;
  bool crashBeforeRename = false;
  int failures = 0;  // failed saves in a row
};

// The store is created on first use and never deleted, so a save that runs while the process is
// shutting down still finds it.
Store& S() {
  static Store* s = new Store();
  return *s;
}

// WriteAtomic reads and clears this just before the rename. Save sets it afresh from
// crashBeforeRename ahead of each write.
bool gFailNext = false;

// One stored entry: {"s": text} | {"i": int} | {"f": finite float}.
bool EntryValid(const ojson& v) {
  // Exactly one member is allowed, because its key is the type tag and a second one would leave
  // the type open.
  if (!v.is_object() || v.size() != 1) return false;
  auto it = v.begin();
  const ojson& x = it.value();
  if (it.key() == "s") return x.is_string();
  if (it.key() == "i") {
    // The unsigned case goes first: 18446744073709551615 converted to int64_t would turn into -1
    // and pass the range check below.
    if (x.is_number_unsigned()) return x.get<uint64_t>() <= static_cast<uint64_t>(INT32_MAX);
    return x.is_number_integer() && x.get<int64_t>() >= INT32_MIN && x.get<int64_t>() <= INT32_MAX;
  }
  // Whole numbers are accepted too, so {"f": 2} reads as 2. The FLT_MAX limit keeps the later
  // conversion to float in range.
  if (it.key() == "f") {
    if (!x.is_number()) return false;
    double d = x.get<double>();
    return std::isfinite(d) && std::fabs(d) <= static_cast<double>(FLT_MAX);
  }
  return false;
}

size_t SkipSpace(const std::string& t, size_t i) {
  while (i < t.size() && (t[i] == ' ' || t[i] == '\n' || t[i] == '\r' || t[i] == '\t')) ++i;
  return i;
}

// The end of the JSON string starting at `i` (one past its closing quote), or npos.
size_t SkipString(const std::string& t, size_t i) {
  // A backslash also skips the character after it, so an escaped quote does not end the string. A
  // text that stops inside the string gives npos.
  for (++i; i < t.size(); ++i) {
    if (t[i] == '\\') ++i;
    else if (t[i] == '"') return i + 1;
  }
  return std::string::npos;
}

// Reads the store's file entry by entry, so one damaged entry costs only itself.
// Nullopt when the text is not an object of "key": value members at all.
std::optional<ojson> ReadEntries(const std::string& t, std::vector<std::string>& dropped) {
  // Finds the bounds of each value by hand and parses each one separately. In
  // {"a":{"i":1},"b":oops} the first value ends at the comma and is kept, while "oops" runs to the
  // closing brace, fails to parse and puts "b" in `dropped`. Damage to the outer structure still
  // fails the whole read.
  ojson out = ojson::object();
  size_t i = SkipSpace(t, 0);
  if (i >= t.size() || t[i] != '{') return std::nullopt;
  i = SkipSpace(t, i + 1);
  if (i < t.size() && t[i] == '}') return SkipSpace(t, i + 1) == t.size() ? std::optional(out) : std::nullopt;
  while (true) {
    if (i >= t.size() || t[i] != '"') return std::nullopt;
    size_t keyEnd = SkipString(t, i);
    if (keyEnd == std::string::npos) return std::nullopt;
    std::string keyText = t.substr(i, keyEnd - i);
    i = SkipSpace(t, keyEnd);
    if (i >= t.size() || t[i] != ':') return std::nullopt;
    size_t valueStart = SkipSpace(t, i + 1);
    // The value runs to the first ',' or '}' outside strings and brackets.
    int depth = 0;
    for (i = valueStart; i < t.size(); ++i) {
      char c = t[i];
      if (c == '"') {
        i = SkipString(t, i);
        if (i == std::string::npos) return std::nullopt;
        // Steps back onto the closing quote, because the loop's own ++i moves past it.
        --i;
      } else if (c == '{' || c == '[') {
        ++depth;
      } else if (c == '}' || c == ']') {
        if (depth == 0) {
          if (c == ']') return std::nullopt;  // a bracket that closes nothing
          break;
        }
        // Bracket kinds are not matched here. A value such as {"i":1] still balances, then fails
        // its own parse and costs only that entry.
        --depth;
      } else if (c == ',' && depth == 0) {
        break;
      }
    }
    // The text ended inside a value, as in a file that was cut short, so the whole read fails.
    if (i >= t.size() || depth != 0) return std::nullopt;
    std::string valueText = t.substr(valueStart, i - valueStart);
    // Parsing the key decodes its escapes. With exceptions turned off, a bad key yields a
    // discarded value, which is not a string, so the entry is dropped under its raw text.
    ojson key = ojson::parse(keyText, nullptr, false);
    ojson value;
    // The depth check comes before the parse, so a deeply nested value never reaches the parser.
    bool ok = key.is_string() && !JsonTooDeep(valueText);
    if (ok) {
      value = ojson::parse(valueText, nullptr, false);
      ok = !value.is_discarded() && EntryValid(value);
    }
    // When a key appears twice, the later valid entry replaces the earlier one; a later invalid
    // entry leaves the earlier one in place.
    if (ok) out[key.get<std::string>()] = std::move(value);
    else dropped.push_back(key.is_string() ? key.get<std::string>() : keyText);
    if (t[i] == '}') break;
    // After a comma the loop expects another quoted key, so a trailing comma before the closing
    // brace fails the read.
    i = SkipSpace(t, i + 1);
  }
  if (SkipSpace(t, i + 1) != t.size()) return std::nullopt;
  return out;
}

}  // namespace

// Creates one level at a time, since mkdir does not make parents: "/a/b" makes "/a/" and then
// "/a/b/". A level that already exists is not an error, so repeated calls succeed.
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

// A variable that is set but empty counts as unset. The last fallback is relative to the working
// directory.
std::string DefaultDataDir() {
  if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return std::string(x) + "/pinworks";
  if (const char* h = std::getenv("HOME"); h && *h) return std::string(h) + "/.local/share/pinworks";
  return "./pinworks-data";
}

namespace {
// The atomic write; on failure `error` says why and nothing is logged.
bool WriteAtomic(const std::string& path, const std::string& content, std::string& error) {
  // The temporary file sits beside the target because a rename replaces a file in one step only
  // within the same file system.
  std::string tmp = path + ".tmp";
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) {
    error = "cannot write " + tmp + ": " + std::strerror(errno);
    return false;
  }
  const char* p = content.data();
  size_t left = content.size();
  while (left > 0) {
    // write may take fewer bytes than asked, so the loop goes on from where it stopped; a call
    // interrupted by a signal is simply repeated.
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      error = "cannot write " + tmp + ": " + std::strerror(errno);
      ::close(fd);
      ::unlink(tmp.c_str());
      return false;
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  // The data must be on disk before the rename, or a power cut could leave the new name pointing
  // at content that was never written.
  if (::fsync(fd) != 0) {
    error = "cannot sync " + tmp + ": " + std::strerror(errno);
    ::close(fd);
    ::unlink(tmp.c_str());
    return false;
  }
  ::close(fd);
  if (gFailNext) {
    gFailNext = false;
    error = "simulated crash before the rename";
    return false;  // the process "died" here: the old file stays as it was
  }
  if (::rename(tmp.c_str(), path.c_str()) != 0) {
    error = "cannot replace " + path + ": " + std::strerror(errno);
    ::unlink(tmp.c_str());
    return false;
  }
  // Make the rename itself durable.
  std::string dir = path.substr(0, path.find_last_of('/'));
  // Syncing the folder is best effort: the new file is already in place, so a failure here does
  // not turn the save into an error.
  int dfd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  return true;
}
}  // namespace

bool WriteFileAtomic(const std::string& path, const std::string& content) {
  std::string error;
  if (WriteAtomic(path, content, error)) return true;
  Log::Error("Cannot save: " + error);
  return false;
}

// Resets the whole store before reading, so changes not yet saved from an earlier Open are
// dropped. Any failure below leaves a usable, empty store.
void Prefs::Open(const std::string& dataDir) {
  Store& s = S();
  std::lock_guard lock(s.mutex);
  s.dir = dataDir;
  s.values = ojson::object();
  s.dirty = false;
  s.failures = 0;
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
  std::vector<std::string> dropped;
  auto read = ReadEntries(ss.str(), dropped);
  if (!read) {
    // Moving the file aside keeps its content out of the way of the next save, which writes to the
    // original name. The store is not marked dirty, so nothing is written until a value changes.
    std::string aside = s.file + ".corrupt-" + std::to_string(Clock().UnixSeconds());
    if (::rename(s.file.c_str(), aside.c_str()) == 0)
      Log::Error("The preference file was unreadable; it was kept as " + aside + " and the game starts afresh");
    else
      Log::Error("The preference file was unreadable and could not be moved aside; the game starts afresh");
    return;
  }
  s.values = std::move(*read);
  if (!dropped.empty()) {
    // Keep the file as it was for a look later; the entries that read stay in play.
    std::string aside = s.file + ".corrupt-" + std::to_string(Clock().UnixSeconds());
    std::string list;
    for (const std::string& k : dropped) list += (list.empty() ? "" : ", ") + ClipForLog(k, 40);
    // This is a copy, not a move: the original stays in place until the next save replaces it with
    // the entries that could be read.
    bool copied = WriteFileAtomic(aside, ss.str());
    Log::Error("The preference file had " + std::to_string(dropped.size()) + " unreadable entr" +
               (dropped.size() == 1 ? "y" : "ies") + " (" + ClipForLog(list, 200) + "), set aside" +
               (copied ? "; the file was copied to " + aside : "") + "; every other entry was kept");
    s.dirty = true;  // the next save writes the store without them
  }
}

void Prefs::OpenInMemory() {
  Store& s = S();
  std::lock_guard lock(s.mutex);
  s.dir.clear();
  s.file.clear();
  s.values = ojson::object();
  s.dirty = false;
  s.failures = 0;
}

const std::string& Prefs::filePath() { return S().file; }

bool Prefs::HasKey(const std::string& key) {
  std::lock_guard lock(S().mutex);
  return S().values.contains(key);
}

void Prefs::DeleteKey(const std::string& key) {
  std::lock_guard lock(S().mutex);
  // Only a real removal marks the store dirty, so deleting an unknown key causes no write.
  if (S().values.erase(key) > 0) S().dirty = true;
}

void Prefs::DeleteAll() {
  std::lock_guard lock(S().mutex);
  S().values = ojson::object();
  S().dirty = true;
}

// Returns the default both when the key is absent and when it holds another type. The getters do
// not convert: GetFloat on a key written by SetInt gives the default.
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
  // Replaces the whole entry, so a key has one type at a time: SetInt after SetString leaves only
  // the "i" member.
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

// Holds the lock during the disk write, so no setter can slip a change in between the dump and the
// clearing of `dirty`. On failure `dirty` stays set, and the next call tries again.
bool Prefs::Save() {
  Store& s = S();
  std::lock_guard lock(s.mutex);
  if (!s.dirty) return true;
  if (s.file.empty()) {
    s.dirty = false;
    return true;  // in memory only
  }
  // The replace handler swaps invalid UTF-8 for a replacement character; by default dump would
  // throw on it.
  std::string text = s.values.dump(1, ' ', false, ojson::error_handler_t::replace);
  // Moves the test request into the write and clears it, so it affects one save only.
  gFailNext = s.crashBeforeRename;
  s.crashBeforeRename = false;
  std::string error;
  if (!WriteAtomic(s.file, text, error)) {
    // One line per streak of failures, not one per attempt.
    if (s.failures++ == 0) {
      Log::Error("Cannot save the preferences: " + error + "; retrying");
    }
    return false;
  }
  if (s.failures > 0) Log::Info("The preferences are saved again after " + std::to_string(s.failures) + " failed attempts");
  s.failures = 0;
  s.dirty = false;
  return true;
}

int Prefs::failedSaves() {
  std::lock_guard lock(S().mutex);
  return S().failures;
}

void Prefs::SimulateCrashBeforeRename() {
  std::lock_guard lock(S().mutex);
  S().crashBeforeRename = true;
}

}  // namespace engine

#include <algorithm>

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

namespace engine {
namespace {
// Writes pending preference changes once per frame, and at quit and pause.
// After a failed save the next attempts wait 1, 2, 4 ... up to 30 s of real time.
class PrefsSaver : public RuntimeExtension {
 public:
  void OnRender() override {
    if (!Prefs::dirty()) return;
    double now = Time::realtimeSinceStartup();
    // The wait counts only while failures are on record, so a success or a fresh Open lifts it at
    // once.
    if (Prefs::failedSaves() > 0 && now < retryAt_) return;
    if (Prefs::Save()) return;
    // The wait doubles with each failure in a row: the first gives 1 s, the third 4 s, the fifth
    // 16 s, and from the sixth on 32 s is cut to 30. Limiting the exponent to 5 keeps the power
    // small however long the streak lasts.
    double wait = std::min(30.0, std::ldexp(1.0, std::min(Prefs::failedSaves() - 1, 5)));
    retryAt_ = now + wait;
  }
  ~PrefsSaver() override {
    // The last attempt ignores the waiting time, since no later frame will retry.
    if (Prefs::dirty()) Prefs::Save();
  }
  int order() const override { return 1000; }

 private:
  double retryAt_ = 0;
};
}  // namespace

void Prefs::SaveEachFrame() { Runtime::Get().Extension<PrefsSaver>(); }

}  // namespace engine
