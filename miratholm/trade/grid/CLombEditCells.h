// The cells a user changes in place: combo cells (the chosen value's caption with a drop-down
// button; editing opens the column's choices) with their order-type, trade-type, action and
// condition kinds, the number edit cell, and the grid's in-place number editor that admits only
// what a number of its decimals can hold.
#pragma once
#include <map>
#include <vector>
#include "miratholm/trade/grid/CLombCells.h"
#include "platform/xtp/CXTPReportInplaceControls.h"

// Whether the number editor takes the character ch typed into text (decimals -1: no limit).
// Digits, '-', '%' and the apostrophe; '.' unless decimals is 0; none once the text holds as
// many digits after its point as decimals allows. Backspace, Enter and Escape always pass.
BOOL LombEditAcceptsChar(const CString& strText, UINT ch, int nDecimals);
// The text with every '-' taken out but a leading one when negatives are allowed.
CString LombStripMinus(const CString& strText, BOOL bAllowNegative);

class CLombInplaceEdit : public CXTPReportInplaceEdit {
  DECLARE_DYNCREATE(CLombInplaceEdit)
 public:
  void SetDecimals(int n) { m_nDecimals = n; }
  int GetDecimals() const { return m_nDecimals; }
  // TRUE only while the grid writes a value picked from the spin table.
  BOOL m_bPickerUpdate = FALSE;

 protected:
  afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
  afx_msg void OnKillFocus(CWnd* pNewWnd);
  DECLARE_MESSAGE_MAP()
  int m_nDecimals = -1;
};

class CLombRecItemCombo : public CLombBaseRecItem {
  DECLARE_DYNCREATE(CLombRecItemCombo)
 public:
  explicit CLombRecItemCombo(UINT nValue = 0) : m_nValue(nValue) {}
  CString GetCaption(CXTPReportColumn* pColumn) override;
  int Draw(XTP_REPORTRECORDITEM_DRAWARGS* pDrawArgs) override;
  void OnMouseMove(UINT nFlags, CPoint point, CXTPReportControl* pControl = nullptr) override;
  void OnClick(XTP_REPORTRECORDITEM_CLICKARGS* pClickArgs) override;
  // The chosen caption's constraint (the column's, else the cell's own) gives the value.
  void OnEditChanged(XTP_REPORTRECORDITEM_ARGS* pItemArgs, LPCTSTR szText) override;
  void OnConstraintChanged(XTP_REPORTRECORDITEM_ARGS* pItemArgs, CXTPReportRecordItemConstraint* pConstraint) override;
  // The width the column needs: the text's, or nChars full-width characters and the button.
  virtual int GetBestWidth(CDC* pDC, CXTPReportColumn* pColumn, int nWidth, int nChars);
  // The grid has started editing the cell: the drop-down button hides while the cell is
  // disabled or its button hidden, and a press that began on the button drops the list at once.
  virtual void OnBeginEdit(XTP_REPORTRECORDITEM_ARGS* pItemArgs);

  UINT GetValue() const { return m_nValue; }
  void SetValue(UINT n) { m_nValue = n; }
  void SetEnabled(BOOL b) { m_bEnabled = b; }
  BOOL IsEnabled() const { return m_bEnabled; }
  void SetButtonShown(BOOL b) { m_bButtonShown = b; }
  BOOL IsButtonShown() const { return m_bButtonShown; }
  void SetClearOnOutsidePress(BOOL b) { m_bClearOnOutside = b; }
  BOOL IsClearOnOutsidePress() const { return m_bClearOnOutside; }
  BOOL IsDropPending() const { return m_bDropPending; }
  void SetButtonRect(const CRect& rc) { m_rcButton = rc; }
  // The most characters the cell's in-place editor takes (0: no limit of its own).
  void SetMaxTextLength(int n) { m_nMaxText = n > 0 ? n : 0; }
  int GetMaxTextLength() const { return m_nMaxText; }
  // Whether a leading minus sign stays in the number typed (the spin cells).
  void SetAllowNegative(BOOL b) { m_bAllowNegative = b; }
  BOOL IsNegativeAllowed() const { return m_bAllowNegative; }

 protected:
  UINT m_nValue;
  int m_nMaxText = 0;
  BOOL m_bAllowNegative = FALSE;
  BOOL m_bDropPending = FALSE;
  CRect m_rcButton;
  BOOL m_bEnabled = TRUE;
  BOOL m_bButtonShown = TRUE;
  BOOL m_bClearOnOutside = FALSE;
  int m_nCaptionInset = 17;  // a caption not aligned left ends this far from the cell's right
};

// Order (credit) type, trade type, open/close action and time-in-force choices.
class CLombRecItemComboOT : public CLombRecItemCombo {
 public:
  explicit CLombRecItemComboOT(UINT nValue) : CLombRecItemCombo(nValue) { m_bClearOnOutside = TRUE; }
  CString GetCaption(CXTPReportColumn* pColumn) override;
  int Compare(CXTPReportColumn* pColumn, CXTPReportRecordItem* pItem) override;
};
class CLombRecItemComboTT : public CLombRecItemCombo {
  DECLARE_DYNAMIC(CLombRecItemComboTT)
 public:
  explicit CLombRecItemComboTT(UINT nValue = 0) : CLombRecItemCombo(nValue) { m_bClearOnOutside = TRUE; }
  CString GetCaption(CXTPReportColumn* pColumn) override;
  int Compare(CXTPReportColumn* pColumn, CXTPReportRecordItem* pItem) override;
};
class CLombRecItemComboCond : public CLombRecItemCombo {
 public:
  explicit CLombRecItemComboCond(UINT nValue) : CLombRecItemCombo(nValue) { m_bClearOnOutside = TRUE; }
  CString GetCaption(CXTPReportColumn* pColumn) override;
};

// A number typed into the cell (no spin arrows): its caption without trailing zeros.
class CLombRecItemEdit : public CLombBaseRecItem {
  DECLARE_DYNCREATE(CLombRecItemEdit)
 public:
  explicit CLombRecItemEdit(double dValue = 0);
  CString GetCaption(CXTPReportColumn* pColumn) override;
  void OnEditChanged(XTP_REPORTRECORDITEM_ARGS* pItemArgs, LPCTSTR szText) override;
  // Every change of the editor's text: minus signs as allowed, the value follows the text, and
  // the parent hears the toolkit's value-changed notification.
  void OnValidateEdit(XTP_REPORTRECORDITEM_ARGS* pItemArgs) override;
  void SetEnabled(BOOL b) {
    m_bEnabled = b;
    SetEditable(b);
  }
  void SetDecimals(int n) { m_nDecimals = n; }
  int GetDecimals() const { return m_nDecimals; }
  void SetAllowNegative(BOOL b) { m_bAllowNegative = b; }
  double GetValue() const { return m_dValue; }

 protected:
  double m_dValue;
  int m_nDecimals = -1;
  BOOL m_bAllowNegative = TRUE;
  BOOL m_bEnabled = TRUE;
};

// The steps of a row's spin cells: the next value above (nDirection 1) or below (-1) a value, as
// the row's product allows (a price on its tick ladder); FALSE leaves the value as it is.
class ILombSpinTable {
 public:
  virtual ~ILombSpinTable() = default;
  virtual BOOL SpinStep(int nItem, double dValue, int nDirection, double* pNext) = 0;
};

// A number with up and down arrows and the combo's drop-down button: typing goes into the grid's
// in-place number editor, the arrows are the grid's one shared spin control and step the value
// as the row's spin table says (by 1 without one). Kind 1 a price (999999999 shows the market
// price text), 2 a whole number (no point can be typed), other a plain number.
class CLombRecItemComboSpin : public CLombRecItemCombo {
  DECLARE_DYNAMIC(CLombRecItemComboSpin)
 public:
  CLombRecItemComboSpin(double dValue, int nKind);
  CString GetCaption(CXTPReportColumn* pColumn) override;
  int Draw(XTP_REPORTRECORDITEM_DRAWARGS* pDrawArgs) override;
  void OnEditChanged(XTP_REPORTRECORDITEM_ARGS* pItemArgs, LPCTSTR szText) override;
  void OnValidateEdit(XTP_REPORTRECORDITEM_ARGS* pItemArgs) override;
  void OnEditCanceled(XTP_REPORTRECORDITEM_ARGS* pItemArgs) override;
  int Compare(CXTPReportColumn* pColumn, CXTPReportRecordItem* pItem) override;
  int GetBestWidth(CDC* pDC, CXTPReportColumn* pColumn, int nWidth, int nChars) override;
  // The grid starts editing the cell: its spin control is placed at the cell's arrows.
  void OnBeginEdit(XTP_REPORTRECORDITEM_ARGS* pItemArgs) override;
  // The drop-down button opens the column's picker (a CLombReportCol's), fed by the cell's row
  // when the row provides picker data; without a picker nothing opens.
  void OnInplaceButtonDown(CXTPReportInplaceButton* pButton) override;
  // One arrow step from the spin control; TRUE when the value changed.
  virtual BOOL StepValue(XTP_REPORTRECORDITEM_ARGS* pItemArgs, int nDirection);
  // The next value one step away (the row's spin table, else 1), kept to the cell's bounds.
  virtual double NextValue(ILombSpinTable* pTable, int nItem, int nDirection) const;

  double GetValue() const { return m_dValue; }
  void SetValue(double d) { m_dValue = d; }
  int GetKind() const { return m_nKind; }
  void SetCanZero(BOOL b) { m_bCanZero = b; }
  void SetSpinWithoutButton(BOOL b) { m_bSpinWithoutButton = b; }
  BOOL IsSpinActive() const { return m_bEnabled && (m_bButtonShown || m_bSpinWithoutButton); }
  void SetDecimals(int n) { m_nDecimals = n; }
  int GetDecimals() const { return m_nDecimals; }
  // The arrows' rectangle in a cell (right edge R: R - 38 .. R - 17, down to the bottom - 2).
  static CRect ArrowRect(const CRect& rcCell);
  // The part of the cell the number, its arrows and its drop-down button take (the whole cell;
  // the members with a strip of choices leave the strip out).
  virtual CRect SpinPart(CXTPReportControl* pControl, CXTPReportColumn* pColumn, const CRect& rcCell) const;
  // The text typed, as the cell keeps it: minus signs out, for kind 2 no point after the first
  // character; kind 1's 999999999 becomes the market price text.
  CString CleanText(const CString& strText) const;

 protected:
  double m_dValue;
  int m_nKind;
  int m_nDecimals = -1;
  BOOL m_bCanZero = FALSE;
  BOOL m_bSpinWithoutButton = FALSE;
};

// A volume: its steps never leave 1 .. the maximum; a typed volume stays as typed.
class CLombRecItemComboSpinVol : public CLombRecItemComboSpin {
  DECLARE_DYNAMIC(CLombRecItemComboSpinVol)
 public:
  CLombRecItemComboSpinVol(double dValue, int nKind, double dMaximum);
  void OnEditChanged(XTP_REPORTRECORDITEM_ARGS* pItemArgs, LPCTSTR szText) override;
  double NextValue(ILombSpinTable* pTable, int nItem, int nDirection) const override;
  double GetMaximum() const { return m_dMaximum; }

 protected:
  double m_dMaximum;
};

// The price message the option cells send to the grid's parent after a click changed the choice:
// wParam the click's arguments (XTP_REPORTRECORDITEM_CLICKARGS*), lParam the click point. A
// non-zero answer ends the click with a redraw; 0 lets the number's own click run.
constexpr UINT kMsgSpinChoiceChanged = 1377;

// A price spin with a strip of option buttons at its right, one per choice of the column's edit
// options (their data: 0 limit, 1 reference, 2 limit up, 3 limit down, 4 market, 24 range
// market). The chosen option shows sunken and amber and names the price in place of the number.
class CLombRecItemComboSpinButton : public CLombRecItemComboSpin {
  DECLARE_DYNAMIC(CLombRecItemComboSpinButton)
 public:
  CLombRecItemComboSpinButton(double dValue, int nChoice, BOOL bShowChoice4, int nKind);
  CString GetCaption(CXTPReportColumn* pColumn) override;
  int Draw(XTP_REPORTRECORDITEM_DRAWARGS* pDrawArgs) override;
  void OnClick(XTP_REPORTRECORDITEM_CLICKARGS* pClickArgs) override;
  int GetBestWidth(CDC* pDC, CXTPReportColumn* pColumn, int nWidth, int nChars) override;

  int GetChoice() const { return m_nChoice; }
  void SetChoice(int n) { m_nChoice = n; }
  void SetActive(BOOL b) { m_bActive = b; }
  BOOL IsActive() const { return m_bActive; }
  // Options missing from the map are enabled.
  void SetOptionEnabled(int nEnabled, int nOption) { m_enabled[nOption] = nEnabled; }
  int IsOptionEnabled(int nOption) const;
  // The option buttons from the cell's right edge leftwards: each one's rectangle and data (the
  // last choice first); the spin part ends at the left of the last one.
  struct OptionButton {
    CRect rc;
    int data;
    CString caption;
  };
  std::vector<OptionButton> LayOutOptions(CDC* pDC, CXTPReportColumn* pColumn, const CRect& rcCell) const;
  CRect SpinPart(CXTPReportControl* pControl, CXTPReportColumn* pColumn, const CRect& rcCell) const override;

 protected:
  // The caption of a chosen option (empty: the number shows).
  virtual CString ChoiceCaption(int nChoice) const;
  virtual COLORREF OptionTextColor(int nOption, BOOL bLive) const;
  virtual BOOL FramesRangeMarket() const { return TRUE; }
  int m_nChoice;
  BOOL m_bShowChoice4;
  BOOL m_bActive = TRUE;
  std::map<int, int> m_enabled;
};

// The same strip with the limit-down choice in place of the range market.
class CLombRecItemComboSpinButton2 : public CLombRecItemComboSpinButton {
  DECLARE_DYNAMIC(CLombRecItemComboSpinButton2)
 public:
  using CLombRecItemComboSpinButton::CLombRecItemComboSpinButton;

 protected:
  CString ChoiceCaption(int nChoice) const override;
  COLORREF OptionTextColor(int nOption, BOOL bLive) const override;
  BOOL FramesRangeMarket() const override { return FALSE; }
};

// A price spin with a strip of radio buttons (or check boxes) at its right, one per choice of the
// column's edit options. In check-box style a click on the checked option clears the choice.
class CLombRecItemComboSpinRadio : public CLombRecItemComboSpin {
  DECLARE_DYNAMIC(CLombRecItemComboSpinRadio)
 public:
  CLombRecItemComboSpinRadio(double dValue, int nChoice, BOOL bRadioStyle, int nKind);
  CString GetCaption(CXTPReportColumn* pColumn) override;
  int Draw(XTP_REPORTRECORDITEM_DRAWARGS* pDrawArgs) override;
  void OnClick(XTP_REPORTRECORDITEM_CLICKARGS* pClickArgs) override;

  int GetChoice() const { return m_nChoice; }
  void SetChoice(int n) { m_nChoice = n; }
  BOOL IsRadioStyle() const { return m_bRadioStyle; }
  // Hidden options are neither drawn nor clicked: the cell is the price spin alone.
  void SetOptionsHidden(BOOL b) { m_bOptionsHidden = b; }
  BOOL IsOptionsHidden() const { return m_bOptionsHidden; }
  // The options' hit rectangles from the cell's right edge leftwards (the last choice first).
  std::vector<CLombRecItemComboSpinButton::OptionButton> HitOptions(CDC* pDC, CXTPReportColumn* pColumn,
                                                                    const CRect& rcCell) const;
  CRect SpinPart(CXTPReportControl* pControl, CXTPReportColumn* pColumn, const CRect& rcCell) const override;

 protected:
  int m_nChoice;
  BOOL m_bRadioStyle;
  BOOL m_bOptionsHidden = FALSE;
};

