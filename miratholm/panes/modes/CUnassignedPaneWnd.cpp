/*
 * Paints a pane that shows its mode's name centred in a blinking 3D box, and requests the mode
 * wizard on a click or Enter. The font size is worked out when the pane is resized or the fonts
 * change and kept in m_nFontSize, so the one-second tick can redraw without measuring the
 * candidates again. DrawFace does the drawing for both the tick, straight to the window, and
 * Paint, through a cached memory DC.
 */
#include "miratholm/panes/modes/CUnassignedPaneWnd.h"
#include "miratholm/common/system/CommonHost.h"

#include <optional>

#include "miratholm/common/paint/CMemDCCache.h"
#include "miratholm/common/paint/DCGuards.h"
#include "miratholm/common/paint/DrawPrimitives.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/CFontMgr2.h"
#include "miratholm/common/style/CFontRef.h"
#include "miratholm/common/style/PaintHost.h"
#include "miratholm/layout/CPageViewWnd.h"
#include "miratholm/layout/CPaneFrame.h"
#include "miratholm/layout/CPaneModeSet.h"
#include "platform/mfc/CDC.h"
#include "platform/win32/codepage.h"

namespace {

constexpr UINT kMsgFacesChanged = 0x609;
constexpr int kColBack = 20, kColText = 21, kColLight = 50, kColDark = 52;

// One cache serves all panes of this class, created on first use.
CMemDCCache& PrintCache() {
  static CMemDCCache cache;
  return cache;
}

}  // namespace

void RegisterUnassignedPaneMode() { SetPaneWndClass(0, RUNTIME_CLASS(CUnassignedPaneWnd)); }

IMPLEMENT_DYNCREATE(CUnassignedPaneWnd, CPaneWnd)

BEGIN_MESSAGE_MAP(CUnassignedPaneWnd, CPaneWnd)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_WM_TIMER()
  ON_WM_SETCURSOR()
  ON_WM_KEYDOWN()
  ON_WM_LBUTTONDOWN()
  ON_WM_ERASEBKGND()
  ON_MESSAGE(WM_COLORSET_CHANGED, OnColorsChanged)
  ON_MESSAGE(kMsgFacesChanged, OnFacesChanged)
END_MESSAGE_MAP()

int CUnassignedPaneWnd::OnCreate(LPCREATESTRUCT cs) {
  // The pane needs no market data: it stays off the stock manager's list.
  if (CWnd::OnCreate(cs) == -1) return -1;
  SetTimer(kBlinkTimer, 1000, nullptr);
  return 0;
}

CString CUnassignedPaneWnd::ModeName() {
  CPaneModeSet* set = GetModeDataSet();
  CString name;
  const int mode = set ? set->GetMode() : 0;
  // Title strings lie in mode order from the base id, so mode 3 loads base + 3; a mode out of
  // range, or no mode set, takes the title of mode 0.
  name.LoadString(kStrModeTitleBase + static_cast<UINT>(mode >= 0 && mode < kPaneModeCount ? mode : 0));
  return name;
}

// Tries three sizes and keeps the last whose text fits two thirds of the client width: 300 pixels
// give a limit of 200, so texts of 80, 160 and 240 choose the second. Stopping at the first misfit
// relies on the candidates ascending. If none fits, the first is returned; without a mode set, 0.
int CUnassignedPaneWnd::CalcFontSize(CDC* dc) {
  if (GetModeDataSet() == nullptr) return 0;
  const CString text = ModeName();
  CRect client;
  GetClientRect(&client);
  const int limit = client.Width() * 2 / 3;
  // Filled only when the caller brings no DC; being declared out here, it outlives the measuring
  // loop.
  std::optional<CClientDC> own;
  if (dc == nullptr) own.emplace(this);
  CDC* measure = dc ? dc : &*own;
  const int candidates[] = {kFontSizes[0], kFontSizes[8], kFontSizes[kFontSizeCount - 1]};
  int chosen = 0;
  for (int size : candidates) {
    CFontRef* font = nullptr;
    if (!GetFontMgr()->GetTextFont(size, &font) || font == nullptr) continue;
    CFontSelector fs(measure, font->GetFont());
    if (font->DoCalcTextSize(measure, text).cx > limit) break;
    chosen = size;
  }
  return chosen ? chosen : candidates[0];
}

void CUnassignedPaneWnd::OnSize(UINT type, int cx, int cy) {
  CPaneWnd::OnSize(type, cx, cy);
  m_nFontSize = CalcFontSize(nullptr);
}

void CUnassignedPaneWnd::Draw(CDC* dc) {
  if (dc) DrawFace(dc);
}

void CUnassignedPaneWnd::Paint(CDC* dc, int) {
  if (dc == nullptr) return;
  CRect client;
  GetClientRect(&client);
  BOOL direct = FALSE;
  if (IPaintHost* host = GetPaintHost()) direct = host->IsInPrintPreview(this);
  CDC* mem = PrintCache().GetMemDC(client.Width(), client.Height(), !direct);
  // Without a memory DC the pane is drawn directly.
  if (mem == nullptr) {
    Draw(dc);
    return;
  }
  Draw(mem);
  BlitInTiles(dc, mem, client.left, client.top, client.right, client.bottom, direct);
}

void CUnassignedPaneWnd::DrawFace(CDC* dc) {
  CRect client;
  GetClientRect(&client);
  CColorScheme* scheme = GetPaintHost() ? GetPaintHost()->GetColorScheme(this) : nullptr;
  const COLORREF back = scheme ? scheme->GetColor(kColBack) : RGB(0, 0, 0);
  dc->FillSolidRect(&client, back);
  if (GetModeDataSet() == nullptr) return;
  // The cached size was measured on the window's DC, so a printing DC is measured afresh.
  int size = dc->IsPrinting() ? CalcFontSize(dc) : m_nFontSize;
  if (size == 0) size = kFontSizes[0];
  CFontRef* font = nullptr;
  if (!GetFontMgr()->GetTextFont(size, &font) || font == nullptr) return;
  const CString text = ModeName();
  CFontSelector fs(dc, font->GetFont());
  const CSize ts = font->DoCalcTextSize(dc, text);
  const CSize ps = font->CalcTextSizeCached(dc, CString(Utf8ToAcp("國").c_str()));
  const int x = (client.Width() - ts.cx) / 2, y = (client.Height() - ts.cy) / 2;
  dc->SetTextColor(scheme ? scheme->GetColor(kColText) : RGB(255, 255, 255));
  dc->SetBkColor(back);
  // ETO_OPAQUE fills the whole client area, so the box must be drawn after the text.
  dc->ExtTextOut(x, y, ETO_CLIPPED | ETO_OPAQUE, &client, text, nullptr);
  // One full-width character pads each side: text of 120 by 20 at (90, 40) with a 20 by 20
  // character gives the box (70, 20, 230, 80).
  CRect button(x - ps.cx, y - ps.cy, x + ts.cx + ps.cx, y + ts.cy + ps.cy);
  const COLORREF light = scheme ? scheme->GetColor(kColLight) : RGB(255, 255, 255);
  const COLORREF dark = scheme ? scheme->GetColor(kColDark) : RGB(128, 128, 128);
  // Two nested outlines, the second one pixel further out, make a thicker edge; swapping light and
  // dark turns it from raised to sunken.
  for (int i = 0; i < 2; ++i) {
    if (m_nBlink) dc->Draw3dRect(&button, light, dark);
    else dc->Draw3dRect(&button, dark, light);
    button.InflateRect(1, 1);
  }
}

void CUnassignedPaneWnd::OnTimer(UINT_PTR id) {
  if (id != kBlinkTimer) {
    CPaneWnd::OnTimer(id);
    return;
  }
  // A tick during a splitter drag neither draws nor flips the blink state.
  if (CPageViewWnd* view = GetPageViewWnd(); view && view->IsSplitterTracking()) return;
  m_nBlink = m_nBlink ? 0 : 1;
  CClientDC dc(this);
  DrawFace(&dc);
}

BOOL CUnassignedPaneWnd::OnSetCursor(CWnd*, UINT, UINT) {
  // Returning TRUE ends cursor handling, so the hand isn't replaced by the default cursor.
  if (HCURSOR hand = ::LoadCursor(nullptr, IDC_HAND)) ::SetCursor(hand);
  return TRUE;
}

void CUnassignedPaneWnd::RequestModeWizard() {
  CPaneFrame* frame = GetPaneFrame();
  CPaneModeSet* set = GetModeDataSet();
  if (frame == nullptr || set == nullptr || set->GetMode() != 0 || !frame->IsActivePaneFrame()) return;
  // Posted, not sent, so the current key or mouse handler finishes before the command runs.
  frame->PostMessage(WM_COMMAND, kCmdModeWizard, 0);
}

void CUnassignedPaneWnd::OnKeyDown(UINT key, UINT repeat, UINT flags) {
  if (key == VK_RETURN) RequestModeWizard();
  else CPaneWnd::OnKeyDown(key, repeat, flags);
}

void CUnassignedPaneWnd::OnLButtonDown(UINT flags, CPoint point) {
  // The first click on an unfocused pane only focuses its frame; before the application is
  // ready a click does neither.
  if (GetCommonHost()->IsAppReady()) {
    // Must precede the activation below: the request checks that the frame is already active, and
    // the reverse order would let the first click open the wizard.
    RequestModeWizard();
    if (CPageViewWnd* view = GetPageViewWnd(); view && GetPaneFrame()) view->ActivatePaneFrameOf(GetPaneFrame());
  }
  CPaneWnd::OnLButtonDown(flags, point);
}

LRESULT CUnassignedPaneWnd::OnColorsChanged(WPARAM, LPARAM) {
  // Colours are read from the scheme at each draw, so repainting is enough.
  Invalidate(TRUE);
  return 0;
}

LRESULT CUnassignedPaneWnd::OnFacesChanged(WPARAM, LPARAM) {
  m_nFontSize = CalcFontSize(nullptr);
  Invalidate(TRUE);
  return 0;
}
