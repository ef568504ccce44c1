// The market filter (combo 671) of the Hong Kong views: the markets that the broker's setting
// of the view names, out of the markets the active trade service trades.
//
// UI thread only.
#pragma once
#include <vector>

#include "clientlibs/goxTrade/CServiceInfo.h"
#include "miratholm/trade/broker/CHolmAccountView.h"
#include "platform/mfc/CComboBox.h"

// An item's data is 0 for every market, else the market's place in the loaded list plus one.
constexpr int kHKAllMarkets = 0;

class CHKMarketChoice {
 public:
  // Loads the active trade service's markets and fills the combo from field 4 of the broker's
  // setting of the view's configuration id ("ALL" when empty), its entries split at ",": an
  // entry equal to a market's code adds that market (its name); "ALL" adds the every-market
  // item before the first market. The selection keeps its index (none when the combo has fewer
  // items), and the owner is told of it (CBN_SELCHANGE of the combo posted to pNotify). FALSE,
  // the combo untouched, without broker information of the active service.
  BOOL Fill(CComboBox& combo, int nConfigId, CWnd* pNotify);
  // The same from a setting text and a market list.
  void Fill(CComboBox& combo, const CString& strSetting, const std::vector<CMarketInfo>& markets);
  // Whether a row of that market code and market number passes the item (-1: nothing selected).
  bool Accepts(int nItem, const CString& strCode, int nMarketNo) const;
  // The market of an item; none for every market, nothing selected or an unknown item.
  const CMarketInfo* MarketOf(int nItem) const;
  // The item of the market of that code; -1 when the list has none.
  int ItemOf(const CString& strCode) const;

 private:
  std::vector<CMarketInfo> m_markets;
};

class CBrokerServiceInfo;
// The broker information of the active trade service; NULL when there is none.
const CBrokerServiceInfo* HKActiveBrokerInfo();
// The service's name of the market of that market number (a holding's trade type plus 100);
// "" when the service lists no such market.
CString HKMarketNameOf(const CBrokerServiceInfo* pInfo, int nMarketNo);
// The service's market of a row: the one of that code, else the one of that market number;
// NULL when it lists neither.
const CMarketInfo* HKFindMarket(const CBrokerServiceInfo* pInfo, const CString& strCode, int nMarketNo);
// A row's market as the lists name it: the service's market name, the code where the service
// lists no such market. With bLotWords the odd-lot and block markets (market numbers 1 and 11)
// are named by their own words.
CString HKMarketText(const CBrokerServiceInfo* pInfo, const CString& strCode, int nMarketNo, bool bLotWords);
// The price text of a Hong Kong answer's order without a price: the answers give no price type,
// so an after-hours order (trade type 2) names the deal price and every other shows none.
CString HKZeroPriceText(int nTradeType);
// The service's display name of the exchange of a market code; the code where it lists none.
CString HKExchangeText(const CBrokerServiceInfo* pInfo, const CString& strCode);

// A Hong Kong account view whose kind combo is the market filter: filled from the broker's
// setting of the view at every initial update (the configuration id is the view's footer id),
// empty when the active service has no broker information. A view with date pickers takes
// their range from the same setting.
class CHolmHKMarketView : public CHolmAccountView {
  DECLARE_DYNAMIC(CHolmHKMarketView)
 public:
  CHolmHKMarketView();
  void OnInitialUpdate() override;
  const CHKMarketChoice& GetMarkets() const { return m_markets; }
  // Whether a row of that market code and market number passes the selected market.
  bool IsMarketShown(const CString& strCode, int nMarketNo) const { return m_markets.Accepts(GetKindItem(), strCode, nMarketNo); }
  // How many calendar months back from the market's day the date pickers reach: field 1 of the
  // broker's setting of the view, 1 when the broker gives the view no setting, 0 without broker
  // information.
  int GetMonthsBack() const;

 protected:
  // The date pickers' range: from that many months before the market's day to that day.
  void LimitDates();

  CHKMarketChoice m_markets;
};
