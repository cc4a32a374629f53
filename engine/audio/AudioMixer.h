// The mixer: every playing sound of every source, advanced on the runtime's unscaled
// clock, mixed into one stream and handed to a back end (SDL audio, or the null back end
// that only records what was heard).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <map>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"

namespace engine {

class AudioSource;

enum class AudioEventKind { Start, Stop, Pause, UnPause, OneShot, Finish, Volume, Loop, Mute, Unmute };
const char* AudioEventKindName(AudioEventKind kind);

// One thing that happened to a source, as the null back end records it.
struct AudioEvent {
  AudioEventKind kind = AudioEventKind::Start;
  double time = 0;          // unscaled seconds
  int source = 0;           // the source's instance id
  std::string sourceName;   // its scene object's name
  std::string clip;         // the clip concerned ("" when none)
  float volume = 0;         // source volume, times the volume scale for a one-shot
  bool loop = false;
};

// A sound that is playing right now.
struct AudibleSound {
  int source = 0;
  std::string sourceName;
  std::string clip;
  float volume = 0;   // what reaches the output: master × source × scale, 0 when muted
  float time = 0;     // seconds into the clip
  bool loop = false;
  bool oneShot = false;
};

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual const char* name() const = 0;
  // Whether Submit wants mixed samples; the null back end skips mixing unless it captures.
  virtual bool wantsSamples() const { return false; }
  // Mono samples at AudioClip::kMixRate covering the time just advanced.
  virtual void Submit(const float* /*mono*/, int /*frames*/) {}
  virtual void OnEvent(const AudioEvent& /*event*/) {}
};

// Plays nothing; records events (and, when asked, the mixed samples) so tests can listen.
class NullAudioBackend : public AudioBackend {
 public:
  const char* name() const override { return "null"; }
  bool wantsSamples() const override { return captureSamples; }
  void Submit(const float* mono, int frames) override;
  void OnEvent(const AudioEvent& event) override;

  bool captureSamples = false;
  const std::vector<AudioEvent>& events() const { return events_; }
  const std::vector<float>& captured() const { return captured_; }
  void Clear();

 private:
  std::vector<AudioEvent> events_;
  std::vector<float> captured_;
};

class AudioMixer : public RuntimeExtension {
 public:
  enum class Backend { Null, Sdl };

  // The running runtime's mixer.
  static AudioMixer& Get();

  // Headless (virtual clock) runs start on the null back end, real-time runs on SDL audio;
  // PINWORKS_AUDIO=null keeps a real-time run silent.
  AudioMixer();
  ~AudioMixer() override;

  // Switches the back end. SDL falls back to the null back end, with a log line, when no
  // audio device opens. Returns the back end now in use.
  Backend Use(Backend backend);
  Backend backend() const { return backendKind_; }
  const char* backendName() const { return backend_->name(); }
  // The null back end's recorder (null while SDL audio plays).
  NullAudioBackend* recorder() {
    return backendKind_ == Backend::Null ? static_cast<NullAudioBackend*>(backend_.get()) : nullptr;
  }
  // What the recorder heard (empty while SDL audio plays).
  const std::vector<AudioEvent>& events() const;
  std::vector<AudioEvent> EventsOf(int sourceId) const;
  void ClearEvents();

  // Every sound playing now, by source (older sources first), clip before one-shots.
  std::vector<AudibleSound> Audible() const;
  int playingCount() const;

  // Scales everything; a paused mixer holds every sound where it is (the application's
  // pause holds them too).
  float masterVolume = 1;
  void SetPaused(bool paused) { paused_ = paused; }
  bool paused() const { return paused_; }

  // Advances every sound to the runtime's unscaled time (the frame does this itself).
  void Advance();

  // What AudioSource asks for; game code goes through AudioSource.
  void Play(AudioSource& source, const AudioClipRef& clip);
  void PlayOneShot(AudioSource& source, const AudioClipRef& clip, float volumeScale);
  void Stop(AudioSource& source);
  void StopClip(AudioSource& source);  // the main clip only; one-shots go on
  void Pause(AudioSource& source);
  void UnPause(AudioSource& source);
  void SetVolume(AudioSource& source, float volume);
  void SetLoop(AudioSource& source, bool loop);
  void SetMute(AudioSource& source, bool mute);
  void SetTime(AudioSource& source, float seconds);
  bool IsPlaying(int sourceId) const;
  float Time(int sourceId) const;
  // Forgets the source; what it played stops.
  void Release(int sourceId);

  void OnInput() override { Advance(); }
  // First of all extensions, so sounds that ended are over before anything reads them.
  int order() const override { return -1000; }

 private:
  struct Voice {
    AudioClipRef clip;
    bool oneShot = false;
    float scale = 1;
    double position = 0;  // seconds into the clip at `since`
    double since = 0;     // unscaled time from which it advances
    bool paused = false;
  };
  struct Channel {
    int id = 0;
    Ref<AudioSource> source;
    std::string name;
    float volume = 1;
    bool loop = false;
    bool mute = false;
    bool hasMain = false;
    Voice main;
    std::vector<Voice> oneShots;
  };

  Channel& ChannelOf(AudioSource& source);
  Channel* Find(int id);
  const Channel* Find(int id) const;
  void Record(AudioEventKind kind, const Channel& ch, const std::string& clip, float volume);
  double Now() const;
  bool Holding() const;
  double Elapsed(const Voice& v) const;
  static bool Done(const Voice& v, bool loop, double position);
  void MixVoice(const Channel& ch, const Voice& v, bool loop, double from, int startFrame, int frames);

  std::unique_ptr<AudioBackend> backend_;
  Backend backendKind_ = Backend::Null;
  std::map<int, Channel> channels_;  // by instance id: a stable order for events
  bool paused_ = false;
  int64_t lastSampleClock_ = 0;
  std::vector<float> mix_;
};

}  // namespace engine
