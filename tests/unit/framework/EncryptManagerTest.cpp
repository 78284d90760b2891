#include "framework/EncryptManager.h"

#include "host/json/Enum.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Farlane {
namespace {

struct Base64Case {
  std::string plain;
  std::string encoded;
};

// One, two and three input bytes give two, one and no padding signs. The last entry passes its
// length because a plain literal would end at its leading zero byte.
const std::vector<Base64Case> kKnownPairs = {
    {"", ""},
    {"f", "Zg=="},
    {"fo", "Zm8="},
    {"foo", "Zm9v"},
    {"foobar", "Zm9vYmFy"},
    {"\xED\x95\x9C\xEA\xB8\x80 ok", "7ZWc6riAIG9r"},
    {std::string("\x00\xff\x10", 3), "AP8Q"},
};

TEST(EncryptManager, EncodesAndDecodesKnownPairs) {
  const EncryptManager& manager = EncryptManager::Instance();
  for (const auto& [plain, encoded] : kKnownPairs) {
    EXPECT_EQ(manager.EncryptBase64(plain), encoded);
    EXPECT_EQ(manager.DecryptBase64(encoded), plain) << encoded;
  }
}

// Base64 encodes each three-byte group on its own, so repeating "abc" and "YWJj" together builds a
// matching pair: 60002 bytes and 80004 characters.
TEST(EncryptManager, LongTextsSurviveTheLengthLimitOfOneCall) {
  std::string plain;
  std::string encoded;
  for (int i = 0; i < 20000; ++i) {
    plain += "abc";
    encoded += "YWJj";
  }
  // Two leftover bytes make the long text end in padding as well.
  plain += "ab";
  encoded += "YWI=";
  const EncryptManager& manager = EncryptManager::Instance();
  EXPECT_EQ(manager.EncryptBase64(plain), encoded);
  EXPECT_EQ(manager.DecryptBase64(encoded), plain);
}

TEST(EncryptManager, LineBreaksAndSpacesAreIgnoredWhenDecoding) {
  EXPECT_EQ(EncryptManager::Instance().DecryptBase64(" Zm9v\r\nYmFy\n"), "foobar");
}

TEST(EncryptManager, MalformedTextIsRefused) {
  for (const char* malformed : {"Zg=", "Zm9", "Zg=a", "Z===", "====", "=Zm9", "Zg==Zg==", "Zm9v!A==", "Zm9-", "Zm9_"}) {
    EXPECT_EQ(EncryptManager::Instance().DecryptBase64(malformed), std::nullopt) << malformed;
  }
}

TEST(EncryptManager, KindsAreDescribed) {
  EXPECT_EQ(host::json::EnumName(EncryptManager::kTYPE::Base64), "Base64");
  EXPECT_EQ(host::json::EnumFromString<EncryptManager::kTYPE>("2"), EncryptManager::kTYPE::MD5);
  EXPECT_EQ(host::json::EnumFromName<EncryptManager::kTYPE>("None"), EncryptManager::kTYPE::None);
}

}  // namespace
}  // namespace Farlane
