// The settings popup: sound effects, music and vibration switched on and off (kept in
// the settings record) and the game's version.
#pragma once

#include <any>

#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Graphic.h"
#include "framework/ui/Panel.h"
#include "framework/ui/RippleButton.h"

class SettingPopup : public Popup {
 public:
  static constexpr const char* VersionPrefix = "version ";

  engine::Ref<RippleButton> soundButton;
  engine::Ref<RippleButton> musicButton;
  engine::Ref<RippleButton> vibrateButton;
  engine::Ref<RippleButton> closeButton;
  engine::Ref<engine::SceneObject> soundOn, soundOff;
  engine::Ref<engine::SceneObject> musicOn, musicOff;
  engine::Ref<engine::SceneObject> vibrateOn, vibrateOff;
  engine::Ref<engine::Text> versionText;

  void OnClickSound();
  void OnClickMusic();
  void OnClickVibrate();
  void OnClose();
  void UpdateUISound(bool turnOn);
  void UpdateUIMusic(bool turnOn);
  // Switching on (not at init) vibrates once.
  void UpdateUIVibrate(bool turnOn, bool init);
  void Hide(const std::any& data) override;

  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;
};
