/*
 * Fetches the broker queue of the pane's symbol and turns it into two parallel lists per side,
 * entries and names. A symbol change or a data notification leads to ReloadQueue, which requests
 * the list, decodes it into m_queue and has BuildEntries lay out the texts, with LookUpName
 * supplying each name. Everything derived is cleared before a reload, so a failed one leaves empty
 * lists and not those of the previous symbol.
 */
#include "miratholm/tick/hk/CTickBATableHKDataWnd.h"

#include <cstring>

#include "clientlibs/goxStock/CStockKey.h"

IMPLEMENT_DYNCREATE(CTickBATableHKDataWnd, CTickNoToolChildWnd)

namespace {

constexpr int kHKStock = 16;
constexpr int kBrokerTable = 7;
constexpr int kBrokerList = 9;

// Pads to four digits, so 57 becomes "0057"; a longer number stays as it is.
CString Padded(int number) {
  CString s;
  s.Format("%d", number);
  if (s.GetLength() < 4) s = CString("0000").Left(4 - s.GetLength()) + s;
  return s;
}

}  // namespace

// The broker table is only pointed to, so the pointer is dropped and nothing is deleted.
void CTickBATableHKDataWnd::Clear() {
  m_queue.Reset();
  m_bidEntries.clear();
  m_askEntries.clear();
  m_bidNames.clear();
  m_askNames.clear();
  m_pBrokerTable = nullptr;
}

// Numbers are compared as text, which gives numeric order only at equal width, hence the padding.
// "57" becomes "0057" and falls in a row from "0050" to "0059". The first matching row ends the
// search, and it yields a name only if it has exactly three texts.
CString CTickBATableHKDataWnd::LookUpName(const CPtrArray* table, const CString& number) {
  if (!table) return CString();
  const CString n = number.GetLength() < 4 ? CString("0000").Left(4 - number.GetLength()) + number : number;
  for (INT_PTR i = 0; i < table->GetSize(); ++i) {
    const auto* row = static_cast<const CStringArray*>(table->GetAt(i));
    if (!row || row->GetSize() < 1) continue;
    const CString first = row->GetAt(0), last = row->GetSize() > 1 ? row->GetAt(1) : CString();
    const bool inside = (std::strcmp(first, n) < 0 && row->GetSize() > 1 && std::strcmp(n, last) < 0) || n == first ||
                        (row->GetSize() > 1 && n == last);
    if (inside) return row->GetSize() == 3 ? row->GetAt(2) : CString();
  }
  return CString();
}

void CTickBATableHKDataWnd::BuildEntries(const CHKBrokerQueue& queue, int side, const CPtrArray* table,
                                         std::vector<CString>& entries, std::vector<CString>& names) {
  entries.clear();
  names.clear();
  const int levels = queue.GetLevelCount(side);
  int total = 0;
  for (int l = 0; l < levels; ++l) {
    const int c = queue.GetBrokerCount(l, side);
    // An empty level still takes one blank slot, and a negative count takes none. With the markers
    // between levels, bid counts 2, 0, 1 need 4 + 2 = 6 slots: two numbers, "-1s", a blank, "-2s",
    // one number.
    total += c == 0 ? 1 : c < 0 ? 0 : c;
  }
  total += levels - 1;
  // A side without levels gives 0 - 1 = -1 here and stays empty.
  if (total < 1) return;
  entries.resize(static_cast<size_t>(total));
  int i = 0;
  for (int l = 0; l < levels && i < total; ++l) {
    const int c = queue.GetBrokerCount(l, side);
    if (c == 0) {
      names.emplace_back();
      ++i;
    }
    for (int k = 0; k < c && i < total; ++k) {
      const CString number = Padded(queue.GetBrokerAt(l, side, k));
      entries[static_cast<size_t>(i)] = number;
      names.push_back(LookUpName(table, number));
      ++i;
    }
    // After the last level all slots are used, so no marker follows it.
    if (i < total) {
      CString marker;
      marker.Format("%s%d%s", side == 0 ? "-" : "+", l + 1, "s");
      entries[static_cast<size_t>(i)] = marker;
      names.push_back(marker);
      ++i;
    }
  }
  names.resize(entries.size());
}

BOOL CTickBATableHKDataWnd::ReloadQueue() {
  CStockKey* key = GetStockKey();
  if (!key) return FALSE;
  key->UpdateTick(kBrokerList, 0, 0);
  Clear();
  // While the list is still empty the request is repeated, at most three times.
  for (int tries = 0; tries < 3 && key->GetTickCurrentIndex(kBrokerList) == 0; ++tries)
    key->UpdateTick(kBrokerList, 0, 0);
  if (!m_queue.Decode(key, kBrokerList)) return FALSE;
  CStockKey::AddInfoData(kBrokerTable);
  m_pBrokerTable = CStockKey::GetInfoArray(kBrokerTable);
  // Without a broker table the reload still counts as done: the queue is decoded, but the text
  // lists stay empty.
  if (m_pBrokerTable) {
    BuildEntries(m_queue, 0, m_pBrokerTable, m_bidEntries, m_bidNames);
    BuildEntries(m_queue, 1, m_pBrokerTable, m_askEntries, m_askNames);
  }
  return TRUE;
}

void CTickBATableHKDataWnd::OnSymbolChanged() {
  Clear();
  CStockKey* key = GetStockKey();
  if (key && key->GetSymbolType() == kHKStock) {
    key->UpdateTick(kBrokerList, 0, 0);
    ReloadQueue();
  }
  if (m_hWnd) Invalidate();
}

void CTickBATableHKDataWnd::OnHalpDataNotify(WPARAM kind, LPARAM, BOOL mine) {
  CStockKey* key = GetStockKey();
  if (!mine || !key) return;
  switch (kind) {
    // These kinds only request the list again; nothing is decoded or repainted.
    case 1: case 2:
      key->UpdateTick(kBrokerList, 0, 0);
      return;
    case 3:
      // This kind repaints only after a successful reload, while kinds 4 to 6 below repaint a Hong
      // Kong stock even when the reload failed and emptied the lists.
      if (key->GetSymbolType() != kHKStock || !ReloadQueue()) return;
      break;
    case 4: case 5: case 6:
      ReloadQueue();
      if (key->GetSymbolType() != kHKStock) return;
      break;
    default:
      return;
  }
  m_nDirty = 1;
  if (m_hWnd) Invalidate();
}

void CTickBATableHKDataWnd::RedrawNow() {
  OnSymbolChanged();
  if (m_hWnd) UpdateWindow();
}
