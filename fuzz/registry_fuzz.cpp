// The registry's store file as the registry reads it back: the input is the store's body (its
// key and value lines); the target adds the head line and the END line with the body's line
// count and checksum, so that the body itself is what gets tried, then walks the whole tree
// through the registry calls.
#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "fuzz/fuzz_tempdir.h"
#include "platform/win32/registry.h"
#include "platform/win32/winerror.h"

namespace {

void Walk(HKEY key, int depth) {
  if (depth > 8) return;
  for (DWORD i = 0; i < 64; ++i) {
    char name[256];
    DWORD length = sizeof name;
    DWORD type = 0;
    BYTE data[64];
    DWORD size = sizeof data;
    if (RegEnumValueA(key, i, name, &length, nullptr, &type, data, &size) != ERROR_SUCCESS) break;
    DWORD need = 0;
    RegQueryValueExA(key, name, nullptr, &type, nullptr, &need);
    DWORD any = sizeof data;
    RegGetValueA(key, nullptr, name, RRF_RT_ANY, &type, data, &any);
  }
  for (DWORD i = 0; i < 64; ++i) {
    char name[256];
    DWORD length = sizeof name;
    if (RegEnumKeyExA(key, i, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
    HKEY sub = nullptr;
    if (RegOpenKeyExA(key, name, 0, KEY_READ, &sub) == ERROR_SUCCESS) {
      Walk(sub, depth + 1);
      RegCloseKey(sub);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The store lives in a folder of the target's own, whoever runs it: never the user's.
  static const std::filesystem::path store = [] {
    setenv("XDG_CONFIG_HOME", fuzztemp::Folder().c_str(), 1);
    return std::filesystem::path(RegistryStorePath());
  }();
  std::string body(reinterpret_cast<const char*>(data), size);
  if (!body.empty() && body.back() != '\n') body += '\n';
  size_t lines = 2;
  for (char c : body) lines += c == '\n';
  std::string text = "MIRATHOLM-REGISTRY 1\n" + body;
  char end[64];
  std::snprintf(end, sizeof end, "END %zu %08lx\n", lines,
                crc32(0, reinterpret_cast<const Bytef*>(text.data()), static_cast<uInt>(text.size())));
  text += end;

  std::error_code ec;
  std::filesystem::create_directories(store.parent_path(), ec);
  std::filesystem::path next = store;
  next += ".next";
  {
    std::ofstream out(next, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
  }
  std::filesystem::rename(next, store, ec);

  for (HKEY root : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE, HKEY_CLASSES_ROOT, HKEY_USERS}) Walk(root, 0);

  // A store that does not parse is set aside under a new name: those go, so runs stay small.
  for (const auto& f : std::filesystem::directory_iterator(store.parent_path(), ec))
    if (f.path().filename().string().find(".damaged-") != std::string::npos) std::filesystem::remove(f.path(), ec);
  return 0;
}
