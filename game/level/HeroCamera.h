// The level camera: a fixed horizontal half-width (3 on phones, 4 on tablets), the
// intro pan from the hero's entrance, the snap back when a level ends or a screen opens,
// and the zoom onto a point for the house. Also the same width rule for other cameras.
#pragma once

#include "engine/core/Camera.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/Tween.h"
#include "framework/EventKey.h"
#include "framework/Singleton.h"
#include "framework/Subscriptions.h"

class HeroCamera : public Zeph::SingletonBindAlive<HeroCamera> {
 public:
  float defaultOrthographic = 0;
  engine::Vec3 defaultPos;
  engine::Ref<engine::Camera> defaultCamera;
  engine::Ref<engine::Camera> effectCamera;
  engine::Ref<engine::SceneObject> panel;
  engine::Tween sequenceMove;
  engine::Tween sequenceZoom;
  float horizonSize = 3;

  // The camera's own creation step: it is not the stored instance, not kept across
  // scene loads, and a second camera is not removed.
  void Awake() override;
  void OnAwake() override {}
  void Start() override;
  void OnDestroy() override;

  void StartNewGame(float sizeStart, engine::Vec3 posStart, float offset, float durationCam);
  void RemovePanel();
  void SetTarget();
  void ZoomInTarget(const EventKey::PositionTarget& target);
  void ResetZoom();
  float ChangeSize() const;

 private:
  void OnEndGame() { RemovePanel(); }
  void OnTurnOff() { RemovePanel(); }
  void OnTurnOn() { RemovePanel(); }
  void OnStartNewLevel() { SetTarget(); }
  void OnCameraReset() { ResetZoom(); }
  void OnSmokeMagic() { ResetZoom(); }
  void StopSequences();
  void ShowPanel(bool on);
  engine::Camera* Cam() const { return defaultCamera.get(); }
  Zeph::Subscriptions subs_;
};

// Gives its own camera the level camera's width rule.
class FixSizeCamera : public engine::Component {
 public:
  float horizonSize = 3;

  void Start() override { ChangeSize(); }
  void ChangeSize();
};

// A zoom onto a point; nothing in the game drives it.
class GameCameraController : public Zeph::SingletonBind<GameCameraController> {
 public:
  engine::Vec3 origin{0, 0, -10};
  engine::Ref<engine::Camera> camera;

  void OnAwake() override;
  void ZoomInTarget(engine::Vec3 pos);
  void ResetZoom();

 private:
  engine::Routine Shrink();
};
