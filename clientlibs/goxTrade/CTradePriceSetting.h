// CTradePriceSetting: the user's trade settings, kept by the trade API (CDealMgr::GetTradeSetting,
// saved by CDealMgr::SaveTradeSetting in the registry section "TradeSetting"):
// - per market type (0 stocks, 1 futures, 2 options, 3 foreign futures, 4 Hong Kong, 5 odd lots,
//   6 futures spreads) a CTPSettingType: the price the order forms start from (RTBS type 0/1/2),
//   the trade bar's price type (0/1/2) and whether the bar shows the real-time price;
// - the to-bar mode (where an order the user picks goes: 0 the docked trade bar, 1 the pop-up
//   order dialog, 2 the main frame) and the second to-bar mode (the quote grid's double click);
// - the after-order words of stocks, futures and Hong Kong (bits 0x02, 0x08, 0x80, 0x100, 0x200,
//   0x400; 0x800 takes the user's trade defaults);
// - order splitting (switches and volumes of board and odd lots);
// - whether a symbol the user picks goes to the shown trade form (price-to-order), and the
//   quantity the forms start with.
// A value type: the settings sheet edits a copy and assigns it back.
#pragma once

#include "platform/mfc/afx.h"

class CTPSettingType {
 public:
  int GetRTBSType() const { return m_nRTBS; }
  void SetRTBSType(int n) { m_nRTBS = n; }
  int GetBarPriceType() const { return m_nBarPrice; }
  void SetBarPriceType(int n) { m_nBarPrice = n; }
  int GetShowBarRTPrice() const { return m_nShowRT; }
  void SetShowBarRTPrice(int n) { m_nShowRT = n; }

 private:
  int m_nRTBS = 0, m_nBarPrice = 0, m_nShowRT = 0;
  [[maybe_unused]] int m_nReserved = 0;  // the setting's fourth word, which nothing reads
};

class CTradePriceSetting {
 public:
  static constexpr int kMarketTypes = 7;
  // The after-order word bit that takes the user's trade defaults.
  static constexpr int kAfterFromDefaults = 0x800;

  int nVersion = 1;
  int nToBarMode = 0;
  int nToBarMode2 = 0;
  int nStockAfter = kAfterFromDefaults;
  int nFutAfter = kAfterFromDefaults;
  int nHKAfter = kAfterFromDefaults;

  // NULL for a market type the settings do not carry.
  CTPSettingType* GetTPSettingType(int nMarketType);
  const CTPSettingType* GetTPSettingType(int nMarketType) const;
  int GetPriceToOrder() const { return m_nPriceToOrder; }
  void SetPriceToOrder(int n) { m_nPriceToOrder = n != 0 ? 1 : 0; }
  int GetSplit() const { return m_nSplit; }
  void SetSplit(int n) { m_nSplit = n != 0 ? 1 : 0; }
  int GetSplitOdd() const { return m_nSplitOdd; }
  void SetSplitOdd(int n) { m_nSplitOdd = n != 0 ? 1 : 0; }
  int GetSplitVol() const { return m_nSplitVol; }
  void SetSplitVol(int n) { m_nSplitVol = n; }
  int GetSplitOddVol() const { return m_nSplitOddVol; }
  void SetSplitOddVol(int n) { m_nSplitOddVol = n; }
  // The forms' starting quantity in trading units (1 to 9999).
  int GetDefaultQty() const { return m_nDefaultQty; }
  void SetDefaultQty(int n) { m_nDefaultQty = n >= 1 && n <= 9999 ? n : 1; }

  void Load();
  void Save() const;

 private:
  CTPSettingType m_types[kMarketTypes];
  int m_nPriceToOrder = 1;
  int m_nSplit = 0, m_nSplitOdd = 0, m_nSplitVol = 0, m_nSplitOddVol = 0;
  int m_nDefaultQty = 1;
};
