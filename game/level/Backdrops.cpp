/*
 * Picks and shows the scenery for the saved level. Both backdrops subscribe in Start and redo
 * their choice on each StartNewLevel event, reading the level from SaverData rather than from the
 * event. The city side hides every picture, shows one and then has its sky layers switch their
 * time of day; the building side shows its containers and gives each renderer a random sprite from
 * the set of the current location. Other events only hide things, so a backdrop hidden by them
 * returns with the next level start. The wall part manages a child object that holds shadow
 * pieces.
 */
#include "game/level/Backdrops.h"

#include <cmath>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "engine/render/Sprite.h"
#include "framework/Logs.h"
#include "game/state/ResourcesData.h"
#include "game/state/SaverData.h"

namespace {

void Show(const engine::Ref<engine::SceneObject>& o, bool on) {
  if (engine::SceneObject* obj = o.get()) obj->SetActive(on);
}

void ShowAt(const std::vector<engine::Ref<engine::SceneObject>>& list, size_t i, bool on) {
  if (i < list.size()) Show(list[i], on);
}

// Each renderer draws its own random name from the set, so neighbours may get the same sprite. An
// empty set leaves the old sprites in place and is logged only when there are renderers that
// needed it.
void Dress(const std::vector<engine::Ref<engine::SpriteRenderer>>& renderers, const std::vector<std::string>& set,
           const char* which) {
  if (set.empty()) {
    if (!renderers.empty()) Logs::LogError(std::string("Building backdrop: no sprites for ") + which);
    return;
  }
  for (const auto& r : renderers) {
    engine::SpriteRenderer* sr = r.get();
    if (!sr) continue;
    int i = engine::Rand().Range(0, static_cast<int>(set.size()));
    sr->sprite = engine::Sprite::Find(set[static_cast<size_t>(i)]);
  }
}

}  // namespace

// ---------------------------------------------------------------- TopBackground

int TopBackground::TimeOfDay(int level) { return ((level % 3) + 3) % 3; }

void TopBackground::SwitchTime() {
  // Everything goes off first, because the layer may still show the time of the level before.
  // ShowAt ignores an index past the end, so a layer with shorter lists works too.
  for (size_t i = 0; i < 3; ++i) {
    ShowAt(maskTime, i, false);
    ShowAt(bgTime, i, false);
    if (i < 2) ShowAt(cloudTime, i, false);
  }
  Show(sun, false);
  Show(moon, false);
  // TimeOfDay adds 3 before the second remainder so that a negative level still lands in 0 to 2:
  // level 7 gives 1, and level -1 gives (-1 + 3) % 3 = 2.
  switch (TimeOfDay(SaverData::Level())) {
    case 0:
      ShowAt(maskTime, 0, true);
      ShowAt(bgTime, 0, true);
      ShowAt(cloudTime, 0, true);
      break;
    case 1:
      ShowAt(maskTime, 1, true);
      ShowAt(bgTime, 1, true);
      ShowAt(cloudTime, 1, true);
      Show(sun, true);
      break;
    default:
      ShowAt(maskTime, 2, true);
      ShowAt(bgTime, 2, true);
      Show(moon, true);
      break;
  }
}

// ---------------------------------------------------------------- InGameBackGround

void InGameBackGround::Start() {
  subs_.Add<EventKey::StartNewLevel>(this, &InGameBackGround::ActiveBackground);
  subs_.Add<EventKey::TurnOff>(this, &InGameBackGround::HideOnTurnOff);
  // TurnOn hides the city just as TurnOff does; it is ActiveBackground that shows it again.
  subs_.Add<EventKey::TurnOn>(this, &InGameBackGround::HideOnTurnOn);
}

void InGameBackGround::OnDestroy() { subs_.Clear(); }

engine::SceneObject* InGameBackGround::CityFor(int level) const {
  // The first matching bound wins, so each test needs only its upper limit: level 49 is New York,
  // 50 is Paris, 149 is London, and 150 and everything above stay on Italy.
  if (level < 50) return newyorkBG.get();
  if (level < 100) return parisBG.get();
  if (level < 150) return londonBG.get();
  return italyBG.get();
}

void InGameBackGround::ActiveBackground(const EventKey::StartNewLevel&) {
  // Clear must run before the new city is shown, since it hides all four cities and the black
  // line.
  Clear(false);
  Show(blackLine, true);
  bgTop = CityFor(SaverData::Level());
  Show(bgTop, true);
  for (const auto& layer : bgs)
    if (TopBackground* t = layer.get()) t->SwitchTime();
}

void InGameBackGround::Clear(bool isShow) {
  // The flag means "keep showing": true leaves everything untouched and does not show anything by
  // itself.
  if (isShow) return;
  Show(blackLine, false);
  Show(londonBG, false);
  Show(newyorkBG, false);
  Show(parisBG, false);
  Show(italyBG, false);
}

// ---------------------------------------------------------------- TowerBackground

int TowerBackground::SaverLevel() { return SaverData::Level(); }

::LocationBG TowerBackground::LocationFor(int level) {
  // floor rounds down where integer division would round toward zero, so blocks stay 5 levels wide
  // below zero as well. Level 17 gives floor(3.4) = 3 and location 0; level -1 gives block -1 and
  // location 2, where plain division would give 0.
  int block = static_cast<int>(std::floor(static_cast<double>(level) / 5.0));
  return static_cast<::LocationBG>(((block % 3) + 3) % 3);
}

void TowerBackground::Start() {
  subs_.Add<EventKey::StartNewLevel>(this, &TowerBackground::ChangeBGSprite);
  subs_.Add<EventKey::TurnOff>(this, &TowerBackground::HideOnTurnOff);
  subs_.Add<EventKey::ShowStory>(this, &TowerBackground::HideOnShowStory);
}

void TowerBackground::OnDestroy() { subs_.Clear(); }

const LocationEnvironment* TowerBackground::LocationSettings() {
  // The game's own asset is the catalogue's; another path is read once here.
  if (locationSetting == ResourcesData::LocationPath) return ResourcesData::Instance()->Location();
  if (!settings_ && !settingsTried_) {
    // Set before the load, so a missing asset costs one attempt and one log line instead of one at
    // every level start. Changing locationSetting to a second custom path after this does not load
    // again.
    settingsTried_ = true;
    settings_ = engine::Resources::LoadData<LocationEnvironment>(locationSetting);
    if (!settings_) Logs::LogError("Cannot load resources path: " + locationSetting);
  }
  return settings_.get();
}

void TowerBackground::TurnOffBG(bool isShow) {
  if (isShow) return;
  Show(ContainerBG2, false);
  Show(Container, false);
}

void TowerBackground::ChangeBGSprite(const EventKey::StartNewLevel&) {
  Show(ContainerBG2, true);
  Show(Container, true);
  // The containers are already visible here, so without an asset the building still appears with
  // the sprites it had.
  const LocationEnvironment* env = LocationSettings();
  if (!env) return;
  switch (LocationBG()) {
    case ::LocationBG::Bank:
      Dress(bg1, env->Bg1Bank(), "Bank");
      Dress(bg2, env->Bg2Bank(), "Bank");
      break;
    case ::LocationBG::Castle:
      Dress(bg1, env->Bg1Castle(), "Castle");
      Dress(bg2, env->Bg2Castle(), "Castle");
      break;
    case ::LocationBG::Museum:
      Dress(bg1, env->Bg1Museum(), "Museum");
      Dress(bg2, env->Bg2Museum(), "Museum");
      break;
  }
}

void TowerBackground::Init() {
  // Clearing first lets Init be run again without doubling the entries; a list whose container is
  // not set ends up empty.
  bg1.clear();
  bg2.clear();
  if (engine::SceneObject* c = Container.get())
    for (auto* r : c->GetComponentsInChildren<engine::SpriteRenderer>(true)) bg1.emplace_back(r);
  if (engine::SceneObject* c = ContainerBG2.get())
    for (auto* r : c->GetComponentsInChildren<engine::SpriteRenderer>(true)) bg2.emplace_back(r);
}

// ---------------------------------------------------------------- LevelWallSetting

void LevelWallSetting::Reset() {
  // Looking for the child first keeps repeated calls, from Awake or by hand, from adding a second
  // "Shadow" child.
  if (engine::Transform* shadow = transform().Find("Shadow")) {
    ShadowContainer = &shadow->gameObject();
    return;
  }
  engine::SceneObject* made = engine::SceneObject::Create("Shadow", &transform());
  ShadowContainer = made;
}

void LevelWallSetting::ClearContainer() {
  engine::SceneObject* c = ShadowContainer.get();
  if (!c) return;
  // Destroying a child changes the parent's child list, so the loop walks a copy of it. The
  // container itself stays for new pieces.
  std::vector<engine::Transform*> children = c->transform().children();
  for (engine::Transform* t : children) engine::DestroyImmediate(&t->gameObject());
}

// ---------------------------------------------------------------- registration

static engine::ComponentType<TopBackground> kTopBackground("TopBackground", [](auto& f) {
  f("sun", &TopBackground::sun);
  f("moon", &TopBackground::moon);
  f("maskTime", &TopBackground::maskTime);
  f("bgTime", &TopBackground::bgTime);
  f("cloudTime", &TopBackground::cloudTime);
});

static engine::ComponentType<InGameBackGround> kInGameBackGround("InGameBackGround", [](auto& f) {
  f("blackLine", &InGameBackGround::blackLine);
  f("londonBG", &InGameBackGround::londonBG);
  f("newyorkBG", &InGameBackGround::newyorkBG);
  f("parisBG", &InGameBackGround::parisBG);
  f("italyBG", &InGameBackGround::italyBG);
  f("bgs", &InGameBackGround::bgs);
  f("bgTop", &InGameBackGround::bgTop);
});

static engine::ComponentType<TowerBackground> kTowerBackground("TowerBackground", [](auto& f) {
  f("locationSetting", &TowerBackground::locationSetting);
  f("Container", &TowerBackground::Container);
  f("ContainerBG2", &TowerBackground::ContainerBG2);
  f("bg1", &TowerBackground::bg1);
  f("bg2", &TowerBackground::bg2);
  f("location", &TowerBackground::location);
  f("Size", &TowerBackground::Size);
  f("SizeBG2", &TowerBackground::SizeBG2);
  f("brickPrefab", &TowerBackground::brickPrefab);
});

static engine::ComponentType<LevelWallSetting> kLevelWallSetting("LevelWallSetting", [](auto& f) {
  f("vertical", &LevelWallSetting::vertical);
  f("inclined", &LevelWallSetting::inclined);
  f("connerVertical", &LevelWallSetting::connerVertical);
  f("connerHorizontal", &LevelWallSetting::connerHorizontal);
  f("horizontal", &LevelWallSetting::horizontal);
  f("sizeShadow", &LevelWallSetting::sizeShadow);
  f("ShadowContainer", &LevelWallSetting::ShadowContainer);
  f("pathAsset", &LevelWallSetting::pathAsset);
  f("verticalName", &LevelWallSetting::verticalName);
  f("verticalConnerName", &LevelWallSetting::verticalConnerName);
  f("horizontalName", &LevelWallSetting::horizontalName);
  f("horizontalConnerName", &LevelWallSetting::horizontalConnerName);
  f("clinedName", &LevelWallSetting::clinedName);
});
