/*
 * Shows one symbol in a small window: a one-line symbol bar above a container of up to four child
 * views. ShowKey loads the symbol into the window's own key pool, keeps the key in m_pKey and then
 * tells the bar and the container, so the key must be set before either is told. The views hold no
 * symbol of their own: they climb the parent chain for the key, the settings and the memory DC,
 * and a tick pane found above them takes precedence over the mini window. Quote notices enter at
 * OnDataNotify and fan out to the views shown. A double click in the quote table travels the other
 * way, as an order sent to the mini window's parent.
 */
#include "miratholm/trade/mini/MiniQuoteWnd.h"

#include "miratholm/common/style/CFontMgr2.h"

#include <algorithm>
#include <cstdlib>
#include <cstdint>

#include "clientlibs/HalpProxy/HalpRecords.h"
#include "clientlibs/goxGraphic/CDrawFunc.h"
#include "clientlibs/goxStock/CStockKey.h"
#include "clientlibs/goxStock/StockFieldID.h"
#include "clientlibs/goxTrade/CBrokerServiceInfo.h"
#include "clientlibs/goxTrade/CDealMgr.h"
#include "clientlibs/goxTrade/CServiceInfo.h"
#include "clientlibs/goxTrade/COrder.h"
#include "clientlibs/HalpProxy/HalpProxy.h"
#include "clientlibs/goxTrade/CStockMgr2.h"
#include "clientlibs/goxUtil/CExchAuthUtil.h"
#include "miratholm/common/global/IStockMgr.h"
#include "miratholm/common/paint/CMemDCCache.h"
#include "miratholm/common/paint/DCGuards.h"
#include "miratholm/common/paint/DrawPrimitives.h"
#include "miratholm/common/paint/FieldColor.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/CFontRef.h"
#include "miratholm/common/style/PaintHost.h"
#include "miratholm/common/text/SymbolLookup.h"
#include "miratholm/common/text/QuoteValueText.h"
#include "miratholm/common/text/SymbolNames.h"
#include "miratholm/common/text/ValueValidity.h"
#include "miratholm/layout/SymbolMarkBadge.h"
#include "miratholm/quote/CStockMgr.h"
#include "miratholm/session/quote/CMgrHalp.h"
#include "miratholm/tick/CTickPaneWnd.h"
#include "platform/win32/codepage.h"
#include "miratholm/tick/TickQuoteFields.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CToolTipCtrl.h"
#include "platform/mfc/afxmsg.h"

namespace {

constexpr long kNone = INT32_MIN;  // the quote library's empty marker
constexpr UINT kIdContainer = 1001;
constexpr UINT kIdSymbolBar = 1002;
constexpr UINT kStrChartTab = 39051;
constexpr DWORD kChildStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;

// One cache serves all the mini windows, so its contents last only for the current paint: fill the
// area, draw, and copy it to the screen before another window asks for the DC.
CMemDCCache& SharedMiniMemDC() {
  static CMemDCCache cache;
  return cache;
}

// Null while no paint host is set; the painting code tests for that and draws nothing.
CColorScheme* SchemeOf(CWnd* w) { return GetPaintHost() ? GetPaintHost()->GetColorScheme(w) : nullptr; }

// The nearest mini window above a window.
CMiniTradeQuoteWnd* FindMiniWindow(CWnd* from) {
  // The search includes the starting window itself. It stops at a window without a handle, since
  // GetParent needs one.
  for (CWnd* w = from; w; w = w->GetSafeHwnd() ? w->GetParent() : nullptr)
    if (auto* mini = dynamic_cast<CMiniTradeQuoteWnd*>(w)) return mini;
  return nullptr;
}

CTickPaneWnd* FindTickPaneAbove(CWnd* from) {
  for (CWnd* w = from; w; w = w->GetSafeHwnd() ? w->GetParent() : nullptr)
    if (auto* pane = dynamic_cast<CTickPaneWnd*>(w)) return pane;
  return nullptr;
}

}  // namespace

// ---- CMiniTradeBaseWnd ----------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CMiniTradeBaseWnd, CWnd)

CColorScheme* CMiniTradeBaseWnd::GetMiniColorScheme() { return SchemeOf(nullptr); }

// ---- CMiniTradeQuoteWnd ---------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CMiniTradeQuoteWnd, CMiniTradeBaseWnd)

BEGIN_MESSAGE_MAP(CMiniTradeQuoteWnd, CWnd)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_WM_SIZE()
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_MESSAGE(kMsgQuoteDataNotify, OnDataNotifyMsg)
  ON_MESSAGE(kMsgOrderSymbol, OnOrderSymbolMsg)
END_MESSAGE_MAP()

CMiniTradeQuoteWnd::CMiniTradeQuoteWnd() : m_pBar(std::make_unique<CMiniQuoteSearchWnd>()) {
  m_modeData.SetShowInd(0);
  const int size = GetPaintHost() ? GetPaintHost()->GetDefaultFontSize() : 0;
  // One step down the font size table (not one point: the table skips sizes above 16).
  const int smaller = size > 0 ? GetFontMgr()->StepFontSize(size, -1) : 0;
  // Without a paint host, or when the step gives no size, the settings keep the font size they
  // came with.
  if (smaller > 0) m_modeData.SetFontSize(smaller);
  m_modeData.SetShowTab(1);
  // Alignment 2 puts the tab strip at the bottom; see RecalcLayout of the container.
  m_modeData.SetTabAlignType(2);
  // Layout 1 shows one child at a time over the whole area, with a tab for each titled child.
  m_modeData.SetLayout(1);
  m_modeData.SetSymbolID(CString(), FALSE, FALSE);
}

CMiniTradeQuoteWnd::~CMiniTradeQuoteWnd() {
  // OnDestroy normally has deleted the container and set the pointer to null, which makes this a
  // no-op; it matters when the window was never created.
  delete m_pContainer;
  // The key belongs to the pool, so the pointer is dropped before the pool is emptied.
  m_pKey = nullptr;
  m_pool.ClearPoolStockKey();
}

CDC* CMiniTradeQuoteWnd::GetMemDC(int cx, int cy, BOOL exact) { return SharedMiniMemDC().GetMemDC(cx, cy, exact); }

BOOL CMiniTradeQuoteWnd::CreateParts(CRuntimeClass* const classes[4], const int titles[4], BOOL tabs) {
  const RECT none = {0, 0, 0, 0};
  m_pContainer = new CMQTabContainerWnd;
  // The classes and titles must be set before Create: the container makes its children inside its
  // own OnCreate.
  m_pContainer->SetChildClasses(classes);
  m_pContainer->SetTabTitleIds(titles);
  m_pContainer->SetTabStripEnabled(tabs);
  if (!m_pContainer->Create(nullptr, nullptr, kChildStyle, none, this, kIdContainer)) {
    delete m_pContainer;
    // Reset so that the later tests for a container, and the destructor, see none.
    m_pContainer = nullptr;
    return FALSE;
  }
  return TRUE;
}

int CMiniTradeQuoteWnd::OnCreate(LPCREATESTRUCT cs) {
  if (CWnd::OnCreate(cs) == -1) return -1;
  // The plain window starts with no child classes and no titles. Title -1 means no tab for that
  // child.
  CRuntimeClass* const none[4] = {};
  const int titles[4] = {-1, -1, -1, -1};
  if (!CreateParts(none, titles, TRUE)) return -1;
  const RECT empty = {0, 0, 0, 0};
  if (!m_pBar->Create(nullptr, nullptr, kChildStyle, empty, this, kIdSymbolBar)) return -1;
  // Registered last, when the bar and the container that a notice is passed to exist.
  if (CStockMgr* mgr = CStockMgr::Get()) mgr->AddNotifyWnd(m_hWnd);
  return 0;
}

void CMiniTradeQuoteWnd::OnDestroy() {
  // Unregistered first, so that no quote notice reaches a window whose parts are going.
  if (CStockMgr* mgr = CStockMgr::Get()) mgr->RemoveNotifyWnd(m_hWnd);
  if (m_pContainer) {
    if (m_pContainer->GetSafeHwnd()) m_pContainer->DestroyWindow();
    delete m_pContainer;
    m_pContainer = nullptr;
  }
  // Only the bar's window ends here; the object stays with the unique_ptr until the mini window
  // itself is deleted.
  if (m_pBar->GetSafeHwnd()) m_pBar->DestroyWindow();
  CWnd::OnDestroy();
}

void CMiniTradeQuoteWnd::OnSize(UINT type, int cx, int cy) {
  CWnd::OnSize(type, cx, cy);
  if (cx != 0 && cy != 0) RecalcLayout();
}

void CMiniTradeQuoteWnd::RecalcLayout() {
  if (!m_hWnd) return;
  CRect rc;
  GetClientRect(&rc);
  // For a client of 200 by 100 the area becomes 2..198 across and 3..99 down. With a bar height of
  // 16, h is 18: the bar takes 3..21 and the container the 78 pixels from 21 on.
  rc.DeflateRect(2, 1);
  rc.top += 2;
  int h = 0;
  if (m_pBar->GetSafeHwnd()) {
    h = GetSymbolBarHeight() + 2;
    m_pBar->MoveWindow(rc.left, rc.top, rc.Width(), h);
  }
  if (m_pContainer && m_pContainer->GetSafeHwnd()) {
    m_pContainer->MoveWindow(rc.left, rc.top + h, rc.Width(), std::max(0, rc.Height() - h));
    // The font size may have changed as well as the room, so the children get to measure again.
    m_pContainer->OnSettingsChanged();
  }
}

int CMiniTradeQuoteWnd::GetSymbolBarHeight() {
  CClientDC dc(this);
  int h = 0;
  for (int style = 0; style < 2; ++style)
    if (CFontRef* font = m_modeData.GetFont(style)) h = std::max(h, static_cast<int>(font->CalcTextSizeCached(&dc, "國").cy));
  return std::max(16, h + 4);
}

void CMiniTradeQuoteWnd::OnPaint() {
  CPaintDC paint(this);
  CColorScheme* scheme = SchemeOf(this);
  if (!scheme) return;
  CRect client;
  GetClientRect(&client);
  // The whole client sets the size of the memory DC, but only the invalid box is filled and
  // copied.
  const CRect box = paint.m_ps.rcPaint;
  CDC* mem = GetMemDC(client.Width(), client.Height(), FALSE);
  (mem ? mem : &paint)->FillSolidRect(&box, scheme->GetColor(20));
  if (mem) paint.BitBlt(box.left, box.top, box.Width(), box.Height(), mem, box.left, box.top, SRCCOPY);
}

BOOL CMiniTradeQuoteWnd::IsOwnListChange(const CString& symbol) {
  BOOL mine = FALSE;
  // The compare lines of the chart read the listed symbols' ticks: their list changes count too.
  if (m_modeData.GetShowBenchmark() && m_pContainer != nullptr) {
    // Only the compare list in use counts, not the other one the container keeps.
    const CCompareSymbolList& list = m_pContainer->GetCompareList(m_pContainer->GetCompareIndex());
    for (int i = 0; i < list.GetCount() && !mine; ++i)
      if (_mbsicmp(reinterpret_cast<const unsigned char*>(static_cast<LPCSTR>(symbol)),
                   reinterpret_cast<const unsigned char*>(static_cast<LPCSTR>(list.GetSymbolAt(i)))) == 0)
        mine = TRUE;
  }
  CString shown;
  if (m_modeData.GetSymbolID(&shown) && symbol.CompareNoCase(shown) == 0) mine = TRUE;
  return mine;
}

LRESULT CMiniTradeQuoteWnd::OnDataNotify(WPARAM wParam, LPARAM lParam) {
  // Before a symbol is set there is nothing to update, so the notice is dropped for the bar and
  // the container too.
  if (!m_pKey) return 0;
  BOOL mine = m_pKey->OnHalpSDataNotify(wParam, lParam) != 0;
  // This notice names its symbol in the record, so it is compared by name: it counts as own for
  // the symbol shown and for those in the compare list, even if the key did not claim it.
  if (wParam == HALPS_SYMBOLTICKLISTCHANGE && lParam) {
    CString shown;
    if (!m_modeData.GetSymbolID(&shown)) return 0;
    if (IsOwnListChange(CString(reinterpret_cast<const HalpNotifyRecord*>(lParam)->Symbol()))) mine = TRUE;
  }
  // The quote is asked for again before the views hear of the notice.
  if (mine && wParam == HALPS_SUNRISE) m_pKey->UpdateQuote();
  // Passed on even when it is not for this symbol; the flag lets each view decide.
  if (m_pContainer && m_pContainer->GetSafeHwnd()) m_pContainer->OnHalpDataNotify(wParam, lParam, mine);
  if (m_pBar->GetSafeHwnd()) m_pBar->OnDataNotify(wParam, lParam, mine);
  return 1;
}

LRESULT CMiniTradeQuoteWnd::OnOrderSymbol(WPARAM, LPARAM lParam) {
  const auto* order = reinterpret_cast<const COrder*>(lParam);
  if (!order) return 0;
  // A futures spread has one symbol of its own, built from the two legs the order carries.
  const CString symbol = order->DealType == 6 ? COrderUtil::MakeFutureMProdID(order->ProdID, order->ProdID2) : order->ProdID;
  // An unknown symbol is refused here, so the window keeps what it shows.
  if (!IsKnownSymbol(g_pStockMgr, symbol)) return 0;
  if (order->DealType == 3) ShowUnderlyingOf(symbol);
  else SetSymbol(symbol);
  // 1 says the order was understood; ShowUnderlyingOf may still have found nothing to show.
  return 1;
}

BOOL CMiniTradeQuoteWnd::ShowKey(const CString& id) {
  // The last symbol leaves the pool under the name it was added with, which is why m_strPoolSymbol
  // is kept apart from the key.
  if (!m_strPoolSymbol.IsEmpty()) m_pool.DelPoolStockKey(m_strPoolSymbol);
  // The old key may be gone with its pool entry, so the pointer is cleared before anything else
  // can read it.
  m_pKey = nullptr;
  m_strPoolSymbol = id;
  m_pool.AddPoolStockKey(id, FALSE, TRUE, TRUE, FALSE);
  m_pKey = m_pool.GetPoolStockKey(id);
  // With no new key the window is left without one: GetStockKey returns null and the views must
  // cope with that.
  if (!m_pKey) return FALSE;
  m_pKey->UpdateQuote();
  // The settings take the new symbol before the bar and the container are told, so that both see
  // the same state while they redraw.
  m_modeData.SetSymbolID(id, TRUE, TRUE);
  if (m_pBar->GetSafeHwnd()) m_pBar->SetSymbolText(id);
  if (m_pContainer && m_pContainer->GetSafeHwnd()) {
    m_pContainer->OnSymbolChanged();
    m_pContainer->InvalidateRect(nullptr, TRUE);
    m_pContainer->RedrawChildren();
  }
  return TRUE;
}

BOOL CMiniTradeQuoteWnd::SetSymbol(const CString& symbol) {
  if (m_pKey) {
    CString id;
    m_pKey->GetID(id);
    // The symbol already shown is not loaded again, whatever its letter case. SetSymbol returns 1
    // in every case; only ShowKey tells whether the symbol was found.
    if (id.CompareNoCase(symbol) == 0) return 1;
  }
  ShowKey(symbol);
  return 1;
}

namespace {

// The id of the stock key a symbol sets up; empty when the stock manager does not know it.
CString KnownId(const CString& symbol) {
  if (symbol.IsEmpty()) return CString();
  CStockKey key;
  // A temporary key serves as the test for existence. The id returned is the key's own, which may
  // be written differently from the text passed in.
  if (key.Setup(symbol, 0, nullptr, "", 0, false) == 0) return CString();
  CString id;
  key.GetID(id);
  return id;
}

// The underlying an option-combination order is shown on: the option's related spot, else the
// spot of its futures (the underlying code with the option's market suffix, that product's
// contract of attribute 17 "V1", and that contract's spot when it names one).
CString UnderlyingIdOf(const CString& symbol) {
  CStockKey key;
  if (key.Setup(symbol, 0, nullptr, "", 0, false) == 0) return CString();
  CStringArray related;
  // Only the first related id is tried. If the stock manager does not know it, the search goes on
  // by way of the futures.
  if (CStockMgr2::GetRelationIDs(&key, 3, related) > 0) {
    const CString id = KnownId(related[0]);
    if (!id.IsEmpty()) return id;
  }
  CString code;
  key.GetFieldString(SF_UNDERLYING, code);
  const int dot = symbol.ReverseFind('.');
  // The suffix from the dot on is added to the underlying code: the code "ABC" and a symbol
  // "XYZ.TF" give "ABC.TF". Without a code or a suffix there is no product to look up.
  if (code.IsEmpty() || dot <= 0) return CString();
  CStockKey product;
  if (product.Setup(code + symbol.Mid(dot), 0, nullptr, "", 0, false) == 0) return CString();
  CString contract;
  product.GetExtAttrField(17, "V1", contract);
  if (contract.IsEmpty()) return CString();
  CStockKey futures;
  if (futures.Setup(contract, 0, nullptr, "", 0, false) == 0) return CString();
  CString spot;
  // A spot that is missing or unknown is no failure: the futures contract itself is then the
  // answer.
  if (futures.GetSpotID(spot) && !spot.IsEmpty()) {
    const CString id = KnownId(spot);
    if (!id.IsEmpty()) return id;
  }
  CString id;
  futures.GetID(id);
  return id;
}

}  // namespace

BOOL CMiniTradeQuoteWnd::ShowUnderlyingOf(const CString& symbol) {
  const CString spot = UnderlyingIdOf(symbol);
  // Nothing found leaves the present symbol in place. Unlike SetSymbol, this method reports the
  // failure.
  if (spot.IsEmpty()) return 0;
  if (m_pKey) {
    CString id;
    m_pKey->GetID(id);
    if (id.CompareNoCase(spot) == 0) return 1;
  }
  return ShowKey(spot) ? 1 : 0;
}

// ---- CMiniQuoteSearchWnd --------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CMiniQuoteSearchWnd, CWnd)

BEGIN_MESSAGE_MAP(CMiniQuoteSearchWnd, CWnd)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_MESSAGE(kMsgMiniRefresh, OnRefresh)
  ON_NOTIFY_EX_RANGE(TTN_NEEDTEXTA, 0, 0xFFFF, OnToolTipText)
  ON_NOTIFY_EX_RANGE(TTN_NEEDTEXTW, 0, 0xFFFF, OnToolTipText)
END_MESSAGE_MAP()

CTickModeData* CMiniQuoteSearchWnd::GetTickModeData() {
  // The bar asks its direct parent only, so it has settings, key and colours just while it sits
  // directly in a mini window; elsewhere each getter returns null.
  auto* mini = dynamic_cast<CMiniTradeQuoteWnd*>(GetParent());
  return mini ? mini->GetTickModeData() : nullptr;
}

CStockKey* CMiniQuoteSearchWnd::GetStockKey() {
  auto* mini = dynamic_cast<CMiniTradeQuoteWnd*>(GetParent());
  return mini ? mini->GetStockKey() : nullptr;
}

CColorScheme* CMiniQuoteSearchWnd::GetColorScheme() {
  auto* mini = dynamic_cast<CMiniTradeQuoteWnd*>(GetParent());
  return mini ? mini->GetMiniColorScheme() : nullptr;
}

int CMiniQuoteSearchWnd::OnCreate(LPCREATESTRUCT cs) {
  if (CWnd::OnCreate(cs) == -1) return -1;
  // Without this the framework never calls OnToolHitTest, and the badge would have no tip.
  EnableToolTips(TRUE);
  return 0;
}

namespace {

char FieldChar(CStockKey* key, int field) {
  // The empty marker, zero and anything that does not fit a byte become '\0', so a missing field
  // is passed on as no character. A field value of 57 becomes '9'.
  const long v = key != nullptr ? key->GetField(field) : kNone;
  return v > 0 && v < 256 ? static_cast<char>(v) : '\0';
}

}  // namespace

int CMiniQuoteSearchWnd::DrawNameBadge(CDC* dc, CStockKey* key, CColorScheme* scheme, int x) {
  // Emptied first, because each early return below means no badge, and a rectangle left from an
  // earlier paint would still offer a tip.
  m_rcBadge.SetRectEmpty();
  CString label;
  COLORREF back = 0, text = 0;
  if (!GetSymbolMarkBadge(FieldChar(key, SF_STATE), FieldChar(key, SF_NOTICE), &label, &back, &text, scheme)) return 0;
  LOGFONT lf{};
  CFont* current = dc->GetCurrentFont();
  if (current == nullptr || !current->GetLogFont(&lf)) return 0;
  // A font height may be negative (character height) or positive (cell height). Both are made two
  // units smaller for the label, while the square keeps the full size: -14 gives a square of 14
  // and a label font of -12.
  const int d = std::abs(static_cast<int>(lf.lfHeight));
  lf.lfHeight = lf.lfHeight < 0 ? lf.lfHeight + 2 : lf.lfHeight - 2;
  CFont small;
  if (!small.CreateFontIndirect(&lf)) return 0;
  const int mid = (m_rcText.top + m_rcText.bottom) / 2;
  // With x = 10 and text from 2 to 22, d = 14 gives the square (14,5)-(28,19). The return value of
  // 22 starts the name at 32, so there are four pixels on either side of the square.
  const CRect square(x + 4, mid - d / 2, x + 4 + d, mid - d / 2 + d);
  // No room means no badge and no shift: the name starts at x as usual.
  if (square.right > m_rcText.right) return 0;
  // Declared after the font so that it is destroyed first and the font leaves the DC before it is
  // deleted.
  CFontSelector fs(dc, &small);
  CDrawFunc::DrawTextICON(dc, square, label, back, text);
  m_rcBadge = square;
  return d + 8;
}

CString CMiniQuoteSearchWnd::GetBadgeTipText() {
  CStockKey* key = GetStockKey();
  CString tip;
  if (key == nullptr || !GetSymbolMarkTipText(FieldChar(key, SF_STATE), FieldChar(key, SF_NOTICE), &tip)) return CString();
  return tip;
}

INT_PTR CMiniQuoteSearchWnd::OnToolHitTest(CPoint point, tagTOOLINFOA* pTI) const {
  // -1 tells the framework that there is no tool under the point. The rectangle is the one set by
  // the last paint.
  if (pTI == nullptr || m_rcBadge.IsRectEmpty() || !m_rcBadge.PtInRect(point)) return -1;
  pTI->hwnd = m_hWnd;
  pTI->uId = 1;
  pTI->rect = m_rcBadge;
  // The text is left to a callback, so the tool tip asks for it through OnToolTipText when it is
  // about to show.
  pTI->lpszText = LPSTR_TEXTCALLBACK;
  return 1;
}

BOOL CMiniQuoteSearchWnd::OnToolTipText(UINT, NMHDR* pNMHDR, LRESULT* pResult) {
  if (pNMHDR == nullptr) return FALSE;
  if (CToolTipCtrl* tips = AfxGetThreadToolTip()) {
    // A maximum width lets a long tip break into several lines, and the style shows an ampersand
    // as it is.
    tips->SetMaxTipWidth(500);
    tips->ModifyStyle(0, TTS_NOPREFIX);
  }
  const CString text = GetBadgeTipText();
  if (pNMHDR->code == TTN_NEEDTEXTW) {
    auto* info = reinterpret_cast<NMTTDISPINFOW*>(pNMHDR);
    WCHAR units[80] = {};
    // The tip's own buffer holds 80 characters. At most 79 are converted, and the loop zeroes the
    // rest, which also ends the text.
    const int n = ::MultiByteToWideChar(CP_ACP, 0, text, text.GetLength(), units, 79);
    for (int i = 0; i < 80; ++i) info->szText[i] = i < n ? static_cast<wchar_t>(units[i]) : 0;
  } else {
    auto* info = reinterpret_cast<NMTTDISPINFOA*>(pNMHDR);
    lstrcpynA(info->szText, text, static_cast<int>(sizeof info->szText));
  }
  if (pResult) *pResult = 0;
  ::SetWindowPos(pNMHDR->hwndFrom, HWND_TOP, 0, 0, 0, 0, SWP_NOACTIVATE | SWP_NOSIZE | SWP_NOMOVE);
  return TRUE;
}

void CMiniQuoteSearchWnd::OnSize(UINT type, int cx, int cy) {
  CWnd::OnSize(type, cx, cy);
  // m_rcText is worked out here and used by the drawing and by the badge. A zero size keeps the
  // last rectangle.
  if (cx != 0 && cy != 0) {
    GetClientRect(&m_rcText);
    m_rcText.DeflateRect(2, 2);
  }
}

void CMiniQuoteSearchWnd::OnDataNotify(WPARAM wParam, LPARAM, BOOL bMine) {
  // Only kinds 1 to 6 for the symbol shown cause a repaint; other traffic leaves the bar alone.
  if (m_hWnd && IsWindowVisible() && bMine && wParam >= 1 && wParam <= 6) InvalidateRect(nullptr, TRUE);
}

// The text passed in is not used: the bar reads the name from the key while painting, so the key
// must already be the new one.
void CMiniQuoteSearchWnd::SetSymbolText(const CString&) {
  if (m_hWnd) InvalidateRect(nullptr, TRUE);
}

void CMiniQuoteSearchWnd::SetHiddenFields(const CUIntArray& fields) {
  m_hidden.RemoveAll();
  for (INT_PTR i = 0; i < fields.GetSize(); ++i) m_hidden.Add(fields[i]);
}

LRESULT CMiniQuoteSearchWnd::OnRefresh(WPARAM, LPARAM) {
  CString text;
  for (int f : kFields) GetFieldText(f, text);
  InvalidateRect(nullptr, TRUE);
  // Paints before returning, so the sender finds the bar up to date.
  UpdateWindow();
  return 1;
}

// Returns the raw value for the colour rules and the formatted text for display. A field without a
// number of its own, such as the name, returns kNone while its text is still valid.
long CMiniQuoteSearchWnd::GetFieldText(int field, CString& text) {
  text.Empty();
  CStockKey* key = GetStockKey();
  if (!key) return kNone;
  switch (field) {
    case 2: {
      CString id;
      key->GetID(id);
      FormatSymbolName(&text, id, "", TRUE);
      // When no name can be formatted, the symbol code stands in for it.
      if (text.IsEmpty()) key->GetFieldString(SF_SYMBOL, text);
      return kNone;
    }
    case 48: {
      // A simulated quote's price is read from its own field.
      const int f = key->GetSymbolType() == 17 ? SF_BID : IsSpecialQuoteSymbol(key) ? FieldIdFromCode(SF_PRICE) : SF_PRICE;
      const long v = key->GetField(f);
      key->GetFieldString(f, text);
      // A price of 0 counts as no price. In the change fields below 0 is a real value, so only the
      // empty marker turns into dashes there.
      if (v == 0 || v == kNone) text = "--";
      return v;
    }
    case 78:
    case 79: {
      const int f = IsSpecialQuoteSymbol(key) ? FieldIdFromCode(field) : field;
      const long v = key->GetField(f);
      key->GetFieldString(f, text, field == 78 ? 1 : 0);
      if (v == kNone) text = "--";
      return v;
    }
    default:
      return kNone;
  }
}

CString CMiniQuoteSearchWnd::StatusMark(int exch, int marketState, int code, int* colour, BOOL bSpecial) {
  // The first three marks apply only during trading time; the ones chosen by the quote's state
  // code apply at any time.
  const BOOL trading = CExchAuthUtil::IsInTradingTime(code);
  // A simulated quote is marked as one: '#' for its state '9', '*' for the others.
  const BOOL simulatedNine = bSpecial && code == '9';
  const struct {
    BOOL when;
    const char* mark;
    int colour;
  } rules[] = {
      {CExchAuthUtil::IsEOD(exch, marketState) && trading, "e", 546},
      {CExchAuthUtil::IsDelay(exch, marketState).first && trading, "d", 545},
      {CExchAuthUtil::IsTWClose(exch, marketState) && trading, "c", 547},
      {code == '1', "s", 27},
      {code == '2', "!", 447},
      {code == '4' || (bSpecial && !simulatedNine), "*", 451},
      {code == '5' || simulatedNine, "#", 451},
  };
  // The first rule that holds wins, so the order of the table matters: a delayed quote with state
  // '4' in trading time shows "d", not "*". With no match *colour keeps the caller's value.
  for (const auto& r : rules)
    if (r.when) {
      *colour = r.colour;
      return r.mark;
    }
  return CString();
}

void CMiniQuoteSearchWnd::PriceColors(long price, long reference, long up, long down, int* text, int* back) {
  *back = -1;
  // The limits are tested before the reference, because a price at the upper limit is also above
  // it. A price of 110 with limit 110 and reference 100 gets 347 on 31, not 28; a price equal to
  // the reference gets 27. A back of -1 means no fill.
  if (price == kNone || price == 0) {
    *text = 27;
  } else if (up != kNone && price == up) {
    *text = 347;
    *back = 31;
  } else if (down != kNone && price == down) {
    *text = 348;
    *back = 33;
  } else if (reference != kNone && reference > 0) {
    *text = price > reference ? 28 : price < reference ? 29 : 27;
  } else {
    *text = 27;
  }
}

// Draws one field and returns how far the next must move to the right. The width counts even for
// parts that did not fit, so later fields do not slide into the gap. A change with a text 20 wide
// and font size 12 has an arrow cell of 14 plus 2, and returns 20 + 16 + 8 = 44.
int CMiniQuoteSearchWnd::DrawItem(CDC* dc, CStockKey* key, CColorScheme* scheme, int field, int x,
                                  CFontRef* textFont, CFontRef* digitFont) {
  if (!key) return 0;
  CFontRef* font = field == 2 ? textFont : digitFont;
  CFontSelector fs(dc, font->GetFont());
  CString text, unit;
  long value = kNone;
  // The volume has no case in GetFieldText and is read here, again from its own field for a
  // special quote.
  if (field == 52) {
    const int f = IsSpecialQuoteSymbol(key) ? FieldIdFromCode(SF_TOTALVOL) : SF_TOTALVOL;
    value = key->GetField(f);
    if (value != kNone) key->GetFieldString(f, text);
  } else {
    value = GetFieldText(field, text);
  }
  int colour = 27, back = -1, arrow = 0;
  switch (field) {
    case 48:
      PriceColors(value, key->GetField(SF_REFERENCE), key->GetField(SF_UPLIMIT), key->GetField(SF_DOWNLIMIT),
                  &colour, &back);
      break;
    case 78:
      if (value != kNone && value > 0) colour = 28, arrow = 1;
      else if (value != kNone && value < 0) colour = 29, arrow = -1;
      break;
    case 79:
      dc->SetTextColor(GetChangeColor(key, scheme));
      // The colour is already on the DC; -1 keeps the common SetTextColor below from replacing it.
      colour = -1;
      break;
    case 52:
      colour = 91;
      break;
    default:
      break;
  }
  if (colour >= 0) dc->SetTextColor(scheme->GetColor(colour));
  // Empty text is measured as a blank, so a height is still there for the marks that depend on it.
  const CSize size = font->CalcTextSizeCached(dc, text.IsEmpty() ? CString(" ") : text);
  int extra = 0;
  int at = x;
  if (arrow != 0) {
    CTickModeData* md = GetTickModeData();
    // The arrow cell is a square two larger than the font size, or 20 when there are no settings.
    const int side = md ? md->GetFontSize() + 2 : 20;
    const int mid = (m_rcText.top + m_rcText.bottom) / 2;
    if (at + side + size.cx + 2 <= m_rcText.right) {
      const RECT cell = {at, mid - side / 2, at + side, mid - side / 2 + side};
      FillTriangle(dc, cell, dc->GetTextColor(), arrow > 0);
    }
    // The cell's room counts whether or not it was drawn.
    at += side + 2;
    extra += side + 2;
  }
  if (field == 52 && value != kNone) GetVolumeUnitText(key, unit);
  // Measured in the text font because the unit is drawn in it, unlike the digits before it.
  const int unitWidth = unit.IsEmpty() ? 0 : static_cast<int>(textFont->CalcTextSizeCached(dc, unit).cx);
  int badge = 0;
  if (field == 2) {
    // The badge is drawn before the name, as its width decides where the name begins.
    badge = DrawNameBadge(dc, key, scheme, at);
    at += badge;
  }
  // The text is drawn only if its unit fits as well. The unit has the same test further down, so a
  // volume never appears without its unit for lack of room.
  if (!text.IsEmpty() && at + size.cx + unitWidth <= m_rcText.right) {
    // Text under a down arrow sits one pixel lower, level with the arrow's point.
    RECT rc = {at, m_rcText.top, at + size.cx, m_rcText.bottom + (arrow < 0 ? 1 : 0)};
    if (back >= 0) dc->FillSolidRect(&rc, scheme->GetColor(back));
    dc->DrawText(text, &rc, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
  }
  // The status mark after the price: the quote state, else the tick direction.
  if (field == 48 && IsValidPrice(static_cast<int>(value), key->GetSymbolType(), key->GetSubType())) {
    const int code = static_cast<int>(key->GetField(SF_STATE));
    // The width of "s" stands for the width of any mark, with a minimum of 4, so the space does
    // not depend on which mark is shown.
    const int w = std::max(4, static_cast<int>(font->CalcTextSizeCached(dc, "s").cx));
    const int mx = at + size.cx + 2;
    int mc = 27;
    const CString mark = StatusMark(key->GetExchID(), static_cast<int>(key->GetField(SF_MARKETSTATE)), code, &mc,
                                    IsSpecialQuoteSymbol(key));
    if (!mark.IsEmpty()) {
      if (mx + w <= m_rcText.right) {
        dc->SetTextColor(scheme->GetColor(mc));
        RECT rc = {mx, m_rcText.top, mx + w, m_rcText.bottom};
        dc->DrawText(mark, &rc, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
      }
      // Added whether or not the mark was drawn, for the same reason as with the arrow cell.
      extra += w + 2;
    } else if (const long cmp = key->GetField(SF_COMPARE); cmp != 0 && cmp != kNone) {
      // Without a status mark the price is compared with SF_COMPARE, in a cell half as wide again:
      // w = 6 gives 9.
      const int cw = w * 3 / 2;
      const int mid = (m_rcText.top + m_rcText.bottom) / 2;
      if (mx + cw <= m_rcText.right) {
        // An unchanged price gets two short lines, like an equals sign; otherwise an arrow shows
        // the direction.
        if (value == cmp) {
          dc->FillSolidRect(mx, mid - 2, cw, 1, scheme->GetColor(27));
          dc->FillSolidRect(mx, mid + 1, cw, 1, scheme->GetColor(27));
        } else {
          DrawUpDownArrow(dc, value > cmp, scheme->GetColor(value > cmp ? 28 : 29), mx, mid - size.cy / 4, cw,
                          size.cy / 2, size.cy / 2);
        }
      }
      extra += cw + 2;
    }
  }
  if (unitWidth > 0 && at + size.cx + unitWidth <= m_rcText.right) {
    CFontSelector us(dc, textFont->GetFont());
    RECT rc = {at + size.cx, m_rcText.top, at + size.cx + unitWidth, m_rcText.bottom};
    dc->DrawText(unit, &rc, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
  }
  // The badge moves only the name on: the items after it keep their own widths.
  return (text.IsEmpty() ? extra : badge + size.cx + extra + 8) + unitWidth;
}

void CMiniQuoteSearchWnd::OnPaint() {
  CPaintDC paint(this);
  CRect client;
  GetClientRect(&client);
  auto* mini = dynamic_cast<CMiniTradeQuoteWnd*>(GetParent());
  CDC* mem = mini ? mini->GetMemDC(client.Width(), client.Height(), FALSE) : nullptr;
  // Without a mini window above, or without its memory DC, the bar paints straight to the screen.
  CDC* dc = mem ? mem : &paint;
  CColorScheme* scheme = GetColorScheme();
  if (!scheme) return;
  const int oldMode = dc->SetBkMode(TRANSPARENT);
  CTickModeData* md = GetTickModeData();
  // In any layout but 1 the bar gets the gradient that the container also uses there.
  if (md && md->GetEffectiveLayout() != 1) {
    FillGradientRect(dc, &client, scheme->GetColor(435), scheme->GetColor(436), 0);
  } else {
    dc->FillSolidRect(&client, scheme->GetColor(20));
  }
  CFontRef* textFont = md ? md->GetFont(0) : nullptr;
  CFontRef* digitFont = md ? md->GetFont(1) : nullptr;
  // Both fonts are needed: the name and the units use the first, the digits the second.
  if (textFont && digitFont) {
    const COLORREF oldText = dc->SetTextColor(scheme->GetColor(91));
    int x = m_rcText.left;
    m_rcBadge.SetRectEmpty();  // drawn again with the name, if the name is shown
    CStockKey* key = GetStockKey();
    for (int f : kFields) {
      BOOL hidden = FALSE;
      for (INT_PTR i = 0; i < m_hidden.GetSize(); ++i) hidden |= static_cast<int>(m_hidden[i]) == f;
      // A hidden field takes no room: x moves only by what DrawItem returns.
      if (!hidden) x += DrawItem(dc, key, scheme, f, x, textFont, digitFont);
    }
    dc->SetTextColor(oldText);
  }
  if (mem) paint.BitBlt(0, 0, client.Width(), client.Height(), mem, 0, 0, SRCCOPY);
  // The DC may be the shared one, so its background mode is put back for the next user, as the
  // text colour was above.
  dc->SetBkMode(oldMode);
}

// ---- CMQTabContainerWnd ---------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CMQTabContainerWnd, CTickChildWnd)

BEGIN_MESSAGE_MAP(CMQTabContainerWnd, CTickChildWnd)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_WM_KEYDOWN()
  ON_WM_KEYUP()
  ON_WM_MOUSEMOVE()
  ON_WM_SETCURSOR()
  ON_WM_ERASEBKGND()
  ON_MESSAGE(0x603, OnModeSwitch)
  ON_COMMAND_RANGE(6105, 6107, OnFontSize)
  // The strip's word that the user picked a tab: notification 1 of its own id.
  ON_CONTROL(1, kIdTabs, OnTabSelChange)
END_MESSAGE_MAP()

CMQTabContainerWnd::CMQTabContainerWnd() = default;

CMQTabContainerWnd::~CMQTabContainerWnd() {
  DestroyChildren();
  if (m_tabs.GetSafeHwnd()) {
    m_tabs.RemoveAllTabs();
    m_tabs.DestroyWindow();
  }
}

void CMQTabContainerWnd::DestroyChildren() {
  // Taken by reference so that the slot itself becomes null; the methods that run later test the
  // slots.
  for (CTickChildWnd*& c : m_children) {
    if (c && c->GetSafeHwnd()) c->DestroyWindow();
    delete c;
    c = nullptr;
  }
}

void CMQTabContainerWnd::OnMouseMove(UINT, CPoint) { ::SetCursor(::LoadCursor(nullptr, IDC_ARROW)); }

BOOL CMQTabContainerWnd::HasRoomForTabs() {
  if (!m_bTabs || !m_hWnd) return FALSE;
  CRect rc;
  GetClientRect(&rc);
  rc.DeflateRect(1, 1);
  // True exactly when the bottom of the deflated client is at least kTabHeight. A bottom strip in
  // RecalcLayout needs the same height, so a strip is not made only to be thrown away.
  return rc.bottom - std::max(0, static_cast<int>(rc.bottom) - kTabHeight) >= kTabHeight;
}

void CMQTabContainerWnd::EnsureTabCtrl() {
  CTickModeData* md = GetTickModeData();
  // Called on each size change. It does nothing while a strip exists, and makes a new one after
  // RecalcLayout has dropped it for lack of room.
  if (!md || !HasRoomForTabs() || m_tabs.GetSafeHwnd()) return;
  const RECT none = {0, 0, 0, 0};
  if (!m_tabs.Create(WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, none, this, kIdTabs)) return;
  // Hidden until RecalcLayout has given it a place.
  m_tabs.ShowWindow(SW_HIDE);
  m_tabs.SetShowRotationBtn(FALSE);
  m_tabs.SetTabBitmap(m_nTabAlign);
  if (CColorScheme* scheme = SchemeOf(this)) m_tabs.SetBKColor(scheme->GetStyle(), scheme->GetColor(20));
  m_tabs.RemoveAllTabs();
  // Layout 2 keeps child 0 on top: the tabs choose the child below it.
  const int layout = md->GetEffectiveLayout();
  for (int i = 0; i < 4; ++i) {
    // In layout 2 child 0 gets no tab, so tab 0 belongs to child 1 and tab 1 to child 2.
    // SelectChild relies on this shift when it adds one to the index.
    if (m_titles[i] < 0 || !(layout == 1 || (layout == 2 && i > 0))) continue;
    CString text;
    text.LoadString(static_cast<UINT>(m_titles[i]));
    m_tabs.InsertTab(m_tabs.GetTabCount(), text);
  }
  m_tabs.RecalcLayout();
  // After the inserts, so that a strip made anew shows the child that was selected before.
  m_tabs.SetCurSel(m_current);
  if (CFontRef* font = md->GetFont(0)) m_tabs.SetTabFont(font->GetFont(), FALSE);
}

void CMQTabContainerWnd::OnTabSelChange() {
  const int index = m_tabs.GetCurSel();
  m_current = index;
  // The order counts: SelectChild sets the flags, ShowChildren creates and shows by them, and
  // RecalcLayout places only children that are shown. OnSymbolChanged comes last because a hidden
  // child hears of no symbol change and has to catch up now.
  SelectChild(index);
  ShowChildren();
  CRect rc;
  GetClientRect(&rc);
  RecalcLayout(rc);
  OnSymbolChanged();
}

void CMQTabContainerWnd::SetChildClasses(CRuntimeClass* const classes[4]) {
  for (int i = 0; i < 4; ++i) m_classes[i] = classes[i];
}

void CMQTabContainerWnd::SetTabTitleIds(const int ids[4]) {
  for (int i = 0; i < 4; ++i) m_titles[i] = ids[i];
}

CMiniTradeQuoteWnd* CMQTabContainerWnd::GetMiniWindow() {
  // Before the window exists there is no parent to ask, so the search starts at the owner that was
  // given.
  return FindMiniWindow(m_hWnd ? GetParent() : m_pOwner);
}

BOOL CMQTabContainerWnd::IsShown(int i) const { return m_children[i] && m_children[i]->GetSafeHwnd() && !m_hidden[i]; }

// Makes all the children or none. The new ones are collected in a local array and swapped in only
// when every Create has succeeded, so a failure leaves the present children as they are.
BOOL CMQTabContainerWnd::CreateChildren() {
  CTickChildWnd* made[4] = {};
  BOOL ok = TRUE;
  const RECT none = {0, 0, 0, 0};
  for (int i = 0; i < 4 && ok; ++i) {
    CRuntimeClass* cls = GetChildClass(i);
    if (!cls) continue;
    // A class that is not a CTickChildWnd gives null here, which counts as a failure.
    made[i] = dynamic_cast<CTickChildWnd*>(cls->CreateObject());
    ok = made[i] && made[i]->Create(nullptr, nullptr, kChildStyle, none, this, static_cast<UINT>(i + 1));
  }
  // After the swap this array holds the former children; after a failure it holds the ones just
  // made. Either way the loop below destroys what is not kept.
  CTickChildWnd** drop = made;
  if (ok) {
    for (int i = 0; i < 4; ++i) std::swap(made[i], m_children[i]);
  }
  for (int i = 0; i < 4; ++i) {
    if (drop[i] && drop[i]->GetSafeHwnd()) drop[i]->DestroyWindow();
    delete drop[i];
  }
  return ok;
}

int CMQTabContainerWnd::OnCreate(LPCREATESTRUCT cs) {
  if (CTickChildWnd::OnCreate(cs) == -1) return -1;
  return CreateChildren() ? 0 : -1;
}

// Changes only the flags and the current index; nothing moves on screen until ShowChildren and
// RecalcLayout run.
BOOL CMQTabContainerWnd::SelectChild(int index) {
  CTickModeData* md = GetTickModeData();
  if (!md || index < 0 || index > 3) return FALSE;
  switch (md->GetEffectiveLayout()) {
    case 1:
      for (int i = 0; i < 4; ++i) m_hidden[i] = i != index;
      break;
    case 2:
      // Child 0 stays and the index chooses its partner below: index 0 shows child 1 and index 2
      // shows child 3. Index 3 matches no child, which leaves child 0 alone.
      m_hidden[0] = FALSE;
      for (int i = 1; i < 4; ++i) m_hidden[i] = i != index + 1;
      break;
    default:
      break;
  }
  m_current = index;
  return TRUE;
}

void CMQTabContainerWnd::ShowChildren() {
  for (int i = 0; i < 4; ++i) {
    CTickChildWnd* c = m_children[i];
    if (!c) continue;
    if (!m_hidden[i]) {
      // A child whose window is missing gets it now, before it is shown and told so.
      if (!c->GetSafeHwnd()) c->EnsureCreated(this, i);
      c->ShowWindow(SW_SHOW);
      c->OnShowChanged(TRUE);
    } else if (c->GetSafeHwnd()) {
      c->ShowWindow(SW_HIDE);
      c->OnShowChanged(FALSE);
    }
  }
}

void CMQTabContainerWnd::OnSize(UINT, int, int) {
  // The strip and the children must exist before the layout, which skips whatever has no window.
  EnsureTabCtrl();
  ShowChildren();
  CRect rc;
  GetClientRect(&rc);
  RecalcLayout(rc);
}

void CMQTabContainerWnd::RecalcLayout(CRect rc) {
  CTickModeData* md = GetTickModeData();
  if (!md || !m_hWnd) return;
  rc.DeflateRect(1, 1);
  CRect tab = rc;
  if (m_bTabs) {
    m_nTabAlign = md->GetTabAlignType();
    if (m_nTabAlign == 1) {
      rc.top += kTabHeight;
      tab.bottom = rc.top;
    } else if (m_nTabAlign == 2) {
      rc.bottom -= kTabHeight;
      // With a strip 20 high in a client of 100, the deflated area ends at 99: the children get up
      // to 79 and the strip 79 to 99.
      tab.top = rc.bottom;
    }
    // In a low container the strip's top would be negative. Clamped to 0, the strip comes out
    // lower than kTabHeight, and that is the sign of too little room.
    tab.top = std::max(0, static_cast<int>(tab.top));
    if (tab.Height() < kTabHeight) {
      // Too low for a strip: a shown container lets its tabs and children go, a hidden one
      // only hides them.
      if (IsWindowVisible()) {
        if (m_tabs.GetSafeHwnd()) {
          m_tabs.RemoveAllTabs();
          m_tabs.DestroyWindow();
        }
        DestroyChildren();
      } else {
        if (m_tabs.GetSafeHwnd()) m_tabs.ShowWindow(SW_HIDE);
        for (CTickChildWnd* c : m_children)
          if (c && c->GetSafeHwnd()) c->ShowWindow(SW_HIDE);
      }
      return;
    }
  }
  if (md->GetEffectiveLayout() == 2) {
    // The stacked layout needs a DC only to measure the lower child's preferred height.
    CClientDC dc(this);
    LayoutStacked(&dc, rc);
  } else if (md->GetEffectiveLayout() == 1) {
    for (int i = 0; i < 4; ++i)
      if (IsShown(i)) {
        // The child is painted at once after the move, without waiting for the next paint message.
        m_children[i]->ShowWindow(SW_SHOW);
        m_children[i]->MoveWindow(&rc);
        m_children[i]->UpdateWindow();
      }
  }
  if (m_bTabs && m_tabs.GetSafeHwnd()) {
    m_tabs.ShowWindow(SW_SHOW);
    m_tabs.MoveWindow(&tab);
    m_tabs.UpdateWindow();
  }
}

void CMQTabContainerWnd::LayoutStacked(CDC* dc, CRect rc) {
  int lower = 0;
  for (int i = 1; i < 4; ++i)
    if (IsShown(i)) lower = i;
  if (!m_children[0] || !m_children[0]->GetSafeHwnd()) return;
  // With no partner below, child 0 takes the whole area.
  if (lower == 0) {
    m_children[0]->MoveWindow(&rc);
    return;
  }
  const int h = m_children[lower]->GetPreferredHeight(dc);
  // The lower child keeps its preferred height and child 0 gets the rest, less a gap of 10. In an
  // area from 1 to 99 with h = 30, child 0 runs from 1 to 59 and the lower one from 69 to 99.
  m_children[0]->MoveWindow(rc.left, rc.top, rc.Width(), rc.bottom - h - 10 - rc.top);
  m_children[lower]->ShowWindow(SW_SHOW);
  m_children[lower]->MoveWindow(rc.left, rc.bottom - h, rc.Width(), h);
  m_children[lower]->UpdateWindow();
}

void CMQTabContainerWnd::OnDraw(CDC* dc) {
  CColorScheme* scheme = SchemeOf(this);
  // Only a paint DC carries the box to redraw, so a call with another kind of DC draws nothing.
  if (!scheme || !dynamic_cast<CPaintDC*>(dc)) return;
  CRect client;
  GetClientRect(&client);
  CClientDC own(this);
  CDC* mem = GetMemDC(client.Width(), client.Height(), FALSE);
  CDC* out = mem ? mem : &own;
  CRect box = static_cast<CPaintDC*>(dc)->m_ps.rcPaint;
  if (box.IsRectEmpty()) box = client;
  CTickModeData* md = GetTickModeData();
  if (md && md->GetEffectiveLayout() != 1) FillGradientRect(out, &box, scheme->GetColor(435), scheme->GetColor(436), 0);
  else out->FillSolidRect(&box, scheme->GetColor(20));
  // While the pane is not ready the background is prepared in memory, but the screen keeps what it
  // shows.
  if (mem && IsPaneReady()) own.BitBlt(box.left, box.top, box.Width(), box.Height(), mem, box.left, box.top, SRCCOPY);
}

void CMQTabContainerWnd::OnSymbolChanged() {
  if (m_hWnd) {
    CRect rc;
    GetClientRect(&rc);
    // Laid out before the children are told, since the preferred height of the lower child can
    // depend on the type of the new symbol.
    RecalcLayout(rc);
  }
  for (int i = 0; i < 4; ++i)
    if (IsShown(i)) m_children[i]->OnSymbolChanged();
  if (m_tabs.GetSafeHwnd()) m_tabs.InvalidateRect(nullptr, TRUE);
  if (m_hWnd) InvalidateRect(nullptr, TRUE);
}

// Only shown children get quote notices. A hidden one falls behind and is brought up to date by
// OnSymbolChanged when its tab is chosen.
void CMQTabContainerWnd::OnHalpDataNotify(WPARAM kind, LPARAM data, BOOL mine) {
  for (int i = 0; i < 4; ++i)
    if (IsShown(i)) m_children[i]->OnHalpDataNotify(kind, data, mine);
}

void CMQTabContainerWnd::OnSettingsChanged() {
  for (int i = 0; i < 4; ++i)
    if (IsShown(i)) m_children[i]->OnSettingsChanged();
  if (m_tabs.GetSafeHwnd() && m_tabs.IsWindowVisible()) m_tabs.Invalidate();
}

void CMQTabContainerWnd::OnColorSchemeChanged() {
  // Hidden children are told too, as long as they have a window, so they do not come back in the
  // old colours.
  for (CTickChildWnd* c : m_children)
    if (c && c->GetSafeHwnd()) c->OnColorSchemeChanged();
  if (m_tabs.GetSafeHwnd())
    if (CColorScheme* scheme = SchemeOf(this)) m_tabs.SetBKColor(scheme->GetStyle(), scheme->GetColor(20));
  if (m_hWnd) InvalidateRect(nullptr, TRUE);
}

void CMQTabContainerWnd::OnShowChanged(BOOL show) {
  // While the container was hidden its children may have missed a change, so the present symbol is
  // loaded again.
  if (show) OnSymbolChanged();
}

void CMQTabContainerWnd::RedrawNow() {
  for (int i = 0; i < 4; ++i)
    if (IsShown(i)) m_children[i]->RedrawNow();
}

void CMQTabContainerWnd::RedrawChildren() {
  for (int i = 0; i < 4; ++i)
    if (IsShown(i) && m_children[i]->IsWindowVisible()) {
      m_children[i]->InvalidateRect(nullptr, TRUE);
      // UpdateWindow makes each child repaint at once, so the new symbol appears in all the views
      // together.
      m_children[i]->UpdateWindow();
    }
  if (m_tabs.GetSafeHwnd() && m_tabs.IsWindowVisible()) {
    m_tabs.InvalidateRect(nullptr, TRUE);
    m_tabs.UpdateWindow();
  }
}

BOOL CMQTabContainerWnd::IsPaneReady() {
  // The pane above decides; with none above the container counts as ready.
  CTickPaneWnd* pane = FindTickPaneAbove(m_hWnd ? GetParent() : m_pOwner);
  return pane ? pane->IsPaneReady() : TRUE;
}

CStockKey* CMQTabContainerWnd::GetStockKey() {
  // A tick pane comes before the mini window, here and in the next two getters, so key, memory DC
  // and settings are looked up by the same rule.
  if (CTickPaneWnd* pane = FindTickPaneAbove(m_hWnd ? GetParent() : m_pOwner)) return pane->GetStockKey();
  CMiniTradeQuoteWnd* mini = GetMiniWindow();
  return mini ? mini->GetStockKey() : nullptr;
}

CDC* CMQTabContainerWnd::GetMemDC(int cx, int cy, BOOL exact) {
  if (CTickPaneWnd* pane = FindTickPaneAbove(m_hWnd ? GetParent() : m_pOwner)) return pane->GetMemDC(cx, cy, exact);
  CMiniTradeQuoteWnd* mini = GetMiniWindow();
  return mini ? mini->GetMemDC(cx, cy, exact) : nullptr;
}

CTickModeData* CMQTabContainerWnd::GetTickModeData() {
  if (CTickPaneWnd* pane = FindTickPaneAbove(m_hWnd ? GetParent() : m_pOwner)) return pane->GetTickModeData();
  CMiniTradeQuoteWnd* mini = GetMiniWindow();
  return mini ? mini->GetTickModeData() : nullptr;
}

void CMQTabContainerWnd::OnFontSize(UINT id) {
  CTickModeData* md = GetTickModeData();
  if (!md) return;
  // The settings' own steps: up and down the font size table, back to the program's default.
  const BOOL changed = id == 6105 ? md->IncreaseFontSize() : id == 6106 ? md->DecreaseFontSize() : md->ResetFontSize();
  if (changed)
    if (CMiniTradeQuoteWnd* mini = GetMiniWindow()) mini->RecalcLayout();
}

CMQTabContainerWnd* FindMiniContainer(CWnd* from) {
  for (CWnd* w = from; w; w = w->GetSafeHwnd() ? w->GetParent() : nullptr)
    if (auto* c = dynamic_cast<CMQTabContainerWnd*>(w)) return c;
  return nullptr;
}

// ---- CMQTickChartWnd ------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CMQTickChartWnd, CTickChartWnd)

BEGIN_MESSAGE_MAP(CMQTickChartWnd, CTickChartWnd)
  ON_WM_MOUSEMOVE()
  ON_WM_SETCURSOR()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ON_WM_RBUTTONDOWN()
  ON_WM_RBUTTONUP()
  ON_WM_KEYDOWN()
  ON_WM_KEYUP()
  ON_WM_SHOWWINDOW()
END_MESSAGE_MAP()

namespace {
template <class W>
CMQTabContainerWnd* HostOf(W* w) {
  // The search begins at the parent, not at the window itself. Without a handle there is no parent
  // to ask and the result is null.
  return FindMiniContainer(w->GetSafeHwnd() ? w->GetParent() : nullptr);
}
}  // namespace

BOOL CMQTickChartWnd::IsPaneReady() {
  // Inside a tick pane the base class finds its own host. Elsewhere the container answers, and
  // with neither the chart counts as ready but gets no key, settings or DC. The getters below
  // follow the same pattern.
  if (FindOwnerTickPane()) return CTickChartWnd::IsPaneReady();
  CMQTabContainerWnd* c = HostOf(this);
  return c ? c->IsPaneReady() : TRUE;
}
CStockKey* CMQTickChartWnd::GetStockKey() {
  if (FindOwnerTickPane()) return CTickChartWnd::GetStockKey();
  CMQTabContainerWnd* c = HostOf(this);
  return c ? c->GetStockKey() : nullptr;
}
CDC* CMQTickChartWnd::GetMemDC(int cx, int cy, BOOL exact) {
  if (FindOwnerTickPane()) return CTickChartWnd::GetMemDC(cx, cy, exact);
  CMQTabContainerWnd* c = HostOf(this);
  return c ? c->GetMemDC(cx, cy, exact) : nullptr;
}
CTickModeData* CMQTickChartWnd::GetTickModeData() {
  if (FindOwnerTickPane()) return CTickChartWnd::GetTickModeData();
  CMQTabContainerWnd* c = HostOf(this);
  return c ? c->GetTickModeData() : nullptr;
}
void CMQTickChartWnd::OnSymbolChanged() {
  CTickChartWnd::OnSymbolChanged();
  // Inside a tick pane the pane keeps the lists.
  if (FindOwnerTickPane()) return;
  CStockKey* key = GetStockKey();
  if (key == nullptr) return;
  // Asks for the ticks of the new symbol before the compare lines are set up on top of them.
  key->UpdateTick(TS_TICK, 0, 0);
  if (GetTickModeData() == nullptr) return;
  // Must come before the keys are loaded: it refreshes the container's lists and the index that
  // LoadContainerCompareKeys reads.
  SyncCompareLists(key, TRUE);
  if (LoadContainerCompareKeys()) {
    RescaleForCompare();
    if (GetSafeHwnd() != nullptr) Invalidate(FALSE);
  }
}

void CMQTickChartWnd::OnShowChanged(BOOL show) {
  CTickChartWnd::OnShowChanged(show);
  // The lines are loaded again on showing, as the lists or the settings may have changed while the
  // chart was hidden.
  if (show && !FindOwnerTickPane() && LoadContainerCompareKeys()) {
    RescaleForCompare();
    if (GetSafeHwnd() != nullptr) Invalidate(FALSE);
  }
}

void CMQTickChartWnd::OnHalpDataNotify(WPARAM kind, LPARAM data, BOOL mine) {
  // The base class may drop the compare keys while it handles a notice. Lines that were there
  // before and are gone after are the sign to load them again.
  const bool hadLines = !GetCompareKeys().empty();
  CTickChartWnd::OnHalpDataNotify(kind, data, mine);
  if (hadLines && GetCompareKeys().empty() && !FindOwnerTickPane() && LoadContainerCompareKeys()) {
    RescaleForCompare();
    if (GetSafeHwnd() != nullptr) Invalidate(FALSE);
  }
}

BOOL CMQTickChartWnd::LoadContainerCompareKeys() {
  // The old keys go first, so each FALSE below leaves the chart without compare lines and not with
  // outdated ones.
  ReleaseCompareKeys();
  CMQTabContainerWnd* c = HostOf(this);
  CTickModeData* md = GetTickModeData();
  // Lines are drawn only for list 0 and only while the settings ask for them; with list 1 in use
  // there are none.
  if (c == nullptr || md == nullptr || !md->GetShowBenchmark() || c->GetCompareIndex() != 0) return FALSE;
  const CCompareSymbolList& list = c->GetCompareList(0);
  for (int i = 0; i < list.GetCount(); ++i)
    if (list.IsShown(i)) AddCompareKey(list.GetSymbolAt(i));
  // The next full paint draws every line whole.
  for (CStockKey* k : m_compareKeys) m_compareDrawn.push_back(k != nullptr ? k->GetTickCurrentIndex(m_nQuoteSeries) : 0);
  return m_compareKeys.empty() ? FALSE : TRUE;
}

BOOL CMQTickChartWnd::SyncCompareLists(CStockKey* key, BOOL force) {
  CMQTabContainerWnd* c = HostOf(this);
  if (c == nullptr) return FALSE;
  int index = 0;
  CString name;
  // The name of the stock data entry comes from a string resource; if that is missing, the number
  // itself, "39114", is the name.
  if (!name.LoadString(39114) || name.IsEmpty()) name.Format("%u", 39114u);
  if (key == nullptr || !CStockKey::fnStockDataGetInt(key, name, &index)) index = 0;
  BOOL ok = TRUE;
  // The call stands before "&& ok" so that the second list is refreshed even when the first has
  // failed.
  for (int kind : {1, 0}) ok = RefreshCompareList(key, force, kind) && ok;
  // Only possible after the refresh: an index of 1 holds only if list 1 now has entries, and
  // anything else falls back to 0.
  if (index != 1 || c->GetCompareList(1).GetCount() == 0) index = 0;
  c->SetCompareIndex(index);
  return ok;
}

BOOL CMQTickChartWnd::RefreshCompareList(CStockKey* key, BOOL force, int kind) {
  CMQTabContainerWnd* c = HostOf(this);
  if (c == nullptr) return FALSE;
  CCompareSymbolList& list = c->GetCompareList(kind);
  if (key == nullptr) {
    // Without a key the list is emptied, so that the former symbol's entries do not stay behind.
    list.Clear();
    return FALSE;
  }
  CCompareSymbolList fresh(list.GetKind());
  // The symbols come from the server on every refresh; only the shown or hidden flags are carried
  // over from an earlier list.
  fresh.LoadFromServer(key);
  if (force || list.GetCount() == 0) {
    // The flags the user gave the symbol's lists before, as its stock data keeps them.
    if (fresh.GetCount() > 0) {
      CCompareSymbolList stored(list.GetKind());
      if (stored.IsStoredIn(key)) {
        stored.LoadFromStockKey(key);
        stored.CopyShownTo(&fresh);
      }
    }
  } else {
    // On an unforced refresh the flags in use are newer than the stored ones and are taken from
    // the present list.
    list.CopyShownTo(&fresh);
  }
  // The merged list is stored with the symbol before it replaces the present one, so the flags are
  // found when the symbol comes back.
  fresh.SaveToStockKey(key);
  list = fresh;
  return TRUE;
}

void CMQTickChartWnd::OnMouseMove(UINT, CPoint) { ::SetCursor(::LoadCursorA(nullptr, IDC_ARROW)); }

void CMQTickChartWnd::OnShowWindow(BOOL bShow, UINT nStatus) {
  // The tips are taken down before the chart hides, as no mouse move would do so afterwards.
  if (!bShow) ShowValueTips(POINT{0, 0}, FALSE);
  CTickChartWnd::OnShowWindow(bShow, nStatus);
}

// ---- CMQTickQuoteWnd ------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CMQTickQuoteWnd, CTickQuoteWnd)

BEGIN_MESSAGE_MAP(CMQTickQuoteWnd, CTickQuoteWnd)
  ON_WM_LBUTTONDBLCLK()
  ON_WM_SETCURSOR()
END_MESSAGE_MAP()

BOOL CMQTickQuoteWnd::IsPaneReady() {
  CTickPaneWnd* pane = FindOwnerTickPane();
  return pane ? pane->IsPaneReady() : TRUE;
}
CStockKey* CMQTickQuoteWnd::GetStockKey() {
  if (FindOwnerTickPane()) return CTickQuoteWnd::GetStockKey();
  CMQTabContainerWnd* c = HostOf(this);
  return c ? c->GetStockKey() : nullptr;
}
CDC* CMQTickQuoteWnd::GetMemDC(int cx, int cy, BOOL exact) {
  if (FindOwnerTickPane()) return CTickQuoteWnd::GetMemDC(cx, cy, exact);
  CMQTabContainerWnd* c = HostOf(this);
  return c ? c->GetMemDC(cx, cy, exact) : nullptr;
}
CTickModeData* CMQTickQuoteWnd::GetTickModeData() {
  if (FindOwnerTickPane()) return CTickQuoteWnd::GetTickModeData();
  CMQTabContainerWnd* c = HostOf(this);
  return c ? c->GetTickModeData() : nullptr;
}

void CMQTickQuoteWnd::OnSymbolChanged() {
  // The ticks and the quote are asked for before the base class reacts, so it works with the new
  // symbol's data.
  if (CStockKey* key = GetStockKey()) {
    key->UpdateTick(1, 0, 0);
    key->UpdateQuote();
  }
  CTickQuoteWnd::OnSymbolChanged();
  if (m_hWnd) Invalidate(TRUE);
}

BOOL CMQTickQuoteWnd::IsTradableField(int f) {
  // The gate for OrderFromField: a click on any field not listed here gives no order.
  return (f >= 6 && f <= 11) || (f >= 17 && f <= 21) || (f >= 27 && f <= 31) || f == 44 || (f >= 48 && f <= 50) ||
         (f >= 82 && f <= 85) || f == 143 || f == 170 || f == 171 || (f >= 226 && f <= 228);
}

char CMQTickQuoteWnd::SideForField(int f) {
  // Fields that can be traded but belong to neither side, such as 10 or 44, give 'N' and leave the
  // choice of buying or selling open.
  if ((f >= 6 && f <= 9) || (f >= 17 && f <= 21) || f == 48 || f == 49 || f == 226 || f == 228) return 'B';
  if ((f >= 27 && f <= 31) || f == 50 || f == 227) return 'S';
  return 'N';
}

// Turns a table field into an order. Nothing is written to *order until every check has passed, so
// FALSE leaves it untouched.
BOOL CMQTickQuoteWnd::OrderFromField(int field, COrder* order) {
  CStockKey* key = GetStockKey();
  if (!key || !order || !IsTradableField(field)) return FALSE;
  CString id;
  // The read id is preferred; the key's plain id is used when there is none.
  if (!key->GetReadID(id) || id.IsEmpty()) key->GetID(id);
  if (id.IsEmpty()) return FALSE;
  // The clicked price, else the last price, else the reference price.
  double price = -2147483648.0;
  // The first field with a usable text wins. If the clicked cell shows "--" and the last price is
  // 612, the order gets 612. If all three are blank, the negative start value stays as the mark
  // for no price.
  for (int f : {field, static_cast<int>(SF_PRICE), static_cast<int>(SF_REFERENCE)}) {
    CString text;
    key->GetFieldString(f, text);
    if (!text.IsEmpty() && text != "--") {
      price = atof(text);
      break;
    }
  }
  const int type = key->GetSymbolType();
  // These three fields take part in the odd-lot rules: they change the trade type and the quantity
  // of a stock order, and they rule out deal type 4.
  const BOOL odd = field >= 226 && field <= 228;
  // Stocks go to the stock form, emerging-board stocks to theirs, futures, futures spreads and
  // options to theirs, Hong Kong stocks to the Hong Kong form (an enhanced limit order whose
  // quantity the user gives).
  const int deal = type == 1                             ? 0
                   : type == 12                          ? 5
                   : type == 6                           ? (key->GetSubType() == 1 ? 6 : 1)
                   : type == 9                           ? 2
                   : type == QUOTE_TYPE_HKSTOCK          ? 4
                                                         : -1;
  if (deal < 0 || (deal == 4 && odd)) return FALSE;
  // With the trade library there, the active service must trade the symbol's market.
  CDealMgr* deals = DealMgr();
  // Without a deal manager the id is empty and the checks of the service's markets and symbol
  // types are skipped.
  const CString tsid = deals != nullptr ? deals->GetActServiceTSID() : CString();
  if (deals != nullptr && !IsServiceMarket(deals, tsid, id)) return FALSE;
  // The trade service names a product by its trade id; a spread by the trade ids of its legs.
  CString first, second;
  // A spread has no trade id of its own, so the lookup fails for it and the two legs are tried. A
  // symbol that cannot be split, or a leg without an id, ends in FALSE.
  if (!TradeIdOf(id, &first)) {
    CString leg1, leg2;
    if (!COrderUtil::FutureMID2TwoID(id, &leg1, &leg2) || !TradeIdOf(leg1, &first) || !TradeIdOf(leg2, &second)) return FALSE;
  }
  // ... and that kind of symbol.
  if (deals != nullptr && !deals->IsSupportedTradeSymbolType(tsid, type)) return FALSE;
  order->ProdID = first;
  order->ProdID2 = second;
  order->DealType = deal;
  // Field 48 of an ordinary stock gives side 'B', TT 0 and a quantity of 1000; field 227 gives
  // 'S', TT 1 and a quantity of 1.
  order->TT = deal == 0 && odd ? 1 : 0;
  order->BS = SideForField(field);
  order->Price = price;
  order->Cond = 'R';  // for the day
  // A board lot of a stock, one share of an odd lot, one contract or emerging-board share; none
  // of a Hong Kong stock.
  order->Vol = deal == 4 ? 0 : deal == 0 && !odd ? 1000 : 1;
  if (deal == 4) order->OT = 12;
  // The exchange the active service's broker names for the product (odd lots keep theirs).
  if (deals != nullptr)
    if (const CBrokerServiceInfo* info = GetBrokerServiceInfo(tsid)) info->ResolveExchange(order, !odd);
  return TRUE;
}

BOOL CMQTickQuoteWnd::IsServiceMarket(CDealMgr* pDeals, LPCSTR tsid, const CString& strSymbol) {
  // "2330.TW" is compared as "TW". A symbol without a dot is compared whole.
  const int dot = strSymbol.Find('.');
  const CString market = dot >= 0 ? strSymbol.Mid(dot + 1) : strSymbol;
  CPtrArray markets;
  const int count = pDeals->GetSupportMarket(tsid, &markets);
  BOOL found = FALSE;
  // The quotes write Hong Kong's suffix in lower case ("0005.hk") where the service file lists
  // "HK": the case of the code carries no meaning.
  for (int i = 0; i < count && i < markets.GetSize() && !found; ++i)
    found = static_cast<const CMarketInfo*>(markets[i])->Code.CompareNoCase(market) == 0;
  // The list hands over its entries, so all of them are deleted here, including those the search
  // did not reach after a match.
  for (int i = 0; i < markets.GetSize(); ++i) delete static_cast<CMarketInfo*>(markets[i]);
  markets.RemoveAll();
  return found;
}

BOOL CMQTickQuoteWnd::TradeIdOf(const CString& strSymbol, CString* pTradeId) {
  char tradeId[20] = {};
  // An empty id counts as a failure even when the call itself succeeds, and *pTradeId is written
  // only on success.
  if (strSymbol.IsEmpty() || !HalpGetTradeID(strSymbol, tradeId, sizeof tradeId) || tradeId[0] == '\0') return FALSE;
  *pTradeId = tradeId;
  return TRUE;
}

BOOL CMQTickQuoteWnd::IsQuoteLinkUp() {
  // Prices are offered for orders only while the quote connection stands (states 2 and 3): a
  // table left over from a lost connection shows prices that may be stale.
  CMgrHalp* halp = GetMgrHalp();
  // Without a manager the state is 0, which counts as no connection.
  const int state = halp != nullptr ? halp->GetConnState() : 0;
  return state == 2 || state == HALPCONN_ALIVE;
}

void CMQTickQuoteWnd::OnLButtonDblClk(UINT, CPoint pt) {
  if (!CanTradeFromTable() || !IsQuoteLinkUp()) return;
  const int field = HitTest(POINT{pt.x, pt.y});
  CMiniTradeQuoteWnd* mini = FindMiniWindow(GetParent());
  // The order goes to the window that holds the mini window, not to the mini window itself. With
  // no mini window or no parent above it the click has no effect.
  CWnd* receiver = mini ? mini->GetParent() : nullptr;
  if (!field || !receiver) return;
  COrder order;
  // The order lives on this stack and is passed by address. SendMessage waits for the receiver,
  // which must copy whatever it wants to keep.
  if (OrderFromField(field, &order)) receiver->SendMessage(kMsgMiniOrder, static_cast<WPARAM>(-11), reinterpret_cast<LPARAM>(&order));
}

BOOL CMQTickQuoteWnd::CanOrderAt(POINT pt) {
  if (!CanTradeFromTable()) return FALSE;
  const int field = HitTest(pt);
  if (field == 0 || DealMgr() == nullptr || !IsQuoteLinkUp()) return FALSE;
  COrder scratch;
  // Builds the whole order on a scratch object, so the hand cursor follows the same field, market
  // and trade id checks as a real order.
  return OrderFromField(field, &scratch);
}

BOOL CMQTickQuoteWnd::OnSetCursor(CWnd*, UINT, UINT) {
  POINT pt;
  ::GetCursorPos(&pt);
  ScreenToClient(&pt);
  ::SetCursor(::LoadCursorA(nullptr, CanOrderAt(pt) ? IDC_HAND : IDC_ARROW));
  // TRUE ends the cursor handling here, so nobody sets the cursor back.
  return TRUE;
}

// ---- The mini chart window ------------------------------------------------------------------

// ---- CMQTickTSWnd -----------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CMQTickTSWnd, CTickTSWnd)

BEGIN_MESSAGE_MAP(CMQTickTSWnd, CTickTSWnd)
  ON_WM_MOUSEMOVE()
  ON_WM_LBUTTONDOWN()
  ON_WM_VSCROLL()
  ON_WM_MOUSEWHEEL()
END_MESSAGE_MAP()

CMiniTradeQuoteWnd* CMQTickTSWnd::MiniHost() { return FindMiniWindow(m_hWnd ? GetParent() : nullptr); }

BOOL CMQTickTSWnd::IsPaneReady() {
  if (FindOwnerTickPane()) return CTickTSWnd::IsPaneReady();
  // A mini window is always ready; so is a list with no host at all.
  return TRUE;
}
CStockKey* CMQTickTSWnd::GetStockKey() {
  if (FindOwnerTickPane()) return CTickTSWnd::GetStockKey();
  // This list looks for the mini window directly and not for the container, so it also works
  // without a container in between.
  CMiniTradeQuoteWnd* mini = MiniHost();
  return mini ? mini->GetStockKey() : nullptr;
}
CDC* CMQTickTSWnd::GetMemDC(int cx, int cy, BOOL exact) {
  if (FindOwnerTickPane()) return CTickTSWnd::GetMemDC(cx, cy, exact);
  CMiniTradeQuoteWnd* mini = MiniHost();
  return mini ? mini->GetMemDC(cx, cy, exact) : nullptr;
}
CTickModeData* CMQTickTSWnd::GetTickModeData() {
  if (FindOwnerTickPane()) return CTickTSWnd::GetTickModeData();
  CMiniTradeQuoteWnd* mini = MiniHost();
  return mini ? mini->GetTickModeData() : nullptr;
}

CColorScheme* CMQTickTSWnd::GetHostScheme() {
  // The colours follow the same host as the key does: the pane if there is one, else the mini
  // window.
  if (CTickPaneWnd* pane = FindOwnerTickPane()) return SchemeOf(pane);
  CMiniTradeQuoteWnd* mini = MiniHost();
  return mini ? mini->GetMiniColorScheme() : nullptr;
}

void CMQTickTSWnd::OnSymbolChanged() {
  if (CStockKey* key = GetStockKey()) {
    key->UpdateTick(1, 0, 0);
    CTickTSWnd::OnSymbolChanged();
  } else if (m_scroll.m_hWnd) {
    // With no symbol there is nothing to scroll, so the bar must not stay behind.
    m_scroll.ShowWindow(SW_HIDE);
  }
  if (m_hWnd) Invalidate(TRUE);
}

void CMQTickTSWnd::OnDraw(CDC* dc) {
  if (!dc || !m_hWnd) return;
  const RECT rect = PaintBox(dc);
  RECT client;
  GetClientRect(&client);
  CDC* mem = GetMemDC(client.right, client.bottom, FALSE);
  CDC* target = mem ? mem : dc;
  // The background is filled before the ready test, so the memory DC no longer holds what another
  // window drew.
  if (CColorScheme* scheme = GetHostScheme()) target->FillSolidRect(&rect, scheme->GetColor(20));
  // Not ready: what was drawn stays in the memory DC.
  if (!IsPaneReady()) return;
  // Plain overlap test of the box to paint and the table area. If only the frame around the table
  // is invalid, the rows are not drawn again.
  const BOOL meets = rect.left < m_inner.right && m_inner.left < rect.right && rect.top < m_inner.bottom && m_inner.top < rect.bottom;
  if (meets) {
    if (GetStockKey() != nullptr) {
      if (m_pScheme) DrawTable(target, rect);
      if (NeedsScrollBar() && m_scroll.m_hWnd) {
        m_scroll.ShowWindow(SW_SHOW);
        m_scroll.UpdateWindow();
      }
    } else if (m_scroll.m_hWnd) {
      m_scroll.ShowWindow(SW_HIDE);
    }
  }
  if (mem) dc->BitBlt(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, mem, rect.left, rect.top, SRCCOPY);
}

int CMQTickTSWnd::WheelScrollCode(short delta) {
  // Takes whole notches only: 120 gives one page up, 240 also one page up, -120 one page down,
  // while 60 or 0 gives -1, meaning no scroll.
  if (delta == 0 || delta % WHEEL_DELTA != 0) return -1;
  return delta > 0 ? SB_PAGEUP : SB_PAGEDOWN;
}

void CMQTickTSWnd::OnMouseMove(UINT, CPoint) { ::SetCursor(::LoadCursor(nullptr, IDC_ARROW)); }

void CMQTickTSWnd::OnLButtonDown(UINT, CPoint) {
  Default();
  // The focus is taken so that the keys and the wheel reach the list after a click.
  SetFocus();
}

void CMQTickTSWnd::OnVScroll(UINT code, UINT pos, CScrollBar* bar) {
  CTickTSWnd::OnVScroll(code, pos, bar);
  SetFocus();
}

BOOL CMQTickTSWnd::OnMouseWheel(UINT, short delta, CPoint) {
  // One page a message, however many notches it carries.
  const int code = WheelScrollCode(delta);
  if (code < 0) return FALSE;
  // The wheel goes the way of the scroll bar, so it gets that handler's limits and also takes the
  // focus.
  SendMessage(WM_VSCROLL, static_cast<WPARAM>(code), 0);
  return TRUE;
}

// ---- CMQTickKWnd ------------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CMQTickKWnd, CTickKWnd)

CStockKey* CMQTickKWnd::GetStockKey() {
  // Resolved as in the tick chart: by the base class inside a tick pane, else through the
  // container.
  if (FindOwnerTickPane()) return CTickKWnd::GetStockKey();
  CMQTabContainerWnd* c = HostOf(this);
  return c ? c->GetStockKey() : nullptr;
}
CDC* CMQTickKWnd::GetMemDC(int cx, int cy, BOOL exact) {
  if (FindOwnerTickPane()) return CTickKWnd::GetMemDC(cx, cy, exact);
  CMQTabContainerWnd* c = HostOf(this);
  return c ? c->GetMemDC(cx, cy, exact) : nullptr;
}
CTickModeData* CMQTickKWnd::GetTickModeData() {
  if (FindOwnerTickPane()) return CTickKWnd::GetTickModeData();
  CMQTabContainerWnd* c = HostOf(this);
  return c ? c->GetTickModeData() : nullptr;
}

void CMQTickKWnd::OnSymbolChanged() {
  // Without a symbol or settings the chart keeps what it shows.
  if (!GetStockKey() || !GetTickModeData()) return;
  // The frequency is worked out on every change of symbol, so the chart loads by the settings as
  // they are now.
  LoadChart(GetEffectiveFreq());
  if (m_hWnd) Invalidate(TRUE);
}

IMPLEMENT_DYNCREATE(CMiniKelvoTickChartWnd, CMQTickChartWnd)

BEGIN_MESSAGE_MAP(CMiniKelvoTickChartWnd, CMQTickChartWnd)
  ON_MESSAGE(kMsgMiniRefresh, OnRefresh)
END_MESSAGE_MAP()

void CMiniKelvoTickChartWnd::OnDraw(CDC* dc) {
  if (dc == nullptr) return;
  RECT client;
  GetClientRect(&client);
  // An empty window is skipped, since there is no area to scale a chart to.
  if (client.right <= 0 || client.bottom <= 0) return;
  PaintThroughMemDC(dc, PaintBox(dc), [&](CDC* target) {
    const int oldMode = target->SetBkMode(TRANSPARENT);
    // The drawing covers the whole client even if the box to paint is small. The screen marks go
    // over the chart and the tool feedback goes last, on top of both.
    DrawChart(target, client);
    DrawScreenMarks(target, client);
    DrawToolFeedback(target);
    target->SetBkMode(oldMode);
  });
}

void CMiniKelvoTickChartWnd::FillChartBack(CDC* dc, const RECT& rect, int colour) {
  CColorScheme* scheme = GetColorScheme();
  // The areas keep the gradient under them.
  if (dc == nullptr || scheme == nullptr || colour != 20) return;
  // One gradient across the whole window, whatever part of it is painted.
  RECT client;
  GetClientRect(&client);
  // Clips to the part asked for while the gradient still spans the whole window, so the colours of
  // neighbouring parts meet without a step. RestoreDC takes the clip away again.
  const int saved = dc->SaveDC();
  dc->IntersectClipRect(&rect);
  FillGradientRect(dc, &client, scheme->GetColor(435), scheme->GetColor(436), 0);
  dc->RestoreDC(saved);
}

LRESULT CMiniKelvoTickChartWnd::OnRefresh(WPARAM, LPARAM) {
  // The compare lines are read afresh too, while the settings show them.
  if (CTickModeData* mode = GetTickModeData(); mode != nullptr && mode->GetShowBenchmark())
    for (CStockKey* compare : GetCompareKeys())
      if (compare != nullptr) {
        // The buffer is emptied before the new data is asked for, so old ticks do not mix with
        // fresh ones.
        compare->ClearBuffer(1);
        compare->UpdateQuote();
        compare->UpdateData(1);
      }
  if (CStockKey* key = GetStockKey()) {
    key->ClearBuffer(1);
    key->UpdateQuote();
    key->UpdateData(1);
    key->UpdateTick(TS_TICK, 0, 0);
  }
  // Comes after both updates, since it may release the compare keys and load others; the loop
  // above must be done with them by then.
  OnSymbolChanged();
  InvalidateRect(nullptr, TRUE);
  UpdateWindow();
  return 1;
}

IMPLEMENT_DYNCREATE(CMiniKelvoQuoteWnd, CMQTickQuoteWnd)

BEGIN_MESSAGE_MAP(CMiniKelvoQuoteWnd, CMQTickQuoteWnd)
  ON_MESSAGE(kMsgMiniRefresh, OnRefresh)
END_MESSAGE_MAP()

int CMiniKelvoQuoteWnd::GetPreferredHeight(CDC* dc) {
  const int h1 = GetFontHeight(dc, 1, FALSE, TRUE), h0 = GetFontHeight(dc, 0, FALSE, TRUE);
  const int row = std::max(h0, h1);
  CStockKey* key = GetStockKey();
  // Without a symbol only the margin of 5 is asked for, which leaves the chart almost the whole
  // area.
  if (!key) return 5;
  const int type = key->GetSymbolType();
  // Two fields share a row. Twelve fields with a row height of 14 ask for 6 * 14 + 5 = 89 pixels;
  // a type outside 0 to 41 is given three rows, or 47.
  const int rows = type >= 0 && type <= 41
                       ? static_cast<int>(TickQuoteLayout(type, key->GetSubType()).upper.size()) / 2
                       : 3;
  return rows * row + 5;
}

void CMiniKelvoQuoteWnd::OnDraw(CDC* dc) {
  if (dc == nullptr) return;
  RECT client;
  GetClientRect(&client);
  if (client.right <= 0 || client.bottom <= 0 || GetColorScheme() == nullptr) return;
  // The table is drawn as part of DrawBackground, so this one call paints the whole window.
  PaintThroughMemDC(dc, PaintBox(dc), [this](CDC* target) { DrawBackground(target, 1); });
}

void CMiniKelvoQuoteWnd::DrawBackground(CDC* dc, int) {
  CColorScheme* scheme = GetColorScheme();
  if (dc == nullptr || m_hWnd == nullptr || scheme == nullptr) return;
  RECT client;
  GetClientRect(&client);
  const int oldMode = dc->SetBkMode(TRANSPARENT);
  FillGradientRect(dc, &client, scheme->GetColor(435), scheme->GetColor(436), 0);
  // Cleared with each paint so that the cells kept are only the ones drawn this time; they stay
  // empty while the pane is not ready.
  m_items.clear();
  if (IsPaneReady()) {
    const RECT area = {client.left + 1, client.top + 1, client.right - 1, client.bottom - 1};
    DrawAll(dc, area);
    m_layoutDirty = false;
  }
  dc->SetBkMode(oldMode);
}

void CMiniKelvoQuoteWnd::DrawAll(CDC* dc, const RECT& area) {
  CStockKey* key = GetStockKey();
  // A row height of 0 or less means the fonts have not been measured, and no grid can be laid out.
  if (key == nullptr || GetTickModeData() == nullptr || m_rowHeight <= 0) return;
  const int type = key->GetSymbolType();
  if (IsTickQuoteRefused(type)) return;
  // Measured afresh on every paint: the popup's one table has no earlier widths to keep.
  const std::vector<int> fields = TickQuoteLayout(type, key->GetSubType()).upper;
  CClientDC measure(this);
  // Four columns: a label and a value for each half of a row.
  int widths[4] = {};
  MeasureGrid(dc != nullptr ? dc : &measure, fields, widths);
  int gap = 5;
  // Spreads the measured widths over the width available; it may change the gap as well, so the
  // grid must be drawn with the values it leaves.
  DistributeWidths(area.right - area.left, &gap, widths);
  DrawGridNow(dc, fields, area, widths, gap, false);
}

BOOL CMiniKelvoQuoteWnd::FitColumnWidths(int total, int* widths, int count) {
  // Labels (even columns) keep their measured widths; the values take what is left, in equal
  // parts, so their digits line up at the right of each half.
  if (widths == nullptr || count < 2) return TRUE;
  int sum = 0;
  for (int i = 0; i < count; ++i) sum += widths[i];
  // A total of 200 with widths 30, 40, 30, 40 leaves 60, or 30 for each value column: 30, 70, 30,
  // 70. With nothing left over the measured widths stand.
  const int extra = (total - sum) / (count / 2);
  if (extra <= 0) return TRUE;
  for (int i = 1; i < count; i += 2) widths[i] += extra;
  return TRUE;
}

LRESULT CMiniKelvoQuoteWnd::OnRefresh(WPARAM, LPARAM) {
  if (CStockKey* key = GetStockKey()) {
    // A refresh reads the symbol afresh: the cells drawn and the buffered data go first, so
    // nothing kept from before the refresh is shown after it.
    m_items.clear();
    key->ClearBuffer(1);
    key->UpdateQuote();
    key->UpdateData(1);
    // Called after the fresh data has been asked for, and only with a symbol; without one the
    // window is merely repainted.
    OnSymbolChanged();
  }
  InvalidateRect(nullptr, TRUE);
  UpdateWindow();
  return 1;
}

IMPLEMENT_DYNCREATE(CMiniKelvoChartWnd, CMiniTradeQuoteWnd)

BEGIN_MESSAGE_MAP(CMiniKelvoChartWnd, CMiniTradeQuoteWnd)
  ON_WM_CREATE()
  ON_WM_PAINT()
END_MESSAGE_MAP()

CMiniKelvoChartWnd::CMiniKelvoChartWnd() {
  // Replaces the base constructor's layout 1: the chart stays on top and the quote table goes
  // below it.
  m_modeData.SetLayout(2);
  m_modeData.SetVolume(3);
}

int CMiniKelvoChartWnd::OnCreate(LPCREATESTRUCT cs) {
  // Calls CWnd directly and not the direct base, whose OnCreate would build a container without
  // children and a bar of its own. Its other steps, such as the registration, are therefore
  // repeated here; the inherited OnDestroy undoes them.
  if (CWnd::OnCreate(cs) == -1) return -1;
  if (CStockMgr* mgr = CStockMgr::Get()) mgr->AddNotifyWnd(m_hWnd);
  CRuntimeClass* const classes[4] = {RUNTIME_CLASS(CMiniKelvoTickChartWnd), RUNTIME_CLASS(CMiniKelvoQuoteWnd), nullptr,
                                     nullptr};
  const int titles[4] = {static_cast<int>(kStrChartTab), -1, -1, -1};
  // FALSE turns the tab strip off, so the container gives its whole area to the two children.
  if (!CreateParts(classes, titles, FALSE)) return -1;
  // In layout 2 index 0 shows child 0 with child 1 under it. This must follow CreateParts, which
  // makes the container.
  m_pContainer->SelectChild(0);
  const RECT none = {0, 0, 0, 0};
  if (!m_pBar->Create(nullptr, nullptr, kChildStyle, none, this, kIdSymbolBar)) return -1;
  CUIntArray hidden;
  // Field 2 is the symbol's name, so this window's bar shows the figures without it.
  hidden.Add(2);
  m_pBar->SetHiddenFields(hidden);
  return 0;
}

void CMiniKelvoChartWnd::OnPaint() {
  CPaintDC paint(this);
  CColorScheme* scheme = SchemeOf(this);
  if (!scheme) return;
  CRect client;
  GetClientRect(&client);
  CDC* mem = GetMemDC(client.Width(), client.Height(), FALSE);
  if (!mem) return;
  // The gradient is drawn over the whole client and only the invalid box is copied, so a partial
  // repaint matches the rest of the window.
  FillGradientRect(mem, &client, scheme->GetColor(435), scheme->GetColor(436), 0);
  const CRect box = paint.m_ps.rcPaint;
  paint.BitBlt(box.left, box.top, box.Width(), box.Height(), mem, box.left, box.top, SRCCOPY);
}
