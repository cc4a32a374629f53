/*
 * Converts numbers and booleans to text and back without depending on the locale for numbers.
 * Formatting uses the shortest digits that read back to the same value. Parsing trims the ends and
 * then requires the whole rest to match, giving nullopt where it does not.
 */
#include "engine/io/Text.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace engine::text {
namespace {
std::string Trim(const std::string& s) {
  size_t a = 0, b = s.size();
  while (a < b && std::isspace(static_cast<unsigned char>(s[a]))) ++a;
  while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1]))) --b;
  return s.substr(a, b - a);
}

template <class T>
std::optional<T> ParseIntegral(const std::string& in) {
  std::string s = Trim(in);
  if (s.empty()) return std::nullopt;
  const char* b = s.data();
  // from_chars does not accept a leading plus sign, so it is stepped over here.
  if (*b == '+') ++b;
  T v{};
  auto [p, ec] = std::from_chars(b, s.data() + s.size(), v);
  // Both checks are needed: the error code catches overflow and missing digits, the end pointer
  // catches leftovers, as in "12abc".
  if (ec != std::errc() || p != s.data() + s.size()) return std::nullopt;
  return v;
}

template <class T>
std::optional<T> ParseFloating(const std::string& in) {
  std::string s = Trim(in);
  if (s.empty()) return std::nullopt;
  const char* b = s.data();
  if (*b == '+') ++b;
  T v{};
  // from_chars also reads "Infinity" and "NaN" in any letter case, so the special texts written by
  // FormatFloat and FormatDouble can be read back.
  auto [p, ec] = std::from_chars(b, s.data() + s.size(), v);
  if (ec != std::errc() || p != s.data() + s.size()) return std::nullopt;
  return v;
}
}  // namespace

std::string FormatFloat(float v) {
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
  char buf[64];
  // The float overload matters: 0.1f gives "0.1", while the same value widened to double would
  // give "0.10000000149011612".
  auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v);
  if (ec != std::errc()) return "0";
  std::string s(buf, p);
  // Negative zero is written as plain "0", so its sign is lost on purpose when the text is read
  // back.
  if (s == "-0") s = "0";
  return s;
}

std::string FormatDouble(double v) {
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
  char buf[64];
  auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v);
  if (ec != std::errc()) return "0";
  std::string s(buf, p);
  if (s == "-0") s = "0";
  return s;
}

std::string FormatBool(bool v) { return v ? "True" : "False"; }

std::optional<int> ParseInt(const std::string& s) { return ParseIntegral<int>(s); }
std::optional<int64_t> ParseInt64(const std::string& s) { return ParseIntegral<int64_t>(s); }
std::optional<uint64_t> ParseUInt64(const std::string& s) {
  // from_chars takes no sign for unsigned types, so "-1" is refused rather than wrapped.
  return ParseIntegral<uint64_t>(s);
}
std::optional<float> ParseFloat(const std::string& s) { return ParseFloating<float>(s); }
std::optional<double> ParseDouble(const std::string& s) { return ParseFloating<double>(s); }

std::optional<bool> ParseBool(const std::string& in) {
  std::string s = Trim(in);
  // Lowercasing first lets "True" and "False" from FormatBool read back. The unsigned char
  // parameter keeps tolower's argument in its valid range.
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (s == "true") return true;
  if (s == "false") return false;
  return std::nullopt;
}

// The width counts digits and not the minus sign: Pad(5, 3) gives "005" and Pad(-5, 3) gives
// "-005". Longer numbers are not cut to the width, so Pad(1234, 3) gives "1234".
std::string Pad(int64_t v, int width) {
  char buf[32];
  if (v < 0) std::snprintf(buf, sizeof buf, "-%0*lld", width, static_cast<long long>(-v));
  else std::snprintf(buf, sizeof buf, "%0*lld", width, static_cast<long long>(v));
  return buf;
}

}  // namespace engine::text
