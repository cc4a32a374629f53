/*
 * Drives audio sources through the runtime and checks what the mixer made of each call. A test
 * builds a source, calls it, steps the runtime forward and then reads the mixer's event list, its
 * playing count or the samples caught by the null back end's recorder. Sources are matched to
 * events by instance ID. The fixture also gathers each logged message that is not plain Log, so a
 * test can demand either silence or one particular complaint. Tests on samples must turn capture
 * on before they step the runtime.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "tests/support/RuntimeTest.h"

using namespace engine;

namespace {

using K = AudioEventKind;

class AudioSourceTest : public testsupport::RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    AudioClip::ClearCache();
    // The listener captures this, so TearDown has to remove it before the fixture goes away.
    token = Log::AddListener([this](LogType t, const std::string& m, const std::string&) {
      if (t != LogType::Log) problems.push_back(m);
    });
  }
  void TearDown() override {
    Log::RemoveListener(token);
    RuntimeTest::TearDown();
  }

  // Turns playOnAwake off, so the events a test reads come from its own Play or PlayOneShot calls.
  AudioSource* MakeSource(const std::string& name, AudioClipRef clip = nullptr) {
    SceneObject* o = SceneObject::Create(name);
    auto* s = o->AddComponent<AudioSource>();
    s->playOnAwake = false;
    s->set_clip(std::move(clip));
    return s;
  }
  // Gives every sample the same value, so an expected mix is plain arithmetic at whatever index a
  // test looks. The count is cut to a whole number: 0.1 s gives 4410 samples, at indices 0 to
  // 4409.
  static AudioClipRef Dc(const std::string& name, float seconds, float value) {
    return AudioClip::FromSamples(name, std::vector<float>(static_cast<size_t>(seconds * 44100), value), 44100);
  }
  // Reduces one source's events to their kinds, in recorded order, so a whole history can be
  // compared in a single expectation.
  std::vector<K> Kinds(int source) {
    std::vector<K> out;
    for (auto& e : AudioMixer::Get().EventsOf(source)) out.push_back(e.kind);
    return out;
  }

  int token = 0;
  std::vector<std::string> problems;
};

}  // namespace

TEST_F(AudioSourceTest, HeadlessRunsUseTheNullBackEnd) {
  EXPECT_EQ(AudioMixer::Get().backend(), AudioMixer::Backend::Null);
  // The sample tests further down dereference this recorder without a check of their own.
  EXPECT_NE(AudioMixer::Get().recorder(), nullptr);
}

TEST_F(AudioSourceTest, OneShotIsRecordedAndEndsAfterItsLength) {
  AudioSource* fx = MakeSource("Effects");
  // The source volume and the one-shot's scale multiply: 0.8 * 0.5 gives the 0.4 expected in the
  // event.
  fx->set_volume(0.8f);
  auto clip = AudioClip::Silent("Ding", 0.5f);
  fx->PlayOneShot(clip, 0.5f);
  ASSERT_EQ(AudioMixer::Get().events().size(), 1u);
  const AudioEvent& e = AudioMixer::Get().events()[0];
  EXPECT_EQ(e.kind, K::OneShot);
  EXPECT_EQ(e.clip, "Ding");
  EXPECT_EQ(e.sourceName, "Effects");
  EXPECT_FLOAT_EQ(e.volume, 0.4f);
  // a one-shot counts as playing: the sound manager's override and duplicate rules read it
  EXPECT_TRUE(fx->isPlaying());
  // 0.45 s is just short of the 0.5 s clip; the next 0.1 s carries it past the end.
  Runtime::Get().RunSeconds(0.45f);
  EXPECT_TRUE(fx->isPlaying());
  Runtime::Get().RunSeconds(0.1f);
  EXPECT_FALSE(fx->isPlaying());
  EXPECT_EQ(Kinds(fx->GetInstanceID()), (std::vector<K>{K::OneShot, K::Finish}));
  // The end may be noticed up to a sixtieth of a second away from 0.5, hence the tolerance.
  EXPECT_NEAR(AudioMixer::Get().events().back().time, 0.5, 1.0 / 60 + 1e-6);
}

TEST_F(AudioSourceTest, LoopedSourceHoldsItsPlaceWhilePaused) {
  AudioSource* music = MakeSource("Music", AudioClip::Silent("Loop", 1.0f));
  music->set_loop(true);
  music->Play();
  // Two and a half passes over a 1 s clip leave the position at 0.5. The wraps add no Finish or
  // Start, as the list of kinds below shows.
  Runtime::Get().RunSeconds(2.5f);
  EXPECT_TRUE(music->isPlaying());
  EXPECT_NEAR(music->time(), 0.5f, 0.02f);
  music->Pause();
  EXPECT_FALSE(music->isPlaying());
  // The position must not move in these 3 s, so 0.25 s after UnPause it reads 0.5 + 0.25 = 0.75.
  Runtime::Get().RunSeconds(3.0f);
  EXPECT_FALSE(music->isPlaying());
  EXPECT_NEAR(music->time(), 0.5f, 0.02f);
  music->UnPause();
  Runtime::Get().RunSeconds(0.25f);
  EXPECT_TRUE(music->isPlaying());
  EXPECT_NEAR(music->time(), 0.75f, 0.02f);
  EXPECT_EQ(Kinds(music->GetInstanceID()), (std::vector<K>{K::Start, K::Pause, K::UnPause}));
  auto& ev = AudioMixer::Get().events();
  EXPECT_TRUE(ev[0].loop);
  EXPECT_EQ(ev[0].clip, "Loop");
  EXPECT_NEAR(ev[1].time, 2.5, 0.02);
  // Event times keep running through a pause: 2.5 s of play plus 3 s paused puts UnPause at 5.5.
  EXPECT_NEAR(ev[2].time, 5.5, 0.02);
}

TEST_F(AudioSourceTest, ClipFinishesAndTimeReturnsToZero) {
  AudioSource* s = MakeSource("Voice", AudioClip::Silent("Line", 0.3f));
  s->Play();
  Runtime::Get().RunSeconds(0.2f);
  EXPECT_NEAR(s->time(), 0.2f, 0.02f);
  // 0.4 s in total is past the 0.3 s clip, so it ends by itself and the position falls back to
  // zero.
  Runtime::Get().RunSeconds(0.2f);
  EXPECT_FALSE(s->isPlaying());
  EXPECT_FLOAT_EQ(s->time(), 0.0f);
  s->Stop();  // nothing plays: nothing to record
  EXPECT_EQ(Kinds(s->GetInstanceID()), (std::vector<K>{K::Start, K::Finish}));
}

TEST_F(AudioSourceTest, StopEndsTheClipAndEveryOneShot) {
  AudioSource* s = MakeSource("Mixed", AudioClip::Silent("Bed", 5.0f));
  s->Play();
  s->PlayOneShot(AudioClip::Silent("Hit", 2.0f));
  s->PlayOneShot(AudioClip::Silent("Hit", 2.0f));
  // The count is of sounds, not sources: one clip and two one-shots on a single source make 3.
  EXPECT_EQ(AudioMixer::Get().playingCount(), 3);
  Runtime::Get().RunFrames(3);
  s->Stop();
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(AudioMixer::Get().playingCount(), 0);
  // One Stop event covers all three sounds, and none of them adds a Finish.
  EXPECT_EQ(Kinds(s->GetInstanceID()), (std::vector<K>{K::Start, K::OneShot, K::OneShot, K::Stop}));
}

TEST_F(AudioSourceTest, PauseHoldsOneShotsToo) {
  AudioSource* s = MakeSource("Effects");
  s->PlayOneShot(AudioClip::Silent("Hit", 0.5f));
  Runtime::Get().RunSeconds(0.25f);
  s->Pause();
  Runtime::Get().RunSeconds(1.0f);
  EXPECT_FALSE(s->isPlaying());
  s->UnPause();
  // Only unpaused time uses up the clip: 0.25 + 0.2 = 0.45 s still sounds, and another 0.1 s
  // passes its 0.5 s length.
  Runtime::Get().RunSeconds(0.2f);
  EXPECT_TRUE(s->isPlaying());
  Runtime::Get().RunSeconds(0.1f);
  EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, PlayRestartsAndANewClipStopsTheOldOne) {
  AudioSource* s = MakeSource("Music", AudioClip::Silent("A", 1.0f));
  s->Play();
  Runtime::Get().RunSeconds(0.5f);
  // Play on a source that is already playing starts over from zero. It records a second Start with
  // no Stop between, which is why the Stop for clip A sits at index 2.
  s->Play();
  EXPECT_NEAR(s->time(), 0.0f, 1e-6);
  // Setting another clip stops the sound but does not start the new one; that takes the Play
  // below.
  s->set_clip(AudioClip::Silent("B", 1.0f));
  EXPECT_FALSE(s->isPlaying());
  s->Play();
  auto ev = AudioMixer::Get().EventsOf(s->GetInstanceID());
  ASSERT_EQ(ev.size(), 4u);
  EXPECT_EQ(ev[2].kind, K::Stop);
  EXPECT_EQ(ev[2].clip, "A");
  EXPECT_EQ(ev[3].kind, K::Start);
  EXPECT_EQ(ev[3].clip, "B");
}

TEST_F(AudioSourceTest, VolumeLoopAndMuteChangesAreHeardAtOnce) {
  AudioSource* s = MakeSource("Music", AudioClip::Silent("Song", 10.0f));
  s->set_volume(0.2f);  // before anything plays: not an event
  s->Play();
  // Four calls leave three Volume events: the second 0.6 changes nothing and is not recorded, and
  // 1.5 is held to 1.0.
  for (float v : {0.4f, 0.6f, 0.6f, 1.5f}) s->set_volume(v);
  EXPECT_FLOAT_EQ(s->volume(), 1.0f);
  s->set_mute(true);
  // A muted source stays in the audible list with volume 0 instead of dropping out of it.
  ASSERT_EQ(AudioMixer::Get().Audible().size(), 1u);
  EXPECT_FLOAT_EQ(AudioMixer::Get().Audible()[0].volume, 0.0f);
  s->set_mute(false);
  s->set_loop(true);
  auto ev = AudioMixer::Get().EventsOf(s->GetInstanceID());
  std::vector<K> kinds;
  for (auto& e : ev) kinds.push_back(e.kind);
  EXPECT_EQ(kinds, (std::vector<K>{K::Start, K::Volume, K::Volume, K::Volume, K::Mute, K::Unmute, K::Loop}));
  EXPECT_FLOAT_EQ(ev[0].volume, 0.2f);
  EXPECT_FLOAT_EQ(ev[3].volume, 1.0f);
  EXPECT_TRUE(ev.back().loop);
}

TEST_F(AudioSourceTest, AudioIgnoresTimeScaleButHoldsWhileTheAppIsPaused) {
  AudioSource* s = MakeSource("Effects");
  // With the time scale at 0 the game clock stands still, yet the one-shot must still run out.
  Time::set_timeScale(0);
  s->PlayOneShot(AudioClip::Silent("Hit", 0.5f));
  Runtime::Get().RunSeconds(0.3f);
  Runtime::Get().SetPaused(true);
  Runtime::Get().RunSeconds(2.0f);
  // The 2 s under application pause do not count towards the clip, and isPlaying stays true,
  // unlike after the source's own Pause. The clip ends once 0.3 + 0.3 s have passed outside the
  // pause.
  EXPECT_TRUE(s->isPlaying());
  Runtime::Get().SetPaused(false);
  Runtime::Get().RunSeconds(0.3f);
  EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, DisabledSourcesStopAndRefuseToPlay) {
  AudioSource* s = MakeSource("Music", AudioClip::Silent("Song", 10.0f));
  s->Play();
  s->gameObject().SetActive(false);
  EXPECT_FALSE(s->isPlaying());
  // Play on an inactive object starts nothing and records no event; it logs one message that holds
  // the object's name.
  s->Play();
  EXPECT_FALSE(s->isPlaying());
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find("Music"), std::string::npos);
  EXPECT_EQ(Kinds(s->GetInstanceID()), (std::vector<K>{K::Start, K::Stop}));
}

TEST_F(AudioSourceTest, DestroyedSourceFallsSilent) {
  AudioSource* s = MakeSource("Temp", AudioClip::Silent("Song", 10.0f));
  // The ID is read first because s must not be used once the frame below has destroyed its object.
  int id = s->GetInstanceID();
  s->Play();
  Destroy(&s->gameObject());
  Runtime::Get().Frame();
  EXPECT_EQ(AudioMixer::Get().playingCount(), 0);
  EXPECT_EQ(Kinds(id), (std::vector<K>{K::Start, K::Stop}));
}

TEST_F(AudioSourceTest, TemplateSourcePlaysOnAwakeAndCopiesKeepTheirFields) {
  json t = json::parse(R"({"name": "Music", "components": [
      {"type": "AudioSource", "clip": "MusicMenu", "volume": 0.5, "loop": true, "playOnAwake": true}]})");
  SceneObject* o = Instantiate(t);
  auto* s = o->GetComponent<AudioSource>();
  ASSERT_TRUE(s && s->clip());
  EXPECT_EQ(s->clip()->name(), "MusicMenu");
  EXPECT_TRUE(s->isPlaying());
  // The copy starts playing on its own as well, since playOnAwake is copied with the other fields.
  // Both sources then refer to the same clip object.
  SceneObject* copy = Instantiate(o);
  auto* c = copy->GetComponent<AudioSource>();
  EXPECT_EQ(c->clip(), s->clip());
  EXPECT_FLOAT_EQ(c->volume(), 0.5f);
  EXPECT_TRUE(c->loop());
  EXPECT_TRUE(c->isPlaying());
  EXPECT_EQ(AudioMixer::Get().playingCount(), 2);
  EXPECT_TRUE(problems.empty());

  // A clip name that cannot be found still yields a source, with a null clip and a logged message.
  json bad = json::parse(R"({"name": "Broken", "components": [{"type": "AudioSource", "clip": "Nope"}]})");
  SceneObject* b = Instantiate(bad);
  EXPECT_EQ(b->GetComponent<AudioSource>()->clip(), nullptr);
  EXPECT_FALSE(problems.empty());
}

// The sound manager keeps 4 sources and a pool of 30 copies; all of them may sound at once.
TEST_F(AudioSourceTest, FortyEightSourcesMixTogether) {
  auto* rec = AudioMixer::Get().recorder();
  rec->captureSamples = true;
  // 48 sources at 0.01 each add up to 0.48, so a dropped voice would lower the mix by 0.01, far
  // more than the tolerance.
  auto clip = Dc("Hum", 1.0f, 0.01f);
  std::vector<AudioSource*> sources;
  for (int i = 0; i < 48; ++i) {
    sources.push_back(MakeSource("S" + std::to_string(i), clip));
    sources.back()->Play();
  }
  Runtime::Get().RunSeconds(0.5f);
  EXPECT_EQ(AudioMixer::Get().playingCount(), 48);
  const auto& pcm = rec->captured();
  ASSERT_GT(pcm.size(), 20000u);
  EXPECT_NEAR(pcm[100], 0.48f, 1e-4);
  EXPECT_NEAR(pcm[pcm.size() - 1], 0.48f, 1e-4);
  // This brings the total to 1.1 s, past the 1 s clip, so all the voices have ended and the last
  // sample is silent.
  Runtime::Get().RunSeconds(0.6f);
  EXPECT_EQ(AudioMixer::Get().playingCount(), 0);
  EXPECT_NEAR(rec->captured().back(), 0.0f, 1e-6);
}

// One row of the gain table. The expected sample is 0.5 * volume * scale * master, or 0 when
// muted, held to 1.0: the clipped row gives 0.5 * 4 = 2, which comes out as 1.0.
struct GainCase {
  const char* what;
  float volume;
  float scale;
  float master;
  bool mute;
  float expected;
};

TEST_F(AudioSourceTest, MixedSamplesFollowVolumeScaleMasterAndMute) {
  std::vector<GainCase> cases = {
      {"full", 1, 1, 1, false, 0.5f},          {"source volume", 0.5f, 1, 1, false, 0.25f},
      {"one-shot scale", 1, 0.2f, 1, false, 0.1f}, {"master", 1, 1, 0.5f, false, 0.25f},
      {"muted", 1, 1, 1, true, 0.0f},          {"clipped", 1, 4, 1, false, 1.0f},
  };
  for (auto& c : cases) {
    // Each row starts from a reset runtime, and the recorder is fetched only afterwards, so no
    // pointer is carried over from the row before.
    Runtime::Reset();
    auto* rec = AudioMixer::Get().recorder();
    rec->captureSamples = true;
    AudioMixer::Get().masterVolume = c.master;
    AudioSource* s = MakeSource("S");
    s->set_volume(c.volume);
    s->set_mute(c.mute);
    s->PlayOneShot(Dc("Dc", 0.1f, 0.5f), c.scale);
    Runtime::Get().RunSeconds(0.2f);
    const auto& pcm = rec->captured();
    ASSERT_GT(pcm.size(), 8000u) << c.what;
    EXPECT_NEAR(pcm[10], c.expected, 1e-5) << c.what;
    // exactly the clip's length is heard, then silence
    EXPECT_NEAR(pcm[4409], c.expected, 1e-5) << c.what;
    // Index 4409 is the clip's last sample. Index 4410 is left unchecked, and silence is required
    // from 4411.
    EXPECT_FLOAT_EQ(pcm[4411], 0.0f) << c.what;
  }
}

TEST_F(AudioSourceTest, LoopedClipWrapsInTheMix) {
  auto* rec = AudioMixer::Get().recorder();
  rec->captureSamples = true;
  std::vector<float> ramp(100);
  // Each sample holds its own index divided by 100, so a mixed value tells which clip sample it
  // came from: pcm[357] must be sample 57, or 0.57.
  for (int i = 0; i < 100; ++i) ramp[static_cast<size_t>(i)] = static_cast<float>(i) / 100.0f;
  AudioSource* s = MakeSource("Loop", AudioClip::FromSamples("Ramp", ramp, 44100));
  s->set_loop(true);
  s->Play();
  Runtime::Get().RunFrames(2);
  const auto& pcm = rec->captured();
  ASSERT_GT(pcm.size(), 350u);
  EXPECT_FLOAT_EQ(pcm[99], 0.99f);
  EXPECT_FLOAT_EQ(pcm[100], 0.0f);
  EXPECT_FLOAT_EQ(pcm[357], 0.57f);
}

TEST_F(AudioSourceTest, SdlBackEndOpensOnTheDummyDriverOrFallsBack) {
  const char* old = std::getenv("SDL_AUDIODRIVER");
  // setenv may invalidate the pointer that getenv returned, so the text is copied first. From here
  // on, old only tells whether the variable was set.
  std::string saved = old ? old : "";
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  AudioMixer& mixer = AudioMixer::Get();
  // Use returns the back end that is really in place, which need not be the one asked for.
  ASSERT_EQ(mixer.Use(AudioMixer::Backend::Sdl), AudioMixer::Backend::Sdl);
  EXPECT_STREQ(mixer.backendName(), "sdl");
  EXPECT_EQ(mixer.recorder(), nullptr);
  EXPECT_TRUE(mixer.events().empty());
  AudioSource* s = MakeSource("Music", AudioClip::Load("MusicMenu"));
  s->Play();
  Runtime::Get().RunSeconds(0.2f);
  EXPECT_TRUE(s->isPlaying());
  EXPECT_EQ(mixer.Use(AudioMixer::Backend::Null), AudioMixer::Backend::Null);

  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  // Clears earlier messages, so the count below covers only the failed switch.
  problems.clear();
  EXPECT_EQ(mixer.Use(AudioMixer::Backend::Sdl), AudioMixer::Backend::Null);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find("null audio back end"), std::string::npos);
  EXPECT_TRUE(s->isPlaying());  // the sounds go on, unheard
  // The environment belongs to the whole process, so the variable is put back, or removed if it
  // was not set before.
  if (old) setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
  else unsetenv("SDL_AUDIODRIVER");
}
