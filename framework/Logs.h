// The framework's gated logger (Zeph::Logs), the game's own logger (Logs) and
// debug drawing helpers that are empty in this build (ExtDebug).
#pragma once

#include <exception>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "framework/Format.h"

namespace Zeph {

class Logs {
 public:
  // Switches, all off at start; the release build keeps them off.
  struct Settings {
    static inline bool LogEnable = false;
    static inline bool CoreLogEnable = false;      // singleton life-cycle lines
    static inline bool ObserverLogEnable = false;  // event-observer debug lines
  };

  enum class Color { Yellow = 0, Red = 1, Green = 2, Blue = 3, Magenta = 4 };

  static bool IsEnable() { return Settings::LogEnable; }

  static void Log(const std::string& msg);
  // Written when `forceLog` or the general switch is on; coloured only in the editor.
  static void Log(const std::string& msg, bool forceLog, Color color);
  static void LogError(const std::string& msg);
  static void LogError(const std::string& msg, bool forceLog);
  static void LogWarning(const std::string& msg);

  // The switch is tested before any text is built.
  template <class... A>
  static void LogFormat(std::string_view format, const A&... args) {
    if (!Settings::LogEnable) return;
    engine::Log::Info(Format(format, args...));
  }
  // Always written.
  template <class... A>
  static void LogErrorFormat(std::string_view format, const A&... args) {
    engine::Log::Error(Format(format, args...));
  }
  template <class... A>
  static void LogWarningFormat(std::string_view format, const A&... args) {
    if (!Settings::LogEnable) return;
    engine::Log::Warning(Format(format, args...));
  }

  static const char* ColorName(Color color);
};

}  // namespace Zeph

// The game's logger. Information and warning lines exist only in builds that
// define ENABLE_LOGS; errors and exceptions are always written. A context object
// only says where a line comes from; the line is written as given.
class Logs {
 public:
  static constexpr const char* EnableLogsString = "ENABLE_LOGS";

  static bool IsEnable() { return false; }

  static void Log([[maybe_unused]] const std::string& message) {
#ifdef ENABLE_LOGS
    engine::Log::Info(message);
#endif
  }
  static void Log([[maybe_unused]] const std::string& message, [[maybe_unused]] const engine::Object* context) {
#ifdef ENABLE_LOGS
    engine::Log::Info(message);
#endif
  }
  template <class... A>
  static void LogFormat([[maybe_unused]] std::string_view format, [[maybe_unused]] const A&... args) {
#ifdef ENABLE_LOGS
    engine::Log::Info(Zeph::Format(format, args...));
#endif
  }
  template <class... A>
  static void LogFormat([[maybe_unused]] const engine::Object* context, [[maybe_unused]] std::string_view format,
                        [[maybe_unused]] const A&... args) {
#ifdef ENABLE_LOGS
    engine::Log::Info(Zeph::Format(format, args...));
#endif
  }
  static void LogWarning([[maybe_unused]] const std::string& message) {
#ifdef ENABLE_LOGS
    engine::Log::Warning(message);
#endif
  }
  static void LogWarning([[maybe_unused]] const std::string& message, [[maybe_unused]] const engine::Object* context) {
#ifdef ENABLE_LOGS
    engine::Log::Warning(message);
#endif
  }
  template <class... A>
  static void LogWarningFormat([[maybe_unused]] std::string_view format, [[maybe_unused]] const A&... args) {
#ifdef ENABLE_LOGS
    engine::Log::Warning(Zeph::Format(format, args...));
#endif
  }
  template <class... A>
  static void LogWarningFormat([[maybe_unused]] const engine::Object* context,
                               [[maybe_unused]] std::string_view format, [[maybe_unused]] const A&... args) {
#ifdef ENABLE_LOGS
    engine::Log::Warning(Zeph::Format(format, args...));
#endif
  }

  static void LogError(const std::string& message) { engine::Log::Error(message); }
  static void LogError(const std::string& message, const engine::Object* /*context*/) {
    engine::Log::Error(message);
  }
  template <class... A>
  static void LogErrorFormat(std::string_view format, const A&... args) {
    engine::Log::Error(Zeph::Format(format, args...));
  }
  template <class... A>
  static void LogErrorFormat(const engine::Object* /*context*/, std::string_view format, const A&... args) {
    engine::Log::Error(Zeph::Format(format, args...));
  }
  static void LogException(const std::exception& exception) { engine::Log::Exception(exception.what()); }
  static void LogException(const std::exception& exception, const engine::Object* /*context*/) {
    engine::Log::Exception(exception.what());
  }
};

// Debug drawing of casts and boxes: nothing is drawn in this build; the two
// geometry helpers compute.
class ExtDebug {
 public:
  struct Box {
    engine::Vec3 origin;
    engine::Vec3 halfExtents;
    engine::Quat orientation;
  };

  static void DrawBoxCast2D(engine::Vec2 /*origin*/, engine::Vec2 /*size*/, float /*angle*/,
                            engine::Vec2 /*direction*/, float /*distance*/,
                            engine::Color /*color*/ = engine::Color::white()) {}
  static void DrawBoxCastOnHit(engine::Vec3 /*origin*/, engine::Vec3 /*halfExtents*/, const engine::Quat& /*orientation*/,
                               engine::Vec3 /*direction*/, float /*hitDistance*/,
                               engine::Color /*color*/ = engine::Color::white()) {}
  static void DrawBoxCastBox(engine::Vec3 /*origin*/, engine::Vec3 /*halfExtents*/, const engine::Quat& /*orientation*/,
                             engine::Vec3 /*direction*/, float /*distance*/,
                             engine::Color /*color*/ = engine::Color::white()) {}
  static void DrawBox(engine::Vec3 /*origin*/, engine::Vec3 /*halfExtents*/, const engine::Quat& /*orientation*/,
                      engine::Color /*color*/ = engine::Color::white()) {}
  static void DrawBox(const Box& /*box*/, engine::Color /*color*/ = engine::Color::white()) {}

  // origin + the normalised direction × distance.
  static engine::Vec3 CastCenterOnCollision(engine::Vec3 origin, engine::Vec3 direction, float distance) {
    return origin + direction.normalized() * distance;
  }
  static engine::Vec3 RotatePointAroundPivot(engine::Vec3 point, engine::Vec3 pivot, const engine::Quat& rotation) {
    return rotation * (point - pivot) + pivot;
  }
};
