/*
 * Shows a placeholder advertisement and reports its end through the same pair of callbacks that a
 * real slot takes. Show instantiates the template, finds the component in it and passes the
 * callbacks to Init, which sets texts, buttons and, for banners, the placement by type. Awake
 * wires the buttons to two handlers, which run the matching callback and then destroy the overlay.
 */
#include "game/state/AdsFake.h"

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Screen.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/io/Resources.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "framework/Format.h"

namespace Zeph::API::Ads {
namespace {
engine::ComponentType<AdsFake> kAdsFake("AdsFake", [](auto& f) {
  f("title", &AdsFake::title);
  f("btnSuccess", &AdsFake::btnSuccess);
  f("btnSkip", &AdsFake::btnSkip);
  f("btnLoadFailed", &AdsFake::btnLoadFailed);
});

void SetShown(RippleButton* b, bool shown) {
  if (b) b->gameObject().SetActive(shown);
}

// Gives null for a missing button or one without a text, so callers test the result.
engine::Text* Label(RippleButton* b) { return b ? b->gameObject().GetComponentInChildren<engine::Text>(true) : nullptr; }
}  // namespace

void AdsFake::Show(Admob::Type type, Action onSuccessCallback, Action onFailedCallback) {
  engine::SceneObject* o = engine::Resources::Exists(TemplatePath) ? engine::Resources::Instantiate(TemplatePath) : nullptr;
  AdsFake* fake = o ? o->GetComponentInChildren<AdsFake>(true) : nullptr;
  if (!fake) {
    engine::Log::Error(std::string("The placeholder advertisement template \"") + TemplatePath + "\" cannot be found");
    // The template may exist but lack the component; its instance is removed so that no overlay
    // without working buttons stays on screen.
    if (o) engine::Destroy(o);
    if (onFailedCallback) onFailedCallback();
    return;
  }
  fake->Init(type, std::move(onSuccessCallback), std::move(onFailedCallback));
}

// The bounds are exclusive: 1920 gives 90, 720 gives 50 and 400 gives 32.
int AdsFake::BannerHeight(int screenHeight) {
  if (screenHeight > 720) return 90;
  if (screenHeight > 400) return 50;
  return 32;
}

void AdsFake::Awake() {
  if (RippleButton* b = btnSuccess.get()) b->onClick.AddListener(this, &AdsFake::OnClickSuccessButton);
  if (RippleButton* b = btnSkip.get()) b->onClick.AddListener(this, &AdsFake::OnClickFailedButton);
  // Skipping and a failed load end the same way, through the failure callback.
  if (RippleButton* b = btnLoadFailed.get()) b->onClick.AddListener(this, &AdsFake::OnClickFailedButton);
}

void AdsFake::Init(Admob::Type type, Action onSuccessCallback, Action onFailedCallback) {
  successCallback = std::move(onSuccessCallback);
  failedCallback = std::move(onFailedCallback);
  engine::Text* label = Label(btnSuccess.get());
  switch (type) {
    case Admob::Type::Rewarded:
      if (engine::Text* t = title.get()) t->text = "Video Rewarded Fake";
      SetShown(btnSkip.get(), true);
      SetShown(btnLoadFailed.get(), true);
      SetShown(btnSuccess.get(), true);
      if (label) label->text = "Watch Done";
      break;
    case Admob::Type::Interstitial:
      if (engine::Text* t = title.get()) t->text = "Interstitial Fake";
      // With both failure buttons hidden, an interstitial can end only as a success.
      SetShown(btnSkip.get(), false);
      SetShown(btnLoadFailed.get(), false);
      if (label) label->text = "OK";
      break;
    case Admob::Type::BannerBottom:
    case Admob::Type::BannerTop: {
      SetShown(btnSkip.get(), false);
      SetShown(btnLoadFailed.get(), false);
      engine::Text* t = title.get();
      // Hidden but still used below, as its parent is the panel to be placed.
      if (t) t->gameObject().SetActive(false);
      int height = BannerHeight(engine::Screen::height());
      if (label) {
        // Halved in place, so a second Init on the same instance would halve it again.
        label->fontSize /= 2;
        label->text = Zeph::Format("This is a banner {0}x{1}\nClick me!", engine::Screen::width(), height);
      }
      engine::Transform* parent = t ? t->transform().parent() : nullptr;
      // Without a title there is no way to the panel, which then keeps the template's placement.
      if (!parent) break;
      if (auto* layout = parent->gameObject().GetComponent<engine::VerticalLayoutGroup>()) {
        layout->childControlHeight = true;
        layout->childForceExpandHeight = true;
      }
      if (auto* rect = parent->gameObject().GetComponent<engine::RectTransform>()) {
        // Anchors and pivot share this edge, so a zero offset puts the strip flush against the top
        // (1) or bottom (0). As the anchors coincide, sizeDelta is the full size: a 1080x1920
        // screen gives a strip of 1080x90.
        float edge = type == Admob::Type::BannerTop ? 1.0f : 0.0f;
        rect->anchorMin = {0.5f, edge};
        rect->anchorMax = {0.5f, edge};
        rect->pivot = {0.5f, edge};
        rect->sizeDelta = {static_cast<float>(engine::Screen::width()), static_cast<float>(height)};
        rect->set_anchoredPosition({0, 0});
      }
      break;
    }
  }
}

void AdsFake::OnClickSuccessButton() {
  // The callback is a member of the component being destroyed, so it runs first.
  if (successCallback) successCallback();
  engine::Destroy(&gameObject());
}

void AdsFake::OnClickFailedButton() {
  if (failedCallback) failedCallback();
  engine::Destroy(&gameObject());
}

}  // namespace Zeph::API::Ads
