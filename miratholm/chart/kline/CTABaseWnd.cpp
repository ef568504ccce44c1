#include "miratholm/chart/kline/CTABaseWnd.h"

#include <strings.h>

#include "clientlibs/HalpProxy/HalpRecords.h"

#include "clientlibs/goxStock/CStockKey.h"
#include "clientlibs/goxUtil/CExchAuthUtil.h"
#include "clientlibs/goxUtil/CFrequencyUtility.h"
#include "miratholm/chart/kline/CKChartPaneWnd.h"
#include "miratholm/common/paint/CMemDCCache.h"
#include "miratholm/common/paint/DCGuards.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/CFontRef.h"
#include "miratholm/common/style/PaintHost.h"
#include "miratholm/layout/settings/kchart/CKChartModeData.h"
#include "platform/mfc/CDC.h"

IMPLEMENT_DYNAMIC(CTABaseWnd, CToolPaneBase)

namespace {
constexpr UINT kStrUnauthorized = 63779;
constexpr UINT kStrKChartName = 36011;
}  // namespace

CKChartPaneWnd* CTABaseWnd::GetKChartPane() const { return dynamic_cast<CKChartPaneWnd*>(GetParent()); }

CKChartModeData* CTABaseWnd::GetModeData() const {
  CKChartPaneWnd* pane = GetKChartPane();
  return pane ? pane->GetKChartModeData() : nullptr;
}

CStockKey* CTABaseWnd::GetStockKey() const {
  CKChartPaneWnd* pane = GetKChartPane();
  return pane && pane->GetKChartModeData() ? pane->GetStockKey() : nullptr;
}

int CTABaseWnd::GetEffectiveFreq(CStockKey* key, CKChartModeData* settings) {
  if (!key || !settings) return 8;
  int f = settings->GetFreq();
  const int t = settings->GetChartType(f);
  if (CFrequencyUtility::IsTick(f) && (t == 4 || t == 6)) return 8;
  // The quote library keeps no adjusted history: an adjusted frequency draws its plain form.
  if (CFrequencyUtility::IsAdjustDWM(f)) f -= 3;
  if (CFrequencyUtility::IsTick(f) && key->GetExchID() == 7 && key->GetSymbolType() == 16) return 8;
  return f;
}

void CTABaseWnd::OnColorSchemeChanged() {
  if (m_hWnd) Invalidate(TRUE);
}

BOOL CTABaseWnd::CalcKChartInfo(BOOL, BOOL* changed) {
  if (changed) *changed = FALSE;
  return TRUE;
}

void CTABaseWnd::GetAreaRectByIndex(int, RECT* out) {
  if (out) *out = RECT{};
}

BOOL CTABaseWnd::IsDataAuthorized() {
  CKChartPaneWnd* pane = GetKChartPane();
  if (!pane) return TRUE;
  CStockKey* key = pane->GetStockKey();
  CKChartModeData* settings = pane->GetKChartModeData();
  if (!key || !settings) return TRUE;
  const int f = settings->GetFreq();
  if (!CFrequencyUtility::IsTick(f) && !CFrequencyUtility::IsMin(f)) return TRUE;
  return CExchAuthUtil::IsEOD(key->GetExchID(), static_cast<int>(key->GetField(SF_MARKETSTATE))) ? FALSE : TRUE;
}

BOOL CTABaseWnd::CanUseTool(int type) { return IsDataAuthorized() && CToolPaneBase::CanUseTool(type); }

BOOL CTABaseWnd::IsToolEnabled() { return !GetKChartPane() || IsDataAuthorized(); }

BOOL CTABaseWnd::DrawUnauthorizedNotice(CDC* dc, const RECT& rect) {
  if (!dc || IsDataAuthorized()) return FALSE;
  CColorScheme* scheme = GetPaintHost() ? GetPaintHost()->GetColorScheme(const_cast<CTABaseWnd*>(this)) : nullptr;
  const COLORREF back = scheme ? scheme->GetColor(20) : RGB(255, 255, 255);
  const COLORREF text = scheme ? scheme->GetColor(21) : RGB(0, 0, 0);
  dc->FillSolidRect(&rect, back);
  CKChartModeData* settings = GetModeData();
  CFontRef* font = settings ? settings->GetFont(0) : nullptr;
  CFontSelector fs(dc, font ? font->GetFont() : nullptr);
  CString format, name, line;
  format.LoadString(kStrUnauthorized);
  name.LoadString(kStrKChartName);
  line.Format(format, static_cast<LPCSTR>(name));
  dc->SetTextColor(text);
  dc->SetBkMode(TRANSPARENT);
  RECT r = rect;
  dc->DrawText(line, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  return TRUE;
}

void CTABaseWnd::ApplySettings(CKChartModeData* old, CKChartModeData* edited) {
  CKChartModeData* live = GetModeData();
  if (!old || !edited || !live || live == edited) return;
  // The pane has already taken (or refused) the edited symbol; the copy must not undo that.
  CString symbol;
  live->GetSymbolID(&symbol);
  live->AssignFrom(*edited);
  live->SetSymbolID(symbol, TRUE, FALSE);
  live->SetLoaded(FALSE);
}

void CTABaseWnd::OnHover(int x, int y) {
  const RECT r = GetSymbolRect();
  const BOOL hover = GetStockKey() && x >= r.left && x < r.right && y >= r.top && y < r.bottom;
  if (hover)
    SetTimer(kSymbolHoverTimer, 600, nullptr);
  else
    KillTimer(kSymbolHoverTimer);
  if (hover == m_bSymbolHover) return;
  m_bSymbolHover = hover;
  InvalidateRect(&r, FALSE);
  OnSymbolHoverChanged();
}

BOOL CTABaseWnd::OnSymbolHoverTimer(UINT_PTR id) {
  if (id != kSymbolHoverTimer) return FALSE;
  POINT p;
  ::GetCursorPos(&p);
  if (!m_bSymbolHover || ::WindowFromPoint(p) == m_hWnd) return TRUE;
  m_bSymbolHover = FALSE;
  KillTimer(kSymbolHoverTimer);
  const RECT r = GetSymbolRect();
  InvalidateRect(&r, FALSE);
  OnSymbolHoverChanged();
  return TRUE;
}

BOOL CTABaseWnd::OnSymbolTitleClick(CPoint pt) {
  const RECT r = GetSymbolRect();
  if (pt.x < r.left || pt.x >= r.right || pt.y < r.top || pt.y >= r.bottom) return FALSE;
  CString symbol;
  GetModeData()->GetSymbolID(&symbol);
  if (GetStockKey() && GetKChartPane()) GetKChartPane()->SyncSymbolToPage(&symbol, FALSE, TRUE, CString(), -1);
  return TRUE;
}

void CTABaseWnd::Print(CDC* dc, int) {
  if (!dc || !m_hWnd) return;
  RECT client;
  GetClientRect(&client);
  DrawChart(dc, client);
}

void CTABaseWnd::PaintBuffered(CPaintDC& paint) {
  // One off-screen DC for every chart window: they paint one after another on the UI thread and
  // each copies its picture out before the next.
  static CMemDCCache cache;
  RECT client;
  GetClientRect(&client);
  CDC* mem = cache.GetMemDC(client.right, client.bottom, FALSE);
  if (!mem) {
    DrawChart(&paint, client);
    DrawToolFeedback(&paint);
    return;
  }
  DrawChart(mem, client);
  // The current tool's feedback goes back over the picture it was drawn on.
  DrawToolFeedback(mem);
  paint.BitBlt(0, 0, client.right, client.bottom, mem, 0, 0, SRCCOPY);
}

BOOL CTABaseWnd::IsRecordOfKey(CStockKey* key, const HalpNotifyRecord* rec) {
  if (!key || !rec) return FALSE;
  CString id, readId;
  key->GetID(id);
  key->GetReadID(readId);
  return strcasecmp(rec->Symbol(), id) == 0 || strcasecmp(rec->Symbol(), readId) == 0;
}
