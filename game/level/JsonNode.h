// The level files' JSON document: string-keyed nodes that keep each value's own text,
// so a value reads the same whether it was written as a string or as a bare token.
//
// Value rules (the whole level file):
//   int   - a decimal integer parse of the text; anything else ("1.5", "1e5") reads 0;
//   float - a decimal number with a point, exponent form accepted; anything else reads 0;
//   bool  - "True"/"False" in any letter case; any other non-empty text reads true;
//           an empty text (or an absent key) reads false;
//   text  - the text itself; an absent key reads "".
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

class JsonNode {
 public:
  enum class Kind { None, Null, Bool, Number, String, Object, Array };

  JsonNode() = default;
  static JsonNode MakeObject();
  static JsonNode MakeArray();
  static JsonNode MakeString(std::string text);
  // A bare token (number or word) written as it stands.
  static JsonNode MakeBare(std::string token);

  // Parses a document; a broken text (or one nested deeper than the engine's JSON limit)
  // gives a node of kind None and, when `error` is given, the parser's message.
  static JsonNode Parse(const std::string& text, std::string* error = nullptr);

  Kind kind() const { return kind_; }
  // False for the node an absent key or index reads as.
  bool exists() const { return kind_ != Kind::None; }
  bool IsObject() const { return kind_ == Kind::Object; }
  bool IsArray() const { return kind_ == Kind::Array; }

  // The value's text: a string's characters, a number's token as written, "true"/"false";
  // "" for null, absent nodes, objects and arrays.
  const std::string& Value() const { return text_; }
  int AsInt() const;
  float AsFloat() const;
  double AsDouble() const;
  bool AsBool() const;

  // Objects: keys in document order.
  bool HasKey(const std::string& key) const;
  const JsonNode& operator[](const std::string& key) const;
  const std::vector<std::pair<std::string, JsonNode>>& members() const { return members_; }
  // Sets a member, replacing an existing key in place (so keys keep their first position).
  JsonNode& Set(const std::string& key, JsonNode value);
  JsonNode& Set(const std::string& key, const std::string& text) { return Set(key, MakeString(text)); }
  JsonNode& Set(const std::string& key, const char* text) { return Set(key, MakeString(text)); }
  // Arrays.
  size_t Count() const { return kind_ == Kind::Array ? items_.size() : members_.size(); }
  const JsonNode& operator[](size_t index) const;
  const JsonNode& operator[](int index) const { return (*this)[static_cast<size_t>(index < 0 ? -1 : index)]; }
  const std::vector<JsonNode>& items() const { return items_; }
  JsonNode& Add(JsonNode value);

  // Compact JSON text, members in their order.
  std::string ToString() const;

  // The value rules on a bare text (shared with records that hold texts).
  static int ToInt(const std::string& text);
  static float ToFloat(const std::string& text);
  static double ToDouble(const std::string& text);
  static bool ToBool(const std::string& text);

  // Writers' forms: plain decimal (never an exponent), "True"/"False".
  static std::string FormatFloat(float v);
  static std::string FormatInt(int v) { return std::to_string(v); }
  static std::string FormatBool(bool v) { return v ? "True" : "False"; }

 private:
  friend class JsonNodeBuilder;
  static constexpr size_t kIndexFrom = 16;
  void Write(std::string& out) const;
  const JsonNode* Find(const std::string& key) const;

  Kind kind_ = Kind::None;
  std::string text_;
  std::vector<std::pair<std::string, JsonNode>> members_;
  std::vector<JsonNode> items_;
  std::unordered_map<std::string, size_t> index_;  // key → member, for objects past kIndexFrom keys
};
