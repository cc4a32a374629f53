/*
 * Brings up the home scene for a new or a returning player and answers what the ad network and the
 * log have seen. GoHome sets up the player record before the scene loads, since the scene starts
 * from it. The ad history and the log are read as gathered so far, so a test that wants only new
 * entries compares two counts or clears the log first.
 */
#include "tests/game/screens/StoryMapTestKit.h"

#include "engine/io/Prefs.h"
#include "engine/services/AdNetwork.h"
#include "game/state/Mediation.h"
#include "game/state/SaverData.h"
#include "game/state/Scenes.h"

namespace storytest {

void StoryMapTest::GoHome(bool firstRun) {
  // A missing player key makes the player a new one; saving the record makes sure that the key
  // exists.
  if (firstRun) engine::Prefs::DeleteKey(SaverData::PlayerKey);
  else SaverData::SavePlayerInfo();
  Scenes::Register(rt());
  rt().LoadSceneNow(static_cast<int>(SceneDefined::Index::Home));
  rt().RunFrames(2);
}

int StoryMapTest::AdsOpened(const std::string& kind) {
  int n = 0;
  for (const std::string& line : engine::AdNetwork::Get().history())
    if (line.rfind(kind + " opened", 0) == 0) ++n;
  return n;
}

void StoryMapTest::LoadAds() {
  Mediation* ads = Mediation::Instance();
  ASSERT_TRUE(rt().RunUntil([&] { return ads->HasRewardVideo() && ads->HasInterstitial(); }, 600));
}

std::string StoryMapTest::Problems() const {
  std::string out;
  for (const auto& l : log.lines()) {
    if (l.type == engine::LogType::Log) continue;
    // The local service stand-ins note events sent before they started; not ours.
    if (l.text.find("client") != std::string::npos) continue;
    out += l.text + "\n";
  }
  return out;
}

}  // namespace storytest
