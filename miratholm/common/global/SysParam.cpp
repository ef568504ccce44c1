/*
 * Loads, holds and writes the program's settings as two XML files, the parameters in one and the
 * colour lists in the other. Load starts from the defaults, overlays what CAttrReader can read and
 * brings in the colours; Save goes the other way through BuildXml and SaveSysColor. In memory a
 * colour list is one comma-separated string, on disk a triple per id, so ColorBlock and
 * LoadColorList need the ids of the installed ISysColorItems to translate between the two. Both
 * files are written through WriteWholeFile. The object is shared through GetSysParam and takes no
 * lock.
 */
#include "miratholm/common/global/SysParam.h"

#include <cerrno>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>

#include "clientlibs/GoxLog/GoxLog.h"
#include "clientlibs/VornProxy/VornProxy.h"
#include "clientlibs/goxUtil/CXMLHelper.h"
#include "miratholm/common/style/CFontMgr2.h"
#include "miratholm/common/style/PaintHost.h"
#include "platform/mfc/CFile.h"
#include "platform/mfc/CStdioFile.h"
#include "platform/mfc/CWinApp.h"
#include "platform/win32/atomicfile.h"
#include "platform/win32/codepage.h"
#include "platform/win32/files.h"
#include "platform/win32/pathmap.h"
#include "platform/win32/setaside.h"
#include "platform/xml/xmltext.h"
#include "platform/xtp/CXTRegistryManager.h"

namespace {

// The declaration of the files this object writes, naming the active code page.
CString XmlDeclaration() {
  // The strings go to the file as their raw bytes, so the declaration has to name an encoding; a
  // code page other than 936 is declared as big5.
  return GetACP() == 936 ? "<?xml version='1.0' encoding='gb2312' ?>" : "<?xml version='1.0' encoding='big5' ?>";
}

// Writes the form that CAttrReader::Numbers reads: 3 and 7 become "3,7", and an empty array
// becomes an empty string, which reads back as an empty array. Numbers above 2147483647 are
// refused on reading.
CString JoinNumbers(const CUIntArray& values) {
  CString out;
  for (INT_PTR i = 0; i < values.GetSize(); ++i) {
    if (i) out += ",";
    CString n;
    n.Format("%u", values[i]);
    out += n;
  }
  return out;
}

// A whole decimal number in [lo, hi]; FALSE for anything else.
BOOL ParseNumber(const CString& text, long lo, long hi, long& out) {
  const char* s = text.GetString();
  if (!*s) return FALSE;
  char* end = nullptr;
  // strtol reports overflow through errno and does not clear it, so it is cleared first. The test
  // of end refuses "12x" and also "12 ", which is why callers trim; out is untouched on failure.
  errno = 0;
  const long v = std::strtol(s, &end, 10);
  if (errno || *end || v < lo || v > hi) return FALSE;
  out = v;
  return TRUE;
}

void Log(LPCSTR fmt, const CString& a, const CString& b) {
  if (CGoxLog* log = GetPaintHost()->GetAppLog()) (*log)(GOXLOG_ERROR).Write(fmt, a.GetString(), b.GetString());
}

// An unparsable file is renamed to "<name>.bad" (replacing an older one) so that the next save
// does not destroy what the user may want back. The log line says why; the program's status bar
// names the file too, as for every file set aside.
void LogSetAside(const CString& path, const CString& why) {
  const BOOL moved = MoveFileEx(path, path + ".bad", MOVEFILE_REPLACE_EXISTING);
  Log(moved ? "%s cannot be read (%s); set aside, the defaults are used"
            : "%s cannot be read (%s) nor set aside; the defaults are used",
      path, why);
  // The note uses the Windows path when it has no translation. Its second field stays empty unless
  // the file was moved and the path could be translated.
  const std::string posix = PosixPathFromWin(path);
  SetAsideNote note{posix.empty() ? std::string(path.GetString()) : posix,
                    moved && !posix.empty() ? posix + ".bad" : std::string(), "the defaults are used"};
  note.logged = true;
  NoteSetAside(note);
}

// Tells a missing file, the normal state before the first save, from one that exists but cannot be
// read; only the latter is set aside.
BOOL FileExists(const CString& path) { return GetFileAttributes(path) != INVALID_FILE_ATTRIBUTES; }

// Replaced whole (a crash while saving leaves the old file), so a damaged file never turns the
// user's settings into the defaults.
BOOL WriteWholeFile(const CString& path, const CString& text) {
  // A path without a translation counts as a failure and nothing is written. AtomicWriteFile
  // answers 0 on success.
  const std::string posix = PosixPathFromWin(path);
  return !posix.empty() &&
         AtomicWriteFile(posix, std::string_view(text.GetString(), static_cast<size_t>(text.GetLength())), 0644) == 0;
}

// Reads the attributes of one element, remembering the names of values that did not read.
class CAttrReader {
 public:
  // Keeps only a reference, so the node must outlive the reader.
  explicit CAttrReader(const MSXML2::IXMLDOMNode& node) : m_node(node) {}
  BOOL Has(LPCSTR name) {
    CString s;
    return CXmlUtil::GetAttr(m_node, name, s);
  }
  // A 16-bit number; absent leaves value, unreadable leaves value and is noted.
  BOOL Number(LPCSTR name, int& value, long lo = -32768, long hi = 32767) {
    CString s;
    if (!CXmlUtil::GetAttr(m_node, name, s)) return FALSE;
    long v = 0;
    if (!ParseNumber(s.Trim(), lo, hi, v)) {
      Bad(name);
      return FALSE;
    }
    value = static_cast<int>(v);
    return TRUE;
  }
  // A flag stored as a number: greater than 0 is set.
  BOOL Flag(LPCSTR name, int& value) {
    // The number goes into n first, so a refused one leaves the flag alone. 5 is stored as 1, -3
    // as 0.
    int n = 0;
    if (!Number(name, n)) return FALSE;
    value = n > 0 ? 1 : 0;
    return TRUE;
  }
  BOOL Text(LPCSTR name, CString& value) { return CXmlUtil::GetAttr(m_node, name, value); }
  BOOL Numbers(LPCSTR name, CUIntArray& values) {
    CString s;
    if (!CXmlUtil::GetAttr(m_node, name, s)) return FALSE;
    // Collected apart and copied at the end, so one bad field leaves values as it was. Empty
    // fields are skipped: "4,,9," gives 4 and 9. An attribute that is present but empty clears the
    // array.
    CUIntArray parsed;
    int start = 0;
    while (start <= s.GetLength() && !s.IsEmpty()) {
      int comma = s.Find(',', start);
      if (comma < 0) comma = s.GetLength();
      CString field = s.Mid(start, comma - start).Trim();
      long v = 0;
      if (!field.IsEmpty()) {
        if (!ParseNumber(field, 0, 0x7fffffffL, v)) {
          Bad(name);
          return FALSE;
        }
        parsed.Add(static_cast<UINT>(v));
      }
      start = comma + 1;
    }
    values.Copy(parsed);
    return TRUE;
  }
  void Bad(LPCSTR name) {
    if (!m_bad.IsEmpty()) m_bad += ", ";
    m_bad += name;
  }
  const CString& BadNames() const { return m_bad; }

 private:
  const MSXML2::IXMLDOMNode& m_node;
  CString m_bad;
};

}  // namespace

// Relies on the in-class initial values and a literal, so building the object needs neither the
// string table nor the font manager. The default font size is therefore 0 until Load or a setter
// changes it.
CSysParam::CSysParam() { m_strSymbolColor = DefaultSymbolColorList(); }

// Also leaves the folder and the installed colour items alone, so Load can call it after storing
// the folder.
void CSysParam::ResetToDefaults() {
  m_nInvalidIDType = 1;
  m_bCustom0 = 1;
  m_bCustom1 = 1;
  m_strCustomPage0.Empty();
  m_strCustomPage1.Empty();
  m_nDefaultFont = GetDefaultFontSize();
  CString digit;
  // Doubles as the test that the strings are loaded: when it fails, both faces keep what they
  // hold.
  if (digit.LoadString(36022)) {
    m_strTextFont = GetFontMgr()->GetSystemFaceName();
    m_strDigitFont = digit;
  }
  m_strSymbolColor = DefaultSymbolColorList();
  m_strFieldColor.Empty();
  m_nAutoSavePage = 1;
  m_nKeyBoardType = 0;
  m_nRemRecentSymbol = 1;
  m_nSingleTab = 1;
  m_nSingleBigTab = 0;
  m_nSingleFrameDockingInspect = 1;
  m_nDefExchMode = 0;
  m_nHomePageType[0] = m_nHomePageType[1] = 0;
  m_strHomePageUrl[0].Empty();
  m_strHomePageUrl[1].Empty();
  m_nLastPage = 0;
  m_nLastTVMode = 1;
  m_nUseLastPage = 0;
  m_nMiniWarningMsg = 0;
  m_nSaveSettingByAcc = 0;
  m_nGridLineType = 0;
  m_byShowDataUpdateBkClr = 0;
  m_nAlertHistDlgShow = 0;
  m_byShowSimQuote = 1;
  m_pageEntries[0].clear();
  m_pageEntries[1].clear();
}

// An empty result means "no entry", which is unambiguous because SetPageEntry and Load never store
// an empty page.
CString CSysParam::FindPageEntry(const std::vector<PageEntry>& list, LPCSTR key) {
  if (!key || !*key) return CString();
  for (const PageEntry& e : list)
    if (e.key.CompareNoCase(key) == 0) return e.page;
  return CString();
}

void CSysParam::SetPageEntry(BOOL second, LPCSTR key, LPCSTR page) {
  if (!key || !*key) return;
  std::vector<PageEntry>& list = m_pageEntries[second ? 1 : 0];
  // Replacing in place keeps the order of the entries. The loop must end after an erase, which
  // invalidates the iterator. Removing a key that has no entry does nothing.
  for (auto it = list.begin(); it != list.end(); ++it) {
    if (it->key.CompareNoCase(key) != 0) continue;
    if (page && *page) it->page = page;
    else list.erase(it);
    return;
  }
  if (page && *page) list.push_back({CString(key), CString(page)});
}

BOOL CSysParam::Load(const CString& folder) {
  m_strFolder = folder;
  // Put aside because the reset clears it: the per-account switch survives an unreadable file,
  // whereas a readable file that lacks the attribute leaves it 0.
  const int keepByAcc = m_nSaveSettingByAcc;
  ResetToDefaults();
  const CString path = GetFilePath();
  MSXML2::IXMLDOMDocument doc;
  CString error;
  MSXML2::IXMLDOMNode node;
  if (CXMLHelper::ParseXMLFile(path, doc, &error)) node = doc.selectSingleNode("/SysParam");
  if (!node) {
    if (FileExists(path)) LogSetAside(path, error.IsEmpty() ? CString("no SysParam element") : error);
    m_nSaveSettingByAcc = keepByAcc;
    return FALSE;
  }

  CAttrReader r(node);
  // The stored number is inverted on the way in: a set flag is written as 1 and read as set
  // from 0 or less, so these two flip on each save and load. Nothing reads them.
  int custom = 0;
  r.Number("InvalidIDType", m_nInvalidIDType);
  if (r.Number("Custom0", custom)) m_bCustom0 = custom <= 0 ? 1 : 0;
  if (r.Number("Custom1", custom)) m_bCustom1 = custom <= 0 ? 1 : 0;
  r.Text("CustomPage0", m_strCustomPage0);
  r.Text("CustomPage1", m_strCustomPage1);
  int font = 0;
  // A size outside 10 to 32 is replaced by the default size: 8 or 40 gives the default and is not
  // logged as unreadable.
  if (r.Number("DefaultFont", font)) m_nDefaultFont = font < 10 || font > 32 ? GetDefaultFontSize() : font;
  r.Text("TextFont", m_strTextFont);
  r.Text("DigitFont", m_strDigitFont);
  // An attribute that is present but empty has just overwritten the face set by the reset, so an
  // empty face is filled in again.
  if (m_strTextFont.IsEmpty()) m_strTextFont = GetFontMgr()->GetSystemFaceName();
  if (m_strDigitFont.IsEmpty()) m_strDigitFont.LoadString(36022);

  CString symbolColor, fieldColor;
  const BOOL hasSymbolColor = r.Text("SymbolColor", symbolColor);
  const BOOL hasFieldColor = r.Text("FieldColor", fieldColor);
  // 2 means that no colour file could be read, so the lists carried by the parameter file become
  // its content. They must be set before SaveSysColor, which writes from the members.
  if (LoadSysColor() == 2 && (hasSymbolColor || hasFieldColor)) {
    if (hasSymbolColor) m_strSymbolColor = symbolColor;
    if (hasFieldColor) m_strFieldColor = fieldColor;
    SaveSysColor(TRUE);
  }
  if (hasSymbolColor) m_strSymbolColor = symbolColor;
  if (hasFieldColor) m_strFieldColor = fieldColor;

  r.Flag("AutoSavePage", m_nAutoSavePage);
  r.Flag("KeyBoardType", m_nKeyBoardType);
  r.Flag("RemRecentSymbol", m_nRemRecentSymbol);
  r.Flag("LastPage", m_nLastPage);
  r.Flag("SingleTab", m_nSingleTab);
  r.Flag("SingleFrameDockingInspect", m_nSingleFrameDockingInspect);
  r.Flag("LastTVMode", m_nLastTVMode);
  r.Flag("MiniWarningMsg", m_nMiniWarningMsg);
  // A file without this attribute takes over the LastPage value, so LastPage has to be read before
  // this point.
  if (!r.Has("UseLastPage")) m_nUseLastPage = m_nLastPage;
  else r.Flag("UseLastPage", m_nUseLastPage);
  r.Flag("SaveSettingByAcc", m_nSaveSettingByAcc);
  int flag = 0;
  if (r.Flag("ShowDataUpdateBkClr", flag)) m_byShowDataUpdateBkClr = static_cast<BYTE>(flag);
  r.Flag("AlertHistDlgShow", m_nAlertHistDlgShow);
  if (r.Flag("ShowSimQuote", flag)) m_byShowSimQuote = static_cast<BYTE>(flag);
  r.Number("DefExchMode", m_nDefExchMode);
  r.Number("GridLineType", m_nGridLineType);
  // BuildXml writes this value but it is not read back, so it is 0 after every successful load.
  m_nSingleBigTab = 0;

  r.Numbers("UserDefExch", m_arrUserDefExch);
  r.Numbers("UserDefExchOrder", m_arrUserDefExchOrder);
  CUIntArray types;
  if (r.Numbers("HomePageType", types)) {
    // A single number changes entry 0 alone, and numbers after the second are dropped.
    for (INT_PTR i = 0; i < 2 && i < types.GetSize(); ++i) m_nHomePageType[i] = static_cast<int>(types[i]);
  }
  CString urls;
  if (r.Text("HomePageUrl", urls)) {
    // BuildXml joins the two addresses with "$". "a$b" gives "a" and "b", "a" alone leaves the
    // second empty, and whatever follows a second "$" is dropped.
    const int dollar = urls.Find('$');
    m_strHomePageUrl[0] = dollar < 0 ? urls : urls.Left(dollar);
    if (dollar >= 0) {
      const CString rest = urls.Mid(dollar + 1);
      const int next = rest.Find('$');
      m_strHomePageUrl[1] = next < 0 ? rest : rest.Left(next);
    }
  }
  // The page entries: an entry without a key or a page names nothing and is passed over.
  for (int list = 0; list < 2; ++list) {
    const char* tag = list ? "PageEntry2" : "PageEntry";
    for (auto e = node.FirstChildElement(tag); e; e = e.NextSiblingElement(tag)) {
      CString key, page;
      CXmlUtil::GetAttr(e, "Key", key);
      CXmlUtil::GetAttr(e, "Page", page);
      key.Trim();
      page.Trim();
      // Of several entries whose keys differ only in case the first is kept.
      if (!key.IsEmpty() && !page.IsEmpty() && FindPageEntry(m_pageEntries[list], key).IsEmpty())
        m_pageEntries[list].push_back({key, page});
    }
  }
  // Comes after the last use of the reader, so one log line names every attribute that did not
  // read.
  if (!r.BadNames().IsEmpty()) Log("%s: unreadable values keep their defaults: %s", path, r.BadNames());
  return TRUE;
}

CString CSysParam::BuildXml() const {
  CString homeTypes;
  homeTypes.Format("%d,%d", m_nHomePageType[0], m_nHomePageType[1]);
  const CString urls = m_strHomePageUrl[0] + "$" + m_strHomePageUrl[1];
  CString body;
  // Each attribute takes two arguments, its name and its value, in the order of the format, so a
  // new one must be added in both places. The escaped strings are temporaries that live until the
  // call ends, which keeps their c_str() pointers valid. The colour lists are left out because
  // they have their own file.
  body.Format(
      "<SysParam %s='%d' %s='%d' %s='%d' %s='%s' %s='%s' %s='%d' %s='%s' %s='%s' %s='%d' %s='%d' %s='%d' "
      "%s='%d' %s='%s' %s='%s' %s='%s' %s='%s' %s='%d' %s='%d' %s='%d' %s='%d' %s='%d' %s='%d' %s='%d' "
      "%s='%d' %s='%d' %s='%d' %s='%d' %s='%d' />\n",
      "InvalidIDType", m_nInvalidIDType, "Custom0", m_bCustom0 ? 1 : 0, "Custom1", m_bCustom1 ? 1 : 0,
      "CustomPage0", XmlAttrEscape(m_strCustomPage0).c_str(), "CustomPage1",
      XmlAttrEscape(m_strCustomPage1).c_str(), "DefaultFont", m_nDefaultFont, "TextFont",
      XmlAttrEscape(m_strTextFont).c_str(), "DigitFont", XmlAttrEscape(m_strDigitFont).c_str(), "AutoSavePage",
      m_nAutoSavePage, "KeyBoardType", m_nKeyBoardType,
      "RemRecentSymbol", m_nRemRecentSymbol, "DefExchMode", m_nDefExchMode, "UserDefExch",
      JoinNumbers(m_arrUserDefExch).GetString(), "UserDefExchOrder", JoinNumbers(m_arrUserDefExchOrder).GetString(),
      "HomePageType", homeTypes.GetString(), "HomePageUrl", XmlAttrEscape(urls).c_str(), "LastPage",
      m_nLastPage,
      "SingleTab", m_nSingleTab, "SingleBigTab", m_nSingleBigTab, "SingleFrameDockingInspect",
      m_nSingleFrameDockingInspect, "LastTVMode", m_nLastTVMode, "MiniWarningMsg", m_nMiniWarningMsg, "UseLastPage",
      m_nUseLastPage, "SaveSettingByAcc", m_nSaveSettingByAcc, "GridLineType", m_nGridLineType,
      "ShowDataUpdateBkClr", m_byShowDataUpdateBkClr ? 1 : 0, "AlertHistDlgShow", m_nAlertHistDlgShow,
      "ShowSimQuote", m_byShowSimQuote ? 1 : 0);
  if (!m_pageEntries[0].empty() || !m_pageEntries[1].empty()) {
    CString children;
    for (int list = 0; list < 2; ++list)
      for (const PageEntry& e : m_pageEntries[list]) {
        CString line;
        line.Format("  <%s Key='%s' Page='%s' />\n", list ? "PageEntry2" : "PageEntry",
                    XmlAttrEscape(e.key).c_str(), XmlAttrEscape(e.page).c_str());
        children += line;
      }
    // The last "/" is that of the closing "/>", whatever slashes the attribute values contain.
    // Cutting there turns the empty element into an opening tag that can take children.
    const int close = body.ReverseFind('/');
    body = body.Left(close).TrimRight() + ">\n" + children + "</SysParam>\n";
  }
  return XmlDeclaration() + body;
}

BOOL CSysParam::Save() {
  if (!WriteWholeFile(GetFilePath(), BuildXml())) return FALSE;
  // The result is ignored: without colour items no colour file is written, and the parameters
  // still count as saved.
  SaveSysColor(FALSE);
  // The login library tells the other programs of the login that the parameters changed.
  VornCall("", -1, 12, "");
  return TRUE;
}

BOOL CSysParam::SetAlertHistDlgShow(int show) {
  // The new value stays in memory even when the save fails.
  m_nAlertHistDlgShow = show;
  return Save();
}

// ---- Colours ----

const char* CSysParam::DefaultSymbolColorList() {
  // After the first number come triples, handed out to the symbol categories in the order of
  // GetSymbolCategories.
  return "36,16777215,0,0,11962354,13660670,13660670,9175277,11235819,11235819,6750207,1854066,1854066,"
         "16764057,16308628,16308628,16764006,16632656,16632656,16777215,0,0,16777215,0,0,16777215,0,0,"
         "16777215,0,0,16777215,0,0,16777215,0,0,16777215,0,0,16777215,0,0,16777215,0,0,16777215,0,0,"
         "16777215,0,0,16777215,0,0,16777215,0,0,16777215,0,0";
}

namespace {

// The numbers of a colour list after its count.
CString AfterCount(const CString& list) {
  const int comma = list.Find(',');
  return comma < 0 ? CString() : list.Mid(comma + 1);
}

// The next three numbers from pos (up to the third ","), as text; pos moves past them.
CString NextTriple(const CString& numbers, int& pos) {
  // With "1,2,3,4,5,6" and pos 0, end stops at the third comma, index 5: the result is "1,2,3" and
  // pos becomes 6. The next call finds no third comma, takes "4,5,6" and sets pos to the length. A
  // further call gives an empty string, so a short list yields empty values, not an error.
  int end = pos;
  for (int n = 0; n < 3 && end >= 0; ++n) {
    end = numbers.Find(',', end);
    if (end >= 0 && n < 2) ++end;
  }
  CString triple = end < 0 ? numbers.Mid(pos) : numbers.Mid(pos, end - pos);
  pos = end < 0 ? numbers.GetLength() : end + 1;
  return triple;
}

CString ColorBlock(LPCSTR tag, LPCSTR item, const CUIntArray& ids, const CString& numbers, BOOL skip45) {
  CString out;
  out.Format("<%s>\n", tag);
  int pos = 0;
  for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
    // Skipped before NextTriple runs, so id 45 uses up no triple: ids 44, 45 and 46 with two
    // triples give the first to 44 and the second to 46. Taking one here would shift the colours
    // of all later ids.
    if (skip45 && ids[i] == 45) continue;
    CString line;
    line.Format("<%s ID='%d' Value ='%s' />\n", item, static_cast<int>(ids[i]), NextTriple(numbers, pos).GetString());
    out += line;
  }
  CString close;
  close.Format("</%s>\n", tag);
  return out + close;
}

CString EmptyBlock(LPCSTR tag) {
  CString out;
  out.Format("<%s>\n</%s>\n", tag, tag);
  return out;
}

}  // namespace

BOOL CSysParam::BuildSymbolColorXml(CString& out, BOOL bConverting) const {
  CUIntArray ids;
  out.Empty();
  // FALSE means that the ids are unknown, and SaveSysColor then writes no file. An empty list is
  // no failure and gives an empty block.
  if (!m_pColorItems || !m_pColorItems->GetSymbolCategories(ids)) return FALSE;
  if (m_strSymbolColor.IsEmpty()) {
    out = EmptyBlock("SymbolColor");
    return TRUE;
  }
  out = ColorBlock("SymbolColor", "SymbolItem", ids, AfterCount(m_strSymbolColor), bConverting);
  return TRUE;
}

BOOL CSysParam::BuildFieldColorXml(CString& out, BOOL bConverting) const {
  CUIntArray ids;
  out.Empty();
  if (!m_pColorItems || !m_pColorItems->GetFieldIds(ids)) return FALSE;
  if (m_strFieldColor.IsEmpty()) {
    out = EmptyBlock("FieldColor");
    return TRUE;
  }
  if (bConverting) {
    // While converting, the list's own count limits the ids, so fields beyond the older list get
    // no empty values: a count of 6 keeps the first 2 ids. A list without a comma fails the whole
    // conversion.
    const int comma = m_strFieldColor.Find(',');
    if (comma < 0) return FALSE;
    // The older list's count of numbers; a damaged (negative) count holds no entries.
    long numbers = 0;
    if (!ParseNumber(m_strFieldColor.Left(comma).Trim(), 0, 0x7fffffffL, numbers)) numbers = 0;
    const INT_PTR count = numbers / 3;
    if (ids.GetSize() > count) ids.SetSize(count);
  }
  out = ColorBlock("FieldColor", "FieldItem", ids, AfterCount(m_strFieldColor), FALSE);
  return TRUE;
}

BOOL CSysParam::SaveSysColor(BOOL bConverting) {
  CString symbols, fields;
  // Both blocks are built before anything is written, so unknown ids leave an existing file as it
  // is.
  if (!BuildSymbolColorXml(symbols, bConverting) || !BuildFieldColorXml(fields, bConverting)) return FALSE;
  // CCS tells LoadColorList how many numbers each Value holds, and ColorBlock writes triples.
  const CString text = XmlDeclaration() + "<SysColor version='1.0' CCS='3'>\n" + symbols + fields + "</SysColor>";
  if (!WriteWholeFile(GetColorFilePath(), text)) return FALSE;
  // Reading the file back gives ids that the conversion left out their default triples.
  if (bConverting) LoadSysColor();
  return TRUE;
}

namespace {

// 2 unparsable (a damaged file is set aside), 1 replaced, 0 kept.
int LoadColorList(const CString& path, LPCSTR itemPath, BOOL haveIds, const CUIntArray& ids, const int defaults[3],
                  CString& list) {
  MSXML2::IXMLDOMDocument doc;
  CString error;
  MSXML2::IXMLDOMNode root;
  if (CXMLHelper::ParseXMLFile(path, doc, &error)) root = doc.selectSingleNode("/SysColor");
  if (!root) {
    if (FileExists(path)) LogSetAside(path, error.IsEmpty() ? CString("no SysColor element") : error);
    return 2;
  }
  int ccs = 0;
  CXmlUtil::GetAttr(root, "CCS", ccs);
  std::map<int, CString> items;
  MSXML2::IXMLDOMNodeList nodes = doc.selectNodes(itemPath);
  for (long i = 0; i < nodes.Getlength(); ++i) {
    MSXML2::IXMLDOMNode item = nodes.Getitem(i);
    int id = 0;
    CString value;
    CXmlUtil::GetAttr(item, "ID", id);
    CXmlUtil::GetAttr(item, "Value", value);
    // A repeated ID keeps its last value.
    items[id] = value;
  }
  // Without the ids the items cannot be put in order: the list is emptied, and the result is still
  // 0.
  if (!haveIds) {
    list.Empty();
    return 0;
  }
  CString numbers;
  // The list follows the order of ids, not that of the file.
  for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
    int given = 0;
    auto it = items.find(static_cast<int>(ids[i]));
    if (it != items.end()) {
      numbers += it->second + ",";
      given = ccs;
    }
    // Fills up to three numbers: with CCS 1 and the symbol defaults, "5" becomes "5,0,0". An id
    // that the file lacks has given at 0 and gets all three defaults.
    for (int k = given < 0 ? 0 : given; k < 3; ++k) {
      CString n;
      n.Format("%d,", defaults[k]);
      numbers += n;
    }
  }
  if (!numbers.IsEmpty()) numbers.Delete(numbers.GetLength() - 1);
  // Every value must be a number: a damaged value leaves the list as it was.
  int count = 0;
  for (int start = 0; !numbers.IsEmpty() && start <= numbers.GetLength();) {
    int comma = numbers.Find(',', start);
    if (comma < 0) comma = numbers.GetLength();
    long v = 0;
    // An empty Value fails here too, since an empty field is no number.
    if (!ParseNumber(numbers.Mid(start, comma - start).Trim(), -0x80000000L, 0xffffffffL, v)) return 0;
    ++count;
    start = comma + 1;
  }
  // Refuses a total that does not fit: with CCS 3 and one id, a Value of "1,2" counts 2, not 3.
  if (count != 3 * ids.GetSize()) return 0;
  list.Format("%d,%s", count, numbers.GetString());
  return 1;
}

}  // namespace

int CSysParam::LoadSymbolColors() {
  CUIntArray ids;
  const BOOL have = m_pColorItems && m_pColorItems->GetSymbolCategories(ids);
  static const int kDefaults[3] = {16777215, 0, 0};
  return LoadColorList(GetColorFilePath(), "/SysColor/SymbolColor/SymbolItem", have, ids, kDefaults, m_strSymbolColor);
}

int CSysParam::LoadFieldColors() {
  CUIntArray ids;
  const BOOL have = m_pColorItems && m_pColorItems->GetFieldIds(ids);
  static const int kDefaults[3] = {-1, -1, -1};
  return LoadColorList(GetColorFilePath(), "/SysColor/FieldColor/FieldItem", have, ids, kDefaults, m_strFieldColor);
}

int CSysParam::LoadSysColor() {
  const int symbols = LoadSymbolColors();
  // A damaged file is renamed by the first call, so this one finds it missing; both answer 2.
  const int fields = LoadFieldColors();
  // Mixed results give 0, although a list that answered 1 has already been replaced.
  if (symbols == 1 && fields == 1) return 1;
  return symbols == 2 && fields == 2 ? 2 : 0;
}

BOOL CSysParam::ConvertSysColor() {
  MSXML2::IXMLDOMDocument doc;
  // Checked before the colours are touched, so an unreadable parameter file leaves both lists
  // unchanged.
  if (!CXMLHelper::ParseXMLFile(GetFilePath(), doc)) return FALSE;
  MSXML2::IXMLDOMNode node = doc.selectSingleNode("/SysParam");
  if (!node) return FALSE;
  const int loaded = LoadSysColor();
  if (loaded == 2) {
    CString list;
    // When an attribute is absent, the list in memory is what SaveSysColor writes.
    if (CXmlUtil::GetAttr(node, "SymbolColor", list)) m_strSymbolColor = list;
    if (CXmlUtil::GetAttr(node, "FieldColor", list)) m_strFieldColor = list;
    return SaveSysColor(TRUE);
  }
  return loaded == 1;
}

BOOL CSysParam::CheckFileVersion() {
  // Save writes the members as they stand, so Load should have filled them first; Load is also
  // what sets the folder.
  if (m_strFolder.IsEmpty() || !ConvertSysColor()) return FALSE;
  return Save();
}

DWORD CSysParam::GetUseMultiMarket() {
  CXTRegistryManager reg(HKEY_CURRENT_USER);
  DWORD value = 0;
  // Set again on failure, so the answer does not depend on what the failed read left behind.
  if (!reg.GetProfileDword("Settings", "UseMultiMarket", &value)) value = 0;
  return value;
}

BOOL CSysParam::SetUseMultiMarket(DWORD value) {
  CXTRegistryManager reg(HKEY_CURRENT_USER);
  return reg.WriteProfileDword("Settings", "UseMultiMarket", value);
}

void CSysParam::RebaseFolderPaths(const CString& oldFolder, const CString& newFolder) {
  if (oldFolder.IsEmpty() || newFolder.IsEmpty()) return;
  // Works on the text of the file under newFolder; the members and m_strFolder do not change.
  const CString path = newFolder + "\\Data\\SysParam.xml";
  CStringArray lines;
  {
    // The enclosing block closes the file before it is replaced below, since an open handle can
    // make the replacement fail.
    CStdioFile in;
    if (!in.Open(path, CFile::modeRead | CFile::typeText)) {
      ::MessageBox(nullptr, path + " is not exist!", "File not exist!", MB_OK);
      return;
    }
    CString line;
    while (in.ReadString(line)) {
      line.Trim();
      // Case must match exactly. Meant to run once per move: from C:\A to C:\A\B the first run
      // gives C:\A\B, and a second would give C:\A\B\B.
      line.Replace(oldFolder, newFolder);
      lines.Add(line);
    }
  }
  // Clears a read-only attribute that could keep the file from being replaced.
  SetFileAttributes(path, FILE_ATTRIBUTE_NORMAL);
  CString text;
  for (INT_PTR i = 0; i < lines.GetSize(); ++i) text += lines[i] + "\n";
  if (!WriteWholeFile(path, text)) ::MessageBox(nullptr, "Can not write to " + path, "Can not write file!", MB_OK);
}

CSysParam& GetSysParam() {
  // Built on the first call, so the start-up code of other globals can use it whatever the order
  // of initialisation.
  static CSysParam param;
  return param;
}
