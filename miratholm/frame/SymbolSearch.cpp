#include "miratholm/frame/SymbolSearch.h"
#include "miratholm/frame/MainFrame.h"

#include <strings.h>

#include <algorithm>
#include <map>
#include <memory>

#include "clientlibs/HalpProxy/HalpProxy.h"
#include "miratholm/common/global/IStockMgr.h"
#include "miratholm/common/global/SysParam.h"
#include "miratholm/common/system/GlobalServices.h"
#include "miratholm/common/text/RecentSymbols.h"
#include "miratholm/frame/FrameIds.h"
#include "miratholm/tick/hk/CTaskThreadPool.h"
#include "platform/mfc/CDC.h"
#include "platform/user/monitor.h"
#include "platform/win32/codepage.h"
#include "platform/xtp/CXTPPaintManager.h"

namespace {

std::string UpperAscii(std::string s) {
  // Only ASCII letters change: trail bytes of double-byte characters stay as they are.
  for (size_t i = 0; i < s.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (c >= 0x81 && c <= 0xFE && i + 1 < s.size()) {
      ++i;
    } else if (c >= 'a' && c <= 'z') {
      s[i] = static_cast<char>(c - 'a' + 'A');
    }
  }
  return s;
}

}  // namespace

std::string CSymbolSearcher::FilterKey(const std::string& text) {
  std::string key = UpperAscii(text);
  key.erase(std::remove(key.begin(), key.end(), '.'), key.end());
  return key;
}

std::string CSymbolSearcher::MatchText(const std::string& id, const std::string& name) {
  std::string m = id;
  m.erase(std::remove(m.begin(), m.end(), '.'), m.end());
  return m + name;
}

std::vector<std::string> CSymbolSearcher::FilterHistory(
    const std::vector<std::pair<std::string, std::string>>& entries, const std::string& text) {
  const std::string key = FilterKey(text);
  std::vector<std::string> out;
  for (const auto& [id, name] : entries) {
    if (id.empty()) continue;
    if (!text.empty() && UpperAscii(MatchText(id, name)).find(key) == std::string::npos) continue;
    out.push_back(id);
  }
  return out;
}

std::vector<std::string> CSymbolSearcher::FilterAndSort(const SymbolInfo* records, int count, const std::string& text) {
  std::vector<std::string> out;
  if (!records) return out;
  const std::string key = FilterKey(text);
  struct Hit {
    std::string id, match;
    long pos;
  };
  std::vector<Hit> hits;
  for (int i = 0; i < count; ++i) {
    std::string id(records[i].szSymbol, strnlen(records[i].szSymbol, sizeof records[i].szSymbol));
    std::string name(records[i].szName, strnlen(records[i].szName, sizeof records[i].szName));
    std::string match = UpperAscii(MatchText(id, name));
    size_t p = match.find(key);
    if (p == std::string::npos) continue;
    hits.push_back(Hit{id, match, static_cast<long>(p)});
  }
  std::stable_sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) {
    if (a.pos != b.pos) return a.pos < b.pos;
    return strcasecmp(a.match.c_str(), b.match.c_str()) < 0;
  });
  out.reserve(hits.size());
  for (Hit& h : hits) out.push_back(std::move(h.id));
  return out;
}

std::vector<std::string> CSymbolSearcher::Search(const std::string& text, int limit, const std::vector<int>& order) {
  std::vector<std::string> ids;
  if (text.empty() || text[0] == '.') return ids;  // exchange-side identifiers are not looked up
  SymbolInfo* recs = nullptr;
  int count = 0;
  // A code with its market suffix that names a known symbol finds that symbol alone, whatever
  // exchanges the user's order holds.
  if (const size_t dot = text.find('.'); dot != std::string::npos && dot > 0 && dot + 1 < text.size()) {
    if (HalpFindSymbol(text.c_str(), &recs, &count, 0, 0, -1) && recs) {
      std::unique_ptr<SymbolInfo[]> owned(recs);
      std::vector<SymbolInfo> exact;
      for (int i = 0; i < count; ++i)
        if (strncasecmp(recs[i].szSymbol, text.c_str(), sizeof recs[i].szSymbol) == 0) exact.push_back(recs[i]);
      if (!exact.empty()) return FilterAndSort(exact.data(), static_cast<int>(exact.size()), text);
    }
    recs = nullptr;
    count = 0;
  }
  // Per exchange the limit holds for each exchange's share, so every match is fetched then.
  if (!HalpFindSymbol(text.c_str(), &recs, &count, 0, 0, limit > 0 && order.empty() ? limit : -1) || !recs)
    return ids;
  std::unique_ptr<SymbolInfo[]> owned(recs);
  if (order.empty()) return FilterAndSort(recs, count, text);
  std::vector<SymbolInfo> share;
  for (int exchange : order) {
    share.clear();
    int taken = 0;
    for (int i = 0; i < count; ++i) {
      if (recs[i].nExchID != exchange) continue;
      if (limit > 0 && taken == limit) break;
      share.push_back(recs[i]);
      ++taken;
    }
    std::vector<std::string> found = FilterAndSort(share.data(), static_cast<int>(share.size()), text);
    ids.insert(ids.end(), std::make_move_iterator(found.begin()), std::make_move_iterator(found.end()));
    if (limit > 0 && static_cast<int>(ids.size()) >= limit) break;
  }
  return ids;
}

void CSymbolSearcher::LoadDefExchOrder(std::vector<int> order) {
  std::lock_guard<std::mutex> lk(m_lock);
  m_order = std::move(order);
}

std::vector<int> CSymbolSearcher::GetDefExchOrder() const {
  std::lock_guard<std::mutex> lk(m_lock);
  return m_order;
}

namespace {

// The searches queued on the task pool, by number, until their worker has posted the result (or
// found no one to post it to).
struct QueuedSearch {
  const CSymbolSearcher* searcher;
  HWND owner;
  std::string text;
  bool running = false;  // a worker has taken it
};
std::mutex g_queuedLock;
std::condition_variable g_searchDone;  // a running search has posted its result
std::map<uintptr_t, QueuedSearch> g_queued;
uintptr_t g_lastNumber = 0;

}  // namespace

CSymbolSearcher::CSymbolSearcher() = default;

CSymbolSearcher::~CSymbolSearcher() {
  std::unique_lock<std::mutex> lk(g_queuedLock);
  for (auto it = g_queued.begin(); it != g_queued.end();)
    it = it->second.searcher == this && !it->second.running ? g_queued.erase(it) : std::next(it);
  // A running search posts its result before the searcher is gone, so that the owner, draining
  // its queue after this, frees every result nobody took: none can come later.
  g_searchDone.wait(lk, [this] {
    return std::none_of(g_queued.begin(), g_queued.end(), [this](const auto& e) { return e.second.searcher == this; });
  });
}

BOOL CSymbolSearcher::StartSearch(HWND owner, const std::string& text) {
  if (!owner) return FALSE;
  uintptr_t number = 0;
  {
    std::lock_guard<std::mutex> lk(g_queuedLock);
    number = ++g_lastNumber;
    g_queued.emplace(number, QueuedSearch{this, owner, text});
  }
  CTaskRecord task;
  task.pArg1 = reinterpret_cast<void*>(number);
  task.pfnRoutine = &CSymbolSearcher::RunQueued;
  task.pArg2 = nullptr;
  if (CTaskThreadPool::Get().Submit(&task)) return TRUE;
  std::lock_guard<std::mutex> lk(g_queuedLock);
  g_queued.erase(number);
  return FALSE;
}

void CSymbolSearcher::RunQueued(void* number, void*) {
  const auto key = reinterpret_cast<uintptr_t>(number);
  HWND owner = nullptr;
  std::string text;
  std::vector<int> order;
  {
    std::lock_guard<std::mutex> lk(g_queuedLock);
    auto it = g_queued.find(key);
    // Its searcher went away (or the search was dropped): no one waits for it.
    if (it == g_queued.end()) return;
    owner = it->second.owner;
    text = it->second.text;
    // The order in force when the search runs; the searcher is alive while its search is listed.
    order = it->second.searcher->GetDefExchOrder();
    it->second.running = true;
  }
  auto result = std::make_unique<CSymbolSearchResult>();
  result->text = text;
  result->ids = Search(text, kLimit, order);
  // A window that went away does not take the result: it is freed here.
  if (PostMessageA(owner, kMsgSymbolSearchDone, reinterpret_cast<WPARAM>(result.get()), 0)) result.release();
  {
    std::lock_guard<std::mutex> lk(g_queuedLock);
    g_queued.erase(key);
  }
  g_searchDone.notify_all();
}

// ---- The symbol combo ---------------------------------------------------------------------------

namespace {

// The row that stands for more results than the list shows.
CString MoreResultsText() {
  CString more;
  more.LoadString(kIdsMoreResults);
  return more;
}

// The name the stock manager gives an identifier with a market suffix; empty when it knows none.
CString SymbolName(const CString& id) {
  CString name;
  if (id.Find('.') > 0 && g_pStockMgr != nullptr) g_pStockMgr->LookUpSymbolGetString(2, id, CString(), name);
  return name;
}

// Draws a piece of a row from x on; the x after it.
int DrawPiece(CDC* pDC, int x, const CRect& rc, const CString& text, CFont* font) {
  if (text.IsEmpty()) return x;
  CFont* old = font ? pDC->SelectObject(font) : nullptr;
  CRect r(x, rc.top, rc.right, rc.bottom);
  pDC->DrawText(text, &r, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
  const int width = pDC->GetTextExtent(text).cx;
  if (old) pDC->SelectObject(old);
  return x + width;
}

// The text drawn with its first occurrence of the highlight bold; FALSE (nothing drawn) when the
// text does not hold it.
BOOL DrawWithBold(CDC* pDC, int x, const CRect& rc, const CString& text, const CString& highlight, CFont* bold) {
  const int at = highlight.IsEmpty() ? -1 : text.Find(highlight);
  if (at < 0) return FALSE;
  x = DrawPiece(pDC, x, rc, text.Left(at), nullptr);
  x = DrawPiece(pDC, x, rc, highlight, bold);
  DrawPiece(pDC, x, rc, text.Mid(at + highlight.GetLength()), nullptr);
  return TRUE;
}

}  // namespace

IMPLEMENT_DYNCREATE(CSymbolComboBoxList, CXTPControlComboBoxList)

BEGIN_MESSAGE_MAP(CSymbolComboBoxList, CXTPControlComboBoxList)
  ON_WM_DRAWITEM_REFLECT()
  ON_WM_NCCALCSIZE()
  ON_WM_NCHITTEST()
  ON_WM_NCPAINT()
  ON_WM_NCLBUTTONDOWN()
  ON_WM_SIZING()
END_MESSAGE_MAP()

int CSymbolComboBoxList::FirstDropRows(int nRecent, int nDropDownRows) {
  return nRecent > nDropDownRows ? nDropDownRows : std::max(nRecent, 10);
}

void CLuskSymbolComboBoxList::SetHighlightText(const CString& text) {
  if (m_strHighlight == text) return;
  m_strHighlight = text;
  if (GetSafeHwnd()) Invalidate(FALSE);
}

BOOL CSymbolComboBoxList::CreateListBox() {
  if (GetSafeHwnd()) return TRUE;
  CXTPControlComboBox* control = GetControlComboBox();
  CWnd* site = control && control->GetParent() ? control->GetParent()->GetSite() : nullptr;
  if (!site || !site->GetSafeHwnd()) return FALSE;
  // Owner-drawn: the owner (the frame) hands each row back to the list to paint.
  if (!CreateEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, "LISTBOX", "",
                WS_POPUP | WS_BORDER | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | LBS_HASSTRINGS | LBS_OWNERDRAWFIXED,
                CRect(0, 0, 10, 10), site, 0))
    return FALSE;
  CXTPPaintManager* pm = control->GetParent()->GetPaintManager();
  SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(pm->GetRegularFont()->GetSafeHandle()), FALSE);
  FitItemHeight();
  CClientDC dc(this);
  CFont* old = dc.SelectObject(pm->GetRegularFont());
  m_nMinHeight = 5 * dc.GetTextExtent(CString(ACP("國"))).cy + 6;
  dc.SelectObject(old);
  SetWindowPos(&CWnd::wndBottom, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  return TRUE;
}

void CSymbolComboBoxList::FitItemHeight() {
  CClientDC dc(this);
  CFont* font = CFont::FromHandle(reinterpret_cast<HFONT>(SendMessage(WM_GETFONT)));
  CFont* old = font ? dc.SelectObject(font) : nullptr;
  TEXTMETRIC tm = {};
  dc.GetTextMetrics(&tm);
  if (old) dc.SelectObject(old);
  const int height = tm.tmHeight + tm.tmExternalLeading;
  if (height > 0) SendMessage(LB_SETITEMHEIGHT, 0, height);
}

BOOL CSymbolComboBoxList::IsOnFloatingSymbolBar(CXTPControl* pControl) {
  CXTPCommandBar* bar = pControl ? pControl->GetParent() : nullptr;
  return bar && bar->GetPosition() == xtpBarFloating &&
         (bar->GetBarID() == kFloatingSymbolBar || bar->GetBarID() == kFloatingPagesBar);
}

CRect CSymbolComboBoxList::PlaceBelowOrAbove(const CRect& box, CSize size, const CRect& work) {
  CRect below(CPoint(box.left, box.bottom), size);
  if (below.bottom <= work.bottom || box.top - size.cy < work.top) return below;
  return CRect(CPoint(box.left, box.top - size.cy), size);
}

UINT CSymbolComboBoxList::Popup(int x, int y, UINT nFlags, CWnd* pOwner) {
  CXTPControlComboBox* control = GetControlComboBox();
  // A box on a floating bar may have been carried anywhere since its last drop: the list takes
  // its height afresh and its place by the box again.
  const BOOL floating = IsOnFloatingSymbolBar(control);
  if (floating) m_nHeight = 0;
  if (!control || !CXTPControlComboBoxList::Popup(x, y, nFlags, pOwner) || !GetSafeHwnd()) return FALSE;
  FitItemHeight();
  if (m_nHeight <= 0) {
    const int stored = LoadSymbolWindowHeight();
    if (stored >= 0 && stored <= 65535) {
      m_nHeight = stored;
    } else {
      int recent = 0;
      if (CSymbolMRUList* list = GetRecentSymbols() ? GetRecentSymbols()->GetList() : nullptr)
        for (int i = 0; i < list->GetSize(); ++i)
          if (!(*list)[i].IsEmpty()) ++recent;
      m_nHeight = FirstDropRows(recent, control->GetDropDownItemCount()) * GetItemHeight() + 4;
    }
  }
  m_nHeight = std::max(m_nHeight, m_nMinHeight);
  CRect rc;
  GetWindowRect(&rc);
  CXTPCommandBar* bar = control->GetParent();
  if (floating && bar && bar->GetSafeHwnd()) {
    CRect box = control->GetRect();
    bar->ClientToScreen(&box);
    MONITORINFO info = {};
    info.cbSize = sizeof info;
    HMONITOR monitor = MonitorFromWindow(bar->GetSafeHwnd(), MONITOR_DEFAULTTONEAREST);
    if (monitor && GetMonitorInfo(monitor, &info)) {
      const CRect at = PlaceBelowOrAbove(box, CSize(rc.Width(), m_nHeight), CRect(info.rcWork));
      SetWindowPos(nullptr, at.left, at.top, at.Width(), at.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
      return IsTrackingMode();
    }
  }
  SetWindowPos(nullptr, 0, 0, rc.Width(), m_nHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  return IsTrackingMode();
}

BOOL CSymbolComboBoxList::SetTrackingMode(int bMode) {
  if (!bMode) m_bResizing = FALSE;
  return CXTPControlComboBoxList::SetTrackingMode(bMode);
}

int CSymbolComboBoxList::OnHookKeyDown(UINT nChar, LPARAM lParam) {
  auto* control = dynamic_cast<CSymbolComboBox*>(GetControlComboBox());
  if (!control) return CXTPControlComboBoxList::OnHookKeyDown(nChar, lParam);
  if (control->IsComposing()) return kHookPassOn;
  const BOOL alt = ::GetKeyState(VK_MENU) < 0;
  switch (nChar) {
    case VK_ESCAPE:
    case VK_INSERT:
    case VK_F7:
    case VK_F8:
    case VK_F9:
    case VK_DELETE:
      // The box's own keys: Escape takes the text back that the box had when it took the focus;
      // each closes the list and gives the keys back to the frame (Delete only to an effect pane).
      return control->OnHookKeyDown(nChar, lParam) != kHookNotHandled ? kHookHandled : kHookNotHandled;
    case VK_UP:
    case VK_DOWN:
    case VK_PRIOR:
    case VK_NEXT:
      if (alt) return kHookNotHandled;
      ProcessHookKeyDown(nChar);
      return kHookHandled;
    default: return kHookNotHandled;
  }
}

IMPLEMENT_DYNCREATE(CLuskSymbolComboBoxList, CSymbolComboBoxList)

int CLuskSymbolComboBoxList::OnHookKeyDown(UINT nChar, LPARAM lParam) {
  CXTPControlComboBox* control = GetControlComboBox();
  const BOOL move = nChar == VK_UP || nChar == VK_DOWN || nChar == VK_PRIOR || nChar == VK_NEXT;
  const int result = CSymbolComboBoxList::OnHookKeyDown(nChar, lParam);
  if (!control || !move || result != kHookHandled) return result;
  // The line between the recent symbols and the results is never chosen: one row further.
  const int row = GetCurSel();
  if (row >= 0 && control->GetLBText(row) == "-") {
    const int count = control->GetCount();
    const int next = (nChar == VK_UP || nChar == VK_PRIOR) ? row - 1 : row + 1;
    if (next >= 0 && next < count) {
      SetCurSel(next);
      control->SetCurSel(next);
    } else {
      // Nothing beyond it: back to where the key came from.
      const int back = (nChar == VK_UP || nChar == VK_PRIOR) ? row + 1 : row - 1;
      SetCurSel(back);
      control->SetCurSel(back);
    }
  }
  return result;
}

void CLuskSymbolComboBoxList::OnChooseRow(int nRow) {
  // A click on the line between the recent symbols and the results does nothing.
  CXTPControlComboBox* control = GetControlComboBox();
  if (control && nRow >= 0 && nRow < control->GetCount() && control->GetLBText(nRow) == "-") return;
  CSymbolComboBoxList::OnChooseRow(nRow);
}

void CSymbolComboBoxList::DrawRow(CDC* pDC, const CRect& rc, const CString& text, const CString& name,
                                  const CString& highlight, BOOL bSelected) {
  const COLORREF oldText = pDC->GetTextColor();
  const COLORREF oldBack = pDC->GetBkColor();
  const int oldMode = pDC->SetBkMode(TRANSPARENT);
  const bool line = text == "-";
  pDC->FillSolidRect(&rc, ::GetSysColor(bSelected && !line ? COLOR_HIGHLIGHT : COLOR_WINDOW));
  if (line) {
    CPen pen(PS_SOLID, 1, ::GetSysColor(COLOR_GRAYTEXT));
    CPen* oldPen = pDC->SelectObject(&pen);
    const int mid = (rc.top + rc.bottom) / 2;
    pDC->MoveTo(rc.left + 3, mid);
    pDC->LineTo(rc.right, mid);
    pDC->SelectObject(oldPen);
  } else {
    const COLORREF ink = ::GetSysColor(bSelected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT);
    pDC->SetTextColor(ink);
    LOGFONT lf = {};
    if (CFont* current = pDC->GetCurrentFont()) current->GetLogFont(&lf);
    lf.lfWeight = FW_BOLD;
    CFont bold;
    bold.CreateFontIndirect(&lf);
    CRect r = rc;
    r.left += 3;
    const CString more = MoreResultsText();
    if (!more.IsEmpty() && text == more) {
      lf.lfUnderline = TRUE;
      CFont link;
      link.CreateFontIndirect(&lf);
      CFont* old = pDC->SelectObject(&link);
      if (!bSelected) pDC->SetTextColor(RGB(0, 0, 255));
      pDC->DrawText(text, &r, DT_RIGHT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
      pDC->SelectObject(old);
    } else {
      const BOOL inText = DrawWithBold(pDC, r.left, r, text, highlight, &bold);
      if (!inText) DrawPiece(pDC, r.left, r, text, nullptr);
      if (!name.IsEmpty()) {
        // The names line up after the widest identifier.
        const int at = r.left + pDC->GetTextExtent(CString("XXXXXXXXXXX.XX")).cx;
        if (!bSelected) pDC->SetTextColor(RGB(0, 0, 255));
        if (inText || !DrawWithBold(pDC, at, r, name, highlight, &bold)) DrawPiece(pDC, at, r, name, nullptr);
      }
    }
  }
  pDC->SetBkMode(oldMode);
  pDC->SetTextColor(oldText);
  pDC->SetBkColor(oldBack);
}

void CSymbolComboBoxList::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) {
  CXTPControlComboBox* control = GetControlComboBox();
  if (!lpDrawItemStruct || !control) return;
  CDC* dc = CDC::FromHandle(lpDrawItemStruct->hDC);
  const CRect rc(lpDrawItemStruct->rcItem);
  const int row = static_cast<int>(lpDrawItemStruct->itemID);
  if (row < 0 || row >= control->GetCount()) {
    dc->FillSolidRect(&rc, ::GetSysColor(COLOR_WINDOW));
    return;
  }
  const CString text = control->GetLBText(row);
  DrawRow(dc, rc, text, SymbolName(text), GetHighlightText(), (lpDrawItemStruct->itemState & ODS_SELECTED) != 0);
}

void CSymbolComboBoxList::OnNcCalcSize(BOOL bCalcValidRects, NCCALCSIZE_PARAMS* lpncsp) {
  Default();
  if (!lpncsp) return;
  RECT* rc = bCalcValidRects ? &lpncsp->rgrc[0] : reinterpret_cast<RECT*>(lpncsp);
  rc->bottom = std::max(rc->top, rc->bottom - kGripBand);
}

LRESULT CSymbolComboBoxList::OnNcHitTest(CPoint point) {
  CRect window, client;
  GetWindowRect(&window);
  GetClientRect(&client);
  ClientToScreen(&client);
  // The band below the rows and the scroll bar sizes the list from its bottom edge; no other
  // edge sizes it.
  if (window.PtInRect(point) && point.y >= client.bottom) return HTBOTTOM;
  const LRESULT hit = Default();
  return hit >= HTLEFT && hit <= HTBOTTOMRIGHT ? HTBORDER : hit;
}

CSymbolComboBoxList::GripColors CSymbolComboBoxList::GetGripColors() {
  CXTPColorManager* colors = XTPColorManager();
  return {GetXtremeColor(43), GetXtremeColor(55), colors->GetColor(20), colors->GetColor(38)};
}

std::vector<int> CSymbolComboBoxList::GripDots(int nWidth) {
  std::vector<int> dots;
  const int centre = nWidth / 2;
  const int half = nWidth / 2;
  const int span = half <= 42 ? half - 10 : 32;
  for (int x = centre - span + 3; x - 3 < centre + span; x += 4) dots.push_back(x);
  return dots;
}

void CSymbolComboBoxList::OnNcPaint() {
  Default();
  CWindowDC dc(this);
  CRect rc;
  GetWindowRect(&rc);
  rc.OffsetRect(-rc.left, -rc.top);
  // The bars' border and grip colours, so the list looks like the bar it drops from.
  const GripColors colors = GetGripColors();
  dc.Draw3dRect(&rc, colors.frame, colors.frame);
  const CRect band(rc.left + 1, rc.bottom - 1 - kGripBand, rc.right - 1, rc.bottom - 1);
  dc.FillSolidRect(&band, colors.band);
  const int mid = (band.top + band.bottom) / 2;
  for (int x : GripDots(rc.Width())) {
    dc.FillSolidRect(x - 2, mid, 2, 2, colors.light);
    dc.FillSolidRect(x - 3, mid - 1, 2, 2, colors.dark);
  }
}

void CSymbolComboBoxList::OnNcLButtonDown(UINT nHitTest, CPoint point) {
  if (nHitTest != HTBOTTOM) {
    Default();
    return;
  }
  // The window system's sizing loop runs until the button comes up; the height then stays.
  m_bResizing = TRUE;
  Default();
  m_bResizing = FALSE;
  if (!GetSafeHwnd()) return;
  CRect rc;
  GetWindowRect(&rc);
  m_nHeight = rc.Height();
  SaveSymbolWindowHeight(m_nHeight);
  RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ERASE);
  (void)point;
}

void CSymbolComboBoxList::OnSizing(UINT fwSide, LPRECT pRect) {
  Default();
  if (!pRect) return;
  if (pRect->bottom - pRect->top < m_nMinHeight) pRect->bottom = pRect->top + m_nMinHeight;
  (void)fwSide;
}

void CSymbolComboEdit::PreSubclassWindow() {
  CXTPControlComboBoxEditCtrl::PreSubclassWindow();
  // A composition still open is dropped when the box takes the focus and finished when it goes,
  // so that no half-typed characters stay behind in the symbol box.
  SendMessage(EM_SETIMESTATUS, EMSIS_COMPOSITIONSTRING, EIMES_CANCELCOMPSTRINFOCUS | EIMES_COMPLETECOMPSTRKILLFOCUS);
}

LRESULT CSymbolComboEdit::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_IME_STARTCOMPOSITION) m_bComposing = TRUE;
  else if (message == WM_IME_ENDCOMPOSITION || message == WM_KILLFOCUS) m_bComposing = FALSE;
  const LRESULT r = CXTPControlComboBoxEditCtrl::WindowProc(message, wParam, lParam);
  // The caret goes behind the text, in view: the user types on or deletes backwards, rather than
  // replacing the whole symbol with the first key.
  CXTPControlComboBox* box = GetControlComboBox();
  if (message == WM_SETFOCUS && (!box || !box->IsCustomizeMode())) {
    const int n = GetWindowTextLength();
    SendMessage(EM_SETSEL, static_cast<WPARAM>(n), n);
    SendMessage(EM_SCROLLCARET, 0, 0);
  }
  return r;
}

CLuskSymbolComboEdit::CLuskSymbolComboEdit() : m_searcher(std::make_unique<CSymbolSearcher>()) {}

CLuskSymbolComboEdit::~CLuskSymbolComboEdit() = default;

CLuskSymbolComboBox* CLuskSymbolComboEdit::GetSearchCombo() const {
  return dynamic_cast<CLuskSymbolComboBox*>(GetControlComboBox());
}

BOOL CLuskSymbolComboEdit::StartSearch(const CString& text) {
  if (!m_hWnd || !m_searcher) return FALSE;
  m_strLastSearched = text;
  // The recent symbols for the text show at once; the search's results join them when they come.
  if (CLuskSymbolComboBox* combo = GetSearchCombo()) combo->FillFromHistory(text);
  m_searcher->LoadDefExchOrder(CMainFrame::BuildExchangeOrder());
  return m_searcher->StartSearch(m_hWnd, text.GetString());
}

void CLuskSymbolComboEdit::RestartSearchTimer() {
  if (m_hWnd && ::GetFocus() == m_hWnd) SetTimer(kSearchTimer, kSearchPeriod, nullptr);
}

void CLuskSymbolComboEdit::OnSearchTick() {
  CLuskSymbolComboBox* combo = GetSearchCombo();
  if (combo == nullptr) return;
  const CString text = combo->GetEditText();
  // A row chosen in the list is no new text: the list keeps its rows and the selection.
  const int sel = combo->GetCurSel();
  if (sel >= 0 && combo->GetLBText(sel) == text) return;
  if (text.IsEmpty() || text.CompareNoCase(m_strLastSearched) == 0) return;
  StartSearch(text);
}

LRESULT CLuskSymbolComboEdit::OnSearchDone(WPARAM wParam) {
  std::unique_ptr<CSymbolSearchResult> result(reinterpret_cast<CSymbolSearchResult*>(wParam));
  if (!result) return 0;
  // A result for a text the user has typed past, or one that found nothing, changes nothing:
  // the recent symbols shown when the search started stay.
  if (m_strLastSearched.CompareNoCase(result->text.c_str()) != 0 || result->ids.empty()) return 1;
  if (CLuskSymbolComboBox* combo = GetSearchCombo()) combo->ShowResults(result->text.c_str(), result->ids);
  return 1;
}

LRESULT CLuskSymbolComboEdit::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == kMsgSymbolSearchDone) return OnSearchDone(wParam);
  if (message == WM_TIMER && wParam == kSearchTimer) {
    OnSearchTick();
    return 0;
  }
  if (message == WM_KILLFOCUS) KillTimer(kSearchTimer);
  if (message == WM_DESTROY) {
    KillTimer(kSearchTimer);
    // The worker is joined first; results it posted and nobody took are freed here.
    m_searcher.reset();
    MSG msg;
    while (::PeekMessageA(&msg, m_hWnd, kMsgSymbolSearchDone, kMsgSymbolSearchDone, PM_REMOVE)) {
      if (msg.message == WM_QUIT) {  // a quit is never filtered: it goes back for the loop
        ::PostQuitMessage(static_cast<int>(msg.wParam));
        break;
      }
      delete reinterpret_cast<CSymbolSearchResult*>(msg.wParam);
    }
  }
  const LRESULT r = CSymbolComboEdit::WindowProc(message, wParam, lParam);
  // Searches run while the box has the focus (not while the bars are customised).
  if (message == WM_SETFOCUS) {
    CXTPControlComboBox* box = GetControlComboBox();
    if (!box || !box->IsCustomizeMode()) SetTimer(kSearchTimer, kSearchPeriod, nullptr);
  }
  // A click takes the whole symbol, so that the next key replaces it.
  if (message == WM_LBUTTONUP) SendMessage(EM_SETSEL, 0, -1);
  return r;
}

IMPLEMENT_DYNCREATE(CSymbolComboBox, CXTPControlComboBox)

BOOL CSymbolComboBox::IsComposing() const {
  auto* edit = dynamic_cast<CSymbolComboEdit*>(GetEditCtrl());
  return edit && edit->IsComposing();
}

CSymbolComboBox::CSymbolComboBox() {
  SetDropDownListStyle(FALSE);
  SetCommandBar(new CSymbolComboBoxList);
}

BOOL CSymbolComboBox::CanDropByClick(BOOL bKeyboard) const {
  return !bKeyboard && !IsCustomizeMode() && GetEnabled() && !GetDroppedState();
}

void CSymbolComboBox::FillFromHistory(LPCSTR text) {
  ResetContent();
  std::vector<std::pair<std::string, std::string>> entries;
  if (CSymbolMRUList* list = GetRecentSymbols() ? GetRecentSymbols()->GetList() : nullptr)
    for (int i = 0; i < list->GetSize(); ++i) entries.emplace_back((*list)[i].GetString(), SymbolName((*list)[i]).GetString());
  for (const std::string& id : CSymbolSearcher::FilterHistory(entries, text ? text : "")) AddString(id.c_str());
}

void CSymbolComboBox::OnClick(BOOL bKeyboard, CPoint pt) {
  // The input method's candidates are open over the box: its list stays where it is.
  if (IsComposing()) return;
  // A drop-down by mouse or key offers every recent symbol.
  if (CanDropByClick(bKeyboard)) FillFromHistory("");
  CXTPControlComboBox::OnClick(bKeyboard, pt);
}

int CSymbolComboBox::OnHookKeyDown(UINT nChar, LPARAM lParam) {
  const BOOL alt = ::GetKeyState(VK_MENU) < 0;
  // Enter and the arrows finish or walk an input method's composition, not the box.
  if (IsComposing() && (nChar == VK_RETURN || nChar == VK_UP || nChar == VK_DOWN)) return kHookPassOn;
  switch (nChar) {
    case VK_ESCAPE:
      // The box shows again what it showed when it took the focus; the frame takes the keys.
      ShowDropDown(FALSE);
      SetCurSel(m_nFocusSel);
      SetEditText(m_strFocusText);
      ReturnFocusToFrame(this);
      return kHookHandled;
    case VK_INSERT:
    case VK_F7:
    case VK_F8:
    case VK_F9: {
      // The frame's keys: the box gives the focus back and the key goes on to the frame's window.
      HWND edit = GetEditWindow();
      ShowDropDown(FALSE);
      ReturnFocusToFrame(this);
      HWND focus = ::GetFocus();
      if (focus && focus != edit) ::SendMessageA(focus, WM_KEYDOWN, nChar, lParam);
      return kHookHandled;
    }
    case VK_DELETE: {
      // An effect pane takes Delete for its symbols; elsewhere the key edits the box's text.
      if (!m_activeMode || m_activeMode() != kEffectPaneMode) return kHookNotHandled;
      HWND edit = GetEditWindow();
      ShowDropDown(FALSE);
      ReturnFocusToFrame(this);
      HWND focus = ::GetFocus();
      if (focus && focus != edit) ::PostMessageA(focus, WM_KEYDOWN, VK_DELETE, lParam);
      return kHookHandled;
    }
    case VK_UP:
    case VK_DOWN:
      if (alt) return kHookNotHandled;
      OnClick(FALSE);
      return kHookHandled;
    default: return kHookNotHandled;
  }
}

void CSymbolComboBox::OnKillFocus() {
  CXTPControlComboBox::OnKillFocus();
  HideFloatingSymbolBar(this);
}

void CSymbolComboBox::OnEditChanged() {
  // The text of the selected row: the change came from moving through the list.
  const int sel = GetCurSel();
  if (sel >= 0 && GetLBText(sel) == GetEditText()) return;
  CString text = GetEditText();
  text.Trim();
  FillFromHistory(text);
  if (GetSysParam().m_nRemRecentSymbol && GetCount() > 0 && !GetDroppedState()) ShowDropDown(TRUE);
}

IMPLEMENT_DYNCREATE(CLuskSymbolComboBox, CSymbolComboBox)

CLuskSymbolComboBox::CLuskSymbolComboBox() { SetCommandBar(new CLuskSymbolComboBoxList); }

void CLuskSymbolComboBox::FillFromHistory(LPCSTR text) { SetRows(CMainFrame::HistoryRows(text ? text : ""), text); }

void CLuskSymbolComboBox::ShowResults(LPCSTR text, const std::vector<std::string>& results) {
  const std::string searched = text ? text : "";
  std::vector<std::string> rows = CMainFrame::HistoryRows(searched);
  if (!rows.empty()) rows.push_back("-");
  const std::string key = CSymbolSearcher::FilterKey(searched);
  int added = 0;
  for (const std::string& id : results) {
    // The searcher matched each result with the quote library's name; a result whose name the
    // stock manager does not know stays (dropping it would hide a symbol the search found).
    const CString name = SymbolName(id.c_str());
    if (!name.IsEmpty() && UpperAscii(CSymbolSearcher::MatchText(id, name.GetString())).find(key) == std::string::npos) continue;
    if (added == kMostResults) {
      rows.push_back(">");
      break;
    }
    rows.push_back(id);
    ++added;
  }
  SetRows(rows, text);
}

void CLuskSymbolComboBox::SetRows(const std::vector<std::string>& rows, LPCSTR text) {
  // The user is still typing: the text and its caret stay where they are.
  const CString edit = GetEditText();
  HWND box = GetEditWindow();
  const DWORD sel = box ? static_cast<DWORD>(::SendMessageA(box, EM_GETSEL, 0, 0)) : 0;
  // A row the user moved to stays chosen when the new rows still hold it.
  const int chosenRow = GetCurSel();
  const CString chosen = chosenRow >= 0 && GetLBText(chosenRow) == edit ? edit : CString();
  if (auto* list = dynamic_cast<CLuskSymbolComboBoxList*>(GetListBox())) list->SetHighlightText(text ? text : "");
  ResetContent();
  const CString more = MoreResultsText();
  for (const std::string& row : rows) AddString(row == ">" ? more.GetString() : row.c_str());
  if (const int row = chosen.IsEmpty() ? -1 : FindStringExact(-1, chosen); row >= 0) {
    SetCurSel(row);
    if (CXTPControlComboBoxList* list = GetListBox(); list && list->IsTrackingMode()) list->SetCurSel(row);
  }
  if (GetEditText() != edit) SetEditText(edit);
  if (box) ::SendMessageA(box, EM_SETSEL, LOWORD(sel), HIWORD(sel));
}

void CLuskSymbolComboBox::OnClick(BOOL bKeyboard, CPoint pt) {
  if (IsComposing()) return;
  // A drop-down by mouse or key searches the text first; the results fill the dropped list.
  if (CanDropByClick(bKeyboard))
    if (CLuskSymbolComboEdit* edit = GetSearchEdit()) edit->StartSearch(GetEditText());
  CXTPControlComboBox::OnClick(bKeyboard, pt);
}

void CLuskSymbolComboBox::OnEditChanged() {
  // The text of the selected row: the change came from moving through the list.
  const int sel = GetCurSel();
  if (sel >= 0 && GetLBText(sel) == GetEditText()) return;
  if (CLuskSymbolComboEdit* edit = GetSearchEdit()) edit->RestartSearchTimer();
  if (GetSysParam().m_nRemRecentSymbol && !GetDroppedState()) ShowDropDown(TRUE);
}

void CSymbolComboBox::Copy(CXTPControl* pControl, BOOL bRecursive) {
  CXTPControlComboBox::Copy(pControl, bRecursive);
  if (auto* other = dynamic_cast<CSymbolComboBox*>(pControl)) {
    m_activeMode = other->m_activeMode;
  }
}
