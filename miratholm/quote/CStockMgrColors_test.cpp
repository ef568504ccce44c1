// The stock manager brings the colour files up to date when the quote library's symbol
// categories (info data 6) come, and has the frames read the colour lists again.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "clientlibs/HalpProxy/HalpRecords.h"
#include "miratholm/common/global/SysParam.h"
#include "miratholm/quote/CStockMgr.h"
#include "miratholm/quote/StockMgrTestRig.h"

namespace {

void WriteFile(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(StockMgrColors, CategoriesComingConvertAnOlderColourListAndReloadTheFrames) {
  stockmgr_test::Rig rig([](CHalpTestSource& src) { src.SetInfo(6, "1\tWatch\n45\tOld\n7\tWarrant\n"); });
  ASSERT_TRUE(rig.ok);
  const std::string folder = rig.dir + "/colours";
  std::filesystem::create_directories(folder);
  WriteFile(folder + "/SysParam.xml", "<SysParam DefaultFont='12' />\n");
  CSysParam& param = GetSysParam();
  param.Load(folder.c_str());
  EXPECT_FALSE(std::filesystem::exists(folder + "/SysColor.xml"));
  // An older installation kept its colours in SysParam.xml.
  WriteFile(folder + "/SysParam.xml", "<SysParam DefaultFont='12' SymbolColor='6,1,2,3,4,5,6' />\n");
  int reloads = 0;
  rig.mgr->SetColorListsReloader([&] { ++reloads; });
  HWND self = rig.mgr->GetSafeHwnd();
  struct Case {
    int16_t kind;
    int reloads;
  } cases[] = {{5, 0}, {6, 1}, {6, 2}};
  for (const Case& c : cases) {
    HalpNotifyRecord rec;
    rec.Clear();
    rec.SetInt16(0, c.kind);
    SendMessage(self, WM_STOCKMGR_HALPDATA, HALPS_INFOCHANGE, reinterpret_cast<LPARAM>(rec.data));
    EXPECT_EQ(c.reloads, reloads) << c.kind;
  }
  // Category 45 took no numbers of the older list; read back, a category without an item gets
  // white, black, black, and the save that follows writes every category.
  const std::string xml = ReadFile(folder + "/SysColor.xml");
  EXPECT_NE(std::string::npos, xml.find("<SymbolItem ID='1' Value ='1,2,3' />\n<SymbolItem ID='45' Value ='16777215,0,0' />\n"
                                        "<SymbolItem ID='7' Value ='4,5,6' />\n"))
      << xml;
  EXPECT_EQ(CString("9,1,2,3,16777215,0,0,4,5,6"), param.GetSymbolColorList());
  rig.mgr->SetColorListsReloader({});
  param.ResetToDefaults();
}

}  // namespace
