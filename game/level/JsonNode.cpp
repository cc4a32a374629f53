/*
 * Turns JSON text into a tree of JsonNode values, answers lookups in it and prints it back as
 * compact text. Parse checks the nesting depth, then lets the nlohmann SAX parser drive
 * JsonNodeBuilder, which keeps the open containers on a stack and hands over the finished root.
 * Scalars are kept as text and converted when read, so a malformed number shows up as 0 and not as
 * a parse failure. Lookups that miss return one shared empty node, which lets callers chain reads
 * without checking each step.
 */
#include "game/level/JsonNode.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "engine/core/JsonGuard.h"
#include "engine/io/Text.h"

namespace {

// The node is allocated once and never freed, so references to it stay valid even while other
// statics are destroyed. Its kind is None, so looking up a key or index in it returns it again.
const JsonNode& Absent() {
  static const JsonNode* none = new JsonNode();
  return *none;
}

// The loop variable must be unsigned: as a signed char, a UTF-8 byte such as 0xC3 would be
// negative, pass the `< 0x20` test and be escaped. As it stands, bytes from 0x80 up are copied
// unchanged.
void WriteString(const std::string& s, std::string& out) {
  out.push_back('"');
  for (unsigned char c : s) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      default:
        if (c < 0x20) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", c);
          out += buf;
        } else {
          out.push_back(static_cast<char>(c));
        }
    }
  }
  out.push_back('"');
}

}  // namespace

// Builds the node tree from the parser's events; numbers keep the text they were written with.
class JsonNodeBuilder : public nlohmann::json_sax<nlohmann::json> {
 public:
  JsonNode root;
  std::string error;

  bool null() override { return Put(Leaf(JsonNode::Kind::Null, "")); }
  bool boolean(bool val) override { return Put(Leaf(JsonNode::Kind::Bool, val ? "true" : "false")); }
  // Integers come without their text; re-printing them gives it back exactly (leading
  // zeros and "+" are not valid JSON; "-0" reads 0 either way).
  bool number_integer(number_integer_t val) override { return Put(Leaf(JsonNode::Kind::Number, std::to_string(val))); }
  bool number_unsigned(number_unsigned_t val) override {
    return Put(Leaf(JsonNode::Kind::Number, std::to_string(val)));
  }
  // The parser's own text is kept instead of the double, so 1.50 stays "1.50". Integers too large
  // for 64 bits also arrive here.
  bool number_float(number_float_t, const string_t& s) override { return Put(Leaf(JsonNode::Kind::Number, s)); }
  bool string(string_t& val) override { return Put(Leaf(JsonNode::Kind::String, val)); }
  bool binary(binary_t&) override { return Put(Leaf(JsonNode::Kind::Null, "")); }
  bool start_object(std::size_t) override {
    // The container's own key is saved with it, because the keys read inside it will overwrite
    // pendingKey_.
    stack_.push_back(Frame{JsonNode::MakeObject(), pendingKey_});
    return true;
  }
  bool key(string_t& val) override {
    pendingKey_ = val;
    return true;
  }
  bool end_object() override { return Close(); }
  bool start_array(std::size_t) override {
    stack_.push_back(Frame{JsonNode::MakeArray(), pendingKey_});
    return true;
  }
  bool end_array() override { return Close(); }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& ex) override {
    error = ex.what();
    // Returning false makes the parser stop, and sax_parse then returns false to Parse.
    return false;
  }

 private:
  struct Frame {
    JsonNode node;
    std::string key;  // under which the node goes into its parent object
  };
  static JsonNode Leaf(JsonNode::Kind k, std::string text) {
    JsonNode n;
    n.kind_ = k;
    n.text_ = std::move(text);
    return n;
  }
  // Files a finished value: as the root when no container is open, otherwise into the innermost
  // one. A duplicate key goes through Set, so the last value wins at the first one's position.
  bool Put(JsonNode n) {
    if (stack_.empty()) {
      root = std::move(n);
      return true;
    }
    JsonNode& parent = stack_.back().node;
    if (parent.IsArray()) parent.Add(std::move(n));
    else parent.Set(pendingKey_, std::move(n));
    return true;
  }
  bool Close() {
    Frame f = std::move(stack_.back());
    stack_.pop_back();
    // This has to come before Put, which files the node under pendingKey_. In {"a":{"b":1}} the
    // key is still "b" when the inner object closes; restoring "a" puts it in the right place.
    pendingKey_ = f.key;
    return Put(std::move(f.node));
  }
  std::vector<Frame> stack_;
  std::string pendingKey_;
};

JsonNode JsonNode::MakeObject() {
  JsonNode n;
  n.kind_ = Kind::Object;
  return n;
}

JsonNode JsonNode::MakeArray() {
  JsonNode n;
  n.kind_ = Kind::Array;
  return n;
}

JsonNode JsonNode::MakeString(std::string text) {
  JsonNode n;
  n.kind_ = Kind::String;
  n.text_ = std::move(text);
  return n;
}

// The token is not checked: whatever is not exactly true, false or null becomes a Number and is
// later written without quotes. The text of null is cleared so that Value() gives "".
JsonNode JsonNode::MakeBare(std::string token) {
  JsonNode n;
  n.kind_ = Kind::Number;
  if (token == "true" || token == "false") n.kind_ = Kind::Bool;
  if (token == "null") {
    n.kind_ = Kind::Null;
    token.clear();
  }
  n.text_ = std::move(token);
  return n;
}

// On success `error` is not written, so a caller that tests it should pass in an empty string.
JsonNode JsonNode::Parse(const std::string& text, std::string* error) {
  // Node trees are freed and printed recursively: refuse what would run the stack out.
  if (engine::JsonTooDeep(text)) {
    if (error) *error = engine::JsonTooDeepMessage();
    return JsonNode();
  }
  JsonNodeBuilder builder;
  bool ok = false;
  // Exceptions thrown while the builder handles an event, such as a failed allocation, end up as
  // an ordinary parse failure.
  try {
    ok = nlohmann::json::sax_parse(text, &builder);
  } catch (const std::exception& e) {
    builder.error = e.what();
    ok = false;
  }
  // A partly built root is dropped here, so callers never see half a document.
  if (!ok) {
    if (error) *error = builder.error.empty() ? "not a JSON document" : builder.error;
    return JsonNode();
  }
  return std::move(builder.root);
}

int JsonNode::ToInt(const std::string& text) { return engine::text::ParseInt(text).value_or(0); }

float JsonNode::ToFloat(const std::string& text) {
  // Words such as "nan" or "inf" are not level numbers: they would poison the physics.
  float v = engine::text::ParseFloat(text).value_or(0.0f);
  return std::isfinite(v) ? v : 0.0f;
}

double JsonNode::ToDouble(const std::string& text) {
  double v = engine::text::ParseDouble(text).value_or(0.0);
  return std::isfinite(v) ? v : 0.0;
}

// Text that ParseBool does not recognise counts as true unless it is empty, so a misspelt value
// switches a flag on, not off.
bool JsonNode::ToBool(const std::string& text) {
  if (auto b = engine::text::ParseBool(text)) return *b;
  return !text.empty();
}

std::string JsonNode::FormatFloat(float v) {
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
  char buf[96];
  auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
  if (ec != std::errc()) return "0";
  std::string s(buf, p);
  // Only negative zero prints as "-0"; -0.5 keeps its sign.
  if (s == "-0") s = "0";
  return s;
}

int JsonNode::AsInt() const { return ToInt(text_); }
float JsonNode::AsFloat() const { return ToFloat(text_); }
double JsonNode::AsDouble() const { return ToDouble(text_); }
bool JsonNode::AsBool() const { return ToBool(text_); }

// The pointer aims into members_, so adding another member may invalidate it.
const JsonNode* JsonNode::Find(const std::string& key) const {
  if (kind_ != Kind::Object) return nullptr;
  if (!index_.empty()) {
    auto it = index_.find(key);
    // The index holds positions, not pointers, because members_ moves its elements when it grows.
    return it == index_.end() ? nullptr : &members_[it->second].second;
  }
  for (const auto& [k, v] : members_)
    if (k == key) return &v;
  return nullptr;
}

bool JsonNode::HasKey(const std::string& key) const { return Find(key) != nullptr; }

const JsonNode& JsonNode::operator[](const std::string& key) const {
  const JsonNode* v = Find(key);
  return v ? *v : Absent();
}

// A negative int index arrives here as the largest size_t, fails the range test and reads as
// absent.
const JsonNode& JsonNode::operator[](size_t index) const {
  if (kind_ == Kind::Array && index < items_.size()) return items_[index];
  return Absent();
}

// A node of another kind is first replaced by an empty object, losing its text or items. The
// returned reference holds only until a further member is added.
JsonNode& JsonNode::Set(const std::string& key, JsonNode value) {
  if (kind_ != Kind::Object) {
    *this = MakeObject();
  }
  if (JsonNode* v = const_cast<JsonNode*>(Find(key))) {
    *v = std::move(value);
    return *v;
  }
  members_.emplace_back(key, std::move(value));
  // Small objects (every level record) search their few keys; big ones keep an index.
  if (!index_.empty()) {
    // Once built, the index must learn of each new member, since Find then looks nowhere else. It
    // is built when the 17th member arrives, covering the earlier 16 too.
    index_.emplace(key, members_.size() - 1);
  } else if (members_.size() > kIndexFrom) {
    for (size_t i = 0; i < members_.size(); ++i) index_.emplace(members_[i].first, i);
  }
  return members_.back().second;
}

JsonNode& JsonNode::Add(JsonNode value) {
  if (kind_ != Kind::Array) *this = MakeArray();
  items_.push_back(std::move(value));
  return items_.back();
}

std::string JsonNode::ToString() const {
  std::string out;
  Write(out);
  return out;
}

// Calls itself for each nested value, so stack use grows with the depth of the tree.
void JsonNode::Write(std::string& out) const {
  switch (kind_) {
    case Kind::None:
    case Kind::Null: out += "null"; break;
    case Kind::Bool:
    // An empty token, as MakeBare("") would leave, is written as null because nothing at all would
    // break the JSON.
    case Kind::Number: out += text_.empty() ? "null" : text_; break;
    case Kind::String: WriteString(text_, out); break;
    case Kind::Object: {
      out.push_back('{');
      bool first = true;
      for (const auto& [k, v] : members_) {
        if (!first) out.push_back(',');
        first = false;
        WriteString(k, out);
        out.push_back(':');
        v.Write(out);
      }
      out.push_back('}');
      break;
    }
    case Kind::Array: {
      out.push_back('[');
      for (size_t i = 0; i < items_.size(); ++i) {
        if (i) out.push_back(',');
        items_[i].Write(out);
      }
      out.push_back(']');
      break;
    }
  }
}
