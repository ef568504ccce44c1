// CReportOIView: the open-interest report of a futures and options account on the trade
// desktop. Under the query view's title bar: a title line (the page's title, "n/2"), the
// account line with the page button, the grid and a summary band (long and short contracts,
// the unrealised gain and how many positions have no price). Page 1 sums the positions per
// contract and side (their average cost weighted by contracts), page 2 lists them as the books
// hold them. Gains come from the contracts' quotes and are taken again every second; a
// position without a price shows "--" and stays out of the total.
//
// UI thread only; the query runs through the query cycle of CViewTitleBase.
#pragma once
#include <vector>

#include "clientlibs/goxTrade/COrder.h"
#include "miratholm/trade/view/CViewTitleBase.h"
#include "platform/xtp/CXTPReportControl.h"

constexpr UINT kOIReportGridId = 9705;
constexpr UINT kOIPageButtonId = 9706;
constexpr UINT_PTR kOIGainTimer = 9707;

class CReportOIView : public CViewTitleBase {
  DECLARE_DYNCREATE(CReportOIView)
 public:
  CReportOIView();

  BOOL IsAccountAccepted(const TradeAccount* pAccount) const override { return IsFutOptAccount(pAccount); }
  BOOL MakeRequest() override;
  int ParseResult(ITSResult* pResult) override;
  void ClearData() override;
  int UpdateDisplay() override;

  void NextPage();
  int GetPage() const { return m_nPage; }
  const std::vector<COrder>& GetPositions() const { return m_positions; }
  // The price source of the gains (the contracts' quotes by default).
  using PriceSource = double (*)(const CString& strContract);
  void SetPriceSource(PriceSource source) { m_price = source; }
  // Takes the prices again; TRUE when a gain changed.
  BOOL RefreshGains();
  long long GetLongContracts() const { return m_nLong; }
  long long GetShortContracts() const { return m_nShort; }
  double GetTotalGain() const { return m_dGain; }
  int GetUnpricedCount() const { return m_nUnpriced; }
  CString GetSummaryValue(int nFigure) const;
  CXTPReportControl& GetGrid() { return m_grid; }

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnDestroy();
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg void OnPageButton();
  void PaintBackground(CDC* pDC, const CRect& rc) override;
  DECLARE_MESSAGE_MAP()

  void ShowRows();

  CXTPReportControl m_grid;
  CButton m_pageButton;
  CFont m_font, m_boldFont;
  int m_nPage = 0;
  PriceSource m_price = nullptr;
  std::vector<COrder> m_positions;
  std::vector<double> m_gains;  // of the rows shown
  long long m_nLong = 0, m_nShort = 0;
  double m_dGain = 0;
  int m_nUnpriced = 0;
  CString m_strServerTime;
  CRect m_rcTitle, m_rcAccount, m_rcSummary;
};
