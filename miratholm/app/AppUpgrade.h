// The session's upgrade road: the update dialog (the user-information dialog, whose version and
// installed-software pages list the product's programs), the comparison of the programs with the
// versions the login server announces (and with a trade service's version document), and the upgrade notice. A downloaded
// setup is never run by the program: it is checked against the offer's SHA-256 and shown with its
// folder, for the user to run once the program is closed.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "miratholm/session/AppList.h"
#include "platform/mfc/CTabCtrl.h"
#include "platform/mfc/afxwin.h"

class CFrameMgr;

class CUserVerDlg;
class CUserUpDlg;

enum : UINT {
  WM_VERSION_RESULT = 1134,  // wParam 5: the version check's answer, lParam non-zero when found
};

// One program's comparison with the newest announcement of its name.
struct UpgradeAnnouncement {
  CString version, file, url, text;
};

// The newest announcement of a program name; FALSE when there is none.
using AnnouncementFinder = std::function<BOOL(const CString& name, UpgradeAnnouncement* out)>;

// The result of comparing the program list with the announcements.
struct UpgradeCheck {
  BOOL announced = FALSE;  // some program has an announcement
  BOOL newer = FALSE;      // some program has a newer version
  int highestState = 0;    // 0 nothing downloaded, 1 partly, 2 a setup is ready
  CString lastVersion;     // of the last announced program
  std::vector<CString> messages;
};

// For every installed program of the list: an announcement (by program name) that is newer than
// or equal to the recorded version replaces the program's offer (a stale download is removed);
// the offer's checksum comes from the announcement's text ("sha256=...").
UpgradeCheck CompareWithAnnouncements(CAppList& list, const AnnouncementFinder& find);
// A version document applied the same way: root "Data", a section per program name with the
// section "Version" and its texts "Lang", "Ver", "Url" (all three needed) and "Sha256" (the
// setup's checksum; without it a download is not kept). The number of programs it changed, -1
// when it does not parse.
int ApplyVersionDocument(CAppList& list, const std::string& xml);

// The login server or a trade service refuses this version of the program: the session is logged
// out (the session host's logout 1) and the upgrade notice shows the server's message, or
// UI string 37068 without one; OK goes on to the update dialog with its newest offer
// (upgradeContinue(1)). The dialog's result.
INT_PTR PromptForcedUpgrade(const CString& serverMessage, const std::function<void(int option)>& upgradeContinue);
// The login-server library's last server text ("" without one).
CString LastLoginServerMessage();

// Hears the login dialog's notifications (0x46E with wParam 0 and the address of the login's
// result code, as the stock manager hands them to its notify windows). A refused version (17)
// runs m_onForcedUpgrade once the login dialog has closed: it is posted, as the dialog ends on
// the same notification.
class CForcedUpgradeWatch : public CWnd {
 public:
  // A hidden child of parent on the stock manager's notify list (when there is a stock manager).
  BOOL Create(HWND parent);
  void Destroy();
  std::function<void()> m_onForcedUpgrade;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  bool m_posted = false;  // one prompt for the notifications of one login
};
CForcedUpgradeWatch& GetForcedUpgradeWatch();

// The login server refused this version: its update information is fetched (the session
// window's upgrade notice when it offers updates) and the forced-upgrade prompt runs with the
// server's message, going on to the session window's update dialog.
void RunLoginForcedUpgrade(CFrameMgr& frames);
