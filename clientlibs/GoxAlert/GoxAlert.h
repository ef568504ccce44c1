// GoxAlert: the alert manager. It keeps the user's alert conditions by symbol (a quote field
// compared with a threshold), evaluates them against the quote library's quotes whenever a
// symbol's quote changes (the data notifications handed to OnHalpSDataNotify) and when an alert
// is armed (a condition the quote meets already fires at once), and records every
// alert that fired in the alert history. An alert fires once: it is then inactive until the user
// sets it again. Conditions and history live in the user's data folder ("Alert.xml",
// "AlertHist.xml"); changes are written in the idle time of the program (AlertIdleProc) and
// at Fini. A fired alert is posted to the owner window as WM_GOXALERT_NOTIFY (wParam the alert
// id) while alert messages are shown. The symbols of the armed alerts are subscribed with the
// quote library by the manager itself, so their ticks arrive whether or not a window shows them;
// a symbol is let go when its last armed alert fires, is switched off or removed.
#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <vector>

#include "platform/mfc/CString.h"
#include "platform/mfc/CWnd.h"
#include "platform/windows.h"

class IKelvoApp;
class CStockKey;

constexpr UINT WM_GOXALERT_NOTIFY = WM_USER + 0x3A1;

// Quote fields an alert can watch.
enum : int {
  GOXALERT_FIELD_PRICE = 48,   // the last deal price
  GOXALERT_FIELD_VOLUME = 50,  // the day's total volume
  GOXALERT_FIELD_CHANGE = 52,  // the change from the reference, in percent
};
// Kinds of alert: a price alert (drawn as a price line on charts) or a volume / change alert.
enum : int {
  GOXALERT_TYPE_VALUE = 1,
  GOXALERT_TYPE_PRICE = 2,
};
enum : int {
  GOXALERT_AT_OR_ABOVE = 1,
  GOXALERT_AT_OR_BELOW = 2,
};

struct GoxAlertItem {
  int nID = 0;
  CString strSymbol;
  int nFieldID = GOXALERT_FIELD_PRICE;
  int nType = GOXALERT_TYPE_PRICE;
  int nCompare = GOXALERT_AT_OR_ABOVE;
  BOOL bActive = TRUE;
  CString strPrice;  // the threshold, a decimal text
  CString strNote;
};

// One alert that fired.
struct GoxAlertHit {
  int nDate = 0;  // yyyymmdd, by the server's clock
  int nTime = 0;  // hhmmss
  int nID = 0;
  CString strSymbol;
  int nFieldID = 0;
  int nCompare = 0;
  CString strPrice;  // the threshold
  double dValue = 0; // the quote value that met it
  CString strNote;
};

using GoxAlertMap = std::map<CString, std::vector<GoxAlertItem>>;

// The write lock of the alert map: held while a caller reads or changes AlertMap().
class CGoxAlertLock {
 public:
  explicit CGoxAlertLock(std::recursive_mutex& mu) : m_lock(mu) {}

 private:
  std::unique_lock<std::recursive_mutex> m_lock;
};

class CGoxAlertMgr {
 public:
  // bHost: the manager is the program's own (it answers the host questions below).
  explicit CGoxAlertMgr(BOOL bHost);
  virtual ~CGoxAlertMgr();
  CGoxAlertMgr(const CGoxAlertMgr&) = delete;
  CGoxAlertMgr& operator=(const CGoxAlertMgr&) = delete;

  // Starts the manager: the data folder (conditions and history), the edition, the owner window
  // of its messages and the sound folder; the stored conditions and history are read. FALSE for
  // an empty data folder or a stored file that cannot be read (nothing is then held).
  BOOL Init(LPCSTR lpszDataFolder, LPCSTR lpszEdition, CWnd* pOwner, LPCSTR lpszSoundFolder);
  // Writes what changed and forgets everything.
  void Fini();
  BOOL IsStarted() const { return m_bStarted; }

  // A data notification of the quote library (kind, 472-byte record): a changed symbol quote
  // (kinds 3 and 5) has its alerts evaluated; a status (kind 0), such as a new data source,
  // subscribes the armed symbols again when the library knew none of them before. 0.
  LRESULT OnHalpSDataNotify(WPARAM wParam, LPARAM lParam);
  // The manager's windows take no keys of the program's: FALSE.
  BOOL FilterAlertMsg(MSG* pMsg);
  BOOL AlertHistPreTranslateMessage(MSG* pMsg);
  // Writes changed conditions and history.
  void AlertIdleProc();

  // Host questions (answered by the program's alert module).
  virtual void* GetSymbolListMgr() { return nullptr; }
  virtual void* GetSymbolTableMgr() { return nullptr; }
  virtual void PlaceAlertOrder(CStockKey* pKey, int nPriceFlag, double dPrice, int nSide) {}

  // Conditions. AddAlert gives the new alert's id (> 0), 0 when the manager is not started, the
  // symbol is empty or without its market suffix, the field, type or comparison unknown or the
  // threshold not a number.
  int AddAlert(const GoxAlertItem& item);
  // The symbol an alert is set on, from what the user typed: a symbol id with its market suffix
  // as it is; a bare code ("2330") the one symbol of the quote library's table with that code
  // ("2330.TW"). Empty when the code names no symbol or more than one.
  static CString ResolveSymbol(const CString& typed);
  // An alert still armed on the same symbol, field, comparison and value as the item: a second
  // one would only fire twice on the same tick.
  BOOL HasArmedAlert(const GoxAlertItem& item);
  // A threshold beyond any price or volume a quote carries (10^15 or more in size) can never be
  // met: the setup window refuses it.
  static BOOL IsValueInRange(const CString& value);
  BOOL RemoveAlert(int nID);
  // Sets a fired alert again (or switches one off).
  BOOL SetAlertActive(int nID, BOOL bActive);
  CGoxAlertLock AlertWLock() { return CGoxAlertLock(m_mu); }
  GoxAlertMap& AlertMap() { return m_alerts; }
  std::vector<GoxAlertHit> GetHistory();
  void ClearHistory();

  // Rereads the stored conditions (another program of the user may have changed them).
  BOOL AlertParamUpdate();
  // The quote library's symbol tables changed: symbol facts are read again.
  void GetNewStockKey();
  // The alert-history window switch and the display of alert messages.
  void SetAlertHistSys(int nOn) { m_nHistSys = nOn; }
  int GetAlertHistSys() const { return m_nHistSys; }
  void SetShowAletMsg(BOOL bShow) { m_bShowMsg = bShow; }
  BOOL GetShowAletMsg() const { return m_bShowMsg; }
  // The program's service object, kept for the history window.
  void AddAlertHistDlg(IKelvoApp* pApp) { m_pApp = pApp; }
  void RemoveAlertHistDlg(IKelvoApp* pApp) {
    if (m_pApp == pApp) m_pApp = nullptr;
  }
  CGoxAlertMgr* getAlertMgr() { return this; }

  // The alert windows (GoxAlertDlg.h), modal: the set-up of a symbol's alerts (the threshold
  // starts at price when it is above 0) and the alert history. FALSE for a manager that is not
  // started or an empty symbol.
  static BOOL SetupAlert(LPCSTR lpszFolder, CGoxAlertMgr* pMgr, LPCSTR lpszSymbol, CWnd* pOwner, double dPrice);
  static BOOL AlertHistory(LPCSTR lpszFolder, CGoxAlertMgr* pMgr, CWnd* pParent, int nMode);

  // The folders the manager reads and writes (the program resets them for another user).
  void SetFolders(LPCSTR lpszDataFolder, LPCSTR lpszSoundFolder);

  // Told of every alert that fires, with the quote of that moment, after the manager let go of
  // its lock (the symbol-alert data service makes its records of them). An empty function stops.
  struct HitQuote {
    double price = 0, reference = 0, bid = 0, ask = 0, upper = 0, lower = 0;
    double volume = 0, totalVolume = 0;
    bool hasReference = false, hasBid = false, hasAsk = false, hasUpper = false, hasLower = false;
  };
  using HitListener = std::function<void(const GoxAlertHit&, const HitQuote&)>;
  void SetHitListener(HitListener listener);

  // The symbols the manager holds subscribed for its armed alerts, comma-joined in symbol order
  // (empty when none); UI thread.
  CString WatchedSymbols() const { return m_strWatched; }

 private:
  // Subscribes the symbols of the armed alerts (and lets go of the others); UI thread, called
  // after every change of the alert map, outside its lock.
  void UpdateWatch();
  void StopWatch();
  void Evaluate(const CString& symbol);
  void EvaluateLocked(const CString& symbol, std::vector<GoxAlertHit>* hits, HitQuote* quote);
  BOOL Load();
  void Save();
  int DecimalsOf(const CString& symbol);

  std::recursive_mutex m_mu;
  std::mutex m_hitMu;  // guards m_onHit; taken alone
  HitListener m_onHit;
  GoxAlertMap m_alerts;
  std::vector<GoxAlertHit> m_history;
  std::map<CString, int> m_decimals;
  BOOL m_bHost;
  BOOL m_bStarted = FALSE;
  BOOL m_bShowMsg = TRUE;
  BOOL m_bDirty = FALSE;
  int m_nHistSys = 1;
  int m_nNextID = 1;
  HWND m_hOwner = nullptr;
  IKelvoApp* m_pApp = nullptr;
  CString m_strFolder, m_strSound;
  int m_hWatch = 0;      // the quote library's list handle of the armed symbols (0 none)
  CString m_strWatched;  // what that list holds
};

// The program's own alert manager (the one started with bHost) while it is started; NULL
// before Init and after Fini. Windows that mark alert prices read its map through it.
CGoxAlertMgr* GoxHostAlertMgr();
