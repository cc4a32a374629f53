// The install-attribution client, played locally: initialised with a developer key
// and an application id, started, then fed events with text values, each appended as
// a JSON line to attribution.jsonl in the data folder.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/services/Services.h"

namespace engine {

struct AttributionEvent {
  std::string name;
  std::optional<TextParams> values;  // absent when the event had no map at all
  bool started = false;              // whether the client had been started
};

struct AttributionSettings {
  bool failInit = false;  // InitSDK leaves the client uninitialised
};

class AttributionClient : public RuntimeExtension {
 public:
  static AttributionClient& Get();
  AttributionSettings settings;

  void SetIsDebug(bool debug) { debug_ = debug; }
  bool isDebug() const { return debug_; }
  // An empty developer key or the failInit switch leaves the client uninitialised.
  void InitSDK(const std::string& devKey, const std::string& appId);
  // Starting an uninitialised client does nothing but log.
  void StartSDK();
  std::string GetSdkVersion() const { return "local-1.0"; }
  bool initialized() const { return initialized_; }
  bool started() const { return started_; }
  const std::string& devKey() const { return devKey_; }
  const std::string& appId() const { return appId_; }

  // Recorded also before the start (marked so), as the client takes whatever it is handed.
  void SendEvent(const std::string& name, const std::optional<TextParams>& values);

  const std::vector<AttributionEvent>& events() const { return events_; }

 private:
  bool debug_ = false;
  bool initialized_ = false;
  bool started_ = false;
  bool warnedNotStarted_ = false;
  std::string devKey_, appId_;
  std::vector<AttributionEvent> events_;
};

}  // namespace engine
