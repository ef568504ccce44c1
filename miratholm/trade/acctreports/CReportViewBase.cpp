#include "miratholm/trade/acctreports/CReportFontSet.h"
#include "miratholm/trade/acctreports/CReportViewBase.h"

#include "miratholm/trade/grid/CLombReportCol.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "clientlibs/HalpProxy/HalpRecords.h"
#include "miratholm/common/global/SysParam.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/CFontMgr2.h"
#include "miratholm/common/style/PaintHost.h"
#include "clientlibs/VornProxy/VornProxy.h"
#include "miratholm/common/system/CommonHost.h"
#include "miratholm/docview/CUrlInfo.h"
#include "miratholm/docview/CUserMenuConfig.h"
#include "miratholm/docview/CgoxDoc.h"
#include "miratholm/docview/DocHost.h"
#include "miratholm/session/quote/CMgrMsg.h"
#include "miratholm/trade/acctreports/AcctReportData.h"
#include "clientlibs/goxStock/CStockKey.h"
#include "clientlibs/goxStock/StockFieldID.h"
#include "clientlibs/goxTrade/CStockMgr2.h"
#include "miratholm/trade/reports/FillReportData.h"
#include "miratholm/trade/reports/ReportFrame.h"
#include "clientlibs/GoxLog/GoxLog.h"
#include "clientlibs/goxSymbol/CSymbolTableMgr.h"
#include "miratholm/common/global/IStockMgr.h"
#include "platform/mfc/CCmdUI.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CMenu.h"
#include "platform/mfc/CWinApp.h"
#include "platform/xtp/CXTPReportPaintManager.h"

namespace {

constexpr UINT kCmdFontLarger = 6105, kCmdFontSmaller = 6106, kCmdFontDefault = 6107;
// The state notice: code 18 at byte 72 of the 512-byte record, its text from byte 76.
constexpr size_t kNoticeCode = 72, kNoticeText = 76, kNoticeSize = 512;
constexpr int kStateNoticeCode = 18;
// Posted to itself: the symbol page replaces the view, which must not happen inside the grid's
// click.
constexpr UINT kMsgOpenSymbol = WM_APP + 0x33;
// The next report replaces the view: opened once the key or command is over.
constexpr UINT kMsgOpenNextReport = WM_APP + 0x34;
constexpr UINT kCmdNextReport = 6205;
constexpr UINT kCmdTickPanes = 6252;
constexpr UINT kMsgFocusSide = 0x5FB;
// The report menu's items: the next report, the report's mode and the tick panes.
constexpr UINT kCmdMenuNext = 7121, kCmdMenuMode = 7122, kCmdMenuTicks = 7123;
constexpr UINT kCmdReportMode = 6204;
constexpr UINT kCmdEscape = 6490;
// The link to the account's statement.
constexpr UINT kStatementLinkText = 50218;

void PutField(char* field, size_t width, const CString& text) {
  std::memset(field, 0, width);
  std::memcpy(field, text.GetString(), std::min(width - 1, static_cast<size_t>(text.GetLength())));
}

}  // namespace

BOOL FetchReadyAnswer(CMsgSymbol& s) {
  const int last = s.m_nFirst + s.m_nCount - 1;
  if (last < 0 || last >= s.m_items.GetSize()) return FALSE;
  const CString item = s.m_items[last];
  if (item.GetLength() < 3 || item.Left(2) != "12") return FALSE;
  DrixParamAsyncTDFReady ready{};
  const CString id = item.Mid(2, 16);
  std::memcpy(ready.szReadyID, id.GetString(), std::min(sizeof ready.szReadyID - 1, static_cast<size_t>(id.GetLength())));
  return DrixAsyncTDFReady(&ready);
}

BOOL ReadReportStateNotice(WPARAM wParam, const void* record, int* state) {
  if (wParam != 3 || record == nullptr) return FALSE;
  const auto* bytes = static_cast<const char*>(record);
  int32_t code = 0;
  std::memcpy(&code, bytes + kNoticeCode, sizeof code);
  if (code != kStateNoticeCode) return FALSE;
  const std::string text(bytes + kNoticeText, strnlen(bytes + kNoticeText, kNoticeSize - kNoticeText));
  char* end = nullptr;
  const long value = std::strtol(text.c_str(), &end, 10);
  if (text.empty() || end == text.c_str()) return FALSE;
  *state = static_cast<int>(value);
  return TRUE;
}

CString ReportHeaderText(IDrixTDFBlock* block) {
  const int n = block != nullptr ? block->GetHeaderLength() : 0;
  if (n <= 10 || n > 4096) return CString();
  std::vector<char> bytes(static_cast<size_t>(n) + 1, '\0');
  if (!block->GetHeader(bytes.data(), n)) return CString();
  CString text(bytes.data() + 10);
  text.Trim();
  return text;
}

void StoreReportHeaders(IDrixTDF* answer, COrderHelper& store) {
  store.CleanHeader();
  for (const char* code : {"F031", "F040"}) {
    IDrixTDFBlock* block = nullptr;
    if (!answer->GetBlock(code, &block) || block == nullptr) continue;
    const int n = block->GetHeaderLength();
    if (n <= 0 || n > 4096) continue;
    std::vector<char> header(static_cast<size_t>(n), '\0');
    if (block->GetHeader(header.data(), n))
      store.SetHeaderTDF(header.data(), n, code[2] == '3' ? COrderHelper::kHeaderCredit : COrderHelper::kHeaderMargin);
  }
}

BOOL ReportBlockRecords(IDrixTDFBlock* block, std::vector<char>* out) {
  out->clear();
  const long long bytes = static_cast<long long>(block->GetRecordSize()) * block->GetRecordCount();
  if (bytes <= 0) return TRUE;
  if (bytes > (1 << 24)) return FALSE;
  out->assign(static_cast<size_t>(bytes), '\0');
  return block->GetRecords(out->data(), static_cast<int>(bytes));
}

UINT ReportQueryErrorText(WPARAM notice, int status) {
  switch (notice) {
    case DRIX_NOTICE_NOT_CONNECTED: return 50276;
    case DRIX_NOTICE_UNREACHABLE: return 50308;
    case DRIX_NOTICE_DAMAGED: return 50304;
    default: break;
  }
  switch (status) {
    case 7: return 50300;
    case 8: return 50301;
    case 9: return 50302;
    case 10: return 57604;
    case 12: return 50303;
    default: return 0;
  }
}

CXTPReportRecordItem* NewSymbolItem(const CString& code) {
  auto* item = new CAuthMatchReportRecordItemText(code);
  if (!code.IsEmpty()) item->AddHyperlink(new CXTPReportHyperlink(0, code.GetLength()));
  return item;
}

BOOL ReportTickPanesShown(CWnd* wnd) {
  IReportFrame* frame = ReportFrameOf(wnd);
  return frame != nullptr && frame->GetReportTickPanes() != 0 ? TRUE : FALSE;
}

void SetReportTickPanesShown(CWnd* wnd, BOOL shown) {
  if (IReportFrame* frame = ReportFrameOf(wnd)) frame->SetReportTickPanes(shown ? 1 : 0);
}

CString ReportPropertySection(CWnd* wnd) {
  IReportFrame* frame = ReportFrameOf(wnd);
  return frame != nullptr ? ReportViewSection(frame->GetFrameNumber()) : CString();
}

BOOL IsReportFocusSymbolAcceptable(IStockMgr* stocks, const CString& symbol) {
  if (stocks == nullptr || symbol.IsEmpty()) return FALSE;
  int subType = 0, type = 0;
  if (stocks->LookUpSymbolGetInt(STF_SUBTYPE, symbol, CString(), &subType) == 0) return FALSE;
  if (stocks->LookUpSymbolGetInt(110, symbol, CString(), &type) == 0) return FALSE;
  if (type == 4) return subType != 1 && subType != 2;
  return type >= 1 && type <= 12;
}

int ReportUserMenuIdOf(const CString& changePwd) {
  // The value is an XML element: its inner text decides.
  const std::string value(changePwd.GetString());
  const size_t open = value.find('>');
  const size_t close = open == std::string::npos ? std::string::npos : value.find('<', open + 1);
  const std::string inner = open == std::string::npos ? std::string() : value.substr(open + 1, close == std::string::npos ? std::string::npos : close - open - 1);
  return inner == "0" ? 1505 : 1500;
}

int ReportUserMenuId() {
  char buffer[1024] = {};
  VornGetUserInfo(24, buffer, sizeof buffer - 1, "ChangePwd");
  return ReportUserMenuIdOf(CString(buffer));
}

// The report service's password page: the first entry of the user's report menu; empty when
// there is none.
CString ReportChangePasswordUrl() {
  std::vector<std::pair<CString, CString>> entries;
  if (!GetUserMenuConfig().GetFunctionGroup(ReportUserMenuId(), entries) || entries.empty()) return CString();
  return entries.front().first;
}

CString TakeReportUrlParameters(CgoxDoc* doc) {
  if (doc == nullptr) return CString();
  const CUrlInfo url = doc->GetUrlInfo();
  const CString query = url.GetQuery();
  const CString whole = url.GetUrl();
  const int mark = whole.Find('?');
  if (query.IsEmpty() || mark < 0) return query;
  CUrlInfo cut;
  if (cut.Parse(whole.Left(mark))) {
    cut.SetTag(url.GetTag());
    doc->SetUrlInfo(cut);
  }
  return query;
}

std::vector<CString> SplitReportParameters(const CString& text) {
  std::vector<CString> pieces;
  int start = 0;
  while (start <= text.GetLength()) {
    int comma = text.Find(',', start);
    if (comma < 0) comma = text.GetLength();
    const CString piece = text.Mid(start, comma - start);
    if (!piece.IsEmpty()) pieces.push_back(piece);
    start = comma + 1;
  }
  return pieces;
}

int ReportPageNumber(int module) {
  switch (module) {
    case 8: return 981;
    case 9: return 983;
    case 10: return 985;
    case 11: return 891;
    case 12: return 893;
    case 13: return 895;
    default: return 0;
  }
}

int NextReportModule(const std::vector<int>& modules, int n) {
  if (modules.empty()) return n;
  int result = n;
  for (size_t i = 0; i < modules.size(); ++i)
    if (modules[i] == n) {
      result = i + 1 < modules.size() ? modules[i + 1] : modules.front();
      break;
    }
  if (static_cast<unsigned>(modules.back()) < static_cast<unsigned>(result) || result > 13) result = modules.front();
  return result;
}

std::vector<int> ReportMenuModules() {
  std::vector<int> modules;
  // The user's own report menu only: the other one is not offered to this login. Every group it
  // links gives its reports, group after group, in the menu's order.
  CUserMenuConfig& config = GetUserMenuConfig();
  CUserMenuConfig::ModuleMap menu;
  if (!config.GetModuleMap(ReportUserMenuId(), menu)) return modules;
  for (const CUserMenuConfig::ModuleMapItem& item : menu.items) {
    if (item.url.IsEmpty()) continue;
    CUrlInfo link;
    link.Parse(item.url);
    CUserMenuConfig::ModuleMap group;
    if (!config.GetModuleMap(std::atoi(link.GetQuery()), group)) continue;
    for (const CUserMenuConfig::ModuleMapItem& report : group.items) {
      if (report.url.IsEmpty()) continue;
      CUrlInfo address;
      address.Parse(report.url);
      modules.push_back(std::atoi(address.GetAddress()));
    }
  }
  return modules;
}

CXTPReportRecordItem* NewNumberItem(const CString& text, double number) {
  return new CAuthMatchReportRecordItemText(text, number);
}

// ---- CReportViewBase ---------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CReportViewBase, CChildViewWnd)

BEGIN_MESSAGE_MAP(CReportViewBase, CChildViewWnd)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_SIZE()
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_SETFOCUS()
ON_WM_MOUSEWHEEL()
ON_COMMAND_RANGE(kCmdMenuNext, kCmdMenuTicks, OnMenuCommand)
ON_UPDATE_COMMAND_UI_RANGE(kCmdMenuNext, kCmdMenuTicks, OnUpdateMenuCommand)
ON_COMMAND(kCmdEscape, OnEscape)
ON_MESSAGE(WM_DRIX_NOTIFY, OnDrixNotify)
ON_MESSAGE(kMsgReportLoginDone, OnLoginDone)
ON_MESSAGE(kMsgReportRefresh, OnRefresh)
ON_MESSAGE(kMsgReportStateNotice, OnStateNotice)
ON_MESSAGE(kMsgReportStyleChanged, OnStyleChanged)
ON_MESSAGE(kMsgReportPush, OnMsgNotify)
ON_MESSAGE(kMsgReportMessageAnswer, OnMessageNotify)
ON_COMMAND_RANGE(kCmdFontLarger, kCmdFontDefault, OnFontCommand)
ON_COMMAND(kCmdNextReport, OnNextReport)
ON_UPDATE_COMMAND_UI(kCmdNextReport, OnUpdateNextReport)
ON_MESSAGE(kMsgOpenNextReport, OnOpenNextReport)
ON_COMMAND(kCmdTickPanes, OnToggleTickPanes)
ON_UPDATE_COMMAND_UI(kCmdTickPanes, OnUpdateToggleTickPanes)
ON_MESSAGE(kMsgFocusSide, OnFocusSide)
ON_UPDATE_COMMAND_UI_RANGE(kCmdFontLarger, kCmdFontDefault, OnUpdateFontCommand)
END_MESSAGE_MAP()

CReportViewBase::CReportViewBase(UINT nPanelTitle, const char* fontSizeKey, const ReportChildIds& ids)
    : m_ids(ids), m_nPanelTitle(nPanelTitle), m_fontSizeKey(fontSizeKey) {}

CReportViewBase::~CReportViewBase() {
  CancelQuery();
  CancelMessageQuery();
}

void CReportViewBase::CancelMessageQuery() {
  if (m_nMsgHandle != 0) {
    HalpMCancel(m_nMsgHandle);
    HalpMRelease(m_nMsgHandle);
  }
  m_nMsgHandle = 0;
  m_bMsgPending = FALSE;
}

void CReportViewBase::OnVerified() {
  if (!UsesMessages()) return;
  std::memset(&m_msgQuery, 0, sizeof m_msgQuery);
  ForgetHeldMessages();
  if (!SubscribeReportChannel(TRUE)) return;
  PutField(m_msgQuery.szMsgID, sizeof m_msgQuery.szMsgID, GetChannel());
  PutField(m_msgQuery.szMsgKey, sizeof m_msgQuery.szMsgKey, GetChannelKey());
  // The day's messages at once, not only after the account's next one.
  StartMessageQuery();
}

void CReportViewBase::ForgetHeldMessages() {
  std::memset(m_msgQuery.nStatus, 0, sizeof m_msgQuery.nStatus);
  if (COrderHelper* store = MessageStore()) store->CleanMsgStatus();
}

BOOL CReportViewBase::StartMessageQuery() {
  if (m_bMsgPending) return TRUE;
  // The query names what the store holds: the service sends what follows.
  if (const COrderHelper* store = MessageStore()) {
    CMsgStatus held;
    store->GetMsgStatus(held);
    m_msgQuery.nStatus[0] = held.first;
    m_msgQuery.nStatus[1] = held.second;
    m_msgQuery.nStatus[2] = held.third;
  }
  if (m_msgQuery.szMsgID[0] == '\0') return FALSE;
  unsigned long handle = 0;
  if (!HalpMQuery(&m_msgQuery, &handle)) return FALSE;
  m_nMsgHandle = handle;
  m_bMsgPending = TRUE;
  return TRUE;
}

LRESULT CReportViewBase::OnPush(WPARAM kind, CMsgSymbol& s) {
  // A ready channel of its own brings the ready notices only; the messages are the message
  // channel's.
  if (!UsesMessages() || (IsReadyChannelPush(s) && !IsMessageChannelPush(s))) return 0;
  // The channel's messages were reloaded or reset: the whole report from nothing.
  if (kind == 1 || kind == 4) {
    PostMessage(kMsgReportRefresh, 0, 0);
    return 1;
  }
  if (kind == 2 || kind == 3) return StartMessageQuery() ? 1 : 0;
  return 0;
}

LRESULT CReportViewBase::OnMessageAnswer(WPARAM wParam, LPARAM lParam) {
  if (m_nMsgHandle == 0 || static_cast<unsigned long>(lParam) != m_nMsgHandle) return 0;
  IMSGData* data = nullptr;
  const BOOL ok = wParam == 0 && HalpMGetInterfaceQuery(m_nMsgHandle, &data) && data != nullptr && data->GetResult() == 0;
  if (ok) {
    // A first page replaces what the view holds.
    const BOOL replace = data->GetMark() == '1';
    if (replace) ForgetHeldMessages();
    int32_t first = 0, second = 0;
    if (MessageStore() == nullptr && data->GetStatus(&first, &second)) {
      m_msgQuery.nStatus[0] = first;
      m_msgQuery.nStatus[1] = second;
      m_msgQuery.nStatus[2] = data->GetThirdStatus();
    }
    // A view with a store keeps the messages' status there as it takes them.
    OnMessages(*data, replace);
  }
  HalpMRelease(m_nMsgHandle);
  m_nMsgHandle = 0;
  m_bMsgPending = FALSE;
  return ok ? 1 : 0;
}

void CReportViewBase::CancelQuery() {
  for (unsigned long* handle : {&m_nHeaderHandle, &m_nHandle}) {
    if (*handle != 0) {
      DrixCancel(*handle);
      DrixRelease(*handle);
    }
    *handle = 0;
  }
}

BOOL CReportViewBase::PreCreateWindow(CREATESTRUCT& cs) {
  cs.style |= WS_CLIPCHILDREN;
  return CChildViewWnd::PreCreateWindow(cs);
}

int CReportViewBase::OnCreate(LPCREATESTRUCT lpcs) {
  if (CChildViewWnd::OnCreate(lpcs) == -1) return -1;
  int size = 0;
  const CString section = ReportPropertySection(this);
  CWinApp* app = section.IsEmpty() ? nullptr : AfxGetApp();
  if (app != nullptr) size = static_cast<int>(app->GetProfileInt(section, m_fontSizeKey, 0));
  // A stored 0 (or nothing) is the default size, also after the default changed.
  if (size <= 0) ResetFontSize();
  else m_fontSize.SetFontSize(size);
  MakeFonts();
  ReadColours();
  JoinReportNotices(m_hWnd, TRUE);
  if (!m_panel.Create(nullptr, "", WS_CHILD | WS_CLIPCHILDREN, CRect(0, 0, 0, 0), this, m_ids.panel)) return -1;
  m_panel.SetMode(0);
  m_panel.SetTitle(ReportText(m_nPanelTitle));
  if (app != nullptr) {
    // The last symbols of each side, and the focused side, as the last view left them.
    const CString left = app->GetProfileString(section, "LFocusSymbol", "");
    const CString right = app->GetProfileString(section, "RFocusSymbol", "");
    m_leftTick.SetDefaultSymbol(left.IsEmpty() ? CString("TSE.TW") : left);
    m_rightTick.SetDefaultSymbol(right.IsEmpty() ? CString("1101.TW") : right);
    const int focus = static_cast<int>(app->GetProfileInt(section, "FocusWnd", 0));
    if (focus == 1 || focus == 2) m_focusPane = focus;
  }
  if (!m_leftTick.Create(nullptr, "", WS_CHILD | WS_CLIPCHILDREN, CRect(0, 0, 0, 0), this, m_ids.left)) return -1;
  if (!m_rightTick.Create(nullptr, "", WS_CHILD | WS_CLIPCHILDREN, CRect(0, 0, 0, 0), this, m_ids.right)) return -1;
  return 0;
}

void CReportViewBase::ToggleTickPanes() {
  SetReportTickPanesShown(this, !ReportTickPanesShown(this));
  ShowByLogin();
}

void CReportViewBase::OnUpdateToggleTickPanes(CCmdUI* pCmdUI) {
  pCmdUI->Enable(GetReportLogin(this).verified);
  pCmdUI->SetCheck(ReportTickPanesShown(this) ? 1 : 0);
}

LRESULT CReportViewBase::OnFocusSide(WPARAM wParam, LPARAM) {
  SetFocus();
  m_focusPane = wParam == 1 ? 1 : 2;
  if (const CString section = ReportPropertySection(this); !section.IsEmpty())
    if (CWinApp* app = AfxGetApp()) app->WriteProfileInt(section, "FocusWnd", m_focusPane);
  Invalidate();
  return 0;
}

void CReportViewBase::ShowFocusSymbol(const CString& symbol) {
  // Outside a main frame the view is logged out: no symbol is taken.
  if (symbol.IsEmpty() || !GetReportLogin(this).verified || !IsReportFocusSymbolAcceptable(g_pStockMgr, symbol)) return;
  // The focused side's last symbol, kept also while the panes are hidden: they show it next.
  if (const CString section = ReportPropertySection(this); !section.IsEmpty())
    if (CWinApp* app = AfxGetApp()) app->WriteProfileString(section, m_focusPane == 1 ? "LFocusSymbol" : "RFocusSymbol", symbol);
  if (IReportFrame* frame = ReportFrameOf(this)) frame->SetReportFocusSymbol(symbol);
  CReportTickWnd& pane = m_focusPane == 1 ? m_leftTick : m_rightTick;
  if (m_rightTick.GetSafeHwnd() != nullptr && m_rightTick.IsWindowVisible()) {
    pane.SendMessage(kTickSetSymbolMsg, reinterpret_cast<WPARAM>(symbol.GetString()), 0);
    return;
  }
  // The page may replace this view: nothing of it is used afterwards.
  GetCommonHost()->OpenSymbolPage(nullptr, symbol, 0, 0);
}

void CReportViewBase::OnDestroy() {
  SubscribeReportChannel(FALSE);
  JoinReportNotices(m_hWnd, FALSE);
  CChildViewWnd::OnDestroy();
}

void CReportViewBase::ResetFontSize() {
  m_fontSize.ResetFontSize();
  // Without the program's settings the screen decides.
  if (m_fontSize.FontSize() <= 0) m_fontSize.SetFontSize(GetDefaultFontSize());
}

CString CReportViewBase::ReportChannelOfKind(const VORN_DRIX_INFO& info, int kind) {
  if (info.services.empty()) return CString();
  if (kind >= 1 && kind <= static_cast<int>(info.services.size())) return info.services[static_cast<size_t>(kind - 1)].strName;
  return info.services.front().strName;
}

void CReportViewBase::SetReportChannels(const CString& messages, const CString& ready, const CString& key) {
  m_strChannel = messages;
  m_strReadyChannel = ready.IsEmpty() ? messages : ready;
  m_strKey = key;
}

BOOL CReportViewBase::SubscribeReportChannel(BOOL bOn) {
  CMgrMsg* msg = GetMgrMsg();
  if (msg != nullptr && !m_strKey.IsEmpty()) {
    if (!m_strChannel.IsEmpty()) msg->RemoveRef(m_strChannel, m_strKey);
    if (!m_strReadyChannel.IsEmpty() && m_strReadyChannel != m_strChannel) msg->RemoveRef(m_strReadyChannel, m_strKey);
  }
  SetReportChannels(CString(), CString(), CString());
  if (!bOn || msg == nullptr) return FALSE;
  VORN_DRIX_INFO info;
  if (!VornIsLogin() || !VornGetDrixInfo(&info) || info.services.empty()) return FALSE;
  const CString account = GetReportLogin(this).account;
  const CString messages = ReportChannelOfKind(info, MessageChannelKind());
  const CString ready = ReadyChannelKind() < 0 ? messages : ReportChannelOfKind(info, ReadyChannelKind());
  if (account.IsEmpty() || messages.IsEmpty() || !msg->AddRef(messages, account, 0)) return FALSE;
  if (ready != messages && !msg->AddRef(ready, account, 0)) {
    msg->RemoveRef(messages, account);
    return FALSE;
  }
  SetReportChannels(messages, ready, account);
  return TRUE;
}

bool CReportViewBase::IsMessageChannelPush(const CMsgSymbol& s) const {
  return !m_strChannel.IsEmpty() && s.m_strMsgID == m_strChannel && s.m_strMsgKey == m_strKey;
}

bool CReportViewBase::IsReadyChannelPush(const CMsgSymbol& s) const {
  return !m_strReadyChannel.IsEmpty() && s.m_strMsgID == m_strReadyChannel && s.m_strMsgKey == m_strKey;
}

LRESULT CReportViewBase::OnMsgNotify(WPARAM wParam, LPARAM lParam) {
  auto* s = reinterpret_cast<CMsgSymbol*>(lParam);
  if (s == nullptr || (!IsMessageChannelPush(*s) && !IsReadyChannelPush(*s))) return 0;
  return OnPush(wParam, *s);
}

void CReportViewBase::ReadColours() {
  CColorScheme* scheme = GetSafeHwnd() != nullptr ? GetPaintHost()->GetColorScheme(this) : nullptr;
  // The report desktop shows its dark style as the scheme's style 0; the report colour table has
  // the same two looks (its style 0 dark, any other light).
  m_colorStyle.SetStyle(scheme != nullptr && scheme->GetStyle() == 0 ? 0 : 1);
  m_clrBack = m_colorStyle.GetStyleColor(kColorBack);
  m_clrText = m_colorStyle.GetStyleColor(kColorText);
  m_clrTitle = m_colorStyle.GetStyleColor(kColorText);
  m_clrRise = m_colorStyle.GetStyleColor(kColorRise);
  m_clrFall = m_colorStyle.GetStyleColor(kColorFall);
}

void CReportViewBase::MakeFonts() {
  CString face, digits;
  GetSysParam().GetDefaultFontFaces(face, digits);
  const int size = std::max(8, m_fontSize.FontSize());
  LOGFONT lf{};
  lf.lfHeight = -size;
  lf.lfCharSet = DEFAULT_CHARSET;
  std::strncpy(lf.lfFaceName, face.GetString(), sizeof lf.lfFaceName - 1);
  m_font.DeleteObject();
  m_font.CreateFontIndirect(&lf);
  lf.lfHeight = -(size + 2);
  lf.lfWeight = FW_BOLD;
  m_boldFont.DeleteObject();
  m_boldFont.CreateFontIndirect(&lf);
  m_fontSet = CReportFontSet(face, digits, face, digits, size, size, size + 2, size + 2);
}

CFont* CReportViewBase::BandCaptionFont() const {
  CFont* font = m_fontSet.GetTextFont();
  return font != nullptr ? font : const_cast<CFont*>(&m_font);
}

CFont* CReportViewBase::BandFigureFont() const {
  CFont* font = m_fontSet.GetDigitFont();
  return font != nullptr ? font : const_cast<CFont*>(&m_font);
}

void CReportViewBase::OnFontCommand(UINT nId) {
  BOOL changed = FALSE;
  int stored = 0;
  if (nId == kCmdFontLarger) changed = m_fontSize.EnlargeFont();
  else if (nId == kCmdFontSmaller) changed = m_fontSize.ShrinkFont();
  else {
    // The default always reaches the report, which may have been made at another size.
    ResetFontSize();
    changed = TRUE;
  }
  if (nId != kCmdFontDefault) stored = m_fontSize.FontSize();
  if (const CString section = ReportPropertySection(this); !section.IsEmpty())
    if (CWinApp* app = AfxGetApp()) app->WriteProfileInt(section, m_fontSizeKey, stored);
  if (!changed) return;
  MakeFonts();
  OnFontsChanged();
  Layout();
  InvalidateView();
}

void CReportViewBase::OnNextReport() {
  if (GetReportLogin(this).verified) PostMessage(kMsgOpenNextReport, 0, 0);
}

void CReportViewBase::OnUpdateNextReport(CCmdUI* pCmdUI) { pCmdUI->Enable(GetReportLogin(this).verified); }

LRESULT CReportViewBase::OnOpenNextReport(WPARAM, LPARAM) {
  CgoxDoc* doc = GetDocument();
  if (doc == nullptr) return 0;
  const int current = doc->GetModuleId();
  const int next = NextReportModule(ReportMenuModules(), current);
  if (next == current) return 0;
  CString url;
  url.Format("module://%d", next);
  // The document shows the next report in place of this view: nothing of it is used afterwards.
  GetDocHost()->OpenUrl(doc, url, 0);
  return 1;
}

void CReportViewBase::OnUpdateFontCommand(CCmdUI* pCmdUI) {
  if (!GetReportLogin(this).verified) pCmdUI->Enable(FALSE);
  else if (pCmdUI->m_nID == kCmdFontDefault) pCmdUI->Enable(TRUE);
  else m_fontSize.OnUpdateFontSizeCmd(pCmdUI);
}

void CReportViewBase::ShowByLogin() {
  const BOOL verified = GetReportLogin(this).verified;
  CWnd* report = ReportWnd();
  if (m_panel.GetSafeHwnd() != nullptr) m_panel.ShowWindow(verified ? SW_HIDE : SW_SHOW);
  if (report != nullptr && report->GetSafeHwnd() != nullptr) report->ShowWindow(verified ? SW_SHOW : SW_HIDE);
  const BOOL ticks = verified && ReportTickPanesShown(this) && m_leftTick.GetSafeHwnd() != nullptr;
  for (CReportTickWnd* pane : {&m_leftTick, static_cast<CReportTickWnd*>(&m_rightTick)})
    if (pane->GetSafeHwnd() != nullptr) pane->ShowWindow(ticks ? SW_SHOW : SW_HIDE);
  Layout();
  // The panes start once they have their place, so their windows are laid out in it.
  if (ticks && !m_bTicksReady) {
    m_bTicksReady = TRUE;
    m_leftTick.OnInitialUpdate();
    m_rightTick.OnInitialUpdate();
  }
  if (verified && m_nHandle == 0 && !HasReport()) {
    OnVerified();
    StartQuery();
  } else if (verified && UsesMessages() && m_strChannel.IsEmpty()) {
    // Rows that came without the account's messages (its channel could not be joined then): the
    // figures of the day's fills come from the messages, so the channel is joined again.
    OnVerified();
  }
  InvalidateView();
}

BOOL CReportViewBase::StartQuery() {
  const ReportLogin login = GetReportLogin(this);
  if (!login.verified || login.account.IsEmpty()) return FALSE;
  if (QueryCodes()[0] == '\0') return TRUE;
  CString title, branch;
  ReadReportService(&title, &branch);
  // The first query after a reset says so; every later one is a refresh.
  const int again = IsAsyncQuery() || m_query.szAccount[0] != '\0' ? 1 : 0;
  std::memset(&m_query, 0, sizeof m_query);
  PutField(m_query.szTitle, sizeof m_query.szTitle, title);
  PutField(m_query.szEntry, sizeof m_query.szEntry, branch);
  PutField(m_query.szAccount, sizeof m_query.szAccount, login.account);
  PutField(m_query.szCodes, sizeof m_query.szCodes, QueryCodes());
  m_query.nRequest = again;
  CancelQuery();
  auto start = [this](DrixParamQueryTDF* query, unsigned long* handle) {
    unsigned long started = 0;
    if (!(IsAsyncQuery() ? DrixAsyncQueryTDF(query, &started) : DrixQueryTDF(query, &started))) return FALSE;
    *handle = started;
    return TRUE;
  };
  if (const char* header = HeaderQueryCode(); header[0] != '\0') {
    // The figures first: when they cannot be asked the report is not asked either.
    m_headerQuery = m_query;
    PutField(m_headerQuery.szCodes, sizeof m_headerQuery.szCodes, header);
    if (!start(&m_headerQuery, &m_nHeaderHandle)) return FALSE;
  }
  return start(&m_query, &m_nHandle);
}

void CReportViewBase::ResetReport() {
  CancelQuery();
  CancelMessageQuery();
  std::memset(&m_query, 0, sizeof m_query);
  std::memset(&m_headerQuery, 0, sizeof m_headerQuery);
  ForgetHeldMessages();
  m_nScrollCode = SB_BOTTOM;
  m_nScrollPos = -1;
  ClearReport();
}

BOOL CReportViewBase::Requery() {
  if (!GetReportLogin(this).verified) return FALSE;
  CancelQuery();
  CancelMessageQuery();
  m_nScrollCode = SB_BOTTOM;
  m_nScrollPos = -1;
  ClearReport();
  if (!StartQuery()) return FALSE;
  if (UsesMessages() && m_strChannel.IsEmpty()) {
    OnVerified();  // the channel it could not join before, with all of the day's messages
  } else if (UsesMessages() && m_msgQuery.szMsgID[0] != '\0') {
    // Nothing held: the proxy's buffer of the account goes, and the service sends everything.
    HalpMsgClearBuffer(m_msgQuery.szMsgID, m_msgQuery.szMsgKey);
    ForgetHeldMessages();
    StartMessageQuery();
  }
  return TRUE;
}

LRESULT CReportViewBase::OnRefresh(WPARAM, LPARAM) { return Requery() ? 1 : 0; }

LRESULT CReportViewBase::OnStateNotice(WPARAM wParam, LPARAM lParam) {
  int state = 0;
  if (GetSafeHwnd() == nullptr || !ReadReportStateNotice(wParam, reinterpret_cast<const void*>(lParam), &state)) return 0;
  // The trade connection is up again: what the report showed may be stale.
  if (state == 2 || state == 3) PostMessage(kMsgReportRefresh, 0, 0);
  return 1;
}

LRESULT CReportViewBase::OnStyleChanged(WPARAM, LPARAM) {
  ReadColours();
  OnColoursChanged();
  if (CWnd* report = ReportWnd(); report != nullptr && report->GetSafeHwnd() != nullptr) report->Invalidate();
  Invalidate();
  return 1;
}

LRESULT CReportViewBase::OnDrixNotify(WPARAM wParam, LPARAM lParam) {
  // Before the login the panel's request is the one that waits.
  if (!GetReportLogin(this).verified) return m_panel.GetSafeHwnd() != nullptr ? m_panel.OnRequestNotify(wParam, lParam) : 0;
  return OnAnswerReady(wParam, lParam);
}

LRESULT CReportViewBase::OnAnswerReady(WPARAM wParam, LPARAM lParam) {
  const unsigned long finished = static_cast<unsigned long>(lParam);
  if (finished == 0) return 0;
  // The figures' own answer and the report's come in either order; each is read apart.
  const BOOL header = finished == m_nHeaderHandle;
  if (!header && finished != m_nHandle) return 0;
  unsigned long& handle = header ? m_nHeaderHandle : m_nHandle;
  IDrixTDF* answer = nullptr;
  int status = -1;
  const BOOL got = IsAsyncQuery() ? DrixGetInterfaceAsyncQueryTDF(handle, &answer) : DrixGetInterfaceQueryTDF(handle, &answer);
  if (wParam == DRIX_NOTICE_ANSWER && got && answer != nullptr) status = answer->GetStatus();
  if (status != (IsAsyncQuery() ? DRIX_STATUS_ASYNC_OK : DRIX_STATUS_OK)) {
    // An asynchronous query is only taken at first; its answer follows the ready notice.
    if (IsAsyncQuery() && wParam == DRIX_NOTICE_ANSWER && answer == nullptr) return 0;
    if (const UINT text = ReportQueryErrorText(wParam, status)) GetCommonHost()->AppMessageBoxId(this, text, 0);
    DrixRelease(handle);
    handle = 0;
    // The service no longer knows the verification: the account is proven again.
    if (status == DRIX_STATUS_NOT_VERIFIED) {
      SetReportLogin(this, ReportLogin{});
      ShowByLogin();
    }
    return 0;
  }
  const BOOL read = header ? ReadHeaderAnswer(answer) : ReadAnswer(answer);
  DrixRelease(handle);
  handle = 0;
  InvalidateView(FALSE);
  return read ? 1 : 0;
}

void CReportViewBase::LeaveReport() {
  ResetReport();
  SubscribeReportChannel(FALSE);
  OnLeft();
  SetReportLogin(this, ReportLogin{});
  m_panel.ClearEntries();
  ShowByLogin();
}

void CReportViewBase::Layout() {
  if (GetSafeHwnd() == nullptr) return;
  CRect client;
  GetClientRect(&client);
  if (m_panel.GetSafeHwnd() != nullptr) m_panel.MoveWindow(client);
  CRect area = client;
  if (GetReportLogin(this).verified && ReportTickPanesShown(this) && m_leftTick.GetSafeHwnd() != nullptr) {
    // The report in the upper half, the two panes side by side under it.
    area.bottom = client.top + client.Height() / 2;
    const int middle = client.left + client.Width() / 2;
    m_focusFrame[0] = CRect(client.left, area.bottom, middle, client.bottom);
    m_focusFrame[1] = CRect(middle, area.bottom, client.right, client.bottom);
    for (CRect& frame : m_focusFrame) frame.DeflateRect(1, 1);
    m_leftTick.MoveWindow(m_focusFrame[0]);
    m_rightTick.MoveWindow(m_focusFrame[1]);
  }
  area.DeflateRect(2, 2);
  m_rcTitle = area;
  m_rcTitle.bottom = std::min<int>(area.bottom, area.top + m_fontSize.FontSize() + 14);
  area.top = m_rcTitle.bottom;
  LayoutReport(area);
}

void CReportViewBase::OnSize(UINT nType, int cx, int cy) {
  CChildViewWnd::OnSize(nType, cx, cy);
  if (nType == SIZE_MINIMIZED || cx == 0 || cy == 0) return;
  Layout();
  InvalidateView();
}

void CReportViewBase::OnSetFocus(CWnd* pOld) {
  CChildViewWnd::OnSetFocus(pOld);
  // Another report view may have logged in or out meanwhile.
  const BOOL verified = GetReportLogin(this).verified;
  CWnd* report = ReportWnd();
  if (report != nullptr && report->GetSafeHwnd() != nullptr && (report->IsWindowVisible() != FALSE) != (verified != FALSE)) {
    if (!verified) ResetReport();
    ShowByLogin();
  }
  if (!verified && m_panel.GetSafeHwnd() != nullptr) m_panel.PostMessage(kMsgReportLoginFocus, 0, 0);
}

LRESULT CReportViewBase::OnLoginDone(WPARAM, LPARAM) {
  ResetReport();
  ShowByLogin();
  OpenReportPage();
  SetFocus();
  return 0;
}

void CReportViewBase::OnInitialUpdate() {
  CChildViewWnd::OnInitialUpdate();
  if (LogsInFromUrl() && LoginFromUrl()) return;
  OpenReportPage();
}

BOOL CReportViewBase::LoginFromUrl() {
  const CString query = TakeReportUrlParameters(GetDocument());
  if (query.IsEmpty()) return FALSE;
  m_params = SplitReportParameters(query);
  if (m_params.empty()) return TRUE;
  // The service knows the account's verification; a query it does not verify brings the panel
  // back.
  if (m_panel.GetSafeHwnd() != nullptr) m_panel.ClearEntries();
  SetReportLogin(this, ReportLogin{m_params.front(), TRUE});
  ResetReport();
  ShowByLogin();
  OpenReportPage();
  return TRUE;
}

BOOL CReportViewBase::OpenReportPage() {
  const ReportLogin login = GetReportLogin(this);
  // Without a verified account there is no page of it to open.
  if (!login.verified || login.account.IsEmpty()) return FALSE;
  CString title, entry;
  ReadReportService(&title, &entry);
  DrixParamOpenPage page{};
  page.nPage = ReportPageNumber(Module());
  PutField(page.szTitle, sizeof page.szTitle, title);
  PutField(page.szEntry, sizeof page.szEntry, entry);
  PutField(page.szAccount, sizeof page.szAccount, login.account);
  PutField(page.szUser, sizeof page.szUser, ReportUserName());
  if (DrixOpenPage(&page)) return TRUE;
  GoxMainLog()(8).Write("%s", "DrixOpenPage Fail! \n");
  return FALSE;
}

BOOL CReportViewBase::OnMouseWheel(UINT, short zDelta, CPoint) {
  CWnd* report = ReportWnd();
  if (report != nullptr && report->GetSafeHwnd() != nullptr) report->SendMessage(WM_VSCROLL, zDelta >= 0 ? SB_LINEUP : SB_LINEDOWN, 0);
  return TRUE;
}

void CReportViewBase::OnMenuCommand(UINT nId) {
  const UINT command = nId == kCmdMenuNext ? kCmdNextReport : nId == kCmdMenuMode ? kCmdReportMode : kCmdTickPanes;
  SendMessage(WM_COMMAND, command, 0);
}

void CReportViewBase::OnUpdateMenuCommand(CCmdUI* pCmdUI) {
  const BOOL verified = GetReportLogin(this).verified;
  if (pCmdUI->m_nID == kCmdMenuMode) {
    // Only the fill report and the open-interest report have modes to switch; the open-interest
    // report's not while its main frame's open-interest option is 1.
    const IReportFrame* frame = ReportFrameOf(this);
    pCmdUI->Enable(verified && (Module() == 8 || (Module() == 12 && frame != nullptr && frame->GetOpenInterestOption() != 1)));
    return;
  }
  pCmdUI->Enable(verified);
  if (pCmdUI->m_nID == kCmdMenuTicks) pCmdUI->SetCheck(verified && ReportTickPanesShown(this) ? 1 : 0);
}

void CReportViewBase::OnEscape() {
  if (GetReportLogin(this).verified) {
    LeaveReport();
    return;
  }
  // Already out of the report service: the kept account goes and the service's password page
  // opens, where the report password is changed.
  SetReportLogin(this, ReportLogin{});
  if (m_panel.GetSafeHwnd() != nullptr) m_panel.ClearEntries();
  CString url = ReportChangePasswordUrl();
  // The page opens in the view's own main frame.
  CFrameWnd* owner = GetPaintHost() != nullptr ? GetPaintHost()->FindOwnerFrame(this) : nullptr;
  if (!url.IsEmpty() && owner != nullptr && owner->GetSafeHwnd() != nullptr)
    owner->SendMessage(kMsgFrameOpenUrl, reinterpret_cast<WPARAM>(&url), 0);
}

BOOL CReportViewBase::PreTranslateMessage(MSG* pMsg) {
  if (!GetReportLogin(this).verified && m_panel.GetSafeHwnd() != nullptr) {
    // What is typed into the panel stays there (no symbol entry); the panel had its keys.
    if (pMsg->hwnd == m_panel.m_hWnd || ::IsChild(m_panel.m_hWnd, pMsg->hwnd)) return FALSE;
    if (m_panel.PreTranslateMessage(pMsg)) return TRUE;
  } else if ((pMsg->message == WM_LBUTTONDOWN || pMsg->message == WM_RBUTTONDOWN || pMsg->message == WM_LBUTTONDBLCLK) &&
             pMsg->hwnd != nullptr) {
    // A click anywhere in a tick pane makes it the focused one.
    for (int side = 1; side <= 2; ++side) {
      HWND pane = GetTickPane(side).GetSafeHwnd();
      if (pane != nullptr && (pMsg->hwnd == pane || ::IsChild(pane, pMsg->hwnd)) && m_focusPane != side) OnFocusSide(side, 0);
    }
  } else if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_TAB && (pMsg->hwnd == m_hWnd || ::IsChild(m_hWnd, pMsg->hwnd))) {
    OnFocusSide(m_focusPane == 1 ? 2 : 1, 0);
    return TRUE;
  } else if (pMsg->message == WM_CHAR && (pMsg->hwnd == m_hWnd || ::IsChild(m_hWnd, pMsg->hwnd))) {
    if (pMsg->wParam == '/') {
      ToggleTickPanes();
      return TRUE;
    }
    if (pMsg->wParam == '*') {
      LeaveReport();
      return TRUE;
    }
    if (pMsg->wParam == '+') {
      OnNextReport();
      return TRUE;
    }
  }
  return CChildViewWnd::PreTranslateMessage(pMsg);
}

void CReportViewBase::InvalidateView(BOOL bErase) {
  Invalidate(bErase);
  if (CWnd* strips = StripWnd(); strips != nullptr && strips->GetSafeHwnd() != nullptr) strips->Invalidate(FALSE);
}

void CReportViewBase::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  if (!GetReportLogin(this).verified) return;
  dc.FillSolidRect(client, m_clrBack);
  dc.SetTextColor(m_clrText);
  dc.SetBkMode(TRANSPARENT);
  CFont* old = dc.SelectObject(&m_font);
  PaintReport(dc, client);
  dc.SelectObject(old);
  if (ReportTickPanesShown(this) && m_leftTick.GetSafeHwnd() != nullptr && m_leftTick.IsWindowVisible()) {
    // A line across the middle parts the report from the panes; the focused pane's frame is
    // drawn in the report colours' highlight, the other's in the line's colour.
    const COLORREF line = m_colorStyle.GetStyleColor(2), focus = m_colorStyle.GetStyleColor(3);
    CPen pen(PS_SOLID, 2, line);
    CPen* oldPen = dc.SelectObject(&pen);
    const int middle = (client.bottom - client.top) / 2;
    dc.MoveTo(0, middle);
    dc.LineTo(client.right, middle);
    dc.SelectObject(oldPen);
    for (int side = 0; side < 2; ++side) {
      CRect frame = m_focusFrame[side];
      frame.InflateRect(1, 1);
      CBrush brush(side + 1 == m_focusPane ? focus : line);
      dc.FrameRect(frame, &brush);
    }
  }
}

// ---- CReportGridView ---------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CReportGridView, CReportViewBase)

BEGIN_MESSAGE_MAP(CReportGridView, CReportViewBase)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_KEYDOWN()
ON_WM_SIZE()
ON_MESSAGE(kMsgReportScrolled, OnGridScrolled)
ON_MESSAGE(WM_HALP_DATANOTIFY, OnDataNoticeMsg)
ON_NOTIFY_RANGE(XTP_NM_REPORT_HYPERLINK, 9690, 9712, OnLinkClick)
ON_NOTIFY_RANGE(XTP_NM_REPORT_SORTORDERCHANGED, 9690, 9712, OnSortChanged)
ON_MESSAGE(kMsgOpenSymbol, OnOpenSymbol)
ON_MESSAGE(kMsgReportLinkSymbol, OnLinkSymbol)
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONDBLCLK()
ON_NOTIFY_RANGE(XTP_NM_REPORT_HEADER_RCLICK, 9690, 9712, OnHeaderRClick)
END_MESSAGE_MAP()

CReportGridView::CReportGridView(UINT nPanelTitle, const char* fontSizeKey, const ReportChildIds& ids,
                                 const char* settingValue, const char* layoutName, CReportGridWnd* reportWnd)
    : CReportViewBase(nPanelTitle, fontSizeKey, ids),
      m_reportWnd(reportWnd),
      m_ownGrid(reportWnd == nullptr ? std::make_unique<CAuthMatchReportCtrl>() : nullptr),
      m_grid(reportWnd != nullptr ? reportWnd->GetGrid() : *m_ownGrid),
      m_nGridId(reportWnd != nullptr ? reportWnd->GetGridId() : ids.report),
      m_nReportId(ids.report),
      m_settingValue(settingValue),
      m_layoutName(layoutName) {}

CWnd* CReportGridView::ReportWnd() {
  if (m_reportWnd != nullptr) return m_reportWnd.get();
  return &m_grid;
}

CWnd* CReportGridView::StripWnd() { return m_reportWnd.get(); }

void CReportGridView::InvalidateStrip(const CRect& rc, BOOL bErase) {
  CWnd* strips = m_reportWnd != nullptr ? static_cast<CWnd*>(m_reportWnd.get()) : this;
  if (strips->GetSafeHwnd() != nullptr) strips->InvalidateRect(rc, bErase);
}

int CReportGridView::OnCreate(LPCREATESTRUCT lpcs) {
  if (CReportViewBase::OnCreate(lpcs) == -1) return -1;
  if (m_reportWnd != nullptr) {
    if (!m_reportWnd->CreateIn(this, m_nReportId)) return -1;
  } else if (!m_grid.Create(WS_CHILD | WS_BORDER | WS_TABSTOP, CRect(0, 0, 0, 0), this, m_nGridId)) {
    return -1;
  }
  m_grid.SetPaintManager(new CMiratReportPaintManager);
  SetupHeader();
  OnColoursChanged();
  OnFontsChanged();
  BuildColumns();
  ShowByLogin();
  return 0;
}

void CReportGridView::SetupHeader() {
  if (CReportLayoutHandler* layout = PageLayout()) {
    layout->SetupHeader();
    layout->SetupPaintManager();
    return;
  }
  auto* header = new CCustomReportHeader(&m_grid, m_grid.GetColumns());
  header->SetThreeStateSort(FALSE);
  m_grid.SetReportHeader(header);
}

void CReportGridView::OnDestroy() {
  m_pool.ClearPoolStockKey();
  m_pooled.clear();
  CReportViewBase::OnDestroy();
}

void CReportGridView::OnFontsChanged() {
  CXTPReportPaintManager* paint = m_grid.GetSafeHwnd() != nullptr ? m_grid.GetPaintManager() : nullptr;
  if (paint == nullptr) return;
  LOGFONT lf{};
  if (m_font.GetLogFont(&lf) == 0) return;
  paint->SetTextFont(lf);
  paint->SetCaptionFont(lf);
  m_grid.AdjustLayout();
  m_grid.RedrawControl();
}

void CReportGridView::OnColoursChanged() {
  auto* paint = dynamic_cast<CMiratReportPaintManager*>(m_grid.GetSafeHwnd() != nullptr ? m_grid.GetPaintManager() : nullptr);
  if (paint == nullptr) return;
  if (CColorScheme* scheme = GetPaintHost()->GetColorScheme(this)) {
    paint->m_clrControlBack = scheme->GetColor(50);
    paint->m_clrWindowText = scheme->GetColor(21);
    paint->SetRowBackColors(scheme->GetColor(58), scheme->GetColor(59));
  } else {
    paint->SetRowBackColors(RGB(255, 255, 255), RGB(243, 246, 250));
  }
  // The rows shown take the style's colours where they stand.
  const auto colors = std::make_shared<CReportColorStyle>(m_colorStyle);
  if (CReportLayoutHandler* layout = PageLayout()) layout->ApplyColors(colors);
  m_helper.ApplyColorStyle(&m_grid, colors);
  m_grid.RedrawControl();
}

void CReportGridView::OnSize(UINT nType, int cx, int cy) {
  CReportViewBase::OnSize(nType, cx, cy);
  if (nType != SIZE_MINIMIZED && cx > 0 && cy > 0) m_grid.BestFitColumns(TRUE, -1, 10);
}

LRESULT CReportGridView::OnGridScrolled(WPARAM, LPARAM) {
  InvalidateStrip(m_rcTitle, TRUE);
  RememberScroll();
  // Rows scrolled into view show their symbols' prices as they are now.
  if (CReportLayoutHandler* layout = PageLayout()) layout->UpdateAllQuotes(this, &m_pool, std::make_shared<CReportColorStyle>(m_colorStyle));
  return 0;
}

void CReportGridView::OnLinkClick(UINT nId, NMHDR* pNotify, LRESULT* pResult) {
  const auto* nm = reinterpret_cast<const XTP_NM_REPORTRECORDITEM*>(pNotify);
  // A symbol's link shows the symbol's page on the desktop.
  if (nId == m_nGridId && nm != nullptr && nm->pItem != nullptr && nm->nHyperlink >= 0) {
    const CString code = nm->pItem->GetCaption(nm->pColumn);
    if (!code.IsEmpty()) {
      // A cell that names its contract carries the symbol in its tip.
      const CString tip = nm->pItem->GetTooltip();
      m_strLinkSymbol = tip.Find('.') > 0 ? tip : GetKelvoSymbolId(code);
      PostMessage(kMsgOpenSymbol, 0, 0);
    }
  }
  if (pResult != nullptr) *pResult = 1;
}

LRESULT CReportGridView::OnLinkSymbol(WPARAM wParam, LPARAM) {
  const char* symbol = reinterpret_cast<const char*>(wParam);
  if (symbol == nullptr || *symbol == '\0') return 0;
  // Shown once the click is over: the page may replace this view and its grid.
  m_strLinkSymbol = symbol;
  PostMessage(kMsgOpenSymbol, 0, 0);
  return 0;
}

LRESULT CReportGridView::OnOpenSymbol(WPARAM, LPARAM) {
  const CString symbol = m_strLinkSymbol;
  m_strLinkSymbol.Empty();
  ShowFocusSymbol(symbol);
  return 0;
}

void BuildReportColumns(CXTPReportControl& grid, const char* settingValue, const char* layoutName,
                        const std::vector<CString>& keys, const ReportColumnShape& shape, BOOL readsStoredSort) {
  CString stored;
  const CString section = ReportPropertySection(&grid);
  if (CWinApp* app = AfxGetApp(); app != nullptr && !section.IsEmpty()) stored = app->GetProfileString(section, settingValue, "");
  const ColumnLayout layout = ParseLayoutSection(stored, layoutName, keys);
  const std::vector<bool>& visible = layout.visible;
  grid.GetColumns()->Clear();
  for (int i = 0; i < static_cast<int>(keys.size()); ++i) {
    // Every column stretches: the fit gives it its content's width and a share of the room.
    auto* col = new CLombReportCol;
    col->Init(i, shape.caption(i), shape.width(i), 0, XTP_REPORT_NOICON, TRUE, shape.align(i), FALSE,
              visible[static_cast<size_t>(i)] ? TRUE : FALSE, TRUE);
    grid.AddColumn(col);
  }
  if (CXTPReportColumnOrder* sort = grid.GetColumns()->GetSortOrder()) {
    sort->Clear();
    if (readsStoredSort && layout.nSortKey >= 0 && layout.nSortDir != 0)
      if (CXTPReportColumn* col = grid.GetColumns()->Find(layout.nSortKey)) sort->Add(col, layout.nSortDir > 0);
  }
}

void SaveReportColumns(CXTPReportControl& grid, const char* settingValue, const char* layoutName,
                       const std::vector<CString>& keys) {
  ColumnLayout layout;
  for (int i = 0; i < static_cast<int>(keys.size()); ++i) {
    CXTPReportColumn* c = grid.GetColumns()->Find(i);
    layout.visible.push_back(c == nullptr || c->IsVisible());
  }
  CXTPReportColumnOrder* sort = grid.GetColumns()->GetSortOrder();
  if (CXTPReportColumn* first = sort != nullptr && sort->GetCount() > 0 ? sort->GetAt(0) : nullptr) {
    layout.nSortKey = first->GetItemIndex();
    layout.nSortDir = first->IsSortedIncreasing() ? 1 : -1;
  }
  const CString section = ReportPropertySection(&grid);
  if (CWinApp* app = AfxGetApp(); app != nullptr && !section.IsEmpty()) {
    const CString stored = app->GetProfileString(section, settingValue, "");
    app->WriteProfileString(section, settingValue,
                            ReplaceLayoutSection(stored, BuildLayoutSection(layoutName, keys, layout), layoutName));
  }
}

void CReportGridView::BuildColumns() {
  if (CReportLayoutHandler* layout = PageLayout()) {
    m_grid.GetColumns()->Clear();
    layout->AddColumns();
    return;
  }
  const ReportColumnShape shape{[this](int i) { return ColumnCaption(i); }, [this](int i) { return ColumnAlign(i); },
                                [this](int i) { return ColumnWidth(i); }};
  BuildReportColumns(m_grid, m_settingValue, LayoutName(), Keys(), shape, ReadsStoredSort());
}

void CReportGridView::SaveLayout() {
  if (CReportLayoutHandler* layout = PageLayout()) {
    layout->SaveLayout();
    return;
  }
  SaveReportColumns(m_grid, m_settingValue, LayoutName(), Keys());
}

void CReportGridView::OnSortChanged(UINT nId, NMHDR*, LRESULT* pResult) {
  if (nId == m_nGridId) SaveLayout();
  if (pResult != nullptr) *pResult = 0;
}

void CReportGridView::SetColumnVisible(int nColumn, BOOL bVisible) {
  CXTPReportColumn* col = m_grid.GetColumns()->Find(nColumn);
  if (col == nullptr) return;
  col->SetVisible(bVisible);
  SaveLayout();
  if (m_grid.GetSafeHwnd() != nullptr) {
    m_grid.Populate();
    m_grid.BestFitColumns(TRUE, -1, 10);
  }
}

void CReportGridView::OnHeaderRClick(UINT nId, NMHDR* pNotify, LRESULT* pResult) {
  const auto* nm = reinterpret_cast<const XTP_NM_REPORTRECORDITEM*>(pNotify);
  if (nId == m_nGridId && nm != nullptr) {
    BOOL changed = FALSE;
    m_helper.ShowColumnMenu(nm->pt, &changed, &m_grid, ColumnMenuExcluded(), [this](int i) { return ColumnMenuCaption(i); });
    if (changed) SaveLayout();
  }
  if (pResult != nullptr) *pResult = 1;
}

void CReportGridView::RememberScroll() {
  if (m_grid.GetSafeHwnd() == nullptr) return;
  SCROLLINFO si{};
  si.cbSize = sizeof si;
  si.fMask = SIF_ALL;
  if (!m_grid.GetScrollInfo(SB_VERT, &si, SIF_ALL) || si.nPage == 0) return;
  // Unsigned, as the scroll bar's page arithmetic: the last page in view is the bottom.
  const unsigned page = si.nPage;
  if (static_cast<unsigned>(si.nMax) / page == (static_cast<unsigned>(si.nPos) + page - 1) / page) {
    m_nScrollCode = SB_BOTTOM;
    m_nScrollPos = -1;
  } else {
    m_nScrollCode = SB_THUMBPOSITION;
    m_nScrollPos = si.nPos;
  }
}

void CReportGridView::ShowRows(BOOL bFit) {
  CReportLayoutHandler* layout = bFit && GetReportWnd() != nullptr ? PageLayout() : nullptr;
  if (layout != nullptr && m_grid.GetSafeHwnd() != nullptr) {
    // A page's rows come through its handler's refresh cycle, which takes the grid back to
    // where the last scroll notice left it.
    PoolQuotedSymbols();
    layout->Refresh(GetReportWnd()->GetStore(), &m_pool, std::make_shared<CReportColorStyle>(m_colorStyle), m_nScrollCode,
                    m_nScrollPos, TRUE);
  } else if (m_grid.GetSafeHwnd() != nullptr) {
    // Where the reader was: the last page stays the last page, else the same first row.
    const int before = m_grid.GetRows() != nullptr ? m_grid.GetRows()->GetCount() : 0;
    const int top = m_grid.GetTopRowIndex();
    const BOOL atEnd = before == 0 || top + m_grid.GetReportAreaRows(top, TRUE) >= before;
    m_grid.BeginUpdate();
    m_grid.ResetContent(FALSE);
    // The rows take their symbols' pooled keys as they are built.
    PoolQuotedSymbols();
    AddRecords();
    m_grid.Populate();
    // Grouped pages show their fills under each group.
    m_grid.ExpandAll();
    m_grid.EndUpdate();
    const int after = m_grid.GetRows() != nullptr ? m_grid.GetRows()->GetCount() : 0;
    if (bFit) m_grid.BestFitColumns(TRUE, -1, 10);
    m_grid.SetTopRow(atEnd ? std::max(0, after - 1) : std::min(top, std::max(0, after - 1)));
  }
  if (GetSafeHwnd() != nullptr) InvalidateView(FALSE);
}

CString CReportGridView::PageText() {
  // The grid's page of its scroll bar: "1/1" while every row fits.
  return GetReportPageText(&m_grid);
}

BOOL CReportGridView::ScrollGrid(UINT nChar) {
  static const struct {
    UINT key, message, code;
  } kKeys[] = {{VK_PRIOR, WM_VSCROLL, SB_PAGEUP}, {VK_NEXT, WM_VSCROLL, SB_PAGEDOWN}, {VK_END, WM_VSCROLL, SB_BOTTOM},
               {VK_HOME, WM_VSCROLL, SB_TOP},     {VK_LEFT, WM_HSCROLL, SB_LINELEFT}, {VK_UP, WM_VSCROLL, SB_LINEUP},
               {VK_RIGHT, WM_HSCROLL, SB_LINERIGHT}, {VK_DOWN, WM_VSCROLL, SB_LINEDOWN}};
  for (const auto& k : kKeys)
    if (k.key == nChar) {
      if (m_grid.GetSafeHwnd() != nullptr) m_grid.SendMessage(k.message, k.code, 0);
      return TRUE;
    }
  return FALSE;
}

void CReportGridView::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
  ScrollGrid(nChar);
  // The page indicator follows the scrolling; the lines under the title are drawn with it.
  InvalidateStrip(m_rcTitle, TRUE);
  InvalidateStrip(m_rcAccount, TRUE);
  CReportViewBase::OnKeyDown(nChar, nRepCnt, nFlags);
}

LRESULT CReportGridView::OnDataNotice(WPARAM kind, LPARAM data) {
  // Only a change of a pooled symbol's quote can change a price of the rows.
  // (a page's handler may pool the symbols of its rows itself).
  if (m_pool.GetPoolCount() == 0 || m_pool.DoHalpSDataNotify(kind, data) == 0) return 0;
  if (IsWindowVisible() && RefreshPrices() && m_grid.GetSafeHwnd() != nullptr) {
    // Prices change values, not rows: the grid keeps its place.
    const int top = m_grid.GetTopRowIndex();
    ShowRows(FALSE);
    m_grid.SetTopRow(top);
  }
  return 0;
}

CStockKey* CReportGridView::TakeSymbolNotice(WPARAM kind, LPARAM data, char (&szId)[21]) {
  szId[0] = '\0';
  if (kind < 3 || kind > 6 || data == 0) return nullptr;
  std::memcpy(szId, reinterpret_cast<const void*>(data), 20);
  szId[20] = '\0';
  CStockKey* key = m_pool.GetPoolStockKey(szId);
  if (key == nullptr || key->OnHalpSDataNotify(kind, data) == 0) return nullptr;
  key->UpdateQuote();
  return key;
}

void CReportGridView::PoolQuotedSymbols() {
  std::set<std::string> wanted;
  for (const CString& symbol : QuotedSymbols())
    if (!symbol.IsEmpty()) wanted.insert(symbol.GetString());
  for (auto it = m_pooled.begin(); it != m_pooled.end();) {
    if (wanted.count(*it) == 0) {
      m_pool.DelPoolStockKey(it->c_str());
      it = m_pooled.erase(it);
    } else {
      ++it;
    }
  }
  // A symbol the quote library does not know is asked again with the next rows.
  for (const std::string& symbol : wanted)
    if (m_pooled.count(symbol) == 0 && m_pool.AddPoolStockKey(symbol.c_str(), FALSE, TRUE, TRUE, FALSE) != nullptr)
      m_pooled.insert(symbol);
}

void CReportGridView::LayoutReport(CRect area) {
  if (m_reportWnd == nullptr) {
    area.top = m_rcTitle.top;
    LayoutStrips(area);
    return;
  }
  // The window takes the report's area from the view's origin (the strips' rectangles read the
  // same in the view and in the window); it lays them out in its client area.
  area.top = m_rcTitle.top;
  area.InflateRect(2, 2);
  if (m_reportWnd->GetSafeHwnd() == nullptr) return;
  m_reportWnd->MoveWindow(area);
  CRect client;
  m_reportWnd->GetClientRect(&client);
  LayoutReportWnd(client);
}

void CReportGridView::LayoutReportWnd(const CRect& client) {
  CRect area = client;
  area.DeflateRect(2, 2);
  // The window and its grid draw nothing while the strips and the columns move; then the grid
  // and the whole window are drawn once. A hidden window (no report login yet) is left alone:
  // redrawing switched on again would show it.
  CWnd* wnd = m_reportWnd != nullptr && m_reportWnd->GetSafeHwnd() != nullptr ? m_reportWnd.get() : nullptr;
  const bool shown = wnd != nullptr && (wnd->GetStyle() & WS_VISIBLE) != 0;
  if (shown) wnd->SendMessage(WM_SETREDRAW, FALSE, 0);
  if (m_grid.GetSafeHwnd() != nullptr) m_grid.SetRedraw(FALSE);
  LayoutStrips(area);
  if (m_grid.GetSafeHwnd() != nullptr) m_grid.BestFitColumns(TRUE, -1, 10);
  if (shown) wnd->SendMessage(WM_SETREDRAW, TRUE, 0);
  if (m_grid.GetSafeHwnd() != nullptr) {
    m_grid.SetRedraw(TRUE);
    m_grid.RedrawControl();
  }
  if (wnd != nullptr) wnd->Invalidate(TRUE);
}

void CReportGridView::LayoutStrips(CRect area) {
  // The strips are measured in the report's own fonts: lines as high as their tallest glyph,
  // each strip half a line more, that half split above and below its text.
  int line = m_helper.GetReportLineHeight(this, m_fontSet), line2 = m_helper.GetReportLineHeight2(this, m_fontSet);
  if (line <= 0 || line2 <= 0) {
    // Without the font manager's fonts the strips draw in the device's own font: it measures
    // the lines.
    CClientDC dc(this);
    const int own = dc.GetTextExtent("W").cy;
    if (line <= 0) line = own;
    if (line2 <= 0) line2 = own;
  }
  const int gap = line / 2;
  // A strip of the given height from the top (or the bottom) of the area; the whole area when
  // it is not higher than the strip.
  auto take = [gap, &area](int height, bool fromBottom) {
    CRect strip = area;
    if (area.Height() <= height) {
      area.top = area.bottom;
      return strip;
    }
    if (fromBottom) {
      strip.top = area.bottom - height;
      area.bottom = strip.top;
    } else {
      strip.bottom = area.top + height;
      area.top = strip.bottom;
    }
    strip.DeflateRect(0, gap / 2);
    return strip;
  };
  m_rcTitle = take(line2 + 1 + gap, false);
  m_rcAccount = AccountLines() > 0 ? take((line + 1) * AccountLines() + gap, false) : CRect(area.left, area.top, area.right, area.top);
  m_rcSummary = SummaryLines() > 0 ? take((line + 1) * SummaryLines() + gap, true)
                                   : CRect(area.left, area.bottom, area.right, area.bottom);
  if (m_grid.GetSafeHwnd() != nullptr) m_grid.MoveWindow(area);
  m_rcLink.SetRectEmpty();
  if (!HasStatementLink() || m_rcAccount.IsRectEmpty() || GetPaintHost()->FindOwnerFrame(this) == nullptr) return;
  // The link takes the right end of the account line; the whole line when its text is wider.
  CClientDC dc(this);
  CFont* old = dc.SelectObject(&m_font);
  const int width = dc.GetTextExtent(ReportText(kStatementLinkText)).cx;
  dc.SelectObject(old);
  m_rcLink = m_rcAccount;
  if (width <= m_rcAccount.Width()) m_rcLink.left = m_rcAccount.right - width;
  m_rcAccount.right = m_rcLink.left;
  m_rcLink.bottom = std::max<int>(m_rcLink.top, m_rcLink.bottom - 1);
}

void CReportGridView::PaintStatementLink(CDC& dc, COLORREF colour) {
  if (m_rcLink.IsRectEmpty()) return;
  dc.SetTextColor(colour);
  CFont* old = dc.SelectObject(&m_font);
  dc.DrawText(ReportText(kStatementLinkText), CRect(m_rcLink), DT_SINGLELINE | DT_VCENTER | DT_LEFT);
  dc.SelectObject(old);
  if (m_bLinkHover) dc.FillSolidRect(m_rcLink.left, m_rcLink.bottom, m_rcLink.Width(), 1, colour);
}

CString ReportTitleWithName(CDC& dc, const CString& title, int width) {
  const CString name = ReportText(50180);
  const int space = std::max<int>(1, dc.GetTextExtent(" ").cx);
  const int room = width - dc.GetTextExtent(title).cx - dc.GetTextExtent(name).cx;
  const int spaces = std::clamp(room / space, 0, 8);
  return title + CString(' ', spaces) + name;
}

CString CReportGridView::TitleWithReportName(CDC& dc, int width) { return ReportTitleWithName(dc, ReportText(TitleText()), width); }

int CReportGridView::SalesKind() const {
  IPaintHost* host = GetPaintHost();
  return host != nullptr ? host->GetSalesMenuKind(const_cast<CReportGridView*>(this)) : -1;
}

void CReportGridView::OnMouseMove(UINT nFlags, CPoint point) {
  CPoint at = point;
  if (m_reportWnd != nullptr && m_reportWnd->GetSafeHwnd() != nullptr) MapWindowPoints(m_reportWnd.get(), &at, 1);
  const BOOL hover = m_rcLink.PtInRect(at);
  if (hover != m_bLinkHover || hover) {
    m_bLinkHover = hover;
    InvalidateStrip(CRect(m_rcLink.left, m_rcLink.bottom, m_rcLink.right, m_rcLink.bottom + 1), FALSE);
  }
  CReportViewBase::OnMouseMove(nFlags, point);
}

void CReportGridView::OnLButtonDown(UINT nFlags, CPoint point) {
  CPoint at = point;
  if (m_reportWnd != nullptr && m_reportWnd->GetSafeHwnd() != nullptr) MapWindowPoints(m_reportWnd.get(), &at, 1);
  if (!m_rcLink.IsRectEmpty() && m_rcLink.PtInRect(at) && GetPaintHost()->FindOwnerFrame(this) != nullptr) {
    CString url;
    url.Format("module://13?%s", GetReportLogin(this).account.GetString());
    // The document shows the statement in place of this view: nothing of it is used afterwards.
    GetDocHost()->OpenUrl(GetDocument(), url, 0);
    return;
  }
  CReportViewBase::OnLButtonDown(nFlags, point);
}

void CReportGridView::PaintReport(CDC& dc, const CRect&) {
  // A report window paints its strips itself.
  if (m_reportWnd == nullptr) PaintStrips(dc);
}

void CReportGridView::PaintReportWnd(CDC& dc, const CRect& client) {
  dc.FillSolidRect(client, m_clrBack);
  if (!GetReportLogin(this).verified) return;
  dc.SetTextColor(m_clrText);
  dc.SetBkMode(TRANSPARENT);
  CFont* old = dc.SelectObject(&m_font);
  PaintStrips(dc);
  dc.SelectObject(old);
}

void CReportGridView::PaintStrips(CDC& dc) {
  CFont* old = dc.SelectObject(&m_boldFont);
  dc.SetTextColor(m_clrTitle);
  const CString page = TitleRightText();
  CRect title = m_rcTitle;
  title.right -= dc.GetTextExtent(page).cx;
  dc.DrawText(TitleLeftText(dc, title.Width()), title, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
  dc.DrawText(page, m_rcTitle, DT_SINGLELINE | DT_VCENTER | DT_RIGHT);
  dc.SelectObject(&m_font);
  dc.SetTextColor(m_clrText);
  PaintAccount(dc, m_rcAccount);
  PaintSummary(dc, m_rcSummary);
  dc.SelectObject(old);
}
