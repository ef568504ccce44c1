/*
 * Turns the rows of a symbol's tick series 9 into named bid and ask entries, and gives an entry's
 * texts and colours for drawing. LoadDealerQuotes drives it: it picks the information kind, asks
 * for that kind's table once, then fills each entry and has it look up its own names. An entry
 * needs its kind and code before LoadNames, because the lookup depends on both.
 */
#include "miratholm/tick/DealerQuotes.h"

#include <algorithm>

#include "clientlibs/goxStock/CStockKey.h"
#include "miratholm/common/style/CColorScheme.h"
#include "platform/mfc/CStringArray.h"
#include "platform/win32/codepage.h"

namespace {
// Marks a missing price, limit or reference; a price of 0 is treated as missing as well.
constexpr int kNoValue = static_cast<int>(0x80000000u);
}

void CDealerQuoteEntry::Reset() {
  m_price = kNoValue;
  m_volume = 0;
  m_code.Empty();
  for (CString& n : m_names) n.Empty();
  m_infoKind = 1;
}

void CDealerQuoteEntry::Set(const CString& code, double volume, int price) {
  m_code = code;
  m_volume = volume;
  m_price = price;
}

CString CutAfterWideChars(const CString& text, int n) {
  const int len = text.GetLength();
  int wide = 0;
  for (int i = 0; i < len;) {
    const int step = IsDBCSLeadByte(static_cast<BYTE>(text[i])) ? 2 : 1;
    // The min keeps i inside the text when a lead byte is the last byte and has no trail byte.
    i = std::min(len, i + step);
    if (step == 2 && ++wide == n) return text.Left(i);
  }
  return text;
}

void CDealerQuoteEntry::LoadNames(CStockKey* key, BOOL more) {
  for (CString& n : m_names) n.Empty();
  if (!key || m_code.IsEmpty()) return;
  // The code stands in as both names first, so it remains when the table, the record or the
  // record's text is missing.
  if (m_infoKind == 5) m_names[0] = m_names[1] = m_code;
  const CPtrArray* table = CStockKey::GetInfoArray(m_infoKind);
  if (!table) return;
  for (INT_PTR i = 0; i < table->GetSize(); ++i) {
    const auto* row = static_cast<const CStringArray*>(table->GetAt(i));
    if (!row || row->GetAt(0) != m_code) continue;
    // A kind-5 record names the code with one text; the others with at least three more.
    if (row->GetSize() < (m_infoKind == 5 ? 2 : 4)) return;
    m_names[0] = row->GetAt(1);
    m_names[1] = m_infoKind == 5 ? CutAfterWideChars(row->GetAt(1), 4) : CString();
    if (m_infoKind != 5 && more) {
      if (row->GetSize() > 2) m_names[1] = row->GetAt(2);
      if (row->GetSize() > 3) m_names[2] = row->GetAt(3);
    }
    return;
  }
}

void CDealerQuoteEntry::GetTexts(CString out[4]) const {
  out[0] = m_names[0];
  out[1] = m_names[1];
  out[2].Format("%.0f", m_volume);
  out[3] = m_code;
}

CString CDealerQuoteEntry::GetPriceText(CStockAttr* attr) const {
  CString s;
  if (m_price == kNoValue || m_price == 0 || !attr) return s;
  attr->GetPriceString(m_price, s);
  return s;
}

void CDealerQuoteEntry::GetColors(CColorScheme* scheme, CStockKey* key, COLORREF* text, COLORREF* back) const {
  if (!scheme) return;
  int t = 27, b = 20;
  if (key && m_price != kNoValue && m_price != 0) {
    const long up = key->GetField(10), down = key->GetField(11), ref = key->GetField(6);
    // The limits are tested before the reference, so a price at a limit gets the limit's colours
    // and not merely those of a rise or fall.
    if (up != kNoValue && m_price == up) t = 347, b = 31;
    else if (down != kNoValue && m_price == down) t = 348, b = 33;
    else if (ref != kNoValue && ref > 0 && m_price != ref) t = m_price > ref ? 28 : 29;
  }
  if (text) *text = scheme->GetColor(t);
  if (back) *back = scheme->GetColor(b);
}

void LoadDealerQuotes(CStockKey* key, std::vector<CDealerQuoteEntry>* bids, std::vector<CDealerQuoteEntry>* asks) {
  bids->clear();
  asks->clear();
  if (!key) return;
  const int kind = key->GetSymbolType() == 27 ? 5 : 1;
  CStockKey::AddInfoData(kind);
  const int n = key->GetTickCurrentIndex(9);
  for (int i = 0; i < n; ++i) {
    CString code, side;
    key->GetTickFieldString(9, i, 68, code, 0);
    key->GetTickFieldString(9, i, 71, side, 0);
    // Any side text other than "0", an empty one included, puts the quote among the asks.
    std::vector<CDealerQuoteEntry>* list = side == "0" ? bids : asks;
    // Quotes beyond the twentieth of a side are not kept.
    if (static_cast<int>(list->size()) >= kMaxDealerQuotes) continue;
    CDealerQuoteEntry e;
    // Reset puts the kind back to 1, so the kind has to be set after it.
    e.Reset();
    e.SetInfoKind(kind);
    e.Set(code, static_cast<double>(key->GetTickField(9, i, 69)), static_cast<int>(key->GetTickField(9, i, 48)));
    e.LoadNames(key);
    list->push_back(std::move(e));
  }
}
