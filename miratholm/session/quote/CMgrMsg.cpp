/*
 * Keeps reference-counted message subscriptions and the channels they arrive on, and passes
 * library notifications to registered windows and listeners. m_symbols holds the CMsgSymbol
 * objects under id + key, m_channels and m_openKeys record the connections, and m_mapMu guards
 * these maps between threads. Window messages reach OnDataNotify, which updates the symbol and
 * then calls Broadcast. Trade pushes instead enter a queue that one worker thread empties towards
 * the listeners. InitPre starts that worker, InitPos hands the window to the library, and TermPre
 * joins the worker before it deletes the symbols.
 */
#include "miratholm/session/quote/CMgrMsg.h"

#include <pthread.h>
#include <cstring>
#include <memory>

#include "clientlibs/GoxLog/GoxLog.h"
#include "miratholm/session/StepTimeCost.h"
#include "clientlibs/VornProxy/VornProxy.h"
#include "clientlibs/goxTrade/CDealMgr.h"
#include "miratholm/common/text/DynFieldText.h"
#include "miratholm/session/UserSettings.h"
#include "platform/mfc/afxwin.h"
#include "platform/win32/resstrings.h"

namespace {

// Set by the first CMgrMsg constructed and cleared by that same object's destructor, so GetMgrMsg
// returns null outside its lifetime.
CMgrMsg* g_module = nullptr;

// A missing resource gives an empty string, which InitPre and InitPos treat as a failed start.
CString Text(UINT id) {
  std::string_view s;
  return FindResourceString(id, &s) ? CString(std::string(s).c_str()) : CString();
}

// Reads at most room bytes, so a fixed-width field filled to the end without a terminator does not
// run into its neighbour.
std::string RecText(const BYTE* rec, size_t at, size_t room) {
  const char* p = reinterpret_cast<const char*>(rec + at);
  return std::string(p, strnlen(p, room));
}

// Copies the bytes because the offset need not be aligned for an int32_t.
int32_t RecInt(const BYTE* rec, size_t at) {
  int32_t v;
  std::memcpy(&v, rec + at, 4);
  return v;
}

}  // namespace

CMgrMsg* GetMgrMsg() { return g_module; }

// ---- CMsgSymbol ------------------------------------------------------------------------------

BOOL CMsgSymbol::Open() {
  // The id and key must be set before Open. TRUE means that the library accepted the message; the
  // handle fetched next can still be null, which is why users of m_hSymbol test it first.
  if (m_strMsgID.IsEmpty() || m_strMsgKey.IsEmpty() || !YorvAddMsg(m_strMsgID, m_strMsgKey, m_nTrade)) return FALSE;
  m_hSymbol = YorvGetMsgSymbol(m_strMsgID, m_strMsgKey);
  return TRUE;
}

// Nulling the handle keeps a second Close from releasing it twice. The message is removed by id
// and key even when no handle was obtained, as after a failed Open.
BOOL CMsgSymbol::Close() {
  if (m_hSymbol) YorvReleaseMsgSymbol(m_hSymbol);
  m_hSymbol = nullptr;
  if (!m_strMsgID.IsEmpty() && !m_strMsgKey.IsEmpty()) YorvRemoveMsg(m_strMsgID, m_strMsgKey);
  return TRUE;
}

// Copies library records nIndex to nIndex + nCount - 1, counted from 1, into the zero-based
// m_items. Returns TRUE when at least one slot was written, and callers broadcast on that result
// alone.
BOOL CMsgSymbol::UpdateData(int nIndex, int nCount) {
  // For index 3 and count 2 the last record is 3 + 2 - 1 = 4, so the library must hold at least
  // four.
  if (!m_hSymbol || nIndex < 1 || nCount < 1 || nIndex + nCount - 1 > YorvGetMsgSymbolCount(m_hSymbol)) return FALSE;
  YorvGetMsgSymbolHeader(m_hSymbol, &m_header);
  BYTE* block = nullptr;
  long len = 0;
  long got = YorvGetMsgSymbolData(m_hSymbol, &block, &len, nIndex, nCount);
  // Takes ownership before the checks below, so the block is freed on the early return as well.
  std::unique_ptr<BYTE[]> own(block);
  if (len <= 0 || !block) return FALSE;
  // With nIndex 3 and two records received, start is 2 and end is 4: slots 2 and 3 are written.
  // The end follows what the library delivered, not what was asked for.
  int start = nIndex - 1, end = start + static_cast<int>(got);
  // The array only grows here; a short update in the middle must not cut off later slots.
  if (m_items.GetSize() < end) m_items.SetSize(end);
  m_changed.RemoveAll();
  BOOL stored = FALSE;
  for (int i = start; i < end; i++) {
    const char* p = reinterpret_cast<const char*>(block + static_cast<long>(i - start) * len);
    CString item(std::string(p, strnlen(p, static_cast<size_t>(len))).c_str());
    // Filling an empty slot counts as stored but not as changed. m_changed names just the slots
    // where a different, earlier record was replaced, so windows can tell a new record from a
    // revised one.
    if (m_items[i].IsEmpty()) {
      m_items[i] = item;
      stored = TRUE;
    } else if (m_items[i] != item) {
      m_items[i] = item;
      m_changed.Add(static_cast<UINT>(i));
      stored = TRUE;
    }
  }
  m_nFirst = start;
  m_nCount = static_cast<int>(got);
  GoxMainLog()(256).Write("CMsgSymbol::UpdateData(Index, Count)%d %d\n", start, static_cast<int>(got));
  return stored;
}

// Drops the records but keeps the handle, header, reference count and instance text;
// ClearMessageData empties that text itself.
void CMsgSymbol::Reset() {
  m_items.RemoveAll();
  m_changed.RemoveAll();
  m_nFirst = m_nCount = 0;
}

// Presents the records already held as one full update: with three items, m_changed becomes 0, 1,
// 2, m_nFirst 0 and m_nCount 3. AddRef uses it when a further subscriber joins an existing
// message.
void CMsgSymbol::MarkAllChanged() {
  m_changed.RemoveAll();
  for (INT_PTR i = 0; i < m_items.GetSize(); i++) m_changed.Add(static_cast<UINT>(i));
  m_nFirst = 0;
  m_nCount = static_cast<int>(m_items.GetSize());
}

// nIndex is zero-based like m_items, unlike the index UpdateData takes.
BOOL CMsgSymbol::IsChanged(int nIndex) const {
  for (INT_PTR i = 0; i < m_changed.GetSize(); i++)
    if (static_cast<int>(m_changed[i]) == nIndex) return TRUE;
  return FALSE;
}

// Null is stored as empty text. The constant 1 serves OnDataNotify as its success flag, so an
// instance text counts as an update even when it equals the previous one.
int CMsgSymbol::SetInstData(const char* data) {
  m_strInstData = data ? data : "";
  GoxMainLog()(256).Write("CMsgSymbol::SetInstData(sData) %s\n", static_cast<const char*>(m_strInstData));
  return 1;
}

int CMsgSymbol::SetDynamicInstData(const CString& data) {
  m_strInstData = data;
  GoxMainLog()(256).Write("CMsgSymbol::SetDynamicInstData(strData) %s\n", static_cast<const char*>(data));
  return 1;
}

// ---- CMgrMsg ---------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CMgrMsg, CMgrBase)
  ON_MESSAGE(WM_MSG_NOTIFY, OnMsgNotify)
  ON_MESSAGE(WM_MSG_FORWARD, OnForward)
END_MESSAGE_MAP()

CMgrMsg::CMgrMsg() {
  m_strName = "MgrMsg";
  if (!g_module) g_module = this;
}

// The worker is joined first because it delivers to these symbols; deleting them while it runs
// would leave it with dangling pointers.
CMgrMsg::~CMgrMsg() {
  StopWorker();
  for (auto& [k, s] : m_symbols) {
    s->Close();
    delete s;
  }
  if (g_module == this) g_module = nullptr;
}

// The resource check comes before the worker starts, so a failed InitPre leaves no thread behind.
BOOL CMgrMsg::InitPre(BOOL*) {
  CStepTimeCostScope cost("MgrMsg InitPre");
  if (Text(10016).IsEmpty() || Text(10017).IsEmpty()) return FALSE;
  StartWorker();
  return TRUE;
}

BOOL CMgrMsg::InitPos(CWnd* pParent) {
  CStepTimeCostScope cost("MgrMsg InitPos");
  CMgrBase::InitPos(pParent);
  if (Text(10017).IsEmpty()) return FALSE;
  return YorvMInit(m_hWnd, this) ? TRUE : FALSE;
}

BOOL CMgrMsg::TermPre() {
  CStepTimeCostScope cost("MgrMsg TermPre");
  // Must come before m_mapMu is locked: the worker takes that mutex in ProcessTradeMsg, and
  // joining it while holding the lock could wait forever.
  StopWorker();
  // Queries still unanswered keep their library handles open, since OnForward releases a handle
  // only when its answer arrives.
  for (const auto& [handle, message] : m_redeliveries) HalpMRelease(handle);
  m_redeliveries.clear();
  std::lock_guard<std::recursive_mutex> lk(m_mapMu);
  m_channels.clear();
  for (auto& [k, s] : m_symbols) {
    s->Close();
    delete s;
  }
  m_symbols.clear();
  return CMgrBase::TermPre();
}

BOOL CMgrMsg::TermPos() {
  CStepTimeCostScope cost("MgrMsg TermPos");
  return CMgrBase::TermPos();
}

// Returns the index into kModes in ConnectTradeService. A nonzero m_nAutoRT gives 0 whatever the
// option says; with m_nAutoRT 0, option 0 gives 2 and other options give 1.
int CMgrMsg::DataMode() const {
  const CProxySettings& p = GetUserSettings().m_proxy;
  if (p.m_nAutoRT == 0) return p.m_nNonAutoRTOption == 0 ? 2 : 1;
  return 0;
}

// nWhich -1 stands for the route channels, and 0 or more for one trade service. The services are
// left alone, with TRUE returned, when m_nConnMsg is 0. TRUE does not report whether the steps
// below succeeded.
BOOL CMgrMsg::Connect(int nState, int nWhich) {
  if (nWhich == -1) {
    ConnectRouteChannels(nState != 0);
    return TRUE;
  }
  if (nWhich < -1) return FALSE;
  if (m_nConnMsg == 0) return TRUE;
  // Channels are opened before the messages that use them are subscribed, and the disconnect runs
  // in reverse so that the subscriptions go first.
  if (nState) {
    ConnectTradeService(nWhich, TRUE);
    RefTradeAccounts(nWhich, TRUE);
  } else {
    RefTradeAccounts(nWhich, FALSE);
    ConnectTradeService(nWhich, FALSE);
  }
  return TRUE;
}

// Opens or closes the channels of one service. FALSE means no account source or an unknown
// service; a service without accounts returns TRUE before either branch runs.
BOOL CMgrMsg::ConnectTradeService(int nService, BOOL bConnect, BOOL bSpecial) {
  if (!m_pAccounts || !m_pAccounts->HasService(nService)) return FALSE;
  CString tsid = m_pAccounts->GetTSID(nService);
  int n = m_pAccounts->GetAccountCount(nService);
  if (n < 1) return TRUE;
  if (bConnect) {
    // A service may name a special channel of its own, opened with its last account after the
    // accounts' channels.
    CString special;
    int specialWidth = 0;
    if (CDealMgr* deals = bSpecial ? DealMgr() : nullptr) deals->GetMsgSpecialRefSetting(tsid, special, specialWidth);
    // With three accounts and a special channel there are four passes: i = 0 to 2 use each
    // account's own channel, and i = 3 fills the record from account 2 again but takes the special
    // name.
    const int passes = specialWidth != 0 && !special.IsEmpty() ? n + 1 : n;
    std::vector<BYTE> rec(MSG_ACCOUNT_RECORD);
    for (int i = 0; i < passes; i++) {
      const bool extra = i == n;
      std::fill(rec.begin(), rec.end(), 0);
      // The leading integer is the record number read back below; presetting it to -1 keeps the
      // zero fill from passing as record 0.
      int32_t none = -1;
      std::memcpy(rec.data(), &none, 4);
      if (!m_pAccounts->FillAccount(nService, extra ? n - 1 : i, rec.data())) continue;
      std::string channel = extra ? std::string(special.GetString()) : RecText(rec.data(), 0x850, 128);
      if (channel.empty()) continue;
      std::string uid = RecText(rec.data(), 0x344, 512);
      // User and channel together make the connection key. Two accounts sharing both connect once,
      // while two users on one channel connect separately and share a single m_channels entry.
      std::string key = uid + "_" + channel;
      std::lock_guard<std::recursive_mutex> lk(m_mapMu);
      if (m_openKeys.count(key)) continue;
      m_openKeys[key] = {channel, std::string(tsid)};
      int mode = DataMode();
      static const char* const kModes[] = {"CONN_PUSH", "CONN_HTTP", "CONN_HTTPASYNC"};
      GoxMainLog()(GOXLOG_INFO).Write("Msg Connect: [DataMode - %s]", kModes[mode]);
      std::string svr = RecText(rec.data(), 0x64c, 512);
      int port = RecInt(rec.data(), 0x84c);
      // The first account to name a channel decides the stored server, port and record; later ones
      // leave the entry and its connected state untouched.
      if (!m_channels.count(channel)) {
        ConnInfo ci;
        ci.name = channel.c_str();
        ci.tsid = tsid;
        ci.svr = svr.c_str();
        ci.port = port;
        ci.svrName = RecText(rec.data(), 0x950, 128).c_str();
        ci.record = RecInt(rec.data(), 0);
        ci.mode = mode;
        m_channels[channel] = ci;
      }
      YorvMsgConnect(RecInt(rec.data(), 0), channel.c_str(), svr.c_str(), port, mode, uid.c_str(),
                     RecText(rec.data(), 0x24, 512).c_str(), RecText(rec.data(), 0x544, 256).c_str(), tsid, m_nClient);
    }
    return TRUE;
  }
  // A disconnect closes the channels this service opened; other services keep theirs.
  std::vector<std::string> closing;
  {
    std::lock_guard<std::recursive_mutex> lk(m_mapMu);
    for (auto it = m_openKeys.begin(); it != m_openKeys.end();) {
      if (it->second.second != std::string(tsid)) {
        ++it;
        continue;
      }
      // Copied before the erase, which destroys the map entry it comes from.
      std::string channel = it->second.first;
      it = m_openKeys.erase(it);
      // A channel closes with its last key. If keys u1_A and u2_A both belong to this service,
      // erasing the first still finds A in use; erasing the second queues A, so it is closed once.
      bool shared = false;
      for (const auto& [k, v] : m_openKeys) shared = shared || v.first == channel;
      if (!shared) {
        m_channels.erase(channel);
        closing.push_back(channel);
      }
    }
  }
  // The list was gathered under the lock, but the library is called after its release, so m_mapMu
  // is not held through the disconnects.
  for (const std::string& c : closing) CloseChannel(c, FALSE);
  Broadcast(WM_MSG_NOTIFY, 7, 0);
  return TRUE;
}

// Closes a channel through the Halp calls when route is set, and otherwise through the Yorv call
// for this client.
void CMgrMsg::CloseChannel(const std::string& name, BOOL route) {
  // The library posts a closed status only for a channel it has open.
  if (YorvIsMsgConnected(name.c_str())) {
    std::lock_guard<std::recursive_mutex> lk(m_mapMu);
    // Counted before the disconnect is requested, so that the closed status finds its entry
    // however soon it arrives.
    m_askedCloses[name]++;
  }
  if (route) {
    HalpMsgDisconnect(name.c_str());
    HalpMsgRemoveConnectInfo(name.c_str());
  } else {
    YorvMsgDisconnect(name.c_str(), m_nClient);
  }
}

// Consumes one expected close. With a count of 2, the first status 200 leaves 1, the second
// removes the entry, and a third returns false and is handled as news. Other statuses leave the
// count alone.
bool CMgrMsg::TakeAskedClose(const std::string& name, int status) {
  if (status != 200) return false;
  std::lock_guard<std::recursive_mutex> lk(m_mapMu);
  auto it = m_askedCloses.find(name);
  if (it == m_askedCloses.end()) return false;
  if (--it->second <= 0) m_askedCloses.erase(it);
  return true;
}

// Adds or drops one reference per account, so two accounts with the same message id and key hold
// two references to one symbol. Accounts that cannot be filled, or that have no message id, are
// skipped in both directions.
BOOL CMgrMsg::RefTradeAccounts(int nService, BOOL bAdd) {
  if (!m_pAccounts || !m_pAccounts->HasService(nService)) return FALSE;
  int n = m_pAccounts->GetAccountCount(nService);
  std::vector<BYTE> rec(MSG_ACCOUNT_RECORD);
  for (int i = 0; i < n; i++) {
    std::fill(rec.begin(), rec.end(), 0);
    int32_t none = -1;
    std::memcpy(rec.data(), &none, 4);
    if (!m_pAccounts->FillAccount(nService, i, rec.data())) continue;
    std::string id = RecText(rec.data(), 0x850, 128);
    if (id.empty()) continue;
    std::string key = RecText(rec.data(), 0x8d0, 128);
    std::string tradeId = RecText(rec.data(), 4, 32);
    // Both directions need this same fallback to the trade id; otherwise a removal would look up a
    // different key than the one added.
    if (key.empty()) key = tradeId;
    if (bAdd) {
      CMsgSymbol* s = FindSymbol(id.c_str(), key.c_str());
      if (!s) {
        auto fresh = std::make_unique<CMsgSymbol>();
        fresh->m_nOwner = nService;
        fresh->m_nRecord = RecInt(rec.data(), 0);
        fresh->m_strMsgID = id.c_str();
        fresh->m_strMsgKey = key.c_str();
        fresh->m_strTradeID = tradeId.c_str();
        fresh->m_nTrade = 1;
        // Close undoes whatever Open achieved, and the unique_ptr then frees the object, so a
        // failed message never enters the map.
        if (!fresh->Open()) {
          fresh->Close();
          continue;
        }
        fresh->m_strName = RecText(rec.data(), 0x224, 288).c_str();
        // From here the map owns the symbol, until RemoveRef, TermPre or the destructor deletes
        // it.
        s = fresh.release();
        std::lock_guard<std::recursive_mutex> lk(m_mapMu);
        m_symbols[id + key] = s;
      }
      s->m_nRef++;
      GoxMainLog()(256).Write("Msg AddRef MsgID=%s MsgKey=%s RefCount=%d", id.c_str(), key.c_str(), s->m_nRef);
      // Fetches records the library already holds. For a second account on the same message the
      // non-empty slots compare equal, so UpdateData returns FALSE and the windows are not told
      // again.
      long items = s->m_hSymbol ? YorvGetMsgSymbolCount(s->m_hSymbol) : 0;
      if (items > 0 && s->UpdateData(1, static_cast<int>(items))) Broadcast(WM_MSG_NOTIFY, 3, reinterpret_cast<LPARAM>(s));
    } else {
      RemoveRef(id.c_str(), key.c_str());
    }
  }
  return TRUE;
}

// Connects or disconnects the channels listed by VornGetDrixInfo. The connect is requested even
// when the channel is already in m_channels; only the entry is not replaced.
void CMgrMsg::ConnectRouteChannels(BOOL bConnect) {
  VORN_DRIX_INFO info;
  VornGetDrixInfo(&info);
  if (bConnect) {
    for (const VORN_DRIX_SERVICE& e : info.services) {
      std::string name(e.strName);
      {
        std::lock_guard<std::recursive_mutex> lk(m_mapMu);
        if (!m_channels.count(name)) {
          ConnInfo ci;
          ci.name = e.strName;
          ci.svr = e.strHost;
          ci.port = e.nPort;
          ci.mode = 3;
          m_channels[name] = ci;
        }
      }
      HalpMsgAddConnectInfo(e.strName, e.strHost, e.strHost, e.nPort);
      HalpMsgConnect(e.strName, 3);
    }
    return;
  }
  // The pointers are collected under the lock and broadcast after it is released, so window
  // handlers do not run with m_mapMu held. The symbols keep their data and references.
  std::vector<CMsgSymbol*> all;
  {
    std::lock_guard<std::recursive_mutex> lk(m_mapMu);
    for (auto& [k, s] : m_symbols) all.push_back(s);
  }
  for (CMsgSymbol* s : all) Broadcast(WM_MSG_NOTIFY, 4, reinterpret_cast<LPARAM>(s));
  for (const VORN_DRIX_SERVICE& e : info.services) {
    {
      std::lock_guard<std::recursive_mutex> lk(m_mapMu);
      m_channels.erase(std::string(e.strName));
    }
    CloseChannel(std::string(e.strName.GetString()), TRUE);
  }
  Broadcast(WM_MSG_NOTIFY, 7, 0);
}

// Works like Connect for a service found by name, but without the m_nConnMsg test. The order is
// the same: subscriptions go before their channels on detach and come after them on attach.
BOOL CMgrMsg::RefreshTradeService(const char* tsName, const char* /*second*/, BOOL detach) {
  const int n = m_pAccounts && tsName ? m_pAccounts->FindService(tsName) : -1;
  if (n < 0) return FALSE;
  if (detach) {
    RefTradeAccounts(n, FALSE);
    ConnectTradeService(n, FALSE);
  } else {
    ConnectTradeService(n, TRUE);
    RefTradeAccounts(n, TRUE);
  }
  return TRUE;
}

BOOL CMgrMsg::AttachTradeService(const char* tsName) {
  const int n = m_pAccounts && tsName ? m_pAccounts->FindService(tsName) : -1;
  if (n < 0) return FALSE;
  // The final FALSE skips the lookup of a special channel, so just the accounts' own channels are
  // opened.
  ConnectTradeService(n, TRUE, FALSE);
  RefTradeAccounts(n, TRUE);
  return TRUE;
}

// The map key is id followed directly by key, the same form ReadPushRecord builds. The lock ends
// with the lookup and does not protect the returned pointer; code on the worker must hold m_mapMu
// for as long as it uses a symbol.
CMsgSymbol* CMgrMsg::FindSymbol(const CString& id, const CString& key) {
  std::lock_guard<std::recursive_mutex> lk(m_mapMu);
  auto it = m_symbols.find(std::string(id) + std::string(key));
  return it == m_symbols.end() ? nullptr : it->second;
}

// Subscribes to a message, creating it on first use; each successful call needs a matching
// RemoveRef. On failure nothing is stored and no reference is taken.
BOOL CMgrMsg::AddRef(const char* msgId, const char* msgKey, int owner) {
  if (!msgId || !msgKey) return FALSE;
  CMsgSymbol* s = FindSymbol(msgId, msgKey);
  bool fresh = false;
  if (!s) {
    auto n = std::make_unique<CMsgSymbol>();
    n->m_nOwner = owner;
    n->m_strMsgID = msgId;
    n->m_strMsgKey = msgKey;
    n->m_strTradeID = msgKey;
    if (!n->Open()) {
      n->Close();
      return FALSE;
    }
    s = n.release();
    std::lock_guard<std::recursive_mutex> lk(m_mapMu);
    m_symbols[std::string(msgId) + msgKey] = s;
    fresh = true;
  }
  s->m_nRef++;
  GoxMainLog()(256).Write("Msg AddRef MsgID=%s MsgKey=%s RefCount=%d", msgId, msgKey, s->m_nRef);
  // A new symbol loads what the library holds. An existing one has nothing new to load, so its
  // slots are all marked changed and sent again, which gives the newcomer the data; windows
  // already registered receive that update too.
  if (fresh) {
    long items = s->m_hSymbol ? YorvGetMsgSymbolCount(s->m_hSymbol) : 0;
    if (items > 0 && s->UpdateData(1, static_cast<int>(items))) Broadcast(WM_MSG_NOTIFY, 3, reinterpret_cast<LPARAM>(s));
  } else if (s->m_items.GetSize() > 0) {
    s->MarkAllChanged();
    Broadcast(WM_MSG_NOTIFY, 3, reinterpret_cast<LPARAM>(s));
  }
  return TRUE;
}

// Drops one reference and deletes the symbol at zero: a count of 2 falls to 1 and returns, the
// next call goes on. An unknown message is ignored.
void CMgrMsg::RemoveRef(const char* msgId, const char* msgKey) {
  CMsgSymbol* s = msgId && msgKey ? FindSymbol(msgId, msgKey) : nullptr;
  if (!s) return;
  if (s->m_nRef > 0) s->m_nRef--;
  GoxMainLog()(256).Write("Msg RemoveRef MsgID=%s MsgKey=%s RefCount=%d", msgId, msgKey, s->m_nRef);
  if (s->m_nRef >= 1) return;
  {
    std::lock_guard<std::recursive_mutex> lk(m_mapMu);
    // Taken out of the map before it is closed and deleted. The lock waits for a delivery in
    // progress on the worker, and after it the worker can no longer find the symbol.
    m_symbols.erase(std::string(msgId) + msgKey);
  }
  s->Close();
  delete s;
}

int CMgrMsg::GetChannelCount() {
  std::lock_guard<std::recursive_mutex> lk(m_mapMu);
  return static_cast<int>(m_channels.size());
}

// Returns copies, so the caller can read the list without holding the lock.
std::vector<CMgrMsg::Connection> CMgrMsg::GetConnections() {
  std::lock_guard<std::recursive_mutex> lk(m_mapMu);
  std::vector<Connection> out;
  for (const auto& [key, ci] : m_channels) out.push_back({ci.name, ci.svr, ci.port, ci.connected});
  return out;
}

bool CMgrMsg::IsSubscribed(const char* msgId, const char* msgKey) { return FindSymbol(msgId, msgKey) != nullptr; }

int CMgrMsg::GetRefCount(const char* msgId, const char* msgKey) {
  CMsgSymbol* s = FindSymbol(msgId, msgKey);
  return s ? s->m_nRef : 0;
}

// Notification windows form a list without duplicates, so one window gets each broadcast once.
// Forwarding has a single target, and the latest registration replaces the earlier one.
void CMgrMsg::RegisterWnd(UINT msg, HWND hWnd) {
  if (msg == WM_MSG_NOTIFY) {
    for (HWND h : m_windows)
      if (h == hWnd) return;
    m_windows.push_back(hWnd);
  } else if (msg == WM_MSG_FORWARD) {
    m_hForward = hWnd;
  }
}

void CMgrMsg::UnregisterWnd(UINT msg, HWND hWnd) {
  if (msg == WM_MSG_NOTIFY) {
    // The index steps back after an erase so that the element moved into the gap is examined too.
    // At index 0 it wraps, and the loop's increment brings it back to 0.
    for (size_t i = 0; i < m_windows.size(); i++)
      if (m_windows[i] == hWnd) m_windows.erase(m_windows.begin() + static_cast<long>(i--));
  } else if (msg == WM_MSG_FORWARD) {
    m_hForward = nullptr;
  }
}

// Sends synchronously: a pointer in lParam needs to live only until Broadcast returns.
// OnDataNotify relies on this when it passes a symbol from its own stack.
LRESULT CMgrMsg::Broadcast(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_MSG_NOTIFY) {
    // Iterates over a copy because a handler may register or unregister windows while the message
    // is being sent.
    std::vector<HWND> windows = m_windows;
    for (HWND h : windows)
      if (::IsWindow(h)) ::SendMessageA(h, msg, wParam, lParam);
    return 0;
  }
  if (msg == WM_MSG_FORWARD) {
    // Without a registered target the parent window receives the message; with neither, the result
    // is 0.
    HWND target = m_hForward ? m_hForward : (m_pParent ? m_pParent->GetSafeHwnd() : nullptr);
    return target ? ::SendMessageA(target, msg, wParam, lParam) : 0;
  }
  return 0;
}

// lParam is a query handle. One that RedeliverMessage did not record belongs to another requester
// and is passed on unchanged.
LRESULT CMgrMsg::OnForward(WPARAM wParam, LPARAM lParam) {
  auto own = m_redeliveries.find(static_cast<unsigned long>(lParam));
  if (own == m_redeliveries.end()) {
    Broadcast(WM_MSG_FORWARD, wParam, lParam);
    return 0;
  }
  // A redelivery asked for here. The library's message holds the answer now: its items become
  // the message's slots, and the windows hear them as one update (kind 3) the way pushes come,
  // slots whose earlier, different record the answer replaced named as changed. They are no new
  // pushes: the listeners, which announce reports as they happen, do not hear them again.
  const std::string id = own->second.first, key = own->second.second;
  m_redeliveries.erase(own);
  CMsgSymbol* s = nullptr;
  // An answer with a nonzero wParam, or for a message no longer subscribed, leaves s null; the
  // handle is still released, but nothing is updated.
  if (wParam == 0) {
    std::lock_guard<std::recursive_mutex> maps(m_mapMu);
    s = FindSymbol(id.c_str(), key.c_str());
  }
  const long count = s != nullptr && s->m_hSymbol != nullptr ? YorvGetMsgSymbolCount(s->m_hSymbol) : 0;
  HalpMRelease(static_cast<unsigned long>(lParam));
  if (count > 0 && s->UpdateData(1, static_cast<int>(count))) Broadcast(WM_MSG_NOTIFY, 3, reinterpret_cast<LPARAM>(s));
  return 0;
}

std::vector<std::pair<CString, CString>> CMgrMsg::GetMessages() {
  std::lock_guard<std::recursive_mutex> lk(m_mapMu);
  std::vector<std::pair<CString, CString>> out;
  for (const auto& [k, s] : m_symbols) out.emplace_back(s->m_strMsgID, s->m_strMsgKey);
  return out;
}

// Empties the records and instance text but keeps the subscription and its references, and tells
// no window. Holding the lock throughout keeps the worker from delivering a push halfway;
// FindSymbol locks again, which the recursive mutex allows.
BOOL CMgrMsg::ClearMessageData(const char* msgId, const char* msgKey) {
  if (!msgId || !msgKey) return FALSE;
  std::lock_guard<std::recursive_mutex> lk(m_mapMu);
  CMsgSymbol* s = FindSymbol(msgId, msgKey);
  if (!s) return FALSE;
  s->Reset();
  s->m_strInstData.Empty();
  return TRUE;
}

// Asks the server for a subscribed message again. TRUE means that the query was sent; the records
// arrive later through OnForward.
BOOL CMgrMsg::RedeliverMessage(const char* msgId, const char* msgKey) {
  if (!msgId || !msgKey || !FindSymbol(msgId, msgKey)) return FALSE;
  MSGParamQuery p;
  std::memset(&p, 0, sizeof p);
  // Ids and keys longer than the query's fields cannot be asked for.
  if (std::strlen(msgId) >= sizeof p.szMsgID || std::strlen(msgKey) >= sizeof p.szMsgKey) return FALSE;
  std::memcpy(p.szMsgID, msgId, std::strlen(msgId));
  std::memcpy(p.szMsgKey, msgKey, std::strlen(msgKey));
  // No status: the server answers everything it has of the message.
  unsigned long handle = 0;
  if (!HalpMQuery(&p, &handle)) return FALSE;
  // OnForward recognises the answer by this handle.
  m_redeliveries[handle] = {msgId, msgKey};
  return TRUE;
}

LRESULT CMgrMsg::OnMsgNotify(WPARAM wParam, LPARAM lParam) { return OnDataNotify(wParam, lParam); }

LRESULT CMgrMsg::OnDataNotify(WPARAM wParam, LPARAM lParam) {
  if (m_bClosing) return 0;
  if (wParam == 10) {
    // A push record handed to the window: its message takes the record as its instance text and
    // the windows are told; the record's handle is read here, not through a notification block.
    std::string data, symbolKey;
    if (!ReadPushRecord(static_cast<unsigned>(lParam), &data, &symbolKey)) return 0;
    CMsgSymbol* s = nullptr;
    {
      std::lock_guard<std::recursive_mutex> lk(m_mapMu);
      auto it = m_symbols.find(symbolKey);
      if (it == m_symbols.end()) return 0;
      s = it->second;
      s->SetDynamicInstData(data.c_str());
    }
    // Symbols are deleted on this thread only: the pointer holds through the broadcast.
    Broadcast(WM_MSG_NOTIFY, 10, reinterpret_cast<LPARAM>(s));
    return 1;
  }
  BYTE block[MSG_NOTIFY_BLOCK] = {};
  int kind = -1;
  // The block's kind must agree with the window message's, or the notification is dropped before
  // its fields are read.
  if (!YorvMGetNotify(lParam, block, &kind) || kind != static_cast<int>(wParam)) return 0;
  if (kind == 0) {
    std::string names = RecText(block, 0, 276);
    int status = RecInt(block, 276);
    size_t pos = 0;
    bool news = false;
    // Walks a comma-separated list. For "A,B" the first turn takes A and sets pos to 2, the second
    // takes B and sets pos to 4, which is past the size of 3 and ends the loop.
    while (pos <= names.size()) {
      size_t end = names.find(',', pos);
      if (end == std::string::npos) end = names.size();
      std::string name = names.substr(pos, end - pos);
      pos = end + 1;
      if (name.empty()) continue;
      // The status of a close asked for here touches neither the channel, which may be open
      // again by now, nor the windows.
      if (TakeAskedClose(name, status)) continue;
      news = true;
      int record = -1;
      {
        std::lock_guard<std::recursive_mutex> lk(m_mapMu);
        auto it = m_channels.find(name);
        if (it != m_channels.end()) {
          ConnInfo& ci = it->second;
          // A negative status marks the channel disconnected and stores 0. Of the others, 100 and
          // 101 connect, 200 to 202 disconnect, and the rest are recorded without touching the
          // connected flag.
          if (status < 0) {
            ci.connected = FALSE;
            ci.lastStatus = 0;
          } else {
            ci.lastStatus = status;
            if (status == 100 || status == 101) ci.connected = TRUE;
            else if (status == 200 || status == 201 || status == 202) ci.connected = FALSE;
          }
          record = ci.record;
          int forward = 1;
          YorvOnMsgNotify(ci.tsid, ci.record, 0, block, "", &forward);
        }
      }
      // Carries the status to the windows in symbol form, with record -1 for a channel not in the
      // map. It dies at the end of this turn, so a handler must not keep the pointer.
      CMsgSymbol temp;
      temp.m_nRecord = record;
      temp.m_strMsgID = name.c_str();
      temp.m_nStatus = status;
      Broadcast(WM_MSG_NOTIFY, 0, reinterpret_cast<LPARAM>(&temp));
    }
    // 0: nothing changed for the user (the frames say so for a close of the program's own).
    Broadcast(WM_MSG_NOTIFY, 7, news ? static_cast<LPARAM>(status) : 0);
    return 1;
  }
  // The other kinds start with the message id in 9 bytes and the key in the next 17. Without a
  // subscription for the pair there is nothing to update.
  std::string id = RecText(block, 0, 9), key = RecText(block, 9, 17);
  CMsgSymbol* s = FindSymbol(id.c_str(), key.c_str());
  if (!s) return 0;
  BOOL ok = FALSE;
  // Kinds 1 and 4 refresh the header and empty the slots, 2 loads one record, 3 loads a range, and
  // 5 stores the instance text.
  switch (kind) {
    case 1:
    case 4:
      if (s->m_hSymbol) YorvGetMsgSymbolHeader(s->m_hSymbol, &s->m_header);
      s->Reset();
      ok = TRUE;
      break;
    case 2: ok = s->UpdateData(RecInt(block, 28), 1); break;
    case 3: ok = s->UpdateData(RecInt(block, 28), RecInt(block, 32)); break;
    case 5: ok = s->SetInstData(RecText(block, 26, MSG_NOTIFY_BLOCK - 26).c_str()); break;
    default: return 0;
  }
  // The notification was handled but stored nothing new, so no window is disturbed.
  if (!ok) return 1;
  // Starts at 1, so a message whose channel is not in the map is broadcast; for a known channel
  // the library call can clear it and hold the broadcast back.
  int forward = 1;
  {
    std::lock_guard<std::recursive_mutex> lk(m_mapMu);
    auto it = m_channels.find(id);
    if (it != m_channels.end()) YorvOnMsgNotify(it->second.tsid, it->second.record, kind, block, s->m_strTradeID, &forward);
  }
  if (forward) Broadcast(WM_MSG_NOTIFY, static_cast<WPARAM>(kind), reinterpret_cast<LPARAM>(s));
  return 1;
}

// ---- Trade pushes ----------------------------------------------------------------------------

bool CMgrMsg::TradeMsgNotify(int nKind, unsigned nHandle) {
  // Takes kind 10 only; false tells the caller that the notification was not accepted. The handle
  // is merely queued, so the caller does not wait for the record to be read or for the listeners.
  if (nKind != 10) return false;
  GoxMainLog()(256).Write("CMgrMsg::TradeMsgNotify Recv!!");
  {
    std::lock_guard<std::mutex> lk(m_queueMu);
    m_queue.push_back(nHandle);
  }
  m_queueCv.notify_one();
  return true;
}

// Sinks are not owned and not checked for duplicates: one added twice is called twice. A sink must
// be removed before it is destroyed.
void CMgrMsg::AddListener(ITradeMsgSink* sink) {
  std::lock_guard<std::mutex> lk(m_listenerMu);
  m_listeners.push_back(sink);
}

// Removes one registration, the latest. It waits for a delivery in progress, because
// DeliverTradeMsg holds the same mutex. That mutex is not recursive, so OnTradeMsg must not add or
// remove listeners.
void CMgrMsg::RemoveListener(ITradeMsgSink* sink) {
  std::lock_guard<std::mutex> lk(m_listenerMu);
  for (size_t i = m_listeners.size(); i-- > 0;) {
    if (m_listeners[i] == sink) {
      m_listeners.erase(m_listeners.begin() + static_cast<long>(i));
      return;
    }
  }
}

void CMgrMsg::StartWorker() {
  // Assigning to a std::thread that is still joinable ends the program, so a running worker is
  // joined first.
  StopWorker();
  {
    std::lock_guard<std::mutex> lk(m_queueMu);
    m_bStop = false;
  }
  m_worker = std::thread([this] {
    pthread_setname_np(pthread_self(), "msg-worker");
    WorkerMain();
  });
}

// Does nothing when no worker runs, so repeated calls are allowed. It must not be called from the
// worker, which cannot join itself.
void CMgrMsg::StopWorker() {
  if (!m_worker.joinable()) return;
  {
    // The flag changes under the queue mutex so that the worker cannot miss the wake-up between
    // testing its condition and going to sleep.
    std::lock_guard<std::mutex> lk(m_queueMu);
    m_bStop = true;
  }
  m_queueCv.notify_all();
  m_worker.join();
}

void CMgrMsg::WorkerMain() {
  for (;;) {
    unsigned handle = 0;
    {
      std::unique_lock<std::mutex> lk(m_queueMu);
      m_queueCv.wait(lk, [&] { return m_bStop || !m_queue.empty(); });
      // Stopping takes precedence over waiting pushes: handles still queued stay there, and a
      // worker started later picks them up.
      if (m_bStop) return;
      handle = m_queue.front();
      m_queue.pop_front();
    }
    // Runs without the queue mutex, so new pushes can be queued while a slow listener is working.
    ProcessTradeMsg(handle);
  }
}

// Reads the record behind a push handle for both the worker and the window handler. The outputs
// are written only on success; no data, a failed read, an unreadable header or a missing id or key
// gives false.
bool CMgrMsg::ReadPushRecord(unsigned handle, std::string* data, std::string* symbolKey) {
  long len = YorvMGetDynamicDataLength(handle);
  if (len < 1) return false;
  std::string buf(static_cast<size_t>(len), '\0');
  int ok = 0;
  if (!YorvMGetDynamicData(handle, buf.data(), &ok) || !ok) return false;
  // The header section names the symbol: code 3 its id, 4 its key.
  const std::unique_ptr<dynfield::FieldMap> header = dynfield::ParseFieldMapHead(buf);
  if (!header) return false;
  // An absent code reads as empty, which the check below rejects together with a present but empty
  // field.
  const auto value = [&](int code) {
    const auto it = header->find(code);
    return it == header->end() ? std::string() : it->second;
  };
  const std::string id = value(3), key = value(4);
  if (id.empty() || key.empty()) return false;
  *data = std::move(buf);
  *symbolKey = id + key;
  return true;
}

void CMgrMsg::ProcessTradeMsg(unsigned handle) {
  std::string data, symbolKey;
  if (!ReadPushRecord(handle, &data, &symbolKey)) return;
  // The symbol stays while the maps are held: the UI thread cannot delete it meanwhile.
  std::lock_guard<std::recursive_mutex> maps(m_mapMu);
  auto it = m_symbols.find(symbolKey);
  if (it == m_symbols.end()) return;
  DeliverTradeMsg(it->second, data.c_str());
}

void CMgrMsg::DeliverTradeMsg(CMsgSymbol* s, const char* data) {
  // Stored before the listeners run, so they find the record in the symbol they receive. Here
  // m_listenerMu is taken while m_mapMu is held; code needing both must keep that order.
  s->SetDynamicInstData(data);
  std::lock_guard<std::mutex> lk(m_listenerMu);
  try {
    for (ITradeMsgSink* l : m_listeners)
      if (l) l->OnTradeMsg(10, s);
  } catch (...) {
    // A listener that throws ends this push.
  }
}
