/*
 * Filters the framework's log lines by one switch and expands numbered placeholders in text. The
 * writing methods test Settings::LogEnable before handing the message to engine::Log, and the
 * overloads with forceLog let a caller pass that test. FormatTexts is independent of the switch:
 * it walks the format once from left to right, and text it cannot resolve is kept as written
 * instead of raising an error.
 */
#include "framework/Logs.h"

#include <algorithm>
#include <cstdio>

#include "framework/Build.h"

namespace Zeph {

const char* Logs::ColorName(Color color) {
  switch (color) {
    case Color::Yellow: return "Yellow";
    case Color::Red: return "Red";
    case Color::Green: return "Green";
    case Color::Blue: return "Blue";
    case Color::Magenta: return "Magenta";
  }
  // Reached only by a value cast from outside the enum, which then counts as yellow.
  return "Yellow";
}

void Logs::Log(const std::string& msg) {
  if (!Settings::LogEnable) return;
  engine::Log::Info(msg);
}

void Logs::Log(const std::string& msg, bool forceLog, Color color) {
  if (!forceLog && !Settings::LogEnable) return;
  if constexpr (Common::Build::IsEditor) {
    engine::Log::Info(std::string("<color=") + ColorName(color) + ">" + msg + "</color>");
  } else {
    engine::Log::Info(msg);
  }
}

void Logs::LogError(const std::string& msg) {
  if (!Settings::LogEnable) return;
  engine::Log::Error(msg);
}

void Logs::LogError(const std::string& msg, bool forceLog) {
  if (!forceLog && !Settings::LogEnable) return;
  engine::Log::Error(msg);
}

void Logs::LogWarning(const std::string& msg) {
  if (!Settings::LogEnable) return;
  engine::Log::Warning(msg);
}

std::string FormatTexts(std::string_view format, const std::vector<std::string>& args) {
  std::string out;
  out.reserve(format.size() + 16);
  size_t i = 0;
  while (i < format.size()) {
    char c = format[i];
    // Doubled braces are tested before placeholders, so {{0}} comes out as the literal {0} and
    // args is not consulted.
    if (c == '{' && i + 1 < format.size() && format[i + 1] == '{') {
      out += '{';
      i += 2;
      continue;
    }
    if (c == '}' && i + 1 < format.size() && format[i + 1] == '}') {
      out += '}';
      i += 2;
      continue;
    }
    if (c != '{') {
      out += c;
      ++i;
      continue;
    }
    size_t close = format.find('}', i);
    if (close == std::string_view::npos) {
      out.append(format.substr(i));
      break;
    }
    std::string_view inner = format.substr(i + 1, close - i - 1);
    std::string_view style;
    if (size_t colon = inner.find(':'); colon != std::string_view::npos) {
      style = inner.substr(colon + 1);
      inner = inner.substr(0, colon);
    }
    auto index = engine::text::ParseInt(std::string(inner));
    // A failed parse, a negative index or one past the end leaves the placeholder in place: with
    // one argument, {3} stays {3}.
    if (!index || *index < 0 || static_cast<size_t>(*index) >= args.size()) {
      out.append(format.substr(i, close - i + 1));
      i = close + 1;
      continue;
    }
    const std::string& text = args[static_cast<size_t>(*index)];
    std::string piece = text;
    if (style.size() >= 1 && (style[0] == 'D' || style[0] == 'd')) {
      auto width = engine::text::ParseInt(std::string(style.substr(1)));
      auto value = engine::text::ParseInt64(text);
      if (value) piece = engine::text::Pad(*value, width ? *width : 0);
    } else if (style.size() >= 1 && (style[0] == 'F' || style[0] == 'f')) {
      auto digits = engine::text::ParseInt(std::string(style.substr(1)));
      auto value = engine::text::ParseDouble(text);
      if (value) {
        // Digits are held to 0..15, with 2 when none could be parsed; 3.14159 under F1 gives 3.1.
        int d = digits ? std::max(0, std::min(*digits, 15)) : 2;
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.*f", d, *value);
        piece = buf;
      }
    }
    out += piece;
    i = close + 1;
  }
  return out;
}

}  // namespace Zeph
