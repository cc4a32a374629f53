// AES-256 in ECB mode with PKCS #7 padding, and standard Base64.
#pragma once

#include <optional>
#include <string>

namespace engine {

// `key` must be 32 bytes. Returns nullopt on a bad key or (decrypt) bad padding.
std::optional<std::string> AesEcbEncrypt(const std::string& plain, const std::string& key);
std::optional<std::string> AesEcbDecrypt(const std::string& cipher, const std::string& key);

std::string Base64Encode(const std::string& bytes);
// Nullopt on characters outside the alphabet or a bad length.
std::optional<std::string> Base64Decode(const std::string& text);

}  // namespace engine
