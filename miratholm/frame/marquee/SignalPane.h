// The signal pane (pane mode 8): the strategy and alert signals of the alert groups its settings
// name ("AlertID"), as a list (type 1, newest on top) or as the signal marquee filling the pane
// (type 2). The signals come through its data manager, which listens to the process's signal
// call-back adapter for those groups (the quote library's symbol-alert records) and to the
// symbol-alert data service (the alert server's sensors of those alert ids): what arrives on
// their threads waits in the manager and becomes signal records on the pane's thread (prices
// from the alert or the quote data, the alert's message or name). The list and the ticker read
// the same records (the ticker the first 50 in turn).
#pragma once
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

#include "clientlibs/GoxAlert/KelvoSymbolAlertData.h"
#include "miratholm/frame/marquee/SignalMarquee.h"
#include "miratholm/layout/CPaneWnd.h"
#include "miratholm/quote/CSignalCallBackDataAdapter.h"

class CCmdUI;
class CFontRef;
class CSignalModeData;

// The pane's messages: signals wait in its data manager (posted from the quote library's thread,
// once for a burst), and the day began again (every signal gone).
inline constexpr UINT kMsgSignalsArrived = 0x65D;
inline constexpr UINT kMsgSignalsReset = 0x65A;

class CSignalUIDataManager : public ISignalTickerSource, public ISignalCallBackListener, public IAlertCenterListener {
 public:
  // The newest signals kept for the list and the ticker; older ones leave. A burst larger than
  // that keeps its newest records only.
  static constexpr int kKeptSignals = 500;

  explicit CSignalUIDataManager(CSignalCallBackDataAdapter* adapter = CSignalCallBackDataAdapter::Get());
  ~CSignalUIDataManager() override;
  CSignalUIDataManager(const CSignalUIDataManager&) = delete;
  CSignalUIDataManager& operator=(const CSignalUIDataManager&) = delete;

  // The window told of new signals and of a new day.
  void SetNotifyWindow(HWND hWnd);
  // The alert groups of the settings, each with its name, the direction of its definition in
  // the alert catalogue and the values of its market's condition; while active, new groups are
  // subscribed in place of the old ones and the list starts again. TRUE when the groups changed.
  BOOL SetModeData(CSignalModeData* settings);
  // Listening (1: to the signal call-back adapter for the groups, and to the symbol-alert data
  // service when there is one, whose day's alerts of the groups then load) or not (0).
  void Activate(BOOL bOn);
  BOOL IsActive() const { return m_bActive; }
  // Ends the work: no more calls from the adapter or the service once it returns.
  void OnDestroy();
  // The waiting signals become records at the head of the list (the pane's thread); their number.
  int TakeArrived();
  // Every signal gone (a new day).
  void Clear();
  // The signals as they are now, newest first.
  std::vector<CSignalRecordPtr> GetSignals() const;
  int GetCount() const;
  const std::vector<CString>& GetAlertIDs() const { return m_ids; }

  // ---- What the marquee asks ----
  CSignalRecordPtr GetNextTickerSignal() override;
  void ExpandMessage(const CSignalRecord& record, CString* pMessage) override;
  int GetAlertDirection(const CString& strAlertId) override;

  // ---- The adapter's and the service's threads ----
  void OnSignalCallBack(const CString& alertID, int count, std::shared_ptr<CSignalItemList> items) override;
  void DoSunrise() override;
  void OnAlertItem(const AlertItemPtr& item) override;
  void OnNotify(int) override {}
  void OnReset() override;
  // The day's alerts (the UI thread).
  void OnHistory(int id, const std::vector<AlertItemPtr>& items) override;

  // A record of the quote library: the time of day, the symbol with the quote's price,
  // reference and limits, the alert's name as the message.
  CSignalRecordPtr RecordOfItem(const CSignalItem& item) const;
  // An alert of the service: its trigger time, prices (the quote's where it has none) and
  // message (the alert's name when it has none), its record id.
  CSignalRecordPtr RecordOfAlert(const KelvoSymbolAlertCenterDataItem& item) const;

 private:
  void PostLocked(UINT nMsg);
  // The record at the head of the list unless the list holds its record id already.
  void AddRecord(CSignalRecordPtr record);
  CString AlertName(const CString& id) const;

  CSignalCallBackDataAdapter* m_pAdapter;
  CSignalTickerList m_list;
  std::vector<CString> m_ids;
  std::map<CString, CString> m_names;  // by alert id
  BOOL m_bActive = FALSE;
  BOOL m_bListening = FALSE;
  IKelvoSymbolAlertData* m_pAlerts = nullptr;  // the service listened to
  int m_nHistory = 0;                          // the day's alerts asked for
  std::mutex m_mutex;  // guards what the other threads touch below
  std::set<CString> m_wanted;
  std::vector<std::shared_ptr<CSignalItem>> m_arrived;
  std::vector<AlertItemPtr> m_arrivedAlerts;
  HWND m_hNotify = nullptr;
};

// The list of the signal pane: one row a signal (time, name, price, change, message), newest on
// top, the price and change coloured by the price's direction, the message by its alert's.
class CSignalListWnd : public CWnd {
 public:
  static constexpr UINT kId = 9180;
  BOOL Create(CWnd* pParent, UINT nID);
  void SetSource(CSignalUIDataManager* pData) { m_pData = pData; }
  void SetFonts(CFontRef* pText, CFontRef* pDigits) {
    m_pFonts[0] = pText;
    m_pFonts[1] = pDigits;
  }
  void Relayout();
  int GetRowHeight() const { return m_nRowHeight; }

 protected:
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnContextMenu(CWnd* pWnd, CPoint point);
  DECLARE_MESSAGE_MAP()

  CSignalUIDataManager* m_pData = nullptr;
  CFontRef* m_pFonts[2] = {};
  int m_nRowHeight = 18;
};

class CSignalPaneWnd : public CPaneWnd {
  DECLARE_DYNCREATE(CSignalPaneWnd)

 public:
  static constexpr UINT kTickerId = 9181;
  static constexpr UINT kMenuId = 9165;

  CSignalPaneWnd();
  ~CSignalPaneWnd() override;

  CSignalMarqueeWnd& GetTicker() { return m_ticker; }
  CSignalListWnd& GetList() { return m_listWnd; }
  CSignalUIDataManager& GetDataManager() { return m_data; }
  CSignalModeData* GetSettings();
  // The list or the ticker by the settings' type, over the whole pane.
  void Layout(int cx, int cy);
  // Type 2: the ticker shown, running and resumed, the list hidden; type 1 the other way round,
  // the ticker paused.
  void ShowDisplay();
  // The pane's settings take the new ones: new groups are listened to and the list and the
  // strip start again, new fonts measured again, the type and the speed shown; TRUE.
  BOOL ApplySettings(const CSignalModeData* pNew);
  // Scheme colour 28, 29 or 27 for an alert whose definition has direction 0, 1 or another (or
  // none); 0 without a colour scheme.
  COLORREF GetAlertColor(const CString& strAlertId);
  // The marquee menu (9165, its first popup: the speed commands, the font size, the settings
  // sheet) at a screen point, the ticker held meanwhile; the chosen command comes to the pane.
  void ShowMarqueeMenu(CWnd* pParent, int x, int y);
  // The main frame's symbol menu of a symbol at a screen point, the ticker held meanwhile; the
  // chosen command goes to the main frame. The symbol is the last menu symbol either way.
  void ShowSymbolMenu(CWnd* pParent, int x, int y, const CString& strSymbol);
  const CString& GetMenuSymbol() const { return m_strMenuSymbol; }

  void OnInitialUpdate() override;
  void OnShowPane(BOOL shown) override;
  void Paint(CDC* pDC, int scale) override;

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnDestroy();
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnContextMenu(CWnd* pWnd, CPoint point);
  afx_msg LRESULT OnSignalsArrived(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnSignalsReset(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnRefresh(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnListNotify(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnColorsChanged(WPARAM wParam, LPARAM lParam);
  afx_msg void OnSpeed(UINT nID);
  afx_msg void OnUpdateSpeed(CCmdUI* pCmdUI);
  afx_msg void OnFontSize(UINT nID);
  afx_msg void OnSettingsSheet();
  DECLARE_MESSAGE_MAP()

  void ResolveFonts();
  void RelayoutClient();
  void RepaintAll();
  void MarkModified();
  // The list and the strip start again from the data manager's current signals.
  void RestartDisplays();

  CSignalListWnd m_listWnd;
  CSignalMarqueeWnd m_ticker;
  CSignalUIDataManager m_data;
  std::unique_ptr<CFontRef> m_ownFonts[2];
  CString m_strMenuSymbol;
};

// Pane mode 8 becomes the signal pane.
void RegisterSignalPaneMode();
