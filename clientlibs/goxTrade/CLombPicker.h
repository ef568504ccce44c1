// The in-cell pickers of the order grids: a drop-down list under a cell's button from which the
// trader takes a price (CLombPricePicker2) or a volume (CLombVolPicker) without typing. The row
// under the cell fills the picker before it opens (IPickerDataProvider); a pick tells the grid
// the picker sent it (message 0x534, wParam 1, lParam the picker) and the grid reads GetText,
// writing it into the edited cell as if typed. The list never takes the focus, so the cell's
// editing goes on while it is open.
//
// UI thread only.
#pragma once

#include <vector>

#include "platform/mfc/afxwin.h"

#define WM_LOMB_PICKER_PICK 0x534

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
  // The grid the picks go to and the picker's type (the market it serves: 0 board lots, 1 odd
  // lots, 2 futures, 4 options, 6 foreign, 7 emerging prices, 9 emerging volumes).
  explicit CLombPicker(CWnd* pGrid = nullptr, int nType = 0);
  ~CLombPicker() override;
  CLombPicker(const CLombPicker&) = delete;
  CLombPicker& operator=(const CLombPicker&) = delete;
  int GetPickerType() const { return m_nType; }
  void SetPickerType(int nType) { m_nType = nType; }
  void SetProvider(IPickerDataProvider* pProvider) { m_pProvider = pProvider; }
  IPickerDataProvider* GetProvider() const { return m_pProvider; }
  CWnd* GetGrid() const { return m_pGrid; }

  // Lets the provider fill the picker, builds the entries around the cell's text and drops them
  // below rcButton (screen coordinates, right-aligned to it), the entry of the text selected.
  // FALSE, with nothing shown, when the provider refuses, there is no entry, or the grid's
  // window is gone; without a grid the entries are built and nothing is shown (TRUE).
  virtual BOOL OnPick(const CRect& rcButton, const CString& strText);
  void Hide();
  BOOL IsOpen() const { return GetSafeHwnd() != nullptr && IsWindowVisible(); }
  // The entries: what the list shows (top to bottom) and the value each one stands for.
  int GetCount() const { return static_cast<int>(m_values.size()); }
  CString GetEntryText(int i) const;
  CString GetEntryValue(int i) const;
  const std::vector<CString>& GetChoices() const { return m_texts; }
  // The entry selected when the list opened (-1: none equals the cell's text).
  int GetSelected() const { return m_nSelected; }
  // Takes entry i: its value becomes the text, the list closes and the grid is told. FALSE out of
  // range.
  BOOL Pick(int i);
  // The value last picked.
  CString GetText() const { return m_strText; }

  // Builds the entries for a cell's text (run by OnPick; public for the owners that show the
  // entries elsewhere). The plain picker has none.
  virtual void BuildEntries(const CString&) { ClearEntries(); }
  // The entry drawn marked (the last deal of a price list); -1: none.
  virtual int GetMarkedIndex() const { return -1; }

 protected:
  // An entry, once: a value already listed, "--" or empty is left out.
  void AddEntry(const CString& text, const CString& value);
  void ClearEntries();
  // The entry the cell's text names (-1: none): the same text, or the same number.
  int FindValue(const CString& strText) const;
  afx_msg void OnPaint();
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  afx_msg int OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message);
  DECLARE_MESSAGE_MAP()

  CWnd* m_pGrid;
  int m_nType;
  IPickerDataProvider* m_pProvider = nullptr;
  std::vector<CString> m_texts, m_values;
  int m_nSelected = -1;
  CString m_strText;
};

// Counts of whole trading units: 1, 2, 3, 4, 5, 10, 20, 50, 100, 200 and 500 units, none above
// the maximum (SetMaximum; 0: no bound). A cell that counts shares (flag 0, or the foreign and
// emerging types 6 and 9) lists that many units of shares (SetVolUnit: shares per lot), a
// smaller minimum lot first (SetMinLotSize; 0: none); a cell of lots or contracts lists the
// counts. A cell's own whole value that is none of them is listed too, in its place.
class CLombVolPicker : public CLombPicker {
 public:
  // nFlag 1: a cell of lots (the foreign and emerging types count shares all the same); 0: shares.
  CLombVolPicker(CWnd* pGrid, int nType, int nFlag);
  void SetVolUnit(int nUnit) { m_nUnit = nUnit > 0 ? nUnit : 1; }
  int GetVolUnit() const { return m_nUnit; }
  void SetMinLotSize(int nLot) { m_nMinLot = nLot > 0 ? nLot : 0; }
  int GetMinLotSize() const { return m_nMinLot; }
  void SetMaximum(int nMax) { m_nMax = nMax > 0 ? nMax : 0; }
  int GetMaximum() const { return m_nMax; }
  int GetFlag() const { return m_nFlag; }
  void BuildEntries(const CString& strText) override;

 private:
  int m_nFlag;
  int m_nUnit = 1;
  int m_nMinLot = 0;
  int m_nMax = 0;
};

// Prices from the highest to the lowest. The row lays them out (SetPrices: the prices around the
// last deal, which the list marks); without them, the quote's limit up, five asks from the
// highest, five bids from the best (each "price;volume" shows its price), limit down and
// previous close, then the provider's "name;price" rows shown as "name price", each price listed
// once.
class CLombPricePicker2 : public CLombPicker {
 public:
  CLombPricePicker2(CWnd* pGrid, int nType);
  // The prices (any order: the list sorts them from the highest down and drops repeats up to
  // the shown decimals), the decimals they show with, and the last deal (0: none).
  void SetPrices(const std::vector<double>& prices, int nDecimals, double dLast);
  const std::vector<double>& GetPrices() const { return m_prices; }
  double GetLastPrice() const { return m_dLast; }
  // The entry of the last deal (-1: none).
  int GetLastIndex() const;
  int GetMarkedIndex() const override { return GetLastIndex(); }
  // Five bid and five ask price texts (best first).
  void SetBest5BidAsk(const std::vector<CString>& bids, const std::vector<CString>& asks);
  // The limit-up, limit-down and previous-close texts ("--": none).
  void SetUpDowmPricePreClose(const std::vector<CString>& texts);
  // Texts the provider keeps with the picker (the last price first).
  void SetUserData(const std::vector<CString>& data) { m_user = data; }
  const std::vector<CString>& GetUserData() const { return m_user; }
  void BuildEntries(const CString& strText) override;

 private:
  std::vector<double> m_prices;
  int m_nDecimals = 2;
  double m_dLast = 0;
  std::vector<CString> m_bids, m_asks, m_limits, m_user;
};

// The pickers' factory: a volume picker (bVolume; a cell of lots) or a price picker of a type
// for a grid.
CLombPicker* CreateLombPicker(BOOL bVolume, CWnd* pGrid, int nType);
