/*
 * Shows exchange rankings as one or two tables in a tick pane, with a two-button selector for the
 * exchange. List keys taken from a pool deliver the data: a notification or a new selection
 * updates the keys, BuildRows turns them into rows, and column widths and layout follow in that
 * order, since each step reads the result of the one before. Painting then uses the stored widths,
 * row height and scroll position, and records where each table's rows lie. The mouse handlers
 * depend on those recorded rectangles. Two rank windows fill in the common base: one lists
 * industries that open to show their members, the other shows a pair of fixed-length tables side
 * by side or stacked.
 */
#include "miratholm/tick/rank/CRankBase.h"

#include <algorithm>
#include <map>

#include "miratholm/common/paint/CMemDCCache.h"
#include "miratholm/common/paint/DCGuards.h"
#include "miratholm/common/paint/FieldColor.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/CFontMgr2.h"
#include "miratholm/common/style/CFontRef.h"
#include "miratholm/common/text/SymbolNames.h"
#include "miratholm/layout/settings/tick/CTickModeData.h"
#include "miratholm/tick/CTickPaneWnd.h"
#include "miratholm/tick/rank/RankSymbolMenu.h"
#include "platform/win32/codepage.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/afxmsg.h"

namespace {
constexpr UINT kVBarId = 8551;
constexpr UINT kSelId = 109;
// The pool name of every tick window's keys.
constexpr const char* kPoolName = "TickPane";
// The thickness set aside for either scroll bar. Layout, the painting limits and the bar
// rectangles must agree on it.
constexpr int kBar = 16;
// Half-open: the right and bottom edges lie outside, so a point on the line between two adjoining
// rectangles belongs to one of them, not both.
bool Inside(const RECT& r, POINT p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }
}  // namespace

// ---- Exchange selector ------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CExchSelWnd, CWnd)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_CTLCOLOR()
  ON_COMMAND_RANGE(1101, 1102, OnButton)
END_MESSAGE_MAP()

CExchSelWnd::~CExchSelWnd() {
  // The window owns the brush that OnCtlColor hands out. The system does not delete it.
  if (m_brush) ::DeleteObject(m_brush);
}

// Created without a size. The rank window's PlaceSelector gives it one, and the resulting OnSize
// places the buttons.
BOOL CExchSelWnd::Create(CWnd* parent, UINT id) {
  return CWnd::Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), parent, id);
}

int CExchSelWnd::OnCreate(LPCREATESTRUCT cs) {
  if (CWnd::OnCreate(cs) == -1) return -1;
  // Each button opens a group, so neither unchecks the other by itself: OnButton does.
  const DWORD style = WS_CHILD | WS_VISIBLE | WS_GROUP | BS_AUTORADIOBUTTON;
  CString first, second;
  first.LoadString(62602);
  second.LoadString(62603);
  if (!m_first.Create(first, style, CRect(0, 0, 0, 0), this, 1101)) return -1;
  if (!m_second.Create(second, style, CRect(0, 0, 0, 0), this, 1102)) return -1;
  // The checks start from the stored rank type, not from a fixed default, so a new window shows
  // the exchange chosen before.
  const int type = GetRankType();
  m_first.SetCheck(type == 1 ? BST_CHECKED : BST_UNCHECKED);
  m_second.SetCheck(type == 1 ? BST_UNCHECKED : BST_CHECKED);
  return 0;
}

// Gives 1 or 2 and nothing else. A stored value outside that range is written back as 1, so this
// getter can change the settings. Without settings to read it answers 1.
int CExchSelWnd::GetRankType() {
  auto* parent = dynamic_cast<CTickChildWnd*>(GetParent());
  CTickModeData* md = parent ? parent->GetTickModeData() : nullptr;
  if (!md) return 1;
  if (md->GetRankType() != 1 && md->GetRankType() != 2) md->SetRankType(1);
  return md->GetRankType();
}

void CExchSelWnd::SetRankType(int type) {
  auto* parent = dynamic_cast<CTickChildWnd*>(GetParent());
  if (CTickModeData* md = parent ? parent->GetTickModeData() : nullptr) md->SetRankType(type);
}

// The index is the rank type minus one: 0 for the first button, 1 for the second. It is -1 while
// neither is checked or before the buttons exist.
int CExchSelWnd::GetSelection() const {
  if (m_first.m_hWnd && m_first.GetCheck() == BST_CHECKED) return 0;
  if (m_second.m_hWnd && m_second.GetCheck() == BST_CHECKED) return 1;
  return -1;
}

// Brings the buttons in line with the stored rank type, touching them just where they differ.
// SetCheck sends no click, so this does not come back through OnButton.
void CExchSelWnd::SyncButtons(BOOL sync) {
  if (!sync || !m_first.m_hWnd || !m_second.m_hWnd) return;
  const int type = GetRankType(), sel = GetSelection();
  if (type == 1 && sel != 0) {
    m_first.SetCheck(BST_CHECKED);
    m_second.SetCheck(BST_UNCHECKED);
  } else if (type == 2 && sel != 1) {
    m_first.SetCheck(BST_UNCHECKED);
    m_second.SetCheck(BST_CHECKED);
  }
}

// Buttons, stored type and message all carry the same choice: id 1102 gives index 1 and type 2,
// the other id gives index 0 and type 1.
void CExchSelWnd::OnButton(UINT id) {
  const int index = id == 1102 ? 1 : 0;
  m_first.SetCheck(index == 0 ? BST_CHECKED : BST_UNCHECKED);
  m_second.SetCheck(index == 1 ? BST_CHECKED : BST_UNCHECKED);
  SetRankType(index + 1);
  CWnd* parent = GetParent();
  // Posted, not sent: the rank window reloads its lists after this handler has returned, when the
  // new type is already stored.
  if (parent) parent->PostMessage(kExchSelMsg, static_cast<WPARAM>(index), 0);
  // Focus moves on to the window above the rank window, so the clicked button does not keep the
  // keyboard.
  if (CWnd* host = parent ? parent->GetParent() : nullptr) host->SetFocus();
}

void CExchSelWnd::OnSize(UINT type, int cx, int cy) {
  CWnd::OnSize(type, cx, cy);
  // A size can arrive before the buttons exist or while there is no area to place them in.
  if (type == SIZE_MINIMIZED || cx <= 0 || cy <= 0 || !m_first.m_hWnd) return;
  RECT rc;
  GetClientRect(&rc);
  // Centres a line taken as 14 pixels high: a client height of 24 puts the buttons at y = 5.
  const int y = (rc.bottom - rc.top - 14) / 2;
  CClientDC dc(this);
  auto extent = [&](CButton& b) {
    CString text;
    b.GetWindowText(text);
    SIZE sz = {};
    ::GetTextExtentPoint32A(dc.GetSafeHdc(), text.GetString(), text.GetLength(), &sz);
    return sz;
  };
  const SIZE a = extent(m_first), b = extent(m_second);
  const int x = rc.left + 6;
  // Each button is 18 pixels wider than its text and 6 pixels separate the two. With both texts 40
  // wide and the client starting at 0, the first spans 6 to 64 and the second starts at 70. Both
  // take the first one's height.
  m_first.MoveWindow(x, y, a.cx + 18, a.cy + 4);
  m_second.MoveWindow(x + a.cx + 18 + 6, y, b.cx + 18, a.cy + 4);
}

// Uses the same colour index as the brush in OnCtlColor, so the buttons blend into the window.
void CExchSelWnd::PaintBackground(CDC* dc) {
  if (!dc || !m_scheme) return;
  RECT rc;
  GetClientRect(&rc);
  dc->FillSolidRect(&rc, m_scheme->GetColor(20));
}

// Draws the selector into a DC supplied by the caller, for CRankBase::DrawBackground. The buttons
// are windows of their own, so each is asked by WM_PRINT to paint itself there.
void CExchSelWnd::DrawTo(CDC* dc, int scale) {
  if (!dc || !m_hWnd) return;
  PaintBackground(dc);
  for (CButton* b : {&m_first, &m_second}) {
    if (!b->m_hWnd) continue;
    RECT wr;
    b->GetWindowRect(&wr);
    ScreenToClient(&wr);
    const CPoint old = dc->GetViewportOrg();
    // The viewport origin counts in device units, so the button's offset is multiplied by the
    // scale: a button 6 from the left at scale 3 moves the origin by 18.
    dc->SetViewportOrg(old.x + wr.left * scale, old.y + wr.top * scale);
    b->SendMessage(WM_PRINT, reinterpret_cast<WPARAM>(dc->GetSafeHdc()), PRF_CLIENT | PRF_CHILDREN | PRF_OWNED);
    // Back to the starting origin, or the second button's offset would be added to the first
    // one's.
    dc->SetViewportOrg(old.x, old.y);
  }
}

void CExchSelWnd::Redraw() {
  if (!m_hWnd) return;
  Invalidate();
  UpdateWindow();
}

CDC* CExchSelWnd::GetMemDC(int cx, int cy, BOOL exact) {
  // One off-screen DC for every selector: they paint one at a time.
  static CMemDCCache cache;
  return cache.GetMemDC(cx, cy, exact);
}

void CExchSelWnd::OnPaint() {
  CPaintDC dc(this);
  RECT rc, clip;
  GetClientRect(&rc);
  dc.GetClipBox(&clip);
  CDC* mem = GetMemDC(rc.right - rc.left, rc.bottom - rc.top, FALSE);
  // With no off-screen DC the background goes straight to the screen, so the window is still
  // painted.
  if (mem == nullptr) {
    PaintBackground(&dc);
    return;
  }
  PaintBackground(mem);
  // The off-screen DC holds the whole client area at the same coordinates, so the clip box serves
  // as both source and target.
  dc.BitBlt(clip.left, clip.top, clip.right - clip.left, clip.bottom - clip.top, mem, clip.left, clip.top, SRCCOPY);
}

HBRUSH CExchSelWnd::OnCtlColor(CDC* dc, CWnd* wnd, UINT type) {
  if (!m_scheme) return CWnd::OnCtlColor(dc, wnd, type);
  // The brush is made anew on each request, which lets a changed scheme colour take effect. The
  // previous one is deleted first, so the window holds one brush at a time.
  if (m_brush) ::DeleteObject(m_brush);
  m_brush = ::CreateSolidBrush(m_scheme->GetColor(20));
  // Radio buttons ask for their colours as static controls, so this branch leaves the two buttons
  // to the code below it.
  if (type != CTLCOLOR_STATIC) return CWnd::OnCtlColor(dc, wnd, type);
  dc->SetBkMode(TRANSPARENT);
  dc->SetTextColor(m_scheme->GetColor(21));
  return m_brush;
}

// ---- Ranked rows ------------------------------------------------------------------------------

CString FormatRankSymbol(const CString& code, bool hasValue) {
  // Trailing blanks go first, so "600000  " becomes "600000.SH" and a code of blanks alone becomes
  // "--". A code with a dot, such as "000001.SZ", is returned as it stands.
  std::string c = code.GetString();
  while (!c.empty() && c.back() == ' ') c.pop_back();
  if (!hasValue || c.empty() || c == "--") return CString("--");
  // The server names a Shenzhen stock with its market: a bare code read as Shanghai's would name
  // another symbol (000001 is Shanghai's index, Shenzhen's bank).
  if (c.find('.') != std::string::npos) return CString(c.c_str());
  CString out;
  out.Format("%s.SH", c.substr(0, 6).c_str());
  return out;
}

namespace {
// The name of a ranked row's symbol with its code; "--" for none.
CString RankName(const CString& symbol) {
  if (symbol == "--") return symbol;
  CString out;
  FormatSymbolName(&out, symbol.GetString(), "", TRUE);
  // A symbol for which no name could be formatted shows as its own code.
  return out.IsEmpty() ? symbol : out;
}
}  // namespace

// ---- Rank window base -------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CRankBase, CTickChildWnd)

BEGIN_MESSAGE_MAP(CRankBase, CTickChildWnd)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_WM_VSCROLL()
  ON_WM_HSCROLL()
  ON_WM_KEYDOWN()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONDBLCLK()
  ON_WM_CONTEXTMENU()
  ON_WM_SETCURSOR()
  ON_MESSAGE(kExchSelMsg, OnExchSel)
END_MESSAGE_MAP()

CRankBase::CRankBase() : m_pool(0), m_widths(9, 0) {}

// m_keys only points at keys obtained from the pool. They are let go here through the pool and
// never deleted one by one.
CRankBase::~CRankBase() { m_pool.ClearPoolStockKey(); }

int CRankBase::OnCreate(LPCREATESTRUCT cs) {
  // Creation fails without a colour scheme, because both bars take their style from it below.
  if (CTickChildWnd::OnCreate(cs) == -1 || !m_pScheme) return -1;
  m_sel.SetScheme(m_pScheme);
  if (!m_sel.Create(this, kSelId)) return -1;
  const DWORD style = WS_CHILD | GetBarStyle();
  // Both bars start with no size. Layout decides whether each is needed, then places and shows it.
  if (!m_hbar.Create(nullptr, "", style | SBS_HORZ, CRect(0, 0, 0, 0), this, kVBarId, nullptr, m_pScheme->GetStyle()))
    return -1;
  if (!m_vbar.Create(nullptr, "", style | SBS_VERT, CRect(0, 0, 0, 0), this, GetVertBarId(), nullptr,
                     m_pScheme->GetStyle()))
    return -1;
  return 0;
}

BOOL CRankBase::IsAvailable() {
  // The rankings are of Shanghai and Shenzhen, for a login whose rank mark grants the exchange.
  CStockKey* key = GetStockKey();
  // With no symbol chosen there is nothing to judge by, so the window counts as available.
  if (!key) return TRUE;
  const int exch = key->GetExchID();
  return (exch == 8 || exch == 9) && HasExchangeLoginMark(exch);
}

// Selects the exchange from code instead of by a click. The type is stored before SyncButtons,
// which reads it back from the settings. An index other than 1 counts as 0.
void CRankBase::SetExchangeIndex(int index) {
  m_exch = index == 1 ? 1 : 0;
  m_sel.SetRankType(m_exch + 1);
  m_sel.SyncButtons(TRUE);
  OnSymbolChanged();
}

// Answers null for an empty id or when the pool will not add the list, so callers must be ready
// for a table without a key.
CStockKey* CRankBase::GetPoolListKey(const CString& id) {
  if (id.IsEmpty()) return nullptr;
  // Each selection pools the list afresh, so the key reads the ranking as it stands. The pool
  // answers FALSE for a list it does not hold, which is no failure here: the first selection of a
  // list has nothing to let go of.
  m_pool.DelPoolStockKey(id);
  if (!m_pool.AddPoolStockKey(id, FALSE, TRUE, TRUE, FALSE)) return nullptr;
  return m_pool.GetPoolStockKey(id);
}

void CRankBase::SelectListKeys() {
  for (int t = 0; t < 2; ++t) {
    // The id comes from the key itself: m_exch may already name the new exchange, and GetListId
    // would then give the wrong list.
    if (m_keys[t]) m_pool.DelPoolStockKey(m_keys[t]->GetListId().c_str());
    // Both slots are cleared even in a one-table window, so slot 1 stays null there and no pointer
    // to a released key remains.
    m_keys[t] = nullptr;
  }
  for (int t = 0; t < GetTableCount(); ++t) m_keys[t] = GetPoolListKey(GetListId(m_exch, t));
}

// The order is fixed: the widths are measured from the rows, and the layout is worked out from the
// widths.
void CRankBase::Rebuild() {
  BuildRows();
  MeasureWidths();
  Layout();
}

// Answers FALSE when the keys bring nothing new, and then rows, widths and layout stay untouched.
// OnSymbolChanged relies on that answer to decide whether it has to repaint.
BOOL CRankBase::Refresh() {
  if (!UpdateListKeys()) return FALSE;
  Rebuild();
  if (IsPaneSplitterTracking()) {
    // While a pane splitter is being dragged the repaint is put off. The rows are already rebuilt,
    // so the later paint shows the new data.
    SetPaneNeedRefresh(TRUE);
  } else if (m_hWnd) {
    Invalidate();
    UpdateWindow();
  }
  return TRUE;
}

// Moves the view to the top left without repainting, which is left to the caller.
void CRankBase::ResetScroll() {
  m_top = m_left = 0;
  if (m_vbar.m_hWnd) m_vbar.SetScrollPos(0, TRUE);
  if (m_hbar.m_hWnd) m_hbar.SetScrollPos(0, TRUE);
}

// Rebuilds and repaints whether or not the keys report new data, unlike OnSymbolChanged, which
// goes through Refresh.
void CRankBase::Reload() {
  ResetScroll();
  SelectListKeys();
  Rebuild();
  if (m_hWnd) {
    Invalidate();
    UpdateWindow();
  }
}

void CRankBase::OnSymbolChanged() {
  // Read before ResetScroll clears both positions, since the test at the end needs to know whether
  // the view moved.
  const bool scrolled = m_top != 0 || m_left != 0;
  ResetScroll();
  SelectListKeys();
  // Without new data the rows stay; the view still shows them from the top.
  if (!Refresh() && scrolled && m_hWnd) Invalidate();
}

void CRankBase::RedrawNow() {}

void CRankBase::OnShowChanged(BOOL show) {
  if (!m_hWnd || !show) return;
  // Another rank window of the pane, or the loaded settings, may have chosen the other exchange.
  m_sel.SyncButtons(TRUE);
  m_exch = m_sel.GetSelection();
  // The pool gets its name before OnSymbolChanged, which takes the list keys from it.
  m_pool.Init(kPoolName);
  OnSymbolChanged();
}

void CRankBase::OnHalpDataNotify(WPARAM, LPARAM, BOOL) {}

// A font change alters text sizes but not the data, so the rows are kept and just the widths and
// the layout are worked out again.
void CRankBase::OnSettingsChanged() {
  MeasureWidths();
  Layout();
  if (m_hWnd) {
    Invalidate();
    UpdateWindow();
  }
}

// Colours are looked up while painting, so neither rows nor layout need work. The bars hold a
// style of their own and have to be told.
void CRankBase::OnColorSchemeChanged() {
  if (m_pScheme && m_vbar.m_hWnd) m_vbar.ColorSetChange(m_pScheme->GetStyle());
  if (m_pScheme && m_hbar.m_hWnd) m_hbar.ColorSetChange(m_pScheme->GetStyle());
  m_sel.Redraw();
  if (m_hWnd) {
    Invalidate();
    UpdateWindow();
  }
}

LRESULT CRankBase::OnExchSel(WPARAM index, LPARAM) {
  // The rank type needs no storing here: the selector wrote it to the settings before it posted
  // this message.
  m_exch = index == 1 ? 1 : 0;
  OnSymbolChanged();
  return 1;
}

// The tables' area in client coordinates: the client rectangle less the band at the top and the
// insets. In a window too small for these it collapses to an empty rectangle and is never
// inverted, so callers can simply test for emptiness.
RECT CRankBase::GetRankRect() const {
  RECT rc = {};
  if (m_hWnd) GetClientRect(&rc);
  const RECT in = GetRankInsets();
  rc.left += in.left, rc.right -= in.right, rc.bottom -= in.bottom;
  rc.top += kRankBandHeight + in.top;
  if (rc.right < rc.left) rc.right = rc.left;
  if (rc.bottom < rc.top) rc.bottom = rc.top;
  return rc;
}

UINT CRankBase::GetVertBarId() const { return kVBarId; }

RECT CRankBase::GetVertBarRect(const RECT& R, bool hbar) const {
  // When both bars show, the vertical one stops short by the horizontal one's height, which keeps
  // them from overlapping in the corner.
  return RECT{R.right - kBar, R.top, R.right, R.bottom - (hbar ? kBar : 0)};
}

// As thick as kBar, but raised 2 pixels from the bottom edge.
RECT CRankBase::GetHorzBarRect(const RECT& R) const { return RECT{R.left, R.bottom - 18, R.right, R.bottom - 2}; }

int CRankBase::RowHeight() {
  CClientDC dc(this);
  const int a = GetFontHeight(&dc, 1, TRUE, TRUE), b = GetFontHeight(&dc, 0, TRUE, TRUE);
  // The taller of the text and digit fonts plus 6 pixels: heights of 12 and 14 give rows of 20.
  // The result is at least 7, so Layout can divide by it.
  return std::max(std::max(a, b), 1) + 6;
}

// Both tables share one set of widths: a column is as wide as its widest title or cell in either
// table. The limit of nine matches the size given to m_widths in the constructor.
void CRankBase::MeasureWidths() {
  std::fill(m_widths.begin(), m_widths.end(), 0);
  if (!m_hWnd || !GetTickModeData()) return;
  CClientDC dc(this);
  for (int t = 0; t < GetTableCount(); ++t) {
    for (int j = 0; j < GetColumnCount(t) && j < 9; ++j) {
      CString title;
      title.LoadString(static_cast<UINT>(GetColumnId(t, j)));
      m_widths[j] = std::max(m_widths[j], GetTextWidth(&dc, 0, title, FALSE));
    }
    for (const Row& r : m_rows[t])
      for (size_t j = 0; j < r.cells.size() && j < 9; ++j)
        m_widths[j] = std::max(m_widths[j], GetTextWidth(&dc, r.cells[j].digit ? 1 : 0, r.cells[j].text, TRUE));
  }
  // Called last, so that a derived window can raise a measured width and not have it overwritten.
  WidenMeasuredColumns(&dc);
}

// Spreads the free width evenly over the columns: 500 available with 200 measured over 5 columns
// adds 60 to each. Side by side, two such tables make it 500 - 400 over 10 columns, so 10 each.
// m_layout must therefore be settled before the call.
int CRankBase::CalcExtraWidth(int available) const {
  int sum = 0;
  for (int w : m_widths) sum += w;
  int columns = GetColumnCount(0);
  if (m_layout == 0 && GetTableCount() == 2) columns += GetColumnCount(1), sum *= 2;
  if (columns == 0) return 4;
  const int e = (available - sum) / columns;
  // Each column gets at least 4 extra pixels, even when the free width is negative. The tables are
  // then wider than the view and the horizontal bar takes over.
  return e > 3 ? e : 4;
}

// Works out which bars are needed, how the tables stand and how far they can scroll, then moves
// the bars. It must run after a change of rows, widths or window size, because painting and
// scrolling read the fields it sets. Running it again with nothing changed gives the same result.
void CRankBase::Layout() {
  const RECT r = GetRankRect();
  if (!m_hWnd || r.bottom <= r.top || r.right <= r.left) return;
  m_rowHeight = RowHeight();
  const int two = GetTableCount() == 2;
  int sum = 0;
  for (int w : m_widths) sum += w;
  const int rows0 = static_cast<int>(m_rows[0].size()), rows1 = static_cast<int>(m_rows[1].size());
  int visible = (r.bottom - r.top) / m_rowHeight;
  // Side by side while both tables fit across the window.
  if (two) {
    // Tells whether the side-by-side arrangement would need a vertical bar: the longer table plus
    // its title band and header against the rows that fit.
    const int n = visible < std::max(rows0, rows1) + 2 ? 1 : 0;
    // 0 is side by side, 1 is stacked. The 8 per column is the minimum of 4 extra pixels in each
    // of the two tables: a measured sum of 200 with 5 columns needs 440 pixels, or 456 with the
    // bar.
    m_layout = (r.right - r.left) - kBar * n < 2 * sum + 8 * GetColumnCount(0) ? 1 : 0;
  }
  // A table's lines: its title band (a two-table window's), its header and its rows.
  const int lines = !two ? rows0 + 1 : m_layout == 1 ? rows0 + rows1 + 4 : std::max(rows0, rows1) + 2;
  // With 10 rows in each table this is 12 side by side and 24 stacked. A single table of 10 rows
  // gives 11.
  m_lines = lines;
  m_vbarShown = visible < lines;
  // One pixel more than the bar's thickness is held back, which leaves room for the frame line
  // that DrawCellFrame draws at the last cell's right edge.
  m_extra = CalcExtraWidth((r.right - r.left) - (m_vbarShown ? kBar + 1 : 0));
  // In the full screen without tool bars the bars stand just outside the tables.
  const int shift = GetTickModeData() && IsFrameInFullScreenMode2(this) ? 17 : 0;
  // The tables wider than the view scroll sideways.
  int content = sum + m_extra * GetColumnCount(0);
  if (two && m_layout == 0) content *= 2;
  int view = (r.right - r.left) - (m_vbarShown ? kBar : 0);
  // Content narrower than the view is taken as exactly filling it, so the test below holds only
  // when the tables really are wider.
  content = std::max(content, view);
  m_hbarShown = view < content;
  if (m_hbarShown) {
    // No row is drawn under the horizontal bar: the vertical page is the rows above it, so the
    // last row can be scrolled into view.
    visible = std::max(1, static_cast<int>(r.bottom - r.top - kBar) / m_rowHeight);
    // The horizontal bar can push the last line out: an area 200 high shows 10 rows of 20, but 184
    // shows 9, so a table of 10 lines now needs the vertical bar as well. That bar in turn narrows
    // the view.
    if (!m_vbarShown && visible < lines) {
      m_vbarShown = true;
      view -= kBar;
    }
  }
  m_visible = visible;
  if (m_hbarShown) {
    const int hmax = GetHorzScrollMax(content);
    // The last position is the range's maximum less the page plus one, the same limit ScrollHorzTo
    // uses. Clamping here pulls the view back when the window grows or the tables shrink.
    m_left = std::clamp(m_left, 0, std::max(0, hmax - view + 1));
    SCROLLINFO si = {sizeof si, SIF_ALL | SIF_DISABLENOSCROLL, 0, hmax, static_cast<UINT>(view), m_left, 0};
    m_hbar.SetScrollInfo(&si, TRUE);
    RECT b = GetHorzBarRect(r);
    b.top += shift, b.bottom += shift;
    m_hbar.MoveWindow(&b);
    m_hbar.ShowWindow(SW_SHOW);
  } else {
    // A hidden bar keeps its position: the tables are drawn from the left while it is hidden.
    m_hbar.MoveWindow(0, 0, 0, 0);
    m_hbar.ShowWindow(SW_HIDE);
  }
  if (m_vbarShown) {
    // With 20 lines and 9 visible the furthest top is 11. The bar's range of 0 to 19 with a page
    // of 9 gives the same limit, so Layout and ScrollTo agree.
    m_top = std::clamp(m_top, 0, std::max(0, lines - visible));
    SCROLLINFO si = {sizeof si, SIF_ALL, 0, lines - 1, static_cast<UINT>(visible), m_top, 0};
    m_vbar.SetScrollInfo(&si, TRUE);
    RECT b = GetVertBarRect(r, m_hbarShown);
    b.left += shift, b.right += shift;
    m_vbar.MoveWindow(&b);
    m_vbar.ShowWindow(SW_SHOW);
  } else {
    // m_top is left as it is. DrawRanking takes 0 instead while the bar is hidden.
    m_vbar.MoveWindow(0, 0, 0, 0);
    m_vbar.ShowWindow(SW_HIDE);
  }
}

void CRankBase::OnSize(UINT type, int cx, int cy) {
  CTickChildWnd::OnSize(type, cx, cy);
  if (type == SIZE_MINIMIZED || cx <= 0 || cy <= 0) return;
  // Taken before Layout, which overwrites the line count, the visible rows and the position this
  // compares.
  const bool atEnd = StaysAtEndOnResize() && m_vbarShown && m_top >= m_lines - m_visible;
  Layout();
  if (atEnd && m_vbarShown && m_top < m_lines - m_visible) {
    // A window that was at its end stays there: with 20 lines, 12 visible and top 8, shrinking to
    // 10 visible moves the top to 10. The second Layout passes the new position to the bar.
    m_top = m_lines - m_visible;
    Layout();
  }
  PlaceSelector(cx);
}

// The selector keeps a fixed place at the left of the band above the tables, whatever the window's
// width.
void CRankBase::PlaceSelector(int) { m_sel.MoveWindow(0, 0, 150, kRankBandHeight); }

void CRankBase::RepaintScrolled() {
  Invalidate();
  UpdateWindow();
}

void CRankBase::ScrollTo(int pos) {
  SCROLLINFO si = {sizeof si, SIF_ALL};
  if (!m_vbarShown || !m_vbar.GetScrollInfo(&si)) return;
  // The range comes from the bar as Layout set it. The last position leaves a full page in view,
  // so no empty lines appear below the tables.
  pos = std::clamp(pos, si.nMin, std::max(si.nMin, si.nMax - static_cast<int>(si.nPage) + 1));
  if (pos == m_top) return;
  m_top = pos;
  m_vbar.SetScrollPos(pos, TRUE);
  RepaintScrolled();
}

void CRankBase::OnVScroll(UINT code, UINT pos, CScrollBar*) {
  SCROLLINFO si = {sizeof si, SIF_ALL};
  if (!m_vbarShown || !m_vbar.GetScrollInfo(&si)) return;
  const int page = static_cast<int>(si.nPage);
  switch (code) {
    case SB_LINEUP: ScrollTo(m_top - 1); break;
    case SB_LINEDOWN: ScrollTo(m_top + 1); break;
    // A page step is one line less than the page, so one line of the old view stays visible: a
    // page of 10 moves by 9.
    case SB_PAGEUP: ScrollTo(m_top - page + 1); break;
    case SB_PAGEDOWN: ScrollTo(m_top + page - 1); break;
    case SB_THUMBPOSITION: case SB_THUMBTRACK: ScrollTo(static_cast<int>(pos)); break;
    default: break;
  }
}

// The sideways counterpart of ScrollTo, counting in pixels where that one counts in lines.
void CRankBase::ScrollHorzTo(int pos) {
  SCROLLINFO si = {sizeof si, SIF_ALL};
  if (!m_hbarShown || !m_hbar.GetScrollInfo(&si)) return;
  pos = std::clamp(pos, si.nMin, std::max(si.nMin, si.nMax - static_cast<int>(si.nPage) + 1));
  if (pos == m_left) return;
  m_left = pos;
  m_hbar.SetScrollPos(pos, TRUE);
  RepaintScrolled();
}

void CRankBase::OnHScroll(UINT code, UINT pos, CScrollBar*) {
  SCROLLINFO si = {sizeof si, SIF_ALL};
  if (!m_hbarShown || !m_hbar.GetScrollInfo(&si)) return;
  const int page = static_cast<int>(si.nPage);
  // A step of one pixel comes from the arrow keys (6 and 7); the bar's own line steps are none.
  switch (code) {
    case SB_PAGELEFT: ScrollHorzTo(m_left - page + 1); break;
    case SB_PAGERIGHT: ScrollHorzTo(m_left + page - 1); break;
    case SB_THUMBPOSITION: case SB_THUMBTRACK: ScrollHorzTo(static_cast<int>(pos)); break;
    case 6: ScrollHorzTo(m_left - 1); break;
    case 7: ScrollHorzTo(m_left + 1); break;
    default: break;
  }
}

void CRankBase::OnKeyDown(UINT ch, UINT, UINT) {
  if (ch == VK_LEFT || ch == VK_RIGHT) {
    OnHScroll(ch == VK_LEFT ? 6 : 7, 0, nullptr);
    return;
  }
  // "No key" is 0xFFFF and not 0, because SB_LINEUP is itself 0. The handlers called here ignore a
  // bar that is hidden.
  const UINT code = ch == VK_PRIOR ? SB_PAGEUP : ch == VK_NEXT ? SB_PAGEDOWN : ch == VK_UP ? SB_LINEUP
                  : ch == VK_DOWN ? SB_LINEDOWN : 0xFFFF;
  if (code != 0xFFFF) OnVScroll(code, 0, nullptr);
}

// Finds the row under a client point from the rectangles DrawRanking stored while painting. The
// out values are written only when it answers TRUE.
BOOL CRankBase::HitTestRow(POINT pt, int* table, int* row) const {
  const RECT r = GetRankRect();
  // The stored rectangles also cover rows scrolled out of view, so the point must first lie within
  // the tables' own area.
  if (!Inside(r, pt) || m_rowHeight <= 0) return FALSE;
  for (int t = 0; t < 2; ++t) {
    if (!Inside(m_hit[t], pt)) continue;
    // Counted from the table's first row, visible or not: rows starting at y = 60 with a height of
    // 20 make y = 105 row 2. Title band and header lie above that top and are never hit.
    const int i = (pt.y - m_hit[t].top) / m_rowHeight;
    if (i < 0 || i >= static_cast<int>(m_rows[t].size())) return FALSE;
    *table = t;
    *row = i;
    return TRUE;
  }
  return FALSE;
}

// The indexes must come from HitTestRow, which checks them against the rows. They are not checked
// again here.
void CRankBase::OnRowClick(int table, int row, BOOL dbl) {
  const Row& r = m_rows[table][static_cast<size_t>(row)];
  // In the full screen without tool bars the rankings only show.
  if (r.symbol.IsEmpty() || r.symbol == "--" || IsFrameInFullScreenMode2(this)) return;
  CTickPaneWnd* pane = FindOwnerTickPane();
  if (!pane || !GetTickModeData()) return;
  // A double click shows the symbol in the main frame's view; a click makes the linked panes follow.
  pane->LinkSymbol(r.symbol, dbl);
}

void CRankBase::OnLButtonDown(UINT, CPoint pt) {
  // Takes the focus so that the arrow and page keys scroll this window after a click.
  SetFocus();
  int t = 0, i = 0;
  if (HitTestRow(pt, &t, &i)) OnRowClick(t, i, FALSE);
}

void CRankBase::OnContextMenu(CWnd* wnd, CPoint pt) {
  // The symbol menu of a ranked stock's row.
  CPoint client = pt;
  // The message brings screen coordinates. The hit test needs client ones, while the menu is given
  // the original point.
  ScreenToClient(&client);
  int t = 0, i = 0;
  if (HitTestRow(client, &t, &i) &&
      ShowRankSymbolMenu(this, FindOwnerTickPane(), m_rows[t][static_cast<size_t>(i)].symbol, pt))
    return;
  CTickChildWnd::OnContextMenu(wnd, pt);
}

BOOL CRankBase::OnSetCursor(CWnd* wnd, UINT hit, UINT message) {
  POINT pt;
  ::GetCursorPos(&pt);
  ScreenToClient(&pt);
  int t = 0, i = 0;
  // Table and row are packed into one number: row 3 of table 1 is 13, and -1 means none.
  // DrawRanking compares against the same formula, so the two must change together.
  const int hover = HitTestRow(pt, &t, &i) ? t * 10 + i : -1;
  if (hover != m_hover) {
    m_hover = hover;
    // Repainted on a change of row only, not on every mouse move, since the underline depends on
    // nothing else.
    Invalidate();
  }
  return CTickChildWnd::OnSetCursor(wnd, hit, message);
}

COLORREF CRankBase::GetNameColor(const Row& row, const Cell& cell) const {
  if (!m_pScheme) return 0;
  // A cell that is not a name, or a row without a symbol, keeps the colour index given when the
  // row was built.
  if (!cell.name || row.symbol.IsEmpty()) return m_pScheme->GetColor(cell.color);
  // A symbol without a colour of its own would read as its category's mark: it takes 430 instead.
  const COLORREF c = GetSymbolColor(row.symbol, m_pScheme);
  return c == m_pScheme->GetSymbolCategoryColor(row.symbol) ? m_pScheme->GetColor(430) : c;
}

void CRankBase::OnLButtonDblClk(UINT, CPoint pt) {
  int t = 0, i = 0;
  if (HitTestRow(pt, &t, &i)) OnRowClick(t, i, TRUE);
}

// Paints the tables from the state Layout left and, on the way, stores in m_hit where each table's
// rows lie. The clip rectangle is used just to skip cells to the left or right of it.
void CRankBase::DrawRanking(CDC* dc, const RECT& clip) {
  CTickModeData* md = GetTickModeData();
  if (!m_pScheme || !md || m_rowHeight <= 0) return;
  const RECT R = GetRankRect();
  if (R.bottom <= R.top) return;
  const int h = m_rowHeight;
  const int two = GetTableCount() == 2;
  int W = 0;
  // The width of one table. It holds for both, as they share the column widths.
  for (int j = 0; j < GetColumnCount(0) && j < 9; ++j) W += m_widths[j] + m_extra;
  CFontRef* titleFont = md->GetLargerFont(2);
  CFontRef* headFont = md->GetFont(0);
  CFontRef* textFont = md->GetSmallerFont(0);
  CFontRef* digitFont = md->GetSmallerFont(1);
  const int oldMode = dc->SetBkMode(TRANSPARENT);
  RECT inner = R;
  if (m_vbarShown) inner.right -= kBar;
  // Nothing of the tables shows under the horizontal bar: a band or row reaching it is left out.
  if (m_hbarShown) inner.bottom -= kBar;
  const int limit = inner.bottom;
  const int x0 = R.left - (m_hbarShown ? m_left : 0);
  CRgn rgn;
  // Keeps cells scrolled partly out of view, and the frame lines past the last cell, off the bars
  // and the band above.
  rgn.CreateRectRgnIndirect(&inner);
  dc->SelectClipRgn(&rgn);
  auto cellFrame = [&](const RECT& c) { DrawCellFrame(dc, c); };
  auto text = [&](CFontRef* font, const RECT& c, const CString& s, COLORREF color, UINT fmt) {
    DrawCellText(dc, font, c, s, color, fmt);
  };
  // A hidden bar's position does not move the tables.
  const int top = m_vbarShown ? m_top : 0;
  int line = -top;  // lines above the view are negative
  for (int t = 0; t < GetTableCount(); ++t) {
    const int x = x0 + (two && m_layout == 0 ? t * W : 0);
    // Side by side each table starts again at the top, so one bar scrolls both together. Stacked,
    // the count runs on and the second table follows the first.
    if (two && m_layout == 0) line = -top;
    auto yOf = [&](int l) { return static_cast<int>(R.top) + l * h; };
    // Title band: every table of a two-table window has one.
    if (two) {
      RECT band = {x, yOf(line), x + W, yOf(line) + h};
      // Lines are whole rows apart from R.top, so a band lies either fully above the view or fully
      // below its top edge. Just the lower limit can cut one.
      if (band.bottom > R.top && band.bottom <= limit) DrawSideTitle(dc, titleFont, band, t);
      ++line;
    }
    // Header row.
    auto header = [&](int l, int ids) {
      // The titles come from the table number passed as ids, while positions and widths are those
      // of the table being drawn. That lets a header row inside a table carry other titles.
      int cx = x;
      for (int j = 0; j < GetColumnCount(t) && j < 9; ++j) {
        RECT c = {cx, yOf(l), cx + m_widths[j] + m_extra, yOf(l) + h};
        cx = c.right;
        if (c.bottom <= R.top || c.bottom > limit) continue;
        dc->FillSolidRect(&c, m_pScheme->GetColor(50));
        cellFrame(c);
        CString title;
        title.LoadString(static_cast<UINT>(GetColumnId(ids, j)));
        text(headFont, c, title, m_pScheme->GetColor(56), DT_CENTER);
      }
    };
    header(line++, t);
    // Set before the rows are drawn and sized for every row, so the hit test can turn a height
    // straight into a row index.
    m_hit[t] = RECT{x, yOf(line), x + W, yOf(line + static_cast<int>(m_rows[t].size()))};
    // With a hot column the rectangle shrinks to that column, and clicks elsewhere in the row hit
    // nothing. A negative value leaves the whole row active.
    if (const int hot = GetHotColumn(); hot >= 0 && hot < 9) {
      int hx = x;
      for (int j = 0; j < hot; ++j) hx += m_widths[j] + m_extra;
      m_hit[t].left = hx;
      m_hit[t].right = hx + m_widths[hot] + m_extra;
    }
    int blockTop = -1, blockBottom = -1;
    for (size_t i = 0; i < m_rows[t].size(); ++i, ++line) {
      const Row& row = m_rows[t][i];
      // Noted before the rows out of view are skipped, so the frame has its true extent and the
      // clip region cuts it. The rows of a block must follow one another, as a single rectangle is
      // drawn around them.
      if (row.block) {
        if (blockTop < 0) blockTop = yOf(line);
        blockBottom = yOf(line) + h;
      }
      // Goes on instead of leaving the loop: the line count must still pass the remaining rows for
      // a table stacked below, and the block's bottom may lie further down.
      if (yOf(line) + h > limit) continue;
      if (yOf(line) + h <= R.top) continue;
      if (row.header) {
        header(line, row.tag);
        continue;
      }
      // A row without a background of its own alternates by its position in the table.
      const int back = row.back >= 0 ? row.back : (i % 2 == 0 ? 433 : 20);
      int cx = x;
      for (size_t j = 0; j < row.cells.size() && j < 9; ++j) {
        RECT c = {cx, yOf(line), cx + m_widths[j] + m_extra, yOf(line) + h};
        cx = c.right;
        // cx has already moved on, so skipping a cell does not shift the ones after it.
        if (c.left > clip.right || c.right < clip.left) continue;
        dc->FillSolidRect(&c, m_pScheme->GetColor(back));
        cellFrame(c);
        const Cell& cell = row.cells[j];
        const COLORREF color = GetNameColor(row, cell);
        CFontRef* font = cell.digit ? digitFont : textFont;
        if (cell.mark) {
          // The text starts a pixel after the mark.
          const int right = DrawCellMark(dc, c, cell.mark);
          // The pixel taken off here, together with the 2 that DrawCellText adds, leaves one free
          // pixel after the mark. When no mark could be drawn, the returned edge is the cell's own
          // and the text stays where it was.
          if (right > c.left) c.left = right - 1;
        }
        if (cell.indent) {
          // Measured in the cell's own font, so the indent grows with the pane's font size.
          CFontSelector fs(dc, font ? font->GetFont() : nullptr);
          c.left += dc->GetTextExtent(CString(Utf8ToAcp("國").c_str())).cx;
        }
        text(font, c, cell.text, color, cell.format);
        if (((cell.name && !row.symbol.IsEmpty()) || cell.link) && m_hover == t * 10 + static_cast<int>(i)) {
          // The hovered name is a link: a line under its text, in its colour.
          CFontSelector fs(dc, font ? font->GetFont() : nullptr);
          const CSize size = dc->GetTextExtent(cell.text);
          // c.left already lies past any mark or indent, so the line starts under the text. The 4
          // pixels are DrawCellText's two margins, which keep the line from running past shortened
          // text.
          const int w = std::min(static_cast<int>(size.cx), static_cast<int>(c.right - c.left) - 4);
          // Just under the vertically centred text.
          const int y = static_cast<int>(c.bottom) - (static_cast<int>(c.bottom - c.top) - static_cast<int>(size.cy)) / 2;
          CPen pen(PS_SOLID, 1, color);
          CPenSelector ps(dc, &pen);
          dc->MoveTo(c.left + 2, y);
          dc->LineTo(c.left + 2 + std::max(w, 0), y);
        }
      }
    }
    if (blockTop >= 0) {
      // The open block is framed after its neighbours' cells, so its lines stay on top.
      CPen pen(PS_SOLID, 1, m_pScheme->GetColor(431));
      CPenSelector ps(dc, &pen);
      dc->MoveTo(x, blockTop);
      dc->LineTo(x + W, blockTop);
      dc->LineTo(x + W, blockBottom);
      dc->LineTo(x, blockBottom);
      dc->LineTo(x, blockTop);
    }
  }
  // The clip region is dropped before the time is drawn, because the top band lies above it and
  // nothing would show there.
  dc->SelectClipRgn(nullptr);
  if (!two) {
    // One table has no title band: the ranking's time stands in the top band, at its right.
    const RECT band = {R.right - 150, R.top - static_cast<LONG>(kRankBandHeight), R.right, R.top};
    // In a window no wider than the 150 pixels of the band, the time is left out.
    if (band.left > R.left) DrawTitleInfo(dc, 0, band);
  }
  dc->SetBkMode(oldMode);
}

void CRankBase::DrawCellFrame(CDC* dc, const RECT& cell) {
  // One pixel past the cell's right and bottom: neighbouring cells share their lines.
  CPen frame(PS_SOLID, 1, m_pScheme ? m_pScheme->GetColor(388) : 0);
  CPenSelector ps(dc, &frame);
  dc->MoveTo(cell.left, cell.top);
  dc->LineTo(cell.right, cell.top);
  dc->LineTo(cell.right, cell.bottom);
  dc->LineTo(cell.left, cell.bottom);
  dc->LineTo(cell.left, cell.top);
}

// The cell is taken by value, so the margins do not reach the caller's rectangle. The text colour
// stays set in the DC and just the background mode is put back.
void CRankBase::DrawCellText(CDC* dc, CFontRef* font, RECT cell, const CString& text, COLORREF color, UINT format) {
  CFontSelector fs(dc, font ? font->GetFont() : nullptr);
  const int oldMode = dc->SetBkMode(TRANSPARENT);
  dc->SetTextColor(color);
  cell.left += 2;
  cell.right -= 2;
  // Without DT_NOPREFIX an ampersand in a name would turn into an underline.
  dc->DrawText(text, &cell, format | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
  dc->SetBkMode(oldMode);
}

void CRankBase::DrawSideTitle(CDC* dc, CFontRef* titleFont, const RECT& band, int table) {
  dc->FillSolidRect(&band, m_pScheme->GetColor(399));
  DrawCellFrame(dc, band);
  DrawCellText(dc, titleFont, band, GetSideTitle(table), m_pScheme->GetColor(table == 0 ? 428 : 429), DT_CENTER);
  DrawTitleInfo(dc, table, band);
}

// Notification path for a window with two lists: with either key absent it does nothing. Both keys
// are passed the notice whatever its kind, but only kinds 3 to 6 can rebuild the rows.
void CRankBase::TakeListNotify(WPARAM kind, LPARAM data) {
  if (!m_keys[0] || !m_keys[1]) return;
  for (CStockKey* k : m_keys) k->OnHalpSDataNotify(kind, data);
  if (kind < 3 || kind > 6) return;
  bool changed = false;
  for (CStockKey* k : m_keys) {
    if (!k->IsQuoteUpdated() && !k->IsTickUpdated(1)) continue;
    k->UpdateQuote();
    k->UpdateTick(1, 0, 0);
    changed = true;
  }
  if (!changed) return;
  Rebuild();
  if (IsPaneSplitterTracking()) SetPaneNeedRefresh(TRUE);
  else if (m_hWnd) Invalidate();
}

void CRankBase::DrawSideTitleWithTime(CDC* dc, CFontRef* titleFont, const RECT& band, int table) {
  dc->FillSolidRect(&band, m_pScheme->GetColor(399));
  DrawCellFrame(dc, band);
  const CString title = GetSideTitle(table);
  int titleW = 0;
  {
    CFontSelector fs(dc, titleFont ? titleFont->GetFont() : nullptr);
    titleW = dc->GetTextExtent(title).cx;
  }
  // The time in the text face two sizes under the pane's.
  CTickModeData* md = GetTickModeData();
  CFontMgr2* fonts = GetFontMgr();
  CFontRef* small = nullptr;
  CString info;
  int infoW = 0;
  // The width stays 0 unless a usable font was found, so a positive width below also means that
  // small can be used.
  if (md && fonts && fonts->GetTextFont(md->GetFontSize() - 2, &small) && small && small->GetFont()) {
    CString label, when("--");
    label.LoadString(62543);
    if (m_keys[table]) m_keys[table]->GetFieldString(47, when);
    info = label + ": " + when;
    CFontSelector fs(dc, small->GetFont());
    infoW = dc->GetTextExtent(info).cx;
  }
  const int width = band.right - band.left;
  RECT titleBox = band;
  // The time shows only if it fits beside the title: a title of 100 and a time of 80 need a band
  // of 180. In a narrower one the title stands alone.
  if (infoW > 0 && width >= titleW + infoW) {
    RECT c = band;
    c.left = band.right - infoW;
    CFontSelector fs(dc, small->GetFont());
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(m_pScheme->GetColor(27));
    dc->DrawText(info, &c, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    dc->SetBkMode(oldMode);
    // A title centred in the whole band stays clear of the time only if the time's width is free
    // on both sides, 260 in that example. At 240 the title is centred in the part ending at 158
    // instead.
    if (width < titleW + 2 * infoW) titleBox.right = c.left - 2;
  }
  CFontSelector fs(dc, titleFont ? titleFont->GetFont() : nullptr);
  const int oldMode = dc->SetBkMode(TRANSPARENT);
  dc->SetTextColor(m_pScheme->GetColor(table == 0 ? 428 : 429));
  dc->DrawText(title, &titleBox, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
  dc->SetBkMode(oldMode);
}

void CTransIndustryRank::DrawTitleInfo(CDC* dc, int table, const RECT& band) {
  // The screen's default size, not the pane's: the time reads the same at any pane font.
  CFontRef* font = nullptr;
  CFontMgr2* fonts = GetFontMgr();
  if (!fonts || !fonts->GetTextFont(fonts->GetDefaultFontSize(), &font) || !font || !font->GetFont()) return;
  CString label, when;
  label.LoadString(62543);
  label += ": ";
  if (m_keys[table]) m_keys[table]->GetFieldString(47, when);
  CFontSelector fs(dc, font->GetFont());
  const COLORREF oldText = dc->SetTextColor(m_pScheme->GetColor(27));
  const COLORREF oldBk = dc->SetBkColor(m_pScheme->GetColor(20));
  // Opaque text paints its own background, in the colour that fills the window.
  const int oldMode = dc->SetBkMode(OPAQUE);
  const UINT fmt = DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX;
  RECT l = band;
  l.left += 4;
  // Label and time get separate boxes: with a band starting at 0 and a label 40 wide, the label
  // takes 4 to 44 and the time the rest. A label filling the band leaves no room and the time is
  // not drawn.
  l.right = std::min<LONG>(band.right, l.left + dc->GetTextExtent(label).cx);
  dc->DrawText(label, &l, fmt);
  RECT v = band;
  v.left = l.right;
  if (v.left < v.right) dc->DrawText(when, &v, fmt);
  dc->SetBkMode(oldMode);
  dc->SetBkColor(oldBk);
  dc->SetTextColor(oldText);
}

// Draws a bitmap at the cell's left and answers the x just past it, or the cell's own left edge
// when nothing was drawn. Each bitmap is loaded at its first use and then kept in m_marks.
int CRankBase::DrawCellMark(CDC* dc, const RECT& cell, UINT id) {
  CBitmap& bmp = m_marks[id];
  BITMAP info = {};
  if (!bmp.GetSafeHandle() && !bmp.LoadBitmap(id)) return cell.left;
  if (!bmp.GetBitmap(&info) || info.bmWidth <= 0 || info.bmHeight <= 0) return cell.left;
  CDC mem;
  if (!mem.CreateCompatibleDC(dc)) return cell.left;
  CBitmap* old = mem.SelectObject(&bmp);
  const int x = cell.left + 2, ch = cell.bottom - cell.top;
  // A bitmap that fits is centred by height. A taller one is squeezed to the cell's height with
  // its width unchanged.
  if (info.bmHeight <= ch)
    dc->BitBlt(x, cell.top + (ch - info.bmHeight) / 2, info.bmWidth, info.bmHeight, &mem, 0, 0, SRCCOPY);
  else
    dc->StretchBlt(x, cell.top, info.bmWidth, ch, &mem, 0, 0, info.bmWidth, info.bmHeight, SRCCOPY);
  // The bitmap outlives this DC and can be selected into just one DC at a time, so it must be
  // released before mem goes.
  mem.SelectObject(old);
  return x + info.bmWidth;
}

void CRankBase::OnDraw(CDC* dc) {
  RECT client;
  GetClientRect(&client);
  if (client.right <= 0 || client.bottom <= 0 || !m_pScheme) return;
  const RECT box = PaintBox(dc);
  PaintThroughMemDC(dc, box, [&](CDC* target) {
    target->FillSolidRect(&box, m_pScheme->GetColor(20));
    // Until the pane is ready the box shows plain background, so no table is drawn from unfinished
    // data.
    if (IsPaneReady()) DrawRanking(target, box);
  });
}

// Draws the complete window into a DC supplied by the caller. Selector and bars are child windows
// that do not appear there by themselves, so they are added after the tables.
void CRankBase::DrawBackground(CDC* dc, int scale) {
  if (!dc || !m_hWnd || !m_pScheme) return;
  RECT client;
  GetClientRect(&client);
  dc->FillSolidRect(&client, m_pScheme->GetColor(20));
  if (!IsPaneReady()) return;
  DrawRanking(dc, client);
  m_sel.DrawTo(dc, scale);
  for (CFlatScrollbar* bar : {&m_vbar, &m_hbar}) {
    if (!bar->m_hWnd || !(bar == &m_vbar ? m_vbarShown : m_hbarShown)) continue;
    RECT at;
    bar->GetWindowRect(&at);
    if (at.right <= at.left || at.bottom <= at.top) continue;
    ScreenToClient(&at);
    // The offset is in device units, hence the scale. The call returns the previous origin, which
    // is put back after the bar is drawn.
    const POINT old = dc->OffsetViewportOrg(scale * at.left, scale * at.top);
    bar->Printing(dc);
    dc->SetViewportOrg(old.x, old.y);
  }
}

// ---- Industry rank ----------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CTransIndustryRank, CRankBase)

BEGIN_MESSAGE_MAP(CTransIndustryRank, CRankBase)
  ON_MESSAGE(kExchSelMsg, OnExchSel)
END_MESSAGE_MAP()

LRESULT CTransIndustryRank::OnExchSel(WPARAM index, LPARAM lParam) {
  // The exchange left closes its industry; the other exchange keeps its own.
  m_open[ExchSlot()] = -1;
  m_hover = -1;
  // The base handler comes last: it sets the new exchange and rebuilds, and must find the old
  // industry closed and no row hovered.
  return CRankBase::OnExchSel(index, lParam);
}

void CTransIndustryRank::WidenMeasuredColumns(CDC* dc) {
  if (m_industries.empty() || m_widths.size() < 2) return;
  // Keeps room for six full-width characters and a six-digit code in brackets. An open block whose
  // names are no longer than that leaves the column's width as it was.
  m_widths[1] = std::max(m_widths[1], GetTextWidth(dc, 0, CString(Utf8ToAcp("國國國國國國(888888)").c_str()), TRUE));
}

CTransIndustryRank::~CTransIndustryRank() {
  // Undoes AddInfoData only if that call succeeded for this window.
  if (m_infoAdded) CStockKey::RemoveInfoData(25);
}

// Table 1 does not exist as a table of its own here: its titles head the members inside an open
// industry. The two sets differ in the middle column alone.
int CTransIndustryRank::GetColumnId(int table, int column) const {
  static const int industries[] = {62540, 62550, 62553}, members[] = {62540, 62541, 62553};
  return column >= 0 && column < 3 ? (table == 1 ? members : industries)[column] : 0;
}

CString CTransIndustryRank::GetListId(int exch, int table) const {
  if (table != 0) return CString();
  return CString(exch == 1 ? "02B.SH" : "02A.SH");
}

void CTransIndustryRank::SelectListKeys() {
  CRankBase::SelectListKeys();
  // Asked for once in the window's life, not at each selection. The names may be there already, so
  // they are read at once. Otherwise they arrive as a notice of kind 11.
  if (!m_infoAdded) m_infoAdded = CStockKey::AddInfoData(25) != FALSE;
  LoadIndustryNames();
}

// Adds names to m_names or replaces them, and never removes one. The first string of an entry is
// the code used as the key, the second the name. Shorter entries are skipped. FALSE means that no
// entries have come yet.
BOOL CTransIndustryRank::LoadIndustryNames() {
  CPtrArray* rows = CStockKey::GetInfoArray(25);
  if (!rows || rows->GetSize() == 0) return FALSE;
  for (INT_PTR i = 0; i < rows->GetSize(); ++i) {
    const auto* f = static_cast<const CStringArray*>(rows->GetAt(i));
    if (f && f->GetSize() > 1) m_names[f->GetAt(0).GetString()] = f->GetAt(1).GetString();
  }
  return TRUE;
}

BOOL CTransIndustryRank::UpdateListKeys() {
  CStockKey* key = GetListKey(0);
  // New data in any one of the three is enough, and then all three are updated, since BuildRows
  // reads tables 1 and 28 together.
  if (!key || !(key->IsQuoteUpdated() || key->IsTickUpdated(1) || key->IsTickUpdated(28))) return FALSE;
  key->UpdateQuote();
  key->UpdateTick(1, 0, 0);
  key->UpdateTick(28, 0, 0);
  return TRUE;
}

void CTransIndustryRank::OnHalpDataNotify(WPARAM kind, LPARAM data, BOOL) {
  CStockKey* key = GetListKey(0);
  if (!key) return;
  key->OnHalpSDataNotify(kind, data);
  if (kind >= 3 && kind <= 6) Refresh();
  // The names came or changed: the rows take them now.
  if (kind == 11 && LoadIndustryNames()) {
    // Rebuild is called directly because the list itself has nothing new, so Refresh would answer
    // FALSE and the names would not appear.
    Rebuild();
    if (m_hWnd) {
      Invalidate();
      UpdateWindow();
    }
  }
}

// Works in two steps: the key's tables become m_industries, then these become rows, with the open
// industry's members set in below it. Without a key the old rows remain.
void CTransIndustryRank::BuildRows() {
  CStockKey* key = GetListKey(0);
  if (!key) return;
  m_rows[0].clear();
  int& open = m_open[ExchSlot()];
  // The open industry is remembered by its code, because a new ranking may put it at another
  // position.
  std::string openCode;
  if (open >= 0 && open < static_cast<int>(m_industries.size()))
    openCode = m_industries[static_cast<size_t>(open)].code.GetString();
  m_industries.clear();
  // The industries in the server's order, each followed in table 28 by its ranked members.
  const int n = key->GetTickCurrentIndex(1), m = key->GetTickCurrentIndex(28);
  // Runs through table 28 across all industries and is not reset for each one. With member counts
  // of 5 and 3, the second industry's members are entries 5 to 7.
  int p = 0;
  for (int i = 0; i < n; ++i) {
    Industry ind;
    CString code;
    if (key->GetTickFieldString(1, i, 1, code) != kRankNoValue) {
      std::string c = code.Left(15).GetString();
      while (!c.empty() && c.back() == ' ') c.pop_back();
      ind.code = c.c_str();
      // Looked up by the trimmed code, as trailing blanks would miss the stored key. A name that
      // has not come yet shows as "--" until LoadIndustryNames supplies it.
      const auto it = m_names.find(c);
      ind.name = it == m_names.end() ? CString("--") : CString(it->second.c_str());
    } else {
      ind.code = ind.name = "--";
    }
    ind.value = key->GetTickField(1, i, 51);
    const long c = key->GetTickField(1, i, 256);
    // An industry without a member count takes no entries, and the test on p stops the loop when
    // table 28 holds fewer members than the counts announce.
    for (long k = 0; m > 0 && c != kRankNoValue && k < c && p < m; ++k, ++p) {
      CString mc;
      const long has = key->GetTickFieldString(28, p, 1, mc);
      ind.members.push_back(Member{FormatRankSymbol(mc, has != kRankNoValue), key->GetTickField(28, p, 51)});
    }
    m_industries.push_back(std::move(ind));
  }
  // The open industry follows its code; without it the position stays open.
  for (size_t i = 0; i < m_industries.size(); ++i)
    if (!openCode.empty() && m_industries[i].code == openCode.c_str()) open = static_cast<int>(i);
  std::vector<Row>& rows = m_rows[0];
  // With three industries and the second open with two members, the rows are: industry 0, industry
  // 1, header, two members, industry 2. The open industry, header and members are all marked as
  // block and lie together, as the frame in DrawRanking needs.
  for (size_t i = 0; i < m_industries.size(); ++i) {
    const Industry& ind = m_industries[i];
    const bool isOpen = static_cast<int>(i) == open;
    Row r;
    // For an industry the tag is its index in m_industries, which OnRowClick passes to
    // OpenIndustry. Row numbers would not do, as an open block shifts the rows below it.
    r.tag = static_cast<int>(i);
    // The industries alternate by their own rank, whatever block is open above them.
    r.back = isOpen ? 432 : (i % 2 == 0 ? 433 : 20);
    r.block = isOpen;
    CString rank;
    rank.Format("%d", static_cast<int>(i) + 1);
    Cell nameCell{ind.name, 27, DT_LEFT, false};
    nameCell.link = true;
    nameCell.mark = isOpen ? kMarkOpen : kMarkClosed;
    r.cells = {Cell{rank, 27, DT_CENTER, true}, nameCell,
               Cell{FormatRankHundredths(ind.value).c_str(), 402, DT_RIGHT, true}};
    rows.push_back(std::move(r));
    if (!isOpen) continue;
    Row head;
    head.header = true;
    // For a header row the tag is the table whose titles it shows, here the members'.
    head.tag = 1;
    head.block = true;
    rows.push_back(head);
    for (size_t k = 0; k < ind.members.size(); ++k) {
      const Member& e = ind.members[k];
      Row mr;
      mr.back = 432;
      mr.block = true;
      // A member without a code keeps an empty symbol, which makes the base OnRowClick ignore it.
      if (e.symbol != "--") mr.symbol = e.symbol;
      // Tells a member from an industry, whose tag is never negative.
      mr.tag = -2;
      CString mrank;
      mrank.Format("%d", static_cast<int>(k) + 1);
      // The member's name in its symbol's colour, set in by one full-width character.
      Cell nameCell{RankName(e.symbol), 27, DT_LEFT, false, true};
      nameCell.indent = true;
      mr.cells = {Cell{mrank, 27, DT_CENTER, true}, nameCell,
                  Cell{FormatRankHundredths(e.value).c_str(), 402, DT_RIGHT, true}};
      rows.push_back(std::move(mr));
    }
  }
}

// Opens the industry at the index, or closes the open one when the same index comes again or the
// index is out of range. At most one industry is open per exchange.
void CTransIndustryRank::OpenIndustry(int index) {
  int& open = m_open[ExchSlot()];
  open = index >= 0 && index < static_cast<int>(m_industries.size()) && index != open ? index : -1;
  if (open < 0) m_hover = -1;
  // Rows and layout are renewed first, so the scrolling below works with the line count that
  // includes the opened block.
  Rebuild();
  // The opened block comes into view: its last member, then the industry row itself.
  if (open >= 0 && open < static_cast<int>(m_industries.size()) && m_rowHeight > 0) {
    const RECT R = GetRankRect();
    const int visible = (R.bottom - R.top) / m_rowHeight;
    const int first = open + 1, last = open + 2 + static_cast<int>(m_industries[static_cast<size_t>(open)].members.size());
    int top = m_top;
    if (top + visible - 1 < last) top = last - visible + 1;
    // Tested second so that it wins when the block is taller than the view: the industry row then
    // stays visible and the last members do not.
    if (first < top) top = first;
    m_top = std::max(0, top);
    // Limits the new top to the valid range and moves the bar to it.
    Layout();
  }
  if (m_hWnd) Invalidate();
}

void CTransIndustryRank::OnRowClick(int table, int row, BOOL dbl) {
  const Row& r = m_rows[table][static_cast<size_t>(row)];
  if (r.header) return;
  if (r.tag == -2) {
    // A member links its symbol as any ranked row does; a member without a symbol does nothing
    // (its block stops the click from reaching the industries).
    CRankBase::OnRowClick(table, row, dbl);
    return;
  }
  // A double click's first press has already come as a plain click and switched the industry, so
  // the second must not switch it back. The tag goes by value: r refers into m_rows, which
  // OpenIndustry rebuilds, and must not be read after the call.
  if (!dbl) OpenIndustry(r.tag);
}

// ---- Total order rank -------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CTotalOrderRank, CRankBase)

CTotalOrderRank::CTotalOrderRank() {
  // Both tables start with their full number of dashed rows, so the window has its final shape
  // before data comes.
  for (auto& rows : m_rows) rows.assign(kRows, EmptyRow(CString("--")));
}

CRankBase::Row CTotalOrderRank::EmptyRow(const CString& rank) {
  Row r;
  r.cells = {Cell{rank, 27, DT_CENTER, true}, Cell{"--", 27, DT_LEFT, false}, Cell{"--", 400, DT_RIGHT, true},
             Cell{"--", 401, DT_RIGHT, true}, Cell{"--", 402, DT_RIGHT, true}};
  return r;
}

BOOL CTotalOrderRank::UpdateListKeys() {
  // Both keys are needed, since the loop below uses them without a test.
  if (!GetListKey(0) || !GetListKey(1)) return FALSE;
  BOOL changed = FALSE;
  for (CStockKey* k : m_keys) {
    if (!k->IsQuoteUpdated() && !k->IsTickUpdated(1)) continue;
    k->UpdateQuote();
    k->UpdateTick(1, 0, 0);
    // News in one list is enough: BuildRows then reads both again.
    changed = TRUE;
  }
  return changed;
}

void CTotalOrderRank::OnHalpDataNotify(WPARAM kind, LPARAM data, BOOL) {
  if (!GetListKey(0) || !GetListKey(1)) return;
  for (CStockKey* k : m_keys) k->OnHalpSDataNotify(kind, data);
  if (kind >= 3 && kind <= 6) Refresh();
}

void CTotalOrderRank::DrawTitleInfo(CDC* dc, int table, const RECT& band) {
  // The text face two sizes under the pane's.
  CTickModeData* md = GetTickModeData();
  CFontMgr2* fonts = GetFontMgr();
  CFontRef* font = nullptr;
  // Without the smaller font the title band shows no time.
  if (!md || !fonts || !fonts->GetTextFont(md->GetFontSize() - 2, &font) || !font || !font->GetFont()) return;
  CString label, when("--");
  label.LoadString(62543);
  if (CStockKey* key = GetListKey(table)) key->GetFieldString(47, when);
  const CString info = label + ": " + when;
  CFontSelector fs(dc, font->GetFont());
  const int oldMode = dc->SetBkMode(TRANSPARENT);
  const COLORREF oldText = dc->SetTextColor(m_pScheme->GetColor(27));
  RECT c = band;
  // Starting the box at the right edge less the text's width sets the time flush right.
  c.left = band.right - dc->GetTextExtent(info).cx;
  dc->DrawText(info, &c, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  dc->SetTextColor(oldText);
  dc->SetBkMode(oldMode);
}

int CTotalOrderRank::GetColumnId(int, int column) const {
  static const int ids[] = {62540, 62541, 62544, 62548, 62553};
  return column >= 0 && column < 5 ? ids[column] : 0;
}

CString CTotalOrderRank::GetSideTitle(int table) const {
  CString s;
  if (table == 0 || table == 1) s.LoadString(table == 0 ? 62604 : 62605);
  return s;
}

CString CTotalOrderRank::GetListId(int exch, int table) const {
  static const char* const ids[2][2] = {{"01AB.SH", "01BB.SH"}, {"01AA.SH", "01BA.SH"}};
  // The first index is the exchange, the second the table. Any exchange value other than 1 counts
  // as 0.
  return CString(ids[exch == 1 ? 1 : 0][table == 1 ? 1 : 0]);
}

// Makes exactly kRows rows for each table that has a key, so a short ranking does not change the
// line count. A table without a key keeps the rows it had.
void CTotalOrderRank::BuildRows() {
  for (int t = 0; t < 2; ++t) {
    CStockKey* key = GetListKey(t);
    if (!key) continue;
    std::vector<Row>& rows = m_rows[t];
    rows.clear();
    const int n = key->GetTickCurrentIndex(1);
    // The mark for a missing value is itself a number, so it must be caught before formatting or
    // it would be shown as one.
    auto number = [](long v) { return v == kRankNoValue ? CString("--") : CString(FormatThousands(v).c_str()); };
    for (int i = 0; i < kRows; ++i) {
      Row r;
      CString rank;
      rank.Format("%d", i + 1);
      CString code;
      // The index is tested first, so entries past the list's current count are not read.
      const bool has = i < n && key->GetTickFieldString(1, i, 1, code) != kRankNoValue;
      if (has) {
        const CString symbol = FormatRankSymbol(code, true);
        const long base = key->GetTickField(1, i, 150), factor = key->GetTickField(1, i, 149);
        CString amount("--");
        // A missing or non-positive factor counts as 1: a base of 250000 gives 25, and with a
        // factor of 100 it gives 2500. The product is formed as a double because 30,000,000 times
        // 100 would not fit a 32-bit long.
        if (base != kRankNoValue)
          amount = FormatThousands2(static_cast<double>(base) * (factor != kRankNoValue && factor > 0 ? factor : 1) * 0.0001).c_str();
        r.symbol = symbol;
        r.cells = {Cell{rank, 27, DT_CENTER, true}, Cell{RankName(symbol), 27, DT_LEFT, false, true},
                   Cell{number(key->GetTickField(1, i, 255)), 400, DT_RIGHT, true},
                   Cell{number(key->GetTickField(1, i, 51)), 401, DT_RIGHT, true}, Cell{amount, 402, DT_RIGHT, true}};
      } else {
        // An unused place keeps its rank number and shows dashes in the other columns.
        r = EmptyRow(rank);
      }
      rows.push_back(std::move(r));
    }
  }
}
