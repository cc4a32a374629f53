/*
 * Plays one-shot effects through a shared source and music through three channels: background,
 * story and in-level. Requests check the stored switches and volumes, then act on the channel's
 * source, often through a fade; each source has at most one tracked fade, so a new one replaces
 * the old. The in-level channel also rotates its clips: PlayNewIngameMusic starts a track and a
 * routine that waits for its end and calls it again. All channels share backgroundPausing, while
 * ingameHeld_ tells that routine a paused track from a finished one.
 */
#include "game/state/SoundManager.h"

#include <algorithm>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/tween/Tween.h"
#include "framework/PoolManager.h"
#include "framework/SecurePlayerPrefs.h"
#include "framework/Yielder.h"
#include "game/state/SaverData.h"

using engine::AudioClipRef;
using engine::AudioSource;
using Zeph::Common::Data::SecurePlayerPrefs;

namespace {
// The keys are plain strings, so renaming a member leaves its key here unchanged.
engine::ComponentType<SoundManager> kSoundManager("SoundManager", [](auto& f) {
  f("story", &SoundManager::story);
  f("levelPass", &SoundManager::levelPass);
  f("levelPassPrincess", &SoundManager::levelPassPrincess);
  f("levelFail", &SoundManager::levelFail);
  f("princeDie", &SoundManager::princeDie);
  f("princeWin", &SoundManager::princeWin);
  f("swordSlash", &SoundManager::swordSlash);
  f("swordDrop", &SoundManager::swordDrop);
  f("coinDrop1", &SoundManager::coinDrop1);
  f("coinDrop2", &SoundManager::coinDrop2);
  f("coinDrop3", &SoundManager::coinDrop3);
  f("coinDrop4", &SoundManager::coinDrop4);
  f("magmaCollision", &SoundManager::magmaCollision);
  f("magmaCollisionGround", &SoundManager::magmaCollisionGround);
  f("rockImpact", &SoundManager::rockImpact);
  f("princessHurt", &SoundManager::princessHurt);
  f("princessRescued", &SoundManager::princessRescued);
  f("metalImpact", &SoundManager::metalImpact);
  f("drawKey", &SoundManager::drawKey);
  f("trollDie", &SoundManager::trollDie);
  f("trollAtack", &SoundManager::trollAtack);
  f("bugDie", &SoundManager::bugDie);
  f("bugBite", &SoundManager::bugBite);
  f("clapWin", &SoundManager::clapWin);
  f("coinApply", &SoundManager::coinApply);
  f("freeze", &SoundManager::freeze);
  f("horn", &SoundManager::horn);
  f("backgroundMusic", &SoundManager::backgroundMusic);
  f("backgroundIngame", &SoundManager::backgroundIngame);
  f("backgroundStory", &SoundManager::backgroundStory);
  f("soundEffect", &SoundManager::soundEffect);
  f("clickEffect", &SoundManager::clickEffect);
  f("clipIngame", &SoundManager::clipIngame);
});
}  // namespace

// The pool is registered under the effect source's own object, the same template PlaySoundEffect
// spawns duplicates from, so it has to exist before the first overlapping effect.
void SoundManager::OnAwake() {
  if (AudioSource* fx = soundEffect.get())
    Zeph::PoolManager::Instance()->RegisterPool(Zeph::PoolTemplate(&fx->gameObject()), EffectPoolSize);
}

// ---------------------------------------------------------------- sound effects

void SoundManager::PlayAudioClip(AudioClipDefine nameClip, PlaySoundType playSoundType) {
  // The caller's play type counts for LevelPassPrincess and MagmaCollision alone; the other clips
  // always override the effect that is playing.
  const PlaySoundType over = PlaySoundType::Override;
  switch (nameClip) {
    case AudioClipDefine::LevelPass: PlaySoundEffect(levelPass, over); return;
    case AudioClipDefine::LevelPassPrincess: PlaySoundEffect(levelPassPrincess, playSoundType); return;
    // The source is remembered so that PauseFail can cut the sound short when music starts. With
    // effects off this stores null, and PauseFail then does nothing.
    case AudioClipDefine::LevelFail: soundFail = PlaySoundEffect(levelFail, over); return;
    case AudioClipDefine::PrinceDie: PlaySoundEffect(princeDie, over); return;
    case AudioClipDefine::PrinceWin: PlaySoundEffect(princeWin, over); return;
    case AudioClipDefine::SwordSlash: PlaySoundEffect(swordSlash, over); return;
    case AudioClipDefine::SwordDrop: PlaySoundEffect(swordDrop, over); return;
    case AudioClipDefine::CoinDrop: PlaySoundEffect(coinDrop1, over); return;
    case AudioClipDefine::MagmaCollision: PlaySoundEffect(magmaCollision, playSoundType); return;
    case AudioClipDefine::MagmaCollisionGround: PlaySoundEffect(magmaCollisionGround, over); return;
    case AudioClipDefine::RockImpact: PlaySoundEffect(rockImpact, over); return;
    case AudioClipDefine::PrincessHurt: PlaySoundEffect(princessHurt, over); return;
    case AudioClipDefine::PrincessRescued: PlaySoundEffect(princessRescued, over); return;
    case AudioClipDefine::MetalImpact: PlaySoundEffect(metalImpact, over); return;
    case AudioClipDefine::DrawKey: PlaySoundEffect(drawKey, over); return;
    case AudioClipDefine::TrollDie: PlaySoundEffect(trollDie, over); return;
    case AudioClipDefine::TrollAtack: PlaySoundEffect(trollAtack, over); return;
    case AudioClipDefine::BugDie: PlaySoundEffect(bugDie, over); return;
    case AudioClipDefine::BugBite: PlaySoundEffect(bugBite, over); return;
    case AudioClipDefine::ClapWin: PlaySoundEffect(clapWin, over); return;
    case AudioClipDefine::CoinApply: PlaySoundEffect(coinApply, over); return;
    case AudioClipDefine::Freeze: PlaySoundEffect(freeze, over); return;
    case AudioClipDefine::Story: PlaySoundEffect(story, over); return;
    case AudioClipDefine::Horn: PlaySoundEffect(horn, over); return;
  }
}

// The play type matters only while the shared source is busy: Duplicate plays on a pooled copy,
// Override stops the current sound first, and any other type starts the one-shot without stopping
// it. The result is the source used, or null when nothing was played.
AudioSource* SoundManager::PlaySoundEffect(const AudioClipRef& audio, PlaySoundType playSoundType) {
  AudioSource* fx = soundEffect.get();
  if (!fx || !SoundEffectEnable() || !audio) return nullptr;
  // The player's volume goes in as the one-shot scale only; the sources keep their own
  // level, so the two never multiply into a quieter sound than asked for.
  const float volume = SoundEffectVolume();
  if (fx->isPlaying()) {
    if (playSoundType == PlaySoundType::Duplicate) {
      engine::SceneObject* copy = Zeph::PoolManager::Instance()->Spawn(
          Zeph::PoolTemplate(&fx->gameObject()), &transform(), fx->transform().position(), {1, 1, 1},
          engine::Quat::identity(), true);
      AudioSource* source = copy ? copy->GetComponent<AudioSource>() : nullptr;
      if (!source) return nullptr;
      source->PlayOneShot(audio, volume);
      // The copy may be destroyed before the delay ends, so the callback holds a Ref and checks it
      // instead of keeping the raw pointer.
      engine::Ref<engine::SceneObject> back(copy);
      // The copy goes back to the pool after a fixed time that does not depend on the clip's
      // length, so a longer clip needs a larger DuplicateLifetime.
      engine::Tween::DelayedCall(DuplicateLifetime, [back] {
        if (engine::SceneObject* o = back.get(); o && Zeph::PoolManager::Initialized())
          Zeph::PoolManager::Instance()->Recycle(o);
      }, true);
      return source;
    }
    if (playSoundType == PlaySoundType::Override) fx->Stop();
  }
  fx->PlayOneShot(audio, volume);
  return fx;
}

void SoundManager::PlayClickEffect() { PlaySoundEffect(clickEffect, PlaySoundType::Override); }

void SoundManager::PauseFail() {
  // soundFail refers to the shared effect source, so this stops whatever that source is playing at
  // the moment.
  if (AudioSource* s = soundFail.get()) s->Stop();
}

// Each call clones the background music object, so the loop takes over that object's other source
// settings. The clone lives until StopLoop gets the returned source.
AudioSource* SoundManager::Loop(const AudioClipRef& clip) {
  AudioSource* music = backgroundMusic.get();
  if (!music) return nullptr;
  engine::SceneObject* copy = engine::Instantiate(&music->gameObject(), &transform());
  AudioSource* source = copy ? copy->GetComponent<AudioSource>() : nullptr;
  if (!source) return nullptr;
  source->set_volume(BackgroundVolume());
  source->set_clip(clip);
  source->Play();
  loopAudios.emplace_back(source);
  return source;
}

// Destroys the source's whole game object, so pass only what Loop returned, never a channel's own
// source.
void SoundManager::StopLoop(AudioSource* source) {
  if (!source) return;
  source->Stop();
  // Entries whose source has already been destroyed are dropped in the same pass.
  std::erase_if(loopAudios, [source](const engine::Ref<AudioSource>& s) { return !s || s.get() == source; });
  engine::Destroy(&source->gameObject());
}

// ---------------------------------------------------------------- channels

void SoundManager::PlayChannel(AudioSource* source, bool resume, bool fadein, float fadeDuration) {
  // A source that is already playing is left alone, without a restart or a new fade.
  if (!source || !BackgroundMusicEnable() || source->isPlaying()) return;
  PauseFail();
  backgroundPausing = false;
  if (resume) source->UnPause();
  else source->Play();
  // A completed fade-out leaves the source at volume 0, so the level has to be set again even when
  // no fade-in is wanted.
  if (fadein) FadeInSound(source, BackgroundVolume(), fadeDuration, nullptr);
  else source->set_volume(BackgroundVolume());
}

void SoundManager::PauseChannel(AudioSource* source, bool fadeout, float fadeDuration) {
  if (!source || !source->isPlaying()) return;
  // Set as soon as the pause is requested, not when the fade ends. PlayBackgroundIngameMusic reads
  // it to choose between resuming and starting a new track.
  backgroundPausing = true;
  if (fadeout) {
    // The fade runs over many frames, so its callback holds a Ref and checks that the source still
    // exists.
    engine::Ref<AudioSource> s(source);
    FadeOutSound(source, fadeDuration, [s] {
      if (AudioSource* a = s.get()) a->Pause();
    });
  } else {
    source->Pause();
  }
}

// Unlike PauseChannel, this does not ask whether the source is playing. The background and story
// callers check that first; the in-level one doesn't, so it also stops a paused track.
void SoundManager::StopChannel(AudioSource* source, bool fadeout, float fadeDuration) {
  if (!source) return;
  if (fadeout) {
    engine::Ref<AudioSource> s(source);
    FadeOutSound(source, fadeDuration, [s] {
      if (AudioSource* a = s.get()) a->Stop();
    });
  } else {
    source->Stop();
  }
}

void SoundManager::PlayBackgroundMusic(bool resume, bool fadein, float fadeDuration) {
  PlayChannel(backgroundMusic.get(), resume, fadein, fadeDuration);
}
void SoundManager::PauseBackgroundMusic(bool fadeout, float fadeDuration) {
  PauseChannel(backgroundMusic.get(), fadeout, fadeDuration);
}
void SoundManager::StopBackgroundMusic(bool fadeout, float fadeDuration) {
  AudioSource* s = backgroundMusic.get();
  if (s && s->isPlaying()) StopChannel(s, fadeout, fadeDuration);
}
// Moves the volume only: the source is neither started nor resumed, and the music switch is not
// consulted.
void SoundManager::FadeInBackgroundMusic(float duration, Action callback) {
  FadeInSound(backgroundMusic.get(), BackgroundVolume(), duration, std::move(callback));
}
// The source keeps running at volume 0 afterwards; a caller that wants it paused or stopped does
// so in the callback.
void SoundManager::FadeOutBackgroundMusic(float duration, Action callback) {
  FadeOutSound(backgroundMusic.get(), duration, std::move(callback));
}

void SoundManager::PlayBackgroundStoryMusic(bool resume, bool fadein, float fadeDuration) {
  PlayChannel(backgroundStory.get(), resume, fadein, fadeDuration);
}
void SoundManager::PauseBackgroundStoryMusic(bool fadeout, float fadeDuration) {
  PauseChannel(backgroundStory.get(), fadeout, fadeDuration);
}
void SoundManager::StopBackgroundStoryMusic(bool fadeout, float fadeDuration) {
  AudioSource* s = backgroundStory.get();
  if (s && s->isPlaying()) StopChannel(s, fadeout, fadeDuration);
}
void SoundManager::FadeInBackgroundStoryMusic(float duration, Action callback) {
  FadeInSound(backgroundStory.get(), BackgroundVolume(), duration, std::move(callback));
}
void SoundManager::FadeOutBackgroundStoryMusic(float duration, Action callback) {
  FadeOutSound(backgroundStory.get(), duration, std::move(callback));
}

// ---------------------------------------------------------------- in-level channel

void SoundManager::PlayBackgroundIngameMusic(bool fadein, float fadeDuration) {
  AudioSource* source = backgroundIngame.get();
  if (!source || !BackgroundMusicEnable() || source->isPlaying()) return;
  PauseFail();
  if (backgroundPausing) ResumeBackgroundIngameMusic();
  else PlayNewIngameMusic();
  backgroundPausing = false;
  if (fadein) FadeInSound(source, BackgroundVolume(), fadeDuration, nullptr);
  else source->set_volume(BackgroundVolume());
}

void SoundManager::ResumeBackgroundIngameMusic() {
  AudioSource* source = backgroundIngame.get();
  if (!source) return;
  // Cleared so that the rotation routine goes back to watching this track for its end.
  ingameHeld_ = false;
  source->UnPause();
  // The flag may come from another channel's pause; with no track held here, a new one plays.
  if (!source->isPlaying()) PlayNewIngameMusic();
}

void SoundManager::PauseBackgroundIngameMusic(bool fadeout, float fadeDuration) {
  AudioSource* source = backgroundIngame.get();
  if (!source || !source->isPlaying()) return;
  // Once the pause takes effect the source no longer counts as playing, which looks just like a
  // finished track; this flag keeps ChangeIngameClip from starting the next one.
  ingameHeld_ = true;
  PauseChannel(source, fadeout, fadeDuration);
}

void SoundManager::StopBackgroundIngameMusic(bool fadeout, float fadeDuration) {
  AudioSource* source = backgroundIngame.get();
  if (!source) return;
  // The rotation goes first: left running, it would take the stopped source for a finished track
  // and start another.
  StopIngameRotation();
  ingameHeld_ = false;
  StopChannel(source, fadeout, fadeDuration);
}

void SoundManager::FadeInBackgroundInGameMusic(float duration, Action callback) {
  FadeInSound(backgroundIngame.get(), BackgroundVolume(), duration, std::move(callback));
}
void SoundManager::FadeOutBackgroundIngameMusic(float duration, Action callback) {
  FadeOutSound(backgroundIngame.get(), duration, std::move(callback));
}

void SoundManager::PlayNewIngameMusic() {
  AudioSource* source = backgroundIngame.get();
  if (!source) return;
  // Gathers every usable clip except the last one played, so a track never follows itself while
  // there is another. With three clips and indexClip 1 the list is {0, 2}, and the draw picks a
  // position in that list, not a clip index.
  std::vector<int> candidates;
  for (int i = 0; i < static_cast<int>(clipIngame.size()); ++i)
    if (i != indexClip && clipIngame[static_cast<size_t>(i)]) candidates.push_back(i);
  if (!candidates.empty()) {
    int chosen = candidates[static_cast<size_t>(engine::Rand().Range(0, static_cast<int>(candidates.size())))];
    indexClip = chosen;
    source->set_clip(clipIngame[static_cast<size_t>(chosen)]);
    source->set_loop(false);
  } else {
    // Nothing else to switch to: with a single clip at index 0 and indexClip 0 the list is empty,
    // so the source keeps its present clip and repeats it.
    source->set_loop(true);
  }
  ingameHeld_ = false;
  source->Play();
  // The old routine was timed for the previous clip, so it is replaced. A looping source or one
  // without a clip gets no routine, as there is no end to wait for.
  StopIngameRotation();
  if (!source->loop() && source->clip())
    ingameChangeClip = StartRoutine(ChangeIngameClip(source->clip()->length()), "IngameChangeClip");
}

void SoundManager::StopIngameRotation() {
  if (ingameChangeClip) StopRoutine(ingameChangeClip);
  ingameChangeClip = {};
}

// The wait covers the clip's length, and the loop then covers time lost to pauses. A 60 s track
// paused from second 30 to second 50 still has 20 s left when the wait ends, so the routine polls
// until second 80.
engine::Routine SoundManager::ChangeIngameClip(float length) {
  co_await Zeph::Yielder::Wait(length);
  for (;;) {
    // Fetched again on each pass because the source may have been destroyed while the routine
    // waited.
    AudioSource* source = backgroundIngame.get();
    if (!source) co_return;
    // Music switched off: the track that plays ends, and no new one follows.
    if (!BackgroundMusicEnable()) {
      ingameChangeClip = {};
      co_return;
    }
    // Paused (a lost level): the next track waits until this one is resumed and has ended.
    if (ingameHeld_ || source->isPlaying()) {
      // Yielding here lets the game advance; without it the loop would spin forever within one
      // frame.
      co_await engine::NextFrame{};
      continue;
    }
    break;
  }
  // Must come before PlayNewIngameMusic, which calls StopIngameRotation: with the handle still
  // set, this routine would be asked to stop itself while running.
  ingameChangeClip = {};
  PlayNewIngameMusic();
}

// ---------------------------------------------------------------- fades

void SoundManager::FadeInSound(AudioSource* audio, float toVolume, float duration, Action callback) {
  // Always starts from silence, whatever the present volume: a source at 0.6 drops to 0 before it
  // rises.
  StartFade(audio, 0, toVolume, duration, std::move(callback));
}

void SoundManager::FadeOutSound(AudioSource* audio, float duration, Action callback) {
  // Starts from the present volume, so interrupting a fade-in that has reached 0.4 goes down from
  // 0.4 without a jump.
  StartFade(audio, audio ? audio->volume() : 0, 0, duration, std::move(callback));
}

// Replacing a running fade also discards its callback. A fade-in begun during a fading pause
// therefore cancels the pause itself, since Pause is called only at the end of that fade.
void SoundManager::StartFade(AudioSource* audio, float from, float to, float duration, Action callback) {
  if (!audio) {
    // A null source has no id to track, so the fade is started only to log its warning; the
    // callback is not called.
    StartRoutine(Fade(nullptr, from, to, duration, std::move(callback)), "Fade");
    return;
  }
  int id = audio->GetInstanceID();
  if (auto it = fades_.find(id); it != fades_.end() && it->second) StopRoutine(it->second);
  fades_[id] = StartRoutine(Fade(engine::Ref<AudioSource>(audio), from, to, duration, std::move(callback)), "Fade");
}

// Each frame sets the volume in proportion to elapsed time: from 0 to 0.8 over 1 s gives 0.2 at
// 0.25 s. If the source is destroyed on the way, the routine ends without calling back.
engine::Routine SoundManager::Fade(engine::Ref<AudioSource> audio, float from, float to, float duration,
                                   Action callback) {
  if (!audio) {
    engine::Log::Warning("[SoundManager] Fade Sound Fall! Null audio ");
    co_return;
  }
  float t = 0;
  for (;;) {
    AudioSource* a = audio.get();
    if (!a) co_return;
    // Tested before the division, so a duration of 0 sets the target at once and calls back
    // without dividing by zero. It also makes the last value exactly `to`.
    if (t >= duration) {
      a->set_volume(to);
      if (callback) callback();
      co_return;
    }
    a->set_volume(from + (to - from) * std::min(t / duration, 1.0f));
    co_await engine::NextFrame{};
    t += engine::Time::deltaTime();
  }
}

// ---------------------------------------------------------------- settings

bool SoundManager::SoundEffectEnable() const { return SaverData::Sound() && SoundEffectVolume() > 0; }

// Changes the setting in memory; it is stored when SaverData::SaveSettingInfo runs. Setting true
// with a volume of 0 still leaves SoundEffectEnable false.
void SoundManager::set_SoundEffectEnable(bool value) { SaverData::set_Sound(value); }

bool SoundManager::BackgroundMusicEnable() const { return SaverData::Music() && BackgroundVolume() > 0; }

void SoundManager::set_BackgroundMusicEnable(bool value) {
  if (value == SaverData::Music()) return;
  // Has to precede the play call, because PlayChannel refuses to start while the switch is off.
  SaverData::set_Music(value);
  if (value) PlayBackgroundMusic(false, true, 1);
  else PauseBackgroundMusic(false, 1);
}

// A player who never set a volume gets full volume, 1.
float SoundManager::SoundEffectVolume() { return SecurePlayerPrefs::GetFloat(SoundEffectVolumeKey, 1); }

void SoundManager::set_SoundEffectVolume(float value) {
  SecurePlayerPrefs::SetFloat(SoundEffectVolumeKey, std::clamp(value, 0.0f, 1.0f));
}

float SoundManager::BackgroundVolume() { return SecurePlayerPrefs::GetFloat(BackgroundMusicVolumeKey, 1); }

void SoundManager::set_BackgroundVolume(float value) {
  float v = std::clamp(value, 0.0f, 1.0f);
  SecurePlayerPrefs::SetFloat(BackgroundMusicVolumeKey, v);
  // Applies the new level at once to the background channel; the story and in-level sources take
  // it up when they next start or fade in.
  if (AudioSource* music = backgroundMusic.get()) music->set_volume(v);
}
