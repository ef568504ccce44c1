// The quote pane's side of its message column: the signal data manager of the pane, fed with
// the pane's alert settings, asked for each symbol's latest message, and heard from through a
// listener that posts the pane a refresh (message 0x65A) from the manager's threads.
#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "platform/mfc/CString.h"
#include "platform/windows.h"

// Posted to the pane when the messages changed or a new day began.
constexpr UINT WM_QUOTE_MESSAGES_CHANGED = 0x65A;

// The pane's alert settings, as the manager takes them.
struct CQuotePaneSignalSettings {
  struct Condition {
    int market = 0;
    int kind = 2;
    int enabled = 0;
    std::vector<int> params;
    int alertIndex = -1;
  };
  BOOL showMessageField = FALSE;
  std::vector<CString> checkedAlertIDs;
  std::vector<Condition> conditions;
};

class CQuotePaneSignalDataMgr;

class CQuotePaneSignals {
 public:
  // filter: whether the pane's list holds a symbol (asked on the manager's worker).
  CQuotePaneSignals(HWND pane, std::function<bool(const CString&)> filter);
  ~CQuotePaneSignals();
  CQuotePaneSignals(const CQuotePaneSignals&) = delete;
  CQuotePaneSignals& operator=(const CQuotePaneSignals&) = delete;

  void SetSettings(const CQuotePaneSignalSettings& settings);
  void EnableMessages(BOOL on);
  void OnTimer();
  void Refresh();
  BOOL GetMessageText(const CString& symbol, CString& text, int& colorId) const;
  // Ends the worker and the listener's posts; the object may then go.
  void Shutdown();
  CQuotePaneSignalDataMgr* GetManager() const { return m_mgr.get(); }

 private:
  class Listener;
  std::shared_ptr<CQuotePaneSignalDataMgr> m_mgr;
  std::shared_ptr<Listener> m_listener;
  bool m_bShutdown = false;
};
