#include "game/state/UIManagerSystem.h"

#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/io/Prefs.h"
#include "game/state/BonusLifePopup.h"
#include "game/state/NotificationText.h"
#include "game/state/Transition.h"

namespace {
engine::ComponentType<UIManagerSystem> kUIManagerSystem("UIManagerSystem");

// The panel whose class name a by-name show asks for, while the lookup runs.
thread_local const std::string* gWantedName = nullptr;

Panel* FindByName(engine::SceneObject& o) {
  if (!gWantedName) return nullptr;
  for (Panel* p : o.GetComponents<Panel>())
    if (UIPanelsBase::PanelClassName(*p) == *gWantedName) return p;
  return nullptr;
}
}  // namespace

std::map<std::string, UIManagerSystem::CreationHook>& UIManagerSystem::CreationHooks() {
  static auto* hooks = new std::map<std::string, CreationHook>();
  return *hooks;
}

void UIManagerSystem::AddCreationHook(const std::string& key, CreationHook hook) {
  if (hook) CreationHooks()[key] = std::move(hook);
  else CreationHooks().erase(key);
}

void UIManagerSystem::RemoveCreationHook(const std::string& key) { CreationHooks().erase(key); }

void UIManagerSystem::Awake() {
  auto hooks = CreationHooks();  // a hook may add or remove hooks
  for (auto& [key, hook] : hooks) hook(*this);
}

void UIManagerSystem::Update() {
  if (engine::Input::GetKeyDown(engine::Key::Escape) && !isLock) Back();
  // Once per streak of failed saves, the player hears that progress is not being kept.
  int failed = engine::Prefs::failedSaves();
  // Not behind a scene fade, where the second it stays would not be seen.
  bool covered = Transition::Initialized() && Transition::Instance()->transitionRunning;
  if (failed > 0 && !saveFailureTold && !covered) {
    saveFailureTold = true;
    if (NotificationText* n = NotificationText::Ensure())
      n->Show(SaveFailedMessage, NotificationText::NoticeType::Error);
  } else if (failed == 0) {
    saveFailureTold = false;
  }
}

void UIManagerSystem::ShowNotify(NotifyType notifyType) {
  NotifyPopup* popup = Show<NotifyPopup>(ShowType::KeepCurrent);
  if (!popup) return;
  popup->ShowNotification(notifyType);
  // Drawn above every other panel.
  popup->transform().SetAsLastSibling();
}

BonusLifePopup* UIManagerSystem::ShowBonusLifePopup() { return Show<BonusLifePopup>(ShowType::KeepCurrent); }

Panel* UIManagerSystem::ShowByName(const std::string& className, const std::any& data, ShowType showType) {
  const std::string* before = gWantedName;
  gWantedName = &className;
  Panel* p = ShowPanel(className, &FindByName, data, showType);
  gWantedName = before;
  return p;
}
