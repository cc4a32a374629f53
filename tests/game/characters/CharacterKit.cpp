/*
 * Builds a small level from records and plays it, then finds and steers the hero in it.
 * PlayOnFloor puts the hero and the floor before the caller's records, settles the level's keys
 * and hands both to Play. The hero is looked up by tag on each call, so no pointer is kept from
 * one level to the next.
 */
#include "tests/game/characters/CharacterKit.h"

#include "framework/EventDispatcher.h"

namespace chartest {

std::string Floor(float x, float y, float width, float height) {
  return Record("TestFloor", x, y, {{"scaleX", JsonNode::FormatFloat(width)}, {"scaleY", JsonNode::FormatFloat(height)}});
}

LevelData* CharacterTest::PlayOnFloor(float heroX, const std::vector<std::string>& records, const std::string& condition,
                                      int activeRequired, std::vector<std::pair<std::string, std::string>> keys) {
  std::vector<std::string> all = {Record("Hero", heroX, 0), Floor(0, 0, 24)};
  for (const std::string& r : records) all.push_back(r);
  // The defaults go in front so that a caller's key comes later and wins: {"target", "2"}
  // overwrites the default "1" in place, and the name stays in the list once.
  keys.insert(keys.begin(), {{"condition", condition},
                             {"target", "1"},
                             {"PosStartX", JsonNode::FormatFloat(heroX - 1)},
                             {"PosEndX", JsonNode::FormatFloat(heroX + 4)}});
  // Later keys of the same name win in the document.
  std::vector<std::pair<std::string, std::string>> merged;
  for (auto& k : keys) {
    bool replaced = false;
    for (auto& m : merged)
      if (m.first == k.first) m.second = k.second, replaced = true;
    if (!replaced) merged.push_back(k);
  }
  return Play(all, activeRequired, merged);
}

HeroBase* CharacterTest::Hero() const {
  engine::SceneObject* o = engine::FindWithTag("Player");
  return o ? o->GetComponent<HeroBase>() : nullptr;
}

void CharacterTest::SendOn(int direction) {
  Zeph::EventDispatcher::Instance()->Dispatch(EventKey::MovePlayer{.DirectionMove = direction});
}

// Without a hero this gives 0, which is also a real position.
float CharacterTest::HeroX() const {
  HeroBase* h = Hero();
  return h ? h->transform().position().x : 0;
}

}  // namespace chartest
