/*
 * Fills a view's combo with the markets a broker offers, checks rows against the chosen item, and
 * finds the names of markets, exchanges and missing prices for Hong Kong lists. The item data
 * written while the combo is filled are places in the market list copied at that moment, and the
 * filter and lookup methods read the same copy, so combo and list must change together. The free
 * functions keep no state; those that look up a name search the broker information passed in. The
 * view fills the combo before the base's initial update and bounds its date pickers after the
 * first one.
 */
#include "miratholm/trade/hk/HolmHKMarkets.h"

#include "clientlibs/goxTrade/CBrokerServiceInfo.h"
#include "clientlibs/goxTrade/CDealMgr.h"
#include "miratholm/common/text/DateUtil.h"
#include "miratholm/trade/grid/TradeStrings.h"
#include "platform/mfc/COleDateTime.h"
#include "platform/mfc/afxwin.h"

IMPLEMENT_DYNAMIC(CHolmHKMarketView, CHolmAccountView)

namespace {
constexpr UINT kStrAllMarkets = 61209;
constexpr UINT kStrOddLot = 38082, kStrBlock = 38080, kStrDealPrice = 37231, kStrNoPriceText = 39118;
}

BOOL CHKMarketChoice::Fill(CComboBox& combo, int nConfigId, CWnd* pNotify) {
  CDealMgr* deal = DealMgr();
  const CBrokerServiceInfo* info = deal != nullptr ? GetBrokerServiceInfo(deal->GetActServiceTSID()) : nullptr;
  if (info == nullptr || combo.GetSafeHwnd() == nullptr) return FALSE;
  Fill(combo, info->GetViewSettingText(nConfigId, 4), info->GetMarkets());
  // Setting a combo's selection in code raises no CBN_SELCHANGE, so one is posted by hand. Posting
  // lets the caller finish, the rest of the initial update included, before the handler runs.
  if (pNotify != nullptr && pNotify->GetSafeHwnd() != nullptr)
    pNotify->PostMessage(WM_COMMAND, MAKEWPARAM(combo.GetDlgCtrlID(), CBN_SELCHANGE),
                         reinterpret_cast<LPARAM>(combo.GetSafeHwnd()));
  return TRUE;
}

void CHKMarketChoice::Fill(CComboBox& combo, const CString& strSetting, const std::vector<CMarketInfo>& markets) {
  m_markets = markets;
  // Read before ResetContent, which clears the selection. No selection counts as index 0, so a
  // fresh combo opens on its first item.
  const int kept = combo.GetCurSel() < 0 ? 0 : combo.GetCurSel();
  combo.ResetContent();
  const CString setting = strSetting.IsEmpty() ? CString("ALL") : strSetting;
  int start = 0;
  for (;;) {
    const int comma = setting.Find(',', start);
    const CString entry = comma < 0 ? setting.Mid(start) : setting.Mid(start, comma - start);
    for (size_t i = 0; i < m_markets.size(); ++i) {
      if (entry == m_markets[i].Code) {
        // With markets A and B in that order, the setting "B,A" adds B with data 2, then A with
        // data 1. The data goes to the index AddString returns, since a sorted combo may not put
        // the item last.
        combo.SetItemData(combo.AddString(m_markets[i].Name), static_cast<DWORD_PTR>(i + 1));
      } else if (entry == "ALL") {
        combo.SetItemData(combo.AddString(TradeString(kStrAllMarkets)), kHKAllMarkets);
        // Without the break the entry would add the same item again for the markets that follow.
        break;
      }
    }
    if (comma < 0) break;
    start = comma + 1;
  }
  // An old index of 3 in a combo that now has 2 items gives -1 instead of an index past the end.
  combo.SetCurSel(kept < combo.GetCount() ? kept : -1);
}

const CMarketInfo* CHKMarketChoice::MarketOf(int nItem) const {
  // The test above zero keeps -1 away from the unsigned cast, where it would become a huge number.
  // With three markets, items 1 to 3 give places 0 to 2 and item 4 gives null. The pointer leads
  // into m_markets, so it must not be kept across a Fill.
  return nItem > 0 && static_cast<size_t>(nItem) <= m_markets.size() ? &m_markets[static_cast<size_t>(nItem) - 1] : nullptr;
}

bool CHKMarketChoice::Accepts(int nItem, const CString& strCode, int nMarketNo) const {
  if (nItem == kHKAllMarkets) return true;
  const CMarketInfo* market = MarketOf(nItem);
  // Either match is enough: a row with a code the list lacks can still pass by its number.
  return market != nullptr && (strCode == market->Code || nMarketNo == market->Market[0]);
}

CString HKMarketNameOf(const CBrokerServiceInfo* pInfo, int nMarketNo) {
  if (pInfo == nullptr) return CString();
  for (const CMarketInfo& m : pInfo->GetMarkets())
    if (m.Market[0] == nMarketNo) return m.Name;
  return CString();
}

const CBrokerServiceInfo* HKActiveBrokerInfo() {
  CDealMgr* deal = DealMgr();
  return deal != nullptr ? GetBrokerServiceInfo(deal->GetActServiceTSID()) : nullptr;
}

const CMarketInfo* HKFindMarket(const CBrokerServiceInfo* pInfo, const CString& strCode, int nMarketNo) {
  if (pInfo == nullptr) return nullptr;
  const std::vector<CMarketInfo>& markets = pInfo->GetMarkets();
  // The whole list is searched by code before any number is tried, so a number match early in the
  // list can't win over a code match further on.
  if (!strCode.IsEmpty())
    for (const CMarketInfo& m : markets)
      if (m.Code == strCode) return &m;
  for (const CMarketInfo& m : markets)
    if (m.Market[0] == nMarketNo) return &m;
  return nullptr;
}

CString HKMarketText(const CBrokerServiceInfo* pInfo, const CString& strCode, int nMarketNo, bool bLotWords) {
  const CMarketInfo* market = HKFindMarket(pInfo, strCode, nMarketNo);
  // The row takes the trade type of the service's market where it lists one.
  const int tradeType = market != nullptr ? market->Market[0] : nMarketNo;
  if (bLotWords && tradeType == 1) return TradeString(kStrOddLot);
  if (bLotWords && tradeType == 11) return TradeString(kStrBlock);
  return market != nullptr ? market->Name : strCode;
}

CString HKZeroPriceText(int nTradeType) { return TradeString(nTradeType == 2 ? kStrDealPrice : kStrNoPriceText); }

CString HKExchangeText(const CBrokerServiceInfo* pInfo, const CString& strCode) {
  CExchangeInfo exchange;
  return pInfo != nullptr && pInfo->FindExchange(strCode, &exchange) ? exchange.Name : strCode;
}

int CHKMarketChoice::ItemOf(const CString& strCode) const {
  for (size_t i = 0; i < m_markets.size(); ++i)
    if (m_markets[i].Code == strCode) return static_cast<int>(i) + 1;
  return -1;
}

CHolmHKMarketView::CHolmHKMarketView() {
  m_bHKAccounts = TRUE;
  // The combo is made with the view; its items come from the broker's setting.
  m_kindItems = {{kStrAllMarkets, kHKAllMarkets}};
}

void CHolmHKMarketView::OnInitialUpdate() {
  const BOOL first = GetInitialUpdateCount() == 0;
  // A failed first Fill takes out the item set up by the constructor; a later failure leaves the
  // combo's items as they were.
  if (!m_markets.Fill(m_kindCombo, static_cast<int>(GetFooterId()), this) && first && m_kindCombo.GetSafeHwnd() != nullptr)
    m_kindCombo.ResetContent();
  CHolmAccountView::OnInitialUpdate();
  if (m_bDates && first) LimitDates();
}

int CHolmHKMarketView::GetMonthsBack() const {
  CDealMgr* deal = DealMgr();
  const CBrokerServiceInfo* info = deal != nullptr ? GetBrokerServiceInfo(deal->GetActServiceTSID()) : nullptr;
  if (info == nullptr) return 0;
  const int months = info->GetViewSettingValue(static_cast<int>(GetFooterId()), 1);
  // A negative value becomes 1, but a setting of 0 stays 0.
  return months < 0 ? 1 : months;
}

void CHolmHKMarketView::LimitDates() {
  // The range reaches back from the market's day, whichever day the pickers opened on.
  const long today = GetMarketToday();
  if (today <= 0) return;
  // The day is a yyyymmdd number: 20240315 gives 2024, 3 and 15.
  const COleDateTime day(static_cast<int>(today / 10000), static_cast<int>(today / 100 % 100), static_cast<int>(today % 100), 0,
                         0, 0);
  COleDateTime first;
  if (!GetDateMonthsBefore(day, GetMonthsBack(), &first)) return;
  // The range ends at the last second of the day, so a picker holding that date with a time of day
  // is still inside it.
  const COleDateTime last(day.GetYear(), day.GetMonth(), day.GetDay(), 23, 59, 59);
  for (CDateTimeCtrl* picker : {&m_start, &m_end})
    if (picker->GetSafeHwnd() != nullptr) picker->SetRange(&first, &last);
}
