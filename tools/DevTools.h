// Developer tools: the cheat panel, the safe-area simulator, the story previewer, the
// notification and advertisement tests, the screenshot key, and the panel that carries
// them. They exist only when the game is started with them (F1 on the desktop, --dev),
// and they change the player's records only through the save model's own operations.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Input.h"
#include "engine/core/Object.h"
#include "engine/ui/ScrollRect.h"
#include "framework/ui/Panel.h"
#include "framework/ui/RippleButton.h"
#include "framework/ui/SafeArea.h"
#include "game/screens/story/StoryScenes.h"
#include "game/state/Catalogues.h"

class HackMode : public engine::Component {
 public:
  static constexpr int CoinStep = 1000;

  engine::Ref<engine::InputField> input;
  engine::Ref<RippleButton> buttonAddCoin, buttonLoadLevel, buttonReverseLevel, buttonReloadLevel, buttonNextLevel,
      buttonFullHeart;

  void Start() override;
  void AddCoin();
  void LoadLevel();
  void ReverseLevel();
  void ReloadLevel();
  void NextLevel();
  void FullHeart();
};

class TestSafeArea : public engine::Component {
 public:
  engine::Key KeySafeArea = engine::Key::A;
  std::vector<SafeArea::SimDevice> Sims;
  int SimIdx = 0;

  void Awake() override;
  void Update() override;
  void SwitchSim();
};

class ToolStoryCreate : public engine::Component {
 public:
  static constexpr const char* StoryPath = "Story/Story";

  engine::Ref<engine::InputField> input;
  engine::Ref<RippleButton> buttonLoad, buttonNext, buttonPrevious;
  std::shared_ptr<StoryHardData> storyHardData;
  int currentStory = 0;
  engine::Ref<StoryData> curStory;

  void Awake() override;
  void Start() override;
  void Load();
  void Next();
  void Previous();

 private:
  void ShowStory(int position);
};

class NotificationTest : public engine::Component {
 public:
  std::string title = "Title this ";
  std::string content = "Content that ";
  std::string smallIcon = "smallicon";
  std::string largeIcon = "largeicon";
  float time = 5;  // seconds
  int countNormal = 0;
  int identifier = -1;              // unused
  std::string channel = "channel_id";  // unused
  int countRepeat = 0;              // unused
  engine::Ref<RippleButton> buttonAddNoti;

  void Start() override;
  void AddNewNoti();
};

class AdsTest : public engine::Component {
 public:
  engine::Ref<RippleButton> buttonInterstitial, buttonRewardVideo;

  void Start() override;
  void ShowInterstital();
  void ShowRewardVideo();
  void ShowBannerBottom() {}
  void ShowBannerTop() {}
};

// The screenshot key: Space saves the screen, twice as large, as "shot_" + game time + ".png"
// in the data folder.
class screenshot : public engine::Component {
 public:
  static constexpr int SuperSize = 2;

  bool TakeAShot = false;
  std::string folder;  // empty: the data folder

  void Update() override;
  // The file written, or "" when it could not be.
  std::string Capture();
  std::string Folder() const;
};

// The panel that carries the tools' buttons; it also opens the world map browser, the
// water-wheel demo and the example panels.
class DevToolsPanel : public Panel {
 public:
  static constexpr const char* WaterWheelPath = "Prefabs/Tools/WaterWheel";
  static constexpr int ExampleCanvasOrder = 50;

  engine::Ref<RippleButton> buttonClose, buttonWorldMap, buttonWaterWheel, buttonExamplePanel, buttonSafeArea;
  engine::Ref<engine::Text> status;  // coins, hearts and the unlocked level
  engine::Ref<engine::SceneObject> waterWheel;

  void Start() override;
  void Update() override;
  void OnClose();
  void OpenWorldMap();
  void ToggleWaterWheel();
  void ShowExamplePanel();
  // The safe-area key's step, for a finger: the tools' own simulator takes it.
  void SwitchSafeArea();

 private:
  int examples_ = 0;
};

// Carries the tools for the run: F1 opens and closes the tools panel; the screenshot and
// safe-area keys act once the tools have been opened.
class DevTools : public engine::Component {
 public:
  static constexpr engine::Key ToggleKey = engine::Key::F1;
  static constexpr const char* HomeContentKey = "DevTools";

  bool openAtStart = false;

  void Start() override;
  void Update() override;
  void Toggle();

  // Puts the tools in every home scene from now on; `openAtStart` shows them at once.
  static void Install(bool openAtStart);
  static void Uninstall();
};
