// The match-report pane (pane mode 14): the fills of the user's trading accounts as they come in
// over the push-message module, either as a list (the fill list, child 9191, under an optional
// title band) or as a ticker (the match-report marquee, child 9194) filling the pane. The pane
// chooses the accounts it shows: those of its settings that belong to the current broker and
// that the stock manager authorises; a system page's accounts are the user's MatchReport.xml, so
// system pages share them. The context menu (9220) switches list and ticker, the ticker's speed
// and the title; 6105-6107 change the font size and 6115 opens the settings sheet.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "miratholm/trade/reports/MatchReportGrid.h"
#include "miratholm/marquee/MatchReportMarquee.h"
#include "miratholm/layout/CPaneWnd.h"
#include "miratholm/notify/ActReportRecords.h"
#include "platform/mfc/CStringArray.h"

class CCmdUI;
class CFontRef;
class CMatchReportModeData;
class CMgrMsg;
class CMsgSymbol;

// A push notice of the push-message module (0x478, as the stock manager passes it on to its
// notify windows: wParam the kind, lParam the CMsgSymbol).
inline constexpr UINT kMsgPushNotice = 0x478;

// The update of a push message as a fill list takes it: every updated slot's push record read as
// a report through the service's report table into its report line, left empty where it is no
// report or accept refuses it (by the message, its account and the report's kind); the replaced
// slots are those whose earlier, different record the update changed. Rows of pushes carry no
// branch, as the ticker's do.
CMatchReportLines MatchReportLinesOf(const CMsgSymbol& msg, const ActReportBook& book,
                                     const std::function<BOOL(const CString& msgId, const CString& account, int kind)>& accept);
// A push notice for a fill list: kinds 2 and 3 (new slots) take the update, rows of replaced
// slots first; kinds 1 and 4 (header reloaded, message reset) drop the rows of the message's
// account. Other kinds and a missing message change nothing. TRUE when the list changed.
BOOL ApplyMatchReportPush(CMatchReportGridWnd& grid, WPARAM kind, const CMsgSymbol* msg, const ActReportBook& book,
                          const std::function<BOOL(const CString& msgId, const CString& account, int kind)>& accept);

// What the program tells the match-report panes about the user's trading accounts.
struct CMatchReportAccountHost {
  // Whether the stock manager authorises an account; unset: every account.
  std::function<BOOL(const CString& account)> isAuthorized;
  // The broker id of the login's order-routing information; FALSE when none can be read.
  std::function<BOOL(CString* broker)> broker;
  // The message id of the order-routing service entry of a report kind (1, 2); FALSE when the
  // login names none. Unset: none.
  std::function<BOOL(int kind, CString* msgId)> channel;
  // The logged-in user's name (the account verification names it).
  std::function<CString()> userName;
  // A window joins (TRUE) or leaves the stock manager's notify list: the panes hear its state
  // notices (0x46e) and data notices (0x464), the settings sheet the order-routing answers.
  std::function<void(HWND hWnd, BOOL join)> notify;
  // Opens the page of a double-clicked fill (its order number and market kind) in the pane's
  // main frame; FALSE when nothing was opened. Unset: nothing opens.
  std::function<BOOL(CWnd* pane, const CString& text, int market)> openRow;
  // The user's account file of the system pages (broker id and accounts); unset: none.
  std::function<BOOL(CString* bid, CStringArray* accounts)> load;
  std::function<BOOL(const CString& bid, const CStringArray& accounts)> save;
  // Raises (add) or lowers the reference of an account's order-routing message at the push
  // module, as the stock manager keeps the account subscriptions; unset: straight at the module
  // the pane hears.
  std::function<BOOL(const CString& msgId, const CString& account, BOOL add)> subscribe;
  // Asks the push module for an account's order-routing message again, as the stock manager
  // does; unset: straight at the module the pane hears.
  std::function<BOOL(const CString& msgId, const CString& account)> refresh;
  // Subscribes (add) and drops (remove) accounts' messages under the order-routing entry of a
  // report kind at once, as the stock manager does (an account in both lists keeps its
  // subscription untouched); unset: one account at a time.
  std::function<BOOL(const CStringArray& add, const CStringArray& remove, int kind)> subscribeAccounts;
};

// One account's order-routing message subscribed (add) or dropped through the host, else at msg
// (NULL: nothing). FALSE when the subscription was not made.
BOOL SubscribeMatchReportAccount(const CMatchReportAccountHost& host, CMgrMsg* msg, const CString& msgId,
                                 const CString& account, BOOL add);

class CMatchReportPaneWnd : public CPaneWnd {
  DECLARE_DYNCREATE(CMatchReportPaneWnd)

 public:
  static constexpr UINT kGridId = CMatchReportGridWnd::kId;
  static constexpr UINT kTickerId = 9194;
  static constexpr UINT kMenuId = 9220;
  static constexpr UINT kTitleStringId = 50260;

  // The report kinds shown, and the order-routing entries' messages with their kinds.
  struct PushKinds {
    std::set<int> kinds;
    std::vector<std::pair<std::string, int>> channels;
  };

  CMatchReportPaneWnd();
  ~CMatchReportPaneWnd() override;

  CMatchReportMarqueeWnd& GetTicker() { return m_ticker; }
  CMatchReportGridWnd& GetGrid() { return m_grid; }
  CMatchReportModeData* GetSettings();
  // The pane's speed setting (1, 2 or 3) to the ticker.
  void ApplySpeed();
  // The height of the title band above the list: 0 with the title off, else one and a half
  // times the height of a character in the settings' font one size larger.
  int TitleHeight();
  // The list under the title band, or the ticker over the whole pane, by the settings' type.
  void Layout(int cx, int cy);
  // The display of the settings' type shown (the ticker running), the other hidden (paused).
  void ShowDisplay();
  // The pane's settings take the new ones, and what changed is laid out, repainted, or listened
  // to anew; TRUE.
  BOOL ApplySettings(const CMatchReportModeData* pNew);
  // The accounts whose fills the pane shows now (none until it listens).
  const std::set<std::string>& GetShownAccounts() const { return *m_shown; }
  // The current broker id (empty when none could be read).
  const CString& GetBroker() const { return m_strBroker; }
  // The message ids of the report kinds shown, in the settings' order (empty where the login
  // names no order-routing entry).
  const std::vector<CString>& GetChannelKeys() const { return m_channelKeys; }
  // Whether a push's report is the pane's: the account is shown, and a push under an
  // order-routing entry's message is of a kind shown, as is a push of the trade services' own
  // messages, whose kind is its report's.
  BOOL IsOwnPush(const CString& msgId, const CString& account, int kind) const;

  void OnInitialUpdate() override;
  void OnShowPane(BOOL shown) override;
  // While a border of the page is dragged the ticker holds; afterwards it runs and repaints.
  void OnSplitterTracking(BOOL tracking) override;
  BOOL CanOpenSettings(BOOL hasSettings) override;
  void Draw(CDC* pDC) override;
  void Paint(CDC* pDC, int scale) override;

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnDestroy();
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
  afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
  afx_msg void OnContextMenu(CWnd* pWnd, CPoint point);
  afx_msg LRESULT OnColorsChanged(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnRefresh(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnDataNotice(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnStateNotice(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnPushNotice(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnOpenOrderPage(WPARAM wParam, LPARAM lParam);
  afx_msg void OnFontSize(UINT nID);
  afx_msg void OnSettingsSheet();
  afx_msg void OnSpeed(UINT nID);
  afx_msg void OnUpdateSpeed(CCmdUI* pCmdUI);
  afx_msg void OnToggleTitle();
  afx_msg void OnUpdateTitle(CCmdUI* pCmdUI);
  afx_msg void OnShowType(UINT nID);
  afx_msg void OnUpdateShowType(CCmdUI* pCmdUI);
  DECLARE_MESSAGE_MAP()

  // Listening on: the authorised accounts of the settings become the accounts shown, for the
  // report kinds of the settings, and their order-routing messages are subscribed; off: none,
  // and the subscriptions are dropped.
  void Subscribe(BOOL bOn);
  // Only the list rows of these accounts stay (rows of other accounts' pushes leave).
  void KeepRowsOfAccounts(const std::set<std::string>& accounts);
  void RebuildChannelKeys();
  // The settings' accounts that the stock manager authorises.
  std::set<std::string> AuthorizedAccounts();
  // The fonts of both displays from the settings (the pane's own of the same faces and size
  // without the font manager's), and the title's one size larger.
  void ResolveFonts();
  void RelayoutFonts();
  void RelayoutClient();
  void MarkModified();
  BOOL IsSystemPage();
  void RepaintAll();
  // The ticker shows the list's ten newest fills, from the newest again.
  void FeedTickerFromList();

  CMatchReportGridWnd m_grid;
  CMatchReportMarqueeWnd m_ticker;
  CString m_strBroker;
  // Replaced whole on every change of the accounts or kinds shown.
  std::shared_ptr<const std::set<std::string>> m_shown;
  std::shared_ptr<const PushKinds> m_kinds;
  std::vector<CString> m_channelKeys;
  // The order-routing messages this pane subscribed: message id and account.
  std::vector<std::pair<CString, CString>> m_subscribed;
  // The same through the host's subscribeAccounts: the accounts subscribed under each kind.
  std::vector<int> m_channelKinds;  // the kind of each entry of m_channelKeys
  std::map<int, std::set<std::string>> m_subscribedKinds;
  BOOL m_bNotifyJoined = FALSE;
  std::unique_ptr<CFontRef> m_ownFonts[3];
  CFontRef* m_pTitleFont = nullptr;
};

// The user's account file of the system pages' match-report panes (MatchReport.xml): a "Page"
// element carrying the broker id ("BID") and the accounts as the pane's settings write them.
// FALSE when it cannot be read (or written, the old file then left as it was).
BOOL LoadMatchReportAccountFile(const CString& strPath, CString* pBID, CStringArray* pAccounts);
BOOL SaveMatchReportAccountFile(const CString& strPath, const CString& strBID, const CStringArray& accounts);

// Pane mode 14 becomes the match-report pane. msg gives the push-message module the panes hear
// (it must outlive every pane; NULL: the panes hear none), book the report table of a trade
// service index of the module, accounts what the panes ask about the user's accounts.
void RegisterMatchReportPaneMode(std::function<CMgrMsg*()> msg, std::function<ActReportBook(int service)> book,
                                 CMatchReportAccountHost accounts = {});
