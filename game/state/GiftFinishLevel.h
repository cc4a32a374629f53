// Level-progress gifts: the designers' gift list, the gift actions and their ids, and
// the working track the game takes gifts from (the list less every gift already had).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Registry.h"

class GiftConstant {
 public:
  static constexpr const char* Pet = "p";
  static constexpr const char* Hero = "h";
  static constexpr const char* UnlimitedHeart = "ulh";
  // The prefix, the id and the skin with nothing between ("h03"); stored records hold these.
  static std::string HeroID(int id, int skin);
  static std::string PetID(int id, int skin);
};

// What a gift does.
class ActionGiftLevel {
 public:
  virtual ~ActionGiftLevel() = default;
  virtual void MakeAction(bool ignorePopup, bool isGachagift) = 0;
  virtual bool IsGot() = 0;
  virtual bool CompareAction(int index, int skin) = 0;
  virtual std::string GetID() = 0;
  // The kind's name as the data asset writes it ("GiftActionHero", ...).
  virtual const char* TypeName() const = 0;
};

class GiftActionHero : public ActionGiftLevel {
 public:
  int indexHero = 0;
  int indexSkin = 0;
  int IndexHero() const { return indexHero; }
  int IndexSkin() const { return indexSkin; }

  void MakeAction(bool ignorePopup, bool isGachagift) override;
  bool IsGot() override;
  bool CompareAction(int index, int skin) override { return index == indexHero && skin == indexSkin; }
  std::string GetID() override { return GiftConstant::HeroID(indexHero, indexSkin); }
  const char* TypeName() const override { return "GiftActionHero"; }
  // Grants the skin and announces it; `action` runs when the announcement is done.
  void GetReward(std::function<void()> action);
};

class GiftActionPet : public ActionGiftLevel {
 public:
  int indexPet = 0;
  int indexSkin = 0;

  void MakeAction(bool ignorePopup, bool isGachagift) override;
  bool IsGot() override;
  bool CompareAction(int index, int skin) override { return index == indexPet && skin == indexSkin; }
  std::string GetID() override { return GiftConstant::PetID(indexPet, indexSkin); }
  const char* TypeName() const override { return "GiftActionPet"; }
};

class GiftActionUnlimitedHeart : public ActionGiftLevel {
 public:
  void MakeAction(bool ignorePopup, bool isGachagift) override;
  bool IsGot() override { return true; }
  bool CompareAction(int, int) override { return false; }
  std::string GetID() override { return GiftConstant::UnlimitedHeart; }
  const char* TypeName() const override { return "GiftActionUnlimitedHeart"; }
};

// Gift actions in a data asset: {"type": "GiftActionHero", "indexHero": 0, "indexSkin": 2}.
template <>
struct engine::FieldCodec<std::shared_ptr<ActionGiftLevel>> {
  static bool Read(const engine::json& j, std::shared_ptr<ActionGiftLevel>& v, engine::ReadContext& ctx);
  static engine::json Write(const std::shared_ptr<ActionGiftLevel>& v, const engine::WriteContext& ctx);
};

// One gift of the track.
struct GiftFollowLevel {
  std::string announce = "NEW SKIN";
  std::string sprBorder;  // sprite name of the frame around the gift
  std::shared_ptr<ActionGiftLevel> action;

  const std::string& Announce() const { return announce; }
  const std::string& SprBorder() const { return sprBorder; }
  ActionGiftLevel* Action() const { return action.get(); }

  static void Reflect(engine::Fields<GiftFollowLevel>& f);
};

class GiftFinishLevel {
 public:
  int indexAdd = 0;
  std::vector<GiftFollowLevel> data;
  std::vector<int> percentGet;
  std::vector<int> percentGetLoop;

  // The working track (not part of the asset). Its gifts stay valid while held.
  std::vector<std::shared_ptr<GiftFollowLevel>>& Data() { return listDataUse; }
  const std::vector<int>& PercentGet() const { return percentGet; }
  const std::vector<int>& PercentGetLoop() const { return percentGetLoop; }

  // The track becomes a fresh copy of the designers' list.
  void Reload();
  // Drops from the track every gift whose id is on the skip list.
  void UpdateData();
  // Authoring commands.
  void RemoveNullAction();
  void InsertNew();

 private:
  std::vector<std::shared_ptr<GiftFollowLevel>> listDataUse;
};
