// The cells of the trade grids (record items of the report toolkit). Every cell but the amount
// cell sorts total rows last: a row that carries a CReportRecordItemAmount in the sorted column
// stays below all others whichever way the column sorts. Cells tell the grid's owner what the
// user did through the grid's parent notifications (the codes below).
#pragma once
#include <vector>

#include "platform/xtp/CXTPReportRecordItem.h"

class CXTPReportPaintManager;

// Notification codes of the cells (the toolkit's own are negative).
constexpr UINT kNotifyCellButton = 1376;   // a button of the cell was clicked
constexpr UINT kNotifyCellChanged = 1377;  // the cell's choice or check changed
constexpr UINT kNotifyCellPaint = 1379;    // the cell is about to paint owner-controlled state

// The shared first step of Compare: -1 / 1 when the other cell is an amount cell (the column
// sorted up / down), 0 when the cell's own rule decides.
int CompareTotalRowRule(CXTPReportColumn* pColumn, CXTPReportRecordItem* pOther);

class CLombBaseRecItem : public CXTPReportRecordItem {
  DECLARE_DYNCREATE(CLombBaseRecItem)
 public:
  int Compare(CXTPReportColumn* pColumn, CXTPReportRecordItem* pItem) override;
};

class CLombBaseRecItemText : public CXTPReportRecordItemText {
  DECLARE_DYNCREATE(CLombBaseRecItemText)
 public:
  explicit CLombBaseRecItemText(const CString& strText = CString()) : CXTPReportRecordItemText(strText) {}
  int Compare(CXTPReportColumn* pColumn, CXTPReportRecordItem* pItem) override;
};

class CLombBaseRecItemNumber : public CXTPReportRecordItemNumber {
  DECLARE_DYNCREATE(CLombBaseRecItemNumber)
 public:
  explicit CLombBaseRecItemNumber(double dValue = 0.0) : CXTPReportRecordItemNumber(dValue) {}
  CLombBaseRecItemNumber(double dValue, const CString& strFormat) : CXTPReportRecordItemNumber(dValue, strFormat) {}
  int Compare(CXTPReportColumn* pColumn, CXTPReportRecordItem* pItem) override;
};

class CLombBaseRecItemDateTime : public CXTPReportRecordItemDateTime {
  DECLARE_DYNCREATE(CLombBaseRecItemDateTime)
 public:
  CLombBaseRecItemDateTime() = default;
  explicit CLombBaseRecItemDateTime(const COleDateTime& value) : CXTPReportRecordItemDateTime(value) {}
  int Compare(CXTPReportColumn* pColumn, CXTPReportRecordItem* pItem) override;
};

// The marker of a total row.
class CReportRecordItemAmount : public CLombBaseRecItem {
  DECLARE_DYNCREATE(CReportRecordItemAmount)
 public:
  int Compare(CXTPReportColumn* pColumn, CXTPReportRecordItem* pItem) override;
};

// A check box with a text; the rows' first (selection) cell, with an empty text, draws its box
// centred. A click on the box flips it (when the grid allows editing) and tells 1377 (with a
// text) or the toolkit's checked notification (without); every click ends with NM_CLICK.
class CLombKeyedTextItem : public CLombBaseRecItemText {
 public:
  CLombKeyedTextItem(BOOL bChecked, const CString& strText);
  void DrawCheckBox(XTP_REPORTRECORDITEM_DRAWARGS* pDrawArgs, CRect& rcItem) override;
  void OnClick(XTP_REPORTRECORDITEM_CLICKARGS* pClickArgs) override;
  CRect GetGlyphRect() const { return m_rcGlyph; }

 protected:
  CRect m_rcGlyph;
};

// A check box its owner sets: a click tells 1376 and changes nothing.
class CLombOwnerCheckTextItem : public CLombKeyedTextItem {
 public:
  using CLombKeyedTextItem::CLombKeyedTextItem;
  void DrawCheckBox(XTP_REPORTRECORDITEM_DRAWARGS* pDrawArgs, CRect& rcItem) override;
  void OnClick(XTP_REPORTRECORDITEM_CLICKARGS* pClickArgs) override;
};

// A product id that sorts by the rows' orders' products.
class CReportRecordItemProdID : public CLombBaseRecItemText {
  DECLARE_DYNCREATE(CReportRecordItemProdID)
 public:
  CReportRecordItemProdID() = default;
  CReportRecordItemProdID(const CString& strText, const CString& strProdID)
      : CLombBaseRecItemText(strText), m_strProdID(strProdID) {}
  int Compare(CXTPReportColumn* pColumn, CXTPReportRecordItem* pItem) override;
  CString GetProdID() const { return m_strProdID; }

 protected:
  CString m_strProdID;
};

// A number with grouped digits, decimals (-1: as its text has them), prefix and suffix; blank
// for 0 when asked. Built from a text, the text's number is its value and the text its caption.
class CReportRecordItemNumber : public CLombBaseRecItemNumber {
  DECLARE_DYNCREATE(CReportRecordItemNumber)
 public:
  CReportRecordItemNumber() = default;
  CReportRecordItemNumber(double dValue, int nDecimals, const CString& strSuffix, const CString& strPrefix, int nExtra);
  CReportRecordItemNumber(double dValue, const char* pszFormat, int nDecimals, const CString& strSuffix,
                          const CString& strPrefix, int nExtra);
  CReportRecordItemNumber(const CString& strValue, int nDecimals, const CString& strSuffix, const CString& strPrefix,
                          int nExtra);
  CString GetCaption(CXTPReportColumn* pColumn) override;
  void SetBlankWhenZero(BOOL bBlank) { m_bBlankWhenZero = bBlank; }
  int GetExtra() const { return m_nExtra; }

 protected:
  int m_nDecimals = -1;
  CString m_strSuffix, m_strPrefix;
  BOOL m_bBlankWhenZero = FALSE;
  int m_nExtra = 0;
};

// The group an order type sorts in: 0 cash; 1 the margin kinds (1, 3, 5); 2 the short kinds
// (2, 4, 6); -1 any other.
int OTGroup(int ot);

// A type text that sorts by the rows' orders (the column's sort kind: 1 order type and side,
// 2 trade type).
class CReportRecordTypeSortItem : public CLombBaseRecItemText {
  DECLARE_DYNCREATE(CReportRecordTypeSortItem)
 public:
  CReportRecordTypeSortItem() = default;
  explicit CReportRecordTypeSortItem(const char* pszText) : CLombBaseRecItemText(pszText) {}
  int Compare(CXTPReportColumn* pColumn, CXTPReportRecordItem* pItem) override;
};

// One button of a button-row cell.
struct CellButtonInfo {
  int nId = 0;          // the command the button stands for
  int nImage = -1;      // its picture in the grids' image set (-1: its caption)
  BOOL bFramed = TRUE;
  BOOL bPressed = FALSE;
  // A disabled button is drawn greyed and takes no press or click.
  BOOL bEnabled = TRUE;
  CString strCaption;
  CString strTooltip;
  CRect rc;             // where it was last drawn
};

// A row of small buttons (the pointer array of CellButtonInfo* is the cell's, and deleted with
// it). A press holds the button under the point down and lets the others up; the click that
// follows reports each held button to the parent with 1376 and the button's command id as the
// point's x, until the parent takes one (a non-zero answer). The release lets every button up.
class CLombButtonsItem : public CLombBaseRecItem {
 public:
  explicit CLombButtonsItem(CPtrArray* pButtons, int nButtonWidth = 38);
  ~CLombButtonsItem() override;
  int Draw(XTP_REPORTRECORDITEM_DRAWARGS* pDrawArgs) override;
  void OnMouseMove(UINT nFlags, CPoint point, CXTPReportControl* pControl = nullptr) override;
  void OnClick(XTP_REPORTRECORDITEM_CLICKARGS* pClickArgs) override;
  int GetButtonCount() const;
  CellButtonInfo* GetButton(int i) const;
  CString GetButtonTooltip(CPoint pt) const;
  // The parent's answer to the last click's report (0 when nothing was reported).
  LRESULT GetLastClickAnswer() const { return m_lastAnswer; }

 protected:
  // Draws a button's picture from the grid's image list; the width it took.
  virtual int DrawButtonImage(CXTPReportPaintManager* pPaintManager, CDC* pDC, CXTPReportControl* pControl,
                              const CRect& rc, int nImage);
  // The font and colour of the captions of buttons without a picture: the grid's text font and
  // the button text colour; a cell whose captions carry a state of their own gives its own.
  virtual CFont* GetCaptionDrawFont(CXTPReportPaintManager* pPaintManager);
  virtual COLORREF GetCaptionDrawColor();

  CPtrArray* m_pButtons;
  int m_nButtonWidth;
  int m_nPressed = -1;  // a button a subclass draws down besides the held ones
  LRESULT m_lastAnswer = 0;
};

// Makes a button descriptor for a button array.
CellButtonInfo* MakeCellButton(int nId, const CString& strCaption, int nImage = -1, BOOL bFramed = TRUE);
