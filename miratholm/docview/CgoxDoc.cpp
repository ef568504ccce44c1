/*
 * Implements the document behind a page window: it opens a page, web or module URL, owns the page
 * model, and saves the model to page files, the temp file store or the user's copy of a system
 * page. Opening goes from OnOpenDocument to OpenPage, which builds the new model aside and swaps
 * it in through DeleteContents, so a failed load leaves the old model in place. Saving goes
 * through SerializePage, which yields the container text the writers share. The URL, the model and
 * the modified level together decide what saving and leaving do, and DeleteContents resets the
 * URL, so callers set it afterwards. Failures usually return FALSE and leave their cause in the
 * common error state, which DoSave and OnSaveLayout show to the user. The host object supplies
 * frames, dialogs and desktops, and m_history holds the records for going back and forward.
 */
#include "miratholm/docview/CgoxDoc.h"

#include <sys/stat.h>

#include <new>
#include <string>
#include <string_view>

#include "clientlibs/GoxLog/GoxLog.h"
#include "miratholm/docview/CFXTableWnd.h"
#include "miratholm/docview/CLinkViewWnd.h"
#include "miratholm/docview/CNavigationViewWnd.h"
#include "miratholm/docview/CNullViewWnd.h"
#include "clientlibs/VornProxy/VornProxy.h"
#include "clientlibs/goxCommon/goxCommon.h"
#include "clientlibs/goxRcFile/goxRcFile.h"
#include "clientlibs/goxUtil/CXmlAttrSet.h"
#include "miratholm/common/global/SysParam.h"
#include "miratholm/common/store/CPageArea.h"
#include "miratholm/common/system/RunModeRules.h"
#include "miratholm/docview/CTeleViewWnd.h"
#include "miratholm/docview/CTempFileStore.h"
#include "miratholm/docview/CUserMenuConfig.h"
#include "miratholm/docview/CgoxDocTemplate.h"
#include "miratholm/docview/CgoxView.h"
#include "miratholm/docview/DocHost.h"
#include "miratholm/docview/PagePaths.h"
#include "miratholm/layout/CPageData.h"
#include "miratholm/layout/CPaneModeSet.h"
#include "platform/controls/commctrl.h"
#include "platform/mfc/CCmdUI.h"
#include "platform/mfc/CMemFile.h"
#include "platform/mfc/CObject.h"
#include "platform/win32/atomicfile.h"
#include "platform/win32/lasterror.h"
#include "platform/win32/pathmap.h"
#include "platform/win32/setaside.h"
#include "platform/xml/msxml.h"


namespace {

// Error codes of the common error state.
enum : int {
  kErrNoMemory = 20003,
  kErrBadUrl = 35051,
  kErrBadXml = 35052,
  kErrModelRejected = 35054,
  kErrBadLayout = 35055,
  kErrBadModule = 35057,
  kErrBadWebAddress = 35058,
  kErrNoSystemPage = 35059,
  kErrNotLoggedIn = 35060,
  kErrPageWrite = 35061,
  kErrLinkWrite = 35062,
  kErrLayoutWrite = 35063,
  kErrNoWebView = 35064,
  kErrBadMapNumber = 35065,
  kErrModuleRefused = 35081,
};

constexpr int kMapModule = 5;  // the map view: module://5?<map>[,<columns>][;<suffix>]


// A title of 0 means the module has no title string; UpdateTitle then leaves the title empty
// unless the user menu configuration names the URL.
struct ModuleEntry {
  int id;
  UINT title;
};
// The ids have gaps: 1 and 17 are not listed, so IsValidModuleId refuses them. The ids also index
// g_moduleClasses, which has 23 slots, so an id above 22 needs that array enlarged first.
const ModuleEntry kModules[] = {{0, 47291}, {2, 0},      {3, 0},      {4, 0},      {5, 0},      {6, 0},
                                {7, 42067}, {8, 42160},  {9, 42161},  {10, 42162}, {11, 42165}, {12, 42166},
                                {13, 42167}, {14, 42163}, {15, 42164}, {16, 37001}, {18, 42180}, {19, 42190},
                                {20, 42181}, {21, 42182}, {22, 0}};

// Module kind 0 has no window of its own: its view is the empty one.
CRuntimeClass* g_moduleClasses[23] = {
    RUNTIME_CLASS(CNullViewWnd), nullptr, nullptr, RUNTIME_CLASS(CTeleViewWnd), RUNTIME_CLASS(CLinkViewWnd),
    RUNTIME_CLASS(CNavigationViewWnd), RUNTIME_CLASS(CFXTableViewWnd), nullptr, nullptr, nullptr,
    nullptr, nullptr, nullptr, nullptr, nullptr,
    RUNTIME_CLASS(CNavigationWnd)};

// The hourglass for the length of a scope.
class WaitCursor {
 public:
  explicit WaitCursor(CCmdTarget* target) : m_target(target) { m_target->BeginWaitCursor(); }
  ~WaitCursor() { m_target->EndWaitCursor(); }
  // Each BeginWaitCursor needs exactly one EndWaitCursor; a copy would end the cursor twice.
  // Scopes may nest, as when DoSave calls OnSaveDocument.
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;

 private:
  CCmdTarget* m_target;
};

struct SetReleaser {
  void operator()(IAttrSet* set) const {
    if (set) set->Release();
  }
};

MSXML2::IXMLDOMDocument NewDocument() {
  MSXML2::IXMLDOMDocument doc;
  doc.CreateInstance(MSXML2::CLSID_DOMDocument);
  return doc;
}

// The XML of a fresh root element written by fill; FALSE when the writer refuses.
template <class Fill>
BOOL WriteRoot(LPCSTR szRoot, Fill fill, CString& strXml) {
  MSXML2::IXMLDOMDocument doc = NewDocument();
  CString start;
  // The root name becomes an empty element, so "Link" gives "<Link/>", which fill then populates
  // through the attribute set.
  start.Format("<%s/>", szRoot);
  if (!doc.loadXML(start)) return FALSE;
  CXmlAttrSet* set = CXmlAttrSet::Create(doc.GetdocumentElement(), true);
  if (!set) return FALSE;
  BOOL ok = fill(set);
  // The XML is taken only after fill has agreed, so a refusal by fill leaves strXml as the caller
  // passed it.
  if (ok) ok = set->GetXml(strXml);
  set->Release();
  return ok;
}

// Page, link and layout files are replaced whole (AtomicWriteFile): a crash while saving leaves
// the old file, which still opens. A read-only file is refused, as opening it for writing is. On
// failure the error is the file exception of the cause.
BOOL ReplaceFileWhole(const CString& strPath, std::string_view bytes, LPCSTR szWhat) {
  const std::string posix = PosixPathFromWin(strPath);
  LONG os = posix.empty() ? (LONG)GetLastError() : 0;
  struct stat st;
  // A failing stat is no error here, since a new file does not exist yet. The owner's write bit is
  // tested because a replacement may succeed even where the old file itself is read-only.
  if (!os && stat(posix.c_str(), &st) == 0 && (S_ISDIR(st.st_mode) || (st.st_mode & S_IWUSR) == 0))
    os = ERROR_ACCESS_DENIED;
  // AtomicWriteFile answers with an errno value, 0 for success; it is turned into a Win32 code so
  // that the exception below carries the same kind of code as a failed open.
  if (!os)
    if (const int err = AtomicWriteFile(posix, bytes, 0644)) os = (LONG)Win32ErrorFromErrno(err);
  if (!os) return TRUE;
  GoxMainLog()(64).Write("%s cannot write %s, m_lOsError = %ld", szWhat, (LPCSTR)strPath, (long)os);
  CFileException fe(CFileException::OsErrorToException(os), os, strPath);
  goxSetErrException(&fe);
  return FALSE;
}

// Writes the container to the file; error code on failure.
BOOL WriteContainerFile(const CString& strPath, const CString& strXml, int nErrCode, LPCSTR szWhat) {
  CString bytes;
  // The text is built before the target file is touched, so a failure here leaves the file alone.
  // MFC exceptions are thrown by pointer, and the catcher has to Delete them.
  try {
    bytes = BuildContainerText(strXml);
  } catch (CException* e) {
    goxSetErrCode(nErrCode);
    e->Delete();
    return FALSE;
  }
  return ReplaceFileWhole(strPath, std::string_view((LPCSTR)bytes, (size_t)bytes.GetLength()), szWhat);
}

// The page area of a Layout root; error 35055 when it does not read or is not valid.
BOOL ReadLayoutRoot(const MSXML2::IXMLDOMElement& root, CPageArea& area) {
  // The attribute set is counted: it has to be released on both outcomes, which is why the result
  // is kept in ok and the error is set after Release.
  CXmlAttrSet* set = CXmlAttrSet::Create(root, false);
  if (!set) {
    goxSetErrCode(kErrBadLayout);
    return FALSE;
  }
  const BOOL ok = area.Load(set) && area.IsValid();
  set->Release();
  if (!ok) goxSetErrCode(kErrBadLayout);
  return ok;
}

// The bytes of a memory file as text (a terminating zero is added by CString).
CString MemFileText(CMemFile& file) {
  const UINT len = (UINT)file.GetLength();
  CString text;
  if (len == 0) return text;
  // After a load the file position stands at the end of what was written, so without the seek Read
  // would return nothing.
  file.SeekToBegin();
  char* buf = text.GetBuffer((int)len);
  const UINT got = file.Read(buf, len);
  // The length is set from the bytes really read and not by searching for a zero, so embedded
  // zeros do not cut the text short.
  text.ReleaseBuffer((int)got);
  return text;
}

}  // namespace

// ---- Free functions ---------------------------------------------------------------------------

BOOL IsValidModuleId(int nId) {
  for (const ModuleEntry& m : kModules)
    if (m.id == nId) return TRUE;
  return FALSE;
}

// Returns 0 both for an unknown id and for a known one without a title; callers that must tell
// them apart need IsValidModuleId.
UINT GetModuleTitleId(int nId) {
  for (const ModuleEntry& m : kModules)
    if (m.id == nId) return m.title;
  return 0;
}

BOOL ParseModuleId(const CString& strAddress, int& nId) {
  // At most nine digits are accepted, so the largest value is 999999999 and the sum below cannot
  // overflow a 32-bit int. An empty text is refused rather than read as 0.
  if (strAddress.IsEmpty() || strAddress.GetLength() > 9) return FALSE;
  int value = 0;
  for (int i = 0; i < strAddress.GetLength(); ++i) {
    const char c = strAddress[i];
    if (c < '0' || c > '9') return FALSE;
    value = value * 10 + (c - '0');
  }
  // Written only after every character has passed, so a refused address leaves nId unchanged.
  // Leading zeros are accepted: "007" gives 7.
  nId = value;
  return TRUE;
}

BOOL IsMapModuleQuery(const CString& strQuery) {
  // The map number, then optionally ",columns" and ";suffix".
  CString text = strQuery;
  // The suffix is cut off first, so a comma inside it is not taken for the one before the columns.
  // "12,3;x,y" becomes "12,3", then the map "12" and the columns "3".
  const int semi = text.Find(';');
  if (semi >= 0) text = text.Left(semi);
  const int comma = text.Find(',');
  CString columns;
  if (comma >= 0) {
    columns = text.Mid(comma + 1);
    text = text.Left(comma);
  }
  int value = 0;
  if (!ParseModuleId(text, value)) return FALSE;
  // A comma demands a number after it: "12" passes, while "12," fails because its columns are
  // empty.
  return comma < 0 || ParseModuleId(columns, value);
}

BOOL CheckModuleAccess(int nId) {
  // Ids outside 8 to 14 need no login, so 7 and 15 pass at once.
  if (nId < 8 || nId > 14) return TRUE;
  // The report views and the login-change view (14) answer with the run mode's report rule,
  // and only while the login server reports a login.
  return VornIsLogin() && IsReportRunMode(GetDocHost()->GetUserType());
}

CRuntimeClass* GetModuleViewClass(int nId) {
  // The id check also guards the array index. A null result can mean an unknown id or a known
  // module whose class has not been registered yet, so callers have to test for it.
  if (!IsValidModuleId(nId)) return nullptr;
  return g_moduleClasses[nId];
}

// Replaces the class registered for the id; a null pClass takes the registration away. Unknown ids
// are ignored, which keeps the write inside the array.
void SetModuleViewClass(int nId, CRuntimeClass* pClass) {
  if (IsValidModuleId(nId)) g_moduleClasses[nId] = pClass;
}

CString BuildBlankPageUrl() { return BuildUrlFromScheme(kSchemePage, CString(), CString()); }

CString BuildNullModuleUrl() {
  CString url;
  url.Format("%s://%d", "module", 0);
  return url;
}

CString StripRcFileMacro(const CString& strAddress) {
  // sizeof counts the terminating zero of the macro text, hence the minus one. OpenPage measures
  // the prefix in the same way and also ignores case, so the two have to agree on what counts as a
  // system page.
  const int len = (int)(sizeof(kRcFileMacro) - 1);
  if (strAddress.GetLength() >= len && strAddress.Left(len).CompareNoCase(kRcFileMacro) == 0)
    return strAddress.Mid(len);
  return strAddress;
}

// The host's region title goes in front of the XML unchanged. Saved pages and layouts are later
// read whole by the XML parser, so the title must be text that may stand before the root element.
CString BuildContainerText(const CString& strXml) { return GetDocHost()->GetRegionTitle() + strXml + "\n"; }

CString MakeUntitledName() {
  static int s_nCounter = 0;
  // The number runs from 1 to 9999 and then starts again at 1, so names can repeat after 9999
  // calls. Each call uses up a number, even if the caller drops the name.
  s_nCounter = s_nCounter >= 9999 ? 1 : s_nCounter + 1;
  CString name;
  name.Format(61443, s_nCounter);
  // Stands in when the format string is not among the resources, so that an untitled page still
  // gets a visible name.
  if (name.IsEmpty()) name.Format("Page%d", s_nCounter);
  return name;
}

// Fills the caller's model in place, so a failed load may leave it half filled. OpenPage therefore
// passes a local model and copies it only after success.
BOOL LoadPageModelFromXml(const MSXML2::IXMLDOMElement& root, CPageDocData* pModel, BOOL bSystem) {
  if (!pModel) return FALSE;
  CXmlAttrSet* set = CXmlAttrSet::Create(root, false);
  if (!set) return FALSE;
  BOOL ok = FALSE;
  // An exception from Load is turned into FALSE here, so that the attribute set below is still
  // released and callers have one kind of failure to handle.
  try {
    ok = pModel->Load(set, bSystem);
  } catch (...) {
    ok = FALSE;
  }
  set->Release();
  return ok;
}

BOOL ReadLinkFileUrl(const MSXML2::IXMLDOMElement& root, CString& strUrl) {
  CXmlAttrSet* set = CXmlAttrSet::Create(root, false);
  if (!set) return FALSE;
  CUrlInfo url;
  const BOOL ok = url.Load(set);
  set->Release();
  if (!ok) return FALSE;
  // The output is assigned only after a complete load; on failure the caller keeps its previous
  // URL.
  strUrl = url.GetUrl();
  return TRUE;
}

BOOL LoadLayoutFile(const CString& strPath, CPageArea& area) {
  if (strPath.IsEmpty()) return FALSE;
  CFile file;
  CFileException fe;
  // The file is opened first only to get an exact cause, such as a missing file or a sharing
  // conflict, into the error state. It is closed again because the XML parser opens the path by
  // itself.
  if (!file.Open(strPath, CFile::modeRead | CFile::shareDenyWrite, &fe)) {
    goxSetErrException(&fe);
    return FALSE;
  }
  file.Abort();
  MSXML2::IXMLDOMDocument doc = NewDocument();
  if (!doc.load(strPath)) {
    goxSetErrCode(kErrBadXml);
    return FALSE;
  }
  return ReadLayoutRoot(doc.GetdocumentElement(), area);
}

BOOL LoadSystemLayout(const CString& strName, CPageArea& area) {
  if (strName.IsEmpty()) return FALSE;
  // Has to come before the resource file is asked for the layout; OpenPage keeps the same order
  // for system pages.
  EnsureSystemFilesFolder();
  CMemFile mem(1024);
  if (!goxRcLoadFile(strName, &mem)) return FALSE;
  const CString text = MemFileText(mem);
  MSXML2::IXMLDOMDocument doc = NewDocument();
  if (!doc.loadXML(text)) {
    goxSetErrCode(kErrBadXml);
    return FALSE;
  }
  return ReadLayoutRoot(doc.GetdocumentElement(), area);
}

BOOL DrawLayoutFile(LPCSTR szPath, HDC hDC, int left, int top, int right, int bottom) {
  CPageArea area;
  // A null path becomes an empty one, which LoadLayoutFile refuses, so nothing is drawn. The area
  // is read from disk on each call.
  if (!LoadLayoutFile(CString(szPath ? szPath : ""), area)) return FALSE;
  const RECT rc = {left, top, right, bottom};
  return area.DrawPreview(hDC, rc);
}

BOOL DrawSystemLayout(LPCSTR szName, HDC hDC, int left, int top, int right, int bottom) {
  CPageArea area;
  if (!LoadSystemLayout(CString(szName ? szName : ""), area)) return FALSE;
  const RECT rc = {left, top, right, bottom};
  return area.DrawPreview(hDC, rc);
}

void AssignAreaFromPage(CPageArea& area, const CPageData& page) {
  // The area is cleared and given its extent before any pane is set, so nothing of its former
  // content mixes with the page's panes.
  area.Clear();
  area.SetExtent(page.Size.cx, page.Size.cy);
  int count = 0;
  while (count < page.PaneNo && count < kMaxPageCells && page.GetActiveTabSet(count)) ++count;
  // Only the unbroken run of panes from 0 is taken: counting stops at PaneNo, at kMaxPageCells or
  // at the first pane without an active set. With sets at 0, 1 and 3 the count is 2, so the loop
  // below never meets a null set.
  area.SetPaneCount(count);
  for (int cell = 0; cell < count; ++cell) {
    RECT rect;
    page.GetActiveTabSet(cell)->GetRect(&rect);
    area.SetPaneRect(cell, rect);
  }
}

// ---- The document -----------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CgoxDoc, CCmdTarget)

BEGIN_MESSAGE_MAP(CgoxDoc, CCmdTarget)
  ON_COMMAND(6003, OnFileSave)
  ON_UPDATE_COMMAND_UI(6003, OnUpdateFileSave)
  ON_COMMAND(6004, OnFileSaveAs)
  ON_UPDATE_COMMAND_UI(6004, OnUpdateFileSave)
  ON_COMMAND(6005, OnSaveLayout)
  ON_UPDATE_COMMAND_UI(6005, OnUpdateSaveLayout)
  ON_COMMAND(6201, OnGoBack)
  ON_UPDATE_COMMAND_UI(6201, OnUpdateGoBack)
  ON_COMMAND(6202, OnGoForward)
  ON_UPDATE_COMMAND_UI(6202, OnUpdateGoForward)
  ON_COMMAND_RANGE(6301, 6350, OnGoBackTo)
  ON_COMMAND_RANGE(6351, 6399, OnGoForwardTo)
  ON_UPDATE_COMMAND_UI_RANGE(6301, 6399, OnUpdateAlways)
  ON_COMMAND(6480, OnGoHome)
  ON_NOTIFY_EX_RANGE(TTN_NEEDTEXTA, 0, 0xFFFF, OnToolTipText)
  ON_NOTIFY_EX_RANGE(TTN_NEEDTEXTW, 0, 0xFFFF, OnToolTipText)
END_MESSAGE_MAP()

CgoxDoc::CgoxDoc() { m_history.Init(this, 100, 10); }

// The document owns both the current model and the last retired one. Either may be null, which
// delete accepts.
CgoxDoc::~CgoxDoc() {
  m_history.Clear();
  delete m_pModel;
  delete m_pRetired;
}

CWnd* CgoxDoc::GetChildFrame() { return GetDocHost()->GetChildFrame(this); }
CWnd* CgoxDoc::GetMainFrame() { return GetDocHost()->GetMainFrame(this); }
CWnd* CgoxDoc::GetChildViewWnd() { return GetDocHost()->GetChildViewWnd(this); }

CPageData* CgoxDoc::GetActivePage() const { return m_pModel ? m_pModel->GetActivePage() : nullptr; }

// The model's System flag decides and not the address, so DoSave can turn a page into a system
// page or back by changing the flag.
BOOL CgoxDoc::IsSystemPage() const { return IsPageKind() && m_pModel && m_pModel->System; }

BOOL CgoxDoc::IsUntitledPage() const { return IsPageKind() && m_url.GetAddress().IsEmpty(); }

BOOL CgoxDoc::IsActivePageEditable() const {
  CPageData* page = GetActivePage();
  if (!page) return FALSE;
  // While system pages may be edited, the page's content no longer matters. Otherwise a page with
  // non-empty content counts as fixed, and CanSave then disables the save commands.
  if (GetDocHost()->IsEditSystemPage()) return TRUE;
  return page->GetContent().IsEmpty();
}

BOOL CgoxDoc::CanSave() const { return IsPageKind() && !IsSystemPage() && IsActivePageEditable(); }

BOOL CgoxDoc::IsActivePaneLinked() {
  if (!IsPageKind()) return FALSE;
  CPageData* page = GetActivePage();
  if (!page) return FALSE;
  CPaneModeSet* set = page->GetActiveTabSet(page->Active);
  // A sync id of 0 is a valid link; only negative ids mean that the pane is not linked.
  return set && set->GetSyncID() >= 0;
}

BOOL CgoxDoc::IsPaneMaximized() { return FALSE; }

BOOL CgoxDoc::IsPageLocked() const { return IsPageKind() && m_pModel && m_pModel->Lock; }

CString CgoxDoc::TakeUrlParameter(const CString& strKey, CString& strText) {
  int start = 0;
  // Walks the items between semicolons and stops at the first that contains the key. The key may
  // stand anywhere in the item, and the value is what follows it, so a caller passes the '=' with
  // the key to get a bare value.
  while (start <= strText.GetLength()) {
    int end = strText.Find(';', start);
    if (end < 0) end = strText.GetLength();
    const CString item = strText.Mid(start, end - start);
    const int at = strKey.IsEmpty() ? -1 : item.Find(strKey);
    if (at >= 0) {
      const CString value = item.Mid(at + strKey.GetLength());
      // The item leaves the text with the ';' before it.
      const int from = start > 0 ? start - 1 : start;
      // The first item has no semicolon before it and takes the one after it instead. Taking "b="
      // from "a=1;b=2;c=3" returns "2" and leaves "a=1;c=3"; taking "a=" from "a=1;b=2" leaves
      // "b=2".
      const int to = start > 0 ? end : (end < strText.GetLength() ? end + 1 : end);
      strText = strText.Left(from) + strText.Mid(to);
      return value;
    }
    if (end >= strText.GetLength()) break;
    start = end + 1;
  }
  return CString();
}

CString CgoxDoc::GetUrlParam(const CString& strKey, const CString& strQuery) {
  // TakeUrlParameter removes the item it finds, so it works on a copy and the caller's query stays
  // whole.
  CString copy = strQuery;
  return TakeUrlParameter(strKey, copy);
}

BOOL CgoxDoc::ApplyHelpTag(const CString& strSrc, BOOL bAdd, CString& strOut) {
  strOut = strSrc;
  if (strSrc.IsEmpty()) return FALSE;
  const int at = strSrc.Find(kHelpTag);
  const BOOL had = at >= 0;
  if (bAdd) {
    if (!had) strOut += kHelpTag;
  } else if (had) {
    strOut = strSrc.Left(at) + strSrc.Mid(at + (int)(sizeof(kHelpTag) - 1));
  }
  // Tells whether the tag was there before the call, not whether the text changed. OnOpenDocument
  // relies on this: it strips the tag and remembers from the result that the page was opened with
  // it.
  return had;
}

void CgoxDoc::RetirePageModel() {
  if (!m_pModel) return;
  // The last model outlives its replacement by one change: it is deleted only when the next one
  // retires or the document goes. A pointer to the current model thus stays valid through one
  // DeleteContents, but not through two.
  delete m_pRetired;
  m_pRetired = m_pModel;
  m_pModel = nullptr;
}

// Views are told while the model still exists, and only then is it retired. Since the URL is reset
// here, callers must copy what they need from it beforehand and set the new one afterwards. The
// modified level is not touched.
void CgoxDoc::DeleteContents() {
  m_url.Reset();
  GetDocHost()->NotifyViewsClosing(this);
  RetirePageModel();
  m_strWebUrl.Empty();
  m_nModuleId = 0;
}

void CgoxDoc::SetModifiedLevel(int nLevel, BOOL bUpdateTitles, BOOL bForce) {
  // Without an active page the level stays as it is, so a new model has to be in place before its
  // level is reset.
  if (!m_pModel || !GetActivePage()) return;
  // Level 0 is always taken. Other levels only rise unless forced: at level 2 a request for 1
  // changes nothing, while the same request with bForce gives 1. A system page stays at 0 unless
  // goxRcIsLoadFromRC says otherwise.
  if (nLevel == 0 || (IsSystemPage() && !goxRcIsLoadFromRC()))
    m_nModifiedLevel = 0;
  else if (bForce)
    m_nModifiedLevel = nLevel;
  else if (nLevel > m_nModifiedLevel)
    m_nModifiedLevel = nLevel;
  if (bUpdateTitles) GetDocHost()->UpdateFrameCounts(this);
}

CString CgoxDoc::ApplyFitMonitor(const CString& strQuery, const CString& strName) {
  if (strQuery.Find("FitMonitor") < 0) return strName;
  const int width = GetDocHost()->GetMainFrameMonitorWidth(this);
  if (width <= 0 || width > 1024) return strName;
  // Widths from 801 to 1024 take the "_1024" variant and widths up to 800 the "_800" one. Wider
  // monitors, and a width that is not positive, keep the plain name.
  return strName + (width > 800 ? "_1024" : "_800");
}

BOOL CgoxDoc::LoadPageText(const CString& strText, CPageDocData& model, BOOL bSystem) {
  MSXML2::IXMLDOMDocument doc = NewDocument();
  if (!doc.loadXML(strText)) return FALSE;
  if (!LoadPageModelFromXml(doc.GetdocumentElement(), &model, bSystem)) {
    goxSetErrCode(kErrModelRejected);
    return FALSE;
  }
  return TRUE;
}

BOOL CgoxDoc::OpenPage(const CString& strAddress, const CString& strQuery) {
  // The page is read into this local model, so the early returns below leave the document showing
  // what it showed before. With an empty address nothing is read and the default model is
  // installed.
  CPageDocData local;
  if (!strAddress.IsEmpty()) {
    const int macroLen = (int)(sizeof(kRcFileMacro) - 1);
    if (strAddress.GetLength() >= macroLen && strAddress.Left(macroLen).CompareNoCase(kRcFileMacro) == 0) {
      const CString name = ApplyFitMonitor(strQuery, StripRcFileMacro(strAddress));
      EnsureSystemFilesFolder();
      CMemFile mem(1024);
      if (!goxRcLoadFile(name, &mem)) {
        goxSetErrCode(kErrNoSystemPage);
        return FALSE;
      }
      const CString text = MemFileText(mem);
      MSXML2::IXMLDOMDocument doc = NewDocument();
      if (!doc.loadXML(text)) {
        // The name passed is the one that was loaded, including a monitor suffix from
        // ApplyFitMonitor, so the reset concerns the variant that failed to parse.
        goxRcDoResetSysFileByName(name);
        goxSetErrCode(kErrBadXml);
        return FALSE;
      }
      if (!LoadPageModelFromXml(doc.GetdocumentElement(), &local, TRUE)) {
        goxSetErrCode(kErrModelRejected);
        return FALSE;
      }
    } else {
      CMemFile mem(1024);
      CString err;
      CTempFileStore::Get().LoadFile(strAddress, &mem, err);
      // The temp file store has precedence over a page file with the same address. The amount of
      // data decides, not the result of LoadFile: an empty answer means that the address is looked
      // up as a file.
      if (mem.GetLength() > 0) {
        const CString text = MemFileText(mem);
        MSXML2::IXMLDOMDocument doc = NewDocument();
        if (!doc.loadXML(text)) {
          GoxMainLog()(8).Write("CgoxDoc::OnOpenDocument xmlDoc parser fail : %s", (LPCSTR)strAddress);
          goxSetErrCode(kErrBadXml);
          return FALSE;
        }
        if (!LoadPageModelFromXml(doc.GetdocumentElement(), &local, FALSE)) {
          goxSetErrCode(kErrModelRejected);
          return FALSE;
        }
      } else {
        // A page file: only inside the page folders of the data root.
        CString path;
        CFile file;
        CFileException fe;
        if (!ResolvePageFilePath(strAddress, path)) {
          // A refused address is sorted into missing or forbidden, so that the user reads "not
          // found" for a deleted page and "access denied" for a place outside the page folders.
          const BOOL missing = IsPageAddressMissing(strAddress);
          fe.m_cause = missing ? CFileException::fileNotFound : CFileException::accessDenied;
          fe.m_strFileName = strAddress;
          fe.m_lOsError = missing ? ERROR_FILE_NOT_FOUND : ERROR_ACCESS_DENIED;
        }
        // The test for an empty path comes first, so that Open does not run and overwrite the
        // exception filled in above.
        if (path.IsEmpty() || !file.Open(path, CFile::modeRead | CFile::shareDenyWrite, &fe)) {
          char msg[256] = "";
          fe.GetErrorMessage(msg, sizeof msg);
          GoxMainLog()(64).Write("file open error: %s errorcode:%s", (LPCSTR)strAddress, msg);
          goxSetErrException(&fe);
          GoxMainLog()(64).Write("LoadFile() fail");
          return FALSE;
        }
        file.Abort();
        MSXML2::IXMLDOMDocument doc = NewDocument();
        if (!doc.load(path)) {
          GoxMainLog()(64).Write("xmlDoc.LoadFile() fail");
          // A page file that does not parse is damaged: kept for the user (the next save of the
          // page must not replace it) and said in the log and the status bar.
          const std::string posix = PosixPathFromWin(path);
          if (!posix.empty()) SetFileAside(posix, "the page does not open");
          goxSetErrCode(kErrBadXml);
          return FALSE;
        }
        if (!LoadPageModelFromXml(doc.GetdocumentElement(), &local, FALSE)) {
          goxSetErrCode(kErrModelRejected);
          return FALSE;
        }
      }
    }
  }
  // The copy is made before the old contents go, so running out of memory still leaves the
  // document usable.
  CPageDocData* copy = new (std::nothrow) CPageDocData(local);
  if (!copy) {
    goxSetErrCode(kErrNoMemory);
    return FALSE;
  }
  // From here on the open cannot fail. The order matters: DeleteContents retires whatever m_pModel
  // holds, so the new model may only be stored after it.
  DeleteContents();
  m_pModel = copy;
  return TRUE;
}

// In each case the checks stand before DeleteContents, so a refused URL leaves the model and the
// current URL as they were. A new scheme or module check has to keep to that order.
BOOL CgoxDoc::OnOpenDocument(LPCSTR szUrl) {
  WaitCursor wait(this);
  CString copy;
  // The help tag is taken off before parsing, so it reaches neither the stored URL nor the
  // history; only m_byHelp remembers it.
  m_byHelp = ApplyHelpTag(CString(szUrl ? szUrl : ""), FALSE, copy) ? 1 : 0;
  CUrlInfo parsed;
  if (!parsed.Parse(copy)) {
    goxSetErrCode(kErrBadUrl);
    return FALSE;
  }
  const CString address = parsed.GetAddress();
  const CString query = parsed.GetQuery();
  switch (parsed.GetScheme()) {
    case kSchemePage:
      if (!OpenPage(address, query)) return FALSE;
      break;
    case kSchemeHttp:
    case kSchemeHttpF10:
    case kSchemeHttp2: {
      if (!IsWebAddressAllowed(address)) {
        goxSetErrCode(kErrBadWebAddress);
        return FALSE;
      }
      // The address is checked before the login, so a forbidden address is reported as such even
      // when nobody is logged in.
      if (!VornIsLogin()) {
        goxSetErrCode(kErrNotLoggedIn);
        return FALSE;
      }
      // Without a window that shows web pages the page would keep the old view under the web
      // page's name: the document stays as it was instead.
      if (GetSchemeViewClass(parsed.GetScheme()) == nullptr) {
        goxSetErrCode(kErrNoWebView);
        return FALSE;
      }
      DeleteContents();
      m_strWebUrl = GetUrlSchemeName(parsed.GetScheme()) + "://" + address;
      if (!query.IsEmpty()) m_strWebUrl += "?" + query;
      break;
    }
    case kSchemeModule: {
      int id = -1;
      // Both tests are needed: the first refuses text that is no number, the second a number that
      // names no module, such as 17.
      if (!ParseModuleId(address, id) || !IsValidModuleId(id)) {
        goxSetErrCode(kErrBadModule);
        return FALSE;
      }
      if (!CheckModuleAccess(id)) {
        goxSetErrCode(kErrModuleRefused);
        return FALSE;
      }
      // The map view shows the map its query numbers; anything else would show an empty map.
      if (id == kMapModule && !IsMapModuleQuery(query)) {
        goxSetErrCode(kErrBadMapNumber);
        return FALSE;
      }
      DeleteContents();
      m_nModuleId = id;
      break;
    }
    default:
      break;
  }
  // Set after the contents were replaced, because DeleteContents resets m_url. The page test, the
  // level and the history record below all depend on the new URL.
  m_url = parsed;
  if (IsPageKind()) SetModifiedLevel(0, FALSE, FALSE);
  // The empty module is only a placeholder view, so it gets no history record and going back does
  // not stop at it.
  if (!IsModuleZero()) m_history.RecordDocument(this);
  return TRUE;
}

BOOL CgoxDoc::OnNewDocument() {
  try {
    auto* page = new CPageData;
    CPageArea& layout = GetDefaultPageLayout();
    // Without a default layout the page is built from an empty area with an extent of 1000 by
    // 1000, so BuildFromLayout still has a size to work with.
    if (layout.IsEmpty()) {
      CPageArea blank;
      blank.SetExtent(1000, 1000);
      page->BuildFromLayout(blank);
    } else {
      page->BuildFromLayout(layout);
    }
    auto* model = new CPageDocData;
    model->pages.push_back(page);
    model->PageNo = 1;
    // The new model is complete before the old contents go; an exception while building the page
    // therefore leaves the current page in place. Title, model and URL follow, since
    // DeleteContents would retire or reset them.
    DeleteContents();
    SetUntitledTitle();
    m_pModel = model;
    m_pModel->ShowTab = GetSysParam().GetSingleBigTab() ? TRUE : FALSE;
    page->ResetInitFlags();
    m_url.SetFromScheme(kSchemePage, CString());
    m_byHelp = 0;
    m_history.RecordDocument(this);
    return TRUE;
  } catch (...) {
    return FALSE;
  }
}

BOOL CgoxDoc::OpenCopyOf(const CPageDocData* pSource) {
  if (!pSource) return FALSE;
  // Copied before DeleteContents, so pSource may also be this document's own model. The copy gets
  // an empty address, which makes it an untitled page.
  CPageDocData* copy = new (std::nothrow) CPageDocData(*pSource);
  if (!copy) return FALSE;
  DeleteContents();
  m_pModel = copy;
  m_url.SetFromScheme(kSchemePage, CString());
  m_history.RecordDocument(this);
  return TRUE;
}

CgoxDoc* CgoxDoc::CopyAsUserPage(CgoxDocTemplate* pTemplate) const {
  if (pTemplate == nullptr || m_pModel == nullptr) return nullptr;
  // The copy is taken first: the document that receives it may be this one.
  const CPageDocData model(*m_pModel);
  CgoxDoc* pDoc = pTemplate->OpenCopyInActiveDesktop(&model);
  // Level 0 applies with or without force; the call also has the frame titles updated for the new
  // page.
  if (pDoc != nullptr) pDoc->SetModifiedLevel(0, TRUE, TRUE);
  return pDoc;
}

// ---- Store, system pages, link and layout files ----------------------------------------------

BOOL CgoxDoc::SerializePage(CString& strContainer) {
  if (!m_pModel) return FALSE;
  CString xml;
  BOOL ok = FALSE;
  // An exception while saving becomes the same page-write error as a refusal, so callers need to
  // test only the result. strContainer is assigned on success alone.
  try {
    ok = WriteRoot("Page", [this](IAttrSet* set) { return m_pModel->Save(set); }, xml);
  } catch (...) {
    ok = FALSE;
  }
  if (!ok) {
    goxSetErrCode(kErrPageWrite);
    return FALSE;
  }
  strContainer = BuildContainerText(xml);
  return TRUE;
}

BOOL CgoxDoc::WritePageFile(CFile* pFile) {
  if (!pFile) return FALSE;
  CString bytes;
  if (!SerializePage(bytes)) return FALSE;
  try {
    pFile->Write((LPCSTR)bytes, (UINT)bytes.GetLength());
  } catch (CFileException* e) {
    goxSetErrException(e);
    e->Delete();
    return FALSE;
  } catch (CException* e) {
    goxSetErrCode(kErrPageWrite);
    e->Delete();
    return FALSE;
  }
  return TRUE;
}

BOOL CgoxDoc::SavePageDocumentToSQLite(const CString& strKey) {
  if (!IsPageKind()) return FALSE;
  CString bytes;
  if (!SerializePage(bytes)) return FALSE;
  CMemFile mem(1024);
  mem.Write((LPCSTR)bytes, (UINT)bytes.GetLength());
  CTempFileStore& store = CTempFileStore::Get();
  CString err;
  // The store separates changing an entry from adding one, so the key is counted first to choose
  // between them.
  if (store.CountKey(strKey) > 0) {
    if (!store.UpdateFile(strKey, &mem, err))
      GoxMainLog()(64).Write("CgoxDoc::SavePageDocumentToSQLite() --> UpdateFile Fail!!, ErrMsg = %s", (LPCSTR)err);
  } else if (!store.InsertFile(strKey, &mem, err)) {
    GoxMainLog()(64).Write("CgoxDoc::SavePageDocumentToSQLite() --> InsertFile Fail!!, ErrMsg = %s", (LPCSTR)err);
  }
  return TRUE;
}

BOOL CgoxDoc::SaveToStore(LPCSTR szKey) {
  if (!IsPageKind()) return FALSE;
  WaitCursor wait(this);
  const CString key(szKey ? szKey : "");
  const BOOL ok = SavePageDocumentToSQLite(key);
  SetModifiedLevel(0, FALSE, FALSE);
  // The key becomes the page's address. A later open of that address finds the page again, because
  // OpenPage asks the store before it looks for a file.
  m_url.SetFromScheme(kSchemePage, key);
  return ok;
}

BOOL CgoxDoc::SaveSnapshot(LPCSTR szKey, BOOL /*bFlag*/) {
  if (!IsPageKind() || !m_pModel) return FALSE;
  WaitCursor wait(this);
  return SaveToStore(szKey);
}

BOOL CgoxDoc::LeaveCurrentRecord() {
  if (!m_history.IsCurrent(this)) return FALSE;
  // Saving comes before the state is recorded, so the history record takes the document as it
  // stands after the save, with the modified level that the save left.
  AutoSave();
  return m_history.SaveCurrentState(this);
}

BOOL CgoxDoc::SaveSystemPage() {
  // A page without changes returns FALSE as well. SaveModified and ConfirmLeave call this only at
  // a level above 0, so for them FALSE means that the page could not be kept.
  if (m_nModifiedLevel == 0) return FALSE;
  const CString name = GetSystemPageName();
  const CString key = MakeSystemPageKey(name);
  WaitCursor wait(this);
  // The page goes into the temp file store under its system key and is read back from there; the
  // text read back is what reaches the user's system file.
  SavePageDocumentToSQLite(key);
  CMemFile mem(1024);
  CString err;
  const BOOL read = CTempFileStore::Get().LoadFile(key, &mem, err);
  if (!read && mem.GetLength() > 0)
    GoxMainLog()(64).Write("CgoxDoc::SaveSystemPage() --> LoadFile File!!, ErrMsg = %s", (LPCSTR)err);
  CString content = MemFileText(mem);
  // Nothing came back: the system file keeps what it holds rather than being emptied.
  if (content.IsEmpty()) return FALSE;
  // The attribute is dropped from the text for the system file only; the entry in the store keeps
  // it.
  content.Replace(" Zoom=\"1\"", "");
  SetModifiedLevel(0, FALSE, FALSE);
  goxRCSetPath(GetUserDataFolderPath());
  // The resource file replaces the user's copy in one transaction: old or new, never half.
  if (!goxRcSaveSysFile(name, (LPCSTR)content, (UINT)content.GetLength())) {
    GoxMainLog()(64).Write("%s", (LPCSTR)goxRcGetLastError());
    return FALSE;
  }
  return TRUE;
}

BOOL CgoxDoc::SaveLinkFile(const CString& strPath) {
  if (m_url.GetScheme() == kSchemeNone || IsUntitledPage() || strPath.IsEmpty()) return FALSE;
  WaitCursor wait(this);
  // Works on a copy, so that the query and tag taken from the child view go into the link file
  // without changing the document's own URL.
  CUrlInfo url = m_url;
  CString query;
  CString param;
  if (auto* child = dynamic_cast<CChildViewWnd*>(GetChildViewWnd())) {
    if (child->GetLinkQuery(query)) url.SetFromScheme(m_url.GetScheme(), m_url.GetAddress(), query);
    if (child->GetLinkParam(param)) url.SetTag(param);
  }
  CString xml;
  if (!WriteRoot("Link", [&url](IAttrSet* set) { return url.Save(set); }, xml)) {
    goxSetErrCode(kErrLinkWrite);
    return FALSE;
  }
  return WriteContainerFile(strPath, xml, kErrLinkWrite, "CgoxDoc::SaveLinkFile");
}

BOOL CgoxDoc::SaveLayoutFile(const CString& strPath) {
  CPageData* page = GetActivePage();
  if (!IsPageKind() || strPath.IsEmpty() || !page) return FALSE;
  CPageArea area;
  // The layout file holds only the extent and the pane rectangles, not what the panes show, so it
  // can be applied to other pages.
  AssignAreaFromPage(area, *page);
  WaitCursor wait(this);
  CString xml;
  if (!WriteRoot("Layout", [&area](IAttrSet* set) { return area.Save(set); }, xml)) {
    goxSetErrCode(kErrLayoutWrite);
    return FALSE;
  }
  return WriteContainerFile(strPath, xml, kErrLayoutWrite, "CgoxDoc::SaveLayoutFile");
}

// ---- Saving -----------------------------------------------------------------------------------

BOOL CgoxDoc::OnSaveDocument(LPCSTR szPath) {
  if (!IsPageKind()) return FALSE;
  const CString address(szPath ? szPath : "");
  CString path;
  // The address has to resolve to a place inside the page folders; otherwise the save ends as
  // access denied before anything is written.
  if (!ResolvePageFilePath(address, path)) {
    CFileException fe(CFileException::accessDenied, ERROR_ACCESS_DENIED, address);
    goxSetErrException(&fe);
    return FALSE;
  }
  // The page is written whole in memory, then replaces the file at once.
  CMemFile file(4096);
  BOOL ok;
  {
    WaitCursor wait(this);
    ok = WritePageFile(&file);
  }
  if (!ok) return FALSE;
  std::string bytes((size_t)file.GetLength(), '\0');
  file.SeekToBegin();
  if (!bytes.empty()) file.Read(bytes.data(), (UINT)bytes.size());
  if (!ReplaceFileWhole(path, bytes, "CgoxDoc::OnSaveDocument")) return FALSE;
  SetModifiedLevel(0, FALSE, FALSE);
  // The address is stored as it was given and not as the resolved path, because OpenPage resolves
  // it again when the page is next opened.
  m_url.SetFromScheme(kSchemePage, address);
  return TRUE;
}

// A path saves there at once; a null or empty one runs the save dialog first. Cancelling the
// dialog returns FALSE without a message and leaves the model's flags alone.
BOOL CgoxDoc::DoSave(LPCSTR szPath, BOOL bReplace) {
  if (!IsPageKind() || !m_pModel) return FALSE;
  CString path(szPath ? szPath : "");
  const BOOL asked = path.IsEmpty();
  // The dialog's answer may change System before the save, because OnSaveDocument writes the model
  // as it then stands. The old value is kept for a failed save, as IsSystemPage and CanSave depend
  // on it.
  const BOOL oldSystem = m_pModel->System;
  if (asked) {
    path = m_url.GetAddress();
    BOOL asSystem = FALSE;
    if (!GetDocHost()->RunPageSaveDialog(this, path, asSystem)) return FALSE;
    m_pModel->SaveAsSystem = asSystem;
    if (asSystem) {
      m_pModel->System = TRUE;
    } else {
      m_pModel->Lock = FALSE;
      m_pModel->System = FALSE;
    }
  }
  BOOL ok;
  {
    WaitCursor wait(this);
    // Old errors are cleared, so the message below shows the cause of this save and not of an
    // earlier call.
    goxResetErrCode();
    ok = OnSaveDocument(path);
  }
  if (ok) {
    if (bReplace) SetPathName(path, TRUE);
    // The frame and its desktop tab drop the modified mark and, after a save under a new
    // name, show that name.
    GetDocHost()->UpdateFrameCounts(this);
    return TRUE;
  }
  char err[512] = "";
  goxGetErrString(err, sizeof err);
  GetDocHost()->ShowMessage(this, 35043, 0, path, err);
  if (asked) m_pModel->System = oldSystem;
  return FALSE;
}

BOOL CgoxDoc::DoFileSave() {
  if (!IsPageKind()) return FALSE;
  // An untitled page has an empty address, so this same call leads to the save dialog for it.
  return DoSave(m_url.GetAddress(), TRUE);
}

// Has no effect unless automatic saving is on, and skips untitled pages because they would open
// the save dialog. A titled page is written even at level 0. For a system page the result is FALSE
// even after a good save; who needs that result calls SaveSystemPage directly.
BOOL CgoxDoc::AutoSave() {
  if (!GetSysParam().m_nAutoSavePage || IsUntitledPage()) return FALSE;
  if (IsSystemPage()) {
    SaveSystemPage();
    return FALSE;
  }
  if (!IsPageKind()) return FALSE;
  return DoFileSave();
}

// TRUE lets the window go on closing, FALSE keeps it open. With automatic saving off, a titled
// page at level 0 passes, at level 1 is saved without a question and at level 2 is asked about. An
// untitled page is asked about unless it is blank or marked System.
BOOL CgoxDoc::SaveModified() {
  if (!IsPageKind()) return TRUE;
  if (!m_pModel || !GetActivePage()) return FALSE;
  BOOL ask = FALSE, system = FALSE;
  if (!m_url.GetAddress().IsEmpty()) {
    if (IsSystemPage()) {
      // A system page keeps its changes in the user's copy of it: at once when pages save
      // themselves, otherwise as a titled page keeps its own, so that no change goes unasked.
      if (m_nModifiedLevel == 0 || GetSysParam().m_nAutoSavePage) {
        AutoSave();
        return TRUE;
      }
      system = TRUE;
      // Only level 2, changed settings, is worth a question; a change of the view alone is saved
      // silently further down.
      ask = m_nModifiedLevel == 2;
    } else if (m_nModifiedLevel == 0) {
      return TRUE;
    }
    if (!system && m_nModifiedLevel == 2) {
      if (GetSysParam().m_nAutoSavePage) {
        AutoSave();
        return TRUE;
      }
      ask = TRUE;
    }
  } else {
    if (m_pModel->IsBlank() || m_pModel->System) return TRUE;
    ask = TRUE;
  }
  IDocHost* host = GetDocHost();
  // The document's desktop is shown before the question, so the user can see which page it is
  // about.
  host->ShowDocumentDesktop(this, !host->IsMiniModeActive());
  // A system page that cannot be kept says so, as a page file does, and the frame stays.
  auto save = [&]() -> BOOL {
    if (!system) return DoFileSave();
    if (SaveSystemPage()) return TRUE;
    host->ShowMessage(this, 35043, 0, GetSystemPageName(), (LPCSTR)goxRcGetLastError());
    return FALSE;
  };
  if (!ask) return save();
  CString name = m_url.GetAddress();
  if (name.IsEmpty()) name = m_strTitle;
  if (name.IsEmpty()) name = MakeUntitledName();
  CString text;
  text.LoadString(61699);
  // Without the resource string the question is at least the page's name, since "%1" is replaced
  // below.
  if (text.IsEmpty()) text = "%1";
  text.Replace("%1", name);
  switch (host->AskSave(this, text)) {
    case IDCANCEL:
      return FALSE;
    case IDYES:
      return save();
    // An answer other than cancel or yes lets the page go without saving.
    default:
      return TRUE;
  }
}

void CgoxDoc::SetPathName(LPCSTR /*szPath*/, BOOL bAddToMRU) {
  // The title is the new location's whether or not the recent list hears of it.
  UpdateTitle();
  if (bAddToMRU) GetDocHost()->AddToRecentList(this);
}

// ---- Titles and hand-offs ---------------------------------------------------------------------

namespace {
// Brings paths to one form for comparison: backslashes and lower case, so "D:/Old/A" and
// "d:\\old\\a" are equal. Use it for comparing only, since it loses the spelling that the address
// should keep.
CString FileKey(CString path) {
  path.Replace('/', '\\');
  path.MakeLower();
  return path;
}
}  // namespace

void CgoxDoc::OnPageFileMoved(const CString& from, const CString& to, BOOL folder) {
  if (!IsPageKind() || IsUntitledPage() || from.IsEmpty()) return;
  CString path;
  if (!ResolvePageFilePath(m_url.GetAddress(), path)) return;
  // Both sides go through the same key; the page's address is first resolved to a full path, so
  // from has to be a full path as well.
  const CString key = FileKey(path), gone = FileKey(from);
  CString rest;
  if (key == gone) {
    if (folder) return;
  } else if (folder && key.GetLength() > gone.GetLength() && key.Left(gone.GetLength() + 1) == gone + "\\") {
    // The rest is cut from the path and not from the key, so it keeps its case. If D:\Old becomes
    // D:\New, the page D:\Old\Sub\A.x has the rest "\Sub\A.x" and moves to D:\New\Sub\A.x. The
    // backslash in the test above keeps D:\Older from matching.
    rest = path.Mid(gone.GetLength());
  } else {
    return;
  }
  // An empty target means the file is gone: the page then loses its address, becomes untitled and
  // is marked as changed, because it now exists only in memory.
  m_url.SetFromScheme(kSchemePage, to.IsEmpty() ? CString() : to + rest);
  if (to.IsEmpty()) {
    m_strTitle = MakeUntitledName();
    SetModifiedLevel(1, FALSE, TRUE);
  } else {
    UpdateTitle();
  }
  GetDocHost()->UpdateFrameCounts(this);
}

void CgoxDoc::SetUntitledTitle() { m_strTitle = MakeUntitledName(); }

void CgoxDoc::SetTitleAndRecord(const CString& strTitle) {
  SetTitle(strTitle);
  if (!IsModuleZero()) m_history.UpdateCurrent(this);
}

namespace {
// The file title of a page address: its last part without what follows its last '.'.
CString PageFileTitle(const CString& address) {
  // Both kinds of slash end a folder name. Without one, cut stops at -1 and the whole address is
  // used; "Sub\Day.one.x" gives "Day.one", since only the last dot counts.
  int cut = address.GetLength() - 1;
  while (cut >= 0 && address[cut] != '\\' && address[cut] != '/') --cut;
  CString title = address.Mid(cut + 1);
  const int dot = title.ReverseFind('.');
  if (dot >= 0) title = title.Left(dot);
  return title;
}
}  // namespace

BOOL CgoxDoc::TakeConfiguredTitle() {
  if (!IsPageKind() || m_url.GetAddress().IsEmpty()) return FALSE;
  // A title equal to the file title is taken as the fallback that UpdateTitle uses when nothing is
  // configured. A different title, such as one set through SetTitleAndRecord, is left alone.
  if (m_strTitle.IsEmpty() || m_strTitle != PageFileTitle(m_url.GetAddress())) return FALSE;
  const CString before = m_strTitle;
  UpdateTitle();
  // TRUE only when the configuration really gave another title, so the caller can tell whether
  // anything needs redrawing.
  return m_strTitle != before;
}

void CgoxDoc::UpdateTitle() {
  const CUserMenuConfig& config = GetUserMenuConfig();
  CString title;
  switch (m_url.GetScheme()) {
    case kSchemePage: {
      // The configuration is asked for the full URL first, then for the bare address; after that
      // the file title serves, and a numbered name if even that is empty.
      if (config.GetUrlTitle(m_url.GetUrl(), title)) break;
      const CString address = m_url.GetAddress();
      if (address.IsEmpty()) {
        // Returns without updating the history record. Each pass through here draws a new number,
        // so an untitled page changes its name whenever its title is updated.
        SetUntitledTitle();
        return;
      }
      if (config.GetUrlTitle(address, title)) break;
      title = PageFileTitle(address);
      if (title.IsEmpty()) title = MakeUntitledName();
      break;
    }
    case kSchemeModule:
      if (!config.GetUrlTitle(m_url.GetUrl(), title) && GetModuleTitleId(m_nModuleId) != 0)
        title.LoadString(GetModuleTitleId(m_nModuleId));
      break;
    case kSchemeHttp:
    case kSchemeHttpF10:
    case kSchemeHttp2:
      title.LoadString(40000);
      break;
    default:
      break;
  }
  SetTitle(title);
  if (!IsModuleZero()) m_history.UpdateCurrent(this);
}

BOOL CgoxDoc::AddToRecentList() {
  // The URL test comes first, so an excluded page leaves the history untouched as well. This one
  // updates the current record, while PushAndAddToRecentList adds a new one.
  if (m_url.GetUrl().Find("TarqWeb") >= 0 || !m_history.UpdateCurrent(this)) return FALSE;
  GetDocHost()->AddToRecentList(this);
  return TRUE;
}

BOOL CgoxDoc::PushAndAddToRecentList() {
  if (m_url.GetUrl().Find("TarqWeb") >= 0 || !m_history.RecordDocument(this)) return FALSE;
  GetDocHost()->AddToRecentList(this);
  return TRUE;
}

void CgoxDoc::PushUntitledRecord() {
  // The check for the current record keeps a second call from recording the same page twice.
  if (IsUntitledPage() && !m_history.IsCurrent(this)) m_history.RecordDocument(this);
}

void CgoxDoc::GoHome(BOOL bClearHistory) {
  // Saved first, because the history may be cleared and the page replaced below.
  AutoSave();
  if (bClearHistory) m_history.Clear();
  IDocHost* host = GetDocHost();
  const int desktop = host->GetActiveDesktopID(this);
  CString url;
  // Desktop 2 goes home through its own reset and desktop 3 stays where it is, apart from the save
  // and the clearing above. Others open their home URL, or a blank page if they have none.
  if (desktop == 2) {
    if (host->ResetOptionalDesktop(this, url)) host->OpenUrl(this, url, 0);
    return;
  }
  if (desktop == 3) return;
  if (!host->GetDesktopHomeUrl(this, url)) url = BuildBlankPageUrl();
  host->OpenUrl(this, url, 0);
}

CString CgoxDoc::GetToolTipText(UINT nId) {
  // The first three buttons are toggles, so the text is chosen from the state at the moment the
  // tip is shown. A new button also has to be added to the id test in OnToolTipText.
  UINT text = 0;
  switch (nId) {
    case 5062:
      text = IsActivePaneLinked() ? 43771 : 43772;
      break;
    case 5063:
      text = IsPaneMaximized() ? 43773 : 43774;
      break;
    case 5064:
      text = IsPageLocked() ? 43775 : 43776;
      break;
    case 5073:
      text = 5073;
      break;
    default:
      return CString();
  }
  CString out;
  out.LoadString(text);
  return out;
}

// ---- Commands ---------------------------------------------------------------------------------

void CgoxDoc::OnFileSave() {
  if (!IsPageKind()) return;
  if (IsSystemPage()) {
    // With automatic saving a system page goes to the user's copy without a question. Otherwise
    // the null path brings up the dialog, where the user chooses whether it stays a system page.
    if (GetSysParam().m_nAutoSavePage)
      AutoSave();
    else
      DoSave(nullptr, TRUE);
    return;
  }
  DoFileSave();
}

void CgoxDoc::OnFileSaveAs() {
  if (IsPageKind()) DoSave(nullptr, TRUE);
}

void CgoxDoc::OnSaveLayout() {
  if (!IsPageKind()) return;
  CString path;
  IDocHost* host = GetDocHost();
  if (!host->RunLayoutNameDialog(this, path)) return;
  // Cleared just before the save, so that the message reports this save's error. A cancelled
  // dialog returns earlier and leaves the error state alone.
  goxResetErrCode();
  if (!SaveLayoutFile(path)) {
    char err[512] = "";
    goxGetErrString(err, sizeof err);
    host->ShowMessage(this, 35045, 0, path, err);
  }
}

void CgoxDoc::OnUpdateFileSave(CCmdUI* pCmdUI) { pCmdUI->Enable(CanSave()); }
void CgoxDoc::OnUpdateSaveLayout(CCmdUI* pCmdUI) { pCmdUI->Enable(IsPageKind()); }

BOOL CgoxDoc::CanNavigate() {
  IDocHost* host = GetDocHost();
  return !host->IsCurrentViewInPrintPreview(this) && host->GetActiveDesktopID(this) != 2;
}

// TRUE means the move through the history may go on. It is called last in the conditions of the
// commands, so that the user is not asked about a move that is then refused.
BOOL CgoxDoc::ConfirmLeave() {
  // A change of the view only (level 1) is kept with the history record; settings changed and
  // not saved are the user's to keep or drop.
  if (!IsPageKind() || !m_pModel || m_nModifiedLevel < 2) return TRUE;
  if (GetSysParam().m_nAutoSavePage) return TRUE;  // leaving the record saves the page
  CString name = m_url.GetAddress();
  if (name.IsEmpty()) name = m_strTitle;
  if (name.IsEmpty()) name = MakeUntitledName();
  CString text;
  text.LoadString(61699);
  if (text.IsEmpty()) text = "%1";
  text.Replace("%1", name);
  switch (GetDocHost()->AskSave(this, text)) {
    case IDCANCEL:
      return FALSE;
    // A failed or cancelled save returns FALSE and so stops the move, which keeps the unsaved page
    // on screen.
    case IDYES:
      if (IsSystemPage()) return SaveSystemPage();
      return IsUntitledPage() ? DoSave(nullptr, TRUE) : DoFileSave();
    default:
      return TRUE;
  }
}

void CgoxDoc::OnGoBack() {
  if (CanNavigate() && ConfirmLeave()) m_history.GoBack();
}
void CgoxDoc::OnGoForward() {
  if (CanNavigate() && ConfirmLeave()) m_history.GoForward();
}
void CgoxDoc::OnUpdateGoBack(CCmdUI* pCmdUI) { pCmdUI->Enable(m_history.CanGoBack()); }
void CgoxDoc::OnUpdateGoForward(CCmdUI* pCmdUI) { pCmdUI->Enable(m_history.CanGoForward()); }
void CgoxDoc::OnGoBackTo(UINT nId) {
  // The command ids encode the distance: 6301 gives -1, one step back, and 6350 gives -50. They
  // have to match the range in the message map.
  const int offset = -(int)(nId - 6300);
  if (m_history.CanGo(offset) && ConfirmLeave()) m_history.Go(offset);
}
void CgoxDoc::OnGoForwardTo(UINT nId) {
  // Counted from 6350, so 6351 is one step forward and 6399 is 49 steps.
  const int offset = (int)(nId - 6350);
  if (m_history.CanGo(offset) && ConfirmLeave()) m_history.Go(offset);
}
void CgoxDoc::OnUpdateAlways(CCmdUI* pCmdUI) { pCmdUI->Enable(TRUE); }
void CgoxDoc::OnGoHome() { GoHome(FALSE); }

BOOL CgoxDoc::OnToolTipText(UINT /*nId*/, NMHDR* pNMHDR, LRESULT* pResult) {
  if (!pNMHDR) return FALSE;
  const bool wide = pNMHDR->code == TTN_NEEDTEXTW;
  UINT_PTR id = pNMHDR->idFrom;
  const UINT flags = wide ? reinterpret_cast<NMTTDISPINFOW*>(pNMHDR)->uFlags : reinterpret_cast<NMTTDISPINFOA*>(pNMHDR)->uFlags;
  // With this flag idFrom holds a window handle in place of a command id, so the id has to be
  // fetched from that window.
  if (flags & TTF_IDISHWND) id = (UINT_PTR)::GetDlgCtrlID(reinterpret_cast<HWND>(id));
  const CString text = GetToolTipText((UINT)id);
  // FALSE lets the framework go on looking for a handler, so tips for other controls are not
  // swallowed here.
  if (id != 5062 && id != 5063 && id != 5064 && id != 5073) return FALSE;
  if (wide) {
    auto* info = reinterpret_cast<NMTTDISPINFOW*>(pNMHDR);
    WCHAR units[80] = {};
    // The tip buffer holds 80 units; converting at most 79 leaves room for the terminating zero.
    // The loop then also zeroes the unused rest, so no old text remains in it.
    const int n = ::MultiByteToWideChar(CP_ACP, 0, text, text.GetLength(), units, 79);
    for (int i = 0; i < 80; ++i) info->szText[i] = i < n ? (wchar_t)units[i] : 0;
  } else {
    auto* info = reinterpret_cast<NMTTDISPINFOA*>(pNMHDR);
    // The count is the size of the buffer: a longer text is cut and still ends with a zero.
    lstrcpynA(info->szText, text, (int)sizeof info->szText);
  }
  if (pResult) *pResult = 0;
  ::SetWindowPos(pNMHDR->hwndFrom, HWND_TOP, 0, 0, 0, 0, SWP_NOACTIVATE | SWP_NOSIZE | SWP_NOMOVE);
  return TRUE;
}
