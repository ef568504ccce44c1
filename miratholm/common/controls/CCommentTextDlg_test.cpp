// The comment text dialog run modally and driven from inside its loop with injected clicks: the
// placeholder and the empty-text message, the style and alignment buttons with their checks,
// the colour, size and text reaching the comment tool at once, an existing comment's values, the
// tips of the buttons, the repaint when the edit box scrolls, a dialog without its toolbar
// pictures, and the picture of the dialog.
#include "miratholm/common/controls/CCommentTextDlg.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "clientlibs/goxUI/CMyXTColorPopup.h"
#include "miratholm/common/controls/ControlsTestSupport.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/PaintHost.h"
#include "miratholm/common/text/StringUtil.h"
#include "platform/controls/controls.h"
#include "platform/display/display.h"
#include "platform/display/headlessinput.h"
#include "platform/gdi/gdi.h"
#include "platform/mfc/CComboBox.h"
#include "platform/mfc/CDC.h"
#include "platform/win32/resstrings.h"

namespace {

struct Applied {
  CWnd* chart;
  std::string text;
  int size, alignment;
  COLORREF color;
  int flags, index;
};

struct Tool : ICommentTool {
  std::vector<Applied> calls;
  void ApplyCommentStyle(CWnd* chart, const CString& text, int size, int alignment, COLORREF color, int flags,
                         int index) override {
    calls.push_back({chart, (LPCSTR)text, size, alignment, color, flags, index});
  }
};

using Host = controlstest::SchemeHost;

// The dialog with a script of steps run one per idle turn of its modal loop; message boxes it
// shows are counted and closed.
class CScriptedCommentDlg : public CCommentTextDlg {
 public:
  using CCommentTextDlg::CCommentTextDlg;
  std::deque<std::function<void(CScriptedCommentDlg&)>> steps;
  int boxes = 0;
  int previews = 0;
  BOOL initResult = TRUE;

  void ClickAt(CWnd& w, int x, int y) {
    CPoint p(x, y);
    w.ClientToScreen(&p);
    HeadlessClick(p.x, p.y);
    HeadlessPump();
  }
  // A click in the middle of a toolbar button.
  void ClickButton(CImageButtonBar& bar, UINT id) {
    CRect r;
    bar.GetItemRect(bar.CommandToIndex(id), &r);
    ClickAt(bar, r.CenterPoint().x, r.CenterPoint().y);
    SendMessage(WM_KICKIDLE, 0, 0);
  }
  void ClickControl(UINT id) {
    CWnd* w = GetDlgItem(static_cast<int>(id));
    ASSERT_NE(w, nullptr);
    CRect r;
    w->GetClientRect(&r);
    ClickAt(*w, r.CenterPoint().x, r.CenterPoint().y);
  }
  CString EditText() {
    CString s;
    GetDlgItemText(IDC_COMMENT_TEXT_EDIT, s);
    return s;
  }

 protected:
  BOOL OnInitDialog() override {
    initResult = CCommentTextDlg::OnInitDialog();
    return initResult;
  }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_ENTERIDLE && wParam == MSGF_MESSAGEBOX) {
      ++boxes;
      ::PostMessage(reinterpret_cast<HWND>(lParam), WM_CLOSE, 0, 0);
      return 0;
    }
    if (message == WM_COMMENT_PREVIEW) ++previews;
    LRESULT result = CCommentTextDlg::WindowProc(message, wParam, lParam);
    if (message == WM_KICKIDLE && !steps.empty() && IsWindowVisible()) {
      auto step = std::move(steps.front());
      steps.pop_front();
      step(*this);
      if (!steps.empty()) PostMessage(WM_NULL);
    }
    return result;
  }
};

class CommentDlgTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(controlstest::StartSchemeControlsTest(host, 0));
    ASSERT_TRUE(chart.CreateEx(0, AfxRegisterWndClass(0), "chart", WS_POPUP | WS_VISIBLE, 20, 20, 700, 500, nullptr,
                               nullptr));
    HeadlessPump();
  }
  void TearDown() override {
    chart.DestroyWindow();
    SetPaintHost(nullptr);
    DisplayShutdown();
  }
  Host host;
  CWnd chart;
  Tool tool;
};

TEST_F(CommentDlgTest, ANewCommentNeedsATextAndShowsEveryChangeOnceThePlaceholderIsGone) {
  CScriptedCommentDlg dlg(&chart);
  dlg.SetChart(&chart);
  dlg.SetCommentTool(&tool);
  dlg.steps.push_back([&](CScriptedCommentDlg& d) {
    EXPECT_TRUE(d.IsPlaceholderShown());
    EXPECT_STREQ(LoadResString(60325), d.EditText());
    CString size;
    d.GetDlgItemText(IDC_COMMENT_FONT_SIZE, size);
    EXPECT_STREQ("12", size);
    // OK right away: the placeholder goes, the empty text is refused with a message.
    d.SendMessage(WM_COMMAND, IDOK, 0);
    EXPECT_EQ(1, d.boxes);
    EXPECT_TRUE(d.IsWindowVisible());
    EXPECT_FALSE(d.IsPlaceholderShown());
    EXPECT_STREQ("", d.EditText());
  });
  dlg.steps.push_back([&](CScriptedCommentDlg& d) {
    // Nothing reached the chart while the placeholder was shown.
    EXPECT_TRUE(tool.calls.empty());
    d.ClickControl(IDC_COMMENT_TEXT_EDIT);
    HeadlessType("Breakout");
    HeadlessPump();
    ASSERT_FALSE(tool.calls.empty());
    EXPECT_EQ("Breakout", tool.calls.back().text);
    EXPECT_EQ(&chart, tool.calls.back().chart);
    EXPECT_EQ(12, tool.calls.back().size);
    EXPECT_EQ(RGB(255, 0, 0), tool.calls.back().color);
    EXPECT_EQ(-1, tool.calls.back().index);
    d.SendMessage(WM_COMMAND, IDOK, 0);
  });
  // Typed in another layout, the dialog closes on the US one.
  LoadKeyboardLayout("00000404", KLF_ACTIVATE);
  EXPECT_EQ(IDOK, dlg.DoModal());
  char layout[KL_NAMELENGTH] = {};
  GetKeyboardLayoutName(layout);
  EXPECT_STREQ("00000409", layout);
  EXPECT_TRUE(dlg.steps.empty());
  EXPECT_EQ(1, dlg.boxes);
  EXPECT_STREQ("Breakout", dlg.GetText());
  EXPECT_EQ(12, dlg.GetFontSize());
  EXPECT_EQ(RGB(255, 0, 0), dlg.GetColor());
}

TEST_F(CommentDlgTest, StyleAndAlignmentButtonsToggleAndShowTheirChecks) {
  CScriptedCommentDlg dlg(&chart);
  dlg.SetChart(&chart);
  dlg.SetCommentTool(&tool);
  dlg.SetText("Gap");
  struct Click { UINT id; int flags, alignment; std::vector<UINT> checked; };
  const Click clicks[] = {
      {ID_COMMENT_BOLD, 1, 0, {ID_COMMENT_BOLD, 25010}},
      {ID_COMMENT_ITALIC, 3, 0, {ID_COMMENT_BOLD, ID_COMMENT_ITALIC, 25010}},
      {ID_COMMENT_BOLD, 2, 0, {ID_COMMENT_ITALIC, 25010}},  // bold twice: off again
      {ID_COMMENT_UNDERLINE, 6, 0, {ID_COMMENT_ITALIC, ID_COMMENT_UNDERLINE, 25010}},
      {25011, 6, 1, {ID_COMMENT_ITALIC, ID_COMMENT_UNDERLINE, 25011}},
      {25011, 6, 0, {ID_COMMENT_ITALIC, ID_COMMENT_UNDERLINE, 25010}},  // the current alignment's button: back to 0
      {25012, 6, 2, {ID_COMMENT_ITALIC, ID_COMMENT_UNDERLINE, 25012}},
  };
  dlg.steps.push_back([&](CScriptedCommentDlg& d) {
    for (const Click& c : clicks) {
      SCOPED_TRACE(c.id);
      size_t before = tool.calls.size();
      CImageButtonBar& bar = c.id >= ID_COMMENT_ALIGN_FIRST ? d.GetAlignBar() : d.GetStyleBar();
      d.ClickButton(bar, c.id);
      EXPECT_EQ(c.flags, d.GetStyleFlags());
      EXPECT_EQ(c.alignment, d.GetAlignment());
      ASSERT_EQ(before + 1, tool.calls.size());
      EXPECT_EQ(c.flags, tool.calls.back().flags);
      EXPECT_EQ(c.alignment, tool.calls.back().alignment);
      for (UINT id : {25006u, 25007u, 25008u, 25010u, 25011u, 25012u}) {
        CImageButtonBar& b = id >= ID_COMMENT_ALIGN_FIRST ? d.GetAlignBar() : d.GetStyleBar();
        bool want = std::find(c.checked.begin(), c.checked.end(), id) != c.checked.end();
        EXPECT_EQ(want, b.IsButtonChecked(id) != FALSE) << id;
      }
    }
    // The edit box shows the style: italic and underlined, not bold.
    LOGFONT lf = {};
    ASSERT_NE(nullptr, d.GetEditFont());
    d.GetEditFont()->GetLogFont(&lf);
    EXPECT_EQ(FW_NORMAL, lf.lfWeight);
    EXPECT_TRUE(lf.lfItalic);
    EXPECT_TRUE(lf.lfUnderline);
    d.SendMessage(WM_COMMAND, IDCANCEL, 0);
  });
  LoadKeyboardLayout("00000404", KLF_ACTIVATE);
  EXPECT_EQ(IDCANCEL, dlg.DoModal());
  char layout[KL_NAMELENGTH] = {};
  GetKeyboardLayoutName(layout);
  EXPECT_STREQ("00000409", layout) << "Cancel too";
  EXPECT_TRUE(dlg.steps.empty());
}

TEST_F(CommentDlgTest, AnExistingCommentsValuesShowAndColourAndSizeReachTheChartAtOnce) {
  CScriptedCommentDlg dlg(&chart);
  dlg.SetChart(&chart);
  dlg.SetCommentTool(&tool);
  dlg.SetColor(RGB(0, 0, 255));
  dlg.SetFontSize(20);
  dlg.SetText("Support 580");
  dlg.SetStyleFlags(kCommentBold);
  dlg.SetAlignment(1);
  dlg.SetCommentIndex(3);
  dlg.steps.push_back([&](CScriptedCommentDlg& d) {
    EXPECT_FALSE(d.IsPlaceholderShown());
    EXPECT_STREQ("Support 580", d.EditText());
    CString size;
    d.GetDlgItemText(IDC_COMMENT_FONT_SIZE, size);
    EXPECT_STREQ("20", size);
    // The posted refresh of the opening showed nothing on the chart.
    EXPECT_GE(d.previews, 1);
    EXPECT_TRUE(tool.calls.empty());
    LOGFONT lf = {};
    d.GetEditFont()->GetLogFont(&lf);
    CClientDC dc(&d);
    EXPECT_EQ(-((20 * dc.GetDeviceCaps(LOGPIXELSY) + 36) / 72), lf.lfHeight);
    EXPECT_EQ(FW_BOLD, lf.lfWeight);
    d.SendMessage(WM_KICKIDLE, 0, 0);
    EXPECT_TRUE(d.GetStyleBar().IsButtonChecked(ID_COMMENT_BOLD));
    EXPECT_TRUE(d.GetAlignBar().IsButtonChecked(25011));

    // Toolbars and colour button stand in a row right of the size combo, as high as it.
    CRect combo, style, align, color;
    d.GetDlgItem(IDC_COMMENT_FONT_SIZE)->GetWindowRect(&combo);
    d.GetStyleBar().GetWindowRect(&style);
    d.GetAlignBar().GetWindowRect(&align);
    d.GetColorButton().GetWindowRect(&color);
    EXPECT_EQ(CRect(combo.right + 5, combo.top, combo.right + 98, combo.bottom), style);
    EXPECT_EQ(CRect(combo.right + 103, combo.top, combo.right + 201, combo.bottom), align);
    EXPECT_EQ(CRect(combo.right + 201, combo.top, combo.right + 251, combo.bottom), color);
  });
  dlg.steps.push_back([&](CScriptedCommentDlg& d) {
    // A colour chosen in the button's pop-up: the edit text and the chart's comment take it.
    d.ClickControl(IDC_COMMENT_COLOR);
    auto* popup = dynamic_cast<CMyXTColorPopup*>(CWnd::FromHandlePermanent(::GetFocus()));
    ASSERT_NE(nullptr, popup);
    CRect shown, outer;
    popup->GetWindowRect(&shown);
    d.GetWindowRect(&outer);
    EXPECT_LE(shown.right, outer.right);
    d.GetColorButton().SendMessage(WM_GOX_COLOR_SELECTED, RGB(0, 128, 0), 0);
    popup->SendMessage(WM_KEYDOWN, VK_ESCAPE, 0);
    HeadlessPump();
    EXPECT_EQ(RGB(0, 128, 0), d.GetTextColor());
    ASSERT_FALSE(tool.calls.empty());
    EXPECT_EQ(RGB(0, 128, 0), tool.calls.back().color);
    EXPECT_EQ(3, tool.calls.back().index);
    EXPECT_EQ(kCommentBold, tool.calls.back().flags);
  });
  dlg.steps.push_back([&](CScriptedCommentDlg& d) {
    // A size picked from the list: the font follows, and the chart hears of the new size.
    auto* combo = static_cast<CComboBox*>(d.GetDlgItem(IDC_COMMENT_FONT_SIZE));
    int pick = combo->FindStringExact(-1, "36");
    ASSERT_GE(pick, 0);
    combo->SetCurSel(pick);
    d.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_COMMENT_FONT_SIZE, CBN_SELENDOK), reinterpret_cast<LPARAM>(combo->m_hWnd));
    HeadlessPump();
    EXPECT_EQ(36, d.GetFontSize());
    ASSERT_FALSE(tool.calls.empty());
    EXPECT_EQ(36, tool.calls.back().size);
    LOGFONT lf = {};
    d.GetEditFont()->GetLogFont(&lf);
    CClientDC dc(&d);
    EXPECT_EQ(-((36 * dc.GetDeviceCaps(LOGPIXELSY) + 36) / 72), lf.lfHeight);
    // The apply button shows the comment as it stands.
    size_t before = tool.calls.size();
    d.SendMessage(WM_COMMAND, MAKEWPARAM(ID_COMMENT_APPLY, BN_CLICKED), 0);
    EXPECT_EQ(before + 1, tool.calls.size());
    EXPECT_EQ("Support 580", tool.calls.back().text);
    d.SendMessage(WM_COMMAND, IDOK, 0);
  });
  EXPECT_EQ(IDOK, dlg.DoModal());
  EXPECT_TRUE(dlg.steps.empty());
  EXPECT_EQ(0, dlg.boxes);
  EXPECT_EQ(36, dlg.GetFontSize());
  EXPECT_EQ(RGB(0, 128, 0), dlg.GetColor());
  EXPECT_EQ(kCommentBold, dlg.GetStyleFlags());
  EXPECT_EQ(1, dlg.GetAlignment());
  EXPECT_STREQ("Support 580", dlg.GetText());
}

TEST_F(CommentDlgTest, ButtonTipsTheScrollRefreshAndADialogWithoutAPreview) {
  CScriptedCommentDlg dlg(&chart);  // no comment tool: the dialog edits without a preview
  dlg.steps.push_back([&](CScriptedCommentDlg& d) {
    // Each button's tip is the text after the newline of the string of its id, asked through the
    // bar.
    struct Case { UINT id; const char* tip; };
    for (const Case& c : {Case{ID_COMMENT_BOLD, "Bold"}, Case{25011, "Centre"}, Case{35088, ""}}) {
      NMTTDISPINFOA info = {};
      info.hdr.hwndFrom = d.m_hWnd;
      info.hdr.idFrom = c.id;
      info.hdr.code = TTN_NEEDTEXTA;
      CImageButtonBar& bar = c.id >= ID_COMMENT_ALIGN_FIRST && c.id <= ID_COMMENT_ALIGN_LAST ? d.GetAlignBar() : d.GetStyleBar();
      bar.SendMessage(WM_NOTIFY, c.id, reinterpret_cast<LPARAM>(&info));
      EXPECT_STREQ(c.tip, info.szText) << c.id;
    }
    // The edit box scrolling: the dialog refreshes it; other windows' scrolling does not reach it.
    int before = d.previews;
    d.GetDlgItem(IDC_COMMENT_TEXT_EDIT)->SendMessage(WM_VSCROLL, SB_LINEDOWN, 0);
    HeadlessPump();
    EXPECT_GT(d.previews, before);
    before = d.previews;
    chart.SendMessage(WM_VSCROLL, SB_LINEDOWN, 0);
    HeadlessPump();
    EXPECT_EQ(before, d.previews);

    d.ClickControl(IDC_COMMENT_TEXT_EDIT);
    HeadlessType("Note");
    HeadlessPump();
    d.ClickButton(d.GetStyleBar(), ID_COMMENT_UNDERLINE);
  });
  dlg.steps.push_back([&](CScriptedCommentDlg& d) {
    EXPECT_TRUE(controlstest::TakeWindowPicture(d.m_hWnd, "comment_text_dialog.png"));
    d.SendMessage(WM_COMMAND, IDOK, 0);
  });
  EXPECT_EQ(IDOK, dlg.DoModal());
  EXPECT_STREQ("Note", dlg.GetText());
  EXPECT_EQ(kCommentUnderline, dlg.GetStyleFlags());
  EXPECT_TRUE(tool.calls.empty());

  // A second dialog after the first: its own scroll refresh works (the hook moved to it).
  CScriptedCommentDlg again(&chart);
  again.steps.push_back([&](CScriptedCommentDlg& d) {
    int before = d.previews;
    d.GetDlgItem(IDC_COMMENT_TEXT_EDIT)->SendMessage(WM_VSCROLL, SB_LINEDOWN, 0);
    HeadlessPump();
    EXPECT_GT(d.previews, before);
    d.SendMessage(WM_COMMAND, IDCANCEL, 0);
  });
  EXPECT_EQ(IDCANCEL, again.DoModal());
}

TEST_F(CommentDlgTest, WithoutItsToolbarPicturesTheDialogStillOpensAndReportsTheFailure) {
  std::string empty = gox::test::MakeTempDir("comment_dlg_res_");
  ASSERT_FALSE(empty.empty());
  GdiSetResourceDir(empty.c_str());
  CScriptedCommentDlg dlg(&chart);
  dlg.steps.push_back([&](CScriptedCommentDlg& d) { d.SendMessage(WM_COMMAND, IDCANCEL, 0); });
  EXPECT_EQ(IDCANCEL, dlg.DoModal());
  GdiSetResourceDir(nullptr);
  ::rmdir(empty.c_str());
  EXPECT_EQ(-1, dlg.initResult);
  EXPECT_TRUE(dlg.steps.empty());
}

}  // namespace
