/*
 * Holds a source's settings and turns its calls into requests to the mixer, which keeps the
 * playing state under the source's instance id. Setters store the value first and then pass it on,
 * except for a clip change, which stops the old clip before replacing it. Playback queries read
 * the mixer back, and answer false or 0 when there is none.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/AudioMixer.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace engine {

static ComponentType<AudioSource> kAudioSource("AudioSource", [](Fields<AudioSource>& f) {
  f.Property<AudioClipRef>(
      "clip", [](const AudioSource& s) { return s.clip(); },
      [](AudioSource& s, const AudioClipRef& c) { s.set_clip(c); });
  f.Property<float>(
      "volume", [](const AudioSource& s) { return s.volume(); },
      [](AudioSource& s, const float& v) { s.set_volume(v); });
  f.Property<bool>(
      "loop", [](const AudioSource& s) { return s.loop(); }, [](AudioSource& s, const bool& v) { s.set_loop(v); });
  f("playOnAwake", &AudioSource::playOnAwake);
  f.Property<bool>(
      "mute", [](const AudioSource& s) { return s.mute(); }, [](AudioSource& s, const bool& v) { s.set_mute(v); });
});

AudioSource::~AudioSource() {
  // A source that never reached OnDestroy (destroyed while being built) still lets go.
  if (!Runtime::Exists()) return;
  if (auto* m = Runtime::Get().FindExtension<AudioMixer>()) m->Release(GetInstanceID());
}

AudioMixer* AudioSource::Mixer() const { return Runtime::Exists() ? &AudioMixer::Get() : nullptr; }

// Guards both ways of starting a sound; a refusal is logged with `what` completing the sentence,
// and the request is dropped rather than kept for later.
bool AudioSource::CanPlay(const char* what) const {
  // Active and enabled is enough: a manager may start its sources in its own Awake,
  // before theirs has run.
  if (IsAlive() && enabled() && gameObject().activeInHierarchy()) return true;
  Log::Warning(std::string("Cannot ") + what + " on the disabled audio source on '" + gameObject().name() + "'");
  return false;
}

void AudioSource::set_clip(AudioClipRef clip) {
  // Assigning the same clip again must not interrupt it, so this returns before StopClip.
  if (clip == clip_) return;
  if (auto* m = Mixer()) m->StopClip(*this);
  clip_ = std::move(clip);
}

void AudioSource::set_volume(float volume) {
  volume_ = std::clamp(volume, 0.0f, 1.0f);
  // Clamping lets NaN through because every comparison with it is false; only NaN differs from
  // itself. So 1.7 becomes 1, -0.2 becomes 0 and NaN becomes 0 before the mixer sees it.
  if (volume != volume) volume_ = 0;  // NaN
  if (auto* m = Mixer()) m->SetVolume(*this, volume_);
}

void AudioSource::set_loop(bool loop) {
  loop_ = loop;
  if (auto* m = Mixer()) m->SetLoop(*this, loop);
}

void AudioSource::set_mute(bool mute) {
  mute_ = mute;
  if (auto* m = Mixer()) m->SetMute(*this, mute);
}

void AudioSource::Play() {
  // The clip is tested first, so a source without one does nothing and logs nothing, even when
  // disabled.
  if (!clip_ || !CanPlay("play")) return;
  if (auto* m = Mixer()) m->Play(*this, clip_);
}

void AudioSource::PlayOneShot(const AudioClipRef& clip, float volumeScale) {
  if (!clip) {
    Log::Warning("PlayOneShot on '" + gameObject().name() + "' was given no clip");
    return;
  }
  if (!CanPlay("play a one-shot")) return;
  if (auto* m = Mixer()) m->PlayOneShot(*this, clip, volumeScale);
}

void AudioSource::Stop() {
  if (auto* m = Mixer()) m->Stop(*this);
}

void AudioSource::Pause() {
  if (auto* m = Mixer()) m->Pause(*this);
}

void AudioSource::UnPause() {
  if (auto* m = Mixer()) m->UnPause(*this);
}

bool AudioSource::isPlaying() const {
  auto* m = Runtime::Exists() ? Runtime::Get().FindExtension<AudioMixer>() : nullptr;
  return m && m->IsPlaying(GetInstanceID());
}

float AudioSource::time() const {
  auto* m = Runtime::Exists() ? Runtime::Get().FindExtension<AudioMixer>() : nullptr;
  return m ? m->Time(GetInstanceID()) : 0.0f;
}

void AudioSource::set_time(float seconds) {
  if (auto* m = Mixer()) m->SetTime(*this, seconds);
}

void AudioSource::OnEnable() {
  // Play would restart a clip that another component's Awake already started, hence the isPlaying
  // test. A running one-shot counts as playing too and also holds the clip back.
  if (playOnAwake && clip_ && !isPlaying()) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() {
  if (auto* m = Mixer()) m->Release(GetInstanceID());
}

}  // namespace engine
