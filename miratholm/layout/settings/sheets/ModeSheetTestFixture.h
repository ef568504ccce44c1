// Test support for the settings sheets and their pages: a sheet that runs test steps from its
// modal loop (one step per idle turn, each seeing the sheet shown) with the control moves a user
// makes on a page, a default pane-mode set in memory, a message recorder, a closer of message
// boxes, a stock manager that knows no symbol, and the fixture that gives each test a headless
// display, the installed fonts, an owner window and the default set. GOX_SHOT_DIR keeps the
// pictures a test takes with Shot.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "miratholm/common/global/IStockMgr.h"
#include "miratholm/common/style/CFontMgr2.h"
#include "miratholm/common/system/CommonHost.h"
#include "miratholm/layout/settings/CModeData.h"
#include "miratholm/layout/settings/sheets/CModePropertySheet.h"
#include "platform/controls/controls.h"
#include "platform/display/display.h"
#include "platform/display/headlessinput.h"
#include "platform/mfc/CButton.h"
#include "platform/mfc/CComboBox.h"
#include "platform/mfc/afxwin.h"

// Self, when given, is the test's own subclass, which the steps then receive.
template <class Sheet, class Self = void>
class TStepSheet : public Sheet {
  using Me = std::conditional_t<std::is_void_v<Self>, TStepSheet, Self>;

 public:
  template <class... Args>
  explicit TStepSheet(Args&&... args) : Sheet(std::forward<Args>(args)...) {}
  std::deque<std::function<void(Me*)>> steps;
  int questions = 0;
  BOOL answer = TRUE;
  // The question before restore-defaults and save-as-default, answered without a box.
  BOOL AskYesNo(UINT) override {
    ++questions;
    return answer;
  }
  // While on, a message box the sheet's thread raises (a refused data exchange) is closed with
  // its OK and counted.
  static constexpr UINT_PTR kCloseBoxTimer = 77;
  int boxes = 0;
  void CloseBoxes(bool on) {
    if (on) {
      this->SetTimer(kCloseBoxTimer, 20, nullptr);
    } else {
      this->KillTimer(kCloseBoxTimer);
    }
  }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_TIMER && wParam == kCloseBoxTimer) {
      HWND box = ::GetActiveWindow();
      if (box && box != this->m_hWnd && !::IsChild(this->m_hWnd, box)) {
        ++boxes;
        ::PostMessage(box, WM_CLOSE, 0, 0);
      }
      return 0;
    }
    if (message == WM_KICKIDLE && !steps.empty() && this->IsWindowVisible()) {
      auto step = std::move(steps.front());
      steps.pop_front();
      step(static_cast<Me*>(this));
      this->PostMessage(WM_NULL);
      return 0;
    }
    return Sheet::WindowProc(message, wParam, lParam);
  }
  void Press(int id) { this->SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }
  // A control notification as the control sends it to its page.
  static void Notify(CWnd& page, int id, UINT code) {
    page.SendMessage(WM_COMMAND, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(page.GetDlgItem(id)->m_hWnd));
  }
  static void Click(CWnd& page, int id) { Notify(page, id, BN_CLICKED); }
  static void Notify(CWnd* page, int id, UINT code = BN_CLICKED) { Notify(*page, id, code); }
  // A check box or button clicked: its check turned over, then the page told.
  static void Toggle(CWnd* page, int id) {
    auto* b = static_cast<CButton*>(page->GetDlgItem(id));
    ASSERT_NE(nullptr, b) << id;
    b->SetCheck(b->GetCheck() ? BST_UNCHECKED : BST_CHECKED);
    Notify(*page, id, BN_CLICKED);
  }
  // A radio button chosen as a click does it: the others of its group cleared first.
  static void Choose(CWnd* page, int id, std::initializer_list<int> group) {
    for (int other : group) SetCheck(page, other, FALSE);
    SetCheck(page, id, TRUE);
    Notify(*page, id, BN_CLICKED);
  }
  // Entry index of a combo box chosen.
  static void Pick(CWnd* page, int id, int index) {
    static_cast<CComboBox*>(page->GetDlgItem(id))->SetCurSel(index);
    Notify(*page, id, CBN_SELCHANGE);
  }
  static void SetCheck(CWnd* page, int id, BOOL on) {
    static_cast<CButton*>(page->GetDlgItem(id))->SetCheck(on ? BST_CHECKED : BST_UNCHECKED);
  }
  static int Checked(CWnd* page, int id) { return static_cast<CButton*>(page->GetDlgItem(id))->GetCheck(); }
  static bool Visible(CWnd* page, int id) { return page->GetDlgItem(id)->IsWindowVisible() != FALSE; }
  static bool Enabled(CWnd* page, int id) { return page->GetDlgItem(id)->IsWindowEnabled() != FALSE; }
};

// Between Start and Stop (with the display up), every message box of the thread is closed with
// its default button as it comes up, and counted: the boxes of refused values have no owner to
// tell.
class CMessageBoxCloser {
 public:
  CMessageBoxCloser() = default;
  ~CMessageBoxCloser() { Stop(); }
  void Start() {
    count = 0;
    last_ = nullptr;
    hook_ = ::SetWindowsHookExA(WH_MSGFILTER, Close, nullptr, ::GetCurrentThreadId());
  }
  void Stop() {
    if (hook_) ::UnhookWindowsHookEx(hook_);
    hook_ = nullptr;
  }
  CMessageBoxCloser(const CMessageBoxCloser&) = delete;
  CMessageBoxCloser& operator=(const CMessageBoxCloser&) = delete;
  inline static int count = 0;

 private:
  static LRESULT CALLBACK Close(int code, WPARAM wParam, LPARAM lParam) {
    if (code == MSGF_MESSAGEBOX) {
      HWND box = ::GetActiveWindow();
      if (box && box != last_) {
        last_ = box;
        ++count;
        ::PostMessageA(box, WM_KEYDOWN, VK_RETURN, 0);
      }
    }
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
  }
  inline static HWND last_ = nullptr;
  HHOOK hook_ = nullptr;
};

// A stock manager that knows no symbol (a symbol is taken as typed).
class CNoSymbolStockMgr : public IStockMgr {
 public:
  int LookUpSymbolGetValue(int, const CString&, const CString&, long*) override { return 0; }
  int LookUpSymbolGetString(int, const CString&, const CString&, CString&) override { return 0; }
  int LookUpSymbolGetInt(int, const CString&, const CString&, int*) override { return 0; }
  CString* HandleDefaultExchangeSymbol(CString* out, const CString& symbol) override {
    *out = symbol;
    return out;
  }
  CGoxSymbolListMgr* GetSymbolListMgr() override { return nullptr; }
  CSymbolTableMgr* GetSymbolTableMgr() override { return nullptr; }
};

// The default settings objects by mode; counts the writes of the defaults document.
class CTestDefaultModeSet : public IDefaultModeSet {
 public:
  CModeData* GetDefaultModeData(int mode) override {
    auto it = modes.find(mode);
    return it == modes.end() ? nullptr : it->second;
  }
  BOOL SaveDefaultModeSet() override {
    ++saves;
    return TRUE;
  }
  std::map<int, CModeData*> modes;
  int saves = 0;
};

// Records the messages the pages show instead of showing them.
class CMessageRecorder : public ICommonHost {
 public:
  // The full session window: the sheets show their default buttons.
  int GetDisplayMode(CFrameMgr*) override { return 0; }
  int AppMessageBoxId(CWnd*, UINT nId, UINT) override {
    shown.push_back(nId);
    return IDOK;
  }
  int AppMessageBoxText(CWnd*, LPCSTR text, UINT) override {
    texts.push_back(text ? text : "");
    return IDOK;
  }
  // The ids shown since the last call, as "a b ".
  std::string Take() {
    std::string s;
    for (UINT id : shown) s += std::to_string(id) + " ";
    shown.clear();
    return s;
  }
  std::vector<UINT> shown;
  // The texts shown (formatted messages), oldest first.
  std::vector<std::string> texts;
};

class ModeSheetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char arg0[] = "mode_sheet_test", arg1[] = "--headless";
    char* argv[] = {arg0, arg1, nullptr};
    ASSERT_TRUE(DisplayInit(2, argv));
    ControlsRegisterClasses();
    GetFontMgr()->Init();
    CModePropertySheet::SetDefaultModeSet(&defaults_);
    previousHost_ = GetCommonHost();
    SetCommonHost(&messages_);
    ASSERT_TRUE(owner_.CreateEx(0, AfxRegisterWndClass(0), "owner", WS_POPUP | WS_VISIBLE, 0, 0, 800, 600, nullptr,
                                nullptr));
  }
  void TearDown() override {
    owner_.DestroyWindow();
    if (stocksInstalled_) g_pStockMgr = previousStocks_;
    CModePropertySheet::SetDefaultModeSet(nullptr);
    SetCommonHost(previousHost_);
    HeadlessPump();
    DisplayShutdown();
  }
  static void Shot(CWnd* w, const char* name) {
    const char* keep = std::getenv("GOX_SHOT_DIR");
    if (keep == nullptr || *keep == '\0') return;
    EXPECT_TRUE(DisplayScreenshot(w->m_hWnd, (std::string(keep) + "/" + name).c_str()));
  }
  // The process's stock manager is stocks until the test ends.
  void UseStockMgr(IStockMgr* stocks) {
    if (!stocksInstalled_) previousStocks_ = g_pStockMgr;
    stocksInstalled_ = true;
    g_pStockMgr = stocks;
  }
  CTestDefaultModeSet defaults_;
  CMessageRecorder messages_;
  IStockMgr* previousStocks_ = nullptr;
  bool stocksInstalled_ = false;
  ICommonHost* previousHost_ = nullptr;
  CWnd owner_;
};
