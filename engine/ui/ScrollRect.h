// A scrolling view: its content moves under a viewport when dragged.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Delegate.h"
#include "engine/ui/EventSystem.h"

namespace engine {

class RectTransform;
class Text;
class Graphic;

class ScrollRect : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
 public:
  // While this is unset, drags do nothing and the normalized position reads {0, 0}.
  Ref<RectTransform> content;
  Ref<RectTransform> viewport;  // the object's own rect when unset
  // These two limit dragging only; set_normalizedPosition moves the content on both axes whatever
  // they say.
  bool horizontal = false;
  bool vertical = true;
  // Applied at the end of each drag step, not when the position is set from code.
  bool clamped = true;
  Event<Vec2> onValueChanged;

  static void Reflect(class Fields<ScrollRect>& f);

  // 0 at the left/bottom end, 1 at the right/top end.
  Vec2 normalizedPosition() const;
  void set_normalizedPosition(Vec2 p);
  float verticalNormalizedPosition() const { return normalizedPosition().y; }
  // Passes the current x back in, so the horizontal difference is zero and only y moves.
  void set_verticalNormalizedPosition(float v) { set_normalizedPosition({normalizedPosition().x, v}); }
  bool dragging() const { return dragging_; }

  void OnBeginDrag(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnEndDrag(PointerEventData& e) override;

 private:
  RectTransform* View() const;
  // Status for callers; OnDrag does not depend on it.
  bool dragging_ = false;
};

// Holds the text itself and pushes it to textComponent, so writing to that component directly does
// not change text().
class InputField : public Component, public IPointerClickHandler {
 public:
  Ref<Text> textComponent;
  Ref<Graphic> placeholder;
  int characterLimit = 0;  // 0: no limit
  Event<const std::string&> onValueChanged;
  Event<const std::string&> onEndEdit;

  static void Reflect(class Fields<InputField>& f);
  const std::string& text() const { return text_; }
  void set_text(const std::string& t);
  bool isFocused() const { return focused_; }
  // Takes focus without raising an event; typing is picked up from the next Update.
  void ActivateInputField() { focused_ = true; }
  void DeactivateInputField();

  void OnPointerClick(PointerEventData& e) override;
  void Update() override;
  // Drops the focus silently: unlike DeactivateInputField, this raises no onEndEdit.
  void OnDisable() override { focused_ = false; }

 private:
  void Refresh();
  std::string text_;
  bool focused_ = false;
};

}  // namespace engine
