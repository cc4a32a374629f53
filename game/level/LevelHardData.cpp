#include "game/level/LevelHardData.h"

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/io/Text.h"

namespace {
// Characters are code points: a piece never ends inside a UTF-8 sequence, so every piece
// stays a valid text of its own.
bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }
}  // namespace

void LevelHardData::InputData(const std::string& mainData) {
  std::vector<size_t> starts;  // byte offset of each character
  starts.reserve(mainData.size());
  for (size_t i = 0; i < mainData.size(); ++i)
    if (!IsContinuation(static_cast<unsigned char>(mainData[i]))) starts.push_back(i);
  size_t length = starts.size();
  engine::Log::Info(std::to_string(length));
  size_t per = static_cast<size_t>(kLengthPerString);
  size_t n = (length + per - 1) / per;
  data.clear();
  for (size_t i = 0; i < n; ++i) {
    size_t from = starts[i * per];
    size_t toChar = (i + 1) * per;
    size_t to = toChar < length ? starts[toChar] : mainData.size();
    data.push_back(mainData.substr(from, to - from));
    engine::Log::Info(data.back());
  }
  lengthPerString = kLengthPerString;
}

std::string LevelHardData::OutputData() const {
  std::string out;
  for (const std::string& piece : data) out += piece;
  return out;
}

std::string LevelHardData::LevelName(int index) { return "Lv_" + engine::text::Pad(index + 1, 3); }

static engine::DataType<LevelHardData> kLevelHardData("LevelHardData", [](auto& f) {
  f("data", &LevelHardData::data);
  f("lengthPerString", &LevelHardData::lengthPerString);
});
