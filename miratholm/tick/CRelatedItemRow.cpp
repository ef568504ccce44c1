/*
 * Splits the quotes of a symbol's tick series 9 into bid and ask rows and gives each row its
 * names, texts and colours. LoadRelatedItemRows resets both arrays, sets the kind, stores the
 * quotes with Set and then has FillNames look up the codes. The kind must be set before FillNames
 * and FormatCells, because it picks the information list and the meaning of the cells.
 */
#include "miratholm/tick/CRelatedItemRow.h"

#include <algorithm>

#include "clientlibs/goxStock/CStockKey.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/text/EmergingStock.h"
#include "platform/mfc/CStringArray.h"
#include "platform/win32/codepage.h"

namespace {
// The lowest int marks a missing value. FillNames never needs it, but GetPriceText, GetColors and
// the loader all test for it before using a number.
constexpr int kNoValue = static_cast<int>(0x80000000u);
}

void CRelatedItemRow::Reset() {
  m_price = kNoValue;
  m_value = 0;
  m_code.Empty();
  m_name.Empty();
  m_shortName.Empty();
  m_info1.Empty();
  m_info2.Empty();
  // The kind falls back to 1 as well, so SetKind has to follow a Reset, as it does in
  // LoadRelatedItemRows.
  m_kind = 1;
}

void CRelatedItemRow::Set(const CString& code, double value, int price) {
  m_code = code;
  m_value = value;
  m_price = price;
}

// Walks the bytes, two at a time after a lead byte. With n = 4, two letters followed by six
// double-byte characters are cut after 2 + 8 = 10 bytes. A text with fewer than n such characters
// comes back whole.
CString CutAfterDoubleByteChars(const CString& text, int n) {
  const int len = text.GetLength();
  int wide = 0;
  for (int i = 0; i < len;) {
    const bool lead = IsDBCSLeadByte(static_cast<BYTE>(text[i])) != FALSE;
    // The limit keeps the index inside the text when a lead byte is its last byte.
    i = std::min(len, i + (lead ? 2 : 1));
    if (lead && ++wide == n) return text.Left(i);
  }
  return text;
}

void CRelatedItemRow::FillNames(CStockKey* key, BOOL detail) {
  if (!key || m_code.IsEmpty()) return;
  const CStringArray* strings = nullptr;
  if (const CPtrArray* table = CStockKey::GetInfoArray(m_kind)) {
    // A linear search that ends at the first row whose text 0 equals the code; null and empty rows
    // are skipped.
    for (INT_PTR i = 0; i < table->GetSize() && !strings; ++i) {
      const auto* row = static_cast<const CStringArray*>(table->GetAt(i));
      if (row && row->GetSize() > 0 && row->GetAt(0) == m_code) strings = row;
    }
  }
  if (!strings) {
    if (m_kind == 5) m_name = m_shortName = m_code;
    return;
  }
  if (m_kind == 5) {
    if (strings->GetSize() > 1) {
      m_name = strings->GetAt(1);
      m_shortName = CutAfterDoubleByteChars(m_name, 4);
    }
  } else if (strings->GetSize() > 3) {
    // A row with fewer than four texts leaves even the name as it was.
    m_name = strings->GetAt(1);
    if (detail) {
      m_info1 = strings->GetAt(2);
      m_info2 = strings->GetAt(3);
    }
  }
}

void CRelatedItemRow::FormatCells(CString out[4], BOOL detail, CStockAttr* attr) const {
  for (int i = 0; i < 4; ++i) out[i].Empty();
  CString value;
  CString format;
  if (attr && attr->GetSymbolType() == 12) FormatEmergingStockPrice(&format, attr, 51, m_value);
  // An empty format falls back to whole numbers, so 12.6 is shown as "13".
  value.Format(format.IsEmpty() ? CString("%.0f") : format, m_value);
  if (m_kind != 5) {
    out[0] = m_code;
    if (detail) {
      out[1] = m_info1;
      out[2] = m_info2;
      out[3] = value;
    } else {
      out[1] = value;
    }
    return;
  }
  out[0] = detail ? m_name : m_shortName;
  out[1] = value;
  if (attr) GetPriceText(out[2], attr);
}

void CRelatedItemRow::GetPriceText(CString& text, CStockAttr* attr) const {
  text.Empty();
  if (m_price == kNoValue || !attr) return;
  attr->GetPriceString(m_price, text);
}

void CRelatedItemRow::GetColors(CColorScheme* scheme, CStockKey* key, COLORREF* text, COLORREF* back) const {
  int t = 27, b = 20;
  // A row without a price is not compared with missing limits.
  if (key && m_price != 0 && m_price != kNoValue) {
    // The limits are tested before the reference, so a price at a limit gets the limit colours and
    // not the plain ones. With a reference of 100 and no limit hit, 105 gives 28, 95 gives 29 and
    // 100 stays 27.
    const long up = key->GetField(10), down = key->GetField(11), ref = key->GetField(6);
    if (m_price == up) {
      t = 347;
      b = 31;
    } else if (m_price == down) {
      t = 348;
      b = 33;
    } else if (ref > 0 && ref != kNoValue && m_price != ref) {
      t = m_price > ref ? 28 : 29;
    }
  }
  if (!scheme) return;
  if (text) *text = scheme->GetColor(t);
  if (back) *back = scheme->GetColor(b);
}

void LoadRelatedItemRows(CStockKey* key, CRelatedItemRow* bids, int* bidCount, CRelatedItemRow* asks, int* askCount,
                         int max) {
  const int type = key ? key->GetSymbolType() : 0;
  const int kind = type == 27 ? 5 : 1;
  for (int i = 0; i < max; ++i) {
    bids[i].Reset();
    bids[i].SetKind(kind);
    asks[i].Reset();
    asks[i].SetKind(kind);
  }
  *bidCount = *askCount = 0;
  if (!key) return;
  const long base = type == 12 ? GetSymbolBasePrice(key) : 0;
  const int n = key->GetTickCurrentIndex(9);
  for (int i = 0; i < n; ++i) {
    double value = static_cast<double>(key->GetTickField(9, i, 69));
    if (type == 12) {
      if (base == 0 || base == kNoValue) continue;
      const long lots = key->GetTickField(9, i, 69), odd = key->GetTickField(9, i, 229);
      if (lots == kNoValue || odd == kNoValue) continue;
      // With a base of 1000, 3 lots and 500 odd shares give (3 x 1000 + 500) / 1000 = 3.5.
      value = (static_cast<double>(lots) * static_cast<double>(base) + static_cast<double>(odd)) / static_cast<double>(base);
    }
    CString code, side;
    key->GetTickFieldString(9, i, 68, code, 0);
    key->GetTickFieldString(9, i, 71, side, 0);
    // Any side text other than "0" counts as an ask.
    const bool bid = side == "0";
    int& count = bid ? *bidCount : *askCount;
    // Quotes beyond the side's last row are not kept.
    if (count >= max) continue;
    (bid ? bids : asks)[count++].Set(code, value, static_cast<int>(key->GetTickField(9, i, 48)));
  }
  // Only the filled rows are named; those past the count stay reset.
  for (int i = 0; i < *bidCount; ++i) bids[i].FillNames(key, TRUE);
  for (int i = 0; i < *askCount; ++i) asks[i].FillNames(key, TRUE);
}
