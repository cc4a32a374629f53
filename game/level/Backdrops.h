// The two backdrops behind every level, dressed anew at each level start from the saved
// level: the city (by blocks of 50 levels) with its sky by time of day (level mod 3), and
// the building (bank, castle, museum; changing every 5 levels) with random wall tiles.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/io/Resources.h"
#include "engine/render/SpriteRenderer.h"
#include "framework/EventKey.h"
#include "framework/Subscriptions.h"
#include "game/state/Catalogues.h"

// One sky layer: morning, sunset or night.
class TopBackground : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> sun;
  engine::Ref<engine::SceneObject> moon;
  // Indexed 0 morning, 1 sunset, 2 night (clouds: 0 and 1 only).
  std::vector<engine::Ref<engine::SceneObject>> maskTime;
  std::vector<engine::Ref<engine::SceneObject>> bgTime;
  std::vector<engine::Ref<engine::SceneObject>> cloudTime;

  void SwitchTime();
  // 0 morning, 1 sunset, 2 night.
  static int TimeOfDay(int level);
};

// The city backdrop.
class InGameBackGround : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> blackLine;
  engine::Ref<engine::SceneObject> londonBG;
  engine::Ref<engine::SceneObject> newyorkBG;
  engine::Ref<engine::SceneObject> parisBG;
  engine::Ref<engine::SceneObject> italyBG;
  std::vector<engine::Ref<TopBackground>> bgs;
  engine::Ref<engine::SceneObject> bgTop;

  engine::SceneObject* BgTop() const { return bgTop.get(); }
  void set_BgTop(engine::SceneObject* o) { bgTop = o; }

  void Start() override;
  void OnDestroy() override;
  void ActiveBackground(const EventKey::StartNewLevel& e);
  void Clear(bool isShow);

  // The city picture of a saved level: New York, Paris, London, then Italy, 50 levels each.
  engine::SceneObject* CityFor(int level) const;

 private:
  void HideOnTurnOff() { Clear(false); }
  void HideOnTurnOn() { Clear(false); }
  Zeph::Subscriptions subs_;
};

// The building backdrop.
class TowerBackground : public engine::Component {
 public:
  // Resource path of the location asset.
  std::string locationSetting = "HardData/LocationSettings";
  engine::Ref<engine::SceneObject> Container;
  engine::Ref<engine::SceneObject> ContainerBG2;
  std::vector<engine::Ref<engine::SpriteRenderer>> bg1;
  std::vector<engine::Ref<engine::SpriteRenderer>> bg2;
  // Authoring values; nothing reads them in play.
  int location = 0;
  engine::Vec2 Size;
  engine::Vec2 SizeBG2;
  engine::TemplateRef brickPrefab;

  // The location of the saved level.
  ::LocationBG LocationBG() const { return LocationFor(SaverLevel()); }
  // floor(level / 5) mod 3.
  static ::LocationBG LocationFor(int level);

  void Start() override;
  void OnDestroy() override;
  void ChangeBGSprite(const EventKey::StartNewLevel& e);
  void TurnOffBG(bool isShow);
  // Authoring: fills the renderer lists from the two containers.
  void Init();

  // The location asset (loaded on first use; none with a log line when missing).
  const LocationEnvironment* LocationSettings();

 private:
  static int SaverLevel();
  void HideOnTurnOff() { TurnOffBG(false); }
  void HideOnShowStory() { TurnOffBG(false); }
  Zeph::Subscriptions subs_;
  std::shared_ptr<LocationEnvironment> settings_;
  bool settingsTried_ = false;
};

// Keeps the container of a wall's shadow pieces for authoring walls.
class LevelWallSetting : public engine::Component {
 public:
  engine::TemplateRef vertical, inclined, connerVertical, connerHorizontal, horizontal;
  float sizeShadow = 0.1256742f;
  engine::Ref<engine::SceneObject> ShadowContainer;
  std::string pathAsset = "ObjectIngame/";
  std::string verticalName = "ShadowVertical";
  std::string verticalConnerName = "ShadowCornerVertical";
  std::string horizontalName = "ShadowHorizontal";
  std::string horizontalConnerName = "ShadowCornerHorizontal";
  std::string clinedName = "ShadowInclined";

  void Awake() override { Reset(); }
  void Reset();
  void ClearContainer();
};
