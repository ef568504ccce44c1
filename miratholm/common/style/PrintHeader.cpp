/*
 * Lays out printed pages: a header with title and page number, a footer with the time, and a
 * window's picture fitted between the margins. DrawViewPrintHeaderFooter collects the title and
 * time and passes them to DrawPrintHeaderFooter. PrintFitted takes its factor from PrintFit and
 * calls the paint callback either on the printer DC itself or on a memory picture that is then
 * stretched onto the page. The DC's mapping and selections are saved and restored around each
 * drawing.
 */
#include "miratholm/common/style/PrintHeader.h"

#include <algorithm>
#include <cmath>
#include <ctime>

#include "clientlibs/HalpProxy/HalpConnect.h"

#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/CFontMgr2.h"
#include "miratholm/common/style/CFontRef.h"
#include "miratholm/common/style/PaintHost.h"
#include "platform/gdi/gdi.h"
#include "platform/mfc/CTime.h"

namespace {

constexpr UINT kStrPageNumber = 47021;

// The text with its "%d" places filled in turn by the values ("%%" a percent sign): the text is
// never handed to a formatting function.
CString FillNumbers(const CString& text, std::initializer_list<int> values) {
  // "%d / %d" with 2 and 5 gives "2 / 5". A "%d" beyond the last value is dropped, and any other
  // "%" is copied as it stands.
  CString out;
  auto next = values.begin();
  for (int i = 0; i < text.GetLength(); ++i) {
    if (text[i] == '%' && i + 1 < text.GetLength() && (text[i + 1] == '%' || text[i + 1] == 'd')) {
      if (text[i + 1] == '%') {
        out += '%';
      } else if (next != values.end()) {
        CString n;
        n.Format("%d", *next++);
        out += n;
      }
      ++i;
      continue;
    }
    out += text[i];
  }
  return out;
}

}  // namespace

CString PrintTimeText(const CTime& t) {
  // As the program shows every time: the server's clock (the market's), else the machine's local
  // time (TZ).
  std::tm tm{};
  if (!HalpServerClockTm(static_cast<std::time_t>(t.GetTime()), &tm)) return CString();
  CString s;
  s.Format("%d/%d/%d %0.2d:%0.2d:%0.2d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour % 12, tm.tm_min,
           tm.tm_sec);
  return s;
}

CString PrintPageNumberText(int page, int maxPage) {
  CString format;
  if (!format.LoadString(kStrPageNumber) || format.IsEmpty()) format = "%d / %d";
  return FillNumbers(format, {page, maxPage});
}

void DrawPrintHeaderFooter(CWnd* owner, CDC* dc, const CString& title, int page, int maxPage, const CString& time) {
  if (dc == nullptr) return;
  CFontMgr2* fonts = GetFontMgr();
  CFontRef* ref = nullptr;
  if (fonts == nullptr || !fonts->GetTextFont(fonts->GetMaxFontSize(), &ref) || ref == nullptr || ref->GetFont() == nullptr)
    return;
  const int saved = dc->SaveDC();
  const int horz = dc->GetDeviceCaps(HORZRES), vert = dc->GetDeviceCaps(VERTRES);
  // The font's size is a screen size: on the page it is drawn twice as large, as the bands are.
  dc->SetMapMode(MM_ISOTROPIC);
  dc->SetWindowExt(1, 1);
  // One logical unit is now two device pixels, which is why the bands below halve the page
  // measures.
  dc->SetViewportExt(2, 2);
  dc->SetWindowOrg(0, 0);
  dc->SetViewportOrg(0, 0);
  dc->SelectObject(ref->GetFont());
  CColorScheme* scheme = owner != nullptr && GetPaintHost() != nullptr ? GetPaintHost()->GetColorScheme(owner) : nullptr;
  dc->SetTextColor(scheme != nullptr ? scheme->GetColor(46) : RGB(0, 0, 0));
  dc->SetBkColor(RGB(255, 255, 255));
  dc->SetBkMode(TRANSPARENT);
  const UINT flags = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;
  // On a page 2400 pixels wide the band runs from 75 to 1125, in device pixels 150 to 2250, so 150
  // stay free on each side. The lower bound of 75 keeps a very narrow page from turning the
  // rectangle inside out.
  const CRect head(75, 15, std::max(75, (horz - 150) / 2), 100);
  const CString number = PrintPageNumberText(page, maxPage);
  CRect numberRect = head;
  // DT_CALCRECT only measures and changes the rectangle, hence the copy of head.
  dc->DrawText(number, &numberRect, flags | DT_RIGHT | DT_CALCRECT);
  const int numberWidth = numberRect.Width();
  dc->DrawText(number, const_cast<CRect*>(&head), flags | DT_RIGHT);
  // The title keeps clear of the number by a wide character's width.
  CRect titleRect = head;
  titleRect.right = std::max(head.left, head.right - numberWidth - dc->GetTextExtent("MM", 2).cx);
  dc->DrawText(title, &titleRect, flags | DT_LEFT | DT_END_ELLIPSIS);
  CRect foot(75, (vert - 100) / 2, std::max(75, (horz - 150) / 2), vert / 2);
  CRect measured = foot;
  dc->DrawText(time, &measured, flags | DT_RIGHT | DT_CALCRECT);
  // Text taller than the 50-unit band extends it upwards, so that the bottom stays at the page's
  // end.
  if (measured.Height() > foot.Height()) foot.top = foot.bottom - measured.Height();
  dc->DrawText(time, &foot, flags | DT_RIGHT);
  dc->RestoreDC(saved);
}

// Leaves 150 pixels at each side and 200 above and below. A 700 x 1000 window on a 2400 x 3200
// page gives 3.0 across and 2.8 down, so 2.8. The floor of 1/64 keeps the factor positive on a
// page smaller than its margins.
double PrintFit(int horz, int vert, int width, int height) {
  if (width <= 0 || height <= 0) return 1;
  const double across = (horz - 300.0) / width, down = (vert - 400.0) / height;
  return std::max(1.0 / 64, std::min(across, down));
}

void PrintFitted(CDC* dc, int mode, int width, int height, const std::function<void(CDC*, int)>& paint) {
  const int horz = dc->GetDeviceCaps(HORZRES), vert = dc->GetDeviceCaps(VERTRES);
  const double fit = PrintFit(horz, vert, width, height);
  // The callback gets a whole-number scale, rounded up: 2.8 becomes 3. The small subtraction stops
  // rounding noise just above a whole number from adding a full step.
  int scale = std::max(1, static_cast<int>(std::ceil(fit - 1e-9)));
  const int outW = std::max(1, static_cast<int>(std::lround(width * fit)));
  const int outH = std::max(1, static_cast<int>(std::lround(height * fit)));
  const int x = mode == 1 || mode == 2 ? (horz - outW) / 2 : 0, y = mode == 1 || mode == 2 ? 200 : 0;
  if (dc->GetDeviceCaps(TECHNOLOGY) == DT_RASPRINTER) {
    const int saved = dc->SaveDC();
    GdiSetDCDeviceOrigin(dc->GetSafeHdc(), x, y);
    // Brings the whole scale back to the true fit: at 2.8 the mapping enlarges by 3 and the device
    // scale is 2.8 / 3.
    GdiSetDCDeviceScale(dc->GetSafeHdc(), fit / scale);
    dc->SetMapMode(MM_ISOTROPIC);
    dc->SetWindowExt(width, height);
    dc->SetViewportExt(width * scale, height * scale);
    dc->SetWindowOrg(0, 0);
    dc->SetViewportOrg(0, 0);
    dc->IntersectClipRect(0, 0, width, height);
    paint(dc, scale);
    GdiSetDCDeviceScale(dc->GetSafeHdc(), 1);
    GdiSetDCDeviceOrigin(dc->GetSafeHdc(), 0, 0);
    dc->RestoreDC(saved);
    return;
  }
  // The largest picture a page is drawn into before it goes onto the DC (16 million pixels).
  constexpr long long kMaxPicturePixels = 16LL << 20;
  while (scale > 1 && static_cast<long long>(width) * scale * height * scale > kMaxPicturePixels) --scale;
  // The pixel limit may have lowered scale: 2000 x 1500 at 3 is 27 million pixels, at 2 it is 12
  // million. The printed size stays the same, as outW and outH come from fit; only the detail
  // drops.
  CDC picture;
  CBitmap bitmap;
  if (!picture.CreateCompatibleDC(dc) || !bitmap.CreateCompatibleBitmap(dc, width * scale, height * scale)) return;
  CBitmap* old = picture.SelectObject(&bitmap);
  picture.FillSolidRect(0, 0, width * scale, height * scale, RGB(255, 255, 255));
  picture.SetMapMode(MM_ISOTROPIC);
  picture.SetWindowExt(width, height);
  picture.SetViewportExt(width * scale, height * scale);
  paint(&picture, scale);
  // Back to pixel units, since the source rectangle of the StretchBlt below is given in bitmap
  // pixels.
  picture.SetMapMode(MM_TEXT);
  picture.SetViewportOrg(0, 0);
  const int saved = dc->SaveDC();
  dc->SetMapMode(MM_TEXT);
  dc->SetViewportOrg(0, 0);
  dc->SetWindowOrg(0, 0);
  dc->SetStretchBltMode(HALFTONE);
  dc->StretchBlt(x, y, outW, outH, &picture, 0, 0, width * scale, height * scale, SRCCOPY);
  dc->RestoreDC(saved);
  // The bitmap is destroyed before the picture DC, being declared after it, and must not be
  // selected any more by then.
  picture.SelectObject(old);
}

void DrawViewPrintHeaderFooter(CWnd* owner, CDC* dc, int page, int maxPage) {
  if (owner == nullptr || dc == nullptr) return;
  CString title;
  if (CWnd* top = owner->GetTopLevelParent()) top->GetWindowText(title);
  const int saved = dc->SaveDC();
  dc->SetMapMode(MM_TEXT);
  dc->SetWindowOrg(0, 0);
  dc->SetViewportOrg(0, 0);
  DrawPrintHeaderFooter(owner, dc, title, page, maxPage, PrintTimeText(CTime::GetCurrentTime()));
  dc->RestoreDC(saved);
}
