// The filter pages of the money-market views: a small page of the HTML server in which the user
// picks the tenor range, the paper classes and the side classes (and, above the deal list, the
// grouping of cancelled deals). The page submits them (ApplyFilter); the window checks them and
// hands "range-classes-sides" to its target as message 0x700. CTickChartChequeRateHtmlWnd stands
// above the deal chart and tells the chart's view; VURChequeRateDetailHtmlWnd stands above the
// deal list, tells the list and shows the trade date its owner hands it. Both are members of
// their owners. UI thread only.
#pragma once
#include "miratholm/web/CHtmlViewWnd.h"

class CTickChartChequeRateHtmlWnd : public CHtmlViewWnd {
  DECLARE_DYNCREATE(CTickChartChequeRateHtmlWnd)

 public:
  CTickChartChequeRateHtmlWnd();
  // The page's address with the HTML server filled in.
  virtual CString BuildUrl();
  void OnInitialUpdate() override;
  void SetFilterTexts(const CString& range, const CString& categories, const CString& kinds);
  const CString& GetRangeText() const { return m_strRange; }
  const CString& GetCategoryText() const { return m_strCategories; }
  const CString& GetKindText() const { return m_strKinds; }
  // The three texts joined by "-"; empty unless all three are set.
  CString GetFilterText() const;
  // The window the filter goes to: the parent (the chart's view) here.
  virtual CWnd* GetFilterTarget() { return GetParent(); }
  // Takes the three texts from a kept "range-classes-sides" (pieces split at every "-", empty
  // ones dropped); FALSE, and nothing changes, unless exactly three pieces are found.
  BOOL RestoreFilterTexts(const CString& kept);
  // The text id of what is wrong with a submission; 0 when it may go.
  static UINT CheckFilter(const CString& range, const CString& categories, const CString& kinds);

  // ---- Page calls ----
  void ApplyFilter(const CString& range, const CString& categories, const CString& kinds) override;
  void GetFilter(CString& filter) override;
  // The page keeps no history, title or navigation of its own.
  void OnPageTitleChange(const CString&, const CString&) override {}
  void GetViewSize(CString&) override {}
  void OnDocumentComplete(const CString&) override {}
  void OnBeforeNavigate(const CString&, DWORD, const CString&, const CString&, const CString&, BOOL*) override {}
  BOOL AcceptsSymbolTyping() override { return FALSE; }

 protected:
  BOOL UsesOwnCtrl() const override { return TRUE; }
  void PostNcDestroy() override {}
  // The detail page keeps even a refused submission; the chart page only a sent one.
  virtual BOOL KeepsRefusedFilter() const { return FALSE; }
  afx_msg LRESULT OnColorSet(WPARAM, LPARAM);
  // 6105 larger, 6106 smaller, 6107 the default size: the page's own font size, whatever the
  // page asked of the style; a changed size lays the page out again with its new style.
  afx_msg void OnFontCmd(UINT id);
  afx_msg void OnUpdateFontCmd(CCmdUI* pCmdUI);
  DECLARE_MESSAGE_MAP()

  CString m_strRange, m_strCategories, m_strKinds;
};

class VURChequeRateDetailHtmlWnd : public CTickChartChequeRateHtmlWnd {
  DECLARE_DYNCREATE(VURChequeRateDetailHtmlWnd)

 public:
  VURChequeRateDetailHtmlWnd();
  CString BuildUrl() override;
  CWnd* GetFilterTarget() override { return m_hTarget ? CWnd::FromHandle(m_hTarget) : nullptr; }
  void SetFilterTarget(HWND target) { m_hTarget = target; }
  // The page hears "chgTradeDateChange" with the date (its owner tells it every few seconds).
  void SetTradeDate(const CString& date);
  const CString& GetTradeDate() const { return m_strTradeDate; }
  static int GetRowCount() { return 8; }

 protected:
  BOOL KeepsRefusedFilter() const override { return TRUE; }

 private:
  HWND m_hTarget = nullptr;
  CString m_strTradeDate;
};
