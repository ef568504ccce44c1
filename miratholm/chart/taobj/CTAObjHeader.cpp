// The quote header line above the main chart: the symbol's name and the frequency, the header
// bar's date, its prices with coloured values and status marks, its volume and its change.
#include <algorithm>
#include <cmath>

#include "clientlibs/goxStock/CStockKey.h"
#include "clientlibs/goxUtil/CExchAuthUtil.h"
#include "clientlibs/goxUtil/CFrequencyUtility.h"
#include "miratholm/chart/taobj/CTAObj.h"
#include "miratholm/chart/taobj/TAObjText.h"
#include "miratholm/common/paint/DrawPrimitives.h"
#include "miratholm/common/paint/FieldColor.h"
#include "miratholm/common/style/CFontRef.h"
#include "miratholm/common/style/PaintHost.h"
#include "miratholm/common/text/EmergingStock.h"
#include "miratholm/common/text/QuoteValueText.h"
#include "miratholm/common/text/SymbolNames.h"
#include "miratholm/common/text/ValueValidity.h"
#include "miratholm/layout/settings/kchart/CKChartModeData.h"
#include "platform/mfc/CDC.h"
#include "platform/win32/codepage.h"

namespace {

using tatext::Str;
using tatext::DisplayDate;

// Prices of exchange 12 drop their padding zeros: "00" from a text of more than two decimals,
// else one "0".
void TrimHeaderZeros(CString& text) {
  // At most one cut is made: 12.500 becomes 12.5, 12.50 becomes 12.5 and 12.00 becomes 12.0. A
  // text without a point is left alone, so the zeros of 100 stay.
  const int point = text.Find('.');
  if (point < 0) return;
  const int decimals = text.GetLength() - point - 1;
  if (decimals > 2 && text.Right(2) == "00") text = text.Left(text.GetLength() - 2);
  else if (text.Right(1) == "0") text = text.Left(text.GetLength() - 1);
}

}  // namespace

// The painting state of one header line: the rectangle whose left edge advances, the fonts and
// the digit measures.
struct CTAObj::HeaderState {
  CDC* dc = nullptr;
  CStockKey* key = nullptr;
  // Null, or at least three records: DrawQuoteHeader and DrawQuoteStatus read entries 1 and 2, and
  // entry 0 is the reference when entry 1 is shown.
  const GoxHistData* bars = nullptr;
  int shown = 1;  // the header record shown; the one before it is the reference
  RECT rect = {};
  BOOL underline = FALSE;
  COLORREF color = 0;
  BOOL nameGap = FALSE;
  CFontRef* label = nullptr;
  CFontRef* value = nullptr;
  int w9 = 0, h9 = 0, half = 0;
  double factor = 1.0;
  int freq = 8;

  int Width(CFontRef* font, const CString& text) const {
    return font && !text.IsEmpty() ? static_cast<int>(font->CalcTextSize(dc, text).cx) : 0;
  }
  // Compares the widened need with the room left: 100 pixels at factor 1.1 ask for 110. It does
  // not move the edge.
  bool Fits(int needed) const { return needed * factor <= rect.right - rect.left; }
  // Draws at the left edge and does not advance it; callers add the width themselves. The font
  // stays selected until DrawQuoteHeader puts the old one back.
  void Text(CFontRef* font, const CString& text, COLORREF c, int width) {
    if (font && font->GetFont()) dc->SelectObject(font->GetFont());
    const COLORREF old = dc->SetTextColor(c);
    RECT r = {rect.left, rect.top, rect.left + width, rect.bottom};
    dc->DrawText(text, &r, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    dc->SetTextColor(old);
  }
};

// Sets up the state, then draws the items in order until one reports that the line is full. An
// item that is drawn moves the left edge of st.rect, so the order decides what is lost on a narrow
// header. Font and background mode are restored at the end.
void CTAObj::DrawQuoteHeader(CDC* dc, CStockKey* key, const GoxHistData* headerBars, RECT rect, BOOL underline,
                             COLORREF textColor, BOOL nameGap) {
  if (!dc || rect.right <= rect.left || rect.bottom <= rect.top || !m_pModeData) return;
  HeaderState st;
  st.dc = dc;
  st.key = key;
  st.bars = headerBars;
  st.rect = rect;
  st.underline = underline;
  st.color = textColor;
  st.nameGap = nameGap;
  st.label = m_pModeData->GetLargerFont(0);
  st.value = m_pModeData->GetLargerFont(1);
  if (st.value) {
    const CSize nine = st.value->CalcTextSize(dc, "9");
    st.w9 = static_cast<int>(nine.cx);
    st.h9 = static_cast<int>(nine.cy);
  }
  st.half = st.w9 / 2;
  // Faces that begin with a non-Latin letter are set wider.
  CFont* valueFont = st.value ? st.value->GetFont() : nullptr;
  LOGFONT lf = {};
  if (valueFont && valueFont->GetLogFont(&lf)) {
    const char c = lf.lfFaceName[0];
    st.factor = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ? 1.0 : 1.1;
  }
  st.freq = GetFreq(key);
  // Only st.freq is changed here; the tick tests ask GetFreq(key) again and so see the unchanged
  // frequency.
  if (st.freq == 1) st.freq = 2;
  if (headerBars) {
    // Record 2 is shown only when it is later than record 1: dates 20240314 and 20240315 give
    // shown 2 with record 1 as reference, equal dates and times give shown 1 with record 0.
    const GoxHistData& b1 = headerBars[1];
    const GoxHistData& b2 = headerBars[2];
    const int d1 = DisplayDate(b1), d2 = DisplayDate(b2);
    if (d2 > d1 || (d2 == d1 && b2.nTime > b1.nTime)) st.shown = 2;
  }
  CFont* oldFont = dc->GetCurrentFont();
  const int oldMode = dc->SetBkMode(TRANSPARENT);
  const bool tick = CFrequencyUtility::IsTick(GetFreq(key)) != FALSE;
  const int tickItems[] = {0, 1, 5, 6, 7};
  const int allItems[] = {0, 1, 2, 3, 4, 5, 6, 7};
  const int* items = tick ? tickItems : allItems;
  const int count = tick ? 5 : 8;
  for (int i = 0; i < count; ++i)
    if (!DrawQuoteItem(st, items[i])) break;
  dc->SetBkMode(oldMode);
  if (oldFont) dc->SelectObject(oldFont);
}

// Measures one item, draws it if it fits and advances the left edge. FALSE ends the line; the
// volume returns TRUE even when skipped, so that the change after it still gets its chance.
BOOL CTAObj::DrawQuoteItem(HeaderState& st, int item) {
  CDC* dc = st.dc;
  CStockKey* key = st.key;
  const GoxHistData* rec = st.bars ? &st.bars[st.shown] : nullptr;
  const GoxHistData* prev = st.bars ? &st.bars[st.shown - 1] : nullptr;
  const int type = key ? key->GetSymbolType() : 0, sub = key ? key->GetSubType() : 0;
  switch (item) {
    case 0: {  // name and frequency
      CString id;
      if (key) key->GetID(id);
      else m_pModeData->GetSymbolID(&id);
      const auto* kchart = dynamic_cast<CKChartModeData*>(m_pModeData);
      CString name;
      FormatSymbolName(&name, id, "", kchart ? kchart->GetShowSymbolID() : TRUE);
      const COLORREF nameColor = m_pColorScheme ? GetSymbolColor(id, m_pColorScheme) : st.color;
      const int nameW = st.Width(st.label, name);
      // No fit test is made for the name: it gets all the room left and is cut at the right edge.
      st.Text(st.label, name, nameColor, st.rect.right - st.rect.left);
      const CSize wide = st.label ? st.label->CalcTextSize(dc, ACP("國")) : CSize(0, 0);
      m_strHeaderSymbol = id;
      // The mark sits two pixels right of the name and follows the font height: with cy 18 it is
      // 16 by 16 pixels.
      m_rcAlertMark = {st.rect.left + nameW + 2, st.rect.top + 4, st.rect.left + nameW + static_cast<int>(wide.cy),
                       st.rect.top + static_cast<int>(wide.cy) + 2};
      if (st.underline) dc->FillSolidRect(st.rect.left, st.rect.bottom - 1, nameW, 1, nameColor);
      int advance = nameW + (st.nameGap ? 34 : 16);
      IPaintHost* host = GetPaintHost();
      if (host && host->IsFullScreenNoToolBar(host->FindOwnerFrame(nullptr))) {
        // Full screen without a tool bar has no alert mark, so its 16 pixels are given back to the
        // line.
        m_rcAlertMark = {};
        advance -= 16;
      }
      st.rect.left += advance;
      const CString freqText = CFrequencyUtility::GetKChartString(st.freq);
      const int needed = st.Width(st.label, freqText) + st.w9;
      if (!st.Fits(needed)) return FALSE;
      st.Text(st.label, freqText, st.color, needed);
      st.rect.left += needed;
      return TRUE;
    }
    case 1: {  // date
      CString text;
      const int date = rec ? DisplayDate(*rec) : 0;
      if (!key || !rec || date <= 0) {
        text = Str(41203);
      } else if (CFrequencyUtility::IsDWM(st.freq) || CFrequencyUtility::IsAdjustDWM(st.freq) ||
                 CFrequencyUtility::IsOther(st.freq)) {
        text.Format(Str(43760), date / 10000, date / 100 % 100, date % 100);
      } else if (CFrequencyUtility::IsMin(st.freq)) {
        text.Format(Str(41200), date % 100, rec->nTime / 10000, rec->nTime / 100 % 100);
      } else {
        text.Format(Str(41201), date % 100, rec->nTime / 10000, rec->nTime / 100 % 100, rec->nTime % 100);
      }
      const int needed = st.Width(st.value, text) + st.w9;
      if (!st.Fits(needed)) return FALSE;
      st.Text(st.value, text, st.color, needed);
      st.rect.left += needed;
      return TRUE;
    }
    case 2:
    case 3:
    case 4:
    case 5: {  // open, high, low, close
      const bool isClose = item == 5;
      const bool tick = CFrequencyUtility::IsTick(GetFreq(key)) != FALSE;
      // Items 2 to 5 map to text ids 41051 to 41054, the labels the inspector also uses; the close
      // on a tick chart takes 39001.
      const CString label = key ? Str(isClose && tick ? 39001 : 41049 + item) : CString();
      const int price = !rec ? 0 : item == 2 ? rec->nOpen : item == 3 ? rec->nHigh : item == 4 ? rec->nLow : rec->nClose;
      const bool valid = rec && key && IsValidPrice(price, type, sub);
      CString value = "--";
      if (valid) {
        int d = 0;
        // The decimals printed come from FindSpread, the scale from GetDecimalPt: price 12350 with
        // two decimals and d 1 prints as 123.5.
        key->FindSpread(1, &d);
        double scale = 1.0;
        for (int i = 0; i < key->GetDecimalPt(); ++i) scale *= 10.0;
        value.Format("%.*f", d, price / scale);
        if (key->GetExchID() == 12) TrimHeaderZeros(value);
      }
      CString unit;
      if (isClose) {
        if (type == 1 || type == 12) unit = Str(41055);
        else if (type == 2 || type == 3 || type == 4 || type == 6 || type == 13 || type == 14) unit = Str(41056);
      }
      const int labelW = st.Width(st.label, label), valueW = st.Width(st.value, value);
      const CSize wide = st.label ? st.label->CalcTextSize(dc, ACP("國")) : CSize(0, 0);
      const int needed = isClose ? labelW + valueW + 2 * st.w9 + 3 * st.half + static_cast<int>(wide.cx)
                                 : labelW + st.half + valueW + st.w9;
      if (!st.Fits(needed)) return FALSE;
      st.Text(st.label, label, GetColor(21), labelW);
      st.rect.left += st.half + labelW;
      // DrawTickDirection moves the edge itself, so the price lands after the arrow;
      // DrawHeaderPrice does not, hence the advance that follows it.
      if (isClose && valid) DrawTickDirection(st);
      DrawHeaderPrice(st, price, value, valueW);
      st.rect.left += valueW;
      if (isClose && valid) {
        st.rect.left += st.half;
        DrawQuoteStatus(st);
        st.rect.left += st.half;
        const int unitW = st.Width(st.label, unit);
        st.Text(st.label, unit, st.color, unitW);
        st.rect.left += unitW + st.w9;
      } else {
        st.rect.left += st.w9;
      }
      return TRUE;
    }
    case 6: {  // volume: skipped when it does not fit
      const CString label = Str(41058);
      CString value = "--", unit;
      if (rec && key) {
        const double volume = rec->dVolume;
        // The reference is never below the bar's own volume, and the unit is chosen by it, so bars
        // of one view keep the same unit while m_dVolMax covers them.
        const double reference = std::max(volume, m_dVolMax);
        value.Empty();
        FormatHeaderVolume(key, volume, reference, m_nLotSize, &value, &unit);
      }
      const int labelW = st.Width(st.label, label), valueW = st.Width(st.value, value), unitW = st.Width(st.label, unit);
      const int needed = labelW + valueW + unitW + 2 * st.half;
      if (!st.Fits(needed)) return TRUE;
      st.Text(st.label, label, GetColor(21), labelW);
      st.rect.left += st.half + labelW;
      st.Text(st.value, value, GetColor(21), valueW);
      st.rect.left += st.half + valueW;
      st.Text(st.label, unit, GetColor(21), unitW);
      st.rect.left += unitW + st.w9;
      return TRUE;
    }
    case 7: {  // change and change in percent
      CString change = "--", percent = "--";
      if (rec && prev && key) {
        const bool both = IsValidPrice(rec->nClose, type, sub) && IsValidPrice(prev->nClose, type, sub);
        const bool prevDated = DisplayDate(*prev) > 0;
        // Without a dated record before it there is nothing to compare: the change is formatted
        // from 0 and the percent stays at dashes.
        if (!prevDated) {
          key->GetPriceChangeString(0, change);
        } else if (both) {
          key->GetPriceChangeString(rec->nClose - prev->nClose, change);
          if (prev->nClose != 0) {
            const float pct = static_cast<float>(rec->nClose - prev->nClose) * 100.0f / static_cast<float>(prev->nClose);
            double scale = 1.0;
            for (int i = 0; i < key->GetDecimalPt(); ++i) scale *= 10.0;
            percent.Format("%.2f", pct);
            // The plus sign depends on the rounded value, so a tiny rise stays unsigned: with two
            // decimals 0.004 gives round(0.4) = 0 and no sign, 0.006 gives 1 and a plus. Format
            // writes a minus by itself.
            if (std::round(pct * scale) > 0) percent = "+" + percent;
          }
        }
      }
      percent = "(" + percent + "%" + ")";
      const int changeW = st.Width(st.value, change), percentW = st.Width(st.value, percent);
      if (!st.Fits(changeW + percentW + 2 * st.half)) return TRUE;
      st.Text(st.value, change, GetColor(21), changeW);
      st.rect.left += changeW + st.half;
      st.Text(st.value, percent, GetColor(21), percentW);
      st.rect.left += percentW + st.half;
      return TRUE;
    }
    default:
      return FALSE;
  }
}

// Picks colours by price and leaves the left edge to the caller. A price equal to field 10 or 11
// gets a filled background on tick, minute and daily charts; other prices are coloured by their
// side of field 6.
void CTAObj::DrawHeaderPrice(HeaderState& st, int price, const CString& text, int width) {
  CDC* dc = st.dc;
  CStockKey* key = st.key;
  long reference = key ? key->GetField(6) : 0, top = key ? key->GetField(10) : 0, bottom = key ? key->GetField(11) : 0;
  if (CFrequencyUtility::IsAdjustDWM(st.freq) || CFrequencyUtility::IsWAdjustW(st.freq) ||
      CFrequencyUtility::IsMAdjustM(st.freq) || CFrequencyUtility::IsOther(st.freq)) {
    // Zeroed references switch off the comparisons below, so on these frequencies the price is
    // drawn in the plain text colour 21.
    reference = top = bottom = 0;
  }
  int bg = 20, fg = 21;
  const bool intraday = CFrequencyUtility::IsTick(st.freq) || CFrequencyUtility::IsMin(st.freq) ||
                        CFrequencyUtility::IsDAdjustD(st.freq);
  if (price == 0) {
    bg = 20;
    fg = 21;
  } else if (intraday && top != 0 && price == top) {
    bg = 31;
    fg = 347;
  } else if (intraday && bottom != 0 && price == bottom) {
    bg = 33;
    fg = 348;
  } else {
    bg = 20;
    // With reference 100, a price of 101 takes 28, 99 takes 29 and 100 takes 21; a reference below
    // 1 counts as none.
    fg = reference < 1 ? 21 : price > reference ? 28 : price < reference ? 29 : 21;
  }
  const int oldMode = dc->SetBkMode(OPAQUE);
  const COLORREF oldBk = dc->SetBkColor(GetColor(bg));
  if (bg != 20) dc->FillSolidRect(st.rect.left, st.rect.top, width, st.rect.bottom - st.rect.top, GetColor(bg));
  st.Text(st.value, text, GetColor(fg), width);
  dc->SetBkColor(oldBk);
  dc->SetBkMode(oldMode);
}

// Uses room only when it draws: the arrow needs symbol type 1 and '1' for down or '2' for up in
// field 12. Otherwise the edge stays and the price follows the label directly.
void CTAObj::DrawTickDirection(HeaderState& st) {
  if (!st.key || st.rect.right - st.rect.left < st.w9) return;
  const char c = static_cast<char>(st.key->GetField(12));
  if (st.key->GetSymbolType() != 1 || (c != '1' && c != '2')) return;
  const BOOL up = c == '2';
  DrawUpDownArrow(st.dc, up, GetColor(up ? 28 : 29), st.rect.left, st.rect.top, st.w9, st.rect.bottom - st.rect.top,
                  st.rect.bottom - st.rect.top);
  st.rect.left += st.w9;
}

// Draws one mark after the close and moves the edge past it. The tests run by priority, and the
// first match wins: end of day, delay and close marks count only during trading time, states 49
// and 50 at any time, then the arrow. With nothing matching, the mark is "=".
void CTAObj::DrawQuoteStatus(HeaderState& st) {
  CStockKey* key = st.key;
  if (!key) return;
  const int exch = key->GetExchID();
  const int market = static_cast<int>(key->GetField(714));
  const int state = static_cast<int>(key->GetField(5));
  const BOOL trading = CExchAuthUtil::IsInTradingTime(state);
  struct Mark {
    int color;
    const char* text;
    // The text whose width sets the advance; a narrow "e" is thus given the room of an "E".
    const char* measure;
  } mark = {21, "=", "="};
  bool arrow = false;
  BOOL up = FALSE;
  if (CExchAuthUtil::IsEOD(exch, market) && trading) mark = {546, "e", "E"};
  else if (CExchAuthUtil::IsDelay(exch, market).first && trading) mark = {545, "d", "d"};
  else if (CExchAuthUtil::IsTWClose(exch, market) && trading) mark = {547, "c", "C"};
  else if (state == 49) mark = {21, "s", "s"};
  else if (state == 50) mark = {447, "!", "!"};
  else if (st.bars && st.bars[1].nClose != st.bars[2].nClose) {
    arrow = true;
    up = st.bars[2].nClose > st.bars[1].nClose;
  }
  if (arrow) {
    DrawUpDownArrow(st.dc, up, GetColor(up ? 28 : 29), st.rect.left, st.rect.top, st.w9, st.rect.bottom - st.rect.top,
                    st.rect.bottom - st.rect.top);
    st.rect.left += st.w9;
    return;
  }
  const int w = st.Width(st.value, mark.measure);
  // The drawing width is the larger of the two measures so the mark is not cut off, while the edge
  // moves by w alone.
  st.Text(st.value, mark.text, GetColor(mark.color), std::max(w, st.Width(st.value, mark.text)));
  st.rect.left += w;
}

// Sets only the right edge. Name and font are built as for the first item of DrawQuoteItem, so
// with the same settings the measured width matches the name drawn there.
void CTAObj::MeasureSymbolTitle(CDC* dc, CModeData* settings, RECT* rect) const {
  if (!dc || !settings || !rect) return;
  CFontRef* font = settings->GetLargerFont(0);
  if (!font) return;
  CString id, name;
  settings->GetSymbolID(&id);
  const auto* kchart = dynamic_cast<CKChartModeData*>(settings);
  FormatSymbolName(&name, id, "", kchart ? kchart->GetShowSymbolID() : TRUE);
  rect->right = rect->left + static_cast<int>(font->CalcTextSizeCached(dc, name).cx);
}

void CTAObj::FormatHeaderVolume(CStockKey* key, double volume, double reference, int lot, CString* value,
                                CString* unit) {
  if (!key || !value || !unit) return;
  if (key->GetSymbolType() == 12) {
    CString format;
    FormatEmergingStockPrice(&format, key, 51, volume);
    value->Format(format.IsEmpty() ? "%.0f" : format.GetString(), volume);
    GetVolumeUnitTextByValue(key, reference, *unit);
    return;
  }
  FormatVolumeScaleValue(key, volume, reference, lot, value);
  // The unit is judged on the reference times the lot size: 500 at lot 1000 is looked up as
  // 500000. Type 12 above leaves the lot out.
  GetVolumeUnitTextByValue(key, reference * lot, *unit);
}
