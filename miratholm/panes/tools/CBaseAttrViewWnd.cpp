/*
 * Shows one symbol's fundamentals: a quote line on top, drawn from a stock key, and below it an
 * HTML page that reads its data block through the same key. The symbol and its list come from the
 * document's address, and ShowSymbol is where a new symbol's key is made and both children are
 * filled from it. Stepping and a symbol sent by message go through ChangeSymbol, which rewrites
 * the address first. Notices from the stock manager reach OnDataNotify, which refreshes the line,
 * the page or both. The view owns the key while the line only borrows it, so the line has to let
 * go before the key is reset.
 */
#include "miratholm/panes/tools/CBaseAttrViewWnd.h"

#include <algorithm>

#include <cstdio>
#include <cstring>

#include "clientlibs/HalpProxy/HalpRecords.h"
#include "clientlibs/goxSymbol/CGoxSymbolListMgr.h"
#include "clientlibs/goxSymbol/CListID.h"
#include "clientlibs/goxStock/CStockKey.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/CFontMgr2.h"
#include "miratholm/common/style/CFontRef.h"
#include "miratholm/common/style/PaintHost.h"
#include "miratholm/common/style/PrintHeader.h"
#include "miratholm/common/controls/CModalDialogGuard.h"
#include "miratholm/common/system/CommonHost.h"
#include "miratholm/docview/CgoxDoc.h"
#include "miratholm/quote/CStockList.h"
#include "miratholm/quote/CStockMgr.h"
#include "platform/mfc/CCmdUI.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CPrintDialog.h"
#include "platform/mfc/CTime.h"
#include "platform/mfc/afxmsg.h"
#include "platform/win32/codepage.h"

namespace {

constexpr int kColBack = 20;
// Asked of the font manager only while the view's own font has no size.
constexpr int kFontSize = 15;
constexpr int kModule = 7;

// The three ids must stay consecutive and in this order, because the message map handles them as
// one range from larger to default.
constexpr UINT kCmdFontLarger = 6105, kCmdFontSmaller = 6106, kCmdFontDefault = 6107;
constexpr UINT kCmdPageNew = 6477, kCmdPageHere = 6478;

}  // namespace

// The view's own text font; the manager's font of the usual size while the view has none.
CFontRef* CBaseAttrViewWnd::TextFont() {
  // The result can still be null when neither source has a font, so callers need a fallback of
  // their own, as FieldHeight and GetBaseAttrFontSize have.
  if (CFontRef* own = m_font.FontSize() > 0 ? m_font.GetFont(0, FALSE) : nullptr) return own;
  CFontRef* font = nullptr;
  if (GetFontMgr() && GetFontMgr()->GetTextFont(kFontSize, &font)) return font;
  return nullptr;
}

void RegisterFundamentalsView() { SetModuleViewClass(kModule, RUNTIME_CLASS(CBaseAttrViewWnd)); }

IMPLEMENT_DYNCREATE(CBaseAttrViewWnd, CChildViewWnd)

BEGIN_MESSAGE_MAP(CBaseAttrViewWnd, CChildViewWnd)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_WM_SIZE()
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_COMMAND_RANGE(kCmdPrev, kCmdNext, OnStep)
  ON_UPDATE_COMMAND_UI_RANGE(kCmdPrev, kCmdNext, OnUpdateStep)
  ON_MESSAGE(WM_HALP_DATANOTIFY, OnDataNotify)
  ON_MESSAGE(0x601, OnShowSymbol)
  ON_MESSAGE(0x604, OnColorsChanged)
  ON_MESSAGE(0x605, OnRefresh)
  ON_WM_KEYDOWN()
  ON_COMMAND(kCmdAddToList, OnAddToList)
  ON_UPDATE_COMMAND_UI(kCmdAddToList, OnUpdateEnabled)
  ON_UPDATE_COMMAND_UI(6203, OnUpdateEnabled)
  ON_COMMAND_RANGE(kCmdFontLarger, kCmdFontDefault, OnFontSize)
  ON_UPDATE_COMMAND_UI_RANGE(kCmdFontLarger, kCmdFontDefault, OnUpdateFontSize)
  ON_COMMAND_RANGE(kCmdPageNew, kCmdPageHere, OnOpenSymbolPage)
END_MESSAGE_MAP()

CBaseAttrViewWnd::CBaseAttrViewWnd() = default;

CBaseAttrViewWnd::~CBaseAttrViewWnd() = default;

// Takes the text after ";PG,", or the whole query without that mark, up to the first bar.
// "x;PG,ABC|L1" gives "ABC"; without a bar the rest is the symbol.
CString CBaseAttrViewWnd::UrlSymbol(const CString& query) {
  std::string q = query.GetString();
  const size_t pg = q.find(";PG,");
  if (pg != std::string::npos) q = q.substr(pg + 4);
  const size_t bar = q.find('|');
  return CString(q.substr(0, bar).c_str());
}

// Cuts at ";PG," first, so a bar earlier in the address is not taken for the one before the list.
// "a|b;PG,ABC|L1" gives "L1"; without a bar the result is empty, and StepList then falls back to
// m_list.
CString CBaseAttrViewWnd::UrlList(const CString& url) {
  std::string u = url.GetString();
  const size_t pg = u.find(";PG,");
  if (pg != std::string::npos) u = u.substr(pg);
  const size_t bar = u.find('|');
  return bar == std::string::npos ? CString() : CString(u.substr(bar + 1).c_str());
}

int CBaseAttrViewWnd::OnCreate(LPCREATESTRUCT cs) {
  if (CChildViewWnd::OnCreate(cs) == -1) return -1;
  ResetFont();
  if (!m_field.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, kFieldId)) return -1;
  if (!m_page.Create(this, kPageId)) return -1;
  // Registered last, when both children exist, so a notice never meets a half-built view.
  if (CStockMgr* mgr = CStockMgr::Get()) mgr->AddNotifyWnd(m_hWnd);
  return 0;
}

void CBaseAttrViewWnd::OnDestroy() {
  // Notices stop first, then the line drops its pointer, and only then is the key freed.
  if (CStockMgr* mgr = CStockMgr::Get()) mgr->RemoveNotifyWnd(m_hWnd);
  m_field.SetSource(nullptr, nullptr);
  m_pKey.reset();
  CChildViewWnd::OnDestroy();
}

// The height of one full-width character plus 6 pixels of room; without a font 16 + 6 = 22.
int CBaseAttrViewWnd::FieldHeight() {
  CClientDC dc(this);
  CFontRef* font = TextFont();
  return (font ? static_cast<int>(font->CalcTextSize(&dc, "國").cy) : 16) + 6;
}

void CBaseAttrViewWnd::Place() {
  if (!m_field.m_hWnd) return;
  RECT c;
  GetClientRect(&c);
  // The line never gets taller than the client area. With 300 pixels and a line of 22 the page
  // gets 278; in a view lower than the line it gets 0.
  const int h = std::min(static_cast<int>(c.bottom), FieldHeight());
  m_field.MoveWindow(0, 0, c.right, h);
  if (m_page.m_hWnd) m_page.MoveWindow(0, h, c.right, std::max(static_cast<int>(c.bottom) - h, 0));
}

int CBaseAttrViewWnd::GetBaseAttrFontSize() {
  if (m_font.FontSize() > 0) return m_font.FontSize();
  CFontRef* font = TextFont();
  // Turns a pixel height into points at 96 dpi, with 8 as the floor: 20 pixels give 15. A result
  // of 0 makes the page window take the font manager's default size.
  return font ? std::max(font->GetHeight() * 3 / 4, 8) : 0;
}

void CBaseAttrViewWnd::LoadPage() { m_page.InitControl(); }

void CBaseAttrViewWnd::OnSize(UINT type, int cx, int cy) {
  CChildViewWnd::OnSize(type, cx, cy);
  Place();
}

void CBaseAttrViewWnd::OnPaint() {
  CPaintDC paint(this);
  CColorScheme* scheme = GetPaintHost() ? GetPaintHost()->GetColorScheme(this) : nullptr;
  RECT c;
  GetClientRect(&c);
  paint.FillSolidRect(&c, scheme ? scheme->GetColor(kColBack) : RGB(0, 0, 0));
}

BOOL CBaseAttrViewWnd::ShowSymbol(const CString& symbol) {
  // The line draws from the old key, so it is detached before the reset frees that key.
  m_field.SetSource(nullptr, TextFont());
  m_pKey.reset();
  // Kept even if no key can be made below, so the next activation tries the same symbol again.
  m_symbol = symbol;
  CStockMgr* mgr = CStockMgr::Get();
  CStockKey* key = nullptr;
  if (symbol.IsEmpty() || !mgr || !mgr->CreateStockKey(symbol, &key, 1) || !key) {
    Invalidate(FALSE);
    return FALSE;
  }
  // From here the view owns the key. It must be in place before LoadPage, since the page asks its
  // host for the key while rendering.
  m_pKey.reset(key);
  m_pKey->UpdateQuote();
  m_field.SetSource(m_pKey.get(), TextFont());
  Place();
  LoadPage();
  Invalidate(FALSE);
  return TRUE;
}

void CBaseAttrViewWnd::LoadFromUrl() {
  CgoxDoc* doc = GetDocument();
  if (!doc) return;
  m_list.clear();
  m_listId = UrlList(doc->GetUrlInfo().GetUrl());
  ShowSymbol(UrlSymbol(doc->GetUrlQuery()));
}

void CBaseAttrViewWnd::OnInitialUpdate() { LoadFromUrl(); }

void CBaseAttrViewWnd::OnActivateFrame(BOOL bActive) {
  if (bActive) {
    // An active frame reads its symbol afresh, so changes it missed while hidden show now.
    ShowSymbol(m_symbol.IsEmpty() && GetDocument() ? UrlSymbol(GetDocument()->GetUrlQuery()) : m_symbol);
    m_bNeedRefresh = FALSE;
  } else {
    // An inactive frame holds no key, and OnDataNotify returns at once without one. m_symbol
    // stays, so activation can build the key again.
    m_field.SetSource(nullptr, TextFont());
    m_pKey.reset();
  }
}

BOOL CBaseAttrViewWnd::GetActiveSymbol(CString& strSymbol) {
  strSymbol = m_symbol;
  return !m_symbol.IsEmpty();
}

// Copies the ids out in list order and releases the list before returning. An empty id, one that
// does not parse or a list that cannot be made gives an empty result, which turns stepping off.
std::vector<std::string> CBaseAttrViewWnd::ListSymbolsOf(const CString& listId) {
  std::vector<std::string> out;
  CListID id;
  CStockMgr* mgr = CStockMgr::Get();
  CStockList* list = nullptr;
  if (listId.IsEmpty() || !id.FromString(listId) || !mgr || !mgr->CreateStockListFor(&id, &list, 1) || !list) return out;
  for (int i = 0; i < list->GetCount(); ++i) {
    CString s;
    list->GetSymbolID(i, s, FALSE);
    out.emplace_back(s.GetString());
  }
  list->Release();
  return out;
}

std::vector<std::string> CBaseAttrViewWnd::StepList() const {
  // The list is read afresh: the user may have changed it since the page opened.
  return m_listId.IsEmpty() ? m_list : ListSymbolsOf(m_listId);
}

int CBaseAttrViewWnd::ListIndex(const std::vector<std::string>& list) const {
  // The match is exact, case included, and a symbol listed twice counts at its first place.
  const auto it = std::find(list.begin(), list.end(), std::string(m_symbol.GetString()));
  return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

void CBaseAttrViewWnd::OnStep(UINT id) {
  const std::vector<std::string> list = StepList();
  if (list.empty() || m_symbol.IsEmpty()) return;
  const int n = static_cast<int>(list.size()), at = ListIndex(list);
  // From a symbol the list does not hold both go to the first; the ends do not wrap.
  const int i = at < 0 ? 0 : id == kCmdNext ? at + 1 : at - 1;
  // In a list of three, Next from index 2 gives 3 and Previous from index 0 gives -1; both leave
  // the symbol as it is.
  if (i < 0 || i >= n) return;
  ChangeSymbol(CString(list[static_cast<size_t>(i)].c_str()));
}

void CBaseAttrViewWnd::OnUpdateStep(CCmdUI* cmd) {
  const std::vector<std::string> list = StepList();
  if (list.empty() || m_symbol.IsEmpty()) {
    cmd->Enable(FALSE);
    return;
  }
  // A symbol outside the list counts as index 0 here, so Previous is greyed for it.
  const int at = std::max(ListIndex(list), 0), n = static_cast<int>(list.size());
  cmd->Enable(cmd->m_nID == kCmdNext ? at + 1 != n : at != 0);
}

void CBaseAttrViewWnd::ChangeSymbol(const CString& symbol) {
  // The document's address names the new symbol wherever it named the old one.
  if (CgoxDoc* doc = GetDocument(); doc && !m_symbol.IsEmpty()) {
    CString url = doc->GetUrlInfo().GetUrl();
    // Needs the old m_symbol, so it has to run before ShowSymbol replaces it.
    url.Replace(m_symbol, symbol);
    CUrlInfo info;
    // An address that no longer parses is not stored, yet the view still moves to the new symbol.
    if (info.Parse(url)) {
      doc->SetUrlInfo(info);
      doc->AddToRecentList();
    }
  }
  ShowSymbol(symbol);
}

LRESULT CBaseAttrViewWnd::OnDataNotify(WPARAM kind, LPARAM data) {
  if (!m_pKey) return 0;
  // The key sees each notice first, and its answer is the result wherever the view has nothing of
  // its own to do.
  const BOOL mine = m_pKey->OnHalpSDataNotify(kind, data);
  if (!data) return mine;
  if (kind == 1 || kind == 2) {
    // The symbol's exchange started a new day: a hidden view reads it again once it shows.
    if (mine) {
      if (IsWindowVisible()) ShowSymbol(m_symbol);
      else m_bNeedRefresh = TRUE;
    }
    return mine;
  }
  // Keeps the code below from reading a symbol name out of records of other kinds.
  if (kind < 3 || kind > 8) return mine;
  // The other notices name their symbol in their first 20 bytes.
  const char* rec = reinterpret_cast<const char*>(data);
  // The name may fill all 20 bytes without a terminating zero, so its length is bounded.
  const CString named(rec, static_cast<int>(strnlen(rec, 20)));
  CString id, readId;
  m_pKey->GetID(id, 0);
  m_pKey->GetReadID(readId, 0);
  // A notice may name the symbol by either of the key's two ids, in any case. An empty read id is
  // left out so that an empty name cannot match it.
  const bool match = named.CompareNoCase(id) == 0 || (!readId.IsEmpty() && named.CompareNoCase(readId) == 0);
  switch (kind) {
    case 3:
      if (!match) return mine;
      m_pKey->UpdateQuote();
      Invalidate(FALSE);
      if (m_field.m_hWnd) m_field.Invalidate(FALSE);
      // Kind 3 renders the page again as well; kinds 4 and 5 refresh only the quote.
      LoadPage();
      return 1;
    case 4:
    case 5:
      if (!match) return mine;
      m_pKey->UpdateQuote();
      Invalidate(FALSE);
      if (m_field.m_hWnd) m_field.Invalidate(FALSE);
      return 1;
    case 6:
      if (!match) return mine;
      if (named.CompareNoCase(m_symbol) == 0) {
        Invalidate(FALSE);
        if (m_field.m_hWnd) m_field.Invalidate(FALSE);
      }
      return 1;
    case 8: {
      // The quote service has a data block of the symbol: the page shows it.
      if (!mine) return 1;
      uint16_t block = 0;
      // The block number follows the name directly and is copied out, so the record needs no
      // particular alignment.
      std::memcpy(&block, rec + 20, sizeof block);
      if (m_symbol == named && block == CBaseAttrHtmlWnd::kBlock) LoadPage();
      return 1;
    }
    default:
      return mine;
  }
}

void CBaseAttrViewWnd::OnKeyDown(UINT key, UINT repeat, UINT flags) {
  // The page window hands focus back to its parent, so scroll keys arrive here and are passed
  // down; keys it does not scroll by are ignored there.
  m_page.ScrollByKey(key);
  CChildViewWnd::OnKeyDown(key, repeat, flags);
}

void CBaseAttrViewWnd::OnAddToList() {
  CStockMgr* mgr = CStockMgr::Get();
  if (!m_pKey || !mgr) return;
  // Lives until the function returns, so it covers the whole time the dialog is open.
  CModalDialogGuard guard;
  if (!guard.CanShowDialog(&m_field)) return;
  CString id, list;
  m_pKey->GetID(id);
  if (GetDocument()) list = UrlList(GetDocument()->GetUrlInfo().GetUrl());
  CGoxSymbolListMgr::DoSymbolAddUI(mgr->GetSymbolListMgr(), mgr->GetSymbolTableMgr(), m_field.m_hWnd, id, list);
}

BOOL CBaseAttrViewWnd::ResetFont() {
  const int before = m_font.FontSize();
  if (GetPaintHost()) m_font.ResetFontSize();
  // Without an application default the font manager's default size stands in.
  if (m_font.FontSize() <= 0 && GetFontMgr()) m_font.SetFontSize(GetFontMgr()->GetDefaultFontSize());
  // Tells OnFontSize whether a new layout is needed; a reset to the size already in use reports no
  // change.
  return m_font.FontSize() != before;
}

void CBaseAttrViewWnd::OnFontSize(UINT id) {
  BOOL changed = FALSE;
  if (id == kCmdFontLarger) changed = m_font.EnlargeFont();
  if (id == kCmdFontSmaller) changed = m_font.ShrinkFont();
  if (id == kCmdFontDefault) changed = ResetFont();
  if (!changed) return;
  // The line and the page take the new sizes: the line's height, the page's style sheet.
  m_field.SetSource(m_pKey.get(), TextFont());
  // Must follow the font change, since the line's height is measured from the current font.
  Place();
  m_page.InitControl();
  if (m_field.m_hWnd) m_field.Invalidate(FALSE);
}

void CBaseAttrViewWnd::OnUpdateFontSize(CCmdUI* cmd) {
  if (cmd->m_nID == kCmdFontDefault) cmd->Enable(TRUE);
  else m_font.OnUpdateFontSizeCmd(cmd);
}

void CBaseAttrViewWnd::OnUpdateEnabled(CCmdUI* cmd) { cmd->Enable(TRUE); }

void CBaseAttrViewWnd::OnOpenSymbolPage(UINT id) {
  if (!m_symbol.IsEmpty() && GetCommonHost())
    GetCommonHost()->OpenSymbolPage(nullptr, m_symbol, id == kCmdPageNew ? 1 : 0, -1);
}

LRESULT CBaseAttrViewWnd::OnColorsChanged(WPARAM, LPARAM) {
  Invalidate(FALSE);
  // The colours are written into the page's style sheet, so the page is rendered anew; repainting
  // alone would keep the old ones.
  m_page.RenderAndInvalidate();
  return 0;
}

LRESULT CBaseAttrViewWnd::OnRefresh(WPARAM, LPARAM) {
  if (m_pKey) {
    m_pKey->ClearBuffer(1);
    m_pKey->UpdateQuote();
    m_pKey->UpdateData(CBaseAttrHtmlWnd::kBlock);
  }
  Invalidate(FALSE);
  // The page goes blank here; a kind 8 notice for its block makes OnDataNotify render it again.
  m_page.ResetPage();
  return 0;
}

void CBaseAttrViewWnd::OnPrint(CDC* pDC, int nKind, int, CPrintInfo* pInfo) {
  // Without print info both numbers are 0, which leaves out the header and footer.
  PrintPage(pDC, nKind, pInfo ? static_cast<int>(pInfo->m_nCurPage) : 0, pInfo ? static_cast<int>(pInfo->GetMaxPage()) : 0);
}

void CBaseAttrViewWnd::PrintPage(CDC* dc, int kind, int page, int pageMax) {
  if (!dc) return;
  const int V = dc->GetDeviceCaps(VERTRES), H = dc->GetDeviceCaps(HORZRES);
  RECT c;
  GetClientRect(&c);
  // At least 1 each, as both are divisors below.
  const int w = std::max<int>(c.right, 1), h = std::max<int>(c.bottom, 1);
  // The tighter direction sets a whole-number scale, less a margin. A 500 x 400 view on a 2400 x
  // 3300 sheet compares 4 with 8, so the width decides: (2400 - 300) / 500 = 4, and the left edge
  // for kinds 1 and 2 is (2400 - 2000) / 2 = 200.
  int scale = H / w <= V / h ? (H - 300) / w : (V - 400) / h;
  // A sheet smaller than the view or its margin would give 0 or less.
  scale = std::max(scale, 1);
  const int left = kind == 1 || kind == 2 ? (H - w * scale) / 2 : 0, top = kind == 1 || kind == 2 ? 200 : 0;
  if (pageMax != 0) {
    // The owner main frame's title and the page number above, the time below.
    CString title;
    if (CFrameWnd* frame = GetPaintHost() ? GetPaintHost()->FindOwnerFrame(this) : nullptr) frame->GetWindowText(title);
    else if (CWnd* top = GetTopLevelParent()) top->GetWindowText(title);
    DrawPrintHeaderFooter(this, dc, title, page, pageMax, PrintTimeText(CTime::GetCurrentTime()));
  }
  // The line and the page at their places in the view, scaled to the sheet.
  const int saved = dc->SaveDC();
  // One view unit now covers scale device units both ways. The header was drawn before this, in
  // the mapping the caller set.
  dc->SetMapMode(MM_ANISOTROPIC);
  dc->SetWindowExt(w, h);
  dc->SetViewportExt(scale * w, scale * h);
  dc->OffsetViewportOrg(left, top);
  for (CWnd* child : {static_cast<CWnd*>(&m_field), static_cast<CWnd*>(&m_page)}) {
    if (!child->GetSafeHwnd()) continue;
    CRect rc;
    child->GetWindowRect(&rc);
    ScreenToClient(&rc);
    // Viewport offsets are in device units, hence the multiplication. The offset is taken back
    // after each child, so the next one starts from the view's origin again.
    dc->OffsetViewportOrg(rc.left * scale, rc.top * scale);
    if (child == &m_field) m_field.PrintTo(dc, scale);
    else m_page.PrintTo(dc, scale);
    dc->OffsetViewportOrg(-rc.left * scale, -rc.top * scale);
  }
  dc->RestoreDC(saved);
}

LRESULT CBaseAttrViewWnd::OnShowSymbol(WPARAM wParam, LPARAM) {
  // The message carries a pointer to the symbol's text; null or empty text changes nothing.
  const char* symbol = reinterpret_cast<const char*>(wParam);
  // A chosen symbol becomes the document's: its address and the recent list follow.
  if (symbol && *symbol) ChangeSymbol(CString(symbol));
  return 0;
}
