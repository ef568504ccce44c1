/*
 * Lends each tick pane one browser window and loads into it the server page that fits the pane's
 * symbol. ForPane makes the window and records it in a map keyed by pane; PostNcDestroy takes the
 * record out and deletes the object. OnInitialUpdate is the central load path: it reads symbol,
 * font and address pattern from the pane, builds the style sheet and navigates, and OnReload runs
 * it again. Font and colour changes rebuild the style text and fire OnSetCSS at the page instead
 * of loading it anew.
 */
#include "miratholm/tick/hk/CTickHtmlSink.h"

#include <map>

#include "clientlibs/goxStock/CStockKey.h"
#include "clientlibs/goxUI/CGoxHtmlCtrl.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/CFontMgr2.h"
#include "miratholm/common/system/CommonHost.h"
#include "miratholm/common/text/TextUtil.h"
#include "miratholm/docview/CUrlInfo.h"
#include "miratholm/docview/CgoxDoc.h"
#include "miratholm/layout/CPageViewWnd.h"
#include "miratholm/layout/CPaneFrame.h"
#include "miratholm/layout/settings/tick/CTickModeData.h"
#include "miratholm/quote/CStockMgr.h"
#include "miratholm/tick/CTickChildWnd.h"
#include "miratholm/tick/CTickPaneWnd.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/afxmsg.h"

// The page windows use 0x601, 0x604 and 0x605 to reach the sink. The first is sent, so the load
// has been started when their call returns; the other two are posted and run later.
IMPLEMENT_DYNCREATE(CTickHtmlSink, CHtmlViewWnd)

BEGIN_MESSAGE_MAP(CTickHtmlSink, CHtmlViewWnd)
  ON_WM_CREATE()
  ON_WM_SETFOCUS()
  ON_WM_KEYDOWN()
  ON_WM_PAINT()
  ON_WM_MOUSEWHEEL()
  ON_WM_VSCROLL()
  ON_MESSAGE(0x601, OnReload)
  ON_MESSAGE(0x604, OnColorSetChanged)
  ON_MESSAGE(0x605, OnRefreshPage)
  ON_MESSAGE(0x52E, OnActivatePane)
  ON_COMMAND_RANGE(CTickHtmlSink::kCmdFontLarger, CTickHtmlSink::kCmdFontReset, OnFontCommand)
END_MESSAGE_MAP()

namespace {

constexpr UINT kSinkCtrlId = 0x7F31;

// The map is built on first use and has no lock, so it relies on its callers staying on the UI
// thread. Its keys are plain pointers that own nothing.
std::map<CTickPaneWnd*, CTickHtmlSink*>& Sinks() {
  static std::map<CTickPaneWnd*, CTickHtmlSink*> sinks;
  return sinks;
}

CString LoadText(UINT id) {
  CString s;
  s.LoadString(id);
  return s;
}

CColorScheme* Scheme() {
  CStockMgr* stocks = CStockMgr::Get();
  return stocks ? stocks->GetColorScheme() : nullptr;
}

}  // namespace

// This size serves until OnInitialUpdate or ApplyPaneFont copies the pane's own font setting over
// it.
CTickHtmlSink::CTickHtmlSink() {
  if (CFontMgr2* fonts = GetFontMgr()) m_font.SetFontSize(fonts->GetDefaultFontSize());
}

CTickHtmlSink::~CTickHtmlSink() = default;

CTickHtmlSink* CTickHtmlSink::ForPane(CTickPaneWnd* pane) {
  if (!pane || !pane->GetSafeHwnd()) return nullptr;
  auto& sinks = Sinks();
  if (auto it = sinks.find(pane); it != sinks.end()) return it->second;
  auto* sink = new CTickHtmlSink;
  sink->m_pPane = pane;
  if (!sink->Create(nullptr, nullptr, WS_CHILD, CRect(0, 0, 0, 0), pane, kSinkCtrlId)) {
    delete sink;
    return nullptr;
  }
  // Recorded only once the window exists; later calls with this pane end at the lookup above.
  sinks[pane] = sink;
  return sink;
}

CTickHtmlSink* CTickHtmlSink::FindForPane(CTickPaneWnd* pane) {
  auto& sinks = Sinks();
  auto it = sinks.find(pane);
  return it == sinks.end() ? nullptr : it->second;
}

int CTickHtmlSink::SinkCount() { return static_cast<int>(Sinks().size()); }

// m_pPane serves only as the map key. A sink made through the dynamic-creation macro has none and
// finds no entry, and the comparison with this keeps one sink from erasing another's record. The
// erase must come before the delete, and the object has to live on the heap.
void CTickHtmlSink::PostNcDestroy() {
  auto& sinks = Sinks();
  if (auto it = sinks.find(m_pPane); it != sinks.end() && it->second == this) sinks.erase(it);
  delete this;
}

// For kind 11, type 16 and sub type 202 the values handed over are 11, 16 and 202; with
// marketSymbol set they are 11, -1 and -1, whatever types were passed.
CString CTickHtmlSink::BuildPageUrl(const CString& pattern, int pageKind, BOOL marketSymbol, int symbolType,
                                    int subType) {
  auto num = [](int v) {
    CString s;
    s.Format("%d", v);
    return s;
  };
  return FillUrlPlaceholders(pattern, {num(pageKind), num(marketSymbol ? -1 : symbolType), num(marketSymbol ? -1 : subType)});
}

// A base of 12 gives 11, 12 and 13. At the bottom of the table a base of 10 gives 10, 10 and 11,
// and 17, which is no table size, gives 0, 17 and 0.
CString CTickHtmlSink::FillFontSizes(const CString& sheet, int baseSize) {
  CFontMgr2* fonts = GetFontMgr();
  const int larger = fonts ? fonts->StepFontSize(baseSize, 1) : 0;
  const int smaller = fonts ? fonts->StepFontSize(baseSize, -1) : 0;
  CString out = sheet;
  const struct {
    LPCSTR key;
    int size;
  } places[] = {{"[FONTSIZE_SMALL]", smaller}, {"[FONTSIZE_NORMAL]", baseSize}, {"[FONTSIZE_LARGE]", larger}};
  for (const auto& p : places) {
    CString n;
    n.Format("%d", p.size);
    out.Replace(p.key, n);
  }
  return out;
}

// The pane is reached through the window that holds the sink now, not through m_pPane. The result
// is null while the parent is not a CTickChildWnd, and callers then skip their work.
CTickPaneWnd* CTickHtmlSink::FindPane() {
  auto* child = DYNAMIC_DOWNCAST(CTickChildWnd, GetParent());
  return child ? child->FindOwnerTickPane() : nullptr;
}

// Run this after each change of m_font, since the sizes are written into the text here. Without a
// scheme the previous sheet stays; a size of zero or less falls back to the default size when
// there is a font manager.
void CTickHtmlSink::ApplyStyleSheet() {
  CColorScheme* scheme = Scheme();
  if (!scheme) return;
  CString sheet;
  scheme->GetBlockText(sheet);
  int size = m_font.FontSize();
  if (size <= 0)
    if (CFontMgr2* fonts = GetFontMgr()) size = fonts->GetDefaultFontSize();
  m_strStyleSheet = FillFontSizes(sheet, size);
}

// The sheet is copied into the page, so ApplyStyleSheet has to run first, and a later font change
// needs the page built again.
void CTickHtmlSink::ShowNoDataPage() {
  CGoxHtmlCtrl* ctrl = GetHtmlCtrl();
  if (!ctrl || !ctrl->GetSafeHwnd()) return;
  CString page;
  WrapHtmlPage("<style>" + m_strStyleSheet + "</style>", "<body><P class=\"t10\">" + LoadText(kStrNoData) + "</P></body>",
               &page);
  ctrl->SetHtml(page);
}

// The CChildViewWnd version is called directly, which passes over any handling CHtmlViewWnd has of
// its own. The method may run many times, as OnReload and SetSymbol both come here.
void CTickHtmlSink::OnInitialUpdate() {
  CChildViewWnd::OnInitialUpdate();
  CGoxHtmlCtrl* ctrl = GetHtmlCtrl();
  if (!ctrl || !ctrl->GetSafeHwnd()) return;
  // From here on the title, view size, document-complete and focus handlers take their hosted
  // branch; nothing in this class sets the flag back.
  m_bHosted = TRUE;
  ctrl->SetHtmlExternal(this);
  if (CTickPaneWnd* pane = FindPane()) {
    CString symbol;
    pane->GetActiveSymbol(&symbol);
    m_strSymbol = symbol;
    if (CTickModeData* md = pane->GetTickModeData()) {
      const CFontSetting& f = md->GetFontSetting();
      m_font.SetFontSize(const_cast<CFontSetting&>(f).FontSize());
      m_font.SetTextFontFace(const_cast<CFontSetting&>(f).TextFontFace());
      m_font.SetDigitFontFace(const_cast<CFontSetting&>(f).DigitFontFace());
    }
    CString pattern;
    // Without a pattern the load ends here: the control keeps what it shows and the current
    // address stays, though symbol and font are already taken over.
    if (!GetCommonHost()->GetUrlByType(kUrlTypeTickPage, pattern) || pattern.IsEmpty()) return;
    CStockKey* key = pane->GetStockKey();
    if (!key) return;
    // The pages know a symbol by its read id where it has one.
    CString readId;
    key->GetReadID(readId);
    if (!readId.IsEmpty()) m_strSymbol = readId;
    const BOOL market = m_strSymbol == LoadText(kStrMarketSymbol);
    // The number places are filled before the symbol goes to ExpandMacros, so no character of the
    // symbol can be read as a place.
    const CString url = BuildPageUrl(pattern, m_nPageKind, market, key->GetSymbolType(), key->GetSubType());
    SetCurrentUrl(GetCommonHost()->ExpandMacros(url, m_strSymbol));
  }
  CString headers;
  // This must follow SetCurrentUrl, because the headers are asked for the address that is now
  // current.
  GetUserKey(GetUrl(), headers);
  ApplyStyleSheet();
  if (!m_strSymbol.IsEmpty() && AcceptsSymbol(m_strSymbol, 0)) {
    CString blank;
    WrapHtmlPage("<style>" + m_strStyleSheet + "</style>", "<body></body>", &blank);
    // The blank page already carries the style sheet and replaces the former symbol's page while
    // the new one loads.
    ctrl->SetHtml(blank);
    ctrl->SetStandingHeaders(headers);
    ctrl->Navigate(GetUrl(), 0, nullptr, headers, nullptr, 0);
  } else {
    ShowNoDataPage();
  }
}

// Only the address and the document's details are recorded; both flags are ignored. When the
// reload finds a pane, a pattern and a key, OnInitialUpdate works out the address again and
// replaces this one.
BOOL CTickHtmlSink::NavigateUrl(const CString& url, BOOL, BOOL) {
  if (GetPageUrl().IsEmpty()) return FALSE;
  // The page the pane loads next reports itself afresh; the control is driven by the reload.
  ClearPageReport();
  m_strArea.Empty();
  m_strSymbolID.Empty();
  m_strMode.Empty();
  SetCurrentUrl(url);
  if (CgoxDoc* doc = GetDocument()) {
    doc->SetTitle(LoadText(kStrWebTitle));
    CUrlInfo info;
    info.Parse(url);
    doc->SetUrlInfo(info);
    doc->SetModifiedLevel(0, FALSE, FALSE);
  }
  return TRUE;
}

// TRUE ends the handling of the message, so a character the pane accepts never reaches the page.
// Other messages, WM_KEYDOWN among them, go on to normal dispatch.
BOOL CTickHtmlSink::PreTranslateMessage(MSG* pMsg) {
  if (pMsg->message != WM_CHAR) return FALSE;
  auto* child = DYNAMIC_DOWNCAST(CTickChildWnd, GetParent());
  return child && child->ForwardKeyToPane(static_cast<UINT>(pMsg->wParam));
}

void CTickHtmlSink::ApplyPaneFont() {
  CGoxHtmlCtrl* ctrl = GetHtmlCtrl();
  if (!ctrl || !ctrl->GetSafeHwnd()) return;
  CTickPaneWnd* pane = FindPane();
  CTickModeData* md = pane ? pane->GetTickModeData() : nullptr;
  if (!md) return;
  CFontSetting& f = const_cast<CFontSetting&>(md->GetFontSetting());
  m_font.SetFontSize(f.FontSize());
  m_font.SetTextFontFace(f.TextFontFace());
  m_font.SetDigitFontFace(f.DigitFontFace());
  CRect rc;
  GetClientRect(&rc);
  OnResize(rc.Width(), rc.Height());
  ApplyStyleSheet();
  // Fired after the sheet is rebuilt, so a page that then asks for CSSTYPE gets the new text from
  // GetLoginValue.
  FireEvent("OnSetCSS");
  ctrl->PostMessage(0x52D, 0, 0);
}

// ---- The external object -------------------------------------------------------------------

void CTickHtmlSink::OnPageTitleChange(const CString& url, const CString& title) {
  if (!m_bHosted) CHtmlViewWnd::OnPageTitleChange(url, title);
}

void CTickHtmlSink::SetPageInfo(const CString& area, const CString& symbolId, const CString& mode) {
  // The neighbour symbols a page gave stay: the pane's own keys step through them.
  m_strArea = area;
  m_strSymbolID = symbolId;
  m_strMode = mode;
}

void CTickHtmlSink::GetViewSize(CString& size) {
  if (!m_bHosted) CHtmlViewWnd::GetViewSize(size);
}

void CTickHtmlSink::OnDocumentComplete(const CString& url) {
  // A hosted page neither renames the document nor takes the focus, which stays with the pane.
  if (m_bHosted) return;
  CString title = LoadText(kStrPageTitle);
  if (!m_strSymbol.IsEmpty()) {
    const int dot = m_strSymbol.Find('.');
    title += "(" + (dot >= 0 ? m_strSymbol.Left(dot) : m_strSymbol) + ")";
  }
  if (CgoxDoc* doc = GetDocument()) doc->SetTitle(title);
  if (CGoxHtmlCtrl* ctrl = GetHtmlCtrl(); ctrl && ctrl->GetSafeHwnd()) ctrl->SetFocus();
}

void CTickHtmlSink::GetLoginValue(const CString& name, const CString& arg, int flag, CString& value) {
  if (name == "CSSTYPE") value = m_strStyleSheet;
  else CHtmlViewWnd::GetLoginValue(name, arg, flag, value);
}

// The value lives in the pane's mode data, so it outlasts the page that set it. Text that is no
// number is stored as 0, by atoi's rule.
void CTickHtmlSink::SetNamedValue(const CString& key, const CString& value) {
  if (key != "TickSubMode") return;
  CTickPaneWnd* pane = FindPane();
  if (CTickModeData* md = pane ? pane->GetTickModeData() : nullptr) md->m_nUserSubMode = atoi(value);
}

// For another key, or without a pane, the caller's value is left as it was.
void CTickHtmlSink::GetNamedValue(const CString& key, CString& value) {
  if (key != "TickSubMode") return;
  CTickPaneWnd* pane = FindPane();
  if (CTickModeData* md = pane ? pane->GetTickModeData() : nullptr) value.Format("%d", md->m_nUserSubMode);
}

// ---- Messages --------------------------------------------------------------------------------

int CTickHtmlSink::OnCreate(LPCREATESTRUCT cs) {
  if (CHtmlViewWnd::OnCreate(cs) == -1) return -1;
  CGoxHtmlCtrl* ctrl = GetHtmlCtrl();
  if (!ctrl || !ctrl->GetSafeHwnd()) return -1;
  // The pane keeps the focus (its keys step its windows); the page takes it only once the user
  // types into the page window. The scroll bar follows the colour scheme from the start.
  ctrl->SetNoFocus(TRUE);
  if (CColorScheme* scheme = Scheme()) ctrl->SetScrollBarColor(scheme->GetStyle());
  return 0;
}

void CTickHtmlSink::OnSetFocus(CWnd* pOldWnd) {
  if (m_bHosted) {
    if (CTickPaneWnd* pane = FindPane()) pane->SetFocus();
    return;
  }
  CHtmlViewWnd::OnSetFocus(pOldWnd);
}

void CTickHtmlSink::OnKeyDown(UINT nChar, UINT, UINT) {
  if (CTickPaneWnd* pane = FindPane()) pane->SendMessage(WM_KEYDOWN, nChar, 0);
}

// CPaintDC is needed even without a scheme: it validates the update region, and otherwise Windows
// would go on sending WM_PAINT.
void CTickHtmlSink::OnPaint() {
  CPaintDC dc(this);
  CRect rc;
  GetClientRect(&rc);
  if (CColorScheme* scheme = Scheme()) dc.FillSolidRect(&rc, scheme->GetColor(20));
}

// The coordinates are packed again as the message expects, y in the high word. The WORD cast keeps
// a negative x out of y's half: x -5 and y 10 give 0x000AFFFB.
BOOL CTickHtmlSink::OnMouseWheel(UINT, short zDelta, CPoint pt) {
  if (CTickPaneWnd* pane = FindPane())
    pane->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(zDelta)),
                      static_cast<LPARAM>((static_cast<DWORD>(pt.y) << 16) | static_cast<WORD>(pt.x)));
  return TRUE;
}

void CTickHtmlSink::OnVScroll(UINT nSBCode, UINT, CScrollBar*) {
  if (CGoxHtmlCtrl* ctrl = GetHtmlCtrl(); ctrl && ctrl->GetSafeHwnd()) ctrl->SendMessage(WM_VSCROLL, nSBCode, 0);
}

LRESULT CTickHtmlSink::OnReload(WPARAM, LPARAM) {
  // The old page's data is dropped before OnInitialUpdate puts another page in its place.
  DropHtmlData();
  OnInitialUpdate();
  return 0;
}

LRESULT CTickHtmlSink::OnColorSetChanged(WPARAM, LPARAM) {
  // The GetStyle call further down relies on this check.
  if (!Scheme()) return 0;
  UpdateFontStyle();
  ApplyStyleSheet();
  FireEvent("OnSetCSS");
  if (CGoxHtmlCtrl* ctrl = GetHtmlCtrl(); ctrl && ctrl->GetSafeHwnd()) {
    ctrl->SetScrollBarColor(Scheme()->GetStyle());
    ctrl->Invalidate();
  }
  return 0;
}

// Unlike OnReload, this does not read the pane again: symbol, address and font stay as they are.
LRESULT CTickHtmlSink::OnRefreshPage(WPARAM, LPARAM) {
  ResetHtmlData();
  if (CGoxHtmlCtrl* ctrl = GetHtmlCtrl(); ctrl && ctrl->GetSafeHwnd()) ctrl->Refresh();
  return 0;
}

LRESULT CTickHtmlSink::OnActivatePane(WPARAM, LPARAM) {
  CTickPaneWnd* pane = FindPane();
  CPaneFrame* frame = pane ? pane->GetPaneFrame() : nullptr;
  if (CPageViewWnd* view = frame ? frame->GetPageViewWnd() : nullptr) view->ActivatePaneFrameOf(frame);
  return 1;
}

// Only the sink's own font changes, not the pane's setting, so the next load or ApplyPaneFont
// takes the pane's size again.
void CTickHtmlSink::OnFontCommand(UINT id) {
  BOOL changed = FALSE;
  if (id == kCmdFontLarger) changed = m_font.EnlargeFont();
  else if (id == kCmdFontSmaller) changed = m_font.ShrinkFont();
  else if (id == kCmdFontReset) changed = m_font.ResetFontSize();
  else return;
  if (!changed) return;
  CRect rc;
  GetClientRect(&rc);
  OnResize(rc.Width(), rc.Height());
  ApplyStyleSheet();
  // This is the test OnInitialUpdate uses, so the event goes out where a server page was loaded,
  // and the no-data page is rebuilt otherwise.
  if (!m_strSymbol.IsEmpty() && AcceptsSymbol(m_strSymbol, 0)) FireEvent("OnSetCSS");
  else ShowNoDataPage();
}
