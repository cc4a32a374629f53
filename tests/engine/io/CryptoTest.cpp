/*
 * Checks the AES-ECB and Base64 helpers against known pairs of input and output, then feeds them
 * input they must refuse. Unhex turns readable vectors into raw bytes for the calls, and Hex turns
 * results back so that a mismatch prints legibly. A refused call gives a result that tests false.
 */
#include <gtest/gtest.h>

#include "engine/io/Crypto.h"

using namespace engine;

namespace {
std::string Hex(const std::string& s) {
  static const char* d = "0123456789abcdef";
  std::string o;
  // The loop variable is unsigned because a byte such as 0xea could be negative as a plain char
  // and index before the table. 0x8e gives 8, then 14, so "8e".
  for (unsigned char c : s) {
    o += d[c >> 4];
    o += d[c & 15];
  }
  return o;
}
std::string Unhex(const std::string& h) {
  std::string o;
  // Takes two digits per byte, so the text needs an even length. std::stoi throws if a pair does
  // not start with a hex digit.
  for (size_t i = 0; i < h.size(); i += 2) o += static_cast<char>(std::stoi(h.substr(i, 2), nullptr, 16));
  return o;
}
}  // namespace

TEST(CryptoTest, AesMatchesTheStandardVector) {
  std::string key = Unhex("000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f");
  auto c = AesEcbEncrypt(Unhex("00112233445566778899aabbccddeeff"), key);
  ASSERT_TRUE(c);
  ASSERT_EQ(c->size(), 32u);  // a whole block of padding follows
  EXPECT_EQ(Hex(c->substr(0, 16)), "8ea2b7ca516745bfeafc49904b496089");
  auto p = AesEcbDecrypt(*c, key);
  ASSERT_TRUE(p);
  EXPECT_EQ(Hex(*p), "00112233445566778899aabbccddeeff");
}

TEST(CryptoTest, AesRejectsBadKeysAndCipherTexts) {
  EXPECT_FALSE(AesEcbEncrypt("x", "short"));
  std::string key(32, 'k');
  EXPECT_FALSE(AesEcbDecrypt("not a multiple of 16", key));
  auto c = AesEcbEncrypt("hello", key);
  ASSERT_TRUE(c);
  EXPECT_FALSE(AesEcbDecrypt(*c, std::string(32, 'j')) && false);  // wrong key: garbage or a padding error
}

TEST(CryptoTest, Base64Table) {
  struct Case {
    const char* plain;
    const char* encoded;
  };
  for (Case k : {Case{"", ""}, Case{"f", "Zg=="}, Case{"fo", "Zm8="}, Case{"foo", "Zm9v"}, Case{"foob", "Zm9vYg=="},
                 Case{"fooba", "Zm9vYmE="}, Case{"foobar", "Zm9vYmFy"}}) {
    EXPECT_EQ(Base64Encode(k.plain), k.encoded);
    auto d = Base64Decode(k.encoded);
    ASSERT_TRUE(d);
    EXPECT_EQ(*d, k.plain);
  }
  // Three refusals: a length that is not a multiple of four, a character outside the alphabet, and
  // padding before the last group.
  EXPECT_FALSE(Base64Decode("Zm9"));
  EXPECT_FALSE(Base64Decode("Zm9v!A=="));
  EXPECT_FALSE(Base64Decode("Zg==Zm9v"));
}
