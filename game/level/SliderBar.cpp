/*
 * Moves a slider's part between the two ends of its track and pushes the bodies its bars meet. A
 * press, direct or through a SubSliderBar proxy, goes to Tap and a hint to OnActiveHint; both
 * reach MoveToOtherPosition, which flips the status, starts a tween and has CheckMove push at the
 * start and on the tween's updates. Refresh rebuilds the bar list from the children, and PadLists
 * keeps sizeBar and anglePerBar at its length, so index i means one bar in all three. Loading
 * reads the keys first and lays the slider out last.
 */
#include "game/level/SliderBar.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Physics2D.h"
#include "framework/EventDispatcher.h"
#include "framework/EventKey.h"
#include "framework/Logs.h"
#include "game/state/SoundManager.h"

namespace {

// Indexed by the enum value, so the order must follow Begin = 0, End = 1. StatusName and the
// "Begin" test in LoadSliderKeys use the same words; all three must change together.
const char* const kStatusNames[] = {"Begin", "End"};
// What a bar gets when the lists are padded for it.
constexpr engine::Vec2 kPaddedBarSize{1, 0.8f};

std::string F(float v) { return JsonNode::FormatFloat(v); }

std::string Text(engine::Vec2 v) { return "(" + F(v.x) + ", " + F(v.y) + ")"; }

}  // namespace

bool engine::FieldCodec<SliderBarBase::Status>::Read(const json& j, SliderBarBase::Status& v, ReadContext&) {
  return engine::ReadNamedEnum(j, v, kStatusNames);
}

engine::json engine::FieldCodec<SliderBarBase::Status>::Write(SliderBarBase::Status v, const WriteContext&) {
  return SliderBarBase::StatusName(v);
}

// ---------------------------------------------------------------- start and tap

void SliderBarBase::Start() {
  ObjectInGame::Start();
  // Refresh sets the part's local z to 0, so it has to run before the depth shift below. For a
  // slider at z 0 with the part directly under it, the slider ends at -1 and the part at -0.5.
  Refresh();
  transform().set_position(transform().position() + engine::Vec3(0, 0, kDepth));
  if (engine::Transform* part = subSliderBar.get())
    part->set_position(part->position() + engine::Vec3(0, 0, kPartDepth));
  rb2d = GetComponentInChildren<engine::Rigidbody2D>();
  barCollider.clear();
  engine::Ref<SliderBarBase> self = this;
  for (SubSliderBar* proxy : GetComponentsInChildren<SubSliderBar>()) {
    // The proxy keeps this callback, so it holds a checked reference instead of a bare this: a
    // press after the slider is gone does nothing.
    proxy->AssignAction([self] {
      if (self) self->Tap();
    });
    barCollider.emplace_back(proxy);
  }
}

void SliderBarBase::Tap() {
  if (isLock) return;
  MoveToOtherPosition();
  if (SoundManager* sound = SoundManager::Instance())
    sound->PlaySoundEffect(sound->drawKey, SoundManager::PlaySoundType::Override);
}

void SliderBarBase::OnActiveHint() {
  engine::Log::Info("Hint Slider");
  MoveToOtherPosition();
}

// ---------------------------------------------------------------- the move

void SliderBarBase::MoveToOtherPosition() {
  // Uses the status from before the flip on the next line, so the part heads for the end it is not
  // at. With sizeSlider.x 6 and offset.x 1, Begin gives target 5 and End gives target 1.
  float target = status == Status::End ? offset.x : sizeSlider.x - offset.x;
  status = status == Status::End ? Status::Begin : Status::End;
  if (activeRequired) {
    EventKey::ActiveObject e;
    e.ObjActived = &gameObject();
    e.Active = status == statusActive;
    Zeph::EventDispatcher::Instance()->Dispatch(e);
  }
  CheckMove(false, 1);
  for (auto& b : bar)
    if (b) b->IncreaseSize();
  // An older move must stop first, or two tweens would drive the part's x together.
  if (curTween) curTween.Kill(false);
  engine::Transform* part = subSliderBar.get();
  if (!part) {
    Logs::LogError("Slider '" + gameObject().name() + "' has no moving part to move");
    return;
  }
  engine::Ref<SliderBarBase> self = this;
  // With isUseSpeed the number is a speed, otherwise a duration: 4 units at speedMove 5 take 0.8
  // s, while timeMove 0.75 takes 0.75 s over any distance.
  curTween = engine::Tween::LocalMoveX(part, target, isUseSpeed ? speedMove : timeMove, false)
                 .SetSpeedBased(isUseSpeed)
                 .SetEase(engine::Ease::Linear)
                 .OnUpdate([self] {
                   if (self) self->CheckMove(false, 1);
                 })
                 .OnComplete([self] {
                   if (!self) return;
                   for (auto& b : self->bar)
                     if (b) b->DecreaseSize();
                 });
}

void SliderBarBase::CheckMove(bool isLog, float multiple) {
  if (bar.empty()) return;
  if (pointMove.size() < 2 || !pointMove[0] || !pointMove[1]) return;
  engine::Vec2 begin = pointMove[0]->position();
  engine::Vec2 end = pointMove[1]->position();
  // The move flips the status first: this points to the end the part heads for.
  engine::Vec2 d = (status == Status::End ? end - begin : begin - end).normalized();
  float m = multiple * kPushForce;
  for (size_t i = 0; i < bar.size(); ++i) {
    Bar* b = bar[i].get();
    if (!b) continue;
    engine::Transform& t = b->transform();
    float s = t.lossyScale().x;
    float L = i < sizeBar.size() ? sizeBar[i].x : 0;
    // The bar starts offset.x before its own origin and runs L along its right axis, both scaled
    // by s. With s 1, L 4 and offset.x 1 the centre lies 1 unit to the right, so the box covers -1
    // to 3.
    engine::Vec2 centre = engine::Vec2(t.position()) + engine::Vec2(t.right()) * (s * L / 2 - offset.x * s);
    engine::Vec2 size{std::fabs(s * L), kPushThickness};
    engine::Vec3 euler = t.eulerAngles();
    float angle = euler.z;
    float y = std::clamp(euler.y, 0.0f, 360.0f);
    if (y >= 179 && y <= 181) angle = -angle;  // a mirrored bar turns the other way in the world
    std::vector<engine::RaycastHit2D> hits = engine::Physics2D::BoxCastAll(
        centre, size, angle, d, kPushReach, engine::Physics2D::DefaultRaycastLayers);
    for (const engine::RaycastHit2D& hit : hits) {
      engine::Rigidbody2D* body = hit.rigidbody.get();
      if (!body) continue;
      // Light bodies get a force of length 1 whatever the multiple or the grip, and leave m
      // untouched.
      if (body->mass() < kLightMass) {
        body->AddForce(d, engine::ForceMode2D::Force);
        continue;
      }
      const auto& material = body->sharedMaterial();
      float friction = material ? material->friction : 1.0f;
      // Stays raised for the rest of this push, over every bar.
      if (friction >= kGripFriction) m *= kGripFactor;
      body->AddForce(d * m, engine::ForceMode2D::Force);
      if (isLog) engine::Log::Info("push " + body->gameObject().name() + " by " + F(m));
    }
  }
}

// ---------------------------------------------------------------- sizes

void SliderBarBase::PadLists() {
  // Adds and drops at the back, so entries already tied to a bar keep their index. Three bars with
  // one stored size give that size and two of 1 by 0.8. UpdateSize and Refresh then index sizeBar
  // by bar number without a check.
  while (anglePerBar.size() != bar.size()) {
    if (anglePerBar.size() > bar.size()) anglePerBar.pop_back();
    else anglePerBar.push_back(0);
  }
  while (sizeBar.size() != bar.size()) {
    if (sizeBar.size() > bar.size()) sizeBar.pop_back();
    else sizeBar.push_back(kPaddedBarSize);
  }
}

void SliderBarBase::UpdateSize(engine::Vec2 size) {
  if (engine::SpriteRenderer* track = sprRenderer.get()) track->size = size;
  if (engine::CapsuleCollider2D* c = capsuleCollider.get()) {
    c->set_size(size);
    // The capsule is centred on its offset, so half the width makes it start at the slider's
    // origin: a width of 6 gives offset 3 and a span from 0 to 6.
    c->set_offset({size.x / 2, 0});
  }
  PadLists();
  for (size_t i = 0; i < bar.size(); ++i)
    if (Bar* b = bar[i].get()) b->UpdateSize(sizeBar[i], false);
}

void SliderBarBase::Refresh() {
  bar.clear();
  for (Bar* b : GetComponentsInChildren<Bar>(false)) bar.emplace_back(b);
  PadLists();
  for (size_t i = 0; i < bar.size(); ++i) bar[i]->UpdateSize(sizeBar[i], false);
  // The markers get the same x values that MoveToOtherPosition uses as targets, so the direction
  // CheckMove takes from them matches the travel.
  if (pointMove.size() > 0 && pointMove[0]) pointMove[0]->set_localPosition({offset.x, 0, 0});
  if (pointMove.size() > 1 && pointMove[1]) pointMove[1]->set_localPosition({sizeSlider.x - offset.x, 0, 0});
  engine::Transform* part = subSliderBar.get();
  if (!part) return;
  part->set_localEulerAngles({0, 0, angleSubBar});
  // The moving part starts at the Begin end, whatever the status says.
  part->set_localPosition({offset.x, 0, 0});
  size_t n = std::min(static_cast<size_t>(part->childCount()), anglePerBar.size());
  for (size_t i = 0; i < n; ++i) part->GetChild(static_cast<int>(i))->set_localEulerAngles({0, 0, anglePerBar[i]});
}

// ---------------------------------------------------------------- records

JsonNode SliderBarBase::SaveData() {
  JsonNode r = ObjectInGame::SaveData();
  // The status the slider is in, so that a saved level loads back the same.
  r.Set("status", StatusName(status));
  r.Set("angleSubBar", F(angleSubBar));
  r.Set("speedMove", F(speedMove));
  r.Set("timeMove", F(timeMove));
  r.Set("isUseSpeed", JsonNode::FormatBool(isUseSpeed));
  r.Set("numberBar", JsonNode::FormatInt(static_cast<int>(bar.size())));
  r.Set("sizeSliderX", F(sizeSlider.x));
  r.Set("sizeSliderY", F(sizeSlider.y));
  std::vector<engine::Vec2> sizes = sizeBar;
  if (sizes.empty()) sizes.push_back(kPaddedBarSize);  // entry 0 is always written
  for (size_t i = 0; i < sizes.size(); ++i) {
    r.Set("sizeBar" + std::to_string(i) + "X", F(sizes[i].x));
    r.Set("sizeBar" + std::to_string(i) + "Y", F(sizes[i].y));
  }
  for (size_t i = 0; i < anglePerBar.size(); ++i) r.Set("anglePerBar" + std::to_string(i), F(anglePerBar[i]));
  return r;
}

void SliderBarBase::LoadData(const std::string& data) {
  ObjectInGame::LoadData(data);
  JsonNode r = ParseRecord(data);
  if (!r.IsObject()) return;
  LoadSliderKeys(r);
  // Layout waits until the keys are read: the Refresh calls made while adding bars still saw the
  // old sizeSlider and angleSubBar.
  ApplySizes();
}

void SliderBarBase::LoadSliderKeys(const JsonNode& r) {
  // Entry 0 is written directly below, so both lists need it even before a bar was collected. The
  // loop then starts at 1: a numberBar of 3 adds bars 1 and 2.
  if (sizeBar.empty()) sizeBar.push_back({});
  if (anglePerBar.empty()) anglePerBar.push_back(0);
  sizeBar[0] = {r["sizeBar0X"].AsFloat(), r["sizeBar0Y"].AsFloat()};
  anglePerBar[0] = r["anglePerBar0"].AsFloat();
  // Bars are added while the count exceeds the index, so 2.5 adds two as 3 does.
  float numberBar = r["numberBar"].AsFloat();
  for (int i = 1; numberBar > static_cast<float>(i); ++i) {
    if (i >= kMaxBars) {
      Logs::LogError("Slider '" + gameObject().name() + "' asks for " + F(numberBar) + " bars; keeping " +
                     std::to_string(kMaxBars));
      break;
    }
    if (!AddBar(i, r)) break;
  }
  // Any value other than "Begin" loads as End.
  status = r["status"].Value() == "Begin" ? Status::Begin : Status::End;
  speedMove = r["speedMove"].AsFloat();
  timeMove = r["timeMove"].AsFloat();
  isUseSpeed = r["isUseSpeed"].AsBool();
  angleSubBar = r["angleSubBar"].AsFloat();
  sizeSlider = {r["sizeSliderX"].AsFloat(), r["sizeSliderY"].AsFloat()};
}

// Returning false ends the loop in LoadSliderKeys; bars added before it stay, and the remaining
// keys are still read.
bool SliderBarBase::AddBar(int index, const JsonNode& r) {
  engine::Transform* part = subSliderBar.get();
  if (!part || barPrefab.empty()) {
    Logs::LogError("Slider '" + gameObject().name() + "' cannot add bar " + std::to_string(index) +
                   (part ? ": it has no bar template" : ": it has no moving part"));
    return false;
  }
  engine::SceneObject* extra = barPrefab.Instantiate(part);
  if (!extra) {
    Logs::LogError("Slider '" + gameObject().name() + "': bar template \"" + barPrefab.path + "\" could not be built");
    return false;
  }
  extra->transform().set_localPosition({0, 0, 0});
  extra->transform().set_localScale({1, 1, 1});
  // Collects the new bar and pads the lists, which creates the entry for this index. If the
  // template brought no Bar, the lists do not grow and the range check below fails.
  Refresh();
  size_t i = static_cast<size_t>(index);
  if (i >= sizeBar.size() || i >= anglePerBar.size()) {
    Logs::LogError("Slider '" + gameObject().name() + "': bar template \"" + barPrefab.path + "\" holds no bar");
    return false;
  }
  engine::Log::Info(Text(sizeBar[i]));
  std::string n = std::to_string(index);
  sizeBar[i] = {r["sizeBar" + n + "X"].AsFloat(), r["sizeBar" + n + "Y"].AsFloat()};
  anglePerBar[i] = r["anglePerBar" + n].AsFloat();
  return true;
}

void SliderBarBase::ApplySizes() {
  UpdateSize(sizeSlider);
  Refresh();
}

// ---------------------------------------------------------------- SubSliderBar

void SubSliderBar::OnMouseDown() {
  // A proxy has no action until one is assigned, as the slider's Start does; a press before that
  // is ignored.
  if (actionWhenTouch) actionWhenTouch();
}

void SubSliderBar::Initialized(SliderBar* slider) {
  sliderBar = slider;
  rb2D = GetComponent<engine::Rigidbody2D>();
  // A kinematic body is not moved by forces or gravity, so it stays where its transform puts it.
  if (engine::Rigidbody2D* body = rb2D.get()) body->set_bodyType(engine::RigidbodyType2D::Kinematic);
}

// ---------------------------------------------------------------- registration

static engine::ComponentType<SliderBarBase> kSliderBarBase("SliderBarBase", [](auto& f) {
  f.template Base<ObjectInGame>();
  f("isLock", &SliderBarBase::isLock);
  f("status", &SliderBarBase::status);
  f("offset", &SliderBarBase::offset);
  f("subSliderBar", &SliderBarBase::subSliderBar);
  f("sprRenderer", &SliderBarBase::sprRenderer);
  f("capsuleCollider", &SliderBarBase::capsuleCollider);
  f("barCollider", &SliderBarBase::barCollider);
  f("statusActive", &SliderBarBase::statusActive);
  f("pointMove", &SliderBarBase::pointMove);
  f("bar", &SliderBarBase::bar);
  f("sizeSlider", &SliderBarBase::sizeSlider);
  f("angleSubBar", &SliderBarBase::angleSubBar);
  f("speedMove", &SliderBarBase::speedMove);
  f("timeMove", &SliderBarBase::timeMove);
  f("isUseSpeed", &SliderBarBase::isUseSpeed);
  f("anglePerBar", &SliderBarBase::anglePerBar);
  f("sizeBar", &SliderBarBase::sizeBar);
  f("barPrefab", &SliderBarBase::barPrefab);
});

static engine::ComponentType<SliderBar> kSliderBar("SliderBar", [](auto& f) { f.template Base<SliderBarBase>(); });

static engine::ComponentType<SubSliderBar> kSubSliderBar("SubSliderBar", [](auto& f) {
  f("sliderBar", &SubSliderBar::sliderBar);
  f("rb2D", &SubSliderBar::rb2D);
});
