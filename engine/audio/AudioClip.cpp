/*
 * Turns WAV bytes or samples made in code into mono clips at kMixRate and keeps clips in a
 * process-wide cache. Load normalises the name, looks in the cache, and otherwise reads the file
 * and passes it through FromWav, which decodes to mono and then resamples. Register stores clips
 * made in code under the same kind of key, so Load and the field codec find them by name. The
 * cache map is only touched under its mutex.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/io/Resources.h"

namespace engine {
namespace {

struct ClipCache {
  std::mutex mutex;
  std::unordered_map<std::string, std::shared_ptr<AudioClip>> clips;
};

ClipCache& Cache() {
  static ClipCache* c = new ClipCache();  // clips may be released during static teardown
  return *c;
}

// WAV numbers are little-endian: bytes 44 AC 00 00 read as 44100. The top byte is widened first
// because shifting it into an int's sign bit could overflow.
uint32_t U32(const unsigned char* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24); }
uint16_t U16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

// "sounds/LevelPass.wav", "LevelPass.wav" and "LevelPass" all name the same sound.
std::string SoundName(std::string name) {
  if (name.rfind("sounds/", 0) == 0) name = name.substr(7);
  // The length check keeps a name that is just ".wav" from becoming empty.
  if (name.size() > 4 && name.compare(name.size() - 4, 4, ".wav") == 0) name.resize(name.size() - 4);
  return name;
}

// Linear resampling of mono samples from `rate` to the mix rate.
std::vector<float> Resample(const std::vector<float>& in, int rate, size_t outFrames) {
  if (rate == AudioClip::kMixRate) {
    std::vector<float> out(in);
    out.resize(outFrames, 0.0f);
    return out;
  }
  std::vector<float> out(outFrames);
  // step is source frames per output frame. At 22050 Hz it is 0.5, so out[3] reads position 1.5,
  // halfway between in[1] and in[2].
  double step = static_cast<double>(rate) / AudioClip::kMixRate;
  for (size_t i = 0; i < outFrames; ++i) {
    double pos = static_cast<double>(i) * step;
    size_t a = static_cast<size_t>(pos);
    if (a >= in.size()) {
      out[i] = 0;
      continue;
    }
    // The last sample has no right neighbour, so it is blended with itself.
    size_t b = std::min(a + 1, in.size() - 1);
    float f = static_cast<float>(pos - static_cast<double>(a));
    out[i] = in[a] + (in[b] - in[a]) * f;
  }
  return out;
}

}  // namespace

std::shared_ptr<AudioClip> AudioClip::FromWav(const std::string& name, std::string_view bytes) {
  auto fail = [&](const std::string& why) -> std::shared_ptr<AudioClip> {
    Log::Error("Sound '" + name + "' is not a usable WAV file: " + why);
    return nullptr;
  };
  const auto* d = reinterpret_cast<const unsigned char*>(bytes.data());
  size_t size = bytes.size();
  if (size < 12 || std::memcmp(d, "RIFF", 4) != 0 || std::memcmp(d + 8, "WAVE", 4) != 0)
    return fail("no RIFF/WAVE header");

  int format = -1, channels = 0, bits = 0;
  uint32_t rate = 0;
  const unsigned char* pcm = nullptr;
  size_t pcmBytes = 0;
  size_t pos = 12;
  // Each chunk is a four-byte id, a four-byte length and a body; unknown ones are skipped. The
  // walk ends at the data chunk, so a format chunk placed after it is not seen and the file is
  // refused.
  while (pos + 8 <= size) {
    const unsigned char* chunk = d + pos;
    size_t len = U32(chunk + 4);
    size_t body = pos + 8;
    size_t avail = size - body;
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      if (len < 16 || avail < 16) return fail("short format chunk");
      format = U16(d + body);
      channels = U16(d + body + 2);
      rate = U32(d + body + 4);
      bits = U16(d + body + 14);
      // The extensible form keeps the real format in the first two bytes of its sub-format.
      if (format == 0xFFFE) {
        if (len < 40 || avail < 40) return fail("short extensible format chunk");
        format = U16(d + body + 24);
      }
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      pcm = d + body;
      pcmBytes = std::min(len, avail);
      if (len > avail) Log::Warning("Sound '" + name + "' is truncated; playing what is there");
      break;
    }
    if (len > avail) break;
    pos = body + len + (len & 1);  // chunks are padded to even sizes
  }
  if (format < 0) return fail("no format chunk");
  if (!pcm) return fail("no data chunk");
  if (channels < 1 || channels > 16) return fail("unsupported channel count " + std::to_string(channels));
  if (rate < 1000 || rate > 384000) return fail("unsupported sample rate " + std::to_string(rate));
  bool isFloat = format == 3;
  if (format != 1 && !isFloat) return fail("unsupported encoding " + std::to_string(format));
  if (isFloat ? (bits != 32 && bits != 64) : (bits != 8 && bits != 16 && bits != 24 && bits != 32))
    return fail("unsupported sample size " + std::to_string(bits));

  size_t bytesPerSample = static_cast<size_t>(bits / 8);
  size_t frameBytes = bytesPerSample * static_cast<size_t>(channels);
  // Integer division drops a partial frame at the end: 1003 bytes of 16-bit stereo give 250 frames
  // of 4 bytes.
  size_t frames = pcmBytes / frameBytes;
  std::vector<float> mono(frames);
  for (size_t f = 0; f < frames; ++f) {
    double sum = 0;
    for (int c = 0; c < channels; ++c) {
      const unsigned char* s = pcm + f * frameBytes + static_cast<size_t>(c) * bytesPerSample;
      double v = 0;
      if (isFloat && bits == 32) {
        float x;
        std::memcpy(&x, s, 4);
        v = x;
      } else if (isFloat) {
        double x;
        std::memcpy(&x, s, 8);
        v = x;
      } else if (bits == 8) {
        // 8-bit WAV samples are unsigned with silence at 128, so 0 maps to -1 and 255 to about
        // 0.992.
        v = (static_cast<int>(s[0]) - 128) / 128.0;
      } else if (bits == 16) {
        v = static_cast<int16_t>(U16(s)) / 32768.0;
      } else if (bits == 24) {
        // The three bytes go to the top of the word and are shifted back down so that the sign
        // spreads: 00 00 80 becomes -8388608, which is -1.0.
        int32_t x = static_cast<int32_t>((s[0] << 8) | (s[1] << 16) | (static_cast<uint32_t>(s[2]) << 24)) >> 8;
        v = x / 8388608.0;
      } else {
        v = static_cast<int32_t>(U32(s)) / 2147483648.0;
      }
      // Float files can carry NaN or infinity, and one such sample would spoil every sum it is
      // mixed into.
      if (!std::isfinite(v)) v = 0;
      sum += v;
    }
    // The channels are averaged, not added, to keep the level; the clamp is for float data beyond
    // full scale.
    mono[f] = static_cast<float>(std::clamp(sum / channels, -1.0, 1.0));
  }

  auto clip = std::make_shared<AudioClip>();
  clip->name_ = name;
  clip->frequency_ = static_cast<int>(rate);
  clip->channels_ = channels;
  clip->length_ = static_cast<double>(frames) / rate;
  auto outFrames = static_cast<size_t>(std::llround(clip->length_ * kMixRate));
  clip->data_ = Resample(mono, static_cast<int>(rate), outFrames);
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name, const std::vector<float>& samples,
                                                  int sampleRate) {
  if (sampleRate <= 0) {
    Log::Error("Sound '" + name + "': sample rate must be positive");
    return nullptr;
  }
  auto clip = std::make_shared<AudioClip>();
  clip->name_ = std::move(name);
  clip->frequency_ = sampleRate;
  clip->length_ = static_cast<double>(samples.size()) / sampleRate;
  clip->data_ = Resample(samples, sampleRate, static_cast<size_t>(std::llround(clip->length_ * kMixRate)));
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::Silent(std::string name, float seconds) {
  auto clip = std::make_shared<AudioClip>();
  clip->name_ = std::move(name);
  // data_ stays empty; the length alone makes the clip last, and negative seconds give zero.
  clip->length_ = std::max(0.0f, seconds);
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& requested) {
  std::string name = SoundName(requested);
  if (name.empty()) {
    Log::Error("Sound name is empty");
    return nullptr;
  }
  // The asset root is part of the key, so the same name under another root is a separate entry.
  std::string key = Resources::assetRoot() + "|" + name;
  ClipCache& c = Cache();
  {
    // The lock covers just the lookup, so reading and decoding below do not hold up other callers.
    // A cached null is a hit as well.
    std::lock_guard lock(c.mutex);
    if (auto it = c.clips.find(key); it != c.clips.end()) return it->second;
  }
  std::string path = "sounds/" + name + ".wav";
  auto bytes = Resources::ReadAssetFile(path);
  std::shared_ptr<AudioClip> clip;
  if (!bytes) {
    if (Resources::ReadAssetFile("sounds/" + name + ".ogg"))
      Log::Error("Sound '" + name + "' is an OGG file; only WAV sounds are read");
    else
      Log::Error("Sound not found: " + Resources::assetRoot() + "/" + path);
  } else {
    clip = FromWav(name, *bytes);
  }
  // Misses are cached too, so a missing sound logs once and does not hit the disk on every play.
  std::lock_guard lock(c.mutex);
  c.clips[key] = clip;
  return clip;
}

void AudioClip::Register(const std::shared_ptr<AudioClip>& clip) {
  if (!clip) return;
  std::lock_guard lock(Cache().mutex);
  // Replaces whatever the key held, including a cached miss.
  Cache().clips[Resources::assetRoot() + "|" + SoundName(clip->name())] = clip;
}

void AudioClip::ClearCache() {
  std::lock_guard lock(Cache().mutex);
  // Only the cache's references go; clips still held elsewhere stay alive.
  Cache().clips.clear();
}

bool FieldCodec<std::shared_ptr<AudioClip>>::Read(const json& j, std::shared_ptr<AudioClip>& v, ReadContext& ctx) {
  if (j.is_null()) {
    v = nullptr;
    return true;
  }
  if (!j.is_string()) return false;
  std::string name = j.get<std::string>();
  v = name.empty() ? nullptr : AudioClip::Load(name);
  // A sound that fails to load warns and leaves null but still counts as read; only a value that
  // is neither null nor a string is refused.
  if (!v && !name.empty()) ctx.Warn("sound '" + name + "' did not load");
  return true;
}

json FieldCodec<std::shared_ptr<AudioClip>>::Write(const std::shared_ptr<AudioClip>& v, const WriteContext&) {
  if (!v) return nullptr;
  return v->name();
}

}  // namespace engine
