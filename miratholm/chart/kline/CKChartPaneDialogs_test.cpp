// The K-line pane's dialogs: the settings sheet on a copy, the sub-chart parameter dialog, the
// numbered indicator catalogue and its choice lists, and a sub-chart added after the active area.
#include "miratholm/chart/kline/KChartPaneFixture_test.h"
#include "platform/controls/controls.h"

namespace {

// The settings sheet edits a copy: Cancel takes nothing; OK takes the copy over into the live
// settings and the same chart window (the indicators rebuilt); an unknown symbol is refused and
// the old one kept, a known one moves the chart to it. 8555 offers the overlay and sub-chart
// pages, 6115 all four.
TEST_F(KChartPaneTest, TheSettingsSheetEditsACopyAndOKTakesItOver) {
  src_.SetHistory(sym_, QUOTE_FREQ_DAY, Days(100));
  src_.SetHistory(other_, QUOTE_FREQ_DAY, Days(40));
  Start();
  Deal(sym_, 32400, 1200);
  Deal(other_, 32400, 1100);
  Open();
  CTAChartWnd* chart = Chart();
  ASSERT_NE(nullptr, chart);
  ASSERT_EQ(1u, chart->GetTAObj()->GetSubTA().size());
  const int days = chart->GetTAObj()->GetBarCount();
  struct Case {
    UINT command;
    const char* symbol;  // the copy's symbol; null keeps it
    INT_PTR answer;
    BOOL fullSheet;
    size_t subCharts;  // afterwards
    const char* liveSymbol;
  };
  const Case cases[] = {
      {8555, nullptr, IDCANCEL, FALSE, 1, "2330.TW"},
      {6115, nullptr, IDOK, TRUE, 2, "2330.TW"},
      {8555, "NOSUCH.TW", IDOK, FALSE, 2, "2330.TW"},
      {6115, "2317.TW", IDOK, TRUE, 2, "2317.TW"},
  };
  int lineWidth = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    BOOL full = -1;
    ++lineWidth;
    pane_->user = [&](CKChartPropertySheet* sheet) {
      full = sheet->IsPageInSheet(0);
      EXPECT_TRUE(sheet->IsPageInSheet(3));
      CSubChartSetting* slot = sheet->m_data.GetSubChartSetting(8, 1);
      slot->SetShown(TRUE);
      slot->SetKind(0, 1000);
      slot->SetKind(1, 1001);
      sheet->m_data.SetLineWidth(lineWidth);
      if (c.symbol) sheet->m_data.SetSymbolID(c.symbol, TRUE, FALSE);
      return c.answer;
    };
    pane_->SendMessage(WM_COMMAND, c.command, 0);
    Pump();
    EXPECT_EQ(c.fullSheet, full);
    EXPECT_EQ(chart, Chart());
    EXPECT_EQ(c.subCharts, chart->GetTAObj()->GetSubTA().size());
    EXPECT_EQ(c.answer == IDOK ? lineWidth : 1, pane_->settings.GetLineWidth());
    CString live;
    pane_->settings.GetSymbolID(&live);
    EXPECT_STREQ(c.liveSymbol, live);
    ASSERT_NE(nullptr, pane_->GetStockKey());
    CString keyID;
    pane_->GetStockKey()->GetID(keyID);
    EXPECT_STREQ(c.liveSymbol, keyID);
    if (c.answer != IDOK) lineWidth = 1;
  }
  EXPECT_EQ(1001, chart->GetTAObj()->GetSubTA()[1]->GetKind());
  EXPECT_LT(chart->GetTAObj()->GetBarCount(), days);
}

TEST(KChartChoiceSources, ListsNumberTheirLinesAndMapPositions) {
  CString text = "Day";
  CListChoiceSource::FormatItem(0, 15, &text);
  EXPECT_STREQ(text, "1    Day");
  text = "Day";
  CListChoiceSource::FormatItem(15, 15, &text);
  EXPECT_STREQ(text, "Day");
  CChartTypeChoiceSource types;
  const int positions[][2] = {{0, 0}, {4, 4}, {6, 5}, {5, 6}};  // type, list position
  for (const auto& p : positions) {
    types.SetValue(p[0]);
    EXPECT_EQ(types.GetSelIndex(), p[1]) << p[0];
    types.SetSelIndex(p[1]);
    EXPECT_EQ(types.GetValue(), p[0]);
  }
  types.SetValue(9);
  EXPECT_EQ(types.GetSelIndex(), 1);
  types.SetSelIndex(7);
  EXPECT_EQ(types.GetValue(), 9);
  CFreqChoiceSource freqs;
  freqs.Fill();
  std::vector<CString> items;
  freqs.GetItems(&items);
  EXPECT_EQ(items.size(), 15u);
  freqs.SetValue(18);
  EXPECT_EQ(freqs.GetSelIndex(), 2);  // the display order puts 18 third
  freqs.SetSelIndex(9);
  EXPECT_EQ(freqs.GetValue(), 8);
  freqs.SetSelIndex(-1);
  EXPECT_EQ(freqs.GetValue(), 8);
  EXPECT_EQ(KChartPairedFreqCommand(8), 8614u);
  EXPECT_EQ(KChartPairedFreqCommand(13), 8613u);
  EXPECT_EQ(KChartPairedFreqCommand(5), 0u);
  // Layout 0 has no value-label or symbol codes.
  EXPECT_EQ(MakeKChartQuickCodeAction(29, 0)->GetKind(), KChartActionKind::None);
  EXPECT_EQ(MakeKChartQuickCodeAction(29, 1)->GetKind(), KChartActionKind::ToggleValueLabels);
  EXPECT_EQ(MakeKChartQuickCodeAction(22, 0)->GetValue(), 6244);
  EXPECT_EQ(MakeKChartQuickCodeAction(11, 0)->GetValue(), 6243);
}

// The list-choice dialog shrinks a list much taller than its lines to them and one line more; its
// frame, buttons and height follow. Without lines nothing moves.
TEST_F(KChartPaneTest, TheListChoiceDialogFitsItsLines) {
  CChartTypeChoiceSource types;
  types.Fill();
  CListChoiceDlg fitted(&parent_), plain(&parent_);
  fitted.SetSource(&types);
  ASSERT_TRUE(fitted.Create(IDD_LIST_CHOICE, &parent_));
  ASSERT_TRUE(plain.Create(IDD_LIST_CHOICE, &parent_));
  auto rectOf = [](CDialog& dlg, int id) {
    CRect r;
    dlg.GetDlgItem(id)->GetWindowRect(&r);
    dlg.ScreenToClient(&r);
    return r;
  };
  int h = 0;
  {
    CClientDC dc(&fitted);
    CFont* old = dc.SelectObject(fitted.GetFont());
    h = static_cast<int>(dc.GetTextExtent(CString("1  X")).cy);
    dc.SelectObject(old);
  }
  ASSERT_GT(h, 0);
  const CRect list = rectOf(fitted, 1202), frame = rectOf(fitted, 1141);
  const CRect plainList = rectOf(plain, 1202);
  EXPECT_EQ(8 * h, list.Height());  // seven chart types and one line more
  const int gap = list.top - frame.top;
  EXPECT_EQ(2 * gap + list.Height(), frame.Height());
  const int d = plainList.Height() - list.Height();
  ASSERT_GT(d, 0);
  EXPECT_EQ(rectOf(plain, IDOK).top - d, rectOf(fitted, IDOK).top);
  EXPECT_EQ(rectOf(plain, IDCANCEL).top - d, rectOf(fitted, IDCANCEL).top);
  CRect a, b;
  plain.GetWindowRect(&a);
  fitted.GetWindowRect(&b);
  EXPECT_EQ(a.Height() - d, b.Height());
  fitted.DestroyWindow();
  plain.DestroyWindow();
}

// The parameter dialog on the active sub-chart: what the user types reaches the live settings
// only through OK; a one-parameter layout keeps 2 in its hidden rows, kind 1030's choice pair
// gives the second value.
TEST_F(KChartPaneTest, TheParameterDialogEditsTheActiveSubChart) {
  auto kinds = [](int family, int kind) {
    return [family, kind](CKChartModeData& s) {
      s.GetSubChartSetting(8, 1)->SetKind(0, family);
      s.GetSubChartSetting(8, 1)->SetKind(1, kind);
      s.GetSubChartSetting(8, 1)->SetParam(0, 9);
      s.GetSubChartSetting(8, 1)->SetParam(1, 30);
      s.SetActiveArea(2);
    };
  };
  ASSERT_NE(OpenOnDays(60, 600, 400, 2, kinds(1000, 1001)), nullptr);
  CKChartModeData& s = pane_->settings;
  struct Case {
    int family, kind;
    const char* row0;
    const char* row1;  // null: the row is hidden
    bool second;       // check the second choice
    bool accepted;
    int p0, p1, p2;
  } cases[] = {
      {1000, 1001, "7", "12", false, true, 7, 12, 2},
      {1000, 1003, "11", nullptr, false, true, 11, 2, 2},
      {1000, 1030, "9", nullptr, true, true, 9, 2, 2},
  };
  for (const Case& c : cases) {
    kinds(c.family, c.kind)(s);
    const CSubChartSetting before = *s.GetSubChartSetting(8, 1);
    bool rowsRight = false;
    pane_->dialogUser = [&](CDialog* dlg) {
      return AcceptDialog(dlg, IDD_SUBCHART_PARAM_DLG, pane_, [&](CDialog* d) {
        rowsRight = ItemShown(d, 1121) && ItemShown(d, 1122) == (c.row1 != nullptr) && !ItemShown(d, 1123) &&
                    ItemShown(d, 1161) == (c.kind == 1030);
        d->SetDlgItemText(1121, c.row0);
        if (c.row1) d->SetDlgItemText(1122, c.row1);
        if (c.second) d->CheckRadioButton(1161, 1162, 1162);
      });
    };
    pane_->SendMessage(WM_COMMAND, 8992, 0);
    Pump();
    EXPECT_TRUE(rowsRight) << c.kind;
    const CSubChartSetting* after = s.GetSubChartSetting(8, 1);
    if (!c.accepted) {
      EXPECT_TRUE(*after == before) << c.kind;
      continue;
    }
    EXPECT_EQ(after->GetKind(1), c.kind);
    EXPECT_EQ(after->GetParam(0), c.p0) << c.kind;
    EXPECT_EQ(after->GetParam(1), c.kind == 1030 ? 2 : c.p1) << c.kind;
    EXPECT_EQ(after->GetParam(2), c.p2) << c.kind;
  }
  // Cancel changes nothing; the main chart's dialog is the settings sheet.
  const CSubChartSetting before = *s.GetSubChartSetting(8, 1);
  pane_->dialogUser = [](CDialog*) { return IDCANCEL; };
  pane_->SendMessage(WM_COMMAND, 8992, 0);
  EXPECT_TRUE(*s.GetSubChartSetting(8, 1) == before);
  const int dialogs = pane_->dialogs, sheets = pane_->sheets;
  s.SetActiveArea(0);
  pane_->dialogUser = {};
  pane_->SendMessage(WM_COMMAND, 8991, 0);
  EXPECT_EQ(pane_->dialogs, dialogs);
  EXPECT_EQ(pane_->sheets, sheets + 1);
}

// The indicator dialog lists the whole catalogue with numbers; typed digits pick a line, each
// indicator's rows show what was typed for it earlier in the same dialog, and a kind without
// built-in defaults starts at the slot defaults of the frequency.
TEST_F(KChartPaneTest, TheIndicatorDialogChoosesFromTheNumberedCatalogue) {
  ASSERT_NE(OpenOnDays(60, 600, 400, 2,
                       [](CKChartModeData& s) {
                         s.GetSubChartSetting(8, 1)->SetKind(0, 1000);
                         s.GetSubChartSetting(8, 1)->SetKind(1, 1001);
                         s.GetSubChartSetting(8, 1)->SetParam(0, 8);
                         s.GetSubChartSetting(8, 1)->SetParam(1, 16);
                         s.SetActiveArea(2);
                       }),
            nullptr);
  CKChartModeData& s = pane_->settings;
  CSubChartSetting macd;
  macd.SetKind(1, 1004);
  s.FillSubChartDefaults(8, &macd);
  CString caption, line4, macdRow0, back0, again0;
  int lines = 0;
  pane_->dialogUser = [&](CDialog* dlg) {
    return AcceptDialog(dlg, IDD_SUBCHART_DLG, pane_, [&](CDialog* d) {
      d->GetWindowText(caption);
      CListBox* list = static_cast<CListBox*>(d->GetDlgItem(1202));
      lines = list->GetCount();
      list->GetText(3, line4);
      list->SendMessage(WM_CHAR, '4', 0);
      Pump();  // the list tells the dialog of its new line by a posted message
      macdRow0 = ItemText(d, 1121);
      d->SetDlgItemText(1121, "10");
      static_cast<CSubChartDlg*>(d)->SelectIndex(0);
      back0 = ItemText(d, 1121);
      static_cast<CSubChartDlg*>(d)->SelectIndex(3);
      again0 = ItemText(d, 1121);
    });
  };
  pane_->SendMessage(WM_COMMAND, 8991, 0);
  Pump();
  EXPECT_STREQ(caption, Str(47436));
  EXPECT_EQ(lines, GetTAFamilyItemCount(0) + GetTAFamilyItemCount(1) + GetTAFamilyItemCount(2) +
                       GetTAFamilyItemCount(3) + GetTAFamilyItemCount(4));
  EXPECT_EQ(line4.Left(5), CString("4    "));
  EXPECT_EQ(std::atoi(macdRow0), macd.GetParam(0));
  EXPECT_STREQ(back0, "8");
  EXPECT_STREQ(again0, "10");
  const CSubChartSetting* after = s.GetSubChartSetting(8, 1);
  EXPECT_EQ(after->GetKind(0), 1000);
  EXPECT_EQ(after->GetKind(1), 1004);
  EXPECT_EQ(after->GetParam(0), 10);
  EXPECT_EQ(after->GetParam(1), macd.GetParam(1));
  EXPECT_TRUE(after->IsShown());
}

// Adding a sub-chart packs the shown slots, opens the indicator dialog on a fresh slot after
// the active area and shows it once accepted; Cancel adds nothing.
TEST_F(KChartPaneTest, AddingASubChartInsertsItAfterTheActiveArea) {
  ASSERT_NE(OpenOnDays(60, 600, 400, 2,
                       [](CKChartModeData& s) {
                         s.GetSubChartSetting(8, 1)->SetKind(0, 1000);
                         s.GetSubChartSetting(8, 1)->SetKind(1, 1007);
                         s.SetActiveArea(1);
                       }),
            nullptr);
  CKChartModeData& s = pane_->settings;
  const CSubChartSetting first = *s.GetSubChartSetting(8, 0);
  EXPECT_EQ(pane_->GetAreaCount(), 3);
  pane_->dialogUser = [](CDialog*) { return IDCANCEL; };
  pane_->SendMessage(WM_COMMAND, 8993, 0);
  Pump();
  EXPECT_EQ(pane_->GetAreaCount(), 3);
  CString caption;
  pane_->dialogUser = [&](CDialog* dlg) {
    return AcceptDialog(dlg, IDD_SUBCHART_DLG, pane_, [&](CDialog* d) {
      d->GetWindowText(caption);
      static_cast<CSubChartDlg*>(d)->SelectIndex(2);  // kind 1003
    });
  };
  pane_->SendMessage(WM_COMMAND, 8993, 0);
  Pump();
  EXPECT_STREQ(caption, Str(47435));
  EXPECT_EQ(pane_->GetAreaCount(), 4);
  EXPECT_EQ(s.GetActiveArea(), 2);
  EXPECT_EQ(s.GetSubChartSetting(8, 0)->GetKind(1), first.GetKind(1));
  EXPECT_EQ(s.GetSubChartSetting(8, 0)->GetParam(0), first.GetParam(0));
  EXPECT_EQ(s.GetSubChartSetting(8, 1)->GetKind(1), 1003);
  EXPECT_TRUE(s.GetSubChartSetting(8, 1)->IsShown());
  EXPECT_EQ(s.GetSubChartSetting(8, 2)->GetKind(1), 1007);
  EXPECT_TRUE(s.GetSubChartSetting(8, 2)->IsShown());
  // Once the areas' ratios are kept, a further sub-chart still gets its share of the height.
  pane_->SendMessage(WM_COMMAND, 8993, 0);
  Pump();
  ASSERT_EQ(pane_->GetAreaCount(), 5);
  auto* chart = dynamic_cast<CTAChartWnd*>(pane_->GetChartWnd());
  ASSERT_NE(chart, nullptr);
  for (int k = 0; k < 5; ++k) EXPECT_GT(chart->GetArea(k).bottom - chart->GetArea(k).top, 20) << k;
  // The quick codes of the three dialogs.
  EXPECT_EQ(MakeKChartQuickCodeAction(2, 0)->GetKind(), KChartActionKind::SubChartDlg);
  EXPECT_EQ(MakeKChartQuickCodeAction(3, 0)->GetKind(), KChartActionKind::SubChartParamDlg);
  EXPECT_EQ(MakeKChartQuickCodeAction(4, 1)->GetKind(), KChartActionKind::AddSubChart);
}

// Typed digits pick the item of that number: digits within two seconds of the number's first
// digit extend it, leading digits fall away while the number is beyond the list, a 0 alone
// selects nothing, other characters do nothing, and the parent hears 0x5F4 after every digit.
class DigitParent : public CWnd {
 public:
  int told = 0;

 protected:
  LRESULT OnDigits(WPARAM, LPARAM) {
    ++told;
    return 0;
  }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(DigitParent, CWnd)
  ON_MESSAGE(0x5F4, OnDigits)
END_MESSAGE_MAP()

TEST(NumberedList, DigitsWithinTwoSecondsOfTheFirstMakeOneNumber) {
  ControlsRegisterClasses();
  DigitParent parent;
  ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), "parent", WS_POPUP, CRect(0, 0, 300, 300), nullptr, 0));
  CNumberedListBox list;
  ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LBS_HASSTRINGS, CRect(0, 0, 200, 100), &parent, 1202));
  for (int i = 1; i <= 113; ++i) list.AddString(CString(std::to_string(i).c_str()));
  struct Case {
    const char* typed;
    long long seconds[3];  // when each character is typed
    int selected;
  };
  const Case cases[] = {
      {"12", {100, 101, 0}, 11},
      {"125", {100, 101, 102}, 24},  // 125 is beyond 113: the leading 1 goes
      {"12", {100, 103, 0}, 1},      // the 2 comes three seconds after the 1: a new number
      {"123", {100, 101, 103}, 2},   // timed from the first digit, not the last
      {"0", {100, 0, 0}, -1},
      {"7x", {100, 100, 0}, 6},  // a letter changes nothing
  };
  long long base = 1000;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    base += 100;  // well apart from the case before
    list.SetCurSel(-1);
    parent.told = 0;
    int digits = 0;
    for (size_t i = 0; c.typed[i]; ++i) {
      list.TypeDigit(static_cast<UINT>(c.typed[i]), base + c.seconds[i]);
      digits += c.typed[i] >= '0' && c.typed[i] <= '9';
    }
    MSG msg;
    while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessage(&msg);
    EXPECT_EQ(c.selected, list.GetCurSel());
    EXPECT_EQ(digits, parent.told);
  }
  // Typed through the window as a user does.
  list.SetCurSel(-1);
  list.SendMessage(WM_CHAR, 'a', 0);
  EXPECT_EQ(-1, list.GetCurSel());
  list.SendMessage(WM_CHAR, '9', 0);
  EXPECT_EQ(8, list.GetCurSel());
}

}  // namespace

namespace {
// Records which panes it was asked to toggle the inspector in; it answers as told.
struct InspectorTogglingHost : IPaneToolHost {
  BOOL answer = TRUE;
  std::vector<CPaneWnd*> toggled;
  BOOL HasToolMgr(CPaneFrame*) override { return TRUE; }
  void ReleasePaneTool(CPaneFrame*, CPaneWnd*) override {}
  void AttachPaneTool(CPaneFrame*, CPaneWnd*, BOOL) override {}
  void DropInspector(CPaneFrame*, CPaneWnd*) override {}
  void CancelPaneTool(CPaneFrame*, CPaneWnd*) override {}
  void EnableDrawingTools(CPaneFrame*, CPaneWnd*, BOOL) override {}
  BOOL TogglePaneInspector(CPaneWnd* pane) override {
    toggled.push_back(pane);
    return answer;
  }
};
} // namespace

// The inspector toggle hands the pane to the frame's tools, once per run, whether or not the
// host takes it; a host that does not still leaves the pane alive and working.
TEST_F(KChartPaneTest, TheInspectorToggleGoesToTheFramesTools) {
  Start();
  ASSERT_NE(Open(), nullptr);
  IPaneToolHost* saved = GetPaneToolHost();
  InspectorTogglingHost host;
  SetPaneToolHost(&host);
  for (BOOL answer : {TRUE, FALSE}) {
    host.answer = answer;
    host.toggled.clear();
    MakeKChartQuickCodeAction(8, 0)->Execute(pane_);
    MakeKChartQuickCodeAction(8, 1)->Execute(pane_);
    ASSERT_EQ(host.toggled.size(), 2u) << "answer " << answer;
    EXPECT_EQ(host.toggled[0], pane_);
    EXPECT_EQ(host.toggled[1], pane_);
  }
  SetPaneToolHost(saved);
  EXPECT_TRUE(::IsWindow(pane_->GetSafeHwnd()));
}
