/*
 * Runs the option pane's call and put quote windows: it fixes the tick pane's settings to a lone
 * quote table, picks the table's class and routes clicks, menus and commands. The title's symbol
 * decides the path: on it a click starts symbol entry in the owner frame and a right click opens
 * the contract's menu, while elsewhere the right click goes to the parent. A chosen menu command
 * comes back through OnCommand. Font settings are also kept in members, so a reset of the mode
 * data can apply them again.
 */
#include "miratholm/panes/option/COptQuotePaneWnd.h"

#include "clientlibs/goxStock/CStockKey.h"
#include "miratholm/common/style/PaintHost.h"
#include "miratholm/docview/DesktopFrame.h"
#include "miratholm/layout/CPaneWnd.h"
#include "miratholm/quote/QuoteFrameHooks.h"
#include "miratholm/quotepane/CQuotePaneWnd.h"
#include "miratholm/tick/TickLayout.h"
#include "platform/mfc/CMenu.h"
#include "platform/mfc/afxmsg.h"
#include "platform/win32/codepage.h"

BEGIN_MESSAGE_MAP(COptQuotePaneWnd, CTickPaneWnd)
  ON_WM_CONTEXTMENU()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONDBLCLK()
  ON_WM_SETCURSOR()
END_MESSAGE_MAP()

COptQuotePaneWnd::COptQuotePaneWnd() = default;

// The call and put classes can be created from their runtime class. COptQuotePaneWnd is only
// declared dynamic, so CreateObject can't make one.
IMPLEMENT_DYNCREATE(COptReportTickQuoteWnd, CTickQuoteWnd)
IMPLEMENT_DYNCREATE(CCallReportTickQuoteWnd, COptReportTickQuoteWnd)
IMPLEMENT_DYNCREATE(CPutReportTickQuoteWnd, COptReportTickQuoteWnd)
IMPLEMENT_DYNAMIC(COptQuotePaneWnd, CTickPaneWnd)
IMPLEMENT_DYNCREATE(CCallQuotePaneWnd, COptQuotePaneWnd)
IMPLEMENT_DYNCREATE(CPutQuotePaneWnd, COptQuotePaneWnd)

BEGIN_MESSAGE_MAP(COptReportTickQuoteWnd, CTickQuoteWnd)
  ON_WM_SETCURSOR()
  ON_WM_MOUSEMOVE()
END_MESSAGE_MAP()

BOOL COptReportTickQuoteWnd::OnSetCursor(CWnd*, UINT, UINT) {
  POINT pt;
  ::GetCursorPos(&pt);
  // HitTest works on client coordinates, GetCursorPos gives screen coordinates.
  ScreenToClient(&pt);
  const int field = HitTest(pt);
  IPaintHost* host = GetPaintHost();
  CFrameWnd* frame = host ? host->FindOwnerFrame(this) : nullptr;
  if (field == 0 || !frame || !frame->GetSafeHwnd()) return TRUE;
  CQuoteTradeOffer offer;
  offer.pKey = GetStockKey();
  offer.nField = field;
  // Only asks whether the field would be taken. A nonzero answer leaves the cursor alone, so one
  // set while the message was handled stays.
  offer.bTest = TRUE;
  offer.nQuantity = -1;
  // The offer lives on the stack, which works because SendMessage returns only after the frame has
  // handled it; a posted message would find it gone.
  if (!offer.pKey || frame->SendMessage(QuoteTradeOfferMessage(), 0, reinterpret_cast<LPARAM>(&offer)) == 0)
    ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
  return TRUE;
}

CRuntimeClass* COptQuotePaneWnd::GetChildWndClass(int kind) {
  return kind == kTickKindQuote ? RUNTIME_CLASS(COptReportTickQuoteWnd) : nullptr;
}

CRuntimeClass* CCallQuotePaneWnd::GetChildWndClass(int kind) {
  return kind == kTickKindQuote ? RUNTIME_CLASS(CCallReportTickQuoteWnd) : nullptr;
}

CRuntimeClass* CPutQuotePaneWnd::GetChildWndClass(int kind) {
  return kind == kTickKindQuote ? RUNTIME_CLASS(CPutReportTickQuoteWnd) : nullptr;
}

// Takes client coordinates; the right and bottom edges lie outside. A true result also means there
// is a stock key, which OnContextMenu relies on.
bool COptQuotePaneWnd::OnTitleSymbol(CPoint point) {
  const RECT r = GetSymbolTextRect();
  return GetStockKey() && point.x >= r.left && point.x < r.right && point.y >= r.top && point.y < r.bottom;
}

// Returns FALSE when the point is off the symbol, no symbol is set or the owner frame is no
// desktop frame, so the double-click handler knows to fall back to the pane's own handling.
BOOL COptQuotePaneWnd::StartSymbolEntry(CPoint point) {
  CString symbol;
  if (!OnTitleSymbol(point) || !m_modeData.GetSymbolID(&symbol) || symbol.IsEmpty()) return FALSE;
  IPaintHost* host = GetPaintHost();
  auto* frame = dynamic_cast<IDesktopFrame*>(host ? host->FindOwnerFrame(this) : nullptr);
  if (!frame) return FALSE;
  frame->StartSymbolEntryText(symbol, FALSE, 0, -1, 0);
  return TRUE;
}

void COptQuotePaneWnd::OnLButtonDown(UINT flags, CPoint point) {
  StartSymbolEntry(point);
  // Runs whether or not symbol entry started, and calls CPaneWnd directly, past CTickPaneWnd.
  CPaneWnd::OnLButtonDown(flags, point);
}

void COptQuotePaneWnd::OnLButtonDblClk(UINT flags, CPoint point) {
  if (!StartSymbolEntry(point)) CPaneWnd::OnLButtonDblClk(flags, point);
}

BOOL COptQuotePaneWnd::OnSetCursor(CWnd*, UINT, UINT) {
  ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
  return TRUE;
}

void COptQuotePaneWnd::OnContextMenu(CWnd*, CPoint point) {
  // A converted copy for the hit test; the original screen position is what WM_CONTEXTMENU has to
  // carry to the parent.
  CPoint client = point;
  ScreenToClient(&client);
  if (!OnTitleSymbol(client)) {
    // The window is part of the option pane: its menu is the pane's.
    if (CWnd* parent = GetParent())
      parent->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(m_hWnd), MAKELPARAM(point.x, point.y));
    return;
  }
  // Not null here, because OnTitleSymbol was true.
  CStockKey* key = GetStockKey();
  IQuoteSymbolMenuSource* source = GetQuoteSymbolMenuSource();
  CString id;
  key->GetID(id);
  HMENU handle = source ? source->CreateSymbolMenu(key, id) : nullptr;
  CMenu menu;
  if (!handle || !menu.Attach(handle)) return;
  NotifySelectedSymbol(id, CString(), CString());
  m_menuSymbol.Empty();  // the commands act on the window's own contract
  CString add;
  // If the string resource is missing, the built-in UTF-8 text is converted to the ANSI code page
  // for the narrow-character menu text.
  if (!add.LoadString(40031) || add.IsEmpty()) add = CString(Utf8ToAcp("加入自選股").c_str());
  menu.AppendMenu(MF_STRING, kCmdAddToList, add);
  const RECT r = GetSymbolTextRect();
  CPoint at(r.left, r.bottom);
  ClientToScreen(&at);
  // The tabs stand still while the menu is open.
  SetMenuOpen(TRUE);
  // TPM_RETURNCMD hands back the chosen id instead of sending it, so the tabs are released and the
  // menu destroyed before the command runs. 0 means nothing was chosen.
  const UINT cmd = static_cast<UINT>(menu.TrackPopupMenu(TPM_RETURNCMD | TPM_RIGHTBUTTON, at.x, at.y, this));
  SetMenuOpen(FALSE);
  menu.DestroyMenu();
  if (cmd != 0) SendMessage(WM_COMMAND, cmd, 0);
}

// Sorts commands by id: 3501 to 4000, 6729 and 6730 go to the owner frame, 6118 and 6123 add the
// symbol to a list, and the rest, such as 4001, goes to the base class. The first two groups count
// as handled even when there is no frame or key.
BOOL COptQuotePaneWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  if ((id >= kFrameCmdFirst && id <= kFrameCmdLast) || id == kFrameCmdA || id == kFrameCmdB) {
    IPaintHost* host = GetPaintHost();
    if (CFrameWnd* frame = host ? host->FindOwnerFrame(this) : nullptr) frame->SendMessage(WM_COMMAND, id, 0);
    return TRUE;
  }
  if (id == kCmdAddToList || id == kCmdAddToListAlt) {
    CStockKey* key = GetStockKey();
    if (!key) return TRUE;
    CString symbol = m_menuSymbol;
    // The menu handler empties m_menuSymbol, so its add command takes the id of the window's
    // current contract.
    if (symbol.IsEmpty()) key->GetID(symbol);
    CString list;
    GetListIDString(&list);
    AddSymbolToUserList(symbol, list);
    return TRUE;
  }
  return CTickPaneWnd::OnCommand(wParam, lParam);
}


CPaneModeSet* COptQuotePaneWnd::GetModeDataSet() {
  // The cast gives null both without a parent and with a parent that is no CPaneWnd.
  auto* parent = dynamic_cast<CPaneWnd*>(GetParent());
  return parent ? parent->GetModeDataSet() : nullptr;
}

void COptQuotePaneWnd::SetFontSettings(int size, const CString& textFace, const CString& digitFace) {
  m_fontSize = size;
  m_textFace = textFace;
  m_digitFace = digitFace;
  ApplyFontSettings();
}

void COptQuotePaneWnd::ApplyFontSettings() {
  if (m_fontSize > 0) {
    m_modeData.SetFontSize(m_fontSize);
    m_modeData.SetTextFontFace(m_textFace);
    m_modeData.SetDigitFontFace(m_digitFace);
    m_modeData.m_nUseSystemFont = 0;
  } else {
    // Size and faces in the mode data stay as they are; the flag alone selects the system font.
    m_modeData.m_nUseSystemFont = 1;
  }
}

void COptQuotePaneWnd::ResetTickModeData() {
  CListID contract(5, "");
  m_modeData.SetListID(&contract);
  m_modeData.SetLayout(1);
  m_modeData.SetSubchart(kTickKindQuote);
  m_modeData.SetShowTab(0);
  m_modeData.SetInd(0);
  m_modeData.SetShowInd(0);
  m_modeData.SetShowBenchmark(0);
  // Called last so that fonts set before the reset hold afterwards too.
  ApplyFontSettings();
}

void COptQuotePaneWnd::OnInitialUpdate() {
  // Comes before the base class's update, so that whatever it builds from the mode data finds the
  // quote-only shape.
  ResetTickModeData();
  CTickPaneWnd::OnInitialUpdate();
}
