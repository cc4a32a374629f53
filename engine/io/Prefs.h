// The key-value preference store: strings, ints and floats in one JSON file
// under the data folder, written whole to a temporary file, synced and renamed.
#pragma once

#include <cstdint>
#include <string>

namespace engine {

class Prefs {
 public:
  // Where the store lives; loads it. A file that is not a store at all is moved aside and the
  // store starts empty; entries that do not read are dropped (the file is copied aside once).
  static void Open(const std::string& dataDir);
  // The store with nothing on disk (tests).
  static void OpenInMemory();
  static const std::string& filePath();

  static bool HasKey(const std::string& key);
  static void DeleteKey(const std::string& key);
  static void DeleteAll();

  static std::string GetString(const std::string& key, const std::string& def = "");
  static int GetInt(const std::string& key, int def = 0);
  static float GetFloat(const std::string& key, float def = 0);
  static void SetString(const std::string& key, const std::string& value);
  static void SetInt(const std::string& key, int value);
  static void SetFloat(const std::string& key, float value);

  // Writes the store if it changed. Returns false (with a log line) when the write failed;
  // the previous file is then untouched.
  // Failures in a row are logged once, with the reason.
  static bool Save();
  // Saves that failed in a row (0 once one succeeds); the game tells the player.
  static int failedSaves();
  static bool dirty();
  // Saves pending changes at the end of every frame of the running runtime (and when it ends);
  // after a failure the next attempts back off up to 30 s.
  static void SaveEachFrame();

  // Test hook: the next Save stops after writing the temporary file, as if the process died.
  static void SimulateCrashBeforeRename();
};

// The default data folder: $XDG_DATA_HOME/pinworks or ~/.local/share/pinworks.
std::string DefaultDataDir();
// Creates the folder and its parents; false when it cannot.
bool EnsureDir(const std::string& dir);
// Writes a whole file atomically (temporary file, fsync, rename).
bool WriteFileAtomic(const std::string& path, const std::string& content);

}  // namespace engine
