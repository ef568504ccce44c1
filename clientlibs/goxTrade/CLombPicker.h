// The in-cell pickers of the order grids: a drop-down list under a cell's button from which the
// trader takes a price (CLombPricePicker2: the limits, the best five asks and bids and the
// previous close) or a volume (CLombVolPicker: whole lots) without typing. A pick tells the grid
// the picker sent it (message 0x534, wParam 1, lParam the picker); the grid reads GetText.
// The row under the cell fills the picker before it opens (IPickerDataProvider). UI thread only.
#pragma once

#include <vector>

#include "platform/mfc/afxwin.h"

#define WM_LOMB_PICKER_PICK 0x534

// The trade API's own pickers, apart from the order grids' (miratholm/trade/grid/CLombPickers.h,
// which write a choice into the edited cell themselves): these tell the grid by message.
namespace tradeapi {

class CLombPicker;

// What fills a picker before it opens (an order-grid row): non-zero when the picker may open.
class IPickerDataProvider {
 public:
  virtual int ProvidePickerData(CLombPicker* pPicker) = 0;

 protected:
  ~IPickerDataProvider() = default;
};

class CLombPicker : public CWnd {
 public:
  // The grid the picks go to and the picker's type (the market it serves: 0 stocks, 1 odd lots,
  // 2 futures, 4 options, 6 foreign, 7 emerging prices, 9 emerging volumes).
  explicit CLombPicker(CWnd* pGrid = nullptr, int nType = 0);
  ~CLombPicker() override;
  int GetPickerType() const { return m_nType; }
  void SetPickerType(int nType) { m_nType = nType; }
  void SetProvider(IPickerDataProvider* pProvider) { m_pProvider = pProvider; }
  IPickerDataProvider* GetProvider() const { return m_pProvider; }
  CWnd* GetGrid() const { return m_pGrid; }

  // Lets the provider fill the picker, builds the entries around the cell's text and drops them
  // below rcButton (screen coordinates), the entry of the text selected. FALSE, with nothing
  // shown, when the provider refuses or there is no entry.
  virtual BOOL OnPick(const CRect& rcButton, const CString& strText);
  void Hide();
  BOOL IsShown() const { return GetSafeHwnd() != nullptr && IsWindowVisible(); }
  // The entries: what the list shows and the value each one stands for.
  int GetCount() const { return static_cast<int>(m_values.size()); }
  CString GetEntryText(int i) const;
  CString GetEntryValue(int i) const;
  // Takes entry i: its value becomes the text, the list closes and the grid is told. FALSE out of
  // range.
  BOOL Pick(int i);
  // The value last picked.
  CString GetText() const { return m_strText; }

  // Builds the entries for a cell's text (run by OnPick; public for the owners that show the
  // entries elsewhere). The plain picker has none.
  virtual void BuildEntries(const CString&) { ClearEntries(); }

 protected:
  void AddEntry(const CString& text, const CString& value);
  void ClearEntries();
  // The entry the cell's text names (-1: none).
  int FindValue(const CString& strText) const;
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg void OnKillFocus(CWnd* pNewWnd);
  afx_msg UINT OnGetDlgCode();
  DECLARE_MESSAGE_MAP()

  CWnd* m_pGrid;
  int m_nType;
  IPickerDataProvider* m_pProvider = nullptr;
  std::vector<CString> m_texts, m_values;
  CString m_strText;
};

// Whole lots: 1 to 10, 15, 20, 30, 50 and 100 lots; counted in shares (flag 0, or the foreign
// and emerging types 6 and 9) as that many units (SetVolUnit, shares per lot), the smallest at
// least the minimum lot (SetMinLotSize; 0: one unit). A cell's own whole-lot value that is none
// of them is listed too, in its place.
class CLombVolPicker : public CLombPicker {
 public:
  // nFlag 1: the values are counted in lots (the list shows the lots); 0: in shares.
  CLombVolPicker(CWnd* pGrid, int nType, int nFlag);
  void SetVolUnit(int nUnit) { m_nUnit = nUnit > 0 ? nUnit : 1; }
  int GetVolUnit() const { return m_nUnit; }
  void SetMinLotSize(int nLot) { m_nMinLot = nLot > 0 ? nLot : 0; }
  int GetMinLotSize() const { return m_nMinLot; }
  void BuildEntries(const CString& strText) override;

 private:
  int m_nFlag;
  int m_nUnit = 1;
  int m_nMinLot = 0;
};

// Prices around the last deal: limit up, the five asks from the highest, the five bids from the
// highest, limit down and the previous close, each listed once ("--" and empty texts left out).
class CLombPricePicker2 : public CLombPicker {
 public:
  CLombPricePicker2(CWnd* pGrid, int nType);
  // Five bid and five ask price texts (best first).
  void SetBest5BidAsk(const std::vector<CString>& bids, const std::vector<CString>& asks);
  // The limit-up, limit-down and previous-close texts ("--": none).
  void SetUpDowmPricePreClose(const std::vector<CString>& texts);
  // Texts the provider keeps with the picker (the last price first).
  void SetUserData(const std::vector<CString>& data) { m_user = data; }
  const std::vector<CString>& GetUserData() const { return m_user; }
  void BuildEntries(const CString& strText) override;

 private:
  std::vector<CString> m_bids, m_asks, m_limits, m_user;
};

// The pickers' factory: a volume picker (bVolume) or a price picker of a type for a grid.
CLombPicker* CreateLombPicker(BOOL bVolume, CWnd* pGrid, int nType);

}  // namespace tradeapi
