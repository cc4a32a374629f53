// The social-network client, played locally: initialisation with a completion
// callback, app activations and app events with text parameters, each appended as a
// JSON line to social.jsonl in the data folder.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/services/Services.h"

namespace engine {

struct SocialAppEvent {
  std::string name;
  std::optional<float> valueToSum;
  TextParams parameters;
};

struct SocialNetworkSettings {
  bool failInit = false;  // the init callback still runs, but the client stays uninitialised
  float initSeconds = 0.1f;
  bool callbackFromOtherThread = false;
};

class SocialNetworkClient : public RuntimeExtension {
 public:
  static SocialNetworkClient& Get();
  SocialNetworkSettings settings;

  bool IsInitialized() const { return initialized_; }
  // Answers on a later frame; a second Init while one runs only adds its callback.
  void Init(std::function<void()> onInitComplete = {});
  // Both count only once initialised (the client refuses before, with a log line).
  void ActivateApp();
  void LogAppEvent(const std::string& name, std::optional<float> valueToSum = std::nullopt,
                   const TextParams& parameters = {});

  int activations() const { return activations_; }
  const std::vector<SocialAppEvent>& events() const { return events_; }

  void OnPostUpdate() override { timers_.Run(); }

 private:
  bool initialized_ = false;
  bool initializing_ = false;
  bool warnedEvent_ = false;
  int activations_ = 0;
  std::vector<std::function<void()>> waiting_;
  std::vector<SocialAppEvent> events_;
  ServiceTimers timers_;
};

}  // namespace engine
