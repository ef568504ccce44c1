// The strategy window of an option chain: the user picks a strategy and a month, the strategy's
// rule proposes its combination from the live chain around the underlying's price, and the
// window lists the legs at their live prices (bought at the best ask, sold at the best bid), the
// net premium, the extremes and break-evens at expiry, the greeks now, and draws the profit and
// loss chart at expiry and now. The combination's candidates at other strikes are offered in a
// second list. Prices refresh once a second while the window is open. The order button hands
// the legs, times the multiple, to the futures and options orders of the deal manager, whose
// order form asks the user first. The legs are saved to and loaded from strategy files.
//
// UI thread only.
#pragma once
#include <string>
#include <vector>

#include "clientlibs/goxStock/CStockkeyPoolMgr.h"
#include "miratholm/panes/strategy/CStrategyProfitChart.h"
#include "miratholm/panes/strategy/StrategyRules.h"
#include "platform/mfc/CButton.h"
#include "platform/mfc/CComboBox.h"
#include "platform/mfc/CDialog.h"
#include "platform/mfc/CListBox.h"
#include "platform/mfc/CStatic.h"

class COptionPaneWnd;

constexpr UINT kStrategyDialog = 434;

class CStrategyDlg : public CDialog {
 public:
  enum : UINT { kIdRule = 1301, kIdMonth, kIdLegs, kIdFigures, kIdChart, kIdCandidates, kIdGap, kIdMultiple, kIdOrder, kIdStatus, kIdLoad, kIdSave };
  static constexpr UINT kRefreshTimer = 9170;

  // The chain and the underlying it shows; month is the month index to start on (0 or 1).
  CStrategyDlg(CWnd* parent, OptionChain chain, std::string underlying, int month);
  ~CStrategyDlg() override;

  // ---- State the tests read and set ----
  void SelectRule(int index);
  void SelectMonth(int index);
  void SelectCandidate(int index);
  // Re-reads the prices, re-proposes when asked and recomputes the figures.
  void Refresh(bool repropose);
  const StrategyPack& Pack() const { return m_pack; }
  const std::vector<StrategyPack>& Candidates() const { return m_candidates; }
  double Price() const { return m_market.price; }
  double Volatility() const { return m_sigma; }
  CString FiguresText() const { return m_figuresText; }
  CStrategyProfitChart& Chart() { return m_chart; }
  int RuleIndex() const { return m_rule; }
  // The order button: the legs go to the deal manager, which asks the user before sending.
  BOOL OrderLegs();
  CString StatusText() const { return m_status; }
  // Strategy files: the shown legs saved to, or replaced by, a file's (the reason in the status).
  bool SaveTo(const std::string& path);
  bool LoadFrom(const std::string& path);

 protected:
  BOOL OnInitDialog() override;
  afx_msg void OnDestroy();
  afx_msg void OnTimer(UINT_PTR id);
  afx_msg void OnRuleChange();
  afx_msg void OnMonthChange();
  afx_msg void OnGapChange();
  afx_msg void OnCandidateChange();
  afx_msg void OnOrder() { OrderLegs(); }
  afx_msg void OnLoad();
  afx_msg void OnSave();
  DECLARE_MESSAGE_MAP()

 private:
  double PriceOf(const std::string& id, int field);
  void Propose();
  void FillPremiums(StrategyPack* pack);
  void ShowPack();
  void Subscribe();

  RuleMarket m_market;
  std::string m_underlying;
  int m_month = 0, m_rule = 2;  // the bull call spread (CRule02) first
  double m_gap = 0;
  double m_sigma = 0.2;
  int32_t m_today = 0;
  StrategyPack m_pack;
  std::vector<StrategyPack> m_candidates;
  std::unique_ptr<CRuleBase> m_ruleObj;
  CString m_figuresText, m_status;
  CStockkeyPoolMgr m_pool;
  int m_hList = 0;
  CComboBox m_cbRule, m_cbMonth, m_cbGap;
  CListBox m_lbLegs, m_lbCandidates;
  CStatic m_stFigures;
  CStrategyProfitChart m_chart;
};

// Opens the strategy window of an option pane's chain (the pane's context menu hands it here).
void OpenStrategyWindow(COptionPaneWnd* pane);
// Offers the strategy window in the option pane's context menu.
void RegisterStrategyWindow();
