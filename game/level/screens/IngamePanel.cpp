/*
 * Runs the panel shown over a level: InitData fills in the level number and the hearts, and the
 * buttons lead on to LevelManager, Mediation and UIManagerSystem. The top bar hides its buttons at
 * EndGame and brings them back at StartNewLevel, with lastPlayWin carrying the result across. Hint
 * and skip act from the callback of a reward video. Callbacks that run later hold a checked
 * reference to their component, since it may be gone by then. IngameProcess works apart from the
 * bars.
 */
#include "game/level/screens/IngamePanel.h"

#include "engine/anim/ClipAnimation.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "framework/Format.h"
#include "game/level/LevelManager.h"
#include "game/level/screens/LevelPanelFlow.h"
#include "game/level/screens/MetaScreens.h"
#include "game/state/Mediation.h"
#include "game/state/SaverData.h"
#include "game/state/Tracking.h"
#include "game/state/UIManagerSystem.h"

namespace {
engine::ComponentType<IngamePanel> kIngamePanel("IngamePanel", [](auto& f) {
  f.template Base<Panel>();
  f("topPanel", &IngamePanel::topPanel);
  f("bottomPanel", &IngamePanel::bottomPanel);
});
engine::ComponentType<IngameTopPanel> kIngameTopPanel("IngameTopPanel", [](auto& f) {
  f("txtLevel", &IngameTopPanel::txtLevel);
  f("replayButton", &IngameTopPanel::replayButton);
  f("homeButton", &IngameTopPanel::homeButton);
  f("myHouseButton", &IngameTopPanel::myHouseButton);
  f("btnHint", &IngameTopPanel::btnHint);
});
engine::ComponentType<IngameBottomPanel> kIngameBottomPanel("IngameBottomPanel", [](auto& f) {
  f("heart", &IngameBottomPanel::heart);
  f("emptyHeart", &IngameBottomPanel::emptyHeart);
  f("hearts", &IngameBottomPanel::hearts);
  f("skipButton", &IngameBottomPanel::skipButton);
});
engine::ComponentType<IngameProcess> kIngameProcess("IngameProcess", [](auto& f) {
  f("img", &IngameProcess::img);
  f("process", &IngameProcess::process);
  f("circle", &IngameProcess::circle);
  f("finishLevel", &IngameProcess::finishLevel);
  f("currentLevel", &IngameProcess::currentLevel);
  f("Tick", &IngameProcess::Tick);
});

Zeph::EventDispatcher& Events() { return *Zeph::EventDispatcher::Instance(); }
}  // namespace

// ---------------------------------------------------------------- IngamePanel

void IngamePanel::InitData(int level) {
  if (IngameTopPanel* top = topPanel.get()) top->LoadTopBar(level);
  if (IngameBottomPanel* bottom = bottomPanel.get()) bottom->SetHeart();
}

// ---------------------------------------------------------------- IngameTopPanel

void IngameTopPanel::Awake() {
  // Each listener is an object and method pair; OnDestroy must remove the same pairs, or a button
  // could call a destroyed bar.
  if (RippleButton* b = replayButton.get()) b->onClick.AddListener(this, &IngameTopPanel::OnReplay);
  if (RippleButton* b = btnHint.get()) b->onClick.AddListener(this, &IngameTopPanel::ShowHint);
  if (RippleButton* b = homeButton.get()) b->onClick.AddListener(this, &IngameTopPanel::OnGoGome);
  if (RippleButton* b = myHouseButton.get()) b->onClick.AddListener(this, &IngameTopPanel::ButtonMyHouse);
}

void IngameTopPanel::Start() {
  // The first level counts as following a win, so its hint attention waits for the delay.
  lastPlayWin = true;
  subs_.Add<EventKey::EndGame>(this, &IngameTopPanel::DisableButton);
  subs_.Add<EventKey::StartNewLevel>(this, &IngameTopPanel::EnableButton);
}

void IngameTopPanel::OnDestroy() {
  if (RippleButton* b = replayButton.get()) b->onClick.RemoveListener(this, &IngameTopPanel::OnReplay);
  if (RippleButton* b = btnHint.get()) b->onClick.RemoveListener(this, &IngameTopPanel::ShowHint);
  if (RippleButton* b = homeButton.get()) b->onClick.RemoveListener(this, &IngameTopPanel::OnGoGome);
  if (RippleButton* b = myHouseButton.get()) b->onClick.RemoveListener(this, &IngameTopPanel::ButtonMyHouse);
  subs_.Clear();
}

void IngameTopPanel::LoadTopBar(int level) {
  // Level indexes start at 0: index 0 shows as "Level 1".
  if (engine::Text* t = txtLevel.get()) t->text = Zeph::Format(LevelFormat, level + 1);
}

void IngameTopPanel::ShowButtons(bool show) {
  for (RippleButton* b : {replayButton.get(), btnHint.get(), homeButton.get(), myHouseButton.get()})
    if (b) b->gameObject().SetActive(show);
}

void IngameTopPanel::PlayHintAttention(bool play) {
  RippleButton* b = btnHint.get();
  engine::ClipAnimation* clip = b ? b->GetComponent<engine::ClipAnimation>() : nullptr;
  if (!clip) return;
  if (play) clip->Play();
  else clip->Stop();
}

void IngameTopPanel::DisableButton(const EventKey::EndGame& e) {
  // Kept for EnableButton, which runs when the next level starts.
  lastPlayWin = e.isWin;
  ShowButtons(false);
}

void IngameTopPanel::EnableButton() {
  ShowButtons(true);
  // The hint costs a video, so without one ready the button does not call for attention. After a
  // loss the clip starts at once; after a win it starts 20 s later.
  if (!Mediation::Instance()->HasRewardVideo()) return;
  if (!lastPlayWin) {
    PlayHintAttention(true);
    return;
  }
  engine::Ref<IngameTopPanel> self(this);
  engine::Tween::DelayedCall(HintAttentionDelay, [self] {
    if (IngameTopPanel* bar = self.get()) bar->PlayHintAttention(true);
  }, true);
}

void IngameTopPanel::OnReplay() {
  engine::Log::Info("Replay");
  LevelManager* m = LevelManager::Instance();
  m->CheckShowInterstitialReplay();
  // A press during a load starts no second load, though the press is still tracked.
  if (!m->isLoading) m->LoadLevel(-1, true, false, false, true);
  Tracking::Instance()->ButtonPressed(ScreenID::ingame_screen, ButtonID::replay_btn);
}

void IngameTopPanel::OnGoGome() {
  LevelManager::Instance()->Clear();
  UIManagerSystem* ui = UIManagerSystem::Instance();
  // HideAll comes before ShowByName, so that it cannot hide the home panel opened below.
  ui->HideAll();
  Tracking::Instance()->ButtonPressed(ScreenID::ingame_screen, ButtonID::home_btn);
  ui->ShowByName(MetaPanelNames::HomePanel, {}, UIManagerSystem::ShowType::DissmissCurrent);
  Events().Dispatch(EventKey::TurnOff{});
  LevelManager::Instance()->ShowHomeBackdrop();
}

void IngameTopPanel::ShowHint() {
  engine::Ref<IngameTopPanel> self(this);
  // The hint is given in the callback, not at the press. Only the attention clip needs the bar;
  // the tracking and ShowHint run even if the bar is gone.
  Mediation::Instance()->ShowReward("IngameSkip", [self] {
    if (IngameTopPanel* bar = self.get()) bar->PlayHintAttention(false);
    Tracking::Instance()->AdWatch(SaverData::LevelUnlocked(), ContentVideo::hint, std::string("hint_Ingame"));
    Tracking::Instance()->ButtonPressed(ScreenID::ingame_screen, ButtonID::hint_btn);
    LevelManager::Instance()->ShowHint();
  });
}

void IngameTopPanel::ButtonMyHouse() {
  UIManagerSystem* ui = UIManagerSystem::Instance();
  // A value of 4 shows only the notice and tracks nothing; 5 opens the house.
  if (SaverData::LevelUnlocked() < 5) {
    ui->ShowNotify(NotifyType::UnlockHome);
    return;
  }
  // The level object is only deactivated here, where OnGoGome calls Clear.
  if (engine::SceneObject* level = LevelManager::Instance()->LevelGo()) level->SetActive(false);
  ui->HideAll();
  EventKey::TurnOn on;
  on.ignoreScale = false;
  Events().Dispatch(on);
  LevelPanelFlow::Of(*ui).ShowMyHouse(false);
  Tracking::Instance()->ButtonPressed(ScreenID::ingame_screen, ButtonID::open_myhouse_btn);
}

// ---------------------------------------------------------------- IngameBottomPanel

void IngameBottomPanel::Awake() {
  if (RippleButton* b = skipButton.get()) b->onClick.AddListener(this, &IngameBottomPanel::SkipLevel);
}

void IngameBottomPanel::OnDestroy() {
  if (RippleButton* b = skipButton.get()) b->onClick.RemoveListener(this, &IngameBottomPanel::SkipLevel);
}

void IngameBottomPanel::OnEnable() { skipPending_ = false; }

void IngameBottomPanel::SetHeart() {
  int count = SaverData::Heart();
  // Slots below count are full: 2 hearts in 3 slots show full, full, empty. A count above the
  // number of slots fills them all, and 0 empties them all.
  for (size_t i = 0; i < hearts.size(); ++i)
    if (engine::Image* slot = hearts[i].get()) slot->sprite = static_cast<int>(i) < count ? heart : emptyHeart;
}

void IngameBottomPanel::SkipLevel() {
  engine::Ref<IngameBottomPanel> self(this);
  Mediation::Instance()->ShowRewardVideo("IngameSkip", [self] {
    IngameBottomPanel* bar = self.get();
    // The flag is set when the callback runs, not at the press, so a second callback within the
    // 0.5 s wait is dropped and one level is skipped. From here on the bar is needed only to clear
    // the flag; the skip goes through without it.
    if (!bar || bar->skipPending_) return;
    bar->skipPending_ = true;
    engine::Tween::DelayedCall(0.5f, [self] {
      if (IngameBottomPanel* b = self.get()) b->skipPending_ = false;
      // Level is read before NextLevel runs, so that the level tracked is the one being skipped.
      Tracking::Instance()->SkipLevel(SaverData::Level());
      LevelManager::Instance()->NextLevel();
    }, true);
  }, nullptr, 0);
}

void IngameBottomPanel::OnApplicationPause(bool paused) {
  // Acts only on the return to the app; 0.2 s later SetHeart reads the stored count afresh.
  if (paused) return;
  engine::Ref<IngameBottomPanel> self(this);
  engine::Tween::DelayedCall(0.2f, [self] {
    if (IngameBottomPanel* bar = self.get()) bar->SetHeart();
  }, true);
}

// ---------------------------------------------------------------- IngameProcess

void IngameProcess::SetTarget(const std::string& sprite) {
  if (engine::Image* i = img.get()) i->overrideSprite = sprite;
}

void IngameProcess::SetFinish(bool show) {
  if (engine::SceneObject* o = finishLevel.get()) o->SetActive(show);
}

void IngameProcess::SetCurrent(bool show) {
  if (engine::SceneObject* o = currentLevel.get()) o->SetActive(show);
}

void IngameProcess::RunProcess() {
  // Both tweens of an earlier run are stopped, or they would keep writing the fills and the tick's
  // scale during this one.
  fill_.Kill();
  tick_.Kill();
  if (engine::Transform* t = Tick.get()) t->set_localScale({0, 0, 0});
  engine::Ref<IngameProcess> self(this);
  // Fills both images from 0 to 1 in one second at an even speed: after 0.25 s each stands at
  // 0.25.
  fill_ = engine::Tween::Value(0.0f, 1.0f, 1.0f, [self](float v) {
            IngameProcess* p = self.get();
            if (!p) return;
            if (engine::Image* i = p->process.get()) i->fillAmount = v;
            if (engine::Image* i = p->circle.get()) i->fillAmount = v;
          })
              .SetEase(engine::Ease::Linear)
              .SetLink(this)
              .OnComplete([self] {
                // The tick grows only once the fills are full, so a whole run takes about 2 s.
                // OutBack overshoots scale 1 a little before it settles. Keeping the tween in
                // tick_ lets the next RunProcess stop it.
                IngameProcess* p = self.get();
                if (!p) return;
                if (engine::Transform* t = p->Tick.get())
                  p->tick_ = engine::Tween::Scale(t, 1.0f, 1.0f).SetEase(engine::Ease::OutBack);
              });
}
