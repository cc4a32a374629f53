// The base of every object placed in a level: its record in the level file, its
// activation report, its collider switches, its hint records and the body hazards
// look at. Also the bases of objects hung on ropes, objects with a separate trigger,
// and the level part of every character.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/level/ContactInterfaces.h"
#include "game/level/JsonNode.h"

class ObjectInGame;
class Rope;

// One step of the level's hint replay that an object plays.
struct HintDataSaver {
  int index = 0;
  engine::Ref<ObjectInGame> obj;
  float timeDelay = 0;

  static void Reflect(engine::Fields<HintDataSaver>& f);
};

class ObjectInGame : public engine::Component, public ICollision2D {
 public:
  engine::Ref<engine::Rigidbody2D> rb2d;
  engine::Ref<engine::Transform> PointDrag;
  bool activeRequired = false;
  std::vector<HintDataSaver> dataHint;

  // The creation and start hooks do nothing here; kinds override Awake and Start.
  void Awake() override {}
  void Start() override {}

  void EnableCollision2D() override = 0;
  void DisableCollision2D() override = 0;
  // Reports the player's action on this object when it counts toward the level's activations.
  virtual void ActiveObject();
  // This object's record: the base keys, then each kind's own.
  virtual JsonNode SaveData();
  // Reads a record text; a text that is not a JSON object changes nothing.
  virtual void LoadData(const std::string& data);

  // Falling faster than 0.01 units per second.
  bool IsMoveDown() const;
  engine::Transform* GetPointDrag() const { return PointDrag.get(); }
  bool ActiveRequired() const { return activeRequired; }
  std::vector<HintDataSaver>& DataHint() { return dataHint; }
  void set_DataHint(std::vector<HintDataSaver> v) { dataHint = std::move(v); }

  void SaveDataHint(int indexData, float timeDelay);
  void GetRef();
  void TestSaveDAata();
  // Authoring aid: logs the shipped levels that hold an object of this one's kind (the
  // component type), and returns the text it logged.
  std::string FindOnLevel();

  // The name written as "objectName": cut before an editor copy number "(…)" and with the
  // character names the level files know them by.
  static std::string CleanName(const std::string& name);

 protected:
  // Parses a record text; an error line (with the object's name) when it is not an object.
  JsonNode ParseRecord(const std::string& data) const;
  // Placement keys of a part: world position (x, y, 0), local rotation (0, 0, z), local scale (x, y, 1),
  // written as they are applied.
  static void WritePart(JsonNode& record, engine::Transform& part, const std::string& suffix, const char* posX,
                        const char* posY, const char* rotation, const char* scaleX, const char* scaleY);
  static void ReadPart(const JsonNode& record, engine::Transform& part, const char* posX, const char* posY,
                       const char* rotation, const char* scaleX, const char* scaleY);
};

// An object hung on one or two ropes (its first two children).
class ObjectInGameRope : public ObjectInGame, public HintObject {
 public:
  engine::Ref<ObjectInGame> objectArchon;
  std::vector<engine::Ref<Rope>> ropes;
  int ropeHint = 0;

  void Start() override;
  void EnableCollision2D() override {}
  void DisableCollision2D() override {}
  JsonNode SaveData() override;
  void LoadData(const std::string& data) override;
  void OnActiveHint() override;
  virtual void GetRef();

  ObjectInGame* GetObjectArchon() const { return objectArchon.get(); }
  std::vector<Rope*> Ropes() const;
};

// An object with an acting part and a separate trigger part.
class ObjectInGameTrigger : public ObjectInGame {
 public:
  engine::Ref<engine::SceneObject> trigger;
  engine::Ref<ObjectInGame> objectArchon;

  void EnableCollision2D() override;
  void DisableCollision2D() override;
  JsonNode SaveData() override;
  void LoadData(const std::string& data) override;
  void GetRef();
  ObjectInGame* GetObjectArchon() const { return objectArchon.get(); }
};

// What a walking goblin offers its level record: its re-targeting switch.
class IUpdateCheck {
 public:
  virtual ~IUpdateCheck() = default;
  virtual bool UpdateCheck() const = 0;
  virtual void set_UpdateCheck(bool on) = 0;
};

// The level part of a character (hero, princess, goblins, archers, bugs).
class ObjectIngameCharacter : public ObjectInGame {
 public:
  void EnableCollision2D() override;
  void DisableCollision2D() override;
  JsonNode SaveData() override;
  void LoadData(const std::string& data) override;
};

// A level object with nothing of its own.
class MaskObjectIngame : public ObjectInGame {
 public:
  void EnableCollision2D() override;
  void DisableCollision2D() override;
};

// Authoring marker of a hint step; nothing reads it in play.
class HintData : public engine::Component {
 public:
  float timeDelay = 0;

 private:
  ObjectInGame* obj() const { return GetComponent<ObjectInGame>(); }
};
