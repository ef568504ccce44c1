// The report control's painter: fonts, colours, metrics and every drawing step of header,
// rows, items, grid lines, glyphs and links, in one flat theme. Program painters derive from it
// and override the virtual steps. A paint manager may be shared by several controls: it is
// reference counted (InternalAddRef / InternalRelease; created with one reference, which
// SetPaintManager hands to the control).
#pragma once

#include <atomic>

#include "platform/xtp/XTPReportDefines.h"

class CXTPReportHeader;
class CXTPReportHyperlink;
class CImageList;

class CXTPReportPaintManager : public CCmdTarget {
  DECLARE_DYNCREATE(CXTPReportPaintManager)
 public:
  CXTPReportPaintManager();
  ~CXTPReportPaintManager() override;

  DWORD InternalAddRef() { return ++m_dwRef; }
  DWORD InternalRelease();

  // Colours and fonts back to the theme's (the system colours of the moment).
  virtual void RefreshMetrics();
  void SetTextFont(LOGFONT& lf);
  void SetCaptionFont(LOGFONT& lf);
  CFont* GetTextFont() { return &m_fontText; }
  void SetGridStyle(BOOL bVertical, XTPReportGridStyle gridStyle);
  XTPReportGridStyle GetGridStyle(BOOL bVertical) const { return bVertical ? m_verticalGridStyle : m_horizontalGridStyle; }
  void SetColumnStyle(XTPReportColumnStyle columnStyle) { m_columnStyle = columnStyle; }
  XTPReportColumnStyle GetColumnStyle() const { return m_columnStyle; }
  void SetGridColor(COLORREF clr) { m_clrGridLine = clr; }

  // ---- Metrics ----
  virtual int GetRowHeight(CDC* pDC, CXTPReportRow* pRow);
  // The row's height with its preview line, when it shows one.
  virtual int GetRowHeight(CDC* pDC, CXTPReportRow* pRow, int nTotalWidth);
  // The height of the row's preview line: 0 outside preview mode or without preview text.
  virtual int GetPreviewHeight(CDC* pDC, CXTPReportRow* pRow);
  // The preview text in the lower part of the row, in the preview item's colours.
  virtual void DrawPreview(CDC* pDC, CXTPReportRow* pRow, CRect rcPreview);
  virtual int GetHeaderHeight(CXTPReportControl* pControl, CDC* pDC, int nTotalWidth);
  int GetHeaderHeight() const { return m_nHeaderHeight; }
  virtual int GetFooterHeight(CXTPReportControl* pControl, CDC* pDC, int nTotalWidth);
  CRect GetCheckBoxRect(const CRect& rcItem) const;

  // ---- Header ----
  virtual void FillHeaderControl(CDC* pDC, CRect rcHeader);
  virtual void DrawColumn(CDC* pDC, CXTPReportColumn* pColumn, CXTPReportHeader* pHeader, CRect rcColumn,
                          BOOL bDrawExternal = FALSE);
  // The prompt written into an empty group-by area.
  virtual void DrawGroupByPrompt(CDC* pDC, CRect rcGroupBy);
  virtual void FillGroupByControl(CDC* pDC, CRect rcGroupBy);
  virtual void FillFooter(CDC* pDC, CRect rcFooter);
  virtual void DrawTriangle(CDC* pDC, CRect rcTriangle, BOOL bToDown);

  // ---- Rows and items ----
  virtual void FillRow(CDC* pDC, CXTPReportRow* pRow, CRect rcRow);
  virtual void DrawGrid(CDC* pDC, BOOL bVertical, CRect rc);
  virtual void DrawFocusedRow(CDC* pDC, CRect rcRow);
  virtual void DrawNoItems(CDC* pDC, CRect rcReport);
  virtual void DrawItemCaption(XTP_REPORTRECORDITEM_DRAWARGS* pDrawArgs, XTP_REPORTRECORDITEM_METRICS* pMetrics);
  // One line of an item's text from character nCharCounter on (hyperlinks from nHyperlinkCounter
  // on); returns the character counter after what was drawn.
  virtual int DrawTextLine(XTP_REPORTRECORDITEM_DRAWARGS* pDrawArgs, const CString& strText, CRect rcItem, int nFlag,
                           int nCharCounter, int nHyperlinkCounter);
  // One hyperlink piece at *pnCurrDrawPos (moved past it); returns the characters drawn.
  virtual int DrawLink(int* pnCurrDrawPos, XTP_REPORTRECORDITEM_DRAWARGS* pDrawArgs, CXTPReportHyperlink* pHyperlink,
                       CString strText, CRect rcLink, int nFlag);
  // A one-pixel line from (x, y) nLength pixels to the right.
  virtual void DrawHorizontalLine(CDC* pDC, int x, int y, int nLength, COLORREF clr);
  virtual void DrawCheckBox(CDC* pDC, CRect rcBox, BOOL bChecked, BOOL bEnabled);
  virtual void DrawTreeGlyph(CDC* pDC, CRect rcGlyph, BOOL bExpanded);
  // A group row: its band, the expand glyph and the group caption in the caption font over a
  // line along the bottom.
  virtual void DrawGroupRow(CDC* pDC, CXTPReportGroupRow* pRow, CRect rcRow, CRect rcGlyph);
  // Draws image nIcon of the control's image manager at the left of rcItem; its size.
  virtual CSize DrawBitmap(CDC* pDC, CXTPReportControl* pControl, CRect rcItem, int nIcon);

  // Images that replace the drawn glyphs: 0 unchecked, 1 checked, 2 collapsed, 3 expanded.
  // The list is the caller's and must outlive the paint manager's use of it.
  void SetGlyphs(CImageList* pGlyphs) { m_pGlyphs = pGlyphs; }

  CFont m_fontText;
  CFont m_fontBoldText;
  CFont m_fontCaption;
  CFont m_fontUnderline;  // the text font underlined: hyperlinks

  COLORREF m_clrControlBack;
  COLORREF m_clrWindowText;
  COLORREF m_clrHighlight;
  COLORREF m_clrHighlightText;
  COLORREF m_clrSelectedRow;      // selection while the control has no focus
  COLORREF m_clrSelectedRowText;
  COLORREF m_clrHeaderControl;
  COLORREF m_clrHeaderPressed;
  COLORREF m_clrControlDark;      // header dividers and frames
  COLORREF m_clrCaptionText;
  COLORREF m_clrGridLine;
  COLORREF m_clrGroupRowLine;  // under a group row's caption
  COLORREF m_clrHyper;
  COLORREF m_clrGroupBoxBack;
  COLORREF m_clrIndentControl;
  COLORREF m_clrGlyph;

  CString m_strNoItems;           // written into an empty report
  CString m_strNoGroupBy;         // the group-by area's prompt
  BOOL m_bHideSelection = FALSE;  // no selection colours while the control has no focus
  BOOL m_bDrawFocusRect = TRUE;
  BOOL m_bShadeSortColumn = FALSE;
  BOOL m_bCaptionCentered = FALSE;
  int m_nTreeIndent = 16;
  int m_nRowHeight = 0;           // computed from the text font by RefreshMetrics
  int m_nHeaderHeight = 0;

 protected:
  void ComputeHeights();
  std::atomic<DWORD> m_dwRef{1};
  XTPReportGridStyle m_verticalGridStyle = xtpReportGridSolid;
  XTPReportGridStyle m_horizontalGridStyle = xtpReportGridSolid;
  XTPReportColumnStyle m_columnStyle = xtpReportColumnFlat;
  CImageList* m_pGlyphs = nullptr;
};
