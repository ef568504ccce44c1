/*
 * Shows market statistics of several indices as a column of two-row ratio bars, each with an
 * optional label, a word at either end and a tooltip with the figures. Settings decide which items
 * are selected; Rebuild subscribes their symbols in a key pool, resets the cells and requests the
 * series, and painting then reads the values back from the pooled keys. Painting also stores each
 * bar's rectangle and tooltip text in m_cells, which hit testing, tooltips and partial repaints
 * rely on afterwards. Data notifications pass through the pooled keys first and then end in a
 * rebuild, a repaint of the touched bars, or a mark for later when the pane is hidden or a
 * splitter is being dragged.
 */
#include "miratholm/panes/modes/CBarPaneWnd.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "clientlibs/goxStock/CStockKey.h"
#include "clientlibs/goxStock/StockFieldID.h"
#include "miratholm/common/paint/CMemDCCache.h"
#include "miratholm/common/paint/DCGuards.h"
#include "miratholm/common/paint/DrawPrimitives.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/CFontRef.h"
#include "miratholm/common/style/PaintHost.h"
#include "miratholm/common/system/ExchAuth.h"
#include "miratholm/layout/CPageViewWnd.h"
#include "miratholm/layout/LayoutMenus.h"
#include "miratholm/layout/CPaneModeSet.h"
#include "miratholm/layout/settings/bar/CBarModeData.h"
#include "miratholm/layout/settings/sheets/bar/CBarModePropertySheet.h"
#include "miratholm/panes/modes/BarCells.h"
#include "platform/controls/commctrl.h"
#include "platform/mfc/CToolTipCtrl.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CMenu.h"
#include "platform/win32/codepage.h"

using barcells::Row;

namespace {

// Indices for Color(), not RGB values; the arrays in DrawRatioBar use the same numbering.
constexpr int kColBack = 20, kColText = 21, kColNoRight = 25, kColLabel = 27;
constexpr int kColCell = 301, kColEmpty = 302;
constexpr UINT kStrItems = 40157;
constexpr UINT kMenuId = 8301;

// One bitmap cache shared by all panes of this class, created on first use.
CMemDCCache& Cache() {
  static CMemDCCache cache;
  return cache;
}

bool Contains(const CUIntArray& list, UINT id) {
  for (INT_PTR i = 0; i < list.GetSize(); ++i)
    if (list[i] == id) return true;
  return false;
}

// Literals in this source are UTF-8, while CString text is measured and drawn in the ANSI code
// page.
CString Acp(const char* utf8) { return CString(Utf8ToAcp(utf8).c_str()); }

// The user's right to the exchange of an index symbol, as the login granted it.
bool SymbolAuthorized(const char* symbol) { return IsExchAuthorized(GetSymbolExchangeId(symbol)) != FALSE; }

}  // namespace

void RegisterBarPaneMode() {
  SetPaneWndClass(CBarPaneWnd::kMode, RUNTIME_CLASS(CBarPaneWnd));
  SetModeDataClass(CBarPaneWnd::kMode, RUNTIME_CLASS(CBarModeData));
}

// Tooltip ids are cell positions starting at 0, hence the notify range from 0. The control may ask
// for ANSI or wide text, and one handler answers both.
IMPLEMENT_DYNCREATE(CBarPaneWnd, CModePaneBase)

BEGIN_MESSAGE_MAP(CBarPaneWnd, CModePaneBase)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_WM_CONTEXTMENU()
  ON_COMMAND_RANGE(kCmdItemFirst, kCmdItemLast, OnItemCommand)
  ON_NOTIFY_EX_RANGE(TTN_NEEDTEXTA, 0, 0xFFFF, OnToolTipText)
  ON_NOTIFY_EX_RANGE(TTN_NEEDTEXTW, 0, 0xFFFF, OnToolTipText)
  ON_MESSAGE(WM_HALP_DATANOTIFY, OnDataNotify)
END_MESSAGE_MAP()

CBarPaneWnd::CBarPaneWnd() : CModePaneBase(kMode), m_pool(0) {}

CBarPaneWnd::~CBarPaneWnd() = default;

// Null when the pane has no settings or settings of another mode, so callers test the result.
CBarModeData* CBarPaneWnd::GetBarSettings() { return dynamic_cast<CBarModeData*>(GetPaneSettings()); }

CMemDCCache* CBarPaneWnd::MemDCCache() { return &Cache(); }

// EnableToolTips is what makes MFC call OnToolHitTest as the mouse moves.
int CBarPaneWnd::OnCreate(LPCREATESTRUCT cs) {
  if (CModePaneBase::OnCreate(cs) == -1) return -1;
  EnableToolTips(TRUE);
  return 0;
}

void CBarPaneWnd::OnDestroy() {
  CModePaneBase::OnDestroy();
  m_pool.ClearPoolStockKey();
}

// Order comes from the bar list, membership from the selection: bars {4, 7, 9} with selection {9,
// 4} give {4, 9}, provided both ids have a kind other than 0. A position in this result is also
// the index into m_cells.
std::vector<int> CBarPaneWnd::ShownItems() {
  std::vector<int> items;
  CBarModeData* md = GetBarSettings();
  if (md == nullptr) return items;
  for (INT_PTR i = 0; i < md->GetBarIDs().GetSize(); ++i) {
    const int id = static_cast<int>(md->GetBarIDs()[i]);
    if (Contains(md->GetSelectIDs(), static_cast<UINT>(id)) && barcells::ItemKind(id) != 0) items.push_back(id);
  }
  return items;
}

CStockKey* CBarPaneWnd::KeyOf(int symbolIndex) const { return m_pool.GetPoolStockKey(barcells::SymbolOf(symbolIndex)); }

// The pool is emptied first so that symbols of deselected items drop out. Every CStockKey pointer
// taken from it earlier must be considered stale after this call.
void CBarPaneWnd::SubscribeItems() {
  m_pool.ClearPoolStockKey();
  CBarModeData* md = GetBarSettings();
  if (md == nullptr) return;
  for (INT_PTR i = 0; i < md->GetSelectIDs().GetSize(); ++i)
    m_pool.AddPoolStockKey(barcells::SymbolOf(barcells::ItemSymbolIndex(static_cast<int>(md->GetSelectIDs()[i]))), FALSE,
                           TRUE, TRUE, FALSE);
}

// Needs the pool filled by SubscribeItems, since the keys are looked up there. Items without a key
// or with a series number of 0 or less request nothing.
void CBarPaneWnd::RequestTicks() {
  CBarModeData* md = GetBarSettings();
  if (md == nullptr) return;
  for (INT_PTR i = 0; i < md->GetSelectIDs().GetSize(); ++i) {
    const int id = static_cast<int>(md->GetSelectIDs()[i]);
    CStockKey* key = KeyOf(barcells::ItemSymbolIndex(id));
    if (key && barcells::ItemSeries(id) > 0) {
      key->UpdateQuote();
      key->UpdateTick(barcells::ItemSeries(id), 0, 0);
    }
  }
  // Together with the size of m_cells this bounds the positions that tooltips accept.
  m_nSelected = static_cast<int>(md->GetSelectIDs().GetSize());
}

// Subscribing must precede requesting. The fresh cells have all-zero rectangles, which contain no
// point, so no tooltip appears for a bar until it has been painted again.
void CBarPaneWnd::Rebuild() {
  SubscribeItems();
  m_cells.assign(ShownItems().size(), Cell{});
  RequestTicks();
  if (m_hWnd) Invalidate(FALSE);
}

// The pool is set up and filled before the base class runs its own initial update; a pane that is
// already ready skips that step.
void CBarPaneWnd::OnInitialUpdate() {
  if (GetBarSettings() == nullptr) return;
  if (!IsReady()) {
    m_pool.Init("");
    Rebuild();
  }
  CModePaneBase::OnInitialUpdate();
}

// A hidden pane keeps no keys, so showing it has to subscribe and request everything again. That
// also settles any refresh that OnDataNotify put off, which is why the flag is cleared here.
void CBarPaneWnd::OnShowPane(BOOL shown) {
  CModePaneBase::OnShowPane(shown);
  if (shown) {
    SetNeedRefresh(FALSE);
    Rebuild();
  } else {
    m_pool.ClearPoolStockKey();
  }
}

// Bars that changed during the drag were only noted in m_bDeferred; a single repaint at the end
// covers them all.
void CBarPaneWnd::OnSplitterTracking(BOOL tracking) {
  m_bTracking = tracking;
  if (!tracking && m_bDeferred) {
    m_bDeferred = FALSE;
    Invalidate(FALSE);
  }
}

// Without settings the answer is -1, distinct from both on and off.
int CBarPaneWnd::GetTitleFlag() {
  CBarModeData* md = GetBarSettings();
  return md ? md->GetShowTitle() : -1;
}

void CBarPaneWnd::SetTitleFlag(int flag) {
  if (CBarModeData* md = GetBarSettings()) md->SetShowTitle(flag);
}

// Goes by symbol rather than by item, so a key serving several items is refreshed once. Symbols
// without a pooled key are skipped.
void CBarPaneWnd::OnRefreshData() {
  for (int i = 0; i < barcells::kSymbolCount; ++i)
    if (CStockKey* key = KeyOf(i)) {
      key->ClearBuffer(1);
      key->UpdateData(1);
    }
}

// ---- Painting ---------------------------------------------------------------------------------

void CBarPaneWnd::Draw(CDC* dc) {
  if (dc == nullptr) return;
  CRect client;
  GetClientRect(&client);
  // Filled before the settings are looked at, so that a pane without them still paints a plain
  // background.
  dc->FillSolidRect(&client, Color(kColBack));
  CBarModeData* md = GetBarSettings();
  if (md == nullptr) return;
  CFontRef* font = md->GetFont(0);
  CFontSelector fs(dc, font ? font->GetFont() : nullptr);
  DrawCells(dc);
}

void CBarPaneWnd::Paint(CDC* dc, int) {
  if (dc == nullptr) return;
  CRect client;
  GetClientRect(&client);
  // In print preview the cache is told not to supply its usual kind of bitmap and the blit is told
  // the same; both calls must get matching values.
  const BOOL direct = GetPaintHost() && GetPaintHost()->IsInPrintPreview(this);
  CDC* mem = Cache().GetMemDC(client.Width(), client.Height(), !direct);
  // Without a memory DC the pane is drawn straight to the target.
  if (mem == nullptr) {
    Draw(dc);
    return;
  }
  Draw(mem);
  BlitInTiles(dc, mem, client.left, client.top, client.right, client.bottom, direct);
}

int CBarPaneWnd::MeasureLabels(CDC*, CFontRef* font, const std::vector<int>& items) {
  // The longest label in bytes times the font's byte width (the font reference already gives the
  // width of one byte of double-byte text): a double-byte character takes two.
  int longest = 0;
  for (int id : items) {
    CString label;
    label.LoadString(barcells::ItemLabelId(id));
    longest = std::max(longest, label.GetLength());
  }
  // At least 1, so that a font reporting no width cannot reduce every label to zero.
  const int byteWidth = std::max(font->GetDoubleByteWidth(), 1);
  const int labelWidth = longest * byteWidth;
  CRect client;
  GetClientRect(&client);
  // One line needs 22 byte widths beside the label. With a byte width of 8 and a longest label of
  // 10 bytes that is 176 + 80 = 256 pixels; a client 255 wide gets two lines. DrawCells reads
  // m_nLayout, so it has to measure first.
  m_nLayout = byteWidth * 22 + labelWidth <= client.Width() ? kLayoutOneLine : kLayoutTwoLines;
  return labelWidth;
}

void CBarPaneWnd::DrawCells(CDC* dc) {
  CBarModeData* md = GetBarSettings();
  CFontRef* font = md ? md->GetFont(0) : nullptr;
  if (font == nullptr) return;
  const std::vector<int> items = ShownItems();
  // The settings can change the item count between a rebuild and a paint; DrawRatioBar indexes
  // m_cells by position and needs one cell per item.
  if (m_cells.size() != items.size()) m_cells.assign(items.size(), Cell{});
  CRect client;
  GetClientRect(&client);
  const int labelWidth = MeasureLabels(dc, font, items);
  const int fontH = font->GetHeight();
  // The size of one full-width character sets the margins that hold the words at both ends of a
  // bar.
  const CSize ch = font->CalcTextSizeCached(dc, Acp("國"));
  // The bar leaves room at its right for its right-hand word, one character wide; without the
  // labels a little more.
  const int barRight = md->GetShowTitle() ? client.right - ch.cx : client.right - ch.cx - 2;
  for (size_t k = 0; k < items.size(); ++k) {
    const int id = items[k];
    const int ki = static_cast<int>(k);
    CString label;
    label.LoadString(barcells::ItemLabelId(id));
    RECT bar;
    if (md->GetShowTitle()) {
      RECT lr;
      if (m_nLayout == kLayoutOneLine) {
        // With a font height of 16 the rows start at 2, 22 and 42.
        lr = {0, 2 + ki * (fontH + 4), labelWidth, 2 + ki * (fontH + 4) + fontH};
        bar = {lr.right + 3 * ch.cx / 2 + 2, lr.top, barRight, lr.bottom};
      } else {
        // Each item takes a label line and a bar line: with a font height of 16 the labels start
        // at 2, 38 and 74, and the first bar begins at 20, two pixels under its label.
        lr = {0, 2 + 2 * ki * (fontH + 2), client.right, 2 + 2 * ki * (fontH + 2) + fontH};
        bar = {ch.cx + 2, lr.bottom + 2, barRight, lr.bottom + ch.cy};
      }
      // The right to the exchange changes the label's colour only; the bar is drawn either way.
      const bool right = SymbolAuthorized(barcells::SymbolOf(barcells::ItemSymbolIndex(id)));
      dc->SetBkMode(TRANSPARENT);
      dc->SetTextColor(Color(right ? kColText : kColNoRight));
      dc->DrawText(label, &lr, (m_nLayout == kLayoutTwoLines ? DT_CENTER : DT_LEFT) | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    } else {
      bar = {ch.cx + 2, 2 + ki * (fontH + 4), barRight, 2 + ki * (fontH + 4) + fontH};
    }
    DrawRatioBar(dc, ki, id, label, bar, font);
  }
}

void CBarPaneWnd::DrawRatioBar(CDC* dc, int pos, int id, const CString& label, const RECT& R, CFontRef* font) {
  const int byteWidth = std::max(font->GetDoubleByteWidth(), 1);
  // A cell too narrow to draw shows no numbers either: its tooltip is cleared, not left from the
  // last wider paint.
  m_cells[static_cast<size_t>(pos)].tip.Empty();
  if (R.right - R.left <= 2 * byteWidth || font->GetFont() == nullptr) return;
  barcells::CellValues v = barcells::TakeValues(KeyOf(barcells::ItemSymbolIndex(id)), id);
  dc->SetBkMode(TRANSPARENT);
  dc->FillSolidRect(&R, Color(kColCell));
  // The one-pixel margin left around r keeps the cell colour and serves as a frame.
  RECT r = {R.left + 1, R.top + 1, R.right - 1, R.bottom - 1};
  // Only the first row decides; figures in the second alone still give the empty background.
  const bool empty = std::all_of(v.row1.begin(), v.row1.end(), [](uint32_t x) { return x == 0; });
  if (empty) dc->FillSolidRect(&r, Color(kColEmpty));
  // Kept for OnToolHitTest and for the partial repaints in OnDataNotify.
  m_cells[static_cast<size_t>(pos)].bar = R;
  const bool five = v.parts == barcells::kFiveParts;
  // Shares are in ten-thousandths of the bar's width; the raw rows are kept beside them because
  // drawRow needs both.
  const Row s1 = five ? barcells::NormaliseFive(v.row1) : barcells::NormaliseTwo(v.row1);
  const Row s2 = five ? barcells::NormaliseFive(v.row2) : barcells::NormaliseTwo(v.row2);
  const int segs = five ? 5 : 2;
  const int colors2[] = {33, 28}, colors5[] = {304, 33, 303, 28, 305};
  // The second row is the thin one, about a third of the height, above the first for an increase
  // and below it otherwise. For a bar from 0 to 18, h is 6: an increase puts the second row at 1
  // to 6 and the first at 7 to 17, otherwise the first is at 1 to 11 and the second at 12 to 17.
  const int h = (R.bottom - R.top) / 3;
  int top1, bottom1, top2, bottom2;
  if (v.increase) {
    top2 = r.top, bottom2 = r.top + h - 1, top1 = r.top + h, bottom1 = r.bottom;
  } else {
    top1 = r.top, bottom1 = r.bottom - h, top2 = r.bottom - h + 1, bottom2 = r.bottom;
  }
  // Turns shares into right edges. With five parts, share 1 already includes share 0 and share 3
  // includes share 4, so they are not simply summed: {1000, 3000, 2000, 5000, 1500} gives the
  // edges 1000, 3000, 5000, 8500 and 10000, or 20, 60, 100, 170 and 200 pixels in a width of 200.
  // Two parts just add up.
  auto drawRow = [&](const Row& shares, const Row& raw, int top, int bottom) {
    const int width = r.right - r.left;
    int64_t cum = 0;
    // One before the left edge, so that if the leading shares are zero the next segment still
    // starts at r.left.
    int lastEdge = r.left - 1;
    for (int i = 0; i < segs; ++i) {
      const size_t si = static_cast<size_t>(i);
      int64_t edgeShare;
      if (five && i == 1) edgeShare = shares[1];
      else if (five && i == 3) edgeShare = cum + (int64_t{shares[3]} - shares[4]);
      else edgeShare = cum += shares[si];
      if (five && i == 1) cum = shares[1];
      if (five && i == 3) cum = edgeShare;
      const int right = r.left + static_cast<int>(edgeShare * width / 10000);
      // Starting one past the previous edge leaves a one-pixel gap, as a filled rectangle excludes
      // its right column.
      int left = i == 0 ? r.left : std::min(lastEdge + 1, static_cast<int>(r.right));
      if (left < r.left) left = r.left;
      // A raw value of zero is not painted even if normalising gave it a share; its room stays
      // blank because lastEdge still moves on below.
      if (raw[si] != 0 && right > left) {
        RECT seg = {left, top, right, bottom};
        dc->FillSolidRect(&seg, Color(five ? colors5[i] : colors2[i]));
      }
      if (shares[si] != 0 && right > left) lastEdge = right;
    }
  };
  drawRow(s2, v.row2, top2, bottom2);
  drawRow(s1, v.row1, top1, bottom1);
  CString left, right;
  const int kind = barcells::ItemKind(id);
  // Indexed by item kind; ShownItems has already filtered out kind 0. The words come in pairs of
  // neighbouring string ids: 40151 on the left goes with 40152 on the right, 40154 with 40153, and
  // 40156 with 40155.
  const UINT leftIds[] = {0, 40151, 40151, 40154, 40154, 40154, 40154, 40154, 40154, 40154, 40154, 40156, 40156, 40156};
  left.LoadString(leftIds[kind]);
  right.LoadString(leftIds[kind] + (leftIds[kind] == 40151 ? 1 : -1));
  CFontSelector fs(dc, font->GetFont());
  const CSize ch = font->CalcTextSizeCached(dc, Acp("國"));
  dc->SetTextColor(Color(kColLabel));
  // Both words lie outside the stored bar rectangle. They depend on the item's kind and not on its
  // figures, so repainting the bar alone is enough when data changes.
  RECT lr = {r.left - ch.cx - 4, R.top, r.left - 2, R.bottom + 2};
  RECT rr = {r.right + 2, R.top, r.right + ch.cx + 4, R.bottom + 2};
  dc->DrawText(left, &lr, DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
  dc->DrawText(right, &rr, DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
  // Built from the values just drawn, so the tooltip agrees with the picture even if the key has
  // moved on since.
  m_cells[static_cast<size_t>(pos)].tip = barcells::TooltipText(id, label, v, s1, s2);
}

// ---- Tooltips, menu and commands --------------------------------------------------------------

INT_PTR CBarPaneWnd::OnToolHitTest(CPoint point, tagTOOLINFOA* ti) const {
  // The position returned here comes back as idFrom in OnToolTipText, because the text is left to
  // a callback. Right and bottom edges do not count as inside, and -1 means no bar was hit.
  const int n = std::min(m_nSelected, static_cast<int>(m_cells.size()));
  for (int i = 0; i < n; ++i) {
    const RECT& rc = m_cells[static_cast<size_t>(i)].bar;
    if (point.x >= rc.left && point.x < rc.right && point.y >= rc.top && point.y < rc.bottom) {
      if (ti) {
        ti->hwnd = m_hWnd;
        ti->uId = static_cast<UINT_PTR>(i);
        ti->rect = rc;
        ti->lpszText = LPSTR_TEXTCALLBACKA;
        ti->lParam = 0;
      }
      return i;
    }
  }
  return -1;
}

BOOL CBarPaneWnd::OnToolTipText(UINT, NMHDR* hdr, LRESULT* result) {
  if (hdr == nullptr) return FALSE;
  CToolTipCtrl* control = AfxGetThreadToolTip();
  if (control == nullptr || control->GetSafeHwnd() == nullptr) return FALSE;
  // The statistics run over several lines; they stay up a second before they go.
  control->SendMessage(TTM_SETMAXTIPWIDTH, 0, 500);
  control->SendMessage(TTM_SETDELAYTIME, TTDT_AUTOMATIC, 1000);
  const UINT_PTR id = hdr->idFrom;
  // Checked again because the cells may have been cleared or shrunk since the hit test.
  if (static_cast<int>(id) >= std::min(m_nSelected, static_cast<int>(m_cells.size()))) return FALSE;
  const CString text = m_cells[id].tip;
  ::SendMessage(hdr->hwndFrom, TTM_SETMAXTIPWIDTH, 0, 32767);
  // The text stays with the pane: the record outlives the notification.
  // The pane keeps the text it hands out: the notification's own buffer holds 80 characters,
  // a cell's statistics run longer.
  if (hdr->code == TTN_NEEDTEXTW) {
    auto* info = reinterpret_cast<NMTTDISPINFOW*>(hdr);
    std::vector<WCHAR> units(static_cast<size_t>(text.GetLength()) + 1, 0);
    // Passing the length leaves the terminator out of the count, and text never needs more UTF-16
    // units than it has bytes. A failed conversion returns 0 and yields an empty tip.
    const int n = ::MultiByteToWideChar(CP_ACP, 0, text, text.GetLength(), units.data(), static_cast<int>(units.size()));
    m_wideTip.assign(units.begin(), units.begin() + std::max(n, 0));
    info->lpszText = m_wideTip.data();
  } else {
    auto* info = reinterpret_cast<NMTTDISPINFOA*>(hdr);
    m_narrowTip = text;
    info->lpszText = const_cast<LPSTR>(m_narrowTip.GetString());
  }
  if (result) *result = 0;
  ::SetWindowPos(hdr->hwndFrom, HWND_TOP, 0, 0, 0, 0, SWP_NOACTIVATE | SWP_NOSIZE | SWP_NOMOVE | SWP_NOOWNERZORDER);
  return TRUE;
}

// On success the caller's menu owns the popup and must destroy it; on FALSE it has received
// nothing from the resource.
BOOL CBarPaneWnd::BuildPaneMenu(CMenu& menu) {
  CBarModeData* md = GetBarSettings();
  CMenu resource, items;
  if (md == nullptr || !LoadLayoutMenu(kMenuId, resource)) return FALSE;
  CMenu* popup = resource.GetSubMenu(0);
  if (popup == nullptr || !items.CreatePopupMenu()) return FALSE;
  // The command id encodes the position in the bar list, which OnItemCommand turns back into an
  // index. Bars beyond the command range get no entry.
  for (INT_PTR i = 0; i < md->GetBarIDs().GetSize() && kCmdItemFirst + i <= kCmdItemLast; ++i) {
    const UINT id = md->GetBarIDs()[i];
    CString label;
    label.LoadString(barcells::ItemLabelId(static_cast<int>(id)));
    items.AppendMenu(MF_STRING | (Contains(md->GetSelectIDs(), id) ? MF_CHECKED : 0), kCmdItemFirst + static_cast<UINT>(i),
                     label);
  }
  CString caption;
  caption.LoadString(kStrItems);
  // The popup owns the submenu from here on; without Detach the local CMenu would destroy it on
  // return.
  popup->InsertMenu(1, MF_BYPOSITION | MF_POPUP, reinterpret_cast<UINT_PTR>(items.Detach()), caption);
  popup->CheckMenuItem(kCmdShowTitle, MF_BYCOMMAND | (md->GetShowTitle() ? MF_CHECKED : MF_UNCHECKED));
  RemoveSystemPageCommand(popup);
  // The popup is taken out of the resource menu before that is destroyed, since DestroyMenu would
  // take its submenus with it.
  HMENU handle = popup->Detach();
  resource.RemoveMenu(0, MF_BYPOSITION);
  resource.DestroyMenu();
  return menu.Attach(handle);
}

void CBarPaneWnd::OnContextMenu(CWnd*, CPoint point) {
  CMenu menu;
  if (!BuildPaneMenu(menu)) return;
  TrackPaneMenu(&menu, point);
  menu.DestroyMenu();
}

// Takes a position in the bar list, not an item id.
void CBarPaneWnd::ToggleItem(int pos) {
  CBarModeData* md = GetBarSettings();
  if (md == nullptr || pos < 0 || pos >= md->GetBarIDs().GetSize()) return;
  const UINT id = md->GetBarIDs()[pos];
  CUIntArray& sel = md->GetSelectIDs();
  bool removed = false;
  for (INT_PTR i = 0; i < sel.GetSize(); ++i)
    if (sel[i] == id) {
      sel.RemoveAt(i);
      removed = true;
      break;
    }
  // Adds an item that was not selected, and puts back the last one, so the selection never ends up
  // empty: toggling 5 in {5, 7} leaves {7}, toggling 5 in {5} leaves {5}. Appending does not
  // affect the display order, which follows the bar list.
  if (!removed || sel.GetSize() == 0) sel.Add(id);
  m_cells.clear();
  Rebuild();
  MarkModified();
}

void CBarPaneWnd::OnItemCommand(UINT id) { ToggleItem(static_cast<int>(id - kCmdItemFirst)); }

// The sheet edits a copy, so cancelling leaves the settings untouched. Once accepted, the old
// cells are dropped so that their rectangles and tips do not answer for the new selection.
BOOL CBarPaneWnd::RunSettingsSheet(CModeData* settings) {
  auto* md = dynamic_cast<CBarModeData*>(settings);
  if (md == nullptr) return FALSE;
  CBarModePropertySheet sheet(this);
  if (!RunSheetOnCopy(sheet, *md)) return FALSE;
  md->CopyFrom(&sheet.m_data);
  m_cells.clear();
  return TRUE;
}

// ---- Notifications ----------------------------------------------------------------------------

bool CBarPaneWnd::RecordMatches(WPARAM kind, LPARAM data, CStockKey* key, int series) const {
  return DataNotifyConcerns(kind, data, key, std::span<const int>(&series, 1));
}

LRESULT CBarPaneWnd::OnDataNotify(WPARAM kind, LPARAM data) {
  if (!IsReady()) return 0;
  // Rebuilding is worthwhile only while the pane can be seen; a hidden one is marked instead and
  // rebuilds in OnShowPane.
  auto renew = [&] {
    if (IsWindowVisible()) Rebuild();
    else SetNeedRefresh(TRUE);
  };
  // Runs before any key is fetched, because a rebuild empties the pool. The loop then still hands
  // the record to the new keys.
  if (kind == 1) renew();
  LRESULT r = 0;
  const std::vector<int> items = ShownItems();
  for (int s = 0; s < barcells::kSymbolCount; ++s) {
    CStockKey* key = KeyOf(s);
    if (key == nullptr) continue;
    // Each key takes in the record before the pane reacts, so a repaint finds the new data. Zero
    // ends the matter for that key.
    r = key->OnHalpSDataNotify(kind, data);
    if (r == 0) continue;
    if (kind == 2) {
      CString keyId;
      key->GetID(keyId, 1);
      // The record carries the symbol from byte 4 on. The method must return right after renew, as
      // the rebuild may have released the key in hand.
      if (data && keyId == reinterpret_cast<const char*>(data) + 4) {
        renew();
        return r;
      }
    } else if (kind == 3) {
      if (RecordMatches(kind, data, key, 0)) {
        key->UpdateQuote();
        NoteDataRepaint();
        Invalidate(FALSE);
      }
    } else if (kind >= 4 && kind <= 6) {
      bool any = false;
      // Several items can share one symbol, so the whole list is searched and each affected bar is
      // invalidated separately.
      for (size_t k = 0; k < items.size(); ++k) {
        if (barcells::ItemSymbolIndex(items[k]) != s) continue;
        const int series = barcells::ItemSeries(items[k]);
        // The statistics series of an index are asked again whenever its deals move.
        const bool moved = series != TS_TICK && kind != 6 && RecordMatches(kind, data, key, TS_TICK);
        if (!moved && !RecordMatches(kind, data, key, series)) continue;
        if (moved) key->UpdateTick(series, 0, 0);
        any = true;
        CPageViewWnd* view = GetPageViewWnd();
        // During a drag the repaint is only noted, and OnSplitterTracking makes up for it. The
        // size check matters because m_cells can be empty until the next paint after the settings
        // changed.
        if (m_bTracking || (view && view->IsSplitterTracking())) m_bDeferred = TRUE;
        else if (k < m_cells.size()) InvalidateRect(&m_cells[k].bar, FALSE);
      }
      // Counted once per notification, however many bars it touched.
      if (any) NoteDataRepaint();
      return r;
    }
  }
  return r;
}
