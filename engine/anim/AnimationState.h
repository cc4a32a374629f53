// Plays animations of one skeleton on numbered tracks. Higher tracks are applied over
// lower ones. Each track holds a current entry and a queue of entries to follow.
//
// Notifications (entry listeners first, then the state's): Start when an entry becomes
// current, End when it is replaced or cleared, Complete each time its animation reaches
// its end (every loop for a looping entry), Event for each named event its animation
// passes, exactly once per loop. They run inside Update; a listener may set or clear
// animations, and notifications still pending for an entry that ended are dropped.
// A non-looping animation holds its last pose until replaced.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimSignal.h"
#include "engine/anim/SkeletonData.h"
#include "engine/core/Object.h"

namespace engine {

class Skeleton;
class TrackEntry;

// A named event an animation raised, as its listeners see it.
struct SkeletonEvent {
  std::string name;
  float time = 0;
  int intValue = 0;
  float floatValue = 0;
  std::string stringValue;
};

using TrackEntryPtr = std::shared_ptr<TrackEntry>;

class TrackEntry {
 public:
  const Animation* animation() const { return animation_; }
  const std::string& animationName() const { return animation_->name; }
  int trackIndex() const { return trackIndex_; }
  // Seconds since it became current (negative while it waits for its delay).
  float trackTime() const { return static_cast<float>(trackTime_); }
  // Where in the animation it is: wraps for a loop, holds at the end otherwise.
  float AnimationTime() const;
  float Duration() const { return animation_->duration; }
  bool IsComplete() const;  // reached its end at least once
  bool ended() const { return ended_; }
  // Seconds after the previous entry started (queued entries only).
  float delay() const { return delay_; }

  bool loop = false;
  float timeScale = 1;

  AnimSignal<TrackEntry&> Start, End, Complete;
  AnimSignal<TrackEntry&, const SkeletonEvent&> Event;

 private:
  friend class AnimationState;
  const Animation* animation_ = nullptr;
  int trackIndex_ = 0;
  double trackTime_ = 0;
  float delay_ = 0;
  bool updated_ = false;  // has passed time 0 (so events at 0 fired)
  bool ended_ = false;
  int completions_ = 0;
  TrackEntryPtr next_;
};

class AnimationState {
 public:
  static constexpr int kMaxTracks = 32;

  AnimationState() = default;
  explicit AnimationState(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {}
  ~AnimationState();
  AnimationState(const AnimationState&) = delete;
  AnimationState& operator=(const AnimationState&) = delete;

  // New data clears every track (End runs); the state's own listeners stay.
  void SetData(std::shared_ptr<const SkeletonData> data);
  const SkeletonData* Data() const { return data_.get(); }
  // Once `owner` is destroyed no more notifications run (a listener may destroy it).
  void SetOwner(Object* owner) { owner_ = Ref<Object>(owner); hasOwner_ = owner != nullptr; }

  // Plays `animationName` on `track` at once, ending what played there. An unknown
  // name or a bad track is logged and changes nothing (null is returned).
  TrackEntryPtr SetAnimation(int track, const std::string& animationName, bool loop);
  // Queues `animationName` after the last entry of `track`: `delay` seconds after that
  // entry starts, or (delay <= 0) when it ends plus `delay`. An empty track starts it
  // after `delay` seconds.
  TrackEntryPtr AddAnimation(int track, const std::string& animationName, bool loop, float delay);
  void ClearTrack(int track);
  void ClearTracks();
  TrackEntryPtr GetCurrent(int track) const;
  const std::vector<TrackEntryPtr>& tracks() const { return tracks_; }

  float timeScale = 1;

  // Advances every track by `delta` seconds (times timeScale), running notifications.
  // Update(0) only settles queued entries whose time has come; it raises no events.
  void Update(float delta);
  // Poses `skeleton`: its setup pose, then every track's current animation in order.
  void Apply(Skeleton& skeleton) const;

  AnimSignal<TrackEntry&> Start, End, Complete;
  AnimSignal<TrackEntry&, const SkeletonEvent&> Event;

 private:
  const Animation* Find(int track, const std::string& name, const char* what) const;
  void SetCurrent(int track, TrackEntryPtr entry);
  void EndEntry(TrackEntry& entry);
  bool OwnerAlive() const { return !hasOwner_ || owner_; }
  void UpdateEntry(const TrackEntryPtr& entry, double from, double to);

  std::shared_ptr<const SkeletonData> data_;
  std::vector<TrackEntryPtr> tracks_;
  Ref<Object> owner_;
  bool hasOwner_ = false;
};

}  // namespace engine
