/*
 * Shows and hides two ropes around a level's intro and its end, and stores their placement. Start
 * hides the rope at index 1, subscribes to both events and passes the tagged hero to the ropes;
 * the handlers then do the switching. They fetch ropes through RopeAt, so a short list or a
 * vanished rope makes them do nothing.
 */
#include "game/objects/RopeMove.h"

#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/Ease.h"
#include "framework/Logs.h"

void RopeMove::EnableCollision2D() { Logs::LogError("not implemented"); }
void RopeMove::DisableCollision2D() { Logs::LogError("not implemented"); }

void RopeMove::Start() {
  if (Rope* exit = RopeAt(1)) exit->gameObject().SetActive(false);
  subs_.Add<EventKey::EndGame>(this, &RopeMove::OnEndGame);
  subs_.Add<EventKey::StopIntro>(this, &RopeMove::OnStopIntro);
  engine::SceneObject* player = engine::FindWithTag("Player");
  hero = player ? player->GetComponent<ObjectInGame>() : nullptr;
  if (ObjectInGame* h = hero.get())
    for (auto& r : ropes)
      if (r) r->InitRopeMove(h);
}

// The handlers are bound to this object, so the subscriptions must not outlive it.
void RopeMove::OnDestroy() { subs_.Clear(); }

void RopeMove::OnStopIntro() {
  if (Rope* entrance = RopeAt(0)) entrance->gameObject().SetActive(false);
}

void RopeMove::OnEndGame() {
  Rope* exit = RopeAt(1);
  if (!exit) return;
  engine::Transform& t = exit->transform();
  // Read before the rope is moved to the hero, because this position is the tween's target; read
  // afterwards, the rope would have nowhere to go.
  lastPosRopeOut = t.position();
  exit->gameObject().SetActive(true);
  if (ObjectInGame* h = hero.get()) t.set_position(h->transform().position());
  // SetSpeedBased makes 7 a speed in units per second: an anchor 14 units away is reached in 2
  // seconds.
  engine::Tween::Move(&t, lastPosRopeOut, 7).SetSpeedBased().SetEase(engine::Ease::InBounce);
}

JsonNode RopeMove::SaveData() {
  JsonNode r = ObjectInGame::SaveData();
  if (Rope* first = RopeAt(0)) WritePart(r, first->transform(), "r1", "posX", "posY", "rotation", "scaleX", "scaleY");
  r.Set("numberRope", JsonNode::FormatInt(static_cast<int>(ropes.size())));
  if (ropes.size() > 1)
    if (Rope* second = RopeAt(1)) WritePart(r, second->transform(), "r2", "posX", "posY", "rotation", "scaleX", "scaleY");
  return r;
}

void RopeMove::LoadData(const std::string& data) {
  ObjectInGame::LoadData(data);
  JsonNode r = ParseRecord(data);
  if (!r.IsObject()) return;
  engine::Transform& t = transform();
  // The count switches children of this object, not entries of the list. With 1, the first child
  // goes off and the second is untouched; with 2, both go on, and Start later hides the rope at
  // index 1 again.
  if (r["numberRope"].AsInt() >= 2) {
    if (t.childCount() > 0) t.GetChild(0)->gameObject().SetActive(true);
    if (t.childCount() > 1) t.GetChild(1)->gameObject().SetActive(true);
  } else if (t.childCount() > 0) {
    t.GetChild(0)->gameObject().SetActive(false);
  }
  if (ropes.size() > 1)
    if (Rope* second = RopeAt(1)) ReadPart(r, second->transform(), "posXr2", "posYr2", "rotationr2", "scaleXr2", "scaleYr2");
  if (Rope* first = RopeAt(0)) ReadPart(r, first->transform(), "posXr1", "posYr1", "rotationr1", "scaleXr1", "scaleYr1");
}

static engine::ComponentType<RopeMove> kRopeMove("RopeMove", [](auto& f) {
  f.template Base<ObjectInGame>();
  f("ropes", &RopeMove::ropes);
  f("hero", &RopeMove::hero);
  f("lastPosRopeOut", &RopeMove::lastPosRopeOut);
});
