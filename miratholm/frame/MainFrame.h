// The program's main window: one complete working surface of the session, with its own command
// bars (menu bar and toolbars, the symbol toolbar carrying the symbol combo), status bar (message,
// connection state, clock) and settings. The session window creates each frame through
// CreateMiratMainFrame and numbers it; the number lives in the window's first extra DWORD so that
// any window can be recognised as a main frame without its object.
#pragma once
#include <ctime>
#include <functional>
#include <memory>
#include <string>

#include "miratholm/frame/FunctionMenus.h"
#include "miratholm/frame/SymbolSearch.h"
#include "platform/xtp/CXTPFrameWnd.h"
#include "platform/xtp/CXTPStatusBar.h"

// Command and bar ids the frame owns.
enum : UINT {
  kIdSymbolToolBar = 7009,
  kIdSymbolCombo = 7010,
  kIdIdleTimer = 2,
  kIdSearchTimer = 1001,
  kIdsMoreResults = 60560,
  kIdMainMenu = 2,
  kIdStatusNote = 60119,
  kIdStatusConnection = 60120,
  kIdStatusClock = 60121,
  kCmdExit = 57665,           // ID_APP_EXIT
  kCmdToggleStatusBar = 59393,
};

// The main status bar: the message pane, a note pane (shown only while it has a text), the quote
// connection's state and the clock.
class CMainStatusBar : public CXTPStatusBar {
 public:
  BOOL CreateBar(CWnd* pParent);
  // 0 or 5: disconnected; 1 or 4: connecting; 2 or 3: connected; any other state shows nothing.
  void SetConnectionState(int state);
  int GetConnectionState() const { return m_nConnection; }
  // The clock pane shows the local time of t as HH:MM:SS.
  void SetClock(std::time_t t);
  void SetNote(const CString& text);
  CString GetNote() const;
  CString GetConnectionText() const;
  CString GetClockText() const;

  static const char* ConnectionText(int state);

 private:
  int m_nConnection = -1;
};

class CMainFrame : public CXTPFrameWnd {
  DECLARE_DYNCREATE(CMainFrame)
 public:
  static constexpr const char* kClassName = "MiratMainWnd";

  CMainFrame();
  ~CMainFrame() override;

  // Called by the session window before the window exists.
  void SetFrameIndex(int index) { m_nFrameIndex = index; }
  int GetFrameIndex() const { return m_nFrameIndex; }
  // The frame index a window holds when it is a main frame ("MiratMainWnd", any case); else 0.
  static int FindMainFrameIndex(HWND hWnd);

  // The delivered user configuration (UTF-8 XML; empty when the login delivered none) and what the
  // user may see; read when the window is created.
  void SetUserConfiguration(std::string xml, CMenuAuthority authority) {
    m_strUserConfig = std::move(xml);
    m_authority = std::move(authority);
  }
  CFunctionMenus& GetFunctionMenus() { return m_menus; }
  void SetDestroyHandler(std::function<void(HWND)> h) { m_onDestroyed = std::move(h); }

  // Creates the window (title, command bars, status bar); FALSE when any part fails.
  BOOL CreateFrame(const CRect& rect);

  CMainStatusBar* GetMainStatusBar() { return &m_wndStatusBar; }
  CXTPToolBar* GetSymbolToolBar() const;
  CXTPControlComboBox* GetSymbolCombo() const;
  // Whether the menu bar came from the user's delivered configuration or is the built-in one.
  BOOL HasUserMenus() const { return m_bUserMenus; }
  BOOL IsClosing() const { return m_bClosing; }

  // Typed-code search: starts a background search for the text (the last searched text from
  // then on); its result refills the symbol combo's list when it is still the last text.
  BOOL StartSymbolSearch(const std::string& text);
  const std::string& GetLastSearchedText() const { return m_strLastSearched; }
  // The list of the combo for a result: up to 50 identifiers, then a ">" row when there are more.
  static std::vector<std::string> ResultRows(const std::vector<std::string>& ids);

  // The window title: "<title> [<version label> <version>][<login>]" and the desktop part.
  static std::string BuildTitle(const std::string& title, const std::string& versionLabel,
                                const std::string& version, const std::string& login, int desktops,
                                int activeDesktop);

  BOOL PreCreateWindow(CREATESTRUCT& cs) override;

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnDestroy();
  afx_msg void OnClose();
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg void OnToggleStatusBar();
  afx_msg void OnUpdateToggleStatusBar(CCmdUI* pCmdUI);
  afx_msg void OnExit();
  afx_msg LRESULT OnSearchDone(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

  BOOL CreateCommandBars();
  BOOL BuildBuiltInMenus();

  int m_nFrameIndex = 0;
  UINT_PTR m_nIdleTimer = 0;
  BOOL m_bUserMenus = FALSE;
  BOOL m_bClosing = FALSE;
  BOOL m_bStatusBarVisible = TRUE;
  std::string m_strUserConfig;
  CMenuAuthority m_authority;
  CFunctionMenus m_menus;
  std::function<void(HWND)> m_onDestroyed;
  std::unique_ptr<CSymbolSearcher> m_searcher;
  std::string m_strLastSearched;
  UINT_PTR m_nSearchTimer = 0;
  CMainStatusBar m_wndStatusBar;
};

// What the session window hands a new main frame.
struct CMainFrameInit {
  int frameIndex = 1;  // from 1: the smallest number no open main frame holds
  CRect rect = CRect(40, 40, 1064, 740);
  std::string userConfigXml;  // the login's user configuration; empty for none
  CMenuAuthority authority;
  int connectionState = 0;  // as CMainStatusBar::SetConnectionState
  std::function<void(HWND)> onShown;      // the frame and its bars have painted
  std::function<void(HWND)> onDestroyed;  // the window is being destroyed
};

// Creates, numbers and shows a main frame; its window, or NULL when creation failed.
HWND CreateMiratMainFrame(const CMainFrameInit& init);
