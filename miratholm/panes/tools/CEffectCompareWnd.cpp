#include "miratholm/panes/tools/CEffectCompareWnd.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "clientlibs/goxUI/CGoxToolTip.h"
#include "miratholm/chart/tools/CDrawToolMgr.h"
#include "miratholm/chart/tools/CToolYValueWnd.h"
#include "miratholm/common/controls/ToolTipText.h"
#include "miratholm/common/paint/CMemDCCache.h"
#include "miratholm/common/paint/DCGuards.h"
#include "miratholm/common/paint/DrawPrimitives.h"
#include "miratholm/common/paint/QuoteStatusBadges.h"
#include "miratholm/common/style/CFontRef.h"
#include "miratholm/layout/CPaneWnd.h"
#include "miratholm/layout/settings/CModeData.h"
#include "miratholm/layout/ScaledValueText.h"
#include "miratholm/layout/SymbolMarkBadge.h"
#include "miratholm/panes/tools/EffectSeries.h"
#include "miratholm/quote/QuoteFrameHooks.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CGdiObject.h"
#include "platform/mfc/CToolTipCtrl.h"
#include "platform/mfc/afxmsg.h"
#include "platform/win32/codepage.h"

namespace {

constexpr int kColBack = 20, kColText = 21;
constexpr int kColChart = 41, kColGrid = 70, kColAxis = 74, kColDots = 73, kColToolPen = 349;

bool SameRect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

bool Inside(const RECT& r, POINT p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

CMemDCCache& CompareMemDC() {
  static CMemDCCache cache;
  return cache;
}


}  // namespace

IMPLEMENT_DYNCREATE(CEffectCompareWnd, CToolPaneBase)

BEGIN_MESSAGE_MAP(CEffectCompareWnd, CToolPaneBase)
  ON_WM_CREATE()
  ON_WM_PAINT()
  ON_WM_SIZE()
  ON_WM_ERASEBKGND()
  ON_WM_CONTEXTMENU()
  ON_WM_LBUTTONDOWN()
  ON_WM_MOUSEMOVE()
  ON_MESSAGE(WM_MOUSELEAVE, OnMouseLeave)
  ON_WM_DESTROY()
  ON_WM_SETCURSOR()
  ON_MESSAGE(0x603, OnPaneNotifyMsg)
END_MESSAGE_MAP()

CEffectCompareWnd::CEffectCompareWnd() = default;

// The layout follows the whole client area: a new size repaints all of it, not only what was
// uncovered.
void CEffectCompareWnd::OnSize(UINT type, int cx, int cy) {
  CToolPaneBase::OnSize(type, cx, cy);
  if (type != SIZE_MINIMIZED && cx != 0 && cy != 0) Invalidate(FALSE);
}
CEffectCompareWnd::~CEffectCompareWnd() = default;

int CEffectCompareWnd::OnCreate(LPCREATESTRUCT cs) {
  if (CToolPaneBase::OnCreate(cs) == -1) return -1;
  // The badges are tools of the thread's tip.
  EnableToolTips(TRUE);
  return 0;
}

INT_PTR CEffectCompareWnd::OnToolHitTest(CPoint point, tagTOOLINFOA* pTI) const {
  if (pTI == nullptr) return -1;
  const int slot = HitTestBadge(point);
  if (slot < 0) return static_cast<INT_PTR>(pTI->uId);
  pTI->hwnd = m_hWnd;
  pTI->uId = 1;
  pTI->rect = m_badges[static_cast<size_t>(slot)];
  pTI->lpszText = LPSTR_TEXTCALLBACK;
  return 1;
}

CString CEffectCompareWnd::BadgeTipText(size_t slot) const {
  CString tip;
  if (slot >= m_symbols.size()) return tip;
  const Symbol& s = m_symbols[slot];
  if (!GetSymbolMarkTipText(s.mark, s.subMark, &tip) && !GetQuoteStatusTip(static_cast<unsigned char>(s.mark), tip))
    tip.Empty();
  return tip.GetLength() > 79 ? tip.Left(79) : tip;
}

BOOL CEffectCompareWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  auto* nm = reinterpret_cast<NMHDR*>(lParam);
  if (nm == nullptr || (nm->code != TTN_NEEDTEXTA && nm->code != TTN_NEEDTEXTW))
    return CToolPaneBase::OnNotify(wParam, lParam, pResult);
  CToolTipCtrl* tip = AfxGetThreadToolTip();
  if (tip == nullptr || !tip->m_hWnd) return FALSE;
  tip->SetMaxTipWidth(500);
  tip->ModifyStyle(0, TTS_NOPREFIX);
  ::SetWindowPos(nm->hwndFrom, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  CPoint at;
  ::GetCursorPos(&at);
  ScreenToClient(&at);
  const int slot = HitTestBadge(at);
  const CString text = slot >= 0 ? BadgeTipText(static_cast<size_t>(slot)) : CString();
  FillToolTipText(nm, text, FALSE);
  if (pResult) *pResult = 0;
  return TRUE;
}

void CEffectCompareWnd::OnDestroy() {
  // The marks go with the window.
  if (IKelvoSymbolAlertMgr* mgr = GetIKelvoSymbolAlertMgr(); mgr && !m_marks.empty()) mgr->RemoveMarks(m_hWnd, CString());
  m_marks.clear();
  for (auto& label : m_labels)
    if (label && label->GetSafeHwnd()) label->DestroyWindow();
  CToolPaneBase::OnDestroy();
}

RECT CEffectCompareWnd::BadgeRect(size_t i) const { return i < m_badges.size() ? m_badges[i] : RECT{0, 0, 0, 0}; }

int CEffectCompareWnd::HitTestBadge(POINT pt) const {
  for (size_t i = 0; i < m_badges.size(); ++i) {
    const RECT& r = m_badges[i];
    if (r.right > r.left && Inside(r, pt)) return static_cast<int>(i);
  }
  return -1;
}

void CEffectCompareWnd::SyncAlertMarks(CDC* dc, std::vector<AlertSymbolItem> items) {
  IKelvoSymbolAlertMgr* mgr = GetIKelvoSymbolAlertMgr();
  IAlertInspectSink* bar = mgr ? GetQuoteAlertBar(this) : nullptr;
  if (!mgr || !bar || !m_hWnd) return;
  if (!m_alertTip) {
    m_alertTip = std::make_unique<CGoxToolTip>();
    if (!m_alertTip->Create(this)) m_alertTip.reset();
  }
  auto find = [](const std::vector<AlertSymbolItem>& list, const CString& symbol) {
    return std::find_if(list.begin(), list.end(), [&](const AlertSymbolItem& i) { return i.strSymbol == symbol; });
  };
  // Symbols no longer in the legend drop their marks; new ones are added, moved ones updated.
  for (const AlertSymbolItem& old : m_marks)
    if (find(items, old.strSymbol) == items.end()) mgr->RemoveMarks(m_hWnd, old.strSymbol);
  std::vector<AlertSymbolItem> added, moved;
  for (const AlertSymbolItem& i : items) {
    const auto known = find(m_marks, i.strSymbol);
    if (known == m_marks.end()) added.push_back(i);
    else if (!SameRect(known->rect, i.rect)) moved.push_back(i);
  }
  if (!added.empty()) mgr->AddMarks(m_hWnd, &added, 0, bar, m_alertTip.get());
  if (!moved.empty()) mgr->UpdateMarks(m_hWnd, &moved, 0, 0);
  m_marks = std::move(items);
  mgr->DrawMarks(m_hWnd, dc, &m_marks, 0);
}

void CEffectCompareWnd::OnMouseMove(UINT flags, CPoint point) {
  // The window hears when the mouse leaves it (the alert marks drop their hover, the labels go).
  if (!m_tracking) {
    TRACKMOUSEEVENT t{sizeof t, TME_LEAVE, m_hWnd, 1};
    m_tracking = ::TrackMouseEvent(&t) != FALSE;
  }
  if (IKelvoSymbolAlertMgr* mgr = GetIKelvoSymbolAlertMgr(); mgr && !m_marks.empty()) mgr->OnMarkMouse(0, m_hWnd, &point, 0);
  // The labels follow the inspector only; under another tool they go.
  CDrawToolMgr* tools = GetToolMgr();
  if (!tools || !tools->IsInspectorSelected()) HideAxisLabels();
  CToolPaneBase::OnMouseMove(flags, point);
}

LRESULT CEffectCompareWnd::OnMouseLeave(WPARAM, LPARAM) {
  m_tracking = false;
  if (IKelvoSymbolAlertMgr* mgr = GetIKelvoSymbolAlertMgr(); mgr && !m_marks.empty()) mgr->OnMarkMouseLeave(m_hWnd);
  HideAxisLabels();
  return 1;
}

BOOL CEffectCompareWnd::OnSetCursor(CWnd* wnd, UINT hit, UINT message) {
  // While the page's link set-up runs, its cursor.
  if (CPaneWnd::ShowPageSettingCursor(dynamic_cast<CPaneWnd*>(GetParent()))) return TRUE;
  return CToolPaneBase::OnSetCursor(wnd, hit, message);
}

COLORREF CEffectCompareWnd::LineColor(size_t i) {
  static const COLORREF kLines[] = {RGB(230, 160, 0),  RGB(0, 160, 230),  RGB(220, 60, 60), RGB(60, 180, 60),
                                    RGB(180, 90, 220), RGB(230, 230, 80), RGB(240, 240, 240)};
  return kLines[i % 7];
}

COLORREF CEffectCompareWnd::SymbolColor(size_t i) const {
  if (i < m_symbols.size() && m_symbols[i].colorId > 0 && m_look.color) return m_look.color(m_symbols[i].colorId);
  return LineColor(i);
}

void CEffectCompareWnd::SetSeries(int freqType, int start, int end, std::vector<Symbol> symbols) {
  m_freqType = freqType, m_start = start, m_end = end;
  m_symbols = std::move(symbols);
  m_spread = m_symbols.empty() ? 1 : m_symbols.front().spread;
  m_mainValid = !m_symbols.empty() && m_symbols.front().quoteValid;
  Compute();
  if (m_hWnd) Invalidate(FALSE);
}

void CEffectCompareWnd::SetReferencePrices(const std::vector<long>& prices) {
  bool changed = false;
  for (size_t i = 0; i < prices.size() && i < m_symbols.size(); ++i)
    if (m_symbols[i].reference != prices[i]) m_symbols[i].reference = prices[i], changed = true;
  if (changed && m_hWnd) Invalidate(FALSE);
}

BOOL CEffectCompareWnd::DropSymbol(const std::string& id) {
  // The main symbol (slot 0) stays.
  for (size_t i = 1; i < m_symbols.size(); ++i)
    if (m_symbols[i].id == id) {
      m_symbols.erase(m_symbols.begin() + static_cast<std::ptrdiff_t>(i));
      Compute();
      if (m_hWnd) Invalidate(FALSE);
      return TRUE;
    }
  return FALSE;
}

void CEffectCompareWnd::SetLook(Look look) {
  m_look = std::move(look);
  if (m_hWnd) Invalidate(FALSE);
}

effect::Labels CEffectCompareWnd::ValueScale(const RECT& plot, int h) const {
  if (!m_mainValid) {
    effect::Labels none;
    none.max = m_max, none.min = m_min;
    return none;
  }
  return effect::ComputeValueScale(m_max, m_min, plot.top, plot.bottom, h, static_cast<double>(m_spread));
}

void CEffectCompareWnd::Compute() {
  m_trimmed.clear();
  m_points.clear();
  int earliest = -1;
  for (const Symbol& s : m_symbols) {
    m_trimmed.push_back(effect::TrimToBaseBar(s.bars, effect::AlignStartToPeriod(m_start, m_freqType), m_end));
    if (!m_trimmed.back().empty()) {
      const int d = m_trimmed.back().front().nDate;
      earliest = earliest < 0 ? d : std::min(earliest, d);
    }
  }
  m_axis = earliest < 0 ? std::vector<int>{}
                        : effect::BuildPeriodAxis(m_trimmed, effect::PeriodKey(earliest, m_freqType),
                                                  effect::RangeLastKey(m_end, m_freqType), m_freqType);
  effect::Scale scale;
  for (auto& bars : m_trimmed) m_points.push_back(effect::BuildPercentSeries(m_axis, bars, m_freqType, &scale));
  m_max = scale.max, m_min = scale.min;
}

void CEffectCompareWnd::OnPaint() {
  CPaintDC paint(this);
  RECT c;
  GetClientRect(&c);
  CDC* mem = CompareMemDC().GetMemDC(c.right, c.bottom, FALSE);
  if (!mem) {
    Draw(&paint);
    return;
  }
  Draw(mem);
  paint.BitBlt(0, 0, c.right, c.bottom, mem, 0, 0, SRCCOPY);
}

void CEffectCompareWnd::OnContextMenu(CWnd* wnd, CPoint point) {
  // The pane's menu serves its chart too (not while a tool drags).
  if (IsToolCapturing()) return;
  if (CWnd* parent = GetParent()) parent->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(wnd ? wnd->m_hWnd : nullptr),
                                                      MAKELPARAM(point.x, point.y));
}

void CEffectCompareWnd::OnLButtonDown(UINT flags, CPoint point) {
  if (CWnd* parent = GetParent()) parent->SetFocus();
  // A mark that has alerts opens the inspection bar on its symbol.
  if (IKelvoSymbolAlertMgr* mgr = GetIKelvoSymbolAlertMgr())
    for (const AlertSymbolItem& m : m_marks)
      if (Inside(m.rect, point) && mgr->HasAlert(m.strSymbol)) {
        mgr->OnMarkMouse(1, m_hWnd, &point, 0);
        break;
      }
  CToolPaneBase::OnLButtonDown(flags, point);
  if (m_hWnd && m_hasPlot) InvalidateRect(&m_dateStrip, FALSE);
}

void CEffectCompareWnd::Draw(CDC* dc) {
  RECT c;
  GetClientRect(&c);
  m_onScreen = true;
  Paint(dc, c);
  m_onScreen = false;
}

void CEffectCompareWnd::Paint(CDC* dc, const RECT& c) {
  if (dc == nullptr || !m_look.color) return;
  // Lower than a line of digits nothing of the chart can show: not even the background is
  // painted, the window keeps what it shows.
  const CFontRef* digits = m_look.digitFont ? m_look.digitFont : m_look.font;
  if (c.bottom - c.top < (digits ? digits->GetHeight() : 14)) return;
  auto color = m_look.color;
  dc->FillSolidRect(&c, color(kColBack));
  CFontSelector fs(dc, m_look.font ? m_look.font->GetFont() : nullptr);
  dc->SetBkMode(TRANSPARENT);
  const int h = m_look.font ? m_look.font->GetHeight() : 14;
  // The legend: for each symbol in its line colour its badge, name, alert mark, price and change
  // over the range, the main symbol first, the compared ones wrapping onto rows 2 pixels apart
  // where the row has no room. Names are in the text font, figures in the digit font.
  CFont* textFont = m_look.font ? m_look.font->GetFont() : nullptr;
  CFont* digitFont = m_look.digitFont ? m_look.digitFont->GetFont() : textFont;
  const auto extent = [&](CFont* f, const CString& t) {
    CFontSelector sel(dc, f);
    return dc->GetTextExtent(t);
  };
  CString rowSample;
  if (!rowSample.LoadString(60066) || rowSample.IsEmpty()) rowSample = "9";
  const int rowH = std::max(static_cast<int>(extent(textFont, rowSample).cy), static_cast<int>(extent(digitFont, rowSample).cy));
  const int entryH = std::max(static_cast<int>(extent(digitFont, CString("9")).cy), static_cast<int>(extent(textFont, rowSample).cy));
  const int w9 = static_cast<int>(extent(digitFont, CString("9")).cx), half = w9 / 2;
  const int dash = static_cast<int>(extent(digitFont, CString("--")).cx);
  const int kuo = static_cast<int>(extent(textFont, CString(Utf8ToAcp("國").c_str())).cy);
  const bool fullScreen2 = m_onScreen && IsFrameInFullScreenMode2(this) != FALSE;
  const int markSize = m_look.font ? kuo - 1 : 16;
  IKelvoSymbolAlertMgr* alertMgr = GetIKelvoSymbolAlertMgr();
  const bool alertBar = alertMgr && GetQuoteAlertBar(this) != nullptr;
  // The legend is laid out twice, as the chart's paint asks: once to place the plot under it and,
  // when there is a plot (or nothing to plot), once drawn.
  RECT L = {};
  std::vector<AlertSymbolItem> marks;
  const auto layOutLegend = [&](bool draw) {
    L = RECT{c.left, c.top, c.right, c.top + rowH};
    marks.clear();
    const auto newRow = [&] { L = RECT{c.left, L.bottom + 2, c.right, L.bottom + 2 + rowH}; };
    m_badges.assign(m_symbols.size(), RECT{0, 0, 0, 0});
    for (size_t i = 0; i < m_symbols.size(); ++i) {
      const Symbol& s = m_symbols[i];
      const std::string label = s.name.empty() ? s.id : s.name;
      const std::vector<GoxHistData>& bars = m_trimmed[i];
      const bool hasData = !bars.empty() && !m_axis.empty();
      std::string priceText, changeText;
      const bool endsBefore =
          !bars.empty() && effect::RangeLastKey(m_end, m_freqType) < effect::PeriodKey(bars.front().nDate, m_freqType);
      effect::LegendFigures(s.reference, bars.empty() ? 0 : bars.front().nClose, s.decimals, s.precision, s.trimZeros,
                            endsBefore, &priceText, &changeText);
      if (!hasData) changeText = "--";
      const CString name(label.c_str()), price(priceText.c_str()), change(changeText.c_str());
      const int n = static_cast<int>(extent(textFont, name).cx), pw = static_cast<int>(extent(digitFont, price).cx);
      const int cw = hasData ? static_cast<int>(extent(digitFont, change).cx) : dash;
      CString badgeLabel;
      COLORREF badgeBack = 0, badgeText = 0;
      // A trading mark's badge first, else the quote status's (a halted Hong Kong symbol).
      const bool marked = m_look.scheme && (GetSymbolMarkBadge(s.mark, s.subMark, &badgeLabel, &badgeBack, &badgeText, m_look.scheme) ||
                                           GetQuoteStatusBadge(static_cast<unsigned char>(s.mark), badgeLabel, badgeBack, badgeText,
                                                               m_look.scheme)) &&
                         !badgeLabel.IsEmpty();
      // The main symbol's entry without bars shows no badge; a compared symbol's shows it first.
      const bool badge = marked && (hasData || i > 0);
      const int badgeW = badge ? kuo + 6 : 0;
      // A compared symbol starts a new row when its entry does not fit in what is left of this one
      // (its badge with it, so that the badge stays beside its name).
      if (i > 0) {
        const int need = m_look.hidePrice ? n + w9 : hasData ? w9 + half + n + pw + cw : dash + half + n + pw + w9;
        if (L.left > c.left && L.right - L.left < need + badgeW) newRow();
      }
      L.bottom = L.top + entryH;
      const int lh = static_cast<int>(L.bottom - L.top);
      if (badge) {
        const int t = static_cast<int>(L.top) + (lh - kuo - 1) / 2;
        const RECT r = {L.left + 2, t, L.left + 3 + kuo, t + kuo + 1};
        if (draw) {
        dc->FillSolidRect(&r, badgeBack);
        // The frame runs along the top and left edges and just outside the right and bottom ones.
        const int bw = static_cast<int>(r.right - r.left) + 1, bh = static_cast<int>(r.bottom - r.top) + 1;
        dc->FillSolidRect(r.left, r.top, bw, 1, badgeText);
        dc->FillSolidRect(r.left, r.top, 1, bh, badgeText);
        dc->FillSolidRect(r.right, r.top, 1, bh, badgeText);
        dc->FillSolidRect(r.left, r.bottom, bw, 1, badgeText);
        dc->SetTextColor(badgeText);
        RECT lr = r;
          CFontRef* letters = nullptr;
          if (m_look.fontSize > 2) {
            m_badgeFont.SetFontSize(m_look.fontSize - 2);
            m_badgeFont.SetTextFontFace(m_look.textFace);
            letters = m_badgeFont.GetFont(0, FALSE);
          }
          CFontSelector sel(dc, letters ? letters->GetFont() : textFont);
          dc->DrawText(badgeLabel, &lr, DT_CENTER | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        }
        m_badges[i] = r;
        L.left += kuo + 6;
      }
      if (draw) dc->SetTextColor(SymbolColor(i));
      const auto text = [&](CFont* f, const CString& t, UINT flags) {
        if (!draw) return;
        CFontSelector sel(dc, f);
        RECT r = L;
        dc->DrawText(t, &r, DT_LEFT | DT_SINGLELINE | DT_VCENTER | flags);
      };
      const auto drawName = [&] { text(textFont, name, DT_NOPREFIX); };
      const auto drawPrice = [&] { text(digitFont, price, 0); };
      const auto drawChange = [&] { text(digitFont, hasData ? change : CString("--"), 0); };
      const auto drawFitPrice = [&] {
        if (!draw) return;
        CFontSelector sel(dc, digitFont);
        const CString fitted(effect::FitTextWithDots(priceText, static_cast<int>(L.right - L.left), pw,
                                                     static_cast<int>(dc->GetTextExtent(CString(".")).cx),
                                                     static_cast<int>(dc->GetTextExtent(price.Left(1)).cx))
                                 .c_str());
        RECT r = L;
        dc->DrawText(fitted, &r, DT_LEFT | DT_SINGLELINE | DT_VCENTER);
      };
      // The alert mark after the name: the main symbol's only where it fits and the alert bar is
      // there, the compared ones' wherever the entry shows it (none in the second full-screen mode).
      const auto mark = [&] {
        AlertSymbolItem item;
        item.strSymbol = s.id.c_str();
        item.nIndex = static_cast<int>(i);
        if (i == 0) {
          // Where it has no room, and in the second full-screen mode, it keeps its registration
          // with an empty rectangle.
          if (!fullScreen2 && L.right >= L.left + markSize && alertBar) {
            item.rect = {L.left, L.top + (lh - markSize) / 2, L.left + markSize, L.bottom - (lh - markSize) / 2};
            L.left += half + markSize;
          }
        } else {
          const int side = fullScreen2 ? 0 : markSize;
          item.rect = {L.left, L.top, L.left + side, L.bottom};
          L.left += half + side + 1;
        }
        marks.push_back(item);
      };
      const int d = static_cast<int>(L.right - L.left);
      if (!hasData) {
        // Without bars: name, price and "--", no mark.
        if (m_look.hidePrice) {
          drawName();
          L.left += n + w9 + 1;
        } else if (static_cast<int>(c.right - c.left) >= n + half + pw + dash + w9) {
          drawName();
          L.left += half + 1 + n;
          drawPrice();
          L.left += half + 1 + pw;
          drawChange();
          L.left += half + 1 + dash;
        } else if (d >= n + pw + w9) {
          drawName();
          L.left += half + 1 + n;
          drawPrice();
          L.left += half + 1 + pw;
        } else if (d < n + half + 1) {
          drawName();
          L.left = L.right;
        } else {
          drawName();
          L.left += half + 1 + n;
          drawFitPrice();
          L.left = L.right;
        }
      } else if (m_look.hidePrice) {
        drawName();
        L.left += n + w9 + 1;
        mark();
      } else if (i == 0) {
        if (d >= n + pw + cw + w9 + half) {
          drawName();
          L.left += n + half + 1;
          mark();
          drawPrice();
          L.left += pw + half + 1;
          drawChange();
          L.left += cw + half + 1;
        } else if (d >= n + pw + w9) {
          drawName();
          L.left += n + half + 1;
          mark();
          drawPrice();
          L.left += pw + half + 1;
        } else if (d >= n + half + 1) {
          mark();
          drawName();
          L.left += n + half + 1;
          drawFitPrice();
          L.left = L.right;
        } else {
          drawName();
        }
      } else {
        // A client as wide as the whole entry shows all of it, wherever the entry starts.
        const int total = w9 + half + n + pw + cw;
        if (static_cast<int>(c.right - c.left) >= total) {
          drawName();
          L.left += half + n + 1;
          mark();
          drawPrice();
          L.left += half + pw + 1;
          drawChange();
          L.left += half + cw + 1;
        } else if (d >= n + w9 + pw) {
          drawName();
          L.left += half + n + 1;
          mark();
          drawPrice();
          L.left += half + pw + 1;
        } else if (d < half + n + 1) {
          drawName();
        } else {
          drawName();
          L.left += half + n + 1;
          mark();
          drawFitPrice();
          L.left = L.right;
        }
      }
    }
  };
  layOutLegend(false);
  const int legendBottom = static_cast<int>(L.bottom);
  // The date strip under the plot's frame: half a line of tick marks, then the labels' line.
  // (Heights in the digit font, which the labels and the strip's text are written in.)
  const int dh = digits ? digits->GetHeight() : h;
  const int dateStrip = dh / 2 + dh + 5;
  // Two pixels in from the client's edges and one more inside the frame; the percent labels'
  // column at the right, as wide as the widest label in the digit font, two pixels from the
  // plot's frame.
  RECT plot = {c.left + 3, legendBottom + 2, c.right - 3, c.bottom - dateStrip};
  effect::Labels labels = ValueScale(plot, dh);
  const int labelW =
      static_cast<int>(extent(digitFont, CString((labels.widest.empty() ? "-100%" : labels.widest).c_str())).cx);
  plot.right = c.right - 2 - labelW - 3;
  if (m_onScreen) m_hasPlot = false;
  // What the label column leaves may be nothing: no legend, frame, labels or lines then (an
  // empty chart still names its symbols), and the legend's marks and badges take no clicks.
  const bool hasWidth = plot.right > plot.left;
  if (hasWidth || m_axis.empty()) {
    layOutLegend(true);
  } else {
    for (AlertSymbolItem& m : marks) m.rect = RECT{0, 0, 0, 0};
    m_badges.assign(m_symbols.size(), RECT{0, 0, 0, 0});
  }
  if (m_onScreen) SyncAlertMarks(dc, std::move(marks));
  if (!hasWidth || plot.bottom <= plot.top) return;
  labels = ValueScale(plot, dh);
  if (m_onScreen) {
    m_hasPlot = true;
    m_plot = plot;
    m_labelCol = {c.right - 2 - labelW, plot.top, c.right - 2, plot.bottom};
    m_dateStrip = {plot.left, plot.bottom, plot.right, c.bottom};
    m_scaleMax = labels.max, m_scaleMin = labels.min;
  }
  dc->FillSolidRect(&plot, color(kColChart));
  // The frame just outside the plot.
  dc->Draw3dRect(CRect(plot.left - 1, plot.top - 1, plot.right + 1, plot.bottom + 1), color(kColGrid), color(kColGrid));
  // Grid lines are dotted a pixel on, a pixel off: the dots' colour over the background's.
  const auto dottedLine = [&](int x1, int y1, int x2, int y2) {
    DrawDottedLine(dc, x1, y1, x2, y2, 0xAA, color(kColDots), color(kColBack));
  };
  if (m_axis.empty()) {
    // Nothing to draw: the plot still shows its horizontal rows, whatever the grid setting, up
    // to twelve of them a digit line apart.
    const int rows = std::min(static_cast<int>(plot.bottom - plot.top) / std::max(dh, 1), 12);
    if (rows > 1) {
      const int pitch = (static_cast<int>(plot.bottom - plot.top) - 4) / rows;
      for (int k = 1; k < rows; ++k) dottedLine(plot.left, plot.top + k * pitch, plot.right, plot.top + k * pitch);
    }
  }
  const double max = labels.max, min = labels.min;
  dc->SetTextColor(color(kColText));
  {
    // Each label a line of "9" high, centred on its value's row in the label column; a label that
    // would start above the column is left out, and its grid line with it.
    CFontSelector digits(dc, digitFont);
    const int nine = static_cast<int>(dc->GetTextExtent(CString("9")).cy);
    if (plot.bottom - plot.top >= nine) {
      for (const auto& [y, text] : labels.rows) {
        RECT lr = {c.right - 2 - labelW, y - nine / 2, c.right - 2, y - nine / 2 + nine};
        if (lr.top < plot.top) continue;
        dc->DrawText(CString(text.c_str()), &lr, DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        if (m_look.grid) dottedLine(plot.left, y, plot.right, y);
      }
    }
  }
  const int last = static_cast<int>(m_axis.size()) - 1;
  // Period labels under the plot: one where the year changes first, then, on day charts, one
  // where the month changes, none overlapping another. Without periods to draw the labels walk
  // the days of the chosen range, so that an empty chart still shows its dates.
  std::vector<int> dates;
  if (last >= 0) {
    const bool monthly = m_freqType == 2 || m_freqType == 5;
    for (const int key : m_axis) dates.push_back(monthly ? key * 100 : key);
  } else if (m_start / 10000 >= 1971 && m_end / 10000 >= 1971 && m_start < m_end) {
    for (int d = m_start; d <= m_end;) {
      dates.push_back(d);
      int y = d / 10000, m = d / 100 % 100, day = d % 100 + 1;
      if (day > effect::DaysInMonth(y, m)) day = 1, ++m;
      if (m > 12) m = 1, ++y;
      d = y * 10000 + m * 100 + day;
    }
  }
  if (m_onScreen) m_dateLabels.clear();
  if (!dates.empty()) {
    // The labels are measured and written in the digit font.
    CFontSelector dateFont(dc, digitFont);
    dc->SetTextColor(color(kColAxis));
    const int gap = static_cast<int>(dc->GetTextExtent(CString("99")).cx);
    const int halfNine = static_cast<int>(dc->GetTextExtent(CString("9")).cx) / 2;
    const int stripTop = plot.bottom + 1;
    const int lastIndex = static_cast<int>(dates.size()) - 1;
    CString format;
    format.LoadString(41204);
    if (format.IsEmpty()) format = "%d/%02d";
    std::vector<RECT> placed;
    auto place = [&](int i, int first, int second) {
      CString text;
      text.Format(format, first, second);
      const int xi = effect::IndexToX(i, 0, lastIndex, plot.left, plot.right);
      const RECT r = {xi, plot.bottom + 2, xi + static_cast<int>(dc->GetTextExtent(text).cx) + gap, c.bottom};
      if (r.right > plot.right) return false;
      for (const RECT& o : placed)
        if (r.left < o.right && o.left < r.right) return true;
      placed.push_back(r);
      if (m_onScreen) m_dateLabels.emplace_back(xi, text);
      // A tick mark half a line long from the strip's top, the text under it.
      const int th = static_cast<int>(dc->GetTextExtent(text).cy);
      dc->FillSolidRect(xi, stripTop, 1, th / 2, color(kColAxis));
      RECT tr = {xi - halfNine, stripTop + th / 2 + 2, static_cast<int>(plot.right) - 1,
                 stripTop + th / 2 + 2 + th};
      dc->DrawText(text, &tr, DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
      if (m_look.grid) dottedLine(xi, plot.top, xi, plot.bottom);
      return true;
    };
    int lastKey = 0;
    for (int i = 0; i <= lastIndex; ++i) {
      const int k = dates[static_cast<size_t>(i)];
      if (k / 10000 == lastKey / 10000) continue;
      if (place(i, k / 10000, k / 100 % 100)) lastKey = k;
    }
    if (m_freqType == 0 || m_freqType == 3) {
      for (int i = 0; i <= lastIndex; ++i) {
        const int k = dates[static_cast<size_t>(i)];
        if (k / 100 == lastKey / 100) continue;
        if (place(i, k / 100 % 100, k % 100)) lastKey = k;
      }
    }
  }
  // The lines, main symbol last so it stays on top; a no-value point breaks the line.
  const int width = std::max(m_look.lineWidth, 1);
  for (size_t k = m_points.size(); k-- > 0;) {
    CPen pen(PS_SOLID, k == 0 ? width + 1 : width, SymbolColor(k));
    CPen* old = dc->SelectObject(&pen);
    bool down = false;
    for (size_t i = 0; i < m_points[k].size(); ++i) {
      const double p = m_points[k][i];
      if (p == effect::kNoValue) continue;  // the line joins the values on both sides
      const int xi = effect::IndexToX(static_cast<int>(i), 0, last, plot.left, plot.right);
      const int yi = std::clamp(effect::ValueToY(p, plot.top, plot.bottom - 1, max, min), static_cast<int>(plot.top),
                                static_cast<int>(plot.bottom - 1));
      if (down) dc->LineTo(xi, yi);
      else dc->MoveTo(xi, yi);
      down = true;
    }
    dc->SelectObject(old);
  }
  // The user's drawings of the chart over the lines, then the current tool's rubber band; the
  // DC comes back as it was.
  const int saved = dc->SaveDC();
  CPen toolPen(PS_SOLID, 1, color(kColToolPen));
  dc->SelectObject(&toolPen);
  DrawShapeObjects(dc, GetToolFreq(), CString(), nullptr);
  DrawToolObjects(dc, GetToolFreq(), CString(), nullptr);
  DrawToolFeedback(dc);
  dc->RestoreDC(saved);
}

// ---- The chart surface of the tools ------------------------------------------------------------

CString CEffectCompareWnd::GetToolDataKey() {
  return m_symbols.empty() ? CString() : CString(m_symbols.front().id.c_str());
}

namespace {

CString Str(UINT id) {
  CString s;
  s.LoadString(id);
  return s;
}

CString NoValueText() {
  CString s = Str(41169);
  return s.IsEmpty() ? CString("--") : s;
}

CString Percent(double v) {
  CString s;
  s.Format("%.2f%%", v);
  return s;
}

}  // namespace

BOOL CEffectCompareWnd::GetAreaRect(RECT* out, int) {
  if (!m_hasPlot) return FALSE;
  if (out) *out = m_plot;
  return TRUE;
}

BOOL CEffectCompareWnd::GetAreaInfo(int, CToolAreaInfo* out) {
  if (!m_hasPlot) return FALSE;
  if (out) {
    *out = CToolAreaInfo{};
    out->rect = m_plot;
    out->anScale[0] = m_plot.left, out->anScale[1] = m_plot.top;
    out->anScale[2] = m_plot.right, out->anScale[3] = m_plot.bottom;
    out->nFreq = GetToolFreq();
  }
  return TRUE;
}

int CEffectCompareWnd::HitTestArea(const POINT* pt, CToolAreaInfo* out, BOOL) {
  // The plot and one pixel above and below it, while there is a main symbol.
  if (!pt || !m_hasPlot || m_symbols.empty()) return -1;
  if (pt->x < m_plot.left || pt->x >= m_plot.right || pt->y < m_plot.top - 1 || pt->y > m_plot.bottom) return -1;
  if (out && !GetAreaInfo(0, out)) return -1;
  return 0;
}

BOOL CEffectCompareWnd::PointToAnchor(int area, const POINT* pt, CToolChartPos* out) {
  if (area < 0 || !pt || !out || !GetAreaInfo(area, nullptr)) return FALSE;
  const RECT& p = m_plot;
  const int x = std::clamp(static_cast<int>(pt->x), static_cast<int>(p.left), static_cast<int>(p.right));
  int y = pt->y;
  if (y < p.top) y = p.top + 1;
  if (y > p.bottom - 1) y = p.bottom - 1;
  const int last = static_cast<int>(m_axis.size()) - 1;
  *out = CToolChartPos{};
  out->dValue = effect::YToValue(y, p.top, p.bottom - 1, m_scaleMax, m_scaleMin);
  out->nBar = last < 0 ? 0 : std::clamp(effect::XToIndex(x, 0, last, p.left, p.right), 0, last);
  out->nDate = last < 0 ? 0 : m_axis[static_cast<size_t>(out->nBar)];
  // The prices of the first symbol with a bar there.
  int bar = -1;
  const int slot = FirstSymbolWithBar(out->nDate, &bar);
  if (slot >= 0) {
    const GoxHistData& b = m_trimmed[static_cast<size_t>(slot)][static_cast<size_t>(bar)];
    out->anBarValue[0] = b.nOpen, out->anBarValue[1] = b.nHigh, out->anBarValue[2] = b.nLow, out->anBarValue[3] = b.nClose;
    if (bar > 0) out->nPrevClose = m_trimmed[static_cast<size_t>(slot)][static_cast<size_t>(bar - 1)].nClose;
  }
  return TRUE;
}

BOOL CEffectCompareWnd::AnchorToPoint(int, const CToolChartPos* pos, POINT* out) {
  if (m_axis.empty() || !pos || !out || !m_hasPlot) return FALSE;
  const int last = static_cast<int>(m_axis.size()) - 1;
  out->x = effect::IndexToX(pos->nBar, 0, last, m_plot.left, m_plot.right);
  const int y = effect::ValueToY(pos->dValue, m_plot.top, m_plot.bottom - 1, m_scaleMax, m_scaleMin);
  if (y >= m_plot.top && y <= m_plot.bottom) out->y = y;
  return TRUE;
}

BOOL CEffectCompareWnd::AnchorToViewPoint(int area, POINT* out, const CToolChartPos* pos, BOOL) {
  return AnchorToPoint(area, pos, out);
}

BOOL CEffectCompareWnd::ResolveAnchor(int, int, int date, int, double value, CToolChartPos* out, BOOL* inRange) {
  if (inRange) *inRange = FALSE;
  if (date < 0 || m_axis.size() < 2 || !out) return FALSE;
  const auto at = std::lower_bound(m_axis.begin(), m_axis.end(), date);
  const int index = at != m_axis.end() && *at == date ? static_cast<int>(at - m_axis.begin()) : -1;
  *out = CToolChartPos{};
  out->dValue = value, out->nDate = date, out->nBar = index;
  if (inRange) *inRange = index >= 0;
  return TRUE;
}

int CEffectCompareWnd::FindBarByPeriodKey(int key, size_t slot) const {
  if (key <= 0 || slot >= m_trimmed.size()) return -1;
  const std::vector<GoxHistData>& bars = m_trimmed[slot];
  const auto at = std::lower_bound(bars.begin(), bars.end(), key, [this](const GoxHistData& b, int k) {
    return effect::PeriodKey(b.nDate2, m_freqType) < k;
  });
  if (at == bars.end() || effect::PeriodKey(at->nDate2, m_freqType) != key || at->nClose < 1) return -1;
  return static_cast<int>(at - bars.begin());
}

int CEffectCompareWnd::FirstSymbolWithBar(int key, int* bar) const {
  for (size_t i = 0; i < m_trimmed.size() && i < 7; ++i)
    if (const int j = FindBarByPeriodKey(key, i); j >= 0) {
      if (bar) *bar = j;
      return static_cast<int>(i);
    }
  return -1;
}

double CEffectCompareWnd::CumulativeChange(size_t slot, int j) const {
  const std::vector<GoxHistData>& bars = m_trimmed[slot];
  if (j < 0 || static_cast<size_t>(j) >= bars.size()) return 0;
  double base = bars[0].nClose > 0 ? bars[0].nClose : 0;
  for (int k = 1; base <= 0 && k <= j; ++k)
    if (bars[static_cast<size_t>(k)].nClose > 0) base = bars[static_cast<size_t>(k)].nClose;
  return base > 0 ? (bars[static_cast<size_t>(j)].nClose - base) / base * 100 : 0;
}

BOOL CEffectCompareWnd::StepAnchor(int, const CToolChartPos* pos, CToolChartPos* out, int bars, int steps) {
  if (!pos || !out || m_symbols.empty()) return FALSE;
  const int n = static_cast<int>(m_axis.size());
  const int idx = n == 0 ? 0 : std::clamp(pos->nBar + bars, 0, n - 1);
  const int key = n == 0 ? 0 : m_axis[static_cast<size_t>(idx)];
  int j = -1;
  const int slot = FirstSymbolWithBar(key, &j);
  *out = *pos;
  out->nBar = idx, out->nDate = key;
  if (slot < 0) {
    // No symbol trades in that period: nothing to show but the period.
    out->dValue = 0;
    std::fill(std::begin(out->anBarValue), std::end(out->anBarValue), 0);
    return TRUE;
  }
  const std::vector<GoxHistData>& series = m_trimmed[static_cast<size_t>(slot)];
  const GoxHistData& b = series[static_cast<size_t>(j)];
  out->anBarValue[0] = b.nOpen, out->anBarValue[1] = b.nHigh, out->anBarValue[2] = b.nLow, out->anBarValue[3] = b.nClose;
  if (j > 0) out->nPrevClose = series[static_cast<size_t>(j - 1)].nClose;
  if (bars != 0) out->dValue = CumulativeChange(static_cast<size_t>(slot), j);
  if (steps != 0) {
    // A fiftieth of the scale per step, the value kept inside the scale (a tenth of a step
    // above its bottom, where the plot's last row still shows it).
    const double s = (m_scaleMax - m_scaleMin) * 0.02;
    double v = pos->dValue - s * steps;
    if (v > m_scaleMax) v = m_scaleMax;
    else if (v < m_scaleMin) v = m_scaleMin + s * 0.1;
    out->dValue = v;
  }
  return TRUE;
}

BOOL CEffectCompareWnd::HasBarAt(const CToolChartPos* pos) {
  return pos && pos->nBar >= 0 && pos->nBar < static_cast<int>(m_axis.size());
}

CString CEffectCompareWnd::PeriodText(int key) const {
  CString s;
  switch (m_freqType) {
    case 1: case 4: {
      CString week;
      week.Format(Str(60076), key % 100);
      s.Format("%4d/%02d %s", key / 10000, key / 100 % 100, week.GetString());
      break;
    }
    case 2: case 5: s.Format("%4d/%02d", key / 100, key % 100); break;
    default: s.Format("%4d/%02d/%02d", key / 10000, key / 100 % 100, key % 100); break;
  }
  return s;
}

int CEffectCompareWnd::GetInspectorText(int, const CToolChartPos* pos, std::vector<CToolInspectLine>* out) {
  if (!pos || !out || m_symbols.empty() || !m_look.color) return 0;
  out->clear();
  out->push_back({Str(39003), PeriodText(pos->nDate), m_look.color(kColText)});
  for (size_t i = 0; i < m_symbols.size() && i < m_trimmed.size() && i < 7; ++i) {
    const Symbol& s = m_symbols[i];
    const std::vector<GoxHistData>& bars = m_trimmed[i];
    if (s.id.empty() || bars.empty()) continue;
    const COLORREF colour = SymbolColor(i);
    // The bar of the period: found only with exactly its key; else the latest bar of an earlier
    // period carries the cumulative change (the first bar before them all).
    int found = -1, latest = 0;
    for (size_t j = 0; j < bars.size(); ++j) {
      const int k = effect::PeriodKey(bars[j].nDate2, m_freqType);
      if (k == pos->nDate) found = static_cast<int>(j);
      if (k <= pos->nDate) latest = static_cast<int>(j);
      if (k >= pos->nDate) break;
    }
    out->push_back({Str(39016), CString((s.name.empty() ? s.id : s.name).c_str()), colour});
    const int close = found >= 0 ? bars[static_cast<size_t>(found)].nClose : 0;
    CString price;
    if (close == static_cast<int>(0x80000000u)) price = NoValueText();
    else {
      // Shown as the legend shows the price: the quote's precision, the exchange's zeros cut.
      price.Format("%.*f", std::max(s.precision, 0), close / std::pow(10.0, s.decimals));
      if (s.trimZeros) TrimPriceZeros(price);
    }
    out->push_back({Str(41054), price, colour});
    const int prev = found > 0 ? bars[static_cast<size_t>(found - 1)].nClose : 0;
    const bool change = found > 0 && close > 0 && prev > 0;
    out->push_back({Str(41065), change ? Percent((close - prev) * 100.0 / prev) : NoValueText(), colour});
    out->push_back({Str(40571), Percent(CumulativeChange(i, found >= 0 ? found : latest)), colour});
  }
  return static_cast<int>(out->size());
}

void CEffectCompareWnd::FormatStatusText(int, const CToolChartPos* pos, CString* out) {
  if (!pos || !out || pos->nBar < 0 || m_symbols.empty()) return;
  const Symbol& main = m_symbols.front();
  const int key = pos->nDate;
  CString date;
  switch (m_freqType) {
    case 1: case 4: date.Format("%02d/%02d Wk:%2d", key / 10000, key / 100 % 100, key % 100); break;
    case 2: case 5: date.Format("%02d/%02d", key / 100, key % 100); break;
    default: date.Format("%02d/%02d/%02d", key / 10000, key / 100 % 100, key % 100); break;
  }
  double v[4] = {0, 0, 0, 0};
  if (const int j = FindBarByPeriodKey(key, 0); j >= 0) {
    const GoxHistData& b = m_trimmed[0][static_cast<size_t>(j)];
    const int p[4] = {b.nOpen, b.nHigh, b.nLow, b.nClose};
    for (int k = 0; k < 4; ++k) v[k] = p[k] < 0 ? 0 : p[k] / std::pow(10.0, main.decimals);
  }
  const CString name((main.name.empty() ? main.id : main.name).c_str());
  out->Format(Str(43766), name.GetString(), date.GetString(), v[0], v[1], v[2], v[3], pos->dValue);
}

BOOL CEffectCompareWnd::FormatAxisLabelTexts(int area, const CToolChartPos* pos, POINT* datePos, POINT* valuePos,
                                             CString* valueText, CString* dateText) {
  POINT pt = {kToolNoPoint, kToolNoPoint};
  if (area < 0 || !pos || !AnchorToPoint(area, pos, &pt)) return FALSE;
  if (pt.y == kToolNoPoint) pt.y = std::clamp(effect::ValueToY(pos->dValue, m_plot.top, m_plot.bottom - 1, m_scaleMax, m_scaleMin),
                                              static_cast<int>(m_plot.top), static_cast<int>(m_plot.bottom - 1));
  int nine = 6;
  if (CFont* font = m_look.digitFont ? m_look.digitFont->GetFont() : nullptr; font && m_hWnd) {
    CClientDC dc(this);
    CFont* old = dc.SelectObject(font);
    nine = static_cast<int>(dc.GetTextExtent(CString("9")).cx);
    dc.SelectObject(old);
  }
  if (datePos) *datePos = POINT{pt.x, m_dateStrip.top + nine};
  if (valuePos) *valuePos = POINT{m_labelCol.left, pt.y};
  if (valueText) valueText->Format("%.1f", pos->dValue);
  if (dateText) *dateText = PeriodText(pos->nDate);
  return TRUE;
}

CWnd* CEffectCompareWnd::AxisLabel(int i) const { return i >= 0 && i < 2 ? m_labels[i].get() : nullptr; }

void CEffectCompareWnd::HideAxisLabels() {
  CToolYValueWnd::HideAll({m_labels[0].get(), m_labels[1].get()});
}

CFont* CEffectCompareWnd::LabelFont() {
  return m_labelFont.Get(m_look.digitFont ? m_look.digitFont : m_look.font, {m_labels[0].get(), m_labels[1].get()});
}

void CEffectCompareWnd::ShowValueLabel(double value, int area, CToolChartPos pos, COLORREF, BOOL show) {
  pos.dValue = value;
  ShowAxisLabels(area, &pos, show);
}

void CEffectCompareWnd::ShowAxisLabels(int area, const CToolChartPos* pos, BOOL show) {
  if (area < 0 || area > 2 || m_symbols.empty() || !m_hWnd) return;
  CFont* font = LabelFont();
  POINT at[2];
  CString texts[2];
  if (!show || !font || !FormatAxisLabelTexts(area, pos, &at[0], &at[1], &texts[1], &texts[0])) {
    HideAxisLabels();
    return;
  }
  for (int i = 0; i < 2; ++i) {
    auto& label = m_labels[i];
    if (!label) label = std::make_unique<CToolYValueWnd>();
    if (!label->GetSafeHwnd() && !label->Create(nullptr, "", WS_CHILD, CRect(0, 0, 0, 0), this, 0xE921 + i)) return;
    CString old;
    label->GetWindowText(old);
    label->SetWindowText(texts[i]);
    RECT size;
    label->MeasureText(font, &size);
    // The date label centred on the period, the value label centred on the height.
    const POINT p = i == 0 ? POINT{at[0].x - size.right / 2, at[0].y} : POINT{at[1].x, at[1].y - size.bottom / 2};
    RECT now;
    label->GetWindowRect(&now);
    ScreenToClient(&now);
    label->ShowTextWithFont(font);
    if (old != texts[i] || !label->IsWindowVisible() || now.left != p.x || now.top != p.y)
      label->SetWindowPos(nullptr, p.x, p.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER | SWP_SHOWWINDOW);
  }
  UpdateWindow();
}

void CEffectCompareWnd::OnInspectorMoved(int, const CToolChartPos* pos) {
  // The inspector follows new data only while it stands on the newest period.
  SetFollowLastBar(pos && !m_axis.empty() && pos->nBar == static_cast<int>(m_axis.size()) - 1);
}

void CEffectCompareWnd::OnPaneNotify(BOOL chosen) {
  if (!chosen) return;
  BindCurrentTool();
  NotifyToolOfLastPeriod(TRUE);
}

LRESULT CEffectCompareWnd::OnPaneNotifyMsg(WPARAM, LPARAM lParam) {
  OnPaneNotify(lParam == 1);
  return 0;
}

void CEffectCompareWnd::FollowNewestAfterData() {
  CDrawToolMgr* tools = GetToolMgr();
  if (tools == nullptr) return;
  if (tools->IsCurrentToolBoundTo(this) && IsFollowingLastBar()) NotifyToolOfLastPeriod(FALSE);
  if (m_hWnd) Invalidate(FALSE);
}

BOOL CEffectCompareWnd::NotifyToolOfLastPeriod(BOOL force) {
  if (m_axis.empty() || m_symbols.empty() || (!force && !IsFollowingLastBar())) return FALSE;
  const int n = static_cast<int>(m_axis.size());
  const int key = m_axis.back();
  int j = -1;
  const int slot = FirstSymbolWithBar(key, &j);
  if (slot < 0) return FALSE;
  const std::vector<GoxHistData>& bars = m_trimmed[static_cast<size_t>(slot)];
  if (bars.empty() || bars[0].nClose <= 0) return FALSE;
  const double p = (bars[static_cast<size_t>(j)].nClose - static_cast<double>(bars[0].nClose)) / bars[0].nClose * 100;
  NotifyToolLastValue(0, p, key, n - 1);
  RefreshToolAfterData(TRUE);
  SetFollowLastBar(TRUE);
  return TRUE;
}
