/*
 * Tests the pane layout through three routes: loading and saving over a pugixml document, validity
 * of hand-set panes, and the preview drawn into a memory bitmap. XmlSet supplies the attribute
 * sets and counts the children it hands out, so a load or save can be checked for releasing them.
 * LoadXml wraps parsing, loading and that count for the table of good and bad layouts.
 * PreviewSurface lets the preview be judged by the colour of single pixels.
 */
#include <gtest/gtest.h>

#include <pugixml.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "miratholm/common/store/CPageArea.h"

namespace {

// An attribute set over one element of a pugixml document: written sets make the children they
// are asked for, read sets only find them.
class XmlSet : public IAttrSet {
 public:
  // Root sets live on the stack and keep owned false, so Release leaves them alone; child sets are
  // made with new and pass true, so Release deletes them.
  XmlSet(pugi::xml_node node, bool writing, bool owned = false) : m_node(node), m_writing(writing), m_owned(owned) {}
  BOOL GetAttrText(LPCSTR name, CString& value) override {
    pugi::xml_attribute a = m_node.attribute(name);
    if (!a) return FALSE;
    value = a.value();
    return TRUE;
  }
  BOOL SetAttrText(LPCSTR name, LPCSTR value) override {
    pugi::xml_attribute a = m_node.attribute(name);
    if (!a) a = m_node.append_attribute(name);
    return a.set_value(value);
  }
  BOOL GetAttrInt(LPCSTR name, int& value) override {
    pugi::xml_attribute a = m_node.attribute(name);
    if (!a) return FALSE;
    value = a.as_int();
    return TRUE;
  }
  BOOL SetAttrInt(LPCSTR name, int value) override { return SetAttrText(name, std::to_string(value).c_str()); }
  IAttrSet* GetChild(LPCSTR element) override {
    pugi::xml_node c = m_node.child(element);
    if (!c && m_writing) c = m_node.append_child(element);
    return c ? Track(new XmlSet(c, m_writing, true)) : nullptr;
  }
  IAttrSet* GetKeyedChild(LPCSTR element, LPCSTR key, LPCSTR value) override {
    pugi::xml_node c = m_node.find_child_by_attribute(element, key, value);
    if (!c && m_writing) {
      // The key is written as the child is made, so a later lookup with the same value finds this
      // child instead of adding another.
      c = m_node.append_child(element);
      c.append_attribute(key) = value;
    }
    return c ? Track(new XmlSet(c, m_writing, true)) : nullptr;
  }
  BOOL GetXml(CString& xml) override {
    std::ostringstream out;
    // format_raw prints without indentation or line breaks.
    m_node.print(out, "", pugi::format_raw);
    xml = out.str().c_str();
    return TRUE;
  }
  void Release() override {
    if (m_owned) {
      Live()--;
      delete this;
    }
  }
  // One counter shared by all sets: Track raises it for a new child and Release lowers it. Tests
  // set it to 0 first, so a leak in one case does not carry over into the next.
  static int& Live() {
    static int n = 0;
    return n;
  }

 private:
  static IAttrSet* Track(IAttrSet* s) {
    Live()++;
    return s;
  }
  pugi::xml_node m_node;
  bool m_writing, m_owned;
};

struct LoadResult {
  BOOL ok;
  int live;  // child sets not released
};

// The document lives only for this call, which is enough because the area keeps numbers and no
// nodes.
LoadResult LoadXml(CPageArea& area, const std::string& xml) {
  pugi::xml_document doc;
  EXPECT_TRUE(doc.load_string(xml.c_str())) << xml;
  XmlSet root(doc.document_element(), false);
  XmlSet::Live() = 0;
  BOOL ok = area.Load(&root);
  return {ok, XmlSet::Live()};
}

// param is the attribute text of the Param element and panes is ready-made markup, so a case can
// leave out or spoil a single part.
std::string Layout(const std::string& version, const std::string& param, const std::string& panes) {
  return "<Layout Version=\"" + version + "\"><Param " + param + "/>" + panes + "</Layout>";
}

std::string Pane(int index, const std::string& rect) {
  return "<Pane Index=\"" + std::to_string(index) + "\" Rect=\"" + rect + "\"/>";
}

TEST(PageArea, NewAndOnePaneLayouts) {
  CPageArea area;
  EXPECT_TRUE(area.IsEmpty());
  EXPECT_EQ(area.GetPaneCount(), 0);
  EXPECT_EQ(area.m_nBar, 2);
  EXPECT_EQ(area.m_nBorder, 1);
  EXPECT_EQ(area.m_nMinSize, 1);
  area.SetExtent(1000, 1000);
  EXPECT_FALSE(area.IsEmpty());
  EXPECT_EQ(area.GetExtent(), CSize(1000, 1000));
  ASSERT_EQ(area.GetPaneCount(), 1);
  EXPECT_EQ(area.GetPaneRect(0), CRect(1, 1, 999, 999));
  EXPECT_TRUE(area.IsValid());
  area.Clear();
  EXPECT_TRUE(area.IsEmpty());
  EXPECT_EQ(area.GetPaneRect(0), CRect(1, 1, 999, 999)) << "rectangles stay";
}

TEST(PageArea, LoadEnforcesTheGrammar) {
  const std::string two = Pane(1, "501,1,999,999") + Pane(0, "1,1,499,999");  // found by Index, not by order
  std::string thirtyTwo;
  // Pane i spans 31i + 1 to 31i + 30: pane 0 is 1 to 30, pane 1 is 32 to 61 and pane 31 is 962 to
  // 991, so all 32 fit into 1000 without touching.
  for (int i = 0; i < 32; i++) thirtyTwo += Pane(i, std::to_string(i * 31 + 1) + ",1," + std::to_string(i * 31 + 30) + ",999");
  // The refused rows break one rule apiece. The row with PaneNo 33 really has 33 panes, so the
  // count itself is what fails, and the row with PaneNo 3 lacks the pane with Index 2. A rectangle
  // from 501 to 501 has no width and counts as empty.
  const struct {
    std::string xml;
    BOOL ok;
  } cases[] = {
      {Layout("100", "Size=\"1000,1000\" PaneNo=\"2\"", two), TRUE},
      {Layout("100", "Size=\"1000,1000\" PaneNo=\"32\"", thirtyTwo), TRUE},
      {Layout("101", "Size=\"1000,1000\" PaneNo=\"2\"", two), FALSE},
      {"<Layout><Param Size=\"1000,1000\" PaneNo=\"2\"/>" + two + "</Layout>", FALSE},
      {"<Layout Version=\"100\">" + two + "</Layout>", FALSE},
      {Layout("100", "Size=\"1000,1000\" PaneNo=\"0\"", two), FALSE},
      {Layout("100", "Size=\"1000,1000\" PaneNo=\"33\"", thirtyTwo + Pane(32, "1,1,2,2")), FALSE},
      {Layout("100", "Size=\"0,1000\" PaneNo=\"2\"", two), FALSE},
      {Layout("100", "Size=\"1000\" PaneNo=\"2\"", two), FALSE},
      {Layout("100", "Size=\"1000,1000\"", two), FALSE},
      {Layout("100", "Size=\"1000,1000\" PaneNo=\"3\"", two), FALSE},
      {Layout("100", "Size=\"1000,1000\" PaneNo=\"2\"", Pane(0, "1,1,499,999") + Pane(1, "501,1,501,999")), FALSE},
      {Layout("100", "Size=\"1000,1000\" PaneNo=\"2\"", Pane(0, "1,1,499,999") + Pane(1, "a,b,c,d")), FALSE},
  };
  for (const auto& c : cases) {
    CPageArea area;
    LoadResult r = LoadXml(area, c.xml);
    EXPECT_EQ(r.ok, c.ok) << c.xml;
    // Refused layouts matter most here, since Load then returns while a child set may still be
    // held.
    EXPECT_EQ(r.live, 0) << "every child set is released: " << c.xml;
  }
  CPageArea area;
  // In this row pane 1 is written before pane 0, and the rectangles must still come back by Index.
  ASSERT_TRUE(LoadXml(area, cases[0].xml).ok);
  EXPECT_EQ(area.GetPaneRect(0), CRect(1, 1, 499, 999));
  EXPECT_EQ(area.GetPaneRect(1), CRect(501, 1, 999, 999));
  EXPECT_TRUE(area.IsValid());
}

TEST(PageArea, SaveThenLoadGivesTheSameLayout) {
  CPageArea area;
  area.SetExtent(1000, 1000);
  // Must follow SetExtent, which sets the count back to 1 and overwrites pane 0.
  area.SetPaneCount(3);
  area.SetPaneRect(0, CRect(1, 1, 499, 499));
  area.SetPaneRect(1, CRect(1, 501, 499, 999));
  area.SetPaneRect(2, CRect(501, 1, 999, 999));
  pugi::xml_document doc;
  // Save fills an element that is already there, so the document starts with an empty one.
  doc.load_string("<Layout/>");
  XmlSet root(doc.document_element(), true);
  XmlSet::Live() = 0;
  ASSERT_TRUE(area.Save(&root));
  EXPECT_EQ(XmlSet::Live(), 0);
  EXPECT_STREQ(doc.document_element().attribute("Version").value(), "100");
  EXPECT_STREQ(doc.document_element().child("Param").attribute("Size").value(), "1000,1000");

  // A set that only reads makes no children, so anything Save had left out would make this Load
  // fail.
  XmlSet read(doc.document_element(), false);
  CPageArea back;
  ASSERT_TRUE(back.Load(&read));
  EXPECT_EQ(back.GetExtent(), area.GetExtent());
  ASSERT_EQ(back.GetPaneCount(), 3);
  for (int i = 0; i < 3; i++) EXPECT_EQ(back.GetPaneRect(i), area.GetPaneRect(i));
}

TEST(PageArea, ValidLayouts) {
  CPageArea area;
  area.SetExtent(1000, 1000);
  area.SetPaneCount(2);
  // The gap from 499 to 500 is narrower than the bar of 2, and the layout still counts as valid.
  area.SetPaneRect(1, CRect(500, 1, 999, 999));
  area.SetPaneRect(0, CRect(1, 1, 499, 999));
  EXPECT_TRUE(area.IsValid());
  // Now 400 to 499 belongs to both panes.
  area.SetPaneRect(1, CRect(400, 1, 999, 999));
  EXPECT_FALSE(area.IsValid()) << "overlap";
  // One unit past the extent of 1000 is enough to be refused.
  area.SetPaneRect(1, CRect(500, 1, 1001, 999));
  EXPECT_FALSE(area.IsValid()) << "outside the extent";
}

// The preview on a 32-bit memory surface.
class PreviewSurface {
 public:
  PreviewSurface(int w, int h) : m_w(w), m_h(h) {
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
    bi.bmiHeader.biWidth = w;
    // A negative height makes row 0 the top row, matching the device context's coordinates.
    bi.bmiHeader.biHeight = -h;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    m_dc = CreateCompatibleDC(nullptr);
    m_bmp = CreateDIBSection(m_dc, &bi, DIB_RGB_COLORS, (void**)&m_bits, nullptr, 0);
    m_old = SelectObject(m_dc, m_bmp);
  }
  ~PreviewSurface() {
    // The bitmap has to be deselected before it can be deleted, and the context goes last.
    SelectObject(m_dc, m_old);
    DeleteObject(m_bmp);
    DeleteDC(m_dc);
  }
  HDC dc() const { return m_dc; }
  // The mask drops the top byte, so just the three colour channels are compared.
  bool IsLine(int x, int y) const { return (GetPixel(m_dc, x, y) & 0xffffff) == (GetSysColor(COLOR_BTNSHADOW) & 0xffffff); }
  bool IsWhite(int x, int y) const { return (GetPixel(m_dc, x, y) & 0xffffff) == 0xffffff; }
  // Gives the x of every line pixel in row y, so a test can state all vertical edges at once and
  // notice an extra one.
  std::vector<int> LineColumns(int y) const {
    std::vector<int> xs;
    for (int x = 0; x < m_w; x++)
      if (IsLine(x, y)) xs.push_back(x);
    return xs;
  }

 private:
  int m_w;
  [[maybe_unused]] int m_h;
  HDC m_dc;
  HBITMAP m_bmp;
  HGDIOBJ m_old;
  DWORD* m_bits = nullptr;
};

TEST(PageArea, PreviewWidensInnerPanesAndPullsInEdgePanes) {
  CPageArea area;
  area.SetExtent(1000, 1000);
  area.SetPaneCount(2);
  area.SetPaneRect(0, CRect(0, 0, 498, 1000));
  area.SetPaneRect(1, CRect(500, 0, 1000, 1000));
  PreviewSurface s(120, 120);
  // Black is neither the fill nor the line colour, so untouched pixels can be told from drawn
  // ones.
  PatBlt(s.dc(), 0, 0, 120, 120, BLACKNESS);
  RECT target = {10, 10, 110, 110};  // scale 10 : 1
  EXPECT_TRUE(area.DrawPreview(s.dc(), target));
  EXPECT_TRUE(s.IsWhite(50, 50));
  EXPECT_FALSE(s.IsWhite(5, 5)) << "only the target is filled";
  // Left pane: right edge 498 + bar 2 = 500 -> x 60; right pane: 1000 - border 1 = 999 -> x 109.
  EXPECT_EQ(s.LineColumns(50), (std::vector<int>{10, 60, 109}));
  // Both reach the bottom: 1000 - 1 = 999 -> y 109; the top at y 10.
  EXPECT_TRUE(s.IsLine(30, 10));
  // x 30 lies in the left pane and x 80 in the right one, so both bottom edges are checked.
  EXPECT_TRUE(s.IsLine(30, 109));
  EXPECT_TRUE(s.IsLine(80, 109));

  // Nothing to scale: the target is only filled.
  CPageArea none;
  // Painted black again, or the white and the lines of the first preview would still be there.
  PatBlt(s.dc(), 0, 0, 120, 120, BLACKNESS);
  EXPECT_TRUE(none.DrawPreview(s.dc(), target));
  EXPECT_TRUE(s.LineColumns(50).empty());
  EXPECT_TRUE(s.IsWhite(10, 10));
  // With no width or height the drawing must end before the scale is divided by them.
  RECT empty = {10, 10, 10, 10};
  EXPECT_TRUE(area.DrawPreview(s.dc(), empty));
}

}  // namespace
