// The in-cell pickers of the trade grids: the drop-down a spin cell's button opens in place of a
// list of fixed choices. A price picker offers the prices around the symbol's last deal, one per
// step of the market's tick ladder and inside the day's limits; a volume picker offers counts of
// whole trading units. What the list holds comes from the row of the edited cell (its
// CPickerDataProvider); a choice is written into the cell as if typed, and the grid's parent
// hears the value change as for any edit.
//
// UI thread only.
#pragma once
#include <vector>

#include "platform/mfc/CObject.h"
#include "platform/mfc/CString.h"
#include "platform/xtp/XTPReportDefines.h"

class CLombPicker;
class CWnd;
class CXTPReportControl;
class CXTPReportRecord;

// What a row answers a picker of one of its cells; 0 when it has nothing to offer.
class CPickerDataProvider {
 public:
  virtual ~CPickerDataProvider() = default;
  virtual int ProvidePickerData(CObject* pPicker) = 0;
};

class CLombPicker : public CObject {
  DECLARE_DYNAMIC(CLombPicker)
 public:
  // pGrid: the grid whose cells the picker serves (the list's owner); nType the kind of product
  // the picker is laid out for (0 board lots, 1 odd lots, 2 futures, 4 options, 6 Hong Kong,
  // 7 and 9 the emerging board).
  explicit CLombPicker(CWnd* pGrid = nullptr, int nType = 0) : m_pGrid(pGrid), m_nType(nType) {}
  ~CLombPicker() override;
  CLombPicker(const CLombPicker&) = delete;
  CLombPicker& operator=(const CLombPicker&) = delete;

  int GetPickerType() const { return m_nType; }
  void SetProvider(CPickerDataProvider* pProvider) { m_pProvider = pProvider; }
  CPickerDataProvider* GetProvider() const { return m_pProvider; }
  // The cell a choice goes to.
  void SetTarget(const XTP_REPORTRECORDITEM_ARGS& args);

  // Fills the list (the provider first, then the picker's own rule) and opens it under the
  // button's rectangle (screen coordinates), the entry equal to strText selected. FALSE, and
  // nothing opens, when the list is empty.
  virtual BOOL OnPick(const CRect& rcButton, const CString& strText);
  // The entries as the list shows them, top to bottom; the texts the cell takes.
  const std::vector<CString>& GetChoices() const { return m_choices; }
  // The entry selected when the list opened (-1: none equals the cell's text).
  int GetSelected() const { return m_nSelected; }
  // Writes entry nIndex into the target cell as if typed and closes the list. FALSE for an index
  // out of range or no target.
  BOOL Choose(int nIndex);
  void Hide();
  BOOL IsOpen() const;

 protected:
  // Makes m_choices; strText is the cell's text when the list opens.
  virtual void BuildChoices(const CString& strText);

  CWnd* m_pGrid;
  int m_nType;
  CPickerDataProvider* m_pProvider = nullptr;
  // The target: its grid, its row's record and the cell's item index (the cell itself is looked
  // up again, as the row may have gone since the list opened).
  CXTPReportControl* m_pTargetGrid = nullptr;
  CXTPReportRecord* m_pTargetRecord = nullptr;
  int m_nTargetItem = -1;
  std::vector<CString> m_choices;
  int m_nSelected = -1;
  CWnd* m_pList = nullptr;  // the drop-down window, made on first use
};

// Counts of whole trading units: 1, 2, 3, 4, 5, 10, 20, 50, 100, 200 and 500 units, none above
// the maximum. The unit is what the cell counts in (1 for a cell of lots or contracts, the
// product's lot for a cell of shares).
class CLombVolPicker : public CLombPicker {
  DECLARE_DYNAMIC(CLombVolPicker)
 public:
  CLombVolPicker(CWnd* pGrid, int nType, int nFlag) : CLombPicker(pGrid, nType), m_nFlag(nFlag) {}
  void SetVolUnit(int nUnit) { m_nUnit = nUnit > 0 ? nUnit : 1; }
  int GetVolUnit() const { return m_nUnit; }
  // A smallest count below one unit (0: none); listed first when set.
  void SetMinLotSize(int nMin) { m_nMinLot = nMin > 0 ? nMin : 0; }
  int GetMinLotSize() const { return m_nMinLot; }
  // The largest count the cell takes (0: no bound).
  void SetMaximum(int nMax) { m_nMax = nMax > 0 ? nMax : 0; }
  int GetFlag() const { return m_nFlag; }

 protected:
  void BuildChoices(const CString& strText) override;
  int m_nFlag;
  int m_nUnit = 1;
  int m_nMinLot = 0;
  int m_nMax = 0;
};

// Prices from the highest to the lowest, as the provider lays them out (the last deal among
// them, marked in the list).
class CLombPricePicker2 : public CLombPicker {
  DECLARE_DYNAMIC(CLombPricePicker2)
 public:
  CLombPricePicker2(CWnd* pGrid, int nType) : CLombPicker(pGrid, nType) {}
  // The prices (any order: the list sorts them from the highest down and drops repeats), the
  // decimals they show with, and the last deal (0: none).
  void SetPrices(const std::vector<double>& prices, int nDecimals, double dLast);
  const std::vector<double>& GetPrices() const { return m_prices; }
  double GetLastPrice() const { return m_dLast; }
  // The entry of the last deal (-1: none).
  int GetLastIndex() const;

 protected:
  void BuildChoices(const CString& strText) override;
  std::vector<double> m_prices;
  int m_nDecimals = 2;
  double m_dLast = 0;
};
