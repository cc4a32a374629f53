// A level's fluid source: a fixed set of pooled drops emitted one after another along
// the spawner's down direction (or placed by a fill shape), the render values of its
// fluid, its events and the check whether a shape is full.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsMaterial2D.h"
#include "engine/render/Material.h"
#include "framework/PoolManager.h"
#include "game/fluids/HydrelEvents.h"
#include "game/level/ObjectInGame.h"

class MetaballParticleClass;

namespace Hydrel {

class Hydrel_Spawner : public ObjectInGame {
 public:
  enum class EmissionType { ParticleSystem = 0, FillerCollider = 1 };

  std::string HydrelType;
  EmissionType HydrelEmissionType = EmissionType::ParticleSystem;
  Zeph::PoolTemplate DropObject;
  std::vector<engine::Ref<engine::SceneObject>> WaterDropsObjects;
  std::string ParticlesTag = "Metaball_liquid";
  float size = 0.45f;
  bool ScaleDown = false;
  float LifeTime = 5;
  float DelayBetweenParticles = 0.05f;
  float TrailStartSize = 0.4f, TrailEndSize = 0.4f;
  float TrailDelay = 0.1f;
  std::shared_ptr<engine::Material> WaterMaterial;
  int Sorting = 0;
  int ColorScheme = 1;
  engine::Color FillColor{0, 0.4392157f, 1, 1};
  engine::Color StrokeColor{0.015686275f, 0.6117647f, 1, 1};
  bool Blending = false;
  float AlphaCutOff = 0.2f, AlphaStroke = 0.2f;
  float Intensity = 0.5f, Distortion = 0.5f, DistortionSpeed = 0.5f;
  bool GlowEffect = false;
  engine::Color GlowColor{1, 1, 1, 0.4f};
  float GlowSize = 1.5f;
  int GlowSortingOrder = -1;
  engine::Vec2 initSpeed{1, -1.8f};
  float Speed = 20;
  std::optional<engine::PhysicsMaterial2D> PhysicMat;
  float ColliderSize = 1.5f;
  float LinearDrag = 0, AngularDrag = 0;
  float GravityScale = 1;
  bool FreezeRotation = false;
  engine::Vec2 SpeedLimiterX{-300, 300}, SpeedLimiterY{-300, 300};
  bool SimulateOnAwake = true;
  int DropCount = 100;
  bool Loop = true;
  int DropsUsed = 0;
  bool DynamicChanges = true;
  HydrelEvents OnValidateShapeFill, OnCollisionEnterList, OnSpawnerAboutStart, OnSpawnerAboutEnd,
      OnSpawnerEmitingParticle;
  engine::Ref<engine::Collider2D> ShapeFillCollider2D;
  float ShapeFillAccuracy = 1;
  int DefaultCount = 0;

  bool _breakLoop = false;
  engine::Ref<engine::SceneObject> _parent;
  std::string _parentNameID = "HydrelParticlesID_";
  int _spawnedDrops = 0;
  bool _canInvokeAttheEnd = true;
  engine::Color _lastStrokeColor = StrokeColor;
  int _lastSorting = 0;
  bool _checkOnFillRunning = false, _breakCheckOnFill = false, _checkOnFillComplete = false;

  // The first spawner made while none was registered.
  static engine::Ref<Hydrel_Spawner> instance;

  int AllBallsCount() const { return allBallsCount_; }
  void set_AllBallsCount(int n) { allBallsCount_ = n; }
  bool IsSpawning() const { return isSpawning_; }
  void set_IsSpawning(bool v) { isSpawning_ = v; }

  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void OnDestroy() override;
  void EnableCollision2D() override {}
  void DisableCollision2D() override {}
  JsonNode SaveData() override;
  void LoadData(const std::string& data) override;

  void Spawn() { Spawn(DefaultCount); }
  void Spawn(int count);
  void Spawn(int count, engine::Vec3 pos);
  void Spawn(int count, engine::Vec3 pos, engine::Vec2 InitVelocity, float delay = 0);
  void SpawnAll();
  void StopSpawning();
  void Restore();
  static void RunSpawner();
  static void StopSpawner();
  void SetupParticles();
  engine::Material* GetCurrentMaterial() const { return WaterMaterial.get(); }

  void InvokeOnSpawnerStart(engine::SceneObject* obj) { OnSpawnerAboutStart.Invoke(obj, nullptr); }
  void InvokeOnSpawnerEnd(engine::SceneObject* obj) { OnSpawnerAboutEnd.Invoke(obj, nullptr); }
  void InvokeOnSpawnerEmittinEachParticle(engine::SceneObject* obj) { OnSpawnerEmitingParticle.Invoke(obj, nullptr); }
  void InvokeOnShapeFill(engine::SceneObject* obj, int /*results*/) { OnValidateShapeFill.Invoke(obj, nullptr); }
  void InvokeOnCollisionEnter2D(engine::SceneObject* obj, engine::SceneObject* other) {
    OnCollisionEnterList.Invoke(obj, other);
  }
  // Edit-time preview of an emission; nothing while the game runs.
  void loop_editor(engine::Vec3, engine::Vec2, int, float, bool) {}

  // Render values (regular, toon, refracting) and the outline and sorting hand-over.
  void SetRegularWaterparams(engine::Color fill, engine::Color fresnel, float alphaCutoff, float multiplier);
  void SetToonWaterparams(engine::Color fill, engine::Color stroke, float alphaCutoff, float alphaStroke);
  void SetRefractingWaterparams(float intensity, float mag, float speed);

  // The fill check.
  void StartCheckingFillShape();
  engine::Routine CheckOnFill(engine::Collider2D* shapeCollider, float accuracy = 0.8f);
  void RestoreCheckingFillShape();

  // A drop of this spawner turned to stone: its slot gets a fresh drop, and the old one
  // is no longer counted as out.
  void ReleaseDrop(engine::SceneObject* drop);
  // The drop component of slot i (null when the slot is empty or gone).
  MetaballParticleClass* Drop(size_t i) const;

 private:
  engine::Routine StartRoutine_();
  engine::Routine loop(float delay, bool waitBetweenDropSpawn);
  engine::Routine UpdateQuietParticleProperties();
  engine::Routine RestoreCheckRoutine();
  void SpawnAllParticles(engine::Vec3 pos, engine::Vec2 velocity, int count);
  // Set-up of one pooled drop for slot use (step 2.4 of the set-up).
  engine::SceneObject* PrepareDrop(int layer);
  void ApplyTint(MetaballParticleClass& d);
  void ApplyTrail(engine::SceneObject& drop);
  void ApplyRender(MetaballParticleClass& d, bool setOffColour);
  void ApplyBody(MetaballParticleClass& d);
  void OutlineStep();
  void SortingStep();
  int DropLayer() const;

  int allBallsCount_ = 0;
  bool isSpawning_ = false;
  // Bumped by every stop and restore: an emission that began before one ends at its next step.
  int emission_ = 0;
};

}  // namespace Hydrel
