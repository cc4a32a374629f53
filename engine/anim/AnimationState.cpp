/*
 * Moves each track's current entry through time, raises the notifications for the stretch it
 * crossed, and poses a skeleton from where the entries stand. Update advances an entry's track
 * time and hands the interval to UpdateEntry, then promotes queued entries through SetCurrent,
 * which ends the old entry with EndEntry before it starts the new one. Apply is separate and
 * const: it reads track times and raises nothing. Listeners run in the middle of these steps and
 * may change the tracks, so an entry being worked on is held by a local shared pointer, and its
 * state is checked again after listeners ran.
 */
#include "engine/anim/AnimationState.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Skeleton.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// More loops than this in one update notify once per loop up to here (a huge delta).
constexpr long kMaxLoopsPerUpdate = 100;

// The weight is not clamped, so a curve result outside 0..1 extrapolates past the keys.
float Lerp(float a, float b, float t) { return a + (b - a) * t; }
Vec2 Lerp(Vec2 a, Vec2 b, float t) { return a + (b - a) * t; }
Color Lerp(Color a, Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Needs at least one key and keys in time order; callers test for empty first. Outside the keys
// the first or last value holds. With keys at 0 and 2, t = 0.5 gives a fraction of 0.25, which the
// earlier key's curve then shapes.
template <class V>
V Sample(const std::vector<Keyframe<V>>& keys, float t) {
  if (t <= keys.front().time) return keys.front().value;
  if (t >= keys.back().time) return keys.back().value;
  // Finds the first key strictly later than t. The two returns above rule out both ends, so the
  // key before it exists. With keys at 0, 1, 1, 2 and t = 1 the pair is the second key at 1 and
  // the key at 2, which makes equal times a clean jump.
  auto it = std::upper_bound(keys.begin(), keys.end(), t, [](float x, const Keyframe<V>& k) { return x < k.time; });
  const Keyframe<V>& k1 = *it;
  const Keyframe<V>& k0 = *(it - 1);
  float span = k1.time - k0.time;
  float frac = span > 0 ? (t - k0.time) / span : 1.0f;
  return Lerp(k0.value, k1.value, k0.curve.Apply(frac));
}

// Stops at the first later key, so keys must be in time order. Null means t lies before the first
// key, and the caller then leaves the value as it was.
template <class K>
const K* LastAtOrBefore(const std::vector<K>& keys, float t) {
  const K* found = nullptr;
  for (const K& k : keys) {
    if (k.time > t) break;
    found = &k;
  }
  return found;
}

// Rotation and translation are added to the bone's setup values, and scale multiplies them, never
// the current pose. So a second animation on the same channel replaces the first instead of adding
// to it: setup rotation 30 with a sampled 15 gives 45, whatever a lower track wrote.
void ApplyAnimation(const Animation& anim, float t, Skeleton& skeleton) {
  auto& bones = skeleton.bones();
  for (const BoneTimeline& tl : anim.bones) {
    if (tl.bone < 0 || tl.bone >= static_cast<int>(bones.size())) continue;
    Bone& b = bones[tl.bone];
    if (!tl.rotate.empty()) b.rotation = b.data->rotation + Sample(tl.rotate, t);
    if (!tl.translate.empty()) {
      Vec2 v = Sample(tl.translate, t);
      b.x = b.data->x + v.x;
      b.y = b.data->y + v.y;
    }
    if (!tl.scale.empty()) {
      Vec2 v = Sample(tl.scale, t);
      b.scaleX = b.data->scaleX * v.x;
      b.scaleY = b.data->scaleY * v.y;
    }
  }
  auto& slots = skeleton.slots();
  for (const SlotTimeline& tl : anim.slots) {
    if (tl.slot < 0 || tl.slot >= static_cast<int>(slots.size())) continue;
    Slot& s = slots[tl.slot];
    if (!tl.color.empty()) s.color = Sample(tl.color, t);
    if (const PartFrame* k = LastAtOrBefore(tl.part, t)) s.part = k->part;
  }
  if (const DrawOrderFrame* k = LastAtOrBefore(anim.drawOrder, t)) {
    auto& order = skeleton.drawOrder();
    // An empty order puts every slot back at its own index. An order of the wrong length is
    // ignored, since its indices would not match the slots.
    if (k->order.empty()) {
      for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
    } else if (k->order.size() == order.size()) {
      order = k->order;
    }
  }
}

}  // namespace

// ---------------------------------------------------------------- entries

float TrackEntry::AnimationTime() const {
  // With a duration of 2 and a track time of 5, a loop is at 1 and a non-loop holds at 2. At
  // exactly 4 the loop is back at 0.
  if (trackTime_ <= 0 || !animation_) return 0;
  double d = animation_->duration;
  if (d <= 0) return 0;
  if (loop) return static_cast<float>(std::fmod(trackTime_, d));
  return static_cast<float>(std::min(trackTime_, d));
}

bool TrackEntry::IsComplete() const { return completions_ > 0; }

// ---------------------------------------------------------------- state

AnimationState::~AnimationState() {
  // Quietly: whoever listened is going away with us.
  for (auto& e : tracks_) {
    // Handles held outside may outlive the state, so queued entries are marked ended too, not only
    // the current one. Clearing the listeners also frees closures that hold their own entry.
    for (TrackEntry* t = e.get(); t; t = t->next_.get()) {
      t->ended_ = true;
      t->Start.Clear();
      t->End.Clear();
      t->Complete.Clear();
      t->Event.Clear();
    }
    if (e) e->next_.reset();
  }
}

void AnimationState::SetData(std::shared_ptr<const SkeletonData> data) {
  // Must come before the data is replaced: entries hold plain pointers to animations of the old
  // data, and End listeners may still read them.
  ClearTracks();
  data_ = std::move(data);
}

const Animation* AnimationState::Find(int track, const std::string& name, const char* what) const {
  // Accepts 0 to 31, which also bounds how far SetCurrent can grow the track list.
  if (track < 0 || track >= kMaxTracks) {
    Log::Warning(std::string("AnimationState: ") + what + " on track " + std::to_string(track) + " ignored");
    return nullptr;
  }
  if (!data_) {
    Log::Warning(std::string("AnimationState: ") + what + " '" + name + "' without skeleton data ignored");
    return nullptr;
  }
  const Animation* a = data_->FindAnimation(name);
  if (!a) Log::Warning("Animation not found: '" + name + "' in skeleton '" + data_->name + "'");
  return a;
}

// Start runs inside SetCurrent, before the caller has the entry, so listeners added to the
// returned entry miss its Start; the state's own Start hears it. Events at time 0 wait for the
// next real Update.
TrackEntryPtr AnimationState::SetAnimation(int track, const std::string& name, bool loop) {
  const Animation* anim = Find(track, name, "SetAnimation");
  if (!anim) return nullptr;
  auto entry = std::make_shared<TrackEntry>();
  entry->animation_ = anim;
  entry->loop = loop;
  SetCurrent(track, entry);
  return entry;
}

TrackEntryPtr AnimationState::AddAnimation(int track, const std::string& name, bool loop, float delay) {
  const Animation* anim = Find(track, name, "AddAnimation");
  if (!anim) return nullptr;
  auto entry = std::make_shared<TrackEntry>();
  entry->animation_ = anim;
  entry->loop = loop;
  TrackEntryPtr last = GetCurrent(track);
  if (!last) {
    // The entry becomes current at once with a negative time: a delay of 0.5 starts it at -0.5.
    // Start is raised now, but Apply skips the entry until its time reaches 0.
    entry->trackTime_ = -std::max(0.0f, delay);
    SetCurrent(track, entry);
    return entry;
  }
  while (last->next_) last = last->next_;
  if (delay <= 0) {
    // When the last entry ends (a loop: when its current loop ends), then `delay` more.
    double d = last->animation_->duration;
    double t = std::max(0.0, last->trackTime_);
    // For a loop of duration 2 at time 5 the end is 2 * (1 + 2) = 6, and a delay of -0.25 makes it
    // 5.75. A non-loop already at 5 gives 5, so the next entry takes over at the next Update.
    double end = d <= 0 ? t : last->loop ? d * (1 + std::floor(t / d)) : std::max(d, t);
    delay = static_cast<float>(std::max(0.0, end + delay));
  }
  // Compared with the previous entry's track time, so it runs at that entry's time scale.
  entry->delay_ = delay;
  entry->trackIndex_ = track;
  last->next_ = entry;
  return entry;
}

// The new entry is in place before the old one's End runs, so End listeners already see it as
// current. If one of them puts another entry on the track, this one raises no Start.
void AnimationState::SetCurrent(int track, TrackEntryPtr entry) {
  if (static_cast<int>(tracks_.size()) <= track) tracks_.resize(track + 1);
  TrackEntryPtr old = std::move(tracks_[track]);
  tracks_[track] = entry;
  entry->trackIndex_ = track;
  if (old) EndEntry(*old);
  if (tracks_[track] != entry || entry->ended_ || !OwnerAlive()) return;
  entry->Start(*entry);
  if (tracks_[track] != entry || entry->ended_ || !OwnerAlive()) return;
  Start(*entry);
}

void AnimationState::EndEntry(TrackEntry& e) {
  if (e.ended_) return;
  // Set before any listener runs, so ending the entry again from inside its End does nothing.
  e.ended_ = true;
  // Queued entries that never started just go.
  for (TrackEntryPtr q = std::move(e.next_); q; q = std::move(q->next_)) q->ended_ = true;
  if (OwnerAlive()) e.End(e);
  if (OwnerAlive()) End(e);
  // Drop its listeners: closures holding the entry would otherwise keep it forever.
  e.Start.Clear();
  e.End.Clear();
  e.Complete.Clear();
  e.Event.Clear();
}

void AnimationState::ClearTrack(int track) {
  if (track < 0 || track >= static_cast<int>(tracks_.size()) || !tracks_[track]) return;
  // The slot is emptied before End runs, so an animation that a listener starts on this track is
  // kept.
  TrackEntryPtr old = std::move(tracks_[track]);
  tracks_[track] = nullptr;
  EndEntry(*old);
}

void AnimationState::ClearTracks() {
  for (size_t i = 0; i < tracks_.size(); ++i) ClearTrack(static_cast<int>(i));
  tracks_.clear();
}

TrackEntryPtr AnimationState::GetCurrent(int track) const {
  if (track < 0 || track >= static_cast<int>(tracks_.size())) return nullptr;
  return tracks_[track];
}

// Raises what lies after `from` up to and including `to`. Leaving out the lower edge keeps a
// boundary event single: one at 0.5 fires in the step 0.25 to 0.5 and not again in 0.5 to 0.75.
void AnimationState::UpdateEntry(const TrackEntryPtr& entry, double from, double to) {
  // A zero step (a refresh of the pose) raises nothing; the first real step raises what lies at 0.
  if (to < 0 || to <= from) return;
  TrackEntry& e = *entry;
  const Animation& anim = *e.animation_;
  // The first real step, or one coming out of a delay, must include its lower edge, or events at
  // time 0 would be lost.
  bool inclusive = !e.updated_ || from < 0;
  from = std::max(0.0, from);
  e.updated_ = true;
  // Every listener hears a notification once it began; an entry that ended meanwhile
  // raises nothing further.
  auto alive = [&] { return !e.ended_ && OwnerAlive(); };
  auto events = [&](double lo, double hi, bool withLo) {
    for (const EventFrame& k : anim.events) {
      if (k.time < lo || k.time > hi || (!withLo && k.time == lo)) continue;
      if (!alive()) return false;
      SkeletonEvent ev{k.name, k.time, k.intValue, k.floatValue, k.stringValue};
      e.Event(e, ev);
      if (OwnerAlive()) Event(e, ev);
    }
    return alive();
  };
  auto complete = [&] {
    if (!alive()) return false;
    // Counted before the listeners run, so they see IsComplete() as true.
    ++e.completions_;
    e.Complete(e);
    if (OwnerAlive()) Complete(e);
    return alive();
  };

  const double d = anim.duration;
  // Without a length only events at 0 can fire. A loop then completes on every real step, a
  // non-loop once.
  if (d <= 0) {
    if (inclusive && !events(0, 0, true)) return;
    if (e.loop || e.completions_ == 0) complete();
    return;
  }
  if (!e.loop) {
    if (from >= d && !inclusive) return;  // holding the last pose
    if (!events(from, std::min(to, d), inclusive)) return;
    if (to >= d && e.completions_ == 0) complete();
    return;
  }
  long first = static_cast<long>(std::floor(from / d));
  long last = static_cast<long>(std::floor(to / d));
  // Keeps only the latest loops of a huge step: 250 loops crossed raise 100 completions, and the
  // earlier ones are dropped.
  if (last - first > kMaxLoopsPerUpdate) {
    first = last - kMaxLoopsPerUpdate;
    from = first * d;
    inclusive = true;
  }
  // With a duration of 1, a step from 0.75 to 2.25 covers 0.75..1, then 0..1, then 0..0.25, with
  // Complete after each of the first two. Events at the end of a loop come before its Complete,
  // those at 0 after it.
  for (long c = first; c <= last; ++c) {
    double lo = c == first ? std::max(0.0, from - c * d) : 0.0;
    double hi = c == last ? to - c * d : d;
    if (!events(lo, hi, c == first ? inclusive : true)) return;
    if (c < last && !complete()) return;
  }
}

void AnimationState::Update(float delta) {
  const double scaled = static_cast<double>(delta) * timeScale;
  for (size_t i = 0; i < tracks_.size(); ++i) {
    TrackEntryPtr e = tracks_[i];
    if (!e) continue;
    double from = e->trackTime_;
    e->trackTime_ = from + scaled * e->timeScale;
    UpdateEntry(e, from, e->trackTime_);
    if (!OwnerAlive()) return;
    // The next queued entry takes over once its delay has passed.
    for (int guard = 0; guard < 16 && i < tracks_.size(); ++guard) {
      TrackEntryPtr cur = tracks_[i];
      if (!cur || !cur->next_ || cur->trackTime_ < cur->next_->delay_) break;
      // Taken off the old entry first, because EndEntry marks everything still queued behind it as
      // ended. The rest of the queue stays linked to `next`.
      TrackEntryPtr next = std::move(cur->next_);
      double carry = cur->trackTime_ - next->delay_;
      SetCurrent(static_cast<int>(i), next);
      if (!OwnerAlive()) return;
      if (tracks_[i] != next) break;
      // The time left over goes to the new entry: an old entry at 2.25 with a delay of 2 starts it
      // at 0.25, so no time is lost at the change. Start listeners ran before this and saw 0.
      next->trackTime_ = carry;
      UpdateEntry(next, 0, carry);
      if (!OwnerAlive()) return;
    }
  }
}

void AnimationState::Apply(Skeleton& skeleton) const {
  // Animations write only the channels they have keys for, so without this reset other channels
  // would keep the last pose.
  skeleton.SetToSetupPose();
  // Timelines address bones and slots by index, which means something only for the same data.
  if (skeleton.Data() != data_.get()) return;
  for (const TrackEntryPtr& e : tracks_) {
    if (!e || e->trackTime_ < 0) continue;
    ApplyAnimation(*e->animation_, e->AnimationTime(), skeleton);
  }
}

}  // namespace engine
