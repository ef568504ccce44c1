#include "miratholm/tick/CTickBestBuySellWnd.h"

#include <algorithm>

#include "clientlibs/HalpProxy/HalpRecords.h"
#include "clientlibs/goxStock/CStockKey.h"
#include "miratholm/common/paint/DCGuards.h"
#include "miratholm/common/paint/DrawPrimitives.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/CFontRef.h"
#include "miratholm/common/text/QuoteValueText.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/afxmsg.h"

IMPLEMENT_DYNCREATE(CTickBestBuySellWnd, CTickChildWnd)

BEGIN_MESSAGE_MAP(CTickBestBuySellWnd, CTickChildWnd)
  ON_WM_CREATE()
END_MESSAGE_MAP()

namespace {

bool Missing(long v) { return static_cast<int>(v) == kTickQuoteNoValue; }
RECT Rect(int l, int t, int r, int b) { return RECT{l, t, r, b}; }

// The class code of field 12 that widens the label columns and hides the header labels.
bool HidesLabels(CStockKey* key) {
  const long c = key->GetField(12);
  return c == 49 || c == 50;
}

}  // namespace

int CTickBestBuySellWnd::OnCreate(LPCREATESTRUCT cs) { return CTickChildWnd::OnCreate(cs); }

int CTickBestBuySellWnd::GetTickUpdateMode() {
  CStockKey* key = GetStockKey();
  if (!key) return -1;
  switch (key->GetSymbolType()) {
    case 2: case 3: case 4: case 11: case 15: return 5;
    case 12: case 27: return 9;
    default: return -1;
  }
}

int CTickBestBuySellWnd::AttrRows(int count, BOOL hasText) {
  if (count == 1) return 0;
  if (!hasText) return 6;
  return count > 0 ? count + 1 : 0;
}

void CTickBestBuySellWnd::OnSymbolChanged() {
  const int mode = GetTickUpdateMode();
  if (mode != -1) GetStockKey()->UpdateTick(mode, 0, 0);
  Invalidate();
}

void CTickBestBuySellWnd::OnShowChanged(BOOL show) {
  if (show) OnSymbolChanged();
}

BOOL CTickBestBuySellWnd::IsMyNotification(WPARAM kind, LPARAM data, int mode) {
  CStockKey* key = GetStockKey();
  if (!key || !data) return FALSE;
  CString id, readId;
  key->GetID(id);
  key->GetReadID(readId);
  const CString sym(kind == HALPS_SUNRISE ? reinterpret_cast<const char*>(data)
                                          : reinterpret_cast<const HalpNotifyRecord*>(data)->Symbol());
  if (sym.CompareNoCase(id) != 0 && (readId.IsEmpty() || sym.CompareNoCase(readId) != 0)) return FALSE;
  const auto* rec = reinterpret_cast<const HalpNotifyRecord*>(data);
  switch (kind) {
    case HALPS_SUNRISE: return TRUE;
    case HALPS_TICKRESET: case HALPS_SYMBOLTICK: {
      const int n = std::clamp(static_cast<int>(rec->GetInt32(20)), 0, HALP_NOTIFY_MAXSERIES);
      if (n == 0) return TRUE;
      for (int i = 0; i < n; ++i) {
        const int s = rec->GetInt16(24 + 2 * i);
        if (s == mode || s == 1) return TRUE;
      }
      return FALSE;
    }
    case HALPS_SYMBOLTICKLISTCHANGE: {
      const int s = rec->GetInt16(20);
      return s == mode || s == 1;
    }
    default: return FALSE;
  }
}

void CTickBestBuySellWnd::Repaint() {
  if (!m_hWnd) return;
  if (IsPaneSplitterTracking()) SetPaneNeedRefresh(TRUE);
  else Invalidate();
}

void CTickBestBuySellWnd::OnHalpDataNotify(WPARAM kind, LPARAM data, BOOL mine) {
  CStockKey* key = GetStockKey();
  if (!key) {
    Repaint();
    return;
  }
  const int mode = GetTickUpdateMode();
  switch (kind) {
    case 1: case 2:
      if (mine && mode != -1) key->UpdateTick(mode, 0, 0);
      return;
    case HALPS_SUNRISE:
      if (IsMyNotification(kind, data, mode) && m_hWnd) Invalidate();
      return;
    case HALPS_TICKRESET: case HALPS_SYMBOLTICK: {
      bool limits = false;
      if (kind == HALPS_TICKRESET) {
        const int up = static_cast<int>(key->GetField(10)), down = static_cast<int>(key->GetField(11));
        if (up != m_limitUp || down != m_limitDown) {
          m_limitUp = up;
          m_limitDown = down;
          limits = true;
        }
      }
      // Types without a tick series of their own repaint on every quote notification.
      if ((mode == -1 && !limits) || limits || IsMyNotification(kind, data, mode)) Repaint();
      return;
    }
    case HALPS_SYMBOLTICKLISTCHANGE:
      if (IsMyNotification(kind, data, mode)) Repaint();
      return;
    case 11: {
      if (!data) return;
      const int info = *reinterpret_cast<const int16_t*>(data);
      const int t = key->GetSymbolType();
      if ((info == 1 && t == 12) || (info == 5 && t == 27)) Repaint();
      return;
    }
    default: return;
  }
}

int CTickBestBuySellWnd::HitTest(POINT pt) const {
  for (const Hit& h : m_hits)
    if (pt.x >= h.rc.left && pt.x < h.rc.right && pt.y >= h.rc.top && pt.y < h.rc.bottom) return h.field;
  return 0;
}

int CTickBestBuySellWnd::RowHeight(CDC* dc) {
  return std::max(GetFontHeight(dc, 1, FALSE, TRUE), GetFontHeight(dc, 0, FALSE, TRUE));
}

void CTickBestBuySellWnd::OnDraw(CDC* dc) {
  m_hits.clear();
  m_paintedRows = m_paintedColumns = 0;
  RECT client;
  GetClientRect(&client);
  if (client.right <= 0 || client.bottom <= 0 || !m_pScheme) return;
  const RECT box = PaintBox(dc);
  PaintThroughMemDC(dc, box, [&](CDC* target) {
    target->FillSolidRect(&box, m_pScheme->GetColor(kTqBack));
    if (IsPaneReady()) DrawContent(target, Rect(client.left + 1, client.top + 1, client.right - 1, client.bottom - 1));
  });
}

void CTickBestBuySellWnd::DrawBackground(CDC* dc, int) {
  if (!dc || !m_hWnd || !m_pScheme) return;
  RECT client;
  GetClientRect(&client);
  dc->FillSolidRect(&client, m_pScheme->GetColor(kTqBack));
  m_hits.clear();
  if (IsPaneReady()) DrawContent(dc, Rect(client.left + 1, client.top + 1, client.right - 1, client.bottom - 1));
}

void CTickBestBuySellWnd::DrawContent(CDC* dc, const RECT& area) {
  CStockKey* key = GetStockKey();
  if (!key || !GetTickModeData() || !m_pScheme) return;
  const int t = key->GetSymbolType();
  if (t == 5 || (t >= 20 && t <= 25) || t == 28) return;
  switch (TickBestBuySellKind(t)) {
    case 1: DrawLevels(dc, area, 6); break;
    case 2: {
      CString text;
      key->GetExtAttrField(8, "V1", text);
      const int count = text.IsEmpty() ? -1 : std::atoi(text.GetString());
      const int rows = AttrRows(count, !text.IsEmpty());
      if (rows > 0) DrawLevels(dc, area, std::min(rows, 6));
      break;
    }
    default: break;
  }
}

void CTickBestBuySellWnd::MeasureColumns(CDC* dc, int* w) {
  CStockKey* key = GetStockKey();
  const int t = key->GetSymbolType();
  if (t != 1 && t != 6 && t != 9 && t != 12 && t != 16) return;
  const int paren = 2 * GetTextWidth(dc, 1, ")", FALSE);
  const int pad = HidesLabels(key) ? GetTextWidth(dc, 1, "0", FALSE) : 0;
  auto text = [&](int f) { return GetTextWidth(dc, 1, TickQuoteFieldCell(key, f).text, FALSE); };
  if (t == 16) {
    for (int k = 0; k < 5; ++k) {
      w[0] = std::max(w[0], text(22 + k) + paren);
      w[3] = std::max(w[3], text(32 + k) + paren);
    }
  }
  w[0] = std::max(w[0], text(106) + paren);
  w[1] = std::max(w[1], GetTextWidth(dc, 0, TickQuoteFieldLabel(17, t), FALSE) + pad);
  w[2] = std::max(w[2], GetTextWidth(dc, 0, TickQuoteFieldLabel(27, t), FALSE) + pad);
  w[3] = std::max(w[3], text(107) + paren);
}

void CTickBestBuySellWnd::DrawLevels(CDC* dc, const RECT& area, int rows) {
  CStockKey* key = GetStockKey();
  const int t = key->GetSymbolType();
  auto text = [&](int f) { return GetTextWidth(dc, 1, TickQuoteFieldCell(key, f).text, FALSE); };
  int four[4] = {};
  MeasureColumns(dc, four);
  int six[6] = {four[0], 0, four[1], four[2], 0, four[3]};
  for (int k = 0; k < 5; ++k) {
    if (t == 12) {
      six[0] = std::max(six[0], text(22 + k));
      six[5] = std::max(six[5], text(32 + k));
    }
    six[2] = std::max(six[2], text(17 + k));
    six[3] = std::max(six[3], text(27 + k));
  }
  const int widest = std::max(six[2], six[3]);
  six[1] = six[4] = t == 12 ? std::max(50, 2 * widest) : std::max(50, static_cast<int>(3.0 * widest));
  // Fit the six columns: the bars give way pixel by pixel.
  const int avail = area.right - area.left;
  int gap = 5;
  for (;;) {
    int sum = 0;
    for (int c : six) sum += c;
    if (avail > sum + 3 * gap + 30) {
      gap = (avail - sum - 30) / 3;
      break;
    }
    if (six[1] < 1 || six[4] < 1) {
      six[1] = six[4] = 0;
      break;
    }
    --six[1];
    --six[4];
  }
  const int maxVol = TickLargestLevelVolume(key);
  const int h = RowHeight(dc);
  const int inset = GetTextWidth(dc, 1, ")", FALSE);
  const bool wide = six[1] >= 50 && six[4] >= 50 && maxVol > 0;
  int cols[6];
  int n = 6;
  if (wide) {
    std::copy(std::begin(six), std::end(six), cols);
  } else {
    int w[4] = {};
    MeasureColumns(dc, w);
    for (int k = 0; k < 5; ++k) {
      w[1] = std::max(w[1], text(17 + k));
      w[2] = std::max(w[2], text(27 + k));
    }
    gap = 5;
    TickDistributeWidths(avail, &gap, w);
    std::copy(std::begin(w), std::end(w), cols);
    n = 4;
  }
  m_paintedColumns = n;
  for (int r = 0; r < rows; ++r) {
    const int top = area.top + r * h, bottom = top + h;
    if (bottom > area.bottom + 1) break;
    RECT cell[6];
    int x = area.left;
    for (int c = 0; c < n; ++c) {
      if (c > 0) x += wide && (c == 2 || c == 4) ? 15 : gap;
      cell[c] = Rect(x, top, x + cols[c], bottom);
      x += cols[c];
    }
    const int bidCol = wide ? 2 : 1, askCol = wide ? 3 : 2, askVolCol = n - 1;
    ++m_paintedRows;
    if (r == 0) {
      DrawValue(dc, cell[0], area, 106);
      DrawLabel(dc, cell[bidCol], area, 40, TRUE);
      DrawLabel(dc, cell[askCol], area, 42, TRUE);
      DrawValue(dc, cell[askVolCol], area, 107);
      continue;
    }
    const int k = r - 1;
    RECT v0 = cell[0], v1 = cell[askVolCol];
    v0.left += inset, v0.right -= inset;
    v1.left += inset, v1.right -= inset;
    DrawValue(dc, v0, area, 22 + k);
    DrawValue(dc, cell[bidCol], area, 17 + k);
    DrawValue(dc, cell[askCol], area, 27 + k);
    DrawValue(dc, v1, area, 32 + k);
    if (!wide || !dc) continue;
    const int barH = GetFontHeight(dc, 0, FALSE, FALSE);
    for (int side = 0; side < 2; ++side) {
      RECT b = cell[side == 0 ? 1 : 4];
      b.top = std::max(static_cast<int>(b.top), static_cast<int>(b.bottom) - barH);
      b.bottom -= 1;
      const long v = key->GetField(side == 0 ? 22 + k : 32 + k);
      if (Missing(v) || v <= 0) continue;
      const int len = static_cast<int>(std::min<long>(v, maxVol) * (b.right - b.left) / maxVol);
      // The bid bar grows from its price leftwards, the ask bar rightwards.
      RECT fill = side == 0 ? Rect(b.right - len, b.top, b.right, b.bottom) : Rect(b.left, b.top, b.left + len, b.bottom);
      dc->FillSolidRect(&fill, m_pScheme->GetColor(kTqDepthBar));
    }
  }
}

void CTickBestBuySellWnd::DrawLabel(CDC* dc, RECT cell, const RECT& area, int id, BOOL hideRule) {
  CStockKey* key = GetStockKey();
  const CString text = TickQuoteFieldLabel(id == 40 ? 17 : id == 42 ? 27 : id, key->GetSymbolType());
  if (text.IsEmpty()) return;
  if (hideRule && HidesLabels(key) && cell.left <= area.right) cell.left += cell.right - cell.left;
  cell.right = std::min(cell.right, area.right);
  if (cell.right <= cell.left) return;
  CFontRef* font = GetPaneFont(0, FALSE);
  CFontSelector fs(dc, font ? font->GetFont() : nullptr);
  const COLORREF oldText = dc->SetTextColor(m_pScheme->GetColor(kTqLabel));
  const int oldMode = dc->SetBkMode(TRANSPARENT);
  dc->DrawText(text, &cell, DT_RIGHT | DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
  dc->SetBkMode(oldMode);
  dc->SetTextColor(oldText);
}

void CTickBestBuySellWnd::DrawValue(CDC* dc, RECT cell, const RECT& area, int field) {
  m_hits.push_back(Hit{cell, field});
  CStockKey* key = GetStockKey();
  if (!key || !GetTickModeData()) return;
  TickQuoteCell c = TickQuoteFieldCell(key, field);
  if (field == 106 || field == 107) {
    // The header figures: the library's text in the label colour while there is no value.
    CString text;
    const long v = key->GetFieldString(field, text);
    if (Missing(v)) {
      c.text = text;
      c.color = kTqLabel;
    } else {
      CString f = text;
      FormatStockFieldValue(key, &f, static_cast<double>(v), field, nullptr, 0);
      c.text = f.IsEmpty() ? f : "(" + f + ")";
      c.color = kTqFlat;
    }
  }
  if (((field >= 17 && field <= 21) || (field >= 27 && field <= 31)) && c.value == kTickQuoteSpecialPrice) {
    c.color = kTqNeutral;
    c.back = 0;
  }
  cell.bottom += 1;
  cell.right = std::min(cell.right, area.right);
  if (cell.right <= cell.left) return;
  CFontRef* font = GetPaneFont(1, FALSE);
  CFontSelector fs(dc, font ? font->GetFont() : nullptr);
  const COLORREF oldText = dc->SetTextColor(m_pScheme->GetColor(c.color));
  const int oldMode = dc->SetBkMode(TRANSPARENT);
  if (c.back) {
    const int w = GetTextWidth(dc, 1, c.text, FALSE);
    RECT hl = Rect(std::max(cell.left, cell.right - w), cell.top, cell.right, cell.bottom);
    dc->FillSolidRect(&hl, m_pScheme->GetColor(c.back));
  }
  // A cell too narrow for "1..." keeps the text's end in view only when the whole text fits.
  int align = 2;
  FitCellText(dc, font, &c.text, &align, cell, field);
  dc->DrawText(c.text, &cell, (align == 2 ? DT_RIGHT : DT_LEFT) | DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
  dc->SetBkMode(oldMode);
  dc->SetTextColor(oldText);
}

