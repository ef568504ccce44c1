#include "miratholm/panes/signals/TradeAlertRows.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "miratholm/common/system/CommonHost.h"
#include "miratholm/common/text/ValueValidity.h"
#include "miratholm/marquee/SpreadRules.h"
#include "miratholm/layout/ScaledValueText.h"

namespace {

constexpr int kQuoteMarket = 999999999;

// The price in as many decimals as the symbol's step shows.
CString PriceText(int value, const TradeAlertSymbol& s) {
  int shown = s.decimals;
  if (s.stepRule != 0) {
    const short rule = static_cast<short>(s.stepRule);
    GetTickSize(value, &s.decimals, &rule, &shown);
  }
  CString text;
  FormatScaledValue(value, kDecimalValueKind, s.decimals, std::max(std::min(shown, s.decimals), 0), &text);
  return text;
}

CString QuoteText(int value, const TradeAlertSymbol& s) {
  if (value == 0 || value == kTradeAlertNone || value == -kQuoteMarket) return CString("--");
  if (value == kQuoteMarket) {
    // The market-order word of the product's language.
    CString market;
    market.LoadString(64900);
    return market;
  }
  return PriceText(value, s);
}

// A futures volume in whole lots: up to three decimals, trailing zeros dropped.
CString LotsText(double lots) {
  CString text;
  text.Format("%.3f", lots);
  while (text.Find('.') >= 0 && (text.Right(1) == "0" || text.Right(1) == ".")) {
    const bool dot = text.Right(1) == ".";
    text = text.Left(text.GetLength() - 1);
    if (dot) break;
  }
  return text;
}

void VolumeText(const TradeAlertSymbol& s, int type, int volume, int rest, CString* text, int* value) {
  text->Empty();
  if (type == 7 || type == 10 || type == 14 || type == 19) {
    *value = kTradeAlertNone;
    return;
  }
  *value = volume;
  if (type == 12) {
    if (volume == kTradeAlertNone || rest == kTradeAlertNone || s.multiplier <= 0) return;
    const double total = static_cast<double>(rest) + static_cast<double>(volume) * s.multiplier;
    *text = total == 0 ? CString("0") : LotsText(total / s.multiplier);
    return;
  }
  if (volume != kTradeAlertNone) text->Format("%d", volume);
}

}  // namespace

BOOL HasRealtimeAuth() {
  ICommonHost* host = GetCommonHost();
  const CString listed = host ? host->GetLoginValue("REALTIMEEXCHAUTH") : CString();
  int start = 0;
  while (start <= listed.GetLength()) {
    int end = listed.Find(',', start);
    if (end < 0) end = listed.GetLength();
    CString item = listed.Mid(start, end - start);
    item.Trim();
    if (!item.IsEmpty() && atoi(item.GetString()) == 7 && item.SpanIncluding("0123456789") == item) return TRUE;
    start = end + 1;
  }
  return FALSE;
}

int FormatChangeRatio(int type, int option, int price, int reference, CString* text, int mode) {
  if (text) text->Empty();
  if (price == kTradeAlertNone || (reference == 0 && !(type == 6 && option == 1))) return kTradeAlertNone;
  if (reference == 0) {
    if (text) *text = "--";
    return kTradeAlertNone;
  }
  const double change = static_cast<double>(price) - reference;
  const double exact = change * 10000.0 / reference;
  const int ratio = static_cast<int>(exact < 0 ? -std::floor(-exact + 0.5) : std::floor(exact + 0.5));
  if (text) {
    const double shown = std::abs(ratio) * 0.01;
    const char* suffix = mode == 0 ? "%" : "";
    if (mode == 1) text->Format("%.2f%%", shown);
    else if (change > 0) text->Format("+%.2f%s", shown, suffix);
    else if (change < 0) text->Format("-%.2f%s", shown, suffix);
    else text->Format("%.2f%s", shown, suffix);
  }
  return ratio;
}

BOOL FillTradeAlertRow(CTradeAlertRow* row, const TradeAlertRecord* rec, int trigger, const TradeAlertSymbol* sym) {
  if (row == nullptr || rec == nullptr || sym == nullptr || sym->symbol.IsEmpty()) return FALSE;
  const TradeAlertSymbol& s = *sym;
  if (s.hasType) row->type = s.type;
  if (s.hasOption) row->option = s.option;
  const int type = row->type, option = row->option;
  row->symbol = s.symbol;
  row->name = s.name;
  row->text155 = s.text155;
  row->text156 = s.text156;
  row->text157 = s.text157;
  row->text164 = s.text164;
  row->reference = rec->reference;
  row->bandA = rec->bandA;
  row->bandB = rec->bandB;
  row->refVolume = rec->refVolume;
  row->directionText = rec->direction ? CString(rec->direction, 1) : CString();

  row->time = rec->time;
  if (rec->time < 1) row->timeText = "--";
  else row->timeText.Format("%02d:%02d:%02d", rec->time / 3600, rec->time / 60 % 60, rec->time % 60);

  const int price = type == 17 ? rec->price2 : rec->price;
  const bool priceOk = IsValidPrice(price, type, option);
  row->price = priceOk ? price : 0;
  row->priceText = priceOk ? PriceText(price, s) : CString();

  row->quote1 = rec->price2;
  row->quote1Text = QuoteText(rec->price2, s);
  row->quote2 = rec->price3;
  row->quote2Text = QuoteText(rec->price3, s);

  row->trigger = trigger == 1 ? row->price : trigger == 49 ? rec->price2 : trigger == 50 ? rec->price3 : kTradeAlertNone;
  row->triggerText = row->trigger != 0 && row->trigger != kTradeAlertNone ? PriceText(row->trigger, s) : CString("--");

  const bool refOk = IsValidPrice(rec->reference, type, option);
  row->change = row->ratioChange = kTradeAlertNone;
  row->changeText = row->ratioText = priceOk ? CString("--") : CString();
  if (priceOk && refOk) {
    const int change = price - rec->reference;
    const CString text = change < 0 ? "-" + PriceText(-change, s) : PriceText(change, s);
    if (!text.IsEmpty()) {
      row->changeText = text;
      row->change = change;
    }
    CString ratio;
    if (FormatChangeRatio(type, option, price, rec->reference, &ratio, 2) != kTradeAlertNone) {
      row->ratioText = ratio;
      row->ratioChange = change;
    }
  }

  VolumeText(s, type, rec->volume, rec->volumeRest, &row->volumeText, &row->volume);
  if (type == 16 && s.exchange == 7 && !HasRealtimeAuth()) {
    row->volumeText = "--";
    row->volume = kTradeAlertNone;
  }
  VolumeText(s, type, rec->volume2, rec->volume2Rest, &row->volume2Text, &row->volume2);

  row->exchange = s.exchange;
  row->exchangeText = s.exchange != kTradeAlertNone ? s.exchangeName : CString();
  if (type == 1) {
    row->text186 = "--";
    row->value186 = 1;
  } else {
    row->text186.Format("%d", s.value186);
    row->value186 = s.value186;
  }
  return TRUE;
}

// ---- The inbox --------------------------------------------------------------------------------

void CTradeAlertInbox::SetMaxCount(int n) {
  if (n < 0) return;
  DeleteAll();
  m_max = n;
}

void CTradeAlertInbox::AddAlert(int rowId, const TradeAlertRecord& rec, int trigger, const TradeAlertSymbol& sym) {
  auto* row = new CTradeAlertRow;
  row->rowId = rowId;
  if (!FillTradeAlertRow(row, &rec, trigger, &sym)) {
    delete row;
    return;
  }
  if (static_cast<int>(m_rows.size()) > m_max) {
    delete m_rows.front();
    m_rows.erase(m_rows.begin());
  }
  m_rows.push_back(row);
}

BOOL CTradeAlertInbox::GetAt(int i, CTradeAlertRow*& row) const {
  row = i >= 0 && i < GetCount() ? m_rows[static_cast<size_t>(i)] : nullptr;
  return row != nullptr;
}

void CTradeAlertInbox::DeleteAll() {
  for (CTradeAlertRow* r : m_rows) delete r;
  m_rows.clear();
}

// ---- The ring ---------------------------------------------------------------------------------

int CTradeAlertRing::SetCapacity(int n) {
  if (n < 0) return n;
  const int old = GetCapacity();
  Clear();
  m_slots.assign(static_cast<size_t>(n), nullptr);
  return old;
}

int CTradeAlertRing::Add(CTradeAlertRow* row) {
  if (m_slots.empty() || row == nullptr) {
    delete row;
    return 0;
  }
  const int slot = m_write;
  delete m_slots[static_cast<size_t>(slot)];
  m_slots[static_cast<size_t>(slot)] = row;
  m_write = (m_write + 1) % GetCapacity();
  if (m_write == 0) m_wrapped = true;
  return slot;
}

CTradeAlertRow* CTradeAlertRing::GetAt(int slot) const {
  return slot >= 0 && slot < GetCapacity() ? m_slots[static_cast<size_t>(slot)] : nullptr;
}

int CTradeAlertRing::GetRowId(int slot) const {
  const CTradeAlertRow* r = GetAt(slot);
  return r ? r->rowId : -1;
}

int CTradeAlertRing::GetSymbolType(int slot) const {
  const CTradeAlertRow* r = GetAt(slot);
  return r ? r->type : -1;
}

int CTradeAlertRing::NextSlot(int s) const { return m_slots.empty() || s < 0 ? -1 : (s + 1) % GetCapacity(); }

int CTradeAlertRing::FillOrder(std::vector<int>& order, int shift) const {
  const int n = static_cast<int>(order.size()), k = GetStoredCount();
  if (n <= 0) return 0;
  int slot = GetOldestSlot();
  if (k > n) {
    // Skip the oldest rows that do not fit.
    for (int i = 0; i < k - n; ++i) slot = NextSlot(slot);
    std::vector<int> newest(static_cast<size_t>(n));
    for (int j = 0; j < n; ++j, slot = NextSlot(slot)) newest[static_cast<size_t>(j)] = slot;
    const int s = ((shift % n) + n) % n;
    for (int j = 0; j < n; ++j) order[static_cast<size_t>((s + j) % n)] = newest[static_cast<size_t>(j)];
    return s;
  }
  for (int j = 0; j < n; ++j) {
    order[static_cast<size_t>(j)] = j < k ? slot : -1;
    if (j < k) slot = NextSlot(slot);
  }
  return k == n ? 0 : k;
}

void CTradeAlertRing::Resize(int n) {
  if (n < 0 || n == GetCapacity()) return;
  std::vector<CTradeAlertRow*> kept;
  const int k = GetStoredCount();
  int slot = GetOldestSlot();
  for (int i = 0; i < k; ++i, slot = NextSlot(slot)) {
    CTradeAlertRow*& r = m_slots[static_cast<size_t>(slot)];
    if (i < k - n) delete r;
    else kept.push_back(r);
    r = nullptr;
  }
  m_slots.assign(static_cast<size_t>(n), nullptr);
  for (size_t i = 0; i < kept.size(); ++i) m_slots[i] = kept[i];
  m_write = n > 0 ? static_cast<int>(kept.size()) % n : 0;
  m_wrapped = n > 0 && static_cast<int>(kept.size()) == n;
}

void CTradeAlertRing::Clear() {
  for (CTradeAlertRow* r : m_slots) delete r;
  m_slots.clear();
  m_write = 0;
  m_wrapped = false;
}

int CTradeAlertRing::GetFieldText(int slot, int field, CString* out, int mode) const {
  CString text;
  int value = kTradeAlertNone;
  const CTradeAlertRow* r = GetAt(slot);
  if (r == nullptr) {
    if (out) out->Empty();
    return kTradeAlertNone;
  }
  switch (field) {
    case 1:
      text = r->symbol;
      if (mode == 0 && text.ReverseFind('.') > 0) text = text.Left(text.ReverseFind('.'));
      break;
    case 2: text = r->name; break;
    case 155: text = r->text155; break;
    case 156: text = r->text156; break;
    case 157: text = r->text157; break;
    case 164: text = r->text164; break;
    case 53: text = r->directionText; break;
    case 6: value = r->reference; break;
    case 10: value = r->bandA; break;
    case 11: value = r->bandB; break;
    case 82: value = r->refVolume; break;
    case 109: value = r->option; break;
    case 47: text = r->timeText; value = r->time; break;
    case 48: text = r->priceText; value = r->price; break;
    case 49: text = r->quote1Text; value = r->quote1; break;
    case 50: text = r->quote2Text; value = r->quote2; break;
    case 51: text = r->volumeText; value = r->volume; break;
    case 52: text = r->volume2Text; value = r->volume2; break;
    case 78: text = r->changeText; value = r->change; break;
    case 79: text = r->ratioText; value = r->ratioChange; break;
    case 112: text = r->exchangeText; value = r->exchange; break;
    case 150: text = r->triggerText; value = r->trigger; break;
    case 186: text = r->text186; value = r->value186; break;
    default: break;
  }
  if (mode == 1 && value != kTradeAlertNone && value < 0 && text.Left(1) == "-") text = text.Mid(1);
  if (out) *out = text;
  return value;
}
