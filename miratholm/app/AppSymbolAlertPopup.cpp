/*
 * Places, paints and feeds the pop-up that shows symbol alerts. The placement functions are pure
 * geometry on screen rectangles: one puts the pop-up near an anchor, and the other two move an
 * already placed corner off other windows. The window class keeps text, colour and opacity as
 * members, so they can be set before the window exists. Alerts arrive through CSymbolAlertNotices,
 * which filters and queues them under a mutex and posts a message to its target; the receiver then
 * collects the batch with Take.
 */
#include "miratholm/app/AppSymbolAlertPopup.h"

#include <algorithm>

#include "miratholm/common/text/SymbolLookup.h"
#include "miratholm/notify/SessionPopups.h"
#include "platform/mfc/CDC.h"
#include "platform/user/dialogtemplate.h"

namespace {

constexpr UINT kIddSymbolAlertPopup = 25540;
constexpr int kMargin = 16;

void RegisterSymbolAlertPopupTemplate() {
  // The function-local static registers the template once per process, however many pop-ups are
  // created.
  static const bool registered = [] {
    DialogTemplate t(0, 0, 140, 40, "", WS_POPUP | WS_BORDER);
    t.Font(9, "MS Shell Dlg").ExStyle(WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_LAYERED);
    return DialogRegisterTemplate(nullptr, MAKEINTRESOURCE(kIddSymbolAlertPopup), t) != FALSE;
  }();
  (void)registered;
}

// yyyymmddhhmmss of when the sensor fired (else of the quote), 0 when unknown.
long long AlertMoment(const KelvoSymbolAlertCenterDataItem& item) {
  // Date 20250102 and time 90210 give 20250102090210, which needs 64 bits; hence the LL factor.
  if (item.triggerDate > 0) return item.triggerDate * 1000000LL + item.triggerTime;
  if (item.date > 0) return item.date * 1000000LL + item.time;
  return 0;
}

bool Overlaps(const RECT& a, const RECT& b) {
  // Strict comparisons: rectangles that merely share an edge do not overlap, so a pop-up set flush
  // against the mini window counts as clear of it.
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

}  // namespace

POINT PlaceSymbolAlertPopup(SIZE size, POINT anchor, const RECT& monitor, const RECT* mini, int placement,
                            BOOL keepLeftEdge) {
  RECT rc = {anchor.x, anchor.y, anchor.x + size.cx, anchor.y + size.cy};
  const bool inside = rc.left >= monitor.left && rc.top >= monitor.top && rc.right <= monitor.right &&
                      rc.bottom <= monitor.bottom;
  if (!inside) {
    if (rc.bottom > monitor.bottom) {
      // A 60-pixel-high pop-up anchored at y 740 on a 768-pixel monitor would end at 800, so its
      // bottom goes to 724 and its top to 664.
      rc.bottom = anchor.y - kMargin;
      rc.top = rc.bottom - size.cy;
      if (rc.top < 0) {
        rc.top = kMargin;
        rc.bottom = rc.top + size.cy;
      }
    } else if (rc.top < monitor.top) {
      rc.top = monitor.top;
      rc.bottom = rc.top + size.cy;
    }
    if (rc.right > monitor.right) {
      rc.right = anchor.x - kMargin;
      rc.left = rc.right - size.cx;
    } else if (keepLeftEdge && rc.left < monitor.left) {
      rc.left = monitor.left;
      rc.right = rc.left + size.cx;
    }
  }
  if (mini && Overlaps(rc, *mini)) {
    // Automatic placement goes left unless the pop-up is wider than the room there: with a width
    // of 200, a mini window starting at 150 sends it right, one starting at 600 puts it at x 400.
    const bool right = placement == 1 || (placement == 0 && mini->left - monitor.left < size.cx);
    if (placement == 1 || placement == 2 || placement == 0) rc.left = right ? mini->right : mini->left - size.cx;
  }
  return POINT{rc.left, rc.top};
}

POINT StackSymbolAlertPopup(SIZE size, POINT topLeft, const std::vector<CRect>& shown) {
  // ArrangePopupCorner works with bottom-right corners, so the size is added going in and taken
  // off coming out.
  const CPoint corner =
      ArrangePopupCorner(size.cx, size.cy, CPoint(topLeft.x + size.cx, topLeft.y + size.cy), shown);
  return POINT{corner.x - size.cx, corner.y - size.cy};
}

POINT ClearOfSymbolAlertPopup(SIZE size, POINT topLeft, const std::vector<CRect>& keepClear, const RECT& monitor) {
  CRect rc(topLeft, size);
  // Each rectangle it would cover moves it up over that rectangle's top, while the monitor has
  // room there; the rectangles are taken top-down as they come.
  for (bool moved = true; moved;) {
    // A move can land on a rectangle already passed, so the scan repeats until a full pass moves
    // nothing. It ends because each move goes upwards: a 60-pixel-high pop-up covering a pane
    // whose top is 600 goes to 524.
    moved = false;
    for (const CRect& e : keepClear) {
      CRect overlap;
      if (!overlap.IntersectRect(&rc, &e)) continue;
      const int top = e.top - kMargin - size.cy;
      if (top < monitor.top) return POINT{rc.left, rc.top};
      rc.MoveToY(top);
      moved = true;
    }
  }
  return POINT{rc.left, rc.top};
}

BEGIN_MESSAGE_MAP(CSymbolAlertPopup, CDialog)
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CSymbolAlertPopup::CSymbolAlertPopup() : CDialog(kIddSymbolAlertPopup, nullptr) {}

CSymbolAlertPopup::~CSymbolAlertPopup() {
  if (GetSafeHwnd()) DestroyWindow();
}

BOOL CSymbolAlertPopup::CreateUnder(CWnd* owner) {
  RegisterSymbolAlertPopupTemplate();
  if (!CDialog::Create(kIddSymbolAlertPopup, owner)) return FALSE;
  ShowWindow(SW_HIDE);
  // An opacity set before the window existed was only stored; this applies it.
  SetOpacity(m_opacity);
  return TRUE;
}

void CSymbolAlertPopup::SetText(const CString& text) {
  m_text = text;
  if (GetSafeHwnd()) Invalidate();
}

void CSymbolAlertPopup::SetOpacity(int opacity) {
  // Clamping comes before the cast to BYTE, which would otherwise wrap 300 to 44.
  m_opacity = std::clamp(opacity, 0, 255);
  if (GetSafeHwnd()) ::SetLayeredWindowAttributes(GetSafeHwnd(), 0, static_cast<BYTE>(m_opacity), LWA_ALPHA);
}

void CSymbolAlertPopup::SetBackColor(COLORREF color) {
  m_back = color;
  if (GetSafeHwnd()) Invalidate();
}

// Claims the erase as done, since OnPaint fills the whole client area itself; a separate erase
// would flicker.
BOOL CSymbolAlertPopup::OnEraseBkgnd(CDC*) { return TRUE; }

void CSymbolAlertPopup::OnPaint() {
  CPaintDC dc(this);
  CRect rc;
  GetClientRect(&rc);
  dc.FillSolidRect(&rc, m_back);
  // Dark text on a light back, light text on a dark one.
  const int light = GetRValue(m_back) * 299 + GetGValue(m_back) * 587 + GetBValue(m_back) * 114;
  // The weights add up to 1000, so the threshold is a brightness of 128 out of 255. The default
  // back colour gives 251580 and so black text.
  dc.SetTextColor(light >= 128000 ? RGB(0, 0, 0) : RGB(255, 255, 255));
  dc.SetBkMode(TRANSPARENT);
  rc.DeflateRect(4, 2);
  dc.DrawText(m_text, &rc, DT_LEFT | DT_WORDBREAK | DT_NOPREFIX);
}

// Escape and Enter hide it: the session keeps it for the next alert.
void CSymbolAlertPopup::OnCancel() { ShowWindow(SW_HIDE); }
void CSymbolAlertPopup::OnOK() { ShowWindow(SW_HIDE); }

CString SymbolAlertPopupText(const KelvoSymbolAlertCenterDataItem& item) {
  CString text;
  const int time = item.triggerDate > 0 ? item.triggerTime : item.time;
  // 90210 becomes 09:02:10. Zero means no time, so the text then starts with the symbol.
  if (time > 0 && time <= 235959) text.Format("%02d:%02d:%02d", time / 10000, time / 100 % 100, time % 100);
  const CString what = AlertSaying(item.sensorName, item.message);
  // The user reads the symbol by its name, as the ticker and the signal pane show it; an id the
  // quote library does not know stays as it came.
  const CString symbol = item.symbol.IsEmpty() ? CString() : GetSymbolTitleText(item.symbol, CString(), FALSE, FALSE);
  for (const CString* part : {&symbol, &what}) {
    if (part->IsEmpty()) continue;
    if (!text.IsEmpty()) text += ' ';
    text += *part;
  }
  return text;
}

void CSymbolAlertNotices::SetTarget(HWND target) {
  std::lock_guard<std::mutex> lock(m_mu);
  m_target = target;
  // Only the queue is dropped; the told ids and the newest moment stay, so a later target does not
  // hear old alerts again.
  if (!target) m_pending.clear();
  m_posted = false;
}

std::vector<AlertItemPtr> CSymbolAlertNotices::Take() {
  std::lock_guard<std::mutex> lock(m_mu);
  // Cleared under the same lock that empties the queue, so the next alert posts a fresh message.
  m_posted = false;
  return std::move(m_pending);
}

void CSymbolAlertNotices::OnAlertItem(const AlertItemPtr& item) {
  if (!item) return;
  std::lock_guard<std::mutex> lock(m_mu);
  if (!m_target) return;
  const std::string id = static_cast<LPCSTR>(item->recordId);
  // An alert without an id cannot be recognised as a repeat; only the time check below can hold it
  // back.
  if (!id.empty() && m_told.count(id)) return;
  const long long moment = AlertMoment(*item);
  // An equal moment passes, so two alerts in the same second are both told; an unknown moment (0)
  // passes as well.
  if (moment != 0 && moment < m_newest) return;
  if (!id.empty()) m_told.insert(id);
  m_newest = std::max(m_newest, moment);
  m_pending.push_back(item);
  // One message covers all the alerts queued until Take. If posting fails the flag stays false,
  // and the next accepted alert tries again.
  if (!m_posted) m_posted = ::PostMessageA(m_target, kMsgSymbolAlertNotice, 0, 0) != FALSE;
}
