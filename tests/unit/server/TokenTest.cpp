// Session tokens (HS256), provider tokens (RS256) and their encoding.

#include "server/auth/Crypto.h"
#include "server/auth/Jwt.h"
#include "server/auth/ProviderTokens.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <boost/json/serialize.hpp>

#include <sys/stat.h>
#include <unistd.h>
#include <filesystem>
#include <fstream>

namespace server {
namespace {

namespace json = boost::json;

// A fixed clock that is handed to signing and checking alike, so expiry does not depend on when
// the tests run.
constexpr std::int64_t kNow = 1'800'000'000;
const std::string kKey = "0123456789abcdef0123456789abcdef";

std::string Part(const json::object& object) { return Base64UrlEncode(json::serialize(object)); }

TEST(Base64UrlTest, RoundTripsAndRefusesForeignText) {
  // Lengths 0 to 4 cover each remainder of a division by three, where the encoded length changes:
  // "a" gives two characters, "ab" three and "abc" four.
  for (std::string bytes : {"", "a", "ab", "abc", "abcd", "\xff\xfe\x00\x01"}) {
    EXPECT_EQ(Base64UrlDecode(Base64UrlEncode(bytes)), bytes);
  }
  // Plus and slash belong to the ordinary Base64 alphabet; the URL form has minus and underscore
  // in their place.
  EXPECT_EQ(Base64UrlDecode("a+b/"), std::nullopt);
  // A single character carries six bits, too few for a byte.
  EXPECT_EQ(Base64UrlDecode("a"), std::nullopt);
  // The unpadded "YQ" is the accepted form of "a", so padding counts as foreign text.
  EXPECT_EQ(Base64UrlDecode("YQ=="), std::nullopt);
}

TEST(SessionTokenTest, GoodTokenGivesItsClaims) {
  const std::string token = jwt::SignHs256({{"sub", "u1"}, {"exp", kNow + 60}}, kKey);
  const auto claims = jwt::VerifyHs256(token, kKey, kNow);
  ASSERT_TRUE(claims);
  EXPECT_EQ(claims->at("sub").as_string(), "u1");
}

TEST(SessionTokenTest, RefusesEveryForgery) {
  const std::string good = jwt::SignHs256({{"sub", "u1"}, {"exp", kNow + 60}}, kKey);
  const std::string body = good.substr(0, good.rfind('.'));
  const auto signed_with = [](const json::object& header, const json::object& claims, const std::string& key) {
    const std::string text = Part(header) + "." + Part(claims);
    return text + "." + Base64UrlEncode(HmacSha256(key, text));
  };
  const json::object hs256{{"alg", "HS256"}, {"typ", "JWT"}};
  const struct {
    const char* what;
    std::string token;
  } cases[] = {
      {"empty", ""},
      {"garbage", "not.a.token"},
      {"two parts", body},
      {"four parts", good + ".x"},
      {"other key", jwt::SignHs256({{"sub", "u1"}, {"exp", kNow + 60}}, kKey + "x")},
      {"altered claims", Part(hs256) + "." + Part({{"sub", "u2"}, {"exp", kNow + 60}}) + good.substr(good.rfind('.'))},
      {"alg none", Part({{"alg", "none"}}) + "." + Part({{"sub", "u1"}, {"exp", kNow + 60}}) + "."},
      {"alg HS512", signed_with({{"alg", "HS512"}}, {{"sub", "u1"}, {"exp", kNow + 60}}, kKey)},
      {"no alg", signed_with({}, {{"sub", "u1"}, {"exp", kNow + 60}}, kKey)},
      {"expired", jwt::SignHs256({{"sub", "u1"}, {"exp", kNow}}, kKey)},
      {"no exp", jwt::SignHs256({{"sub", "u1"}}, kKey)},
      {"exp as text", jwt::SignHs256({{"sub", "u1"}, {"exp", "99999999999"}}, kKey)},
  };
  for (const auto& c : cases) {
    EXPECT_FALSE(jwt::VerifyHs256(c.token, kKey, kNow)) << c.what;
  }
}

class ProviderTokenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() / ("glimmer-idp-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }
  std::filesystem::path folder_;
};

TEST_F(ProviderTokenTest, TestProviderTokensVerifyOnlyForTheirProvider) {
  TestIdentityProvider idp(folder_ / "idp.pem", "game");
  ProviderTokens tokens;
  idp.Trust(tokens, "google.com");
  const std::int64_t now = kNow;
  const std::string token = idp.Issue("google.com", "alice", now);
  EXPECT_EQ(tokens.Verify("google.com", token, now), "alice");
  EXPECT_EQ(tokens.Verify("google.com", token, now + 3600), std::nullopt);
  EXPECT_EQ(tokens.Verify("facebook.com", token, now), std::nullopt);
  EXPECT_EQ(tokens.Verify("google.com", idp.Issue("facebook.com", "alice", now), now), std::nullopt);
  EXPECT_EQ(tokens.Verify("google.com", token.substr(0, token.size() - 3) + "AAA", now), std::nullopt);

  struct stat info {};
  ASSERT_EQ(::stat((folder_ / "idp.pem").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  // The same key is used again after a restart.
  TestIdentityProvider again(folder_ / "idp.pem", "game");
  EXPECT_EQ(tokens.Verify("google.com", again.Issue("google.com", "bob", now), now), "bob");
}

TEST_F(ProviderTokenTest, KeyFromAnotherProviderIsRefused) {
  TestIdentityProvider ours(folder_ / "ours.pem", "game");
  TestIdentityProvider stranger(folder_ / "stranger.pem", "game");
  ProviderTokens tokens;
  ours.Trust(tokens, "google.com");
  EXPECT_EQ(tokens.Verify("google.com", stranger.Issue("google.com", "alice", kNow), kNow), std::nullopt);
}

TEST_F(ProviderTokenTest, KeyFileProblemsNameTheEntry) {
  std::filesystem::create_directories(folder_);
  const auto load = [&](const std::string& text) {
    { std::ofstream(folder_ / "keys.json") << text; }
    ProviderTokens tokens;
    try {
      tokens.LoadFile(folder_ / "keys.json");
    } catch (const std::runtime_error& error) {
      return std::string(error.what());
    }
    return std::string();
  };
  EXPECT_NE(load("[]").find("not a JSON object"), std::string::npos);
  EXPECT_NE(load(R"({"google.com": {"audience": "a", "keys": {}}})").find("google.com"), std::string::npos);
  EXPECT_NE(load(R"({"google.com": {"issuer": "i", "audience": "a", "keys": {"k": "junk"}}})").find("key k"), std::string::npos);
  EXPECT_EQ(load(R"({"google.com": {"issuer": "i", "audience": "a", "keys": {}}})"), "");
}

TEST(SigningKeyTest, MadeOnceWithOwnerOnlyMode) {
  const auto path = std::filesystem::temp_directory_path() / ("glimmer-key-" + std::to_string(::getpid())) / "signing.key";
  std::filesystem::remove_all(path.parent_path());
  const std::string first = LoadOrCreateKey(path);
  EXPECT_EQ(first.size(), 64u);
  EXPECT_EQ(LoadOrCreateKey(path), first);
  struct stat info {};
  ASSERT_EQ(::stat(path.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  std::filesystem::remove_all(path.parent_path());
}

}  // namespace
}  // namespace server
