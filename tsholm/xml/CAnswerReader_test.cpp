/*
 * Drives CAnswerReader over small XML answers and compares the records text byte for byte, then
 * checks the helpers of AnswerXml.h, partly against XPath. The tests that use kMap go through
 * Records, which loads the text, sets the sort, reads the rows and copies out the XML before the
 * reader goes away. The Hooks object is hook receiver and comparator in one, and its switches
 * decide which rows and subrows survive. Its call list is never cleared, so a test that checks an
 * entry of it must count from that object's first read.
 */
#include "tsholm/xml/CAnswerReader.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tsholm/xml/AnswerXml.h"

namespace {

// F0 = Stock (required), F1 = Qty (optional), extra 0 = Note (optional); F2 derived in OnRowEnd.
const TSFieldMapEntry kMap[] = {
    {"Stock", 0, 0, -1},
    {"Qty", 1, 1, -1},
    {"Note", 1, -1, 0},
    {"", 0, -1, -1},
};
// Px is required, so a Subrow without it goes to OnDetailFieldMissing, whose FALSE drops that
// Subrow and leaves its row alone.
const TSFieldMapEntry kDetailMap[] = {
    {"Px", 0, 0, -1},
    {"", 0, -1, -1},
};

// Has both bases so that Records can pass the same object to SetSort and to ReadRows. It also
// derives F2 at the end of each row, which proves that a hook can read stored fields and add one
// the map does not name.
class Hooks : public IAnswerHooks, public RowComparator {
 public:
  // The answer OnFieldMissing gives: false drops the row, true keeps it with the missing field
  // empty.
  bool keepMissing = false;
  // Makes OnDetailBegin refuse the Subrow with index 1 of every row.
  bool dropSecondSubrow = false;
  // Filled by OnRowBegin and OnFieldMissing, in call order; the other hooks leave no trace here.
  std::vector<std::string> calls;

  BOOL OnRowBegin(const MSXML2::IXMLDOMElement&, int context, int rowIndex, CAnswerReader*) override {
    // Row index first, then context: the first row read with context 0 gives "begin0/0".
    calls.push_back("begin" + std::to_string(rowIndex) + "/" + std::to_string(context));
    return TRUE;
  }
  BOOL OnFieldMissing(const MSXML2::IXMLDOMElement&, const TSFieldMapEntry& entry, int, int rowIndex,
                      CAnswerReader*) override {
    calls.push_back(std::string("missing ") + entry.name + std::to_string(rowIndex));
    return keepMissing;
  }
  BOOL OnRowEnd(const MSXML2::IXMLDOMElement&, int, int, CAnswerReader* reader) override {
    // Field 0 and extra 0 must already be stored when this hook runs. Stock 2330 with Note n gives
    // "2330:n"; a row without a Note has an empty extra and gives "1101:".
    reader->SetField(2, reader->GetField(0) + ":" + reader->GetExtra(0));
    return TRUE;
  }
  BOOL OnDetailBegin(const MSXML2::IXMLDOMElement&, int, int, int subIndex, CAnswerReader*) override {
    // Subrow indexes start at 0, so index 1 is the second one.
    return !(dropSecondSubrow && subIndex == 1);
  }
  BOOL OnDetailFieldMissing(const MSXML2::IXMLDOMElement&, const TSFieldMapEntry&, int, int, int,
                            CAnswerReader*) override {
    return FALSE;
  }
  BOOL OnDetailEnd(const MSXML2::IXMLDOMElement&, int, int, int, CAnswerReader*) override { return TRUE; }
  int CompareRows(const int*, const MSXML2::IXMLDOMElement& a, const MSXML2::IXMLDOMElement& b) override {
    // Compares as numbers, so 10 comes after 9, which a text comparison would reverse. A row
    // without Qty counts as 0.
    int x = std::atoi(GetAttributeOr(a, "Qty", "0").c_str());
    int y = std::atoi(GetAttributeOr(b, "Qty", "0").c_str());
    return x < y ? -1 : x > y ? 1 : 0;
  }
};

// Uses EXPECT rather than ASSERT because ASSERT can only be used in a function that returns void.
// After a failed load the test goes on with whatever the document holds, and the message shows the
// text.
MSXML2::IXMLDOMDocument Load(const std::string& text) {
  MSXML2::IXMLDOMDocument doc;
  EXPECT_TRUE(LoadAnswerDocument(text.c_str(), &doc)) << text;
  return doc;
}

// Direction 0 switches sorting off, while any other value, even a meaningless one such as 2,
// reaches the reader with sorting on. The result is a copy, since GetRecordsXml points into the
// local reader.
std::string Records(const std::string& answer, Hooks& hooks, int mode = CAnswerReader::kModeRecords,
                    int direction = 0, const TSFieldMapEntry* details = nullptr, BOOL* ok = nullptr) {
  MSXML2::IXMLDOMDocument doc = Load(answer);
  CAnswerReader reader(true);
  reader.SetSort(&hooks, direction != 0, direction);
  BOOL result = reader.ReadRows(doc, kMap, &hooks, mode, details);
  if (ok) *ok = result;
  return reader.GetRecordsXml();
}

// A row whose Detail element is empty closes with "/>" just like a row with no Detail at all. F2
// is set by the end hook and still lands in the Record's own tag, ahead of the Detail elements.
TEST(AnswerReader, RowsBecomeRecordsWithDetails) {
  Hooks hooks;
  std::string xml = Records(
      "<Result><Data><Row Stock='2330' Qty='10' Note='n'/>"
      "<Row Stock='1101' Qty='5'><Detail><Subrow Px='a'/><Subrow Px='b&apos;'/></Detail></Row>"
      "<Row Stock='9' Qty='1'><Detail/></Row></Data></Result>",
      hooks, CAnswerReader::kModeRecords, 0, kDetailMap);
  EXPECT_EQ(xml,
            "<Records>"
            "<Record F0='2330' F1='10' F2='2330:n'  />"
            "<Record F0='1101' F1='5' F2='1101:'  ><Detail F0='a'  /><Detail F0='b&apos;'  /></Record>"
            "<Record F0='9' F1='1' F2='9:'  />"
            "</Records>");
  // Checked before the second read, which would append to the same list.
  EXPECT_EQ(hooks.calls, (std::vector<std::string>{"begin0/0", "begin1/0", "begin2/0"}));

  // Three Subrows take three paths: the first is kept, the second is refused by OnDetailBegin, and
  // the third lacks Px and is refused by OnDetailFieldMissing. The row itself stays.
  hooks.dropSecondSubrow = true;
  xml = Records("<Result><Data><Row Stock='1' Qty='2'><Detail><Subrow Px='a'/><Subrow Px='b'/>"
                "<Subrow/></Detail></Row></Data></Result>",
                hooks, CAnswerReader::kModeRecords, 0, kDetailMap);
  EXPECT_EQ(xml, "<Records><Record F0='1' F1='2' F2='1:'  ><Detail F0='a'  /></Record></Records>");
}

// Row 0 lacks the required Stock and is dropped; row 1 lacks only the optional Qty, so it gets
// F1='' and no hook call.
TEST(AnswerReader, MissingFieldsGoToTheHook) {
  Hooks hooks;
  std::string answer = "<Result><Data><Row Qty='1'/><Row Stock='B'/></Data></Result>";
  EXPECT_EQ(Records(answer, hooks), "<Records><Record F0='B' F1='' F2='B:'  /></Records>");
  // Entry 0 is "begin0/0", so the missing field is reported after the row has begun.
  EXPECT_EQ(hooks.calls[1], "missing Stock0");
  hooks.keepMissing = true;
  // The kept row has an empty F0, hence F2 is just the colon that OnRowEnd puts between two empty
  // texts.
  EXPECT_EQ(Records(answer, hooks),
            "<Records><Record F0='' F1='1' F2=':'  /><Record F0='B' F1='' F2='B:'  /></Records>");
}

TEST(AnswerReader, SortingIsStableInBothDirectionsAndOffOtherwise) {
  Hooks hooks;
  std::string answer =
      "<Result><Data><Row Stock='a' Qty='2'/><Row Stock='b' Qty='1'/><Row Stock='c' Qty='2'/>"
      "<Row Stock='d' Qty='3'/></Data></Result>";
  // Reads one character after each "F0='", so it works only for one-letter stocks. The answer is
  // captured by reference, which lets the loop below change it between calls.
  auto order = [&](int direction) {
    std::string xml = Records(answer, hooks, CAnswerReader::kModeRecords, direction);
    std::string stocks;
    for (size_t at = 0; (at = xml.find("F0='", at)) != std::string::npos; at += 4) stocks += xml[at + 4];
    return stocks;
  };
  // Quantities are a2, b1, c2, d3. In both directions a stays ahead of c, so descending is "dacb"
  // and not the reverse of ascending, "bcad" read backwards or otherwise.
  EXPECT_EQ(order(1), "bacd");
  EXPECT_EQ(order(-1), "dacb");
  EXPECT_EQ(order(0), "abcd");
  // Here sorting is on but the direction is neither 1 nor -1, so the server's order is kept.
  EXPECT_EQ(order(2), "abcd");
  // Answers already in order, in the reverse order, with ties: the same as a stable sort.
  const struct {
    // One digit per row; rows are named a, b, c ... by position. "1224" descending gives d (4),
    // then the tied b and c in their old order, then a (1): "dbca".
    const char* qtys;
    int direction;
    const char* want;
  } cases[] = {
      {"1234", 1, "abcd"}, {"1234", -1, "dcba"}, {"4321", 1, "dcba"}, {"4321", -1, "abcd"},
      {"1224", -1, "dbca"}, {"4221", 1, "dbca"}, {"2222", 1, "abcd"}, {"2222", -1, "abcd"},
      {"3", 1, "a"},       {"2113", 1, "bcad"},
  };
  for (const auto& c : cases) {
    answer = "<Result><Data>";
    for (size_t i = 0; c.qtys[i] != '\0'; ++i)
      answer += std::string("<Row Stock='") + static_cast<char>('a' + i) + "' Qty='" + c.qtys[i] + "'/>";
    answer += "</Data></Result>";
    EXPECT_EQ(order(c.direction), c.want) << c.qtys << " " << c.direction;
  }
}

// A summary is written only for an answer with one accepted row; the return value tells the other
// outcomes apart.
TEST(AnswerReader, SummaryAndEmptyAnswers) {
  Hooks hooks;
  BOOL ok = FALSE;
  EXPECT_EQ(Records("<Result><Data><Row Stock='S' Qty='1'/></Data></Result>", hooks, CAnswerReader::kModeSummary, 0,
                    nullptr, &ok),
            "<Summary F0='S' F1='1' F2='S:'  />");
  EXPECT_TRUE(ok);
  // Two rows give no summary text, yet the read still succeeds.
  EXPECT_EQ(Records("<Result><Data><Row Stock='S'/><Row Stock='T'/></Data></Result>", hooks,
                    CAnswerReader::kModeSummary, 0, nullptr, &ok),
            "");
  EXPECT_TRUE(ok);
  // The only row lacks Stock and the hook drops it: in summary mode that is a failure.
  EXPECT_EQ(Records("<Result><Data><Row Qty='1'/></Data></Result>", hooks, CAnswerReader::kModeSummary, 0, nullptr,
                    &ok),
            "");
  EXPECT_FALSE(ok);
  // A missing Data element and one without rows both succeed with empty text, not with an empty
  // Records element.
  for (const char* answer : {"<Result/>", "<Result><Data/></Result>"}) {
    EXPECT_EQ(Records(answer, hooks, CAnswerReader::kModeRecords, 0, nullptr, &ok), "");
    EXPECT_TRUE(ok);
  }
  // A mode outside the enum fails and writes nothing.
  EXPECT_EQ(Records("<Result><Data><Row Stock='x'/></Data></Result>", hooks, 7, 0, nullptr, &ok), "");
  EXPECT_FALSE(ok);
}

// How a row's attributes reach the fields, whatever their order, spelling or repetition: a map
// that names one attribute twice and names attributes the rows lack, read over rows whose
// attributes come in another order, repeat, differ only by a prefix, are escaped or hold Big5
// bytes (one with a trail byte in the ASCII range, one written as a character reference).
TEST(AnswerReader, RowAttributesReachTheirFieldsHoweverTheRowSpellsThem) {
  // Id appears twice and must fill both F0 and F3. Q is a prefix of Qty, so a lookup that compared
  // only part of a name would mix them up. Gone is in no row and leaves F4 empty.
  const TSFieldMapEntry map[] = {
      {"Id", 0, 0, -1}, {"Q", 1, 1, -1},  {"Qty", 1, 2, -1}, {"Id", 0, 3, -1},
      {"N", 1, -1, 0},  {"Gone", 1, 4, -1}, {"", 0, -1, -1},
  };
  // Both entries are optional, so even a bare Subrow yields a Detail with two empty fields.
  const TSFieldMapEntry detailMap[] = {{"P", 1, 0, -1}, {"Id", 1, 1, -1}, {"", 0, -1, -1}};
  // Extra values are not written to the records themselves, so the hook copies extra 0 into F5, in
  // brackets to make an empty one visible.
  struct Extras : Hooks {
    BOOL OnRowEnd(const MSXML2::IXMLDOMElement&, int, int, CAnswerReader* reader) override {
      reader->SetField(5, "[" + reader->GetExtra(0) + "]");
      return TRUE;
    }
  };
  struct Case {
    // Names match by exact case, so QTY and id fill nothing. Of a repeated attribute the first
    // counts even when it is empty: Q='' followed by Q='x' gives F1=''. The reference &#x4E00;
    // comes out as the Big5 bytes A4 40.
    const char* rows;
    const char* records;
  } cases[] = {
      {"<Row Id='1' Q='2' Qty='3' N='n'/>", "<Record F0='1' F1='2' F2='3' F3='1' F4='' F5='[n]'  />"},
      {"<Row N='n' Qty='3' Id='1' Q='2'/>", "<Record F0='1' F1='2' F2='3' F3='1' F4='' F5='[n]'  />"},
      {"<Row Id='1' Qtyx='9' Qt='8' QTY='7' id='6'/>", "<Record F0='1' F1='' F2='' F3='1' F4='' F5='[]'  />"},
      {"<Row Id='first' Q='' Id='second' Q='x'/>", "<Record F0='first' F1='' F2='' F3='first' F4='' F5='[]'  />"},
      {"<Row Id='a&amp;b&lt;&quot;&apos;&#65;' N='&gt;'/>",
       "<Record F0='a&amp;b&lt;&quot;&apos;A' F1='' F2='' F3='a&amp;b&lt;&quot;&apos;A' F4='' F5='[&gt;]'  />"},
      {"<Row Id='\xA4\x40\xA5\x5C' N='&#x4E00;'/>",
       "<Record F0='\xA4\x40\xA5\x5C' F1='' F2='' F3='\xA4\x40\xA5\x5C' F4='' F5='[\xA4\x40]'  />"},
      {"<Row Q='2'/><Row Id='z'/>", "<Record F0='z' F1='' F2='' F3='z' F4='' F5='[]'  />"},
      {"<Row Id='1'><Detail><Subrow Id='s' P='p' P='q'/><Subrow/></Detail></Row>",
       "<Record F0='1' F1='' F2='' F3='1' F4='' F5='[]'  ><Detail F0='p' F1='s'  /><Detail F0='' F1=''  /></Record>"},
  };
  for (const Case& c : cases) {
    Extras hooks;
    MSXML2::IXMLDOMDocument doc = Load(std::string("<Result><Data>") + c.rows + "</Data></Result>");
    CAnswerReader reader(true);
    // The read returns TRUE even for the case in which one of the two rows is dropped for lack of
    // an Id.
    ASSERT_TRUE(reader.ReadRows(doc, map, &hooks, CAnswerReader::kModeRecords, detailMap)) << c.rows;
    EXPECT_EQ(reader.GetRecordsXml(), std::string("<Records>") + c.records + "</Records>") << c.rows;
  }
}

// A field's piece of the records XML names its index in decimal, for the first fields (whose
// pieces are made once) and beyond them alike, empty or with its value escaped.
TEST(AnswerReader, FieldPiecesNameTheirIndexWhateverItIs) {
  struct Case {
    int index;
    // The piece includes its trailing blank. Index -1 expects no piece, since SetField ignores a
    // negative index.
    std::string value, piece;
  } cases[] = {
      {0, "", "F0='' "},        {0, "a", "F0='a' "},         {9, "x&y", "F9='x&amp;y' "},
      {10, "", "F10='' "},      {99, "'", "F99='&apos;' "},  {100, "", "F100='' "},
      {127, "\xA4\x40", "F127='\xA4\x40' "}, {128, "", "F128='' "}, {128, "<", "F128='&lt;' "},
      {1000, "v", "F1000='v' "}, {-1, "v", ""},
  };
  for (const Case& c : cases) {
    // Sets one field from the end hook, the only source of fields here because the map below is
    // empty.
    struct Setter : Hooks {
      const Case* c = nullptr;
      BOOL OnRowEnd(const MSXML2::IXMLDOMElement&, int, int, CAnswerReader* reader) override {
        reader->SetField(c->index, c->value);
        return TRUE;
      }
    } hooks;
    hooks.c = &c;
    // Only the closing entry, so the row itself contributes no field.
    const TSFieldMapEntry none[] = {{"", 0, -1, -1}};
    MSXML2::IXMLDOMDocument doc = Load("<Result><Data><Row/></Data></Result>");
    CAnswerReader reader(true);
    ASSERT_TRUE(reader.ReadRows(doc, none, &hooks, CAnswerReader::kModeRecords, nullptr)) << c.index;
    // The piece's own trailing blank and the one before "/>" make two. With no piece, the two
    // blanks come from the fixed text around it.
    EXPECT_EQ(reader.GetRecordsXml(), "<Records><Record " + c.piece + " /></Records>") << c.index;
    // Index -1 is left out because GetField gives "" for it, not the value that was passed.
    if (c.index >= 0) {
      EXPECT_EQ(reader.GetField(c.index), c.value) << c.index;
    }
  }
}

// An index outside the lists, negative or too high, reads as an empty text, also on a reader that
// has read nothing. SetField needs no earlier read either; it makes room for field 3 itself.
TEST(AnswerReader, FieldAccessOutsideTheLists) {
  CAnswerReader reader;
  EXPECT_EQ(reader.GetField(-1), "");
  EXPECT_EQ(reader.GetField(99), "");
  EXPECT_EQ(reader.GetExtra(0), "");
  reader.SetField(3, std::string(4000, 'q'));  // long values are kept whole
  EXPECT_EQ(reader.GetField(3).size(), 4000u);
}

// SelectInt takes digits only: a sign, a leading blank or a trailing letter makes it fail. An
// empty element is the exception and succeeds with 0.
TEST(AnswerXml, SelectIntAndAttributes) {
  MSXML2::IXMLDOMDocument doc = Load(
      "<TSInitData><A>42</A><B>-1</B><C> 5</C><D></D><E>7x</E></TSInitData>");
  struct Case { const char* path; bool ok; int value; } cases[] = {
      {"/TSInitData/A", true, 42}, {"/TSInitData/B", false, -9}, {"/TSInitData/C", false, -9},
      {"/TSInitData/D", true, 0},  {"/TSInitData/E", false, -9}, {"/TSInitData/Z", false, -9},
  };
  for (const Case& c : cases) {
    // A start value that no case yields shows that a failed call leaves the output alone.
    int value = -9;
    EXPECT_EQ(SelectInt(doc, c.path, &value), c.ok) << c.path;
    EXPECT_EQ(value, c.value) << c.path;
  }
  MSXML2::IXMLDOMDocument row = Load("<Row a='' b='x'/>");
  MSXML2::IXMLDOMElement element = row.GetdocumentElement();
  std::string out = "unchanged";
  // An empty attribute counts as present and clears the output; an absent one returns FALSE and
  // leaves it untouched.
  EXPECT_TRUE(GetAttrText(element, "a", &out));
  EXPECT_EQ(out, "");
  out = "unchanged";
  EXPECT_FALSE(GetAttrText(element, "c", &out));
  EXPECT_EQ(out, "unchanged");
  EXPECT_EQ(GetAttributeOr(element, "c", "dflt"), "dflt");
  MSXML2::IXMLDOMDocument bad;
  EXPECT_FALSE(LoadAnswerDocument("<Result>", &bad));
}

// The answer's fixed paths are found by walking the tree: whatever the document holds, they
// find the very nodes the XPath expressions select, from the document and from nodes inside it.
TEST(AnswerXml, ResultPathsAndRowsFindWhatTheirExpressionsSelect) {
  // The texts cover repeated Data and Error elements, comments and text between children, a Data
  // below Info that must not be found, another root name, and names that differ only by case,
  // suffix or prefix.
  const char* texts[] = {
      "<Result ServerTime='1'><Data><Row a='1'/><Row a='2'/></Data><Error Code='9'/></Result>",
      "<?xml version='1.0'?><!-- head --><Result><!-- c --><Info/>text<Data/><Data><Row/></Data></Result>",
      "<Result><Info><Data><Row/></Data></Info><Error/><Error Code='2'/></Result>",
      "<Result>only text</Result>",
      "<Answer><Data><Row/></Data></Answer>",
      "<Result><x:Data xmlns:x='u'/><Data2/><data/><Data>t<Row/>u<Rows/><Row><Row/></Row><x:Row xmlns:x='u'/></Data></Result>",
  };
  const char* children[] = {"", "Data", "Error", "Info"};
  for (const char* text : texts) {
    MSXML2::IXMLDOMDocument doc = Load(text);
    ASSERT_TRUE(doc) << text;
    // Each path is tried from the document, the root, every element, an attribute and a detached
    // element, because an absolute path depends on the tree and not on the starting node's place
    // in it.
    std::vector<MSXML2::IXMLDOMNode> contexts = {doc, doc.GetdocumentElement()};
    MSXML2::IXMLDOMNodeList inner = doc.selectNodes("//*");
    for (long i = 0; inner && i < inner.Getlength(); ++i) contexts.push_back(inner.Getitem(i));
    contexts.push_back(doc.GetdocumentElement().getAttributeNode("ServerTime"));
    contexts.push_back(doc.createElement("Result"));  // not in the tree yet
    for (const MSXML2::IXMLDOMNode& context : contexts) {
      // Only the first text has a ServerTime attribute; for the others that entry is null.
      if (!context) continue;
      for (const char* child : children) {
        // An empty child stands for the Result element itself, giving "/Result" without a trailing
        // slash.
        std::string path = std::string("/Result") + (*child ? "/" : "") + child;
        MSXML2::IXMLDOMNode expected = context.selectSingleNode(path.c_str());
        MSXML2::IXMLDOMNode found = SelectResult(context, child);
        EXPECT_EQ(bool(found), bool(expected)) << text << " " << path << " from " << context.GetnodeName();
        // Identity can be compared only when both were found; a mismatch has already been reported
        // above.
        if (found && expected) {
          EXPECT_TRUE(found.IsSameNode(expected)) << text << " " << path;
        }
      }
      std::vector<MSXML2::IXMLDOMNode> rows;
      ChildElements(context, "Row", &rows);
      MSXML2::IXMLDOMNodeList list = context.selectNodes("Row");
      ASSERT_TRUE(list);
      // Stops the test on a different count, since the loop below uses the same index in both
      // lists.
      ASSERT_EQ(static_cast<long>(rows.size()), list.Getlength()) << text << " from " << context.GetnodeName();
      for (size_t i = 0; i < rows.size(); ++i) EXPECT_TRUE(rows[i].IsSameNode(list.Getitem(static_cast<long>(i))));
      MSXML2::IXMLDOMNode first = FirstChildElement(context, "Row");
      EXPECT_EQ(bool(first), !rows.empty());
      if (first && !rows.empty()) {
        EXPECT_TRUE(first.IsSameNode(rows[0]));
      }
    }
  }
}

}  // namespace
