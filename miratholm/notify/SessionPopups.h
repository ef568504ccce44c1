// The session window's toast pop-ups. Two lists, each stacked upward from its corner (the
// bottom-right of the work area) and then in new columns to the left (ArrangePopup):
// - act pop-ups: order and fill reports (and order errors), each with a close button (6702), a
//   close-all link (6698, closes every act pop-up) and a details link (6701, shows the order);
// - notices: push messages (a link 6541 opens the message's address) and the quote-data server's
//   warnings (one pop-up per warning type 1-4, replaced by the next; close-all link 6919 closes
//   every notice).
// The session window hands the toolkit's notification (10061) to OnPopupNotify. A closed pop-up
// leaves its list at once and is deleted once its own notification is over.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "miratholm/notify/ActReport.h"
#include "platform/mfc/CEdit.h"
#include "platform/mfc/CGdiObject.h"
#include "platform/mfc/CString.h"
#include "platform/xtp/CXTPPopupControl.h"

enum : int {
  ID_POPUP_NOTICE_CLOSE = 6542,
  ID_POPUP_ACT_CLOSE = 6702,
  ID_POPUP_ACT_CLOSE_ALL = 6698,
  ID_POPUP_NOTICE_CLOSE_ALL = 6919,
  ID_POPUP_ACT_DETAILS = 6701,
  ID_POPUP_MESSAGE_LINK = 6541,
  ID_POPUP_RELOGIN = 6540,
  ID_POPUP_SERVICE_PAGE = 6543,
  ID_POPUP_LINK_ICON = 6544,
  ID_POPUP_UPGRADE_FIRST = 6623,  // .. 6625 by download state
  ID_SESSION_RELOGIN = 1940,
};

// An act pop-up: owns the report it shows.
class CActWarningPopup : public CXTPPopupControl {
 public:
  std::unique_ptr<ActReport> m_report;
};

// The read-only message box of a notice: its own background, black text.
class CPopupEdit : public CEdit {
 public:
  explicit CPopupEdit(COLORREF back);
  COLORREF GetBackColor() const { return m_back; }
  COLORREF GetTextColor() const { return m_text; }

 protected:
  afx_msg HBRUSH CtlColor(CDC* pDC, UINT nCtlColor);
  DECLARE_MESSAGE_MAP()

 private:
  COLORREF m_back, m_text = RGB(0, 0, 0);
  CBrush m_brush;
};

// The icon before a notice's link line: by download state for an upgrade (its link command less
// 77), else 6546.
UINT NoticeLinkIcon(int kind, UINT linkCommand);

// A notice pop-up: the text control it shows (a child of the pop-up) and, for messages, the
// address of its link.
class CNoticePopup : public CXTPPopupControl {
 public:
  ~CNoticePopup() override;
  std::unique_ptr<CWnd> m_text;
  CString m_address;
  int m_warningType = 0;
};

// The warning banner: closes at once (no fading), hidden as it closes.
class CWarningBannerPopup : public CXTPPopupControl {
 public:
  void Close() override;
};

// The corner (bottom-right point) for a pop-up of w x h anchored at anchor that keeps clear of
// others (oldest first): stacked upward from the anchor, a new column to the left when the top
// of the screen is reached, the anchor itself when no place is found.
CPoint ArrangePopupCorner(int w, int h, CPoint anchor, const std::vector<CRect>& others);

class CSessionPopups {
 public:
  CSessionPopups();
  ~CSessionPopups();
  CSessionPopups(const CSessionPopups&) = delete;
  CSessionPopups& operator=(const CSessionPopups&) = delete;

  // The window that owns the pop-ups and hears of them.
  void SetParent(HWND session) { m_parent = session; }
  // 0 normal, 1 mini window, 2 hidden: pop-ups only in the normal state.
  void SetDisplayState(int state) { m_displayState = state; }

  // The user's settings (registry "Settings"): ActReportAuto bit 0x02 shows act pop-ups at all;
  // ActReportWarn bit 0x01 order reports, bit 0x02 fill reports.
  DWORD m_actReportAuto = 0x02, m_actReportWarn = 0x03;
  // The trade service's act-report table: the value for (trade service, market group, report
  // type); 0 or less hides the report. None: every report shows.
  std::function<int(const CString& tsid, int group, int reportType)> m_actTable;
  // Shows the order in the first main frame's trade view.
  std::function<void(const ActReport&)> m_showOrder;
  // Opens a web address in a new browser window (http and https only reach it).
  std::function<void(const CString& url)> m_openUrl;
  // A system message's details page: confirmed to the login server and opened with its page
  // headers (m_openUrl when empty).
  std::function<void(const CString& url)> m_openMessagePage;
  // The trade-service id of the first trade service ("@TSID" of message links).
  std::function<CString()> m_firstTsid;
  // The program folder, for the restart warning.
  CString m_programFolder;
  // The screen rectangles of other owners' pop-ups shown at the same corner (the symbol-alert
  // pop-up): new pop-ups stack above them as above their own list.
  std::function<std::vector<CRect>()> m_otherPopups;
  // The screen rectangles of the pop-ups shown now.
  std::vector<CRect> GetShownRects() const;

  // Act pop-ups.
  BOOL OnActReport(const ActReport& report);
  BOOL ShowOrderErrorWarning(const ActReport& report);
  BOOL CanShowActWarning(const ActReport* report) const;
  BOOL ShowActWarning(std::unique_ptr<ActReport> report, BOOL tall);
  void CloseAllAct();

  // Notices. The message notice's settings, as the push-message module sets them.
  struct MessageNotice {
    CString content, title, link;  // link: "<any>,<source name>,<address>"
    int linkItemId = 3069, showDelay = 15000, animateDelay = 256, transparency = 238;
  } m_message;
  int m_warningAnimateDelay = 256;
  // The quote-data server's warning: type 1-4, parameter and show flag, as decimal texts.
  CString m_warnType, m_warnParam, m_warnShow;
  BOOL ShowMessagePopup();
  BOOL ShowWarningPopup();
  // The warning of types 1-3 as a strip over the first usable main frame's top-right corner
  // (removed by show flag 0 or while the MiniWarningMsg parameter is set).
  BOOL ShowWarningBanner();
  std::function<std::vector<HWND>()> m_mainFrames;  // in the frame manager's order
  std::function<BOOL()> m_miniWarning;              // the system parameter MiniWarningMsg
  std::function<BOOL()> m_fullScreenNoToolBar;      // some main frame is full screen without bars
  CWarningBannerPopup* Banner() const { return m_banner; }
  void CloseAllNotices();

  // The trade message channel's connection notice: at most four lines, with the act pop-ups
  // (their close and close-all items). ActReportAutoClose bit 0x02 closes it after 3 s.
  DWORD m_actReportAutoClose = 0;
  BOOL ShowMsgConnPopup(const CStringArray& lines);

  // The session's one notice pop-up (a new notice replaces an open one): kind 0 plain, 1
  // upgrade, 2 the login server's system message, 3 logout.
  struct PopupNotice {
    int showDelay = 15000, animateDelay = 256, transparency = 238, kind = 0, theme = 2;
    CString body, linkText, linkData;
    UINT linkCommand = 3069;
  } m_notice;
  BOOL m_showSystemMessages = TRUE;  // the user's ShowPopup setting (kind 2)
  // Clicks: the read system message's sequence, the upgrade's continue step, the downloaded
  // installer (never run by the program).
  std::function<void(UINT seq)> m_storeSysMsgSeq;
  std::function<void(int option)> m_upgradeContinue;
  std::function<void()> m_showInstaller;
  BOOL ShowPopupNotice();
  BOOL ShowPopupLogout(LPCTSTR text);
  BOOL IsPopupClosed() const;
  BOOL ClosePopup();
  CNoticePopup* NoticePopup() const { return m_popup; }

  // The toolkit's notification: code 1 an item was clicked (arg: the item), 2 a pop-up's state
  // changed (arg: the pop-up). TRUE when it was one of ours.
  BOOL OnPopupNotify(WPARAM code, LPARAM arg);
  BOOL OnActPopupNotify(int code, LPARAM arg);
  BOOL OnNoticePopupNotify(int code, LPARAM arg);
  BOOL OnSessionPopupNotify(int code, LPARAM arg);

  const std::vector<CActWarningPopup*>& ActPopups() const { return m_act; }
  const std::vector<CNoticePopup*>& Notices() const { return m_notices; }
  CNoticePopup* WarningPopup(int type) const { return type >= 1 && type <= 4 ? m_warnings[type - 1] : nullptr; }
  // Closes and deletes every pop-up (the session's end).
  void DestroyAll();

 private:
  void Arrange(CXTPPopupControl* popup, CSize size, const std::vector<CXTPPopupControl*>& list);
  void Bury(CXTPPopupControl* popup);
  void DeleteBuried();
  void MakeFonts();
  CXTPPopupItem* Text(CXTPPopupControl* p, CRect rc, const CString& text, CFont* font, COLORREF color, UINT align);
  HWND m_parent = nullptr;
  int m_displayState = 0;
  std::vector<CActWarningPopup*> m_act;
  std::vector<CNoticePopup*> m_notices;
  CNoticePopup* m_warnings[4] = {};
  CNoticePopup* m_popup = nullptr;
  CWarningBannerPopup* m_banner = nullptr;
  CFont m_fontBanner;
  std::vector<std::unique_ptr<CXTPPopupControl>> m_buried;
  CFont m_font15, m_font15Bold, m_font18, m_font18Bold, m_fontWarning, m_fontWarningBold, m_fontMessage;
  CFont m_font16, m_font16Bold, m_font17;
  bool m_fonts = false;
};
