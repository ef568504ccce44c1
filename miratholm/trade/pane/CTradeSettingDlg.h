// The trade settings sheet (main frame command 6423, the trade menu): seven pages over a working
// copy of the trade API's `CTradePriceSetting` (the caller sets `m_pSetting` before the sheet runs,
// copies it back and saves it on OK):
// 0 the price each market's order forms start from (25165), 1 the trade bar's price type and
// real-time price per market (25166), 2 where an order the user picks goes (25167), 3 the
// after-order switches of stocks, futures and Hong Kong (25168), 4 order splitting (25170), 5
// whether a picked symbol goes to the shown trade form, and the forms' starting quantity (25169),
// 6 where the quote grid's double click sends its order (25163). The page mask's bit n adds page n
// (0: pages 0 to 4). Alt+K, T, Q, S, C select pages 0 to 4 through invisible buttons 1115-1119.
// The markets listed are those of the active trade service (`CDealMgr::GetSupportTrade`); the
// after-order page lists those of the user's accounts.
//
// UI thread only.
#pragma once
#include <map>
#include <utility>
#include <vector>

#include "clientlibs/goxTrade/CTradePriceSetting.h"
#include "miratholm/trade/grid/CTransparentStatic.h"
#include "platform/mfc/CButton.h"
#include "platform/mfc/CDialog.h"
#include "platform/mfc/CPropertyPage.h"
#include "platform/mfc/CPropertySheet.h"
#include "platform/mfc/CStringArray.h"
#include "platform/xtp/CXTButton.h"
#include "platform/xtp/CXTResizeDialog.h"

class CTradeSettingDlg;

// The pages the main frame opens: every page but the trade bar's price page.
constexpr int kTradeSettingPagesOfFrame = 0x7D;

// The working settings of the sheet a page stands in; NULL for another parent.
CTradePriceSetting* GetWorkingSettings(CWnd* pPage);

// The base of the pages that know whether their dialog exists.
class CTradeSettingTabBase : public CPropertyPage {
 public:
  CTradeSettingTabBase() = default;
  explicit CTradeSettingTabBase(UINT nTemplate) : CPropertyPage(nTemplate) {}
  BOOL IsInitialized() const { return m_bInitialized; }
  virtual void LoadFromSetting() {}

 protected:
  BOOL OnInitDialog() override;
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()
  BOOL m_bInitialized = FALSE;
};

// A market row of a page: the market type and its label's string id.
using TradeMarketRow = std::pair<int, UINT>;

// What the market pages 0 and 1 share: one value per market type, picked in combo 1242 and
// edited by radios 1161-1163 (and, on page 1, the real-time price box 1181).
class CTradeMarketTab : public CPropertyPage {
 public:
  enum : UINT { kIdCombo = 1242, kIdRadio1 = 1161, kIdBox = 1181 };
  BOOL OnApply() override;
  const std::vector<TradeMarketRow>& GetRows() const { return m_rows; }
  // The page's working value of a market type (-1 without one).
  int GetValue(int nMarketType) const;

 protected:
  // bBar: page 1 (the bar's price type), else page 0 (the forms' price).
  CTradeMarketTab(UINT nTemplate, BOOL bBar);
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 private:
  void BuildMarketRows();
  void ShowSelectedMarket();
  int SelectedMarket() const;
  BOOL m_bBar;
  std::vector<TradeMarketRow> m_rows;
  std::map<int, CTPSettingType> m_values;
};

// Page 0: the price that picking a quote brings into each market's order forms.
class CTradeSettingTab : public CTradeMarketTab {
 public:
  enum : UINT { IDD = 25165 };
  CTradeSettingTab() : CTradeMarketTab(IDD, FALSE) {}
};

// Page 1: the trade bar's price type and real-time price of each market.
class CTradeBarSettingTab : public CTradeMarketTab {
 public:
  enum : UINT { IDD = 25166 };
  CTradeBarSettingTab() : CTradeMarketTab(IDD, TRUE) {}
};

// Page 2: where an order the user picks goes, a mode 0, 1 or 2 by radios 1161-1163.
class CTradeToBarSettingTab : public CPropertyPage {
 public:
  enum : UINT { IDD = 25167 };
  CTradeToBarSettingTab();
  BOOL OnApply() override;
  int GetMode() const { return m_nMode; }

 protected:
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 private:
  int m_nMode = 0;
};

// Page 6: where the quote grid's double click sends its order, a mode 0, 1 or 2 by radios
// 1161-1163; its apply asks the sheet's change summary.
class CTradeToBarSettingTab2 : public CTradeSettingTabBase {
 public:
  enum : UINT { IDD = 25163 };
  CTradeToBarSettingTab2();
  BOOL OnApply() override;
  void LoadFromSetting() override;
  int GetMode() const { return m_nMode; }

 protected:
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 private:
  int m_nMode = 0;
};

// Page 3: the after-order word of each market (combo 1242, boxes 1181-1186, note 652).
class CTradeAfterSettingTab : public CPropertyPage {
 public:
  enum : UINT { IDD = 25168, kIdCombo = 1242, kIdBox1 = 1181, kIdNote = 652 };
  CTradeAfterSettingTab();
  BOOL OnApply() override;
  // The page's word of market type 0, 1 or 4.
  int GetWord(int nMarketType) const;
  const std::vector<TradeMarketRow>& GetRows() const { return m_rows; }
  const CTransparentStatic& GetNote() const { return m_note; }

 protected:
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 private:
  void ShowSelectedMarket();
  int SelectedMarket() const;
  std::vector<TradeMarketRow> m_rows;
  CTransparentStatic m_note;
  std::map<int, int> m_words{{0, 0}, {1, 0}, {4, 0}};
};

// Page 4: splitting of board-lot (box 1181, volume 1126) and odd-lot orders (box 1182, volume 1127).
class CTradeAftDefSettingTab : public CTradeSettingTabBase {
 public:
  enum : UINT { IDD = 25170, kIdSplit = 1181, kIdSplitOdd = 1182, kIdVol = 1126, kIdOddVol = 1127 };
  CTradeAftDefSettingTab();
  BOOL OnApply() override;
  void LoadFromSetting() override;

 protected:
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
};

// Page 5: the price-to-order switch (box 1181) and the forms' starting quantity (edit 1128).
class CTradeBarSyncSettingTab : public CPropertyPage {
 public:
  enum : UINT { IDD = 25169, kIdBox = 1181, kIdQty = 1128 };
  CTradeBarSyncSettingTab();
  BOOL OnApply() override;

 protected:
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
};

// The summary of the changes shown before the sheet closes: two columns of lines.
class CTradeSettingMsgDlg : public CXTResizeDialog {
 public:
  enum : UINT { IDD = 25195, kIdLeft = 651, kIdRight = 652 };
  CTradeSettingMsgDlg(const CStringArray& left, const CStringArray& right, CWnd* pParent);
  CXTButton& GetOkButton() { return m_ok; }
  CXTButton& GetCancelButton() { return m_cancel; }

 protected:
  BOOL OnInitDialog() override;

 private:
  CStringArray m_left, m_right;
  CXTButton m_ok, m_cancel;
};

class CTradeSettingDlg : public CPropertySheet {
 public:
  static constexpr int kPages = 7;
  CTradeSettingDlg(LPCTSTR pszTitle, CWnd* pParent, int nPageMask, UINT nStartPage);
  // The copy every page edits; set before the sheet runs.
  CTradePriceSetting* m_pSetting = nullptr;
  BOOL IsPagePresent(int nIndex) const { return nIndex >= 0 && nIndex < kPages && m_present[nIndex]; }
  // A page's dialog exists (its bit) / a page applied (its bit): when every page shown so far
  // has applied, the summary dialog asks; TRUE to go on.
  void OnPageInitialized(int nBit) { m_nInitialized |= nBit; }
  BOOL OnPageApplied(int nBit);
  // The lines of the change summary.
  void BuildChangeSummary(CStringArray& left, CStringArray& right) const;
  // Alt+K, T, Q, S, C: page 0 to 4 when present.
  void OnSelectPage(UINT nId);
  CTradeSettingTab& GetPriceTab() { return m_price; }
  CTradeBarSettingTab& GetBarTab() { return m_bar; }
  CTradeToBarSettingTab& GetToBarTab() { return m_toBar; }
  CTradeAfterSettingTab& GetAfterTab() { return m_after; }
  CTradeAftDefSettingTab& GetSplitTab() { return m_split; }
  CTradeBarSyncSettingTab& GetSyncTab() { return m_sync; }
  CTradeToBarSettingTab2& GetToBarTab2() { return m_toBar2; }

 protected:
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 private:
  CTradeSettingTab m_price;
  CTradeBarSettingTab m_bar;
  CTradeToBarSettingTab m_toBar;
  CTradeAfterSettingTab m_after;
  CTradeAftDefSettingTab m_split;
  CTradeBarSyncSettingTab m_sync;
  CTradeToBarSettingTab2 m_toBar2;
  BOOL m_present[kPages] = {TRUE, TRUE, TRUE, TRUE, TRUE, TRUE, TRUE};
  CButton m_keys[5];
  int m_nInitialized = 0;
  int m_nApplied = 0;
};
