/*
 * Moves the user's trade settings between memory and the program's profile section. Load offers
 * the members' present values as the defaults, so a missing key leaves such a member as it was,
 * and passes the switches and the default quantity through their setters, which bring odd stored
 * values into range. The settings of a market type travel together as one packed number under the
 * key "Market" and its index, and Save must pack them the way Load takes them apart.
 */
#include "clientlibs/goxTrade/CTradePriceSetting.h"

#include "platform/mfc/CWinApp.h"

namespace {
constexpr char kSection[] = "TradeSetting";
}  // namespace

// The pointer leads into this object's own array: a change through it changes these settings, and
// it must not outlive them.
CTPSettingType* CTradePriceSetting::GetTPSettingType(int nMarketType) {
  return nMarketType >= 0 && nMarketType < kMarketTypes ? &m_types[nMarketType] : nullptr;
}

const CTPSettingType* CTradePriceSetting::GetTPSettingType(int nMarketType) const {
  return nMarketType >= 0 && nMarketType < kMarketTypes ? &m_types[nMarketType] : nullptr;
}

void CTradePriceSetting::Load() {
  CWinApp* app = AfxGetApp();
  if (app == nullptr) return;
  auto read = [&](LPCSTR key, int def) { return static_cast<int>(app->GetProfileInt(kSection, key, def)); };
  nToBarMode = read("ToBarMode", nToBarMode);
  nToBarMode2 = read("ToBarMode2", nToBarMode2);
  nStockAfter = read("StockAfter", nStockAfter);
  nFutAfter = read("FutAfter", nFutAfter);
  nHKAfter = read("HKAfter", nHKAfter);
  SetPriceToOrder(read("PriceToOrder", m_nPriceToOrder));
  SetSplit(read("Split", m_nSplit));
  SetSplitOdd(read("SplitOdd", m_nSplitOdd));
  m_nSplitVol = read("SplitVol", m_nSplitVol);
  m_nSplitOddVol = read("SplitOddVol", m_nSplitOddVol);
  SetDefaultQty(read("DefaultQty", m_nDefaultQty));
  for (int t = 0; t < kMarketTypes; ++t) {
    CString key;
    key.Format("Market%d", t);
    // Three values a market: RTBS type, bar price type, real-time price switch.
    const int packed = read(key, 0);
    // One byte a value, lowest first: 0x010201 gives RTBS type 1, bar price type 2 and switch 1. A
    // missing key reads 0 and so clears the three values.
    m_types[t].SetRTBSType(packed & 0xFF);
    m_types[t].SetBarPriceType((packed >> 8) & 0xFF);
    m_types[t].SetShowBarRTPrice((packed >> 16) & 0xFF);
  }
}

void CTradePriceSetting::Save() const {
  CWinApp* app = AfxGetApp();
  if (app == nullptr) return;
  auto write = [&](LPCSTR key, int value) { app->WriteProfileInt(kSection, key, value); };
  write("ToBarMode", nToBarMode);
  write("ToBarMode2", nToBarMode2);
  write("StockAfter", nStockAfter);
  write("FutAfter", nFutAfter);
  write("HKAfter", nHKAfter);
  write("PriceToOrder", m_nPriceToOrder);
  write("Split", m_nSplit);
  write("SplitOdd", m_nSplitOdd);
  write("SplitVol", m_nSplitVol);
  write("SplitOddVol", m_nSplitOddVol);
  write("DefaultQty", m_nDefaultQty);
  for (int t = 0; t < kMarketTypes; ++t) {
    CString key;
    key.Format("Market%d", t);
    // The masks keep a value from spilling into its neighbour's byte.
    write(key, (m_types[t].GetRTBSType() & 0xFF) | ((m_types[t].GetBarPriceType() & 0xFF) << 8) |
                   ((m_types[t].GetShowBarRTPrice() & 0xFF) << 16));
  }
}
