/*
 * Builds, stacks and retires the program's corner pop-ups: act warnings, message and warning
 * notices, a banner on a main frame, and one session notice. Act pop-ups and notices live in two
 * lists of raw pointers, while the banner and the session notice each have a single slot. The
 * methods that build a pop-up first free the retired ones, then create the fonts, add the items
 * and show the window. Clicks and state changes come back through OnPopupNotify, which offers them
 * to three handlers in turn. A handler never deletes a pop-up: it moves it to the buried list,
 * which the next show or the final teardown empties.
 */
#include "miratholm/notify/SessionPopups.h"

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <string>
#include <string_view>

#include "clientlibs/GoxLog/GoxLog.h"
#include "clientlibs/goxTrade/CDealMgr.h"
#include "clientlibs/HalpProxy/HalpConnect.h"
#include "platform/mfc/CEdit.h"
#include "platform/win32/codepage.h"
#include "platform/win32/resstrings.h"

namespace {

// The notices' and act pop-ups' icons: the 32 x 32 picture and the 16 x 16 close mark.
constexpr UINT kIconMsgConn = 4, kIconPopupClose = 6545;
// The program's icon (messages and the banner) and the warning pop-up's picture.
constexpr UINT kIconProgram = 2, kIconWarning = 7050;
// The session notice's message box: pale yellow behind black text.
constexpr COLORREF kNoticeBoxBack = RGB(250, 250, 190);

// An icon of the resources at the size; the stock icon when the resources lack it, so that the
// pop-up still shows a picture.
HICON ResourceIcon(UINT id, int size, LPCSTR stock) {
  // LR_SHARED leaves the icon with the system, so neither the pop-up nor the caller may destroy
  // the handle.
  if (HICON icon = static_cast<HICON>(::LoadImage(nullptr, MAKEINTRESOURCE(id), IMAGE_ICON, size, size, LR_SHARED)))
    return icon;
  return ::LoadIcon(nullptr, stock);
}

// The close button of a notice: icon 6545 at 16 x 16 in the rectangle.
CXTPPopupItem* AddCloseIcon(CXTPPopupControl* p, CRect rc) {
  CXTPPopupItem* close = p->AddItem(new CXTPPopupItem(rc));
  close->SetIcon(static_cast<HICON>(::LoadImage(nullptr, MAKEINTRESOURCE(kIconPopupClose), IMAGE_ICON, 16, 16, LR_SHARED)));
  // This id is only the default. ShowActWarning sets another one on the returned item, so that the
  // mark belongs to the act pop-ups.
  close->SetID(ID_POPUP_NOTICE_CLOSE);
  close->SetButton(TRUE);
  return close;
}

// The text of a string resource, or an empty string when the id isn't found. The copy through
// std::string supplies the terminating null, which a string_view doesn't promise.
CString S(UINT id) {
  std::string_view s;
  return FindResourceString(id, &s) ? CString(std::string(s).c_str()) : CString();
}

// A pop-up's position is its bottom right corner, not its top left. At position (1000, 700) with a
// size of 282 x 168 the rectangle is (718, 532, 1000, 700).
CRect PopupRect(const CXTPPopupControl* p) {
  CPoint c = p->GetPopupPos();
  CSize s = p->GetPopupSize();
  return CRect(c.x - s.cx, c.y - s.cy, c.x, c.y);
}

// The bottom right corner of the primary screen's work area, which leaves out the taskbar. It is
// the anchor for a pop-up whose position hasn't been set.
CPoint WorkAreaCorner() {
  RECT work = {};
  ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
  return CPoint(work.right, work.bottom);
}

// The full-width colon of the upgrade notice's message line.
CString FullWidthColon() { return ACP("："); }

// A plain filled rectangle: an item with no text, only a background and a border colour.
CXTPPopupItem* Box(CXTPPopupControl* p, CRect rc, COLORREF back, COLORREF border) {
  return p->AddItem(new CXTPPopupItem(&rc, nullptr, back, border));
}

// Only web addresses are opened from a server's message.
bool IsWebAddress(const CString& url) {
  // The test runs on a lower-case copy, so the scheme may be written in any case. The scheme must
  // stand at position 0: an address with a leading space or with another scheme is refused.
  CString lower = url;
  lower.MakeLower();
  return lower.Find("http://") == 0 || lower.Find("https://") == 0;
}

}  // namespace

void CWarningBannerPopup::Close() {
  SetPopupState(xtpPopupStateCollapsing);
  UpdateState(TRUE);
  if (GetSafeHwnd()) ShowWindow(SW_HIDE);
}

BEGIN_MESSAGE_MAP(CPopupEdit, CEdit)
  ON_WM_CTLCOLOR_REFLECT()
END_MESSAGE_MAP()

CPopupEdit::CPopupEdit(COLORREF back) : m_back(back) { m_brush.CreateSolidBrush(back); }

// Message reflection lets the edit answer its parent's colour request itself. The text background
// and the brush need the same colour, because the brush fills the area that no text covers. The
// brush stays owned by m_brush and must live as long as the control.
HBRUSH CPopupEdit::CtlColor(CDC* pDC, UINT) {
  pDC->SetTextColor(m_text);
  pDC->SetBkColor(m_back);
  return static_cast<HBRUSH>(m_brush.GetSafeHandle());
}

// For kind 1 the icon's id lies a fixed 77 below the command's id, so those two groups of resource
// ids must be renumbered together. Other kinds share one icon.
UINT NoticeLinkIcon(int kind, UINT linkCommand) { return kind == 1 ? linkCommand - 77 : 6546; }

CNoticePopup::~CNoticePopup() {
  // The text box is a child window. It is destroyed here while its C++ object still exists, before
  // m_text frees that object.
  if (m_text && m_text->GetSafeHwnd()) m_text->DestroyWindow();
}

// Finds a bottom right corner where a w x h pop-up overlaps none of the others, going up from the
// anchor and then to the left. With the anchor at (1920, 1040), a size of 282 x 168 and one pop-up
// already in the corner, the first pass moves to (1920, 872), the second moves nothing, and that
// corner is returned. Rectangles that merely touch don't count as overlapping.
CPoint ArrangePopupCorner(int w, int h, CPoint anchor, const std::vector<CRect>& others) {
  auto rectOf = [&](CPoint c) { return CRect(c.x - w, c.y - h, c.x, c.y); };
  CPoint c = anchor;
  CRect r = rectOf(c);
  bool giveUp = false;
  // One walk, oldest first, stacks a column of the list's own pop-ups. Another owner's pop-up in
  // the corner (the symbol-alert pop-up) may stand anywhere in that column, so a move up past a
  // later pop-up can land on an earlier one: the walk goes on until a pass moves nothing.
  for (size_t pass = 0; pass <= others.size() && !giveUp; ++pass) {
    bool moved = false, stopped = false;
    for (const CRect& e : others) {
      CRect overlap;
      if (overlap.IntersectRect(&r, &e)) {
        moved = true;
        c = CPoint(e.right, e.top);
        r = rectOf(c);
        // The column is full, so a new one starts at the anchor's height, left of the pop-up just
        // met. With 168 high pop-ups from 1040 upwards, six fit and the sixth ends at 32. The
        // seventh would begin at -136, and therefore goes to the corner (1638, 1040).
        if (r.top < 0) {
          c = CPoint(e.left, anchor.y);
          r = rectOf(c);
        }
      }
      // Still above the screen at the bottom of a new column means that the pop-up is taller than
      // the space over the anchor, so no column can hold it.
      if (r.top < 0) {
        giveUp = true;
        break;
      }
      // Past the left edge, or outside the area up and left of the anchor, further moves can't
      // help.
      if (r.left < 0 || r.bottom > anchor.y || r.right > anchor.x) {
        stopped = true;
        break;
      }
    }
    if (!moved || stopped) break;
  }
  // With no free place the pop-up goes to the anchor and covers another one, which is better than
  // standing partly off the screen.
  if (giveUp || r.top < 0 || r.left < 0 || r.bottom > anchor.y || r.right > anchor.x) c = anchor;
  return c;
}

CSessionPopups::CSessionPopups() = default;
// The body runs before the members are destroyed, so the pop-ups and their text boxes go while the
// fonts still exist.
CSessionPopups::~CSessionPopups() { DestroyAll(); }

// Creates the shared fonts on first use. The flag keeps later calls from creating a font in a
// CFont that already holds one. The edit controls use these fonts without owning them, so the
// fonts must outlive the pop-ups.
void CSessionPopups::MakeFonts() {
  if (m_fonts) return;
  m_fonts = true;
  m_font15.CreateFont(15, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0, 0, 0, "Arial");
  m_font15Bold.CreateFont(15, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0, 0, 0, "Arial");
  m_font18.CreateFont(18, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0, 0, 0, "Arial");
  m_font18Bold.CreateFont(18, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0, 0, 0, "Arial");
  HDC screen = ::GetDC(nullptr);
  int dpi = screen ? ::GetDeviceCaps(screen, LOGPIXELSY) : 96;
  if (screen) ::ReleaseDC(nullptr, screen);
  if (dpi <= 0) dpi = 96;
  // The toolkit's regular font, 16 units at 96 dots per inch; the message font one unit larger.
  CXTPPopupPaintManager pm;
  LOGFONT lf = {};
  pm.m_fntText.GetLogFont(&lf);
  LOGFONT w = lf;
  // A negative height asks for the character height without the internal leading. At 120 dots per
  // inch this gives -16 * 120 / 96 = -20.
  w.lfHeight = -16 * dpi / 96;
  w.lfWeight = FW_NORMAL;
  m_fontWarning.CreateFontIndirect(&w);
  w.lfWeight = FW_BOLD;
  m_fontWarningBold.CreateFontIndirect(&w);
  LOGFONT m = lf;
  // The sign of the height selects how it is measured, so one unit larger means one step away from
  // zero: -12 becomes -13, and 12 becomes 13.
  m.lfHeight = m.lfHeight < 1 ? m.lfHeight - 1 : m.lfHeight + 1;
  m_fontMessage.CreateFontIndirect(&m);
  // The session notice: 16-pixel Arial, its message box one pixel larger.
  m_font16.CreateFont(16, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0, 0, 0, "Arial");
  m_font16Bold.CreateFont(16, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0, 0, 0, "Arial");
  m_font17.CreateFont(17, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0, 0, 0, "Arial");
}

CXTPPopupItem* CSessionPopups::Text(CXTPPopupControl* p, CRect rc, const CString& text, CFont* font, COLORREF color,
                                    UINT align) {
  CXTPPopupItem* item = p->AddItem(new CXTPPopupItem(&rc, text));
  item->SetTextFont(font);
  item->SetTextColor(color);
  item->SetTextAlignment(align);
  return item;
}

// Sets the position of a pop-up that isn't shown yet. It must run before the pop-up joins its
// list, or the pop-up would meet its own rectangle and move away from it.
void CSessionPopups::Arrange(CXTPPopupControl* popup, CSize size, const std::vector<CXTPPopupControl*>& list) {
  CPoint anchor = popup->GetPopupPos();
  // (-1, -1) is taken as "no position set"; any other position is kept as the anchor.
  if (anchor == CPoint(-1, -1)) anchor = WorkAreaCorner();
  // The other owners' rectangles come first and the list's own pop-ups follow from oldest to
  // newest, the order in which ArrangePopupCorner walks them.
  std::vector<CRect> others = m_otherPopups ? m_otherPopups() : std::vector<CRect>();
  for (const CXTPPopupControl* e : list) others.push_back(PopupRect(e));
  popup->SetPopupPos(ArrangePopupCorner(size.cx, size.cy, anchor, others));
}

// The screen rectangles of the pop-ups that are really visible, read from the windows and not from
// the requested positions. The banner is not among them.
std::vector<CRect> CSessionPopups::GetShownRects() const {
  std::vector<CRect> shown;
  const auto add = [&shown](const CXTPPopupControl* p) {
    if (p == nullptr || !p->GetSafeHwnd() || !p->IsWindowVisible()) return;
    CRect rc;
    p->GetWindowRect(&rc);
    if (!rc.IsRectEmpty()) shown.push_back(rc);
  };
  for (const CXTPPopupControl* p : m_act) add(p);
  for (const CXTPPopupControl* p : m_notices) add(p);
  add(m_popup);
  return shown;
}

void CSessionPopups::Bury(CXTPPopupControl* popup) {
  // The pop-up may still be inside its own notification: it is deleted later, hidden now.
  if (popup->GetSafeHwnd()) popup->ShowWindow(SW_HIDE);
  // Ownership passes to m_buried here. The caller must also drop its own pointer to the pop-up,
  // since burying the same one twice would delete it twice.
  m_buried.emplace_back(popup);
}

// Must not run while a buried pop-up's own code is still on the call stack. That is why it is
// called when a new pop-up is built and at teardown, and not by Bury.
void CSessionPopups::DeleteBuried() {
  for (auto& p : m_buried)
    if (p->GetSafeHwnd()) p->DestroyWindow();
  m_buried.clear();
}

// ---- Act pop-ups ----------------------------------------------------------------------------

BOOL CSessionPopups::CanShowActWarning(const ActReport* r) const {
  if (!r) return FALSE;
  if ((r->flags & ACT_SEND) && !(r->flags & ACT_FAILED)) return FALSE;
  if ((r->flags & ACT_QUIET) && !(r->flags & ACT_FAILED)) return FALSE;
  // The table can switch off one account's reports by market group and report type: zero or less
  // suppresses. Without the callback nothing is suppressed here.
  if (m_actTable && m_actTable(r->tsid, ActMarketGroup(r->marketKind), r->reportType) <= 0) return FALSE;
  return m_displayState == 0;
}

// The path for incoming reports. Bit 0x02 of m_actReportAuto switches the whole path on, then bits
// 0x01 and 0x02 of m_actReportWarn admit orders and fills. A report with both flags needs both
// bits, and one with neither flag depends on the master bit and CanShowActWarning alone.
BOOL CSessionPopups::OnActReport(const ActReport& report) {
  if (!(m_actReportAuto & 0x02)) return FALSE;
  if ((report.flags & ACT_ORDER) && !(m_actReportWarn & 0x01)) return FALSE;
  if ((report.flags & ACT_FILL) && !(m_actReportWarn & 0x02)) return FALSE;
  if (!CanShowActWarning(&report)) {
    GoxMainLog()(GOXLOG_INFO).Write("msn msg be filtered!!");
    return FALSE;
  }
  return ShowActWarning(std::make_unique<ActReport>(report), FALSE);
}

// Skips the user's report settings and the table: a failed report needs only a display state of 0.
// The pop-up is the tall one, 198 high and not 168.
BOOL CSessionPopups::ShowOrderErrorWarning(const ActReport& report) {
  if (!(report.flags & ACT_FAILED) || m_displayState != 0) return FALSE;
  return ShowActWarning(std::make_unique<ActReport>(report), TRUE);
}

// Takes its own copy of the report, because the pop-up outlives the caller's report and a click on
// the details link reads it later.
BOOL CSessionPopups::ShowActWarning(std::unique_ptr<ActReport> report, BOOL tall) {
  DeleteBuried();
  if (!report) return FALSE;
  const int H = tall ? 198 : 168, W = 282;
  const unsigned f = report->flags;
  // The order flag is tested first, so it decides the caption when the fill flag is set as well.
  // Only orders have a separate caption for failure.
  const UINT titleId = (f & ACT_ORDER) ? ((f & ACT_FAILED) ? 37239 : 37235) : ((f & ACT_FILL) ? 37236 : 37237);
  ReportContent content;
  // The content is fetched before the pop-up is created, so a failure here leaves nothing to free.
  if (!GetReportContent(report.get(), &content, tall)) {
    GoxMainLog()(GOXLOG_INFO).Write("CFrameMgr::GetReportContent() fali!! ");
    return FALSE;
  }
  MakeFonts();
  auto* p = new CActWarningPopup;
  p->RemoveAllItems();
  const COLORREF border = RGB(172, 168, 153), black = RGB(0, 0, 0);
  Box(p, CRect(0, 0, W, H), RGB(236, 233, 217), border);
  const COLORREF body = report->side == 'B' ? RGB(254, 244, 244) : report->side == 'S' ? RGB(225, 244, 253) : RGB(236, 233, 217);
  Box(p, CRect(5, 25, W - 5, H - 5), body, border);
  CXTPPopupItem* details = Text(p, CRect(222, 27, 282, 45), S(37238), &m_font15, black, DT_LEFT | DT_SINGLELINE | DT_VCENTER);
  details->SetID(ID_POPUP_ACT_DETAILS);
  details->SetHyperLink(TRUE);
  CString when = S(37258);
  // A time of 0 means none was given, and the label then stands alone.
  if (report->time) {
    // The brokerage stamps the report by its own clock: shown as it reads, not moved by the gap
    // between the market's clock and this machine's.
    struct tm tmv = {};
    localtime_r(&report->time, &tmv);
    char b[32];
    std::strftime(b, sizeof b, "%H:%M:%S", &tmv);
    when += b;
    // Three digits with leading zeros: 09:05:03 with 7 milliseconds reads "09:05:03.007". Zero
    // milliseconds add nothing.
    if (report->milliseconds > 0) when.AppendFormat(".%03d", report->milliseconds);
  }
  Text(p, CRect(50, 45, 282, 63), when, &m_font15, black, DT_LEFT | DT_SINGLELINE | DT_VCENTER);
  COLORREF color = black;
  if (report->side == 'B') color = RGB(255, 50, 50);
  // Sells take the trade windows' sell colour; green while the trade colour table gives none.
  else if (report->side == 'S' && !CDealMgr::oColor.GetColor(1, &color)) color = RGB(0, 128, 0);
  int y = 70;
  const CString* texts[] = {&content.title, &content.line1, &content.line2};
  // The three texts flow downwards. Each starts 16 high, CalculateHeight fits it to its wrapped
  // text, and its new bottom is where the next one begins. Font and weight must be set before the
  // measurement, since bold text is wider and may wrap earlier.
  for (int i = 0; i < 3; ++i) {
    CXTPPopupItem* item = Text(p, CRect(8, y, 274, y + 16), *texts[i], i == 0 ? &m_font18Bold : &m_font15, color, DT_LEFT | DT_WORDBREAK);
    item->SetBold(i == 0);
    item->CalculateHeight();
    y = item->GetRect().bottom;
  }
  CXTPPopupItem* icon = p->AddItem(new CXTPPopupItem(CRect(12, 30, 44, 62)));
  icon->SetIcon(ResourceIcon(kIconMsgConn, 32, IDI_INFORMATION));
  CXTPPopupItem* caption = Text(p, CRect(5, 0, 282, 25), S(titleId), &m_font15Bold, black, DT_LEFT | DT_SINGLELINE | DT_VCENTER);
  caption->SetBold(TRUE);
  AddCloseIcon(p, CRect(261, 4, 277, 20))->SetID(ID_POPUP_ACT_CLOSE);
  CXTPPopupItem* closeAll = Text(p, CRect(200, 4, 259, 30), S(37240), &m_font15, black, DT_LEFT | DT_SINGLELINE | DT_VCENTER);
  closeAll->SetHyperLink(TRUE);
  closeAll->SetID(ID_POPUP_ACT_CLOSE_ALL);
  p->SetTheme(nullptr);
  p->SetPopupAnimation(xtpPopupAnimationNone);
  p->SetShowDelay(0);
  p->SetAnimateDelay(500);
  p->SetTransparency(242);
  p->SetPopupSize(CSize(W, H));
  p->AllowMove(TRUE);
  Arrange(p, CSize(W, H), std::vector<CXTPPopupControl*>(m_act.begin(), m_act.end()));
  m_act.push_back(p);
  // The reference names the report object itself, so it stays valid for the log lines after the
  // pointer moves into the pop-up. Even a pop-up closed during Show is only buried.
  const ActReport& r = *report;
  p->m_report = std::move(report);
  p->Show(m_parent ? CWnd::FromHandle(m_parent) : nullptr);
  if (r.dealType == 8 || r.dealType == 10)
    GoxMainLog()(GOXLOG_INFO).Write("CFrameMgr::ShowActWarnning show msn!! - %s,%s,%s,%s,%d", (LPCTSTR)r.tsid,
                                    (LPCTSTR)r.symbolId, (LPCTSTR)r.symbolId2, (LPCTSTR)r.orderNo, static_cast<int>(r.flags));
  else
    GoxMainLog()(GOXLOG_INFO).Write("CFrameMgr::ShowActWarnning show msn!! - %s,%s,%s,%d", (LPCTSTR)r.tsid,
                                    (LPCTSTR)r.symbolId, (LPCTSTR)r.orderNo, static_cast<int>(r.flags));
  return TRUE;
}

void CSessionPopups::CloseAllAct() {
  // Closing takes each pop-up out of the list (its state notification).
  for (CActWarningPopup* p : std::vector<CActWarningPopup*>(m_act)) p->Close();
  // Pop-ups without a parent to tell go now.
  for (CActWarningPopup* p : std::vector<CActWarningPopup*>(m_act)) OnActPopupNotify(XTP_PCN_STATECHANGED, reinterpret_cast<LPARAM>(p));
}

// The meaning of arg depends on the code: an item for a click, a pop-up for a state change. A
// click doesn't say which pop-up it came from, so each pop-up's items are searched for the
// pointer.
BOOL CSessionPopups::OnActPopupNotify(int code, LPARAM arg) {
  if (code == XTP_PCN_ITEMCLICK) {
    auto* item = reinterpret_cast<CXTPPopupItem*>(arg);
    auto it = std::find_if(m_act.begin(), m_act.end(), [&](CActWarningPopup* p) {
      for (int i = 0; i < p->GetItemCount(); ++i)
        if (p->GetItem(i) == item) return true;
      return false;
    });
    if (it == m_act.end()) return FALSE;
    CActWarningPopup* p = *it;
    if (item->GetID() == ID_POPUP_ACT_CLOSE_ALL) {
      CloseAllAct();
      return TRUE;
    }
    // The details callback runs before the pop-up closes, while it still holds the report. Pop-ups
    // without a report skip it.
    if (item->GetID() == ID_POPUP_ACT_DETAILS && p->m_report && m_showOrder) m_showOrder(*p->m_report);
    p->Close();
    // Repeats the notification for a pop-up whose parent didn't deliver one. If it did arrive, p
    // is no longer in the list and this call does nothing; p itself is still valid, as Bury only
    // hides it.
    OnActPopupNotify(XTP_PCN_STATECHANGED, reinterpret_cast<LPARAM>(p));
    return TRUE;
  }
  if (code == XTP_PCN_STATECHANGED) {
    auto* p = reinterpret_cast<CXTPPopupControl*>(arg);
    auto it = std::find(m_act.begin(), m_act.end(), p);
    // The list is checked first, so a pointer that isn't one of the act pop-ups is never
    // dereferenced. States before the closed one, such as collapsing, are left for a later
    // notification.
    if (it == m_act.end() || p->GetPopupState() != xtpPopupStateClosed) return FALSE;
    m_act.erase(it);
    Bury(p);
    return TRUE;
  }
  return FALSE;
}

// ---- Notices --------------------------------------------------------------------------------

BOOL CSessionPopups::ShowMessagePopup() {
  DeleteBuried();
  MakeFonts();
  auto* p = new CNoticePopup;
  p->RemoveAllItems();
  Box(p, CRect(0, 0, 320, 240), RGB(192, 225, 255), RGB(0, 0, 0));
  Box(p, CRect(5, 25, 315, 235), RGB(225, 232, 255), RGB(64, 64, 64));
  // Key, source name and address; the address is the rest of the text, commas and all (a web
  // address may hold them in its query).
  CString parts[3];
  // Splits at the first two commas only. "7,News,page?a=1,2" gives "7", "News" and "page?a=1,2".
  // With "7,News" the address stays empty and the pop-up gets no link.
  for (int i = 0, from = 0; i < 3 && from <= m_message.link.GetLength(); ++i) {
    int comma = i == 2 ? -1 : m_message.link.Find(',', from);
    parts[i] = comma < 0 ? m_message.link.Mid(from) : m_message.link.Mid(from, comma - from);
    if (comma < 0) break;
    from = comma + 1;
  }
  const CString& source = parts[1];
  const CString& address = parts[2];
  CXTPPopupItem* app = Text(p, CRect(50, 28, 200, 42), S(57344), nullptr, RGB(0, 61, 178), DT_LEFT | DT_SINGLELINE | DT_VCENTER);
  app->SetBold(TRUE);
  CRect titleRc(50, 50, 312, 66);
  CXTPPopupItem* title = p->AddItem(new CXTPPopupItem(&titleRc, m_message.title, RGB(192, 192, 192), RGB(192, 192, 192)));
  title->SetTextAlignment(DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
  if (!address.IsEmpty()) {
    CXTPPopupItem* link = Text(p, CRect(190, 28, 312, 45), S(37066), nullptr, RGB(0, 0, 255), DT_RIGHT | DT_SINGLELINE | DT_END_ELLIPSIS);
    link->SetID(m_message.linkItemId);
    link->SetHyperLink(TRUE);
  }
  CXTPPopupItem* icon = p->AddItem(new CXTPPopupItem(CRect(12, 30, 44, 62)));
  icon->SetIcon(ResourceIcon(kIconProgram, 32, IDI_APPLICATION));
  CString caption;
  caption.Format("%s [%s]", (LPCTSTR)S(37029), (LPCTSTR)source);
  CXTPPopupItem* cap = Text(p, CRect(5, 1, 320, 25), caption, nullptr, RGB(255, 0, 0), DT_LEFT | DT_SINGLELINE | DT_VCENTER);
  cap->SetBold(TRUE);
  AddCloseIcon(p, CRect(300, 5, 317, 21));
  p->SetTheme(nullptr);
  // The clamp comes before the cast, since a plain cast to BYTE would turn 300 into 44 and not
  // 255.
  p->SetTransparency(static_cast<BYTE>(std::clamp(m_message.transparency, 0, 255)));
  p->SetAnimateDelay(m_message.animateDelay);
  p->SetShowDelay(m_message.showDelay);
  p->SetPopupAnimation(xtpPopupAnimationNone);
  p->SetPopupSize(CSize(320, 240));
  p->AllowMove(TRUE);
  Arrange(p, CSize(320, 240), std::vector<CXTPPopupControl*>(m_notices.begin(), m_notices.end()));
  p->Show(m_parent ? CWnd::FromHandle(m_parent) : nullptr);
  // The text box needs the pop-up's window as its parent, so it can only be created after Show. If
  // either window is lacking, m_text still holds an object without a window, which is why its
  // users test GetSafeHwnd.
  auto edit = std::make_unique<CEdit>();
  if (p->GetSafeHwnd() && edit->Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_WANTRETURN | ES_READONLY | ES_MULTILINE,
                                       CRect(8, 70, 312, 232), p, 1)) {
    edit->SetWindowText(m_message.content);
    edit->SetFont(&m_fontMessage);
  }
  p->m_text = std::move(edit);
  p->m_address = address;
  if (!address.IsEmpty() && p->GetSafeHwnd()) p->SetWindowText(address);
  m_notices.push_back(p);
  return TRUE;
}

// Shows the current warning as a one-line banner, or removes it when the show value is 0 or the
// mini warning is on. It refuses in full screen without a tool bar and for a type outside 1 to 4;
// a text that isn't a number reads as 0 and is refused too.
BOOL CSessionPopups::ShowWarningBanner() {
  DeleteBuried();
  if (m_fullScreenNoToolBar && m_fullScreenNoToolBar()) return FALSE;
  const int type = std::atoi(m_warnType), show = std::atoi(m_warnShow);
  if (type < 1 || type > 4) return FALSE;
  // There is at most one banner. The old one is buried and not deleted, as it may be the sender of
  // a running notification.
  auto drop = [this] {
    if (m_banner) Bury(m_banner);
    m_banner = nullptr;
  };
  if ((m_miniWarning && m_miniWarning()) || show == 0) {
    drop();
    return TRUE;
  }
  drop();
  MakeFonts();
  // This screen DC stays open beyond the resolution query, because the banner's text is measured
  // on it further down.
  HDC screen = ::GetDC(nullptr);
  int dpi = screen ? ::GetDeviceCaps(screen, LOGPIXELSY) : 96;
  if (dpi <= 0) dpi = 96;
  if (!m_fontBanner.GetSafeHandle()) {
    CXTPPopupPaintManager pm;
    LOGFONT lf = {};
    pm.m_fntText.GetLogFont(&lf);
    lf.lfHeight = -18 * dpi / 96;
    lf.lfWeight = FW_BOLD;
    m_fontBanner.CreateFontIndirect(&lf);
  }
  struct tm tmv = {};
  HalpServerClockTm(0, &tmv);
  char stamp[16];
  std::strftime(stamp, sizeof stamp, "%H:%M:%S ", &tmv);
  const CString text = CString(stamp) + S(64965 + static_cast<UINT>(type));
  // One full-width character is measured along with the text. Its width keeps room at the right
  // end for the close mark, so the mark doesn't cover the text.
  const CString wide = ACP("國");
  CSize ext(0, 0), one(0, 0);
  if (screen) {
    HGDIOBJ old = ::SelectObject(screen, m_fontBanner.GetSafeHandle());
    CString measured = text + wide;
    ::GetTextExtentPoint32A(screen, measured, measured.GetLength(), &ext);
    ::GetTextExtentPoint32A(screen, wide, wide.GetLength(), &one);
    ::SelectObject(screen, old);
    ::ReleaseDC(nullptr, screen);
  }
  // The sizes follow the system's menu and caption heights. If these add up to 42, H is 42 * 96 /
  // 72 = 56, the margin m is 9, and the icon spans 9 to 46. A measured text of 300 then makes the
  // banner 300 + 112 = 412 wide.
  const int H = (GetSystemMetrics(SM_CYMENUSIZE) + GetSystemMetrics(SM_CYCAPTION)) * 96 / 72, m = H / 6, W = ext.cx + 2 * H;
  auto* b = new CWarningBannerPopup;
  b->RemoveAllItems();
  const COLORREF back = RGB(255, 255, 211);
  Box(b, CRect(0, 0, W, H), back, back);
  CXTPPopupItem* icon = b->AddItem(new CXTPPopupItem(CRect(m, m, 5 * H / 6, 5 * H / 6)));
  icon->SetIcon(ResourceIcon(kIconProgram, std::max(5 * H / 6 - m, 1), IDI_APPLICATION));
  CRect textRc(H, (H - ext.cy) / 2, H + ext.cx, (H - ext.cy) / 2 + ext.cy);
  CXTPPopupItem* t = b->AddItem(new CXTPPopupItem(&textRc, text, back, back));
  t->SetTextFont(&m_fontBanner);
  t->SetTextColor(RGB(86, 85, 84));
  t->SetBold(TRUE);
  t->SetTextAlignment(DT_LEFT | DT_WORDBREAK | DT_NOPREFIX);
  // The close mark leaves out its light grey as well as what its mask does.
  CXTPPopupItem* close = AddCloseIcon(b, CRect(W - one.cx - m, m, W - m, m + one.cy));
  close->SetIcon(close->GetIcon(), RGB(192, 192, 192));
  b->SetTheme(nullptr);
  b->SetPopupAnimation(xtpPopupAnimationNone);
  b->SetShowDelay(0);
  b->SetTransparency(200);
  b->SetPopupSize(CSize(W, H));
  b->AllowMove(FALSE);
  m_banner = b;
  // The banner goes to the first main frame that is visible, enabled and not minimized. If there
  // is none, it is kept in m_banner without being shown.
  for (HWND f : m_mainFrames ? m_mainFrames() : std::vector<HWND>()) {
    if (!::IsWindowVisible(f) || !::IsWindowEnabled(f) || ::IsIconic(f)) continue;
    RECT rc;
    ::GetWindowRect(f, &rc);
    // The position is the bottom right corner, hence the added height: with the frame's top at 100
    // and H = 56 the banner covers 100 to 156, level with the frame's top edge.
    b->SetPopupPos(CPoint(rc.right, rc.top + H));
    b->Show(m_parent ? CWnd::FromHandle(m_parent) : nullptr);
    break;
  }
  return TRUE;
}

// Shows the current warning as a notice, with at most one pop-up for each of the four types. A new
// warning replaces the old one of its type, and a show value of 0 only removes it.
BOOL CSessionPopups::ShowWarningPopup() {
  DeleteBuried();
  if (m_fullScreenNoToolBar && m_fullScreenNoToolBar()) return FALSE;
  const int type = std::atoi(m_warnType), show = std::atoi(m_warnShow);
  if (type < 1 || type > 4) return FALSE;
  if (CNoticePopup* old = m_warnings[type - 1]) {
    // The slot is only a second pointer to a pop-up in m_notices and owns nothing. It is cleared
    // first, so it can't keep pointing to a buried pop-up.
    m_warnings[type - 1] = nullptr;
    auto it = std::find(m_notices.begin(), m_notices.end(), old);
    if (it != m_notices.end()) {
      m_notices.erase(it);
      if (old->m_text && old->m_text->GetSafeHwnd()) old->m_text->DestroyWindow();
      Bury(old);
    }
  }
  if (show == 0) return TRUE;
  MakeFonts();
  auto* p = new CNoticePopup;
  p->m_warningType = type;
  p->RemoveAllItems();
  Box(p, CRect(0, 0, 320, 160), RGB(192, 225, 255), RGB(0, 0, 0));
  Box(p, CRect(5, 25, 315, 155), RGB(255, 255, 211), RGB(64, 64, 64));
  Text(p, CRect(12, 5, 200, 25), S(57344), &m_fontWarning, RGB(19, 113, 199), DT_LEFT | DT_SINGLELINE | DT_VCENTER);
  CXTPPopupItem* icon = p->AddItem(new CXTPPopupItem(CRect(13, 33, 48, 68)));
  icon->SetIcon(ResourceIcon(kIconWarning, 32, IDI_WARNING));
  CXTPPopupItem* head = Text(p, CRect(56, 44, 300, 60), S(64965 + static_cast<UINT>(type)), &m_fontWarningBold, RGB(0, 0, 0),
                             DT_LEFT | DT_SINGLELINE | DT_VCENTER);
  head->SetBold(TRUE);
  CXTPPopupItem* closeAll = Text(p, CRect(220, 1, 300, 25), S(37240), &m_fontWarning, RGB(0, 0, 0), DT_LEFT | DT_SINGLELINE | DT_VCENTER);
  closeAll->SetID(ID_POPUP_NOTICE_CLOSE_ALL);
  closeAll->SetHyperLink(TRUE);
  AddCloseIcon(p, CRect(300, 5, 317, 21));
  p->SetTheme(nullptr);
  p->SetPopupAnimation(xtpPopupAnimationNone);
  p->SetShowDelay(0);
  p->SetAnimateDelay(m_warningAnimateDelay);
  p->SetPopupSize(CSize(320, 160));
  p->AllowMove(TRUE);
  Arrange(p, CSize(320, 160), std::vector<CXTPPopupControl*>(m_notices.begin(), m_notices.end()));
  p->Show(m_parent ? CWnd::FromHandle(m_parent) : nullptr);
  CString detail;
  const int param = std::atoi(m_warnParam);
  // The type was checked to be 1 to 4, so the default branch is type 4. For type 2 a parameter
  // below 1, including an empty one, selects the text without a number.
  switch (type) {
    case 1: detail.Format(S(64961), (LPCTSTR)m_warnParam); break;
    case 2:
      if (param < 1) detail = S(64964);
      else detail.Format(S(64962), (LPCTSTR)m_warnParam);
      break;
    case 3: detail = S(64963); break;
    default:
      // Format doesn't check its arguments, so this resource string must hold placeholders for
      // exactly these strings, in this order.
      detail.Format(S(64965), (LPCTSTR)m_warnParam, (LPCTSTR)S(57344), (LPCTSTR)m_programFolder, (LPCTSTR)S(57344));
      break;
  }
  struct tm tmv = {};
  HalpServerClockTm(0, &tmv);
  char stamp[16];
  std::strftime(stamp, sizeof stamp, "%H:%M:%S ", &tmv);
  auto edit = std::make_unique<CEdit>();
  if (p->GetSafeHwnd() && edit->Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_WANTRETURN | ES_READONLY | ES_MULTILINE,
                                       CRect(6, 78, 312, 154), p, 1)) {
    edit->SetFont(&m_fontWarning);
    edit->SetWindowText(CString(stamp) + detail);
    edit->UpdateWindow();
  }
  p->m_text = std::move(edit);
  m_notices.push_back(p);
  m_warnings[type - 1] = p;
  return TRUE;
}

// Closes the message and warning notices alike, since both are in m_notices. The banner and the
// session notice stay. The loops run over copies for the same reason as in CloseAllAct.
void CSessionPopups::CloseAllNotices() {
  for (CNoticePopup* p : std::vector<CNoticePopup*>(m_notices)) p->Close();
  for (CNoticePopup* p : std::vector<CNoticePopup*>(m_notices))
    OnNoticePopupNotify(XTP_PCN_STATECHANGED, reinterpret_cast<LPARAM>(p));
}

BOOL CSessionPopups::OnNoticePopupNotify(int code, LPARAM arg) {
  // The banner isn't in m_notices, so it is looked at first. Only its close mark is handled; a
  // click on another of its items matches no notice below and returns FALSE.
  if (code == XTP_PCN_ITEMCLICK && m_banner) {
    auto* item = reinterpret_cast<CXTPPopupItem*>(arg);
    for (int i = 0; i < m_banner->GetItemCount(); ++i)
      if (m_banner->GetItem(i) == item && item->GetID() == ID_POPUP_NOTICE_CLOSE) {
        Bury(m_banner);
        m_banner = nullptr;
        return TRUE;
      }
  }
  // The banner's state changes are claimed without any action, because the banner is retired
  // through Bury and not by reaching the closed state.
  if (code == XTP_PCN_STATECHANGED && m_banner && reinterpret_cast<CXTPPopupControl*>(arg) == m_banner) return TRUE;
  if (code == XTP_PCN_ITEMCLICK) {
    auto* item = reinterpret_cast<CXTPPopupItem*>(arg);
    auto it = std::find_if(m_notices.begin(), m_notices.end(), [&](CNoticePopup* p) {
      for (int i = 0; i < p->GetItemCount(); ++i)
        if (p->GetItem(i) == item) return true;
      return false;
    });
    if (it == m_notices.end()) return FALSE;
    CNoticePopup* p = *it;
    if (item->GetID() == ID_POPUP_NOTICE_CLOSE_ALL) {
      CloseAllNotices();
      return TRUE;
    }
    if (item->GetID() == ID_POPUP_SERVICE_PAGE && IsWebAddress(S(37094)) && m_openUrl) m_openUrl(S(37094));
    if (item->GetID() == ID_POPUP_MESSAGE_LINK && !p->m_address.IsEmpty()) {
      // The placeholder is replaced in a copy, so the stored address stays as it came. The web
      // address test follows the replacement and therefore judges the very text that is opened.
      CString url = p->m_address;
      url.Replace("@TSID", m_firstTsid ? static_cast<LPCTSTR>(m_firstTsid()) : "");
      if (IsWebAddress(url) && m_openUrl) m_openUrl(url);
      else GoxMainLog()(GOXLOG_INFO).Write("message link refused: not a web address");
    }
    // Whatever item was clicked, other than the one that closes all, the click ends by closing
    // this notice.
    if (p->m_text && p->m_text->GetSafeHwnd()) p->m_text->DestroyWindow();
    p->Close();
    OnNoticePopupNotify(XTP_PCN_STATECHANGED, reinterpret_cast<LPARAM>(p));
    return TRUE;
  }
  if (code == XTP_PCN_STATECHANGED) {
    auto* p = reinterpret_cast<CXTPPopupControl*>(arg);
    auto it = std::find(m_notices.begin(), m_notices.end(), p);
    if (it == m_notices.end() || p->GetPopupState() != xtpPopupStateClosed) return FALSE;
    // A warning notice also has a slot by type. Clearing it here keeps ShowWarningPopup from
    // finding a pop-up that has already been buried.
    for (CNoticePopup*& w : m_warnings)
      if (w == p) w = nullptr;
    m_notices.erase(it);
    Bury(p);
    return TRUE;
  }
  return FALSE;
}

// Each handler compares arg with the pop-ups it knows and returns FALSE when it isn't theirs, so
// the next one can try. This rests on none of them dereferencing arg before it has been matched.
BOOL CSessionPopups::OnPopupNotify(WPARAM code, LPARAM arg) {
  if (OnActPopupNotify(static_cast<int>(code), arg)) return TRUE;
  if (OnNoticePopupNotify(static_cast<int>(code), arg)) return TRUE;
  return OnSessionPopupNotify(static_cast<int>(code), arg);
}

// ---- The trade message channel's notice ------------------------------------------------------

BOOL CSessionPopups::ShowMsgConnPopup(const CStringArray& lines) {
  DeleteBuried();
  MakeFonts();
  auto* p = new CActWarningPopup;
  p->RemoveAllItems();
  const COLORREF border = RGB(0xAC, 0xA8, 0x99), black = RGB(0, 0, 0);
  Box(p, CRect(0, 0, 282, 168), RGB(0xEC, 0xE9, 0xD9), border);
  Box(p, CRect(5, 25, 277, 163), RGB(0xFE, 0xF4, 0xF4), border);
  Text(p, CRect(50, 45, 282, 63), S(37188), &m_font18, black, DT_LEFT | DT_SINGLELINE | DT_VCENTER);
  int y = 70;
  for (INT_PTR i = 0; i < lines.GetSize() && i < 4; ++i) {
    CXTPPopupItem* line = Text(p, CRect(8, y, 274, 163), lines[i], &m_font18Bold, black, DT_LEFT | DT_WORDBREAK);
    line->SetBold(TRUE);
    line->CalculateHeight();
    y = line->GetRect().bottom;
  }
  // The icon item is as wide as its 32 x 32 icon, so that the icon is drawn whole.
  CXTPPopupItem* icon = p->AddItem(new CXTPPopupItem(CRect(12, 30, 44, 62)));
  icon->SetIcon(static_cast<HICON>(::LoadImage(nullptr, MAKEINTRESOURCE(kIconMsgConn), IMAGE_ICON, 32, 32, LR_SHARED)));
  Text(p, CRect(5, 0, 282, 25), "", &m_font15Bold, black, DT_VCENTER | DT_SINGLELINE);
  CXTPPopupItem* close = p->AddItem(new CXTPPopupItem(CRect(261, 4, 277, 20)));
  close->SetIcon(static_cast<HICON>(::LoadImage(nullptr, MAKEINTRESOURCE(kIconPopupClose), IMAGE_ICON, 16, 16, LR_SHARED)));
  close->SetID(ID_POPUP_ACT_CLOSE);
  close->SetButton(TRUE);
  CXTPPopupItem* closeAll = Text(p, CRect(200, 4, 259, 30), S(37240), &m_font15, black, DT_LEFT | DT_SINGLELINE | DT_VCENTER);
  closeAll->SetID(ID_POPUP_ACT_CLOSE_ALL);
  closeAll->SetHyperLink(TRUE);
  p->SetTheme(nullptr);
  p->SetPopupAnimation(xtpPopupAnimationNone);
  p->SetTransparency(242);
  p->SetAnimateDelay(500);
  p->SetPopupSize(CSize(282, 168));
  p->AllowMove(TRUE);
  // Bit 0x02 of the setting gives a show delay of 3000; otherwise it is 0, the value
  // ShowActWarning uses.
  p->SetShowDelay((m_actReportAutoClose & 0x02) ? 3000 : 0);
  Arrange(p, CSize(282, 168), std::vector<CXTPPopupControl*>(m_act.begin(), m_act.end()));
  m_act.push_back(p);
  p->Show(m_parent ? CWnd::FromHandle(m_parent) : nullptr);
  return TRUE;
}

// ---- The session's notice pop-up ------------------------------------------------------------

BOOL CSessionPopups::IsPopupClosed() const { return !m_popup || m_popup->GetPopupState() == xtpPopupStateClosed; }

BOOL CSessionPopups::ClosePopup() {
  if (m_popup) {
    if (m_popup->m_text && m_popup->m_text->GetSafeHwnd()) m_popup->m_text->DestroyWindow();
    m_popup->Close();
    // Close may already have delivered the state change, which sets m_popup to null. The second
    // test avoids using that null pointer and otherwise sends the notification by hand.
    if (m_popup) OnSessionPopupNotify(XTP_PCN_STATECHANGED, reinterpret_cast<LPARAM>(m_popup));
  }
  return TRUE;
}

// Fills the shared notice as kind 3, with a link for logging in again, and shows it. An open
// notice has to be closed first, as ShowPopupNotice refuses while one is up. The notice's
// transparency and animation delay keep their earlier values.
BOOL CSessionPopups::ShowPopupLogout(LPCTSTR text) {
  if (!IsPopupClosed()) {
    GoxMainLog()(GOXLOG_ALWAYS).Write("ShowPopupLogout: Another popup is not closed");
    ClosePopup();
  }
  m_notice.showDelay = 0;
  m_notice.kind = 3;
  m_notice.body = text ? text : "";
  m_notice.linkText = S(37067);
  m_notice.linkCommand = ID_POPUP_RELOGIN;
  ShowPopupNotice();
  return TRUE;
}

// Shows m_notice. The result is FALSE when a notice is still open or the text box can't be
// created. A system message that the settings hide counts as done and returns TRUE.
BOOL CSessionPopups::ShowPopupNotice() {
  DeleteBuried();
  if (!IsPopupClosed()) return FALSE;
  // A click on the notice reads m_notice again, so its fields must stay as they were shown until
  // the pop-up is closed.
  const PopupNotice& n = m_notice;
  if (n.kind == 2 && !m_showSystemMessages) return TRUE;
  MakeFonts();
  auto* p = new CNoticePopup;
  p->RemoveAllItems();
  CRect link(112, 141, 296, 157), linkIcon(88, 141, 104, 159);
  // Kind 3 has its link further left: the text starts at 74 and not 112, the icon at 50 and not
  // 88.
  if (n.kind == 3) {
    link.OffsetRect(-38, 0);
    linkIcon.OffsetRect(-38, 0);
  }
  CXTPPopupItem* title = Text(p, CRect(50, 20, 200, 45), S(57344), &m_font16Bold, RGB(0, 61, 178), DT_LEFT | DT_SINGLELINE | DT_VCENTER);
  title->SetBold(TRUE);
  // The line's id is 37027 plus the kind. The clamp keeps an unexpected kind within the four
  // strings: 5 gives 37030.
  CString line = S(37027 + static_cast<UINT>(std::clamp(n.kind, 0, 3)));
  if (n.kind == 1) line += FullWidthColon() + n.linkData;
  Text(p, CRect(50, 40, 200, 65), line, &m_font16, RGB(178, 61, 0), DT_LEFT | DT_SINGLELINE | DT_VCENTER);
  CXTPPopupItem* icon = p->AddItem(new CXTPPopupItem(CRect(12, 20, 44, 52)));
  icon->SetIcon(ResourceIcon(kIconProgram, 32, IDI_APPLICATION));
  icon->SetButton(TRUE);
  AddCloseIcon(p, CRect(280, 10, 296, 26));
  int height = 130;
  // Kind 0 has no link and stays 130 high. For kind 2 the link text also carries the sequence
  // number, so the standard caption is shown in its place.
  if (n.kind != 0) {
    CString caption = n.kind == 2 || n.linkText.IsEmpty() ? S(37065) : n.linkText;
    CXTPPopupItem* l = Text(p, link, caption, &m_font16Bold, RGB(0, 61, 178), DT_LEFT | DT_SINGLELINE | DT_VCENTER);
    l->SetBold(TRUE);
    l->SetHyperLink(TRUE);
    l->SetID(static_cast<int>(n.linkCommand));
    CXTPPopupItem* li = p->AddItem(new CXTPPopupItem(&linkIcon));
    li->SetID(ID_POPUP_LINK_ICON);
    // Without the resource's icon the stock one, at the same small size: it stands before the text.
    HICON mark = static_cast<HICON>(::LoadImage(nullptr, MAKEINTRESOURCE(NoticeLinkIcon(n.kind, n.linkCommand)), IMAGE_ICON, 16, 16, LR_SHARED));
    if (!mark) mark = static_cast<HICON>(::LoadImage(nullptr, IDI_INFORMATION, IMAGE_ICON, 16, 16, LR_SHARED));
    li->SetIcon(mark ? mark : ::LoadIcon(nullptr, IDI_INFORMATION));
    height = 170;
  }
  p->SetTheme(nullptr);
  p->SetTransparency(static_cast<BYTE>(std::clamp(n.transparency, 0, 255)));
  p->SetShowDelay(n.showDelay);
  p->SetAnimateDelay(n.animateDelay);
  p->SetPopupAnimation(xtpPopupAnimationNone);
  p->SetPopupSize(CSize(300, height));
  p->Show(m_parent ? CWnd::FromHandle(m_parent) : nullptr);
  m_popup = p;
  auto edit = std::make_unique<CPopupEdit>(kNoticeBoxBack);
  BOOL shown = FALSE;
  if (p->GetSafeHwnd() && edit->CreateEx(WS_EX_CLIENTEDGE, "EDIT", "",
                                         WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | ES_MULTILINE | ES_READONLY | ES_WANTRETURN,
                                         CRect(12, 61, 290, 134), p, 1)) {
    edit->SetFont(&m_font17);
    edit->SetWindowText(n.body);
    shown = TRUE;
  }
  p->m_text = std::move(edit);
  return shown;
}

BOOL CSessionPopups::OnSessionPopupNotify(int code, LPARAM arg) {
  if (!m_popup) return FALSE;
  if (code == XTP_PCN_STATECHANGED) {
    auto* p = reinterpret_cast<CXTPPopupControl*>(arg);
    if (p != m_popup || p->GetPopupState() != xtpPopupStateClosed) return FALSE;
    // The slot is emptied before the burial, so IsPopupClosed and ClosePopup no longer see the
    // retired pop-up.
    m_popup = nullptr;
    Bury(p);
    return TRUE;
  }
  if (code != XTP_PCN_ITEMCLICK) return FALSE;
  auto* item = reinterpret_cast<CXTPPopupItem*>(arg);
  bool ours = false;
  for (int i = 0; i < m_popup->GetItemCount(); ++i) ours = ours || m_popup->GetItem(i) == item;
  if (!ours) return FALSE;
  // A system message's sequence number: the link text's second field.
  unsigned long seq = 0;
  if (m_notice.kind == 2) {
    int comma = m_notice.linkText.Find(',');
    // For "News,345" the comma is at 4 and the rest, "345", gives 345. Reading stops at the first
    // character that isn't a digit, and without a comma the number stays 0.
    if (comma >= 0) seq = std::strtoul(m_notice.linkText.Mid(comma + 1), nullptr, 10);
    // 0 stands for no number, and 0xFFFFFFFF is also what strtoul returns on overflow where long
    // has 32 bits; neither is stored. A click on any item stores the number, even on the close
    // mark.
    if (seq != 0 && seq != 0xFFFFFFFFul && m_storeSysMsgSeq) m_storeSysMsgSeq(static_cast<UINT>(seq));
  }
  // The id is read before the pop-up is closed. Afterwards the item belongs to a buried pop-up,
  // which an action that shows a new one would free.
  const int id = item->GetID();
  ClosePopup();
  switch (id) {
    case ID_POPUP_RELOGIN:
      // The command is posted and not sent, so the new login starts only after this notification
      // has returned.
      if (m_parent) ::PostMessageA(m_parent, WM_COMMAND, ID_SESSION_RELOGIN, 0);
      break;
    case ID_POPUP_MESSAGE_LINK:
      // The number is read only for kind 2, so in a notice of another kind this link just closes
      // the pop-up.
      if (seq > 0) {
        CString url = m_notice.linkData;
        url.Replace("@TSID", m_firstTsid ? static_cast<LPCTSTR>(m_firstTsid()) : "");
        if (IsWebAddress(url)) {
          if (m_openMessagePage) m_openMessagePage(url);
          else if (m_openUrl) m_openUrl(url);
        }
      }
      break;
    case ID_POPUP_SERVICE_PAGE:
      if (IsWebAddress(S(37094)) && m_openUrl) m_openUrl(S(37094));
      break;
    case ID_POPUP_UPGRADE_FIRST:
    case ID_POPUP_UPGRADE_FIRST + 1:
      if (m_upgradeContinue) m_upgradeContinue(1);
      break;
    case ID_POPUP_UPGRADE_FIRST + 2:
      if (m_showInstaller) m_showInstaller();
      break;
    // The close mark and the small link icon end here: the notice is closed and nothing more
    // happens.
    default: break;
  }
  return TRUE;
}

// Takes down all pop-ups without waiting for their closed states. They are deleted at once, so
// this must not be called from inside a pop-up's own notification.
void CSessionPopups::DestroyAll() {
  if (m_banner) Bury(m_banner);
  m_banner = nullptr;
  if (m_popup) Bury(m_popup);
  m_popup = nullptr;
  for (CActWarningPopup* p : m_act) Bury(p);
  for (CNoticePopup* p : m_notices) Bury(p);
  m_act.clear();
  m_notices.clear();
  // These pop-ups were buried through m_notices already. The slots are only cleared, as burying
  // them again would delete them twice.
  for (CNoticePopup*& w : m_warnings) w = nullptr;
  DeleteBuried();
}
