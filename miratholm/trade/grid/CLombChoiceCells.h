// The choice and command cells of the trade grids: the radio choice (a side, a kind: one of the
// column's choices, each with its radio button in an equal slot), the single push button, the
// action, pair and broker combos, the virtual-mode text and number cells whose owner window says
// what is a link, and the type cell of the quick report that sorts by trade type and side.
// UI thread only.
#pragma once
#include "miratholm/trade/grid/CLombCells.h"
#include "miratholm/trade/grid/CLombEditCells.h"

// The message the virtual cells ask their owner window with: wParam the cell's index in its row,
// lParam a CPoint* (control client coordinates); non-zero: the point is on a link.
constexpr UINT kMsgVirtualLinkHit = 1380;

// One of the column's choices (its edit options' constraints, in order), drawn as radio buttons
// in equal slots; a click on another slot chooses it and tells 1377. Style 0 tints the cell by
// the choice (buy, sell, none), 1 light yellow, others neutral; read-only cells draw grey and
// ignore clicks.
class CLombRadioChoiceItem : public CLombBaseRecItem {
 public:
  CLombRadioChoiceItem(int nSelected, int nStyle) : m_nSelected(nSelected), m_nStyle(nStyle) {}
  int Draw(XTP_REPORTRECORDITEM_DRAWARGS* pDrawArgs) override;
  void OnClick(XTP_REPORTRECORDITEM_CLICKARGS* pClickArgs) override;
  int Compare(CXTPReportColumn* pColumn, CXTPReportRecordItem* pItem) override;
  void SetReadOnly(BOOL b) { m_bReadOnly = b; }
  BOOL IsReadOnly() const { return m_bReadOnly; }
  void SetStyle(int n) { m_nStyle = n; }
  int GetSelected() const { return m_nSelected; }
  void SetSelected(int n) { m_nSelected = n; }
  // The cell's background for its style, choice and read-only flag.
  COLORREF BackColor() const;
  // The slot (0-based) of a point's x in a cell of `count` choices; -1 outside.
  static int SlotAt(const CRect& rcCell, int count, int x);

 protected:
  int m_nSelected;
  int m_nStyle;
  BOOL m_bReadOnly = FALSE;
};

// One button filling the cell: a press inside it holds it down, the click after that press tells
// 1376 with (command id, 0); a click that did not begin on the button tells nothing.
class CLombPushButtonItem : public CLombBaseRecItem {
 public:
  CLombPushButtonItem(const char* pszCaption, int nId) : m_strCaption(pszCaption ? pszCaption : ""), m_nId(nId) {}
  int Draw(XTP_REPORTRECORDITEM_DRAWARGS* pDrawArgs) override;
  void OnClick(XTP_REPORTRECORDITEM_CLICKARGS* pClickArgs) override;
  void OnMouseMove(UINT nFlags, CPoint point, CXTPReportControl* pControl = nullptr) override;
  BOOL IsPressed() const { return m_bPressed; }
  CRect GetButtonRect() const { return m_rcButton; }
  // The parent's answer to the last click's 1376 (0 when none was sent).
  LRESULT GetLastAnswer() const { return m_lastAnswer; }

 protected:
  CString m_strCaption;
  int m_nId;
  BOOL m_bPressed = FALSE;
  CRect m_rcButton;
  LRESULT m_lastAnswer = 0;
};

// An order's open/close action (open, close, day trade, automatic).
class CLombRecItemComboAction : public CLombRecItemCombo {
 public:
  explicit CLombRecItemComboAction(UINT nValue) : CLombRecItemCombo(nValue) { SetClearOnOutsidePress(TRUE); }
  CString GetCaption(CXTPReportColumn* pColumn) override;
  // One more choice of the cell's own list (each row offers the actions of its order's kind),
  // captioned as the action reads; the list takes no typing.
  void AddAction(int nAction);
};

// A two-leg order's kind: 0 a spread of one product's months, 6 a pair of products.
class CLombRecItemComboPair : public CLombRecItemCombo {
 public:
  explicit CLombRecItemComboPair(UINT nValue) : CLombRecItemCombo(nValue) { SetClearOnOutsidePress(TRUE); }
  CString GetCaption(CXTPReportColumn* pColumn) override;
};

// One broker of a broker list: code, name and the two texts the order carries.
struct CBrokerInfoData {
  CString strCode, strName, strText3, strText4;
};

// The broker of an emerging-stock order, chosen from the row's own broker list (the cell's own
// edit options, whose data are CBrokerInfoData the cell deletes). The chosen broker's caption
// is kept as the cell's text; the value stays -1.
class CLombRecItemComboBroke : public CLombRecItemCombo {
  DECLARE_DYNAMIC(CLombRecItemComboBroke)
 public:
  explicit CLombRecItemComboBroke(const CString& strBroker);
  ~CLombRecItemComboBroke() override;
  // Adds a broker to the cell's list (the cell owns it; null: the empty broker).
  void AddBroker(CBrokerInfoData* pBroker);
  CString GetCaption(CXTPReportColumn* pColumn) override;
  void OnEditChanged(XTP_REPORTRECORDITEM_ARGS* pItemArgs, LPCTSTR szText) override;
  void OnConstraintChanged(XTP_REPORTRECORDITEM_ARGS* pItemArgs, CXTPReportRecordItemConstraint* pConstraint) override;
  int GetBestWidth(CDC* pDC, CXTPReportColumn* pColumn, int nWidth, int nChars) override;
  CString GetBrokerText() const { return m_strBroker; }
  // The chosen broker; null when the text names none of the list.
  const CBrokerInfoData* GetBroker() const;

 protected:
  CString m_strBroker;
};

// A text cell of a virtual-mode grid whose owner window decides what is a link: the owner hears
// 1380 on every mouse move (a link turns the cursor into a hand) and click (a link click tells
// the parent the toolkit's hyperlink notification, -54). It tells 1379 before it paints, and
// underlines its caption when asked (centred under a centred caption, ending at the right edge
// of a right-aligned one).
class CRecordItemVirtualText : public CXTPReportRecordItemText {
  DECLARE_DYNAMIC(CRecordItemVirtualText)
 public:
  CRecordItemVirtualText(const CString& strText, HWND hOwner) : CXTPReportRecordItemText(strText), m_hOwner(hOwner) {}
  int Draw(XTP_REPORTRECORDITEM_DRAWARGS* pDrawArgs) override;
  void OnMouseMove(UINT nFlags, CPoint point, CXTPReportControl* pControl = nullptr) override;
  void OnClick(XTP_REPORTRECORDITEM_CLICKARGS* pClickArgs) override;
  void SetUnderline(BOOL b) { m_bUnderline = b; }
  HWND GetOwnerWnd() const { return m_hOwner; }
  // The underline under a caption of width textWidth (x from .. to, at y) in the cell for an
  // alignment; FALSE for a left-aligned caption, which gets none.
  static BOOL UnderlineSpan(const CRect& rcCell, int textWidth, int textHeight, int nAlign, int* pFrom, int* pTo,
                            int* pY);
  LRESULT GetLastAnswer() const { return m_lastAnswer; }

 protected:
  HWND m_hOwner;
  BOOL m_bUnderline = FALSE;
  LRESULT m_lastAnswer = 0;
};

// The number cell of the same virtual grids (CReportRecordItemNumber's caption) with the virtual
// text's links.
class CRecordItemVirtualNumber : public CReportRecordItemNumber {
  DECLARE_DYNAMIC(CRecordItemVirtualNumber)
 public:
  CRecordItemVirtualNumber(HWND hOwner, double dValue, int nDecimals, const CString& strSuffix,
                           const CString& strPrefix, int nExtra)
      : CReportRecordItemNumber(dValue, nDecimals, strSuffix, strPrefix, nExtra), m_hOwner(hOwner) {}
  CRecordItemVirtualNumber(HWND hOwner, const CString& strValue, int nDecimals, const CString& strSuffix,
                           const CString& strPrefix, int nExtra)
      : CReportRecordItemNumber(strValue, nDecimals, strSuffix, strPrefix, nExtra), m_hOwner(hOwner) {}
  int Draw(XTP_REPORTRECORDITEM_DRAWARGS* pDrawArgs) override;
  void OnMouseMove(UINT nFlags, CPoint point, CXTPReportControl* pControl = nullptr) override;
  void OnClick(XTP_REPORTRECORDITEM_CLICKARGS* pClickArgs) override;
  LRESULT GetLastAnswer() const { return m_lastAnswer; }

 protected:
  HWND m_hOwner;
  LRESULT m_lastAnswer = 0;
};

// The quick report's type text: sorts by trade type (other types first, then regular, fixed
// price, odd lot) and within a type buy before sell.
class CQuickRecordItemType : public CLombBaseRecItemText {
  DECLARE_DYNAMIC(CQuickRecordItemType)
 public:
  explicit CQuickRecordItemType(const char* pszText) : CLombBaseRecItemText(pszText ? pszText : "") {}
  int Compare(CXTPReportColumn* pColumn, CXTPReportRecordItem* pItem) override;
};
