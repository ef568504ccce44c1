/*
 * Shows trade fills in a layout pane, either as a list or as a running ticker, and keeps the pane
 * subscribed to the accounts that supply them. Push messages reach OnPushNotice, are turned into
 * text lines, filtered by account and kind, and merged into m_grid; the ticker then gets a copy of
 * the list's first rows, so the list is the single source of both displays. The callbacks to the
 * outside live in one static set that RegisterMatchReportPaneMode fills, and a callback left empty
 * is skipped. OnCreate makes the two windows, OnInitialUpdate reads settings and starts listening,
 * and OnDestroy stops listening before the windows go.
 */
#include "miratholm/trade/reports/MatchReportPane.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <utility>

#include "miratholm/common/controls/CModalDialogGuard.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/CFontMgr2.h"
#include "miratholm/common/style/CFontRef.h"
#include "miratholm/common/style/PaintHost.h"
#include "miratholm/common/system/CommonHost.h"
#include "miratholm/common/system/RunModeRules.h"
#include "miratholm/layout/CPageViewWnd.h"
#include "miratholm/layout/CPaneFrame.h"
#include "miratholm/layout/CPaneModeSet.h"
#include "miratholm/layout/LayoutMenus.h"
#include "miratholm/layout/PageViewHost.h"
#include "miratholm/layout/settings/report/CReportModeData.h"
#include "miratholm/layout/settings/sheets/report/CMatchReportModePropertySheet.h"
#include "miratholm/marquee/MatchReportFeed.h"
#include "miratholm/session/quote/CMgrMsg.h"
#include "clientlibs/goxTrade/COrder.h"
#include "clientlibs/VornProxy/VornProxy.h"
#include "clientlibs/WembProxy/WembProxy.h"
#include "clientlibs/goxUtil/CXmlAttrSet.h"
#include "clientlibs/goxUtil/CXmlDoc.h"
#include "platform/mfc/CCmdUI.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CMenu.h"
#include "platform/mfc/afxmsg.h"
#include "platform/win32/codepage.h"

namespace {

// The two 14s answer different questions: this one finds the pane class and its settings, the next
// one asks IsFeatureAllowed whether the pane may listen or be configured.
constexpr int kMatchReportMode = 14;
constexpr int kMatchReportFeature = 14;
// Indexes into the colour scheme. Without a scheme the pane falls back to black behind white text.
constexpr int kBackgroundColor = 20;
constexpr int kTextColor = 21;
constexpr char kDefaultFace[] = "Arial";
constexpr int kDefaultFontSize = 14;
// The three ids must stay consecutive, since the message map binds them as a range from the larger
// to the default command.
constexpr UINT kCmdFontLarger = 6105, kCmdFontSmaller = 6106, kCmdFontDefault = 6107;
constexpr UINT kCmdSettings = 6115;
// The speed setting is the id less 9220, so 9221 to 9223 stand for speeds 1 to 3. Moving these ids
// means changing that subtraction in OnSpeed, OnUpdateSpeed and OnContextMenu too.
constexpr UINT kCmdSpeedFirst = 9221, kCmdSpeedLast = 9223;
constexpr UINT kCmdTitle = 9224;
// The distance from kCmdShowList is the stored show type: 0 for the list, 1 for the ticker.
constexpr UINT kCmdShowList = 9225, kCmdShowTicker = 9226;
constexpr UINT kMsgNotLoggedIn = 57602, kMsgNoAccounts = 57603;
constexpr UINT kMsgRefresh = 0x605;
constexpr UINT kMsgDataNotice = 0x464, kMsgStateNotice = 0x46e;
// The session notice of a state change: code 18 at byte 72 of the 512-byte record, its text
// ("number word") from byte 76.
constexpr size_t kNoticeCode = 72, kNoticeText = 76, kNoticeSize = 512;
constexpr int kStateNoticeCode = 18;

// The callbacks shared by the panes of this mode. Each one may be empty, so callers test it before
// the call.
struct PaneServices {
  std::function<CMgrMsg*()> msg;
  std::function<ActReportBook(int)> book;
  CMatchReportAccountHost accounts;
};

// The static is built on first use and handed out by reference, so a later registration replaces
// the callbacks for panes that already exist as well.
PaneServices& Services() {
  static PaneServices services;
  return services;
}

// Copies the MFC array into standard strings, keeping order and duplicates, so that the account
// lists can be compared and put into sets.
std::vector<std::string> AccountList(const CStringArray& accounts) {
  std::vector<std::string> out;
  for (INT_PTR i = 0; i < accounts.GetSize(); ++i) out.emplace_back(static_cast<LPCSTR>(accounts[i]));
  return out;
}

}  // namespace

// Writes the two results only after the file has been read and its data loaded; on a FALSE return
// the caller's broker and accounts are as they were.
BOOL LoadMatchReportAccountFile(const CString& strPath, CString* pBID, CStringArray* pAccounts) {
  if (pBID == nullptr || pAccounts == nullptr) return FALSE;
  CXmlDoc doc;
  if (!doc.LoadFile(strPath) || !doc.IsLoaded()) return FALSE;
  CXmlAttrSet* set = CXmlAttrSet::Create(doc.GetRoot(), false);
  if (set == nullptr) return FALSE;
  CMatchReportModeData data;
  const BOOL ok = data.Load(set, 0);
  // Released before the result is tested, so the failing path gives the set back too.
  set->Release();
  if (!ok) return FALSE;
  *pBID = data.m_strBID;
  // The caller's earlier entries go first. The null that follows passes no broker, where
  // AuthorizedAccounts passes the pane's own.
  pAccounts->RemoveAll();
  data.GetAccounts(pAccounts, nullptr);
  return TRUE;
}

// Builds a fresh document around an empty Page root, so nothing of an existing file is carried
// over. The file is written only when the data went into the document.
BOOL SaveMatchReportAccountFile(const CString& strPath, const CString& strBID, const CStringArray& accounts) {
  CXmlDoc doc;
  if (!doc.LoadString("<Page/>")) return FALSE;
  CXmlAttrSet* set = CXmlAttrSet::Create(doc.GetRoot(), true);
  if (set == nullptr) return FALSE;
  CMatchReportModeData data;
  data.m_strBID = strBID;
  data.SetAccounts(&accounts);
  const BOOL ok = data.Save(set, 0);
  set->Release();
  return ok && doc.SaveFile(strPath);
}

// Turns the message's window of changed items into report lines, at the same indexes as in the
// message. Items outside the window, and those that fail conversion or are refused, leave an empty
// slot instead of shifting the later ones. An empty accept function takes every line.
CMatchReportLines MatchReportLinesOf(const CMsgSymbol& msg, const ActReportBook& book,
                                     const std::function<BOOL(const CString& msgId, const CString& account, int kind)>& accept) {
  CMatchReportLines lines;
  lines.account = msg.m_strMsgKey;
  lines.first = msg.m_nFirst;
  lines.count = msg.m_nCount;
  // A negative size is raised to 0 before the cast, which would otherwise turn it into a huge
  // count.
  lines.slots.resize(static_cast<size_t>(std::max<INT_PTR>(0, msg.m_items.GetSize())));
  // The window is clipped at both ends. With 5 items, first 3 and count 4, only 3 and 4 are
  // visited; with first -1 and count 3, the loop covers 0 and 1.
  for (int i = std::max(0, msg.m_nFirst); i < msg.m_nFirst + msg.m_nCount && i < static_cast<int>(lines.slots.size()); ++i) {
    COrder report;
    // The account comes from the message key and is in place before the conversion and the line
    // are made.
    report.AccDeal = msg.m_strMsgKey;
    if (!ConvertPushReport(static_cast<LPCSTR>(msg.m_items[i]), &book, &report, nullptr)) continue;
    int kind = 0;
    std::string line = MatchReportLineOfReport(report, &kind);
    // The kind is known only once the line has been built, so the filter has to run after the
    // conversion.
    if (line.empty() || (accept && !accept(msg.m_strMsgID, msg.m_strMsgKey, kind))) continue;
    lines.slots[static_cast<size_t>(i)] = std::move(line);
  }
  // The replaced indexes are passed on in the message's order, whether or not their slot received
  // a line.
  for (INT_PTR i = 0; i < msg.m_changed.GetSize(); ++i) lines.replaced.push_back(static_cast<int>(msg.m_changed[i]));
  return lines;
}

// Carries one push into the list and tells whether the list changed, which decides if the caller
// repaints. Kinds 1 and 4 concern a whole account and use neither the book nor the filter; kinds 2
// and 3 bring lines; other kinds change nothing.
BOOL ApplyMatchReportPush(CMatchReportGridWnd& grid, WPARAM kind, const CMsgSymbol* msg, const ActReportBook& book,
                          const std::function<BOOL(const CString& msgId, const CString& account, int kind)>& accept) {
  if (msg == nullptr) return FALSE;
  switch (kind) {
    case 1:
    case 4:
      // TRUE is the opposite of the flag KeepRowsOfAccounts passes with the accounts that are to
      // stay.
      return grid.FilterAccounts(grid.GetBranches(), {msg->m_strMsgKey}, TRUE) > 0;
    case 2:
    case 3: {
      // The row count is compared as well, so a message that adds no line but alters the number of
      // rows still counts as a change.
      const int before = grid.GetRowCount();
      const int taken = grid.AddFromMessage(MatchReportLinesOf(*msg, book, accept));
      return taken > 0 || grid.GetRowCount() != before;
    }
    default:
      return FALSE;
  }
}

// The host's callback takes precedence and its answer is returned as it is; the message manager is
// used only without it. Removing through the manager reports TRUE, as RemoveRef's outcome is not
// looked at. With neither of the two the result is FALSE.
BOOL SubscribeMatchReportAccount(const CMatchReportAccountHost& host, CMgrMsg* msg, const CString& msgId,
                                 const CString& account, BOOL add) {
  if (host.subscribe) return host.subscribe(msgId, account, add);
  if (msg == nullptr) return FALSE;
  if (add) return msg->AddRef(msgId, account, 0);
  msg->RemoveRef(msgId, account);
  return TRUE;
}

// Replaces the whole callback set, then ties the pane class and the settings class to the same
// mode number. Both are needed: GetSettings asks for the data of that mode and expects this
// settings type.
void RegisterMatchReportPaneMode(std::function<CMgrMsg*()> msg, std::function<ActReportBook(int service)> book,
                                 CMatchReportAccountHost accounts) {
  Services() = PaneServices{std::move(msg), std::move(book), std::move(accounts)};
  SetPaneWndClass(kMatchReportMode, RUNTIME_CLASS(CMatchReportPaneWnd));
  SetModeDataClass(kMatchReportMode, RUNTIME_CLASS(CMatchReportModeData));
}

// Supplies the run-time class through which the framework can create the pane with its default
// constructor, as the registration above requires.
IMPLEMENT_DYNCREATE(CMatchReportPaneWnd, CPaneWnd)

BEGIN_MESSAGE_MAP(CMatchReportPaneWnd, CPaneWnd)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_WM_SIZE()
  ON_WM_ERASEBKGND()
  ON_WM_SETCURSOR()
  ON_WM_KEYDOWN()
  ON_WM_MOUSEWHEEL()
  ON_WM_CONTEXTMENU()
  ON_MESSAGE(WM_COLORSET_CHANGED, OnColorsChanged)
  ON_MESSAGE(kMsgRefresh, OnRefresh)
  ON_MESSAGE(kMsgDataNotice, OnDataNotice)
  ON_MESSAGE(kMsgStateNotice, OnStateNotice)
  ON_MESSAGE(kMsgPushNotice, OnPushNotice)
  ON_MESSAGE(kMsgOpenReportRow, OnOpenOrderPage)
  ON_COMMAND_RANGE(kCmdFontLarger, kCmdFontDefault, OnFontSize)
  ON_COMMAND(kCmdSettings, OnSettingsSheet)
  ON_COMMAND_RANGE(kCmdSpeedFirst, kCmdSpeedLast, OnSpeed)
  ON_UPDATE_COMMAND_UI_RANGE(kCmdSpeedFirst, kCmdSpeedLast, OnUpdateSpeed)
  ON_COMMAND(kCmdTitle, OnToggleTitle)
  ON_UPDATE_COMMAND_UI(kCmdTitle, OnUpdateTitle)
  ON_COMMAND_RANGE(kCmdShowList, kCmdShowTicker, OnShowType)
  ON_UPDATE_COMMAND_UI_RANGE(kCmdShowList, kCmdShowTicker, OnUpdateShowType)
END_MESSAGE_MAP()

CMatchReportPaneWnd::CMatchReportPaneWnd()
    : m_shown(std::make_shared<const std::set<std::string>>()), m_kinds(std::make_shared<const PushKinds>()) {}

CMatchReportPaneWnd::~CMatchReportPaneWnd() = default;

// Gives null when the cell has no data for this mode or data of another type, so a caller has to
// test the result before using it.
CMatchReportModeData* CMatchReportPaneWnd::GetSettings() {
  return dynamic_cast<CMatchReportModeData*>(GetModeData(kMatchReportMode));
}

// Returning -1 makes Windows abandon the creation of the pane, so a missing list or ticker window
// ends it here.
int CMatchReportPaneWnd::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CPaneWnd::OnCreate(lpCreateStruct) == -1) return -1;
  if (!m_grid.Create(this, kGridId)) return -1;
  if (!m_ticker.Create(this, kTickerId)) return -1;
  // The ticker's menu is the pane's, on the items too.
  m_ticker.SetMenuHandler([this](CWnd*, int x, int y) { SendMessage(WM_CONTEXTMENU, (WPARAM)m_hWnd, MAKELPARAM(x, y)); });
  // Starts with no account shown, so a push that arrives before OnInitialUpdate has read broker
  // and settings finds no match.
  Subscribe(FALSE);
  // The stock manager's notices: state changes of the order routing, a new trading day.
  if (Services().accounts.notify) {
    Services().accounts.notify(m_hWnd, TRUE);
    // Remembered so that OnDestroy signs off only a window that has signed on.
    m_bNotifyJoined = TRUE;
  }
  return 0;
}

// The order matters: the broker is needed to pick the accounts, the settings must exist before
// fonts and accounts are read, and the fonts must be chosen before the layout measures the title.
void CMatchReportPaneWnd::OnInitialUpdate() {
  CPaneWnd::OnInitialUpdate();
  const CMatchReportAccountHost& host = Services().accounts;
  m_strBroker.Empty();
  // Cleared again on failure, in case the callback wrote something before giving up.
  if (host.broker && !host.broker(&m_strBroker)) m_strBroker.Empty();
  CMatchReportModeData* settings = GetSettings();
  // A cell of this mode whose page holds no settings for it starts from the defaults.
  if (CPaneModeSet* set = GetModeDataSet(); settings == nullptr && set && set->AddNewModeData(kMatchReportMode)) {
    settings = GetSettings();
    if (settings != nullptr) {
      settings->Validate();
      settings->SetInitialized(1);
    }
  }
  ResolveFonts();
  if (settings != nullptr && IsFeatureAllowed(kMatchReportFeature)) {
    // A system page's accounts are the user's own file's, shared by every system page.
    CString bid;
    CStringArray accounts;
    // The user's file overrides the page's settings only if it loads and names a broker; otherwise
    // the accounts stored with the page stay.
    if (IsSystemPage() && host.load && host.load(&bid, &accounts) && !bid.IsEmpty()) {
      settings->m_strBID = bid;
      settings->SetAccounts(&accounts);
    }
    // Settings that name no broker take the login's. This comes before Subscribe, which asks the
    // settings for the accounts of that broker.
    if (settings->m_strBID.IsEmpty()) settings->m_strBID = m_strBroker;
    Subscribe(TRUE);
  }
  // The fills come as the push messages' updates (OnPushNotice), a refresh's too; the ticker
  // shows the list's newest.
  m_grid.Relayout();
  ApplySpeed();
  RelayoutClient();
  ShowDisplay();
}

// Picks three fonts: text, digits and title. The settings' own font is used where there is one;
// for the others the pane creates and owns one. The title's is 2 larger than the text, so the
// default size 14 gives a title of 16.
void CMatchReportPaneWnd::ResolveFonts() {
  CMatchReportModeData* settings = GetSettings();
  CFontRef* fonts[3] = {settings != nullptr ? settings->GetFont(0) : nullptr,
                        settings != nullptr ? settings->GetFont(1) : nullptr,
                        settings != nullptr ? settings->GetLargerFont(0) : nullptr};
  const int size = settings != nullptr && settings->GetFontSize() > 0 ? settings->GetFontSize() : kDefaultFontSize;
  for (int i = 0; i < 3; ++i) {
    // The windows and m_pTitleFont are handed raw pointers to these owned fonts, so a reset must
    // be followed by the assignments at the end of this method before anything is drawn.
    m_ownFonts[i].reset();
    if (fonts[i] != nullptr) continue;
    CString face = settings != nullptr ? (i == 1 ? settings->GetDigitFontFace() : settings->GetTextFontFace()) : CString();
    if (face.IsEmpty()) face = kDefaultFace;
    m_ownFonts[i].reset(CFontMgr2::CreateFontRef(face, i == 2 ? size + 2 : size, FALSE));
    fonts[i] = m_ownFonts[i].get();
  }
  m_ticker.SetFonts(fonts[0], fonts[1]);
  m_grid.SetFonts(fonts[0], fonts[1]);
  m_pTitleFont = fonts[2];
}

// Gives the accounts the pane may listen to: stored for this broker, not empty and accepted by the
// authorisation callback. Without that callback the other two conditions decide. The set drops
// duplicates, so an account is not subscribed twice under one message.
std::set<std::string> CMatchReportPaneWnd::AuthorizedAccounts() {
  std::set<std::string> out;
  CMatchReportModeData* settings = GetSettings();
  if (settings == nullptr) return out;
  CStringArray accounts;
  // Accounts stored for another broker are not this login's.
  settings->GetAccounts(&accounts, m_strBroker.IsEmpty() ? nullptr : &m_strBroker);
  const auto& authorized = Services().accounts.isAuthorized;
  for (const std::string& a : AccountList(accounts))
    if (!a.empty() && (!authorized || authorized(a.c_str()))) out.insert(a);
  return out;
}

// Derives two things from the settings: the parallel arrays m_channelKeys and m_channelKinds, from
// which Subscribe works, and the PushKinds by which incoming pushes are judged.
void CMatchReportPaneWnd::RebuildChannelKeys() {
  auto kinds = std::make_shared<PushKinds>();
  m_channelKeys.clear();
  m_channelKinds.clear();
  CMatchReportModeData* settings = GetSettings();
  const auto& channel = Services().accounts.channel;
  // Which messages are the order-routing entries' and of which kind, shown or not.
  for (int kind : {kMatchReportOrderKind, kMatchReportFillKind}) {
    CString id;
    if (channel && channel(kind, &id) && !id.IsEmpty()) kinds->channels.emplace_back(static_cast<LPCSTR>(id), kind);
  }
  CUIntArray types;
  if (settings != nullptr) settings->GetShowTypes(&types);
  for (INT_PTR i = 0; i < types.GetSize(); ++i) {
    const int kind = static_cast<int>(types[i]);
    // The kind is noted even if no message id is found for it below, so its lines are still
    // accepted when they come under another message.
    kinds->kinds.insert(kind);
    CString id;
    // An unknown id is stored as an empty string instead of being left out, which keeps the two
    // arrays in step; Subscribe passes over the empty ones.
    if (!channel || !channel(kind, &id)) id.Empty();
    m_channelKeys.push_back(id);
    m_channelKinds.push_back(kind);
  }
  // Put in place as a whole once complete. Whoever still holds the previous pointer goes on seeing
  // an unchanged set.
  m_kinds = std::move(kinds);
}

namespace {

// The account must be shown, and the kind must be one of the chosen ones. For an order-routing
// message the kind bound to its id decides and the line's own kind is ignored: a line of another
// kind under the fill message passes exactly when fills are chosen.
BOOL AcceptPush(const std::set<std::string>& shown, const CMatchReportPaneWnd::PushKinds& kinds, const CString& msgId,
                const CString& account, int kind) {
  if (shown.count(static_cast<LPCSTR>(account)) == 0) return FALSE;
  const std::string id = static_cast<LPCSTR>(msgId);
  // A push under an order-routing entry's message is of that entry's kind.
  for (const auto& [channelId, channelKind] : kinds.channels)
    if (channelId == id) return kinds.kinds.count(channelKind) != 0 ? TRUE : FALSE;
  return kinds.kinds.count(kind) != 0 ? TRUE : FALSE;
}

}  // namespace

// Both pointers can be used without a test: the constructor sets them to empty sets, and later
// they are only replaced by new ones.
BOOL CMatchReportPaneWnd::IsOwnPush(const CString& msgId, const CString& account, int kind) const {
  return AcceptPush(*m_shown, *m_kinds, msgId, account, kind);
}

// Brings the listening in line with the settings, or ends it. There are two routes: the batch
// callback, which takes whole account lists per kind, and single message and account pairs. Both
// keep a record of what was subscribed, because the settings may have changed by the time it must
// be dropped.
void CMatchReportPaneWnd::Subscribe(BOOL bOn) {
  CMgrMsg* msg = Services().msg ? Services().msg() : nullptr;
  std::set<std::string> accounts;
  if (bOn) {
    accounts = AuthorizedAccounts();
    // Without an authorised account listening does not change.
    if (accounts.empty()) return;
  }
  const auto& batch = Services().accounts.subscribeAccounts;
  if (batch) {
    // The stock manager takes each kind's accounts at once: what stays subscribed is not
    // dropped and made again.
    std::map<int, std::set<std::string>> after;
    if (bOn) {
      RebuildChannelKeys();
      for (size_t i = 0; i < m_channelKeys.size(); ++i)
        if (!m_channelKeys[i].IsEmpty()) after[m_channelKinds[i]] = accounts;
    }
    // The kinds of the old and the new state are joined, so that a kind no longer chosen still
    // gets a call that removes its accounts.
    std::set<int> kinds;
    for (const auto& [kind, list] : m_subscribedKinds) kinds.insert(kind);
    for (const auto& [kind, list] : after) kinds.insert(kind);
    for (int kind : kinds) {
      // Both lists are passed in full, not as a difference. Going from accounts A and B to B and C
      // sends add B, C and remove A, B; B stands in both, which marks it as staying.
      CStringArray add, remove;
      for (const std::string& a : after[kind]) add.Add(a.c_str());
      for (const std::string& a : m_subscribedKinds[kind]) remove.Add(a.c_str());
      // Looking up a kind in the maps creates an empty entry, so kinds without accounts can remain
      // in the record; this test keeps them from causing a call.
      if (add.GetSize() > 0 || remove.GetSize() > 0) batch(add, remove, kind);
    }
    m_subscribedKinds = std::move(after);
    if (bOn) {
      // The filter and the rows change together: once an account is gone from m_shown its pushes
      // are refused, and its existing rows leave the list as well.
      m_shown = std::make_shared<const std::set<std::string>>(accounts);
      KeepRowsOfAccounts(accounts);
    } else {
      // Rows are not removed here. The fills already listed stay visible while listening is off,
      // and only new pushes are refused.
      m_channelKeys.clear();
      m_channelKinds.clear();
      m_shown = std::make_shared<const std::set<std::string>>();
    }
    return;
  }
  // The pairs subscribed before are dropped once, whatever comes next.
  for (const auto& [id, account] : m_subscribed) SubscribeMatchReportAccount(Services().accounts, msg, id, account, FALSE);
  m_subscribed.clear();
  if (bOn) {
    RebuildChannelKeys();
    // Set before the pairs are subscribed, so a push delivered during the subscription is already
    // judged by the new accounts.
    m_shown = std::make_shared<const std::set<std::string>>(accounts);
    KeepRowsOfAccounts(accounts);
    // Each account once under each shown kind's order-routing message.
    for (const CString& id : m_channelKeys) {
      if (id.IsEmpty()) continue;
      // Only pairs whose subscription succeeded are recorded, so that a later removal matches an
      // earlier addition.
      for (const std::string& a : accounts)
        if (SubscribeMatchReportAccount(Services().accounts, msg, id, a.c_str(), TRUE))
          m_subscribed.emplace_back(id, CString(a.c_str()));
    }
  } else {
    m_channelKeys.clear();
    m_shown = std::make_shared<const std::set<std::string>>();
  }
}

// An empty set here would keep no account's rows; Subscribe returns before this call when it has
// no authorised account.
void CMatchReportPaneWnd::KeepRowsOfAccounts(const std::set<std::string>& accounts) {
  // The fills of an account the pane no longer shows leave its list.
  std::vector<CString> kept;
  for (const std::string& a : accounts) kept.emplace_back(a.c_str());
  m_grid.FilterAccounts(m_grid.GetBranches(), kept, FALSE);
}

// A page without a view or a host counts as an ordinary page, so the accounts file is then neither
// read nor written.
BOOL CMatchReportPaneWnd::IsSystemPage() {
  CPageViewWnd* view = GetPageViewWnd();
  IPageViewHost* host = view != nullptr ? view->GetHost() : nullptr;
  return host != nullptr && !host->GetSystemPageName().IsEmpty();
}

void CMatchReportPaneWnd::ApplySpeed() {
  if (CMatchReportModeData* settings = GetSettings()) m_ticker.ApplySpeedSetting(settings->m_nSpeed);
}

// Gives one and a half times the height of a full-width character, in whole pixels: 16 gives 24,
// 15 gives 22. The result is 0 without a title or a window. The show type is not considered here;
// Layout and Draw test it themselves.
int CMatchReportPaneWnd::TitleHeight() {
  CMatchReportModeData* settings = GetSettings();
  if (settings == nullptr || settings->GetShowTitle() == 0 || !m_hWnd) return 0;
  CClientDC dc(this);
  const int h = m_pTitleFont != nullptr ? m_pTitleFont->DoCalcTextSize(&dc, ACP("國")).cy : dc.GetTextExtent(ACP("國")).cy;
  return h + h / 2;
}

// Moves only the window in use. The other keeps its old size, so a change of show type has to be
// followed by a new layout, as OnShowType does.
void CMatchReportPaneWnd::Layout(int cx, int cy) {
  CMatchReportModeData* settings = GetSettings();
  if (settings == nullptr) return;
  if (settings->GetShowType() == 0) {
    const int title = TitleHeight();
    // In a pane lower than its title the list gets height 0 instead of a negative one.
    if (m_grid.m_hWnd) m_grid.MoveWindow(0, title, cx, std::max(0, cy - title));
  } else if (settings->GetShowType() == 1) {
    if (m_ticker.m_hWnd) m_ticker.MoveWindow(0, 0, cx, cy);
  }
}

// For changes that alter the layout without a WM_SIZE, such as the title, the font or the show
// type.
void CMatchReportPaneWnd::RelayoutClient() {
  if (!m_hWnd) return;
  CRect rc;
  GetClientRect(&rc);
  Layout(rc.Width(), rc.Height());
}

// Makes the visible window match the show type. The one going away is hidden before the other is
// shown, so the two do not overlap for a moment. The ticker is paused while the list is in use.
void CMatchReportPaneWnd::ShowDisplay() {
  CMatchReportModeData* settings = GetSettings();
  if (settings == nullptr || !m_ticker.m_hWnd || !m_grid.m_hWnd) return;
  if (settings->GetShowType() == 1) {
    if (m_ticker.IsRunning() == 0) m_ticker.SetRunning(1);
    m_ticker.Pause(0);
    m_ticker.Invalidate(FALSE);
    m_grid.ShowWindow(SW_HIDE);
    m_ticker.ShowWindow(SW_SHOW);
  } else if (settings->GetShowType() == 0) {
    m_ticker.ShowWindow(SW_HIDE);
    m_ticker.Pause(1);
    m_grid.ShowWindow(SW_SHOW);
  }
}

void CMatchReportPaneWnd::OnShowPane(BOOL shown) {
  CPaneWnd::OnShowPane(shown);
  // A hidden pane's ticker holds still; shown again it paints at once.
  m_ticker.SetRunning(shown ? 1 : 0);
  if (shown && m_ticker.GetSafeHwnd()) m_ticker.Invalidate(FALSE);
}

// The ticker stands still while the splitter is dragged. Afterwards it runs again only if the pane
// is visible, so the end of a drag does not start a hidden pane's ticker.
void CMatchReportPaneWnd::OnSplitterTracking(BOOL tracking) {
  m_ticker.SetRunning(!tracking && IsShown() ? 1 : 0);
  if (!tracking && m_ticker.GetSafeHwnd()) m_ticker.Invalidate(FALSE);
}

BOOL CMatchReportPaneWnd::CanOpenSettings(BOOL hasSettings) { return hasSettings && IsFeatureAllowed(kMatchReportFeature); }

// Fills the background in either display but writes the title only above the list. The caller owns
// the DC, so font, colour and mode are put back afterwards.
void CMatchReportPaneWnd::Draw(CDC* pDC) {
  if (pDC == nullptr) return;
  CMatchReportModeData* settings = GetSettings();
  CRect rc;
  GetClientRect(&rc);
  CColorScheme* scheme = GetPaintHost()->GetColorScheme(this);
  pDC->FillSolidRect(&rc, scheme != nullptr ? scheme->GetColor(kBackgroundColor) : RGB(0, 0, 0));
  if (settings == nullptr || settings->GetShowTitle() == 0 || settings->GetShowType() != 0) return;
  // Without a title font the DC keeps its current one, the same one TitleHeight measures with in
  // that case.
  CFont* font = m_pTitleFont != nullptr ? m_pTitleFont->GetFont() : nullptr;
  CFont* oldFont = font != nullptr ? pDC->SelectObject(font) : nullptr;
  const COLORREF oldColor = pDC->SetTextColor(scheme != nullptr ? scheme->GetColor(kTextColor) : RGB(255, 255, 255));
  const int oldMode = pDC->SetBkMode(TRANSPARENT);
  CString title;
  if (!title.LoadString(kTitleStringId)) title.Empty();
  // The band has the height Layout leaves free above the list, so the text is centred in that gap;
  // it starts 2 pixels in from the left.
  CRect band(rc.left + 2, rc.top, rc.right, rc.top + TitleHeight());
  pDC->DrawText(title, &band, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
  pDC->SetBkMode(oldMode);
  pDC->SetTextColor(oldColor);
  if (oldFont != nullptr) pDC->SelectObject(oldFont);
}

// Draws the pane into a given DC, such as one with a larger scale. The ticker renders itself
// directly; the list needs the origin moved to its place in the pane.
void CMatchReportPaneWnd::Paint(CDC* pDC, int scale) {
  CMatchReportModeData* settings = GetSettings();
  if (pDC == nullptr || settings == nullptr) return;
  if (settings->GetShowTitle() != 0) Draw(pDC);
  if (settings->GetShowType() == 1) {
    m_ticker.Render(pDC);
  } else if (settings->GetShowType() == 0 && m_grid.m_hWnd) {
    CRect rc;
    m_grid.GetWindowRect(&rc);
    ScreenToClient(&rc);
    // The list's offset is scaled along with its content: at scale 2 a list 24 pixels down starts
    // at 48. The call returns the former origin, which is restored after the drawing.
    const CPoint old = pDC->OffsetViewportOrg(scale * rc.left, scale * rc.top);
    m_grid.PrintTo(pDC, scale);
    pDC->SetViewportOrg(old);
  }
}

// Signing off needs the window handle, and the child windows are destroyed while their parent
// still exists, so both precede the base class's handling.
void CMatchReportPaneWnd::OnDestroy() {
  // No more pushes: the listening ends before the windows go.
  Subscribe(FALSE);
  if (m_bNotifyJoined && Services().accounts.notify) Services().accounts.notify(m_hWnd, FALSE);
  m_bNotifyJoined = FALSE;
  if (m_ticker.GetSafeHwnd()) m_ticker.DestroyWindow();
  if (m_grid.GetSafeHwnd()) m_grid.DestroyWindow();
  CPaneWnd::OnDestroy();
}

void CMatchReportPaneWnd::OnSize(UINT nType, int cx, int cy) {
  CPaneWnd::OnSize(nType, cx, cy);
  // A minimised or empty pane keeps its last layout and is arranged again at the next real size.
  if (nType != SIZE_MINIMIZED && cx > 0 && cy > 0) Layout(cx, cy);
}

BOOL CMatchReportPaneWnd::OnEraseBkgnd(CDC* pDC) {
  CRect rc;
  GetClientRect(&rc);
  CColorScheme* scheme = GetPaintHost()->GetColorScheme(this);
  pDC->FillSolidRect(&rc, scheme != nullptr ? scheme->GetColor(kBackgroundColor) : RGB(0, 0, 0));
  // Tells Windows that the background is done, so it does not erase it again with the class brush.
  return TRUE;
}

BOOL CMatchReportPaneWnd::OnSetCursor(CWnd*, UINT, UINT) {
  if (HCURSOR arrow = ::LoadCursor(nullptr, IDC_ARROW)) ::SetCursor(arrow);
  // TRUE ends the cursor handling here, so the arrow set above stays.
  return TRUE;
}

void CMatchReportPaneWnd::OnKeyDown(UINT nChar, UINT, UINT) {
  // The pane does not act on keys itself; the list receives them even while the ticker is in
  // front.
  if (m_grid.m_hWnd) m_grid.PostMessage(WM_KEYDOWN, nChar, 0);
}

BOOL CMatchReportPaneWnd::OnMouseWheel(UINT, short zDelta, CPoint) {
  // One page a notch-sized turn, whatever its size; less than a notch does nothing.
  const int notches = zDelta / WHEEL_DELTA;
  if (notches != 0 && m_grid.m_hWnd) m_grid.SendMessage(WM_VSCROLL, notches > 0 ? SB_PAGEUP : SB_PAGEDOWN, 0);
  return TRUE;
}

// Sets the items' states by hand before showing the menu, following the same rules as the OnUpdate
// handlers: speeds apply to the ticker, the title to the list.
void CMatchReportPaneWnd::OnContextMenu(CWnd*, CPoint point) {
  if (GetSettings() == nullptr) return;
  CActivePaneScope scope(this);
  CMenu menu;
  if (!LoadLayoutMenu(kMenuId, menu)) return;
  CMenu* popup = menu.GetSubMenu(0);
  if (popup == nullptr) return;
  TrimContextMenu(popup);
  // The items' states are the pane's own; the chosen command comes back here.
  popup->CheckMenuRadioItem(kCmdShowList, kCmdShowTicker, kCmdShowList + static_cast<UINT>(GetSettings()->GetShowType() == 1),
                            MF_BYCOMMAND);
  const BOOL list = GetSettings()->GetShowType() == 0;
  for (UINT id = kCmdSpeedFirst; id <= kCmdSpeedLast; ++id) {
    popup->EnableMenuItem(id, MF_BYCOMMAND | (list ? MF_GRAYED : MF_ENABLED));
    popup->CheckMenuItem(id, MF_BYCOMMAND | (!list && GetSettings()->m_nSpeed == static_cast<int>(id - 9220) ? MF_CHECKED : MF_UNCHECKED));
  }
  popup->EnableMenuItem(kCmdTitle, MF_BYCOMMAND | (list ? MF_ENABLED : MF_GRAYED));
  popup->CheckMenuItem(kCmdTitle, MF_BYCOMMAND | (GetSettings()->GetShowTitle() != 0 ? MF_CHECKED : MF_UNCHECKED));
  // The menu runs its own message loop until it closes, so the ticker is marked busy for that
  // time. The former value is put back afterwards, not simply 0, in case it was busy already.
  const int hold = m_ticker.SetBusy(1);
  const UINT id = static_cast<UINT>(popup->TrackPopupMenu(TPM_RETURNCMD | TPM_RIGHTBUTTON, point.x, point.y, this));
  m_ticker.SetBusy(hold);
  menu.DestroyMenu();
  // With TPM_RETURNCMD the menu returns the chosen id instead of sending it, so the command is
  // sent here, through the message map. An id of 0 means that nothing was chosen.
  if (id != 0) SendMessage(WM_COMMAND, id, 0);
}

LRESULT CMatchReportPaneWnd::OnColorsChanged(WPARAM, LPARAM) {
  if (m_grid.GetSafeHwnd()) m_grid.OnColorSetChange();
  if (IsReady()) RepaintAll();
  return 0;
}

// Empties the stored messages and both displays, then has the same messages delivered again.
// Clearing must be finished before the first request, or reports that had already come back would
// be wiped.
LRESULT CMatchReportPaneWnd::OnRefresh(WPARAM, LPARAM) {
  if (!IsReady() || GetSettings() == nullptr) return 0;
  const std::set<std::string> accounts = AuthorizedAccounts();
  CMgrMsg* msg = Services().msg ? Services().msg() : nullptr;
  // The messages of the shown accounts: under the kinds' order-routing entries, and those the
  // push-message module holds of the trade services' own channels.
  std::vector<std::pair<CString, CString>> messages;
  // A pair may come from the pane's own keys and again from the manager's list; the check lets it
  // in once, so it is cleared and requested once.
  auto add = [&](const CString& id, const CString& account) {
    if (id.IsEmpty() || account.IsEmpty()) return;
    for (const auto& m : messages)
      if (m.first == id && m.second == account) return;
    messages.emplace_back(id, account);
  };
  for (const CString& id : m_channelKeys)
    for (const std::string& a : accounts) add(id, a.c_str());
  if (msg != nullptr)
    for (const auto& [id, account] : msg->GetMessages())
      if (accounts.count(static_cast<LPCSTR>(account)) != 0) add(id, account);
  for (const auto& [id, account] : messages) {
    HalpMsgClearBuffer(id, account);
    if (msg != nullptr) msg->ClearMessageData(id, account);
  }
  m_grid.Rebuild();
  m_ticker.RefreshData();
  FeedTickerFromList();
  RepaintAll();
  // Everything again from the push server; it comes back as pushes.
  for (const auto& [id, account] : messages) {
    if (Services().accounts.refresh)
      Services().accounts.refresh(id, account);
    else if (msg != nullptr)
      msg->RedeliverMessage(id, account);
  }
  return 0;
}

// The return value says whether the notice was recognised, not whether the list changed: 0 for a
// missing message or a kind above 4, otherwise 1. Kind 0 is acknowledged and has no further
// effect.
LRESULT CMatchReportPaneWnd::OnPushNotice(WPARAM wParam, LPARAM lParam) {
  // Every push of a known kind is answered as taken, the pane ready or not.
  if (lParam == 0 || wParam > 4) return 0;
  if (wParam == 0 || !IsReady()) return 1;
  const auto* msg = reinterpret_cast<const CMsgSymbol*>(lParam);
  // The book is chosen by the message's owner, so each message is converted with the one that
  // belongs to it.
  const ActReportBook book = Services().book ? Services().book(msg->m_nOwner) : ActReportBook();
  auto accept = [this](const CString& msgId, const CString& account, int kind) { return IsOwnPush(msgId, account, kind); };
  if (!ApplyMatchReportPush(m_grid, wParam, msg, book, accept)) return 1;
  if (m_grid.m_hWnd) m_grid.Invalidate(FALSE);
  if (wParam == 2 || wParam == 3) FeedTickerFromList();
  return 1;
}

// Copies rows from the top of the list until the ticker's capacity is reached. An empty list hands
// over an empty set of records.
void CMatchReportPaneWnd::FeedTickerFromList() {
  std::vector<CMatchReportRecord> newest;
  for (int i = 0; i < m_grid.GetRowCount() && newest.size() < CMatchReportTickerSource::kCapacity; ++i)
    newest.push_back(m_grid.GetRow(i));
  m_ticker.SetRecords(newest);
}

LRESULT CMatchReportPaneWnd::OnDataNotice(WPARAM wParam, LPARAM) {
  // A new trading day: the list starts again.
  if (IsReady() && wParam == 1) {
    m_grid.Rebuild();
    if (m_grid.m_hWnd) m_grid.Invalidate(FALSE);
  }
  return 0;
}

// Reads the state from a raw record and switches the listening accordingly. Notices of another
// kind or code, and texts without a leading number, return 0; a readable state returns 1 even if
// it calls for no change, such as 1.
LRESULT CMatchReportPaneWnd::OnStateNotice(WPARAM wParam, LPARAM lParam) {
  if (!IsReady() || !m_hWnd || wParam != 3 || lParam == 0) return 0;
  const auto* record = reinterpret_cast<const char*>(lParam);
  int32_t code = 0;
  // Copied byte by byte into the integer, so the record needs no particular alignment.
  std::memcpy(&code, record + kNoticeCode, sizeof code);
  if (code != kStateNoticeCode) return 0;
  // The length is limited to the 436 bytes left in the record, so a text without a terminator is
  // not read past its end.
  const std::string text(record + kNoticeText, strnlen(record + kNoticeText, kNoticeSize - kNoticeText));
  if (text.empty()) return 0;
  char* end = nullptr;
  // Only the leading number counts: "2 word" gives 2. If no digit is found, end stays at the start
  // and the notice is ignored, instead of being taken for state 0, which would stop the listening.
  const long state = std::strtol(text.c_str(), &end, 10);
  if (end == text.c_str()) return 0;
  // The order routing is up again (2, 3): listen anew; it is down (0): stop.
  if ((state == 2 || state == 3) && IsFeatureAllowed(kMatchReportFeature)) Subscribe(TRUE);
  else if (state == 0) Subscribe(FALSE);
  return 1;
}

// The message's wParam points to the opened row. Without a row, a text or a callback the answer is
// FALSE.
LRESULT CMatchReportPaneWnd::OnOpenOrderPage(WPARAM wParam, LPARAM) {
  const auto* row = reinterpret_cast<const CMatchReportRowOpen*>(wParam);
  if (row == nullptr || row->text.IsEmpty() || !Services().accounts.openRow) return FALSE;
  return Services().accounts.openRow(this, row->text, row->market);
}

void CMatchReportPaneWnd::RepaintAll() {
  if (m_hWnd) Invalidate();
  if (m_grid.m_hWnd) m_grid.Invalidate(FALSE);
  if (m_ticker.m_hWnd) m_ticker.Invalidate(FALSE);
}

void CMatchReportPaneWnd::MarkModified() {
  if (CPaneFrame* frame = GetPaneFrame()) frame->SetModifiedLevel(2, TRUE, FALSE);
}

// The fonts come first because the layout takes the title's height from m_pTitleFont; the list and
// the ticker then measure their content with the new fonts.
void CMatchReportPaneWnd::RelayoutFonts() {
  ResolveFonts();
  RelayoutClient();
  if (m_hWnd) Invalidate();
  m_grid.OnFontChanged();
  m_ticker.Remeasure();
}

// Any id other than larger or smaller resets the size; the message map lets only the default
// command through to that branch.
void CMatchReportPaneWnd::OnFontSize(UINT nID) {
  CMatchReportModeData* settings = GetSettings();
  if (!IsReady() || settings == nullptr) return;
  if (nID == kCmdFontLarger) settings->IncreaseFontSize();
  else if (nID == kCmdFontSmaller) settings->DecreaseFontSize();
  else settings->ResetFontSize();
  RelayoutFonts();
  MarkModified();
}

void CMatchReportPaneWnd::OnSpeed(UINT nID) {
  CMatchReportModeData* settings = GetSettings();
  const int speed = static_cast<int>(nID - 9220);
  // Choosing the current speed again returns early, so the page is not marked as modified for
  // nothing.
  if (settings == nullptr || settings->m_nSpeed == speed) return;
  settings->m_nSpeed = speed;
  ApplySpeed();
  MarkModified();
}

void CMatchReportPaneWnd::OnUpdateSpeed(CCmdUI* pCmdUI) {
  CMatchReportModeData* settings = GetSettings();
  const BOOL ticker = settings != nullptr && settings->GetShowType() != 0;
  pCmdUI->Enable(ticker);
  // The check on ticker comes first and is false without settings, so the null pointer is not
  // followed.
  pCmdUI->SetCheck(ticker && settings->m_nSpeed == static_cast<int>(pCmdUI->m_nID - 9220) ? 1 : 0);
}

void CMatchReportPaneWnd::OnToggleTitle() {
  CMatchReportModeData* settings = GetSettings();
  if (settings == nullptr) return;
  settings->SetShowTitle(settings->GetShowTitle() != 0 ? 0 : 1);
  // The list has to move before the repaint, because the title's band above it has just appeared
  // or vanished.
  RelayoutClient();
  if (m_hWnd) Invalidate();
  MarkModified();
}

void CMatchReportPaneWnd::OnUpdateTitle(CCmdUI* pCmdUI) {
  CMatchReportModeData* settings = GetSettings();
  pCmdUI->Enable(settings != nullptr && settings->GetShowType() != 1);
  pCmdUI->SetCheck(settings != nullptr && settings->GetShowTitle() != 0 ? 1 : 0);
}

void CMatchReportPaneWnd::OnShowType(UINT nID) {
  CMatchReportModeData* settings = GetSettings();
  const int type = static_cast<int>(nID - kCmdShowList);
  if (settings == nullptr || settings->GetShowType() == type) return;
  settings->SetShowType(type);
  // The windows are swapped first, then laid out: the one now shown was not moved while it was
  // hidden.
  ShowDisplay();
  RelayoutClient();
  if (m_hWnd) Invalidate();
  MarkModified();
}

void CMatchReportPaneWnd::OnUpdateShowType(CCmdUI* pCmdUI) {
  CMatchReportModeData* settings = GetSettings();
  pCmdUI->Enable(TRUE);
  pCmdUI->SetCheck(settings != nullptr && static_cast<int>(pCmdUI->m_nID - kCmdShowList) == settings->GetShowType() ? 1 : 0);
}

// The login is tested before the feature, so a user who is not logged in is told that and not that
// accounts are missing. A locked page ends the command without a message.
void CMatchReportPaneWnd::OnSettingsSheet() {
  if (!VornIsLogin()) {
    GetCommonHost()->AppMessageBoxId(this, kMsgNotLoggedIn, MB_OK | MB_ICONINFORMATION);
    return;
  }
  if (!IsFeatureAllowed(kMatchReportFeature)) {
    GetCommonHost()->AppMessageBoxId(this, kMsgNoAccounts, MB_OK | MB_ICONINFORMATION);
    return;
  }
  CMatchReportModeData* settings = GetSettings();
  if (settings == nullptr) return;
  if (CPageViewWnd* view = GetPageViewWnd(); view != nullptr && view->IsPageLocked()) return;
  CModalDialogGuard guard;
  // The guard is a local object, so it lives until this method returns and covers the whole time
  // the sheet is open.
  if (!guard.CanShowDialog(this)) return;
  // The sheet edits a copy; the pane takes it only when the user confirmed it.
  CMatchReportModePropertySheet sheet(this);
  sheet.m_data.CopyFrom(settings);
  const CMatchReportAccountHost& host = Services().accounts;
  sheet.m_pageAccount.SetHost({host.isAuthorized, host.userName, host.notify});
  if (sheet.DoModal() != IDOK) return;
  if (ApplySettings(&sheet.m_data) && m_hWnd) Invalidate();
}

// Takes over the new settings and redoes only what the differences call for. FALSE means that one
// of the two settings was missing; TRUE does not imply that anything changed, and the page is
// marked as modified either way.
BOOL CMatchReportPaneWnd::ApplySettings(const CMatchReportModeData* pNew) {
  CMatchReportModeData* settings = GetSettings();
  if (settings == nullptr || pNew == nullptr) return FALSE;
  MarkModified();
  // The old values must be saved before CopyFrom, which overwrites the same settings object in
  // place.
  const int oldTitle = settings->GetShowTitle(), oldSize = settings->GetFontSize();
  const CString oldText = settings->GetTextFontFace(), oldDigit = settings->GetDigitFontFace();
  CUIntArray oldTypes;
  settings->GetShowTypes(&oldTypes);
  CStringArray oldAccounts;
  settings->GetAccounts(&oldAccounts, m_strBroker.IsEmpty() ? nullptr : &m_strBroker);
  const int oldSpeed = settings->m_nSpeed, oldType = settings->GetShowType();
  settings->CopyFrom(pNew);
  if (settings->GetShowType() != oldType || settings->m_nSpeed != oldSpeed) {
    RelayoutClient();
    ShowDisplay();
    RepaintAll();
  }
  if (settings->m_nSpeed != oldSpeed) {
    ApplySpeed();
    RepaintAll();
  }
  if (settings->GetFontSize() != oldSize || settings->GetTextFontFace() != oldText || settings->GetDigitFontFace() != oldDigit)
    RelayoutFonts();
  if (settings->GetShowTitle() != oldTitle) {
    RelayoutClient();
    RepaintAll();
  }
  // The same accounts in another order, or the same kinds, change no listening.
  CUIntArray newTypes;
  settings->GetShowTypes(&newTypes);
  CStringArray newAccounts;
  settings->GetAccounts(&newAccounts, m_strBroker.IsEmpty() ? nullptr : &m_strBroker);
  const std::vector<std::string> before = AccountList(oldAccounts), after = AccountList(newAccounts);
  // Equal sizes plus each new account found among the old ones count as the same: A, B and B, A
  // match, while A, B and A, C do not. The kinds below are compared in the same manner.
  bool sameAccounts = before.size() == after.size();
  for (const std::string& a : after)
    if (sameAccounts && std::find(before.begin(), before.end(), a) == before.end()) sameAccounts = false;
  bool sameTypes = oldTypes.GetSize() == newTypes.GetSize();
  for (INT_PTR i = 0; sameTypes && i < oldTypes.GetSize(); ++i) {
    bool found = false;
    for (INT_PTR j = 0; j < newTypes.GetSize() && !found; ++j) found = oldTypes[i] == newTypes[j];
    sameTypes = found;
  }
  if (sameAccounts && sameTypes) return TRUE;
  // The rows belong to the former selection, so the list is rebuilt, and the ticker filled from
  // it, before listening starts anew.
  m_grid.Rebuild();
  m_ticker.RefreshData();
  FeedTickerFromList();
  RepaintAll();
  if (IsFeatureAllowed(kMatchReportFeature)) {
    if (IsSystemPage() && Services().accounts.save) {
      CStringArray authorized;
      // Only accounts that pass the authorisation are saved to the shared file, under the login's
      // broker.
      for (const std::string& a : AuthorizedAccounts()) authorized.Add(a.c_str());
      Services().accounts.save(m_strBroker, authorized);
    }
    // Stopping first is needed: Subscribe(TRUE) leaves the listening as it is when no account is
    // authorised, so on its own it could keep the former accounts subscribed.
    Subscribe(FALSE);
    Subscribe(TRUE);
    RepaintAll();
  }
  return TRUE;
}
