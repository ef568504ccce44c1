// The one painter of every trade grid (CLombRepPaintMgr: column headers as vertical gradients
// in the trade colours, centred captions, no group-by prompt, cell text with margins and end
// ellipsis) and the grids' header (CCustomReportHeader: a column sorts ascending, descending,
// then not at all; right clicks beside the columns go to the owner).
#pragma once
#include <utility>

#include "platform/xtp/CXTPReportColumn.h"
#include "platform/xtp/CXTPReportHeader.h"
#include "platform/mfc/CImageList.h"
#include "platform/xtp/CXTPReportPaintManager.h"

class CLombRepPaintMgr : public CXTPReportPaintManager {
  DECLARE_DYNCREATE(CLombRepPaintMgr)
 public:
  CLombRepPaintMgr();

  void FillHeaderControl(CDC* pDC, CRect rcHeader) override;
  void DrawColumn(CDC* pDC, CXTPReportColumn* pColumn, CXTPReportHeader* pHeader, CRect rcColumn,
                  BOOL bDrawExternal = FALSE) override;
  // The toolkit's header height, once per level of a grouped header.
  int GetHeaderHeight(CXTPReportControl* pControl, CDC* pDC, int nTotalWidth) override;
  using CXTPReportPaintManager::GetHeaderHeight;
  void DrawGroupByPrompt(CDC* pDC, CRect rcGroupBy) override {}
  // Cell text 2 pixels in from each side; word-wrapped text is centred in its rectangle, one
  // line ends in an ellipsis.
  void DrawItemCaption(XTP_REPORTRECORDITEM_DRAWARGS* pDrawArgs, XTP_REPORTRECORDITEM_METRICS* pMetrics) override;
  int DrawTextLine(XTP_REPORTRECORDITEM_DRAWARGS* pDrawArgs, const CString& strText, CRect rcItem, int nFlag,
                   int nCharCounter, int nHyperlinkCounter) override;
  // A caption box in the header's look (the tree headers of the report windows).
  virtual void DrawCaptionBox(CDC* pDC, CRect rc, const CString& strCaption);

  // Each setter answers the colours it replaced.
  std::pair<COLORREF, COLORREF> SetHeaderColors(COLORREF clrTop, COLORREF clrBottom);
  std::pair<COLORREF, COLORREF> SetDragHeaderColors(COLORREF clrTop, COLORREF clrBottom);
  COLORREF SetHeaderLineColor(COLORREF clr);
  COLORREF SetHeaderSeparatorColor(COLORREF clr);
  // The per-grid overrides back to none, after a grid painted with the shared painter.
  void ResetGridOverrides() { m_clrHyperOverride = (COLORREF)-1; }
  // A grid's own hyperlink colour for the next paint (-1: the standard one).
  void SetHyperlinkColor(COLORREF clr) { m_clrHyperOverride = clr; }
  COLORREF GetHyperlinkColor() const { return m_clrHyperOverride != (COLORREF)-1 ? m_clrHyperOverride : m_clrHyper; }

  COLORREF m_clrHeaderTop, m_clrHeaderBottom;
  COLORREF m_clrDragTop, m_clrDragBottom;
  COLORREF m_clrHeaderLine, m_clrSeparator;

  // A check box of a cell that takes no click shows greyed (pictures 4 and 5).
  void DrawCheckBox(CDC* pDC, CRect rcBox, BOOL bChecked, BOOL bEnabled) override;
  // The check boxes' and tree signs' pictures (bitmap 75 in 12 x 12 cells: unchecked, checked,
  // collapsed, expanded, then unchecked and checked greyed; magenta the mask colour); empty when
  // the resource is missing, and the toolkit then draws its own.
  CImageList& GetGlyphImages() { return m_glyphs; }

 private:
  COLORREF m_clrHyperOverride = (COLORREF)-1;
  CImageList m_glyphs;
};

class CCustomReportHeader : public CXTPReportHeader {
  DECLARE_DYNCREATE(CCustomReportHeader)
 public:
  CCustomReportHeader();
  CCustomReportHeader(CXTPReportControl* pControl, CXTPReportColumns* pColumns);
  CCustomReportHeader(CXTPReportControl* pControl, CXTPReportColumns* pColumns, int nHeaderHeight);

  // The header height of the shared painter's caption font: text height + 8, at least 22.
  static int CalcDefaultHeight();
  int GetHeaderHeight() const { return m_nHeaderHeight; }
  // Rows of captions stacked in the header: 1, or the levels of a grouped header's tree.
  virtual int GetLevelCount() const { return 1; }
  // Clears the sort (or groups) order and populates the grid again.
  void ResetSortOrder();
  // 1 / -1: the first sort column sorts increasing / decreasing; 0: no sort order.
  int GetSortDirection() const;
  // TRUE (the default): a change from decreasing back to increasing ends sorting; FALSE: a
  // change from increasing to decreasing does.
  void SetThreeStateSort(BOOL bThree) { m_bThreeState = bThree; }
  void RememberSortColumn();
  void ApplyThreeStateSort();

  void OnColumnClick(CXTPReportColumn* pColumn, BOOL bAdd) override;
  void OnContextMenu(CPoint ptClick) override;

 private:
  CXTPReportColumnOrder* ActiveOrder() const;
  CXTPReportColumn* m_pRememberedColumn = nullptr;
  BOOL m_bRememberedIncreasing = TRUE;
  int m_nHeaderHeight = 22;
  BOOL m_bThreeState = TRUE;
};
