/*
 * Plays sounds by arithmetic on the runtime's unscaled clock, with one channel per source holding
 * a main voice and any number of one-shots. A voice stores its position as of the time `since`;
 * queries add the time elapsed after that without changing it, while Advance folds it in, ends
 * finished voices and mixes samples for the back end. Changes such as Play, Stop and Pause also go
 * to the back end as events, which the null one records. Advance has to run regularly, since it
 * alone mixes and reports finishes.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/audio/AudioSource.h"
#include "engine/audio/SdlAudio.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace engine {
namespace {

constexpr double kRate = AudioClip::kMixRate;
constexpr double kEpsilon = 1e-6;
// A recorder that is never read must not grow without end in a long headless run.
constexpr size_t kMaxEvents = 200000;
// The longest stretch mixed at once; a longer stall only mixes its last second.
constexpr int64_t kMaxMixFrames = AudioClip::kMixRate;

double LengthOf(const AudioClipRef& c) { return c ? c->lengthAsDouble() : 0.0; }

}  // namespace

const char* AudioEventKindName(AudioEventKind kind) {
  switch (kind) {
    case AudioEventKind::Start: return "start";
    case AudioEventKind::Stop: return "stop";
    case AudioEventKind::Pause: return "pause";
    case AudioEventKind::UnPause: return "unpause";
    case AudioEventKind::OneShot: return "one-shot";
    case AudioEventKind::Finish: return "finish";
    case AudioEventKind::Volume: return "volume";
    case AudioEventKind::Loop: return "loop";
    case AudioEventKind::Mute: return "mute";
    case AudioEventKind::Unmute: return "unmute";
  }
  return "?";
}

// ---------------------------------------------------------------- null back end

void NullAudioBackend::Submit(const float* mono, int frames) {
  if (captureSamples) captured_.insert(captured_.end(), mono, mono + frames);
}

void NullAudioBackend::OnEvent(const AudioEvent& event) {
  // At 200000 events the oldest 100000 go in one step, so the costly shift of the rest happens
  // rarely and not on each new event.
  if (events_.size() >= kMaxEvents) events_.erase(events_.begin(), events_.begin() + kMaxEvents / 2);
  events_.push_back(event);
}

void NullAudioBackend::Clear() {
  events_.clear();
  captured_.clear();
}

// ---------------------------------------------------------------- mixer

AudioMixer& AudioMixer::Get() { return Runtime::Get().Extension<AudioMixer>(); }

AudioMixer::AudioMixer() : backend_(std::make_unique<NullAudioBackend>()) {
  // The sample clock starts at the present, so the first Advance mixes what comes after this point
  // and not the time since the runtime began.
  lastSampleClock_ = std::llround(Now() * kRate);
  bool realTime = Runtime::Exists() && !Runtime::Get().options().virtualClock;
  if (const char* env = std::getenv("PINWORKS_AUDIO"); env && std::string(env) == "null") realTime = false;
  if (realTime) Use(Backend::Sdl);
}

AudioMixer::~AudioMixer() = default;

AudioMixer::Backend AudioMixer::Use(Backend backend) {
  if (backend == backendKind_ && backend_) return backendKind_;
  if (backend == Backend::Sdl) {
    std::string error;
    auto sdl = OpenSdlAudio(error);
    if (!sdl) {
      Log::Warning("No audio device (" + error + "); using the null audio back end");
      // A null back end already in use is kept, with the events it has recorded.
      if (backendKind_ != Backend::Null) {
        backend_ = std::make_unique<NullAudioBackend>();
        backendKind_ = Backend::Null;
      }
      return backendKind_;
    }
    backend_ = std::move(sdl);
    backendKind_ = Backend::Sdl;
  } else {
    backend_ = std::make_unique<NullAudioBackend>();
    backendKind_ = Backend::Null;
  }
  // Restarting the sample clock keeps a new back end from being sent the stretch before it was
  // opened.
  lastSampleClock_ = std::llround(Now() * kRate);
  return backendKind_;
}

const std::vector<AudioEvent>& AudioMixer::events() const {
  static const std::vector<AudioEvent> kNone;
  if (backendKind_ != Backend::Null) return kNone;
  return static_cast<const NullAudioBackend*>(backend_.get())->events();
}

std::vector<AudioEvent> AudioMixer::EventsOf(int sourceId) const {
  std::vector<AudioEvent> out;
  for (const AudioEvent& e : events())
    if (e.source == sourceId) out.push_back(e);
  return out;
}

void AudioMixer::ClearEvents() {
  if (auto* r = recorder()) r->Clear();
}

double AudioMixer::Now() const { return Runtime::Exists() ? Runtime::Get().time().unscaledTime : 0.0; }

bool AudioMixer::Holding() const { return paused_ || (Runtime::Exists() && Runtime::Get().paused()); }

double AudioMixer::Elapsed(const Voice& v) const {
  if (v.paused || Holding()) return 0;
  return std::max(0.0, Now() - v.since);
}

bool AudioMixer::Done(const Voice& v, bool loop, double position) {
  double len = LengthOf(v.clip);
  // A clip without length is done even when looping, or it would never finish. Below, kEpsilon
  // allows for summed time steps that land a rounding error short of the end.
  if (len <= 0) return true;
  return !loop && position >= len - kEpsilon;
}

AudioMixer::Channel& AudioMixer::ChannelOf(AudioSource& source) {
  int id = source.GetInstanceID();
  auto it = channels_.find(id);
  if (it != channels_.end()) {
    // Only the name is refreshed for an existing channel; volume, loop and mute are copied once
    // when it is made and then follow the setters.
    it->second.name = source.gameObject().name();
    return it->second;
  }
  Channel& ch = channels_[id];
  ch.id = id;
  ch.source = &source;
  ch.name = source.gameObject().name();
  ch.volume = source.volume();
  ch.loop = source.loop();
  ch.mute = source.mute();
  return ch;
}

AudioMixer::Channel* AudioMixer::Find(int id) {
  auto it = channels_.find(id);
  return it == channels_.end() ? nullptr : &it->second;
}

const AudioMixer::Channel* AudioMixer::Find(int id) const {
  auto it = channels_.find(id);
  return it == channels_.end() ? nullptr : &it->second;
}

void AudioMixer::Record(AudioEventKind kind, const Channel& ch, const std::string& clip, float volume) {
  AudioEvent e;
  e.kind = kind;
  e.time = Now();
  e.source = ch.id;
  e.sourceName = ch.name;
  e.clip = clip;
  e.volume = volume;
  e.loop = ch.loop;
  backend_->OnEvent(e);
}

void AudioMixer::Play(AudioSource& source, const AudioClipRef& clip) {
  if (!clip) return;
  Channel& ch = ChannelOf(source);
  // Replaces the main voice from the start of the clip without a Stop event; one-shots keep
  // sounding.
  ch.main = Voice{clip, false, 1.0f, 0.0, Now(), false};
  ch.hasMain = true;
  Record(AudioEventKind::Start, ch, clip->name(), ch.volume);
}

void AudioMixer::PlayOneShot(AudioSource& source, const AudioClipRef& clip, float volumeScale) {
  if (!clip) return;
  Channel& ch = ChannelOf(source);
  // NaN and infinity give a scale of 0, and so do negative values.
  float scale = std::isfinite(volumeScale) ? std::max(0.0f, volumeScale) : 0.0f;
  ch.oneShots.push_back(Voice{clip, true, scale, 0.0, Now(), false});
  Record(AudioEventKind::OneShot, ch, clip->name(), ch.volume * scale);
}

void AudioMixer::Stop(AudioSource& source) {
  Channel* ch = Find(source.GetInstanceID());
  if (!ch || (!ch->hasMain && ch->oneShots.empty())) return;
  // The name is taken before the voices are cleared. With no main voice, the oldest one-shot names
  // the event.
  std::string clip = ch->hasMain ? ch->main.clip->name() : ch->oneShots.front().clip->name();
  ch->hasMain = false;
  ch->main = Voice{};
  ch->oneShots.clear();
  Record(AudioEventKind::Stop, *ch, clip, ch->volume);
}

void AudioMixer::StopClip(AudioSource& source) {
  Channel* ch = Find(source.GetInstanceID());
  if (!ch || !ch->hasMain) return;
  std::string clip = ch->main.clip->name();
  ch->hasMain = false;
  ch->main = Voice{};
  Record(AudioEventKind::Stop, *ch, clip, ch->volume);
}

void AudioMixer::Pause(AudioSource& source) {
  Channel* ch = Find(source.GetInstanceID());
  if (!ch) return;
  bool any = false;
  std::string clip;
  auto hold = [&](Voice& v, bool loop) {
    if (v.paused) return;
    double pos = v.position + Elapsed(v);
    // A voice that has run out is left unpaused so that the next Advance can finish it.
    if (Done(v, loop, pos)) return;
    v.position = pos;
    v.since = Now();
    v.paused = true;
    if (!any) clip = v.clip->name();
    any = true;
  };
  if (ch->hasMain) hold(ch->main, ch->loop);
  for (Voice& v : ch->oneShots) hold(v, false);
  // One event covers all the voices and is named after the first one held.
  if (any) Record(AudioEventKind::Pause, *ch, clip, ch->volume);
}

void AudioMixer::UnPause(AudioSource& source) {
  Channel* ch = Find(source.GetInstanceID());
  if (!ch) return;
  bool any = false;
  std::string clip;
  auto resume = [&](Voice& v) {
    if (!v.paused) return;
    v.paused = false;
    // Counting restarts here, so the pause itself does not move the position.
    v.since = Now();
    if (!any) clip = v.clip->name();
    any = true;
  };
  if (ch->hasMain) resume(ch->main);
  for (Voice& v : ch->oneShots) resume(v);
  if (any) Record(AudioEventKind::UnPause, *ch, clip, ch->volume);
}

void AudioMixer::SetVolume(AudioSource& source, float volume) {
  Channel* ch = Find(source.GetInstanceID());
  if (!ch || ch->volume == volume) return;
  ch->volume = volume;
  Record(AudioEventKind::Volume, *ch, ch->hasMain ? ch->main.clip->name() : std::string(), volume);
}

void AudioMixer::SetLoop(AudioSource& source, bool loop) {
  Channel* ch = Find(source.GetInstanceID());
  if (!ch || ch->loop == loop) return;
  if (ch->hasMain) {
    // Keep the position continuous across the switch.
    Voice& v = ch->main;
    double pos = v.position + Elapsed(v);
    double len = LengthOf(v.clip);
    // A looping 2 s clip stored at 1.5 with 1.0 s elapsed is at 2.5, wrapped to 0.5. Unwrapped,
    // turning the loop off would end it at once.
    if (ch->loop && len > 0) pos = std::fmod(pos, len);
    v.position = pos;
    if (!v.paused) v.since = Now();
  }
  ch->loop = loop;
  Record(AudioEventKind::Loop, *ch, ch->hasMain ? ch->main.clip->name() : std::string(), ch->volume);
}

void AudioMixer::SetMute(AudioSource& source, bool mute) {
  Channel* ch = Find(source.GetInstanceID());
  if (!ch || ch->mute == mute) return;
  ch->mute = mute;
  Record(mute ? AudioEventKind::Mute : AudioEventKind::Unmute, *ch,
         ch->hasMain ? ch->main.clip->name() : std::string(), ch->volume);
}

void AudioMixer::SetTime(AudioSource& source, float seconds) {
  Channel* ch = Find(source.GetInstanceID());
  if (!ch || !ch->hasMain || !std::isfinite(seconds)) return;
  ch->main.position = std::clamp(static_cast<double>(seconds), 0.0, LengthOf(ch->main.clip));
  // Time elapsed before the seek must not be added on top of the new position.
  ch->main.since = Now();
}

bool AudioMixer::IsPlaying(int sourceId) const {
  const Channel* ch = Find(sourceId);
  if (!ch) return false;
  // The clock is consulted as well as the flags, so a voice that has run out reads as stopped
  // before Advance removes it. Holding the whole mixer does not count as stopped.
  if (ch->hasMain && !ch->main.paused && !Done(ch->main, ch->loop, ch->main.position + Elapsed(ch->main)))
    return true;
  for (const Voice& v : ch->oneShots)
    if (!v.paused && !Done(v, false, v.position + Elapsed(v))) return true;
  return false;
}

float AudioMixer::Time(int sourceId) const {
  const Channel* ch = Find(sourceId);
  if (!ch || !ch->hasMain) return 0;
  double len = LengthOf(ch->main.clip);
  double pos = ch->main.position + Elapsed(ch->main);
  if (ch->loop && len > 0) pos = std::fmod(pos, len);
  return static_cast<float>(std::min(pos, len));
}

void AudioMixer::Release(int sourceId) {
  Channel* ch = Find(sourceId);
  if (!ch) return;
  if (ch->hasMain || !ch->oneShots.empty()) {
    std::string clip = ch->hasMain ? ch->main.clip->name() : ch->oneShots.front().clip->name();
    // The event has to go out before the erase below, which destroys ch.
    Record(AudioEventKind::Stop, *ch, clip, ch->volume);
  }
  channels_.erase(sourceId);
}

std::vector<AudibleSound> AudioMixer::Audible() const {
  std::vector<AudibleSound> out;
  for (auto& [id, ch] : channels_) {
    // Muted channels are still listed, with a gain of 0.
    float gain = ch.mute ? 0.0f : masterVolume * ch.volume;
    auto add = [&](const Voice& v, bool loop) {
      double pos = v.position + Elapsed(v);
      if (v.paused || Done(v, loop, pos)) return;
      double len = LengthOf(v.clip);
      if (loop && len > 0) pos = std::fmod(pos, len);
      out.push_back({id, ch.name, v.clip->name(), gain * v.scale, static_cast<float>(pos), loop, v.oneShot});
    };
    if (ch.hasMain) add(ch.main, ch.loop);
    for (const Voice& v : ch.oneShots) add(v, false);
  }
  return out;
}

int AudioMixer::playingCount() const { return static_cast<int>(Audible().size()); }

void AudioMixer::MixVoice(const Channel& ch, const Voice& v, bool loop, double from, int startFrame, int frames) {
  float gain = ch.mute ? 0.0f : masterVolume * ch.volume * v.scale;
  if (gain <= 0 || frames <= 0) return;
  const std::vector<float>& data = v.clip->data();
  auto n = static_cast<int64_t>(data.size());
  // The loop wraps at the clip's length, not at its data size, because the data may be shorter.
  // Frames past the data stay silent: a 2 s silent clip has 88200 loop frames and no samples.
  int64_t loopFrames = std::max<int64_t>(1, std::llround(LengthOf(v.clip) * kRate));
  int64_t cursor = std::llround(from * kRate);
  for (int i = 0; i < frames; ++i) {
    int64_t idx = cursor + i;
    if (loop) idx %= loopFrames;
    else if (idx >= loopFrames) break;
    if (idx < n) mix_[static_cast<size_t>(startFrame + i)] += data[static_cast<size_t>(idx)] * gain;
  }
}

void AudioMixer::Advance() {
  double now = Now();
  int64_t clock = std::llround(now * kRate);
  int64_t frames = clock - lastSampleClock_;
  if (frames < 0) frames = 0;  // the runtime's clock went back (a reset): start afresh
  // After a 3 s stall 132300 frames are due and just the last 44100 are mixed, while voice
  // positions still move the full 3 s.
  if (frames > kMaxMixFrames) {
    lastSampleClock_ = clock - kMaxMixFrames;
    frames = kMaxMixFrames;
  }
  bool pcm = frames > 0 && backend_->wantsSamples();
  if (pcm) mix_.assign(static_cast<size_t>(frames), 0.0f);
  double windowStart = static_cast<double>(lastSampleClock_) / kRate;
  bool holding = Holding();

  for (auto it = channels_.begin(); it != channels_.end();) {
    Channel& ch = it->second;
    if (!ch.source) {  // the source went away without telling us
      it = channels_.erase(it);
      continue;
    }
    auto step = [&](Voice& v, bool loop) -> bool {  // false: the voice ended
      if (v.paused) return true;
      if (holding) {
        // While held, `since` follows the clock, so the held time is not added to the position on
        // release.
        v.since = now;
        return true;
      }
      double dt = now - v.since;
      // No time has passed, as when the voice started in this same tick, so only its end is
      // checked.
      if (dt <= 0) return !Done(v, loop, v.position);
      if (pcm) {
        // Mixing starts at the later of the voice's `since` and the window's start. After a 3 s
        // stall the window opens 2 s in, so the voice is read from 2 s past its stored position; a
        // voice begun inside the window gets a later start frame instead.
        double begin = std::max(v.since, windowStart);
        int start = static_cast<int>(std::clamp<int64_t>(std::llround(begin * kRate) - lastSampleClock_, 0, frames));
        // This must run before position and `since` move on, as it reads from the old position.
        MixVoice(ch, v, loop, v.position + (begin - v.since), start, static_cast<int>(frames) - start);
      }
      v.position += dt;
      v.since = now;
      if (Done(v, loop, v.position)) return false;
      double len = LengthOf(v.clip);
      if (loop && v.position >= len) v.position = std::fmod(v.position, len);
      return true;
    };
    if (ch.hasMain && !step(ch.main, ch.loop)) {
      // The name is copied first because resetting the voice drops its clip.
      std::string clip = ch.main.clip->name();
      ch.hasMain = false;
      ch.main = Voice{};
      Record(AudioEventKind::Finish, ch, clip, ch.volume);
    }
    for (size_t i = 0; i < ch.oneShots.size();) {
      if (step(ch.oneShots[i], false)) {
        ++i;
        continue;
      }
      Voice done = std::move(ch.oneShots[i]);
      // The index stays put after the erase, since the next one-shot slides into this slot.
      ch.oneShots.erase(ch.oneShots.begin() + static_cast<long>(i));
      Record(AudioEventKind::Finish, ch, done.clip->name(), ch.volume * done.scale);
    }
    ++it;
  }

  if (pcm) {
    // Voices added together can exceed full scale, so the total is clamped once. Silent stretches
    // are submitted too, also while held.
    for (float& s : mix_) s = std::clamp(s, -1.0f, 1.0f);
    backend_->Submit(mix_.data(), static_cast<int>(frames));
  }
  // The clock moves even when nothing was mixed, so time passed with a back end that wants no
  // samples is not mixed later.
  lastSampleClock_ = clock;
}

}  // namespace engine
