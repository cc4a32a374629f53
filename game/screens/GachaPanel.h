// The gacha: three reels spun once per free-spin countdown (600 s); the first five
// spins are scripted, later ones drawn. It pays coins by the combination shown, or for
// three of the third symbol the next gift of the gift track.
#pragma once

#include <any>
#include <array>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"
#include "framework/ui/Panel.h"
#include "framework/ui/RippleButton.h"

// One reel's symbol strip.
class RowGacha : public engine::Component {
 public:
  static constexpr float StripTop = 630;
  static constexpr float FastTurn = 0.1f;
  static constexpr float LastStop = 0.8f;

  std::vector<engine::Vec2> PosResult;  // entry k: where symbol k rests; entry 0 also restarts a turn
  int rowTime = 0;
  int result = 0;
  int id = 0;

  int RowTime() const { return rowTime; }
  void set_RowTime(int v) { rowTime = v; }
  int Result() const { return result; }
  void set_Result(int v) { result = v; }
  int Id() const { return id; }
  void set_Id(int v) { id = v; }

  // Fast turns while any are left, then the stop on `result`.
  void MoveRow();

 private:
  engine::Tween move_;
};

class GachaPanel : public Panel {
 public:
  static constexpr int64_t SpinCooldown = 600;
  static constexpr float TimerRestartDelay = 0.1f;
  static constexpr float CoinsDelay = 1.8f;
  static constexpr float JackpotDelay = 2.2f;
  static constexpr float ResultShowTime = 2.0f;
  static constexpr float CoinCreditDelay = 1.1f;
  static constexpr int prize1 = 50, prize2 = 100, prize3 = 200, prize4 = 250, prize5 = 500, prize6 = 1000;
  static constexpr int Jackpot = -1;
  // Reels of the first five spins, by the spin count before the spin.
  static constexpr std::array<std::array<int, 3>, 5> Scripted{{{0, 0, 0}, {1, 1, 2}, {2, 2, 2}, {0, 2, 1}, {1, 1, 1}}};

  std::vector<engine::Ref<RowGacha>> rows;  // left to right
  engine::Ref<RippleButton> buttonStart;
  engine::Ref<RippleButton> buttonClose;
  engine::Ref<engine::Text> resultTxt;
  engine::Ref<engine::Text> timeTxt;
  engine::Ref<engine::Transform> coinTarget;
  std::vector<engine::Ref<engine::Transform>> effectCoin;
  int percentCoin = 45;
  int percentBag = 80;
  bool isCooldown = false;
  std::array<int, 3> arrResult{};

  void StartGacha();
  void OnClose();
  int Gift(int r1, int r2, int r3);
  int RandomResult();
  void GachaCountDown(float time);
  void OnCountDownDone();

  void Start() override;
  void OnEnable() override;
  void OnDestroy() override;

 private:
  void Spin(const std::array<int, 3>& symbols);
  void PayCoins(int coins);
  void PayJackpot();
  void CoinEffect(int coins);
  void ShowCountdownText();
  void HideCoins();
  bool assigned_ = false;
};
