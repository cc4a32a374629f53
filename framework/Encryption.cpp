/*
 * Turns texts and 4-byte numbers into enciphered Base64 and back, using one key shared by the
 * whole process. Numbers take an extra step: their bytes become Base64 text first, and that text
 * goes through the string functions. The key is derived lazily from the settings under a mutex,
 * and changing the settings discards it.
 */
#include "framework/Encryption.h"

#include <bit>
#include <cstring>
#include <mutex>

#include "engine/core/Log.h"
#include "engine/io/Crypto.h"

namespace Zeph::Common::Data {
namespace {

struct Provider {
  std::mutex lock;
  EncryptionSettings settings;
  std::optional<std::string> key;  // built on first use; never logged
};

Provider& P() {
  static Provider p;
  return p;
}

// Drops the identifier's last character, keeps at most 31 and pads to the 32 bytes AES-256 needs:
// 17 characters give 16 plus 16 of padding. The cap at 31 means the last byte is always padding.
std::string KeyFor(const EncryptionSettings& s) {
  std::string text = s.applicationIdentifier;
  if (!text.empty()) text.pop_back();
  if (text.size() > 31) text.resize(31);
  text.resize(32, s.paddingCharacter);
  return text;
}

// Returns a copy, so a caller's key stays intact if SetSettings resets the stored one meanwhile.
std::string Key() {
  Provider& p = P();
  std::lock_guard lock(p.lock);
  if (!p.key) p.key = KeyFor(p.settings);
  return *p.key;
}

std::string LittleEndian(uint32_t bits) {
  std::string bytes(4, '\0');
  // Shifting makes the order independent of the machine: 258 (0x102) gives bytes 2, 1, 0, 0.
  for (int i = 0; i < 4; ++i) bytes[static_cast<size_t>(i)] = static_cast<char>((bits >> (8 * i)) & 0xff);
  return bytes;
}

std::optional<uint32_t> ReadLittleEndian(const std::string& text) {
  auto plain = Encryption::DecryptString(text);
  if (!plain) return std::nullopt;
  auto bytes = engine::Base64Decode(*plain);
  if (!bytes || bytes->size() < 4) {
    engine::Log::Warning("[Encryption] Deciphered text does not hold a 4-byte number");
    return std::nullopt;
  }
  uint32_t v = 0;
  // Without the unsigned char step, a byte of 0x80 or above could sign-extend and set all the
  // higher bits.
  for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(static_cast<unsigned char>((*bytes)[static_cast<size_t>(i)])) << (8 * i);
  return v;
}

}  // namespace

void Encryption::SetSettings(EncryptionSettings settings) {
  std::lock_guard lock(P().lock);
  P().settings = std::move(settings);
  P().key.reset();
}

EncryptionSettings Encryption::Settings() {
  std::lock_guard lock(P().lock);
  return P().settings;
}

void Encryption::SetupProvider() { (void)Key(); }

std::string Encryption::EncryptString(const std::string& text) {
  auto cipher = engine::AesEcbEncrypt(text, Key());
  if (!cipher) {
    engine::Log::Error("[Encryption] Could not encipher a text");
    // Failure yields an empty string, which EncryptInt and EncryptFloat pass on unchanged.
    return {};
  }
  return engine::Base64Encode(*cipher);
}

std::optional<std::string> Encryption::DecryptString(const std::string& text) {
  auto bytes = engine::Base64Decode(text);
  if (!bytes) {
    engine::Log::Warning("[Encryption] Text to decipher is not Base64");
    return std::nullopt;
  }
  auto plain = engine::AesEcbDecrypt(*bytes, Key());
  if (!plain) {
    engine::Log::Warning("[Encryption] Text does not decipher under the key");
    return std::nullopt;
  }
  return plain;
}

std::string Encryption::EncryptInt(int32_t value) {
  return EncryptString(engine::Base64Encode(LittleEndian(static_cast<uint32_t>(value))));
}

std::string Encryption::EncryptFloat(float value) {
  return EncryptString(engine::Base64Encode(LittleEndian(std::bit_cast<uint32_t>(value))));
}

std::optional<int32_t> Encryption::DecryptInt(const std::string& text) {
  auto v = ReadLittleEndian(text);
  if (!v) return std::nullopt;
  return static_cast<int32_t>(*v);
}

// The text carries no type mark, so one made by EncryptInt is read here as raw float bits.
std::optional<float> Encryption::DecryptFloat(const std::string& text) {
  auto v = ReadLittleEndian(text);
  if (!v) return std::nullopt;
  return std::bit_cast<float>(*v);
}

}  // namespace Zeph::Common::Data
