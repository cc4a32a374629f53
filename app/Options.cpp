/*
 * Turns the command line into an Options value and checks that a data folder can be used.
 * ParseOptions walks the arguments once, left to right, and stops at the first one it cannot
 * accept, leaving the reason in error and the flags read before it in place. It does not print or
 * exit, so the caller must look at help and error before using the rest. CheckDataDir is a
 * separate step that touches the disk, and it reports failure as text in the same way.
 */
#include "app/Options.h"

#include <unistd.h>

#include <filesystem>

#include "engine/io/Prefs.h"
#include "engine/io/Text.h"

namespace app {

Options ParseOptions(const std::vector<std::string>& args) {
  Options o;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Captures i by reference, so taking a value also moves the loop past it: for "--frames 5" i
    // goes from 0 to 1 here, and the loop's own ++i goes on to 2.
    auto value = [&](const char* flag) -> std::optional<std::string> {
      if (i + 1 >= args.size()) {
        o.error = std::string(flag) + " needs a value";
        return std::nullopt;
      }
      return args[++i];
    };
    if (a == "--headless") {
      o.headless = true;
    } else if (a == "--frames") {
      auto v = value("--frames");
      if (!v) break;
      auto n = engine::text::ParseInt(*v);
      // Negative counts are refused because a negative frames means "until quit"; only the default
      // of -1 may say that.
      if (!n || *n < 0) {
        o.error = "--frames needs a whole number, got '" + *v + "'";
        break;
      }
      o.frames = *n;
    } else if (a == "--data-dir") {
      auto v = value("--data-dir");
      if (!v) break;
      if (v->empty()) {
        o.error = "--data-dir needs a folder, got an empty name";
        break;
      }
      o.dataDir = *v;
    } else if (a == "--seed") {
      auto v = value("--seed");
      if (!v) break;
      auto n = engine::text::ParseUInt64(*v);
      if (!n) {
        o.error = "--seed needs a whole number from 0 to 18446744073709551615, got '" + *v + "'";
        break;
      }
      o.seed = *n;
    } else if (a == "--screenshot") {
      auto v = value("--screenshot");
      if (!v) break;
      if (v->empty()) {
        o.error = "--screenshot needs a file name, got an empty name";
        break;
      }
      o.screenshot = *v;
    } else if (a == "--dev") {
      o.dev = true;
    } else if (a == "--help" || a == "-h") {
      o.help = true;
    } else {
      o.error = "unknown flag '" + a + "'";
      break;
    }
  }
  return o;
}

std::string CheckDataDir(const std::string& dir) {
  std::error_code ec;
  // The first part of the path that exists must be a folder; the rest is made.
  std::filesystem::path p(dir);
  // Climbs from the full path towards the root: with only /home there, "/home/a/b" tries
  // /home/a/b, /home/a, then stops at /home. A relative "a/b" ends on the empty path instead. The
  // error_code overload reports a missing part without throwing.
  while (!p.empty()) {
    auto st = std::filesystem::status(p, ec);
    if (std::filesystem::exists(st)) {
      if (std::filesystem::is_directory(st)) break;
      return "--data-dir '" + dir + "': " + p.string() + " is a file, not a folder";
    }
    // The root is its own parent, so without this test the loop would never end there.
    if (p == p.parent_path()) break;
    p = p.parent_path();
  }
  if (!engine::EnsureDir(dir)) return "--data-dir '" + dir + "': the folder cannot be made";
  // An existing folder may still be read-only, so making it is not proof enough.
  if (::access(dir.c_str(), W_OK) != 0) return "--data-dir '" + dir + "': the folder cannot be written";
  return "";
}

std::string Usage() {
  return "usage: pinworks [--headless] [--frames N] [--data-dir DIR] [--seed N] [--screenshot FILE.png] [--dev]\n"
         "  --headless     no window; time runs on a virtual clock\n"
         "  --frames N     stop after N frames\n"
         "  --data-dir DIR preferences and logs (default: the XDG data folder)\n"
         "  --seed N       seed of the random source (0 to 18446744073709551615)\n"
         "  --screenshot F write the last frame as PNG\n"
         "  --dev          open the developer tools (in a window F1 opens and closes them)\n";
}

}  // namespace app
