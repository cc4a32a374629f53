// Decides before each level whether the house story, the world map's zone story or the
// level's own cut-scene plays first, and starts the opening cut-scene on the first run;
// the story panel lies over a running cut-scene with its skip button.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "framework/EventKey.h"
#include "framework/Singleton.h"
#include "framework/Subscriptions.h"
#include "framework/ui/Panel.h"
#include "framework/ui/RippleButton.h"
#include "game/screens/story/StoryScenes.h"
#include "game/state/Catalogues.h"

class StoryManager : public Zeph::SingletonFreeAlive<StoryManager> {
 public:
  static constexpr const char* StoryPath = "Story/StoryNew";
  static constexpr const char* OpeningStory = "Story/StoryNew1";
  static constexpr const char* StoriesDataPath = "HardData/StoriesData";
  static constexpr int ZoneSize = 50;

  engine::Ref<StoryDataNew> story;
  std::shared_ptr<StoryHardData> storyHardData;

  void OnAwake() override;
  void Start() override;
  void OnDestroy() override;

  bool CheckAndLoadStory(int level, bool playNormal);
  bool CheckStoryHouse(bool playNormal);
  bool CheckStoryWorldMap(bool playNormal);
  void ShowPanelStory(bool playNormal);
  void SkipStory();

 private:
  // Instantiates cut-scene n and starts it; false (logged) when its template is missing.
  bool StartStory(int n, bool playNormal);
};

class StoryPanel : public Panel {
 public:
  static constexpr float SkipDelay = 1.5f;

  engine::Ref<RippleButton> skipButton;
  bool isSkip = false;

  // 1.5 s later shows the skip button, bound to the free skip or to the ad-backed one.
  void InitData(bool isSkipAd);
  void SkipStory();
  void SkipStoryByAd();
  void HidePanel(const EventKey::EndStory& e);

  void Start() override;
  void OnEnable() override;

 private:
  Zeph::Subscriptions subs_;
  engine::Tween showSkip_;
};
