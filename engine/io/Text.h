// Locale-independent number parsing and formatting, in the forms the game's
// stored texts use ("20" not "20.0", "True"/"False").
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace engine::text {

// Shortest text that reads back to the same float ("20", "0.5", "1E-05" style avoided: "1e-05").
std::string FormatFloat(float v);
std::string FormatDouble(double v);
std::string FormatBool(bool v);  // "True" / "False"

// Whole-text parses (surrounding spaces allowed); nullopt otherwise.
std::optional<int> ParseInt(const std::string& s);
std::optional<int64_t> ParseInt64(const std::string& s);
std::optional<uint64_t> ParseUInt64(const std::string& s);
std::optional<float> ParseFloat(const std::string& s);
std::optional<double> ParseDouble(const std::string& s);
// "True"/"False" in any case.
std::optional<bool> ParseBool(const std::string& s);

// Zero-padded integer ("{0:D2}" style).
std::string Pad(int64_t v, int width);

}  // namespace engine::text
