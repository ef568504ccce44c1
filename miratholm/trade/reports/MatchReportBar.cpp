/*
 * Connects a docked strip of order and fill reports to its stored settings, the current branch and
 * the push notices. Settings go from the profile section into CMatchReportBarData, then through
 * the host's Apply to the bar window, which hands them to the grid; the grid's copy is the one the
 * window reads afterwards. Listen turns that copy into subscriptions and two shared snapshots,
 * m_shown and m_kinds, and OnPushNotice filters incoming messages against them. The window ignores
 * settings and notices until Initialize has run, so Apply presets the settings, initialises the
 * window and only then applies them.
 */
#include "miratholm/trade/reports/MatchReportBar.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <map>

#include "clientlibs/GoxLog/GoxLog.h"
#include "clientlibs/goxUtil/IAttrSet.h"
#include "clientlibs/goxUtil/CAttrSetHelper.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/CFontMgr2.h"
#include "miratholm/common/style/CFontRef.h"
#include "miratholm/common/style/PaintHost.h"
#include "miratholm/common/system/RunModeRules.h"
#include "miratholm/layout/LayoutMenus.h"
#include "miratholm/layout/settings/ModeFields.h"
#include "miratholm/session/quote/CMgrMsg.h"
#include "platform/mfc/CCmdUI.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CException.h"
#include "platform/mfc/CMenu.h"
#include "platform/mfc/CWinApp.h"
#include "platform/mfc/afxmsg.h"
#include "platform/xtp/CXTPCommandBars.h"

namespace {

constexpr int kMatchReportFeature = 14;
// Length is the only mark of a bare account: an entry of exactly this length has no branch in
// front, and the saving code puts a branch in front of such entries only.
constexpr int kAccountLength = 7;
constexpr int kBackgroundColor = 20;
constexpr UINT kMsgDataNotice = 0x464, kMsgStateNotice = 0x46e;
// The stock manager's state notice: code 18 at byte 72 of the 512-byte record, its text
// ("number word") from byte 76.
constexpr size_t kNoticeCode = 72, kNoticeText = 76, kNoticeSize = 512;
constexpr int kStateNoticeCode = 18;
constexpr char kSection[] = "Setting";

// Gives "1,2" for the kinds 1 and 2 and an empty string for no kinds. LoadFromConfig takes the
// same form apart again with PopToken.
CString JoinKinds(const CUIntArray& kinds) {
  CString out;
  for (INT_PTR i = 0; i < kinds.GetSize(); ++i) {
    CString one;
    one.Format("%u", kinds[i]);
    if (i > 0) out += ",";
    out += one;
  }
  return out;
}

}  // namespace

IMPLEMENT_DYNCREATE(CMatchReportBarData, CMatchReportModeData)

BOOL PopToken(CString& text, char separator, CString& token) {
  // An empty text ends the caller's loop, so a separator at the very end yields no last empty
  // token: "a," gives just "a". Two separators in a row do give an empty token, as "1,,2" gives
  // "1", "" and "2", which is why the callers skip empty ones.
  if (text.IsEmpty()) return FALSE;
  const int at = text.Find(separator);
  if (at < 0) {
    token = text;
    text.Empty();
  } else {
    // The token has to be cut before the text is shortened, since both come from the same string.
    token = text.Left(at);
    text = text.Mid(at + 1);
  }
  return TRUE;
}

// Save and Load walk this one table, so an attribute added here is both written and read. It is
// built on the first call and kept; the accounts row is static too, because the table holds its
// address.
const std::vector<ModeField>& CMatchReportBarData::BarFields() {
  static const ModeCustomRow accounts = {
      [](CAttrSetHelper& h, const char*, CModeData& d) {
        auto& bar = static_cast<CMatchReportBarData&>(d);
        CStringArray stored;
        bar.GetAccounts(&stored, nullptr);
        CString branch;
        if (ReadBranchId(&branch, TRUE) && !branch.IsEmpty()) {
          // With branch "1234" the account "5678901" is written as "12345678901". An entry of
          // another length is left alone, so a branch already in front is not added twice.
          for (INT_PTR i = 0; i < stored.GetSize(); ++i)
            if (stored[i].GetLength() == kAccountLength) stored[i] = branch + stored[i];
        } else {
          branch.Empty();
        }
        h.SetAttr("BID", branch);
        h.SetAttr("Accounts", stored);
      },
      [](CAttrSetHelper& h, const char*, CModeData& d) {
        auto& bar = static_cast<CMatchReportBarData&>(d);
        CString current;
        if (!ReadBranchId(&current, FALSE)) current.Empty();
        h.GetOptionalAttr("BID", bar.m_strBID, current);
        CStringArray stored, kept;
        h.GetOptionalAttr("Accounts", stored, CStringArray());
        // Only the current branch's accounts; without a branch the list stays as stored.
        for (INT_PTR i = 0; i < stored.GetSize(); ++i) {
          const CString& entry = stored[i];
          // The branch is taken as the first four characters. With current "1234", "5678901" is
          // kept as it is, "12345678901" is kept as "5678901" and "99995678901" is dropped.
          if (current.IsEmpty() || entry.GetLength() == kAccountLength) kept.Add(entry);
          else if (entry.Left(4) == current) kept.Add(entry.Mid(4));
        }
        bar.SetAccounts(&kept);
      },
  };
  static const std::vector<ModeField> fields = {
      ModeFontField("MatchFontSize", "MatchTextFontFace", "MatchDigitFontFace").With(ModeField::kInitOnly),
      ModeCustom("Accounts", &accounts),
      ModeUInts("DisType", &CMatchReportBarData::m_arDisType),
      ModeInt("MatchRows", &CMatchReportBarData::m_nMatchRows, kMinRows),
  };
  return fields;
}

BOOL CMatchReportBarData::Save(IAttrSet* set, int) {
  try {
    return SaveModeFields(set, *this, BarFields());
  } catch (CException* e) {
    // An MFC exception caught by pointer has to be released with Delete. The caller sees a plain
    // FALSE, not the exception.
    e->Delete();
    return FALSE;
  }
}

BOOL CMatchReportBarData::Load(IAttrSet* set, int) {
  try {
    return LoadModeFields(set, *this, BarFields());
  } catch (CException* e) {
    e->Delete();
    return FALSE;
  }
}

void CMatchReportBarData::Validate() {
  // The fonts only: the bar keeps every account it follows.
  CModeData::Validate();
  // A count out of range is not moved to the nearest bound: 12 becomes 3, not 10.
  if (m_nMatchRows < kMinRows || m_nMatchRows > kMaxRows) m_nMatchRows = kMinRows;
}

void CMatchReportBarData::CopyFrom(const CModeData* other) {
  // Settings of another mode, or a null pointer, fail the cast and go to the base copy, which
  // leaves m_nMatchRows as it was.
  if (const auto* bar = dynamic_cast<const CMatchReportBarData*>(other)) CopySettings(*bar);
  else CMatchReportModeData::CopyFrom(other);
}

CMatchReportBarData& CMatchReportBarData::CopySettings(const CMatchReportBarData& other) {
  if (&other == this) return *this;
  // The base assignment carries the accounts, kinds and fonts. A field added to this class has to
  // be copied here as well.
  CMatchReportModeData::operator=(other);
  m_nMatchRows = other.m_nMatchRows;
  return *this;
}

// Without a branch both BID and Accounts are skipped together, so the stored pair still belongs
// together. Kinds, line count and fonts are written in either case. The result tells only whether
// there was a config to write to.
BOOL CMatchReportBarData::SaveToConfig(IAttrSet* config, const CString* currentBid) {
  if (config == nullptr) return FALSE;
  // Accounts are stored under the branch they belong to; without one they stay as stored.
  if (currentBid != nullptr && !currentBid->IsEmpty()) {
    m_strBID = *currentBid;
    CStringArray accounts;
    GetAccounts(&accounts, nullptr);
    CString joined;
    // A bare account takes the branch in front; any other entry is written as it is.
    for (INT_PTR i = 0; i < accounts.GetSize(); ++i) {
      if (i > 0) joined += ",";
      joined += accounts[i].GetLength() == kAccountLength ? *currentBid + accounts[i] : accounts[i];
    }
    config->SetAttrText("BID", m_strBID);
    config->SetAttrText("Accounts", joined);
  }
  CUIntArray kinds;
  GetShowTypes(&kinds);
  config->SetAttrText("DisType", JoinKinds(kinds));
  config->SetAttrInt("MatchRows", m_nMatchRows);
  config->SetAttrInt("MatchFontSize", GetFontSize());
  config->SetAttrText("MatchTextFontFace", GetTextFontFace());
  config->SetAttrText("MatchDigitFontFace", GetDigitFontFace());
  return TRUE;
}

BOOL CMatchReportBarData::LoadFromConfig(IAttrSet* config, const CString* currentBid) {
  if (config == nullptr) return FALSE;
  CString bid;
  // The stored BID goes first; currentBid fills in only when the stored one is missing or empty.
  // The accounts below are matched against whichever was taken.
  if (!config->GetAttrText("BID", bid) || bid.IsEmpty()) bid = currentBid != nullptr ? *currentBid : CString();
  m_strBID = bid;
  // Only entries of the stored branch: a bare account or another branch's is no account here.
  CString text, token;
  CStringArray accounts;
  if (!config->GetAttrText("Accounts", text)) text.Empty();
  while (PopToken(text, ',', token)) {
    // Unlike Load, this drops bare accounts. With bid "1234" the text
    // "12345678901,5678901,99991112223" leaves the single account "5678901", taken from the first
    // entry. The length test below also drops an entry that is the branch alone, which would leave
    // an empty account.
    if (token.IsEmpty() || token.GetLength() == kAccountLength) continue;
    if (!bid.IsEmpty() && token.GetLength() > bid.GetLength() && token.Left(bid.GetLength()) == bid)
      accounts.Add(token.Mid(bid.GetLength()));
  }
  SetAccounts(&accounts);
  CUIntArray kinds;
  if (!config->GetAttrText("DisType", text)) text.Empty();
  while (PopToken(text, ',', token)) {
    if (token.IsEmpty()) continue;
    char* end = nullptr;
    const long v = std::strtol(token.GetString(), &end, 10);
    // The number must fill the whole token, so "2x" is dropped along with words and other numbers.
    // "1,2,1,5" therefore ends as the kinds 1 and 2, in the order first met.
    if (end == token.GetString() || *end != '\0' || (v != 1 && v != 2)) continue;
    bool seen = false;
    for (INT_PTR i = 0; i < kinds.GetSize() && !seen; ++i) seen = kinds[i] == static_cast<UINT>(v);
    if (!seen) kinds.Add(static_cast<UINT>(v));
  }
  SetShowTypes(&kinds);
  int value = 0;
  m_nMatchRows = config->GetAttrInt("MatchRows", value) ? value : kMinRows;
  SetFontSize(config->GetAttrInt("MatchFontSize", value) ? value : 0);
  CString face;
  SetTextFontFace(config->GetAttrText("MatchTextFontFace", face) ? face : CString());
  SetDigitFontFace(config->GetAttrText("MatchDigitFontFace", face) ? face : CString());
  // Runs last, so that the defaults for missing entries and odd stored values alike pass through
  // it.
  Validate();
  return TRUE;
}

namespace {

// The application's profile section seen as one element's attributes.
class CProfileSection : public IAttrSet {
 public:
  BOOL GetAttrText(LPCSTR name, CString& value) override {
    CWinApp* app = AfxGetApp();
    if (!app) return FALSE;
    // GetProfileString hands back the default for an absent entry. A default that is no ordinary
    // setting lets an entry stored as empty be told from one that is missing; in the missing case
    // value stays untouched.
    static const char kMissing[] = "\x01";
    const CString v = app->GetProfileString(kSection, name, kMissing);
    if (v == kMissing) return FALSE;
    value = v;
    return TRUE;
  }
  BOOL SetAttrText(LPCSTR name, LPCSTR value) override {
    CWinApp* app = AfxGetApp();
    // WriteProfileString takes a null value as a request to delete the entry, so null is written
    // as an empty string instead.
    return app && app->WriteProfileString(kSection, name, value ? value : "");
  }
  BOOL GetAttrInt(LPCSTR name, int& value) override {
    CWinApp* app = AfxGetApp();
    if (!app) return FALSE;
    // INT_MIN stands for "no entry", so a stored INT_MIN would read as missing too. The comparison
    // is unsigned because GetProfileInt returns a UINT; the cast back restores negative values.
    const UINT missing = static_cast<UINT>(INT_MIN);
    const UINT v = app->GetProfileInt(kSection, name, static_cast<int>(missing));
    if (v == missing) return FALSE;
    value = static_cast<int>(v);
    return TRUE;
  }
  BOOL SetAttrInt(LPCSTR name, int value) override {
    CWinApp* app = AfxGetApp();
    return app && app->WriteProfileInt(kSection, name, value);
  }
  // A profile section is flat, so there are no child elements to offer.
  IAttrSet* GetChild(LPCSTR) override { return nullptr; }
  IAttrSet* GetKeyedChild(LPCSTR, LPCSTR, LPCSTR) override { return nullptr; }
  BOOL GetXml(CString&) override { return FALSE; }
  // The object lives on the stack of the load and save functions, so there is nothing to free.
  void Release() override {}
};

}  // namespace

BOOL LoadMatchReportBarConfig(CMatchReportBarData& data, const CString* currentBid) {
  CProfileSection set;
  try {
    return data.LoadFromConfig(&set, currentBid);
  } catch (CException* e) {
    e->Delete();
    return FALSE;
  }
}

BOOL SaveMatchReportBarConfig(CMatchReportBarData& data, const CString* currentBid) {
  CProfileSection set;
  try {
    return data.SaveToConfig(&set, currentBid);
  } catch (CException* e) {
    e->Delete();
    return FALSE;
  }
}

// ---- Services ----

CMatchReportBarServices& GetMatchReportBarServices() {
  // Created on first use and then kept, so the reference stays valid; registering replaces its
  // contents, not the object.
  static CMatchReportBarServices services;
  return services;
}

// Replaces the whole set, also for windows that already exist, since they look the services up at
// each use. The notify function is the exception: OnCreate joins just once, so it has to be
// registered before the bar window is created.
void RegisterMatchReportBar(CMatchReportBarServices services) { GetMatchReportBarServices() = std::move(services); }

// ---- Bar window ----

BEGIN_MESSAGE_MAP(CMatchReportBarWnd, CWnd)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_WM_SIZE()
  ON_WM_ERASEBKGND()
  ON_WM_CONTEXTMENU()
  ON_MESSAGE(kMsgStateNotice, OnStateNotice)
  ON_MESSAGE(kMsgDataNotice, OnDataNotice)
  ON_MESSAGE(kMsgPushNotice, OnPushNotice)
  ON_MESSAGE(WM_COLORSET_CHANGED, OnColorsChanged)
  ON_MESSAGE(kMsgOpenAccountQuery, OnOpenAccountQuery)
  ON_COMMAND_RANGE(kCmdShowBar, kCmdSettings, OnBarCommand)
  ON_UPDATE_COMMAND_UI_RANGE(kCmdShowBar, kCmdSettings, OnUpdateBarCommand)
END_MESSAGE_MAP()

CMatchReportBarWnd::CMatchReportBarWnd()
    : m_shown(std::make_shared<const std::set<std::string>>()),
      m_kinds(std::make_shared<const CMatchReportPaneWnd::PushKinds>()) {}

CMatchReportBarWnd::~CMatchReportBarWnd() = default;

BOOL CMatchReportBarWnd::Create(CWnd* parent) {
  // The window starts with an empty rectangle and hidden. The host's LayoutChildren gives it its
  // size and shows it.
  return CreateEx(0, nullptr, "", WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, 0, 0, 0, 0,
                  parent != nullptr ? parent->GetSafeHwnd() : nullptr,
                  reinterpret_cast<HMENU>(static_cast<UINT_PTR>(kId)));
}

int CMatchReportBarWnd::OnCreate(LPCREATESTRUCT cs) {
  if (CWnd::OnCreate(cs) == -1) return -1;
  // Returning 0 lets the window live on without a list. Initialize then returns early, IsReady
  // stays FALSE, and the notify list is not joined.
  if (!m_grid.Create(this, kListId)) return 0;
  Listen(FALSE);
  const CMatchReportAccountHost& host = GetMatchReportBarServices().accounts;
  if (host.notify) {
    host.notify(m_hWnd, TRUE);
    m_bNotifyJoined = TRUE;
  }
  m_grid.ShowWindow(SW_SHOW);
  m_grid.EnableWindow(TRUE);
  return 0;
}

void CMatchReportBarWnd::OnDestroy() {
  Listen(FALSE);
  const CMatchReportAccountHost& host = GetMatchReportBarServices().accounts;
  // Only a window that joined leaves, and it must do so while m_hWnd is still valid, because the
  // handle is what the host was given.
  if (m_bNotifyJoined && host.notify) host.notify(m_hWnd, FALSE);
  m_bNotifyJoined = FALSE;
  if (m_grid.GetSafeHwnd()) m_grid.DestroyWindow();
  CWnd::OnDestroy();
}

void CMatchReportBarWnd::Initialize() {
  if (!m_grid.GetSafeHwnd()) return;
  m_grid.OnFontChanged();
  // The fills come only as the push module's notices (OnPushNotice), which the stock manager's
  // notify list brings.
  if (IsFeatureAllowed(kMatchReportFeature)) Listen(TRUE);
  // Until this is set, ApplySettings and the state, data and push notices do nothing.
  m_bInitialized = TRUE;
}

// An empty result means that the branch could not be read; Listen then asks for the accounts
// without a branch filter.
CString CMatchReportBarWnd::CurrentBranch() const {
  CString bid;
  const auto& broker = GetMatchReportBarServices().accounts.broker;
  if (!broker || !broker(&bid)) bid.Empty();
  return bid;
}

namespace {

// A message id that belongs to a known channel is judged by that channel's kind, and the kind
// passed in counts only for an unknown id. So when order reports are hidden, a message on the
// order channel is refused whatever kind the caller names.
BOOL AcceptBarPush(const std::set<std::string>& shown, const CMatchReportPaneWnd::PushKinds& kinds,
                   const CString& msgId, const CString& account, int kind) {
  if (shown.count(static_cast<LPCSTR>(account)) == 0) return FALSE;
  const std::string id = static_cast<LPCSTR>(msgId);
  for (const auto& [channelId, channelKind] : kinds.channels)
    if (channelId == id) return kinds.kinds.count(channelKind) != 0 ? TRUE : FALSE;
  return kinds.kinds.count(kind) != 0 ? TRUE : FALSE;
}

}  // namespace

// Builds the whole listening state anew on each call instead of adjusting it, so a second
// Listen(TRUE) is allowed: the earlier subscriptions are dropped or handed over as removals, then
// the current ones are made. Subscribing goes either through the host's subscribeAccounts, one
// call for each kind, or one message id and account at a time when that function is not set.
void CMatchReportBarWnd::Listen(BOOL on) {
  const CMatchReportBarServices& services = GetMatchReportBarServices();
  CMgrMsg* msg = services.msg ? services.msg() : nullptr;
  std::set<std::string> accounts;
  if (on) {
    // Accounts stored under another branch are not this login's.
    const CString bid = CurrentBranch();
    CStringArray stored;
    GetSettings().GetAccounts(&stored, bid.IsEmpty() ? nullptr : &bid);
    for (INT_PTR i = 0; i < stored.GetSize(); ++i) {
      const CString& a = stored[i];
      if (!a.IsEmpty() && (!services.accounts.isAuthorized || services.accounts.isAuthorized(a)))
        accounts.insert(static_cast<LPCSTR>(a));
    }
    // With no usable account, listening on is the same as off: no channels, no kinds and no
    // subscriptions.
    if (accounts.empty()) on = FALSE;
  }
  const auto& batch = services.accounts.subscribeAccounts;
  // Uses the pairs recorded last time, not the present settings, which may have changed since.
  // With the batch function the removals wait until they can be passed along with the additions.
  if (!batch)
    for (const auto& [id, account] : m_subscribed) SubscribeMatchReportAccount(services.accounts, msg, id, account, FALSE);
  m_subscribed.clear();
  m_channelKeys.clear();
  std::map<int, std::set<std::string>> after;
  auto kinds = std::make_shared<CMatchReportPaneWnd::PushKinds>();
  if (on) {
    const auto& channel = services.accounts.channel;
    // Both kinds' channels are recorded even when the user shows only one, so that AcceptBarPush
    // can recognise a hidden kind's message by its id and refuse it.
    for (int kind : {kMatchReportOrderKind, kMatchReportFillKind}) {
      CString id;
      if (channel && channel(kind, &id) && !id.IsEmpty()) kinds->channels.emplace_back(static_cast<LPCSTR>(id), kind);
    }
    CUIntArray types;
    m_grid.GetSettings()->GetShowTypes(&types);
    for (INT_PTR i = 0; i < types.GetSize(); ++i) {
      const int kind = static_cast<int>(types[i]);
      kinds->kinds.insert(kind);
      CString id;
      if (!channel || !channel(kind, &id)) id.Empty();
      // A kind without a channel leaves an empty key here; the subscribing loop and IsMyID both
      // skip empty keys.
      m_channelKeys.push_back(id);
      if (batch && !id.IsEmpty()) after[kind] = accounts;
    }
    for (const CString& id : m_channelKeys) {
      if (batch || id.IsEmpty()) continue;
      // Only pairs whose subscription succeeded are remembered, so the next Listen undoes exactly
      // those.
      for (const std::string& a : accounts)
        if (SubscribeMatchReportAccount(services.accounts, msg, id, a.c_str(), TRUE))
          m_subscribed.emplace_back(id, CString(a.c_str()));
    }
  }
  if (batch) {
    // The stock manager takes each kind's accounts at once.
    std::set<int> all;
    // The kinds are collected in a set of their own because the lookups in the loop below can add
    // entries to both maps. Old and new kinds are both needed: a kind no longer shown still has
    // accounts to remove.
    for (const auto& [kind, list] : m_subscribedKinds) all.insert(kind);
    for (const auto& [kind, list] : after) all.insert(kind);
    for (int kind : all) {
      CStringArray add, remove;
      // Both lists are passed in full, without working out a difference. If a kind had A and B and
      // now has B, the call adds B and removes A and B. A kind found on one side only gets an
      // empty list for the other.
      for (const std::string& a : after[kind]) add.Add(a.c_str());
      for (const std::string& a : m_subscribedKinds[kind]) remove.Add(a.c_str());
      // The log names each kind's accounts as they are taken on, or let go when listening stops.
      const CStringArray& named = on ? add : remove;
      if (named.GetSize() > 0) {
        CGoxLog& log = GoxMainLog();
        log(256).Write("CMatchReportBarWnd::AddAccount(%s): %d\n", on ? "true" : "false", kind);
        for (INT_PTR i = 0; i < named.GetSize(); ++i) log(256).Write("%s, ", named[i].GetString());
        log(256).Write("\n");
      }
      if (add.GetSize() > 0 || remove.GetSize() > 0) batch(add, remove, kind);
    }
    // Empty lists created by the loop are kept as well; they cause no call next time, as a call
    // needs at least one account to add or remove.
    m_subscribedKinds = std::move(after);
  }
  // New objects replace the old ones instead of being changed in place, so a push being handled
  // keeps the sets it started with. When listening is off the account set is empty and
  // AcceptBarPush refuses every push.
  m_shown = std::make_shared<const std::set<std::string>>(std::move(accounts));
  m_kinds = std::move(kinds);
}

BOOL CMatchReportBarWnd::ApplySettings(const CMatchReportBarData& settings) {
  if (!m_bInitialized) return FALSE;
  // GetSettings is the grid's own copy, which SetSettings overwrites further down, so the old
  // values have to be compared before that.
  const BOOL rowsChanged = settings.m_nMatchRows != GetSettings().m_nMatchRows;
  CMatchReportBarData before(GetSettings());
  CMatchReportBarData after(settings);
  const BOOL fontChanged = before.GetFontSize() != after.GetFontSize() ||
                           before.GetTextFontFace() != after.GetTextFontFace() ||
                           before.GetDigitFontFace() != after.GetDigitFontFace();
  // The same accounts in another order and the same kinds keep the list and the listening.
  CStringArray oldAccounts, newAccounts;
  before.GetAccounts(&oldAccounts, nullptr);
  after.GetAccounts(&newAccounts, nullptr);
  CUIntArray oldKinds, newKinds;
  before.GetShowTypes(&oldKinds);
  after.GetShowTypes(&newKinds);
  bool same = oldAccounts.GetSize() == newAccounts.GetSize() && oldKinds.GetSize() == newKinds.GetSize() &&
              before.m_strBID == after.m_strBID;
  for (INT_PTR i = 0; same && i < newAccounts.GetSize(); ++i) {
    bool found = false;
    for (INT_PTR j = 0; j < oldAccounts.GetSize() && !found; ++j) found = oldAccounts[j] == newAccounts[i];
    same = found;
  }
  for (INT_PTR i = 0; same && i < newKinds.GetSize(); ++i) {
    bool found = false;
    for (INT_PTR j = 0; j < oldKinds.GetSize() && !found; ++j) found = oldKinds[j] == newKinds[i];
    same = found;
  }
  // Has to come before Listen, which reads accounts and kinds from the grid's copy.
  m_grid.SetSettings(&settings);
  if (!same) {
    m_grid.Rebuild();
    if (m_grid.GetSafeHwnd()) m_grid.Invalidate(FALSE);
    // Dropped first and on its own, so the old subscriptions are gone even when the feature is not
    // allowed and nothing new is started.
    Listen(FALSE);
    if (IsFeatureAllowed(kMatchReportFeature)) Listen(TRUE);
  }
  if (fontChanged) {
    m_grid.OnFontChanged();
    if (m_grid.GetSafeHwnd()) m_grid.Invalidate(FALSE);
  }
  return rowsChanged || fontChanged;
}

void CMatchReportBarWnd::OnSize(UINT type, int cx, int cy) {
  CWnd::OnSize(type, cx, cy);
  // A minimised or empty window leaves the list at its last size instead of shrinking it to
  // nothing.
  if (type == SIZE_MINIMIZED || cx == 0 || cy == 0 || !m_grid.GetSafeHwnd()) return;
  m_grid.SetWindowPos(nullptr, 0, 2, cx, cy, SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

BOOL CMatchReportBarWnd::OnEraseBkgnd(CDC* dc) {
  CRect rc;
  GetClientRect(&rc);
  CColorScheme* scheme = GetPaintHost()->GetColorScheme(this);
  dc->FillSolidRect(&rc, scheme != nullptr ? scheme->GetColor(kBackgroundColor) : RGB(0, 0, 0));
  // TRUE tells Windows that the background is done, so it does not erase it again with the class
  // brush.
  return TRUE;
}

void CMatchReportBarWnd::OnContextMenu(CWnd*, CPoint point) {
  CMenu menu;
  if (!LoadLayoutMenu(kMenuId, menu)) return;
  CMenu* popup = menu.GetSubMenu(0);
  if (popup == nullptr) return;
  // The toolkit's tracking: the chosen command comes to this window, which hands it to the frame.
  CXTPCommandBars::TrackPopupMenu(popup, TPM_RIGHTBUTTON, point.x, point.y, this);
  // The popup is part of this menu, so the menu has to last until tracking has ended.
  menu.DestroyMenu();
}

// The command is posted, not sent, so this handler has already returned when the frame acts on it,
// for example by hiding the bar.
void CMatchReportBarWnd::OnBarCommand(UINT id) {
  // The frame owns the bar and its settings.
  if (CWnd* frame = GetPaintHost()->FindOwnerFrame(this)) frame->PostMessage(WM_COMMAND, id, 0);
}

void CMatchReportBarWnd::OnUpdateBarCommand(CCmdUI* cmd) {
  cmd->Enable(TRUE);
  // The menu is opened on the bar itself, so the bar is showing whenever this item is drawn.
  if (cmd->m_nID == kCmdShowBar) cmd->SetCheck(1);
}

LRESULT CMatchReportBarWnd::OnStateNotice(WPARAM wParam, LPARAM lParam) {
  if (!m_bInitialized || wParam != 3 || lParam == 0) return 0;
  const auto* record = reinterpret_cast<const char*>(lParam);
  int32_t code = 0;
  // The record is raw bytes, so the code is copied out and not read through a cast pointer, which
  // would depend on alignment.
  std::memcpy(&code, record + kNoticeCode, sizeof code);
  if (code != kStateNoticeCode) return 0;
  // Reads at most 512 - 76 = 436 bytes, so a text without a terminator ends with the record.
  const std::string text(record + kNoticeText, strnlen(record + kNoticeText, kNoticeSize - kNoticeText));
  if (text.empty()) return 0;
  char* end = nullptr;
  const long state = std::strtol(text.c_str(), &end, 10);
  // strtol stops at the first character that is no digit, so a text such as "2 ready" gives 2. An
  // unmoved end pointer means that there was no leading number, and the notice is left unhandled.
  if (end == text.c_str()) return 0;
  // States 2 and 3 subscribe again from the current settings and state 0 drops everything. Any
  // other state changes nothing but still counts as handled.
  if ((state == 2 || state == 3) && IsFeatureAllowed(kMatchReportFeature)) Listen(TRUE);
  else if (state == 0) Listen(FALSE);
  return 1;
}

LRESULT CMatchReportBarWnd::OnPushNotice(WPARAM wParam, LPARAM lParam) {
  if (!m_bInitialized || !m_grid.GetSafeHwnd()) return 0;
  // The result tells whether the notice was taken: 0 and a missing message count as handled with
  // nothing to do, while a code above 4 is not this window's.
  if (wParam == 0) return 1;
  if (wParam > 4) return 0;
  if (lParam == 0) return 1;
  const auto* msg = reinterpret_cast<const CMsgSymbol*>(lParam);
  GoxMainLog()(64).Write("CMatchReportBarWnd::OnMsgNotify:%d, ID=%s, Key=%s\n", static_cast<int>(wParam),
                         msg->m_strMsgID.GetString(), msg->m_strMsgKey.GetString());
  const CMatchReportBarServices& services = GetMatchReportBarServices();
  const ActReportBook book = services.book ? services.book(msg->m_nOwner) : ActReportBook();
  // Local copies of the pointers keep both sets alive and unchanged until this push is finished,
  // even if Listen publishes new ones meanwhile.
  std::shared_ptr<const std::set<std::string>> shown = m_shown;
  std::shared_ptr<const CMatchReportPaneWnd::PushKinds> kinds = m_kinds;
  auto accept = [&](const CString& msgId, const CString& account, int kind) {
    return AcceptBarPush(*shown, *kinds, msgId, account, kind);
  };
  // Codes 2 and 3 must pass IsMyID on the message as a whole. Codes 1 and 4 skip that test and are
  // filtered through the accept function given to ApplyMatchReportPush.
  if ((wParam == 2 || wParam == 3) && !IsMyID(*msg)) {
    GoxMainLog()(64).Write("CMatchReportBarWnd::AddNotify:!IsMyID, ID=%s", msg->m_strMsgID.GetString());
    return 1;
  }
  if (ApplyMatchReportPush(m_grid, wParam, msg, book, accept)) m_grid.Invalidate(FALSE);
  return 1;
}

BOOL CMatchReportBarWnd::IsMyID(const CMsgSymbol& msg) const {
  // One of the shown services' messages, for an account the settings follow and the login may see.
  bool service = false;
  // Empty keys are passed over, otherwise a message without an id would match a kind that has no
  // channel.
  for (const CString& id : m_channelKeys) service = service || (!id.IsEmpty() && id == msg.m_strMsgID);
  if (!service || m_shown->count(static_cast<LPCSTR>(msg.m_strMsgKey)) == 0) return FALSE;
  const auto& authorized = GetMatchReportBarServices().accounts.isAuthorized;
  // Authorisation is asked again for each message, so an account that lost it after the last
  // Listen is refused here. When no such function is registered, membership in m_shown is enough.
  return !authorized || authorized(msg.m_strMsgKey) ? TRUE : FALSE;
}

LRESULT CMatchReportBarWnd::OnDataNotice(WPARAM wParam, LPARAM) {
  // A new trading day: the list starts again.
  if (m_bInitialized && wParam == 1) {
    // Only the list is emptied; the subscriptions and the account set stay, so new reports keep
    // coming in.
    m_grid.Rebuild();
    if (m_grid.GetSafeHwnd()) m_grid.Invalidate(FALSE);
  }
  return 0;
}

LRESULT CMatchReportBarWnd::OnColorsChanged(WPARAM, LPARAM) {
  if (m_hWnd) Invalidate();
  if (m_grid.GetSafeHwnd()) m_grid.OnColorSetChange();
  return 0;
}

LRESULT CMatchReportBarWnd::OnOpenAccountQuery(WPARAM wParam, LPARAM) {
  const auto* row = reinterpret_cast<const CMatchReportRowOpen*>(wParam);
  const auto& open = GetMatchReportBarServices().accounts.openRow;
  // The row is tested for null before its text is read. Without a row, a text or a registered
  // openRow the answer is FALSE; otherwise it is whatever openRow returns.
  if (row == nullptr || row->text.IsEmpty() || !open) return FALSE;
  return open(this, row->text, row->market);
}

// ---- Control bar ----

BEGIN_MESSAGE_MAP(CMatchReportBarHost, CFloatingDialogBar)
  ON_MESSAGE(WM_COLORSET_CHANGED, OnColorMsg)
  ON_MESSAGE(0x60b, OnStyleMsg)
END_MESSAGE_MAP()

BOOL CMatchReportBarHost::CreateBar(CFrameWnd* frame) {
  if (!CreateDocking(frame, kIdsTitle, kBarId)) return FALSE;
  // The same sum as CalcHeight with fixed sizes, because the list is not measured yet: three lines
  // of 18, a header of 20 and 6 for the border make 80.
  m_sizeDefault = CSize(300, 3 * 18 + 20 + 6);
  if (!m_bar.Create(this)) return FALSE;
  DockAtBottom(frame);
  return TRUE;
}

void CMatchReportBarHost::Apply(const CMatchReportBarData& settings, BOOL shown, BOOL force) {
  if (!m_bar.GetSafeHwnd()) return;
  // On first use the settings are preset so that Initialize measures and listens with them.
  // ApplySettings then finds no difference and returns FALSE, so force is set to have the docked
  // height worked out all the same.
  if (!m_bar.IsReady()) {
    m_bar.PresetSettings(settings);
    m_bar.Initialize();
    force = TRUE;
  }
  const BOOL resize = m_bar.ApplySettings(settings) || force;
  // Five lines of height 18 under a header of 20 give 5 * 18 + 20 + 6 = 116. This has to precede
  // ShowControlBar, so that the frame lays the bar out with the new height.
  if (resize) m_sizeDocked.cy = m_bar.CalcHeight();
  if (CFrameWnd* frame = GetDockingFrame()) frame->ShowControlBar(this, shown, FALSE);
  CRect rc;
  GetClientRect(&rc);
  // A host whose size did not change gets no WM_SIZE, so the bar window is placed here directly.
  // An empty client area is left for a later layout.
  if (rc.Width() > 0 && rc.Height() > 0) LayoutChildren(rc.Width(), rc.Height());
}

void CMatchReportBarHost::LayoutChildren(int cx, int cy) {
  // The bar window starts 2 pixels from the left edge, so the width must exceed 2 to leave
  // anything: a host 300 wide gives it 298.
  if (!m_bar.GetSafeHwnd() || cx <= 2 || cy <= 0) return;
  // The list runs to the host's top, bottom and right edges: its own header is the top border.
  m_bar.SetWindowPos(nullptr, 2, 0, cx - 2, cy, SWP_NOACTIVATE | SWP_NOZORDER | SWP_SHOWWINDOW);
}

// Both notices go on to the hosted window as they came, with no arguments.
LRESULT CMatchReportBarHost::OnColorMsg(WPARAM, LPARAM) {
  if (m_bar.GetSafeHwnd()) m_bar.SendMessage(WM_COLORSET_CHANGED, 0, 0);
  return 0;
}

LRESULT CMatchReportBarHost::OnStyleMsg(WPARAM, LPARAM) {
  if (m_bar.GetSafeHwnd()) m_bar.SendMessage(0x60b, 0, 0);
  return 0;
}
