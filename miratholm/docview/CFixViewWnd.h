// CFixViewWnd: the text view that shows a symbol's fixed page. Subscribing makes the symbol's
// fixed-page key through the stock manager, reads the page layout from the key's page record
// (Type, V1 the page, V2 the information id, V3 the columns, V4 the rows) and the page's
// attributes (kind, cell count, cell size), and adds the page and its information data.
//
// A page with information data is drawn from the quote service's HTML template (the data's XML
// text, whose root element's first child is the page) on the web engine of its control (id
// 6501): every cell is the element "sp" + its three-digit number, and each change rewrites the
// text and the colour class ("tr" flag 1, "tg" flag 2) of the changed cells only. The page head
// carries the colour scheme's style block with the view's font sizes put in ([FONTSIZE_SMALL],
// [FONTSIZE_NORMAL], [FONTSIZE_LARGE]); commands 6105-6107 change the size. A template that has
// not arrived yet is taken when the quote service announces it (notice 11). A page without a
// template is shown as text, one line per row of columns cells.
//
// CFixViewExWnd: the same view whose page may call the program (window.external): open a
// symbol's link, a symbol address, the desktop browser, clear HTML data.
//
// Module documents of kind 2 show a CFixViewWnd, of kind 22 a CFixViewExWnd (RegisterFixViews);
// the document address's query is the symbol.
//
// UI thread only.
#pragma once
#include <memory>

#include <map>
#include <vector>

#include "clientlibs/goxStock/CStockKey.h"
#include "clientlibs/goxUI/CGoxHtmlCtrl.h"
#include "clientlibs/goxUI/CHtmlExternal.h"
#include "miratholm/common/style/CFontSetting.h"
#include "miratholm/docview/CTextViewWnd.h"

// The module documents 2 and 22 take the fixed views. Called once at start-up.
void RegisterFixViews();

class CFixViewWnd : public CTextViewWnd {
  DECLARE_DYNCREATE(CFixViewWnd)
 public:
  CFixViewWnd();
  ~CFixViewWnd() override;

  // ---- CTextViewWnd ----
  BOOL CreateContent() override;
  void DestroyContent() override;
  BOOL Redraw() override;
  BOOL Subscribe() override;
  void Unsubscribe() override;
  void UpdateData() override;
  BOOL Reload() override;
  void OnInitialUpdate() override;
  void OnActivateFrame(BOOL bActive) override;

  // ---- Own operations ----
  virtual BOOL LayoutPage();
  // A page notification (kind 24 record): the changed cells, or the whole page, are read and
  // handed to SetPageText; FALSE when the key does not take it or the page did not change.
  virtual BOOL OnPageData(int nKind, const char* pData);
  // Shows count cells of the page (ids: the cell numbers, "," separated; NULL: from the first).
  virtual BOOL SetPageText(const char* pData, int nLength, const char* pIds);

  // ---- The template page ----
  // The template from the information data, loaded and styled; FALSE while it has not arrived
  // or when it is no well-formed XML.
  virtual BOOL LoadTemplate();
  // Writes count cells into the page (ids as for SetPageText); FALSE without a template page.
  virtual BOOL ShowCells(const char* pData, int nCount, const char* pIds);
  // One cell: its text and colour flag; FALSE for an empty id or one the page lacks.
  BOOL SetCell(const CString& strId, LPCSTR szText, int nFlag);
  // The page's HTML: the root element's first child's text; FALSE for text that is no XML.
  static BOOL ParseTemplateXml(LPCSTR szXml, CString& strHtml);
  // The colour scheme's style block with the font sizes put in.
  void BuildStyleText(CString& strStyle);
  // The page again with the head text and the style; the cells go back in when the engine
  // reports the new document complete (nothing waits for it).
  BOOL ApplyStyle();
  // A styled page was set whose document has not completed yet.
  BOOL IsRestorePending() const { return m_bRestorePending; }
  BOOL HasTemplate() const { return m_bTemplate; }
  CFontSetting& GetFontSetting() { return m_font; }
  // The cells as the page holds them: id -> (text, flag).
  const std::map<CString, std::pair<CString, int>>& GetCells() const { return m_cells; }

  // Loads an HTML text into the control.
  BOOL ShowHtml(const CString& strHtml);
  void SetSymbol(const CString& strSymbol) { m_strSymbol = strSymbol; }

  // The page as the key described it.
  int GetPageNo() const { return m_nPageNo; }
  int GetPageRows() const { return m_nRows; }
  int GetPageColumns() const { return m_nColumns; }
  int GetPageKind() const { return m_attr.nKind; }
  int GetPageLength() const { return m_attr.nCount; }
  const CString& GetShownHtml() const { return m_strHtml; }
  CGoxHtmlCtrl* GetHtmlCtrl() { return m_pHtml.get(); }

  // The page's control sized once more when the page's document changed its size (or the
  // control asks for it), so that its scroll bars follow; the last size seen is shared by every
  // fixed view and forgotten by a refresh (0x605) and by every view that goes.
  void UpdateScrollArea();
  static CSize LastScrollArea();
  // Whether a changed-symbols notice (kind 2: a count, then ids in 19-byte fields) lists the
  // symbol (compared without case over the symbol's length).
  static BOOL SymbolListed(const char* pData, const CString& symbol);
  // The document's title: the symbol's name (info from the symbol lists, NULL when they do not
  // know it), else the page's address, "-" and the symbol.
  static CString DocTitleFor(const CString& address, const CString& symbol, const SymbolInfo* info);
  void SetDocTitle();
  // Prints the page as it shows to the printer the print dialog chooses (a CUPS queue or a PDF
  // file), fitted to the paper's width; FALSE when cancelled or refused.
  virtual BOOL Print();
  // The document view's print job and preview: the page as it shows, under the job's mapping.
  void OnPrint(CDC* pDC, int nKind, int nParam, CPrintInfo* pInfo) override;

 protected:
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg LRESULT OnDataNotify(WPARAM wParam, LPARAM lParam);
  // The stock manager's symbol-list notice (0x46E).
  afx_msg LRESULT OnSymbolListChange(WPARAM wParam, LPARAM lParam);
  // The page's control completed a document.
  afx_msg LRESULT OnDocComplete(WPARAM wParam, LPARAM lParam);
  afx_msg void OnFontSize(UINT nID);
  afx_msg void OnUpdateFontSize(CCmdUI* pCmdUI);
  DECLARE_MESSAGE_MAP()

  // The cells written into the shown page in one script; how many the page has.
  int WriteCells(const std::vector<std::pair<CString, std::pair<CString, int>>>& cells);
  BOOL ReadInfoDataText(CString& strText);
  BOOL SetTemplate(const CString& strHtml);

  // The page record of the key (kinds 201-300): FALSE without one or without a page.
  BOOL ReadPageLayout();
  // The page's text as an HTML page: one line per row, escaped.
  CString BuildPageHtml() const;

  std::unique_ptr<CGoxHtmlCtrl> m_pHtml;
  CString m_strLoadingHtml;  // string 37002
  CString m_strHtml;         // the HTML shown last
  std::string m_page;        // the page's bytes as read so far
  int m_nType = -1;
  int m_nPageNo = -1;
  int m_nInfoId = -1;
  int m_nColumns = -1;
  int m_nRows = -1;
  FixPageAttr m_attr{0, 0, 0};
  bool m_bChangedHidden = false;
  int m_nInfoAdded = -1;  // the information data this view added
  BOOL m_bTemplate = FALSE;
  CString m_strBody;      // the template's body element
  CString m_strHeadText;  // before the style text in the head; emptied with each template
  CFontSetting m_font;
  std::map<CString, std::pair<CString, int>> m_cells;
  BOOL m_bRestorePending = FALSE;
};

class CFixViewExWnd : public CFixViewWnd, public CHtmlExternal {
  DECLARE_DYNCREATE(CFixViewExWnd)
 public:
  BOOL CreateContent() override;
  // ---- CHtmlExternal ----
  // A symbol of type 31 opens as the main frame's link of kind 31 (sub-type 1) or 32 (0).
  void OpenLink(const CString& url, const CString& flag) override;
  // The desktop's browser on the address (web and mail addresses only).
  void OpenInBrowser(const CString& url, int) override;
  void IsViewActive(BOOL* pActive) override;
  void ClearHtmlData(const CString& a, const CString& b, const CString& c) override;
  void OpenSymbolUrl(const CString& url) override;
  BOOL AddQuoteList(const CString&) override { return FALSE; }
  BOOL AddSymbols(const CString&, const CString&) override { return FALSE; }
};
