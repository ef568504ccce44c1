// The user's symbol lists as the list manager reads them back: the input is SymbolList.dat
// (id, tab, name, tab, comma-separated entries per line); every list and entry is read, a
// new list is made (its id follows the highest stored one) and the lists are written back.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "clientlibs/goxSymbol/CGoxSymbolListMgr.h"
#include "fuzz/fuzz_tempdir.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string dir = fuzztemp::Folder().string();
  std::ofstream(dir + "/SymbolList.dat", std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  CGoxSymbolListMgr mgr;
  if (!mgr.Init(dir.c_str())) return 0;
  const int lists = mgr.GetGoxSymbolListCount(1);
  for (int i = 0; i < lists && i < 64; ++i) {
    GoxSymbolListInfo info;
    if (!mgr.GetGoxSymbolListInfo(i, &info, 1)) continue;
    CString name, ids;
    mgr.GetGoxSymbolListName(info.szID, name, 1);
    mgr.GetSymbolListIDs(1, info.szID, &ids, nullptr);
    const int count = mgr.GetGoxSymbolCount(info.szID, 1);
    for (int k = 0; k < count && k < 256; ++k) {
      SymbolInfo symbol;
      mgr.GetGoxSymbolInfo(info.szID, k, &symbol, 1);
    }
  }
  mgr.GetDefaultListIdx();
  mgr.AddSymbolList("", 1, "new", "2330.TW,1101.TW", FALSE);
  mgr.SaveSymbolList();
  return 0;
}
