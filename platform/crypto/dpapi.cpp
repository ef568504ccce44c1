// The per-user data protection: AES-256-GCM under a random 32-byte key that lives in a 0600
// file of the user's configuration folder. The key is created once, atomically (a second
// process racing to create it ends up with the same key), and never replaced: a damaged key
// file makes protection fail rather than silently orphan everything protected before.
//
// Protected form: "MPD1" | 12-byte nonce | cipher text | 16-byte tag. The authenticated data is
// the magic and the optional entropy; the plain text is a 4-byte little-endian length of the
// description (UTF-16 bytes), the description, then the data.
#include "platform/crypto/wincrypt.h"

#include <fcntl.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/win32/globalmem.h"
#include "platform/win32/lasterror.h"

namespace {

constexpr char kMagic[4] = {'M', 'P', 'D', '1'};
constexpr size_t kKeySize = 32, kNonceSize = 12, kTagSize = 16;
constexpr size_t kOverhead = sizeof kMagic + kNonceSize + kTagSize;

struct KeyBytes {
  unsigned char b[kKeySize];
};

BOOL Fail(DWORD code) {
  SetLastError(code);
  return FALSE;
}

std::string ConfigFolder() {
  const char* xdg = getenv("XDG_CONFIG_HOME");
  std::string base;
  if (xdg != nullptr && *xdg == '/') {
    base = xdg;
  } else {
    const char* home = getenv("HOME");
    if (home == nullptr || *home == 0) return std::string();
    base = std::string(home) + "/.config";
  }
  return base + "/miratholm";
}

bool MakeFolders(const std::string& path) {
  for (size_t pos = 1; pos <= path.size(); ++pos) {
    if (pos == path.size() || path[pos] == '/') {
      std::string part = path.substr(0, pos);
      if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
  }
  return true;
}

// Reads an existing key file; tightens its mode when someone widened it.
bool ReadKey(const std::string& path, KeyBytes* key, DWORD* error) {
  int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    *error = errno == ENOENT ? ERROR_FILE_NOT_FOUND : Win32ErrorFromErrno(errno);
    return false;
  }
  struct stat st;
  bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == geteuid() &&
            st.st_size == static_cast<off_t>(kKeySize);
  if (ok && (st.st_mode & 077) != 0) ok = fchmod(fd, 0600) == 0;
  if (ok) ok = read(fd, key->b, kKeySize) == static_cast<ssize_t>(kKeySize);
  close(fd);
  if (!ok) *error = ERROR_INVALID_DATA;
  return ok;
}

bool CreateKey(const std::string& folder, const std::string& path, KeyBytes* key, DWORD* error) {
  if (!MakeFolders(folder)) {
    *error = Win32ErrorFromErrno(errno);
    return false;
  }
  if (RAND_bytes(key->b, kKeySize) != 1) {
    *error = NTE_FAIL;
    return false;
  }
  std::string temp = path + ".XXXXXX";
  std::vector<char> name(temp.begin(), temp.end());
  name.push_back(0);
  int fd = mkstemp(name.data());  // mode 0600
  if (fd < 0) {
    *error = Win32ErrorFromErrno(errno);
    return false;
  }
  bool ok = write(fd, key->b, kKeySize) == static_cast<ssize_t>(kKeySize) && fsync(fd) == 0;
  close(fd);
  if (ok && link(name.data(), path.c_str()) != 0) {
    // Another process made the key first: use theirs.
    ok = false;
    if (errno == EEXIST) {
      unlink(name.data());
      return ReadKey(path, key, error);
    }
  }
  unlink(name.data());
  if (!ok) {
    *error = Win32ErrorFromErrno(errno);
    return false;
  }
  int dfd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    fsync(dfd);
    close(dfd);
  }
  return true;
}

// The key for the current configuration folder (tests move it), loaded once per folder.
bool UserKey(KeyBytes* key) {
  static std::mutex lock;
  static auto* cache = new std::map<std::string, KeyBytes>();
  std::string folder = ConfigFolder();
  if (folder.empty()) return Fail(ERROR_PATH_NOT_FOUND);
  std::lock_guard<std::mutex> g(lock);
  auto it = cache->find(folder);
  if (it != cache->end()) {
    *key = it->second;
    return true;
  }
  std::string path = folder + "/dpapi.key";
  DWORD error = 0;
  if (!ReadKey(path, key, &error)) {
    if (error != ERROR_FILE_NOT_FOUND || !CreateKey(folder, path, key, &error)) return Fail(error);
  }
  (*cache)[folder] = *key;
  return true;
}

size_t DescriptionBytes(LPCWSTR s) {
  size_t n = 0;
  if (s != nullptr)
    while (s[n] != 0) ++n;
  return n * sizeof(WCHAR);
}

struct Cipher {
  EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
  ~Cipher() { EVP_CIPHER_CTX_free(ctx); }
};

// Handed-out blocks come from LocalAlloc: the caller frees them with LocalFree, as on Windows.
BYTE* Allocate(size_t n) { return static_cast<BYTE*>(LocalAlloc(LMEM_FIXED, n == 0 ? 1 : n)); }

}  // namespace

BOOL CryptProtectData(DATA_BLOB* pDataIn, LPCWSTR szDataDescr, DATA_BLOB* pOptionalEntropy, PVOID pvReserved,
                      CRYPTPROTECT_PROMPTSTRUCT* pPromptStruct, DWORD dwFlags, DATA_BLOB* pDataOut) {
  (void)pvReserved;
  (void)pPromptStruct;
  if (pDataIn == nullptr || pDataOut == nullptr || (pDataIn->cbData > 0 && pDataIn->pbData == nullptr))
    return Fail(ERROR_INVALID_PARAMETER);
  if (dwFlags & CRYPTPROTECT_LOCAL_MACHINE) return Fail(ERROR_NOT_SUPPORTED);  // no machine key here
  KeyBytes key;
  if (!UserKey(&key)) return FALSE;

  const size_t descBytes = DescriptionBytes(szDataDescr);
  std::vector<unsigned char> plain(4 + descBytes + pDataIn->cbData);
  const uint32_t d = static_cast<uint32_t>(descBytes);
  plain[0] = d & 0xFF, plain[1] = (d >> 8) & 0xFF, plain[2] = (d >> 16) & 0xFF, plain[3] = d >> 24;
  if (descBytes) memcpy(plain.data() + 4, szDataDescr, descBytes);
  if (pDataIn->cbData) memcpy(plain.data() + 4 + descBytes, pDataIn->pbData, pDataIn->cbData);

  const size_t total = kOverhead + plain.size();
  BYTE* out = Allocate(total);
  if (out == nullptr) return Fail(ERROR_NOT_ENOUGH_MEMORY);
  memcpy(out, kMagic, sizeof kMagic);
  unsigned char* nonce = out + sizeof kMagic;
  unsigned char* body = nonce + kNonceSize;
  unsigned char* tag = body + plain.size();
  Cipher c;
  int len = 0;
  bool ok = c.ctx != nullptr && RAND_bytes(nonce, kNonceSize) == 1 &&
            EVP_EncryptInit_ex(c.ctx, EVP_aes_256_gcm(), nullptr, key.b, nonce) == 1 &&
            EVP_EncryptUpdate(c.ctx, nullptr, &len, reinterpret_cast<const unsigned char*>(kMagic), sizeof kMagic) == 1;
  if (ok && pOptionalEntropy != nullptr && pOptionalEntropy->cbData > 0)
    ok = EVP_EncryptUpdate(c.ctx, nullptr, &len, pOptionalEntropy->pbData, static_cast<int>(pOptionalEntropy->cbData)) == 1;
  if (ok) ok = EVP_EncryptUpdate(c.ctx, body, &len, plain.data(), static_cast<int>(plain.size())) == 1;
  if (ok) ok = EVP_EncryptFinal_ex(c.ctx, body + len, &len) == 1;
  if (ok) ok = EVP_CIPHER_CTX_ctrl(c.ctx, EVP_CTRL_GCM_GET_TAG, kTagSize, tag) == 1;
  OPENSSL_cleanse(plain.data(), plain.size());
  OPENSSL_cleanse(key.b, sizeof key.b);
  if (!ok) {
    LocalFree(out);
    return Fail(NTE_FAIL);
  }
  pDataOut->cbData = static_cast<DWORD>(total);
  pDataOut->pbData = out;
  return TRUE;
}

BOOL CryptUnprotectData(DATA_BLOB* pDataIn, LPWSTR* ppszDataDescr, DATA_BLOB* pOptionalEntropy, PVOID pvReserved,
                        CRYPTPROTECT_PROMPTSTRUCT* pPromptStruct, DWORD dwFlags, DATA_BLOB* pDataOut) {
  (void)pvReserved;
  (void)pPromptStruct;
  (void)dwFlags;
  if (ppszDataDescr != nullptr) *ppszDataDescr = nullptr;
  if (pDataIn == nullptr || pDataOut == nullptr || (pDataIn->cbData > 0 && pDataIn->pbData == nullptr))
    return Fail(ERROR_INVALID_PARAMETER);
  // Anything but our protected form (plain text above all) is refused, never passed through.
  if (pDataIn->cbData < kOverhead + 4 || memcmp(pDataIn->pbData, kMagic, sizeof kMagic) != 0)
    return Fail(ERROR_INVALID_DATA);
  KeyBytes key;
  if (!UserKey(&key)) return FALSE;

  const unsigned char* nonce = pDataIn->pbData + sizeof kMagic;
  const unsigned char* body = nonce + kNonceSize;
  const size_t bodySize = pDataIn->cbData - kOverhead;
  unsigned char tag[kTagSize];
  memcpy(tag, body + bodySize, kTagSize);
  std::vector<unsigned char> plain(bodySize);
  Cipher c;
  int len = 0, fin = 0;
  bool ok = c.ctx != nullptr && EVP_DecryptInit_ex(c.ctx, EVP_aes_256_gcm(), nullptr, key.b, nonce) == 1 &&
            EVP_DecryptUpdate(c.ctx, nullptr, &len, reinterpret_cast<const unsigned char*>(kMagic), sizeof kMagic) == 1;
  if (ok && pOptionalEntropy != nullptr && pOptionalEntropy->cbData > 0)
    ok = EVP_DecryptUpdate(c.ctx, nullptr, &len, pOptionalEntropy->pbData, static_cast<int>(pOptionalEntropy->cbData)) == 1;
  if (ok) ok = EVP_DecryptUpdate(c.ctx, plain.data(), &len, body, static_cast<int>(bodySize)) == 1;
  if (ok) ok = EVP_CIPHER_CTX_ctrl(c.ctx, EVP_CTRL_GCM_SET_TAG, kTagSize, tag) == 1;
  if (ok) ok = EVP_DecryptFinal_ex(c.ctx, plain.data() + len, &fin) == 1;
  OPENSSL_cleanse(key.b, sizeof key.b);
  uint32_t descBytes = 0;
  if (ok) {
    descBytes = plain[0] | (plain[1] << 8) | (plain[2] << 16) | (static_cast<uint32_t>(plain[3]) << 24);
    ok = descBytes <= bodySize - 4 && descBytes % sizeof(WCHAR) == 0;
  }
  if (!ok) {
    OPENSSL_cleanse(plain.data(), plain.size());
    return Fail(ERROR_INVALID_DATA);
  }
  const size_t dataSize = bodySize - 4 - descBytes;
  BYTE* out = Allocate(dataSize);
  LPWSTR desc = nullptr;
  if (ppszDataDescr != nullptr) desc = reinterpret_cast<LPWSTR>(Allocate(descBytes + sizeof(WCHAR)));
  if (out == nullptr || (ppszDataDescr != nullptr && desc == nullptr)) {
    if (out) LocalFree(out);
    if (desc) LocalFree(desc);
    OPENSSL_cleanse(plain.data(), plain.size());
    return Fail(ERROR_NOT_ENOUGH_MEMORY);
  }
  if (dataSize) memcpy(out, plain.data() + 4 + descBytes, dataSize);
  if (desc != nullptr) {
    if (descBytes) memcpy(desc, plain.data() + 4, descBytes);
    desc[descBytes / sizeof(WCHAR)] = 0;
    *ppszDataDescr = desc;
  }
  OPENSSL_cleanse(plain.data(), plain.size());
  pDataOut->cbData = static_cast<DWORD>(dataSize);
  pDataOut->pbData = out;
  return TRUE;
}
