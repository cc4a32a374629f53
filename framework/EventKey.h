// The game's events: each nested type is one event's key and its payload.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "framework/EventDispatcher.h"
#include "framework/GameEnums.h"

class EventKey {
 public:
  EventKey() {}

  // ---- level flow

  // A level starts; `Level` is its 0-based index.
  struct StartNewLevel {
    using IEventParams = Zeph::EventParams;
    int Level = 0;
  };
  // The level is decided.
  struct EndGame {
    using IEventParams = Zeph::EventParams;
    bool isWin = false;
  };
  // The result screen is due.
  struct ShowResult {
    using IEventParams = Zeph::EventParams;
    bool isWin = false;
  };
  // An object counts toward (true) or away from (false) the required activations.
  struct ActiveObject {
    using IEventParams = Zeph::EventParams;
    engine::Ref<engine::SceneObject> ObjActived;
    bool Active = false;
  };
  // The hero may go; the level's direction code.
  struct MovePlayer {
    using IEventParams = Zeph::EventParams;
    int DirectionMove = 0;
  };
  // An outcome of the level, counted against its condition.
  struct EffectToObject {
    using IEventParams = Zeph::EventParams;
    ::Condition Type = ::Condition::Princess;
    ::Interactive Interactive = ::Interactive::Destroy;
  };
  struct ImmuneActive {
    using IEventParams = Zeph::EventParams;
  };
  // The gift meter moves; `isNow` makes it update at once.
  struct PercentGiftChange {
    using IEventParams = Zeph::EventParams;
    float From = 0;
    float To = 0;
    bool isNow = false;
  };
  struct IQChanged {
    using IEventParams = Zeph::EventParams;
    int NewValue = 0;
    int OldValue = 0;
  };

  // ---- entrances and exits

  struct MoveIntro {
    using IEventParams = Zeph::EventParams;
    engine::Vec3 introPosEnd;
    float speedMove = 0;
  };
  struct StopIntro {
    using IEventParams = Zeph::EventParams;
    bool isDone = false;
  };
  struct MoveOutro {
    using IEventParams = Zeph::EventParams;
    engine::Vec3 outroPosEnd;
    float speedMove = 0;
  };
  struct PrincessMoveIntro {
    using IEventParams = Zeph::EventParams;
    engine::Vec3 introPosEnd;
    float speedMove = 0;
  };
  struct PrincessMoveOutro {
    using IEventParams = Zeph::EventParams;
    engine::Vec3 outroPosEnd;
    float speedMove = 0;
  };
  // The hero comes (true) or leaves (false) in a puff of smoke.
  struct SmokeMagicPlayer {
    using IEventParams = Zeph::EventParams;
    bool isStart = false;
  };
  struct PrincessSmokeMagic {
    using IEventParams = Zeph::EventParams;
  };
  // Treasure flies to the winning hero's object.
  struct EffectEndGame {
    using IEventParams = Zeph::EventParams;
    engine::Ref<engine::SceneObject> player;
  };

  // ---- camera

  struct RequestCamData {
    using IEventParams = Zeph::EventParams;
  };
  struct CameraIntro {
    using IEventParams = Zeph::EventParams;
    engine::Vec3 posStart;
    float sizeStart = 0;
    float duration = 0;
    float offset = 0;
  };
  struct CameraReset {
    using IEventParams = Zeph::EventParams;
  };
  struct PositionTarget {
    using IEventParams = Zeph::EventParams;
    engine::Vec3 Position;
  };

  // ---- screens over the scene

  // True for screens that leave the home backdrop visible.
  struct TurnOn {
    using IEventParams = Zeph::EventParams;
    bool ignoreScale = false;
  };
  struct TurnOff {
    using IEventParams = Zeph::EventParams;
  };

  // ---- stories

  struct ShowStory {
    using IEventParams = Zeph::EventParams;
    bool isSkipAd = false;
  };
  // Either the home screen comes back (`isShowHome`) or level `level` is built.
  struct EndStory {
    using IEventParams = Zeph::EventParams;
    bool isShowHome = false;
    int level = 0;
  };
  struct CountStepStory {
    using IEventParams = Zeph::EventParams;
    int StepIndex = 0;
  };

  // ---- save model, timers and badges

  // The coin balance changed by `Value` (0: a refresh).
  struct CoinChanged {
    using IEventParams = Zeph::EventParams;
    int Value = 0;
  };
  struct ChangeSkinHero {
    using IEventParams = Zeph::EventParams;
  };
  struct ChangeSkinPet {
    using IEventParams = Zeph::EventParams;
  };
  struct GachaNoti {
    using IEventParams = Zeph::EventParams;
  };
  struct ShopNoti {
    using IEventParams = Zeph::EventParams;
  };
  struct HouseNoti {
    using IEventParams = Zeph::EventParams;
  };
  struct CanBuySkin {
    using IEventParams = Zeph::EventParams;
  };

  // ---- house and world map

  struct ShowListLevel {
    using IEventParams = Zeph::EventParams;
    int indexZone = 0;
  };
  struct UnlockDecorHouse {
    using IEventParams = Zeph::EventParams;
    int idDecor = 0;
  };
  struct UnlockExhibits {
    using IEventParams = Zeph::EventParams;
    int idExhibits = 0;
  };
  struct StartExhibits {
    using IEventParams = Zeph::EventParams;
    int idItem = 0;
  };
  struct LoseItExhibits {
    using IEventParams = Zeph::EventParams;
    int idItem = 0;
  };
  struct ForcusItemUnlock {
    using IEventParams = Zeph::EventParams;
    int zone = 0;
  };
  struct HouseBounty {
    using IEventParams = Zeph::EventParams;
    engine::Ref<engine::Transform> charPos;
  };
  struct ThiefBounty {
    using IEventParams = Zeph::EventParams;
    engine::Ref<engine::Transform> charPos;
  };
  struct LoseThiefBounty {
    using IEventParams = Zeph::EventParams;
  };
  struct CompleteAdsThief {
    using IEventParams = Zeph::EventParams;
  };
  // A visitor walks in; `visitorSkeleton` is the UI skeleton graphic to show.
  struct VisitHouse {
    using IEventParams = Zeph::EventParams;
    engine::Ref<engine::Component> visitorSkeleton;
    std::string skinName;
  };

  // ---- declared and idle

  struct OpenPopupBox {
    using IEventParams = Zeph::EventParams;
  };
  struct OnVideoRewardLoaded {
    using IEventParams = Zeph::EventParams;
  };
  struct FinishSendEvent {
    using IEventParams = Zeph::EventParams;
  };
};
