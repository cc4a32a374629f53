// Integers held masked (a key and the number XOR the key), so the plain number
// never sits in memory. They calculate and compare like the plain types;
// + - * and ++ -- wrap around; division by zero and MIN / -1 throw
// (std::domain_error, std::overflow_error) instead of being undefined.
#pragma once

#include <any>
#include <compare>
#include <concepts>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <type_traits>

// Declared ahead because the operand concepts name both classes before either is defined.
class SecuredInt;
class SecuredLong;

namespace SecuredDetail {
// bool is left out so that a truth value does not take part in arithmetic as 0 or 1 through these
// operators.
template <class T>
concept SmallInt = std::integral<T> && !std::same_as<T, bool> && (sizeof(T) <= 4);
template <class T>
concept IntOperand = std::same_as<T, SecuredInt> || SmallInt<T>;
// Takes integers of any width, and SecuredInt too, so that mixed expressions can widen to 64 bits.
template <class T>
concept LongOperand = std::same_as<T, SecuredLong> || std::same_as<T, SecuredInt> ||
                      (std::integral<T> && !std::same_as<T, bool>);

int32_t Add(int32_t a, int32_t b);
int32_t Sub(int32_t a, int32_t b);
int32_t Mul(int32_t a, int32_t b);
int32_t Div(int32_t a, int32_t b);
int64_t Add(int64_t a, int64_t b);
int64_t Sub(int64_t a, int64_t b);
int64_t Mul(int64_t a, int64_t b);
int64_t Div(int64_t a, int64_t b);
// `bits` is the width of the original type; it affects only the hexadecimal form of negative
// numbers.
std::string FormatNumber(int64_t value, std::string_view format, int bits);
}  // namespace SecuredDetail

class SecuredInt {
 public:
  // The number is key ^ masked, so changing one word alone changes the number; ApplyNewKey changes
  // both together.
  int32_t key;
  int32_t masked;

  // 0, under the class-wide key.
  SecuredInt() : key(staticKey()), masked(staticKey()) {}
  // A plain int converts under a fresh random key.
  SecuredInt(int32_t value) : key(RandomKey()), masked(value ^ key) {}  // NOLINT: converts like an int
  // The second argument is the plain number, not the masked word: key 3 and value 5 store 3 and 6.
  SecuredInt(int32_t key_, int32_t value) : key(key_), masked(key_ ^ value) {}
  // From "key@masked"; anything else gives 0 with the class-wide key in both words.
  explicit SecuredInt(std::string_view text);
  // Under the class-wide key.
  static SecuredInt WithStaticKey(int32_t value) { return SecuredInt(staticKey(), value); }

  // XOR with the same key twice cancels out: 3 ^ 6 gives 5 again.
  int32_t Value() const { return key ^ masked; }
  operator int32_t() const { return Value(); }  // NOLINT

  // Keeps the number, changes the mask.
  void ApplyNewKey(int32_t newKey) {
    // Must run before `key` is overwritten, since it removes the old key and applies the new one
    // in one step. For 5 under key 3, new key 9 gives 6 ^ 3 ^ 9 = 12, and 9 ^ 12 is still 5.
    masked = masked ^ key ^ newKey;
    key = newKey;
  }
  // A key of 0 is ignored; values made before keep their own keys.
  static void SetNewKey(int32_t newKey) {
    // Under a key of 0 the masked word would equal the plain number.
    if (newKey != 0) staticKey() = newKey;
  }
  static int32_t StaticKey() { return staticKey(); }
  static int32_t RandomKey();

  // Writes the two words as they are, so the text constructor restores the same key as well as the
  // same number.
  std::string ToSerializedString() const { return std::to_string(key) + "@" + std::to_string(masked); }
  std::string ToString() const { return std::to_string(Value()); }
  // "D<n>" zero-padded, "X<n>"/"x<n>" hexadecimal, anything else plain.
  std::string ToString(std::string_view format) const { return SecuredDetail::FormatNumber(Value(), format, 32); }

  // Compares the numbers, so equal values under different keys are equal.
  bool Equals(const SecuredInt& other) const { return Value() == other.Value(); }
  bool Equals(const std::any& other) const {
    // The pointer form of any_cast gives null for another type, so an any holding a plain int is
    // unequal and nothing is thrown.
    const auto* o = std::any_cast<SecuredInt>(&other);
    return o && Equals(*o);
  }
  // Uses the number and not the stored words, so equal values agree whatever their keys.
  int32_t GetHashCode() const { return Value(); }

  // On a tie Max returns b and Min returns a. The copy keeps the key of the operand it came from,
  // which shows only in the stored words.
  static SecuredInt Max(const SecuredInt& a, const SecuredInt& b) { return a.Value() > b.Value() ? a : b; }
  static SecuredInt Min(const SecuredInt& a, const SecuredInt& b) { return a.Value() > b.Value() ? b : a; }
  static SecuredInt Clamp(const SecuredInt& value, const SecuredInt& min, const SecuredInt& max) {
    // The lower bound is tested first, so with crossed bounds it wins for small values: 5 between
    // 10 and 0 gives 10.
    if (value.Value() < min.Value()) return min;
    if (value.Value() > max.Value()) return max;
    return value;
  }

  // The result moves to the class-wide key, whatever key the object had before. The largest
  // int32_t wraps to the smallest.
  SecuredInt& operator++() { return *this = WithStaticKey(SecuredDetail::Add(Value(), 1)); }
  SecuredInt& operator--() { return *this = WithStaticKey(SecuredDetail::Sub(Value(), 1)); }
  SecuredInt operator++(int) {
    // The copy keeps the old key and masked word; only *this is masked anew.
    SecuredInt old = *this;
    ++*this;
    return old;
  }
  SecuredInt operator--(int) {
    SecuredInt old = *this;
    --*this;
    return old;
  }

 private:
  static int32_t& staticKey();
};

namespace SecuredDetail {
// Brings either kind of operand to int32_t, so one operator template serves secured and plain
// operands on both sides.
inline int32_t Plain(const SecuredInt& v) { return v.Value(); }
template <SmallInt T>
int32_t Plain(T v) {
  // A uint32_t above 2,147,483,647 wraps to a negative number: 4294967295 becomes -1.
  return static_cast<int32_t>(v);
}
}  // namespace SecuredDetail

// At least one operand must be a SecuredInt, so arithmetic between plain integers is untouched.
// Operand types are deduced exactly, so neither side goes through the implicit conversions.
template <class A, class B>
  requires SecuredDetail::IntOperand<A> && SecuredDetail::IntOperand<B> &&
           (std::same_as<A, SecuredInt> || std::same_as<B, SecuredInt>)
SecuredInt operator+(const A& a, const B& b) {
  return SecuredInt::WithStaticKey(SecuredDetail::Add(SecuredDetail::Plain(a), SecuredDetail::Plain(b)));
}
template <class A, class B>
  requires SecuredDetail::IntOperand<A> && SecuredDetail::IntOperand<B> &&
           (std::same_as<A, SecuredInt> || std::same_as<B, SecuredInt>)
SecuredInt operator-(const A& a, const B& b) {
  return SecuredInt::WithStaticKey(SecuredDetail::Sub(SecuredDetail::Plain(a), SecuredDetail::Plain(b)));
}
template <class A, class B>
  requires SecuredDetail::IntOperand<A> && SecuredDetail::IntOperand<B> &&
           (std::same_as<A, SecuredInt> || std::same_as<B, SecuredInt>)
SecuredInt operator*(const A& a, const B& b) {
  return SecuredInt::WithStaticKey(SecuredDetail::Mul(SecuredDetail::Plain(a), SecuredDetail::Plain(b)));
}
template <class A, class B>
  requires SecuredDetail::IntOperand<A> && SecuredDetail::IntOperand<B> &&
           (std::same_as<A, SecuredInt> || std::same_as<B, SecuredInt>)
SecuredInt operator/(const A& a, const B& b) {
  // Div throws before a result exists, so a failed division leaves both operands as they were.
  return SecuredInt::WithStaticKey(SecuredDetail::Div(SecuredDetail::Plain(a), SecuredDetail::Plain(b)));
}
template <class A, class B>
  requires SecuredDetail::IntOperand<A> && SecuredDetail::IntOperand<B> &&
           (std::same_as<A, SecuredInt> || std::same_as<B, SecuredInt>)
bool operator==(const A& a, const B& b) {
  // C++20 derives != from this, and the reversed operand order as well.
  return SecuredDetail::Plain(a) == SecuredDetail::Plain(b);
}
// The ordering compares unmasked numbers, and the compiler builds <, <=, > and >= from it.
template <class A, class B>
  requires SecuredDetail::IntOperand<A> && SecuredDetail::IntOperand<B> &&
           (std::same_as<A, SecuredInt> || std::same_as<B, SecuredInt>)
std::strong_ordering operator<=>(const A& a, const B& b) {
  return SecuredDetail::Plain(a) <=> SecuredDetail::Plain(b);
}

inline std::ostream& operator<<(std::ostream& os, const SecuredInt& v) { return os << v.Value(); }

// The 64-bit counterpart of SecuredInt, with its own class-wide key. Unlike SecuredInt it draws no
// random keys and has no serialized text form.
class SecuredLong {
 public:
  int64_t key;
  int64_t masked;

  SecuredLong() : key(staticKey()), masked(staticKey()) {}
  // Plain numbers and SecuredInt convert under the class-wide key.
  SecuredLong(int64_t value) : key(staticKey()), masked(value ^ key) {}  // NOLINT
  // Widening keeps the sign, so -1 stays -1 and does not become 4294967295.
  SecuredLong(int32_t value) : SecuredLong(static_cast<int64_t>(value)) {}  // NOLINT
  // Unmasks with the key of the SecuredInt and masks again under the 64-bit key; the 32-bit key is
  // not carried over.
  SecuredLong(const SecuredInt& value) : SecuredLong(static_cast<int64_t>(value.Value())) {}  // NOLINT
  SecuredLong(int64_t key_, int64_t value) : key(key_), masked(key_ ^ value) {}

  int64_t Value() const { return key ^ masked; }
  operator int64_t() const { return Value(); }  // NOLINT

  void ApplyNewKey(int64_t newKey) {
    // As in SecuredInt, this needs the old key and so comes before the assignment below.
    masked = masked ^ key ^ newKey;
    key = newKey;
  }
  static void SetNewKey(int64_t newKey) {
    if (newKey != 0) staticKey() = newKey;
  }
  static int64_t StaticKey() { return staticKey(); }

  std::string ToString() const { return std::to_string(Value()); }
  std::string ToString(std::string_view format) const { return SecuredDetail::FormatNumber(Value(), format, 64); }

  bool Equals(const SecuredLong& other) const { return Value() == other.Value(); }
  bool Equals(const std::any& other) const {
    const auto* o = std::any_cast<SecuredLong>(&other);
    return o && Equals(*o);
  }
  // The low word XOR the high word.
  int32_t GetHashCode() const {
    // Unsigned, so the shift fills with zeros: 4294967296 has high word 1 and low word 0 and
    // hashes to 1, while -1 hashes to 0.
    auto v = static_cast<uint64_t>(Value());
    return static_cast<int32_t>(static_cast<uint32_t>(v) ^ static_cast<uint32_t>(v >> 32));
  }

  static SecuredLong Max(const SecuredLong& a, const SecuredLong& b) { return a.Value() > b.Value() ? a : b; }
  static SecuredLong Min(const SecuredLong& a, const SecuredLong& b) { return a.Value() > b.Value() ? b : a; }
  static SecuredLong Clamp(const SecuredLong& value, const SecuredLong& min, const SecuredLong& max) {
    // Returns a copy of whichever argument applies, with that argument's key.
    if (value.Value() < min.Value()) return min;
    if (value.Value() > max.Value()) return max;
    return value;
  }

  // The int64_t{1} is needed: a plain 1 would fit the 32-bit and the 64-bit Add equally well, and
  // the call would be ambiguous.
  SecuredLong& operator++() { return *this = SecuredLong(SecuredDetail::Add(Value(), int64_t{1})); }
  SecuredLong& operator--() { return *this = SecuredLong(SecuredDetail::Sub(Value(), int64_t{1})); }
  SecuredLong operator++(int) {
    SecuredLong old = *this;
    ++*this;
    return old;
  }
  SecuredLong operator--(int) {
    SecuredLong old = *this;
    --*this;
    return old;
  }

 private:
  static int64_t& staticKey();
};

namespace SecuredDetail {
// Widens each operand before the calculation, so a SecuredInt added to a SecuredLong cannot wrap
// at 32 bits.
inline int64_t Wide(const SecuredLong& v) { return v.Value(); }
inline int64_t Wide(const SecuredInt& v) { return v.Value(); }
template <std::integral T>
int64_t Wide(T v) {
  return static_cast<int64_t>(v);
}
// Requires a SecuredLong on one side, so two SecuredInt operands keep to the 32-bit operators
// above.
template <class A, class B>
concept LongPair = LongOperand<A> && LongOperand<B> && (std::same_as<A, SecuredLong> || std::same_as<B, SecuredLong>);
}  // namespace SecuredDetail

template <class A, class B>
  requires SecuredDetail::LongPair<A, B>
SecuredLong operator+(const A& a, const B& b) {
  return SecuredLong(SecuredDetail::Add(SecuredDetail::Wide(a), SecuredDetail::Wide(b)));
}
template <class A, class B>
  requires SecuredDetail::LongPair<A, B>
SecuredLong operator-(const A& a, const B& b) {
  return SecuredLong(SecuredDetail::Sub(SecuredDetail::Wide(a), SecuredDetail::Wide(b)));
}
template <class A, class B>
  requires SecuredDetail::LongPair<A, B>
SecuredLong operator*(const A& a, const B& b) {
  return SecuredLong(SecuredDetail::Mul(SecuredDetail::Wide(a), SecuredDetail::Wide(b)));
}
template <class A, class B>
  requires SecuredDetail::LongPair<A, B>
SecuredLong operator/(const A& a, const B& b) {
  // Throws as the 32-bit division does, here for 0 and for the smallest int64_t divided by -1.
  return SecuredLong(SecuredDetail::Div(SecuredDetail::Wide(a), SecuredDetail::Wide(b)));
}
template <class A, class B>
  requires SecuredDetail::LongPair<A, B>
bool operator==(const A& a, const B& b) {
  return SecuredDetail::Wide(a) == SecuredDetail::Wide(b);
}
// A SecuredInt or plain integer on either side is compared at 64 bits.
template <class A, class B>
  requires SecuredDetail::LongPair<A, B>
std::strong_ordering operator<=>(const A& a, const B& b) {
  return SecuredDetail::Wide(a) <=> SecuredDetail::Wide(b);
}

inline std::ostream& operator<<(std::ostream& os, const SecuredLong& v) { return os << v.Value(); }

// Hashes the number and not the stored words, because unordered containers need values that
// compare equal to hash equal, even under different keys.
template <>
struct std::hash<SecuredInt> {
  size_t operator()(const SecuredInt& v) const { return std::hash<int32_t>()(v.Value()); }
};
// The same rule for the 64-bit type; it uses std::hash of int64_t and is separate from
// GetHashCode.
template <>
struct std::hash<SecuredLong> {
  size_t operator()(const SecuredLong& v) const { return std::hash<int64_t>()(v.Value()); }
};
