// Numbered-placeholder formatting ("{0} of {1}") for log lines and texts.
#pragma once

#include <concepts>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/io/Text.h"

namespace Zeph {

// The text of one argument, as the game's log lines print it.
template <class A>
std::string ToText(const A& value) {
  using D = std::decay_t<A>;
  if constexpr (std::is_same_v<D, bool>) {
    return engine::text::FormatBool(value);
  } else if constexpr (std::is_same_v<D, char>) {
    return std::string(1, value);
  } else if constexpr (std::is_enum_v<D>) {
    return std::to_string(static_cast<long long>(value));
  } else if constexpr (std::is_same_v<D, float>) {
    return engine::text::FormatFloat(value);
  } else if constexpr (std::is_floating_point_v<D>) {
    return engine::text::FormatDouble(static_cast<double>(value));
  } else if constexpr (std::is_integral_v<D>) {
    return std::to_string(value);
  } else if constexpr (std::is_convertible_v<const A&, std::string_view>) {
    return std::string(std::string_view(value));
  } else if constexpr (requires { { value.ToString() } -> std::convertible_to<std::string>; }) {
    return value.ToString();
  } else if constexpr (std::is_pointer_v<D>) {
    return value ? "object" : "null";
  } else {
    static_assert(sizeof(A) == 0, "no text form for this argument");
  }
}

// Replaces {0}, {1}, ... by the texts; "{{" and "}}" stand for braces; a placeholder
// may carry a style "{0:D2}" (zero-padded integer) or "{0:F1}" (fixed decimals).
// A placeholder without an argument is kept as written.
std::string FormatTexts(std::string_view format, const std::vector<std::string>& args);

template <class... A>
std::string Format(std::string_view format, const A&... args) {
  return FormatTexts(format, std::vector<std::string>{ToText(args)...});
}

}  // namespace Zeph
