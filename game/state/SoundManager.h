// The game's audio: the 24 game sounds as one-shots on a shared effect source (pooled
// copies for overlapping ones), three music channels (home, in-level, story) with pause,
// resume, stop and fades, the in-level track rotation, and the player's switches and
// volumes. Made from its template at start-up and kept across scene loads.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "framework/Singleton.h"

enum class AudioClipDefine {
  LevelPass = 0,
  LevelPassPrincess = 1,
  LevelFail = 2,
  PrinceDie = 3,
  PrinceWin = 4,
  SwordSlash = 5,
  SwordDrop = 6,
  CoinDrop = 7,
  MagmaCollision = 8,
  MagmaCollisionGround = 9,
  RockImpact = 10,
  PrincessHurt = 11,
  PrincessRescued = 12,
  MetalImpact = 13,
  DrawKey = 14,
  TrollDie = 15,
  TrollAtack = 16,
  BugDie = 17,
  BugBite = 18,
  ClapWin = 19,
  CoinApply = 20,
  Freeze = 21,
  Story = 22,
  Horn = 23,
};

class SoundManager : public Zeph::SingletonResourcesPrefabAlive<SoundManager> {
 public:
  using Action = std::function<void()>;
  enum class PlaySoundType { None = 0, Override = 1, Duplicate = 2 };

  static constexpr const char* SoundEffectVolumeKey = "SoundEffectVolume";
  static constexpr const char* BackgroundMusicVolumeKey = "BackgroundMusicVolume";
  static constexpr int EffectPoolSize = 30;
  static constexpr float DuplicateLifetime = 1.0f;  // a pooled copy goes back after this, whatever it plays

  // One clip per game sound (coinDrop2 to coinDrop4 are not played).
  engine::AudioClipRef story, levelPass, levelPassPrincess, levelFail, princeDie, princeWin, swordSlash, swordDrop,
      coinDrop1, coinDrop2, coinDrop3, coinDrop4, magmaCollision, magmaCollisionGround, rockImpact, princessHurt,
      princessRescued, metalImpact, drawKey, trollDie, trollAtack, bugDie, bugBite, clapWin, coinApply, freeze, horn;
  engine::Ref<engine::AudioSource> soundFail;  // what played the last fail sound; music stops it
  engine::Ref<engine::AudioSource> backgroundMusic;
  engine::Ref<engine::AudioSource> backgroundIngame;
  engine::Ref<engine::AudioSource> backgroundStory;
  engine::Ref<engine::AudioSource> soundEffect;
  engine::AudioClipRef clickEffect;
  std::vector<engine::AudioClipRef> clipIngame;  // the in-level tracks
  std::vector<engine::Ref<engine::AudioSource>> loopAudios;
  bool backgroundPausing = false;  // one flag for the three channels: a pause sets it, a play clears it
  int indexClip = 0;               // the in-level track chosen last
  engine::RoutineId ingameChangeClip;

  void OnAwake() override;

  // ---- sound effects
  // The game sound's clip, as Override except LevelPassPrincess and MagmaCollision, which
  // take the caller's type. Values outside the enumeration play nothing.
  void PlayAudioClip(AudioClipDefine nameClip, PlaySoundType playSoundType);
  // The source that plays, or none.
  engine::AudioSource* PlaySoundEffect(const engine::AudioClipRef& audio, PlaySoundType playSoundType);
  void PlayClickEffect();
  void PauseFail();
  engine::AudioSource* Loop(const engine::AudioClipRef& clip);
  void StopLoop(engine::AudioSource* source);

  // ---- home music
  void PlayBackgroundMusic(bool resume, bool fadein, float fadeDuration);
  void PauseBackgroundMusic(bool fadeout, float fadeDuration);
  void StopBackgroundMusic(bool fadeout, float fadeDuration);
  void FadeInBackgroundMusic(float duration, Action callback);
  void FadeOutBackgroundMusic(float duration, Action callback);

  // ---- in-level music
  void PlayBackgroundIngameMusic(bool fadein, float fadeDuration);
  void PauseBackgroundIngameMusic(bool fadeout, float fadeDuration);
  void StopBackgroundIngameMusic(bool fadeout, float fadeDuration);
  void ResumeBackgroundIngameMusic();
  void FadeInBackgroundInGameMusic(float duration, Action callback);
  void FadeOutBackgroundIngameMusic(float duration, Action callback);
  void PlayNewIngameMusic();

  // ---- story music
  void PlayBackgroundStoryMusic(bool resume, bool fadein, float fadeDuration);
  void PauseBackgroundStoryMusic(bool fadeout, float fadeDuration);
  void StopBackgroundStoryMusic(bool fadeout, float fadeDuration);
  void FadeInBackgroundStoryMusic(float duration, Action callback);
  void FadeOutBackgroundStoryMusic(float duration, Action callback);

  // ---- fades on game time; a new fade of a source replaces the one running on it
  void FadeInSound(engine::AudioSource* audio, float toVolume, float duration, Action callback);
  void FadeOutSound(engine::AudioSource* audio, float duration, Action callback);

  // ---- settings
  bool SoundEffectEnable() const;
  void set_SoundEffectEnable(bool value);
  bool BackgroundMusicEnable() const;
  void set_BackgroundMusicEnable(bool value);
  static float SoundEffectVolume();
  void set_SoundEffectVolume(float value);
  static float BackgroundVolume();
  void set_BackgroundVolume(float value);

 private:
  void PlayChannel(engine::AudioSource* source, bool resume, bool fadein, float fadeDuration);
  void PauseChannel(engine::AudioSource* source, bool fadeout, float fadeDuration);
  void StopChannel(engine::AudioSource* source, bool fadeout, float fadeDuration);
  void StartFade(engine::AudioSource* audio, float from, float to, float duration, Action callback);
  engine::Routine Fade(engine::Ref<engine::AudioSource> audio, float from, float to, float duration, Action callback);
  engine::Routine ChangeIngameClip(float length);
  void StopIngameRotation();

  std::map<int, engine::RoutineId> fades_;  // by source id
  bool ingameHeld_ = false;                 // the in-level track is paused (not stopped)
};
