// CViewTitleListView: a query view whose rows are the items of a list control (id 1202) under
// the title bar instead of a report grid. Each item holds one COrder as its item data, owned by
// the view; clearing the list frees them. A header click sorts by that column's text in the
// direction the header shows, a second click on it sorts descending and a third one brings the
// rows back in the order they were added (each order's RowIndex). Subclasses give the columns (SetupList) and add the items
// (AddOrderItem).
//
// UI thread only.
#pragma once
#include <vector>

#include "miratholm/trade/view/CViewTitleBase.h"
#include "platform/xtp/CXTListCtrl.h"

class COrder;

constexpr UINT kTradeListId = 1202;

class CViewTitleListView : public CViewTitleBase {
  DECLARE_DYNAMIC(CViewTitleListView)
 public:
  // A column: its caption's string id, 0 left or 1 right, its width in pixels.
  struct ListColumn {
    UINT nCaption;
    int nAlign;
    int nWidth;
  };

  CViewTitleListView();
  ~CViewTitleListView() override;

  // The list's styles and columns; FALSE without a list window.
  virtual BOOL SetupList(const ListColumn* pColumns, int nCount);
  // The rows again in the order they were added.
  virtual BOOL RestoreDefaultOrder();
  // Adds the order (which the list then owns) as an item; the base adds nothing.
  virtual BOOL AddOrderItem(COrder* pOrder) { return FALSE; }
  virtual void LayoutList(int cx, int cy);
  // -1: the order the rows were added in.
  virtual void SortByColumn(int nColumn, BOOL bAscending);
  // Frees every item's order and empties the list.
  void ClearList();
  void ClearData() override { ClearList(); }
  // The view's background: the trade colours' gradient from top to bottom, as the report views'.
  void PaintBackground(CDC* pDC, const CRect& rc) override;

  CXTListCtrl& GetList() { return m_list; }
  int GetSortColumn() const { return m_nSortColumn; }
  BOOL IsSortAscending() const { return m_bSortAscending; }
  // The order of an item; NULL for none.
  COrder* GetItemOrder(int nItem) const;
  // Fits every column with a caption to the wider of its caption and its texts, plus 12.
  static void AutoSizeListColumnsToText(CListCtrl* pList);

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnDestroy();
  afx_msg void OnSize(UINT nType, int cx, int cy);
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  DECLARE_MESSAGE_MAP()

  CXTListCtrl m_list;
  int m_nSortColumn = -1;
  BOOL m_bSortAscending = TRUE;
  // The items' symbols hold entries of the trade API's key pool, released with the items.
  BOOL m_bPooledKeys = FALSE;
};
