/*
 * Decides when a notification dot is lit and remembers what the player has already seen. A node
 * joins its children's digits with its own and is lit when a digit exceeds the one at the same
 * place in its seen version. UNoti shows one node: listeners ask it to rebuild, the node's build
 * callback sets the dot, and a click acknowledges the node. Nodes are cached by path and shared,
 * so badges and saved trees work on the same objects. Acknowledging writes the seen versions to
 * the preferences once UNodeData::Game has loaded the trees.
 */
#include "game/screens/UNoti.h"

#include <map>
#include <set>

#include "engine/core/Log.h"
#include "engine/io/Prefs.h"
#include "engine/io/Resources.h"
#include "game/screens/house/DecorHouse.h"
#include "game/state/Mediation.h"
#include "game/state/SaverData.h"

namespace {
engine::ComponentType<UNoti> kUNoti("UNoti", [](auto& f) {
  f("listeners", &UNoti::listeners);
  f("node", &UNoti::node);
  f("button", &UNoti::button);
  f("notiGraphic", &UNoti::notiGraphic);
  f("tween", &UNoti::tween);
});
engine::ComponentType<UIntListener> kUIntListener("UIntListener", [](auto& f) {
  f("eventChanels", &UIntListener::eventChanels);
});
engine::ComponentType<ShopNotiListener> kShopNotiListener("ShopNotiListener");
engine::ComponentType<CoinNotiListener> kCoinNotiListener("CoinNotiListener");
engine::ComponentType<GachaListener> kGachaListener("GachaListener");
engine::ComponentType<HouseListener> kHouseListener("HouseListener");

std::map<std::string, std::shared_ptr<UNode>>& Loaded() {
  // Allocated and never freed, so the map outlives the destruction of static objects at exit.
  static auto* nodes = new std::map<std::string, std::shared_ptr<UNode>>();
  return *nodes;
}

std::unique_ptr<UNodeData>& GameData() {
  static auto* data = new std::unique_ptr<UNodeData>();
  return *data;
}
// Remembers a failed load too, so a missing asset is read and logged once, not on every call to
// Game.
bool gGameDataTried = false;

// A digit of a version string: its value when it is a decimal digit, else 0.
int DigitAt(const std::string& s, size_t i) {
  // A place past the end counts as 0, which lets strings of different lengths be compared.
  if (i >= s.size()) return 0;
  char c = s[i];
  return c >= '0' && c <= '9' ? c - '0' : 0;
}

std::shared_ptr<UNode> LoadNode(const std::string& path, std::set<std::string>& loading) {
  auto& cache = Loaded();
  if (auto it = cache.find(path); it != cache.end()) return it->second;
  // The set holds the paths still being read. If A lists B and B lists A, the second visit to A
  // finds it here, since A enters the cache only after its children. B then loads without that
  // link.
  if (loading.count(path)) {
    engine::Log::Error("[UNode] " + path + " is its own descendant; the link is dropped");
    return nullptr;
  }
  auto j = engine::Resources::LoadJson(path);
  if (!j || !j->is_object()) {
    engine::Log::Error("[UNode] Cannot load node at resources path: " + path);
    return nullptr;
  }
  // An asset that names no kind becomes a plain node, which just groups its children.
  std::string kind = j->value("kind", std::string("UNode"));
  std::shared_ptr<UNode> node;
  if (kind == "UNode") node = std::make_shared<UNode>();
  else if (kind == "GachaNotiData") node = std::make_shared<GachaNotiData>();
  else if (kind == "ShopSkinNotiData") {
    auto shop = std::make_shared<ShopSkinNotiData>();
    shop->cost = j->value("cost", 0);
    shop->isGift = j->value("isGift", false);
    shop->idSkin = j->value("idSkin", 0);
    node = shop;
  } else if (kind == "HouseNotiData") {
    node = HouseNotiData::FromJson(*j);
  }
  if (!node) {
    engine::Log::Error("[UNode] " + path + ": unknown node kind '" + kind + "'");
    return nullptr;
  }
  loading.insert(path);
  if (auto it = j->find("childs"); it != j->end() && it->is_array()) {
    for (const auto& child : *it) {
      if (!child.is_string()) continue;
      // A child that fails to load is left out, and the parent still loads with the others.
      if (auto c = LoadNode(child.get<std::string>(), loading)) {
        // A cached child may be listed by several nodes; its parent is then the one that linked it
        // last.
        c->parent = node.get();
        node->childs.push_back(std::move(c));
      }
    }
  }
  loading.erase(path);
  cache[path] = node;
  return node;
}
}  // namespace

// ---------------------------------------------------------------- UNode

void UNode::Build() {
  // Children giving "1" and "0" and an own digit "1" build "101". Seen versions are compared by
  // place, so changing the order of children, or how many digits a node writes, shifts what saved
  // digits are compared with.
  isDirty = true;
  builder.clear();
  for (auto& child : childs) {
    if (!child) continue;
    child->Build();
    builder += child->builder;
  }
  OnBuild(builder);
  // Fired once the string is complete, because UNoti::OnNodeBuilt compares it at once. Each child
  // has fired its own callback by then.
  onBuild.Invoke();
}

void UNode::Update() {
  // Takes the string of the last Build without building again. The children's own seen versions
  // are left as they are.
  version = builder;
  isDirty = false;
  newVersionAvailable = false;
  onUpdate.Invoke();
  UNodeData::Store();
}

// Unlike Update this does not write to the store, and the last build string is kept, so the node
// can light again at the next Build.
void UNode::Reset() {
  version = "0";
  isDirty = true;
  newVersionAvailable = false;
  onUpdate.Invoke();
}

bool UNode::NewVersionAvailable() {
  // Stays dirty: every read compares afresh until the node is acknowledged.
  if (isDirty) newVersionAvailable = ComparerVersion(version, builder);
  return newVersionAvailable;
}

bool UNode::ComparerVersion(const std::string& seen, const std::string& buildVersion) const {
  if (buildVersion.empty()) return false;
  // An empty seen version differs from "0": against a build of "0" the empty one lights and "0"
  // does not.
  if (seen.empty()) return true;
  // Seen "101" against build "110" lights at the second place, where 1 is above 0. Seen "1"
  // against build "0" does not, as a falling digit is nothing new.
  for (size_t i = 0; i < buildVersion.size(); ++i)
    if (DigitAt(buildVersion, i) > DigitAt(seen, i)) return true;
  return false;
}

std::shared_ptr<UNode> UNode::Load(const std::string& path) {
  std::set<std::string> loading;
  return LoadNode(path, loading);
}

void UNode::UnloadAll() {
  // Drops the trees and the cache, but a node still held by a badge lives on, and loading its path
  // later makes a separate object.
  UNodeData::UnloadGame();
  Loaded().clear();
}

void GachaNotiData::OnBuild(std::string& out) {
  UNode::OnBuild(out);
  out += SaverData::TimeGacha() <= 0 ? "1" : "0";
}

void ShopSkinNotiData::OnBuild(std::string& out) {
  UNode::OnBuild(out);
  // An owned skin still writes its digit, so the digits of later siblings keep their places.
  if (SaverData::SkinHeroOwned(0, idSkin)) {
    out += "0";
    return;
  }
  canBuy = isGift ? Mediation::Instance()->HasRewardVideo() : SaverData::Coin() >= cost;
  out += canBuy ? "1" : "0";
}

// ---------------------------------------------------------------- UTree, UNodeData

UTree::SaveData UTree::GetTreeSaveData() const {
  SaveData data;
  data.i = id;
  // An empty slot is saved as "0" to keep the following versions in line with their nodes.
  for (const auto& n : nodes) data.d.push_back(n ? n->Version() : std::string("0"));
  return data;
}

void UTree::SetTreeSaveData(const SaveData& saveData) {
  if (saveData.IsEmpty()) {
    Reset();
    return;
  }
  for (size_t k = 0; k < nodes.size(); ++k) {
    if (!nodes[k]) continue;
    // With three nodes and two saved versions, the third node resets.
    if (k < saveData.d.size()) nodes[k]->SetVersion(saveData.d[k]);
    else nodes[k]->Reset();
  }
}

void UTree::Reset() {
  for (auto& n : nodes)
    if (n) n->Reset();
}

UTree::SaveData UNodeData::SaveData::GetData(const std::string& id) const {
  for (const auto& entry : d)
    if (entry.i == id) return entry;
  return {};
}

std::string UNodeData::SaveToJson() const {
  // Keys in the record's field order: {"d":[{"i":…,"d":[…]}]}.
  nlohmann::ordered_json entries = nlohmann::ordered_json::array();
  for (const UTree& tree : trees) {
    UTree::SaveData data = tree.GetTreeSaveData();
    nlohmann::ordered_json entry;
    entry["i"] = data.i;
    entry["d"] = data.d;
    entries.push_back(std::move(entry));
  }
  nlohmann::ordered_json record;
  record["d"] = std::move(entries);
  return record.dump();
}

void UNodeData::LoadFromJson(const std::string& text) {
  if (text.empty()) {
    Reset();
    return;
  }
  SaveData data;
  // Parsing with exceptions off yields a discarded value for broken text, which is not an object
  // and so reaches the warning below.
  auto j = engine::json::parse(text, nullptr, false);
  if (j.is_object()) {
    if (auto it = j.find("d"); it != j.end() && it->is_array())
      for (const auto& entry : *it) {
        if (!entry.is_object()) continue;
        UTree::SaveData tree;
        if (auto id = entry.find("i"); id != entry.end() && id->is_string()) tree.i = id->get<std::string>();
        // A version that is not a string becomes "0" instead of being skipped, since a version is
        // matched to its node by position.
        if (auto versions = entry.find("d"); versions != entry.end() && versions->is_array())
          for (const auto& v : *versions) tree.d.push_back(v.is_string() ? v.get<std::string>() : std::string("0"));
        data.d.push_back(std::move(tree));
      }
  } else {
    engine::Log::Warning("[UNode] the saved badge text is unreadable; every badge starts unseen");
  }
  if (data.IsEmpty()) {
    Reset();
    return;
  }
  // A tree without an entry receives an empty one and resets. An entry whose id matches no tree is
  // ignored and disappears at the next save.
  for (UTree& tree : trees) tree.SetTreeSaveData(data.GetData(tree.id));
}

void UNodeData::Reset() {
  for (UTree& tree : trees) tree.Reset();
}

UNodeData* UNodeData::Game() {
  auto& data = GameData();
  if (data || gGameDataTried) return data.get();
  gGameDataTried = true;
  auto j = engine::Resources::LoadJson(AssetPath);
  if (!j || !j->is_object()) {
    engine::Log::Error(std::string("[UNode] Cannot load node data at resources path: ") + AssetPath);
    return nullptr;
  }
  auto loaded = std::make_unique<UNodeData>();
  if (auto it = j->find("trees"); it != j->end() && it->is_array())
    for (const auto& t : *it) {
      if (!t.is_object()) continue;
      UTree tree;
      tree.id = t.value("id", std::string());
      // A node that fails to load stays in the list as null, so the saved versions after it still
      // meet the right nodes.
      if (auto nodes = t.find("nodes"); nodes != t.end() && nodes->is_array())
        for (const auto& path : *nodes)
          if (path.is_string()) tree.nodes.push_back(UNode::Load(path.get<std::string>()));
      loaded->trees.push_back(std::move(tree));
    }
  // Seen versions are restored before the trees are published through GameData.
  loaded->LoadFromJson(engine::Prefs::GetString(PrefsKey));
  data = std::move(loaded);
  return data.get();
}

void UNodeData::Store() {
  // Does nothing until Game has loaded the trees, so an earlier acknowledgement changes the node
  // in memory but leaves the saved text alone.
  if (UNodeData* data = GameData().get()) engine::Prefs::SetString(PrefsKey, data->SaveToJson());
}

void UNodeData::UnloadGame() {
  GameData().reset();
  gGameDataTried = false;
}

bool engine::FieldCodec<std::shared_ptr<UNode>>::Read(const engine::json& j, std::shared_ptr<UNode>& v,
                                                       engine::ReadContext& ctx) {
  if (j.is_null() || (j.is_string() && j.get<std::string>().empty())) {
    v.reset();
    return true;
  }
  if (!j.is_string()) return false;
  v = UNode::Load(j.get<std::string>());
  // A node that cannot be loaded is only a warning and leaves the field empty; false is kept for a
  // value of the wrong type.
  if (!v) ctx.Warn("node " + j.get<std::string>() + " could not be loaded");
  return true;
}

engine::json engine::FieldCodec<std::shared_ptr<UNode>>::Write(const std::shared_ptr<UNode>& v,
                                                                const engine::WriteContext&) {
  if (!v) return nullptr;
  // The path is found by comparing pointers in the cache, so a node that did not come from Load is
  // written as null.
  for (auto& [path, node] : Loaded())
    if (node == v) return path;
  return nullptr;
}

// ---------------------------------------------------------------- UNotiGraphic

void UNotiGraphic::SetState(bool on) {
  active = on;
  if (engine::SceneObject* g = graphic.get()) g->SetActive(on);
}

void UNotiGraphic::Reflect(engine::Fields<UNotiGraphic>& f) {
  f("graphic", &UNotiGraphic::graphic);
  f("active", &UNotiGraphic::active);
}

// ---------------------------------------------------------------- UNoti

void UNoti::Attach(UNode* n) {
  if (!n) return;
  n->AddBuildCallback(UNode::Callback::Bind(this, &UNoti::OnNodeBuilt));
  n->AddUpdateCallback(UNode::Callback::Bind(this, &UNoti::OnNodeUpdated));
}

void UNoti::Detach(UNode* n) {
  if (!n) return;
  // Must bind the same object and method as Attach for the listener to be matched.
  n->RemoveBuildCallback(UNode::Callback::Bind(this, &UNoti::OnNodeBuilt));
  n->RemoveUpdateCallback(UNode::Callback::Bind(this, &UNoti::OnNodeUpdated));
}

void UNoti::OnEnable() {
  // Attached before the rebuild below, because the dot is set from the node's build callback.
  Attach(node.get());
  if (RippleButton* b = button.get()) b->onClick.AddListener(this, &UNoti::UpdateNode);
  CheckToShow();
}

void UNoti::OnDisable() {
  Detach(node.get());
  if (RippleButton* b = button.get()) b->onClick.RemoveListener(this, &UNoti::UpdateNode);
  SetNotiState(false);
}

// Listeners stay registered from here to OnDestroy, even while the badge is disabled. CheckToShow
// ignores events in that time, and OnEnable rebuilds to catch up.
void UNoti::Start() {
  for (auto& l : listeners)
    if (UNotiListener* listener = l.get()) listener->Register(*this);
}

void UNoti::OnDestroy() {
  // Disabled first by the engine; the node lives on in the asset cache.
  for (auto& l : listeners)
    if (UNotiListener* listener = l.get()) listener->Unregister(*this);
}

void UNoti::ChangeNode(std::shared_ptr<UNode> other) {
  if (other == node) return;
  // A disabled badge has already detached in OnDisable and attaches again in OnEnable, so doing
  // either here would unbalance the pair.
  if (isActiveAndEnabled()) Detach(node.get());
  node = std::move(other);
  if (isActiveAndEnabled()) Attach(node.get());
  CheckToShow();
}

void UNoti::CheckToShow() {
  if (!isActiveAndEnabled() || !node) return;
  // The node may be shared, so this also refreshes other enabled badges attached to it.
  node->Build();
}

void UNoti::UpdateNode() {
  if (!isActiveAndEnabled() || !node) return;
  node->Update();
}

void UNoti::OnNodeBuilt() {
  if (!isActiveAndEnabled() || !node) return;
  SetNotiState(node->NewVersionAvailable());
}

void UNoti::OnNodeUpdated() { SetNotiState(false); }

void UNoti::SetNotiState(bool active) {
  notiGraphic.SetState(active);
  if (engine::ClipAnimation* clip = tween.get()) {
    if (active) clip->Play();
    else clip->Stop();
  }
}
