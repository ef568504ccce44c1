// The trade-safety settings sheet (main frame command 6424): the stock page (template 25180) and
// the futures and options page (25181) edit the trade API's live `CTradeSafeSetting`; OK writes
// each shown page into it and the trade API keeps it (the registry) at once. The stock page's
// two product lists (at most 20 each, blocked and allowed products) are edited in the product
// dialog (25182). Alt+S and Alt+T select the pages through two invisible buttons (1115, 1116).
//
// A checked limit must lie within 1 to 100 (strings 62703, 62704, 62705); an unchecked limit keeps
// its stored value. Every dependent control follows its check box at once.
//
// UI thread only.
#pragma once
#include <map>
#include <string>

#include "platform/mfc/CButton.h"
#include "platform/mfc/CDialog.h"
#include "platform/mfc/CListCtrl.h"
#include "platform/mfc/CPropertyPage.h"
#include "platform/mfc/CPropertySheet.h"
#include "platform/mfc/CStringArray.h"

class CTradeSafeSetting;

// The trade API's live settings (NULL without a trade API).
CTradeSafeSetting* GetLiveTradeSafeSetting();

class CTradeSafeProdDlg : public CDialog {
 public:
  enum : UINT { IDD = 25182, kIdEdit1 = 1121, kIdEdit2 = 1122, kIdList1 = 1202, kIdList2 = 1203 };
  explicit CTradeSafeProdDlg(CWnd* pParent);
  void SetProducts(const CStringArray& blocked, const CStringArray& allowed);
  void GetProducts(CStringArray& blocked, CStringArray& allowed) const;
  // The steps of the buttons of list 0 (blocked) or 1 (allowed); FALSE when nothing changed.
  BOOL AddProduct(int nList);
  BOOL RemoveProduct(int nList);
  BOOL LookupProduct(int nList, const CString& strText);
  int GetProductCount(int nList) const { return static_cast<int>(m_maps[nList].size()); }

 protected:
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL PreTranslateMessage(MSG* pMsg) override;

 private:
  void FillList(int nList);
  // The list view of list 0 or 1 (NULL before the dialog has its window).
  CListCtrl* ListView(int nList);
  CListCtrl m_lists[2];
  std::map<std::string, std::string> m_maps[2];  // the symbol id, both as key and as value
  CString m_current[2];
};

class CTradeSafeStockTab : public CPropertyPage {
 public:
  enum : UINT { IDD = 25180 };
  CTradeSafeStockTab();
  BOOL OnApply() override;

 protected:
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 private:
  void LoadSettings();
  void ShowSettings();
  void EnableDependants();
  void ShowProductList(UINT nEdit, const CStringArray& list);
  void OnEditProducts();
  int m_nSwitches = 0, m_nLimitA = 0, m_nLimitB = 0, m_nSubOptions = 0;
  CStringArray m_blocked, m_allowed;
};

class CTradeSafeTFXTab : public CPropertyPage {
 public:
  enum : UINT { IDD = 25181 };
  CTradeSafeTFXTab();
  BOOL OnApply() override;

 protected:
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 private:
  void EnableDependants();
  int m_nSwitches = 0, m_nLimit = 0, m_nSubOptions = 0;
};

class CTradeSafeSettingDlg : public CPropertySheet {
 public:
  // nPageMask 0 both pages (stocks first); else bit 0x01 the stock page, 0x02 the futures page.
  CTradeSafeSettingDlg(LPCTSTR pszTitle, CWnd* pParent, int nPageMask, UINT nStartPage);
  CTradeSafeStockTab& GetStockTab() { return m_stock; }
  CTradeSafeTFXTab& GetFutTab() { return m_fut; }

 protected:
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 private:
  CTradeSafeStockTab m_stock;
  CTradeSafeTFXTab m_fut;
  CButton m_keys[2];
};
