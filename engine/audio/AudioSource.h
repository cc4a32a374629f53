// A sound player on a scene object: one clip (looped or not) plus any number of
// one-shots on top, all at the source's volume.
#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace engine {

class AudioMixer;

class AudioSource : public Component {
 public:
  AudioSource() = default;
  ~AudioSource() override;

  // Designer fields: "clip", "volume", "loop", "playOnAwake", "mute".
  const AudioClipRef& clip() const { return clip_; }
  // A different clip stops the one playing (one-shots go on).
  void set_clip(AudioClipRef clip);
  float volume() const { return volume_; }
  void set_volume(float volume);  // clamped to 0–1; applies to what plays now
  bool loop() const { return loop_; }
  void set_loop(bool loop);
  bool mute() const { return mute_; }
  void set_mute(bool mute);
  // Plays the clip whenever the source becomes active and enabled.
  bool playOnAwake = true;

  // Plays the clip from its start (restarting it when it plays already).
  void Play();
  // Plays `clip` once over whatever plays, at volume × volumeScale.
  void PlayOneShot(const AudioClipRef& clip, float volumeScale = 1.0f);
  // Stops the clip and every one-shot; time goes back to 0.
  void Stop();
  // Holds the clip and the one-shots where they are; UnPause goes on from there.
  void Pause();
  void UnPause();
  // True while the clip or any one-shot plays (not while paused).
  bool isPlaying() const;
  // Seconds into the clip; setting it seeks.
  float time() const;
  void set_time(float seconds);

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  bool CanPlay(const char* what) const;
  AudioMixer* Mixer() const;

  AudioClipRef clip_;
  float volume_ = 1;
  bool loop_ = false;
  bool mute_ = false;
};

}  // namespace engine
