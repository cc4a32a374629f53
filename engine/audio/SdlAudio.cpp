#include "engine/audio/SdlAudio.h"

#include <SDL.h>

#include <algorithm>
#include <vector>

#include "engine/core/Log.h"

namespace engine {
namespace {

// The stream is made on the game's frame clock and queued; a little lead covers the
// jitter between frames, and a queue that grew too long (a stalled frame) is dropped
// so sound never lags far behind the picture.
constexpr int kLeadFrames = AudioClip::kMixRate / 20;    // 50 ms
constexpr int kMaxQueuedFrames = AudioClip::kMixRate / 4;  // 250 ms

class SdlAudioBackend : public AudioBackend {
 public:
  explicit SdlAudioBackend(SDL_AudioDeviceID device) : device_(device) {}
  ~SdlAudioBackend() override {
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  const char* name() const override { return "sdl"; }
  bool wantsSamples() const override { return true; }

  void Submit(const float* mono, int frames) override {
    if (frames <= 0) return;
    const Uint32 frameBytes = sizeof(float) * 2;
    Uint32 queued = SDL_GetQueuedAudioSize(device_) / frameBytes;
    if (queued > static_cast<Uint32>(kMaxQueuedFrames)) {
      SDL_ClearQueuedAudio(device_);
      queued = 0;
    }
    stereo_.clear();
    if (queued == 0) stereo_.assign(static_cast<size_t>(kLeadFrames) * 2, 0.0f);  // ran dry: lead again
    stereo_.reserve(stereo_.size() + static_cast<size_t>(frames) * 2);
    for (int i = 0; i < frames; ++i) {
      stereo_.push_back(mono[i]);
      stereo_.push_back(mono[i]);
    }
    if (SDL_QueueAudio(device_, stereo_.data(), static_cast<Uint32>(stereo_.size() * sizeof(float))) != 0 &&
        !warned_) {
      warned_ = true;
      Log::Warning(std::string("Audio device refused samples: ") + SDL_GetError());
    }
  }

 private:
  SDL_AudioDeviceID device_;
  std::vector<float> stereo_;
  bool warned_ = false;
};

}  // namespace

std::unique_ptr<AudioBackend> OpenSdlAudio(std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = SDL_GetError();
    return nullptr;
  }
  SDL_AudioSpec want{};
  want.freq = AudioClip::kMixRate;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 1024;
  want.callback = nullptr;  // queued: the mixer runs on the main thread
  SDL_AudioSpec have{};
  SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device == 0) {
    error = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  SDL_PauseAudioDevice(device, 0);
  const char* driver = SDL_GetCurrentAudioDriver();
  Log::Info(std::string("Audio: SDL output on the '") + (driver ? driver : "?") + "' driver");
  return std::make_unique<SdlAudioBackend>(device);
}

}  // namespace engine
