/*
 * Draws a small K-line chart in a tick pane and keeps it in step with the pane's symbol, settings
 * and quote notices. The settings hold the frequency the user chose; GetEffectiveFreq turns it
 * into the one shown, and loading, notice filtering and painting work from that result. Layout
 * comes before loading, because the plot's width decides how many bars are in view, and the button
 * is placed after both. Quote notices are first classified into an action, then carried out as a
 * full reload or as a tick update that repaints as little as it can. UI thread state such as the
 * splitter being dragged can turn a repaint into a mark on the pane.
 */
#include "miratholm/tick/child/CTickKWnd.h"

#include <algorithm>

#include "clientlibs/HalpProxy/HalpRecords.h"
#include "clientlibs/goxStock/CStockKey.h"
#include "clientlibs/goxStock/CTAStockKey.h"
#include "clientlibs/goxUtil/CExchAuthUtil.h"
#include "clientlibs/goxUtil/CFrequencyUtility.h"
#include "miratholm/chart/taobj/CTAObj.h"
#include "miratholm/chart/tools/CDrawToolMgr.h"
#include "miratholm/common/paint/DCGuards.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/CFontRef.h"
#include "miratholm/layout/settings/tick/CTickModeData.h"
#include "miratholm/tick/CTickPaneWnd.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CMenu.h"
#include "platform/mfc/afxmsg.h"
#include "platform/user/menu.h"

// The pane creates the window from its runtime class, so the class needs its default constructor.
IMPLEMENT_DYNCREATE(CTickKWnd, CTickChildWnd)

BEGIN_MESSAGE_MAP(CTickKWnd, CTickChildWnd)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_WM_LBUTTONDOWN()
  ON_WM_MOUSEMOVE()
  ON_WM_SHOWWINDOW()
  ON_BN_CLICKED(CTickKWnd::kFreqButtonId, OnFrequencyButton)
END_MESSAGE_MAP()

namespace {

// DrawUnavailableNotice loads both strings: the first is the notice, the second the chart name put
// into it.
constexpr UINT kStrEodOnly = 63779, kStrKChartName = 36011;

}  // namespace

CTickKWnd::CTickKWnd() = default;
CTickKWnd::~CTickKWnd() = default;

void CTickKWnd::CalcLayout(const RECT& client) { m_chart.Layout(this, GetTickModeData(), client); }

// ---- Frequency ---------------------------------------------------------------------------------

int CTickKWnd::GetEffectiveFreq() {
  CTickModeData* md = GetTickModeData();
  // Frequency 8, the day bars, is the common fallback: it stands in for missing settings and for a
  // stored value that is invalid or of the "other" group.
  if (!md) return 8;
  int freq = md->GetFreqType();
  if (!CFrequencyUtility::IsValid(freq) || CFrequencyUtility::IsOther(freq)) freq = 8;
  // Without a key the rights and factors cannot be asked, so the settings' value stands. With one,
  // an adjusted form drops by 3 to its plain form when factors are missing: 13 becomes 10, 11
  // becomes 8.
  CStockKey* key = GetStockKey();
  if (!key) return freq;
  // Without adjustment factors the adjusted day, week and month bars are the plain ones.
  if (!key->IsAdjustDataAvailable() && CFrequencyUtility::IsAdjustDWM(freq)) freq -= 3;
  // Hong Kong stocks have no ticks without real-time rights: the day bars stand in.
  if (CFrequencyUtility::IsTick(freq) && key->GetExchID() == QUOTE_EXCH_HK &&
      key->GetSymbolType() == QUOTE_TYPE_HKSTOCK && !CDirectoryExchAuthUtil::IsRT(QUOTE_EXCH_HK))
    freq = 8;
  // The result is not written back to the settings, so callers must ask again after a change of
  // symbol, rights or settings.
  return freq;
}

BOOL CTickKWnd::IsFreqAvailable() {
  CStockKey* key = GetStockKey();
  // Nothing can be judged without a key or settings, and TRUE keeps the notice from being drawn in
  // that state.
  if (!key || !GetTickModeData()) return TRUE;
  const int f = GetEffectiveFreq();
  // The test uses the effective frequency, so a Hong Kong tick chart that already fell back to 8
  // passes here as a day chart.
  if (!CFrequencyUtility::IsTick(f) && !CFrequencyUtility::IsMin(f)) return TRUE;
  return !CExchAuthUtil::IsEOD(key->GetExchID(), static_cast<int>(key->GetField(714)));
}

BOOL CTickKWnd::SwitchFrequency(UINT id) {
  if (id < CSmallKChart::kCmdFreqFirst || id > CSmallKChart::kCmdFreqLast) return FALSE;
  CTickModeData* md = GetTickModeData();
  const int type = CFrequencyUtility::SwitchFrequencyType(id);
  // A type of 0 means the command maps to no frequency; the stored setting is left untouched.
  if (!md || type == 0) return FALSE;
  // The comparison is with the frequency shown. With 13 stored but 10 shown, choosing 10 ends here
  // and 13 stays stored.
  if (type == GetEffectiveFreq()) return TRUE;
  // The tool bound here stays bound across the reload and then follows the new bars.
  CDrawToolMgr* mgr = GetToolMgr();
  // Read before ReleaseTool, since the binding is gone afterwards and could not tell whether to
  // bind again.
  const BOOL bound = mgr && mgr->IsCurrentToolBoundTo(this);
  if (bound) ReleaseTool();
  // Stored before the load and the rebinding, because GetToolFreq and the other callers of
  // GetEffectiveFreq read the setting.
  md->SetFreqType(type);
  if (CTickPaneWnd* pane = FindOwnerTickPane()) pane->MarkModified(2);
  LoadChart(type);
  if (bound) {
    BindCurrentTool();
    HandNewestToTool(FALSE);
    SetFollowLastBar(TRUE);
  }
  if (m_hWnd) Invalidate();
  return TRUE;
}

void CTickKWnd::TrackFrequencyMenu(CMenu* menu, POINT screen) {
  // This window owns the menu, so the chosen item arrives as WM_COMMAND and OnCommand passes it to
  // SwitchFrequency.
  menu->TrackPopupMenu(TPM_LEFTALIGN, screen.x, screen.y, this);
}

// The menu returned is an item inside bar, so bar must stay alive for as long as the pointer is
// used. The result can be null.
CMenu* CTickKWnd::PrepareFrequencyMenu(CMenu& bar) {
  // The menu's definition is read from the program's menu resources the first time it is asked
  // for: nothing at the start registers it, and an unregistered menu does not load.
  UserRegisterResourceMenu(CSmallKChart::kMenuFreq);
  CStockKey* key = GetStockKey();
  // The tick frequency is left to the intraday chart; the adjusted forms need ex-date factors.
  return CSmallKChart::PrepareFrequencyMenu(bar, GetEffectiveFreq(), false, key && key->IsAdjustDataAvailable());
}

void CTickKWnd::OnFrequencyButton() { ShowFrequencyMenu(); }

// Moves the button to the chart's current button rectangle and shows or hides it. It must run
// after each layout, because the rectangle and the room for it come from there.
void CTickKWnd::PlaceFrequencyButton() {
  if (!m_freqButton.m_hWnd) return;
  const RECT& b = m_chart.GetButtonRect();
  const RECT plot = GetPlotRect(), main = GetAreaRect(0);
  CTickModeData* md = GetTickModeData();
  CFontRef* small = md ? md->GetSmallerFont(1) : nullptr;
  const int line = small ? small->GetHeight() : 12;
  // With no font the line height is 12, so a main area 11 pixels high hides the button and one 12
  // high keeps it, given a plot at least 16 wide.
  const bool fits = !CSmallKChart::IsEmptyRect(b) && main.bottom - main.top >= line && plot.right - plot.left >= 16;
  if (fits) m_freqButton.SetWindowPos(nullptr, b.left, b.top, b.right - b.left, b.bottom - b.top, SWP_NOZORDER | SWP_NOACTIVATE);
  // The button's own style bit is read, not whether it can be seen on screen, so a hidden parent
  // does not confuse the comparison. ShowWindow is then called just on a change, and SW_SHOWNA
  // does not activate the button.
  const bool shown = (m_freqButton.GetStyle() & WS_VISIBLE) != 0;
  if (fits != shown) m_freqButton.ShowWindow(fits ? SW_SHOWNA : SW_HIDE);
}

void CTickKWnd::ShowFrequencyMenu() {
  CMenu bar;
  CMenu* menu = PrepareFrequencyMenu(bar);
  if (!menu) return;
  // The menu opens at the button's top-left corner.
  const RECT& b = m_chart.GetButtonRect();
  POINT pt = {b.left, b.top};
  ClientToScreen(&pt);
  TrackFrequencyMenu(menu, pt);
  // Once the menu has closed, the focus goes to the owner pane, so that keys reach the pane again.
  if (CWnd* pane = GetOwnerPane(); pane && pane->m_hWnd) pane->SetFocus();
}

BOOL CTickKWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  // Menu commands are taken here, before the message map. The button's own id, 8998, lies outside
  // 8602 to 8616, so its click goes on to the base class and reaches OnFrequencyButton.
  if (id >= CSmallKChart::kCmdFreqFirst && id <= CSmallKChart::kCmdFreqLast) return SwitchFrequency(id);
  return CTickChildWnd::OnCommand(wParam, lParam);
}

// ---- Loading -----------------------------------------------------------------------------------

BOOL CTickKWnd::LoadChart(int freq) {
  CStockKey* key = GetStockKey();
  CTickModeData* md = GetTickModeData();
  // Callers may load at any time; before the key, settings and model are all there, this changes
  // nothing.
  if (!key || !md || !m_chart.GetModel()) return FALSE;
  // The setting keeps the user's choice: a frequency that falls back (see GetEffectiveFreq)
  // returns once its data or rights are there.
  const BOOL loaded = m_chart.Load(this, key, md, m_pScheme, freq);
  // Runs whether or not the load succeeded, so the button also follows the layout of a chart
  // without history.
  PlaceFrequencyButton();
  return loaded;
}

// ---- Events ------------------------------------------------------------------------------------

int CTickKWnd::OnCreate(LPCREATESTRUCT cs) {
  // Returning -1 from OnCreate makes the creation of the window fail.
  if (CTickChildWnd::OnCreate(cs) == -1) return -1;
  // The button starts with an empty rectangle; PlaceFrequencyButton gives it its place and size
  // later.
  if (!m_freqButton.Create("", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | BS_CENTER | BS_OWNERDRAW, CRect(0, 0, 0, 0), this,
                           kFreqButtonId))
    return -1;
  // The bitmap keys its transparent parts on magenta, as the other windows that show it take it.
  m_freqButton.SetBitmap(kFreqButtonBitmap, 16, 16, 0, RGB(127, 127, 127));
  m_freqButton.SetDisplayStyle(16, FALSE);
  m_freqButton.SetNoFocus(TRUE);
  m_chart.Create(GetTickModeData());
  return 0;
}

void CTickKWnd::OnSize(UINT type, int cx, int cy) {
  CWnd::OnSize(type, cx, cy);
  // Leaving here keeps m_nLastWidth as it was, so the first usable size after the key and settings
  // arrive still differs from the initial 0 and loads the chart.
  if (type == SIZE_MINIMIZED || cx <= 0 || cy <= 0 || !GetStockKey() || !GetTickModeData()) return;
  // Must precede the load, which picks its window of bars from the laid-out plot.
  CalcLayout(RECT{0, 0, cx, cy});
  // A new width changes how many 8-pixel slots fit, 400 pixels giving 50, so the chart loads
  // again. A change of height alone keeps the same bars and needs just their value ranges.
  if (cx != m_nLastWidth) {
    LoadChart(GetEffectiveFreq());
  } else {
    m_chart.CalcRanges(this, GetStockKey(), GetTickModeData());
  }
  m_nLastWidth = cx;
  // LoadChart has already placed the button after a new width; this call serves the branch that
  // changed the height alone.
  PlaceFrequencyButton();
  Repaint();
}

void CTickKWnd::OnLButtonDown(UINT flags, CPoint pt) {
  // The frequency button is a window of its own and takes its own clicks; a click on the chart
  // makes it the pane's tool surface and goes to the tool.
  if (!GetToolMgr()) return;
  // Comes before the base handler, so the click finds the tool already working on this chart.
  TickChartTakeTools(this);
  CTickChildWnd::OnLButtonDown(flags, pt);
}

void CTickKWnd::Repaint() {
  if (!m_hWnd) return;
  // While a pane splitter is dragged, the pane is marked for a later refresh instead of repainting
  // at each step.
  if (IsPaneSplitterTracking()) SetPaneNeedRefresh(TRUE);
  else Invalidate();
}

void CTickKWnd::OnSymbolChanged() {
  LoadChart(GetEffectiveFreq());
  Repaint();
}

void CTickKWnd::OnSettingsChanged() {
  LoadChart(GetEffectiveFreq());
  Repaint();
}

void CTickKWnd::OnShowChanged(BOOL show) {
  if (!show) return;
  LoadChart(GetEffectiveFreq());
  Repaint();
}

// Unlike Repaint, this paints before it returns and does not wait for a splitter drag to end. The
// load runs even when there is no window yet.
void CTickKWnd::RedrawNow() {
  LoadChart(GetEffectiveFreq());
  if (!m_hWnd) return;
  Invalidate();
  UpdateWindow();
}

bool CTickKWnd::TickScale::operator==(const TickScale& o) const {
  // Exact comparison of the doubles suits this use: both sides are read from the same model
  // getters, and a tiny difference costs no more than one full repaint.
  return bars == o.bars && first == o.first && last == o.last && offset == o.offset && max[0] == o.max[0] &&
         max[1] == o.max[1] && min[0] == o.min[0] && min[1] == o.min[1] && volMax == o.volMax && volMin == o.volMin;
}

CTickKWnd::TickScale CTickKWnd::GetTickScale() const {
  TickScale s;
  CTAObj* model = GetModel();
  // Without a model both snapshots keep their zero defaults and so compare equal.
  if (!model) return s;
  s.bars = model->GetBarCount();
  s.first = GetFirstBar();
  s.last = GetLastBar();
  s.offset = GetBarOffset();
  for (int i = 0; i < 2; ++i) s.max[i] = model->GetAreaMax(i), s.min[i] = model->GetAreaMin(i);
  s.volMax = model->GetVolMax();
  s.volMin = model->GetVolMin();
  return s;
}

RECT CTickKWnd::GetNewestBarColumn() {
  CStockKey* key = GetStockKey();
  CTAObj* model = GetModel();
  const RECT plot = GetPlotRect();
  int close = 0, date = 0, time = 0;
  // GetEdgeBar supplies the newest bar's close, date and time; a chart with no bars gives an empty
  // rectangle, which the caller skips.
  if (!key || !model || model->GetBarCount() <= 0 || !model->GetEdgeBar(key, &close, &date, &time, TRUE)) return RECT{};
  CToolChartPos pos;
  BOOL inRange = FALSE;
  POINT at{};
  // The bar's date and time are resolved to a chart position and then to a pixel in the price
  // area. Just the x of that point is used below.
  if (!ResolveAnchor(0, GetEffectiveFreq(), date, time, close, &pos, &inRange) || !AnchorToViewPoint(0, &at, &pos, FALSE))
    return RECT{};
  // A bar's slot is 8 pixels; its lines may stand out by the line width on either side.
  CTickModeData* md = GetTickModeData();
  // With a line width of 1 the pad is 5, so a bar at x 300 gives a column from 295 up to, but not
  // including, 306. The extra 1 allows for the exclusive right edge.
  const int pad = 4 + std::max(1, md ? md->GetLineWidth() : 1);
  RECT col = {std::max<LONG>(plot.left, at.x - pad), plot.top, std::min<LONG>(plot.right, at.x + pad + 1), plot.bottom};
  // A bar right of the plot ends up with its left edge past the clipped right edge, and the column
  // counts as empty.
  return col.right > col.left ? col : RECT{};
}

void CTickKWnd::RepaintAfterTick(const TickScale& before) {
  if (!m_hWnd) return;
  if (IsPaneSplitterTracking()) {
    SetPaneNeedRefresh(TRUE);
    return;
  }
  const TickScale now = GetTickScale();
  // A new bar or a moved scale shifts what is already drawn elsewhere, so a partial repaint would
  // leave old and new positions side by side.
  if (now.bars > before.bars || !(now == before)) {
    Invalidate();
    return;
  }
  const RECT col = GetNewestBarColumn();
  if (col.right > col.left) {
    InvalidateRect(&col, FALSE);
    // Painting at once keeps this small rectangle apart; otherwise Windows would merge it with the
    // areas invalidated below into one update region.
    UpdateWindow();
  }
  RECT client;
  GetClientRect(&client);
  for (int i = 0; i < 2; ++i) {
    RECT area = GetAreaRect(i);
    // The area is widened to the whole client width so that the value axis beside the plot is
    // repainted with it.
    area.left = client.left;
    area.right = client.right;
    CRect both(area);
    // The union also covers ground the area has given up: a bottom that moved from 300 to 280 is
    // still repainted down to 300. The zero rectangle of the first pass is left out.
    if (m_lastAreaRect[i].right > m_lastAreaRect[i].left) both |= m_lastAreaRect[i];
    m_lastAreaRect[i] = area;
    if (both.right > both.left && both.bottom > both.top) {
      InvalidateRect(&both, FALSE);
      UpdateWindow();
    }
  }
}

BOOL CTickKWnd::IsNotifyForChart(WPARAM kind, LPARAM data) {
  CStockKey* key = GetStockKey();
  if (!key || !data || !GetTickModeData()) return FALSE;
  CString id, readId;
  key->GetID(id);
  key->GetReadID(readId);
  const auto* rec = reinterpret_cast<const HalpNotifyRecord*>(data);
  // For HALPS_SUNRISE data points straight at the symbol text; for the other kinds it points at a
  // record, so rec must not be read before the kind is known.
  const CString sym(kind == HALPS_SUNRISE ? reinterpret_cast<const char*>(data) : rec->Symbol());
  // The symbol may match either of the key's ids, regardless of case, so "2330.tw" fits "2330.TW".
  // An empty read id is skipped, or a notice with no symbol would match it.
  if (sym.CompareNoCase(id) != 0 && (readId.IsEmpty() || sym.CompareNoCase(readId) != 0)) return FALSE;
  // A symbol's reload and its database change concern every series; the tick notices only the
  // chart's own.
  if (kind == HALPS_SUNRISE || kind == HALPS_DBDATA) return TRUE;
  // A day chart, for instance, follows the plain tick series, while a five-minute chart ignores
  // that one and follows the K-minute series.
  return CSmallKChart::IsNoticeForSeries(kind, rec, GetEffectiveFreq());
}

CTickKWnd::NoticeAction CTickKWnd::GetNoticeAction(WPARAM kind, LPARAM data, BOOL mine) {
  // Any action other than kNoticeNone therefore implies a key and settings, which OnHalpDataNotify
  // relies on when it uses them unchecked.
  if (!GetStockKey() || !GetTickModeData()) return kNoticeNone;
  const auto* rec = reinterpret_cast<const HalpNotifyRecord*>(data);
  // The history and extra-data notices name the source's bar frequency; a tick chart has none.
  const int source = CStockKey::beta_From(GetEffectiveFreq());
  switch (kind) {
    case HALPS_EXCHCHANGE:
    // These notices are judged by the caller's flag alone; the record is not read.
    case HALPS_EXCHSYMBOLCHANGE: return mine ? kNoticeNewDay : kNoticeNone;
    case HALPS_SUNRISE:
    case HALPS_SYMBOLTICKLISTCHANGE: return IsNotifyForChart(kind, data) ? kNoticeFreshReload : kNoticeNone;
    case HALPS_DBDATA: return IsNotifyForChart(kind, data) ? kNoticeReload : kNoticeNone;
    // The bar frequency sits at offset 22 here and at offset 20 in the history notice below. It is
    // compared with the source frequency, so a five-minute chart reacts to a change of the
    // one-minute data.
    case HALPS_TADATACHANGE: return rec && source != 0 && rec->GetInt16(22) == source ? kNoticeReload : kNoticeNone;
    case HALPS_HISTDATACHANGE: return rec && source != 0 && rec->GetInt16(20) == source ? kNoticeHistory : kNoticeNone;
    case HALPS_TICKRESET:
    case HALPS_SYMBOLTICK: return IsNotifyForChart(kind, data) ? kNoticeTicks : kNoticeNone;
    default: return kNoticeNone;
  }
}

void CTickKWnd::Reload() {
  LoadChart(GetEffectiveFreq());
  Repaint();
}

void CTickKWnd::OnHalpDataNotify(WPARAM kind, LPARAM data, BOOL mine) {
  CStockKey* key = GetStockKey();
  const NoticeAction action = GetNoticeAction(kind, data, mine);
  // The cast gives null for a null key or one of another class, and clearing the cache is then
  // skipped.
  auto* minutes = dynamic_cast<CTAStockKey*>(key);
  switch (action) {
    case kNoticeNone: return;
    case kNoticeNewDay:
      // The day's minute bars and deals are read again before the chart loads.
      if (minutes) minutes->ClearMinTickCache();
      UpdateTickForFreq(key, GetEffectiveFreq(), 0, 0);
      Reload();
      return;
    case kNoticeFreshReload:
      // The cache must be emptied before the reload, so that the load does not meet the old minute
      // bars.
      if (minutes) minutes->ClearMinTickCache();
      Reload();
      return;
    case kNoticeReload: Reload(); return;
    case kNoticeHistory:
      // Reload is not used here because the paint must be finished before the tool receives the
      // newest bar. During a splitter drag the tool is not handed one.
      LoadChart(GetEffectiveFreq());
      if (!m_hWnd) return;
      if (IsPaneSplitterTracking()) {
        SetPaneNeedRefresh(TRUE);
        return;
      }
      Invalidate();
      UpdateWindow();
      HandNewestToTool(TRUE);
      return;
    case kNoticeTicks: {
      // The snapshot has to be taken first: UpdateByTick changes the model in place, and the old
      // scales could not be read afterwards.
      const TickScale before = GetTickScale();
      if (m_chart.UpdateByTick(this, key, GetTickModeData())) {
        RepaintAfterTick(before);
        HandNewestToTool(TRUE);
      }
      return;
    }
  }
}

// ---- Painting ----------------------------------------------------------------------------------

BOOL CTickKWnd::DrawUnavailableNotice(CDC* dc, const RECT& rc) {
  // TRUE tells DrawChart that the notice has taken the chart's place and no bars are to be drawn.
  if (IsFreqAvailable()) return FALSE;
  CTickModeData* md = GetTickModeData();
  dc->FillSolidRect(&rc, m_pScheme->GetColor(CSmallKChart::kColBack));
  CFontRef* font = md ? md->GetFont(0) : nullptr;
  CFontSelector fs(dc, font ? font->GetFont() : nullptr);
  CString text, name;
  text.LoadString(kStrEodOnly);
  name.LoadString(kStrKChartName);
  // The chart's name fills the placeholder literally; the text is never used as a format.
  const int at = text.Find("%s");
  // With "A %s B" and the name "K", the placeholder is found at 2, so the parts "A ", "K" and " B"
  // are joined. A text without a placeholder is shown unchanged.
  text = at >= 0 ? text.Left(at) + name + text.Mid(at + 2) : text;
  dc->SetBkMode(TRANSPARENT);
  dc->SetTextColor(m_pScheme->GetColor(CSmallKChart::kColText));
  RECT r = rc;
  dc->DrawText(text, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
  return TRUE;
}

void CTickKWnd::DrawChart(CDC* dc, const RECT& client, BOOL printing) {
  CStockKey* key = GetStockKey();
  CTickModeData* md = GetTickModeData();
  if (!m_chart.DrawBackground(dc, key, md, m_pScheme, client)) return;
  // The notice is for the screen; a print goes straight on to the chart.
  if (!printing && DrawUnavailableNotice(dc, m_chart.GetPlotRect())) return;
  m_chart.DrawChart(dc, key, md, m_pScheme, client, md->GetLineWidth());
}

void CTickKWnd::OnDraw(CDC* dc) {
  RECT client;
  GetClientRect(&client);
  if (client.right <= 0 || client.bottom <= 0 || !m_pScheme) return;
  const RECT box = PaintBox(dc);
  // Background and chart are composed off screen and reach the window in one go, which avoids
  // flicker. While the pane is not ready, just the plain background is painted.
  PaintThroughMemDC(dc, box, [&](CDC* target) {
    target->FillSolidRect(&box, m_pScheme->GetColor(CSmallKChart::kColBack));
    if (IsPaneReady()) DrawChart(target, client, FALSE);
  });
  // Drawn straight on the window's DC after the buffered picture, so the tool's marks lie on top.
  // A frequency that cannot be shown has none.
  if (IsFreqAvailable()) DrawToolFeedback(dc);
}

void CTickKWnd::DrawBackground(CDC* dc, int scale) {
  if (!dc || !m_hWnd || !m_pScheme) return;
  RECT client;
  GetClientRect(&client);
  DrawChart(dc, client, TRUE);
  // The button prints its icon where it stands (it shows only while the main area is big enough).
  if (m_freqButton.m_hWnd && (m_freqButton.GetStyle() & WS_VISIBLE)) {
    const RECT& b = m_chart.GetButtonRect();
    const POINT org = dc->GetViewportOrg();
    // The viewport origin is in device units, so the button's client position is multiplied by
    // scale: with an origin of 100, a left edge of 2 and a scale of 4, the icon starts at 108.
    dc->SetViewportOrg(org.x + b.left * scale, org.y + b.top * scale);
    m_freqButton.Printing(dc);
    // The caller's origin is put back, so that later drawing on the same DC is not shifted.
    dc->SetViewportOrg(org.x, org.y);
  }
}
