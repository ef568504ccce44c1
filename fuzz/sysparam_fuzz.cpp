// The system parameters as a data folder holds them: SysParam.xml and SysColor.xml, each begun
// in the input by a line "== NAME". Loaded (with colour items known, so the colour lists and
// the move of older colour attributes are read too), written back and loaded again.
#include <cstddef>
#include <cstdint>
#include <filesystem>

#include "fuzz/fuzz_files.h"
#include "fuzz/fuzz_tempdir.h"
#include "miratholm/common/global/SysParam.h"

namespace {

class ColorItems : public ISysColorItems {
 public:
  BOOL GetSymbolCategories(CUIntArray& ids) override {
    ids.RemoveAll();
    for (UINT id : {1u, 2u, 45u, 3u}) ids.Add(id);
    return TRUE;
  }
  BOOL GetFieldIds(CUIntArray& ids) override {
    ids.RemoveAll();
    for (UINT id : {10u, 11u, 12u}) ids.Add(id);
    return TRUE;
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::filesystem::path dir = fuzztemp::Folder() / "data";
  fuzzfiles::Write(dir, data, size, {"SysParam.xml", "SysColor.xml"});
  ColorItems items;
  const CString folder(dir.c_str());
  CSysParam params;
  params.SetColorItems(&items);
  if (!params.Load(folder)) return 0;
  params.BuildXml();
  params.ConvertSysColor();
  params.Save();
  CSysParam again;
  again.SetColorItems(&items);
  again.Load(folder);
  return 0;
}
