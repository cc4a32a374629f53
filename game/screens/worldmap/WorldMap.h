// The world map: a backdrop in the world that the player drags sideways, one place per
// zone of 50 levels (locked, current or done), the zone-completed flight of the marker,
// and the screen over it with the zone's level list.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"
#include "framework/EventKey.h"
#include "framework/Subscriptions.h"
#include "framework/ui/GameObjectButton.h"
#include "framework/ui/Panel.h"
#include "framework/ui/RippleButton.h"
#include "game/state/Catalogues.h"

// Marks the parent of the zones in the map's template.
class ZoneContainer : public engine::Component {};

class ItemWorldMap : public engine::Component {
 public:
  static constexpr float ShowListDelay = 0.8f;

  engine::Ref<engine::SceneObject> Unlock, Lock, Done, Current;
  int index = 0;
  engine::Ref<GameObjectButton> btnZone;
  engine::Ref<engine::ParticleSystem> smoke;

  int Index() const { return index; }
  void set_Index(int v) { index = v; }
  engine::SceneObject* Current1() const { return Current.get(); }
  engine::ParticleSystem* Smoke() const { return smoke.get(); }

  void Start() override;
  void OnDestroy() override;
  void setUnlocked();
  void setCurrent();
  void setLock();
  void PlaySmoke();
  void ShowListLevel();

 private:
  engine::Tween showList_;
};

class WorldMap : public engine::Component {
 public:
  static constexpr float DragHeight = 0.8f;
  static constexpr float FlightDelay = 0.5f;
  static constexpr float FlightTime = 2.0f;

  engine::Vec2 limit{0, 0};  // least and greatest x of the backdrop
  engine::Ref<engine::Transform> bg;
  std::vector<engine::Ref<ItemWorldMap>> arrayZone;
  std::vector<engine::Vec3> posZone;  // the backdrop's local position per zone
  std::string icon_Plane;
  bool isLock = false;
  float lastPos = 0;

  std::vector<engine::Ref<ItemWorldMap>>& objectsZone() { return arrayZone; }
  std::vector<engine::Ref<ItemWorldMap>>& ArrayZone() { return arrayZone; }
  bool IsLock() const { return isLock; }
  void set_IsLock(bool v) { isLock = v; }

  void Awake() override;
  void Update() override;
  // Puts the backdrop where zone `zone` shows.
  void Focus(int zone);
  void ShowStoryZone();

 private:
  ItemWorldMap* Zone(int i) const;
};

class WorldMapPanel : public Panel {
 public:
  static constexpr float StoryLoadDelay = 3.5f;
  static constexpr float DriftSpeed = 100;
  static inline const engine::Vec3 DriftEnd{-951, 0, 0};

  std::string worldMapGO = "Prefabs/WorldMap/WorldMap";  // template of the map
  engine::Ref<::WorldMap> worldMapNew;
  engine::Ref<RippleButton> buttonBack, btnNext, btnPre, btnCloseList;
  engine::Ref<engine::SceneObject> listLevel;
  engine::Ref<engine::Transform> content;
  std::string itemLevelZone = "Prefabs/UI/ProcessLevelsPopup/ItemLevelZone";
  engine::Ref<engine::Text> nameZone;
  engine::Ref<engine::Image> imageZone;
  engine::Ref<engine::Transform> iconMoveBG;
  engine::Vec3 startPos{0, 0, 0};
  engine::Tween tweenMove;
  bool isStory = false;
  static inline int currentZone = 0;

  WorldmapHardData* worldMapData() const;
  // The map, instantiated from its template on first use.
  ::WorldMap* WorldMap();
  bool IsStory() const { return isStory; }

  void ShowStoryWorldMap();
  void InitLevelZone(const EventKey::ShowListLevel& e);
  void InitLevelZone(int zone);
  void ButtonNextZone();
  void ButtonPreviousZone();
  void OnCloseListLevel();
  void OnClose();
  void StartGame(int level);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Hide(const std::any& data) override;

 private:
  void Drift();
  int ZoneCount();
  Zeph::Subscriptions subs_;
  bool hiding_ = false;
};
