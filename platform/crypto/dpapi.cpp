// The per-user data protection: AES-256-GCM under a random 32-byte key. The key lives in the
// desktop's keyring (the Secret Service, through libsecret, loaded when first needed) when one
// answers on the session bus, so that a copy of the configuration folder opens nothing; where
// none answers (headless, CI) it lives in a 0600 file of the user's configuration folder. A key
// file found while a keyring answers moves into the keyring (the file goes once the keyring
// holds it); a key file that differs from the keyring's still opens what it protected. The key
// file is created once, atomically (a second process racing to create it ends up with the same
// key); a damaged one (cut short, another size or owner), which opens nothing, is set aside as
// "dpapi.key.bad" for inspection and a new key made, and the program is told
// (platform/win32/setaside.h), so that nothing protected before is orphaned in silence.
//
// Protected form: "MPD1" | 12-byte nonce | cipher text | 16-byte tag. The authenticated data is
// the magic and the optional entropy; the plain text is a 4-byte little-endian length of the
// description (UTF-16 bytes), the description, then the data.
#include "platform/crypto/wincrypt.h"

#include "platform/crypto/dpapi_keyring.h"
#include "platform/win32/setaside.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <libsecret/secret.h>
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
#include <optional>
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

std::string HexOf(const KeyBytes& key) {
  static const char digits[] = "0123456789abcdef";
  std::string out;
  for (unsigned char b : key.b) {
    out += digits[b >> 4];
    out += digits[b & 15];
  }
  return out;
}

bool KeyOfHex(const std::string& hex, KeyBytes* key) {
  if (hex.size() != 2 * kKeySize) return false;
  auto nibble = [](char c) { return c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1; };
  for (size_t i = 0; i < kKeySize; ++i) {
    int hi = nibble(hex[2 * i]), lo = nibble(hex[2 * i + 1]);
    if (hi < 0 || lo < 0) return false;
    key->b[i] = static_cast<unsigned char>(hi << 4 | lo);
  }
  return true;
}

// The Secret Service through libsecret, loaded with dlopen so that the program runs where the
// library is missing. It is asked only when a session bus is named (DBUS_SESSION_BUS_ADDRESS or
// the runtime folder's "bus"): without one, libsecret would try to start a bus of its own.
class SecretServiceKeyring : public DpapiKeyring {
 public:
  bool Lookup(const std::string& folder, std::string* secret, bool* found) override {
    *found = false;
    if (!Load()) return false;
    GError* error = nullptr;
    gchar* text = lookup_(Schema(), nullptr, &error, "folder", folder.c_str(), nullptr);
    if (error != nullptr) {
      errorFree_(error);
      return false;
    }
    if (text != nullptr) {
      *found = true;
      *secret = text;
      passwordFree_(text);
    }
    return true;
  }
  bool Store(const std::string& folder, const std::string& secret) override {
    if (!Load()) return false;
    GError* error = nullptr;
    const std::string label = "miratholm protected-data key (" + folder + ")";
    gboolean ok = store_(Schema(), SECRET_COLLECTION_DEFAULT, label.c_str(), secret.c_str(), nullptr, &error, "folder",
                         folder.c_str(), nullptr);
    if (error != nullptr) {
      errorFree_(error);
      return false;
    }
    return ok != FALSE;
  }

 private:
  static const SecretSchema* Schema() {
    static const SecretSchema schema = {
        "org.miratholm.ProtectedDataKey", SECRET_SCHEMA_NONE, {{"folder", SECRET_SCHEMA_ATTRIBUTE_STRING}, {nullptr, {}}}, 0,
        nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
    return &schema;
  }
  static bool BusNamed() {
    const char* address = getenv("DBUS_SESSION_BUS_ADDRESS");
    if (address != nullptr && *address != 0) return true;
    const char* runtime = getenv("XDG_RUNTIME_DIR");
    struct stat st;
    return runtime != nullptr && *runtime == '/' && stat((std::string(runtime) + "/bus").c_str(), &st) == 0 &&
           S_ISSOCK(st.st_mode);
  }
  bool Load() {
    if (!BusNamed()) return false;
    std::call_once(once_, [this] {
      void* lib = dlopen("libsecret-1.so.0", RTLD_NOW | RTLD_LOCAL);
      if (lib == nullptr) return;
      lookup_ = reinterpret_cast<decltype(lookup_)>(dlsym(lib, "secret_password_lookup_sync"));
      store_ = reinterpret_cast<decltype(store_)>(dlsym(lib, "secret_password_store_sync"));
      passwordFree_ = reinterpret_cast<decltype(passwordFree_)>(dlsym(lib, "secret_password_free"));
      errorFree_ = reinterpret_cast<decltype(errorFree_)>(dlsym(lib, "g_error_free"));
      // The library stays loaded: GLib's threads and types cannot be unloaded.
    });
    return lookup_ != nullptr && store_ != nullptr && passwordFree_ != nullptr && errorFree_ != nullptr;
  }
  std::once_flag once_;
  gchar* (*lookup_)(const SecretSchema*, GCancellable*, GError**, ...) = nullptr;
  gboolean (*store_)(const SecretSchema*, const gchar*, const gchar*, const gchar*, GCancellable*, GError**, ...) = nullptr;
  void (*passwordFree_)(gchar*) = nullptr;
  void (*errorFree_)(GError*) = nullptr;
};

std::mutex& KeyLock() {
  static std::mutex lock;
  return lock;
}

// The keys of a configuration folder: the one that protects, and a key file's that differs
// from the keyring's, which still opens what it protected.
struct UserKeys {
  KeyBytes key;
  std::optional<KeyBytes> older;
};

std::map<std::string, UserKeys>& KeyCache() {
  static auto* cache = new std::map<std::string, UserKeys>();
  return *cache;
}

DpapiKeyring* g_keyring = nullptr;
bool g_keyringSet = false;

DpapiKeyring* Keyring() {
  if (g_keyringSet) return g_keyring;
  static auto* service = new SecretServiceKeyring();
  return service;
}

// The key through the keyring; false when no keyring answers (the file is then used).
bool KeyringKey(DpapiKeyring* ring, const std::string& folder, const std::string& path, UserKeys* keys, DWORD* error) {
  std::string hex;
  bool found = false;
  if (ring == nullptr || !ring->Lookup(folder, &hex, &found)) return false;
  KeyBytes fileKey;
  DWORD fileError = 0;
  const bool haveFile = ReadKey(path, &fileKey, &fileError);
  if (found) {
    if (!KeyOfHex(hex, &keys->key)) {
      *error = ERROR_INVALID_DATA;  // a damaged keyring entry: never silently replaced
      return true;
    }
    if (haveFile) {
      if (memcmp(fileKey.b, keys->key.b, kKeySize) == 0) unlink(path.c_str());
      else keys->older = fileKey;
    }
    return true;
  }
  if (haveFile) {
    keys->key = fileKey;
  } else if (fileError != ERROR_FILE_NOT_FOUND) {
    *error = fileError;
    return true;
  } else if (RAND_bytes(keys->key.b, kKeySize) != 1) {
    *error = NTE_FAIL;
    return true;
  }
  // Stored and read back before it is used, so that a key the keyring did not take never
  // protects anything; a keyring that takes nothing leaves the key file in charge.
  std::string stored;
  if (!ring->Store(folder, HexOf(keys->key)) || !ring->Lookup(folder, &stored, &found) || !found ||
      stored != HexOf(keys->key)) {
    OPENSSL_cleanse(stored.data(), stored.size());
    return false;
  }
  if (haveFile) unlink(path.c_str());
  return true;
}

// The keys for the current configuration folder (tests move it), found once per folder.
bool UserKey(UserKeys* keys) {
  std::string folder = ConfigFolder();
  if (folder.empty()) return Fail(ERROR_PATH_NOT_FOUND);
  std::lock_guard<std::mutex> g(KeyLock());
  auto it = KeyCache().find(folder);
  if (it != KeyCache().end()) {
    *keys = it->second;
    return true;
  }
  std::string path = folder + "/dpapi.key";
  DWORD error = 0;
  UserKeys found;
  if (KeyringKey(Keyring(), folder, path, &found, &error)) {
    if (error != 0) return Fail(error);
  } else {
    found = UserKeys();
    if (!ReadKey(path, &found.key, &error)) {
      // A key file that is no key (cut short, another size, another owner's) opens nothing it
      // protected: it is set aside for inspection, said so, and a new key protects from here.
      if (error == ERROR_INVALID_DATA &&
          SetFileAside(path, "a new key protects what is stored from now on: the passwords kept before must be typed again"))
        error = ERROR_FILE_NOT_FOUND;
      if (error != ERROR_FILE_NOT_FOUND || !CreateKey(folder, path, &found.key, &error)) return Fail(error);
    }
  }
  KeyCache()[folder] = found;
  *keys = found;
  OPENSSL_cleanse(&found, sizeof found);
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
  UserKeys keys;
  if (!UserKey(&keys)) return FALSE;
  KeyBytes key = keys.key;
  OPENSSL_cleanse(&keys, sizeof keys);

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
  UserKeys keys;
  if (!UserKey(&keys)) return FALSE;

  const unsigned char* nonce = pDataIn->pbData + sizeof kMagic;
  const unsigned char* body = nonce + kNonceSize;
  const size_t bodySize = pDataIn->cbData - kOverhead;
  unsigned char tag[kTagSize];
  memcpy(tag, body + bodySize, kTagSize);
  std::vector<unsigned char> plain(bodySize);
  auto open = [&](const KeyBytes& key) {
    Cipher c;
    int len = 0, fin = 0;
    bool opened = c.ctx != nullptr && EVP_DecryptInit_ex(c.ctx, EVP_aes_256_gcm(), nullptr, key.b, nonce) == 1 &&
                  EVP_DecryptUpdate(c.ctx, nullptr, &len, reinterpret_cast<const unsigned char*>(kMagic), sizeof kMagic) == 1;
    if (opened && pOptionalEntropy != nullptr && pOptionalEntropy->cbData > 0)
      opened = EVP_DecryptUpdate(c.ctx, nullptr, &len, pOptionalEntropy->pbData, static_cast<int>(pOptionalEntropy->cbData)) == 1;
    if (opened) opened = EVP_DecryptUpdate(c.ctx, plain.data(), &len, body, static_cast<int>(bodySize)) == 1;
    if (opened) opened = EVP_CIPHER_CTX_ctrl(c.ctx, EVP_CTRL_GCM_SET_TAG, kTagSize, tag) == 1;
    if (opened) opened = EVP_DecryptFinal_ex(c.ctx, plain.data() + len, &fin) == 1;
    return opened;
  };
  bool ok = open(keys.key) || (keys.older && open(*keys.older));
  OPENSSL_cleanse(&keys, sizeof keys);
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

void DpapiUseKeyring(DpapiKeyring* keyring) {
  std::lock_guard<std::mutex> g(KeyLock());
  g_keyring = keyring;
  g_keyringSet = true;
  for (auto& [folder, keys] : KeyCache()) OPENSSL_cleanse(&keys, sizeof keys);
  KeyCache().clear();
}
