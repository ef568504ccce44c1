// The main frame's status bar: desktop tabs, message pane with the periodic tip, note, the
// connection panes (label, light and tool tip each) and the clock.
#include <algorithm>
#include <cstdio>
#include <set>
#include <vector>

#include "clientlibs/HalpProxy/HalpConnect.h"
#include "clientlibs/VornProxy/VornProxy.h"
#include "miratholm/frame/MainFrame.h"
#include "platform/controls/commctrl.h"
#include "platform/win32/codepage.h"
#include "platform/xtp/CXTPPaintManager.h"

namespace {

// kClockTimer and kTipTimer may share the number 1 because a timer id counts per window: the first
// is set on the bar, the second on the tip window.
constexpr UINT_PTR kClockTimer = 1;      // the bar's once-a-second step (the tip's schedule)
constexpr UINT_PTR kAnimationTimer = 2;  // the quote light going round while connecting
constexpr UINT_PTR kTipTimer = 1;        // the tip window's 10 s
constexpr UINT kAnimationMs = 200;
constexpr UINT kTipShowMs = 10000;
constexpr UINT kMsgTip = WM_USER + 999;  // wParam 0 a tip started, 1 its time is up

constexpr UINT kIdsSinglePageDesktop = 37373;
constexpr UINT kIdsTradeDesktop = 38230;
constexpr UINT kIdsLoginLabel = 38248, kIdsQuoteLabel = 38249, kIdsPushLabel = 38250;
constexpr UINT kIdsQuoteConnected = 43778, kIdsQuoteLost = 43779, kIdsQuoteConnecting = 43780;
constexpr UINT kIdsLoginConnected = 43781, kIdsLoginLost = 43782;
constexpr UINT kIdsTip = 43784, kIdsServer = 43792;
constexpr UINT kIdsDesktopTabsTip = 43770, kIdsServerTimeTip = 43777;
constexpr UINT kIdsPushTitle = 37173, kIdsPushNone = 37377, kIdsPushItemLost = 38992, kIdsPushItemUp = 38993;
constexpr UINT kIdsIdle = 57345;  // the framework's idle message
// kIconConnecting is the first of four consecutive icon ids: ShowAnimationFrame adds the frame
// number 0 to 3 and so loads 159 to 162.
constexpr UINT kIconOn = 7025, kIconSome = 7026, kIconOff = 7027, kIconConnecting = 159;
constexpr int kIconSize = 16;

CString LoadText(UINT id) {
  CString s;
  s.LoadString(id);
  return s;
}

// Icons by resource id, loaded once for the process (they outlive every bar).
HICON ResourceIcon(UINT id) {
  // A failed load is stored as a null handle too, so an id is tried once per process.
  static std::map<UINT, HICON> icons;
  auto it = icons.find(id);
  if (it != icons.end()) return it->second;
  auto icon = static_cast<HICON>(::LoadImage(nullptr, MAKEINTRESOURCE(id), IMAGE_ICON, kIconSize, kIconSize, 0));
  icons[id] = icon;
  return icon;
}

// Measures in the font the text will be drawn in. The former font goes back before the DC is
// released, since a font must not stay selected in a DC that goes away.
int TextWidth(CWnd* wnd, CFont* font, const CString& text) {
  CClientDC dc(wnd);
  CFont* old = dc.SelectObject(font);
  const int cx = dc.GetTextExtent(text).cx;
  dc.SelectObject(old);
  return cx;
}

// The buffer starts zeroed and the call is told 127 of its 128 bytes, so the last byte stays zero
// and ends the text.
CString LoginInfo(int item) {
  char buf[128] = {};
  VornGetLoginInfo(item, buf, 127);
  return buf;
}

}  // namespace

// ---- The tip window ----------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CStatusTipWnd, CXTPStatusBarPaneWnd)
  ON_WM_TIMER()
  ON_WM_SIZE()
  ON_WM_DESTROY()
END_MESSAGE_MAP()

void CStatusTipWnd::OnTimer(UINT_PTR nIDEvent) {
  // The tip window does not end itself: it posts to the bar, whose OnTipMessage hides it, restores
  // the idle text and sets the next due time.
  if (nIDEvent == kTipTimer) {
    if (CWnd* bar = GetParent()) bar->PostMessage(kMsgTip, 1, 0);
    return;
  }
  CWnd::OnTimer(nIDEvent);
}

void CStatusTipWnd::OnSize(UINT nType, int cx, int cy) {
  if (m_bActive) KillTimer(kTipTimer);
  CWnd::OnSize(nType, cx, cy);
}

void CStatusTipWnd::OnDestroy() {
  // The flag is cleared along with the timer because DrawPaneEntry and EndTip go by it: a bar that
  // outlives this window must not indent its message for a tip that is gone.
  if (m_bActive) KillTimer(kTipTimer);
  m_bActive = FALSE;
  CWnd::OnDestroy();
}

// ---- The bar ---------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CMainStatusBar, CXTPStatusBar)
  ON_WM_TIMER()
  ON_WM_DESTROY()
  ON_WM_SIZE()
  ON_WM_PAINT()
  ON_MESSAGE(WM_SETTEXT, OnSetText)
  ON_MESSAGE(kMsgTip, OnTipMessage)
END_MESSAGE_MAP()

const char* CMainStatusBar::ConnectionText(int state) {
  // States 0 to 2 belong to the login and 3 to 5 to the quote connection, and the two run in
  // opposite order: 0 lost, 1 connecting, 2 connected, but 3 connected, 4 connecting, 5 lost.
  switch (state) {
    case 0:
    case 5: return ACP("斷線");
    case 1:
    case 4: return ACP("連線中");
    case 2:
    case 3: return ACP("已連線");
    default: return "";
  }
}

// Turns a state into the code the two Show...ConnState methods take: login states become 1 to 3,
// quote states 4 to 6. An unknown state becomes 0, which SetConnectionState passes to the quote
// pane, where it counts as lost.
int CMainStatusBar::ConnectionCode(int state) {
  switch (state) {
    case 0: return 2;
    case 1: return 3;
    case 2: return 1;
    case 3: return 4;
    case 4: return 6;
    case 5: return 5;
    default: return 0;
  }
}

// The panes must exist before the tabs, the note and the connection panes are set up, since those
// look their pane up by id. The pane with id 0 is the message pane. The first step that fails ends
// the setup with FALSE; what was made before it is not undone here.
BOOL CMainStatusBar::CreateBar(CWnd* pParent) {
  if (!Create(pParent)) return FALSE;
  const UINT panes[] = {kIdStatusDesktopTabs, 0, kIdStatusNote, kIdStatusLogin, kIdStatusQuote, kIdStatusClock};
  if (!SetIndicators(panes, static_cast<int>(std::size(panes)))) return FALSE;
  if (!CreateDesktopTabs(2)) return FALSE;
  SetNote(CString());
  // The quote pane gets the connected light twice because its normal icon is overwritten by the
  // animation and by a lost connection; ShowQuoteConnState takes it back from the second copy.
  if (!SetUpConnPane(kIdStatusLogin, kIdsLoginLabel, kIdsLoginLost, {ResourceIcon(kIconOn), ResourceIcon(kIconOff), nullptr, nullptr}) ||
      !SetUpConnPane(kIdStatusQuote, kIdsQuoteLabel, kIdsQuoteLost,
                     {ResourceIcon(kIconOn), ResourceIcon(kIconOff), nullptr, ResourceIcon(kIconOn)}))
    return FALSE;
  const int clock = CommandToIndex(kIdStatusClock);
  SetPaneText(clock, "");
  // The sample has the same shape as SetClock's " %H:%M:%S ", so the pane keeps one width whatever
  // the time is.
  SetPaneWidth(clock, TextWidth(this, GetFont(), " 88:88:88 ") + 8);
  // Created without WS_VISIBLE and as a child of the bar: it stays hidden until ShowTip, and its
  // OnTimer reaches the bar through GetParent.
  if (!m_wndTip.Create(nullptr, nullptr, WS_CHILD, CRect(0, 0, 0, 0), this, 0)) return FALSE;
  SetTimer(kClockTimer, 1000, nullptr);
  EnableToolTips(TRUE);
  SetDrawDisabledText(TRUE);
  SetMinHeight(22);
  // Makes the first tip due 300 seconds from now; CheckTip compares against that time on the bar's
  // one-second timer.
  SetTipInterval(300);
  SetTipStringId(kIdsTip);
  return TRUE;
}

// Prepares a pane that shows a label and a light. It starts disabled, so the disabled light shows
// until a state is reported. For a label 40 pixels wide the pane becomes 40 + 2 + 16 + 10 = 68
// wide. An nTip of 0 means no tool tip.
BOOL CMainStatusBar::SetUpConnPane(UINT nID, UINT nLabel, UINT nTip, const PaneIcons& icons) {
  CXTPStatusBarPane* pane = FindPane(nID);
  if (!pane) return FALSE;
  m_icons[nID] = icons;
  const CString label = LoadText(nLabel);
  pane->SetText(label);
  // The label, 2 pixels, the light, and the margins.
  pane->SetWidth(TextWidth(this, GetFont(), label) + 2 + kIconSize + 10);
  pane->SetTooltip(nTip ? LoadText(nTip) : CString());
  pane->SetEnabled(FALSE);
  return TRUE;
}

void CMainStatusBar::SetPaneEnabled(UINT nID, BOOL bEnabled) {
  if (CXTPStatusBarPane* pane = FindPane(nID)) pane->SetEnabled(bEnabled);
}

void CMainStatusBar::SetPaneTip(UINT nID, const CString& tip) {
  if (CXTPStatusBarPane* pane = FindPane(nID)) pane->SetTooltip(tip);
}

// The pane's enabled flag alone chooses between the two lights, so whoever changes a connection's
// look must set both the icons and the flag. Looking up with find keeps an unknown id from adding
// an entry.
HICON CMainStatusBar::GetPaneIcon(UINT nID) const {
  const CXTPStatusBarPane* pane = FindPane(nID);
  auto it = m_icons.find(nID);
  if (!pane || it == m_icons.end()) return nullptr;
  return pane->IsEnabled() ? it->second.normal : it->second.disabled;
}

// Codes 1 to 3 go to the login pane, the rest to the quote pane. State 4, for example, becomes
// code 6 and starts the quote light's animation, while state 1 becomes code 3, which leaves the
// login pane as it was.
void CMainStatusBar::SetConnectionState(int state) {
  m_nConnection = state;
  const int code = ConnectionCode(state);
  if (code >= 1 && code <= 3) ShowLoginConnState(code);
  else ShowQuoteConnState(code, nullptr);
  // The frame's title shows the state too.
  if (auto* frame = dynamic_cast<CMainFrame*>(GetParent())) frame->OnUpdateFrameTitle(TRUE);
}

// Gives the same numbers as ConnectionCode for the same input, but from a table of its own: a
// change to one does not reach the other.
int CMainStatusBar::TradeStateOf(int nServiceState) {
  switch (nServiceState) {
    case 0: return 2;
    case 1: return 3;
    case 2: return 1;
    case 3: return 4;
    case 4: return 6;
    case 5: return 5;
    default: return 0;
  }
}

// Only keeps the state and its text; no pane is touched or redrawn.
void CMainStatusBar::ShowTradeState(int nState, const CString& strText) {
  m_nTradeState = nState;
  // States 1 to 3 speak for themselves; the others carry the text they are shown with.
  m_strTradeState = nState >= 1 && nState <= 3 ? CString() : strText;
}

// Codes 1 and 2 alone change the pane. With code 3, connecting, the last known light and tool tip
// stay until the outcome is reported.
void CMainStatusBar::ShowLoginConnState(int code) {
  if (code == 1) {
    SetPaneTip(kIdStatusLogin, LoadText(kIdsLoginConnected));
    SetPaneEnabled(kIdStatusLogin, TRUE);
  } else if (code == 2) {
    SetPaneTip(kIdStatusLogin, LoadText(kIdsLoginLost));
    SetPaneEnabled(kIdStatusLogin, FALSE);
  }
}

// Sets the quote pane's light, tool tip and enabled flag together. Code 4 is connected, 6
// connecting, and every other code counts as lost. Without the pane it returns early and leaves
// pTip unwritten.
void CMainStatusBar::ShowQuoteConnState(int code, CString* pTip) {
  CXTPStatusBarPane* pane = FindPane(kIdStatusQuote);
  if (!pane) return;
  PaneIcons& icons = m_icons[kIdStatusQuote];
  CString tip;
  if (code == 4) {
    // The animation stops before the icon is set, because each of its frames writes into the same
    // normal icon.
    StopAnimation();
    icons.normal = icons.pressed;
    // Without a server the tip is just the connected text. With one, the server's name goes in the
    // brackets, or the server value itself when the name is empty.
    const CString server = LoginInfo(29);
    if (server.IsEmpty()) {
      tip = LoadText(kIdsQuoteConnected);
    } else {
      const CString name = LoginInfo(30);
      tip = "[" + LoadText(kIdsServer) + (name.IsEmpty() ? server : name) + "] " + LoadText(kIdsQuoteConnected);
    }
    if (HalpRTGetPullState() != 0) tip += "(HTTP)";
    pane->SetEnabled(TRUE);
  } else if (code == 6) {
    // Code 6 may be reported repeatedly; a running animation goes on instead of jumping back to
    // its first frame.
    if (!m_nAnimTimer) StartAnimation();
    tip = LoadText(kIdsQuoteConnecting);
    pane->SetEnabled(TRUE);
  } else {
    // The normal icon is replaced as well, so that no leftover animation frame remains in it.
    StopAnimation();
    icons.normal = icons.disabled;
    tip = LoadText(kIdsQuoteLost);
    pane->SetEnabled(FALSE);
  }
  pane->SetTooltip(tip);
  if (m_hWnd) InvalidateRect(pane->GetRect(), FALSE);
  if (pTip) *pTip = tip;
}

// ---- The connecting light --------------------------------------------------------------------

void CMainStatusBar::StartAnimation() {
  // The first frame is put up at once, without waiting 200 ms for the timer.
  m_nAnimFrame = 0;
  ShowAnimationFrame(0);
  // Without a window there is no timer and the id stays 0, which reads as not running, so the next
  // code 6 starts the animation again.
  m_nAnimTimer = m_hWnd ? SetTimer(kAnimationTimer, kAnimationMs, nullptr) : 0;
}

// May be called when nothing runs. It leaves the last frame in the normal icon; the caller chooses
// the light that follows.
void CMainStatusBar::StopAnimation() {
  if (m_nAnimTimer && m_hWnd) KillTimer(kAnimationTimer);
  m_nAnimTimer = 0;
  m_nAnimFrame = 0;
}

// The frame shows only while the pane is enabled, since GetPaneIcon returns the normal icon only
// then; ShowQuoteConnState enables the pane for code 6.
void CMainStatusBar::ShowAnimationFrame(int i) {
  m_icons[kIdStatusQuote].normal = ResourceIcon(kIconConnecting + static_cast<UINT>(i));
  if (CXTPStatusBarPane* pane = FindPane(kIdStatusQuote); pane && m_hWnd) InvalidateRect(pane->GetRect(), FALSE);
}

// ---- The push connections --------------------------------------------------------------------

BOOL CMainStatusBar::AddPushConnPane() {
  // A repeated call finds the pane already there and changes nothing.
  if (FindPane(kIdStatusPush)) return TRUE;
  const int quote = CommandToIndex(kIdStatusQuote);
  // The push pane goes directly to the right of the quote pane, so that pane has to exist first.
  if (quote < 0 || !AddIndicator(kIdStatusPush, quote + 1)) return FALSE;
  if (!SetUpConnPane(kIdStatusPush, kIdsPushLabel, 0,
                     {ResourceIcon(kIconOn), ResourceIcon(kIconOff), ResourceIcon(kIconSome), ResourceIcon(kIconOn)}))
    return FALSE;
  UpdatePushConnPane(nullptr, nullptr, nullptr);
  return TRUE;
}

// Sums up all push connections in one light and one state: 0 for an empty list, 1 when all are
// connected, 2 otherwise. Two of three connected gives the partial light and 2; none of three
// gives the disabled light and also 2. With a null list, or without the pane, pTip and pState are
// left unwritten.
void CMainStatusBar::UpdatePushConnPane(const std::vector<CPushConnInfo>* pConns, CString* pTip, int* pState) {
  if (!pConns) return;  // no push-message module
  CString tip = LoadText(kIdsPushTitle) + ":";
  std::set<CString> seen;
  size_t connected = 0;
  for (const CPushConnInfo& c : *pConns) {
    // Counts each entry, repeated ones included, because the total is compared with the list's
    // full size below.
    if (c.connected) ++connected;
    CString key;
    key.Format("%s[%s:%d]", c.name.GetString(), c.host.GetString(), c.port);
    // Entries with the same name, host and port appear once in the tool tip, with the state of the
    // first of them.
    if (seen.insert(key).second) tip += key + "-" + LoadText(c.connected ? kIdsPushItemUp : kIdsPushItemLost) + " ";
  }
  CXTPStatusBarPane* pane = FindPane(kIdStatusPush);
  if (!pane) return;
  PaneIcons& icons = m_icons[kIdStatusPush];
  const HICON shown = icons.normal;
  int state;
  // The empty list has to be tested first: with 0 entries and 0 connected, the comparison with the
  // size further down would report all connected.
  if (connected == 0 && pConns->empty()) {
    tip += " " + LoadText(kIdsPushNone);
    state = 0;
    pane->SetEnabled(FALSE);
  } else if (connected == 0) {
    // The normal icon is left alone here: the disabled flag alone brings up the disabled light.
    state = 2;
    pane->SetEnabled(FALSE);
  } else if (connected == pConns->size()) {
    icons.normal = icons.pressed;
    state = 1;
    pane->SetEnabled(TRUE);
  } else {
    icons.normal = icons.hot;
    state = 2;
    pane->SetEnabled(TRUE);
  }
  pane->SetTooltip(tip);
  // Told often (every second): the pane is drawn again only when its light changed.
  if (m_hWnd && icons.normal != shown) InvalidateRect(pane->GetRect(), FALSE);
  m_nPushState = state;
  if (pTip) *pTip = tip;
  if (pState) *pState = state;
}

// ---- Drawing ---------------------------------------------------------------------------------

// A connection pane: its label, then its light 2 pixels to the right (the disabled light while
// the pane is disabled). While a tip shows, the message pane's text starts at the tip's place.
void CMainStatusBar::DrawPaneEntry(CDC* pDC, int nIndex, CRect rcItem) {
  CXTPStatusBarPane* pane = GetPane(nIndex);
  if (!pane) return;
  const UINT id = pane->GetID();
  // Id 0 is the message pane. Taking the larger value keeps the text from starting left of the
  // pane's own area.
  if (id == 0 && m_wndTip.m_bActive) rcItem.left = std::max<int>(rcItem.left, m_wndTip.m_nLeft);
  if (id != kIdStatusLogin && id != kIdStatusQuote && id != kIdStatusPush) {
    CXTPStatusBar::DrawPaneEntry(pDC, nIndex, rcItem);
    return;
  }
  const BOOL enabled = pane->IsEnabled();
  // CreateBar turns drawing of disabled text on, so a lost connection keeps its label in grey.
  // With that off only the light would be drawn, at the label's place.
  const BOOL drawText = enabled || GetDrawDisabledText();
  // The pane's own background, inside its border unless it has none.
  if (pane->GetBackgroundColor() != (COLORREF)-1) {
    CRect back = rcItem;
    if (!(pane->GetStyle() & SBPS_NOBORDERS)) back.DeflateRect(1, 1);
    pDC->FillSolidRect(back, pane->GetBackgroundColor());
  }
  CFont* font = pane->GetTextFont() != nullptr ? pane->GetTextFont() : GetFont();
  // A null oldFont records that nothing was selected, so nothing is put back at the end.
  CFont* oldFont = font != nullptr && font->GetSafeHandle() != nullptr ? pDC->SelectObject(font) : nullptr;
  rcItem.DeflateRect(4, 0);
  const CRect margins = pane->GetMargins();
  rcItem.DeflateRect(margins.left, margins.top, margins.right, margins.bottom);
  const CString text = pane->GetText();
  const HICON icon = GetPaneIcon(id);
  // Measured after the font is selected and the margins are taken off; the placement of both text
  // and light depends on it.
  const int textWidth = drawText ? pDC->GetTextExtent(text).cx : 0;
  // Centred or right-aligned content: the text and the icon after it.
  if (const UINT align = pane->GetTextAlignment(); align == DT_CENTER || align == DT_RIGHT) {
    // A 40 pixel text with its light needs 40 + 16 + 2 = 58. In 100 pixels of room, centring moves
    // the start by 21 and right alignment by 42. Content that does not fit keeps the left edge, so
    // the label's beginning stays visible.
    const int width = textWidth + (icon ? kIconSize + (textWidth > 0 ? 2 : 0) : 0);
    if (width < rcItem.Width()) rcItem.left = align == DT_RIGHT ? rcItem.right - width : (rcItem.left + rcItem.right - width) / 2;
  }
  if (drawText) {
    pDC->SetBkMode(TRANSPARENT);
    COLORREF clr = pane->GetTextColor() != (COLORREF)-1 ? pane->GetTextColor() : ::GetSysColor(COLOR_BTNTEXT);
    // Grey for a disabled pane takes precedence over the pane's own text color.
    if (!enabled) clr = ::GetSysColor(COLOR_GRAYTEXT);
    pDC->SetTextColor(clr);
    pDC->DrawText(text, rcItem, DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_EXPANDTABS | DT_NOPREFIX);
    // Moves the left edge past the label; the light is drawn at what is then the left edge.
    rcItem.left += textWidth + 2;
  }
  if (oldFont != nullptr) pDC->SelectObject(oldFont);
  // The light is left out unless its full 16 pixels fit. It is centred vertically: in a height of
  // 22 it starts 3 pixels down.
  if (icon && rcItem.Width() >= kIconSize)
    ::DrawIconEx(pDC->GetSafeHdc(), rcItem.left, (rcItem.top + rcItem.bottom - kIconSize) / 2, icon, kIconSize, kIconSize, 0,
                 nullptr, DI_NORMAL);
}

// ---- The periodic tip ------------------------------------------------------------------------

void CMainStatusBar::SetTipInterval(int nSeconds) {
  m_nTipPeriod = nSeconds;
  m_tNextTip = std::time(nullptr) + nSeconds;
}

// Run once a second from OnTimer; it does nothing until the due time is reached.
void CMainStatusBar::CheckTip(std::time_t now) {
  if (now < m_tNextTip) return;
  if (IsTipShowing()) {
    // A tip still up puts the next one off by a fifth of the period, but at least 10 seconds: 60
    // for a period of 300, 10 for a period of 30.
    m_tNextTip = now + std::max(10, m_nTipPeriod / 5);
    return;
  }
  // Without a text the schedule stays due: a tip shows on the first second after one is set.
  const CString text = m_nTipId ? LoadText(m_nTipId) : CString();
  if (text.IsEmpty()) return;
  ShowTip(text);
  // Counted from now for the time being; when the tip runs its full time, OnTipMessage counts the
  // period again from its end. A tip that ShowTip declined, as when the bar is hidden, also waits
  // a whole period.
  m_tNextTip = now + m_nTipPeriod;
}

// Raises the tip window and leaves the message pane's text to OnTipMessage. It does nothing while
// the bar is hidden or the tip window is missing.
void CMainStatusBar::ShowTip(const CString& text) {
  if (!m_hWnd || !IsWindowVisible() || !m_wndTip.GetSafeHwnd()) return;
  if (IsTipShowing()) EndTip();
  const int message = MessagePaneIndex();
  const CRect rc = GetPane(message) ? GetPane(message)->GetRect() : CRect();
  // Shown before the timer and the active flag are set: CStatusTipWnd::OnSize kills an active
  // tip's timer, so a size message caused by the showing must come earlier.
  m_wndTip.ShowWindow(SW_SHOWNA);
  m_wndTip.m_strText = text;
  m_wndTip.m_nLeft = rc.left;
  m_wndTip.m_nRight = rc.left + TextWidth(this, GetFont(), text);
  m_wndTip.SetTimer(kTipTimer, kTipShowMs, nullptr);
  m_wndTip.m_bActive = TRUE;
  // Posted, not sent: the pane takes the text after this call has returned, and OnTipMessage drops
  // the message if the tip has ended by then.
  PostMessage(kMsgTip, 0, 0);
}

// Takes the tip down and gives the message pane its idle text back. It does not move the schedule;
// HideTip and OnTipMessage set the next due time after it.
void CMainStatusBar::EndTip() {
  m_wndTip.m_bRepaint = FALSE;
  if (m_wndTip.GetSafeHwnd()) {
    if (m_wndTip.m_bActive) m_wndTip.KillTimer(kTipTimer);
    m_wndTip.ShowWindow(SW_HIDE);
  }
  // Cleared only after the timer check above, which needs it, and before the idle text is set, so
  // that text is drawn without the tip's indent.
  m_wndTip.m_bActive = FALSE;
  if (CommandToIndex(0) >= 0) SetPaneText(CommandToIndex(0), LoadText(kIdsIdle));
}

// For a tip cut short by another message or a resize. It comes back after a fifth of the period,
// 60 seconds for 300, instead of the full wait after a tip that ran its time.
void CMainStatusBar::HideTip() {
  if (!IsTipShowing()) return;
  EndTip();
  m_tNextTip = std::time(nullptr) + std::max(10, m_nTipPeriod / 5);
}

LRESULT CMainStatusBar::OnTipMessage(WPARAM wParam, LPARAM) {
  if (wParam == 0) {
    // The tip went up (unless it ended meanwhile): it takes the message pane.
    const int message = CommandToIndex(0);
    // The tip can end between the posting and the arrival of this message; its text must then not
    // replace the idle text.
    if (!m_wndTip.m_bActive || message < 0) return 0;
    if (GetPaneText(message) != m_wndTip.m_strText) SetPaneText(message, m_wndTip.m_strText, FALSE);
    // Only the message pane changed: the next paint draws it alone.
    m_wndTip.m_bRepaint = TRUE;
    if (CXTPStatusBarPane* pane = GetPane(message)) InvalidateRect(pane->GetRect(), FALSE);
  } else if (wParam == 1 && IsTipShowing()) {
    EndTip();
    m_tNextTip = std::time(nullptr) + m_nTipPeriod;
  }
  return 0;
}

// The framework's messages: while a tip shows, the idle text (or nothing) leaves it standing;
// any other message ends it.
LRESULT CMainStatusBar::OnSetText(WPARAM wParam, LPARAM lParam) {
  // Returning -1 keeps the framework's text from the base class, so the tip's text remains in the
  // pane.
  if (IsTipShowing()) {
    const CString text = lParam ? reinterpret_cast<LPCTSTR>(lParam) : "";
    static const CString idle = LoadText(kIdsIdle);
    if (CommandToIndex(0) < 0 || text.IsEmpty() || text == idle) return -1;
    // Hides the tip first, since that writes the idle text into the pane; the base class then puts
    // the new message over it.
    HideTip();
  }
  return CXTPStatusBar::OnSetText(wParam, lParam);
}

// While a tip went up, the paint draws the message pane alone (the rest of the bar is as it
// was), into a buffer laid over the pane, so the tip never flickers in. When more of the bar is
// waiting to be drawn, the whole bar is drawn.
void CMainStatusBar::OnPaint() {
  const int message = CommandToIndex(0);
  CXTPStatusBarPane* pane = message >= 0 ? GetPane(message) : nullptr;
  const BOOL alone = m_wndTip.m_bRepaint && pane && !pane->GetRect().IsRectEmpty();
  // Cleared before any drawing, so the request holds for one paint only and the next one draws the
  // whole bar again.
  m_wndTip.m_bRepaint = FALSE;
  if (!alone) {
    CXTPStatusBar::OnPaint();
    return;
  }
  CPaintDC dc(this);
  const CRect rc = pane->GetRect();
  CRect paint(dc.m_ps.rcPaint), both;
  // The union equals the pane's rectangle only if the area to paint lies inside it. With the pane
  // at 100 to 300, an area from 0 to 300 gives a larger union, and the whole bar is drawn.
  both.UnionRect(&paint, &rc);
  if (!paint.IsRectEmpty() && both != rc) {
    Draw(&dc);
    return;
  }
  CDC mem;
  CBitmap buffer;
  // If the buffer cannot be made, the bar is drawn directly: it may flicker, but the area is still
  // painted.
  if (!mem.CreateCompatibleDC(&dc) || !buffer.CreateCompatibleBitmap(&dc, rc.Width(), rc.Height())) {
    Draw(&dc);
    return;
  }
  CBitmap* oldBitmap = mem.SelectObject(&buffer);
  // The bitmap is only as large as the pane, while DrawPaneEntry draws in the bar's coordinates.
  // The shifted origin puts the pane's left top corner at 0, 0 of the bitmap.
  mem.SetViewportOrg(-rc.left, -rc.top);
  // A new bitmap has undefined content, so the pane's whole area is filled before the text goes on
  // it.
  mem.FillSolidRect(rc, CXTPPaintManager::XTPPaintManager()->m_clrBarFace);
  CFont* oldFont = mem.SelectObject(&m_font);
  mem.SetBkMode(TRANSPARENT);
  DrawPaneEntry(&mem, message, rc);
  mem.SelectObject(oldFont);
  // The origin goes back to zero because the copy reads the bitmap from 0, 0.
  mem.SetViewportOrg(0, 0);
  dc.BitBlt(rc.left, rc.top, rc.Width(), rc.Height(), &mem, 0, 0, SRCCOPY);
  // The buffer is destroyed before the memory DC, being declared after it, and a bitmap must not
  // be deleted while still selected.
  mem.SelectObject(oldBitmap);
}

void CMainStatusBar::OnSize(UINT nType, int cx, int cy) {
  // The tip's place was taken from the pane's old rectangle, so it goes before the layout changes.
  HideTip();
  CXTPStatusBar::OnSize(nType, cx, cy);
}

void CMainStatusBar::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent == kClockTimer) {
    if (m_clockSource) SetClock(m_clockSource());
    // The tip's schedule runs on the machine's time, whatever time the clock source shows.
    CheckTip(std::time(nullptr));
  } else if (nIDEvent == kAnimationTimer && m_nAnimTimer) {
    // The frames run 0, 1, 2, 3 and then 0 again, so at 200 ms each a turn takes 800 ms. A tick
    // still queued after StopAnimation does not get here, because the timer id is 0 by then; it
    // could otherwise overwrite the light just set.
    ShowAnimationFrame(m_nAnimFrame);
    m_nAnimFrame = (m_nAnimFrame + 1) % 4;
  } else {
    CXTPStatusBar::OnTimer(nIDEvent);
  }
}

void CMainStatusBar::OnDestroy() {
  // Timers and tip are ended while the window still exists, before the base class handles the
  // message.
  KillTimer(kClockTimer);
  if (IsTipShowing()) EndTip();
  StopAnimation();
  CXTPStatusBar::OnDestroy();
}

// ---- Note, clock and texts -------------------------------------------------------------------

void CMainStatusBar::SetNote(const CString& text) {
  int i = CommandToIndex(kIdStatusNote);
  if (i < 0) return;
  SetPaneText(i, text);
  GetPane(i)->SetVisible(!text.IsEmpty());
  SetPaneWidth(i, text.IsEmpty() ? 0 : 8 * text.GetLength() + 12);
}

void CMainStatusBar::SetClock(std::time_t t) {
  std::tm tm{};
  localtime_r(&t, &tm);
  char buf[16] = "";
  std::strftime(buf, sizeof buf, " %H:%M:%S ", &tm);
  int i = CommandToIndex(kIdStatusClock);
  // Written only when the text differs, so a second call within the same second does not set the
  // pane again.
  if (i >= 0 && GetPaneText(i) != buf) SetPaneText(i, buf);
}

CString CMainStatusBar::GetClockText() const { return GetPaneText(CommandToIndex(kIdStatusClock)); }

INT_PTR CMainStatusBar::OnToolHitTest(CPoint point, tagTOOLINFOA* pTI) const {
  // The base class answers first; only where it finds nothing is the clock pane tried.
  const INT_PTR hit = CXTPStatusBar::OnToolHitTest(point, pTI);
  if (hit != -1) return hit;
  const CXTPStatusBarPane* pane = GetPane(HitTestPane(point));
  if (pane == nullptr || pane->GetID() != kIdStatusClock) return -1;
  if (pTI) {
    pTI->hwnd = m_hWnd;
    pTI->uId = kIdStatusClock;
    pTI->rect = pane->GetRect();
    // The text is asked for when the tip is about to show, so it holds the time of that moment.
    // CMainFrame::OnToolTipText answers, recognizing the pane by the id given here.
    pTI->lpszText = LPSTR_TEXTCALLBACKA;
  }
  return kIdStatusClock;
}

// ---- The frame's tool tips of the status bar ---------------------------------------------------

CString CMainFrame::GetStatusToolTipText(UINT nID) const {
  // Ids other than the tabs' and the clock's give an empty text.
  CString text;
  if (nID == kIdStatusDesktopTabs) {
    text = LoadText(kIdsDesktopTabsTip);
  } else if (nID == kIdStatusClock) {
    const std::time_t t = GetClockTime();
    std::tm tm{};
    localtime_r(&t, &tm);
    // tm counts years from 1900 and months from 0. The format text in the resources must take
    // these six integers in this order.
    text.Format(LoadText(kIdsServerTimeTip), tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min,
                tm.tm_sec);
  }
  return text;
}

void CMainFrame::CopyToolTipText(NMHDR* pNMHDR, const CString& text) {
  // The notification's code tells which of the two structures was passed; their text fields differ
  // in size and character type.
  if (pNMHDR->code == TTN_NEEDTEXTW) {
    auto* info = reinterpret_cast<NMTTDISPINFOW*>(pNMHDR);
    // The whole text is converted and then cut: a conversion into the 79 units alone fails
    // outright for a longer text.
    const int need = text.IsEmpty() ? 0 : ::MultiByteToWideChar(CP_ACP, 0, text, text.GetLength(), nullptr, 0);
    // One unit more than needed, so the vector has an element even for an empty text or a failed
    // conversion.
    std::vector<WCHAR> units(static_cast<size_t>(need > 0 ? need : 0) + 1);
    const int n = need > 0 ? ::MultiByteToWideChar(CP_ACP, 0, text, text.GetLength(), units.data(), need) : 0;
    // Fills all 80 units: at most 79 of text, the rest zero. A text of 100 units is cut after the
    // 79th, and one of 5 is followed by 75 zeros.
    for (int i = 0; i < 80; ++i) info->szText[i] = i < n && i < 79 ? static_cast<wchar_t>(units[static_cast<size_t>(i)]) : 0;
  } else {
    auto* info = reinterpret_cast<NMTTDISPINFOA*>(pNMHDR);
    lstrcpynA(info->szText, text, static_cast<int>(sizeof info->szText));
  }
}

BOOL CMainFrame::OnToolTipText(UINT /*nID*/, NMHDR* pNMHDR, LRESULT* pResult) {
  if (pNMHDR == nullptr) return FALSE;
  const bool wide = pNMHDR->code == TTN_NEEDTEXTW;
  UINT_PTR id = pNMHDR->idFrom;
  // uFlags lies behind the text buffer, at a different offset in the wide and the narrow
  // structure, so it must be read through the matching type.
  const UINT flags = wide ? reinterpret_cast<NMTTDISPINFOW*>(pNMHDR)->uFlags : reinterpret_cast<NMTTDISPINFOA*>(pNMHDR)->uFlags;
  // A tool named by its window: the window's control id.
  if (flags & TTF_IDISHWND) id = static_cast<UINT_PTR>(::GetDlgCtrlID(reinterpret_cast<HWND>(id)));
  // FALSE leaves tips for other ids to the rest of the message routing.
  if (id != kIdStatusDesktopTabs && id != kIdStatusClock) return FALSE;
  CopyToolTipText(pNMHDR, GetStatusToolTipText(static_cast<UINT>(id)));
  if (pResult) *pResult = 0;
  ::SetWindowPos(pNMHDR->hwndFrom, HWND_TOP, 0, 0, 0, 0, SWP_NOACTIVATE | SWP_NOSIZE | SWP_NOMOVE);
  return TRUE;
}
CString CMainStatusBar::GetNote() const { return GetPaneText(CommandToIndex(kIdStatusNote)); }

// ---- Desktop tabs ----------------------------------------------------------------------------

BOOL CMainStatusBar::CreateDesktopTabs(int nPageDesktops) {
  // Builds the page tabs, then the trade tab, and hangs the control into its pane. Two page
  // desktops give " 1 " and " 2 "; fewer than two give a single tab with its own caption.
  if (!m_wndDesktopTabs.Create(WS_CHILD | WS_VISIBLE | 0x1, CRect(0, 0, 0, 0), this, kIdStatusDesktopTabs)) return FALSE;
  if (nPageDesktops < 2) {
    m_wndDesktopTabs.InsertDesktopTab(0, LoadText(kIdsSinglePageDesktop), 0, 1);
  } else {
    for (int id = 0; id < nPageDesktops; ++id) {
      CString caption;
      caption.Format(" %d ", id + 1);
      m_wndDesktopTabs.InsertDesktopTab(id, caption, id, 1);
    }
  }
  // Page tabs pass their own number, 0 and up, where this one passes 3. With two page desktops the
  // trade tab therefore stands at position 2 but carries 3, and more than three page desktops
  // would use that number twice.
  m_wndDesktopTabs.InsertDesktopTab(m_wndDesktopTabs.GetItemCount(), LoadText(kIdsTradeDesktop), 3, 3);
  m_wndDesktopTabs.SetCurSel(0);
  int i = CommandToIndex(kIdStatusDesktopTabs);
  if (i < 0) return FALSE;
  SetPaneText(i, "");
  GetPane(i)->SetChild(&m_wndDesktopTabs);
  FitDesktopTabs();
  return TRUE;
}

// The pane does not follow its child by itself: call this after any change to the tabs or their
// captions.
void CMainStatusBar::FitDesktopTabs() {
  m_wndDesktopTabs.Reposition();
  int i = CommandToIndex(kIdStatusDesktopTabs);
  if (i >= 0) SetPaneWidth(i, m_wndDesktopTabs.CalcWidth());
}

void CMainStatusBar::SelectDesktopTab(int id) {
  // Looks the desktop up by id, since position and id differ for the trade tab. An id that no tab
  // has leaves the selection unchanged.
  if (GetSelectedDesktopId() == id) return;
  for (int i = 0; i < m_wndDesktopTabs.GetItemCount(); ++i)
    if (m_wndDesktopTabs.GetTabDesktopId(i) == id) {
      m_wndDesktopTabs.SetCurSel(i);
      return;
    }
}

BOOL CMainStatusBar::SetDesktopTabCaption(int nIndex, const CString& strText) {
  if (!m_wndDesktopTabs.SetTabCaption(nIndex, strText)) return FALSE;
  // A longer or shorter caption changes the pane's width and so moves the panes after it; hence
  // the new layout and the redraw with all children.
  FitDesktopTabs();
  RecalcLayout();
  if (m_hWnd) RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  return TRUE;
}

BOOL CMainStatusBar::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  auto* hdr = reinterpret_cast<NMHDR*>(lParam);
  if (hdr != nullptr && hdr->hwndFrom == m_wndDesktopTabs.GetSafeHwnd() && hdr->code == (UINT)TCN_SELCHANGE) {
    // The owner gets a menu-style command, kCmdFirstDesktop plus the tab's desktop id. It is sent,
    // not posted, so the owner has handled it before this returns. With no tab selected nothing is
    // sent, but the notification still counts as handled.
    int id = GetSelectedDesktopId();
    if (CWnd* pOwner = GetOwner(); pOwner != nullptr && id >= 0)
      pOwner->SendMessage(WM_COMMAND, MAKEWPARAM(kCmdFirstDesktop + id, 0), 0);
    if (pResult != nullptr) *pResult = 1;
    return TRUE;
  }
  return CXTPStatusBar::OnNotify(wParam, lParam, pResult);
}
