/*
 * Connects the sound, music and vibration switches to their stored settings. Enabling the popup
 * reads the current values and draws them; each press flips one value, stores it and redraws its
 * pair of on and off objects. Sound and music go through SoundManager, vibration through
 * SaverData. Closing by the button goes through the overridden Hide, which announces the closing
 * before the base popup hides.
 */
#include "game/screens/SettingPopup.h"

#include "engine/core/Registry.h"
#include "engine/services/Device.h"
#include "framework/EventKey.h"
#include "framework/Logs.h"
#include "game/state/SaverData.h"
#include "game/state/SoundManager.h"
#include "game/state/Tracking.h"

namespace {
engine::ComponentType<SettingPopup> kSettingPopup("SettingPopup", [](auto& f) {
  f.template Base<Popup>();
  f("soundButton", &SettingPopup::soundButton);
  f("musicButton", &SettingPopup::musicButton);
  f("vibrateButton", &SettingPopup::vibrateButton);
  f("closeButton", &SettingPopup::closeButton);
  f("soundOn", &SettingPopup::soundOn);
  f("soundOff", &SettingPopup::soundOff);
  f("musicOn", &SettingPopup::musicOn);
  f("musicOff", &SettingPopup::musicOff);
  f("vibrateOn", &SettingPopup::vibrateOn);
  f("vibrateOff", &SettingPopup::vibrateOff);
  f("versionText", &SettingPopup::versionText);
});

// Shows exactly one of the two objects when both are set; either may be null and is then skipped.
void Switch(engine::SceneObject* on, engine::SceneObject* off, bool turnOn) {
  if (on) on->SetActive(turnOn);
  if (off) off->SetActive(!turnOn);
}
}  // namespace

void SettingPopup::Awake() {
  if (RippleButton* b = soundButton.get()) b->onClick.AddListener(this, &SettingPopup::OnClickSound);
  if (RippleButton* b = musicButton.get()) b->onClick.AddListener(this, &SettingPopup::OnClickMusic);
  if (RippleButton* b = vibrateButton.get()) b->onClick.AddListener(this, &SettingPopup::OnClickVibrate);
  if (RippleButton* b = closeButton.get()) b->onClick.AddListener(this, &SettingPopup::OnClose);
}

void SettingPopup::OnDestroy() {
  if (RippleButton* b = soundButton.get()) b->onClick.RemoveListener(this, &SettingPopup::OnClickSound);
  if (RippleButton* b = musicButton.get()) b->onClick.RemoveListener(this, &SettingPopup::OnClickMusic);
  if (RippleButton* b = vibrateButton.get()) b->onClick.RemoveListener(this, &SettingPopup::OnClickVibrate);
  if (RippleButton* b = closeButton.get()) b->onClick.RemoveListener(this, &SettingPopup::OnClose);
}

void SettingPopup::OnEnable() {
  // Read again on every enable, so the switches also show values that changed while the popup was
  // disabled.
  SoundManager* sound = SoundManager::Instance();
  UpdateUISound(sound->SoundEffectEnable());
  UpdateUIMusic(sound->BackgroundMusicEnable());
  // The true marks a first drawing, so opening the popup with vibration on does not shake the
  // device.
  UpdateUIVibrate(SaverData::Vibrate(), true);
  if (engine::Text* t = versionText.get()) t->text = VersionPrefix + engine::Device::version();
}

void SettingPopup::OnClickSound() {
  SoundManager* sound = SoundManager::Instance();
  // Taken from the manager and not from the icons, so the stored value stays the one source. The
  // same result is stored and drawn.
  bool v = !sound->SoundEffectEnable();
  Logs::Log(v ? "True" : "False");
  sound->set_SoundEffectEnable(v);
  UpdateUISound(v);
}

void SettingPopup::OnClickMusic() {
  SoundManager* sound = SoundManager::Instance();
  // Works as OnClickSound does, on the background music setting, and leaves the sound effects
  // alone.
  bool v = !sound->BackgroundMusicEnable();
  sound->set_BackgroundMusicEnable(v);
  UpdateUIMusic(v);
}

void SettingPopup::OnClickVibrate() {
  bool v = !SaverData::Vibrate();
  SaverData::set_Vibrate(v);
  // The false marks a change made by the player, which lets the device answer with a vibration.
  UpdateUIVibrate(v, false);
}

void SettingPopup::OnClose() {
  Hide({});
  Tracking::Instance()->ButtonPressed(ScreenID::setting_screen, ButtonID::back_btn);
}

void SettingPopup::UpdateUISound(bool turnOn) { Switch(soundOn.get(), soundOff.get(), turnOn); }
void SettingPopup::UpdateUIMusic(bool turnOn) { Switch(musicOn.get(), musicOff.get(), turnOn); }

void SettingPopup::UpdateUIVibrate(bool turnOn, bool init) {
  Switch(vibrateOn.get(), vibrateOff.get(), turnOn);
  // Gives the player a sample of the setting just turned on; turning it off stays silent.
  if (turnOn && !init) engine::Device::Vibrate();
}

// Overridden so that any close that goes through Hide sends TurnOff, not just the close button.
void SettingPopup::Hide(const std::any& data) {
  // Sent before the base call, so listeners run before the popup's own hiding starts.
  Zeph::EventDispatcher::Instance()->Dispatch(EventKey::TurnOff{});
  Popup::Hide(data);
}
