// Guards for JSON read from outside (saves, level files, templates): a nesting limit
// checked before parsing, and short prefixes of values for log lines.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// Deeper than any file the game writes or ships; shallow enough that every recursive
// walk of a document (printing, copying, freeing) stays far from the stack's end.
constexpr int kMaxJsonDepth = 128;

// True when objects and arrays in `text` nest deeper than `limit` (strings are skipped,
// so brackets inside them do not count). Linear, no allocation.
inline bool JsonTooDeep(std::string_view text, int limit = kMaxJsonDepth) {
  int depth = 0;
  bool inString = false;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (inString) {
      if (c == '\\') ++i;
      else if (c == '"') inString = false;
      continue;
    }
    if (c == '"') inString = true;
    else if (c == '[' || c == '{') {
      if (++depth > limit) return true;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return false;
}

// The message a reader logs for such a text.
inline std::string JsonTooDeepMessage() {
  return "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels";
}

// A value's text cut to a short prefix, for log lines.
inline std::string ClipForLog(std::string_view text, size_t max = 80) {
  if (text.size() <= max) return std::string(text);
  return std::string(text.substr(0, max)) + "... (" + std::to_string(text.size()) + " characters)";
}

}  // namespace engine
