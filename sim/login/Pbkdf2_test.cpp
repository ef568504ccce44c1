#include "sim/login/Pbkdf2.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <string>
#include <vector>

namespace {

// The derivation gives OpenSSL's bytes for passwords shorter than, as long as and longer than a
// SHA-256 block, empty and long salts, one and many rounds, and outputs over several blocks.
TEST(Pbkdf2, GivesOpenSslsBytes) {
  struct Case {
    std::string password, salt;
    int iterations;
    size_t outLen;
  };
  const std::vector<Case> cases = {
      {"demo1234", "0123456789abcdef0123456789abcdef", 10000, 32},
      {"", "salt", 1, 32},
      {"pw", "", 2, 32},
      {std::string(64, 'k'), "s", 3, 32},
      {std::string(65, 'k'), std::string(200, 'S'), 5, 32},
      {std::string(300, '\xe5'), "NaCl", 1000, 77},
      {"p", "s", 1, 1},
  };
  for (const Case& c : cases) {
    std::vector<unsigned char> want(c.outLen), got(c.outLen);
    ASSERT_EQ(PKCS5_PBKDF2_HMAC(c.password.data(), static_cast<int>(c.password.size()),
                                reinterpret_cast<const unsigned char*>(c.salt.data()), static_cast<int>(c.salt.size()),
                                c.iterations, EVP_sha256(), static_cast<int>(c.outLen), want.data()),
              1);
    ASSERT_TRUE(sim::Pbkdf2HmacSha256(c.password.data(), c.password.size(), c.salt.data(), c.salt.size(), c.iterations,
                                      got.data(), got.size()));
    EXPECT_EQ(got, want) << c.password.size() << " bytes of password, " << c.iterations << " rounds";
    // Each engine of the rounds' compressions, where this processor has it.
    for (sim::Sha256Engine e : {sim::Sha256Engine::OpenSsl, sim::Sha256Engine::ShaExtensions}) {
      if (e == sim::Sha256Engine::ShaExtensions && !sim::Sha256HasShaExtensions()) continue;
      std::vector<unsigned char> by(c.outLen);
      ASSERT_TRUE(sim::Pbkdf2HmacSha256(c.password.data(), c.password.size(), c.salt.data(), c.salt.size(),
                                        c.iterations, by.data(), by.size(), e));
      EXPECT_EQ(by, want) << "engine " << static_cast<int>(e) << ", " << c.iterations << " rounds";
    }
  }
}

TEST(Pbkdf2, RefusesNoRoundsAndNoOutput) {
  unsigned char out[32];
  EXPECT_FALSE(sim::Pbkdf2HmacSha256("p", 1, "s", 1, 0, out, sizeof out));
  EXPECT_FALSE(sim::Pbkdf2HmacSha256("p", 1, "s", 1, 1, out, 0));
  EXPECT_FALSE(sim::Pbkdf2HmacSha256(nullptr, 3, "s", 1, 1, out, sizeof out));
}

}  // namespace
