// CPageHostWnd: the hosted window of page documents. It holds the page view (CPageViewWnd) over
// its whole area, answers the page view's questions about the document and the main frame, and
// passes the document view's calls, commands and symbol messages on to it.
//
// UI thread only.
#pragma once
#include <memory>

#include "miratholm/docview/CChildViewWnd.h"
#include "miratholm/layout/PageViewHost.h"

class CPageViewWnd;

class CPageHostWnd : public CChildViewWnd, public IPageViewHost {
  DECLARE_DYNCREATE(CPageHostWnd)
 public:
  CPageHostWnd();
  ~CPageHostWnd() override;

  CPageViewWnd* GetPageView() const { return m_pPageView.get(); }

  // ---- What the document view calls ----
  void OnInitialUpdate() override;
  BOOL CancelToolMode(int nCode) override;
  BOOL BroadcastToPanes(int nValue) override;
  void OnActivateFrame(BOOL bActive) override;
  BOOL GetActiveSymbol(CString& strSymbol) override;
  BOOL GetActiveList(CString& strList) override;
  BOOL MarkClosing() override;
  BOOL OnToolCommand(int nId) override;
  // The active pane's hot keys first, then the function-key table.
  BOOL OnKeyCommand(UINT vk) override;
  // The page view's codes: its active pane's own, else the pane mode the active cell turns to.
  BOOL HandleTypedCommand(const CString& strText) override;
  // The page as it shows: area 1 the whole page view where the host sits in its view, areas 2
  // and 3 (and 0) the active cell at the origin; the DC's mapping scales it for paper.
  void OnPrint(CDC* pDC, int nArea, int nOrientation, CPrintInfo* pInfo) override;
  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

  // ---- What the page view asks ----
  CPageDocData* GetPageDocData() override;
  void SetModifiedLevel(int level, BOOL updateTitles, BOOL force) override;
  int GetModifiedLevel() override;
  CString GetUrlQuery() override;
  CString GetDocumentTitle() override;
  // The name after "[Mirat.RCFILE]\" of a document opened from the system page store; empty
  // for a page file or any other address.
  CString GetSystemPageName() override;
  // The open-page dialog over the main frame, the user's own page files only.
  BOOL ChoosePageFile(CString* path) override;
  BOOL ReopenDocument() override;
  void UpdateChildFrameTitle(BOOL zoomed) override;
  CWnd* GetMainFrame() override;
  void UpdateListBars(int mode, CListID* list) override;
  BOOL IsFullScreenMode2() override;
  // The symbol's name from the stock manager's symbol table; empty when it has none.
  CString GetSymbolName(const CString& symbol) override;
  BOOL IsSessionReady() override;
  BOOL IsInPrintPreview() override;
  void CloseInspectorBar(int how) override;
  int GetUserType() override;
  // The stock manager's list for the id (the caller's id left as it is): its first symbol.
  BOOL GetFirstSymbolOfList(CListID* list, CString* symbol) override;
  // The symbol's extended attributes: "V1" of 101 (the base of a warrant or convertible bond)
  // and "V1" of 10 (the component-stock list).
  CString GetBaseSymbol(const CString& symbol) override;
  CString GetComponentList(const CString& symbol) override;
  BOOL IsEditSystemPage() override;
  // A system page that the configuration lists among its special pages opens the symbol's own
  // page in its place: the page mapped to the symbol, else the information page of its type.
  BOOL OpenSymbolPage(const CString& symbol, const CString& list) override;
  BOOL IsOnActiveDesktop(CWnd* wnd) override;
  int GetKeyBoardType() override;
  BOOL IsActivePageLocked() override;
  // The pane clipboard, owned by the main frame.
  BOOL ClipboardHasCell() override;
  BOOL CopyCellToClipboard(const CPaneEntry& entry) override;
  BOOL PasteCellFromClipboard(CPaneEntry* entry) override;
  // The link symbol and link commands of the main frame holding the page.
  void SetLinkSymbol(const CString& linkParam) override;
  void ApplySymbolToMainFrame(const CString& symbol) override;
  void StartSymbolEntry(const CString& text, BOOL focus, int box, int value, int flags) override;
  BOOL PostLinkCommand(int nLinkType, const CString& linkParam) override;

 protected:
  afx_msg void OnDestroy();
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnSetFocus(CWnd* pOldWnd);
  afx_msg BOOL OnEraseBkgnd(CDC* pDC) { return TRUE; }
  afx_msg LRESULT OnPassOn(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

  std::unique_ptr<CPageViewWnd> m_pPageView;
};
