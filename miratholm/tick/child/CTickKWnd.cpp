#include "miratholm/tick/child/CTickKWnd.h"

#include <algorithm>

#include "clientlibs/HalpProxy/HalpRecords.h"
#include "clientlibs/goxStock/CStockKey.h"
#include "clientlibs/goxUtil/CExchAuthUtil.h"
#include "clientlibs/goxUtil/CFrequencyUtility.h"
#include "miratholm/chart/taobj/CTAObj.h"
#include "miratholm/common/paint/DCGuards.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/CFontRef.h"
#include "miratholm/layout/settings/tick/CTickModeData.h"
#include "miratholm/tick/CTickPaneWnd.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CMenu.h"
#include "platform/mfc/afxmsg.h"

IMPLEMENT_DYNCREATE(CTickKWnd, CTickChildWnd)

BEGIN_MESSAGE_MAP(CTickKWnd, CTickChildWnd)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

namespace {

constexpr int kBarStep = 8;
constexpr int kColBack = 20, kColText = 21, kColPlot = 41, kColFrame = 70, kColAxisText = 74;
constexpr UINT kMenuFreq = 8600;
constexpr UINT kCmdFreqFirst = 8602, kCmdFreqLast = 8616;
constexpr UINT kStrEodOnly = 63779, kStrKChartName = 36011;
constexpr int kSubKind = 2001;  // the volume sub-chart

bool IsEmptyRect(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

}  // namespace

CTickKWnd::CTickKWnd() = default;
CTickKWnd::~CTickKWnd() = default;

// ---- Geometry ----------------------------------------------------------------------------------

int CTickKWnd::GetBarsThatFit(int width) {
  return std::max(1, static_cast<int>(width / static_cast<double>(kBarStep) + 0.5));
}

int CTickKWnd::RightMarginFor(int visible, int freq) {
  if (visible <= 2) return std::max(0, visible - 1);
  return CFrequencyUtility::IsTick(freq) ? visible / 5 : 2;
}

void CTickKWnd::SplitAreas(const RECT& plot, RECT areas[2]) {
  if (IsEmptyRect(plot)) {
    areas[0] = areas[1] = RECT{};
    return;
  }
  const int h = plot.bottom - plot.top;
  areas[0] = plot;
  areas[0].bottom = plot.bottom - h / 4;
  areas[1] = RECT{plot.left, areas[0].bottom, plot.right, plot.bottom};
}

CFontRef* CTickKWnd::SmallFont(int kind) {
  CTickModeData* md = GetTickModeData();
  return md ? md->GetSmallerFont(kind) : nullptr;
}

void CTickKWnd::CalcLayout(const RECT& client) {
  CTickModeData* md = GetTickModeData();
  if (!md || IsEmptyRect(client) || !m_hWnd) return;
  CClientDC dc(this);
  CFontRef* small = SmallFont(1);
  CFontSelector fs(&dc, small ? small->GetFont() : nullptr);
  const SIZE s = dc.GetTextExtent("999999.");
  const int h = s.cy, w = s.cx;
  const RECT a = {client.left + 2, client.top + 2, client.right - 2, client.bottom - 2};
  m_rcValueAxis = RECT{a.right - w, a.top, a.right, a.bottom};
  m_rcTimeAxis = RECT{a.left, a.bottom - h / 2 - h - 2, a.right, a.bottom};
  m_rcPlot = RECT{a.left, a.top + h / 2, a.right - w - 2, a.bottom - h / 2 - h - 2};
  if (IsEmptyRect(m_rcPlot)) m_rcPlot = RECT{};
  m_rcButton = m_rcPlot.right - m_rcPlot.left > 16
                   ? RECT{m_rcPlot.left + 2, m_rcPlot.top + 2, m_rcPlot.left + 18, m_rcPlot.top + 18}
                   : RECT{};
  SplitAreas(m_rcPlot, m_rcArea);
}

// ---- Frequency ---------------------------------------------------------------------------------

int CTickKWnd::GetEffectiveFreq() {
  CTickModeData* md = GetTickModeData();
  if (!md) return 8;
  int freq = md->GetFreqType();
  if (!CFrequencyUtility::IsValid(freq) || CFrequencyUtility::IsOther(freq)) freq = 8;
  return freq;
}

BOOL CTickKWnd::IsFreqAvailable() {
  CStockKey* key = GetStockKey();
  if (!key || !GetTickModeData()) return TRUE;
  const int f = GetEffectiveFreq();
  if (!CFrequencyUtility::IsTick(f) && !CFrequencyUtility::IsMin(f)) return TRUE;
  return !CExchAuthUtil::IsEOD(key->GetExchID(), static_cast<int>(key->GetField(714)));
}

BOOL CTickKWnd::SwitchFrequency(UINT id) {
  if (id < kCmdFreqFirst || id > kCmdFreqLast) return FALSE;
  CTickModeData* md = GetTickModeData();
  const int type = CFrequencyUtility::SwitchFrequencyType(id);
  if (!md || type == 0) return FALSE;
  if (type == GetEffectiveFreq()) return TRUE;
  md->SetFreqType(type);
  if (CTickPaneWnd* pane = FindOwnerTickPane()) pane->MarkModified(2);
  LoadChart(type);
  if (m_hWnd) Invalidate();
  return TRUE;
}

void CTickKWnd::TrackFrequencyMenu(CMenu* menu, POINT screen) {
  menu->TrackPopupMenu(TPM_LEFTALIGN, screen.x, screen.y, this);
}

void CTickKWnd::ShowFrequencyMenu() {
  CMenu bar;
  if (!bar.LoadMenu(kMenuFreq)) return;
  CMenu* top = bar.GetSubMenu(0);
  CMenu* menu = top ? top->GetSubMenu(0) : nullptr;
  if (!menu) return;
  // The tick frequency is left to the intraday chart; the adjusted forms need adjusted data,
  // which the quote library does not keep.
  menu->DeleteMenu(kCmdFreqFirst, MF_BYCOMMAND);
  for (UINT id = 8614; id <= 8616; ++id) menu->DeleteMenu(id, MF_BYCOMMAND);
  if (const UINT checked = CFrequencyUtility::SwitchKChartPopupID(GetEffectiveFreq()))
    menu->CheckMenuItem(checked, MF_BYCOMMAND | MF_CHECKED);
  POINT pt = {m_rcButton.left, m_rcButton.bottom};
  ClientToScreen(&pt);
  TrackFrequencyMenu(menu, pt);
  if (CWnd* pane = GetOwnerPane(); pane && pane->m_hWnd) pane->SetFocus();
}

BOOL CTickKWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  if (id >= kCmdFreqFirst && id <= kCmdFreqLast) return SwitchFrequency(id);
  return CTickChildWnd::OnCommand(wParam, lParam);
}

// ---- Loading -----------------------------------------------------------------------------------

BOOL CTickKWnd::LoadChart(int freq) {
  CStockKey* key = GetStockKey();
  CTickModeData* md = GetTickModeData();
  if (!key || !md || !m_model) return FALSE;
  if (md->GetFreqType() != freq) md->SetFreqType(freq);
  m_nFreq = freq;
  RECT client = {};
  if (m_hWnd) GetClientRect(&client);
  CalcLayout(client);
  const int width = m_rcPlot.right - m_rcPlot.left;
  m_nVisible = client.right <= 0 || client.bottom <= 0 ? 200 : GetBarsThatFit(width);
  m_nRightMargin = RightMarginFor(m_nVisible, freq);
  m_model->SetModeData(md);
  m_model->SetColorScheme(m_pScheme);
  if (!m_model->LoadHistData(m_pScheme, key, m_nVisible, FALSE, 1)) return FALSE;
  m_model->ClearTALists();
  m_model->BuildTAList(key);
  const int n = m_model->GetBarCount();
  const int last = m_nVisible > n ? m_nVisible - 1 : n + m_nRightMargin - 1;
  const int first = std::max(0, last - m_nVisible + 1);
  const int present = m_nVisible - (last >= n ? last - n + 1 : 0);
  const int longest = m_model->GetLongestPeriod();
  const int warmUp = std::max(std::min(first, longest - 1), std::min(first, 1));
  if (!m_model->PrepareViewData(key, m_nVisible, present, warmUp, 0, m_nLastBar >= n)) return FALSE;
  m_nFirstBar = first;
  m_nLastBar = last;
  CTASeriesRef s = m_model->GetKSeries();
  const int to = s ? s->GetCountWithOffset() : 0;
  m_model->ResetTAOutputs();
  m_model->CalcMainChartTA(key, 0, to);
  m_model->CalcSubChartTA(key, 0, to);
  CalcRanges();
  return TRUE;
}

void CTickKWnd::CalcRanges() {
  CStockKey* key = GetStockKey();
  CTickModeData* md = GetTickModeData();
  if (!key || !md || !m_model || !m_hWnd) return;
  const int n = m_model->GetBarCount();
  const int width = m_rcPlot.right - m_rcPlot.left;
  m_nBarOffset = n < m_nVisible ? kBarStep : std::max(0, width - (m_nLastBar - m_nFirstBar + 1) * kBarStep - 2);
  CFontRef* small = SmallFont(1);
  const int fh = small ? small->GetHeight() : 12;
  if (!IsEmptyRect(m_rcArea[0])) m_model->CalcMainChartRange(key, m_rcArea[0], fh, TRUE, FALSE);
  double mx = 0, mn = 0;
  int labels = 0;
  if (!IsEmptyRect(m_rcArea[1])) m_model->CalcSubChartRange(key, 1, m_rcArea[1], fh, &mx, &mn, &labels);
  CClientDC dc(this);
  const int decimals = key->GetDecimalPt();
  RECT titles = {};
  RECT main = m_rcArea[0];
  main.left += (m_rcButton.right - m_rcButton.left) + 2;
  m_model->CalcMainChartTATitle(&dc, key, md, main, decimals, &titles);
  m_model->CalcSubChartTATitleRect(&dc, key, md, m_rcArea[1], 1, decimals, nullptr);
  if (small) m_model->CalcTimeAxisMarks(&dc, key, small->GetFont(), m_rcPlot, m_rcTimeAxis, m_nBarOffset, TRUE);
}

void CTickKWnd::UpdateByTick() {
  CStockKey* key = GetStockKey();
  if (!key || !m_model || m_nVisible == 0) return;
  const int added = m_model->InstantDataUpdate(key, 0);
  const int n = m_model->GetBarCount();
  const int freq = m_nFreq;
  const bool intraday = CFrequencyUtility::IsTick(freq) || CFrequencyUtility::IsMin(freq);
  if (m_nVisible < n) {
    if (intraday && added > 0) {
      m_nRightMargin -= added;
      if (m_nRightMargin < 0) m_nRightMargin = RightMarginFor(m_nVisible, freq);
      if (m_nLastBar <= n) {
        m_nLastBar = n + m_nRightMargin - 1;
        m_nFirstBar = m_nLastBar - m_nVisible + 1;
      }
    } else {
      m_nFirstBar += added;
      m_nLastBar += added;
    }
  }
  const int present = m_nVisible - (m_nLastBar >= n ? m_nLastBar - n + 1 : 0);
  const int longest = m_model->GetLongestPeriod();
  const int warmUp = std::max(std::min(m_nFirstBar, longest - 1), std::min(m_nFirstBar, 1));
  if (!m_model->UpdateDataByInstant(key, added, m_nVisible, present, warmUp)) return;
  CTASeriesRef s = m_model->GetKSeries();
  const int to = s ? s->GetCountWithOffset() : 0;
  m_model->ResetTAOutputs();
  m_model->CalcMainChartTA(key, 0, to);
  m_model->CalcSubChartTA(key, 0, to);
  CalcRanges();
  Repaint();
}

// ---- Events ------------------------------------------------------------------------------------

int CTickKWnd::OnCreate(LPCREATESTRUCT cs) {
  if (CTickChildWnd::OnCreate(cs) == -1) return -1;
  m_model = std::make_unique<CTAObj>();
  m_model->SetModeData(GetTickModeData());
  return 0;
}

void CTickKWnd::OnSize(UINT type, int cx, int cy) {
  CWnd::OnSize(type, cx, cy);
  if (type == SIZE_MINIMIZED || cx <= 0 || cy <= 0 || !GetStockKey() || !GetTickModeData()) return;
  CalcLayout(RECT{0, 0, cx, cy});
  if (cx != m_nLastWidth) {
    LoadChart(GetEffectiveFreq());
  } else {
    CalcRanges();
  }
  m_nLastWidth = cx;
  Repaint();
}

void CTickKWnd::OnLButtonDown(UINT flags, CPoint pt) {
  const BOOL onButton = !IsEmptyRect(m_rcButton) && pt.x >= m_rcButton.left && pt.x < m_rcButton.right &&
                        pt.y >= m_rcButton.top && pt.y < m_rcButton.bottom;
  if (onButton) {
    ShowFrequencyMenu();
    return;
  }
  CWnd::OnLButtonDown(flags, pt);
}

void CTickKWnd::Repaint() {
  if (!m_hWnd) return;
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

void CTickKWnd::RedrawNow() {
  LoadChart(GetEffectiveFreq());
  if (!m_hWnd) return;
  Invalidate();
  UpdateWindow();
}

BOOL CTickKWnd::IsNotifyForChart(WPARAM kind, LPARAM data) {
  CStockKey* key = GetStockKey();
  if (!key || !data || !GetTickModeData()) return FALSE;
  const int code = CFrequencyUtility::IsMin(GetEffectiveFreq()) ? HALP_SERIES_MINUTE : HALP_SERIES_TICK;
  CString id, readId;
  key->GetID(id);
  key->GetReadID(readId);
  const auto* rec = reinterpret_cast<const HalpNotifyRecord*>(data);
  const CString sym(kind == HALPS_SUNRISE ? reinterpret_cast<const char*>(data) : rec->Symbol());
  if (sym.CompareNoCase(id) != 0 && (readId.IsEmpty() || sym.CompareNoCase(readId) != 0)) return FALSE;
  switch (kind) {
    case HALPS_SUNRISE: return TRUE;
    case HALPS_TICKRESET:
    case HALPS_SYMBOLTICK: {
      const int n = std::clamp(static_cast<int>(rec->GetInt32(20)), 0, HALP_NOTIFY_MAXSERIES);
      if (n == 0) return TRUE;
      for (int i = 0; i < n; ++i)
        if (rec->GetInt16(24 + 2 * i) == code) return TRUE;
      return FALSE;
    }
    case HALPS_SYMBOLTICKLISTCHANGE: return rec->GetInt16(20) == code;
    default: return FALSE;
  }
}

void CTickKWnd::OnHalpDataNotify(WPARAM kind, LPARAM data, BOOL mine) {
  if (!GetStockKey() || !GetTickModeData()) return;
  switch (kind) {
    case 1:
    case 2:
      if (!mine) return;
      LoadChart(GetEffectiveFreq());
      Repaint();
      return;
    case HALPS_SUNRISE:
    case HALPS_TICKRESET:
    case HALPS_SYMBOLTICKLISTCHANGE:
      if (!IsNotifyForChart(kind, data)) return;
      LoadChart(GetEffectiveFreq());
      Repaint();
      return;
    case HALPS_SYMBOLTICK:
      if (IsNotifyForChart(kind, data)) UpdateByTick();
      return;
    default: return;
  }
}

// ---- Painting ----------------------------------------------------------------------------------

BOOL CTickKWnd::DrawUnavailableNotice(CDC* dc, const RECT& rc) {
  if (IsFreqAvailable()) return FALSE;
  CTickModeData* md = GetTickModeData();
  dc->FillSolidRect(&rc, m_pScheme->GetColor(kColBack));
  CFontRef* font = md ? md->GetFont(0) : nullptr;
  CFontSelector fs(dc, font ? font->GetFont() : nullptr);
  CString text, name;
  text.LoadString(kStrEodOnly);
  name.LoadString(kStrKChartName);
  // The chart's name fills the placeholder literally; the text is never used as a format.
  const int at = text.Find("%s");
  text = at >= 0 ? text.Left(at) + name + text.Mid(at + 2) : text;
  dc->SetBkMode(TRANSPARENT);
  dc->SetTextColor(m_pScheme->GetColor(kColText));
  RECT r = rc;
  dc->DrawText(text, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
  return TRUE;
}

void CTickKWnd::DrawButton(CDC* dc) {
  if (IsEmptyRect(m_rcButton)) return;
  const COLORREF frame = m_pScheme->GetColor(kColFrame), text = m_pScheme->GetColor(kColText);
  dc->FillSolidRect(&m_rcButton, m_pScheme->GetColor(kColPlot));
  dc->Draw3dRect(&m_rcButton, frame, frame);
  // A small down-pointing triangle: the button opens the frequency menu.
  const int cx = (m_rcButton.left + m_rcButton.right) / 2, top = m_rcButton.top + 6;
  for (int i = 0; i < 4; ++i) {
    RECT row = {cx - 4 + i, top + i, cx + 4 - i, top + i + 1};
    dc->FillSolidRect(&row, text);
  }
}

void CTickKWnd::DrawChart(CDC* dc, const RECT& client, BOOL printing) {
  CStockKey* key = GetStockKey();
  CTickModeData* md = GetTickModeData();
  dc->FillSolidRect(&client, m_pScheme->GetColor(kColBack));
  if (!key || !md || !m_model || IsEmptyRect(m_rcPlot)) return;
  dc->FillSolidRect(&m_rcPlot, m_pScheme->GetColor(kColPlot));
  if (!printing && DrawUnavailableNotice(dc, m_rcPlot)) return;
  CFontRef* small1 = SmallFont(1);
  CFontRef* small0 = SmallFont(0);
  CFont* font = small1 ? small1->GetFont() : nullptr;
  const int fh = small1 ? small1->GetHeight() : 12;
  const int h0 = small0 ? small0->GetHeight() : 12;
  const COLORREF frame = m_pScheme->GetColor(kColFrame);
  if (m_rcArea[0].bottom - m_rcArea[0].top < fh || m_rcPlot.right - m_rcPlot.left < 16) {
    for (const RECT& a : m_rcArea)
      if (!IsEmptyRect(a)) dc->Draw3dRect(&a, frame, frame);
    return;
  }
  CTASeriesRef s = m_model->GetKSeries();
  const int first = s ? s->GetCount() : 0;
  const int last = s ? s->GetCount() + std::max(1, s->GetStart()) - 1 : 0;
  const int decimals = key->GetDecimalPt();
  RECT label0 = {m_rcValueAxis.left, m_rcArea[0].top - h0 / 2, m_rcValueAxis.right, m_rcArea[0].bottom - h0 / 2};
  m_model->DrawMainChart(dc, key, md, m_rcArea[0], label0, client, FALSE, FALSE, 1, m_nBarOffset, first, last, frame,
                         font, md->GetLineWidth(), FALSE);
  m_model->DrawTATitles(dc, key, md, 0, m_rcArea[0].right, decimals);
  RECT label1 = {m_rcValueAxis.left, m_rcArea[1].top - h0 / 2, m_rcValueAxis.right, m_rcArea[1].bottom - h0 / 2};
  m_model->DrawSubChart(dc, key, md, m_rcArea[1], label1, client, FALSE, FALSE, m_nBarOffset, kSubKind, 0, first, last,
                        frame, font, md->GetLineWidth());
  m_model->DrawTATitles(dc, key, md, 1, m_rcArea[1].right, decimals);
  m_model->DrawTimeAxis(dc, m_rcTimeAxis, m_nBarOffset, first, last, m_pScheme->GetColor(kColAxisText), font);
  DrawButton(dc);
}

void CTickKWnd::OnDraw(CDC* dc) {
  RECT client;
  GetClientRect(&client);
  if (client.right <= 0 || client.bottom <= 0 || !m_pScheme) return;
  const RECT box = PaintBox(dc);
  PaintThroughMemDC(dc, box, [&](CDC* target) {
    target->FillSolidRect(&box, m_pScheme->GetColor(kColBack));
    if (IsPaneReady()) DrawChart(target, client, FALSE);
  });
}

void CTickKWnd::DrawBackground(CDC* dc, int) {
  if (!dc || !m_hWnd || !m_pScheme) return;
  RECT client;
  GetClientRect(&client);
  DrawChart(dc, client, TRUE);
}
