// The pane settings wizard on its own: the mode page, the chosen mode's own settings pages, Back,
// Next, Finish and Cancel from every page, and the result against the mode's settings sheet given
// the same input.
#include "miratholm/panes/wizard/CWizardPropertySheet.h"

#include <gtest/gtest.h>

#include <string>

#include "miratholm/common/system/RunModeTestHost.h"
#include "miratholm/layout/CNewPageDlg.h"
#include "miratholm/layout/settings/ModeDataTestKit.h"
#include "miratholm/layout/settings/sheets/ModeSheetTestFixture.h"
#include "miratholm/layout/settings/sheets/adv/CAdvModePropertySheet.h"
#include "miratholm/layout/settings/sheets/bar/CBarModePropertySheet.h"
#include "miratholm/layout/settings/sheets/bidask/CBidAskModePropertySheet.h"
#include "miratholm/layout/settings/sheets/effect/CEffectModePropertySheet.h"
#include "miratholm/layout/settings/sheets/kchart/CKChartPropertySheet.h"
#include "miratholm/layout/settings/sheets/multichart/CMultiChartModePropertySheet.h"
#include "miratholm/layout/settings/sheets/news/CNewsModePropertySheet.h"
#include "miratholm/layout/settings/sheets/option/COptionModePropertySheet.h"
#include "miratholm/layout/settings/sheets/report/CMatchReportModePropertySheet.h"
#include "miratholm/layout/settings/sheets/report/CQuickReportModePropertySheet.h"
#include "miratholm/layout/settings/sheets/sector/CSectorModePropertySheet.h"
#include "miratholm/layout/settings/sheets/signal/CSignalModePropertySheet.h"
#include "miratholm/layout/settings/sheets/tick/CTickModePropertySheet.h"
#include "miratholm/layout/settings/sheets/user/CUserModePropertySheet.h"
#include "miratholm/layout/settings/sheets/vur/VURModePropertySheet.h"
#include "miratholm/quotepane/grid/sheet/CQuoteModePropertySheet.h"
#include "miratholm/panes/wizard/ModeAnimation.h"
#include "platform/user/dialogtemplate.h"

namespace {

using Wizard = TStepSheet<CWizardPropertySheet>;
constexpr int kUser = 13;

constexpr const char* kRefused = "refused";

// The user's change on a page: the first check box that can be clicked is clicked.
void ChangePage(CWnd* page) {
  for (CWnd* c = page->GetWindow(GW_CHILD); c; c = c->GetWindow(GW_HWNDNEXT)) {
    const DWORD style = c->GetStyle();
    if ((style & 0x0F) != BS_AUTOCHECKBOX || !(style & WS_VISIBLE) || (style & WS_DISABLED)) continue;
    char cls[16] = {};
    ::GetClassNameA(c->GetSafeHwnd(), cls, sizeof cls);
    if (std::string(cls) != "Button") continue;
    Wizard::Toggle(page, c->GetDlgCtrlID());
    return;
  }
}

// The mode's own settings sheet on a copy of start, every page shown and changed, then OK: what it
// wrote, or kRefused when a page kept it open.
template <class S, class... Args>
CString RunOwnSheet(CWnd* owner, const CModeData& start, Args... args) {
  TStepSheet<S> sheet(owner, args...);
  sheet.m_data.CopyFrom(&start);
  sheet.steps.push_back([](TStepSheet<S>* s) {
    for (int i = 0; i < s->GetPageCount(); ++i) {
      s->SetActivePage(i);
      ChangePage(s->GetActivePage());
    }
    s->Press(IDOK);
    s->steps.push_back([](TStepSheet<S>* still) { still->Press(IDCANCEL); });
  });
  return sheet.DoModal() == IDOK ? SaveModeXml(sheet.m_data) : CString(kRefused);
}

CString RunOwnSheet(int mode, CWnd* owner, const CModeData& start) {
  switch (mode) {
    case 1: return RunOwnSheet<CTickModePropertySheet>(owner, start);
    case 2: return RunOwnSheet<CBarModePropertySheet>(owner, start);
    case 3: return RunOwnSheet<CAdvModePropertySheet>(owner, start);
    case 4: return RunOwnSheet<CQuoteModePropertySheet>(owner, start);
    case 5: return RunOwnSheet<VURModePropertySheet>(owner, start);
    case 6: return RunOwnSheet<COptionModePropertySheet>(owner, start);
    case 7: return RunOwnSheet<CBidAskModePropertySheet>(owner, start);
    case 8: return RunOwnSheet<CSignalModePropertySheet>(owner, start);
    case 9: return RunOwnSheet<CSectorModePropertySheet>(owner, start);
    case 10: return RunOwnSheet<CKChartPropertySheet>(owner, start, 0);
    case 11: return RunOwnSheet<CNewsModePropertySheet>(owner, start);
    case 12: return RunOwnSheet<CMultiChartModePropertySheet>(owner, start);
    case 13: return RunOwnSheet<CUserModePropertySheet>(owner, start);
    case 14: return RunOwnSheet<CMatchReportModePropertySheet>(owner, start);
    case 15: return RunOwnSheet<CQuickReportModePropertySheet>(owner, start);
    case 16: return RunOwnSheet<CEffectModePropertySheet>(owner, start);
    default: return "";
  }
}

class WizardTest : public ModeSheetTest {
 protected:
  void SetUp() override {
    ModeSheetTest::SetUp();
    defaults_.modes[kUser] = &userDefault_;
    userDefault_.SetLinkAddr("https://default.example/");
  }
  static CWnd* ModeButton(Wizard* w, int mode) {
    return w->m_pageMode.GetDlgItem(CWizardModePage::kFirstModeButton + mode);
  }
  static CWizUserLinkPage* UserPage(Wizard* w) { return dynamic_cast<CWizUserLinkPage*>(w->GetActivePage()); }
  CUserPaneModeData userDefault_;
};

TEST_F(WizardTest, ModePageLeadsToTheModesOwnPagesAndFinishGivesWhatTheSheetGives) {
  // The user's input, given once to the wizard and once to the mode's own sheet.
  auto edit = [](auto* page) {
    ASSERT_NE(nullptr, page);
    Wizard::Toggle(page, 1181);
    page->m_edAddr.SetWindowText("https://example.com/q?a=1");
  };
  Wizard wizard(&owner_, nullptr, 0, nullptr, false);
  wizard.steps.push_back([&](Wizard* w) {
    EXPECT_EQ(0, w->GetActiveIndex());
    EXPECT_EQ(1, w->GetPageCount());
    CString text;
    ModeButton(w, kUser)->GetWindowText(text);
    EXPECT_FALSE(text.IsEmpty());
    Shot(w, "wizard_mode_page.png");
    w->m_pageMode.CheckMode(kUser);
    w->Press(ID_WIZNEXT);
  });
  wizard.steps.push_back([&](Wizard* w) {
    EXPECT_EQ(1, w->GetActiveIndex());
    EXPECT_EQ(kUser, w->GetChosenMode());
    CString text;
    UserPage(w)->m_edAddr.GetWindowText(text);
    EXPECT_STREQ("https://default.example/", text);  // the mode's defaults
    Shot(w, "wizard_user_page.png");
    edit(UserPage(w));
    w->Press(ID_WIZFINISH);
  });
  ASSERT_EQ(ID_WIZFINISH, wizard.DoModal());
  std::unique_ptr<CModeData> result = wizard.TakeResult();
  auto* fromWizard = dynamic_cast<CUserPaneModeData*>(result.get());
  ASSERT_NE(nullptr, fromWizard);

  TStepSheet<CUserModePropertySheet> sheet(&owner_);
  sheet.m_data.CopyFrom(&userDefault_);
  sheet.m_data.ResetToDefaults();
  sheet.steps.push_back([&](auto* s) {
    edit(&s->m_page);
    s->Press(IDOK);
  });
  ASSERT_EQ(IDOK, sheet.DoModal());
  EXPECT_STREQ(sheet.m_data.GetLinkAddr(), fromWizard->GetLinkAddr());
  EXPECT_EQ(sheet.m_data.GetShowScroll(), fromWizard->GetShowScroll());
  EXPECT_STREQ("https://example.com/q?a=1", fromWizard->GetLinkAddr());
}

// Cancel from the mode page and from the settings page (after changes) leaves the pane's object
// as it was; the wizard opened for the pane's mode shows the pane's own settings.
TEST_F(WizardTest, CancelAtEveryPageLeavesThePaneAlone) {
  CUserPaneModeData pane;
  pane.SetLinkAddr("https://pane.example/");
  pane.SetShowScroll(1);
  for (int cancelAt : {0, 1}) {
    SCOPED_TRACE(cancelAt);
    Wizard wizard(&owner_, nullptr, kUser, &pane, cancelAt == 1);
    wizard.steps.push_back([&](Wizard* w) {
      if (cancelAt == 0) {
        EXPECT_EQ(0, w->GetActiveIndex());
        EXPECT_EQ(kUser, w->m_pageMode.CheckedMode());
        EXPECT_TRUE(ModeButton(w, kUser)->SendMessage(BM_GETSTATE) & BST_PUSHED);
        w->Press(ID_WIZNEXT);
      }
    });
    wizard.steps.push_back([&](Wizard* w) {
      ASSERT_EQ(1, w->GetActiveIndex());
      CString text;
      UserPage(w)->m_edAddr.GetWindowText(text);
      EXPECT_STREQ("https://pane.example/", text);
      Wizard::Toggle(UserPage(w), 1181);
      UserPage(w)->m_edAddr.SetWindowText("changed");
      if (cancelAt == 0) {
        w->Press(ID_WIZBACK);
      } else {
        w->Press(IDCANCEL);
      }
    });
    wizard.steps.push_back([&](Wizard* w) {
      EXPECT_EQ(0, w->GetActiveIndex());
      w->Press(IDCANCEL);
    });
    EXPECT_EQ(IDCANCEL, wizard.DoModal());
    EXPECT_STREQ("https://pane.example/", pane.GetLinkAddr());
    EXPECT_EQ(1, pane.GetShowScroll());
  }
}

// Finish or Next with no mode chosen is refused with a word to the user; choosing another mode
// gives that mode's pages in place of the former ones.
TEST_F(WizardTest, NoModeRefusedAndAnotherModeReplacesThePages) {
  CMessageRecorder messages;
  ICommonHost* previous = GetCommonHost();
  SetCommonHost(&messages);
  Wizard wizard(&owner_, nullptr, 0, nullptr, false);
  wizard.steps.push_back([&](Wizard* w) {
    w->Press(ID_WIZNEXT);
    EXPECT_EQ(0, w->GetActiveIndex());
    w->Press(ID_WIZFINISH);
    EXPECT_EQ("43500 43500 ", messages.Take());
    ASSERT_TRUE(w->ChooseMode(kUser));
    EXPECT_EQ(2, w->GetPageCount());
    ASSERT_TRUE(w->ChooseMode(12));
    EXPECT_EQ(12, w->GetChosenMode());
    EXPECT_EQ(nullptr, dynamic_cast<CWizUserLinkPage*>(w->GetPage(1)));
    w->Press(IDCANCEL);
  });
  EXPECT_EQ(IDCANCEL, wizard.DoModal());
  SetCommonHost(previous);
}

// Every mode's page entries of the step list carry their tips (each mode's run of tip strings);
// the mode's entry and Finish none.
TEST_F(WizardTest, EveryModesStepsCarryTheirTips) {
  Wizard wizard(&owner_, nullptr, 0, nullptr, false);
  wizard.steps.push_back([&](Wizard* w) {
    const struct {
      int mode;
      UINT firstTip;
    } cases[] = {{1, 47200},  {2, 47205},  {3, 47207},  {4, 62670},  {5, 47212},  {6, 47215},
                 {7, 47218},  {8, 47222},  {9, 47226},  {10, 47229}, {11, 47234}, {12, 47236},
                 {13, 47238}, {14, 47239}, {15, 47241}, {16, 47242}};
    auto* steps = static_cast<CListBox*>(w->GetDlgItem(CWizardPropertySheet::kStepList));
    ASSERT_NE(nullptr, steps);
    for (const auto& c : cases) {
      SCOPED_TRACE(c.mode);
      ASSERT_TRUE(w->ChooseMode(c.mode));
      w->FillStepList();
      const int pages = w->GetPageCount() - 1;
      ASSERT_GE(pages, 1);
      for (int entry = 0; entry <= pages + 1; ++entry) {
        CString want, shown;
        if (entry >= 1 && entry <= pages) {
          want.LoadString(c.firstTip + static_cast<UINT>(entry - 1));
          EXPECT_FALSE(want.IsEmpty()) << entry;
        }
        EXPECT_STREQ(want, w->StepTip(entry)) << entry;
        w->StepTips().GetText(shown, steps, static_cast<UINT_PTR>(entry + 1));
        EXPECT_STREQ(want, shown) << entry;
      }
    }
    w->Press(IDCANCEL);
  });
  EXPECT_EQ(IDCANCEL, wizard.DoModal());
}

// The mode page hides the modes the login lacks and closes up after them; Next and Finish wait
// for a mode; the step list names the mode, its pages and Finish, follows the pages, and its
// entries turn the pages or finish.
TEST_F(WizardTest, ModePageOffersTheLoginsModesAndTheStepListTurnsThePages) {
  auto enabled = [](Wizard* w, int id) { return w->GetDlgItem(id)->IsWindowEnabled() != FALSE; };
  auto top = [](Wizard* w, int mode) {
    CRect r;
    ModeButton(w, mode)->GetWindowRect(&r);
    return r.top;
  };
  for (int userType : {0, 1}) {
    SCOPED_TRACE(userType);
    CRunModeTestHost runMode(userType);
    Wizard wizard(&owner_, nullptr, 0, nullptr, false);
    auto* steps = static_cast<CListBox*>(nullptr);
    wizard.steps.push_back([&](Wizard* w) {
      steps = static_cast<CListBox*>(w->GetDlgItem(CWizardPropertySheet::kStepList));
      ASSERT_NE(nullptr, steps);
      EXPECT_FALSE(ModeButton(w, 16)->IsWindowVisible());
      EXPECT_EQ(userType == 1, ModeButton(w, 14)->IsWindowVisible() != FALSE);
      // Mode 15 takes the place mode 14 leaves.
      EXPECT_EQ(top(w, userType == 1 ? 14 : 13) + (top(w, 13) - top(w, 12)), top(w, 15));
      EXPECT_FALSE(enabled(w, ID_WIZNEXT));
      EXPECT_FALSE(enabled(w, ID_WIZFINISH));
      EXPECT_FALSE(w->GetDlgItem(ID_WIZBACK)->IsWindowVisible());
      EXPECT_EQ(2, steps->GetCount());  // no mode yet, Finish
      CString text;
      w->m_pageMode.GetDlgItemText(CWizardModePage::kDescription, text);
      EXPECT_STREQ(SheetString(47054), text);
      Wizard::Click(w->m_pageMode, CWizardModePage::kFirstModeButton + 10);
      EXPECT_EQ(10, w->m_pageMode.CheckedMode());
      for (int mode : {1, 10}) EXPECT_EQ(mode == 10, (ModeButton(w, mode)->SendMessage(BM_GETSTATE) & BST_PUSHED) != 0);
      Shot(w, "wizard_mode_chosen.png");
      EXPECT_TRUE(enabled(w, ID_WIZNEXT));
      EXPECT_TRUE(enabled(w, ID_WIZFINISH));
      w->m_pageMode.GetDlgItemText(CWizardModePage::kDescription, text);
      EXPECT_STREQ(SheetString(47064), text);
      // The step list's third entry: the K-line mode's second page.
      steps->SetCurSel(2);
      Wizard::Notify(*w, CWizardPropertySheet::kStepList, LBN_SELCHANGE);
      EXPECT_EQ(2, w->GetActiveIndex());
      EXPECT_EQ(w->GetPageCount() + 1, steps->GetCount());
      EXPECT_EQ(2, steps->GetCurSel());
      EXPECT_TRUE(w->GetDlgItem(ID_WIZBACK)->IsWindowVisible());
      // The mode's last page: Back where Next stood, Next hidden.
      CRect nextAt, backAt;
      w->GetDlgItem(ID_WIZNEXT)->GetWindowRect(&nextAt);
      steps->SetCurSel(w->GetPageCount() - 1);
      Wizard::Notify(*w, CWizardPropertySheet::kStepList, LBN_SELCHANGE);
      EXPECT_EQ(w->GetPageCount() - 1, w->GetActiveIndex());
      w->GetDlgItem(ID_WIZBACK)->GetWindowRect(&backAt);
      EXPECT_EQ(nextAt.left, backAt.left);
      EXPECT_FALSE(w->GetDlgItem(ID_WIZNEXT)->IsWindowVisible());
      steps->SetCurSel(0);
      Wizard::Notify(*w, CWizardPropertySheet::kStepList, LBN_SELCHANGE);
      EXPECT_EQ(0, w->GetActiveIndex());
      EXPECT_EQ(0, steps->GetCurSel());
      EXPECT_TRUE(w->GetDlgItem(ID_WIZNEXT)->IsWindowVisible());
      // The last entry finishes.
      steps->SetCurSel(steps->GetCount() - 1);
      Wizard::Notify(*w, CWizardPropertySheet::kStepList, LBN_SELCHANGE);
    });
    EXPECT_EQ(ID_WIZFINISH, wizard.DoModal());
    EXPECT_EQ(10, wizard.GetChosenMode());
  }
  // A pane in a hidden mode opens the wizard on it even so.
  CEffectModeData effect;
  Wizard wizard(&owner_, nullptr, 16, &effect, false);
  wizard.steps.push_back([&](Wizard* w) {
    EXPECT_EQ(16, w->m_pageMode.CheckedMode());
    EXPECT_TRUE(w->GetDlgItem(ID_WIZNEXT)->IsWindowEnabled());
    w->Press(IDCANCEL);
  });
  EXPECT_EQ(IDCANCEL, wizard.DoModal());
  // A match-report pane opens the wizard on its mode where the login may use the mode, though its
  // button is hidden.
  for (const auto& [runMode, checked] : {std::pair{0, 0}, std::pair{3, 14}, std::pair{4, 0}}) {
    const int expected = checked;
    CRunModeTestHost host(runMode);
    Wizard report(&owner_, nullptr, 14, nullptr, false);
    report.steps.push_back([expected](Wizard* w) {
      EXPECT_EQ(expected, w->m_pageMode.CheckedMode());
      w->Press(IDCANCEL);
    });
    EXPECT_EQ(IDCANCEL, report.DoModal()) << runMode;
  }
}

TEST_F(WizardTest, TheChosenModePlaysItsAnimationInPlaceOfTheEmptyFrame) {
  auto shown = [](Wizard* w, int id) { return w->m_pageMode.GetDlgItem(id)->IsWindowVisible() != FALSE; };
  Wizard wizard(&owner_, nullptr, 0, nullptr, false);
  wizard.steps.push_back([&](Wizard* w) {
    CGifAnimation& anim = w->m_pageMode.GetAnimation();
    EXPECT_TRUE(shown(w, CWizardModePage::kAnimationPlace));
    EXPECT_FALSE(shown(w, CWizardModePage::kAnimation));
    EXPECT_EQ(0, anim.GetFrameCount());
    Wizard::Click(w->m_pageMode, CWizardModePage::kFirstModeButton + 10);
    EXPECT_TRUE(shown(w, CWizardModePage::kAnimation));
    EXPECT_FALSE(shown(w, CWizardModePage::kAnimationPlace));
    EXPECT_EQ(static_cast<int>(DrawModeAnimation(10).frames.size()), anim.GetFrameCount());
    EXPECT_TRUE(anim.IsPlaying());
    EXPECT_EQ(CWizardModePage::kAnimationBack, anim.GetBKColor());
    // It sits in the frame's place.
    CRect place, at;
    w->m_pageMode.GetDlgItem(CWizardModePage::kAnimationPlace)->GetWindowRect(&place);
    anim.GetWindowRect(&at);
    EXPECT_EQ(place, at);
    Shot(w, "wizard_mode_animation.png");
    w->Press(IDCANCEL);
  });
  EXPECT_EQ(IDCANCEL, wizard.DoModal());
  // A pane in the hidden effect mode opens on it, and its animation plays.
  CEffectModeData effect;
  Wizard onEffect(&owner_, nullptr, 16, &effect, false);
  onEffect.steps.push_back([&](Wizard* w) {
    EXPECT_TRUE(shown(w, CWizardModePage::kAnimation));
    EXPECT_GT(w->m_pageMode.GetAnimation().GetFrameCount(), 1);
    w->Press(IDCANCEL);
  });
  EXPECT_EQ(IDCANCEL, onEffect.DoModal());
}

// Every mode: the wizard opened on the pane's own object walks all of the mode's pages, changing
// each, and on Finish gives what the mode's own sheet gives with the same changes; Cancel at any
// page, after the changes before it, leaves the pane's object as it was.
TEST_F(WizardTest, EveryModeWalksItsPagesAndGivesBackThePanesSettings) {
  CMessageRecorder messages;
  ICommonHost* previous = GetCommonHost();
  SetCommonHost(&messages);
  int changed = 0;
  for (int mode = 1; mode <= 16; ++mode) {
    SCOPED_TRACE(mode);
    std::unique_ptr<CModePropertySheet> own = CreateWizardModeSheet(mode, nullptr);
    ASSERT_NE(nullptr, own);
    std::unique_ptr<CModeData> pane(dynamic_cast<CModeData*>(own->GetWorkingCopy()->GetRuntimeClass()->CreateObject()));
    ASSERT_NE(nullptr, pane);
    pane->Validate();
    pane->SetInitialized(1);
    const CString before = SaveModeXml(*pane);
    const CString bySheet = RunOwnSheet(mode, &owner_, *pane);
    // The wizard's own pages of the mode, else those of its settings sheet, which then give the
    // same result as the sheet.
    CWizardModePage modePage;
    const std::vector<CModePropertyPage*> wizardPages = modePage.OwnPages(mode);
    const bool borrowed = wizardPages.empty();
    const int pages = borrowed ? own->GetPageCount() : static_cast<int>(wizardPages.size());
    // The mode page leaves room for each of them.
    for (int i = 0; i < pages; ++i) {
      const PROPSHEETPAGE& psp = borrowed ? own->GetPage(i)->m_psp : wizardPages[static_cast<size_t>(i)]->m_psp;
      DialogTemplateSummary size;
      ASSERT_TRUE(DialogReadTemplate(DialogFindTemplate(nullptr, psp.pszTemplate), &size)) << i;
      EXPECT_LE(size.cx, CWizardModePage::kPageCx) << i;
      EXPECT_LE(size.cy, CWizardModePage::kPageCy) << i;
    }
    own.reset();
    ASSERT_GE(pages, 1);
    for (int cancelAt = 1; cancelAt <= pages + 1; ++cancelAt) {
      SCOPED_TRACE(cancelAt);
      const bool finish = cancelAt == pages + 1;
      Wizard wizard(&owner_, nullptr, mode, pane.get(), true);
      std::function<void(Wizard*)> walk = [&](Wizard* w) {
        const int at = w->GetActiveIndex();
        if (cancelAt == pages && at == 1) Shot(w, ("wizard_mode_" + std::to_string(mode) + ".png").c_str());
        ChangePage(w->GetActivePage());
        if (!finish && at == cancelAt) {
          w->Press(IDCANCEL);
        } else if (at + 1 < w->GetPageCount()) {
          w->Press(ID_WIZNEXT);
          ASSERT_EQ(at + 1, w->GetActiveIndex()) << messages.Take();
          w->steps.push_back(walk);
        } else {
          w->Press(ID_WIZFINISH);
          // Still open: a page refused.
          w->steps.push_back([&](Wizard* still) {
            if (bySheet != kRefused || mode == 6) ADD_FAILURE() << "refused on page " << still->GetActiveIndex();
            still->Press(IDCANCEL);
          });
        }
      };
      wizard.steps.push_back(walk);
      // The sheet's refusal is the wizard's: the wizard's own signal pages refuse as the sheet's do.
      // The option product page alone accepts an empty product list (the stored product stays).
      const bool refused = finish && bySheet == kRefused && mode != 6;
      ASSERT_EQ(finish && !refused ? ID_WIZFINISH : IDCANCEL, wizard.DoModal()) << messages.Take();
      EXPECT_EQ(pages + 1, wizard.GetPageCount());
      if (finish && !refused) {
        std::unique_ptr<CModeData> result = wizard.TakeResult();
        ASSERT_NE(nullptr, result);
        const CString byWizard = SaveModeXml(*result);
        if (borrowed) {
          EXPECT_STREQ(bySheet, byWizard);
        }
        if (byWizard != before) ++changed;
      }
      EXPECT_STREQ(before, SaveModeXml(*pane));
    }
  }
  // The changes reached the settings of every mode but two: here the signal sheet refuses without
  // its data, and the quick report's one check box waits for its report type.
  EXPECT_GE(changed, 14);
  SetCommonHost(previous);
}

// A value the mode's page refuses keeps the wizard open at that page, the user told: the sector
// layout page's cycling period (cycling on), the quote page's rows.
TEST_F(WizardTest, ARefusedValueKeepsTheWizardOpen) {
  const struct {
    int mode, at, check, edit;
    const char* text;
  } cases[] = {{9, 2, 1185, 1121, "0"}, {4, 2, 0, 1124, "9"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    CMessageBoxCloser boxes;
    boxes.Start();
    Wizard wizard(&owner_, nullptr, c.mode, nullptr, true);
    bool stillOpen = false;
    wizard.steps.push_back([&](Wizard* w) {
      ASSERT_EQ(1, w->GetActiveIndex());
      w->SetActivePage(c.at);
      CWnd* page = w->GetActivePage();
      if (c.check) {
        static_cast<CButton*>(page->GetDlgItem(c.check))->SetCheck(BST_CHECKED);
        Wizard::Click(*page, c.check);
      }
      ASSERT_NE(nullptr, page->GetDlgItem(c.edit));
      page->GetDlgItem(c.edit)->SetWindowText(c.text);
      w->Press(ID_WIZFINISH);
      w->steps.push_back([&](Wizard* still) {
        stillOpen = true;
        EXPECT_EQ(c.at, still->GetActiveIndex());
        EXPECT_EQ(1, boxes.count);
        still->Press(IDCANCEL);
      });
    });
    EXPECT_EQ(IDCANCEL, wizard.DoModal());
    EXPECT_TRUE(stillOpen);
    boxes.Stop();
  }
}

}  // namespace
