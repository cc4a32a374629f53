/*
 * Switches panels on and off for the stack and adds the entry animation of popups. The flag given
 * to Show is stored and later decides whether Hide destroys the object or keeps it for reuse.
 * Popup layers two tweens over that, one for the backdrop and one for the body.
 */
#include "framework/ui/Panel.h"

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Ease.h"

namespace {
engine::ComponentType<Panel> kPanel("Panel", [](auto& f) {
  f("tapToHide", &Panel::tapToHide);
  f("physicBackEnable", &Panel::physicBackEnable);
});
engine::ComponentType<Popup> kPopup("Popup", [](auto& f) {
  f.template Base<Panel>();
  f("backGround", &Popup::backGround);
  f("mainPanel", &Popup::mainPanel);
  f("particle", &Popup::particle);
  f("duration", &Popup::duration);
});
}  // namespace

void Panel::Show(const std::any& /*data*/, bool isDuplicated) {
  duplicated = isDuplicated;
  gameObject().SetActive(true);
}

void Panel::Hide(const std::any& /*data*/) {
  if (duplicated) engine::Destroy(&gameObject());
  else gameObject().SetActive(false);
}

void Panel::Back() {
  // Asks the virtual getter, not the field, so an override can refuse at run time; Hide is virtual
  // too.
  if (PhysicBackEnable()) Hide({});
}

void Popup::Show(const std::any& data, bool isDuplicated) {
  Panel::Show(data, isDuplicated);
  // Shown again while still entering: the old entry must not keep writing.
  backdropFade_.Kill();
  // Both tweens are stopped before the start values below are written, or an old one could
  // overwrite them.
  bodyScale_.Kill();

  if (engine::Image* bg = backGround.get()) {
    // Starts as fully transparent black, so the fade to kBackdropAlpha darkens what lies behind to
    // 90 percent.
    bg->color = engine::Color(0, 0, 0, 0);
    auto get = [bg] { return bg->color; };
    auto set = [bg](engine::Color c) { bg->color = c; };
    backdropFade_ = engine::Tween::Fade(bg, get, set, kBackdropAlpha, duration).SetEase(engine::Ease::InQuad);
  } else {
    engine::Log::Warning("[Popup] " + gameObject().name() + " has no backGround");
  }

  if (engine::Transform* body = mainPanel.get()) {
    body->set_localScale({kBodyStartScale, kBodyStartScale, kBodyStartScale});
    // InBack first moves away from its target, so the body swells slightly past 1.2 before it
    // shrinks to 1.
    bodyScale_ = engine::Tween::Scale(body, 1.0f, duration)
                     .SetEase(engine::Ease::InBack)
                     .SetLink(this)
                     .OnComplete([this] {
                       if (engine::ParticleSystem* p = particle.get()) p->Play();
                     });
  } else {
    engine::Log::Warning("[Popup] " + gameObject().name() + " has no mainPanel");
  }
}

void Popup::Hide(const std::any& data) { Panel::Hide(data); }
