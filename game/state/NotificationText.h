// A floating message over every screen, kept across scene loads: the text rises a little
// and fades away within a second. Errors and information differ by their outline colour.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/ui/Graphic.h"

class NotificationText : public engine::Component {
 public:
  enum class NoticeType { Error = 0, Info = 1 };

  static constexpr float MoveDelay = 0.2f;
  static constexpr float MoveTime = 0.8f;
  static constexpr float MoveHeight = 50;
  static constexpr float FadeDelay = 0.8f;
  static constexpr float FadeTime = 0.2f;
  // The template a message is made from when none exists yet.
  static constexpr const char* TemplatePath = "Prefabs/UI/NotificationText/NotificationText";

  engine::Ref<engine::Text> text;
  engine::Color errorColor{1, 0.25f, 0.25f, 1};
  engine::Color infoColor{0.2f, 0.6f, 1, 1};
  // The text's outline when it has one (our text draws its own outline).
  engine::Ref<engine::Text> textOutline;
  float textPosYOrigin = 0;

  // The last one created; null when none lives.
  static NotificationText* Instance();
  // The live one, made from its template when there is none.
  static NotificationText* Ensure();

  void Show(const std::string& title, NoticeType type);
  void Hide();

  void Awake() override;
  void OnDestroy() override;

 private:
  engine::Routine Move();
  engine::Routine Fade();
  engine::RectTransform* TextRect() const;
};
