// CNoticeBar: the floating window that shows the login server's notice page (its web address and
// cookie come with the login) in an HTML control, with a check box below it by which the user
// asks not to see that notice again. It floats in a CGoxDockFrame owned by the main frame, which
// creates it with itself (title 44302, bar 59430, a third of the monitor each way) and keeps it
// hidden until a notice comes.
//
// The check box, the address and the cookie last shown are kept under "Settings" of the user's
// registry ("NotNotice", "NoticeUrl", "NoticeCookie"), written when the user closes the window
// and read when the bar is made: a notice dismissed with the box checked stays hidden until the
// login server sends another address or cookie.
//
// UI thread only.
#pragma once
#include <memory>

#include "clientlibs/goxUI/CGoxHtmlCtrl.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/CFontSetting.h"
#include "miratholm/docview/CGoxDockFrame.h"
#include "platform/mfc/CButton.h"
#include "platform/xtp/CXTRegistryManager.h"

// A notice to show: the page's address and its cookie; a height or width of 0 keeps the bar's
// floating height or width (and with width 0 the default place).
struct NoticeInfo {
  CString url;
  CString cookie;
  int height = 0;
  int width = 0;
};

class CNoticeBar : public CFloatingDialogBar {
 public:
  enum { kHtml = 9605, kCheck = 9606 };
  static constexpr UINT kTitleId = 44302;
  static constexpr UINT kBarId = 59430;
  static constexpr UINT kStrDontShowAgain = 47356;
  static constexpr char kSection[] = "Settings";

  // The per-user registry the settings live in, opened with the access of one use. The program
  // installs its own registry manager; without one the framework application's key is used.
  using RegistryOpener = std::unique_ptr<CXTRegistryManager> (*)(REGSAM access);
  static void SetRegistryOpener(RegistryOpener opener);

  CNoticeBar();
  ~CNoticeBar() override;

  // Creates the bar floating and hidden, its HTML control (blank, in the frame's colour style
  // nFrameColorStyle) and check box, and reads the kept settings. FALSE when a window cannot be
  // made.
  BOOL Create(CFrameWnd* pOwner, UINT nTitleId = kTitleId, UINT nBarId = kBarId, const CFontSetting* pFont = nullptr,
              int nFrameColorStyle = 0);
  // Shows the notice; FALSE (nothing shown) without an address or cookie, for the notice the
  // user asked not to see again (box checked, same address and cookie), and for an address that
  // is no web page.
  BOOL ShowNotice(const NoticeInfo* pInfo);
  // The scheme reloads its style (the settings changed).
  void ReloadColors();
  // The user closes the floating frame: the settings are written. TRUE.
  BOOL OnFrameClose() override;

  BOOL IsDontShowChecked() const;
  const CString& GetShownUrl() const { return m_strShownUrl; }
  const CString& GetShownCookie() const { return m_strShownCookie; }
  CGoxHtmlCtrl& GetHtmlCtrl() { return m_html; }
  CButton& GetCheckBox() { return m_check; }
  CColorScheme& GetScheme() { return m_scheme; }

 protected:
  void LayoutChildren(int cx, int cy) override;

 private:
  void LoadSettings();
  CFont* BarFont();

  CFontSetting m_font;
  CGoxHtmlCtrl m_html;
  CButton m_check;
  CString m_strShownUrl;
  CString m_strShownCookie;
  CColorScheme m_scheme;
};
