/*
 * Runs a spin from the button press to the payout. The symbols are fixed before a reel moves: the
 * reels only animate towards them, while the prize is worked out from the same three numbers and
 * paid by a delayed call timed to the animation. The saved seconds of the countdown decide what
 * the panel shows when it is enabled, and the shared countdown later clears the cooldown flag.
 * Delayed callbacks hold weak references, because the panel can be destroyed while a spin is still
 * running.
 */
#include "game/screens/GachaPanel.h"

#include <string>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "framework/EventKey.h"
#include "game/screens/HomePanel.h"
#include "game/state/CountDownManager.h"
#include "game/state/GiftFinishLevel.h"
#include "game/state/ResourcesData.h"
#include "game/state/SaverData.h"
#include "game/state/SoundManager.h"
#include "game/state/UIManagerSystem.h"

namespace {
engine::ComponentType<RowGacha> kRowGacha("RowGacha", [](auto& f) {
  f("PosResult", &RowGacha::PosResult);
  f("id", &RowGacha::id);
});
engine::ComponentType<GachaPanel> kGachaPanel("GachaPanel", [](auto& f) {
  f.template Base<Panel>();
  f("rows", &GachaPanel::rows);
  f("buttonStart", &GachaPanel::buttonStart);
  f("buttonClose", &GachaPanel::buttonClose);
  f("resultTxt", &GachaPanel::resultTxt);
  f("timeTxt", &GachaPanel::timeTxt);
  f("coinTarget", &GachaPanel::coinTarget);
  f("effectCoin", &GachaPanel::effectCoin);
});

void SetShown(engine::Text* t, bool shown) {
  if (t) t->gameObject().SetActive(shown);
}
}  // namespace

// ---------------------------------------------------------------- RowGacha

void RowGacha::MoveRow() {
  engine::Transform& strip = transform();
  engine::Ref<RowGacha> self(this);
  // A move still in flight is stopped first, so that two tweens do not drive the same strip.
  move_.Kill();
  // One turn slides the strip to the bottom, puts it back at the top and calls MoveRow again with
  // one turn fewer. With rowTime 4 that makes four slides of 0.1 s, and the fifth call falls
  // through to the stop.
  if (rowTime >= 1) {
    move_ = engine::Tween::LocalMoveY(&strip, -StripTop, FastTurn)
                .SetEase(engine::Ease::Flash)
                .SetLink(this)
                .OnComplete([self] {
                  RowGacha* r = self.get();
                  if (!r) return;
                  r->rowTime -= 1;
                  engine::Vec2 top = r->PosResult.empty() ? engine::Vec2{0, StripTop} : r->PosResult[0];
                  r->transform().set_localPosition({top.x, top.y, 0});
                  r->MoveRow();
                });
    return;
  }
  // Guards both lookups in PosResult below, and an empty list fails here too. The strip then stays
  // where its last turn put it.
  if (result < 0 || result >= static_cast<int>(PosResult.size())) {
    engine::Log::Error("[Gacha] reel " + std::to_string(id) + " has no rest place for symbol " +
                       std::to_string(result));
    return;
  }
  // Symbol 0 rests at the strip's lower seam, where it shows again.
  float y = result == 0 ? -PosResult[0].y : PosResult[result].y;
  // The last reel settles more slowly than the others. With 4, 7 and 11 turns the reels come to
  // rest after about 0.7 to 0.9 s, 1.0 to 1.2 s and 1.9 s, so they stop from left to right.
  float time = id == 2 ? LastStop : engine::Rand().Range(0.3f, 0.5f);
  move_ = engine::Tween::LocalMoveY(&strip, y, time).SetEase(engine::Ease::OutBack).SetLink(this);
}

// ---------------------------------------------------------------- GachaPanel

void GachaPanel::Start() {
  if (RippleButton* b = buttonStart.get()) b->onClick.AddListener(this, &GachaPanel::StartGacha);
  if (RippleButton* b = buttonClose.get()) b->onClick.AddListener(this, &GachaPanel::OnClose);
  CountDownManager::Instance()->AssignCount(CountDownKey::Gacha, {this, &GachaPanel::GachaCountDown},
                                            {this, &GachaPanel::OnCountDownDone});
  // Tells OnDestroy that there is a registration to undo; a panel destroyed before Start has none.
  assigned_ = true;
}

void GachaPanel::OnDestroy() {
  if (RippleButton* b = buttonStart.get()) b->onClick.RemoveListener(this, &GachaPanel::StartGacha);
  if (RippleButton* b = buttonClose.get()) b->onClick.RemoveListener(this, &GachaPanel::OnClose);
  if (assigned_ && CountDownManager::Initialized())
    CountDownManager::Instance()->UnAssignCount(CountDownKey::Gacha, {this, &GachaPanel::GachaCountDown},
                                                {this, &GachaPanel::OnCountDownDone});
}

void GachaPanel::OnEnable() {
  // The flag is rebuilt from the saved seconds on each enable, so it also holds for a spin made
  // before this panel existed.
  isCooldown = SaverData::TimeGacha() > 0;
  HideCoins();
  if (isCooldown) {
    SetShown(resultTxt.get(), false);
    ShowCountdownText();
  } else {
    SetShown(timeTxt.get(), false);
    SetShown(resultTxt.get(), true);
    if (engine::Text* t = resultTxt.get()) t->text = "";
  }
}

void GachaPanel::ShowCountdownText() {
  SetShown(timeTxt.get(), true);
  // Written at once, so the text is right before the next countdown tick arrives.
  if (engine::Text* t = timeTxt.get()) t->text = HomePanel::CountDownText(SaverData::TimeGacha());
}

void GachaPanel::HideCoins() {
  for (auto& c : effectCoin)
    if (engine::Transform* t = c.get()) t->gameObject().SetActive(false);
}

void GachaPanel::OnClose() {
  Panel::Hide({});
  HideCoins();
  Zeph::EventDispatcher::Instance()->Dispatch(EventKey::TurnOff{});
}

int GachaPanel::RandomResult() {
  // The thresholds are cumulative. With the 55 and 100 set by StartGacha, a draw of 54 gives
  // symbol 0 and 55 gives symbol 1, while symbol 2 would need a draw of at least 100.
  int r = engine::Rand().Range(0, 100);
  if (r < percentCoin) return 0;
  if (r < percentBag) return 1;
  return 2;
}

int GachaPanel::Gift(int r1, int r2, int r3) {
  arrResult = {r1, r2, r3};
  int z = 0, o = 0, t = 0;
  // Counts how often each symbol occurs, so the order of the reels does not matter: {1,1,2} has
  // two of symbol 1 and pays 250, {0,2,1} has one of each and pays 50. Only three of symbol 2 pass
  // every test and reach Jackpot.
  for (int r : arrResult) (r == 0 ? z : r == 1 ? o : t) += 1;
  if (z == 2) return prize3;
  if (z == 3) return prize5;
  if (o == 2) return prize4;
  if (o == 3) return prize6;
  if (t == 2) return prize2;
  if (z == 1 && o == 1) return prize1;
  return Jackpot;
}

void GachaPanel::StartGacha() {
  UIManagerSystem* ui = UIManagerSystem::Instance();
  if (isCooldown) {
    ui->ShowNotify(NotifyType::CoolDown);
    return;
  }
  percentCoin = 55;
  percentBag = 100;
  // Saved before the delayed call below, which reads this value when it starts the timer. That
  // call captures nothing of the panel, so the countdown starts even if the panel is gone by then.
  SaverData::set_TimeGacha(SpinCooldown);
  engine::Tween::DelayedCall(TimerRestartDelay, [] {
    CountDownManager::Instance()->StartCountDownGacha(SaverData::TimeGacha());
  }, true);
  if (engine::Text* t = resultTxt.get()) t->text = "";
  isCooldown = true;
  int count = SaverData::SpinCountGacha();
  std::array<int, 3> symbols{};
  // The count is the one before this spin: 0 to 4 pick a scripted row, 5 and above draw.
  if (count >= 0 && count < static_cast<int>(Scripted.size())) symbols = Scripted[count];
  else symbols = {RandomResult(), RandomResult(), RandomResult()};
  Spin(symbols);
  SaverData::set_SpinCountGacha(count + 1);
  // Held until the payout callback in Spin releases it.
  UIManagerSystem::set_IsLock(true);
}

void GachaPanel::Spin(const std::array<int, 3>& symbols) {
  static constexpr int kTurns[3] = {4, 7, 11};
  // Copes with fewer than three reels or an empty reference; the prize does not depend on the
  // reels. Turns, result and id must be set before MoveRow, which reads them.
  for (size_t i = 0; i < rows.size() && i < 3; ++i) {
    RowGacha* row = rows[i].get();
    if (!row) continue;
    row->transform().set_localPosition({0, RowGacha::StripTop, 0});
    row->set_RowTime(kTurns[i]);
    row->set_Result(symbols[i]);
    row->set_Id(static_cast<int>(i));
    row->MoveRow();
  }
  int p = Gift(symbols[0], symbols[1], symbols[2]);
  engine::Ref<GachaPanel> self(this);
  // Jackpot is -1, a marker and not an amount, so it must not reach PayCoins.
  if (p == Jackpot) {
    engine::Tween::DelayedCall(JackpotDelay, [self] {
      UIManagerSystem::set_IsLock(false);
      if (GachaPanel* g = self.get()) g->PayJackpot();
    }, true);
    return;
  }
  engine::Tween::DelayedCall(CoinsDelay, [self, p] {
    // Released before the panel is checked, otherwise a panel destroyed during the spin would
    // leave the interface locked.
    UIManagerSystem::set_IsLock(false);
    if (GachaPanel* g = self.get()) g->PayCoins(p);
  }, true);
}

void GachaPanel::PayCoins(int coins) {
  SetShown(resultTxt.get(), true);
  SetShown(timeTxt.get(), false);
  if (engine::Text* t = resultTxt.get()) t->text = std::to_string(coins);
  CoinEffect(coins);
  engine::Ref<GachaPanel> self(this);
  // The amount stays up for two seconds, then the countdown takes its place.
  engine::Tween::DelayedCall(ResultShowTime, [self] {
    GachaPanel* g = self.get();
    if (!g) return;
    SetShown(g->resultTxt.get(), false);
    g->ShowCountdownText();
  }, true).SetLink(this);
}

void GachaPanel::PayJackpot() {
  ResourcesData* data = ResourcesData::Instance();
  auto gift = data->GetGift();
  ActionGiftLevel* action = gift ? gift->Action() : nullptr;
  if (!action) {
    // Nothing left on the track: the spin is spent, the track stays where it is.
    engine::Log::Warning("[Gacha] the gift track holds no gift; the jackpot grants nothing");
  } else {
    if (auto* pet = dynamic_cast<GiftActionPet*>(action)) {
      // The gacha form of a gift handles hero skins and hearts only: a pet is granted here.
      SaverData::AddNewIDRewardSkip(pet->GetID());
      SaverData::BuyPetSkin(pet->indexPet, pet->indexSkin);
      UIManagerSystem::Instance()->ShowNotify(NotifyType::Unlocked);
    } else {
      action->MakeAction(false, true);
    }
    // The track advances only for a gift that reports itself as granted; otherwise the index stays
    // and the next jackpot tries the same gift.
    if (action->IsGot()) {
      if (GiftFinishLevel* gifts = data->Gifts()) gifts->UpdateData();
      SaverData::set_IndexGift(SaverData::IndexGift() + 1);
    } else {
      engine::Log::Warning("[Gacha] the jackpot gift " + action->GetID() + " was not granted; the track stays");
    }
  }
  SetShown(resultTxt.get(), false);
  ShowCountdownText();
}

void GachaPanel::CoinEffect(int coins) {
  // The balance is read when the call fires, so coins earned or spent during the 1.1 s are kept.
  // The credit depends neither on the panel nor on the flying coins.
  engine::Tween::DelayedCall(CoinCreditDelay, [coins] { SaverData::set_Coin(SaverData::Coin() + coins); }, true);
  engine::Transform* target = coinTarget.get();
  // Written as i + 1 because size() - 1 would wrap around on an empty list. The last entry is not
  // animated.
  for (size_t i = 0; i + 1 < effectCoin.size(); ++i) {
    engine::Transform* coin = effectCoin[i].get();
    if (!coin) continue;
    coin->set_localScale({1.5f, 1.5f, 1.5f});
    coin->gameObject().SetActive(true);
    coin->set_localPosition({engine::Rand().Range(-100.0f, 100.0f), engine::Rand().Range(-50.0f, 50.0f), 0});
    engine::Tween::Scale(coin, 1.0f, 0.8f).SetEase(engine::Ease::InExpo);
    // With no target the coin only shrinks in place and stays visible until HideCoins runs.
    if (!target) continue;
    engine::Ref<engine::Transform> ref(coin);
    engine::Tween::Move(coin, target->position(), 1.0f)
        .SetDelay(engine::Rand().Range(0.0f, 0.8f))
        .SetEase(engine::Ease::InExpo)
        .OnComplete([ref] {
          SoundManager::Instance()->PlayAudioClip(AudioClipDefine::CoinApply, SoundManager::PlaySoundType::Override);
          engine::Transform* c = ref.get();
          if (!c) return;
          engine::Tween::Scale(c, 1.3f, 0.25f).SetEase(engine::Ease::InExpo).OnComplete([ref] {
            if (engine::Transform* t = ref.get()) t->gameObject().SetActive(false);
          });
        });
  }
}

void GachaPanel::GachaCountDown(float time) {
  if (time < 0) return;
  // Fractions are cut off: 59.9 shows as 59 seconds.
  if (engine::Text* t = timeTxt.get()) t->text = HomePanel::CountDownText(static_cast<int64_t>(time));
}

void GachaPanel::OnCountDownDone() {
  SetShown(timeTxt.get(), false);
  SetShown(resultTxt.get(), true);
  if (engine::Text* t = resultTxt.get()) t->text = "";
  // From here StartGacha accepts a spin again.
  isCooldown = false;
}
