/*
 * Shows the Hong Kong page as a view: a painted title with the symbol's name, two index bands
 * beside it and m_page below, or a single notice when the symbol is no Hong Kong stock. A symbol
 * enters through OnInitialUpdate or through message 0x601, which OnStepSymbol also sends;
 * OnSetSymbol writes it into the document's address, hands it to the page and lets
 * ShowPageOrNotice choose what is visible. The title's height follows the page's font, so a font
 * change has to run Relayout before anything is repainted. Screen and print share PaintTitle,
 * whose result tells DrawInto whether the page follows.
 */
#include "miratholm/tick/hk/CHKModuleViewWnd.h"

#include <algorithm>

#include "clientlibs/goxStock/CStockKey.h"
#include "clientlibs/goxSymbol/CListID.h"
#include "miratholm/quote/CStockList.h"
#include "miratholm/quote/CStockMgr.h"
#include "miratholm/common/paint/DCGuards.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/CFontRef.h"
#include "miratholm/common/style/CFontMgr2.h"
#include "miratholm/common/style/PaintHost.h"
#include "miratholm/common/style/PrintHeader.h"
#include "miratholm/common/system/CommonHost.h"
#include "miratholm/docview/CgoxDoc.h"
#include "miratholm/tick/hk/CTickChartHKModuleWnd.h"
#include "miratholm/tick/hk/CTickHKWnd.h"
#include "miratholm/tick/hk/CTickKHKModuleWnd.h"
#include "miratholm/tick/rank/CTickSymbolListWnd.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CPrintDialog.h"
#include "platform/mfc/afxmsg.h"
#include "platform/xtp/CXTPCommandBars.h"

// Makes this view the class for its module and gives the symbol list the same HandOverSymbol that
// a click on the title's name calls.
void RegisterHKModuleView() {
  SetModuleViewClass(CHKModuleViewWnd::kModule, RUNTIME_CLASS(CHKModuleViewWnd));
  CTickSymbolListWnd::SetSymbolHandOver(HandOverSymbol);
}

// The view is created through its runtime class, so it needs a constructor without arguments.
IMPLEMENT_DYNCREATE(CHKModuleViewWnd, CChildViewWnd)

BEGIN_MESSAGE_MAP(CHKModuleViewWnd, CChildViewWnd)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_WM_SIZE()
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_MESSAGE(0x601, OnSetSymbol)
  ON_MESSAGE(0x605, OnRefresh)
  ON_MESSAGE(0x604, OnColorSetChange)
  ON_MESSAGE(0x603, OnToolsEnable)
  ON_COMMAND_RANGE(6204, 6205, OnStepSymbol)
  ON_UPDATE_COMMAND_UI_RANGE(6204, 6205, OnUpdateAlwaysEnabled)
  ON_COMMAND(6118, OnAddToList)
  ON_UPDATE_COMMAND_UI(6118, OnUpdateAlwaysEnabled)
  ON_COMMAND(6203, OnNoAction)
  ON_COMMAND_RANGE(6105, 6107, OnFontSize)
  ON_COMMAND_RANGE(6477, 6478, OnOpenSymbolPage)
  ON_WM_KEYDOWN()
  ON_WM_MOUSEMOVE()
  ON_WM_MOUSELEAVE()
  ON_WM_LBUTTONDOWN()
  ON_WM_SETCURSOR()
  ON_WM_KEYUP()
  ON_WM_CONTEXTMENU()
  ON_UPDATE_COMMAND_UI_RANGE(6105, 6107, OnUpdateFontSize)
  ON_UPDATE_COMMAND_UI(6203, OnUpdateAlwaysEnabled)
END_MESSAGE_MAP()

namespace {

constexpr UINT kStrNotHK = 35082;

// Gives null while there is no paint host; OnCreate then refuses the window and PaintTitle draws
// nothing.
CColorScheme* SchemeOf(CWnd* w) { return GetPaintHost() ? GetPaintHost()->GetColorScheme(w) : nullptr; }

}  // namespace

CHKModuleViewWnd::CHKModuleViewWnd() = default;
CHKModuleViewWnd::~CHKModuleViewWnd() = default;

// Takes the text after ";PG," if there is one, up to the bar: "A;PG,B|L" gives "B" and "A|L" gives
// "A".
CString CHKModuleViewWnd::GetUrlSymbol(const CString& query) {
  std::string q = query.GetString();
  if (const size_t pg = q.find(";PG,"); pg != std::string::npos) q = q.substr(pg + 4);
  return CString(q.substr(0, q.find('|')).c_str());
}

// Takes what follows the first bar at or after ";PG,", so a bar in front of that part is passed
// over: "A|X;PG,B|L" gives "L". Without such a bar the result is empty.
CString CHKModuleViewWnd::GetUrlListId(const CString& url) {
  std::string u = url.GetString();
  if (const size_t pg = u.find(";PG,"); pg != std::string::npos) u = u.substr(pg);
  const size_t bar = u.find('|');
  return bar == std::string::npos ? CString() : CString(u.substr(bar + 1).c_str());
}

// Unlike GetUrlSymbol this keeps the front of the query, with any ";PG," part before the bar:
// "A;PG,B|L" gives "A;PG,B". GetStartSymbol cuts that part off itself.
CString CHKModuleViewWnd::GetDocSymbol(const CString& query) {
  const std::string q = query.GetString();
  return CString(q.substr(0, q.find('|')).c_str());
}

// Wraps at both ends: with 5 entries, 4 steps forward to 0 and 0 steps back to 4. A position
// outside the list leads to 0 in either direction, and an empty list gives -1.
int CHKModuleViewWnd::StepListPosition(int at, int count, int direction) {
  if (count <= 0) return -1;
  if (at < 0 || at >= count) return 0;
  const int next = at + direction;
  return next >= count ? 0 : next < 0 ? count - 1 : next;
}

// Looks up the current symbol without regard to case and returns its neighbour in the list. A
// symbol that is not in the list leaves at at -1, which StepListPosition turns into the first
// entry. Every failure gives an empty text, on which OnStepSymbol does nothing.
CString CHKModuleViewWnd::StepListSymbol(const CString& listId, const CString& current, int direction) {
  // The mark that the page's symbol goes into the document trails the list's id in the address.
  CString text = listId;
  if (const int mark = text.Find(";SetSymbolToDoc"); mark >= 0) text = text.Left(mark);
  CListID id;
  CStockMgr* mgr = CStockMgr::Get();
  CStockList* list = nullptr;
  if (text.IsEmpty() || !id.FromString(text) || !mgr || !mgr->CreateStockListFor(&id, &list, 1) || !list) return CString();
  const int n = list->GetCount();
  int at = -1;
  for (int i = 0; i < n && at < 0; ++i) {
    CString s;
    list->GetSymbolID(i, s, FALSE);
    if (s.CompareNoCase(current) == 0) at = i;
  }
  CString out;
  if (const int pos = StepListPosition(at, n, direction); pos >= 0) list->GetSymbolID(pos, out, FALSE);
  // The list obtained from the manager is given back here; the symbol has been copied into out
  // before that.
  list->Release();
  return out;
}

// Steps to the previous symbol for command 6204 and to the next for 6205. The document's address
// is changed before AddToRecentList, so the entry is made under the new symbol.
void CHKModuleViewWnd::OnStepSymbol(UINT id) {
  CgoxDoc* doc = GetDocument();
  if (!doc) return;
  CString url = doc->GetUrlInfo().GetUrl();
  const CString current = GetUrlSymbol(doc->GetUrlQuery());
  // An address without a symbol names none of the list: the step goes to the list's first.
  const CString symbol = StepListSymbol(GetUrlListId(url), current, id == 6204 ? -1 : 1);
  if (symbol.IsEmpty()) return;
  const CString old = GetDocSymbol(doc->GetUrlQuery());
  if (!old.IsEmpty()) {
    url.Replace(old, symbol);
    CUrlInfo info = doc->GetUrlInfo();
    info.Parse(url);
    doc->SetUrlInfo(info);
  }
  doc->AddToRecentList();
  // SendMessage returns only after OnSetSymbol has run, so the pointer into the local symbol stays
  // valid for as long as it is used.
  SendMessage(0x601, reinterpret_cast<WPARAM>(symbol.GetString()), 0);
}

void CHKModuleViewWnd::OnUpdateAlwaysEnabled(CCmdUI* cmd) { cmd->Enable(TRUE); }

// Commands 6105, 6106 and 6107 increase, decrease and reset the size. The setters report whether
// anything changed, which spares a new layout at the end of the size range.
void CHKModuleViewWnd::OnFontSize(UINT id) {
  CTickModeData* md = m_page.GetTickModeData();
  const BOOL changed = id == 6105 ? md->IncreaseFontSize() : id == 6106 ? md->DecreaseFontSize() : md->ResetFontSize();
  if (changed) ApplyFontChange();
}

void CHKModuleViewWnd::OnUpdateFontSize(CCmdUI* cmd) {
  if (cmd->m_nID == 6107) cmd->Enable(TRUE);
  else m_page.GetTickModeData()->UpdateFontSizeCmdUI(cmd);
}

void CHKModuleViewWnd::OnOpenSymbolPage(UINT id) {
  CString symbol;
  m_page.GetTickModeData()->GetSymbolID(&symbol);
  if (!symbol.IsEmpty()) GetCommonHost()->OpenSymbolPage(nullptr, symbol, id == 6477 ? 1 : 0, -1);
}

// Passes the key on to the page, which gets the key code only; the repeat count and the flags are
// dropped.
void CHKModuleViewWnd::OnKeyDown(UINT key, UINT, UINT) {
  if (m_page.m_hWnd) m_page.SendMessage(WM_KEYDOWN, key, 0);
}

void CHKModuleViewWnd::OnKeyUp(UINT key, UINT, UINT) {
  if (m_page.m_hWnd) m_page.SendMessage(WM_KEYUP, key, 0);
}

// Puts new font settings into effect. Relayout comes first because the title's height is measured
// from the font; the bands, the page and its modules are then told in turn. With the page hidden
// only the notice has to be drawn again.
void CHKModuleViewWnd::ApplyFontChange() {
  if (!m_page.m_hWnd) return;
  TakeOuterFonts();
  Relayout();
  if (!IsPageShown()) {
    Invalidate();
    return;
  }
  for (CTickIndexWnd* band : {static_cast<CTickIndexWnd*>(&m_stockIndex), static_cast<CTickIndexWnd*>(&m_industry)})
    if (band->m_hWnd) band->OnSettingsChanged();
  RECT name = GetTitleRect();
  // Relayout starts the bands at a quarter of the width, so the first quarter is the only part of
  // the title that this view paints itself.
  name.right = name.left + (name.right - name.left) / 4;
  InvalidateRect(&name, FALSE);
  m_page.LayoutPage();
  for (int i = 0; i < CHKPageWnd::kChildCount; ++i)
    if (CTickChildWnd* c = m_page.GetModule(i); c && c->m_hWnd) c->OnSettingsChanged();
}

// Decides between page and notice: both the type and one of the four subtypes have to match.
BOOL CHKModuleViewWnd::IsHKStock(int type, int sub) {
  return type == 16 && (sub == 2 || sub == 201 || sub == 203 || sub == 204);
}

// A symbol from the host's attribute goes before the document's address. For the query "A;PG,B"
// the result is "A"; for ";PG,B" the front part is empty and "B" is taken.
CString CHKModuleViewWnd::GetStartSymbol() const {
  if (m_pHostAttr) {
    CString id;
    m_pHostAttr->GetID(id);
    if (!id.IsEmpty()) return id;
  }
  CgoxDoc* doc = GetDocument();
  if (!doc) return CString();
  // The symbol the address names; the frame's ";PG," part (the symbol of the page it was opened
  // from) only when the address names none.
  CString own = GetDocSymbol(doc->GetUrlQuery());
  own = own.SpanExcluding(";");
  return own.IsEmpty() ? GetUrlSymbol(doc->GetUrlQuery()) : own;
}

// Returning -1 makes the creation of the window fail, which happens without a colour scheme or
// without the page. The page starts with no size and gets its place in Relayout.
int CHKModuleViewWnd::OnCreate(LPCREATESTRUCT cs) {
  if (!SchemeOf(this)) return -1;
  if (CChildViewWnd::OnCreate(cs) == -1) return -1;
  if (!m_page.Create(nullptr, "", 0x52000000, CRect(0, 0, 0, 0), this, kPageId)) {
    if (m_page.m_hWnd) m_page.DestroyWindow();
    return -1;
  }
  // The title bands follow the page's symbol; a band that cannot be made only stays away.
  for (CTickIndexWnd* band : {static_cast<CTickIndexWnd*>(&m_stockIndex), static_cast<CTickIndexWnd*>(&m_industry)}) {
    band->SetOwnerPane(&m_page);
    band->EnsureCreated(this, band == &m_stockIndex ? 0 : 1);
  }
  m_page.SetStripWnds(&m_stockIndex, &m_industry);
  if (CgoxDoc* doc = GetDocument()) m_bSetSymbolToDoc = HasSetSymbolToDoc(doc->GetUrlQuery());
  return 0;
}

// The page is told to forget the bands before its window goes, undoing the SetStripWnds of
// OnCreate.
void CHKModuleViewWnd::OnDestroy() {
  m_page.SetStripWnds(nullptr, nullptr);
  if (m_page.m_hWnd) m_page.DestroyWindow();
  m_pHostAttr = nullptr;
  CChildViewWnd::OnDestroy();
}

// The title is two text lines high, measured on a full-width character: a height of 18 gives 36
// pixels, or less if the window is lower. Without a font the height is 0 and the page takes the
// whole client area.
RECT CHKModuleViewWnd::GetTitleRect() {
  RECT client;
  GetClientRect(&client);
  CFontRef* font = m_page.GetTickModeData()->GetLargerFont(0);
  CClientDC dc(this);
  const int h = font ? static_cast<int>(font->CalcTextSize(&dc, "國").cy) : 0;
  client.bottom = std::min<int>(client.bottom, 2 * h);
  return client;
}

void CHKModuleViewWnd::Relayout() {
  if (!m_page.m_hWnd) return;
  RECT client;
  GetClientRect(&client);
  const RECT title = GetTitleRect();
  m_page.MoveWindow(0, title.bottom, client.right, std::max<int>(0, client.bottom - title.bottom));
  // A title 803 pixels wide gives q 200: the name has 0 to 200, the first band 200 to 400, and the
  // second the remaining 403, so the remainder of the division leaves no gap at the right edge.
  const int q = (title.right - title.left) / 4;
  if (m_stockIndex.m_hWnd) m_stockIndex.MoveWindow(title.left + q, title.top, q, title.bottom - title.top);
  if (m_industry.m_hWnd) m_industry.MoveWindow(title.left + 2 * q, title.top, title.right - title.left - 2 * q, title.bottom - title.top);
}

BOOL CHKModuleViewWnd::IsPageShown() {
  CStockKey* key = m_page.m_hWnd ? m_page.GetStockKey() : nullptr;
  return key && IsHKStock(key->GetSymbolType(), key->GetSubType());
}

// Brings the windows in line with the current symbol, so it has to run after each change of
// symbol. The page is disabled as well as hidden, and the whole view is invalidated because title
// and notice cover different areas.
void CHKModuleViewWnd::ShowPageOrNotice() {
  const BOOL shown = IsPageShown();
  // A hidden page's chart lets go of the tool that worked on it.
  if (CTickChildWnd* chart = !shown && m_page.m_hWnd ? m_page.GetChartWnd() : nullptr;
      chart && (dynamic_cast<CTickChartHKModuleWnd*>(chart) || dynamic_cast<CTickKHKModuleWnd*>(chart)))
    chart->ReleaseTool();
  m_page.ShowWindow(shown ? SW_SHOW : SW_HIDE);
  m_page.EnableWindow(shown);
  for (CWnd* band : {static_cast<CWnd*>(&m_stockIndex), static_cast<CWnd*>(&m_industry)})
    if (band->m_hWnd) band->ShowWindow(shown ? SW_SHOW : SW_HIDE);
  Invalidate();
}

BOOL CHKModuleViewWnd::OnToolCommand(int id) {
  // The only command handled is 6244, which goes to the page as message 0x603 with the value 13;
  // any other id gives FALSE.
  if (id != 6231 + 13 || !m_page.GetSafeHwnd()) return FALSE;
  m_page.SendMessage(0x603, 13, 1);
  return TRUE;
}

// Returns the menu to show and its screen position, or null for none. A result equal to &menu
// means the symbol's menu, and OnContextMenu picks the receiver of the commands by that.
CMenu* CHKModuleViewWnd::BuildContextMenu(CPoint screen, CMenu& menu, CPoint* at) {
  CPoint pt = screen;
  ScreenToClient(&pt);
  const RECT name = GetTitleNameRect();
  // Right and bottom are exclusive, so the empty rectangle of a missing name is never hit.
  const bool onName = pt.x >= name.left && pt.x < name.right && pt.y >= name.top && pt.y < name.bottom;
  if (onName && m_page.GetSafeHwnd() && m_page.GetStockKey()) {
    // The frame's menu of the symbol (announced as the selection, acting on the page's own
    // symbol, with the item that adds it to a list), under the name.
    if (!m_page.BuildSymbolMenu(menu)) return nullptr;
    *at = CPoint(name.left, name.bottom);
    ClientToScreen(at);
    return &menu;
  }
  // Elsewhere only the tick pane around the Hong Kong sub-window has a menu: its own, trimmed to
  // the sub-windows it offers.
  auto* host = dynamic_cast<CTickHKWnd*>(GetParent());
  CTickPaneWnd* pane = host ? host->FindOwnerTickPane() : nullptr;
  if (!pane || !pane->GetTickModeData()) return nullptr;
  *at = screen;
  return pane->BuildContextMenu(menu);
}

void CHKModuleViewWnd::OnContextMenu(CWnd*, CPoint pt) {
  // The menu has to live until TrackPopupMenu is done, so it is made here and not in
  // BuildContextMenu.
  CMenu menu;
  CPoint at;
  CMenu* shown = BuildContextMenu(pt, menu, &at);
  if (!shown) return;
  // The symbol's commands are the frame's; the pane's menu commands go to the pane, which runs
  // them (the frame would hand them to its active view, which need not be that pane).
  CWnd* owner = shown == &menu ? FindOwnerFrame(this) : nullptr;
  if (!owner) {
    auto* host = dynamic_cast<CTickHKWnd*>(GetParent());
    owner = host ? static_cast<CWnd*>(host->FindOwnerTickPane()) : nullptr;
  }
  // If neither a frame nor a pane was found, the view itself receives the commands.
  CXTPCommandBars::TrackPopupMenu(shown, TPM_RIGHTBUTTON, at.x, at.y, owner ? owner : this);
}

// Finds the settings of the tick pane around this view; null means that the view does not stand
// inside one.
CTickModeData* CHKModuleViewWnd::GetOuterSettings() {
  auto* host = dynamic_cast<CTickHKWnd*>(GetParent());
  CTickPaneWnd* pane = host ? host->FindOwnerTickPane() : nullptr;
  return pane ? pane->GetTickModeData() : nullptr;
}

// Copies size and both font faces into the page's own settings. FALSE means that there is no outer
// pane and that the page's fonts are unchanged.
BOOL CHKModuleViewWnd::TakeOuterFonts() {
  CTickModeData* outer = GetOuterSettings();
  if (!outer) return FALSE;
  CTickModeData* page = m_page.GetTickModeData();
  page->SetFontSize(outer->GetFontSize());
  page->SetTextFontFace(outer->GetTextFontFace());
  page->SetDigitFontFace(outer->GetDigitFontFace());
  return TRUE;
}

// The order matters: fonts and symbol are set first, then the saved tabs are restored, and only
// then is the page initialised, so that it starts with all of them. m_bInitialised is set last and
// opens OnSize for later layouts.
void CHKModuleViewWnd::OnInitialUpdate() {
  // Inside a tick pane the page writes as the pane does; a document's page starts at the
  // default size.
  if (!TakeOuterFonts()) m_page.GetTickModeData()->SetFontSize(GetDefaultFontSize());
  const CString symbol = GetStartSymbol();
  if (!symbol.IsEmpty()) m_page.GetTickModeData()->SetSymbolID(symbol, TRUE, TRUE);
  Relayout();
  // Going back or forward to this address opens the page's tabs as they were left.
  if (CgoxDoc* doc = GetDocument()) {
    CNavRecord* record = doc->GetNavHistory().GetPendingRecord();
    if (record && record->GetUrlInfo().GetUrl().CompareNoCase(doc->GetUrlInfo().GetUrl()) == 0)
      m_page.RestoreTabState(record->GetUrlInfo().GetTag());
  }
  m_page.OnInitialUpdate();
  m_page.SetHostView(this);
  Relayout();
  for (CTickIndexWnd* band : {static_cast<CTickIndexWnd*>(&m_stockIndex), static_cast<CTickIndexWnd*>(&m_industry)})
    if (band->m_hWnd) band->OnShowChanged(TRUE);
  ShowPageOrNotice();
  m_bInitialised = TRUE;
}

// The page and the bands learn of both showing and hiding. On activation the choice between page
// and notice is made again, as the symbol may have changed in the meantime.
void CHKModuleViewWnd::OnActivateFrame(BOOL active) {
  if (m_page.m_hWnd) m_page.OnShowPane(active);
  for (CTickIndexWnd* band : {static_cast<CTickIndexWnd*>(&m_stockIndex), static_cast<CTickIndexWnd*>(&m_industry)})
    if (band->m_hWnd) band->OnShowChanged(active);
  if (active) ShowPageOrNotice();
}

// Reads the symbol from the page's settings, so it also answers while the notice covers the page.
BOOL CHKModuleViewWnd::GetActiveSymbol(CString& symbol) {
  m_page.GetTickModeData()->GetSymbolID(&symbol);
  return !symbol.IsEmpty();
}

// Takes a pointer to the symbol's text in wParam; null or an empty text changes nothing. The
// document's address is brought up to date before the page changes.
LRESULT CHKModuleViewWnd::OnSetSymbol(WPARAM wParam, LPARAM) {
  const char* text = reinterpret_cast<const char*>(wParam);
  if (!text || !*text) return 0;
  const CString symbol(text);
  if (CgoxDoc* doc = GetDocument()) {
    CString url = doc->GetUrlInfo().GetUrl();
    const CString old = GetUrlSymbol(doc->GetUrlQuery());
    // An address that names no symbol is left alone, but the page still goes to the new one.
    if (!old.IsEmpty()) {
      url.Replace(old, symbol);
      CUrlInfo info = doc->GetUrlInfo();
      info.Parse(url);
      doc->SetUrlInfo(info);
    }
  }
  m_page.ChangePageSymbol(symbol, FALSE);
  // The new symbol may be of another kind than the old one, so page and notice may have to change
  // places.
  ShowPageOrNotice();
  return 0;
}

LRESULT CHKModuleViewWnd::OnColorSetChange(WPARAM, LPARAM) {
  for (CTickIndexWnd* band : {static_cast<CTickIndexWnd*>(&m_stockIndex), static_cast<CTickIndexWnd*>(&m_industry)})
    if (band->m_hWnd) band->OnColorSchemeChanged();
  RECT name = GetTitleRect();
  name.right = name.left + (name.right - name.left) / 4;
  InvalidateRect(&name, FALSE);
  return 0;
}

LRESULT CHKModuleViewWnd::OnRefresh(WPARAM, LPARAM) {
  if (m_page.m_hWnd) m_page.RefreshAll();
  return 1;
}

void CHKModuleViewWnd::OnSize(UINT type, int cx, int cy) {
  CChildViewWnd::OnSize(type, cx, cy);
  // Sizes that arrive before OnInitialUpdate has finished are ignored, since it lays the view out
  // itself; a minimised window keeps its last layout.
  if (type != SIZE_MINIMIZED && cx > 0 && cy > 0 && m_bInitialised) Relayout();
}

void CHKModuleViewWnd::OnPaint() {
  // Has to be made even if nothing gets drawn: it validates the window, and without that Windows
  // would keep sending WM_PAINT.
  CPaintDC dc(this);
  PaintTitle(&dc);
}

// Draws the whole view into another device context, enlarged by scale. When PaintTitle answers
// FALSE, the notice or nothing at all has been drawn and the page is left out.
void CHKModuleViewWnd::DrawInto(CDC* dc, int scale) {
  if (!dc || !PaintTitle(dc)) return;
  // The title bands and the page where they stand, each drawing itself from its own corner.
  for (CTickIndexWnd* band : {static_cast<CTickIndexWnd*>(&m_stockIndex), static_cast<CTickIndexWnd*>(&m_industry)}) {
    if (!band->m_hWnd) continue;
    RECT r;
    band->GetWindowRect(&r);
    ScreenToClient(&r);
    // Moves the origin to the band's corner in device units: a band at x 200 with scale 3 starts
    // at 600. The old origin is put back afterwards, as the next offset counts from it.
    const POINT old = dc->OffsetViewportOrg(scale * r.left, scale * r.top);
    band->DrawBackground(dc, scale);
    dc->SetViewportOrg(old.x, old.y);
  }
  const POINT old = dc->OffsetViewportOrg(0, scale * GetTitleRect().bottom);
  m_page.Paint(dc, scale);
  dc->SetViewportOrg(old.x, old.y);
}

void CHKModuleViewWnd::OnPrint(CDC* pDC, int nKind, int, CPrintInfo* pInfo) {
  RECT rc;
  if (!pDC || !m_hWnd) return;
  GetClientRect(&rc);
  // An empty client area has no proportions that could be fitted to the paper.
  if (rc.right <= 0 || rc.bottom <= 0) return;
  // The main frame's title and the page number above, the time of printing below, as every
  // printed view has them; the page and its title fill the paper between.
  if (pInfo != nullptr && pInfo->GetMaxPage() != 0)
    DrawViewPrintHeaderFooter(this, pDC, static_cast<int>(pInfo->m_nCurPage), static_cast<int>(pInfo->GetMaxPage()));
  PrintFitted(pDC, nKind, rc.right, rc.bottom, [this](CDC* dc, int f) { DrawInto(dc, f); });
}

// Paints either the title strip or, over the whole client area, the notice. TRUE means that the
// page belongs below the strip, even if the name could not be drawn.
BOOL CHKModuleViewWnd::PaintTitle(CDC* pdc) {
  CDC& dc = *pdc;
  CColorScheme* scheme = SchemeOf(this);
  if (!scheme) return FALSE;
  RECT client;
  GetClientRect(&client);
  const RECT title = GetTitleRect();
  CTickModeData* md = m_page.GetTickModeData();
  if (!IsPageShown()) {
    dc.FillSolidRect(&client, scheme->GetColor(20));
    CString notice;
    notice.LoadString(kStrNotHK);
    CFontRef* font = md->GetFont(0);
    CFontSelector f(&dc, font ? font->GetFont() : nullptr);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(scheme->GetColor(21));
    RECT r = client;
    r.top = title.bottom;
    dc.DrawText(notice, &r, DT_CENTER | DT_TOP | DT_SINGLELINE);
    return FALSE;
  }
  dc.FillSolidRect(&title, scheme->GetColor(20));
  CFontRef* font = md->GetLargerFont(0);
  const CString text = TitleText();
  if (text.IsEmpty() || !font) return TRUE;
  // The name starts 3 pixels in and may be a quarter of the client width; GetTitleNameRect uses
  // the same numbers, so the area that reacts to the mouse matches the drawn text.
  RECT r{title.left + 3, title.top, std::min<int>(title.right, title.left + 3 + (client.right - client.left) / 4),
         title.bottom};
  CFontSelector f(&dc, font->GetFont());
  dc.SetBkMode(TRANSPARENT);
  const COLORREF colour = scheme->GetColor(21);
  dc.SetTextColor(colour);
  dc.DrawText(text, &r, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
  if (m_bHover) {
    // The name reads as a link while the pointer is over it.
    const SIZE extent = dc.GetTextExtent(text);
    // The text is centred vertically, so its lower edge is the middle of the strip plus half the
    // text height. With a strip of 36 and a text height of 18 the line is at 18 + 9 + 1 = 28, and
    // it never goes below the last row.
    const int y = std::min<int>(r.top + extent.cy / 2 + (r.bottom - r.top) / 2 + 1, r.bottom - 1);
    CPen pen(PS_SOLID, 1, colour);
    CPen* old = dc.SelectObject(&pen);
    dc.MoveTo(r.left, y);
    dc.LineTo(std::min<int>(r.right, r.left + extent.cx), y);
    // The old pen goes back in before the local one is destroyed, since a pen must not be deleted
    // while it is selected.
    dc.SelectObject(old);
  }
  return TRUE;
}

CString CHKModuleViewWnd::TitleText() {
  CStockKey* key = m_page.m_hWnd ? m_page.GetStockKey() : nullptr;
  if (!key) return CString();
  CString id, name;
  key->GetID(id);
  key->GetName(name);
  // Only the part of the id before the first dot is shown, so "A.HK" appears as "A" before the
  // name.
  return id.SpanExcluding(".") + " " + name;
}

// Gives the part of the title that acts as a link. It measures with the same larger font that
// PaintTitle draws with; without a text or a font the rectangle is empty and no point lies in it.
RECT CHKModuleViewWnd::GetTitleNameRect() {
  RECT client;
  GetClientRect(&client);
  const RECT title = GetTitleRect();
  CFontRef* font = m_page.GetTickModeData()->GetLargerFont(0);
  const CString text = TitleText();
  if (text.IsEmpty() || !font) return RECT{};
  CClientDC dc(this);
  CFontSelector f(&dc, font->GetFont());
  const int width = std::min<int>(dc.GetTextExtent(text).cx, (client.right - client.left) / 4);
  return RECT{title.left + 3, title.top, title.left + 3 + width, title.bottom};
}

void CHKModuleViewWnd::OnMouseMove(UINT flags, CPoint pt) {
  // Windows sends WM_MOUSELEAVE once for each request, so the request is made again on every move;
  // without it the hover state would stay after the pointer has left.
  TRACKMOUSEEVENT tme = {sizeof tme, TME_LEAVE, m_hWnd, 0};
  ::TrackMouseEvent(&tme);
  const RECT name = GetTitleNameRect();
  const BOOL hover = pt.x >= name.left && pt.x < name.right && pt.y >= name.top && pt.y < name.bottom;
  // Repaints only when the state changes, so that moving along the name does not redraw the title
  // each time.
  if (hover != m_bHover) {
    m_bHover = hover;
    RECT strip = GetTitleRect();
    strip.right = strip.left + (strip.right - strip.left) / 4;
    InvalidateRect(&strip, FALSE);
    UpdateWindow();
  }
  CChildViewWnd::OnMouseMove(flags, pt);
}

void CHKModuleViewWnd::OnLButtonDown(UINT flags, CPoint pt) {
  // Inside a tick pane's Hong Kong sub-window a click lets go of the tool on that pane's chart.
  CWnd* above = GetParent() ? GetParent()->GetParent() : nullptr;
  if (auto* pane = dynamic_cast<CTickPaneWnd*>(above))
    if (CTickChildWnd* chart = pane->GetChartWnd(); chart && chart->GetSafeHwnd()) {
      chart->ReleaseTool();
      chart->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    }
  CChildViewWnd::OnLButtonDown(flags, pt);
  // A click on the symbol's name hands the symbol on.
  CTickModeData* settings = m_page.GetTickModeData();
  // The base class has had its click by now; from here on only a page with a stock key can hand a
  // symbol on.
  if (!m_page.GetSafeHwnd() || !m_page.GetStockKey() || !settings) return;
  const RECT name = GetTitleNameRect();
  if (pt.x < name.left || pt.x >= name.right || pt.y < name.top || pt.y >= name.bottom) return;
  CString symbol;
  settings->GetSymbolID(&symbol);
  HandOverSymbol(&m_page, symbol, FALSE);
}

// Clears the underline when the pointer leaves the window, because no further mouse move arrives
// to do it.
void CHKModuleViewWnd::OnMouseLeave() {
  if (!m_bHover) return;
  m_bHover = FALSE;
  RECT strip = GetTitleRect();
  strip.right = strip.left + (strip.right - strip.left) / 4;
  InvalidateRect(&strip, FALSE);
  UpdateWindow();
}

BOOL CHKModuleViewWnd::OnSetCursor(CWnd*, UINT, UINT) {
  ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
  // TRUE ends the cursor handling, so the arrow stays in place over the whole view, the linked
  // name included.
  return TRUE;
}
