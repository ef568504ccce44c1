// PBKDF2 with HMAC-SHA-256 (RFC 8018), the password hash of the login server's store and of the
// report service's codes: the same bytes PKCS5_PBKDF2_HMAC gives with EVP_sha256().
#pragma once
#include <cstddef>
#include <string>

#include "sim/login/Sha256.h"

namespace sim {

// Derives outLen bytes (1 to 32 * 2^20) from password and salt with iterations (>= 1) rounds;
// false on a length or count out of range. The engine runs the rounds' compressions (the same
// bytes from each).
bool Pbkdf2HmacSha256(const void* password, size_t passwordLen, const void* salt, size_t saltLen, int iterations,
                      unsigned char* out, size_t outLen, Sha256Engine engine = Sha256Engine::Best);

// The bytes as lower-case hex text, two digits a byte: how the store and the services write
// hashes, salts and tokens.
std::string HexText(const void* bytes, size_t n);

}  // namespace sim
