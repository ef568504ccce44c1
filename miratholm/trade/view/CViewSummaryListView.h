// CViewSummaryListView: a list view with a one-row summary under the list (id 1203). The
// summary alternates label and value cells; the row is never selected and keeps its height
// above the footer when the view is sized. Subclasses give the values (GetSummaryText) and
// create the summary in OnCreate; an answer's server time is shown as the update time.
//
// UI thread only.
#pragma once
#include "miratholm/trade/view/CViewTitleListView.h"

class ITSResult;

constexpr UINT kTradeSummaryListId = 1203;

class CViewSummaryListView : public CViewTitleListView {
  DECLARE_DYNAMIC(CViewSummaryListView)
 public:
  int UpdateDisplay() override;
  BOOL AutoSizeColumns(BOOL bStretch) override;
  void LayoutList(int cx, int cy) override;

  // The summary's value nValue as shown; "" out of range.
  virtual CString GetSummaryText(int nValue) const { return CString(); }
  int GetRowCount() const { return m_list.GetSafeHwnd() != nullptr ? m_list.GetItemCount() : 0; }
  CListCtrl& GetSummaryList() { return m_summary; }

 protected:
  // The summary row: nValues label/value pairs, the labels the strings from nFirstLabel on.
  BOOL CreateSummary(int nValues, UINT nFirstLabel, int nLabelWidth, int nValueWidth);
  void ShowSummary();
  // Where the summary shows value nValue: by default the value cell of its label/value pair.
  virtual void GetSummaryCell(int nValue, int* pRow, int* pColumn) const {
    *pRow = 0;
    *pColumn = 2 * nValue + 1;
  }
  // Keeps the answer's server time for the next UpdateDisplay; empty when it has none.
  void ReadServerTime(ITSResult* pResult);
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  // The summary row's height (the list rows keep the list's own).
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  CListCtrl m_summary;
  int m_nSummaryValues = 0;
  int m_nSummaryRows = 1;
  CString m_strServerTime;
};
