// One level on screen: reads its level file, builds its objects under its child
// "Object", walks the hero (and the princess) in and out, keeps the input mask while the
// player must not act, and replays the level's solution when a hint was bought.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/io/Resources.h"
#include "engine/tween/Tween.h"
#include "framework/EventKey.h"
#include "framework/GameEnums.h"
#include "framework/Subscriptions.h"
#include "game/level/JsonNode.h"
#include "game/level/LevelHardData.h"
#include "game/level/ObjectInGame.h"

class LevelData : public engine::Component {
 public:
  struct Hint {
    engine::Ref<ObjectInGame> obj;
    float timeDelay = 0;

    static void Reflect(engine::Fields<Hint>& f);
  };

  static constexpr const char* kTemplatePath = "ObjectIngame/LevelData";
  static constexpr const char* kObjectPrefix = "ObjectIngame/";
  // The most hint steps a level, or hint records an object, may ask for.
  static constexpr int kMaxHintSteps = 1000;
  static constexpr const char* kHolderName = "Object";

  ::Condition condition = ::Condition::Princess;
  int target = 0;
  int activeRequired = 0;
  int direction = 0;
  float speedMove = 1.5f;
  float sizeZoomInCamera = 3;
  float offsetCamera = 1;
  engine::Vec3 outroEndPos;
  engine::Vec3 introBeginPos;
  engine::Vec3 introEndPos;
  engine::TemplateRef fingerPrefab;
  engine::Ref<engine::SceneObject> maskHint;
  bool goWithGirlFriend = false;
  std::vector<engine::Ref<ObjectInGame>> objectInGames;
  std::vector<Hint> hint_Data;
  JsonNode jsonData;
  engine::Ref<engine::SceneObject> player;
  engine::Ref<engine::SceneObject> finger;
  bool isHint = false;
  engine::Tween tweenHint;
  std::shared_ptr<LevelHardData> asset;
  bool isMagicMove = false;
  engine::Vec3 endPosPrincess;
  bool finishSendEvent = false;
  bool canSendEvent = false;

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  // Reads the level file named after this object and builds its objects. False (with a
  // log line) when the level's asset is missing or is not a level document.
  bool LoadLevelData();
  void StartGame();
  void WinGame(const EventKey::EndGame& e);
  void DispatchLevelData();
  void FinishSendEvent();
  void DisableMask();
  void ShowHint();
  void StartShowHint();
  engine::SceneObject* ObjectContainer() const;

  // Authoring aids: hint steps written back into their objects, or made from the children
  // of the scene object named "Hint".
  void ValidateHint();
  void GetObjectHint();
  // Authoring aid: the entrance start and exit end from the level's first path-point holder;
  // without one (or with an empty one) the level gets the magic entrance.
  void LoadMoveZicZacPos();

  std::vector<ObjectInGame*> ObjectInGames() const;
  ::Condition Condition() const { return condition; }
  int Target() const { return condition == ::Condition::Enemy ? target : 1; }
  int ActiveRequired() const { return activeRequired; }
  void set_ActiveRequired(int v) { activeRequired = v; }
  int Direction() const { return direction; }
  void set_Direction(int v) { direction = v; }

 private:
  void ReadLevelKeys();
  void CreateObjects();
  void PlaceCharacters();
  void GetHintObjects();
  void RunHintSteps();
  void PlaceFinger(ObjectInGame* last);
  void RemoveHintListener();
  engine::Routine CompleteEntrance();
  void ShowMask(bool on);

  std::vector<engine::Tween> pendingHintSteps_;
  Zeph::Subscriptions subs_;
  Zeph::Subscriptions hintSubs_;  // the hint replay's start, removed when the replay ends
};
