/*
 * Checks the XML document wrapper through its public calls: one test parses text held in memory
 * and reads it by path, the other saves a document to a scratch folder and loads it again. Both
 * also check that a failed load leaves the earlier content readable. Non-ASCII literals pass
 * through ACP both as input and as expected values, so the two sides compare in the same encoding.
 */
#include "clientlibs/Rusk3/CPugiXmlDocument.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/win32/codepage.h"

namespace {

TEST(Rusk3, MessagesReadThroughRelativeSelectionsWithEmptyValuesForAbsentParts) {
  CPugiXmlDocument doc;
  CPugiXmlNode decl = doc.AppendChild(RUSK_NODE_DECLARATION);
  decl.SetAttribute("version", "1.0");
  const CString msg = CString("<BrylMsg Type=\"1\"><SensorID val=\"S01\"/><Name val=\"") + ACP("突破") +
                      "\"/><Deep><Price val=\"9\"/></Deep><Time/></BrylMsg>";
  ASSERT_TRUE(doc.LoadXml(msg));
  CPugiXmlNode root = doc.SelectSingleNode("BrylMsg");
  ASSERT_FALSE(root.IsNull());
  EXPECT_EQ(root.Attribute("Type").Value(), "1");
  // Paths are resolved from root. Price sits under Deep, so the bare name reads as empty while
  // Deep/Price gives 9; Time exists but has no val, and the malformed path must read as empty too.
  const struct {
    LPCSTR path;
    CString val;
  } cases[] = {
      {"SensorID", "S01"}, {"Name", ACP("突破")}, {"Price", ""}, {"Deep/Price", "9"}, {"Time", ""}, {"Missing", ""}, {"[bad", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(root.SelectSingleNode(c.path).Attribute("val").Value(), c.val) << c.path;
  EXPECT_TRUE(doc.SelectSingleNode("Nothing").SelectSingleNode("x").Attribute("y").IsNull()) << "null all the way down";

  CPugiXmlNode kept = root;
  // The closing tag does not match the open element, so the parse fails. The handle copied before
  // this load must still read Type 1.
  EXPECT_FALSE(doc.LoadXml("<BrylMsg><broken></BrylMsg>"));
  EXPECT_FALSE(doc.GetLastError().IsEmpty());
  EXPECT_EQ(doc.SelectSingleNode("/BrylMsg/SensorID").Attribute("val").Value(), "S01") << "the last good content stays";
  EXPECT_EQ(kept.Attribute("Type").Value(), "1");
}

TEST(Rusk3, FilesAreWrittenWholeAndReadBackInEitherEncoding) {
  const char* tmp = getenv("TMPDIR");
  std::string dir = std::string(tmp && *tmp ? tmp : "/tmp") + "/rusk3.XXXXXX";
  // mkdtemp replaces the six X characters in place, so paths can be built from dir only after this
  // call.
  ASSERT_NE(mkdtemp(dir.data()), nullptr);
  const std::string path = dir + "/InitRule.xml";

  CPugiXmlDocument out;
  out.AppendChild(RUSK_NODE_DECLARATION).SetAttribute("version", "1.0");
  CPugiXmlNode rule = out.AppendChild("Setting").AppendChild("InitRule");
  rule.SetAttribute("ver", "1.0");
  rule.SetAttribute("value", "1");
  rule.SetAttribute("note", ACP("重設 & <預設>"));
  ASSERT_TRUE(out.SaveFile(path.c_str()));
  std::stringstream written;
  written << std::ifstream(path).rdbuf();
  // rfind from position 0 returns 0 only if the text starts with this prefix, which pins the
  // declaration, the line breaks, the two-space indent and ver as first attribute.
  EXPECT_EQ(written.str().rfind("<?xml version=\"1.0\"?>\n<Setting>\n  <InitRule ver=", 0), 0u) << written.str();

  CPugiXmlDocument in;
  ASSERT_TRUE(in.LoadFile(path.c_str())) << in.GetLastError().GetString();
  CPugiXmlNode back = in.SelectSingleNode("/Setting/InitRule");
  EXPECT_EQ(back.Attribute("value").Value(), "1");
  EXPECT_EQ(back.Attribute("note").Value(), ACP("重設 & <預設>"));

  // A file in Big5 that says so.
  const std::string big5 = dir + "/big5.xml";
  std::ofstream(big5) << "<?xml version='1.0' encoding='big5' ?>\n<Menu Name=\"" << ACP("自選股") << "\"/>";
  ASSERT_TRUE(in.LoadFile(big5.c_str())) << in.GetLastError().GetString();
  EXPECT_EQ(in.DocumentElement().Attribute("Name").Value(), ACP("自選股"));

  EXPECT_FALSE(in.LoadFile((dir + "/missing.xml").c_str()));
  EXPECT_EQ(in.DocumentElement().Name(), "Menu");
  EXPECT_FALSE(out.SaveFile((dir + "/no/such/x.xml").c_str()));
  (void)std::system(("rm -rf '" + dir + "'").c_str());
}

}  // namespace
