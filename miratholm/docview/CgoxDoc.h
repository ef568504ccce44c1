// The page document: the document behind every child frame that shows a URL. One class serves
// three kinds of content, chosen by the URL's scheme: a page (a page model loaded from the
// resource file's system pages, the page-file store or a file, or made empty), a web page (the
// URL is only checked and kept; the HTML view navigates to it) and a module view ("module://"
// and a module id). The document owns its navigation history and the page's modified level
// (0 unchanged, 1 symbols changed, 2 settings or layout changed).
//
// Pages are kept in four places: page files, the page-file store (by key), the resource file
// (system pages, read from the shipped copies and saved as the user's copies), and the store's
// staging copy of a system page. Every container written (page, link and layout files, store
// blobs) is the region's XML declaration line, the XML text of one root element and one line
// feed. Failures go to the common error state (goxSetErrCode) for the caller to show.
//
// UI thread only.
#pragma once
#include "miratholm/docview/CNavHistory.h"
#include "miratholm/docview/CUrlInfo.h"
#include "platform/mfc/CCmdTarget.h"
#include "platform/mfc/CFile.h"
#include "platform/mfc/CString.h"
#include "platform/mfc/CWnd.h"

class CPageDocData;
class CPageData;
class CPageArea;
class CCmdUI;
class CWnd;
struct CRuntimeClass;
class IAttrSet;
namespace MSXML2 {
class IXMLDOMElement;
}

// Module ids of the module table; 1, 17 and those above 22 are invalid.
BOOL IsValidModuleId(int nId);
// The title string of a module (0 for none).
UINT GetModuleTitleId(int nId);
// Digits only, at least one; FALSE otherwise.
BOOL ParseModuleId(const CString& strAddress, int& nId);
// A query of the map view (module 5): a map number, optionally ",columns" (digits) and
// ";suffix" after it.
BOOL IsMapModuleQuery(const CString& strQuery);
// Ids 8 to 14 need a logged-in session and a user type of 1, 2 or 4.
BOOL CheckModuleAccess(int nId);
// The window class for a module id; NULL where the class is absent from the program.
CRuntimeClass* GetModuleViewClass(int nId);
// Registers the window class of a module id (the module's folder does it at start-up).
void SetModuleViewClass(int nId, CRuntimeClass* pClass);

CString BuildBlankPageUrl();
CString BuildNullModuleUrl();
// "[Mirat.RCFILE]\" and what follows: the system page's name; the text unchanged otherwise.
CString StripRcFileMacro(const CString& strAddress);
inline constexpr char kRcFileMacro[] = "[Mirat.RCFILE]\\";

// Reads a page model from an XML root element; FALSE when the model refuses it.
BOOL LoadPageModelFromXml(const MSXML2::IXMLDOMElement& root, CPageDocData* pModel, BOOL bSystem);
// Reads the URL of a Link container; url is unchanged on failure.
BOOL ReadLinkFileUrl(const MSXML2::IXMLDOMElement& root, CString& strUrl);
// Layout containers from a file or from the resource file.
BOOL LoadLayoutFile(const CString& strPath, CPageArea& area);
BOOL LoadSystemLayout(const CString& strName, CPageArea& area);
BOOL DrawLayoutFile(LPCSTR szPath, HDC hDC, int left, int top, int right, int bottom);
BOOL DrawSystemLayout(LPCSTR szName, HDC hDC, int left, int top, int right, int bottom);
// The page area of a page: its extent, cell count and each cell's rectangle.
void AssignAreaFromPage(CPageArea& area, const CPageData& page);
// The container bytes: the region's declaration line, the XML text, one line feed.
CString BuildContainerText(const CString& strXml);
// A new untitled name (string 61443 with a running number 1..9999, then 1 again).
CString MakeUntitledName();

class CgoxDoc : public CCmdTarget {
  DECLARE_DYNCREATE(CgoxDoc)
 public:
  CgoxDoc();
  ~CgoxDoc() override;

  // ---- The document operations ----
  virtual BOOL OnNewDocument();
  virtual BOOL OnOpenDocument(LPCSTR szUrl);
  virtual BOOL OnSaveDocument(LPCSTR szPath);
  virtual void OnCloseDocument() {}
  virtual void DeleteContents();
  virtual BOOL SaveModified();
  virtual BOOL DoSave(LPCSTR szPath, BOOL bReplace);
  virtual BOOL DoFileSave();
  virtual void SetPathName(LPCSTR szPath, BOOL bAddToMRU);
  // The framework's modified flag is not used: the modified level decides.
  virtual BOOL IsModified() { return FALSE; }
  virtual void SetModifiedFlag(BOOL bModified = TRUE) {}
  virtual void SetTitle(LPCSTR szTitle) { m_strTitle = szTitle ? szTitle : ""; }
  const CString& GetTitle() const { return m_strTitle; }

  virtual BOOL SaveToStore(LPCSTR szKey);
  virtual BOOL LeaveCurrentRecord();
  virtual BOOL SaveSnapshot(LPCSTR szKey, BOOL bFlag);

  // ---- Queries ----
  CUrlInfo GetUrlInfo() const { return m_url; }
  void GetUrlInfo(CUrlInfo* pOut) const {
    if (pOut) *pOut = m_url;
  }
  void SetUrlInfo(const CUrlInfo& url) { m_url = url; }
  // A page-file list renamed (to: the new path) or deleted (to: empty) the file or folder at
  // from: a page there follows it to its new name, or becomes a page without a file, which the
  // next save asks a name for instead of bringing the deleted file back.
  void OnPageFileMoved(const CString& from, const CString& to, BOOL folder);
  CString GetUrlQuery() const { return m_url.GetQuery(); }
  CString GetAddress() const { return m_url.GetAddress(); }
  int GetKind() const { return m_url.GetScheme(); }
  BOOL IsPageKind() const { return m_url.GetScheme() == kSchemePage; }
  CPageDocData* GetPageDocData() const { return m_pModel; }
  CPageData* GetActivePage() const;
  BOOL IsSystemPage() const;
  BOOL IsUntitledPage() const;
  BOOL IsActivePageEditable() const;
  BOOL CanSave() const;
  BOOL IsHelpMode() const { return m_byHelp != 0; }
  void SetHelpMode(BOOL bHelp) { m_byHelp = bHelp ? 1 : 0; }
  CString GetWebUrl() const { return m_strWebUrl; }
  int GetModuleId() const { return m_nModuleId; }
  BOOL IsModuleZero() const { return m_url.GetScheme() == kSchemeModule && m_nModuleId == 0; }
  CNavHistory& GetNavHistory() { return m_history; }

  CWnd* GetChildFrame();
  CWnd* GetMainFrame();
  CWnd* GetChildViewWnd();

  // The first ';' item holding the key: what follows the key; the item is taken out of text.
  static CString TakeUrlParameter(const CString& strKey, CString& strText);
  // The value after key in a ';'-separated query; empty when absent (the query is unchanged).
  static CString GetUrlParam(const CString& strKey, const CString& strQuery);
  // out = src without (or, with bAdd, with) the help tag; whether src held it.
  static BOOL ApplyHelpTag(const CString& strSrc, BOOL bAdd, CString& strOut);

  // ---- Modified level ----
  int GetModifiedLevel() const { return m_nModifiedLevel; }
  void SetModifiedLevel(int nLevel, BOOL bUpdateTitles, BOOL bForce);

  // ---- New and copied pages ----
  BOOL OpenCopyOf(const CPageDocData* pSource);
  // The page in the active desktop as a new unnamed user page ("page://", unchanged, in the
  // history) through the page template; the document that shows the copy, NULL on failure.
  CgoxDoc* CopyAsUserPage(class CgoxDocTemplate* pTemplate) const;
  // A page model is held, and its active page may be edited.
  BOOL CanCopyAsUserPage() const { return m_pModel != nullptr && IsActivePageEditable(); }

  // ---- Saving ----
  BOOL SavePageDocumentToSQLite(const CString& strKey);
  BOOL SaveSystemPage();
  BOOL SaveLinkFile(const CString& strPath);
  BOOL SaveLayoutFile(const CString& strPath);
  BOOL WritePageFile(CFile* pFile);
  BOOL AutoSave();
  // The system page's name of the address.
  CString GetSystemPageName() const { return StripRcFileMacro(m_url.GetAddress()); }

  // ---- Titles, recent list, history ----
  void UpdateTitle();
  // A page still titled by its file's name takes the title the menu configuration gives its
  // address, once that is known (the start page opens before the login brings it); TRUE when the
  // title changed.
  BOOL TakeConfiguredTitle();
  void SetUntitledTitle();
  void SetTitleAndRecord(const CString& strTitle);
  BOOL AddToRecentList();
  BOOL PushAndAddToRecentList();
  void PushUntitledRecord();
  void GoHome(BOOL bClearHistory);
  // The text of a tool tip of the document's controls; empty for ids it does not know.
  CString GetToolTipText(UINT nId);

  BOOL IsActivePaneLinked();
  BOOL IsPaneMaximized();
  BOOL IsPageLocked() const;

 protected:
  afx_msg void OnFileSave();
  afx_msg void OnFileSaveAs();
  afx_msg void OnSaveLayout();
  afx_msg void OnUpdateFileSave(CCmdUI* pCmdUI);
  afx_msg void OnUpdateSaveLayout(CCmdUI* pCmdUI);
  afx_msg void OnGoBack();
  afx_msg void OnGoForward();
  afx_msg void OnUpdateGoBack(CCmdUI* pCmdUI);
  afx_msg void OnUpdateGoForward(CCmdUI* pCmdUI);
  afx_msg void OnGoBackTo(UINT nId);
  afx_msg void OnGoForwardTo(UINT nId);
  afx_msg void OnUpdateAlways(CCmdUI* pCmdUI);
  afx_msg void OnGoHome();
  afx_msg BOOL OnToolTipText(UINT nId, NMHDR* pNMHDR, LRESULT* pResult);
  DECLARE_MESSAGE_MAP()

 private:
  BOOL OpenPage(const CString& strAddress, const CString& strQuery);
  BOOL LoadPageText(const CString& strText, CPageDocData& model, BOOL bSystem);
  void RetirePageModel();
  BOOL SerializePage(CString& strContainer);
  BOOL CanNavigate();
  // Before the history leaves a page whose settings changed and are not saved: the user saves,
  // drops or stays (FALSE).
  BOOL ConfirmLeave();
  CString ApplyFitMonitor(const CString& strQuery, const CString& strName);

  CNavHistory m_history;
  CUrlInfo m_url;
  int m_nModifiedLevel = 0;
  CPageDocData* m_pModel = nullptr;
  CPageDocData* m_pRetired = nullptr;
  CString m_strWebUrl;
  int m_nModuleId = 0;
  BYTE m_byHelp = 0;
  CString m_strTitle;
};
