#include "miratholm/tick/CTickChildWnd.h"

#include <algorithm>
#include <cstdlib>

#include "miratholm/common/paint/CMemDCCache.h"
#include "miratholm/common/paint/DCGuards.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/CFontRef.h"
#include "miratholm/common/style/PaintHost.h"
#include "miratholm/layout/settings/tick/CTickModeData.h"
#include "miratholm/tick/CTickPaneWnd.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/afxmsg.h"
#include "platform/win32/codepage.h"

namespace {
constexpr UINT kStrNotOffered = 62907;
}  // namespace

IMPLEMENT_DYNCREATE(CTickChildWnd, CWnd)

BEGIN_MESSAGE_MAP(CTickChildWnd, CWnd)
  ON_WM_CREATE()
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_SYSCOLORCHANGE()
END_MESSAGE_MAP()

CTickChildWnd::~CTickChildWnd() {
  delete m_pTextFont;
  delete m_pDigitFont;
}

BOOL CTickChildWnd::PreCreateWindow(CREATESTRUCT& cs) {
  cs.style |= WS_CLIPCHILDREN;
  return CWnd::PreCreateWindow(cs);
}

BOOL CTickChildWnd::EnsureCreated(CWnd* parent, int index) {
  if (m_hWnd) return TRUE;
  const RECT none = {0, 0, 0, 0};
  return Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, none, parent,
                static_cast<UINT>(index + 1));
}

int CTickChildWnd::OnCreate(LPCREATESTRUCT cs) {
  if (CWnd::OnCreate(cs) == -1) return -1;
  m_pScheme = GetPaintHost() ? GetPaintHost()->GetColorScheme(this) : nullptr;
  if (CTickModeData* md = GetTickModeData()) {
    delete m_pTextFont;
    delete m_pDigitFont;
    m_pTextFont = md->CreateFont(0);
    m_pDigitFont = md->CreateFont(1);
  }
  return 0;
}

void CTickChildWnd::OnPaint() {
  CPaintDC dc(this);
  OnPrePaint(&dc);
  OnDraw(&dc);
  OnPostPaint(&dc);
}

void CTickChildWnd::RedrawNow() {
  Invalidate();
  UpdateWindow();
}

void CTickChildWnd::DrawBackground(CDC* dc, int) {
  if (!dc || !m_pScheme || !m_hWnd) return;
  RECT r;
  GetClientRect(&r);
  dc->FillSolidRect(&r, m_pScheme->GetColor(20));
}

CWnd* CTickChildWnd::GetOwnerPane() { return m_hWnd ? GetParent() : m_pOwner; }

CTickPaneWnd* CTickChildWnd::FindOwnerTickPane(CWnd** child) {
  CWnd* below = this;
  for (CWnd* w = m_hWnd ? GetParent() : m_pOwner; w; w = w->m_hWnd ? w->GetParent() : nullptr) {
    if (auto* pane = dynamic_cast<CTickPaneWnd*>(w)) {
      if (child) *child = below;
      return pane;
    }
    below = w;
    if (!w->m_hWnd) break;
  }
  return nullptr;
}

BOOL CTickChildWnd::IsPaneReady() {
  CTickPaneWnd* pane = FindOwnerTickPane();
  return pane ? pane->IsPaneReady() : FALSE;
}

CStockKey* CTickChildWnd::GetStockKey() {
  CTickPaneWnd* pane = FindOwnerTickPane();
  return pane ? pane->GetStockKey() : nullptr;
}

CTickModeData* CTickChildWnd::GetTickModeData() {
  CTickPaneWnd* pane = FindOwnerTickPane();
  return pane ? pane->GetTickModeData() : nullptr;
}

void CTickChildWnd::SetPaneNeedRefresh(BOOL need) {
  if (CTickPaneWnd* pane = FindOwnerTickPane()) pane->SetNeedRefresh(need);
}

BOOL CTickChildWnd::IsPaneSplitterTracking() {
  CTickPaneWnd* pane = FindOwnerTickPane();
  return pane ? pane->IsPageSplitterTracking() : FALSE;
}

CDC* CTickChildWnd::GetMemDC(int cx, int cy, BOOL exact) {
  CTickPaneWnd* pane = FindOwnerTickPane();
  return pane ? pane->GetMemDC(cx, cy, exact) : nullptr;
}

BOOL CTickChildWnd::ForwardKeyToPane(UINT ch) {
  CTickPaneWnd* pane = FindOwnerTickPane();
  return pane ? pane->HandlePaneKey(ch, (GetKeyState(VK_CONTROL) & 0x8000) != 0) : FALSE;
}

CFontRef* CTickChildWnd::GetPaneFont(int style, BOOL smaller) {
  CTickModeData* md = GetTickModeData();
  if (!md) return nullptr;
  return smaller ? md->GetSmallerFont(style) : md->GetFont(style);
}

int CTickChildWnd::GetFontHeight(CDC* dc, int style, BOOL smaller, BOOL pad) {
  if (!GetTickModeData()) return -1;
  CFontRef* font = GetPaneFont(style, smaller);
  if (!font) return -1;
  CClientDC screen(nullptr);
  CDC* use = dc ? dc : &screen;
  CFontSelector fs(use, font->GetFont());
  const int h = static_cast<int>(font->CalcTextSizeCached(use, CString(style == 0 ? ACP("國") : "0")).cy);
  return h + (pad ? 1 : 0);
}

int CTickChildWnd::GetTextWidth(CDC* dc, int style, const CString& text, BOOL smaller) {
  if (!GetTickModeData()) return 10;
  CFontRef* font = GetPaneFont(style, smaller);
  if (!font || text.IsEmpty()) return 0;
  CClientDC screen(nullptr);
  CDC* use = dc ? dc : &screen;
  CFontSelector fs(use, font->GetFont());
  return static_cast<int>(font->DoCalcTextSize(use, text).cx);
}

int CTickChildWnd::GetTextWidthCached(CDC* dc, int style, const CString& text, BOOL smaller) {
  if (!GetTickModeData()) return 10;
  CFontRef* font = GetPaneFont(style, smaller);
  if (!font || text.IsEmpty()) return 0;
  CClientDC screen(nullptr);
  CDC* use = dc ? dc : &screen;
  CFontSelector fs(use, font->GetFont());
  return static_cast<int>(font->CalcTextSizeCached(use, text).cx);
}

int CTickChildWnd::CalcQuoteColumnWidth(CDC* dc) {
  const int w0 = GetTextWidth(dc, 0, CString(ACP("國")), FALSE);
  const int d = GetTextWidth(dc, 1, CString("00:00:00"), FALSE);
  int r = 12 * w0 + 2 * d;
  CStockKey* key = GetStockKey();
  const int type = key ? key->GetSymbolType() : 0;
  if (type == 1 || type == 6 || type == 9 || type == 12 || type == 13) {
    const int a = GetTextWidth(dc, 1, CString("(000000)"), FALSE), b = GetTextWidth(dc, 1, CString("(0000.0)"), FALSE);
    r = std::max(r, 6 * w0 + 4 * std::max(a, b));
  } else if (type == 2 || type == 11) {
    r = 11 * w0 + 2 * d;
  }
  return r + 2;
}

int CTickChildWnd::CalcQuoteColumnWidthByType(CDC* dc) {
  const int w0 = GetTextWidth(dc, 0, CString(ACP("國")), FALSE);
  CStockKey* key = GetStockKey();
  int factor = 12;
  switch (key ? key->GetSymbolType() : 0) {
    case 1: case 6: case 9: factor = 25; break;
    case 2: case 13: case 15: factor = 21; break;
    case 3: case 4: factor = 19; break;
    case 12: case 17: factor = 18; break;
    case 11: factor = 16; break;
    default: break;
  }
  return w0 * factor + 18;
}

int CTickChildWnd::CalcTitleHeight(CDC* dc) {
  return 2 * GetFontHeight(dc, 1, TRUE, TRUE) + GetFontHeight(dc, 0, FALSE, TRUE) + 2;
}

int CTickChildWnd::GetPreferredHeight(CDC* dc) {
  CStockKey* key = GetStockKey();
  if (!key) return 5;
  const int text = GetFontHeight(dc, 0, FALSE, TRUE), digit = GetFontHeight(dc, 1, FALSE, TRUE);
  const int L = std::max(text, digit), H1 = digit;
  int h = 5 * L;
  switch (key->GetSymbolType()) {
    case 1: case 16: {
      CString v;
      key->GetExtAttrField(8, "V1", v);
      const int n = v.IsEmpty() ? 5 : std::atoi(static_cast<LPCSTR>(v));
      const int e = key->GetExchID() == 7 ? 2 : 1, k = key->GetSymbolType() == 1 ? 9 : 8;
      h = n == -1 ? (e + k) * L : n == 0 ? (e + k - 1) * L : n == 1 ? (e + k + 1) * L : n * H1 + (1 + e + k) * L;
      break;
    }
    case 2: h = 15 * L; break;
    case 3: case 4: case 11: h = 13 * L; break;
    case 6: case 9: h = 5 * H1 + 9 * L + 4; break;
    case 7: case 10: case 14: case 19: h = 4 * L; break;
    case 8: h = 7 * L; break;
    case 12: h = static_cast<int>(L * 13.5); break;
    case 13: h = 9 * L + 4; break;
    case 15: h = key->GetSubType() == 1 ? 13 * L : 6 * L; break;
    case 17: h = 8 * L; break;
    case 18: h = 9 * L; break;
    case 26: h = 6 * L; break;
    case 27: h = 12 * L; break;
    default: break;
  }
  return h + 5;
}

BOOL CTickChildWnd::DrawNoDataNotice(CDC* dc) {
  CTickPaneWnd* pane = FindOwnerTickPane();
  CTickModeData* md = GetTickModeData();
  if (!pane || !dc || !md || !m_hWnd) return FALSE;
  // Only the single view can show a kind the symbol does not offer.
  if (md->GetEffectiveLayout() != 1 || pane->ResolveSubchartKind(md->GetSubchart(), 1) == md->GetSubchart())
    return FALSE;
  RECT r;
  GetClientRect(&r);
  if (m_pScheme) dc->FillSolidRect(&r, m_pScheme->GetColor(20));
  CString name, text;
  name.LoadString(kStrTickKindNameBase + static_cast<UINT>(md->GetSubchart()));
  text.LoadString(kStrNotOffered);
  // The resource text names the kind with one %s; it is filled in literally, never used as a
  // format.
  const int at = text.Find("%s");
  text = at >= 0 ? text.Left(at) + name + text.Mid(at + 2) : text + name;
  CFontRef* font = md->GetFont(0);
  CFontSelector fs(dc, font ? font->GetFont() : nullptr);
  dc->SetBkMode(TRANSPARENT);
  if (m_pScheme) dc->SetTextColor(m_pScheme->GetColor(21));
  dc->DrawText(text, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  return TRUE;
}
