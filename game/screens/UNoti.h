// The red-dot badges: a tree of nodes whose digit strings say whether something new
// waits behind a button, the badge component that shows a node's state, and the event
// listeners that rebuild a badge when the game state it watches changes.
//
// Node assets (Resources JSON) name their kind and their children by path:
//   {"kind": "UNode", "childs": ["Noti/Gacha"]}   {"kind": "GachaNotiData"}
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/ClipAnimation.h"
#include "engine/core/Component.h"
#include "engine/core/Delegate.h"
#include "engine/core/Object.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "framework/EventDispatcher.h"
#include "framework/EventKey.h"
#include "framework/ui/RippleButton.h"
#include "game/level/screens/MetaScreens.h"

class UNode {
 public:
  using Callback = engine::Delegate<>;

  virtual ~UNode() = default;

  UNode* parent = nullptr;                    // set with the asset; only read back
  std::vector<std::shared_ptr<UNode>> childs;  // in build order
  std::string version = "0";                  // the seen version

  // Rebuilds this node and its subtree: the children's strings in order, then this
  // node's own digits.
  void Build();
  // Acknowledges: the seen version becomes the current build string.
  void Update();
  // Forgets: the seen version becomes "0".
  void Reset();
  void SetVersion(std::string v) { version = std::move(v); }

  void AddBuildCallback(const Callback& cb) { onBuild.AddListener(cb); }
  void RemoveBuildCallback(const Callback& cb) { onBuild.RemoveListener(cb); }
  void AddUpdateCallback(const Callback& cb) { onUpdate.AddListener(cb); }
  void RemoveUpdateCallback(const Callback& cb) { onUpdate.RemoveListener(cb); }

  UNode* GetParent() const { return parent; }
  const std::vector<std::shared_ptr<UNode>>& GetChilds() const { return childs; }
  const std::string& Version() const { return version; }
  const std::string& BuildVersion() const { return builder; }
  bool HasChild() const { return !childs.empty(); }
  // Lit while some digit of the build string is above the seen digit at its place.
  bool NewVersionAvailable();

  // The lit test.
  virtual bool ComparerVersion(const std::string& seen, const std::string& buildVersion) const;

  // The node asset at a resource path, loaded once and shared; none (logged) when the
  // asset is missing, broken or of an unknown kind.
  static std::shared_ptr<UNode> Load(const std::string& path);
  // Drops the loaded nodes and the game's trees (tests).
  static void UnloadAll();

 protected:
  // Appends this node's own digits; the base appends none.
  virtual void OnBuild(std::string& out) { (void)out; }

 private:
  engine::Event<> onBuild;
  engine::Event<> onUpdate;
  bool isDirty = true;
  bool newVersionAvailable = false;
  std::string builder;
};

// "1" while a free gacha spin is ready.
class GachaNotiData : public UNode {
 protected:
  void OnBuild(std::string& out) override;
};

// "1" while hero 0's skin `idSkin` is not owned and can be had now: a gift skin by a
// ready rewarded video, any other by coins. Lights at coins equal to the cost, as the
// shop sells at that balance.
class ShopSkinNotiData : public UNode {
 public:
  int cost = 0;
  bool isGift = false;
  int idSkin = 0;
  bool canBuy = false;  // the last result while not owned

 protected:
  void OnBuild(std::string& out) override;
};

// Nodes grouped for saving their seen versions under one id.
class UTree {
 public:
  // {"i": tree id, "d": the seen versions of the nodes in order}
  struct SaveData {
    std::string i;
    std::vector<std::string> d;
    const std::string& Id() const { return i; }
    const std::vector<std::string>& Data() const { return d; }
    bool IsEmpty() const { return d.empty(); }
  };

  std::string id;
  std::vector<std::shared_ptr<UNode>> nodes;  // in saved order

  const std::string& Id() const { return id; }
  SaveData GetTreeSaveData() const;
  // Node k takes version k; nodes without a version (or all, for an empty entry) reset.
  void SetTreeSaveData(const SaveData& saveData);
  void Reset();
};

// Every tree whose seen versions the game keeps, and their save text
// {"d":[{"i":…,"d":[…]}]}.
class UNodeData {
 public:
  struct SaveData {
    std::vector<UTree::SaveData> d;
    bool IsEmpty() const { return d.empty(); }
    // The first entry with this id, else an empty one.
    UTree::SaveData GetData(const std::string& id) const;
  };

  // Where the game keeps the text in the preference store.
  static constexpr const char* PrefsKey = "RD";
  static constexpr const char* AssetPath = "Noti/NodeData";

  std::vector<UTree> trees;

  std::string SaveToJson() const;
  // Empty, unreadable or entry-less text resets every tree.
  void LoadFromJson(const std::string& json);
  void Reset();

  // The game's trees (loaded once from AssetPath, their seen versions read from the store);
  // null (logged) when the asset is missing. From then on every acknowledgement writes the
  // text back to the store.
  static UNodeData* Game();
  // Writes the game's trees to the store.
  static void Store();
  static void UnloadGame();
};

// Node fields name their asset path.
template <>
struct engine::FieldCodec<std::shared_ptr<UNode>> {
  static bool Read(const engine::json& j, std::shared_ptr<UNode>& v, engine::ReadContext& ctx);
  static engine::json Write(const std::shared_ptr<UNode>& v, const engine::WriteContext& ctx);
};

// The dot of a badge.
struct UNotiGraphic {
  engine::Ref<engine::SceneObject> graphic;
  bool active = false;

  void SetState(bool on);
  bool Active() const { return active; }
  static void Reflect(engine::Fields<UNotiGraphic>& f);
};

class UNoti;

class UNotiListener : public engine::Component {
 public:
  // Makes the badge rebuild on this listener's events.
  virtual void Register(UNoti& badge) = 0;
  virtual void Unregister(UNoti& badge) = 0;
};

class UNoti : public engine::Component, public IBadgeNode {
 public:
  std::vector<engine::Ref<UNotiListener>> listeners;  // entries may be empty
  std::shared_ptr<UNode> node;                        // may be empty
  engine::Ref<RippleButton> button;                   // optional: a click acknowledges
  UNotiGraphic notiGraphic;
  engine::Ref<engine::ClipAnimation> tween;  // optional: animates the dot

  UNode* Node() const { return node.get(); }
  bool Active() const { return notiGraphic.Active(); }
  const std::vector<engine::Ref<UNotiListener>>& GetListeners() const { return listeners; }

  void ChangeNode(std::shared_ptr<UNode> other);
  // Rebuilds the watched node (while enabled and with a node).
  void CheckToShow();
  // Acknowledges the watched node (while enabled and with a node).
  void UpdateNode() override;
  void SetNotiState(bool active);

  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void OnNodeBuilt();
  void OnNodeUpdated();
  void Attach(UNode* n);
  void Detach(UNode* n);
};

// Rebuilds its badge whenever event T is sent.
template <class T>
class UGenericListener : public UNotiListener {
 public:
  void Register(UNoti& badge) override {
    Zeph::EventDispatcher::Instance()->AddListener<T>(&badge, &UNoti::CheckToShow);
  }
  void Unregister(UNoti& badge) override {
    // A badge going away while the game shuts down must not bring the dispatcher back.
    if (Zeph::EventDispatcher::Initialized())
      Zeph::EventDispatcher::Instance()->RemoveListener<T>(&badge, &UNoti::CheckToShow);
  }
};

// Rebuilds its badge on integer-keyed events (nothing sends those today).
class UIntListener : public UNotiListener {
 public:
  std::vector<int> eventChanels;
  void Register(UNoti& badge) override {
    for (int key : eventChanels) Zeph::EventDispatcher::Instance()->AddListener(key, &badge, &UNoti::CheckToShow);
  }
  void Unregister(UNoti& badge) override {
    if (!Zeph::EventDispatcher::Initialized()) return;
    for (int key : eventChanels) Zeph::EventDispatcher::Instance()->RemoveListener(key, &badge, &UNoti::CheckToShow);
  }
};

class ShopNotiListener : public UGenericListener<EventKey::CanBuySkin> {};
class CoinNotiListener : public UGenericListener<EventKey::CoinChanged> {};
class GachaListener : public UGenericListener<EventKey::GachaNoti> {};
class HouseListener : public UGenericListener<EventKey::HouseNoti> {};
