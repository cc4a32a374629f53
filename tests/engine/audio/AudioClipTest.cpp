/*
 * Builds WAV files byte by byte in memory and checks how AudioClip decodes, resamples, rejects and
 * caches them, along with the game's own sound files. The helpers write low-byte-first fields and
 * wrap sample data in RIFF chunks, which go to FromWav without touching the disk, while Load
 * covers lookup by name. The fixture listens to the log and gathers whatever is not a plain
 * message in `problems`, so tests can demand silence or exactly one complaint.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "tests/support/RuntimeTest.h"

using namespace engine;

namespace {

void Put16(std::string& s, uint16_t v) {
  s += static_cast<char>(v & 0xff);
  s += static_cast<char>(v >> 8);
}
// Writes the low half first, so 0x12345678 becomes the bytes 78 56 34 12.
void Put32(std::string& s, uint32_t v) {
  Put16(s, static_cast<uint16_t>(v & 0xffff));
  Put16(s, static_cast<uint16_t>(v >> 16));
}

// A WAV file with the given format fields around `data`.
std::string Wav(uint16_t format, uint16_t channels, uint32_t rate, uint16_t bits, const std::string& data,
                bool extensible = false) {
  std::string fmt;
  // 0xFFFE marks the extensible layout, in which the real format code moves to the sub-format
  // field further down.
  Put16(fmt, extensible ? 0xFFFE : format);
  Put16(fmt, channels);
  Put32(fmt, rate);
  // Bytes per second: 44100 Hz stereo at 16 bits gives 176400. Dividing last keeps sample sizes
  // below a whole byte from being rounded away early.
  Put32(fmt, rate * channels * bits / 8);
  Put16(fmt, static_cast<uint16_t>(channels * bits / 8));
  Put16(fmt, bits);
  if (extensible) {
    // The size of the extension that follows: 2 + 4 + 2 + 14 bytes.
    Put16(fmt, 22);
    Put16(fmt, bits);
    Put32(fmt, 0);
    Put16(fmt, format);  // the sub-format's leading two bytes
    fmt.append(14, '\0');
  }
  std::string body = "WAVE";
  body += "fmt ";
  Put32(body, static_cast<uint32_t>(fmt.size()));
  body += fmt;
  // The pad byte is not counted in the size of 3, so a reader that fails to skip it would look for
  // the data chunk one byte too early.
  body += "LIST";  // an unrelated chunk of odd size, padded
  Put32(body, 3);
  body += "abc";
  body += '\0';
  body += "data";
  Put32(body, static_cast<uint32_t>(data.size()));
  body += data;
  std::string out = "RIFF";
  // The RIFF size covers what follows this field, including the "WAVE" tag.
  Put32(out, static_cast<uint32_t>(body.size()));
  return out + body;
}

std::string Repeat(const std::string& frame, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += frame;
  return s;
}

std::string Float32(float v) {
  std::string s(4, '\0');
  // Copies the bytes in the machine's own order, which matches the file format on a little-endian
  // machine.
  std::memcpy(s.data(), &v, 4);
  return s;
}

class AudioClipTest : public testsupport::RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    // Without this, a name that an earlier test had already looked up could be answered from the
    // cache and log nothing.
    AudioClip::ClearCache();
    token = Log::AddListener([this](LogType t, const std::string& m, const std::string&) {
      if (t != LogType::Log) problems.push_back(m);
    });
  }
  void TearDown() override {
    // The listener holds a pointer to this fixture, so it has to go before the fixture is
    // destroyed.
    Log::RemoveListener(token);
    RuntimeTest::TearDown();
  }
  int token = 0;
  std::vector<std::string> problems;
};

}  // namespace

// Every game sound and the three music loops ship under their exact names.
TEST_F(AudioClipTest, GameSoundsLoadByName) {
  // These are lookup keys and have to match the files letter for letter, "TrollAtack" included.
  const char* effects[] = {"LevelPass",     "LevelPassPrincess", "LevelFail",      "PrinceDie",
                           "PrinceWin",     "SwordSlash",        "SwordDrop",      "CoinDrop",
                           "MagmaCollision", "MagmaCollisionGround", "RockImpact", "PrincessHurt",
                           "PrincessRescued", "MetalImpact",     "DrawKey",        "TrollDie",
                           "TrollAtack",    "BugDie",            "BugBite",        "ClapWin",
                           "CoinApply",     "Freeze",            "Story",          "Horn"};
  for (const char* name : effects) {
    auto clip = AudioClip::Load(name);
    ASSERT_TRUE(clip) << name;
    EXPECT_EQ(clip->name(), name);
    EXPECT_GT(clip->length(), 0.01f) << name;
    EXPECT_LT(clip->length(), 3.0f) << name;
    // Samples are counted at the mix rate, not at the rate of the source file. The double length
    // avoids float rounding in the product.
    EXPECT_EQ(clip->samples(), static_cast<int>(std::llround(clip->lengthAsDouble() * AudioClip::kMixRate)));
  }
  for (const char* name : {"MusicMenu", "MusicInLevel", "MusicStory"}) {
    auto clip = AudioClip::Load(name);
    ASSERT_TRUE(clip) << name;
    EXPECT_GT(clip->length(), 4.0f) << name;
  }
  EXPECT_TRUE(problems.empty()) << problems.front();
}

TEST_F(AudioClipTest, NamesWithFolderOrExtensionMeanTheSameClip) {
  auto a = AudioClip::Load("Horn");
  EXPECT_EQ(AudioClip::Load("sounds/Horn.wav"), a);
  EXPECT_EQ(AudioClip::Load("Horn.wav"), a);
}

TEST_F(AudioClipTest, MissingSoundLogsOnceAndReadsAsNull) {
  EXPECT_EQ(AudioClip::Load("NoSuchSound"), nullptr);
  // The failed lookup is remembered, so a sound requested over and over does not flood the log.
  EXPECT_EQ(AudioClip::Load("NoSuchSound"), nullptr);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find("NoSuchSound"), std::string::npos);
  EXPECT_EQ(AudioClip::Load(""), nullptr);
  EXPECT_EQ(AudioClip::Load("../secret"), nullptr);  // never leaves the asset folder
}

struct DecodeCase {
  const char* what;
  std::string bytes;
  // The rate stated in the file, which frequency() still reports after the samples have been
  // resampled.
  int rate;
  int channels;
  float length;
  float first;  // the first decoded sample (mono mix)
};

TEST_F(AudioClipTest, DecodesCommonEncodings) {
  // How the expected values arise: 16-bit 0x4000 is 16384 / 32768 = 0.5, and its stereo partner
  // 0xc000 is -0.5, so the two average to 0. 8-bit samples are unsigned around 128, so 0xc0 is
  // (192 - 128) / 128 = 0.5. 24-bit 0xc00000 is negative, -0.5. Strings that contain zero bytes
  // need their explicit length, or they would end at the first zero.
  std::vector<DecodeCase> cases = {
      {"16-bit mono", Wav(1, 1, 22050, 16, Repeat(std::string("\x00\x40", 2), 22050)), 22050, 1, 1.0f, 0.5f},
      {"16-bit stereo mixes to mono", Wav(1, 2, 44100, 16, Repeat(std::string("\x00\x40\x00\xc0", 4), 4410)),
       44100, 2, 0.1f, 0.0f},
      {"8-bit", Wav(1, 1, 8000, 8, Repeat("\xc0", 4000)), 8000, 1, 0.5f, 0.5f},
      {"24-bit", Wav(1, 1, 48000, 24, Repeat(std::string("\x00\x00\xc0", 3), 4800)), 48000, 1, 0.1f, -0.5f},
      {"32-bit", Wav(1, 1, 16000, 32, Repeat(std::string("\x00\x00\x00\x40", 4), 1600)), 16000, 1, 0.1f, 0.5f},
      {"float", Wav(3, 1, 44100, 32, Repeat(Float32(0.25f), 441)), 44100, 1, 0.01f, 0.25f},
      {"extensible 16-bit", Wav(1, 1, 22050, 16, Repeat(std::string("\x00\x40", 2), 2205), true), 22050, 1, 0.1f,
       0.5f},
  };
  for (auto& c : cases) {
    auto clip = AudioClip::FromWav(c.what, c.bytes);
    ASSERT_TRUE(clip) << c.what;
    EXPECT_EQ(clip->frequency(), c.rate) << c.what;
    EXPECT_EQ(clip->channels(), c.channels) << c.what;
    EXPECT_NEAR(clip->length(), c.length, 1e-5) << c.what;
    // Stops here on an empty clip, since the checks below index into the samples.
    ASSERT_GT(clip->samples(), 0) << c.what;
    EXPECT_NEAR(clip->data()[0], c.first, 1e-3) << c.what;
    // resampled to the mix rate, the value holds across the clip
    EXPECT_NEAR(clip->data()[static_cast<size_t>(clip->samples() / 2)], c.first, 1e-3) << c.what;
  }
  // Skipping the unrelated LIST chunk must not cause a warning either.
  EXPECT_TRUE(problems.empty());
}

TEST_F(AudioClipTest, BrokenFilesAreRejectedWithALogLine) {
  // A sound file that the cases below damage in one place at a time. Cutting it at 20 bytes keeps
  // the 12-byte RIFF header and the id and size of the format chunk, but none of its fields.
  std::string good = Wav(1, 1, 22050, 16, Repeat(std::string("\x00\x40", 2), 100));
  std::string noData = good.substr(0, good.find("data"));
  std::vector<std::pair<const char*, std::string>> cases = {
      {"empty", ""},
      {"not RIFF", "RIFX" + good.substr(4)},
      {"no data chunk", noData},
      {"ADPCM", Wav(2, 1, 22050, 4, "abcd")},
      {"no channels", Wav(1, 0, 22050, 16, "abcd")},
      {"absurd rate", Wav(1, 1, 5, 16, "abcd")},
      {"12-bit", Wav(1, 1, 22050, 12, "abcd")},
      {"header only", good.substr(0, 20)},
  };
  for (auto& [what, bytes] : cases) {
    // Cleared for each case, so that the count of one below belongs to this file alone.
    problems.clear();
    EXPECT_EQ(AudioClip::FromWav(what, bytes), nullptr) << what;
    ASSERT_EQ(problems.size(), 1u) << what;
    EXPECT_NE(problems[0].find(what), std::string::npos) << problems[0];
  }
}

TEST_F(AudioClipTest, TruncatedDataPlaysWhatIsThere) {
  std::string wav = Wav(1, 1, 10000, 16, Repeat(std::string("\x00\x40", 2), 1000));
  // The data chunk comes last, so only samples are cut: 1000 of 2000 bytes remain, which is 500
  // samples or 0.05 s at 10000 Hz.
  wav.resize(wav.size() - 1000);  // half the samples gone, the header still claims all
  auto clip = AudioClip::FromWav("cut", wav);
  ASSERT_TRUE(clip);
  EXPECT_NEAR(clip->length(), 0.05f, 1e-4);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find("truncated"), std::string::npos);
}

TEST_F(AudioClipTest, ClipsMadeInCodeCanBeRegisteredByName) {
  auto tone = AudioClip::FromSamples("Beep", std::vector<float>(2205, 0.5f), 22050);
  ASSERT_TRUE(tone);
  EXPECT_NEAR(tone->length(), 0.1f, 1e-6);
  // 0.1 s at the mix rate of 44100, twice the 2205 samples passed in at 22050.
  EXPECT_EQ(tone->samples(), 4410);
  AudioClip::Register(tone);
  EXPECT_EQ(AudioClip::Load("Beep"), tone);
  auto silent = AudioClip::Silent("Gap", 2.5f);
  EXPECT_FLOAT_EQ(silent->length(), 2.5f);
  // A silent clip has a length but stores no samples, so a sample count of 0 does not mean that it
  // lasts no time.
  EXPECT_EQ(silent->samples(), 0);
  EXPECT_EQ(AudioClip::FromSamples("bad", {0.1f}, 0), nullptr);
}
