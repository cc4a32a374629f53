/*
 * Turns a skeleton JSON document into immutable, shared data and caches it by name. Load
 * normalises the name, reads and parses the text, and hands the document to Parse, which resolves
 * names to indices in a fixed order: bones, parts, slots, skins, event defaults, animations. Each
 * stage looks up what earlier ones stored, so the order matters. Bad entries are mostly logged and
 * then skipped or given defaults, so one mistake does not lose the whole figure. The Find methods
 * return pointers into the data, or indices, which stay valid as long as the finished data lives.
 */
#include "engine/anim/SkeletonData.h"

#include <algorithm>
#include <map>
#include <set>

#include "engine/core/Log.h"
#include "engine/io/Resources.h"

namespace engine {
namespace {

// Reads with a log line for a value of the wrong kind; the default stays.
struct Reader {
  std::string where;

  void Warn(const std::string& what) const { Log::Warning("Skeleton " + where + ": " + what); }

  // A missing key gives the default silently, while a present value of another kind, null
  // included, is logged first. Str differs in that it treats null as missing.
  float Num(const json& j, const char* key, float def, const std::string& ctx) const {
    auto it = j.find(key);
    if (it == j.end()) return def;
    if (!it->is_number()) {
      Warn(ctx + ": '" + key + "' is not a number");
      return def;
    }
    return it->get<float>();
  }
  std::string Str(const json& j, const char* key, const std::string& def, const std::string& ctx) const {
    auto it = j.find(key);
    if (it == j.end() || it->is_null()) return def;
    if (!it->is_string()) {
      Warn(ctx + ": '" + key + "' is not a text");
      return def;
    }
    return it->get<std::string>();
  }
  // Takes a hex string or a list of at least three numbers; a list without a fourth gets alpha 1,
  // so [1, 0, 0] is opaque red. One non-number anywhere in the list rejects all of it.
  Color Col(const json& j, const char* key, Color def, const std::string& ctx) const {
    auto it = j.find(key);
    if (it == j.end()) return def;
    Color c = def;
    if (it->is_string() && Color::FromHex(it->get<std::string>(), c)) return c;
    if (it->is_array() && it->size() >= 3) {
      bool ok = true;
      for (auto& e : *it) ok = ok && e.is_number();
      if (ok) return {(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>(),
                      it->size() > 3 ? (*it)[3].get<float>() : 1.0f};
    }
    Warn(ctx + ": '" + key + "' is not a colour");
    return def;
  }
  // A key without a "curve" is linear. The two fixed names are tried before the ease names, and an
  // unknown name also ends up linear, after a warning.
  KeyCurve Curve(const json& j, const std::string& ctx) const {
    KeyCurve c;
    std::string name = Str(j, "curve", "linear", ctx);
    if (name == "linear" || name == "Linear") return c;
    if (name == "stepped" || name == "Stepped") {
      c.kind = KeyCurve::Stepped;
      return c;
    }
    if (ParseEase(name, c.ease)) {
      c.kind = KeyCurve::Eased;
      return c;
    }
    Warn(ctx + ": unknown curve '" + name + "', using linear");
    return c;
  }
  // The values already in p serve as the defaults, which is what makes partial skin records work:
  // if p comes in with width 40 and the record holds only a sprite, the width stays 40.
  void ReadPart(const json& j, PartData& p, const std::string& ctx) const {
    p.sprite = Str(j, "sprite", p.sprite, ctx);
    p.shape = Str(j, "shape", p.shape, ctx);
    if (p.shape != "box" && p.shape != "circle" && p.shape != "capsule") {
      Warn(ctx + ": unknown shape '" + p.shape + "', using box");
      p.shape = "box";
    }
    // Negative sizes become 0; mirroring is done with a negative scale instead.
    p.width = std::max(0.0f, Num(j, "width", p.width, ctx));
    p.height = std::max(0.0f, Num(j, "height", p.height, ctx));
    p.x = Num(j, "x", p.x, ctx);
    p.y = Num(j, "y", p.y, ctx);
    p.rotation = Num(j, "rotation", p.rotation, ctx);
    p.scaleX = Num(j, "scaleX", p.scaleX, ctx);
    p.scaleY = Num(j, "scaleY", p.scaleY, ctx);
    p.color = Col(j, "color", p.color, ctx);
  }
};

// `value` turns one key object into a V, so this loop serves numbers, vectors and colours alike. A
// missing list gives no keys, and an entry that is not an object is dropped without losing the
// others.
template <class V, class F>
std::vector<Keyframe<V>> ReadKeys(const Reader& r, const json& j, const char* key, const std::string& ctx, F value) {
  std::vector<Keyframe<V>> keys;
  auto it = j.find(key);
  if (it == j.end()) return keys;
  if (!it->is_array()) {
    r.Warn(ctx + ": '" + key + "' is not a list of keys");
    return keys;
  }
  for (const json& k : *it) {
    if (!k.is_object()) {
      r.Warn(ctx + ": a '" + key + "' key is not an object");
      continue;
    }
    Keyframe<V> out;
    out.time = std::max(0.0f, r.Num(k, "time", 0, ctx));
    out.value = value(k);
    out.curve = r.Curve(k, ctx);
    keys.push_back(out);
  }
  // Keys may be written in any order, but LastTime relies on sorted ones. The stable sort keeps
  // keys with equal times in file order.
  std::stable_sort(keys.begin(), keys.end(), [](const Keyframe<V>& a, const Keyframe<V>& b) { return a.time < b.time; });
  return keys;
}

// Needs keys sorted by time, since it reads only the last one; an empty list counts as 0.
template <class K>
float LastTime(const std::vector<K>& keys) {
  return keys.empty() ? 0.0f : keys.back().time;
}

}  // namespace

// Maps a linear fraction to a shaped one. Stepped gives 0 for every t, which as a blend weight
// holds the earlier key's value.
float KeyCurve::Apply(float t) const {
  switch (kind) {
    case Linear: return t;
    case Stepped: return 0;
    case Eased: return EvaluateEase(ease, t);
  }
  return t;
}

const Animation* SkeletonData::FindAnimation(const std::string& animationName) const {
  for (const Animation& a : animations)
    if (a.name == animationName) return &a;
  return nullptr;
}

const SkinData* SkeletonData::FindSkin(const std::string& skinName) const {
  for (const SkinData& s : skins)
    if (s.name == skinName) return &s;
  return nullptr;
}

// Returns the position in `bones`, or -1 when there is none. Parse also calls it on the half-built
// list, where it finds only the bones added so far.
int SkeletonData::FindBone(const std::string& boneName) const {
  for (size_t i = 0; i < bones.size(); ++i)
    if (bones[i].name == boneName) return static_cast<int>(i);
  return -1;
}

int SkeletonData::FindSlot(const std::string& slotName) const {
  for (size_t i = 0; i < slots.size(); ++i)
    if (slots[i].name == slotName) return static_cast<int>(i);
  return -1;
}

// The skin's own record wins, and the default parts fill in whatever the skin does not define.
// Null means that neither knows the part, and CurrentPose then leaves it out.
const PartData* SkeletonData::FindPart(const std::string& partName, const SkinData* skin) const {
  if (skin) {
    auto it = skin->parts.find(partName);
    if (it != skin->parts.end()) return &it->second;
  }
  auto it = parts.find(partName);
  return it == parts.end() ? nullptr : &it->second;
}

// Returns null only when the document itself is not an object. Other problems are handled entry by
// entry, so the result can hold fewer items than the document lists.
std::shared_ptr<const SkeletonData> SkeletonData::Parse(const json& doc, const std::string& where) {
  Reader r{where};
  if (!doc.is_object()) {
    Log::Error("Skeleton " + where + ": the document is not an object");
    return nullptr;
  }
  auto data = std::make_shared<SkeletonData>();
  data->name = r.Str(doc, "name", where, "skeleton");

  // Bones, parents first.
  if (auto it = doc.find("bones"); it != doc.end() && it->is_array()) {
    for (const json& b : *it) {
      if (!b.is_object()) {
        r.Warn("a bone is not an object");
        continue;
      }
      BoneData bone;
      bone.name = r.Str(b, "name", "", "bone");
      // Names are the lookup keys for slots and timelines, so they must be present and unique; the
      // first bone of a name is kept.
      if (bone.name.empty() || data->FindBone(bone.name) >= 0) {
        r.Warn("bone without a name, or named twice: '" + bone.name + "' left out");
        continue;
      }
      std::string ctx = "bone '" + bone.name + "'";
      std::string parent = r.Str(b, "parent", "", ctx);
      if (!parent.empty()) {
        // The bone itself is not in the list yet, so naming itself or a later bone gives -1 and
        // makes it a root. A parent's index is thus always lower than its child's, which rules out
        // cycles and lets UpdateWorldTransform work in one pass.
        bone.parent = data->FindBone(parent);
        if (bone.parent < 0) r.Warn(ctx + ": parent '" + parent + "' is not an earlier bone; it hangs from nothing");
      }
      bone.x = r.Num(b, "x", 0, ctx);
      bone.y = r.Num(b, "y", 0, ctx);
      bone.rotation = r.Num(b, "rotation", 0, ctx);
      bone.scaleX = r.Num(b, "scaleX", 1, ctx);
      bone.scaleY = r.Num(b, "scaleY", 1, ctx);
      data->bones.push_back(bone);
    }
  } else if (doc.contains("bones")) {
    r.Warn("'bones' is not a list");
  }
  // At least one bone must exist, because slots with an unknown bone fall back on index 0 below.
  if (data->bones.empty()) data->bones.push_back(BoneData{"root"});

  // Parts of the default skin.
  if (auto it = doc.find("parts"); it != doc.end() && it->is_object()) {
    for (auto p = it->begin(); p != it->end(); ++p) {
      if (!p->is_object()) {
        r.Warn("part '" + p.key() + "' is not an object");
        continue;
      }
      PartData part;
      part.name = p.key();
      r.ReadPart(*p, part, "part '" + part.name + "'");
      data->parts[part.name] = part;
    }
  }

  // Slots, in draw order.
  if (auto it = doc.find("slots"); it != doc.end() && it->is_array()) {
    // The position in this list is also the setup draw order: SetSlotsToSetupPose draws index 0
    // first, at the back.
    for (const json& s : *it) {
      if (!s.is_object()) {
        r.Warn("a slot is not an object");
        continue;
      }
      SlotData slot;
      slot.name = r.Str(s, "name", "", "slot");
      if (slot.name.empty() || data->FindSlot(slot.name) >= 0) {
        r.Warn("slot without a name, or named twice: '" + slot.name + "' left out");
        continue;
      }
      std::string ctx = "slot '" + slot.name + "'";
      std::string bone = r.Str(s, "bone", "", ctx);
      // A slot that names no bone takes the same path as one with a wrong name, since no stored
      // bone has an empty name.
      slot.bone = data->FindBone(bone);
      if (slot.bone < 0) {
        r.Warn(ctx + ": bone '" + bone + "' does not exist; it sits on the first bone");
        slot.bone = 0;
      }
      slot.part = r.Str(s, "part", "", ctx);
      slot.color = r.Col(s, "color", Color::white(), ctx);
      data->slots.push_back(slot);
    }
  }

  // Skins: partial part records over the default ones.
  if (auto it = doc.find("skins"); it != doc.end() && it->is_object()) {
    for (auto sk = it->begin(); sk != it->end(); ++sk) {
      if (!sk->is_object()) {
        r.Warn("skin '" + sk.key() + "' is not an object");
        continue;
      }
      SkinData skin;
      skin.name = sk.key();
      for (auto p = sk->begin(); p != sk->end(); ++p) {
        if (!p->is_object()) {
          r.Warn("skin '" + skin.name + "': part '" + p.key() + "' is not an object");
          continue;
        }
        PartData part;
        // Starting from a copy of the default part gives the skin a complete record, so FindPart
        // can return it without merging. This is why parts are read before skins.
        if (auto base = data->parts.find(p.key()); base != data->parts.end()) part = base->second;
        part.name = p.key();
        r.ReadPart(*p, part, "skin '" + skin.name + "' part '" + part.name + "'");
        skin.parts[part.name] = part;
      }
      // The "default" skin is merged into the plain parts and never listed, which matches SetSkin,
      // where that name means no skin pointer.
      if (skin.name == "default") {
        for (auto& [n, p] : skin.parts) data->parts[n] = p;
      } else {
        data->skins.push_back(std::move(skin));
      }
    }
  }
  // Only a warning: the slot is kept. A part found in just one skin passes, though it shows
  // nothing while another skin without it is set.
  for (const SlotData& s : data->slots) {
    if (s.part.empty() || data->parts.count(s.part)) continue;
    bool inSkin = false;
    for (const SkinData& sk : data->skins) inSkin = inSkin || sk.parts.count(s.part);
    if (!inSkin) r.Warn("slot '" + s.name + "': part '" + s.part + "' is defined nowhere");
  }

  // Event defaults by name.
  std::map<std::string, EventFrame> eventDefaults;
  // These records supply the values an animation's event key leaves out, so they must be read
  // before the animations.
  if (auto it = doc.find("events"); it != doc.end() && it->is_object()) {
    for (auto e = it->begin(); e != it->end(); ++e) {
      EventFrame ev;
      ev.name = e.key();
      if (e->is_object()) {
        // The number is read as a float and then cut towards zero, so 2.7 becomes 2.
        ev.intValue = static_cast<int>(r.Num(*e, "int", 0, "event '" + ev.name + "'"));
        ev.floatValue = r.Num(*e, "float", 0, "event '" + ev.name + "'");
        ev.stringValue = r.Str(*e, "string", "", "event '" + ev.name + "'");
      }
      eventDefaults[ev.name] = ev;
    }
  }

  // Animations.
  if (auto it = doc.find("animations"); it != doc.end() && it->is_object()) {
    for (auto a = it->begin(); a != it->end(); ++a) {
      if (!a->is_object()) {
        r.Warn("animation '" + a.key() + "' is not an object");
        continue;
      }
      Animation anim;
      anim.name = a.key();
      const std::string actx = "animation '" + anim.name + "'";
      // Grows to the latest time among all kept keys of this animation and becomes its length when
      // no "duration" is given.
      float lastKey = 0;

      if (auto bt = a->find("bones"); bt != a->end() && bt->is_object()) {
        for (auto b = bt->begin(); b != bt->end(); ++b) {
          std::string ctx = actx + " bone '" + b.key() + "'";
          int bone = data->FindBone(b.key());
          if (bone < 0 || !b->is_object()) {
            r.Warn(ctx + ": no such bone, or not an object; left out");
            continue;
          }
          BoneTimeline tl;
          tl.bone = bone;
          tl.rotate = ReadKeys<float>(r, *b, "rotate", ctx, [&](const json& k) { return r.Num(k, "value", 0, ctx); });
          // Builds a reader whose default fits the channel: 0 for an offset, 1 for a scale, so
          // {"x": 2} in a scale key gives (2, 1). `def` is captured by value because it ends with
          // the call to vec, before the reader runs.
          auto vec = [&](float def) {
            return [&r, &ctx, def](const json& k) { return Vec2{r.Num(k, "x", def, ctx), r.Num(k, "y", def, ctx)}; };
          };
          tl.translate = ReadKeys<Vec2>(r, *b, "translate", ctx, vec(0));
          tl.scale = ReadKeys<Vec2>(r, *b, "scale", ctx, vec(1));
          lastKey = std::max({lastKey, LastTime(tl.rotate), LastTime(tl.translate), LastTime(tl.scale)});
          anim.bones.push_back(std::move(tl));
        }
      }

      if (auto st = a->find("slots"); st != a->end() && st->is_object()) {
        for (auto s = st->begin(); s != st->end(); ++s) {
          std::string ctx = actx + " slot '" + s.key() + "'";
          int slot = data->FindSlot(s.key());
          if (slot < 0 || !s->is_object()) {
            r.Warn(ctx + ": no such slot, or not an object; left out");
            continue;
          }
          SlotTimeline tl;
          tl.slot = slot;
          tl.color = ReadKeys<Color>(r, *s, "color", ctx,
                                     [&](const json& k) { return r.Col(k, "color", Color::white(), ctx); });
          if (auto pk = s->find("part"); pk != s->end() && pk->is_array()) {
            for (const json& k : *pk) {
              if (!k.is_object()) continue;
              // A part key without a name stores an empty one, which stands for an empty slot and
              // so hides it from that time on.
              tl.part.push_back({std::max(0.0f, r.Num(k, "time", 0, ctx)), r.Str(k, "name", "", ctx)});
            }
            std::stable_sort(tl.part.begin(), tl.part.end(),
                             [](const PartFrame& x, const PartFrame& y) { return x.time < y.time; });
          }
          lastKey = std::max({lastKey, LastTime(tl.color), LastTime(tl.part)});
          anim.slots.push_back(std::move(tl));
        }
      }

      if (auto et = a->find("events"); et != a->end() && et->is_array()) {
        for (const json& e : *et) {
          if (!e.is_object()) continue;
          std::string evName = r.Str(e, "name", "", actx + " event");
          if (evName.empty()) {
            r.Warn(actx + ": an event without a name left out");
            continue;
          }
          // Starts from the event's defaults, if there are any, and replaces only the fields
          // present in the key. With a default int of 5, a key holding just a name and a time
          // still carries 5.
          EventFrame ev = eventDefaults.count(evName) ? eventDefaults[evName] : EventFrame{};
          ev.name = evName;
          ev.time = std::max(0.0f, r.Num(e, "time", 0, actx));
          if (e.contains("int")) ev.intValue = static_cast<int>(r.Num(e, "int", 0, actx));
          if (e.contains("float")) ev.floatValue = r.Num(e, "float", 0, actx);
          if (e.contains("string")) ev.stringValue = r.Str(e, "string", "", actx);
          lastKey = std::max(lastKey, ev.time);
          anim.events.push_back(ev);
        }
        std::stable_sort(anim.events.begin(), anim.events.end(),
                         [](const EventFrame& x, const EventFrame& y) { return x.time < y.time; });
      }

      if (auto dt = a->find("drawOrder"); dt != a->end() && dt->is_array()) {
        for (const json& k : *dt) {
          if (!k.is_object()) continue;
          DrawOrderFrame key;
          key.time = std::max(0.0f, r.Num(k, "time", 0, actx));
          bool ok = true;
          // The result is a full permutation of the slots: with slots 0, 1 and 2, an order naming
          // only slot 2 becomes 2, 0, 1. An entry that is not a string counts as unknown, and one
          // bad entry drops the whole key.
          if (auto o = k.find("order"); o != k.end() && o->is_array()) {
            std::set<int> seen;
            for (const json& n : *o) {
              int slot = n.is_string() ? data->FindSlot(n.get<std::string>()) : -1;
              if (slot < 0 || !seen.insert(slot).second) ok = false;
              key.order.push_back(slot);
            }
            // Slots the key leaves out keep their setup order, in front.
            for (int i = 0; i < static_cast<int>(data->slots.size()); ++i)
              if (!seen.count(i)) key.order.push_back(i);
          }
          if (!ok) {
            r.Warn(actx + ": a draw order names an unknown slot or one twice; left out");
            continue;
          }
          // Done after the check so that a dropped key cannot lengthen the animation.
          lastKey = std::max(lastKey, key.time);
          anim.drawOrder.push_back(std::move(key));
        }
        std::stable_sort(anim.drawOrder.begin(), anim.drawOrder.end(),
                         [](const DrawOrderFrame& x, const DrawOrderFrame& y) { return x.time < y.time; });
      }

      // An explicit duration may be shorter than the last key: with keys up to 1.2 and a duration
      // of 1.0 the animation lasts 1.0, and an event at 1.2 moves to 1.0. Moving late events to
      // one common end keeps the list sorted.
      anim.duration = a->contains("duration") ? std::max(0.0f, r.Num(*a, "duration", lastKey, actx)) : lastKey;
      for (EventFrame& ev : anim.events)
        if (ev.time > anim.duration) {
          r.Warn(actx + ": event '" + ev.name + "' lies past the end; moved to the end");
          ev.time = anim.duration;
        }
      if (data->FindAnimation(anim.name)) {
        r.Warn(actx + " is defined twice; the first is kept");
        continue;
      }
      data->animations.push_back(std::move(anim));
    }
  }
  return data;
}

namespace {
// A local static is built on first use, so it is ready even for a call made during static
// initialisation.
std::map<std::string, std::shared_ptr<const SkeletonData>>& Cache() {
  static std::map<std::string, std::shared_ptr<const SkeletonData>> cache;
  return cache;
}
}  // namespace

// Accepts several spellings of one asset: "hero", "hero.json" and "skeletons/hero.json" all become
// "hero" and share one cache entry. The 10 and 5 are the lengths of the prefix and the extension.
std::shared_ptr<const SkeletonData> SkeletonData::Load(const std::string& requested) {
  std::string name = requested;
  if (name.rfind("skeletons/", 0) == 0) name = name.substr(10);
  if (name.size() > 5 && name.compare(name.size() - 5, 5, ".json") == 0) name.resize(name.size() - 5);
  if (name.empty()) {
    Log::Warning("Skeleton data without a name");
    return nullptr;
  }
  // The asset root is part of the key, so the same name under another root is loaded separately.
  std::string key = Resources::assetRoot() + "|" + name;
  if (auto it = Cache().find(key); it != Cache().end()) return it->second;
  std::string path = "skeletons/" + name + ".json";
  auto text = Resources::ReadAssetFile(path);
  if (!text) {
    Log::Error("Skeleton data not found: " + path);
    return nullptr;
  }
  // The last argument turns exceptions off; broken text comes back as a discarded value instead.
  json doc = json::parse(*text, nullptr, false);
  if (doc.is_discarded()) {
    Log::Error("Skeleton data is not valid JSON: " + path);
    return nullptr;
  }
  auto data = Parse(doc, "'" + name + "'");
  // Only successes are stored, so a missing or broken file is read again on the next call.
  if (data) Cache()[key] = data;
  return data;
}

// Drops only the cache's own references: skeletons already holding data keep it, and the next Load
// reads the file anew.
void SkeletonData::ClearCache() { Cache().clear(); }

std::shared_ptr<const SkeletonData> SkeletonDataAsset::GetSkeletonData() const {
  // An unset asset gives null quietly, without the warning Load would log for an empty name.
  if (name.empty()) return nullptr;
  return SkeletonData::Load(name);
}

}  // namespace engine
