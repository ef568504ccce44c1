// The deal chart's title band: its name and the date of its data above the chart's areas.
#include <cstdio>

#include "clientlibs/goxStock/CStockKey.h"
#include "clientlibs/goxStock/StockFieldID.h"
#include "miratholm/common/paint/DCGuards.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/CFontRef.h"
#include "miratholm/tick/child/CTickChartModuleWnd.h"
#include "platform/mfc/CDC.h"
#include "miratholm/common/text/DateUtil.h"

namespace {
constexpr UINT kStrTitle = 60300, kStrDataDate = 60307;
constexpr int kColBack = 20, kColTitle = 21;

// A missing font or device context measures as zero, so the band loses that line's share and
// callers need no check of their own.
int TextHeight(CFontRef* font, CDC* dc, const CString& text) {
  return font && dc ? static_cast<int>(font->CalcTextSizeCached(dc, text).cy) : 0;
}
}  // namespace

int CTickChartChequeRateModuleWnd::CalcTopBand(CDC* dc, const RECT& client) {
  CTickModeData* md = GetTickModeData();
  if (!md || !dc || client.right - client.left < 3 || client.bottom - client.top < 3) return 0;
  const int h1 = TextHeight(md->GetLargerFont(0), dc, "國"), h2 = TextHeight(md->GetSmallerFont(0), dc, "國");
  // Each line takes one and a half times its font's height, with one pixel on top: heights of 20
  // and 14 give 1 + 20 + 10 + 14 + 7 = 52. The client must keep more than one pixel below the
  // band, so 52 needs a height of at least 54; otherwise the answer is 0, no band.
  const int h = 1 + h1 + h1 / 2 + h2 + h2 / 2;
  return h < client.bottom - client.top - 1 ? h : 0;
}

void CTickChartChequeRateModuleWnd::DrawTopBand(CDC* dc, const RECT& band) {
  CTickModeData* md = GetTickModeData();
  CColorScheme* scheme = GetColorScheme();
  CStockKey* key = GetStockKey();
  if (!dc || !md || !scheme || !key || band.bottom <= band.top) return;
  dc->FillSolidRect(&band, scheme->GetColor(kColBack));
  const COLORREF oldColour = dc->SetTextColor(scheme->GetColor(kColTitle));
  const int oldMode = dc->SetBkMode(TRANSPARENT);
  RECT r = {band.left + 1, band.top + 1, band.right - 1, band.bottom};
  CString title;
  title.LoadString(kStrTitle);
  CFontRef* large = md->GetLargerFont(0);
  CFontRef* small = md->GetSmallerFont(0);
  const int h = TextHeight(large, dc, title.IsEmpty() ? CString("國") : title);
  RECT line1 = {r.left, r.top, r.right, std::min<LONG>(r.bottom, r.top + h + h / 2)};
  {
    CFontSelector fs(dc, large ? large->GetFont() : nullptr);
    const int w = large ? static_cast<int>(large->CalcTextSizeCached(dc, title).cx) : 0;
    // A title wider than its line is aligned left, so that its beginning stays readable and the
    // cut falls at the end.
    const UINT align = w > line1.right - line1.left ? DT_LEFT : DT_CENTER;
    dc->DrawText(title, &line1, align | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
  }
  RECT line2 = {r.left, line1.bottom, r.right - 4, r.bottom};
  if (line2.bottom > line2.top) {
    const long d = LocalDateOfTime(key->GetField(SF_DATE));
    char buf[16] = "--/--/--";
    // The last two digits of d are the day and the two before them the month; the modulo keeps the
    // year at four digits, so the text is ten characters and fits buf. Without a date the dashes
    // stay.
    if (d > 0 && d != static_cast<long>(0x80000000u))
      std::snprintf(buf, sizeof(buf), "%04ld/%02ld/%02ld", d / 10000 % 10000, d / 100 % 100, d % 100);
    CString text;
    text.LoadString(kStrDataDate);
    text += buf;
    CFontSelector fs(dc, small ? small->GetFont() : nullptr);
    dc->DrawText(text, &line2, DT_RIGHT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
  }
  dc->SetBkMode(oldMode);
  dc->SetTextColor(oldColour);
}
