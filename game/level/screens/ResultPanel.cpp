/*
 * Runs the screen shown when a level ends: it reports the result, shows the win or lose half,
 * plays the entrance, pays the coins and handles the buttons. InitData must follow the showing of
 * the panel, and it passes on to DOEffect, which resets the visuals, starts one entrance and then
 * calls GetRewarded. A loss also starts a countdown that replays the level unless a button or a
 * hint video stops it. Rewarded videos may finish late, so they compare the showing_ they began
 * with to the current one.
 */
#include "game/level/screens/ResultPanel.h"

#include <cmath>
#include <string>

#include "engine/anim/ClipAnimation.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "framework/EventKey.h"
#include "framework/Format.h"
#include "game/level/LevelManager.h"
#include "game/state/Mediation.h"
#include "game/state/ResourcesData.h"
#include "game/state/SaverData.h"
#include "game/state/SoundManager.h"
#include "game/state/Tracking.h"
#include "game/state/UIManagerSystem.h"

namespace {
engine::ComponentType<ResultPanel> kResultPanel("ResultPanel", [](auto& f) {
  f.template Base<Panel>();
  f("homeButton", &ResultPanel::homeButton);
  f("replayButton", &ResultPanel::replayButton);
  f("x4RewardButton", &ResultPanel::x4RewardButton);
  f("nextLevelButton", &ResultPanel::nextLevelButton);
  f("nextLeveltxt", &ResultPanel::nextLeveltxt);
  f("mainInfo", &ResultPanel::mainInfo);
  f("itemGiftPercent", &ResultPanel::itemGiftPercent);
  f("decorLightWin", &ResultPanel::decorLightWin);
  f("labelWin", &ResultPanel::labelWin);
  f("hintAdsButton", &ResultPanel::hintAdsButton);
  f("replayOnLoseButton", &ResultPanel::replayOnLoseButton);
  f("loseMessage", &ResultPanel::loseMessage);
  f("yellowCirle", &ResultPanel::yellowCirle);
  f("countTimeLoseTxt", &ResultPanel::countTimeLoseTxt);
  f("iconHint", &ResultPanel::iconHint);
  f("buttonHintTrans", &ResultPanel::buttonHintTrans);
  f("labelLose", &ResultPanel::labelLose);
  f("WinGameBottom", &ResultPanel::WinGameBottom);
  f("LoseGameBottom", &ResultPanel::LoseGameBottom);
  f("WinGameContent", &ResultPanel::WinGameContent);
  f("LoseGameContent", &ResultPanel::LoseGameContent);
  f("effectCoin", &ResultPanel::effectCoin);
  f("effectCoinVideo", &ResultPanel::effectCoinVideo);
  f("currencyInfor", &ResultPanel::currencyInfor);
  f("coinTarget", &ResultPanel::coinTarget);
  f("bonusCoin", &ResultPanel::bonusCoin);
  f("maskWin", &ResultPanel::maskWin);
  f("maskLose", &ResultPanel::maskLose);
  f("rectResulth", &ResultPanel::rectResulth);
  f("cgButtons", &ResultPanel::cgButtons);
  f("cgReplay", &ResultPanel::cgReplay);
  f("cgNothanks", &ResultPanel::cgNothanks);
  f("cgtops", &ResultPanel::cgtops);
});
engine::ComponentType<ResultTopPanel> kResultTopPanel("ResultTopPanel");
engine::ComponentType<ResultBottomPanel> kResultBottomPanel("ResultBottomPanel");

Zeph::EventDispatcher& Events() { return *Zeph::EventDispatcher::Instance(); }

// These helpers accept null, so a template may lack a part without each caller having to test for
// it.
void SetActive(engine::Component* c, bool on) {
  if (c) c->gameObject().SetActive(on);
}
void SetActive(engine::SceneObject* o, bool on) {
  if (o) o->SetActive(on);
}
void SetAlpha(engine::CanvasGroup* g, float a) {
  if (g) g->alpha = a;
}
}  // namespace

// ---------------------------------------------------------------- life

void ResultPanel::Awake() {
  if (RippleButton* b = homeButton.get()) b->onClick.AddListener(this, &ResultPanel::GoHome);
  if (RippleButton* b = replayButton.get()) b->onClick.AddListener(this, &ResultPanel::RePlayGame);
  if (RippleButton* b = replayOnLoseButton.get()) b->onClick.AddListener(this, &ResultPanel::RePlayGame);
  if (RippleButton* b = x4RewardButton.get()) b->onClick.AddListener(this, &ResultPanel::X4Reward);
  if (RippleButton* b = nextLevelButton.get()) b->onClick.AddListener(this, &ResultPanel::NextLevel);
  if (RippleButton* b = hintAdsButton.get()) b->onClick.AddListener(this, &ResultPanel::HintAds);
  if (CurrencyInfor* c = currencyInfor.get()) c->OnAwake();
  // A starting level closes this screen through the event, which is why NextLevel and RePlayGame
  // do not hide it themselves.
  subs_.Add<EventKey::StartNewLevel>(this, &ResultPanel::HidePanel);
  // The icon's resting place is taken once, before LoseEntrance first moves it, and is where its
  // flight ends each time.
  if (engine::Image* icon = iconHint.get()) endPosHintIcon = icon->transform().position();
}

// Mirrors Awake: each listener added there is removed here, so no button keeps calling a destroyed
// panel.
void ResultPanel::OnDestroy() {
  if (RippleButton* b = homeButton.get()) b->onClick.RemoveListener(this, &ResultPanel::GoHome);
  if (RippleButton* b = replayButton.get()) b->onClick.RemoveListener(this, &ResultPanel::RePlayGame);
  if (RippleButton* b = replayOnLoseButton.get()) b->onClick.RemoveListener(this, &ResultPanel::RePlayGame);
  if (RippleButton* b = x4RewardButton.get()) b->onClick.RemoveListener(this, &ResultPanel::X4Reward);
  if (RippleButton* b = nextLevelButton.get()) b->onClick.RemoveListener(this, &ResultPanel::NextLevel);
  if (RippleButton* b = hintAdsButton.get()) b->onClick.RemoveListener(this, &ResultPanel::HintAds);
  if (CurrencyInfor* c = currencyInfor.get()) c->OnKill();
  subs_.Clear();
}

void ResultPanel::OnEnable() {
  // Numbers this showing. The video callbacks keep the number to tell whether the result they
  // belong to is still the one on screen.
  ++showing_;
  Events().Dispatch(EventKey::CameraReset{});
  if (engine::SceneObject* light = decorLightWin.get()) light->transform().set_localEulerAngles({0, 0, 0});
}

void ResultPanel::OnDisable() {
  // Lets the next showing pay its reward; while the panel stays enabled, GetRewarded pays once.
  wasCalculate = false;
  // A countdown left running would replay the level from a hidden screen.
  tweenCountTime.Kill();
  tweenCountTime.reset();
  rotateTween.Kill();
  rotateTween.reset();
  for (auto* list : {&effectCoin, &effectCoinVideo})
    for (auto& coin : *list)
      if (engine::Transform* t = coin.get()) {
        // Coins may still be in flight. Killing their tweens also keeps the landing steps from
        // running on a closed screen.
        engine::Tween::Kill(t);
        t->gameObject().SetActive(false);
        t->set_position({0, 0, 0});
      }
}

void ResultPanel::HidePanel() { Hide({}); }

// ---------------------------------------------------------------- filling

void ResultPanel::InitData(bool isWin) {
  // Reported before the level is cleared further down.
  Tracking::Instance()->FinishLevel(SaverData::Level(), isWin, SaverData::NumberTimePlay());

  SetActive(x4RewardButton.get(), true);
  SetActive(WinGameBottom.get(), isWin);
  SetActive(WinGameContent.get(), isWin);
  SetActive(maskWin.get(), isWin);
  SetActive(LoseGameBottom.get(), !isWin);
  SetActive(LoseGameContent.get(), !isWin);
  SetActive(maskLose.get(), !isWin);
  // A video watched in an earlier showing may have switched this button off.
  UtilityRippleButton::ChangeInteractive(x4RewardButton.get(), true);

  LevelManager* level = LevelManager::Instance();
  // With a maximum of 100, level index 98 still has a next level and 99 does not; the button is
  // then disabled and its text says so.
  bool hasNext = level->CurrentLevel() < ResourcesData::Instance()->MaxLevel() - 1;
  UtilityRippleButton::ChangeInteractive(nextLevelButton.get(), hasNext);
  if (engine::Text* t = nextLeveltxt.get()) t->text = hasNext ? NextLevelText : ComingSoonText;
  if (engine::Text* t = loseMessage.get()) {
    // The message depends on the level's condition, so it is chosen before Clear() below.
    switch (level->Condition()) {
      case ::Condition::Princess: t->text = "My queen"; break;
      case ::Condition::Enemy: t->text = "Too stronk"; break;
      default: t->text = "My gold"; break;
    }
  }

  UIManagerSystem::set_IsLock(false);
  level->Clear();
  if (RippleButton* home = homeButton.get())
    if (auto* badge = home->GetComponent<IBadgeNode>()) badge->UpdateNode();
  // Comes last: the entrance works on the half of the screen switched on above.
  DOEffect(isWin);
}

// A missing group gives an empty tween. Callers that go on to chain settings check the group
// first. The tween reaches the group through a Ref, so a group destroyed during the fade is left
// alone.
engine::Tween ResultPanel::FadeGroup(engine::CanvasGroup* group, float to, float duration) {
  if (!group) return {};
  engine::Ref<engine::CanvasGroup> g(group);
  return engine::Tween::To(
      group, [g] { return g ? g->alpha : 0.0f; },
      [g](float a) {
        if (g) g->alpha = a;
      },
      to, duration);
}

void ResultPanel::EnableButtons(std::initializer_list<RippleButton*> buttons) {
  for (RippleButton* b : buttons)
    if (b) b->set_enabled(true);
}

// Puts the parts into their starting state, then plays the entrance. The reset has to come first,
// because the panel is reused and an earlier showing left these groups visible and buttons
// enabled.
void ResultPanel::DOEffect(bool isWin) {
  for (engine::CanvasGroup* g : {cgButtons.get(), mainInfo.get(), cgtops.get(), cgReplay.get(), cgNothanks.get(),
                                 labelLose.get()})
    SetAlpha(g, 0);
  // Seen but dead until the timeline brings them to life.
  for (RippleButton* b : {homeButton.get(), replayButton.get(), nextLevelButton.get(), replayOnLoseButton.get()})
    if (b) b->set_enabled(false);
  for (engine::SceneObject* o : {decorLightWin.get(), labelWin.get()})
    if (o) o->transform().set_localScale({0.5f, 0.5f, 0.5f});

  if (isWin) WinEntrance();
  else LoseEntrance();
  GetRewarded(isWin);
}

void ResultPanel::WinEntrance() {
  SetActive(currencyInfor.get(), true);
  for (engine::SceneObject* o : {decorLightWin.get(), labelWin.get()})
    if (o) engine::Tween::Scale(&o->transform(), 1.0f, 0.5f).SetEase(engine::Ease::InBounce);

  engine::Ref<ResultPanel> self(this);
  // Runs when the main block is fully visible, or after the same half second when the template has
  // none. The steps below are timed from that moment and linked to the panel.
  auto afterMainInfo = [self] {
    ResultPanel* p = self.get();
    if (!p) return;
    engine::Tween::DelayedCall(WinButtonsAfterMainInfo, [self] {
      if (ResultPanel* q = self.get())
        q->EnableButtons({q->replayButton.get(), q->nextLevelButton.get(), q->homeButton.get()});
    }, true).SetLink(p);
    engine::Tween::DelayedCall(WinGiftAfterMainInfo, [self] {
      ResultPanel* q = self.get();
      if (IGiftMeter* meter = q ? q->itemGiftPercent.get() : nullptr) meter->UpdateData();
    }, true).SetLink(p);
    // Uses the same delay as the enabling above, so the groups begin to appear just as their
    // buttons start to respond.
    for (engine::CanvasGroup* g : {p->cgButtons.get(), p->cgReplay.get(), p->cgtops.get()})
      if (g) FadeGroup(g, 1, 0.3f).SetDelay(WinButtonsAfterMainInfo).SetEase(engine::Ease::Linear);
  };
  if (engine::CanvasGroup* info = mainInfo.get()) {
    FadeGroup(info, 1, 0.5f).OnComplete(afterMainInfo);
  } else {
    // Without the main block the buttons must still come to life.
    engine::Log::Warning("[ResultPanel] " + gameObject().name() + " has no mainInfo");
    engine::Tween::DelayedCall(0.5f, afterMainInfo, true).SetLink(this);
  }
  SetActive(rectResulth.get(), true);
  RotateLightWin();
  // Hides the hint holder that an earlier loss may have left active.
  SetActive(buttonHintTrans.get(), false);
}

void ResultPanel::LoseEntrance() {
  if (engine::CanvasGroup* holder = buttonHintTrans.get()) {
    holder->gameObject().SetActive(true);
    holder->alpha = 1;
    // The icon starts at the holder and flies to its resting place in 0.6 seconds, while the
    // holder fades out over a full second.
    if (engine::Image* icon = iconHint.get()) icon->transform().set_position(holder->transform().position());
    FadeGroup(holder, 0, 1.0f).SetEase(engine::Ease::Linear);
  }
  SetActive(currencyInfor.get(), false);
  if (engine::Image* icon = iconHint.get())
    engine::Tween::Move(&icon->transform(), endPosHintIcon, 0.6f).SetEase(engine::Ease::Linear);
  RunCountTimeHint();
  if (engine::CanvasGroup* label = labelLose.get()) FadeGroup(label, 1, 1.2f).SetEase(engine::Ease::Linear);
  engine::Ref<ResultPanel> self(this);
  // On a loss the result block appears after the main block has faded in, or at once when there is
  // no main block to wait for.
  auto showResult = [self] {
    if (ResultPanel* p = self.get()) SetActive(p->rectResulth.get(), true);
  };
  if (engine::CanvasGroup* info = mainInfo.get()) FadeGroup(info, 1, 1.0f).SetEase(engine::Ease::Linear).OnComplete(showResult);
  else showResult();
}

void ResultPanel::RotateLightWin() {
  // The light is turned by one endless tween at a time; a second would fight over the same angle.
  rotateTween.Kill();
  engine::SceneObject* light = decorLightWin.get();
  if (!light) return;
  // Turns from 0 to -180 degrees and starts over without end, so OnDisable has to kill it.
  rotateTween = engine::Tween::LocalRotate(&light->transform(), {0, 0, -180}, LightSpeed,
                                           engine::RotateMode::FastBeyond360)
                    .SetSpeedBased()
                    .SetEase(engine::Ease::Linear)
                    .SetLoops(-1, engine::LoopType::Restart);
}

// Starts the lose countdown in two matching forms, a ring and a number, and later brings the lose
// buttons to life. Reaching zero counts as choosing to replay.
void ResultPanel::RunCountTimeHint() {
  if (engine::Image* ring = yellowCirle.get()) {
    ring->fillAmount = 1;
    engine::Ref<engine::Image> r(ring);
    // The ring empties over the same LoseCountdown as the number, so both reach zero together.
    engine::Tween::To(
        ring, [r] { return r ? r->fillAmount : 0.0f; },
        [r](float v) {
          if (r) r->fillAmount = v;
        },
        0.0f, LoseCountdown);
  }
  engine::Ref<ResultPanel> self(this);
  tweenCountTime.Kill();
  // The value falls from LoseCountdown to 0 in as many seconds, so it is the time left. Rounding
  // to the nearest whole number shows 2.5 as 2 and 3.5 as 4.
  tweenCountTime = engine::Tween::Value(LoseCountdown, 0.0f, LoseCountdown, [self](float v) {
                     ResultPanel* p = self.get();
                     if (engine::Text* t = p ? p->countTimeLoseTxt.get() : nullptr)
                       t->text = std::to_string(static_cast<int>(std::nearbyint(v)));  // half to even
                   })
                       .SetLink(this)
                       .OnComplete([self] {
                         ResultPanel* p = self.get();
                         if (!p) return;
                         // Dropped before the replay, so RePlayGame does not kill the tween whose
                         // completion is still running.
                         p->tweenCountTime.reset();
                         p->RePlayGame();  // nobody acted: the level plays again
                       });
  // Until this delay has passed, the replay and home buttons stay disabled as DOEffect left them.
  engine::Tween::DelayedCall(LoseButtonsDelay, [self] {
    ResultPanel* p = self.get();
    if (!p) return;
    p->EnableButtons({p->replayOnLoseButton.get(), p->homeButton.get()});
    FadeGroup(p->cgNothanks.get(), 1, 0.5f);
    FadeGroup(p->cgtops.get(), 1, 0.5f);
  }, true).SetLink(this);
}

// ---------------------------------------------------------------- the reward

void ResultPanel::GetRewarded(bool isWin) {
  if (wasCalculate) return;
  // Set before anything is granted, so a second InitData during the same showing pays nothing
  // more. OnDisable clears it.
  wasCalculate = true;
  ShowEffectCoin(isWin, false);
  // Kept in the panel because X4Reward later multiplies it.
  lastTimeCoin = CoinReward;
  // A loss grants nothing, so it promises nothing either.
  if (engine::Text* t = bonusCoin.get()) t->text = isWin ? Zeph::Format(BonusFormat, lastTimeCoin) : "";
  if (!isWin) return;
  // Copied, so the delayed grant does not need the panel to exist.
  int amount = lastTimeCoin;
  // Not tied to the screen: the coins arrive even if it goes away first.
  engine::Tween::DelayedCall(CoinGrantDelay, [amount] { SaverData::set_Coin(SaverData::Coin() + amount); }, true);
}

// Throws the coins from a loose heap towards the counter. This is display only: the balance is
// changed by the callers' own delayed grants.
void ResultPanel::ShowEffectCoin(bool isWin, bool onVideo) {
  if (!isWin) return;
  engine::Transform* target = coinTarget.get();
  for (auto& ref : onVideo ? effectCoinVideo : effectCoin) {
    engine::Transform* coin = ref.get();
    if (!coin) continue;
    // A coin may still be flying from an earlier run, whose landing step would hide it in the
    // middle of this one.
    engine::Tween::Kill(coin);
    // Scatters the coins up to 50 units each way around their parent's origin.
    coin->set_localPosition({engine::Rand().Range(-50.0f, 50.0f), engine::Rand().Range(-50.0f, 50.0f), 0});
    coin->set_localScale({1, 1, 1});
    coin->gameObject().SetActive(true);
    // Without a target the coin stays where it is, but the tween still completes, so it makes its
    // sound and is hidden again.
    engine::Vec3 end = target ? target->position() : coin->position();
    engine::Ref<engine::Transform> c(coin);
    // The flight takes 1 second after a random wait of up to 0.8, so coins land one by one between
    // 1.0 and 1.8 seconds.
    engine::Tween::Move(coin, end, 1.0f)
        .SetEase(engine::Ease::InExpo)
        .SetDelay(engine::Rand().Range(0.0f, 0.8f))
        .OnComplete([c] {
          engine::Transform* t = c.get();
          if (!t) return;
          SoundManager* sound = SoundManager::Instance();
          sound->PlaySoundEffect(sound->coinApply, SoundManager::PlaySoundType::Override);
          // The landed coin swells for a quarter second, then is hidden and put back at its
          // parent's origin for the next run.
          engine::Tween::Scale(t, 1.2f, 0.25f).OnComplete([c] {
            if (engine::Transform* u = c.get()) {
              u->gameObject().SetActive(false);
              u->set_localPosition({0, 0, 0});
            }
          });
        });
  }
}

void ResultPanel::StopAttention() {
  RippleButton* b = x4RewardButton.get();
  if (auto* clip = b ? b->GetComponent<engine::ClipAnimation>() : nullptr) clip->Stop();
}

// ---------------------------------------------------------------- buttons

void ResultPanel::X4Reward() {
  engine::Ref<ResultPanel> self(this);
  int showing = showing_;
  Mediation::Instance()->ShowReward("DoubleReward", [self, showing] {
    ResultPanel* p = self.get();
    // Once per result shown, however many videos were watched for it.
    if (!p || p->videoRewardedShowing_ == showing) return;
    // Marked before the grant, so a second callback for the same showing stops at the test above.
    p->videoRewardedShowing_ = showing;
    Tracking::Instance()->AdWatch(SaverData::LevelUnlocked(), ContentVideo::Reward, std::nullopt);
    Tracking::Instance()->ButtonPressed(ScreenID::result_screen, ButtonID::x4_btn);
    // If the panel has since been shown for another result, that result's button stays usable.
    if (p->showing_ == showing) UtilityRippleButton::ChangeInteractive(p->x4RewardButton.get(), false);
    // Worked out now and copied, so neither closing the panel nor a later result changes what is
    // paid after the delay.
    int amount = VideoRewardFactor * p->lastTimeCoin;
    engine::Tween::DelayedCall(VideoCoinGrantDelay, [amount] { SaverData::set_Coin(SaverData::Coin() + amount); },
                               true);
    // Closing the panel does not change showing_, so the number alone cannot tell that the screen
    // is still visible; both tests are needed before the coins fly.
    if (p->showing_ == showing && p->gameObject().activeInHierarchy()) p->ShowEffectCoin(true, true);
    p->StopAttention();
  });
}

void ResultPanel::NextLevel() {
  // The step to the next level is handed over as a callback that uses nothing of this panel, so it
  // still works if the panel is gone by then.
  LevelManager::Instance()->CheckShowInterstitial([] { LevelManager::Instance()->NextLevel(); });
  Tracking::Instance()->ButtonPressed(ScreenID::result_screen, ButtonID::next_btn);
}

void ResultPanel::RePlayGame() {
  // Stops the automatic replay, or the countdown would load the level a second time after the
  // button was pressed. When the countdown itself calls this, the handle is already empty.
  if (tweenCountTime) {
    tweenCountTime.Kill();
    tweenCountTime.reset();
  }
  LevelManager* level = LevelManager::Instance();
  // Unlike the other two interstitial calls here, this one takes no callback: the level is loaded
  // as soon as it returns.
  level->CheckShowInterstitialReplay();
  level->LoadLevel(-1, true, false, false, true);
  Tracking::Instance()->ButtonPressed(ScreenID::result_screen, ButtonID::replay_btn);
}

void ResultPanel::GoHome() {
  // Leaving stops the automatic replay, even while an interstitial shows first.
  if (tweenCountTime) {
    tweenCountTime.Kill();
    tweenCountTime.reset();
  }
  LevelManager::Instance()->CheckShowInterstitial([] {
    // The order matters: the level is cleared and the open panels are hidden before the home panel
    // is shown, since HideAll afterwards would take the home panel away too.
    LevelManager::Instance()->Clear();
    UIManagerSystem* ui = UIManagerSystem::Instance();
    ui->HideAll();
    ui->ShowByName(MetaPanelNames::HomePanel, {}, UIManagerSystem::ShowType::DissmissCurrent);
    Tracking::Instance()->ButtonPressed(ScreenID::result_screen, ButtonID::home_btn);
    Events().Dispatch(EventKey::TurnOff{});
    LevelManager::Instance()->ShowHomeBackdrop();
  });
}

// Shows a hint for a watched video. The callback can outlive the panel, so each use of it is
// checked.
void ResultPanel::HintAds() {
  engine::Ref<ResultPanel> self(this);
  int showing = showing_;
  Mediation::Instance()->ShowReward("hint", [self, showing] {
    ResultPanel* p = self.get();
    // Unlike X4Reward, a destroyed panel does not end the callback: the hint comes from
    // LevelManager and is still given. A panel that has already given one for this showing stops
    // here.
    if (p && p->hintRewardedShowing_ == showing) return;
    if (p) p->hintRewardedShowing_ = showing;
    // Stops the countdown so it cannot replay the level over the hint. If another result is on
    // screen by now, its own countdown keeps running.
    if (p && p->showing_ == showing) {
      if (p->tweenCountTime) {
        p->tweenCountTime.Kill();
        p->tweenCountTime.reset();
      }
    }
    LevelManager::Instance()->ShowHint();
    Tracking::Instance()->AdWatch(SaverData::Level(), ContentVideo::hint, std::string("hint_Result"));
    Tracking::Instance()->ButtonPressed(ScreenID::result_screen, ButtonID::hint_btn);
    // Hides the panel last, and only if it still shows the result the video was started from.
    if (p && p->showing_ == showing) p->HidePanel();
  });
}
