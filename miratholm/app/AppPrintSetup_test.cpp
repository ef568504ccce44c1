// The print setup: the paper and orientation chosen in its dialog are kept in the application's
// profile and become the printouts' orientation; a cancelled dialog keeps what was there.
#include "miratholm/app/AppPrintSetup.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "miratholm/app/GoxApp.h"
#include "miratholm/docview/CGoxPrintDialog.h"
#include "platform/display/display.h"

namespace {

constexpr int kPaperCombo = 8435, kPortrait = 8436, kLandscape = 8437;
int g_dialogsAnswered = 0;

// The user picks Letter (the sixth size) and landscape, then OK.
void CALLBACK ChooseLetterLandscape(HWND, UINT, UINT_PTR, DWORD) {
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND h, LPARAM) {
        if (!IsWindowVisible(h) || GetDlgItem(h, kPaperCombo) == nullptr) return TRUE;
        if (const char* keep = std::getenv("GOX_SHOT_DIR"); keep && *keep)
          DisplayScreenshot(h, (std::string(keep) + "/print-setup.png").c_str());
        SendMessageA(GetDlgItem(h, kPaperCombo), CB_SETCURSEL, 5, 0);
        SendMessageA(GetDlgItem(h, kPortrait), BM_SETCHECK, BST_UNCHECKED, 0);
        SendMessageA(GetDlgItem(h, kLandscape), BM_SETCHECK, BST_CHECKED, 0);
        PostMessageA(h, WM_COMMAND, IDOK, 0);
        ++g_dialogsAnswered;
        return FALSE;
      },
      0);
}

TEST(PrintSetup, TheChoiceIsKeptAndBecomesThePrintoutsOrientation) {
  static char arg0[] = "app_test", arg1[] = "--headless";
  static char* argv[] = {arg0, arg1, nullptr};
  DisplayInit(2, argv);
  {
    CgoxApp app;
    app.SetAppRegistryKey("");
    // The dialog as the user sees it, through the application's command.
    UINT_PTR timer = SetTimer(nullptr, 0, 20, ChooseLetterLandscape);
    EXPECT_TRUE(app.OnCmdMsg(ID_FILE_PRINT_SETUP, CN_COMMAND, nullptr, nullptr));
    KillTimer(nullptr, timer);
    EXPECT_EQ(g_dialogsAnswered, 1);
    CPrintSetup kept = LoadPrintSetup();
    EXPECT_EQ(kept.paper, DMPAPER_LETTER);
    EXPECT_EQ(kept.orientation, DMORIENT_LANDSCAPE);
    EXPECT_EQ(GetDefaultPrinterOrientation(), DMORIENT_LANDSCAPE);

    // A cancelled dialog changes nothing; the orientation alone keeps the paper.
    CPrintSetupDlg::SetAnswer([](CPrintSetupDlg& d) {
      d.m_setup.paper = DMPAPER_A3;
      return static_cast<INT_PTR>(IDCANCEL);
    });
    EXPECT_FALSE(RunPrintSetup(nullptr));
    EXPECT_EQ(LoadPrintSetup().paper, DMPAPER_LETTER);
    CPrintSetupDlg::SetAnswer({});
    EXPECT_TRUE(app.SetDefaultPrinterOrientation(DMORIENT_PORTRAIT));
    kept = LoadPrintSetup();
    EXPECT_EQ(kept.paper, DMPAPER_LETTER);
    EXPECT_EQ(kept.orientation, DMORIENT_PORTRAIT);
    EXPECT_EQ(GetDefaultPrinterOrientation(), DMORIENT_PORTRAIT);

    // Stored values the dialog does not offer read as the defaults.
    app.WriteProfileInt("Settings", "PrintPaper", 77);
    app.WriteProfileInt("Settings", "PrintOrientation", 5);
    kept = LoadPrintSetup();
    EXPECT_EQ(kept.paper, DMPAPER_A4);
    EXPECT_EQ(kept.orientation, DMORIENT_PORTRAIT);
    app.WriteProfileString("Settings", "PrintPaper", nullptr);
    app.WriteProfileString("Settings", "PrintOrientation", nullptr);
  }
  DisplayShutdown();
}

}  // namespace
