/*
 * Animates only the alpha of an image, leaving its red, green and blue as they are when the fade
 * begins. FadeIn and FadeOut both run the one Fade routine, which waits, steps once a frame, sets
 * the exact end value, then switches the object off if asked and calls back last.
 */
#include "framework/ui/IEFadeImage.h"

#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace {
engine::ComponentType<IEFadeImage> kIEFadeImage("IEFadeImage", [](auto& f) { f("img", &IEFadeImage::img); });
}  // namespace

void IEFadeImage::FadeIn(float duration, std::function<void()> callback) {
  if (engine::Image* image = img.get(); image && !image->gameObject().activeSelf()) image->gameObject().SetActive(true);
  StartRoutine(Fade(0, 1, duration, 0, false, std::move(callback)), "Fade");
}

void IEFadeImage::FadeOut(float delayTime, float duration, std::function<void()> callback) {
  StartRoutine(Fade(1, 0, duration, delayTime, true, std::move(callback)), "Fade");
}

engine::Routine IEFadeImage::Fade(float fromAlpha, float toAlpha, float duration, float delayTime, bool switchOff,
                                  std::function<void()> callback) {
  // A local reference keeps this run on the same image even if img is reassigned, and it is tested
  // again after each wait.
  engine::Ref<engine::Image> image = img;
  if (!image) co_return;
  if (delayTime > 0) co_await engine::WaitSeconds{delayTime};
  if (!image) co_return;  // gone during the wait
  engine::Color start = image->color, end = image->color;
  start.a = fromAlpha;
  end.a = toAlpha;
  float elapsed = 0;
  while (elapsed < duration) {
    elapsed += engine::Time::deltaTime();
    image->color = engine::Color::Lerp(start, end, elapsed / duration);
    co_await engine::NextFrame{};
    if (!image) co_return;
  }
  image->color = end;
  if (switchOff) image->gameObject().SetActive(false);
  if (callback) callback();
}
