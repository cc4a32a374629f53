/*
 * Encrypts and decrypts byte strings with AES-256 in ECB mode through OpenSSL's EVP calls, and
 * converts bytes to and from padded Base64 text. Both cipher entry points end in one routine that
 * runs init, update and final in that order. The Base64 pair is separate from the cipher, so a
 * caller that wants printable cipher text chains the two itself. Nothing is kept between calls or
 * logged; a failed step comes back as nullopt.
 */
#include "engine/io/Crypto.h"

#include <openssl/evp.h>

#include <memory>

namespace engine {

namespace {
std::optional<std::string> Run(const std::string& in, const std::string& key, bool encrypt) {
  // OpenSSL gets the key as a bare pointer and reads 32 bytes through it, so a shorter string must
  // be refused before the init call.
  if (key.size() != 32) return std::nullopt;
  std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
  if (!ctx) return std::nullopt;
  auto k = reinterpret_cast<const unsigned char*>(key.data());
  if (EVP_CipherInit_ex(ctx.get(), EVP_aes_256_ecb(), nullptr, k, nullptr, encrypt ? 1 : 0) != 1)
    return std::nullopt;
  EVP_CIPHER_CTX_set_padding(ctx.get(), 1);
  // Padding adds 1 to 16 bytes, so 32 spare bytes hold the result: 16 bytes of input encrypt to
  // 32.
  std::string out(in.size() + 32, '\0');
  int len1 = 0, len2 = 0;
  auto o = reinterpret_cast<unsigned char*>(out.data());
  if (EVP_CipherUpdate(ctx.get(), o, &len1, reinterpret_cast<const unsigned char*>(in.data()),
                       static_cast<int>(in.size())) != 1)
    return std::nullopt;
  // The final call writes the last block after the len1 bytes already out. When decrypting, this
  // is where bad padding shows up.
  if (EVP_CipherFinal_ex(ctx.get(), o + len1, &len2) != 1) return std::nullopt;
  out.resize(static_cast<size_t>(len1 + len2));
  return out;
}

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
}  // namespace

std::optional<std::string> AesEcbEncrypt(const std::string& plain, const std::string& key) {
  return Run(plain, key, true);
}
std::optional<std::string> AesEcbDecrypt(const std::string& cipher, const std::string& key) {
  // Encryption pads even an empty text to a full 16-byte block, so its output is never empty or a
  // partial block.
  if (cipher.empty() || cipher.size() % 16 != 0) return std::nullopt;
  return Run(cipher, key, false);
}

std::string Base64Encode(const std::string& bytes) {
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  size_t i = 0;
  auto b = [&](size_t k) { return static_cast<unsigned char>(bytes[k]); };
  for (; i + 2 < bytes.size(); i += 3) {
    // Three bytes become one 24-bit number, cut into four 6-bit indexes: "Man" is 0x4D616E, giving
    // 19, 22, 5, 46 and so "TWFu".
    unsigned v = (b(i) << 16) | (b(i + 1) << 8) | b(i + 2);
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
    out += kAlphabet[(v >> 6) & 63];
    out += kAlphabet[v & 63];
  }
  // One byte left over fills two characters, the second with four zero bits at its end: "M"
  // becomes "TQ==".
  if (i + 1 == bytes.size()) {
    unsigned v = b(i) << 16;
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
    out += "==";
  } else if (i + 2 == bytes.size()) {
    unsigned v = (b(i) << 16) | (b(i + 1) << 8);
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
    out += kAlphabet[(v >> 6) & 63];
    out += '=';
  }
  return out;
}

std::optional<std::string> Base64Decode(const std::string& text) {
  if (text.size() % 4 != 0) return std::nullopt;
  auto val = [](char c) -> int {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
  };
  std::string out;
  out.reserve(text.size() / 4 * 3);
  for (size_t i = 0; i < text.size(); i += 4) {
    int a = val(text[i]), b = val(text[i + 1]);
    if (a < 0 || b < 0) return std::nullopt;
    bool last = i + 4 == text.size();
    char c3 = text[i + 2], c4 = text[i + 3];
    // Padding may stand only in the last group, and a '=' in third place needs one in fourth:
    // "TQ==" passes, "TQ=A" does not.
    if (c3 == '=' || c4 == '=') {
      if (!last) return std::nullopt;
      if (c3 == '=' && c4 != '=') return std::nullopt;
    }
    int c = c3 == '=' ? 0 : val(c3);
    int d = c4 == '=' ? 0 : val(c4);
    if (c < 0 || d < 0) return std::nullopt;
    unsigned v = (static_cast<unsigned>(a) << 18) | (static_cast<unsigned>(b) << 12) |
                 (static_cast<unsigned>(c) << 6) | static_cast<unsigned>(d);
    out += static_cast<char>((v >> 16) & 0xff);
    // Each '=' stands for one output byte that does not exist. "TWE=" rebuilds 0x4D6100 and gives
    // only the two bytes "Ma".
    if (c3 != '=') out += static_cast<char>((v >> 8) & 0xff);
    if (c4 != '=') out += static_cast<char>(v & 0xff);
  }
  return out;
}

}  // namespace engine
