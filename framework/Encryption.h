// The cipher of the secure preferences: AES-256 (ECB, PKCS #7) under a key built
// from the application identifier, written as Base64 text.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace Zeph::Common::Data {

// Where the key comes from. The same settings must encipher the packed texts the
// game deciphers (the advertisement configuration).
struct EncryptionSettings {
  std::string applicationIdentifier = "com.pinworks.game";
  char paddingCharacter = '*';
};

class Encryption {
 public:
  static void SetSettings(EncryptionSettings settings);  // the key is rebuilt on next use
  static EncryptionSettings Settings();

  static std::string EncryptString(const std::string& text);
  // Nullopt (with a log line) for text that is not Base64 or does not decipher under the key.
  static std::optional<std::string> DecryptString(const std::string& text);
  // The value's 4 little-endian bytes in Base64, enciphered as text.
  static std::string EncryptInt(int32_t value);
  static std::string EncryptFloat(float value);
  static std::optional<int32_t> DecryptInt(const std::string& text);
  static std::optional<float> DecryptFloat(const std::string& text);

 private:
  static void SetupProvider();
};

}  // namespace Zeph::Common::Data
