// Page files a user is handed or a disk damaged: every mutation of the shipped pages loads into
// a page that saves and loads again, or is refused, as a user's file and as a system page.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "clientlibs/goxUtil/CXmlAttrSet.h"
#include "miratholm/layout/CPageData.h"
#include "platform/win32/mutate_testutil.h"
#include "platform/xml/msxml.h"

namespace {

struct Release {
  void operator()(IAttrSet* set) const {
    if (set) set->Release();
  }
};
using SetPtr = std::unique_ptr<IAttrSet, Release>;

std::vector<std::string> ShippedPages() {
  // Without GOX_SOURCE_DIR the path is relative, so the test then depends on being run two levels
  // below the source root.
  const char* source = std::getenv("GOX_SOURCE_DIR");
  std::vector<std::string> out;
  std::vector<std::filesystem::path> files;
  for (const auto& e : std::filesystem::directory_iterator(std::string(source ? source : "../..") + "/resources/rcfile"))
    if (e.path().filename().string().rfind("TW", 0) == 0) files.push_back(e.path());
  // directory_iterator gives no fixed order; sorting makes a page index mean the same file on
  // every machine.
  std::sort(files.begin(), files.end());
  for (const auto& p : files) {
    std::stringstream ss;
    ss << std::ifstream(p, std::ios::binary).rdbuf();
    out.push_back(ss.str());
  }
  return out;
}

TEST(PageDataFuzz, MutatedPagesLoadAndSaveOrAreRefused) {
  const std::vector<std::string> pages = ShippedPages();
  ASSERT_GE(pages.size(), 5u);
  gox::test::Mutator m(41);
  int loaded = 0;
  for (int i = 0; i < 1500; ++i) {
    const std::string xml = m.Mutate(pages[static_cast<size_t>(i) % pages.size()], pages);
    MSXML2::IXMLDOMDocument doc;
    doc.CreateInstance(MSXML2::CLSID_DOMDocument60);
    if (!doc.loadXML(xml.c_str())) continue;
    SetPtr root(CXmlAttrSet::Create(doc.GetdocumentElement(), false));
    if (!root) continue;
    // Three ways in: pass 0 checks the sum explicitly and then loads as a user file, pass 1 loads
    // with sanity checks off, pass 2 loads as a system page. For i = 7 the pass is 1.
    const int pass = i % 3;
    CPageDocData::SetCheckSanity(pass != 1);
    CPageDocData page;
    if (pass == 0) page.VerifyCheckSum(root.get(), FALSE);
    if (!page.Load(root.get(), pass == 2)) continue;
    ++loaded;
    (void)page.GetTabCount();
    (void)page.IsBlank();
    MSXML2::IXMLDOMDocument out;
    out.CreateInstance(MSXML2::CLSID_DOMDocument60);
    out.putref_documentElement(out.createElement("Page"));
    SetPtr written(CXmlAttrSet::Create(out.GetdocumentElement(), true));
    ASSERT_TRUE(written && page.Save(written.get())) << xml;
    CPageDocData reread;
    // Read back as a system page, so the check sum plays no part in the result.
    EXPECT_TRUE(reread.Load(written.get(), TRUE)) << "a page read saves as a page: " << xml;
  }
  // The switch is static and outlives this test, so it goes back on for whatever runs next in the
  // process.
  CPageDocData::SetCheckSanity(TRUE);
  // Keeps the test from passing emptily when nearly all mutations are refused before the save
  // step.
  EXPECT_GT(loaded, 50);
}

}  // namespace
