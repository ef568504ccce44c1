// The match-report bar: a strip docked at the bottom of a main frame with the newest order and
// fill reports of the accounts the user follows, as the push-message module hands them out. The
// frame keeps the bar's settings (the followed accounts with the branch id they were stored
// under, the report kinds shown, the number of lines and the fonts) in its configuration's
// "Setting" section, shows and hides the bar with 6262 and edits the settings with 6263. The bar
// listens to the accounts that the stock manager authorises and that belong to the current
// branch. UI thread only.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "miratholm/trade/reports/MatchReportBarList.h"
#include "miratholm/trade/reports/MatchReportGrid.h"
#include "miratholm/trade/reports/MatchReportPane.h"
#include "miratholm/layout/settings/report/CReportModeData.h"
#include "miratholm/docview/CGoxDockFrame.h"
#include "platform/mfc/CControlBar.h"

class CCmdUI;
class CFontRef;
class IAttrSet;
struct ModeField;

// The bar's settings. Accounts, the kinds shown (DisType) and the fonts are those of the
// match-report pane's settings; MatchRows is the number of lines (3 to 10).
class CMatchReportBarData : public CMatchReportModeData {
  DECLARE_DYNCREATE(CMatchReportBarData)

 public:
  static constexpr int kMinRows = 3, kMaxRows = 10;
  CMatchReportBarData() = default;

  // The fonts as every mode's, then a line count outside 3 to 10 becomes 3.
  void Validate() override;
  void CopyFrom(const CModeData* other) override;
  CMatchReportBarData& CopySettings(const CMatchReportBarData& other);
  // The attribute form: MatchFontSize, MatchTextFontFace and MatchDigitFontFace (once
  // initialised), BID and Accounts (each 7-character account behind the branch read while logged
  // in; BID that branch, empty when none), DisType and MatchRows. Reading keeps only the accounts
  // of the branch read now (or plain 7-character ones) and does not validate.
  BOOL Save(IAttrSet* set, int version) override;
  BOOL Load(IAttrSet* set, int version) override;

  // The configuration form (the frame's "Setting" section seen as attributes). currentBid is the
  // branch id of the login's order-routing table, NULL when it cannot be read: accounts are then
  // stored as they were before. "Accounts" holds branch id + account joined with ",".
  BOOL SaveToConfig(IAttrSet* config, const CString* currentBid);
  // Only accounts stored under the current branch (or under the stored BID when the branch
  // cannot be read) come back; DisType keeps 1 and 2, each once; the result is validated.
  BOOL LoadFromConfig(IAttrSet* config, const CString* currentBid);

  int m_nMatchRows = kMinRows;

 private:
  static const std::vector<ModeField>& BarFields();
};

// text's part up to the first separator into token, and text keeps what follows it; FALSE when
// text is empty.
BOOL PopToken(CString& text, char separator, CString& token);

// What the bar asks of the program: the push-message module, the report table of a trade service
// index and the user's accounts (as the match-report panes ask).
struct CMatchReportBarServices {
  std::function<CMgrMsg*()> msg;
  std::function<ActReportBook(int service)> book;
  CMatchReportAccountHost accounts;
};
void RegisterMatchReportBar(CMatchReportBarServices services);
CMatchReportBarServices& GetMatchReportBarServices();

class CMatchReportBarWnd : public CWnd {
 public:
  static constexpr UINT kId = 9232, kListId = 9231;
  static constexpr UINT kMenuId = 9420;
  static constexpr UINT kCmdShowBar = 6262, kCmdSettings = 6263;

  CMatchReportBarWnd();
  ~CMatchReportBarWnd() override;

  BOOL Create(CWnd* parent);
  // The list's columns and heights; the followed accounts are listened to when trading is allowed.
  void Initialize();
  BOOL IsReady() const { return m_bInitialized; }
  // The settings applied: a changed account set or kinds empties the list and listens anew; a
  // font change remeasures. TRUE when the line count or the fonts changed (the bar resizes);
  // FALSE before Initialize, which changes nothing.
  BOOL ApplySettings(const CMatchReportBarData& settings);
  // The list's copy of the settings before the first Initialize, so that the list is measured and
  // listens with them from the start.
  void PresetSettings(const CMatchReportBarData& settings) { m_grid.SetSettings(&settings); }
  // The settings last applied: the list's copy.
  const CMatchReportBarData& GetSettings() const { return *m_grid.GetSettings(); }
  int GetLineHeight() const { return m_grid.GetSafeHwnd() ? m_grid.GetRowHeight() : 0; }
  int GetHeaderHeight() const { return m_grid.GetSafeHwnd() ? m_grid.GetHeaderHeight() : 0; }
  // MatchRows lines, the header and the bar's border.
  int CalcHeight() const { return GetSettings().m_nMatchRows * GetLineHeight() + GetHeaderHeight() + 6; }

  CMatchReportBarListWnd& GetList() { return m_grid; }
  // The authorised accounts of the current branch listened to (none while not listening).
  const std::set<std::string>& GetShownAccounts() const { return *m_shown; }
  const std::vector<CString>& GetChannelKeys() const { return m_channelKeys; }
  // Listening on (the settings' authorised accounts of the current branch, their order-routing
  // messages subscribed) or off (none, subscriptions dropped).
  void Listen(BOOL on);
  // A push this bar shows: a shown service's message id (exact bytes) and a followed account the
  // login may see; the others are logged and dropped.
  BOOL IsMyID(const CMsgSymbol& msg) const;

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT cs);
  afx_msg void OnDestroy();
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg BOOL OnEraseBkgnd(CDC* dc);
  afx_msg void OnContextMenu(CWnd* wnd, CPoint point);
  afx_msg LRESULT OnStateNotice(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnDataNotice(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnPushNotice(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnColorsChanged(WPARAM wParam, LPARAM lParam);
  // 0x6c1 from the list: the account's query page of a double-clicked fill.
  afx_msg LRESULT OnOpenAccountQuery(WPARAM wParam, LPARAM lParam);
  afx_msg void OnBarCommand(UINT id);
  afx_msg void OnUpdateBarCommand(CCmdUI* cmd);
  DECLARE_MESSAGE_MAP()

 private:
  CString CurrentBranch() const;

  CMatchReportBarListWnd m_grid;
  BOOL m_bInitialized = FALSE;
  BOOL m_bNotifyJoined = FALSE;
  std::shared_ptr<const std::set<std::string>> m_shown;
  std::shared_ptr<const CMatchReportPaneWnd::PushKinds> m_kinds;
  std::vector<CString> m_channelKeys;
  std::vector<std::pair<CString, CString>> m_subscribed;
  // The same through the host's subscribeAccounts: the accounts subscribed under each kind.
  std::map<int, std::set<std::string>> m_subscribedKinds;
};

// The main frame's bottom control bar that hosts the match-report bar window.
// The main frame's match-report bar host: a dialog bar docked under the views (it floats when
// the user drags it off) that hosts the bar window; docked it is as high as the window's lines.
class CMatchReportBarHost : public CFloatingDialogBar {
 public:
  static constexpr UINT kBarId = 9234;
  static constexpr UINT kIdsTitle = 44302;
  BOOL CreateBar(CFrameWnd* frame);
  // The settings applied, the docked height taken from the lines (forced: even when nothing
  // changed), the bar shown or hidden.
  void Apply(const CMatchReportBarData& settings, BOOL shown, BOOL force);
  CMatchReportBarWnd& Bar() { return m_bar; }

 protected:
  void LayoutChildren(int cx, int cy) override;
  afx_msg LRESULT OnColorMsg(WPARAM, LPARAM);
  afx_msg LRESULT OnStyleMsg(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()

 private:
  CMatchReportBarWnd m_bar;
};

// The frame's "Setting" section of the application's profile seen as attributes.
BOOL LoadMatchReportBarConfig(CMatchReportBarData& data, const CString* currentBid);
BOOL SaveMatchReportBarConfig(CMatchReportBarData& data, const CString* currentBid);
