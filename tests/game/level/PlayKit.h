// A level in the level scene, played by touch: a test level written from records, built
// by the level manager as the level list builds it, the entrance over and the camera at
// rest, then presses, drags and taps at world points through the real pointer.
#pragma once

#include <string>
#include <vector>

#include "engine/audio/AudioMixer.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/WorldPointer.h"
#include "game/level/HeroCamera.h"
#include "game/level/LevelHardData.h"
#include "game/level/LevelInputMask.h"
#include "game/level/LevelManager.h"
#include "tests/game/level/LevelTestKit.h"

namespace leveltest {

class PlayTest : public LevelTest {
 protected:
  // Test levels live past the shipped ones.
  static constexpr int kLevel = 150;

  void SetUp() override {
    LevelTest::SetUp();
    BuildLevelScene();
    rt().Frame();
    manager = LevelManager::Instance();
  }

  // Builds a level of these records (and keys) and plays its entrance through.
  LevelData* Play(const std::vector<std::string>& records, int activeRequired = 1,
                  std::vector<std::pair<std::string, std::string>> keys = {}) {
    std::vector<std::pair<std::string, std::string>> all = {
        {"condition", "Princess"}, {"ActiveRequired", std::to_string(activeRequired)}, {"speedMove", "1.5"},
        {"directionMove", "1"}, {"sizeZoomInCamera", "5.333333"}, {"offsetCamera", "0"},
        {"PosStartX", "0"}, {"PosStartY", "0"}, {"PosEndX", "4"}, {"PosEndY", "0"}};
    for (auto& k : keys) all.push_back(k);
    WriteLevel(LevelHardData::LevelName(kLevel), LevelDoc(all, records));
    manager->LoadLevel(kLevel, false, true, false, true);
    LevelData* level = manager->CurLvlGO();
    if (!level) return nullptr;
    rt().RunUntil([] { return !LevelInputMask::Blocking(); }, 300);
    rt().RunSeconds(0.1f);
    engine::AudioMixer::Get().ClearEvents();
    return level;
  }

  // The level object built from record `i`.
  template <class T>
  T* Object(size_t i) {
    LevelData* level = manager->CurLvlGO();
    if (!level || i >= level->ObjectInGames().size()) return nullptr;
    return dynamic_cast<T*>(level->ObjectInGames()[i]);
  }

  void Tap(engine::Vec2 world) {
    engine::WorldPointer::QueueTap(world);
    rt().Frame();
  }
  void Drag(engine::Vec2 from, engine::Vec2 to) {
    engine::WorldPointer::QueuePress(from);
    rt().Frame();
    engine::WorldPointer::QueueMove((from + to) * 0.5f);
    rt().Frame();
    engine::WorldPointer::QueueRelease(to);
    rt().Frame();
  }

  // One-shots of a clip heard since the level was ready.
  int Heard(const std::string& clip) const {
    int n = 0;
    for (const engine::AudioEvent& e : engine::AudioMixer::Get().events())
      if (e.kind == engine::AudioEventKind::OneShot && e.clip == clip) ++n;
    return n;
  }

  LevelManager* manager = nullptr;
};

}  // namespace leveltest
