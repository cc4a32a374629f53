/*
 * Sizes, colours and records walls, their shadows and groups of blocks, and builds walls along a
 * line of points. Colour is not part of the records: each load ends by picking it again for the
 * current location from the LocationLook bank. WayMove stores its children by index and recolours
 * those that are walls. WallCreation gathers points and stretches one new wall between each
 * neighbouring pair through Wall::UpdateSize.
 */
#include "game/objects/Wall.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "framework/Logs.h"
#include "game/objects/LocationLook.h"

namespace {

std::string F(float v) { return JsonNode::FormatFloat(v); }
// Suffix for WayMove's keys: the first child writes posX0, the second posX1.
std::string I(size_t i) { return std::to_string(i); }

}  // namespace

// ---------------------------------------------------------------- Wall

engine::SpriteRenderer* Wall::Sprite() const {
  // An assigned renderer wins; otherwise the one on the wall's own object is used, which may be
  // null.
  return renderer ? renderer.get() : GetComponent<engine::SpriteRenderer>();
}

// The box of the wall's own object, which every wall template carries.
engine::BoxCollider2D* Wall::Box() const { return GetComponent<engine::BoxCollider2D>(); }

void Wall::OnCollisionEnter2D(const engine::Collision2D& collision) {
  // A Weapon found this way plays its drop sound.
  if (ICollision* touch = Contact::Find<ICollision>(collision)) touch->OnCollision();
}

void Wall::ChangeColorLocation() {
  engine::SpriteRenderer* sprite = Sprite();
  LocationEnvironment* env = LocationLook::Bank();
  // Without a sprite or a bank the present colour stays.
  if (!sprite || !env) return;
  sprite->color = LocationLook::Pick(LocationLook::Name(), env->colorWallBank, env->colorWallMuseum, env->colorWallCastle);
}

// Works on the box field, which Reset can fill, whereas the record methods look the box up on the
// object through Box().
void Wall::UpdateScale() {
  engine::BoxCollider2D* b = box.get();
  engine::SpriteRenderer* sprite = Sprite();
  if (b && sprite) b->set_size(sprite->size);
}

// Lays the wall from one point to the other: centred on the midpoint, stretched along its local y
// axis and turned onto the line. The width, the sprite's x size, is kept.
void Wall::UpdateSize(engine::Vec2 from, engine::Vec2 to) {
  engine::Vec2 mid = (from + to) * 0.5f;
  transform().set_position({mid.x, mid.y, 0});
  if (engine::SpriteRenderer* sprite = Sprite()) {
    float sy = transform().localScale().y;
    float length = (to - from).magnitude();
    // The local scale multiplies the size again when drawn, so it is divided out: a length of 6 at
    // scale 2 needs a size of 3. A zero scale would divide by zero, so the plain length is used.
    sprite->size = {sprite->size.x, sy != 0 ? length / sy : length};
  }
  // atan2 measures from the x axis, but the wall is long in y, hence the added 90. From (0,0) to
  // (4,0) gives 0 + 90 = 90 degrees, which lays the upright sprite flat.
  float deg = std::atan2(to.y - from.y, to.x - from.x) * 180.0f / 3.14159265358979f + 90;
  transform().set_localEulerAngles({0, 0, deg});
  // Comes last so that the box copies the new sprite size.
  UpdateScale();
}

void Wall::Reset() {
  renderer = GetComponent<engine::SpriteRenderer>();
  box = GetComponent<engine::BoxCollider2D>();
  // Needs both fields, so it runs after they are filled.
  UpdateScale();
}

JsonNode Wall::SaveData() {
  JsonNode r = ObjectInGame::SaveData();
  // Box and sprite are recorded separately, since a wall's box may differ from its sprite in size
  // and be offset from it.
  engine::BoxCollider2D* b = Box();
  engine::Vec2 offset = b ? b->offset() : engine::Vec2{};
  engine::Vec2 size = b ? b->size() : engine::Vec2{};
  engine::Vec2 sprite = Sprite() ? Sprite()->size : engine::Vec2{};
  r.Set("offsetY", F(offset.y));
  r.Set("offsetX", F(offset.x));
  r.Set("colliderSizeX", F(size.x));
  r.Set("colliderSizeY", F(size.y));
  r.Set("spriteX", F(sprite.x));
  r.Set("spriteY", F(sprite.y));
  r.Set("isFloor", JsonNode::FormatBool(isFloor));
  return r;
}

void Wall::LoadData(const std::string& data) {
  ObjectInGame::LoadData(data);
  JsonNode r = ParseRecord(data);
  if (!r.IsObject()) return;
  if (engine::SpriteRenderer* sprite = Sprite()) sprite->size = {r["spriteX"].AsFloat(), r["spriteY"].AsFloat()};
  if (engine::BoxCollider2D* b = Box()) {
    // The box takes its recorded size and not the sprite's; calling UpdateScale here would discard
    // a box that was sized by hand.
    b->set_size({r["colliderSizeX"].AsFloat(), r["colliderSizeY"].AsFloat()});
    b->set_offset({r["offsetX"].AsFloat(), r["offsetY"].AsFloat()});
  }
  isFloor = r["isFloor"].AsBool();
  ChangeColorLocation();
}

// ---------------------------------------------------------------- WallShadow

void WallShadow::EnableCollision2D() { Logs::LogError("not implemented"); }
void WallShadow::DisableCollision2D() { Logs::LogError("not implemented"); }

void WallShadow::ChangeColorLocation() {
  engine::SpriteRenderer* sprite = Sprite();
  LocationEnvironment* env = LocationLook::Bank();
  if (!sprite || !env) return;
  std::string where = LocationLook::Name();
  // One flag chooses between the highlight and the shadow colours; the location then chooses
  // within that set.
  sprite->color = colorHighlight
                      ? LocationLook::Pick(where, env->colorHighlightBank, env->colorHighlightMuseum,
                                           env->colorHighlightCastle)
                      : LocationLook::Pick(where, env->colorShadowBank, env->colorShadowMuseum, env->colorShadowCastle);
}

JsonNode WallShadow::SaveData() {
  JsonNode r = ObjectInGame::SaveData();
  engine::Vec2 size = Sprite() ? Sprite()->size : engine::Vec2{};
  // These keys begin with a capital, unlike the sizeX that other objects write. LoadData reads the
  // same spelling, and existing records depend on it.
  r.Set("SizeX", F(size.x));
  r.Set("SizeY", F(size.y));
  return r;
}

void WallShadow::LoadData(const std::string& data) {
  ObjectInGame::LoadData(data);
  JsonNode r = ParseRecord(data);
  if (!r.IsObject()) return;
  if (engine::SpriteRenderer* sprite = Sprite()) sprite->size = {r["SizeX"].AsFloat(), r["SizeY"].AsFloat()};
  ChangeColorLocation();
}

// ---------------------------------------------------------------- WayMove

void WayMove::EnableCollision2D() { Logs::LogError("not implemented"); }
void WayMove::DisableCollision2D() { Logs::LogError("not implemented"); }

// Writes twelve numbered keys for each direct child, then the count. A child is known only by its
// position in the list, so reordering the template's children would give a block another block's
// values.
JsonNode WayMove::SaveData() {
  JsonNode r = ObjectInGame::SaveData();
  const auto& children = transform().children();
  for (size_t i = 0; i < children.size(); ++i) {
    engine::Transform& c = *children[i];
    engine::Vec3 pos = c.localPosition();
    engine::Vec3 euler = c.localEulerAngles();
    engine::Vec3 scale = c.localScale();
    auto* b = c.gameObject().GetComponent<engine::BoxCollider2D>();
    auto* sprite = c.gameObject().GetComponent<engine::SpriteRenderer>();
    // A child without a box or sprite still writes its keys, as default values, and LoadData
    // passes over the part that is absent.
    engine::Vec2 offset = b ? b->offset() : engine::Vec2{};
    engine::Vec2 size = b ? b->size() : engine::Vec2{};
    engine::Vec2 spr = sprite ? sprite->size : engine::Vec2{};
    r.Set("posX" + I(i), F(pos.x));
    r.Set("posY" + I(i), F(pos.y));
    r.Set("rotationZ" + I(i), F(euler.z));
    r.Set("rotationY" + I(i), F(euler.y));
    r.Set("scaleX" + I(i), F(scale.x));
    r.Set("scaleY" + I(i), F(scale.y));
    r.Set("offsetY" + I(i), F(offset.y));
    r.Set("offsetX" + I(i), F(offset.x));
    r.Set("colliderSizeX" + I(i), F(size.x));
    r.Set("colliderSizeY" + I(i), F(size.y));
    r.Set("spriteX" + I(i), F(spr.x));
    r.Set("spriteY" + I(i), F(spr.y));
  }
  r.Set("numberChild", JsonNode::FormatInt(static_cast<int>(children.size())));
  return r;
}

void WayMove::LoadData(const std::string& data) {
  ObjectInGame::LoadData(data);
  JsonNode r = ParseRecord(data);
  if (!r.IsObject()) return;
  const auto& children = transform().children();
  int asked = r["numberChild"].AsInt();
  // The clamp comes before the cast, because -1 turned into size_t would become a huge count.
  size_t n = static_cast<size_t>(std::max(asked, 0));
  // Blocks are never created here. A record asking for 5 with 3 in the template logs an error and
  // fills 3; one asking for 2 leaves the third as the template has it.
  if (n > children.size()) {
    Logs::LogError("WayMove '" + gameObject().name() + "' asks for " + std::to_string(asked) + " blocks; its template has " +
                   std::to_string(children.size()));
    n = children.size();
  }
  for (size_t i = 0; i < n; ++i) {
    engine::Transform& c = *children[i];
    // Position z, rotation x and scale z are not recorded, so they are set to 0, 0 and 1.
    c.set_localPosition({r["posX" + I(i)].AsFloat(), r["posY" + I(i)].AsFloat(), 0});
    c.set_localEulerAngles({0, r["rotationY" + I(i)].AsFloat(), r["rotationZ" + I(i)].AsFloat()});
    c.set_localScale({r["scaleX" + I(i)].AsFloat(), r["scaleY" + I(i)].AsFloat(), 1});
    if (auto* sprite = c.gameObject().GetComponent<engine::SpriteRenderer>())
      sprite->size = {r["spriteX" + I(i)].AsFloat(), r["spriteY" + I(i)].AsFloat()};
    if (auto* b = c.gameObject().GetComponent<engine::BoxCollider2D>()) {
      b->set_size({r["colliderSizeX" + I(i)].AsFloat(), r["colliderSizeY" + I(i)].AsFloat()});
      b->set_offset({r["offsetX" + I(i)].AsFloat(), r["offsetY" + I(i)].AsFloat()});
    }
    // Only children that carry a Wall are recoloured; the others keep their colour.
    if (Wall* w = c.gameObject().GetComponent<Wall>()) w->ChangeColorLocation();
  }
}

// ---------------------------------------------------------------- WallCreation

void WallCreation::UpdatePoint() {
  engine::Transform& t = transform();
  // The marker is the second child, at index 1. With fewer than two children pointChild becomes
  // null, and AddPoint then adds nothing.
  pointChild = t.childCount() > 1 ? t.GetChild(1) : nullptr;
}

void WallCreation::AddPoint() {
  // Each call appends the marker's current place, repeated or not. Calling twice without moving it
  // makes two equal points, and so a wall of length 0.
  if (engine::Transform* p = pointChild.get()) Vector2s.push_back(p->localPosition());
}

void WallCreation::ClearOldPoint() { Vector2s.clear(); }

void WallCreation::ClearAll() {
  engine::Transform* c = container.get();
  if (!c) return;
  // A copy of the list, since destroying a child at once changes the container's own list during
  // the loop.
  std::vector<engine::Transform*> children = c->children();
  for (engine::Transform* child : children) engine::DestroyImmediate(&child->gameObject());
}

void WallCreation::Creation() { BuildWall(); }

// Three points give two walls, and fewer than two give none; comparing i + 1 also avoids
// subtracting from an unsigned size of 0. Walls built earlier stay, so ClearAll has to come first
// for a rebuild. An empty template or a failed instantiation ends the build.
void WallCreation::BuildWall() {
  // One wall stretched along each pair of consecutive points.
  for (size_t i = 0; i + 1 < Vector2s.size(); ++i) {
    if (Wall.empty()) return;
    engine::SceneObject* built = Wall.Instantiate(container.get());
    if (!built) return;
    // The member named Wall, the template, hides the class inside these methods, so the class
    // needs the leading colons.
    if (::Wall* w = built->GetComponent<::Wall>()) w->UpdateSize(Vector2s[i], Vector2s[i + 1]);
  }
}

// ---------------------------------------------------------------- registration

static engine::ComponentType<Wall> kWall("Wall", [](auto& f) {
  f.template Base<ObjectInGame>();
  f("renderer", &Wall::renderer);
  f("box", &Wall::box);
  f("isFloor", &Wall::isFloor);
});
// Only the flag is bound; the sprite's size comes from the record.
static engine::ComponentType<WallShadow> kWallShadow("WallShadow", [](auto& f) {
  f.template Base<ObjectInGame>();
  f("colorHighlight", &WallShadow::colorHighlight);
});
static engine::ComponentType<WayMove> kWayMove("WayMove", [](auto& f) { f.template Base<ObjectInGame>(); });
// Binds its own fields without naming ObjectInGame as a base, unlike the registrations above.
static engine::ComponentType<WallCreation> kWallCreation("WallCreation", [](auto& f) {
  f("Wall", &WallCreation::Wall);
  f("Corner", &WallCreation::Corner);
  f("container", &WallCreation::container);
  f("pointChild", &WallCreation::pointChild);
  f("Vector2s", &WallCreation::Vector2s);
});
