// Resource modules and page layouts come from files a user may be handed: mutated module bytes
// (entry counts and lengths at their extremes) and mutated layouts are read or refused whole.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "clientlibs/goxUtil/CXMLHelper.h"
#include "clientlibs/goxUtil/CXmlAttrSet.h"
#include "miratholm/common/store/CPageArea.h"
#include "miratholm/common/store/RcDataFile.h"
#include "platform/win32/mutate_testutil.h"
#include "platform/xml/msxml.h"

namespace {

// Writes the value least significant byte first whatever the host's byte order; Le32(3) gives the
// bytes 03 00 00 00.
std::string Le32(uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; }

// One module entry: a two-byte little-endian name length, the name, a four-byte little-endian data
// length, the data. Entry("#12", "x") becomes 03 00, "#12", 01 00 00 00, "x".
std::string Entry(const std::string& name, const std::string& data) {
  return std::string{char(name.size()), char(name.size() >> 8)} + name + Le32(static_cast<uint32_t>(data.size())) + data;
}

TEST(StoreFuzz, MutatedResourceModulesLoadWhole) {
  const char* tmp = getenv("TMPDIR");
  const std::string path = std::string(tmp && *tmp ? tmp : "/tmp") + "/rcdata-fuzz-" + std::to_string(getpid()) + ".dll";
  const std::string sample = std::string("GOXRCDT1") + Le32(3) + Entry("PAGE1", "<Page FileDate=\"1\"/>") + Entry("#12", "x") +
                             Entry("Layout", std::string(40, 'L'));
  gox::test::Mutator m(31);
  int loaded = 0;
  for (int i = 0; i < 2000; ++i) {
    const std::string bytes = m.Mutate(sample);
    // The temporary stream closes at the end of this statement, so the whole module is on disk
    // before LoadResourceModule opens it.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    HMODULE h = nullptr;
    if (!LoadResourceModule(path.c_str(), h)) continue;
    ++loaded;
    CMapStringToPtr names;
    EnumRcDataNames(h, names);
    POSITION pos = names.GetStartPosition();
    size_t total = 0;
    while (pos) {
      CString name;
      void* value = nullptr;
      names.GetNextAssoc(pos, name, value);
      CMemFile f;
      if (LoadRcDataToMemFile(h, name, f)) total += static_cast<size_t>(f.GetLength());
    }
    // The data of the distinct names together cannot exceed the file that held it; a length taken
    // from a mutated field without a bounds check would break this.
    EXPECT_LE(total, bytes.size());
    FreeResourceModule(h);
  }
  ::unlink(path.c_str());
  // Without a minimum of loaded modules the test would pass even if every mutation were refused
  // and the loop body never ran.
  EXPECT_GT(loaded, 10);
}

TEST(StoreFuzz, MutatedLayoutsLoadValidOrAreRefused) {
  std::string panes;
  // Four panes side by side within the 1000 by 1000 size, with a gap between neighbours: pane 1
  // gets "251,1,499,999" and pane 2 starts at 501.
  for (int i = 0; i < 4; ++i)
    panes += "<Pane Index=\"" + std::to_string(i) + "\" Rect=\"" + std::to_string(i * 250 + 1) + ",1," + std::to_string(i * 250 + 249) +
             ",999\"/>";
  const std::string sample = "<Layout Version=\"100\"><Param Size=\"1000,1000\" PaneNo=\"4\"/>" + panes + "</Layout>";
  gox::test::Mutator m(37);
  int valid = 0;
  for (int i = 0; i < 1500; ++i) {
    const std::string xml = m.Mutate(sample);
    MSXML2::IXMLDOMDocument doc;
    if (!CXMLHelper::ParseXML(xml.c_str(), doc)) continue;
    MSXML2::IXMLDOMElement top = doc.GetdocumentElement();
    CXmlAttrSet* set = top ? CXmlAttrSet::Create(top, false) : nullptr;
    if (!set) continue;
    CPageArea area;
    if (area.Load(set)) {
      ++valid;
      EXPECT_GT(area.GetPaneCount(), 0) << xml;
      for (int p = 0; p < area.GetPaneCount(); ++p) (void)area.GetPaneRect(p);
    }
    // Reached whether Load accepted the layout or not, so each set that Create returned is
    // released once per round.
    set->Release();
  }
  EXPECT_GT(valid, 10);
}

}  // namespace
