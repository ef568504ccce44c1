// The login servers' list as Vorn.cfg holds it (<Config><Server><Vorn Name IP Path Backup/>):
// read, written back and read again (the list must come back the same). Input: the file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "fuzz/fuzz_tempdir.h"
#include "miratholm/session/VornServerList.h"

namespace {

bool Same(const CVornServerList& a, const CVornServerList& b) {
  if (a.GetCount() != b.GetCount()) return false;
  for (int i = 0; i < a.GetCount(); ++i) {
    const VORN_HOST_INFO &x = a.GetAt(i), &y = b.GetAt(i);
    if (std::strcmp(x.szName, y.szName) != 0 || std::strcmp(x.szHost, y.szHost) != 0 ||
        std::strcmp(x.szPath, y.szPath) != 0 || x.nBackup != y.nBackup)
      return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string folder = fuzztemp::Folder().string();
  std::ofstream(folder + "/Vorn.cfg", std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  CVornServerList list;
  list.SetFolder(folder);
  if (!list.ReadListFile()) return 0;
  if (!list.WriteListFile()) return 0;
  CVornServerList again;
  again.SetFolder(folder);
  if (!again.ReadListFile() || !Same(list, again)) std::abort();
  return 0;
}
