// XML property exchange: what a storing exchange writes, a loading one reads back; documents it
// wrote come back byte for byte; missing or malformed values give the defaults.
#include "platform/xtp/CXTPPropExchange.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>

#include "platform/win32/codepage.h"

namespace {

// One settings object in both directions, as a program's DoPropExchange is written.
struct Settings {
  // The starting values differ from the defaults passed in Exchange, so a test can tell a default
  // that was applied from a field nothing touched.
  CString name = "";
  DWORD type = 0;
  BOOL on = FALSE;
  double rate = 0;
  POINT at = {0, 0};
  RECT place = {0, 0, 0, 0};
  std::vector<CString> logs;
  void Exchange(CXTPPropExchange* px) {
    PX_String(px, "Name", name, "none");
    PX_DWord(px, "Type", type, 7);
    PX_Bool(px, "On", on, TRUE);
    PX_Double(px, "Rate", rate, 1.5);
    PX_Point(px, "At", at, POINT{-1, -1});
    CXTPPropExchangeSection window(px->GetSection("Window"));
    // When loading without a Window section the wrapper is empty and place keeps its old value;
    // the default rectangle applies only if the section exists without the property.
    if (window) PX_Rect(window.GetPtr(), "Place", place, RECT{1, 2, 3, 4});
    std::unique_ptr<CXTPPropExchangeEnumerator> e(px->GetEnumerator("Log"));
    // The count is used when storing, to make one section per entry; a loading exchange ignores
    // it.
    POSITION pos = e->GetPosition(static_cast<DWORD>(logs.size()));
    if (px->IsLoading()) logs.clear();
    size_t i = 0;
    while (pos) {
      CXTPPropExchangeSection log(e->GetNext(pos));
      // Log sections are compact whatever mode the parent has, so Desc is an attribute in both
      // kinds of document.
      log->SetCompactMode(TRUE);
      // When storing, GetPosition has left exactly logs.size() sections, so the index stays in
      // range.
      CString desc = px->IsLoading() ? CString() : logs[i++];
      PX_String(log.GetPtr(), "Desc", desc);
      if (px->IsLoading()) logs.push_back(desc);
    }
  }
};

Settings Sample() {
  Settings s;
  s.name = ACP("台積電 TSMC & <co>");
  // Above the largest signed 32-bit value, so it loads only through the unsigned path of PX_DWord.
  s.type = 4000000000u;
  s.on = TRUE;
  s.rate = 0.1;
  s.at = {12, -34};
  s.place = {10, 20, 300, 400};
  s.logs = {"login", ACP("斷線 lost")};
  return s;
}

TEST(PropExchangeTest, WhatIsStoredLoadsBackInBothModes) {
  for (BOOL compact : {FALSE, TRUE}) {
    CXTPPropExchangeXMLNode out(FALSE, nullptr, "Data");
    out.SetCompactMode(compact);
    Settings a = Sample();
    a.Exchange(&out);
    CString xml = out.GetXML();
    CXTPPropExchangeXMLNode in(TRUE, nullptr, "Data");
    // Both sides need the same mode: a compact exchange looks for attributes and would miss
    // properties stored as elements.
    in.SetCompactMode(compact);
    ASSERT_TRUE(in.LoadFromString(xml)) << xml;
    Settings b;
    b.Exchange(&in);
    EXPECT_EQ(std::string(b.name), std::string(a.name));
    EXPECT_EQ(b.type, a.type);
    EXPECT_EQ(b.on, TRUE);
    EXPECT_DOUBLE_EQ(b.rate, 0.1);
    EXPECT_EQ(b.at.x, 12);
    EXPECT_EQ(b.at.y, -34);
    EXPECT_EQ(b.place.right, 300);
    ASSERT_EQ(b.logs.size(), 2u);
    EXPECT_EQ(std::string(b.logs[1]), std::string(a.logs[1]));
    // Compact: properties are attributes; otherwise elements.
    EXPECT_EQ(std::string(xml).find("Type=\"4000000000\"") != std::string::npos, compact != FALSE) << xml;
    EXPECT_EQ(std::string(xml).find("<Type>4000000000</Type>") != std::string::npos, compact == FALSE) << xml;
  }
}

TEST(PropExchangeTest, ItsOwnDocumentsRoundTripByteForByte) {
  CXTPPropExchangeXMLNode out(FALSE, nullptr, "Data");
  Settings a = Sample();
  a.Exchange(&out);
  for (BOOL formatted : {FALSE, TRUE}) {
    std::string text = std::string(out.GetXML(formatted));
    // The second text puts a declaration in front, which the exchange does not write itself but
    // has to give back.
    for (const std::string& doc : {text, "<?xml version=\"1.0\" encoding=\"Big5\"?>\n" + text}) {
      CXTPPropExchangeXMLNode again(TRUE, nullptr, "Data");
      ASSERT_TRUE(again.LoadFromString(doc.c_str()));
      Settings b;
      b.Exchange(&again);
      // Loading never changes the tree, so the root returns the original text.
      EXPECT_EQ(std::string(again.GetXML(formatted)), doc);
      // Storing the same values into the loaded document changes nothing either.
      again.SetLoading(FALSE);
      b.Exchange(&again);
      // Equal values return early from ExchangeText and the log count matches, so the document
      // still counts as unchanged.
      EXPECT_EQ(std::string(again.GetXML(formatted)), doc);
      // A changed value is written.
      b.type = 5;
      b.Exchange(&again);
      // One changed value is enough to have the whole tree printed again.
      EXPECT_NE(std::string(again.GetXML(formatted)).find("<Type>5</Type>"), std::string::npos);
    }
  }
}

TEST(PropExchangeTest, MissingOrMalformedValuesGiveTheDefaultsAndOtherRootsAreRefused) {
  CXTPPropExchangeXMLNode in(TRUE, nullptr, "Data");
  // Each value fails in its own way: trailing text, one above the largest int, an empty element,
  // and three numbers where a point takes two.
  ASSERT_TRUE(in.LoadFromString("<Data><Type>12x</Type><On>2147483648</On><Rate></Rate><At>1,2,3</At></Data>"));
  Settings s;
  s.Exchange(&in);
  EXPECT_EQ(std::string(s.name), "none");
  EXPECT_EQ(s.type, 7u);
  EXPECT_EQ(s.on, TRUE);
  EXPECT_DOUBLE_EQ(s.rate, 1.5);
  EXPECT_EQ(s.at.x, -1);
  // Place would have become 1 if the default had been applied.
  EXPECT_EQ(s.place.left, 0);  // no section: untouched
  EXPECT_TRUE(s.logs.empty());
  EXPECT_EQ(in.GetSection("Missing"), nullptr);
  // In turn: no root element, an unclosed one, a root of another name, and text without any
  // element.
  for (const char* bad : {"", "<Data>", "<Other/>", "not xml"}) {
    CXTPPropExchangeXMLNode x(TRUE, nullptr, "Data");
    EXPECT_FALSE(x.LoadFromString(bad)) << bad;
    // After a refused load the exchange holds a fresh, empty root of its own name.
    EXPECT_EQ(std::string(x.GetXML()), "<Data/>");
  }
}

TEST(PropExchangeTest, FilesHoldTheDocument) {
  const char* tmp = getenv("TMPDIR");
  std::string tmpl = std::string(tmp && *tmp ? tmp : "/tmp") + "/pxtestXXXXXX";
  // mkdtemp writes the final name into its argument, so it needs a writable copy ending in a null
  // character.
  std::vector<char> buf(tmpl.begin(), tmpl.end());
  buf.push_back('\0');
  ASSERT_NE(mkdtemp(buf.data()), nullptr);
  std::string file = std::string(buf.data()) + "/settings.xml";
  CXTPPropExchangeXMLNode out(FALSE, nullptr, "CommLog");
  Settings a = Sample();
  a.Exchange(&out);
  ASSERT_TRUE(out.SaveToFile(file.c_str(), TRUE));
  CXTPPropExchangeXMLNode in(TRUE, nullptr, "CommLog");
  ASSERT_TRUE(in.LoadFromFile(file.c_str()));
  // The loaded side returns the file's text while the storing side prints its tree, so equality
  // shows that the file holds exactly what GetXML gives.
  EXPECT_EQ(std::string(in.GetXML(TRUE)), std::string(out.GetXML(TRUE)));
  EXPECT_FALSE(in.LoadFromFile((file + ".missing").c_str()));
  unlink(file.c_str());
  rmdir(buf.data());
}

}  // namespace
