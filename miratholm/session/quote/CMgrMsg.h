// The push-message module: it keeps the message channels of the logged-in trade services' accounts
// (and of the order-routing service) open through the push-message library, holds counted
// subscriptions to single messages (CMsgSymbol: a MsgID and a MsgKey with their items), tells
// the registered windows every change (0x478: wParam the kind, lParam the CMsgSymbol), forwards
// 0x48C to one window, and hands order and fill pushes to its listeners on a worker thread.
// Everything runs on the UI thread except TradeMsgNotify (the library's thread) and the worker.
#pragma once
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "clientlibs/WembProxy/WembProxy.h"
#include "miratholm/session/CMgrBase.h"
#include "platform/mfc/CPtrArray.h"
#include "platform/mfc/CStringArray.h"

#define WM_MSG_FORWARD 0x48C
#define MSG_ACCOUNT_RECORD 5232

class CMsgSymbol {
 public:
  int m_nOwner = 0;
  int m_nRecord = -1;
  CString m_strMsgID, m_strMsgKey, m_strName, m_strTradeID;
  int m_nTrade = 0;
  void* m_hSymbol = nullptr;
  MsgHeader m_header{};
  int m_nStatus = 0;
  int m_nRef = 0;
  CStringArray m_items;
  CUIntArray m_changed;
  int m_nFirst = 0, m_nCount = 0;
  CString m_strInstData;

  BOOL Open();
  BOOL Close();
  BOOL UpdateData(int nIndex, int nCount);
  void Reset();
  void MarkAllChanged();
  BOOL IsChanged(int nIndex) const;
  int SetInstData(const char* data);
  int SetDynamicInstData(const CString& data);
};

// Order and fill pushes, on the module's worker thread.
class ITradeMsgSink {
 public:
  virtual BOOL OnTradeMsg(int nKind, CMsgSymbol* pSymbol) = 0;

 protected:
  ~ITradeMsgSink() = default;
};

// The trade services' accounts, as the trade connection module hands them out.
class ITradeAccountSource {
 public:
  virtual ~ITradeAccountSource() = default;
  virtual BOOL HasService(int nService) = 0;
  virtual CString GetTSID(int nService) = 0;
  virtual int GetAccountCount(int nService) = 0;
  // Fills the 5232-byte account record of account i; FALSE when there is none.
  virtual BOOL FillAccount(int nService, int i, BYTE* pRecord) = 0;
  // The index of the service of that TSID; -1 when there is none. Without an override, the
  // services from 0 on are asked until one is missing.
  virtual int FindService(const CString& tsid) {
    for (int n = 0; HasService(n); ++n)
      if (GetTSID(n) == tsid) return n;
    return -1;
  }
};

class CMgrMsg : public CMgrBase, public ITradeMsgEvent {
 public:
  CMgrMsg();
  ~CMgrMsg() override;

  BOOL InitPre(BOOL* pContinue) override;
  BOOL InitPos(CWnd* pParent) override;
  BOOL TermPre() override;
  BOOL TermPos() override;
  // nWhich -1: the order-routing channels; >= 0: a trade service.
  BOOL Connect(int nState, int nWhich) override;
  LRESULT OnDataNotify(WPARAM wParam, LPARAM lParam) override;

  void SetAccountSource(ITradeAccountSource* source) { m_pAccounts = source; }
  void SetConnMsg(int n) { m_nConnMsg = n; }
  int GetConnMsg() const { return m_nConnMsg; }
  // A trade service named by its TSID, around a login again of the same service (the second
  // text is not used): detach releases its accounts' messages and closes its channels; otherwise
  // its channels open and its accounts' messages are counted again. The [App] ConnMsg setting is
  // the caller's to weigh. FALSE when no service has that TSID.
  BOOL RefreshTradeService(const char* tsName, const char* second, BOOL detach);
  // Opens the channels of the service's accounts (never its special channel) and counts their
  // messages; FALSE when no service has that TSID.
  BOOL AttachTradeService(const char* tsName);
  void RegisterWnd(UINT msg, HWND hWnd);
  void UnregisterWnd(UINT msg, HWND hWnd);
  BOOL AddRef(const char* msgId, const char* msgKey, int owner);
  void RemoveRef(const char* msgId, const char* msgKey);
  void AddListener(ITradeMsgSink* sink);
  void RemoveListener(ITradeMsgSink* sink);
  bool TradeMsgNotify(int nKind, unsigned nHandle) override;
  LRESULT Broadcast(UINT msg, WPARAM wParam, LPARAM lParam);

  // What is open now (tests, the status dialog).
  int GetChannelCount();
  // The channels in their order: name, server, port and whether the channel is up.
  struct Connection {
    CString name, server;
    int port = 0;
    BOOL connected = FALSE;
  };
  std::vector<Connection> GetConnections();
  bool IsSubscribed(const char* msgId, const char* msgKey);
  int GetRefCount(const char* msgId, const char* msgKey);
  // The messages held now: MsgID and MsgKey of each.
  std::vector<std::pair<CString, CString>> GetMessages();
  // Forgets what the module holds of a message (its items); FALSE when it holds no such message.
  BOOL ClearMessageData(const char* msgId, const char* msgKey);
  // Asks the push server for every push of a held message again; the answer becomes the
  // message's items, and the registered windows hear them as one update of every slot (0x478
  // kind 3, on the UI thread), not the listeners. FALSE when the message is not held or cannot
  // be asked for.
  BOOL RedeliverMessage(const char* msgId, const char* msgKey);

 protected:
  afx_msg LRESULT OnMsgNotify(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnForward(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  struct ConnInfo {
    CString tsid, name, svr, svrName;
    int port = 0, record = -1, mode = 0;
    BOOL connected = FALSE;
    int lastStatus = 0;
  };
  // bSpecial: a connect also opens the service's special channel, when it names one.
  BOOL ConnectTradeService(int nService, BOOL bConnect, BOOL bSpecial = TRUE);
  BOOL RefTradeAccounts(int nService, BOOL bAdd);
  void ConnectRouteChannels(BOOL bConnect);
  CMsgSymbol* FindSymbol(const CString& id, const CString& key);
  void StartWorker();
  void StopWorker();
  void WorkerMain();
  void ProcessTradeMsg(unsigned handle);
  // A push record's text, and the key of the message it names (header codes 3 and 4: MsgID and
  // MsgKey run together); false when it cannot be read or names no message.
  bool ReadPushRecord(unsigned handle, std::string* data, std::string* symbolKey);
  // One push's data into its message, then to every listener; the maps are held by the caller.
  void DeliverTradeMsg(CMsgSymbol* s, const char* data);
  int DataMode() const;

  // The channel and symbol maps are read by the worker too.
  std::recursive_mutex m_mapMu;
  std::map<std::string, ConnInfo> m_channels;
  std::map<std::string, CMsgSymbol*> m_symbols;
  std::map<std::string, std::pair<std::string, std::string>> m_openKeys;  // key -> (channel, TSID)
  // Closes this module asked for whose closed status (200) has not come back yet, per channel.
  // That status is no news to the user: a login again closes and reopens the channels, and its
  // status can arrive after the channel is open again.
  std::map<std::string, int> m_askedCloses;
  // Closes the channel, remembering the close when the library has the channel open.
  void CloseChannel(const std::string& name, BOOL route);
  // Takes the channel's pending asked-for close for a closed status; false when there was none.
  bool TakeAskedClose(const std::string& name, int status);
  std::vector<HWND> m_windows;
  HWND m_hForward = nullptr;
  ITradeAccountSource* m_pAccounts = nullptr;
  int m_nConnMsg = 1;
  const int m_nClient = 1;

  std::mutex m_queueMu;
  std::condition_variable m_queueCv;
  std::deque<unsigned> m_queue;
  bool m_bStop = false;
  std::thread m_worker;
  std::mutex m_listenerMu;
  std::vector<ITradeMsgSink*> m_listeners;
  // Message queries of RedeliverMessage by handle: MsgID and MsgKey.
  std::map<unsigned long, std::pair<std::string, std::string>> m_redeliveries;
};

CMgrMsg* GetMgrMsg();
