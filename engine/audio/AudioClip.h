// A sound: mono samples at the mixer's rate, loaded by name from assets/sounds.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Registry.h"

namespace engine {

class AudioClip {
 public:
  // Every clip is kept at this rate so the mixer never resamples while it plays.
  static constexpr int kMixRate = 44100;

  // "LevelPass" (or "sounds/LevelPass.wav") → assets/sounds/LevelPass.wav. Cached by name;
  // null with a log line when the file is missing or broken.
  static std::shared_ptr<AudioClip> Load(const std::string& name);
  // A clip decoded from the bytes of a WAV file (PCM 8/16/24/32-bit or float, any rate and
  // channel count); null with a log line naming `name` when the data is not a usable WAV.
  static std::shared_ptr<AudioClip> FromWav(const std::string& name, std::string_view bytes);
  // A clip made in code: mono samples at `sampleRate`.
  static std::shared_ptr<AudioClip> FromSamples(std::string name, const std::vector<float>& samples,
                                                int sampleRate);
  // A clip that lasts `seconds` and is silent (timing tests, placeholders).
  static std::shared_ptr<AudioClip> Silent(std::string name, float seconds);
  // Makes a clip made in code loadable by its name (copies of objects find it again).
  static void Register(const std::shared_ptr<AudioClip>& clip);
  // Forgets cached and registered clips; the next Load reads the file again.
  static void ClearCache();

  const std::string& name() const { return name_; }
  // Seconds, from the source's own frame count and rate.
  float length() const { return static_cast<float>(length_); }
  double lengthAsDouble() const { return length_; }
  // The source file's rate and channel count (the data is always mono at kMixRate).
  int frequency() const { return frequency_; }
  int channels() const { return channels_; }
  // Mono samples at kMixRate; may be shorter than the length (the rest is silence).
  const std::vector<float>& data() const { return data_; }
  int samples() const { return static_cast<int>(data_.size()); }

 private:
  std::string name_;
  double length_ = 0;
  int frequency_ = kMixRate;
  int channels_ = 1;
  std::vector<float> data_;
};

using AudioClipRef = std::shared_ptr<AudioClip>;

// Designer fields name a clip by its sound name; a clip that cannot load reads as null.
template <>
struct FieldCodec<std::shared_ptr<AudioClip>> {
  static bool Read(const json& j, std::shared_ptr<AudioClip>& v, ReadContext& ctx);
  static json Write(const std::shared_ptr<AudioClip>& v, const WriteContext&);
};

}  // namespace engine
