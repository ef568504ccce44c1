/*
 * Hosts the small K-line chart of one fixed symbol in a window and keeps it in step with the quote
 * library. OnCreate puts the symbol in the pool and signs the window up for notices; OnDestroy
 * undoes both. Data notices, a new width and a frequency command lead to ReloadChart, which fills
 * m_chart from the pooled key at the effective frequency and notes the trading day, while a tick
 * of the same day only updates the loaded bars. Painting draws what m_chart holds and loads
 * nothing.
 */
#include "miratholm/panes/strategy/CStrategyKChart.h"

#include <algorithm>

#include "clientlibs/HalpProxy/HalpRecords.h"
#include "clientlibs/goxStock/CStockKey.h"
#include "clientlibs/goxStock/CTAStockKey.h"
#include "clientlibs/goxUtil/CFrequencyUtility.h"
#include "miratholm/common/style/CFontRef.h"
#include "miratholm/common/style/PaintHost.h"
#include "miratholm/quote/CStockMgr.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CMenu.h"
#include "platform/mfc/afxmsg.h"

namespace {
constexpr UINT kDataNotify = 0x464;
}  // namespace

void CStrategyKChartModeData::CopyFrom(const CModeData* other) {
  CModeData::CopyFrom(other);
  // Data of another class, or null, leaves the line width and frequency as they are.
  if (const auto* o = dynamic_cast<const CStrategyKChartModeData*>(other)) {
    m_nLineWidth = o->m_nLineWidth;
    m_nFreq = o->m_nFreq;
  }
}

IMPLEMENT_DYNCREATE(CStrategyKChart, CToolPaneBase)

BEGIN_MESSAGE_MAP(CStrategyKChart, CToolPaneBase)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_WM_SIZE()
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_SETCURSOR()
  ON_BN_CLICKED(CStrategyKChart::kButtonId, OnFrequencyButton)
  ON_MESSAGE(kDataNotify, OnDataNotify)
END_MESSAGE_MAP()

CStrategyKChart::CStrategyKChart() : m_pool(0) {}
CStrategyKChart::~CStrategyKChart() = default;

int CStrategyKChart::GetEffectiveFreq() {
  const int f = m_settings.m_nFreq;
  if (!CFrequencyUtility::IsValid(f) || CFrequencyUtility::IsOther(f)) return 8;
  // A symbol without ex-date factors has no adjusted form: its adjusted frequency shows the plain one.
  CStockKey* key = GetKey();
  // An adjusted type lies three above its plain one, so 11 becomes 8. Only the result changes:
  // m_nFreq keeps 11, and the adjusted bars appear at the first load after the key reports
  // factors.
  return CFrequencyUtility::IsAdjustDWM(f) && !(key && key->IsAdjustDataAvailable()) ? f - 3 : f;
}

CStockKey* CStrategyKChart::GetKey() { return m_pool.GetPoolStockKey(kSymbol); }

CColorScheme* CStrategyKChart::Scheme() {
  // m_ownScheme steps in when there is no paint host or the host has no scheme for this pane, so
  // the result is never null.
  CColorScheme* s = GetPaintHost() ? GetPaintHost()->GetColorScheme(this) : nullptr;
  return s ? s : &m_ownScheme;
}

BOOL CStrategyKChart::PreCreateWindow(CREATESTRUCT& cs) {
  // Keeps the chart's own painting from running over the button, which is a child window.
  cs.style |= WS_CLIPCHILDREN;
  return CToolPaneBase::PreCreateWindow(cs);
}

BOOL CStrategyKChart::GetAreaRect(RECT* out, int) {
  if (out == nullptr) return FALSE;
  CRect client;
  if (GetSafeHwnd() != nullptr) {
    GetClientRect(&client);
    // Laying out first makes the answer fit the present client size; without a window the
    // rectangle of the last layout is returned.
    m_chart.Layout(this, &m_settings, client);
  }
  *out = m_chart.GetPlotRect();
  return TRUE;
}

BOOL CStrategyKChart::GetAreaName(int area, CString* out) {
  if (out == nullptr || area < 0) return FALSE;
  if (area == 0) *out = "2";
  else out->Format("%d,%d,%d,%d,%d", 2001, 5, 10, 2, area);
  return TRUE;
}

int CStrategyKChart::FindAreaByName(const CString& name, BOOL) {
  if (name.CompareNoCase("2") == 0) return 0;
  int commas = 0;
  // Only the number of commas and the last character count: "2001,5,10,2,1" has four commas and
  // gives 1, "2,3" has one and gives 0. An unknown name therefore looks the same as area 0.
  for (int i = 0; i < name.GetLength(); ++i) commas += name[i] == ',' ? 1 : 0;
  const char last = name.IsEmpty() ? '\0' : name[name.GetLength() - 1];
  return commas == 4 && last >= '0' && last <= '9' ? last - '0' : 0;
}

void CStrategyKChart::NormalizeAreaName(CString& name) {
  // The cut is made blindly, so a second call takes two more characters. The max keeps the count
  // from going negative for names shorter than two.
  if (name != "2") name = name.Left(std::max(0, name.GetLength() - 2));
}

int CStrategyKChart::HitTestArea(const POINT* pt, CToolAreaInfo*, BOOL) {
  if (pt == nullptr || GetSafeHwnd() == nullptr) return -1;
  CRect client;
  GetClientRect(&client);
  if (!client.PtInRect(*pt)) return -1;
  for (int i = 0; i < 2; ++i) {
    CRect area(m_chart.GetAreaRect(i));
    // PtInRect leaves out the right and bottom edges; the extra pixel takes them in. Where the
    // widened areas overlap, area 0 wins because it is tried first.
    area.right += 1;
    area.bottom += 1;
    if (area.PtInRect(*pt)) return i;
  }
  return -1;
}

int CStrategyKChart::OnCreate(LPCREATESTRUCT cs) {
  if (CToolPaneBase::OnCreate(cs) == -1) return -1;
  for (CToolYValueWnd* label : {&m_valueLabel, &m_timeLabel})
    if (!label->Create(nullptr, "", WS_CHILD | WS_CLIPSIBLINGS, CRect(0, 0, 0, 0), this, kLabelId)) return -1;
  if (!m_button.Create("", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | BS_CENTER | BS_OWNERDRAW, CRect(0, 0, 0, 0), this, kButtonId))
    return -1;
  m_button.SetBitmap(kButtonBitmap, 16, 16, 0, RGB(255, 0, 255));
  m_button.SetDisplayStyle(16, FALSE);
  m_button.SetNoFocus(TRUE);
  m_chart.Create(&m_settings);
  m_pool.Init("StrategyKChart");
  m_pool.AddPoolStockKey(kSymbol, FALSE, TRUE, TRUE, FALSE);
  // Notices are asked for last, once the chart and the pooled key they work on are set up. No bars
  // are loaded here: m_nLastWidth is still 0, so the first OnSize with a real width loads them.
  if (CStockMgr* mgr = CStockMgr::Get()) mgr->AddNotifyWnd(m_hWnd);
  return 0;
}

void CStrategyKChart::OnDestroy() {
  // Notices stop before the pool is emptied, and while m_hWnd is still the handle that was
  // registered.
  if (CStockMgr* mgr = CStockMgr::Get()) mgr->RemoveNotifyWnd(m_hWnd);
  m_pool.ClearPoolStockKey();
  CToolPaneBase::OnDestroy();
}

BOOL CStrategyKChart::ReloadChart() {
  CStockKey* key = GetKey();
  if (!key || !m_chart.GetModel()) return FALSE;
  if (!m_chart.Load(this, key, &m_settings, Scheme(), GetEffectiveFreq())) return FALSE;
  // Noted only after a good load. If the load fails on a new day, the old date stays and the next
  // tick in OnDataNotify tries again.
  m_nLoadedDate = key->GetField(SF_DATE);
  return TRUE;
}

LRESULT CStrategyKChart::OnDataNotify(WPARAM kind, LPARAM data) {
  CStockKey* key = GetKey();
  if (!key || !data) return 0;
  // The key keeps its series in step with the notice (a new day or rebuilt series drop what it
  // read of the history).
  m_pool.DoHalpSDataNotify(kind, data);
  // The exchange's new day, or a change of its symbols, brings other bars: the series of the
  // frequency is asked for anew (the day that ended is history now) and the chart loads again.
  if (kind == HALPS_EXCHCHANGE || kind == HALPS_EXCHSYMBOLCHANGE) {
    // This branch stands before the symbol check because the notice concerns the exchange, not one
    // symbol. Only a key of this derived class has the cache to clear.
    if (auto* ta = dynamic_cast<CTAStockKey*>(key)) ta->ClearMinTickCache();
    key->RemoveHistDataType(GetEffectiveFreq());
    if (ReloadChart()) Invalidate(FALSE);
    return 0;
  }
  CString id;
  key->GetID(id);
  const auto* rec = reinterpret_cast<const HalpNotifyRecord*>(data);
  // For a sunrise notice data points at the symbol's text itself, for the others at a record, so
  // the kind decides how it is read.
  const CString sym(kind == HALPS_SUNRISE ? reinterpret_cast<const char*>(data) : rec->Symbol());
  // The notice is matched against the frequency the chart has loaded, not the one in the settings.
  if (sym != id || !CSmallKChart::IsNoticeForSeries(kind, rec, m_chart.GetFreq())) return 0;
  if (kind == HALPS_SYMBOLTICK && key->GetField(SF_DATE) != m_nLoadedDate) {
    // The first tick of a new day: the history read before it still ends the day before the
    // one that ended, so it is read again with that day in it.
    key->RemoveHistDataType(GetEffectiveFreq());
    if (ReloadChart()) Invalidate(FALSE);
  } else if (kind == HALPS_SYMBOLTICK) {
    // Within the same day the tick goes into the bars already loaded, which spares a full reload
    // for each deal.
    if (m_chart.UpdateByTick(this, key, &m_settings) && m_hWnd) Invalidate(FALSE);
  } else if (ReloadChart()) {
    Invalidate(FALSE);
  }
  return 0;
}

void CStrategyKChart::OnSize(UINT type, int cx, int cy) {
  CToolPaneBase::OnSize(type, cx, cy);
  // A minimised or empty window keeps its last layout and width, so coming back at the same width
  // needs no reload.
  if (type == SIZE_MINIMIZED || cx <= 0 || cy <= 0 || !GetKey()) return;
  m_chart.Layout(this, &m_settings, RECT{0, 0, cx, cy});
  // The number of bar slots follows from the width, so only a new width calls for other bars; a
  // new height just needs its ranges worked out again. Layout has run before, so both see the new
  // rectangles.
  if (cx != m_nLastWidth) ReloadChart();
  else m_chart.CalcRanges(this, GetKey(), &m_settings);
  PlaceButton();
  m_nLastWidth = cx;
  Invalidate(FALSE);
}

void CStrategyKChart::PlaceButton() {
  if (!m_button.m_hWnd) return;
  const RECT& b = m_chart.GetButtonRect();
  const RECT& plot = m_chart.GetPlotRect();
  const RECT& main = m_chart.GetAreaRect(0);
  CFontRef* small = m_settings.GetSmallerFont(1);
  const int line = small ? small->GetHeight() : 12;
  const bool fits = !CSmallKChart::IsEmptyRect(b) && main.bottom - main.top >= line && plot.right - plot.left >= 16;
  if (fits) m_button.SetWindowPos(nullptr, b.left, b.top, b.right - b.left, b.bottom - b.top, SWP_NOZORDER | SWP_NOACTIVATE);
  // The style bit tells the button's own state; IsWindowVisible would also be false under a hidden
  // parent. ShowWindow then runs only on a change, which matters because OnPaint comes here each
  // time.
  const bool shown = (m_button.GetStyle() & WS_VISIBLE) != 0;
  if (fits != shown) m_button.ShowWindow(fits ? SW_SHOWNA : SW_HIDE);
}

BOOL CStrategyKChart::OnSetCursor(CWnd* wnd, UINT hit, UINT message) {
  // The cursor message of a child reaches its parent first, and TRUE ends the handling there,
  // whatever the base call answered.
  if (wnd == &m_button) {
    ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
    CWnd::OnSetCursor(wnd, hit, message);
    return TRUE;
  }
  return CWnd::OnSetCursor(wnd, hit, message);
}

// Virtual so that a derived class can inspect the menu without opening it, as the test does. A
// choice comes back to this window as WM_COMMAND and lands in OnCommand.
void CStrategyKChart::TrackFrequencyMenu(CMenu* menu, POINT screen) { menu->TrackPopupMenu(TPM_RIGHTBUTTON, screen.x, screen.y, this); }

void CStrategyKChart::OnFrequencyButton() {
  CMenu bar;
  CStockKey* key = GetKey();
  CMenu* menu = CSmallKChart::PrepareFrequencyMenu(bar, GetEffectiveFreq(), true, key && key->IsAdjustDataAvailable());
  if (!menu) return;
  // The menu opens over the button, at its top-left corner.
  POINT at = {m_chart.GetButtonRect().left, m_chart.GetButtonRect().top};
  ClientToScreen(&at);
  TrackFrequencyMenu(menu, at);
  if (CWnd* parent = GetParent()) parent->SetFocus();
}

// TRUE means the command was dealt with, even if nothing changed: 8615 for a symbol without
// factors returns TRUE and the day chart stays.
BOOL CStrategyKChart::SwitchFrequency(UINT id) {
  if (id < CSmallKChart::kCmdFreqFirst || id > CSmallKChart::kCmdFreqLast) return FALSE;
  const int type = CFrequencyUtility::SwitchFrequencyType(id);
  if (type == 0) return FALSE;
  if (type == GetEffectiveFreq()) return TRUE;
  // The menu offers no adjusted form for a symbol without ex-date factors; a command that comes
  // anyway changes nothing.
  CStockKey* key = GetKey();
  if (CFrequencyUtility::IsAdjustDWM(type) && !(key && key->IsAdjustDataAvailable())) return TRUE;
  // Must be set before the reload, which reads it through GetEffectiveFreq.
  m_settings.m_nFreq = type;
  ReloadChart();
  if (m_hWnd) Invalidate(FALSE);
  return TRUE;
}

BOOL CStrategyKChart::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  // The button's own click has id 8998, outside this range, and goes on to the base class and the
  // message map.
  if (id >= CSmallKChart::kCmdFreqFirst && id <= CSmallKChart::kCmdFreqLast) return SwitchFrequency(id);
  return CToolPaneBase::OnCommand(wParam, lParam);
}

void CStrategyKChart::Draw(CDC* dc, const RECT& client) {
  CColorScheme* scheme = Scheme();
  CStockKey* key = GetKey();
  if (m_chart.DrawBackground(dc, key, &m_settings, scheme, client)) m_chart.DrawChart(dc, key, &m_settings, scheme, client, m_settings.m_nLineWidth);
}

void CStrategyKChart::OnPaint() {
  // Made before the early return below, since it is what validates the window; otherwise WM_PAINT
  // would keep coming.
  CPaintDC dc(this);
  // GetAreaRect can lay the chart out again outside OnSize, so the button is checked against the
  // layout here too.
  PlaceButton();
  RECT client;
  GetClientRect(&client);
  if (client.right <= 0 || client.bottom <= 0) return;
  CDC mem;
  CBitmap bmp;
  // The picture is built off screen and copied in one go, as OnEraseBkgnd clears nothing. If the
  // bitmap cannot be made, the chart is drawn straight to the window.
  if (mem.CreateCompatibleDC(&dc) && bmp.CreateCompatibleBitmap(&dc, client.right, client.bottom)) {
    CBitmap* old = mem.SelectObject(&bmp);
    Draw(&mem, client);
    dc.BitBlt(0, 0, client.right, client.bottom, &mem, 0, 0, SRCCOPY);
    // bmp is destroyed before mem, and GDI does not delete a bitmap still selected into a DC, so
    // it has to be taken out first.
    mem.SelectObject(old);
  } else {
    Draw(&dc, client);
  }
}
