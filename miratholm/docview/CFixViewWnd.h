// CFixViewWnd: the text view that shows a symbol's fixed page. Subscribing makes the symbol's
// fixed-page key through the stock manager, reads the page layout from the key's page record
// (Type, V1 the page, V2 the information id, V3 the columns, V4 the rows) and the page's
// attributes (kind, cell count, cell size), and adds the page; the page's text is rendered as
// HTML in its control (id 6501), one line per row of columns cells. Page notifications of the
// quote service (kind 24) bring changed cells, read again from the key.
//
// UI thread only.
#pragma once
#include <memory>

#include "clientlibs/goxStock/CStockKey.h"
#include "clientlibs/goxUI/CGoxHtmlCtrl.h"
#include "miratholm/docview/CTextViewWnd.h"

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

 protected:
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg LRESULT OnDataNotify(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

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
};
