/*
 * Runs a small layered popup that shows one symbol's chart under a hand-painted frame, caption
 * band and close button. SetSymbol hands the symbol to the chart child and builds the caption from
 * the chart's CStockKey, the same key that painting and quote notifications read later. A 50 ms
 * timer compares the cursor with the popup and the mini window, moves the fade step and reports
 * mouse-over and alpha back to the mini window. Painting also registers the symbol's alert mark,
 * whose rectangle the mouse handlers then hit-test. Closing just hides the window; OnDestroy does
 * the real teardown.
 */
#include "miratholm/trade/mini/MiniSymbolPopup.h"

#include <algorithm>
#include <vector>

#include "clientlibs/GoxAlert/goxKelvoSymbolAlertMgr.h"
#include "clientlibs/HalpProxy/HalpRecords.h"
#include "clientlibs/goxGraphic/CDrawFunc.h"
#include "clientlibs/goxStock/CStockKey.h"
#include "clientlibs/goxStock/StockFieldID.h"
#include "clientlibs/goxUI/CGoxToolTip.h"
#include "clientlibs/miniKelvo/miniKelvo.h"
#include "clientlibs/goxTrade/COrder.h"
#include "miratholm/common/paint/DrawPrimitives.h"
#include "miratholm/common/paint/FieldColor.h"
#include "miratholm/common/paint/QuoteStatusBadges.h"
#include "miratholm/common/style/CFontRef.h"
#include "miratholm/common/style/CFontSetting.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/PaintHost.h"
#include "miratholm/common/text/SymbolNames.h"
#include "miratholm/layout/SymbolMarkBadge.h"
#include "miratholm/quote/CStockMgr.h"
#include "miratholm/quote/QuoteFrameHooks.h"
#include "miratholm/trade/mini/MiniQuoteWnd.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/afxmsg.h"
#include "platform/user/dialogtemplate.h"
#include "platform/user/window.h"

namespace {

constexpr UINT kStrAmpersand = 62996;

// The function-local static runs the registration once per process, however many popups are
// created. Its result is not used, so a failed registration first shows up as CDialog::Create
// failing in CreateUnder.
void RegisterPopupTemplate() {
  static const bool registered = [] {
    DialogTemplate t(0, 0, 200, 190, "", WS_POPUP | WS_CLIPCHILDREN);
    t.Font(9, "MS Shell Dlg").ExStyle(WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_LAYERED);
    return DialogRegisterTemplate(nullptr, MAKEINTRESOURCE(CMiniSymbolPopup::kIdd), t) != FALSE;
  }();
  (void)registered;
}

}  // namespace

BEGIN_MESSAGE_MAP(CMiniSymbolPopup, CDialog)
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_SIZE()
  ON_WM_LBUTTONDOWN()
  ON_WM_MOUSEMOVE()
  ON_WM_LBUTTONUP()
  ON_WM_TIMER()
  ON_WM_SHOWWINDOW()
  ON_WM_CLOSE()
  ON_WM_DESTROY()
  ON_MESSAGE(kMsgMiniOrder, OnOrderMessage)
  ON_MESSAGE(kMsgMiniRefresh, OnRefresh)
  ON_MESSAGE(kMsgQuoteDataNotify, OnQuoteNotify)
END_MESSAGE_MAP()

CMiniSymbolPopup::CMiniSymbolPopup() = default;

// The window has to go here, while the object is still a CMiniSymbolPopup, so that WM_DESTROY
// reaches this class's OnDestroy. The chart object is deleted afterwards because OnDestroy still
// uses m_pChart to destroy the chart's window.
CMiniSymbolPopup::~CMiniSymbolPopup() {
  if (GetSafeHwnd()) DestroyWindow();
  delete m_pChart;
}

BOOL CMiniSymbolPopup::CreateUnder(CWnd* owner) {
  RegisterPopupTemplate();
  if (!CDialog::Create(kIdd, owner)) return FALSE;
  ShowWindow(SW_HIDE);
  return TRUE;
}

BOOL CMiniSymbolPopup::OnInitDialog() {
  CDialog::OnInitDialog();
  m_pChart = new CMiniKelvoChartWnd;
  const RECT none = {0, 0, 0, 0};
  // A chart that cannot be created does not fail the dialog: m_pChart goes back to null, which is
  // why the other methods test it before use.
  if (!m_pChart->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, none, this,
                        kIdChart)) {
    delete m_pChart;
    m_pChart = nullptr;
  }
  // WM_SIZE can arrive before the chart exists, and LayoutChart then returns at once, so the first
  // placement is done here.
  LayoutChart();
  // Setting a timer with an id already in use on the window replaces it, so the later SetTimer
  // calls with kFadeTimer never stack up a second one.
  SetTimer(kFadeTimer, 50, nullptr);
  // Paired with RemoveNotifyWnd in OnDestroy.
  if (CStockMgr* mgr = CStockMgr::Get()) mgr->AddNotifyWnd(m_hWnd);
  return TRUE;
}

void CMiniSymbolPopup::LayoutChart() {
  if (!m_pChart || !m_pChart->GetSafeHwnd()) return;
  CRect rc;
  GetClientRect(&rc);
  rc.DeflateRect(kFrame, kFrame + kCaption, kFrame, kFrame);
  m_pChart->MoveWindow(&rc);
}

void CMiniSymbolPopup::OnSize(UINT type, int cx, int cy) {
  CDialog::OnSize(type, cx, cy);
  if (type == SIZE_MINIMIZED || cx <= 0 || cy <= 0) return;
  UpdateRegion();
  LayoutChart();
}

void CMiniSymbolPopup::UpdateRegion() {
  CRect rc;
  // A window region is measured from the window's top-left corner, not the client area's, so the
  // size comes from GetWindowRect.
  GetWindowRect(&rc);
  const int w = rc.Width(), h = rc.Height();
  // Two pixels off every side and the corners cut: the popup reads as a rounded card.
  const POINT outline[] = {{3, 2}, {w - 3, 2}, {w - 2, 3}, {w - 2, h - 3}, {w - 3, h - 2}, {3, h - 2}, {2, h - 3}, {2, 3}};
  HRGN region = ::CreatePolygonRgn(outline, static_cast<int>(sizeof outline / sizeof outline[0]), ALTERNATE);
  // The window owns the region once it is set.
  if (region != nullptr && !::SetWindowRgn(GetSafeHwnd(), region, TRUE)) ::DeleteObject(region);
}

void CMiniSymbolPopup::SetSymbol(const CString& symbol) {
  if (m_pChart && m_pChart->GetSafeHwnd()) m_pChart->SetSymbol(symbol);
  if (CStockKey* key = m_pChart ? m_pChart->GetStockKey() : nullptr) {
    CString id;
    key->GetID(id);
    // Cuts the id at its last dot: "AB.C.D" gives "AB.C". A dot in first place is not a cut, so
    // the code part is never empty because of it.
    const int dot = id.ReverseFind('.');
    const CString code = dot > 0 ? id.Left(dot) : id;
    CString name;
    FormatSymbolName(&name, id, "", FALSE);
    if (name.IsEmpty()) name = id;
    m_strCaption.Format("%s(%s)", name.GetString(), code.GetString());
    CString amp;
    amp.LoadString(kStrAmpersand);
    if (amp.IsEmpty()) amp = "&&";
    m_strCaption.Replace("&", amp);
    if (GetSafeHwnd()) {
      CRect band(0, 0, 0, kFrame + kCaption);
      CRect client;
      GetClientRect(&client);
      band.right = client.right;
      InvalidateRect(&band, FALSE);
    }
  }
  m_strSymbol = symbol;
}

// OnPaint and OnLButtonDown both take the 18 by 16 pixel box from here, so the drawn button and
// the clickable area stay the same. It hangs off the client's right edge and is therefore worked
// out afresh on each call.
CRect CMiniSymbolPopup::GetCloseRect() const {
  CRect client(0, 0, 0, 0);
  if (GetSafeHwnd()) GetClientRect(&client);
  const int right = client.right - kFrame;
  return CRect(right - 22, kFrame + 3, right - 4, kFrame + 3 + 16);
}

void CMiniSymbolPopup::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  // The colours belong to the chart. Without a scheme the frame is painted in plain grey and
  // painting stops there.
  CColorScheme* scheme = m_pChart ? m_pChart->GetMiniColorScheme() : nullptr;
  const COLORREF frame = scheme ? scheme->GetColor(422) : RGB(0xB2, 0xB2, 0xB2);
  dc.FillSolidRect(0, 0, client.right, kFrame, frame);
  dc.FillSolidRect(0, client.bottom - kFrame, client.right, kFrame, frame);
  dc.FillSolidRect(0, 0, kFrame, client.bottom, frame);
  dc.FillSolidRect(client.right - kFrame, 0, kFrame, client.bottom, frame);
  if (!scheme) return;
  // The max keeps the right edge from falling left of the left edge when the client is narrower
  // than two frames.
  CRect band(kFrame, kFrame, std::max(kFrame, static_cast<int>(client.right) - kFrame), kFrame + kCaption);
  FillGradientRect(&dc, &band, scheme->GetColor(435), scheme->GetColor(436), 0);
  const CRect close = GetCloseRect();
  CFont font;
  font.CreateFont(18, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, ANSI_CHARSET, 0, 0, 0, FF_SWISS, "Arial");
  CFont* old = dc.SelectObject(&font);
  dc.SetBkMode(TRANSPARENT);
  COLORREF text = scheme->GetColor(21);
  // m_pChart needs no test from here on: a non-null scheme can only have come from it.
  if (CStockKey* key = m_pChart->GetStockKey()) {
    CString id;
    key->GetID(id);
    text = GetSymbolColor(id, scheme);
  }
  dc.SetTextColor(text);
  CRect rcText(2 * kFrame + 3, kFrame, close.left, kFrame + kCaption);
  if (CStockKey* key = m_pChart->GetStockKey()) {
    CString label;
    COLORREF back = 0, ink = 0;
    // Both fields are brought into 1..255 or set to 0 because CaptionBadge narrows them to char.
    // Unchecked, a state of 306 would narrow to 50, which is '2'.
    const long state = key->GetField(SF_STATE), sub = key->GetField(SF_NOTICE);
    if (CaptionBadge(state > 0 && state < 256 ? static_cast<int>(state) : 0, sub > 0 && sub < 256 ? static_cast<int>(sub) : 0,
                     &label, &back, &ink, scheme)) {
      CFontSetting setting;
      setting.SetFontSize(14);
      setting.SetTextFontFace("Arial");
      const int mid = (rcText.top + rcText.bottom) / 2;
      const CRect badge(rcText.left, mid - 9, rcText.left + 18, mid + 9);
      CFontRef* small = setting.GetFont(0, FALSE);
      // The caption font is put back after the badge, since the caption below is both drawn and
      // measured with it.
      CFont* before = small ? dc.SelectObject(small->GetFont()) : nullptr;
      CDrawFunc::DrawTextICON(&dc, badge, label, back, ink);
      if (before) dc.SelectObject(before);
      // The badge is 18 pixels wide, so moving the text by 20 leaves a 2 pixel gap.
      rcText.left += 20;
    }
  }
  dc.DrawText(m_strCaption, &rcText, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
  // The symbol's alert mark: a 16-pixel square 2 pixels after the caption text.
  if (m_pChart->GetStockKey() != nullptr && !m_strSymbol.IsEmpty()) {
    // GetTextExtent measures the whole caption even when DrawText shortened it with an ellipsis,
    // so the width is capped at the text area.
    const int width = std::min(static_cast<int>(dc.GetTextExtent(m_strCaption).cx), static_cast<int>(rcText.Width()));
    const int mid = (rcText.top + rcText.bottom) / 2;
    const CRect square(rcText.left + width + 2, mid - 8, rcText.left + width + 18, mid + 8);
    // The mark is drawn only if it ends before the close button. In a 120 pixel text area a
    // caption of up to 102 pixels leaves room (102 + 18 = 120); a longer one gets no mark on this
    // paint.
    if (square.right <= close.left) DrawAlertMark(&dc, square);
  }
  // The close button: a cross in a raised box.
  dc.Draw3dRect(&close, scheme->GetColor(436), scheme->GetColor(435));
  CPen pen(PS_SOLID, 2, scheme->GetColor(21));
  CPen* oldPen = dc.SelectObject(&pen);
  dc.MoveTo(close.left + 5, close.top + 4);
  dc.LineTo(close.right - 5, close.bottom - 4);
  dc.MoveTo(close.right - 5, close.top + 4);
  dc.LineTo(close.left + 5, close.bottom - 4);
  dc.SelectObject(oldPen);
  // Font and pen are locals destroyed before dc, so both must be deselected first; GDI objects
  // should not be deleted while selected.
  dc.SelectObject(old);
}

// Called from each paint, but it registers with the manager only when something changed: a new
// symbol replaces the old mark, a moved square updates it, and otherwise the mark is just drawn.
// m_strAlertSymbol and m_rcAlertMark remember what was last registered.
void CMiniSymbolPopup::DrawAlertMark(CDC* dc, const CRect& square) {
  IKelvoSymbolAlertMgr* mgr = GetIKelvoSymbolAlertMgr();
  if (mgr == nullptr) return;
  // The frame's alert bar, when there is one to open beside the popup; the mark is registered
  // without it as well, since its click may open the symbol in the full program.
  IAlertInspectSink* bar = GetQuoteAlertBar(this);
  std::vector<AlertSymbolItem> items(1);
  items[0].strSymbol = m_strSymbol;
  items[0].rect = square;
  if (m_strAlertSymbol != m_strSymbol) {
    // A new symbol: the earlier symbol's mark goes before the new one is registered.
    if (!m_strAlertSymbol.IsEmpty()) mgr->RemoveMarks(m_hWnd, m_strAlertSymbol);
    // One tooltip serves successive symbols. It is kept only if its window was created; otherwise
    // the mark is registered with a null tip.
    if (m_pAlertTip == nullptr) {
      auto* tip = new CGoxToolTip;
      if (tip->Create(this)) m_pAlertTip = tip;
      else delete tip;
    }
    m_strAlertSymbol = m_strSymbol;
    m_rcAlertMark = square;
    mgr->AddMarks(m_hWnd, &items, 0, bar, m_pAlertTip);
  } else if (!m_rcAlertMark.EqualRect(&square)) {
    m_rcAlertMark = square;
    mgr->UpdateMarks(m_hWnd, &items, 0, 0);
  }
  mgr->DrawMarks(m_hWnd, dc, &items, 0);
}

// Marks are removed before the tooltip is deleted because AddMarks gave the manager that tooltip's
// pointer. Clearing the remembered symbol makes the next DrawAlertMark register from scratch.
void CMiniSymbolPopup::WithdrawAlertMark() {
  if (IKelvoSymbolAlertMgr* mgr = GetIKelvoSymbolAlertMgr(); mgr != nullptr && !m_strAlertSymbol.IsEmpty())
    mgr->RemoveMarks(m_hWnd, CString());
  m_strAlertSymbol.Empty();
  m_rcAlertMark.SetRectEmpty();
  if (m_pAlertTip != nullptr) {
    if (m_pAlertTip->GetSafeHwnd()) m_pAlertTip->DestroyWindow();
    delete m_pAlertTip;
    m_pAlertTip = nullptr;
  }
}

void CMiniSymbolPopup::OnAlertMarkClick(CPoint pt) {
  if (IKelvoSymbolAlertMgr* mgr = GetIKelvoSymbolAlertMgr()) {
    const POINT at{pt.x, pt.y};
    // The first argument is 1 for a click here and 0 for the moves sent from OnMouseMove.
    mgr->OnMarkMouse(1, m_hWnd, &at, 0);
    AlertSymbolItem item;
    item.strSymbol = m_strAlertSymbol;
    item.rect = m_rcAlertMark;
    // The manager is told of the click first and then decides whether the symbol should open as
    // well. With no manager the code goes straight on to opening it.
    if (!mgr->ShouldOpenSymbol(item)) return;
  }
  IMiniWindow* mini = miniWindow ? miniWindow() : nullptr;
  CStockKey* key = m_pChart ? m_pChart->GetStockKey() : nullptr;
  HWND frame = mainFrame ? mainFrame() : nullptr;
  CListID list;
  if (mini == nullptr || key == nullptr || frame == nullptr || !mini->GetCurrentList(&list)) return;
  CString id;
  key->GetID(id);
  CString text;
  text.Format("%s|%s", id.GetString(), list.ToString().GetString());
  // The frame leaves the mini view and opens the symbol on the list's page.
  ::SendMessageA(frame, mOwnerCommandMessage, 10, reinterpret_cast<LPARAM>(&text));
}

HWND CMiniSymbolPopup::MiniHwnd() const {
  IMiniWindow* mini = miniWindow ? miniWindow() : nullptr;
  return mini ? mini->GetHwnd() : nullptr;
}

// Does nothing while the miniWindow hook is unset or the mini window has no handle.
void CMiniSymbolPopup::TellMouseOver(BOOL over) {
  IMiniWindow* mini = miniWindow ? miniWindow() : nullptr;
  if (mini != nullptr && mini->GetHwnd() != nullptr) mini->OnPopupMouseOver(over);
}

void CMiniSymbolPopup::OnLButtonDown(UINT flags, CPoint pt) {
  // The close button and the alert mark both lie inside the caption band, so they are tested
  // before the drag; otherwise a click on them would start moving the popup.
  if (GetCloseRect().PtInRect(pt)) {
    SendMessage(WM_CLOSE);
    return;
  }
  if (!m_rcAlertMark.IsRectEmpty() && m_rcAlertMark.PtInRect(pt)) {
    OnAlertMarkClick(pt);
    return;
  }
  if (pt.y < kFrame + kCaption) {
    // Dragging the caption band moves the popup; it then stays where the user put it.
    m_bDragging = TRUE;
    m_dragFrom = pt;
    SetCapture();
    return;
  }
  CDialog::OnLButtonDown(flags, pt);
}

void CMiniSymbolPopup::OnMouseMove(UINT flags, CPoint pt) {
  if (m_bDragging) {
    CRect rc;
    GetWindowRect(&rc);
    // pt is in client coordinates, so once the popup has moved the cursor is back over the grabbed
    // point. Grabbed at (40, 10) with the cursor now at (45, 12), the window moves by (5, 2) and
    // the next difference starts from zero.
    SetWindowPos(nullptr, rc.left + pt.x - m_dragFrom.x, rc.top + pt.y - m_dragFrom.y, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    m_bMoved = TRUE;
    return;
  }
  if (IKelvoSymbolAlertMgr* mgr = GetIKelvoSymbolAlertMgr(); mgr != nullptr && !m_strAlertSymbol.IsEmpty()) {
    if (m_pAlertTip != nullptr && m_pAlertTip->GetSafeHwnd()) {
      // The tooltip sees the mouse only through relayed messages, so the move is rebuilt as an MSG
      // for it.
      MSG msg{m_hWnd, WM_MOUSEMOVE, flags, MAKELPARAM(pt.x, pt.y), 0, {pt.x, pt.y}};
      m_pAlertTip->RelayEvent(&msg);
    }
    const POINT at{pt.x, pt.y};
    mgr->OnMarkMouse(0, m_hWnd, &at, 0);
  }
  CDialog::OnMouseMove(flags, pt);
}

void CMiniSymbolPopup::OnLButtonUp(UINT flags, CPoint pt) {
  if (m_bDragging) {
    m_bDragging = FALSE;
    ReleaseCapture();
    return;
  }
  CDialog::OnLButtonUp(flags, pt);
}

void CMiniSymbolPopup::SetFadeLimit(int limit) {
  // The limit is the highest fade step, 0 to 10. At 0 there is nothing to fade to, and the timer
  // is stopped.
  m_nFadeLimit = std::clamp(limit, 0, 10);
  if (!GetSafeHwnd()) return;
  if (m_nFadeLimit != 0) SetTimer(kFadeTimer, 50, nullptr);
  else KillTimer(kFadeTimer);
}

void CMiniSymbolPopup::SetAlpha(int alpha, BOOL quiet) {
  // Clamped before the cast to BYTE, where 256 would wrap round to 0, fully transparent.
  m_nAlpha = std::clamp(alpha, 0, 255);
  if (GetSafeHwnd()) {
    ::SetWindowLongA(GetSafeHwnd(), GWL_EXSTYLE, ::GetWindowLongA(GetSafeHwnd(), GWL_EXSTYLE) | WS_EX_LAYERED);
    ::SetLayeredWindowAttributes(GetSafeHwnd(), 0, static_cast<BYTE>(m_nAlpha), LWA_ALPHA);
  }
  // A change of the popup's own (not one the mini window asked for) is told back to it.
  if (IMiniWindow* mini = miniWindow ? miniWindow() : nullptr; mini != nullptr && !quiet) {
    mini->OnPopupAlpha(m_nAlpha);
    mini->OnPopupFadeStep(m_nFadeStep);
  }
}

// Moves at most one step per timer tick: down towards 0 over the popup, up towards m_nFadeLimit
// when the cursor is elsewhere, and no change over the mini window. With a limit of 10, the whole
// range takes ten ticks, about half a second. At either end it returns before SetAlpha, so the
// mini window is not notified again.
void CMiniSymbolPopup::FadeStep(BOOL overPopup, BOOL overMini) {
  if (overPopup) {
    if (m_nFadeStep - 1 < 0) return;
    --m_nFadeStep;
  } else if (overMini) {
    return;
  } else {
    if (m_nFadeStep + 1 > m_nFadeLimit) return;
    ++m_nFadeStep;
  }
  SetAlpha(AlphaOfStep(m_nFadeStep), FALSE);
}

void CMiniSymbolPopup::OnTimer(UINT_PTR id) {
  BOOL over = FALSE;
  if (id == kFadeTimer && IsWindowVisible()) {
    POINT pt;
    ::GetCursorPos(&pt);
    CRect own;
    GetWindowRect(&own);
    RECT mini = {};
    HWND hMini = MiniHwnd();
    // The right and bottom edges are excluded, as PtInRect does for the popup's own rectangle.
    // Where the two windows overlap, FadeStep lets the popup win.
    const BOOL overMini = hMini && ::IsWindowVisible(hMini) && ::GetWindowRect(hMini, &mini) && pt.x >= mini.left && pt.x < mini.right && pt.y >= mini.top && pt.y < mini.bottom;
    over = own.PtInRect(pt);
    FadeStep(over, overMini);
  }
  // Reported on each tick, not just on a change; over stays FALSE when the popup is hidden or the
  // timer is another one.
  TellMouseOver(over);
  CDialog::OnTimer(id);
}

void CMiniSymbolPopup::OnShowWindow(BOOL show, UINT status) {
  CDialog::OnShowWindow(show, status);
  if (show) {
    SetTimer(kFadeTimer, 50, nullptr);
    return;
  }
  TellMouseOver(FALSE);
  KillTimer(kFadeTimer);
}

// Hides the popup without destroying it, so the chart and the symbol are still there at the next
// show. Focus is handed to the mini window before hiding.
void CMiniSymbolPopup::OnClose() {
  if (HWND hMini = MiniHwnd(); hMini && ::IsWindow(hMini)) {
    TellMouseOver(FALSE);
    ::SetFocus(hMini);
  }
  KillTimer(kFadeTimer);
  ShowWindow(SW_HIDE);
}

// Esc arrives here in a dialog; it takes the same path as the close button instead of CDialog's
// EndDialog.
void CMiniSymbolPopup::OnCancel() { OnClose(); }

void CMiniSymbolPopup::OnDestroy() {
  KillTimer(kFadeTimer);
  if (CStockMgr* mgr = CStockMgr::Get()) mgr->RemoveNotifyWnd(m_hWnd);
  // Must run while m_hWnd is still valid, since the marks are registered under that handle.
  WithdrawAlertMark();
  if (m_pChart && m_pChart->GetSafeHwnd()) m_pChart->DestroyWindow();
  CDialog::OnDestroy();
}

LRESULT CMiniSymbolPopup::OnOrderMessage(WPARAM wParam, LPARAM lParam) {
  // WPARAM is unsigned, so the cast is needed for the comparison with -11. Other codes are
  // answered with 1 and ignored; a null order gives 0.
  if (static_cast<int>(wParam) != -11) return 1;
  const auto* order = reinterpret_cast<const COrder*>(lParam);
  if (!order) return 0;
  if (onOrder) onOrder(*order);
  return 1;
}

LRESULT CMiniSymbolPopup::OnRefresh(WPARAM, LPARAM) {
  if (m_pChart && m_pChart->GetSafeHwnd()) {
    m_pChart->SendMessageToDescendants(kMsgMiniRefresh, 0, 0);
    m_pChart->Invalidate();
  }
  return 1;
}

BOOL CMiniSymbolPopup::CaptionBadge(int state, int subMark, CString* label, COLORREF* back, COLORREF* text,
                                    CColorScheme* scheme) {
  // Mixes small numbers with character codes: state 50 matches '2', while state 2 does not match
  // at all. A marked pair is offered to GetSymbolMarkBadge first, and GetQuoteStatusBadge, which
  // sees only the state, is the fallback.
  const bool marked = state == 10 || state == 11 || state == 12 || state == '2' || state == '3' || state == '7' ||
                      subMark == '1' || subMark == '2';
  if (!marked) return FALSE;
  if (GetSymbolMarkBadge(static_cast<char>(state), static_cast<char>(subMark), label, back, text, scheme)) return TRUE;
  return GetQuoteStatusBadge(state, *label, *back, *text, scheme);
}

BOOL CMiniSymbolPopup::PreTranslateMessage(MSG* pMsg) {
  // F5 is passed to the child windows and then still goes through normal dialog handling; it is
  // not swallowed.
  if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_F5) SendMessageToDescendants(kMsgMiniRefresh, 0, 0);
  return CDialog::PreTranslateMessage(pMsg);
}

LRESULT CMiniSymbolPopup::OnQuoteNotify(WPARAM wParam, LPARAM lParam) {
  if ((wParam != HALPS_TICKRESET && wParam != HALPS_SYMBOLTICK) || lParam == 0) return 0;
  CStockKey* key = m_pChart ? m_pChart->GetStockKey() : nullptr;
  if (key == nullptr) return 0;
  const CString symbol(reinterpret_cast<const HalpNotifyRecord*>(lParam)->Symbol());
  CString id, readId;
  key->GetID(id);
  key->GetReadID(readId);
  // The record may name the symbol by either of the key's two ids, compared without case. An empty
  // read id is skipped so that it cannot match an empty symbol.
  if (symbol.CompareNoCase(id) != 0 && (readId.IsEmpty() || symbol.CompareNoCase(readId) != 0)) return 0;
  const int state = static_cast<int>(key->GetField(SF_STATE));
  const long up = key->GetField(SF_UPLIMIT), down = key->GetField(SF_DOWNLIMIT);
  // Ticks that leave the state and both limits as last seen cause no repaint. If the state goes
  // from 0 to 50, the first notification invalidates the caption band and the next one with 50
  // returns 0. The chart area is not invalidated here.
  if (state == m_nShownState && up == m_nShownUp && down == m_nShownDown) return 0;
  m_nShownState = state;
  m_nShownUp = up;
  m_nShownDown = down;
  CRect client;
  GetClientRect(&client);
  const CRect band(0, 0, client.right, kFrame + kCaption);
  InvalidateRect(&band, FALSE);
  return 1;
}
