// The game's UI buttons that shrink while pressed and fire on release, wherever the
// finger is lifted; ButtonExplorer adds a title, icons, a badge, a click sound and a
// disabled look.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Delegate.h"
#include "engine/core/Math.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"

namespace engine {
class AudioClip;
}

class ButtonBase : public engine::Component, public engine::IPointerDownHandler, public engine::IPointerUpHandler {
 public:
  static constexpr float ZoomInTime = 0.1f;
  static constexpr float ZoomOutTime = 0.1f;

  float clickScale = 0.95f;
  bool invokeOnce = false;  // fire at most once until reset
  bool interactable = true;
  engine::Event<> onClick;
  engine::Vec3 originScale{1, 1, 1};  // the resting scale, taken when the button first runs
  bool invoked = false;
  bool pointerDown = false;

  void OnPointerDown(engine::PointerEventData& eventData) override;
  void OnPointerUp(engine::PointerEventData& eventData) override;
  virtual void SetState(bool enable);
  virtual void InvokeOnClick();

  // Binds `action` once; with `resetAll` every other handler goes first.
  void AddListener(engine::Delegate<> action, bool resetAll = false);
  void AddListener(std::function<void()> action, bool resetAll = false) {
    AddListener(engine::Delegate<>::Lambda(std::move(action)), resetAll);
  }
  template <class C, class R>
  void AddListener(C* owner, R (C::*method)(), bool resetAll = false) {
    AddListener(engine::Delegate<>::Bind(owner, method), resetAll);
  }
  void ResetInvokeState() { invoked = false; }

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
};

class ButtonExplorer : public ButtonBase {
 public:
  enum class DisableType { NONE = 0, COLOR = 1, MASK = 2 };

  engine::Ref<engine::Text> titleText;
  engine::Ref<engine::Image> mainBg;
  engine::Ref<engine::Image> mainIcon;
  engine::Ref<engine::SceneObject> notifyIcon;  // the badge
  bool soundClickEnable = true;
  std::shared_ptr<engine::AudioClip> clickSoundEffect;  // null: the standard click
  DisableType disableType = DisableType::COLOR;
  engine::Ref<engine::SceneObject> disableMask;  // shown over a disabled button in MASK mode
  engine::Color disableColor{0.9f, 0.9f, 0.9f, 0.9f};

  void Awake() override;
  void SetState(bool enable) override;
  void InvokeOnClick() override;

  void SetColor(engine::Color color);
  void SetTitle(const std::string& text);
  void SetBackgroundSprite(const std::string& sprite);
  void SetIconSprite(const std::string& sprite);
  void SetNoti(bool show, const std::string& notiTitle = "");
};
