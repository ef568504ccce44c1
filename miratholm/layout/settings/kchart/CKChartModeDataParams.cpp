// The parameter layer of the K-line settings: per-frequency defaults, the registry the chart
// models read, and the layout text that links and commands hand to a pane.
#include <vector>

#include "miratholm/layout/settings/kchart/CKChartModeData.h"
#include "miratholm/quote/CStockList.h"
#include "miratholm/quote/CStockMgr.h"

namespace {

// One row of default moving-average periods, shared by the frequency codes it lists; the six
// periods go to average indices 0-5 in order.
struct MARow {
  std::initializer_list<int> codes;
  int periods[6];
};

// Codes 2 to 18 each stand in exactly one row. Keep it so when adding a code, because
// ApplyMADefaults stops at the first row that matches.
const MARow kMARows[] = {
    {{2}, {8, 17, 34, 68, 135, 270}},          {{3, 4}, {13, 27, 54, 81, 108, 135}},
    {{5}, {9, 18, 36, 54, 72, 108}},           {{6}, {9, 18, 27, 36, 54, 90}},
    {{7}, {4, 9, 13, 18, 27, 45}},             {{8, 11}, {5, 10, 20, 60, 120, 240}},
    {{9, 12}, {4, 13, 26, 52, 104, 260}},      {{10, 13, 14, 15, 16}, {3, 6, 12, 24, 60, 120}},
    {{17}, {9, 18, 32, 45, 63, 98}},           {{18}, {5, 10, 20, 30, 40, 60}},
};

bool Holds(std::initializer_list<int> codes, int code) {
  for (int c : codes)
    if (c == code) return true;
  return false;
}

// Codes 7, 8 and 11, like any unlisted code, reach the final 9.
int Kind1002Default(int code) {
  if (Holds({2, 18}, code)) return 90;
  if (Holds({3, 5, 17}, code)) return 36;
  if (code == 4) return 48;
  if (code == 6) return 18;
  if (Holds({9, 10, 12, 13, 14, 15, 16}, code)) return 5;
  return 9;
}

// Fills all three values for any code: 3, 7, 8, 11 and unknown codes take the last branch, 12, 26,
// 9.
void Kind1004Defaults(int code, int out[3]) {
  auto set = [out](int a, int b, int c) {
    out[0] = a;
    out[1] = b;
    out[2] = c;
  };
  if (Holds({2, 6, 18}, code))
    set(18, 32, 12);
  else if (code == 4)
    set(8, 20, 12);
  else if (Holds({5, 17}, code))
    set(15, 19, 10);
  else if (Holds({9, 12}, code))
    set(9, 18, 5);
  else if (Holds({10, 13, 14, 15, 16}, code))
    set(4, 9, 3);
  else
    set(12, 26, 9);
}

void Kind2001Defaults(int code, int out[2]) {
  auto set = [out](int a, int b) {
    out[0] = a;
    out[1] = b;
  };
  if (Holds({2, 18}, code))
    set(40, 80);
  else if (code == 3)
    set(20, 60);
  else if (code == 4)
    set(45, 80);
  else if (Holds({5, 17}, code))
    set(18, 72);
  else if (code == 6)
    set(9, 36);
  else if (code == 7)
    set(5, 23);
  else if (Holds({9, 12}, code))
    set(4, 6);
  else if (Holds({10, 13, 14, 15, 16}, code))
    set(2, 5);
  else
    set(5, 10);
}

// Cuts the piece before the first separator off text (the whole text without one); FALSE for an
// empty text.
bool TakeToken(CString& text, char sep, CString& piece) {
  // A separator at the very end yields no further piece: "a,b," gives "a" and "b", and then the
  // emptied text ends the caller's loop. Empty pieces between two separators are still returned.
  if (text.IsEmpty()) return false;
  const int at = text.Find(sep);
  if (at < 0) {
    piece = text;
    text.Empty();
  } else {
    piece = text.Left(at);
    text = text.Mid(at + 1);
  }
  return true;
}

// Dropping empty pieces lets callers read the first character of a token without a length check:
// "M_1_2,,N" gives "M_1_2" and "N".
std::vector<CString> SplitTokens(const CString& text) {
  std::vector<CString> out;
  CString rest = text, piece;
  while (TakeToken(rest, ',', piece))
    if (!piece.IsEmpty()) out.push_back(piece);
  return out;
}

// The pieces of a token after its first (the token's name); fewer pieces when the token has
// fewer.
std::vector<CString> TokenPieces(const CString& token) {
  std::vector<CString> out;
  CString rest = token, piece;
  bool first = true;
  // Empty pieces stay in the result so that later ones keep their positions: "S1_1002__3" gives
  // "1002", "" and "3".
  while (TakeToken(rest, '_', piece)) {
    if (!first) out.push_back(piece);
    first = false;
  }
  return out;
}

}  // namespace

// A code that no row lists leaves the record's periods as they were. Code 8 gets 5, 10, 20, 60,
// 120 and 240.
void CKChartModeData::ApplyMADefaults(int code, CKChartMainSetting* record) {
  if (!record) return;
  for (const MARow& row : kMARows) {
    if (!Holds(row.codes, code)) continue;
    for (int i = 0; i < 6; ++i) record->SetMA(i, row.periods[i]);
    return;
  }
}

void CKChartModeData::ApplyKind2001Defaults(int code, CSubChartSetting* slot) {
  if (!slot) return;
  int v[2];
  Kind2001Defaults(code, v);
  slot->SetParam(0, v[0]);
  slot->SetParam(1, v[1]);
}

void CKChartModeData::ApplyKind1002Defaults(int code, CSubChartSetting* slot) {
  if (slot) slot->SetParam(0, Kind1002Default(code));
}

void CKChartModeData::ApplyKind1004Defaults(int code, CSubChartSetting* slot) {
  if (!slot) return;
  int v[3];
  Kind1004Defaults(code, v);
  for (int i = 0; i < 3; ++i) slot->SetParam(i, v[i]);
}

// The slot's kind must be set before the call, since GetKind(1) picks the branch. For kind 1002
// and 1004 the frequency matters too: at code 8 they give 9, 2, 2 and 12, 26, 9.
void CKChartModeData::ComputeSubChartDefaults(int code, CSubChartSetting* slot) {
  if (!slot) return;
  slot->SetParamText(CString());
  auto set = [slot](int a, int b, int c) {
    slot->SetParam(0, a);
    slot->SetParam(1, b);
    slot->SetParam(2, c);
  };
  switch (slot->GetKind(1)) {
    case 1002:
      ApplyKind1002Defaults(code, slot);
      slot->SetParam(1, 2);
      slot->SetParam(2, 2);
      break;
    case 1004:
      ApplyKind1004Defaults(code, slot);
      break;
    case 2001:
      ApplyKind2001Defaults(code, slot);
      slot->SetParam(2, 2);
      break;
    case 1030:
      set(9, 1, 2);
      break;
    case 48:
      set(5, 20, 2);
      break;
    default:
      set(2, 2, 2);
      break;
  }
}

void CKChartModeData::FillSubChartDefaults(int code, CSubChartSetting* slot) {
  if (!slot) return;
  int p1 = 0, p2 = 0, p3 = 0, extra = 0;
  CString text;
  // The registry is asked by kind alone, so on a hit the frequency code plays no part. The
  // returned extra value is not written to the slot; parameters and text are.
  if (m_registry.Lookup(slot->GetKind(1), p1, p2, p3, text, extra)) {
    slot->SetParam(0, p1);
    slot->SetParam(1, p2);
    slot->SetParam(2, p3);
    slot->SetParamText(text);
    return;
  }
  ComputeSubChartDefaults(code, slot);
}

// Overlays go in under fixed ids, 3001-3006 for the six averages. A hidden overlay is skipped
// rather than removed, so this call leaves whatever the registry holds under its id.
void CKChartModeData::RegisterFreqParams(int code) {
  const CKChartMainSetting& m = *GetMainSetting(code);
  const CString none;
  for (int i = 0; i < 6; ++i)
    if (m.IsMAShown(i)) m_registry.Register(3001 + i, m.GetMA(i), 0, 0, none, 0);
  if (m.GetMAChannelShown())
    m_registry.Register(3008, m.GetMAChannel(0), m.GetMAChannel(1), m.GetMAChannel(2), m.GetMAChannel(3), none, 0);
  if (m.GetBBandShown())
    m_registry.Register(3009, m.GetBBand(0), m.GetBBand(1), m.GetBBand(2), m.GetBBand(3), none, 0);
  if (m.GetSARShown()) m_registry.Register(3010, m.GetSAR(0), m.GetSAR(1), m.GetSAR(2), none, 0);
  if (m.GetIKHShown()) m_registry.Register(3012, m.GetIKH(0), m.GetIKH(1), m.GetIKH(2), none, 0);
  if (m.GetPVHAccumShown()) m_registry.Register(3013, m.GetPVHAccum(0), -1, 0, none, 0);
  if (m.GetZigZagShown()) m_registry.Register(3014, m.GetZGParam(), 0, 0, 0, none, 0);
  if (m.GetCtrlCostShown()) m_registry.Register(3015, 0, 0, 0, none, 0);
  // Hidden slots first, so that a shown slot's values win; among shown slots the lowest.
  for (const BOOL shownPass : {FALSE, TRUE}) {
    // Counting down makes the lowest slot register last: with slots 1 and 3 both shown and of the
    // same kind, 3 is entered first and 1 then replaces its values.
    for (int n = 4; n >= 0; --n) {
      const CSubChartSetting& s = *GetSubChartSetting(code, n);
      // Each slot must match exactly one of the two passes, which relies on IsShown giving exactly
      // FALSE or TRUE.
      if (s.IsShown() != shownPass) continue;
      m_registry.Register(s.GetKind(1), s.GetParam(0), s.GetParam(1), s.GetParam(2), s.GetParamText(),
                          s.GetLabelShowType());
    }
  }
}

// Values are gathered in locals and copied out at the end, so a null pointer just skips that
// output, and an invalid slot leaves the caller's variables untouched. Unlike
// FillSubChartDefaults, this does not consult m_registry.
BOOL CKChartModeData::GetIndicatorSetting(int code, int slot, int kind, int* p1, int* p2, int* p3, CString* text,
                                          int* extra) {
  CSubChartSetting* s = GetSubChartSetting(code, slot);
  if (!s) return FALSE;
  int v1 = 0, v2 = 0, v3 = 0, x = 0;
  CString t;
  if (s->IsShown() && s->GetKind(1) == kind) {
    v1 = s->GetParam(0);
    v2 = s->GetParam(1);
    v3 = s->GetParam(2);
    t = s->GetParamText();
    x = s->GetLabelShowType();
  } else if (!LookupTAParamDefault(kind, &v1, &v2, &v3, &t, &x)) {
    // A temporary slot carries the requested kind through the default computation, so the pane's
    // own slot is not changed by a query.
    CSubChartSetting fresh;
    fresh.SetKind(1, kind);
    ComputeSubChartDefaults(code, &fresh);
    v1 = fresh.GetParam(0);
    v2 = fresh.GetParam(1);
    v3 = fresh.GetParam(2);
    t = fresh.GetParamText();
    x = fresh.GetLabelShowType();
  }
  if (p1) *p1 = v1;
  if (p2) *p2 = v2;
  if (p3) *p3 = v3;
  if (text) *text = t;
  if (extra) *extra = x;
  return TRUE;
}

int CKChartModeData::GetKindFamily(int kind) {
  if (kind >= 1001 && kind <= 1031) return 1000;
  if (kind >= 2001 && kind <= 2018) return 2000;
  return 0;
}

// ---- The parameter string ----

namespace {

// A: "[symbol|]rest"; rest a list id when it holds ',' after its first character, else a
// symbol. '|' counts only after the first character.
void SplitSymbolPart(const CString& a, CString& symbol, CString& rest) {
  // Starting the search at index 1 keeps a leading '|' inside the rest: "|A" is not split, while
  // "A|B,C" gives symbol "A" and rest "B,C".
  const int bar = a.Find('|', 1);
  if (bar > 0) {
    symbol = a.Left(bar);
    rest = a.Mid(bar + 1);
  } else {
    symbol.Empty();
    rest = a;
  }
}

}  // namespace

// The lock holds back the symbol change only; the list and the layout tokens are applied
// regardless. Text beginning with ';' carries layout alone, and text without ';' carries no
// layout.
void CKChartModeData::SetParamString(const CString& text, BOOL respectLock) {
  const int semi = text.Find(';');
  const CString a = semi < 0 ? text : text.Left(semi);
  const CString b = semi < 0 ? CString() : text.Mid(semi + 1);
  if (!a.IsEmpty()) {
    CString symbol, rest;
    SplitSymbolPart(a, symbol, rest);
    CListID list;
    if (rest.Find(',', 1) > 0) {
      // If the list id cannot be parsed, the current list stays, but a symbol given before '|' is
      // still applied below.
      if (list.FromString(rest)) {
        SetListID(&list);
        CStockMgr* mgr = CStockMgr::Get();
        CStockList* stocks = nullptr;
        // Without an explicit symbol the new list supplies its first one; an empty list leaves the
        // symbol empty and the pane's symbol unchanged.
        if (symbol.IsEmpty() && mgr && mgr->CreateStockListFor(&list, &stocks, TRUE) && stocks) {
          if (stocks->GetCount() > 0) stocks->GetSymbolID(0, symbol, FALSE);
          // The list object obtained above is held by this block, so it is released once the
          // symbol has been read, even when the list is empty.
          stocks->Release();
        }
      }
    } else if (symbol.IsEmpty()) {
      symbol = rest;
    }
    if (!symbol.IsEmpty() && (!respectLock || !GetLockSymbol()) && symbol.CompareNoCase(m_symbolID) != 0)
      SetSymbolID(symbol, FALSE, TRUE);
  }
  if (!b.IsEmpty()) SetExtraParam(b);
}

// Takes the same symbol and list forms as the first part of SetParamString, but does not split at
// ';' and does not look at the symbol lock.
void CKChartModeData::SetListParam(const CString& text) {
  if (text.IsEmpty()) return;
  CString symbol, rest;
  SplitSymbolPart(text, symbol, rest);
  CListID list;
  if (rest.Find(',', 1) > 0) {
    if (list.FromString(rest)) {
      SetListID(&list);
      CStockMgr* mgr = CStockMgr::Get();
      CStockList* stocks = nullptr;
      if (symbol.IsEmpty() && mgr && mgr->CreateStockListFor(&list, &stocks, TRUE) && stocks) {
        if (stocks->GetCount() > 0) stocks->GetSymbolID(0, symbol, FALSE);
        stocks->Release();
      }
    }
  } else if (symbol.IsEmpty()) {
    symbol = rest;
  }
  CString current;
  GetSymbolAndFreq(&current, nullptr);
  // The comparison symbol is filled only after the symbol has really changed. By then SetListID
  // has run, so the filling works with the new list.
  if (!symbol.IsEmpty() && symbol.CompareNoCase(current) != 0 && SetSymbolID(symbol, FALSE, TRUE))
    FillCompareSymbol();
}

// The counts double as positions: ApplySubTokens looks for S tokens from index m up to m + s. The
// text must therefore put M tokens first, then S, then N. "M_1_2,S0_1004_12_26_9,N" gives m = 1
// and s = 1, so index 1 is read as the slot token.
void CKChartModeData::SetExtraParam(const CString& text) {
  const std::vector<CString> tokens = SplitTokens(text);
  int m = 0, s = 0, n = 0;
  for (const CString& t : tokens) {
    const char k = t[0];
    if (k == 'M') ++m;
    if (k == 'S') ++s;
    if (k == 'N') ++n;
  }
  if (m > 0) ApplyMainToken(tokens.front(), m);
  if (s > 0) ApplySubTokens(tokens, m, s);
  // Must follow ApplySubTokens, which hides all six slots of code 8; run earlier, this would be
  // undone whenever code 8 is the current frequency.
  if (n > 0) GetSubChartSetting(m_freq, 5)->SetShown(TRUE);
}

// Writes to the record of code 8 whatever the current frequency. "M_5_2" sets type 5 and
// coordinate 2; "M_9_3" is out of range on both and falls back to 1 and 1, as does a bare "M".
void CKChartModeData::ApplyMainToken(const CString& first, int) {
  CKChartMainSetting* main = GetMainSetting(8);
  int type = 1, coord = 1;
  if (first[0] == 'M') {
    const std::vector<CString> pieces = TokenPieces(first);
    type = pieces.size() > 0 ? atoi(pieces[0]) : 1;
    coord = pieces.size() > 1 ? atoi(pieces[1]) : 1;
  }
  main->SetType(type >= 0 && type <= 6 ? type : 1);
  main->SetCoord(coord == 1 || coord == 2 ? coord : 1);
}

void CKChartModeData::ApplySubTokens(const std::vector<CString>& tokens, int mainCount, int subCount) {
  // The tokens describe the complete set of shown slots, so a slot that none of them names ends up
  // hidden. Its kind and parameters are kept.
  for (int i = 0; i < kSlotCount; ++i) GetSubChartSetting(8, i)->SetShown(FALSE);
  CString lastText;
  for (int pos = mainCount; pos < mainCount + subCount && pos < static_cast<int>(tokens.size()); ++pos) {
    const CString& token = tokens[static_cast<size_t>(pos)];
    if (token[0] != 'S') continue;
    const char digit = token.GetLength() > 1 ? token[1] : '\0';
    // A single digit is read; a missing or non-digit character means slot 0. Digits 6 to 9 give a
    // null slot below and the token is skipped.
    const int slot = digit >= '0' && digit <= '9' ? digit - '0' : 0;
    const std::vector<CString> pieces = TokenPieces(token);
    // The fallback covers absent pieces, not empty ones: "S1" gets kind 27, while "S1__5" gets
    // kind 0, because atoi of an empty string is 0.
    auto number = [&pieces](size_t i, int missing) { return i < pieces.size() ? atoi(pieces[i]) : missing; };
    const int kind = number(0, 27);
    const int p0 = number(1, 0), p1 = number(2, 0), p2 = number(3, 0);
    // The text carries over: a token without a fifth piece takes the text of the last token that
    // had one. As '_' separates pieces, a text containing it is cut there.
    if (pieces.size() > 4) lastText = pieces[4];
    CSubChartSetting* sub = GetSubChartSetting(8, slot);
    if (!sub) continue;
    sub->SetShown(TRUE);
    // Family and kind are set together so that they agree: "S2_1004_12_26_9" stores 1000 and 1004,
    // then 12, 26 and 9. If two tokens name the same slot, the later one wins.
    sub->SetKind(0, GetKindFamily(kind));
    sub->SetKind(1, kind);
    sub->SetParam(0, p0);
    sub->SetParam(1, p1);
    sub->SetParam(2, p2);
    sub->SetParamText(lastText);
  }
}
