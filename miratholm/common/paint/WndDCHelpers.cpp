/*
 * Measures and draws with raw device contexts, and paints windows by way of a memory image that is
 * then copied to the target. CopyDCRect cuts a rectangle into tiles and passes each through
 * StretchBitmapRect, which reads the bitmap selected into its source. The painting functions share
 * one pattern: take the client rectangle, get a memory DC, run the caller's callback on it, then
 * copy. Selected objects leave a DC before either is destroyed, an order that edits have to keep.
 */
#include "miratholm/common/paint/WndDCHelpers.h"

#include <algorithm>
#include <vector>

#include "miratholm/common/paint/CMemDCCache.h"
#include "miratholm/common/paint/DCGuards.h"
#include "miratholm/common/paint/DrawPrimitives.h"
#include "miratholm/common/style/PaintHost.h"
#include "platform/mfc/CComboBox.h"
#include "platform/mfc/CWnd.h"

void DrawGroupSeparator(CDC* pDC, CWnd* pDialog, int itemId, int rightMargin) {
  if (!pDC || !pDialog) return;
  HWND item = ::GetDlgItem(pDialog->GetSafeHwnd(), itemId);
  if (!item) return;
  RECT r;
  ::GetWindowRect(item, &r);
  POINT tl = {r.left, r.top}, br = {r.right, r.bottom};
  ::ScreenToClient(pDialog->GetSafeHwnd(), &tl);
  ::ScreenToClient(pDialog->GetSafeHwnd(), &br);
  RECT margin = {0, 0, rightMargin, 0};
  ::MapDialogRect(pDialog->GetSafeHwnd(), &margin);
  RECT client;
  ::GetClientRect(pDialog->GetSafeHwnd(), &client);
  // An item from y 20 to 33 gives 20 + 13 / 2 - 1 = 25, so the two rows 25 and 26 lie around its
  // middle.
  const int y = tl.y + (br.y - tl.y) / 2 - 1;
  pDC->Draw3dRect(tl.x, y, client.right - margin.right - tl.x, 2, ::GetSysColor(COLOR_BTNSHADOW),
                  ::GetSysColor(COLOR_BTNHIGHLIGHT));
}

BOOL SetComboDroppedWidth(CComboBox* pCombo) {
  if (!pCombo || !pCombo->GetSafeHwnd()) return FALSE;
  HWND hwnd = pCombo->GetSafeHwnd();
  HDC dc = ::GetDC(hwnd);
  if (!dc) return FALSE;
  HFONT font = reinterpret_cast<HFONT>(::SendMessage(hwnd, WM_GETFONT, 0, 0));
  if (!font) {
    ::ReleaseDC(hwnd, dc);
    return FALSE;
  }
  // A DC from GetDC starts with the system font; without the combo's own font selected, the widths
  // would be those of other letters.
  HGDIOBJ old = ::SelectObject(dc, font);
  TEXTMETRICA tm = {};
  ::GetTextMetricsA(dc, &tm);
  int widest = 0;
  const int count = pCombo->GetCount();
  for (int i = 0; i < count; ++i) {
    CString text;
    pCombo->GetLBText(i, text);
    SIZE s = {0, 0};
    ::GetTextExtentPoint32A(dc, text.GetString(), text.GetLength(), &s);
    widest = std::max(widest, static_cast<int>(s.cx + tm.tmAveCharWidth));
  }
  ::SelectObject(dc, old);
  ::ReleaseDC(hwnd, dc);
  if (count > 0)
    pCombo->SetDroppedWidth(widest + ::GetSystemMetrics(SM_CXVSCROLL) + 2 * ::GetSystemMetrics(SM_CXEDGE));
  return TRUE;
}

void StretchBitmapRect(CDC* pTarget, CDC* pSource, int left, int top, int right, int bottom, int srcLeft,
                       int srcTop, int srcRight, int srcBottom) {
  if (!pTarget || !pSource) return;
  HBITMAP hbm = static_cast<HBITMAP>(::GetCurrentObject(pSource->GetSafeHdc(), OBJ_BITMAP));
  BITMAP bm = {};
  if (!hbm || !::GetObject(hbm, sizeof(bm), &bm)) return;
  // For 1, 4 and 8 bits GetDIBits writes a colour table of up to 256 entries behind the header; a
  // plain BITMAPINFO has room for one.
  struct {
    BITMAPINFOHEADER header;
    RGBQUAD colors[256];
  } info = {};
  const int n = bm.bmPlanes * bm.bmBitsPixel;
  info.header.biSize = sizeof(BITMAPINFOHEADER);
  info.header.biWidth = bm.bmWidth;
  info.header.biHeight = bm.bmHeight;
  info.header.biPlanes = 1;
  info.header.biBitCount = static_cast<WORD>(n <= 1 ? 1 : n <= 4 ? 4 : n <= 8 ? 8 : 24);
  info.header.biCompression = BI_RGB;
  auto* bmi = reinterpret_cast<BITMAPINFO*>(&info);
  ::GetDIBits(pSource->GetSafeHdc(), hbm, 0, static_cast<UINT>(bm.bmHeight), nullptr, bmi, DIB_RGB_COLORS);
  size_t size = info.header.biSizeImage;
  // Rows of a DIB are padded to 4 bytes: 50 pixels of 24 bits give (1200 + 31) / 8 = 153, rounded
  // down to 152 bytes for 150 of colour, so 50 rows take 7600.
  if (size == 0)
    size = static_cast<size_t>(((info.header.biBitCount * bm.bmWidth + 31) / 8) & ~3) * static_cast<size_t>(bm.bmHeight);
  std::vector<BYTE> bits(size);
  if (!::GetDIBits(pSource->GetSafeHdc(), hbm, 0, static_cast<UINT>(bm.bmHeight), bits.data(), bmi, DIB_RGB_COLORS))
    return;
  ::StretchDIBits(pTarget->GetSafeHdc(), left, top, right - left, bottom - top, srcLeft, srcTop, srcRight - srcLeft,
                  srcBottom - srcTop, bits.data(), bmi, DIB_RGB_COLORS, SRCCOPY);
}

void CopyDCRect(CDC* pTarget, CDC* pSource, int left, int top, int right, int bottom, BOOL direct) {
  if (!pTarget || !pSource) return;
  if (direct) {
    pTarget->BitBlt(left, top, right - left, bottom - top, pSource, left, top, SRCCOPY);
    return;
  }
  CDC mem;
  if (!mem.CreateCompatibleDC(nullptr)) return;
  mem.SetMapMode(pTarget->GetMapMode());
  CBitmap tile;
  HDC screen = ::GetDC(nullptr);
  const BOOL made = tile.CreateCompatibleBitmap(CDC::FromHandle(screen), kCopyTileSize, kCopyTileSize);
  ::ReleaseDC(nullptr, screen);
  if (!made) return;
  CBitmap* old = mem.SelectObject(&tile);
  for (int y = top; y < bottom; y += kCopyTileSize) {
    const int h = std::min(kCopyTileSize, bottom - y);
    for (int x = left; x < right; x += kCopyTileSize) {
      const int w = std::min(kCopyTileSize, right - x);
      mem.BitBlt(0, 0, w, h, pSource, x, y, SRCCOPY);
      // The bits run bottom-up, so the top h rows of the tile are its last ones. For a rectangle
      // 120 high the third row of tiles has h = 20 and t = 30, and source rows 30 to 50 hold the
      // pixels just copied.
      const int t = kCopyTileSize - h;
      StretchBitmapRect(pTarget, &mem, x, y, x + w, y + h, 0, t, w, h + t);
    }
  }
  // The tile has to leave the DC here: it is declared after mem and so destroyed first, and GDI
  // does not delete a bitmap that is still selected.
  mem.SelectObject(old);
}

void PaintBackgroundOffScreen(CWnd* pWnd, CDC* pPaintDC, const std::function<void(CDC*)>& drawBackground) {
  if (!pWnd || !pPaintDC) return;
  CRect rc;
  pWnd->GetClientRect(&rc);
  CDC mem;
  CBitmap bitmap;
  if (!mem.CreateCompatibleDC(pPaintDC) || !bitmap.CreateCompatibleBitmap(pPaintDC, rc.Width(), rc.Height())) return;
  {
    CDCSelectGuard select(&mem, &bitmap);
    drawBackground(&mem);
    pPaintDC->BitBlt(0, 0, rc.Width(), rc.Height(), &mem, 0, 0, SRCCOPY);
  }
  bitmap.DeleteObject();
  mem.DeleteDC();
}

void PaintClientOffScreen(CWnd* pWnd, CDC* pPaintDC, const std::function<void(CDC*)>& draw) {
  if (!pWnd || !pPaintDC) return;
  CRect rc;
  pWnd->GetClientRect(&rc);
  if (rc.IsRectEmpty()) return;
  CDC mem;
  CBitmap bitmap;
  if (!mem.CreateCompatibleDC(pPaintDC) || !bitmap.CreateCompatibleBitmap(pPaintDC, rc.Width(), rc.Height())) {
    draw(pPaintDC);
    return;
  }
  // Declared last, so the guard is destroyed before the bitmap and the DC it refers to.
  CDCSelectGuard select(&mem, &bitmap);
  draw(&mem);
  pPaintDC->BitBlt(0, 0, rc.Width(), rc.Height(), &mem, 0, 0, SRCCOPY);
}

void PaintClientThroughCache(CWnd* pWnd, CDC* pPaintDC, CMemDCCache& cache, const std::function<void(CDC*)>& draw) {
  if (!pWnd || !pPaintDC) return;
  CRect rc;
  pWnd->GetClientRect(&rc);
  if (rc.IsRectEmpty()) return;
  // The DC belongs to the cache and may still hold the picture of an earlier paint, so draw has to
  // cover the whole client area.
  CDC* mem = cache.GetMemDC(rc.Width(), rc.Height(), FALSE);
  if (!mem) {
    draw(pPaintDC);
    return;
  }
  draw(mem);
  pPaintDC->BitBlt(0, 0, rc.Width(), rc.Height(), mem, 0, 0, SRCCOPY);
}

void PrintWindowWithChildren(CWnd* pWnd, CDC* pDC, CMemDCCache& cache, const std::function<void(CDC*)>& drawBackground) {
  if (!pDC || !pWnd || !pWnd->GetSafeHwnd()) return;
  CRect rc;
  pWnd->GetClientRect(&rc);
  const BOOL preview = GetPaintHost()->IsInPrintPreview(pWnd);
  CDC* mem = cache.GetMemDC(rc.Width(), rc.Height(), !preview);
  CDC* target = mem ? mem : pDC;
  drawBackground(target);
  // PRF_ERASEBKGND is not among the flags, hence the drawBackground call before it. SendMessage
  // returns after the window has handled the message, so the image is complete when it is copied.
  pWnd->SendMessage(WM_PRINT, reinterpret_cast<WPARAM>(target->GetSafeHdc()), PRF_CLIENT | PRF_CHILDREN | PRF_OWNED);
  if (mem) BlitInTiles(pDC, mem, 0, 0, rc.Width(), rc.Height(), preview);
}
