#include "miratholm/panes/strategy/CStrategyKChart.h"

#include <algorithm>

#include "clientlibs/HalpProxy/HalpRecords.h"
#include "clientlibs/goxStock/CStockKey.h"
#include "clientlibs/goxUtil/CFrequencyUtility.h"
#include "miratholm/chart/taobj/CTAObj.h"
#include "miratholm/common/paint/DCGuards.h"
#include "miratholm/common/style/CFontRef.h"
#include "miratholm/common/style/PaintHost.h"
#include "miratholm/quote/CStockMgr.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CMenu.h"
#include "platform/mfc/afxmsg.h"

namespace {
constexpr int kPitch = 8;
constexpr int kColBack = 20, kColText = 21, kColPlot = 41, kColFrame = 70, kColAxisText = 74;
constexpr UINT kMenuFreq = 8600, kCmdFreqFirst = 8602, kCmdFreqLast = 8616;
constexpr int kSubKind = 2001;
constexpr UINT kDataNotify = 0x464;

bool Empty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }
}  // namespace

void CStrategyKChartModeData::CopyFrom(const CModeData* other) {
  CModeData::CopyFrom(other);
  if (const auto* o = dynamic_cast<const CStrategyKChartModeData*>(other)) {
    m_nLineWidth = o->m_nLineWidth;
    m_nFreq = o->m_nFreq;
  }
}

BEGIN_MESSAGE_MAP(CStrategyKChart, CWnd)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_WM_SIZE()
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_LBUTTONDOWN()
  ON_MESSAGE(kDataNotify, OnDataNotify)
END_MESSAGE_MAP()

CStrategyKChart::CStrategyKChart() : m_pool(0) {}
CStrategyKChart::~CStrategyKChart() = default;

int CStrategyKChart::SlotsFor(int width) { return std::max(1, static_cast<int>(width / static_cast<double>(kPitch) + 0.5)); }

int CStrategyKChart::RightBlankFor(int slots, int freq) {
  if (slots <= 2) return std::max(0, slots - 1);
  return CFrequencyUtility::IsTick(freq) ? slots / 5 : 2;
}

int CStrategyKChart::GetEffectiveFreq() const {
  const int f = m_settings.m_nFreq;
  // The quote library keeps no adjusted bars: an adjusted frequency shows its plain form.
  if (!CFrequencyUtility::IsValid(f) || CFrequencyUtility::IsOther(f)) return 8;
  return CFrequencyUtility::IsAdjustDWM(f) ? f - 3 : f;
}

CStockKey* CStrategyKChart::GetKey() { return m_pool.GetPoolStockKey(kSymbol); }

CColorScheme* CStrategyKChart::Scheme() {
  CColorScheme* s = GetPaintHost() ? GetPaintHost()->GetColorScheme(this) : nullptr;
  return s ? s : &m_ownScheme;
}

int CStrategyKChart::OnCreate(LPCREATESTRUCT cs) {
  if (CWnd::OnCreate(cs) == -1) return -1;
  m_model = std::make_unique<CTAObj>();
  m_model->SetModeData(&m_settings);
  m_pool.Init("StrategyKChart");
  m_pool.AddPoolStockKey(kSymbol, FALSE, TRUE, TRUE, FALSE);
  if (CStockMgr* mgr = CStockMgr::Get()) mgr->AddNotifyWnd(m_hWnd);
  return 0;
}

void CStrategyKChart::OnDestroy() {
  if (CStockMgr* mgr = CStockMgr::Get()) mgr->RemoveNotifyWnd(m_hWnd);
  m_pool.ClearPoolStockKey();
  CWnd::OnDestroy();
}

void CStrategyKChart::Layout(const RECT& client) {
  if (Empty(client) || !m_hWnd) return;
  CClientDC dc(this);
  CFontRef* small = m_settings.GetSmallerFont(1);
  CFontSelector fs(&dc, small ? small->GetFont() : nullptr);
  const SIZE s = dc.GetTextExtent("999999.");
  const int h = s.cy, w = s.cx;
  const RECT a = {client.left + 2, client.top + 2, client.right - 2, client.bottom - 2};
  m_rcValues = RECT{a.right - w, a.top, a.right, a.bottom};
  m_rcTime = RECT{a.left, a.bottom - (h / 2 + h + 2), a.right, a.bottom};
  m_rcChart = RECT{a.left, a.top + h / 2, a.right - w - 2, a.bottom - (h / 2 + h + 2)};
  if (Empty(m_rcChart)) m_rcChart = RECT{};
  m_rcButton = m_rcChart.right - m_rcChart.left > 16 ? RECT{m_rcChart.left + 2, m_rcChart.top + 2, m_rcChart.left + 18, m_rcChart.top + 18}
                                                     : RECT{};
  // The main area takes three quarters of the chart, the sub-chart the rest.
  m_rcArea[0] = m_rcArea[1] = m_rcChart;
  if (!Empty(m_rcChart)) {
    const int y = m_rcChart.bottom - (m_rcChart.bottom - m_rcChart.top) / 4;
    m_rcArea[0].bottom = y;
    m_rcArea[1].top = y;
  }
}

BOOL CStrategyKChart::ReloadChart() {
  CStockKey* key = GetKey();
  if (!key || !m_model) return FALSE;
  const int freq = GetEffectiveFreq();
  m_nFreqShown = freq;
  RECT client = {};
  if (m_hWnd) GetClientRect(&client);
  Layout(client);
  m_nSlots = client.right <= 0 || client.bottom <= 0 ? 200 : SlotsFor(m_rcChart.right - m_rcChart.left);
  m_nRightBlank = RightBlankFor(m_nSlots, freq);
  m_model->SetModeData(&m_settings);
  m_model->SetColorScheme(Scheme());
  if (!m_model->LoadHistData(Scheme(), key, m_nSlots, FALSE, 1)) return FALSE;
  m_model->ClearTALists();
  m_model->BuildTAList(key);
  const int n = m_model->GetBarCount();
  const int last = m_nSlots > n ? m_nSlots - 1 : n + m_nRightBlank - 1;
  const int first = std::max(0, last - m_nSlots + 1);
  const int visible = m_nSlots - (last >= n ? last - n + 1 : 0);
  const int longest = m_model->GetLongestPeriod();
  const int back = std::max(std::min(first, longest - 1), std::min(first, 1));
  if (!m_model->PrepareViewData(key, m_nSlots, visible, back, 0, m_nLast >= n)) return FALSE;
  m_nFirst = first;
  m_nLast = last;
  CTASeriesRef s = m_model->GetKSeries();
  const int to = s ? s->GetCountWithOffset() : 0;
  m_model->ResetTAOutputs();
  m_model->CalcMainChartTA(key, 0, to);
  m_model->CalcSubChartTA(key, 0, to);
  CalcRanges();
  return TRUE;
}

void CStrategyKChart::CalcRanges() {
  CStockKey* key = GetKey();
  if (!key || !m_model || !m_hWnd) return;
  const int n = m_model->GetBarCount();
  const int width = m_rcChart.right - m_rcChart.left;
  m_nOffset = n < m_nSlots ? kPitch : std::max(0, width - (m_nLast - m_nFirst + 1) * kPitch - 2);
  CFontRef* small = m_settings.GetSmallerFont(1);
  const int fh = small ? small->GetHeight() : 12;
  if (!Empty(m_rcArea[0])) m_model->CalcMainChartRange(key, m_rcArea[0], fh, TRUE, FALSE);
  double mx = 0, mn = 0;
  int labels = 0;
  if (!Empty(m_rcArea[1])) m_model->CalcSubChartRange(key, 1, m_rcArea[1], fh, &mx, &mn, &labels);
  CClientDC dc(this);
  const int decimals = key->GetDecimalPt();
  RECT titles = {};
  RECT main = m_rcArea[0];
  main.left += (m_rcButton.right - m_rcButton.left) + 2;
  m_model->CalcMainChartTATitle(&dc, key, &m_settings, main, decimals, &titles);
  m_model->CalcSubChartTATitleRect(&dc, key, &m_settings, m_rcArea[1], 1, decimals, nullptr);
  if (small) m_model->CalcTimeAxisMarks(&dc, key, small->GetFont(), m_rcChart, m_rcTime, m_nOffset, TRUE);
}

void CStrategyKChart::UpdateByTick() {
  CStockKey* key = GetKey();
  if (!key || !m_model || m_nSlots == 0) return;
  const int added = m_model->InstantDataUpdate(key, 0);
  const int n = m_model->GetBarCount();
  const int freq = m_nFreqShown;
  const bool intraday = CFrequencyUtility::IsTick(freq) || CFrequencyUtility::IsMin(freq);
  if (m_nSlots < n) {
    if (intraday && added > 0) {
      m_nRightBlank -= added;
      if (m_nRightBlank < 0) m_nRightBlank = RightBlankFor(m_nSlots, freq);
      if (m_nLast <= n) {
        m_nLast = n + m_nRightBlank - 1;
        m_nFirst = m_nLast - m_nSlots + 1;
      }
    } else {
      m_nFirst += added;
      m_nLast += added;
    }
  }
  const int visible = m_nSlots - (m_nLast >= n ? m_nLast - n + 1 : 0);
  const int longest = m_model->GetLongestPeriod();
  const int back = std::max(std::min(m_nFirst, longest - 1), std::min(m_nFirst, 1));
  if (!m_model->UpdateDataByInstant(key, added, m_nSlots, visible, back)) return;
  CTASeriesRef s = m_model->GetKSeries();
  const int to = s ? s->GetCountWithOffset() : 0;
  m_model->ResetTAOutputs();
  m_model->CalcMainChartTA(key, 0, to);
  m_model->CalcSubChartTA(key, 0, to);
  CalcRanges();
  if (m_hWnd) Invalidate(FALSE);
}

LRESULT CStrategyKChart::OnDataNotify(WPARAM kind, LPARAM data) {
  CStockKey* key = GetKey();
  if (!key || !data) return 0;
  CString id;
  key->GetID(id);
  const int code = CFrequencyUtility::IsMin(m_nFreqShown) ? HALP_SERIES_MINUTE : HALP_SERIES_TICK;
  const auto* rec = reinterpret_cast<const HalpNotifyRecord*>(data);
  const CString sym(kind == HALPS_SUNRISE ? reinterpret_cast<const char*>(data) : rec->Symbol());
  if (sym != id) return 0;
  switch (kind) {
    case HALPS_SUNRISE:
      if (ReloadChart()) Invalidate(FALSE);
      break;
    case HALPS_TICKRESET:
    case HALPS_SYMBOLTICK: {
      // The count is bounded by the record's room for codes.
      const int count = std::clamp(static_cast<int>(rec->GetInt32(20)), 0, HALP_NOTIFY_MAXSERIES);
      bool mine = count == 0;
      for (int i = 0; i < count && !mine; ++i) mine = rec->GetInt16(24 + 2 * i) == code;
      if (!mine) break;
      if (kind == HALPS_SYMBOLTICK) UpdateByTick();
      else if (ReloadChart()) Invalidate(FALSE);
      break;
    }
    case HALPS_SYMBOLTICKLISTCHANGE:
      if (rec->GetInt16(20) == code && ReloadChart()) Invalidate(FALSE);
      break;
    default: break;
  }
  return 0;
}

void CStrategyKChart::OnSize(UINT type, int cx, int cy) {
  CWnd::OnSize(type, cx, cy);
  if (type == SIZE_MINIMIZED || cx <= 0 || cy <= 0 || !GetKey()) return;
  Layout(RECT{0, 0, cx, cy});
  if (cx != m_nLastWidth) ReloadChart();
  else CalcRanges();
  m_nLastWidth = cx;
  Invalidate(FALSE);
}

void CStrategyKChart::TrackFrequencyMenu(CMenu* menu, POINT screen) { menu->TrackPopupMenu(TPM_LEFTALIGN, screen.x, screen.y, this); }

void CStrategyKChart::OnLButtonDown(UINT flags, CPoint pt) {
  if (Empty(m_rcButton) || pt.x < m_rcButton.left || pt.x >= m_rcButton.right || pt.y < m_rcButton.top || pt.y >= m_rcButton.bottom) {
    CWnd::OnLButtonDown(flags, pt);
    return;
  }
  CMenu bar;
  if (!bar.LoadMenu(kMenuFreq)) return;
  CMenu* top = bar.GetSubMenu(0);
  CMenu* menu = top ? top->GetSubMenu(0) : nullptr;
  if (!menu) return;
  // Without adjusted bars the adjusted frequencies are not offered.
  for (UINT id = 8614; id <= 8616; ++id) menu->DeleteMenu(id, MF_BYCOMMAND);
  if (const UINT checked = CFrequencyUtility::SwitchKChartPopupID(GetEffectiveFreq()))
    menu->CheckMenuItem(checked, MF_BYCOMMAND | MF_CHECKED);
  POINT at = {m_rcButton.left, m_rcButton.bottom};
  ClientToScreen(&at);
  TrackFrequencyMenu(menu, at);
  if (CWnd* parent = GetParent()) parent->SetFocus();
}

BOOL CStrategyKChart::SwitchFrequency(UINT id) {
  if (id < kCmdFreqFirst || id > kCmdFreqLast) return FALSE;
  const int type = CFrequencyUtility::SwitchFrequencyType(id);
  if (type == 0) return FALSE;
  if (type == GetEffectiveFreq()) return TRUE;
  m_settings.m_nFreq = type;
  ReloadChart();
  if (m_hWnd) Invalidate(FALSE);
  return TRUE;
}

BOOL CStrategyKChart::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  if (id >= kCmdFreqFirst && id <= kCmdFreqLast) return SwitchFrequency(id);
  return CWnd::OnCommand(wParam, lParam);
}

void CStrategyKChart::Draw(CDC* dc, const RECT& client) {
  CColorScheme* scheme = Scheme();
  CStockKey* key = GetKey();
  dc->FillSolidRect(&client, scheme->GetColor(kColBack));
  if (!key || !m_model || Empty(m_rcChart)) return;
  dc->FillSolidRect(&m_rcChart, scheme->GetColor(kColPlot));
  CFontRef* small1 = m_settings.GetSmallerFont(1);
  CFontRef* small0 = m_settings.GetSmallerFont(0);
  CFont* font = small1 ? small1->GetFont() : nullptr;
  const int fh = small1 ? small1->GetHeight() : 12;
  const int h0 = small0 ? small0->GetHeight() : 12;
  const COLORREF frame = scheme->GetColor(kColFrame);
  if (m_rcArea[0].bottom - m_rcArea[0].top < fh || m_rcChart.right - m_rcChart.left < 16) {
    for (const RECT& a : m_rcArea)
      if (!Empty(a)) dc->Draw3dRect(&a, frame, frame);
    return;
  }
  CTASeriesRef s = m_model->GetKSeries();
  const int first = s ? s->GetCount() : 0;
  const int last = s ? s->GetCount() + std::max(1, s->GetStart()) - 1 : 0;
  const int decimals = key->GetDecimalPt();
  RECT label0 = {m_rcValues.left, m_rcArea[0].top - h0 / 2, m_rcValues.right, m_rcArea[0].bottom - h0 / 2};
  m_model->DrawMainChart(dc, key, &m_settings, m_rcArea[0], label0, client, FALSE, FALSE, 1, m_nOffset, first, last, frame, font,
                         m_settings.m_nLineWidth, FALSE);
  m_model->DrawTATitles(dc, key, &m_settings, 0, m_rcArea[0].right, decimals);
  RECT label1 = {m_rcValues.left, m_rcArea[1].top - h0 / 2, m_rcValues.right, m_rcArea[1].bottom - h0 / 2};
  m_model->DrawSubChart(dc, key, &m_settings, m_rcArea[1], label1, client, FALSE, FALSE, m_nOffset, kSubKind, 0, first, last, frame,
                        font, m_settings.m_nLineWidth);
  m_model->DrawTATitles(dc, key, &m_settings, 1, m_rcArea[1].right, decimals);
  m_model->DrawTimeAxis(dc, m_rcTime, m_nOffset, first, last, scheme->GetColor(kColAxisText), font);
  if (!Empty(m_rcButton)) {
    const COLORREF text = scheme->GetColor(kColText);
    dc->FillSolidRect(&m_rcButton, scheme->GetColor(kColPlot));
    dc->Draw3dRect(&m_rcButton, frame, frame);
    const int cx = (m_rcButton.left + m_rcButton.right) / 2, top = m_rcButton.top + 6;
    for (int i = 0; i < 4; ++i) {
      RECT row = {cx - 4 + i, top + i, cx + 4 - i, top + i + 1};
      dc->FillSolidRect(&row, text);
    }
  }
}

void CStrategyKChart::OnPaint() {
  CPaintDC dc(this);
  RECT client;
  GetClientRect(&client);
  if (client.right <= 0 || client.bottom <= 0) return;
  CDC mem;
  CBitmap bmp;
  if (mem.CreateCompatibleDC(&dc) && bmp.CreateCompatibleBitmap(&dc, client.right, client.bottom)) {
    CBitmap* old = mem.SelectObject(&bmp);
    Draw(&mem, client);
    dc.BitBlt(0, 0, client.right, client.bottom, &mem, 0, 0, SRCCOPY);
    mem.SelectObject(old);
  } else {
    Draw(&dc, client);
  }
}
