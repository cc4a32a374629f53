// The hero's skeletal animations, each with and without the sword, and the kind of the
// one playing, so that an idle request cannot cut a win, a loss or a pick-up short.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

class HeroAnimation : public engine::Component {
 public:
  enum class TypeAnim { None = 0, Idle = 1, Attack = 2, Move = 3, PickUp = 4, Jump = 5, Lose = 6, Win = 7 };

  engine::Ref<engine::SkeletonAnimation> skeletonAnim;
  std::vector<std::string> attackAnim;
  std::string attackEvent;
  std::function<void()> onAttack;
  std::string moveAnim, moveSwordAnim;
  bool isMoving = false;
  std::string idleAnim, idleSwordAnim;
  std::string pickUpAnim;
  std::string jumpAnim, jumpSwordAnim;
  std::string loseAnim;
  std::string deadMagma;
  std::string loseTarget;
  std::string loseTargetIdle;
  std::string winAnim, winSwordAnim;
  std::string rescureAnim, rescureSwordAnim;
  TypeAnim anim = TypeAnim::None;

  // After the pick-up, the sword idle; after the lose reaction, its loop.
  static constexpr float kPickUpToIdle = 0.333f;
  static constexpr float kLoseToLoop = 0.667f;

  engine::SkeletonAnimation* SkeletonAnim() const { return skeletonAnim.get(); }
  void set_SkeletonAnim(engine::SkeletonAnimation* s) { skeletonAnim = s; }

  void PlayAttack(std::function<void()> onAttack);
  void PlayMove(bool withSword);
  void PlayIdle(bool withSword, bool isCheckPickUp);
  void PlayPickUp();
  void PlayJump(bool withSword);
  void PlayDead();
  void PlayDeadMagma();
  void PlayLose();
  void PlayWin(bool withSword);
  void PlayRescure(bool withSword);
  float GetTimeAnimationWin(bool withSword) const;
  void StopMove() { isMoving = false; }

  void Start() override;

 private:
  void Play(const std::string& name, bool loop);
};
