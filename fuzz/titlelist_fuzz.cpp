// The user's column-title sets as the title manager reads them back: the input is
// TitleList.dat (id, name, cycle time and field list, tab-separated per line); every set is
// read column by column, and the sets are written back.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>

#include "clientlibs/goxTitle/CGoxTitleMgr.h"
#include "fuzz/fuzz_tempdir.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string dir = fuzztemp::Folder().string();
  std::ofstream(dir + "/TitleList.dat", std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  CGoxTitleMgr mgr;
  if (!mgr.Init(dir.c_str())) return 0;
  for (int i = 0; i < mgr.GetCount() && i < 64; ++i) {
    CGoxTitle* raw = nullptr;
    if (!mgr.GetTitle(i, &raw) || !raw) continue;
    std::unique_ptr<CGoxTitle> title(raw);
    for (int c = 0; c < title->GetCount(); ++c) {
      GoxTitleField field;
      title->GetTitleField(c, &field);
    }
    title->GetFieldList();
    if (i == 0) mgr.SaveSysTitleList(title.get());
  }
  return 0;
}
