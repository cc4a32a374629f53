/*
 * Holds the arithmetic, number formatting and key handling behind the masked integer types. Their
 * operators unmask the operands, calculate here on plain numbers and mask the result again. Each
 * of the two types has one class-wide key, held in a function-local static that stays the same
 * until SetNewKey changes it.
 */
#include "framework/SecuredInt.h"

#include <climits>
#include <cstdio>
#include <random>
#include <stdexcept>

#include "engine/core/Runtime.h"
#include "engine/io/Text.h"

namespace SecuredDetail {

// Wrap-around arithmetic through the unsigned types, where overflow is defined.
int32_t Add(int32_t a, int32_t b) { return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b)); }
int32_t Sub(int32_t a, int32_t b) { return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b)); }
int32_t Mul(int32_t a, int32_t b) { return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b)); }
int32_t Div(int32_t a, int32_t b) {
  if (b == 0) throw std::domain_error("SecuredInt: division by zero");
  // The quotient would be 2147483648, one more than an int32_t can hold.
  if (a == INT32_MIN && b == -1) throw std::overflow_error("SecuredInt: the quotient does not fit");
  return a / b;
}
int64_t Add(int64_t a, int64_t b) { return static_cast<int64_t>(static_cast<uint64_t>(a) + static_cast<uint64_t>(b)); }
int64_t Sub(int64_t a, int64_t b) { return static_cast<int64_t>(static_cast<uint64_t>(a) - static_cast<uint64_t>(b)); }
int64_t Mul(int64_t a, int64_t b) { return static_cast<int64_t>(static_cast<uint64_t>(a) * static_cast<uint64_t>(b)); }
int64_t Div(int64_t a, int64_t b) {
  if (b == 0) throw std::domain_error("SecuredLong: division by zero");
  if (a == INT64_MIN && b == -1) throw std::overflow_error("SecuredLong: the quotient does not fit");
  return a / b;
}

std::string FormatNumber(int64_t value, std::string_view format, int bits) {
  if (format.empty()) return std::to_string(value);
  char kind = format[0];
  int width = 0;
  if (format.size() > 1) {
    auto w = engine::text::ParseInt(std::string(format.substr(1)));
    // An unreadable width drops the whole format and gives plain decimal.
    if (!w) return std::to_string(value);
    // The cap of 64 keeps padded hexadecimal and its closing zero within the 80-byte buffer below.
    width = std::max(0, std::min(*w, 64));
  }
  if (kind == 'D' || kind == 'd') return engine::text::Pad(value, width);
  if (kind == 'X' || kind == 'x') {
    // `bits` decides how far a negative number extends: -1 prints FFFFFFFF for 32 bits and sixteen
    // F digits for 64.
    char buf[80];
    // Negative numbers print their two's complement, as the plain types do.
    std::snprintf(buf, sizeof buf, kind == 'X' ? "%0*llX" : "%0*llx", width,
                  static_cast<unsigned long long>(bits == 32 ? static_cast<uint32_t>(value)
                                                             : static_cast<uint64_t>(value)));
    return buf;
  }
  return std::to_string(value);
}

}  // namespace SecuredDetail

// Being set up on first use, the key is ready even for SecuredInt objects built during static
// initialization. The reference lets SetNewKey replace it.
int32_t& SecuredInt::staticKey() {
  static int32_t key = 0x5A3C96E1;
  return key;
}

int64_t& SecuredLong::staticKey() {
  static int64_t key = 0x2D7B1F4C9E68A35BLL;
  return key;
}

int32_t SecuredInt::RandomKey() {
  auto draw = [] {
    if (engine::Runtime::Exists()) return engine::Rand().Value();
    // Without a running engine each thread draws from its own generator, so no locking is needed.
    thread_local std::mt19937 gen{std::random_device{}()};
    return std::uniform_real_distribution<float>(0.0f, 1.0f)(gen);
  };
  uint32_t key = 0;
  // Each draw from 0 to 1 becomes a byte of 0 to 255 in its own position, so the additions never
  // carry into one another.
  for (int i = 0; i < 4; ++i) key += static_cast<uint32_t>(draw() * 255.0f) << (8 * i);
  return static_cast<int32_t>(key);
}

// Equal words mean 0, so each early return leaves a valid zero. "3@6" gives 3 ^ 6 = 5.
SecuredInt::SecuredInt(std::string_view text) : key(staticKey()), masked(staticKey()) {
  size_t at = text.find('@');
  if (at == std::string_view::npos) return;
  std::string_view rest = text.substr(at + 1);
  // Text from a second '@' onward is ignored.
  size_t next = rest.find('@');
  auto k = engine::text::ParseInt(std::string(text.substr(0, at)));
  auto m = engine::text::ParseInt(std::string(next == std::string_view::npos ? rest : rest.substr(0, next)));
  if (!k || !m) return;
  // Assigned only once both numbers have parsed, so a key never gets paired with the wrong masked
  // word.
  key = *k;
  masked = *m;
}
