/*
 * Turns the three records into JSON text and back, and holds the ownership rules for skins, pets
 * and house items. ToJson and FromJson go to RecordText, which calls the record's static Visit
 * with a lambda; Visit hands over each key with its field, and the overloads of Write or Read
 * choose the form by field type, recursing into lists and nested records. One Visit therefore sets
 * the format for both directions. The ownership methods change only the lists in memory; nothing
 * here stores the text.
 */
#include "game/state/StoredRecords.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <type_traits>

#include "engine/core/JsonGuard.h"
#include "engine/core/Registry.h"
#include "engine/io/Text.h"
#include "framework/Logs.h"

using engine::json;

// Reads and writes the records strictly: a key of the wrong type (or a null) makes the
// whole text invalid, so a damaged save is never half read.
struct RecordText {
  // ---- writing

  static json Write(int32_t v) { return v; }
  static json Write(int64_t v) { return v; }
  static json Write(bool v) { return v; }
  static json Write(const std::string& v) { return v; }
  static json Write(float v) {
    // Whole values as integers ("pg":0), others in their shortest form; a value that
    // JSON cannot hold would be written as null and lose the record, so it is stored as 0.
    if (!std::isfinite(v)) return 0;
    // The 1e15 bound keeps the cast inside int64_t: 3.0f is stored as 3, while 1e20f goes on to
    // the next line.
    if (v == std::trunc(v) && std::fabs(v) < 1e15f) return static_cast<int64_t>(v);
    // Going through text avoids the digits a float shows when widened to double: 0.1f is stored as
    // 0.1, not 0.10000000149011612.
    return engine::text::ParseDouble(engine::text::FormatFloat(v)).value_or(0.0);
  }
  template <class T>
  static json Write(const std::vector<T>& list) {
    json a = json::array();
    for (const T& e : list) a.push_back(Write(e));
    return a;
  }
  // Without the constraint a type such as short would match this template exactly and fail for
  // having no Visit; with it, short promotes to the int32_t overload.
  template <class R>
    requires(!std::is_arithmetic_v<R>)
  static json Write(const R& record) {
    json o = json::object();
    auto put = [&o](const char* key, const auto& field) { o[key] = Write(field); };
    R::Visit(record, put);
    return o;
  }

  // ---- reading

  template <class I>
  static bool ReadInteger(const json& j, I& v) {
    constexpr auto lo = std::numeric_limits<I>::min();
    constexpr auto hi = std::numeric_limits<I>::max();
    // Tested first because is_number_integer is also true for unsigned values. 3000000000 read
    // into an int32_t is above 2147483647 and is refused.
    if (j.is_number_unsigned()) {
      auto u = j.get<uint64_t>();
      if (u > static_cast<uint64_t>(hi)) return false;
      v = static_cast<I>(u);
      return true;
    }
    if (j.is_number_integer()) {
      auto s = j.get<int64_t>();
      if (s < static_cast<int64_t>(lo) || s > static_cast<int64_t>(hi)) return false;
      v = static_cast<I>(s);
      return true;
    }
    if (j.is_number_float()) {
      // A whole number written with a decimal part still reads; a fraction does not.
      double d = j.get<double>();
      if (!std::isfinite(d) || d != std::trunc(d)) return false;
      // For int64_t, hi has no exact double and rounds up to 2^63, so the upper bound is taken
      // from -lo, which is exact; 2^63 itself is refused.
      if (d < static_cast<double>(lo) || d >= -static_cast<double>(lo)) return false;
      v = static_cast<I>(d);
      return true;
    }
    return false;
  }
  static bool Read(const json& j, int32_t& v) { return ReadInteger(j, v); }
  static bool Read(const json& j, int64_t& v) { return ReadInteger(j, v); }
  // Integers are accepted too, since Write stores whole floats that way. 1e300 becomes infinite as
  // a float and is refused.
  static bool Read(const json& j, float& v) {
    if (!j.is_number()) return false;
    float f = j.get<float>();
    if (!std::isfinite(f)) return false;
    v = f;
    return true;
  }
  static bool Read(const json& j, bool& v) {
    if (!j.is_boolean()) return false;
    v = j.get<bool>();
    return true;
  }
  static bool Read(const json& j, std::string& v) {
    if (!j.is_string()) return false;
    v = j.get<std::string>();
    return true;
  }
  // Builds the list aside, so a bad element leaves `list` as it was. On success the stored array
  // replaces the constructor's contents: a hero list stored as [] reads as no heroes, not as hero
  // 0.
  template <class T>
  static bool Read(const json& j, std::vector<T>& list) {
    if (!j.is_array()) return false;
    std::vector<T> out;
    out.reserve(j.size());
    for (const json& e : j) {
      T value{};
      if (!Read(e, value)) return false;
      out.push_back(std::move(value));
    }
    list = std::move(out);
    return true;
  }
  // Unknown keys are ignored. After the first bad key the lambda returns at once for the rest, but
  // earlier fields are already set, so the record must be dropped when this gives false, as
  // FromText does.
  template <class R>
    requires(!std::is_arithmetic_v<R>)
  static bool Read(const json& j, R& record, std::string* why = nullptr) {
    if (!j.is_object()) {
      if (why) *why = "not a JSON object";
      return false;
    }
    bool ok = true;
    auto take = [&](const char* key, auto& field) {
      if (!ok) return;
      auto it = j.find(key);
      if (it == j.end()) return;  // keeps the constructor value
      if (!Read(*it, field)) {
        ok = false;
        // Nested reads are given no `why`, so the message names the outermost key: a bad cs inside
        // a hero entry is reported as key 'hr'.
        if (why) *why = std::string("key '") + key + "' holds " + engine::ClipForLog(it->dump(-1, ' ', false, json::error_handler_t::replace));
      }
    };
    R::Visit(record, take);
    return ok;
  }

  template <class R>
  static std::string ToText(const R& record) {
    // With the replace handler, bytes that are not valid UTF-8 become a replacement character; the
    // default handler would throw.
    return Write(record).dump(-1, ' ', false, json::error_handler_t::replace);
  }
  template <class R>
  static std::optional<R> FromText(const std::string& text, std::string* why) {
    // Depth is checked on the raw text, before parse builds a tree from it.
    if (engine::JsonTooDeep(text)) {
      if (why) *why = engine::JsonTooDeepMessage();
      return std::nullopt;
    }
    // The false turns exceptions off, so bad text comes back as a discarded value.
    json j = json::parse(text, nullptr, false);
    if (j.is_discarded()) {
      if (why) *why = "not valid JSON";
      return std::nullopt;
    }
    // Starts from the constructor values, not from those of NewPlayer: the text {} reads as a
    // player with heart 0, not 5.
    R record;
    if (!Read(j, record, why)) return std::nullopt;
    return record;
  }
};

// ---------------------------------------------------------------- owned items

namespace detail {

bool OwnedSkins::SkinOwned(int idSkin) const { return std::find(lss.begin(), lss.end(), idSkin) != lss.end(); }

bool OwnedSkins::BuySkin(int idSkin) {
  if (SkinOwned(idSkin)) return false;
  lss.push_back(idSkin);
  return true;
}

bool OwnedSkins::SetCurrentSkin(int idSkin) {
  if (!SkinOwned(idSkin)) return false;
  cs = idSkin;
  return true;
}

}  // namespace detail

namespace {
constexpr const char* kHeroNotOwned = "Hero Not Owned";
constexpr const char* kPetNotOwned = "Pet Not Owned";

// Gives the first entry with this id, or null. The null is cast because both returns must deduce
// the same pointer type, const when the list is const. front() stands inside decltype and is not
// called, so an empty list is fine.
template <class List>
auto* FindById(List& list, int id) {
  for (auto& e : list)
    if (e.ID() == id) return &e;
  return static_cast<std::remove_reference_t<decltype(list.front())>*>(nullptr);
}
}  // namespace

HeroSoftDataInfo* HeroesSoftData::GetHero(int idHero) { return FindById(hr, idHero); }
const HeroSoftDataInfo* HeroesSoftData::GetHero(int idHero) const { return FindById(hr, idHero); }

int HeroesSoftData::GetCurrentSkinHero(int idHero) const {
  if (const auto* h = GetHero(idHero)) return h->CurrentSkin();
  Logs::LogError(kHeroNotOwned);
  return -1;
}

bool HeroesSoftData::SkinOwned(int idHero, int idSkin) const {
  if (const auto* h = GetHero(idHero)) return h->SkinOwned(idSkin);
  Logs::LogError(kHeroNotOwned);
  return false;
}

// Does not add a missing hero, whereas the pet list's BuySkin adds a missing pet.
bool HeroesSoftData::BuySkin(int idHero, int idSkin) {
  if (auto* h = GetHero(idHero)) return h->BuySkin(idSkin);
  Logs::LogError(kHeroNotOwned);
  return false;
}

// Changes only the skin that hero wears; ch, the selected hero, stays as it is.
bool HeroesSoftData::SetCurrentSkin(int idHero, int idSkin) {
  if (auto* h = GetHero(idHero)) return h->SetCurrentSkin(idSkin);
  Logs::LogError(kHeroNotOwned);
  return false;
}

PetSoftData* ListPetSoftData::GetPet(int idPet) { return FindById(hr, idPet); }
const PetSoftData* ListPetSoftData::GetPet(int idPet) const { return FindById(hr, idPet); }

// Logs nothing for a missing pet, unlike the hero version; a new record has cp -1, so asking with
// no pet selected is an ordinary case.
int ListPetSoftData::GetCurrentSkinPet(int idPet) const {
  const auto* p = GetPet(idPet);
  return p ? p->CurrentSkin() : -1;
}

bool ListPetSoftData::SkinOwned(int idPet, int idSkin) const {
  const auto* p = GetPet(idPet);
  return p && p->SkinOwned(idSkin);
}

// BuySkin(7, 3) without pet 7 adds an entry wearing 0 and owning {0}, then makes that {0, 3} and
// returns true; skin 0 is still worn and cp has not moved.
bool ListPetSoftData::BuySkin(int idPet, int idSkin) {
  PetSoftData* p = GetPet(idPet);
  if (!p) {
    hr.emplace_back(idPet, 0);
    p = &hr.back();
  }
  return p->BuySkin(idSkin);
}

// A missing pet changes nothing. For an owned pet, false means the worn skin is unchanged, but cp
// already points to this pet.
bool ListPetSoftData::SetCurrentSkin(int idPet, int idSkin) {
  PetSoftData* p = GetPet(idPet);
  if (!p) {
    Logs::LogError(kPetNotOwned);
    return false;
  }
  cp = idPet;
  return p->SetCurrentSkin(idSkin);
}

bool MyHouseSoftData::ItemOwned(int idItem) const { return std::find(dcs.begin(), dcs.end(), idItem) != dcs.end(); }

bool MyHouseSoftData::BuyItem(int idItem) {
  if (ItemOwned(idItem)) return false;
  dcs.push_back(idItem);
  return true;
}

bool DecorHouseSoftData::DecorOwned(int idItem) const {
  return std::find(dchs.begin(), dchs.end(), idItem) != dchs.end();
}

bool DecorHouseSoftData::BuyDecor(int idItem) {
  if (DecorOwned(idItem)) return false;
  dchs.push_back(idItem);
  return true;
}

// ---------------------------------------------------------------- records

PlayerData PlayerData::NewPlayer() {
  // heart, iq and updateHeartTime differ from the constructor's zeros; the other lines restate
  // them.
  PlayerData p;
  p.level = 0;
  p.levelUnlocked = 0;
  p.coin = 0;
  p.heart = 5;
  p.iq = 50;
  p.updateHeartTime = -1;
  return p;
}

std::string PlayerData::ToJson() const { return RecordText::ToText(*this); }
std::optional<PlayerData> PlayerData::FromJson(const std::string& text, std::string* why) {
  return RecordText::FromText<PlayerData>(text, why);
}

// Turns every switch on, where the constructor leaves them off.
SettingData SettingData::NewSettings() {
  SettingData s;
  s.sound = true;
  s.music = true;
  s.vibrate = true;
  return s;
}

std::string SettingData::ToJson() const { return RecordText::ToText(*this); }
std::optional<SettingData> SettingData::FromJson(const std::string& text, std::string* why) {
  return RecordText::FromText<SettingData>(text, why);
}

// Only lts differs from the constructor, which gives it 0; the other lines restate the constructor
// values.
OtherConfigIngame OtherConfigIngame::NewConfig() {
  OtherConfigIngame c;
  c.lts = -1;
  c.ntp = 0;
  c.lgs = 14;
  c.thp = -1;
  return c;
}

std::string OtherConfigIngame::ToJson() const { return RecordText::ToText(*this); }
std::optional<OtherConfigIngame> OtherConfigIngame::FromJson(const std::string& text, std::string* why) {
  return RecordText::FromText<OtherConfigIngame>(text, why);
}
