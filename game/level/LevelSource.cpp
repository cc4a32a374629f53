#include "game/level/LevelSource.h"

#include <cctype>
#include <map>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "game/level/LevelData.h"
#include "game/level/LevelHooks.h"
#include "game/level/ObjectInGame.h"

namespace LevelSource {

namespace {

// Record keys the source names its own way.
const std::pair<const char*, const char*> kRenamed[] = {{"objectName", "kind"}, {"posX", "x"}, {"posY", "y"}, {"rotationZ", "rotation"}};

std::string SourceKey(const std::string& key) {
  for (const auto& [record, source] : kRenamed)
    if (key == record) return source;
  return key;
}
std::string RecordKey(const std::string& key) {
  for (const auto& [record, source] : kRenamed)
    if (key == source) return record;
  return key;
}

// A plain decimal number (a JSON number token), written bare in the source.
bool IsNumber(const std::string& s) {
  size_t i = 0, n = s.size();
  if (i < n && s[i] == '-') ++i;
  if (i >= n || !std::isdigit(static_cast<unsigned char>(s[i]))) return false;
  if (s[i] == '0' && i + 1 < n && s[i + 1] != '.') return false;
  while (i < n && std::isdigit(static_cast<unsigned char>(s[i]))) ++i;
  if (i < n && s[i] == '.') {
    if (++i >= n) return false;
    while (i < n && std::isdigit(static_cast<unsigned char>(s[i]))) ++i;
  }
  return i == n;
}

JsonNode SourceValue(const std::string& v) { return IsNumber(v) ? JsonNode::MakeBare(v) : JsonNode::MakeString(v); }

// Nested records (a spiked slider's spike) are kept whole, as the file writes them.
JsonNode SourceValue(const JsonNode& v) { return v.IsObject() || v.IsArray() ? v : SourceValue(v.Value()); }

// Record values are texts; nested records keep their own texts.
JsonNode RecordValue(const JsonNode& v) {
  if (v.IsObject()) {
    JsonNode o = JsonNode::MakeObject();
    for (const auto& [k, m] : v.members()) o.Set(k, RecordValue(m));
    return o;
  }
  if (v.IsArray()) {
    JsonNode a = JsonNode::MakeArray();
    for (const JsonNode& m : v.items()) a.Add(RecordValue(m));
    return a;
  }
  // A number the source writes with a fraction or an exponent reads as the game writes
  // floats ("1.0" is "1"), so the packed file is what the level saves back.
  const std::string& t = v.Value();
  if (v.kind() == JsonNode::Kind::Number && t.find_first_of(".eE") != std::string::npos)
    return JsonNode::MakeString(JsonNode::FormatFloat(JsonNode::ToFloat(t)));
  return JsonNode::MakeString(t);
}

bool Same(const JsonNode& a, const JsonNode& b) { return a.ToString() == RecordValue(b).ToString(); }

}  // namespace

bool IsSource(const JsonNode& j) { return j.IsObject() && j["objects"].IsArray() && !j.HasKey("data"); }

const JsonNode& DefaultRecord(const std::string& kind) {
  static std::map<std::string, JsonNode> cache;
  auto it = cache.find(kind);
  if (it != cache.end()) return it->second;
  // Without a template the base keys still have their usual values, so a source reads
  // the same before and after its kind's template exists.
  JsonNode record = JsonNode::MakeObject();
  for (const auto& [k, v] : std::initializer_list<std::pair<const char*, const char*>>{
           {"objectName", ""}, {"posX", "0"}, {"posY", "0"}, {"rotationZ", "0"}, {"rotationY", "0"},
           {"scaleX", "1"}, {"scaleY", "1"}, {"activeRequired", "False"}, {"numberDataHint", "0"}})
    record.Set(k, v);
  if (auto t = LevelHooks::CallGetTemplateObject(LevelData::kObjectPrefix + kind)) {
    engine::SceneObject* o = engine::Instantiate(*t, nullptr, LevelData::kObjectPrefix + kind);
    if (ObjectInGame* obj = o ? o->GetComponent<ObjectInGame>() : nullptr) {
      // A rope object finds its ropes and hung object on its start; its record names them.
      if (auto* rope = dynamic_cast<ObjectInGameRope*>(obj)) rope->GetRef();
      record = obj->SaveData();
    }
    if (o) engine::DestroyImmediate(o);
  }
  return cache.emplace(kind, std::move(record)).first->second;
}

std::optional<JsonNode> ToDocument(const JsonNode& source, std::string* error) {
  if (!IsSource(source)) {
    if (error) *error = "a level source has \"level\" keys and an \"objects\" list";
    return std::nullopt;
  }
  JsonNode doc = JsonNode::MakeObject();
  for (const auto& [k, v] : source["level"].members()) doc.Set(k, RecordValue(v));
  JsonNode data = JsonNode::MakeArray();
  const std::vector<JsonNode>& objects = source["objects"].items();
  for (size_t i = 0; i < objects.size(); ++i) {
    const JsonNode& o = objects[i];
    std::string kind = o["kind"].Value();
    if (!o.IsObject() || kind.empty()) {
      if (error) *error = "object " + std::to_string(i) + " names no kind";
      return std::nullopt;
    }
    const JsonNode& base = DefaultRecord(kind);
    // A rope object with one rope writes no second rope (its template has two).
    const JsonNode& ropes = o.HasKey("numberRope") ? o["numberRope"] : base["numberRope"];
    bool oneRope = base.HasKey("numberRope") && RecordValue(ropes).AsInt() < 2;
    auto dropped = [&](const std::string& k) {
      return oneRope && (k == "posXr2" || k == "posYr2" || k == "rotationr2" || k == "scaleXr2" || k == "scaleYr2");
    };
    JsonNode record = JsonNode::MakeObject();
    record.Set("objectName", kind);
    // The template's keys in their order; keys it lacks (the hint steps) follow the base
    // keys, where records write them.
    auto extras = [&] {
      for (const auto& [k, v] : o.members())
        if (k != "kind" && !base.HasKey(RecordKey(k)) && !dropped(RecordKey(k))) record.Set(RecordKey(k), RecordValue(v));
    };
    bool placed = false;
    for (const auto& [k, v] : base.members()) {
      if (k == "objectName" || dropped(k)) continue;
      record.Set(k, RecordValue(v));
      if (k == "numberDataHint") {
        extras();
        placed = true;
      }
    }
    if (!placed) extras();
    for (const auto& [k, v] : o.members())
      if (k != "kind" && !dropped(RecordKey(k))) record.Set(RecordKey(k), RecordValue(v));
    data.Add(std::move(record));
  }
  doc.Set("data", std::move(data));
  return doc;
}

std::string Print(const JsonNode& document) {
  std::string out = "{\n  \"level\": {";
  bool first = true;
  for (const auto& [k, v] : document.members()) {
    if (k == "data") continue;
    JsonNode pair = JsonNode::MakeObject();
    pair.Set(k, SourceValue(v.Value()));
    std::string text = pair.ToString();
    out += (first ? "\n    " : ",\n    ") + text.substr(1, text.size() - 2);
    first = false;
  }
  out += "\n  },\n  \"objects\": [";
  const std::vector<JsonNode>& records = document["data"].items();
  for (size_t i = 0; i < records.size(); ++i) {
    const JsonNode& r = records[i];
    std::string kind = r["objectName"].Value();
    const JsonNode& base = DefaultRecord(kind);
    JsonNode o = JsonNode::MakeObject();
    o.Set("kind", kind);
    // Place first, then the kind's own keys in the record's order.
    for (const char* key : {"posX", "posY", "rotationZ"})
      if (r.HasKey(key) && (!base.HasKey(key) || base[key].Value() != r[key].Value() || key[0] == 'p'))
        o.Set(SourceKey(key), SourceValue(r[key].Value()));
    for (const auto& [k, v] : r.members()) {
      if (k == "objectName" || k == "posX" || k == "posY" || k == "rotationZ") continue;
      if (base.HasKey(k) && Same(RecordValue(base[k]), v)) continue;
      o.Set(SourceKey(k), SourceValue(v));
    }
    out += (i ? ",\n    " : "\n    ") + o.ToString();
  }
  out += "\n  ]\n}\n";
  return out;
}

}  // namespace LevelSource
