// Every engine log line written while it lives, for tests that check what was reported.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace testsupport {

class LogCapture {
 public:
  struct Line {
    engine::LogType type;
    std::string text;
  };
  LogCapture() {
    token_ = engine::Log::AddListener([this](engine::LogType t, const std::string& m, const std::string&) {
      std::lock_guard lock(mutex_);
      lines_.push_back({t, m});
    });
  }
  ~LogCapture() { engine::Log::RemoveListener(token_); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<Line> lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
  }
  size_t size() const { return lines().size(); }
  bool empty() const { return size() == 0; }
  // Lines equal to `text`.
  int Count(const std::string& text) const {
    int n = 0;
    for (auto& l : lines())
      if (l.text == text) ++n;
    return n;
  }
  bool Has(const std::string& text) const { return Count(text) > 0; }
  // Lines holding `part`.
  int CountContaining(const std::string& part) const {
    int n = 0;
    for (auto& l : lines())
      if (l.text.find(part) != std::string::npos) ++n;
    return n;
  }
  bool Contains(const std::string& part) const { return CountContaining(part) > 0; }
  // Warnings and errors, one per line, for failure messages.
  std::string Problems() const {
    std::string out;
    for (auto& l : lines())
      if (l.type != engine::LogType::Log) out += l.text + "\n";
    return out;
  }
  void Clear() {
    std::lock_guard lock(mutex_);
    lines_.clear();
  }

 private:
  mutable std::mutex mutex_;
  std::vector<Line> lines_;
  int token_ = 0;
};

}  // namespace testsupport
