// The title line of an indicator area, the data-inspector rows and the value texts: each shown
// line's name, its value at the selected bar with a unit, and an arrow or "=" against the
// previous bar, in the line's colour.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "clientlibs/goxStock/CStockAttr.h"
#include "miratholm/chart/kinds/TAIndKinds.h"
#include "miratholm/chartmodel/TAOutput.h"
#include "miratholm/chart/taobj/CTAObj.h"
#include "miratholm/chart/taobj/TAObjText.h"
#include "miratholm/common/paint/DCGuards.h"
#include "miratholm/common/paint/DrawPrimitives.h"
#include "miratholm/common/paint/QuoteCellPaint.h"
#include "miratholm/common/style/CFontRef.h"
#include "miratholm/common/text/EmergingStock.h"
#include "miratholm/common/text/NumberText.h"
#include "miratholm/common/text/QuoteValueText.h"
#include "miratholm/common/text/SymbolNames.h"
#include "platform/mfc/CDC.h"

namespace {

using tatext::Str;
using tatext::NoValueText;

CString Fmt(const char* format, const CString& a, int n) {
  CString s;
  s.Format(format, a.GetString(), n);
  return s;
}

// A missing font or an empty text measures 0, so the layout can add and compare widths without
// asking first.
int TextWidth(CDC* dc, CFontRef* font, const CString& text) {
  return font && !text.IsEmpty() ? static_cast<int>(font->CalcTextSize(dc, text).cx) : 0;
}

CFont* FontOf(CFontRef* ref) { return ref ? ref->GetFont() : nullptr; }

bool In(int kind, std::initializer_list<int> kinds) {
  return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
}

// The decimals come back through the second argument of the tick lookup, asked at price 1; without
// attributes the answer is 0.
int SpreadDecimals(const CStockAttr* attr) {
  int d = 0;
  if (attr) attr->FindSpread(1, &d);
  return d;
}

// A value scaled down by u, two decimals.
CString Scaled(double value, double u) {
  CString s;
  s.Format("%.2f", value / u);
  return s;
}

bool HasDate(const CTAOutputLine* rec) { return rec && rec->GetDate() > 0 && rec->GetDate() != static_cast<int>(0x80000000u); }

}  // namespace

// Decides between the digit font and the text font in DrawTitle. One character outside the set
// moves the entire text to the text font: the comma in a name such as X(5, 10) is enough. An empty
// text passes as TRUE.
BOOL IsAsciiTitleText(const CString& text) {
  for (int i = 0; i < text.GetLength(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == ' ' ||
                    c == '%' || c == '(' || c == ')' || c == '+' || c == '-' || c == '.' || c == '/' || c == '=' ||
                    c == '?' || c == '_';
    if (!ok) return FALSE;
  }
  return TRUE;
}

CString GetTAKindName(int kind) {
  // The second running net is listed in no family but has a name of its own.
  if (kind == 102) return Str(44184);
  // Each family's list ends at its first item of kind 0, and the first match wins. A kind found in
  // none of the lists gets an empty name.
  for (int family : {1000, 2000, 0, 100, 200}) {
    for (int i = 0;; ++i) {
      TAIndicatorItem item = GetTAIndicatorItem(family, i);
      if (item.kind == 0) break;
      if (item.kind == kind) return item.name;
    }
  }
  return CString();
}

int CTAIndFormula::GetTitledLineCount() { return GetDrawnLineCount(); }

// Texts are picked by number, often a base plus the line index, so the order of the output's lines
// and of the texts must stay in step. Several kinds return an empty name for a line past their
// last one.
CString CTAIndFormula::GetLineName(int line, int symbolType, int, int flag) {
  const int k = GetKind();
  const int p0 = GetParam(0);
  // The parameter at the line's own index, for kinds in which each line has its own number. A line
  // without one reads as 0 instead of reaching past the end of the list.
  const int pl = line >= 0 && line < static_cast<int>(m_desc.m_params.size()) ? GetParam(line) : 0;
  const CString name = GetTAKindName(k);
  CString s;
  if (k >= 3001 && k <= 3006) {
    const int type = m_desc.m_params.size() > 1 ? GetParam(1) : 0;
    return Fmt("%s%d", Str(44090 + std::clamp(type, 0, 2)), p0);
  }
  switch (k) {
    case 3007:
      return Str(41174 + line);
    case 3008:
    case 3009: {
      const int n = static_cast<int>(m_desc.m_params.size()) > 3 ? GetParam(3) : 0;
      const int p1 = GetParam(1), p2 = GetParam(2);
      if (line < n) {
        if (k == 3008) s.Format("%s%s%d%s", Str(41129).GetString(), "_", p1 * (n - line), "%");
        else s.Format("%s%.2f", Str(41129).GetString(), p1 / 100.0 * (n - line));
      } else if (line == n) {
        if (k == 3008) s = Fmt("%s%d", Str(41172), p0);
        else s.Format("%s%s%d", Str(41178).GetString(), Str(41172).GetString(), p0);
      } else {
        if (k == 3008) s.Format("%s%s%d%s", Str(41130).GetString(), "_", p2 * (line - n), "%");
        else s.Format("%s%.2f", Str(41130).GetString(), p2 / 100.0 * (line - n));
      }
      return s;
    }
    case 3010:
      // Parameters are whole numbers, so fractions are held scaled: 2, 20 and 15 are shown as
      // 0.020, 0.200 and 1.500.
      s.Format("%s(%.3f, %.3f, %.3f)", Str(41179).GetString(), GetParam(0) * 0.01, GetParam(1) * 0.01,
               GetParam(2) * 0.1);
      return s;
    case 3011:
      return Str(41180 + line);
    case 1001:
      s.Format("%s%s%d", name.GetString(), " ", pl);
      return s;
    case 1002:
      return Fmt("%s%d", Str(41133 + line), p0);
    case 1003:
      return Fmt("%s%d", Str(41136 + line), p0);
    case 1030:
      return line < 3 ? Fmt("%s%d", Str(41133 + line), p0) : CString();
    case 1013:
      return Fmt("%s%d", Str(41141 + line), p0);
    case 1004:
      if (line == 0) {
        s.Format("%s%d-%d", Str(41138).GetString(), GetParam(0), GetParam(1));
        return s;
      }
      if (line == 1) return Fmt("%s%d", Str(41139), GetParam(2));
      return line == 2 ? Str(41140) : CString();
    case 1008: {
      CString format = Str(41205);
      // A resource text serves as the format here, so it has to take two ints and then a string,
      // just as the fallback does.
      if (format.IsEmpty()) format = "%d-%d%s";
      s.Format(format, GetParam(0), GetParam(1), Str(44107).GetString());
      // Digits may be written with the resource's own digit texts.
      CString out;
      for (int i = 0; i < s.GetLength(); ++i) {
        const char c = s[i];
        // A digit with no text of its own stays as it is, so missing resources still leave a
        // readable name.
        const CString digit = c >= '0' && c <= '9' ? Str(57001 + (c - '0')) : CString();
        out += digit.IsEmpty() ? CString(c) : digit;
      }
      return out;
    }
    case 1009:
    case 1023:
    case 1029:
      s.Format("%d-%d%s", GetParam(0), GetParam(1), name.GetString());
      return s;
    case 1010:
      return Fmt("%s%d", line == 0 ? name : Str(41172), p0);
    case 1017:
      return CString("A/D-Osc");
    case 1020:
    case 1031:
    case 1027:
    case 2005:
    case 2011:
    case 2016:
    case 2017:
    case 107:
      return Fmt("%s%d", name, p0);
    case 1025:
      if (line == 0) return Fmt("%s%d", name, p0);
      s.Format("%s(%d, %d)", Str(44200).GetString(), GetParam(0), GetParam(1));
      return line == 1 ? s : CString();
    case 1026:
      return line < 2 ? Fmt("%s%d", name, GetParam(line)) : CString();
    case 105:
      return line == 1 ? Fmt("%s%d", Str(44217), p0) : name;
    case 31:
      if (line == 0) return name;
      return line == 1 ? Str(41166) : CString();
    case 37: {
      // The data name holds the compared symbol before its first comma; a text without one is
      // the symbol itself.
      const CString text = GetParamText();
      const int comma = text.Find(',');
      FormatSymbolName(&s, comma >= 0 ? text.Left(comma).GetString() : text.GetString(), "", TRUE);
      return s;
    }
    case 38:
    case 39:
    case 40:
    case 46:
      if (flag) return Str(62901);
      GetInfoItemLabel(&s, GetParamText(), k == 38 ? 8 : k == 39 ? 10 : k == 40 ? 11 : 24);
      return s;
    case 2001:
      if (line == 0) return name;
      return pl != 0 ? Fmt("%s%d", Str(41172), pl) : CString();
    case 2010:
      if (line == 0) return name;
      return line == 1 ? Fmt("%s%d", Str(44208), p0) : CString();
    // The extra-data kinds name their lines after the values of the record they show.
    case 1:
    case 2:
    case 17:
    case 18:
      if (line == 0) return name;
      return line == 1 ? Str(k <= 2 ? 41151 : 41152) : CString();
    case 5:
    case 6:
    case 7:
    case 8:
    case 12:
      // The short form leaves the kind's name out; type 2 sums the value, the others show it.
      if (line == 0) return (flag ? CString() : name) + Str(symbolType == 2 ? 41155 : 41153);
      return line == 1 ? Str(41154) : CString();
    case 9:
      return line >= 0 && line < 3 ? Str(41144 + line) : CString();
    case 15:
      return Str(44143);
    case 10:
    case 14:
    case 16:
    case 19:
    case 20:
    case 22:
    case 26:
    case 27:
    case 45: {
      static const struct {
        int kind, names[3];
      } pairs[] = {{10, {41156, 41157, 41158}}, {14, {40012, 40014, 41152}}, {16, {41160, 41161, 41152}},
                   {19, {39011, 39012, 41152}}, {20, {40209, 40210, 41152}}, {22, {41163, 41164, 41152}},
                   {26, {39247, 39248, 41152}}, {27, {40018, 40020, 41152}}, {45, {37143, 37144, 41154}}};
      for (const auto& p : pairs)
        if (p.kind == k) return line >= 0 && line < 3 ? Str(p.names[line]) : CString();
      return CString();
    }
    default:
      break;
  }
  // These kinds have one number per line: unlike the kinds above that show p0, each line's name
  // carries its own parameter.
  if (In(k, {1005, 1006, 1007, 1011, 1012, 1014, 1015, 1016, 1021, 1022, 1024})) return Fmt("%s%d", name, pl);
  return name;
}

COLORREF CTAIndFormula::GetColor(int id) const { return m_model ? m_model->GetColor(id) : 0; }

// Colours are numbered in runs, mostly a base plus the line index. The title, the inspector rows
// and the value labels all take them from here, which keeps a line recognisable across them.
COLORREF CTAIndFormula::GetLineColor(int line) {
  auto color = [this](int id) { return GetColor(id); };
  const int k = GetKind();
  if (k >= 3001 && k <= 3006) return color(216 + (k - 3001));
  if (k == 3007) return color(225 + line);
  if (k == 3010) return color(250);
  if (k == 22 || k == 26) return color(line == 0 ? 257 : line == 1 ? 258 : line == 2 ? 256 : 21);
  if (k == 3011) return color(251 + line);
  if (k == 3008 || k == 3009) {
    // The middle line has its own colour; the bands take the next colours in the order their
    // distances first appear, so an upper and a lower band at one distance share a colour.
    const int n = static_cast<int>(m_desc.m_params.size()) > 3 ? GetParam(3) : 0;
    const int base = k == 3008 ? 228 : 239;
    if (line == n) return color(base);
    std::vector<int> seen;
    for (int j = 0; j <= 2 * n; ++j) {
      if (j == n) continue;
      const int d = j < n ? (n - j) * GetParam(1) : (j - n) * GetParam(2);
      if (std::find(seen.begin(), seen.end(), d) == seen.end()) seen.push_back(d);
      if (j == line) {
        const auto at = std::find(seen.begin(), seen.end(), d) - seen.begin();
        return color(base + 1 + static_cast<int>(at));
      }
    }
    return color(base);
  }
  if (k == 2001) return color(line == 0 ? 21 : 221 + line);
  if (k == 1004) return color(line <= 2 ? 222 + line : 260);
  return color(222 + line);
}

// Chooses scale and decimals by kind first, then by symbol type. The two cases without a number
// differ: no attributes give an empty text, no value gives the NoValueText placeholder, which the
// layout, the title and the inspector compare against to leave out the unit.
CString CTAIndFormula::FormatValueText(const CStockAttr* attr, double value, int line, int priceDecimals,
                                       BOOL twoDecimals) {
  CString s;
  if (!attr) return s;
  if (value == TA_NO_VALUE) return NoValueText();
  const int k = GetKind();
  const int t = attr->GetSymbolType();
  // Prices are held as whole numbers that include priceDecimals digits of fraction, so the divisor
  // is a power of ten: with 2 decimals, 58800 becomes 588. A count of 0 leaves the value
  // undivided.
  double p = 1.0;
  for (int i = 0; i < priceDecimals; ++i) p *= 10.0;
  if (In(k, {1, 5, 6, 7, 8})) {
    if (t == 1) {
      attr->GetPriceString(static_cast<int>(value), s, 1);
    } else if (t >= 2 && t <= 4) {
      s = Scaled(value, 10000);
    } else if (t == 12 && value == 0) {
      s = "0";
    } else {
      // An emerging-board stock's prices take the format the quote library gives its last price.
      CString format;
      if (t == 12) FormatEmergingStockPrice(&format, const_cast<CStockAttr*>(attr), 51, value);
      s.Format(format.IsEmpty() ? "%.2f" : format.GetString(), value);
    }
    return s;
  }
  if (In(k, {2, 4, 12, 17, 18})) {
    if (t == 1 || t == 6 || t == 9) s.Format("%.0f", value);
    else s = Scaled(value, 10000);
    return s;
  }
  if (k == 10) return line == 2 && m_max > 1000 ? Scaled(value, 10000) : Scaled(value, 1);
  // The scale follows the area's maximum and not the single value, so all bars share one unit;
  // GetValueUnit tests the same limit. With a maximum of 25000, a value of 5000 is written as
  // 0.50.
  if (k == 13) return m_max > 1000 ? Scaled(value, 10000) : Scaled(value, 1);
  if (In(k, {14, 27, 45, 2008})) return t >= 2 && t <= 4 ? Scaled(value, 10000) : Scaled(value, 1);
  if (k == 19) {
    if (t == 2) return Scaled(value, 10000);
    s.Format("%.0f", value);
    return s;
  }
  if (In(k, {16, 22, 23, 25, 26, 31, 101, 102, 2002, 2014, 2015})) {
    s.Format("%.0f", value);
    return s;
  }
  if (In(k, {28, 203, 204, 205, 206, 207, 212, 213})) {
    s.Format("%.4f", value);
    return s;
  }
  if (In(k, {1004, 1010, 1011, 1021, 1022})) {
    int d = SpreadDecimals(attr);
    // The tick's decimals are raised to an even count of at least two: 0 to 2 give 2, 3 and 4 give
    // 4, 5 gives 6.
    d = d < 3 ? 2 : (d + 1) / 2 * 2;
    s.Format("%.*f", d, value / p);
    return s;
  }
  if (In(k, {1020, 1028, 1029, 1031}) || (k >= 3001 && k <= 3011)) {
    s.Format("%.*f", SpreadDecimals(attr), value / p);
    return s;
  }
  if (k == 2001) {
    // The unit word follows the area's largest volume (an index's volume, counted in ten
    // thousands, is named in hundred millions from 10,000 on), so the value is written in the
    // unit the word names, as the quote header writes the day's volume.
    // A chart whose bars carry no volume at all has none to show.
    if (m_model && !m_model->HasVolume()) return NoValueText();
    // Value and largest volume in shares: the bars count them in the chart's trading unit.
    const double u = m_model && m_model->GetLotSize() > 0 ? m_model->GetLotSize() : 1;
    CString unit;
    GetVolumeUnitTextByValue(const_cast<CStockAttr*>(attr), m_max * u, unit);
    // An empty unit is ruled out first, since it would equal a resource text that is empty as
    // well.
    if (!unit.IsEmpty() && unit == Str(41062)) {
      FormatScaledScaleValue(const_cast<CStockAttr*>(attr), value * u, 1e4, nullptr, nullptr, nullptr, &s, FALSE, FALSE);
    } else {
      FormatNumberKM(value * u, &s, FALSE);
    }
    return s;
  }
  if (k == 2004 || k == 2007) {
    FormatNumberKM(value, &s, FALSE);
    return s;
  }
  if (k == 2009) {
    double v = value / p;
    if (t >= 2 && t <= 4) v *= 10000;
    // From ten billion on the sum is written in hundred millions or trillions with the unit word.
    FormatHugeValue(&v, &s, 1, FALSE);
    return s;
  }
  if (k == 2010) {
    s.Format("%.*f", 4, value);
    return s;
  }
  double v = value;
  // Held as fractions and shown times a hundred: 0.153 becomes 15.30 with two decimals.
  if (In(k, {202, 209, 210, 211})) v *= 100;
  // Volume per price: the bars count volumes in the chart's trading unit, the text in shares.
  if (k == 2006) v *= p * (m_model && m_model->GetLotSize() > 0 ? m_model->GetLotSize() : 1);
  // These two kinds show zero as dashes; DrawTitle does the same when either of its two bars is
  // zero.
  if (v == 0 && (k == 210 || k == 211)) return CString("--");
  s.Format(twoDecimals ? "%.2f" : "%.0f", v);
  return s;
}

// The unit has to fit the scale FormatValueText picks for the same kind and type, so a change to
// one needs a look at the other. The callers here pass the area's maximum as value, not the bar's,
// which keeps the unit steady from bar to bar. Kinds with no unit of their own hand back current.
CString CTAIndFormula::GetValueUnit(const CStockAttr* attr, double value, int line, const CString& current) {
  const int k = GetKind();
  const int t = attr ? attr->GetSymbolType() : 0;
  if (In(k, {1, 5, 6, 7, 8, 12})) {
    if (t == 1) return Str(41059);
    if (t == 2) return Str(41062);
    if (t == 3 || t == 4) return Str(41167) + Str(41059);
    CString unit;
    if (t == 12) GetEmergingStockUnitText(&unit, const_cast<CStockAttr*>(attr));
    return unit;
  }
  if (In(k, {2, 4, 17, 18})) {
    if (t == 1) return Str(41059);
    if (t >= 2 && t <= 4) return Str(41167) + Str(41059);
    if (t == 6 || t == 9) return Str(41061);
    return CString();
  }
  if (k == 10) {
    if (line == 0) return Str(41147);
    if (line == 1) return Str(41168);
    if (line == 2) return Str(value > 100 ? 41062 : 41167);
    return current;
  }
  if (k == 13) return Str(m_max > 1000 ? 41062 : 41167);
  if (k == 14) {
    if (t == 1) return Str(41059);
    if (t >= 2 && t <= 4) return Str(41062);
    return current;
  }
  if (In(k, {16, 20, 21})) return Str(41059);
  if (k == 19) {
    if (t == 2) return Str(41167) + Str(41059);
    if (t == 6 || t == 9) return Str(41061);
    if (t == 11) return Str(41059);
    return CString();
  }
  if (In(k, {22, 26, 101, 102})) return Str(41147);
  if (k == 27) return Str(41062);
  if (k == 31) return Str(41061);
  if (k == 45) return t >= 1 && t <= 4 ? Str(41147) : current;
  if (k == 209) return Str(41063);
  if (k == 210 || k == 211) return value == 0 ? current : Str(41063);
  if (In(k, {3, 9, 11, 15, 28, 29, 30, 34, 35, 41, 42, 43, 44, 202, 1001, 1002, 1003, 1005, 1006, 1007, 1008, 1012,
             1015, 1024, 1030, 2005, 2016, 2017}))
    return Str(41063);
  if (k == 2001 || k == 2008) {
    CString unit;
    GetVolumeUnitTextByValue(const_cast<CStockAttr*>(attr), value, unit);
    return unit;
  }
  return current;
}

// Builds m_titles, which DrawTitle reads, so it has to run first and for the same bar. Items stay
// indexed by line; one that is skipped keeps its empty rectangle and is not drawn. With measure
// off all items stay empty and the title shows nothing.
void CTAIndFormula::LayoutTitle(const CStockAttr* attr, CDC* dc, CFontRef* textFont, CFontRef* digitFont, int x,
                                int top, int bottom, int bar, int priceDecimals, int nameArg, RECT* bounds,
                                BOOL measure) {
  // A negative count would turn into a huge size in the cast.
  m_titles.assign(static_cast<size_t>(std::max(m_lineCount, 0)), TATitleItem());
  if (!measure) return;
  const int k = GetKind();
  const int u = TextWidth(dc, digitFont, "9");
  auto widen = [bounds](const RECT& r) {
    if (!bounds) return;
    // Empty bounds are replaced and not joined, otherwise their corner would be pulled into the
    // union.
    if (bounds->right <= bounds->left || bounds->bottom <= bounds->top) {
      *bounds = r;
    } else {
      bounds->left = std::min(bounds->left, r.left);
      bounds->top = std::min(bounds->top, r.top);
      bounds->right = std::max(bounds->right, r.right);
      bounds->bottom = std::max(bounds->bottom, r.bottom);
    }
  };
  if (IsStateKind(k) && !m_titles.empty()) {
    // One item: the name and what the bar's state means.
    TATitleItem& item = m_titles[0];
    item.name = GetLineName(0, nameArg, bar, 0);
    item.value = GetStateText(bar);
    // The drawing picks one font per text, so the wider of the two is reserved.
    const int nameW = std::max(TextWidth(dc, textFont, item.name), TextWidth(dc, digitFont, item.name));
    const int valueW = std::max(TextWidth(dc, textFont, item.value), TextWidth(dc, digitFont, item.value));
    item.rect = {x, top, x + nameW + u / 2 + valueW, bottom};
    widen(item.rect);
    return;
  }
  const CTAOutputLine* rec = bar >= 0 && bar < GetOutputCount() ? GetOutputBar(bar) : nullptr;
  const CString none = NoValueText();
  const int lines = std::min(GetTitledLineCount(), m_lineCount);
  for (int i = 0; i < lines; ++i) {
    if (k == 2001 && GetParam(i) == 0) continue;
    TATitleItem& item = m_titles[static_cast<size_t>(i)];
    item.name = GetLineName(i, nameArg, 0, 0);
    double v = rec ? rec->GetValue(static_cast<unsigned>(i)) : TA_NO_VALUE;
    // Kinds 1 to 33 also count a record without a positive date as having no value, even if a
    // number stands in it.
    if (k >= 1 && k <= 33 && !HasDate(rec)) v = TA_NO_VALUE;
    item.value = FormatValueText(attr, v, i, priceDecimals, TRUE);
    const CString unit = GetValueUnit(attr, m_max, i);
    const int nameW = std::max(TextWidth(dc, textFont, item.name), TextWidth(dc, digitFont, item.name));
    const int valueW = std::max(TextWidth(dc, textFont, item.value), TextWidth(dc, digitFont, item.value));
    const int unitW = TextWidth(dc, digitFont, unit);
    // Must match the steps DrawTitle takes: u / 2 after the name, u / 4 after the value, u + u / 4
    // for the mark, then the unit. At u = 8 that is 16 on top of the texts, and 8 when there is no
    // value.
    const int right = item.value != none ? x + 2 * (u / 4) + u + u / 2 + unitW + valueW + nameW
                                         : x + 2 * (u / 2) + valueW + nameW;
    item.rect = {x, top, right, bottom};
    widen(item.rect);
    // The next item starts two digit widths further on; kinds 3001 to 3006 keep x where it was.
    if (!(k >= 3001 && k <= 3006)) x = right + 2 * u;
  }
}

// Names and values come ready from m_titles, but the marks are worked out here from the records of
// the bar and the one before it. So bar and priceDecimals must be those given to LayoutTitle.
void CTAIndFormula::DrawTitle(CDC* dc, const CStockAttr* attr, CFontRef* textFont, CFontRef* digitFont, int right,
                              int bar, int priceDecimals) {
  if (!dc) return;
  auto color = [this](int id) { return m_model ? m_model->GetColor(id) : 0; };
  bool any = false;
  for (const TATitleItem& t : m_titles)
    if (t.rect.right > t.rect.left) any = true;
  if (!any) return;
  const int oldMode = dc->SetBkMode(TRANSPARENT);
  CFont* digit = FontOf(digitFont);
  CFont* text = FontOf(textFont);
  CFont* oldFont = digit ? dc->SelectObject(digit) : nullptr;
  auto select = [&](const CString& s) {
    // Hands back the font reference that was chosen, so the caller can measure its advance in the
    // font it draws with. It has to be called anew for each text, since a name and its value can
    // need different fonts.
    CFont* f = IsAsciiTitleText(s) ? digit : text;
    if (f) dc->SelectObject(f);
    return IsAsciiTitleText(s) ? digitFont : textFont;
  };
  const int k = GetKind();
  const int u = TextWidth(dc, digitFont, "9");
  const CTAOutputLine* rec = bar >= 0 && bar < GetOutputCount() ? GetOutputBar(bar) : nullptr;
  // The first bar has no earlier one and stands in for itself; the bar != 0 test further down then
  // keeps it from getting a mark.
  const int prevBar = bar > 0 ? bar - 1 : bar;
  const CTAOutputLine* prevRec = rec && prevBar < GetOutputCount() ? GetOutputBar(prevBar) : nullptr;
  const CString none = NoValueText();
  const UINT fmt = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;
  auto shadowed = [&](const CString& s, RECT r, COLORREF c) {
    // The shadow goes first, or it would cover the text. The rectangle is a copy because DrawText
    // takes a pointer to it.
    DrawShadowText(dc, s, r, color(41), fmt);
    const COLORREF old = dc->SetTextColor(c);
    dc->DrawText(s, &r, fmt);
    dc->SetTextColor(old);
  };
  if (IsStateKind(k)) {
    // Name and state in the bar's state colour, both fonts needed.
    const TATitleItem& item = m_titles.front();
    if (digit && text && item.rect.right > item.rect.left && item.rect.right <= right) {
      const COLORREF c = GetStateColor(bar);
      CFontRef* f = select(item.name);
      shadowed(item.name, item.rect, c);
      select(item.value);
      shadowed(item.value, {item.rect.left + TextWidth(dc, f, item.name) + u / 2, item.rect.top, item.rect.right,
                            item.rect.bottom}, c);
    }
    if (oldFont) dc->SelectObject(oldFont);
    dc->SetBkMode(oldMode);
    return;
  }
  for (size_t li = 0; li < m_titles.size(); ++li) {
    const TATitleItem& item = m_titles[li];
    const int i = static_cast<int>(li);
    if (item.rect.right <= item.rect.left || item.rect.right > right) continue;
    int x = item.rect.left;
    double cur = TA_NO_VALUE, prev = TA_NO_VALUE;
    CString prevText;
    if (rec) {
      cur = rec->GetValue(static_cast<unsigned>(i));
      prev = prevRec ? prevRec->GetValue(static_cast<unsigned>(i)) : TA_NO_VALUE;
      prevText = FormatValueText(attr, prev, i, priceDecimals, TRUE);
    }
    const COLORREF lineColor = GetLineColor(i);
    CFontRef* f = select(item.name);
    shadowed(item.name, {x, item.rect.top, item.rect.right, item.rect.bottom}, lineColor);
    x += TextWidth(dc, f, item.name) + u / 2;
    // A zero on this bar or the one before puts dashes in place of the value, and neither mark nor
    // unit follows.
    if (rec && (cur == 0 || prev == 0) && (k == 210 || k == 211)) {
      if (digit) dc->SelectObject(digit);
      shadowed("--", {x, item.rect.top, item.rect.right, item.rect.bottom}, lineColor);
      break;
    }
    f = select(item.value);
    shadowed(item.value, {x, item.rect.top, item.rect.right, item.rect.bottom}, lineColor);
    x += TextWidth(dc, f, item.value) + u / 4;
    if (item.value != none) {
      // Kinds 1 to 33 are judged by their date, as in the layout, the others by their own value
      // check.
      const bool usable = k >= 1 && k <= 33 ? HasDate(rec) : IsValidValue(cur, i) != FALSE;
      if (rec && bar != 0 && usable && prev != TA_NO_VALUE) {
        // The shown texts are compared and not the values, so a change lost in rounding counts as
        // none: 12.344 after 12.341 reads 12.34 both times and gets the equals sign.
        const double a = std::atof(item.value.GetString()), b = std::atof(prevText.GetString());
        if (a != b) {
          const BOOL up = b < a;
          DrawUpDownArrow(dc, up, color(up ? 28 : 29), x, item.rect.top, u, item.rect.bottom - item.rect.top, u);
        } else {
          if (digit) dc->SelectObject(digit);
          RECT r = {x, item.rect.top, item.rect.right, item.rect.bottom};
          const COLORREF old = dc->SetTextColor(color(21));
          dc->DrawText("=", &r, DT_VCENTER);
          dc->SetTextColor(old);
        }
      }
      // Steps over the mark's place even when no mark was drawn, so the unit stands at the same
      // distance from the value.
      x += u / 4 + u;
      const CString unit = GetValueUnit(attr, m_max, i);
      select(unit);
      shadowed(unit, {x, item.rect.top, item.rect.right, item.rect.bottom}, lineColor);
    }
  }
  if (oldFont) dc->SelectObject(oldFont);
  dc->SetBkMode(oldMode);
}

// Appends to rows without clearing them and returns how many it added. State kinds need a bar
// inside the output; for the others a bar outside still gives a row per line, with the placeholder
// as its value.
int CTAIndFormula::GetInspectorLines(const CStockAttr* attr, int bar, int priceDecimals,
                                     std::vector<TAInspectorRow>* rows, int nameFlag) {
  if (!attr || !rows) return 0;
  const int n = std::min(GetTitledLineCount(), m_lineCount);
  if (n <= 0) return 0;
  const int k = GetKind();
  if (IsStateKind(k)) {
    if (bar < 0 || bar >= GetOutputCount()) return 0;
    TAInspectorRow row;
    row.name = GetLineName(0, attr->GetSymbolType(), bar, nameFlag);
    row.value = GetStateText(bar);
    row.color = GetStateColor(bar);
    rows->push_back(row);
    return 1;
  }
  const CString none = NoValueText();
  const CString other = Str(39118);
  const CTAOutputLine* rec = bar >= 0 && bar < GetOutputCount() ? GetOutputBar(bar) : nullptr;
  const CTAOutputLine* prevRec = rec && bar > 0 ? GetOutputBar(bar - 1) : nullptr;
  int added = 0;
  for (int l = 0; l < n; ++l) {
    // The volume's averages without a period have no row.
    if (k == 2001 && GetParam(l) == 0) continue;
    TAInspectorRow row;
    row.name = GetLineName(l, attr->GetSymbolType(), bar, nameFlag);
    const double v = rec ? rec->GetValue(static_cast<unsigned>(l)) : TA_NO_VALUE;
    row.value = rec ? FormatValueText(attr, v, l, priceDecimals, TRUE) : none;
    // No unit follows the placeholder or text 39118. If text 39118 is empty it counts as not set
    // and blocks nothing.
    if (row.value != none && (other.IsEmpty() || row.value != other)) row.value += GetValueUnit(attr, m_max, l);
    row.color = GetLineColor(l);
    if (rec && prevRec) {
      const double pv = prevRec->GetValue(static_cast<unsigned>(l));
      if (v != TA_NO_VALUE && pv != TA_NO_VALUE) {
        // Formats both bars alike and compares the results, as the title does; the unit already
        // added to row.value stays out of it. A lower previous value gives "U", a higher one "D"
        // and equal texts "N". Without a previous bar, or with either value missing, the mark is
        // not set.
        const double a = std::atof(FormatValueText(attr, v, l, priceDecimals, TRUE).GetString());
        const double b = std::atof(FormatValueText(attr, pv, l, priceDecimals, TRUE).GetString());
        row.mark = b < a ? "U" : b > a ? "D" : "N";
      }
    }
    rows->push_back(row);
    ++added;
  }
  return added;
}

BOOL CTAIndFormula::GetInspectorHeader(std::vector<TAInspectorRow>* rows) {
  if (!rows) return FALSE;
  TAInspectorRow row;
  row.name = GetTAKindName(GetKind());
  row.color = m_model ? m_model->GetColor(21) : 0;
  rows->push_back(row);
  return TRUE;
}

// Writes each line's value at bar newest against the right edge of rect. Labels are placed in line
// order and one that would overlap an earlier one is dropped, so lower line numbers win. A list
// passed in taken carries the occupied places over to further calls; without it only this call's
// labels count.
void CTAIndFormula::DrawValueLabels(CDC* dc, const CStockAttr* attr, const RECT& rect, CFont* font, int newest,
                                    int priceDecimals, double top, double bottom, std::vector<RECT>* taken) {
  const int k = GetKind();
  if (!dc || !attr || IsStateKind(k) || top <= bottom || newest < 0 || newest >= GetOutputCount() ||
      newest >= GetBarCount())
    return;
  const CTAOutputLine* rec = GetOutputBar(newest);
  CFontSelector sel(dc, font);
  const int h = dc->GetTextExtent(CString("9")).cy;
  // A rectangle lower than one text row could not hold a label even after the shift below.
  if (h <= 0 || rect.bottom - rect.top < h) return;
  // The chart region's own background: the label covers the lines behind it, and its text in the
  // line colour stays readable whatever that colour is.
  const COLORREF bg = m_model ? m_model->GetColor(41) : 0;
  const int oldMode = dc->SetBkMode(TRANSPARENT);
  std::vector<RECT> own;
  std::vector<RECT>& placed = taken ? *taken : own;
  const int lines = std::min(GetDrawnLineCount(), m_lineCount);
  for (int l = 0; l < lines; ++l) {
    if (k == 2001 && GetParam(l) == 0) continue;  // an average without a period is not drawn
    const double v = rec->GetValue(static_cast<unsigned>(l));
    if (v == TA_NO_VALUE || !IsValidValue(v, l)) continue;
    const CString text = FormatValueText(attr, v, l, priceDecimals, TRUE);
    if (text.IsEmpty()) continue;
    // The logarithm needs both bounds above zero; otherwise even a log scale falls back to the
    // linear mapping.
    const int y = IsLogScale() && top > 0 && bottom > 0 ? TAValueToYLogSplit(v, rect, std::log(top), std::log(bottom))
                                                       : TAValueToYLinear(v, rect, top, bottom);
    const int w = dc->GetTextExtent(text).cx + 4;
    RECT r = {rect.right - w, y - h / 2, rect.right, y - h / 2 + h};
    // Kept inside the rectangle: a value off the range shows at its edge.
    const int shift = r.top < rect.top ? rect.top - r.top : r.bottom > rect.bottom ? rect.bottom - r.bottom : 0;
    r.top += shift;
    r.bottom += shift;
    bool clear = true;
    for (const RECT& p : placed)
      if (p.left < r.right && r.left < p.right && p.top < r.bottom && r.top < p.bottom) clear = false;
    if (!clear) continue;
    placed.push_back(r);
    const COLORREF c = GetLineColor(l);
    // Background, frame, then text: the fill would wipe out the other two if it came later.
    dc->FillSolidRect(&r, bg);
    dc->Draw3dRect(&r, c, c);
    const COLORREF oldText = dc->SetTextColor(c);
    dc->DrawText(text, &r, DT_SINGLELINE | DT_VCENTER | DT_CENTER | DT_NOPREFIX);
    dc->SetTextColor(oldText);
  }
  dc->SetBkMode(oldMode);
}
