/*
 * Fits orthographic cameras to the screen width and moves them for the level intro, for a close-up
 * of a target and back. HeroCamera records its default size and position in Awake, and its later
 * moves return to that size. It reacts to game events and keeps the intro's two tweens in handles,
 * so that a new start or destruction can stop them. FixSizeCamera applies the same width rule once
 * per call, and GameCameraController does a simpler zoom with a routine.
 */
#include "game/level/HeroCamera.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/state/Constants.h"

namespace {

// An orthographic size is half the visible height, so a fixed half-width is scaled by height over
// width: 3 on a 1080 by 1920 screen gives 3 * 1.778 = 5.33. A zero width returns the input
// unchanged instead of dividing by it.
float ScreenAspectHeight(float horizonSize) {
  float w = static_cast<float>(engine::Screen::width());
  float h = static_cast<float>(engine::Screen::height());
  if (w <= 0) return horizonSize;
  return horizonSize * (h / w);
}

engine::Tween SizeTween(engine::Camera* cam, float end, float duration) {
  // The tween can outlive the camera, so both lambdas go through a Ref and check it on each use.
  engine::Ref<engine::Camera> ref = cam;
  return engine::Tween::To(
      cam, [ref] { return ref ? ref->orthographicSize : 0.0f; },
      [ref](float v) {
        if (ref) ref->orthographicSize = v;
      },
      end, duration);
}

}  // namespace

// ---------------------------------------------------------------- HeroCamera

void HeroCamera::Awake() {
  // This replaces any horizonSize set on the component, so the width has to be tuned here.
  horizonSize = Constants::IsTablet() ? 4.0f : 3.0f;
  if (engine::Camera* cam = Cam()) {
    cam->orthographicSize = ScreenAspectHeight(horizonSize);
    defaultOrthographic = cam->orthographicSize;
    defaultPos = cam->transform().position();
    if (engine::Camera* effect = effectCamera.get()) effect->orthographicSize = cam->orthographicSize;
  } else {
    engine::Log::Error("HeroCamera on '" + gameObject().name() + "' has no camera to drive");
    // The default size is still computed, so ChangeSize and defaultOrthographic agree even with no
    // camera.
    defaultOrthographic = ScreenAspectHeight(horizonSize);
  }
  subs_.Add<EventKey::EndGame>(this, &HeroCamera::OnEndGame);
  subs_.Add<EventKey::TurnOff>(this, &HeroCamera::OnTurnOff);
  subs_.Add<EventKey::TurnOn>(this, &HeroCamera::OnTurnOn);
  subs_.Add<EventKey::StartNewLevel>(this, &HeroCamera::OnStartNewLevel);
  subs_.Add<EventKey::PositionTarget>(this, &HeroCamera::ZoomInTarget);
  subs_.Add<EventKey::CameraReset>(this, &HeroCamera::OnCameraReset);
  subs_.Add<EventKey::SmokeMagicPlayer>(this, &HeroCamera::OnSmokeMagic);
}

// Sent from Start because the handlers are added in Awake and must be in place before an answer
// comes.
void HeroCamera::Start() { Zeph::EventDispatcher::Instance()->Dispatch(EventKey::RequestCamData{}); }

void HeroCamera::OnDestroy() {
  Zeph::SingletonBindAlive<HeroCamera>::OnDestroy();
  subs_.Clear();
  StopSequences();
}

void HeroCamera::StopSequences() {
  if (sequenceMove) sequenceMove.Kill(false);
  if (sequenceZoom) sequenceZoom.Kill(false);
}

void HeroCamera::ShowPanel(bool on) {
  if (engine::SceneObject* p = panel.get()) p->SetActive(on);
}

void HeroCamera::StartNewGame(float sizeStart, engine::Vec3 posStart, float offset, float durationCam) {
  // An earlier intro left running would pull against the new one and show the panel when it ended.
  StopSequences();
  ShowPanel(false);
  engine::Camera* cam = Cam();
  if (!cam) return;
  cam->orthographicSize = sizeStart;
  engine::Vec3 start{posStart.x, posStart.y + offset, -10};
  cam->transform().set_position(start);
  // Distance to the centre in x and y only, since z stays at -10. A start at (0, 6) with offset 2
  // lies 8 units away, so speed 4 gives a 2 second move.
  float distance = std::sqrt(start.x * start.x + start.y * start.y);
  // The last argument is a speed; a level without one would never arrive, so it snaps.
  float t = durationCam > 0 ? distance / durationCam : 0.0f;
  float target = defaultOrthographic;
  engine::Ref<engine::Camera> ref = cam;
  // The zoom shares t with the move below, so both end together, and the callback then sets the
  // exact default size.
  sequenceZoom = SizeTween(cam, target, t).SetEase(engine::Ease::Linear).OnComplete([ref, target] {
    if (ref) ref->orthographicSize = target;
  });
  engine::Ref<engine::SceneObject> panelRef = panel;
  sequenceMove = engine::Tween::Move(&cam->transform(), {0, 0, -10}, t, false)
                     .SetEase(engine::Ease::Linear)
                     .OnComplete([panelRef] {
                       if (panelRef) panelRef->SetActive(true);
                     });
}

void HeroCamera::RemovePanel() {
  ShowPanel(false);
  StopSequences();
  if (engine::Camera* cam = Cam()) {
    // The centre is where the intro ends, so this gives the intro's final picture at once, but
    // with the panel hidden.
    cam->transform().set_position({0, 0, -10});
    cam->orthographicSize = defaultOrthographic;
  }
}

void HeroCamera::SetTarget() { ShowPanel(false); }

void HeroCamera::ZoomInTarget(const EventKey::PositionTarget& target) {
  engine::Camera* cam = Cam();
  if (!cam) return;
  engine::Ref<engine::Camera> ref = cam;
  engine::Vec3 end{target.Position.x, target.Position.y, defaultPos.z};
  // A short pull back of 0.2 comes first; the zoom to size 3 and the move start together when it
  // ends, 0.1 seconds later. The camera may be gone by then, so the callback checks it.
  SizeTween(cam, cam->orthographicSize + 0.2f, 0.1f).OnComplete([ref, end] {
    if (!ref) return;
    SizeTween(ref.get(), 3.0f, 0.75f).SetEase(engine::Ease::OutQuad);
    engine::Tween::Move(&ref->transform(), end, 0.75f, false).SetEase(engine::Ease::OutQuad);
  });
}

void HeroCamera::ResetZoom() {
  engine::Camera* cam = Cam();
  if (cam) {
    SizeTween(cam, defaultOrthographic, 1.0f);
    // The position jumps back at once while the size takes a second to return.
    cam->transform().set_position(defaultPos);
  }
  ShowPanel(true);
}

// Only computes the size for the current screen; the method of the same name in FixSizeCamera also
// applies it.
float HeroCamera::ChangeSize() const { return ScreenAspectHeight(horizonSize); }

// ---------------------------------------------------------------- FixSizeCamera

void FixSizeCamera::ChangeSize() {
  if (engine::Camera* cam = GetComponent<engine::Camera>()) cam->orthographicSize = ScreenAspectHeight(horizonSize);
}

// ---------------------------------------------------------------- GameCameraController

void GameCameraController::OnAwake() { camera = GetComponent<engine::Camera>(); }

void GameCameraController::ZoomInTarget(engine::Vec3 pos) {
  engine::Tween::Move(&transform(), {pos.x, pos.y, -10}, 5.0f);
  StartRoutine(Shrink());
}

engine::Routine GameCameraController::Shrink() {
  // Shrinks by one unit per second, so from 5 it takes about 2 seconds, while the move takes 5.
  // The last step may end slightly below 3. Testing the camera every frame ends the routine if it
  // is destroyed.
  while (camera && camera->orthographicSize > 3) {
    camera->orthographicSize -= engine::Time::deltaTime();
    co_await engine::NextFrame{};
  }
}

void GameCameraController::ResetZoom() {
  transform().set_position(origin);
  if (camera) camera->orthographicSize = 5;
}

// ---------------------------------------------------------------- registration

static engine::ComponentType<HeroCamera> kHeroCamera("HeroCamera", [](auto& f) {
  f("defaultCamera", &HeroCamera::defaultCamera);
  f("effectCamera", &HeroCamera::effectCamera);
  f("panel", &HeroCamera::panel);
  f("horizonSize", &HeroCamera::horizonSize);
});

static engine::ComponentType<FixSizeCamera> kFixSizeCamera("FixSizeCamera", [](auto& f) {
  f("horizonSize", &FixSizeCamera::horizonSize);
});

static engine::ComponentType<GameCameraController> kGameCameraController("GameCameraController", [](auto& f) {
  f("origin", &GameCameraController::origin);
  f("camera", &GameCameraController::camera);
});
