/*
 * Carries out level-progress gifts, reads and writes their actions as JSON, and builds the working
 * track. A gift's kind travels as its "type" string: Write takes it from TypeName() and Read picks
 * the class by it, so the two must agree. Reload fills the track and UpdateData then thins it by
 * comparing GetID() with the saved skip ids, so Reload comes first. Popups are reached through
 * StateHooks, and an unset hook shows nothing.
 */
#include "game/state/GiftFinishLevel.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "framework/Format.h"
#include "framework/Logs.h"
#include "game/state/SaverData.h"
#include "game/state/StateHooks.h"
#include "game/state/Tracking.h"

std::string GiftConstant::HeroID(int id, int skin) { return Zeph::Format("{0}{1}{2}", Hero, id, skin); }
std::string GiftConstant::PetID(int id, int skin) { return Zeph::Format("{0}{1}{2}", Pet, id, skin); }

namespace {

// If no hook is set, `action` is dropped along with the announcement.
void Announce(const StateHooks::SkinTuple& tuple, std::function<void()> action) {
  auto& hook = StateHooks::Get().ShowAnnounceGift;
  if (hook) hook(tuple, std::move(action));
}

}  // namespace

// ---------------------------------------------------------------- actions

void GiftActionHero::MakeAction(bool ignorePopup, bool isGachagift) {
  if (ignorePopup) return;
  // The popups grant the skin (through SaverData::BuyHeroSkin) when the player takes it.
  if (!isGachagift) {
    Announce({indexHero, indexSkin, true}, nullptr);
    return;
  }
  Logs::LogFormat("Gacha gift hero {0} skin {1}", indexHero, indexSkin);
  if (auto& hook = StateHooks::Get().ShowGachaSkinGift) hook(StateHooks::SkinTuple{indexHero, indexSkin, true}, nullptr);
}

bool GiftActionHero::IsGot() { return SaverData::SkinHeroOwned(indexHero, indexSkin); }

// Unlike MakeAction, this grants the skin itself, and before the announcement, so the grant does
// not depend on a popup being shown.
void GiftActionHero::GetReward(std::function<void()> action) {
  SaverData::BuyHeroSkin(indexHero, indexSkin);
  Announce({indexHero, indexSkin, true}, std::move(action));
}

void GiftActionPet::MakeAction(bool ignorePopup, bool isGachagift) {
  if (ignorePopup || isGachagift) return;
  // The third field is false for a pet where the hero actions pass true. A gacha gift has already
  // returned, so it is neither announced nor tracked here.
  Announce({indexPet, indexSkin, false}, nullptr);
  Tracking::Instance()->UnlockContent(SaverData::LevelUnlocked(), Zeph::Format("{0}_{1}", ContentUnlockName::Pet, indexPet));
}

bool GiftActionPet::IsGot() { return SaverData::SkinPetOwned(indexPet, indexSkin); }

// Both flags are ignored, so the hook and the tracking run even when popups are to be skipped.
void GiftActionUnlimitedHeart::MakeAction(bool, bool) {
  if (auto& hook = StateHooks::Get().ShowImmune) hook();
  Tracking::Instance()->UnlockContent(SaverData::LevelUnlocked(), ContentUnlockName::ImmuneHeart);
}

// A JSON null is a valid "no action"; Reload later leaves such a gift off the track. Input without
// a string "type" fails and leaves `v` as it was, while an unknown type fails and clears it.
bool engine::FieldCodec<std::shared_ptr<ActionGiftLevel>>::Read(const engine::json& j,
                                                                std::shared_ptr<ActionGiftLevel>& v,
                                                                engine::ReadContext& ctx) {
  if (j.is_null()) {
    v.reset();
    return true;
  }
  if (!j.is_object() || !j.contains("type") || !j["type"].is_string()) return false;
  std::string type = j["type"].get<std::string>();
  // A missing number reads as 0 silently, a non-integer as 0 with a warning. For example, {"type":
  // "GiftActionHero", "indexSkin": 2} gives hero 0, skin 2.
  auto number = [&](const char* key) -> int {
    auto it = j.find(key);
    if (it == j.end()) return 0;
    if (!it->is_number_integer()) {
      ctx.Warn(type + "." + key + " is not an integer: " + it->dump());
      return 0;
    }
    return it->get<int>();
  };
  if (type == "GiftActionHero") {
    auto a = std::make_shared<GiftActionHero>();
    a->indexHero = number("indexHero");
    a->indexSkin = number("indexSkin");
    v = a;
  } else if (type == "GiftActionPet") {
    auto a = std::make_shared<GiftActionPet>();
    a->indexPet = number("indexPet");
    a->indexSkin = number("indexSkin");
    v = a;
  } else if (type == "GiftActionUnlimitedHeart") {
    v = std::make_shared<GiftActionUnlimitedHeart>();
  } else {
    ctx.Warn("unknown gift action '" + type + "'");
    v.reset();
    return false;
  }
  return true;
}

// The reverse of Read: a null pointer becomes JSON null, and an action without numbers is written
// as its type alone. A new kind with fields needs a branch both here and in Read.
engine::json engine::FieldCodec<std::shared_ptr<ActionGiftLevel>>::Write(const std::shared_ptr<ActionGiftLevel>& v,
                                                                        const engine::WriteContext&) {
  if (!v) return nullptr;
  engine::json o = engine::json::object();
  o["type"] = v->TypeName();
  if (auto* hero = dynamic_cast<const GiftActionHero*>(v.get())) {
    o["indexHero"] = hero->indexHero;
    o["indexSkin"] = hero->indexSkin;
  } else if (auto* pet = dynamic_cast<const GiftActionPet*>(v.get())) {
    o["indexPet"] = pet->indexPet;
    o["indexSkin"] = pet->indexSkin;
  }
  return o;
}

// ---------------------------------------------------------------- the gift list

void GiftFollowLevel::Reflect(engine::Fields<GiftFollowLevel>& f) {
  f("announce", &GiftFollowLevel::announce);
  f("sprBorder", &GiftFollowLevel::sprBorder);
  f("action", &GiftFollowLevel::action);
}

void GiftFinishLevel::Reload() {
  listDataUse.clear();
  listDataUse.reserve(data.size());
  for (const GiftFollowLevel& g : data) {
    // UpdateData calls GetID() through `action` without a check, so a gift lacking one must not
    // get onto the track.
    if (!g.action) {
      engine::Log::Error("GiftFinishLevel: a gift without an action is left off the track");
      continue;
    }
    // The copy has its own texts but shares the action object with `data`, so a change made to an
    // action through the track also reaches the designers' list.
    listDataUse.push_back(std::make_shared<GiftFollowLevel>(g));
  }
}

void GiftFinishLevel::UpdateData() {
  // Every gift with a matching id goes, duplicates included. `data` is not touched, so the next
  // Reload brings them back until this runs again.
  for (const std::string& id : SaverData::GiftSkipID()) {
    std::erase_if(listDataUse,
                  [&](const std::shared_ptr<GiftFollowLevel>& g) { return g->action->GetID() == id; });
  }
}

void GiftFinishLevel::RemoveNullAction() {
  std::erase_if(data, [](const GiftFollowLevel& g) { return !g.action; });
}

void GiftFinishLevel::InsertNew() {
  // An index outside the list is pulled to its nearest end: with 3 gifts, 7 becomes 3 and appends,
  // and -1 becomes 0 and inserts at the front.
  size_t at = static_cast<size_t>(std::clamp(indexAdd, 0, static_cast<int>(data.size())));
  data.insert(data.begin() + static_cast<long>(at), GiftFollowLevel{});
}

static engine::DataType<GiftFinishLevel> kGiftFinishLevel("GiftFinishLevel", [](auto& f) {
  f("indexAdd", &GiftFinishLevel::indexAdd);
  f("data", &GiftFinishLevel::data);
  f("percentGet", &GiftFinishLevel::percentGet);
  f("percentGetLoop", &GiftFinishLevel::percentGetLoop);
});
