// The sound service from its shipped template, heard through the recording back end.
#include "engine/audio/AudioClip.h"
#include "engine/core/SceneObject.h"
#include "framework/PoolManager.h"
#include "framework/SecurePlayerPrefs.h"
#include "game/state/SoundManager.h"
#include "tests/game/state/ServicesTest.h"

namespace {

using engine::AudioEventKind;
using Kind = SoundManager::PlaySoundType;
using Zeph::Common::Data::SecurePlayerPrefs;

// Drives the sound service and judges it by the events the audio mixer records, not by what is
// heard. Effects go to one effect source or to pooled copies of it, while home, story and in-level
// music have a source each, and the in-level one can rotate through several tracks. Tests start or
// pause something, let game time pass with RunSeconds, then count events or read the sources.
// Those counts cover everything since the last ClearEvents, so it matters when the events are
// cleared.
class SoundManagerTest : public statetest::ServicesTest {
 protected:
  // The base set-up comes first because it prepares the runtime and frame rate. Events recorded
  // while the service starts are dropped, and a failed assertion here keeps the test body from
  // running.
  void SetUp() override {
    ServicesTest::SetUp();
    sound = SoundManager::Instance();
    ASSERT_TRUE(sound);
    engine::AudioMixer::Get().ClearEvents();
  }
  engine::AudioSource* fx() { return sound->soundEffect.get(); }
  engine::AudioSource* ingame() { return sound->backgroundIngame.get(); }
  // Tracks of known lengths in place of the shipped one.
  void Tracks(int count, float seconds) {
    // Call it before the in-level music starts, since the track is chosen at that moment. The
    // clips are silent, and their names are what tells them apart.
    sound->clipIngame.clear();
    for (int i = 0; i < count; ++i)
      sound->clipIngame.push_back(engine::AudioClip::Silent("Track" + std::to_string(i), seconds));
  }
  // The in-level tracks started, in order.
  std::vector<std::string> Started() {
    // Resuming a paused track records no Start event, so the size of this list tells a resumed
    // track from a newly chosen one.
    std::vector<std::string> out;
    for (auto& e : AudioOf(ingame()))
      if (e.kind == AudioEventKind::Start) out.push_back(e.clip);
    return out;
  }
  // Keeps the effect source busy with a long sound.
  void Busy() {
    // Five seconds outlast the time these tests run. The long sound's own one-shot is then cleared
    // so that it does not enter later counts.
    fx()->PlayOneShot(engine::AudioClip::Silent("Long", 5), 1);
    engine::AudioMixer::Get().ClearEvents();
  }

  SoundManager* sound = nullptr;
};

TEST_F(SoundManagerTest, TemplateHoldsEveryGameSound) {
  const engine::AudioClipRef clips[] = {
      sound->story,        sound->levelPass,       sound->levelPassPrincess, sound->levelFail,
      sound->princeDie,    sound->princeWin,       sound->swordSlash,        sound->swordDrop,
      sound->coinDrop1,    sound->coinDrop2,       sound->coinDrop3,         sound->coinDrop4,
      sound->magmaCollision, sound->magmaCollisionGround, sound->rockImpact, sound->princessHurt,
      sound->princessRescued, sound->metalImpact,  sound->drawKey,           sound->trollDie,
      sound->trollAtack,   sound->bugDie,          sound->bugBite,           sound->clapWin,
      sound->coinApply,    sound->freeze,          sound->horn,              sound->clickEffect};
  for (const auto& c : clips) EXPECT_TRUE(c);
  ASSERT_TRUE(fx() && ingame() && sound->backgroundMusic && sound->backgroundStory);
  // The pool is keyed by the effect source's object and is already full before any overlapping
  // sound has asked for a copy.
  EXPECT_EQ(Zeph::PoolManager::Instance()->PooledCount(Zeph::PoolTemplate(&fx()->gameObject())),
            static_cast<size_t>(SoundManager::EffectPoolSize));
}

TEST_F(SoundManagerTest, EachGameSoundPlaysItsOwnClip) {
  const std::pair<AudioClipDefine, const char*> table[] = {
      {AudioClipDefine::LevelPass, "LevelPass"},       {AudioClipDefine::LevelPassPrincess, "LevelPassPrincess"},
      {AudioClipDefine::LevelFail, "LevelFail"},       {AudioClipDefine::PrinceDie, "PrinceDie"},
      {AudioClipDefine::PrinceWin, "PrinceWin"},       {AudioClipDefine::SwordSlash, "SwordSlash"},
      {AudioClipDefine::SwordDrop, "SwordDrop"},       {AudioClipDefine::CoinDrop, "CoinDrop"},
      {AudioClipDefine::MagmaCollision, "MagmaCollision"}, {AudioClipDefine::MagmaCollisionGround, "MagmaCollisionGround"},
      {AudioClipDefine::RockImpact, "RockImpact"},     {AudioClipDefine::PrincessHurt, "PrincessHurt"},
      {AudioClipDefine::PrincessRescued, "PrincessRescued"}, {AudioClipDefine::MetalImpact, "MetalImpact"},
      {AudioClipDefine::DrawKey, "DrawKey"},           {AudioClipDefine::TrollDie, "TrollDie"},
      {AudioClipDefine::TrollAtack, "TrollAtack"},     {AudioClipDefine::BugDie, "BugDie"},
      {AudioClipDefine::BugBite, "BugBite"},           {AudioClipDefine::ClapWin, "ClapWin"},
      {AudioClipDefine::CoinApply, "CoinApply"},       {AudioClipDefine::Freeze, "Freeze"},
      {AudioClipDefine::Story, "Story"},               {AudioClipDefine::Horn, "Horn"}};
  for (auto [value, clip] : table) {
    engine::AudioMixer::Get().ClearEvents();
    // Override keeps the sound on the main effect source, so looking at that one source is enough
    // to find it.
    sound->PlayAudioClip(value, Kind::Override);
    auto events = AudioOf(fx());
    EXPECT_EQ(CountKind(events, AudioEventKind::OneShot, clip), 1) << clip;
  }
  engine::AudioMixer::Get().ClearEvents();
  // The table holds 24 sounds, and 24 and -1 match none of them. Such values are ignored on all
  // sources, which is why the whole recording is checked after a fresh clear.
  sound->PlayAudioClip(static_cast<AudioClipDefine>(24), Kind::Override);
  sound->PlayAudioClip(static_cast<AudioClipDefine>(-1), Kind::Override);
  EXPECT_TRUE(Audio().empty());
}

// One row per way of handling an effect that arrives while another is still playing, with the
// outcome expected from it.
struct Overlap {
  const char* name;
  Kind kind;
  bool stopsFirst;    // the busy effect source is stopped
  bool onCopy;        // the new sound plays on a pooled copy
};

class OverlapTest : public SoundManagerTest, public ::testing::WithParamInterface<Overlap> {};

TEST_P(OverlapTest, WhileTheEffectSourceIsBusy) {
  Busy();
  // Override stops the long sound and reuses the source, Duplicate leaves it alone and takes a
  // copy, and None plays over it on the same source.
  engine::AudioSource* played = sound->PlaySoundEffect(sound->coinApply, GetParam().kind);
  ASSERT_TRUE(played);
  EXPECT_EQ(played != fx(), GetParam().onCopy);
  EXPECT_EQ(CountKind(AudioOf(fx()), AudioEventKind::Stop), GetParam().stopsFirst ? 1 : 0);
  EXPECT_EQ(CountKind(AudioOf(played), AudioEventKind::OneShot, "CoinApply"), 1);
  // Holds in all three cases: after Override it is the new sound that keeps the source busy,
  // otherwise the long one.
  EXPECT_TRUE(fx()->isPlaying());
}

// The last argument turns the row's name into the test's suffix, so names must be unique and made
// only of characters allowed in a test name.
INSTANTIATE_TEST_SUITE_P(Types, OverlapTest,
                         ::testing::Values(Overlap{"Override", Kind::Override, true, false},
                                           Overlap{"Duplicate", Kind::Duplicate, false, true},
                                           Overlap{"None", Kind::None, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SoundManagerTest, OnlyTwoSoundsKeepTheCallersType) {
  Busy();
  sound->PlayAudioClip(AudioClipDefine::SwordDrop, Kind::Duplicate);  // played as Override
  EXPECT_EQ(CountKind(AudioOf(fx()), AudioEventKind::Stop), 1);
  EXPECT_EQ(CountKind(AudioOf(fx()), AudioEventKind::OneShot, "SwordDrop"), 1);

  // Needed again, because the Override above ended the long sound and left a Stop event in the
  // recording.
  Busy();
  sound->PlayAudioClip(AudioClipDefine::MagmaCollision, Kind::Duplicate);
  EXPECT_EQ(CountKind(AudioOf(fx()), AudioEventKind::Stop), 0);
  // One play over all sources and none on the effect source together mean that it went to a copy.
  EXPECT_EQ(CountKind(Audio(), AudioEventKind::OneShot, "MagmaCollision"), 1);
  EXPECT_EQ(CountKind(AudioOf(fx()), AudioEventKind::OneShot, "MagmaCollision"), 0);
}

// Timeline in seconds: the first copy starts at 0 and the second at 0.5. At 1.05 only the first is
// back, and at 1.55 both are. The pool count drops by two in between and then recovers.
TEST_F(SoundManagerTest, DuplicatesUseTheirOwnCopiesAndGoBackAfterOneSecond) {
  Busy();
  Zeph::PoolTemplate pool(&fx()->gameObject());
  engine::AudioSource* first = sound->PlaySoundEffect(sound->magmaCollision, Kind::Duplicate);
  rt().RunSeconds(0.5f);
  engine::AudioSource* second = sound->PlaySoundEffect(sound->magmaCollision, Kind::Duplicate);
  ASSERT_TRUE(first && second);
  EXPECT_NE(first, second);
  EXPECT_EQ(Zeph::PoolManager::Instance()->PooledCount(pool), static_cast<size_t>(SoundManager::EffectPoolSize - 2));
  rt().RunSeconds(0.55f);
  EXPECT_FALSE(first->gameObject().activeSelf());
  EXPECT_TRUE(second->gameObject().activeSelf());
  rt().RunSeconds(0.5f);
  EXPECT_FALSE(second->gameObject().activeSelf());
  EXPECT_EQ(Zeph::PoolManager::Instance()->PooledCount(pool), static_cast<size_t>(SoundManager::EffectPoolSize));
}

struct Muted {
  const char* name;
  bool soundOn;
  float volume;
};

// Either switch alone must silence effects, so each row turns off just one of them.
class MutedTest : public SoundManagerTest, public ::testing::WithParamInterface<Muted> {};

TEST_P(MutedTest, PlaysNothingAndKeepsNoFailSound) {
  SaverData::set_Sound(GetParam().soundOn);
  sound->set_SoundEffectVolume(GetParam().volume);
  EXPECT_FALSE(sound->SoundEffectEnable());
  sound->PlayAudioClip(AudioClipDefine::LevelFail, Kind::Override);
  sound->PlayClickEffect();
  // A fail sound that does play is remembered in soundFail so that music can stop it later. A
  // muted one must leave nothing there.
  EXPECT_FALSE(sound->soundFail);
  EXPECT_EQ(CountKind(Audio(), AudioEventKind::OneShot), 0);
}

INSTANTIATE_TEST_SUITE_P(Switches, MutedTest,
                         ::testing::Values(Muted{"SoundOff", false, 1}, Muted{"VolumeZero", true, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SoundManagerTest, EffectVolumeIsTheOneShotScaleOnly) {
  sound->set_SoundEffectVolume(0.5f);
  sound->PlayAudioClip(AudioClipDefine::Horn, Kind::Override);
  auto events = AudioOf(fx());
  ASSERT_EQ(CountKind(events, AudioEventKind::OneShot, "Horn"), 1);
  for (auto& e : events) {
    if (e.kind == AudioEventKind::OneShot) {
      EXPECT_FLOAT_EQ(e.volume, 0.5f);
    }
  }
  // Volumes are clamped to the range 0 to 1: 3 becomes 1 and -2 becomes 0. A background volume of
  // 0 also counts as music switched off.
  sound->set_SoundEffectVolume(3);
  EXPECT_EQ(SoundManager::SoundEffectVolume(), 1.0f);
  sound->set_BackgroundVolume(-2);
  EXPECT_EQ(SoundManager::BackgroundVolume(), 0.0f);
  EXPECT_FALSE(sound->BackgroundMusicEnable());
}

TEST_F(SoundManagerTest, StartingMusicStopsTheFailSound) {
  sound->PlayAudioClip(AudioClipDefine::LevelFail, Kind::Override);
  // The effect source was idle, so the fail sound is on it and the check below can look there for
  // the stop.
  ASSERT_EQ(sound->soundFail.get(), fx());
  sound->PlayBackgroundMusic(false, false, 1);
  EXPECT_FALSE(fx()->isPlaying());
  EXPECT_TRUE(sound->backgroundMusic->isPlaying());
  EXPECT_EQ(sound->backgroundMusic->volume(), 1.0f);
}

TEST_F(SoundManagerTest, FirstOfThreeTracksIsNeverTheFirstAndNoTrackFollowsItself) {
  Tracks(3, 0.5f);
  sound->PlayBackgroundIngameMusic(false, 1);
  rt().RunSeconds(4.2f);
  std::vector<std::string> started = Started();
  // Half-second tracks over 4.2 seconds leave room for about eight. Asking for six allows for gaps
  // between tracks and also makes started[0] valid.
  ASSERT_GE(started.size(), 6u);
  EXPECT_NE(started[0], "Track0");
  for (size_t i = 1; i < started.size(); ++i) EXPECT_NE(started[i], started[i - 1]) << "at " << i;
}

TEST_F(SoundManagerTest, OneTrackLoopsWithoutRotation) {
  // Tracks() is not called, so the template's single track plays. With nothing to change to, the
  // source loops and no rotation is scheduled.
  sound->PlayBackgroundIngameMusic(false, 1);
  EXPECT_TRUE(ingame()->isPlaying());
  EXPECT_TRUE(ingame()->loop());
  EXPECT_EQ(ingame()->clip()->name(), "MusicInLevel");
  EXPECT_FALSE(sound->ingameChangeClip);
}

TEST_F(SoundManagerTest, ALostLevelResumesTheSameTrackWhereItStopped) {
  // Ten seconds is longer than the whole test, so no track can end by itself and be replaced.
  Tracks(3, 10);
  sound->PlayBackgroundIngameMusic(false, 1);
  std::string track = ingame()->clip()->name();
  rt().RunSeconds(2);
  sound->PauseBackgroundIngameMusic(false, 1);
  float at = ingame()->time();
  rt().RunSeconds(1);
  sound->PlayBackgroundIngameMusic(false, 1);
  EXPECT_EQ(ingame()->clip()->name(), track);
  // The tolerance is slightly more than one frame at 60 frames a second, about 0.017 seconds. Time
  // spent paused must not count.
  EXPECT_NEAR(ingame()->time(), at, 0.02);
  EXPECT_EQ(Started().size(), 1u);
}

TEST_F(SoundManagerTest, AnotherChannelStartedBetweenMeansANewTrack) {
  Tracks(3, 10);
  sound->PlayBackgroundIngameMusic(false, 1);
  std::string track = ingame()->clip()->name();
  sound->PauseBackgroundIngameMusic(false, 1);
  sound->PlayBackgroundStoryMusic(false, false, 1);
  sound->PlayBackgroundIngameMusic(false, 1);
  // Starting the story music drops the claim to resume, and a fresh choice does not repeat the
  // last track.
  EXPECT_NE(ingame()->clip()->name(), track);
  EXPECT_EQ(Started().size(), 2u);
}

TEST_F(SoundManagerTest, APausedTrackGetsNoSuccessorUntilItResumesAndEnds) {
  Tracks(3, 1);
  sound->PlayBackgroundIngameMusic(false, 1);
  rt().RunSeconds(0.5f);
  sound->PauseBackgroundIngameMusic(false, 1);
  // Three seconds is well beyond the track's one second, so a rotation timer that kept running
  // during the pause would start a successor here.
  rt().RunSeconds(3);
  EXPECT_EQ(Started().size(), 1u) << "no new track while the level's music is paused";
  EXPECT_FALSE(ingame()->isPlaying());
  sound->PlayBackgroundIngameMusic(false, 1);
  // The track has now played 0.5 + 0.4 = 0.9 of its 1 second. The next 0.25 seconds carries it
  // past the end, and only then does a second track start.
  rt().RunSeconds(0.4f);
  EXPECT_EQ(Started().size(), 1u) << "the resumed track plays out first";
  rt().RunSeconds(0.25f);
  EXPECT_EQ(Started().size(), 2u);
}

TEST_F(SoundManagerTest, MusicOffPausesHomeMusicAndLetsTheLevelTrackEndWithoutSuccessor) {
  Tracks(3, 1);
  sound->PlayBackgroundMusic(false, false, 1);
  sound->PlayBackgroundIngameMusic(false, 1);
  sound->set_BackgroundMusicEnable(false);
  EXPECT_FALSE(SaverData::Music());
  EXPECT_FALSE(sound->backgroundMusic->isPlaying());
  EXPECT_TRUE(ingame()->isPlaying());
  // Long enough for two successors if the rotation were still active with music off.
  rt().RunSeconds(2.5f);
  EXPECT_EQ(Started().size(), 1u);
  EXPECT_FALSE(ingame()->isPlaying());

  sound->set_BackgroundMusicEnable(true);
  EXPECT_TRUE(sound->backgroundMusic->isPlaying());
  EXPECT_LT(sound->backgroundMusic->volume(), 0.1f);  // fading in over a second
  // Slightly longer than the one-second fade, so the volume must have landed on its target.
  rt().RunSeconds(1.1f);
  EXPECT_FLOAT_EQ(sound->backgroundMusic->volume(), 1.0f);
}

TEST_F(SoundManagerTest, StopEndsTheRotation) {
  Tracks(3, 0.5f);
  sound->PlayBackgroundIngameMusic(false, 1);
  sound->StopBackgroundIngameMusic(false, 1);
  EXPECT_FALSE(sound->ingameChangeClip);
  // Four track lengths pass, so a rotation left running after the stop would add starts.
  rt().RunSeconds(2);
  EXPECT_EQ(Started().size(), 1u);
}

TEST_F(SoundManagerTest, FadesFollowGameTimeAndEndOnTheTarget) {
  engine::AudioSource* story = sound->backgroundStory.get();
  // The second argument asks for a fade: the volume starts at 0 and climbs over the given second,
  // whereas the home music started with false is at full volume at once.
  sound->PlayBackgroundStoryMusic(false, true, 1);
  EXPECT_FLOAT_EQ(story->volume(), 0.0f);
  rt().RunSeconds(0.5f);
  EXPECT_NEAR(story->volume(), 0.5f, 0.05f);
  int done = 0;
  rt().RunSeconds(0.6f);
  EXPECT_FLOAT_EQ(story->volume(), 1.0f);
  sound->PauseBackgroundStoryMusic(true, 0.5f);
  // A new fade on a source cancels the earlier one together with what was to happen at its end,
  // here the pause.
  sound->FadeOutBackgroundStoryMusic(0.25f, [&] { ++done; });  // replaces the pause's fade
  rt().RunSeconds(0.4f);
  EXPECT_EQ(done, 1);
  EXPECT_FLOAT_EQ(story->volume(), 0.0f);
  EXPECT_TRUE(story->isPlaying()) << "the replaced fade's pause never ran";

  // A null source is logged and nothing is faded. The callback does not run either, so the count
  // stays at the 1 reached above.
  sound->FadeInSound(nullptr, 1, 1, [&] { ++done; });
  rt().RunFrames(2);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(log.Count("[SoundManager] Fade Sound Fall! Null audio "), 1);
}

TEST_F(SoundManagerTest, LoopSourcesCopyTheHomeMusicSource) {
  engine::AudioSource* extra = sound->Loop(sound->horn);
  ASSERT_TRUE(extra);
  EXPECT_TRUE(extra->isPlaying());
  EXPECT_TRUE(extra->loop());
  // Extra looping sources are listed in loopAudios until StopLoop takes them out.
  EXPECT_EQ(sound->loopAudios.size(), 1u);
  sound->StopLoop(extra);
  EXPECT_TRUE(sound->loopAudios.empty());
  // A null source must be accepted quietly; a crash is the only way this call can fail the test.
  sound->StopLoop(nullptr);
}

TEST_F(SoundManagerTest, KeptAcrossSceneLoads) {
  rt().RegisterScene(5, "Other", [] {});
  rt().LoadSceneNow(5);
  // Asked before Instance(), which could otherwise create a new service and hide that the old one
  // was lost.
  EXPECT_TRUE(SoundManager::Initialized());
  EXPECT_EQ(SoundManager::Instance(), sound);
}

}  // namespace
