/*
 * Converts setting values to registry text and back, with Base64 as the outer layer and, for
 * secrets, DPAPI protection inside it. Every failure yields an empty string, which callers cannot
 * tell from a stored empty value.
 */
#include "miratholm/session/StoredValue.h"

#include "platform/crypto/dpapi.h"
#include "platform/win32/globalmem.h"

std::string EncodeStoredText(const std::string& value) { return EncodeBase64(value); }

std::string DecodeStoredText(const std::string& stored) {
  std::string out;
  if (!DecodeBase64(stored, &out)) return std::string();
  return out;
}

std::string EncodeStoredSecret(const std::string& value) {
  if (value.empty()) return std::string();
  DATA_BLOB in{static_cast<DWORD>(value.size()), reinterpret_cast<BYTE*>(const_cast<char*>(value.data()))};
  DATA_BLOB out{0, nullptr};
  // UI is forbidden, so the call fails instead of prompting.
  if (!CryptProtectData(&in, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out)) return std::string();
  std::string bytes(reinterpret_cast<const char*>(out.pbData), out.cbData);
  // DPAPI allocates the output blob, and the caller must release it with LocalFree once the bytes
  // are copied.
  LocalFree(out.pbData);
  return EncodeBase64(bytes);
}

std::string DecodeStoredSecret(const std::string& stored) {
  std::string bytes;
  if (stored.empty() || !DecodeBase64(stored, &bytes)) return std::string();
  DATA_BLOB in{static_cast<DWORD>(bytes.size()), reinterpret_cast<BYTE*>(bytes.data())};
  DATA_BLOB out{0, nullptr};
  if (!CryptUnprotectData(&in, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out))
    return std::string();
  std::string value(reinterpret_cast<const char*>(out.pbData), out.cbData);
  LocalFree(out.pbData);
  return value;
}
