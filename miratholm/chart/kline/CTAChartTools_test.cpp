// The drawing tools on a real K-line chart window over the quote library's test market, driven
// by mouse and keys as the user gives them: placing each tool's drawing, Escape cancelling a
// drag, the selection tool moving and deleting, the eraser, the drawings kept per symbol and
// frequency in the tab's text and read back, anchors staying on their bars when the view moves,
// and the regression channel's least-squares fit.
#include <gtest/gtest.h>

#include "miratholm/layout/CPaneModeSet.h"
#include "miratholm/chartmodel/CToolDataFile.h"
#include "miratholm/chart/kline/ChartToolsTestFixture.h"
#include "miratholm/layout/CPaneFrame.h"

using namespace chart_tools_test;

namespace {

// Each tool places its drawing by mouse: the two-anchor tools by a drag, the others by a click;
// the drawing keeps the bars' dates under the points, the chart's frequency and the type's
// default colour, and the tab's text holds it under the symbol.
TEST_F(ChartToolsTest, EachToolPlacesItsDrawingByMouse) {
  const struct {
    int type;
    bool drag;
    int anchors;
  } cases[] = {{kToolTrend, true, 2},        {kToolLine, true, 2},   {kToolFibRetracement, true, 2},
               {kToolGann, true, 2},         {kToolRegression, true, 2}, {kToolRect, true, 2},
               {kToolCircle, true, 2},       {kToolFibFan, true, 2}, {kToolSpeedLine, true, 2},
               {kToolFibArc, true, 2},       {kToolFibSection, false, 1},
               {kToolVert, false, 1},        {kToolHorz, false, 1},
               {kToolArrowUp, false, 1},     {kToolArrowDown, false, 1}, {kToolComment, true, 2}};
  const POINT a = At(0.2, 0.3), b = At(0.6, 0.7);
  // The comment dialog closes on the US keyboard layout; the tool brings the user's back.
  CCommentTool::runDialog = [](CCommentTextDlg&) {
    LoadKeyboardLayout("00000409", KLF_ACTIVATE);
    return IDOK;
  };
  LoadKeyboardLayout("00000404", KLF_ACTIVATE);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    chart_->RemoveToolObjects(nullptr);
    mgr_tools_.SelectTool(c.type);
    if (c.drag) Drag(a, b);
    else Click(a);
    const std::vector<CToolObject> objs = Objects();
    ASSERT_EQ(1u, objs.size());
    const CToolObject& o = objs[0];
    EXPECT_EQ(c.type, o.nType);
    EXPECT_EQ(CString("2"), o.strArea);
    EXPECT_EQ(8, o.nFreq);
    EXPECT_EQ(c.type == kToolVert || c.type == kToolFibSection ? 1 : 0, o.bAllAreas);
    EXPECT_EQ(PosAt(a).nDate, o.anchors[0].nDate);
    if (c.anchors == 2) {
      EXPECT_EQ(PosAt(b).nDate, o.anchors[1].nDate);
    }
    const int colour = ToolDefaultLineColorId(c.type);
    if (colour >= 0) {
      EXPECT_EQ(chart_->GetSchemeColor(colour), o.crLine);
    }
    EXPECT_FALSE(chart_->IsToolCapturing());
    EXPECT_EQ(nullptr, ::GetCapture());
    EXPECT_NE(-1, tab_.GetToolDataCommand().Find("[2330.TW]"));
    char layout[KL_NAMELENGTH] = {};
    GetKeyboardLayoutName(layout);
    EXPECT_STREQ("00000404", layout);
  }
  LoadKeyboardLayout("00000409", KLF_ACTIVATE);
  CCommentTool::runDialog = nullptr;
  // A drag that ends where it began, or a second line on the bar of a listed vertical line,
  // draws nothing more.
  chart_->RemoveToolObjects(nullptr);
  mgr_tools_.SelectTool(kToolTrend);
  Drag(a, a);
  Key(VK_ESCAPE, FALSE);
  EXPECT_EQ(0u, Objects().size());
  mgr_tools_.SelectTool(kToolVert);
  Click(a);
  Click({a.x, a.y + 30});
  EXPECT_EQ(1u, Objects().size());
}

// A comment is a box dragged out whose text the edit dialog takes, showing it in the box as it
// is typed; cancelled, no comment stays. The selection tool's double click edits it again, and a
// cancelled edit takes the preview back.
TEST_F(ChartToolsTest, ACommentTakesItsTextFromTheEditDialog) {
  std::vector<CString> shown;
  CString typed = "first line\nsecond";
  INT_PTR answer = IDOK;
  CCommentTool::runDialog = [&](CCommentTextDlg& dlg) {
    // The chart has let go of the mouse: clicks in the dialog start no new box.
    EXPECT_FALSE(chart_->IsToolCapturing());
    EXPECT_EQ(nullptr, ::GetCapture());
    EXPECT_TRUE(dlg.IsPlaceholderShown()) << "a new comment starts from the dialog's defaults";
    Change(dlg, typed, 16, 1, 2, RGB(0, 0, 255));
    const std::vector<CToolObject> now = Objects();
    if (!now.empty()) shown.push_back(now.back().strText);
    return answer;
  };
  mgr_tools_.SelectTool(kToolComment);
  const POINT a = At(0.2, 0.2), b = At(0.5, 0.6);
  Drag(a, b);
  ASSERT_EQ(1u, Objects().size());
  CToolObject c = Objects()[0];
  EXPECT_EQ(kToolComment, c.nType);
  EXPECT_EQ(typed, c.strText);
  EXPECT_EQ(16, c.nFontSize);
  EXPECT_EQ(1, c.nFontStyle);
  EXPECT_EQ(2, c.nAlign);
  EXPECT_EQ(RGB(0, 0, 255), c.crText);
  EXPECT_EQ((std::vector<CString>{typed}), shown);
  EXPECT_NE(-1, tab_.GetToolDataCommand().Find(CToolDataFile::EncodeText(typed).c_str()));
  // Editing it again opens the dialog on the comment's own values; a cancel takes the preview back.
  auto* tool = dynamic_cast<CCommentTool*>(mgr_tools_.FindTool(kToolComment).get());
  ASSERT_NE(nullptr, tool);
  CCommentTool::runDialog = [&](CCommentTextDlg& dlg) {
    EXPECT_FALSE(dlg.IsPlaceholderShown());
    EXPECT_EQ(typed, dlg.GetText());
    EXPECT_EQ(16, dlg.GetFontSize());
    EXPECT_EQ(1, dlg.GetStyleFlags());
    EXPECT_EQ(2, dlg.GetAlignment());
    EXPECT_EQ(RGB(0, 0, 255), dlg.GetColor());
    EXPECT_EQ(0, dlg.GetCommentIndex());
    Change(dlg, "changed", 20, 0, 0, RGB(0, 128, 0));
    EXPECT_EQ(CString("changed"), Objects()[0].strText);
    return IDCANCEL;
  };
  tool->EditComment(chart_, 0);
  EXPECT_EQ(typed, Objects()[0].strText);
  EXPECT_EQ(RGB(0, 0, 255), Objects()[0].crText);
  CCommentTool::runDialog = [&](CCommentTextDlg& dlg) {
    Change(dlg, typed, 16, 1, 2, RGB(0, 0, 255));
    return answer;
  };
  answer = IDCANCEL;
  Drag(At(0.6, 0.2), At(0.8, 0.5));
  EXPECT_EQ(1u, Objects().size());
  // Edited again from the selection tool; a cancelled edit leaves it as it was.
  mgr_tools_.SelectTool(kToolModify);
  const POINT inside = At(0.3, 0.4);
  typed = "changed";
  answer = IDOK;
  Click(inside);
  Click(inside);
  ASSERT_EQ(1u, Objects().size());
  EXPECT_EQ(CString("changed"), Objects()[0].strText);
  typed = "not kept";
  answer = IDCANCEL;
  Click({inside.x + 10, inside.y});
  Click({inside.x + 10, inside.y});
  EXPECT_EQ(CString("changed"), Objects()[0].strText);
  // Under another modal dialog neither a new comment's dialog nor an edit opens: the new box is
  // taken back and the stored comment stays as it was.
  int opened = 0;
  CCommentTool::runDialog = [&](CCommentTextDlg&) {
    ++opened;
    return static_cast<INT_PTR>(IDOK);
  };
  IncModalDialogDepth();
  EXPECT_EQ(0, tool->EditComment(chart_, 0));
  mgr_tools_.SelectTool(kToolComment);
  Drag(At(0.6, 0.2), At(0.8, 0.5));
  DecModalDialogDepth();
  EXPECT_EQ(0, opened);
  ASSERT_EQ(1u, Objects().size());
  EXPECT_EQ(CString("changed"), Objects()[0].strText);
  CCommentTool::runDialog = nullptr;
}

// A stored comment is its text in its box: the frame shows only while the box is placed.
// Beside the value label the tool's bar shows its date on the time axis, centred under the
// position but never past the value scale's right edge; both go when the tool hides them.
TEST_F(ChartToolsTest, TheToolsBarDateShowsOnTheTimeAxis) {
  const RECT time = chart_->GetTimeRect(), scale = chart_->GetScaleRect();
  for (double fx : {0.5, 0.999}) {
    const CToolChartPos pos = PosAt(At(fx, 0.5));
    chart_->ShowValueLabel(pos.dValue, 0, pos, 0, TRUE);
    CToolYValueWnd* label = chart_->GetTimeLabel();
    ASSERT_NE(nullptr, label);
    EXPECT_TRUE(label->IsWindowVisible()) << fx;
    CString text, want;
    label->GetWindowText(text);
    want.Format("%d/%02d/%02d", pos.nDate / 10000, pos.nDate / 100 % 100, pos.nDate % 100);
    EXPECT_STREQ(want, text) << fx;
    CRect r;
    label->GetWindowRect(&r);
    chart_->ScreenToClient(&r);
    EXPECT_EQ(time.top, r.top) << fx;
    EXPECT_LE(r.right, scale.right) << fx;
    if (fx == 0.5) {
      POINT at;
      ASSERT_TRUE(chart_->AnchorToViewPoint(0, &at, &pos, TRUE));
      EXPECT_LE(std::abs((r.left + r.right) / 2 - at.x), 1);
    }
  }
  chart_->ShowValueLabel(0, 0, CToolChartPos(), 0, FALSE);
  EXPECT_FALSE(chart_->GetTimeLabel()->IsWindowVisible());
  EXPECT_FALSE(chart_->GetValueLabel()->IsWindowVisible());
}

// The bar dragged between a sub-chart and the headlines shows over the headlines as well.
TEST_F(ChartToolsTest, TheSplitterBarShowsOverTheHeadlines) {
  pane_->settings.GetSubChartSetting(8, 5)->SetShown(TRUE);
  chart_->RefreshSettings();
  chart_->OnFontChanged();
  Pump();
  chart_->UpdateWindow();
  const RECT news = chart_->GetNewsRect();
  ASSERT_GT(news.bottom - news.top, 40);
  const RECT above = chart_->GetArea(chart_->GetAreaCount() - 2);
  const int x = (news.left + news.right) / 2, y = news.top + 20;
  const auto row = [&] {
    // Read through the headline list's own device context.
    std::vector<COLORREF> out;
    HWND panel = ::GetDlgItem(::GetDlgItem(chart_->m_hWnd, 9090), 9093);
    HDC dc = ::GetDC(panel);
    for (int dx = 0; dx < 8; ++dx) {
      POINT p = {x + dx, y};
      chart_->ClientToScreen(&p);
      ::ScreenToClient(panel, &p);
      out.push_back(::GetPixel(dc, p.x, p.y));
    }
    ::ReleaseDC(panel, dc);
    return out;
  };
  const std::vector<COLORREF> before = row();
  Press({x, above.bottom}, USER_MOUSE_LDOWN);
  Press({x, y}, USER_MOUSE_MOVE);
  EXPECT_NE(before, row()) << "the bar over the headlines";
  Press({x, y}, USER_MOUSE_LUP);
}

// Another chart type's window takes the current drawing tool at once, before the mouse comes
// to it.
TEST_F(ChartToolsTest, ANewChartTypesWindowTakesTheCurrentTool) {
  mgr_tools_.SelectTool(kToolTrend);
  for (UINT command : {8622u, 8618u}) {
    pane_->SendMessage(WM_COMMAND, command, 0);
    Pump();
    auto* chart = dynamic_cast<CToolPaneBase*>(pane_->GetChartWnd());
    ASSERT_NE(nullptr, chart) << command;
    EXPECT_TRUE(mgr_tools_.IsCurrentToolBoundTo(chart)) << command;
  }
  mgr_tools_.SelectTool(0);
}

// Object labels (a horizontal line's value, retracement levels) are written at the pane's font
// size made up to four sizes smaller, never below the smallest.
TEST_F(ChartToolsTest, ObjectLabelsFollowThePanesFontSize) {
  const auto height = [](CFont* font) {
    LOGFONT lf = {};
    if (font) font->GetLogFont(&lf);
    return std::abs(static_cast<int>(lf.lfHeight));
  };
  const struct {
    int pane, label;
  } kCases[] = {{20, 14}, {32, 24}, {12, 10}};
  for (const auto& c : kCases) {
    chart_->GetModeData()->SetFontSize(c.pane);
    CFontSetting sized;
    chart_->InitNewObjectStyle(&sized);
    EXPECT_EQ(c.label, sized.FontSize()) << c.pane;
    CFontSetting expected;
    expected.SetFontSize(c.label);
    CFontRef* want = expected.GetFont(1, FALSE);
    ASSERT_NE(nullptr, want);
    CObjectLabelFont label(chart_);
    EXPECT_EQ(height(want->GetFont()), height(label.Get())) << c.pane;
  }
}

TEST_F(ChartToolsTest, AStoredCommentShowsItsTextWithoutAFrame) {
  CCommentTool::runDialog = [&](CCommentTextDlg& dlg) {
    Change(dlg, "note", 12, 0, 0, RGB(0, 0, 255));
    return IDOK;
  };
  mgr_tools_.SelectTool(kToolComment);
  Drag(At(0.2, 0.2), At(0.5, 0.6));
  CCommentTool::runDialog = nullptr;
  mgr_tools_.SelectTool(0);
  ASSERT_EQ(1u, Objects().size());
  const RECT box = CommentBox(Objects()[0]);
  ASSERT_LT(box.left, box.right);
  // The box's edges and its text, painted with the comment and without it.
  const auto paint = [&](std::vector<COLORREF>* edges, int* text) {
    *text = PaintedInk({box.left, box.top, box.right, box.top + 20}, RGB(0, 0, 255));
    HDC dc = ::GetDC(chart_->m_hWnd);
    for (int y = box.top + 30; y < box.bottom; ++y) edges->push_back(::GetPixel(dc, box.left, y));
    for (int x = box.left; x < box.right; ++x) edges->push_back(::GetPixel(dc, x, box.bottom - 1));
    ::ReleaseDC(chart_->m_hWnd, dc);
  };
  std::vector<COLORREF> with, without;
  int textWith = 0, textWithout = 0;
  paint(&with, &textWith);
  chart_->RemoveToolObjects(nullptr);
  paint(&without, &textWithout);
  EXPECT_TRUE(with == without);
  EXPECT_GT(textWith, textWithout);
}

// A comment shows its text as typed: an ampersand is drawn, not taken as a mnemonic mark (two
// of them draw twice the ink of one).
TEST_F(ChartToolsTest, ACommentDrawsItsAmpersandsAsTyped) {
  int ink[2] = {};
  const char* texts[] = {"&", "&&"};
  for (int k = 0; k < 2; ++k) {
    chart_->GetToolList()->clear();
    CCommentTool::runDialog = [&](CCommentTextDlg& dlg) {
      Change(dlg, texts[k], 20, 0, 0, RGB(0, 0, 255));
      return IDOK;
    };
    mgr_tools_.SelectTool(kToolComment);
    Drag(At(0.2, 0.2), At(0.6, 0.6));
    CCommentTool::runDialog = nullptr;
    mgr_tools_.SelectTool(0);
    ASSERT_EQ(1u, Objects().size()) << k;
    const RECT box = CommentBox(Objects()[0]);
    ink[k] = PaintedInk({box.left, box.top, box.right, std::min(box.bottom, box.top + 40)}, RGB(0, 0, 255));
  }
  EXPECT_GT(ink[0], 0);
  EXPECT_GT(ink[1], ink[0] * 3 / 2);
}

// A stored comment's point size counts between 6 and 72, whatever the drawings file holds.
TEST_F(ChartToolsTest, AStoredCommentsPointSizeStaysWithinItsRange) {
  CCommentTool::runDialog = [&](CCommentTextDlg& dlg) {
    Change(dlg, "W", 20, 0, 0, RGB(0, 0, 255));
    return IDOK;
  };
  mgr_tools_.SelectTool(kToolComment);
  Drag(At(0.1, 0.1), At(0.9, 0.9));
  CCommentTool::runDialog = nullptr;
  mgr_tools_.SelectTool(0);
  ASSERT_EQ(1u, Objects().size());
  auto ink = [&](int size) {
    (*chart_->GetToolList())[0].nFontSize = size;
    RECT r;
    chart_->GetClientRect(&r);
    return PaintedInk(r, RGB(0, 0, 255));
  };
  EXPECT_EQ(ink(72), ink(100000));
  EXPECT_EQ(ink(6), ink(-5));
  EXPECT_LT(ink(6), ink(72));
}

// The selection tool's picked drawing takes a line style and width from the line dialog and
// colours from the colour dialog; a cancelled dialog changes nothing.
TEST_F(ChartToolsTest, TheStyleDialogsRestyleThePickedDrawing) {
  mgr_tools_.SelectTool(kToolRect);
  const POINT a = At(0.2, 0.3), b = At(0.5, 0.6);
  Drag(a, b);
  ASSERT_EQ(1u, Objects().size());
  const CToolObject drawn = Objects()[0];
  mgr_tools_.SelectTool(kToolModify);
  Click({(a.x + b.x) / 2, (a.y + b.y) / 2});
  INT_PTR answer = IDOK;
  BOOL fillEditable = FALSE;
  runToolStyleDialog = [&](CDialog& dlg) {
    CToolObject want;
    want.nLineStyle = 2;
    want.nLineWidth = 3;
    want.crLine = RGB(1, 2, 3);
    want.crFill = RGB(4, 5, 6);
    if (auto* line = dynamic_cast<CToolLineDlg*>(&dlg)) line->SetStyle(want);
    if (auto* colour = dynamic_cast<CToolColorDlg*>(&dlg)) {
      colour->SetColors(want);
      fillEditable = TRUE;
    }
    return answer;
  };
  answer = IDCANCEL;
  chart_->SendMessage(WM_COMMAND, kCmdToolLine, 0);
  EXPECT_EQ(drawn, Objects()[0]);
  answer = IDOK;
  chart_->SendMessage(WM_COMMAND, kCmdToolLine, 0);
  EXPECT_EQ(2, Objects()[0].nLineStyle);
  EXPECT_EQ(3, Objects()[0].nLineWidth);
  EXPECT_EQ(drawn.crLine, Objects()[0].crLine);
  chart_->SendMessage(WM_COMMAND, kCmdToolColors, 0);
  EXPECT_TRUE(fillEditable);
  EXPECT_EQ(RGB(1, 2, 3), Objects()[0].crLine);
  EXPECT_EQ(RGB(4, 5, 6), Objects()[0].crFill);
  std::vector<CToolObject> saved;
  CToolDataFile::ParseSectionItems("2330.TW", tab_.GetToolDataCommand(), &saved);
  EXPECT_EQ(Objects(), saved);
  // Under another modal dialog neither dialog opens.
  int opened = 0;
  runToolStyleDialog = [&](CDialog&) {
    ++opened;
    return static_cast<INT_PTR>(IDOK);
  };
  IncModalDialogDepth();
  chart_->SendMessage(WM_COMMAND, kCmdToolLine, 0);
  chart_->SendMessage(WM_COMMAND, kCmdToolColors, 0);
  DecModalDialogDepth();
  EXPECT_EQ(0, opened);
  chart_->SendMessage(WM_COMMAND, kCmdToolLine, 0);
  EXPECT_EQ(1, opened);
  runToolStyleDialog = nullptr;
}

// Each tool shows its own cursor over the chart's areas; the arrow keys step the cursor by a bar
// (Ctrl: 20 bars), and Enter places a line where it stands.
TEST_F(ChartToolsTest, EachToolHasItsCursorAndTheKeysStepAndPlace) {
  const POINT p = At(0.3, 0.5);
  const POINT s = Screen(p);
  HeadlessMouseMove(s.x, s.y);
  Pump();
  std::vector<HCURSOR> seen;
  for (int type = 1; type <= 19; ++type) {
    if (type == kToolInspector) continue;
    mgr_tools_.SelectTool(type);
    chart_->SendMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(chart_->GetSafeHwnd()), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    const HCURSOR c = ::GetCursor();
    EXPECT_EQ(GetToolCursor(type), c) << type;
    EXPECT_NE(nullptr, c) << type;
    EXPECT_EQ(seen.end(), std::find(seen.begin(), seen.end(), c)) << type;
    seen.push_back(c);
  }
  mgr_tools_.SelectTool(kToolHorz);
  Click(p);  // the chart takes the keys' tool
  chart_->RemoveToolObjects(nullptr);
  POINT before, after;
  ::GetCursorPos(&before);
  Key(VK_RIGHT, TRUE);
  Key(VK_RIGHT, FALSE);
  ::GetCursorPos(&after);
  POINT c0 = before, c1 = after;
  chart_->ScreenToClient(&c0);
  chart_->ScreenToClient(&c1);
  EXPECT_EQ(1, PosAt(c1).nBar - PosAt(c0).nBar);
  Key(VK_RETURN, TRUE);
  Key(VK_RETURN, FALSE);
  ASSERT_EQ(1u, Objects().size());
  EXPECT_EQ(kToolHorz, Objects()[0].nType);
  EXPECT_EQ(PosAt(c1).nDate, Objects()[0].anchors[0].nDate);
}

// The parallel lines: a base line dragged out, then a click 40 pixels above it sets the spacing;
// a point on the third copy hits the drawing, one halfway between two copies does not.
TEST_F(ChartToolsTest, ParallelLinesTakeABaseLineAndThenTheirSpacing) {
  mgr_tools_.SelectTool(kToolParallel);
  const POINT a = At(0.2, 0.5), b = At(0.6, 0.5);
  Drag(a, b);
  EXPECT_TRUE(chart_->IsToolCapturing());
  EXPECT_EQ(0u, Objects().size());
  Click({b.x, b.y - 2});  // too close: nothing
  EXPECT_FALSE(chart_->IsToolCapturing());
  EXPECT_EQ(0u, Objects().size());
  Drag(a, b);
  Click({b.x, b.y - 40});
  ASSERT_EQ(1u, Objects().size());
  std::shared_ptr<CTool> tool = mgr_tools_.FindTool(kToolParallel);
  const CToolObject o = Objects()[0];
  POINT p0;
  BOOL loaded = FALSE;
  ASSERT_TRUE(dynamic_cast<CBaseTool*>(tool.get())->AnchorToPoint(chart_, o, o.anchors[0], &p0, &loaded));
  const RECT r = chart_->GetArea(0);
  for (int k = -3; k <= 3; ++k) {
    const POINT on = {(r.left + r.right) / 2, p0.y + 40 * k};
    const POINT between = {on.x, on.y + 20};
    if (on.y <= r.top + 2 || on.y >= r.bottom - 2) continue;
    EXPECT_TRUE(tool->HitTestObject(chart_, &on, o, FALSE, TRUE)) << k;
    if (between.y > r.top && between.y < r.bottom) {
      EXPECT_FALSE(tool->HitTestObject(chart_, &between, o, FALSE, TRUE)) << k;
    }
  }
}

// While the parallel lines' spacing is chosen the cursor is kept inside the drawing's area;
// Escape, like a commit, frees it, and Escape leaves no drawing.
TEST_F(ChartToolsTest, TheParallelSpacingKeepsTheCursorInTheAreaUntilThePlacementEnds) {
  auto clip = [] {
    RECT r;
    ::GetClipCursor(&r);
    return CRect(r);
  };
  const CRect free = clip();
  const RECT area = chart_->GetArea(0);
  const CRect inArea(Screen({area.left, area.top}), Screen({area.right, area.bottom}));
  mgr_tools_.SelectTool(kToolParallel);
  const POINT a = At(0.2, 0.5), b = At(0.6, 0.5);
  for (bool escape : {true, false}) {
    SCOPED_TRACE(escape);
    Drag(a, b);
    ASSERT_TRUE(chart_->IsToolCapturing());
    EXPECT_EQ(inArea, clip());
    if (escape) {
      Key(VK_ESCAPE, TRUE);
      Key(VK_ESCAPE, FALSE);
      EXPECT_TRUE(Objects().empty());
    } else {
      Click({b.x, b.y - 40});
      EXPECT_EQ(1u, Objects().size());
    }
    EXPECT_FALSE(chart_->IsToolCapturing());
    EXPECT_EQ(free, clip());
  }
}

// A figure begun on one symbol's chart is dropped when the chart turns to another symbol before
// the figure is done (its anchors are the first symbol's bars and prices); the next one draws.
TEST_F(ChartToolsTest, AFigureBegunBeforeTheSymbolChangesIsDropped) {
  mgr_tools_.SelectTool(kToolParallel);
  const POINT a = At(0.2, 0.5), b = At(0.6, 0.5);
  Drag(a, b);
  ASSERT_TRUE(chart_->IsToolCapturing());
  ASSERT_TRUE(pane_->ChangeSymbol("2317.TW", TRUE));
  Pump();
  ASSERT_EQ(chart_->GetToolDataKey(), CString("2317.TW"));
  Click({b.x, b.y - 40});
  EXPECT_TRUE(Objects().empty());
  EXPECT_TRUE(tab_.GetToolDataCommand().IsEmpty()) << tab_.GetToolDataCommand().GetString();
  EXPECT_FALSE(chart_->IsToolCapturing());
  Drag(a, b);
  Click({b.x, b.y - 40});
  EXPECT_EQ(1u, Objects().size());
}

// A vertical line, drawn across every area, lies over the selected area's frame.
TEST_F(ChartToolsTest, AVerticalLineLiesOverTheSelectionFrame) {
  mgr_tools_.SelectTool(kToolVert);
  const POINT v = At(0.3, 0.6);
  Click(v);
  mgr_tools_.SelectTool(0);
  ASSERT_EQ(1u, Objects().size());
  ASSERT_EQ(0, chart_->GetSelectedArea());
  chart_->Invalidate(FALSE);
  chart_->UpdateWindow();
  HDC dc = ::GetDC(chart_->m_hWnd);
  // The frame's bottom edge is the area's last row; the line crosses it on its way down.
  const int edge = chart_->GetArea(0).bottom - 1, above = edge - 1;
  const COLORREF back = ::GetPixel(dc, v.x - 10, above);
  int x = -1;
  for (int dx = -6; dx <= 6 && x < 0; ++dx)
    if (::GetPixel(dc, v.x + dx, above) != back && ::GetPixel(dc, v.x + dx, above) == ::GetPixel(dc, v.x + dx, v.y))
      x = v.x + dx;
  ASSERT_GE(x, 0);
  const COLORREF line = ::GetPixel(dc, x, above), frame = ::GetPixel(dc, x - 10, edge);
  EXPECT_NE(back, frame);
  EXPECT_NE(line, frame);
  EXPECT_EQ(line, ::GetPixel(dc, x, edge));
  ::ReleaseDC(chart_->m_hWnd, dc);
}

// A tick that changes neither the bars nor the ranges repaints the newest column, not the whole
// main chart; the main chart is repainted as well while something there follows the newest bar:
// the high and low marks, or a regression channel stored on it.
TEST_F(ChartToolsTest, ATickRepaintsTheMainChartWhereSomethingFollowsTheNewestBar) {
  src_.Deal(sym_, 32400, 1200, 5);  // today's bar
  Pump();
  CKChartModeData* settings = pane_->GetKChartModeData();
  const POINT far = At(0.1, 0.5);
  const auto repaintsFar = [&] {
    Pump();
    EXPECT_FALSE(chart_->GetUpdateRect(nullptr, FALSE));
    chart_->DoUpdateTick(0);
    // A changed setting may change the ranges once: the tick after it is the one that counts.
    Pump();
    chart_->DoUpdateTick(0);
    CRgn dirty;
    dirty.CreateRectRgn(0, 0, 0, 0);
    chart_->GetUpdateRgn(&dirty, FALSE);
    return dirty.PtInRegion(far) != FALSE;
  };
  settings->SetShowHighLowPrice(FALSE);
  EXPECT_FALSE(repaintsFar());
  settings->SetShowHighLowPrice(TRUE);
  EXPECT_TRUE(repaintsFar());
  settings->SetShowHighLowPrice(FALSE);
  mgr_tools_.SelectTool(kToolRegression);
  Drag(At(0.2, 0.5), At(0.6, 0.4));
  mgr_tools_.SelectTool(0);
  ASSERT_EQ(1u, Objects().size());
  ASSERT_EQ(kToolRegression, Objects()[0].nType);
  EXPECT_TRUE(repaintsFar());
}

// A figure begun before the sub-charts change is dropped (the areas it was begun on are laid out
// anew); the tool stays current and the next figure draws.
TEST_F(ChartToolsTest, AFigureBegunBeforeTheSubChartsChangeIsDropped) {
  mgr_tools_.SelectTool(kToolParallel);
  const POINT a = At(0.2, 0.5), b = At(0.6, 0.5);
  Drag(a, b);
  ASSERT_TRUE(chart_->IsToolCapturing());
  pane_->settings.GetSubChartSetting(8, 1)->SetShown(!pane_->settings.GetSubChartSetting(8, 1)->IsShown());
  chart_->OnIndicatorChanged();
  Pump();
  EXPECT_FALSE(chart_->IsToolCapturing());
  EXPECT_TRUE(mgr_tools_.IsCurrentToolBoundTo(chart_));
  Click({b.x, b.y - 40});
  EXPECT_TRUE(Objects().empty());
  Drag(a, b);
  Click({b.x, b.y - 40});
  EXPECT_EQ(1u, Objects().size());
}

// Escape released during a drag, on the pane that has the keys, cancels it: no drawing, the
// capture let go; the next drag draws again.
// A new drawing stands out on the chart: its line takes the chart's foreground (the neutral text
// colour) and width 1 whatever width the chart's settings give its own lines.
TEST_F(ChartToolsTest, ANewDrawingTakesTheChartsForegroundAndLineWidth) {
  ASSERT_NE(chart_->GetSchemeColor(21), chart_->GetSchemeColor(41)) << "the chart has its colours";
  for (int width : {1, 3}) {
    SCOPED_TRACE(width);
    pane_->settings.SetLineWidth(width);
    chart_->RemoveToolObjects(nullptr);
    mgr_tools_.SelectTool(kToolTrend);
    Drag(At(0.2, 0.3), At(0.6, 0.7));
    const std::vector<CToolObject> objs = Objects();
    ASSERT_EQ(1u, objs.size());
    EXPECT_EQ(1, objs[0].nLineWidth);
    EXPECT_EQ(chart_->GetSchemeColor(21), objs[0].crLine);
  }
}

// A paint of part of the chart (what a moved value label uncovers) draws there exactly the
// pixels of the whole picture, drawings and their labels included, and leaves the rest alone:
// rectangles over the drawings, over the value axis beside them, and over both.
TEST_F(ChartToolsTest, APaintOfPartOfTheChartDrawsThePixelsOfTheWholeOne) {
  mgr_tools_.SelectTool(kToolTrend);
  Drag(At(0.1, 0.8), At(0.5, 0.2));
  mgr_tools_.SelectTool(kToolFibRetracement);
  Drag(At(0.3, 0.9), At(0.7, 0.3));
  mgr_tools_.SelectTool(kToolHorz);
  Click(At(0.6, 0.45));
  mgr_tools_.SelectTool(0);
  ASSERT_EQ(3u, Objects().size());
  RECT client;
  chart_->GetClientRect(&client);
  const auto pixels = [&] {
    std::vector<COLORREF> px;
    HDC dc = ::GetDC(chart_->m_hWnd);
    for (int y = 0; y < client.bottom; ++y)
      for (int x = 0; x < client.right; ++x) px.push_back(::GetPixel(dc, x, y));
    ::ReleaseDC(chart_->m_hWnd, dc);
    return px;
  };
  chart_->Invalidate(FALSE);
  chart_->UpdateWindow();
  const std::vector<COLORREF> whole = pixels();
  const RECT area = chart_->GetArea(0);
  const RECT parts[] = {
      {At(0.2, 0.2).x, At(0.2, 0.2).y, At(0.8, 0.8).x, At(0.8, 0.8).y},  // over the drawings
      {area.right + 1, area.top, client.right, area.bottom},             // the value axis beside them
      {At(0.9, 0.3).x, At(0.9, 0.3).y, client.right, At(0.9, 0.6).y},    // both
  };
  for (const RECT& part : parts) {
    SCOPED_TRACE(testing::Message() << part.left << "," << part.top << " " << part.right << "," << part.bottom);
    HDC dc = ::GetDC(chart_->m_hWnd);
    ::PatBlt(dc, part.left, part.top, part.right - part.left, part.bottom - part.top, BLACKNESS);
    ::ReleaseDC(chart_->m_hWnd, dc);
    chart_->InvalidateRect(&part, FALSE);
    chart_->UpdateWindow();
    const std::vector<COLORREF> now = pixels();
    int differ = 0;
    for (size_t i = 0; i < now.size(); ++i) differ += now[i] != whole[i];
    EXPECT_EQ(0, differ);
  }
}

// An up arrow as the chart paints and hits it: sized by the settings' bar width, its tip two
// widths above its anchor, its head two widths wide, its shaft one wide and reaching a width
// below the anchor, in its tool's colour; while it is placed it shows no crosshair guide.
TEST_F(ChartToolsTest, AnArrowTakesTheBarWidthOfTheSettings) {
  ASSERT_EQ(8, pane_->settings.GetBarWidth());
  CToolObject o;
  o.nType = kToolArrowUp;
  o.strArea = "2";
  o.nFreq = 8;
  const CToolChartPos pos = PosAt(At(0.3, 0.5));
  o.anchors[0] = o.anchors[1] = {pos.nDate, pos.nTime, pos.dValue, pos.nBar};
  tab_.SetToolDataCommand(CToolDataFile::ReplaceSection("2330.TW", tab_.GetToolDataCommand(), CToolDataFile::FormatList({o})));
  ASSERT_EQ(1u, Objects().size());
  auto* tool = dynamic_cast<CBaseTool*>(mgr_tools_.FindTool(kToolArrowUp).get());
  POINT a;
  BOOL loaded = FALSE;
  ASSERT_TRUE(tool->AnchorToPoint(chart_, o, o.anchors[0], &a, &loaded));
  chart_->Invalidate(FALSE);
  chart_->UpdateWindow();
  HDC dc = ::GetDC(chart_->m_hWnd);
  const COLORREF arrow = chart_->GetSchemeColor(278);
  EXPECT_EQ(arrow, ::GetPixel(dc, a.x, a.y - 15));     // just below the tip
  EXPECT_EQ(arrow, ::GetPixel(dc, a.x + 6, a.y - 9));  // the head's wide base
  EXPECT_EQ(arrow, ::GetPixel(dc, a.x, a.y + 7));      // the shaft's end
  EXPECT_NE(arrow, ::GetPixel(dc, a.x + 6, a.y + 2));  // beside the shaft
  EXPECT_NE(arrow, ::GetPixel(dc, a.x, a.y + 10));     // past it
  ::ReleaseDC(chart_->m_hWnd, dc);
  const POINT inHead = {a.x, a.y - 12}, besideShaft = {a.x + 6, a.y + 4};
  EXPECT_TRUE(tool->HitTestObject(chart_, &inHead, o, FALSE, TRUE));
  EXPECT_FALSE(tool->HitTestObject(chart_, &besideShaft, o, FALSE, TRUE));
  // Placed by a drag, an arrow shows no crosshair guide; a trend line does.
  for (int type : {kToolArrowDown, kToolTrend}) {
    mgr_tools_.SelectTool(type);
    auto* placing = dynamic_cast<CBaseTool*>(mgr_tools_.FindTool(type).get());
    Press(At(0.6, 0.4), USER_MOUSE_LDOWN);
    Press(At(0.65, 0.45), USER_MOUSE_MOVE);
    ASSERT_TRUE(chart_->IsToolCapturing()) << type;
    EXPECT_EQ(type == kToolTrend, placing->IsDragging(chart_) != FALSE) << type;
    Press(At(0.65, 0.45), USER_MOUSE_LUP);
  }
}

TEST_F(ChartToolsTest, EscapeCancelsADragAndLeavesNoDrawing) {
  const int types[] = {kToolTrend, kToolFibRetracement, kToolGann, kToolRegression, kToolHorz};
  for (int type : types) {
    SCOPED_TRACE(type);
    chart_->RemoveToolObjects(nullptr);
    mgr_tools_.SelectTool(type);
    Press(At(0.25, 0.3), USER_MOUSE_LDOWN);
    Press(At(0.55, 0.6), USER_MOUSE_MOVE);
    EXPECT_TRUE(chart_->IsToolCapturing());
    // The value under the tool stands beside the value axis while it drags.
    CToolYValueWnd* label = chart_->GetValueLabel();
    ASSERT_NE(nullptr, label);
    EXPECT_TRUE(label->IsWindowVisible());
    CString shown, want;
    label->GetWindowText(shown);
    EXPECT_TRUE(chart_->FormatAreaValue(0, PosAt(At(0.55, 0.6)).dValue, &want));
    EXPECT_EQ(want, shown);
    Key(VK_ESCAPE, TRUE);
    Key(VK_ESCAPE, FALSE);
    EXPECT_FALSE(chart_->IsToolCapturing());
    EXPECT_FALSE(label->IsWindowVisible());
    EXPECT_EQ(nullptr, ::GetCapture());
    Press(At(0.55, 0.6), USER_MOUSE_LUP);
    EXPECT_EQ(0u, Objects().size());
  }
  Drag(At(0.25, 0.3), At(0.55, 0.6));
  EXPECT_EQ(1u, Objects().size());
}

// The eraser removes what lies under the click, nothing beside it; the selection tool drags a
// drawing by whole bars and deletes it with the Delete key; Escape ends a drag keeping the move.
TEST_F(ChartToolsTest, TheEraserAndTheSelectionToolWorkOnTheDrawingsUnderTheMouse) {
  mgr_tools_.SelectTool(kToolHorz);
  const POINT h = At(0.5, 0.4);
  Click(h);
  mgr_tools_.SelectTool(kToolVert);
  const POINT v = At(0.3, 0.6);
  Click(v);
  ASSERT_EQ(2u, Objects().size());
  mgr_tools_.SelectTool(kToolEraser);
  Click({h.x + 40, h.y + 6});  // beside the horizontal line
  EXPECT_EQ(2u, Objects().size());
  Click({h.x + 40, h.y});
  ASSERT_EQ(1u, Objects().size());
  EXPECT_EQ(kToolVert, Objects()[0].nType);
  // The vertical line crosses the sub-chart too, where the eraser finds it.
  POINT inSub = At(0.3, 0.5, 1);
  CToolAreaInfo info;
  ASSERT_TRUE(chart_->GetAreaInfo(1, &info));
  POINT vx;
  BOOL loaded = FALSE;
  auto* vert = dynamic_cast<CBaseTool*>(mgr_tools_.FindTool(kToolVert).get());
  ASSERT_TRUE(vert->AnchorToPoint(chart_, Objects()[0], Objects()[0].anchors[0], &vx, &loaded));
  inSub.x = vx.x;
  Click(inSub);
  EXPECT_EQ(0u, Objects().size());

  // A trend line dragged by its middle moves by the bars the mouse moved.
  mgr_tools_.SelectTool(kToolLine);
  const POINT a = At(0.2, 0.3), b = At(0.6, 0.7);
  Drag(a, b);
  ASSERT_EQ(1u, Objects().size());
  const CToolObject before = Objects()[0];
  mgr_tools_.SelectTool(kToolModify);
  const POINT mid = {(a.x + b.x) / 2, (a.y + b.y) / 2};
  const int step = chart_->GetBarWidth();
  Drag(mid, {mid.x + 3 * step, mid.y});
  ASSERT_EQ(1u, Objects().size());
  const CToolObject after = Objects()[0];
  CToolChartPos p0, p1;
  BOOL in = FALSE;
  ASSERT_TRUE(chart_->ResolveAnchor(0, 8, before.anchors[0].nDate, before.anchors[0].nTime, 0, &p0, &in));
  ASSERT_TRUE(chart_->ResolveAnchor(0, 8, after.anchors[0].nDate, after.anchors[0].nTime, 0, &p1, &in));
  EXPECT_EQ(3, p1.nBar - p0.nBar);
  EXPECT_NE(CString(), tab_.GetToolDataCommand());
  EXPECT_EQ(after, Objects()[0]);
  // Escape during a second drag ends it where it is, like any key: the drawing keeps the move.
  const POINT mid2 = {mid.x + 3 * step, mid.y};
  Press(mid2, USER_MOUSE_LDOWN);
  Press({mid2.x + 5 * step, mid2.y}, USER_MOUSE_MOVE);
  Key(VK_ESCAPE, TRUE);
  Press({mid2.x + 5 * step, mid2.y}, USER_MOUSE_LUP);
  ASSERT_EQ(1u, Objects().size());
  EXPECT_NE(after, Objects()[0]);
  const POINT mid3 = {mid2.x + 5 * step, mid2.y};
  // Selected, the Delete key removes it.
  Click(mid3);
  Key(VK_DELETE, TRUE);
  Key(VK_DELETE, FALSE);
  EXPECT_EQ(0u, Objects().size());
  // The key's release alone deletes too.
  mgr_tools_.SelectTool(kToolLine);
  Drag(a, b);
  ASSERT_EQ(1u, Objects().size());
  mgr_tools_.SelectTool(kToolModify);
  Click(mid);
  Key(VK_DELETE, FALSE);
  EXPECT_EQ(0u, Objects().size());
}

// A key pressed while the selection tool drags a drawing ends the drag where it is: the drawing
// keeps the bars it was moved by and the chart lets the mouse go.
TEST_F(ChartToolsTest, AKeyDuringASelectionDragEndsItWhereItIs) {
  mgr_tools_.SelectTool(kToolLine);
  const POINT a = At(0.2, 0.3), b = At(0.6, 0.7);
  Drag(a, b);
  ASSERT_EQ(1u, Objects().size());
  const CToolObject before = Objects()[0];
  mgr_tools_.SelectTool(kToolModify);
  const POINT mid = {(a.x + b.x) / 2, (a.y + b.y) / 2};
  const int step = chart_->GetBarWidth();
  Press(mid, USER_MOUSE_LDOWN);
  Press({mid.x + 4 * step, mid.y}, USER_MOUSE_MOVE);
  Key('A', TRUE);
  EXPECT_FALSE(chart_->IsToolCapturing());
  EXPECT_NE(before.anchors[0].nDate, Objects()[0].anchors[0].nDate);
  const CToolObject moved = Objects()[0];
  Key('A', FALSE);
  Press({mid.x + 8 * step, mid.y}, USER_MOUSE_MOVE);
  Press({mid.x + 8 * step, mid.y}, USER_MOUSE_LUP);
  EXPECT_EQ(moved, Objects()[0]);
}

// The drawings are kept by bar date and time: zooming and scrolling move their pixels, not their
// bars; another frequency neither paints nor hits them; a pane opened on the tab's text shows the
// same drawings; a damaged drawing in the text is skipped and the others load.
TEST_F(ChartToolsTest, DrawingsStayOnTheirBarsAndComeBackFromTheTabsText) {
  mgr_tools_.SelectTool(kToolTrend);
  Drag(At(0.3, 0.3), At(0.7, 0.6));
  mgr_tools_.SelectTool(kToolComment);
  CCommentTool::runDialog = [this](CCommentTextDlg& dlg) {
    Change(dlg, "a note", 12, 0, 0, 255);
    return IDOK;
  };
  Drag(At(0.1, 0.1), At(0.25, 0.3));
  CCommentTool::runDialog = nullptr;
  const std::vector<CToolObject> drawn = Objects();
  ASSERT_EQ(2u, drawn.size());
  auto* trend = dynamic_cast<CBaseTool*>(mgr_tools_.FindTool(kToolTrend).get());
  POINT p0;
  BOOL loaded = FALSE;
  ASSERT_TRUE(trend->AnchorToPoint(chart_, drawn[0], drawn[0].anchors[0], &p0, &loaded));
  chart_->OnZoomCommand(kKChartZoomIn);
  Pump();
  POINT q0;
  ASSERT_TRUE(trend->AnchorToPoint(chart_, drawn[0], drawn[0].anchors[0], &q0, &loaded));
  EXPECT_NE(p0.x, q0.x);
  EXPECT_EQ(drawn[0].anchors[0].nDate, PosAt(q0).nDate);
  EXPECT_EQ(drawn, Objects());

  // The same tab's text in a new pane: the same drawings.
  CPaneModeSet copy;
  copy.SetToolDataCommand(tab_.GetToolDataCommand());
  ToolPane* other = Open(&copy);
  auto* otherChart = dynamic_cast<CTAChartWnd*>(other->GetChartWnd());
  ASSERT_NE(nullptr, otherChart);
  ASSERT_NE(nullptr, otherChart->GetToolList());
  EXPECT_EQ(drawn, *otherChart->GetToolList());
  other->DestroyWindow();
  Pump();

  // One damaged drawing among them: the others load.
  CString text = tab_.GetToolDataCommand();
  text.Replace("|", "|1:2:8:0:bad|");
  tab_.SetToolDataCommand(text);
  EXPECT_EQ(drawn, Objects());
  EXPECT_EQ(1, chart_->GetDamagedToolCount());

  // Weekly bars: the daily drawings are kept but neither hit nor erased there.
  pane_->settings.SetFreq(9);
  chart_->OnFreqChanged();
  Pump();
  mgr_tools_.SelectTool(kToolEraser);
  Click(q0);
  EXPECT_EQ(2u, Objects().size());
}

// The regression channel over a dragged range of bars: its middle line is the least-squares line
// of the bars' closes, and the bounds pass through the highest high and lowest low around it.
TEST_F(ChartToolsTest, TheRegressionChannelIsTheLeastSquaresLineOfTheBars) {
  mgr_tools_.SelectTool(kToolRegression);
  const POINT a = At(0.15, 0.5), b = At(0.55, 0.5);
  Drag(a, b);
  ASSERT_EQ(1u, Objects().size());
  auto* lra = dynamic_cast<CLRATool*>(mgr_tools_.FindTool(kToolRegression).get());
  ASSERT_NE(nullptr, lra);
  const CToolObject obj = Objects()[0];
  POINT pa, pb;
  BOOL loaded = FALSE;
  ASSERT_TRUE(lra->AnchorToPoint(chart_, obj, obj.anchors[0], &pa, &loaded));
  ASSERT_TRUE(lra->AnchorToPoint(chart_, obj, obj.anchors[1], &pb, &loaded));
  CLRATool::Channel c;
  ASSERT_TRUE(lra->ComputeChannel(chart_, pa, pb, chart_->GetArea(0), &c));
  // The fit of the fixture's bars in price against bar number.
  const CToolChartPos first = PosAt(pa), last = PosAt(pb);
  ASSERT_GT(last.nBar - first.nBar, 5);
  const std::vector<QuoteBar> bars = Days(60);
  std::vector<double> xs, ys;
  for (const QuoteBar& q : bars) {
    if (q.date < first.nDate || q.date > last.nDate) continue;
    xs.push_back(static_cast<double>(xs.size()));
    ys.push_back(q.close);
  }
  ASSERT_EQ(static_cast<size_t>(last.nBar - first.nBar + 1), xs.size());
  double mx = 0, my = 0;
  for (size_t i = 0; i < xs.size(); ++i) mx += xs[i], my += ys[i];
  mx /= xs.size();
  my /= xs.size();
  double sxy = 0, sxx = 0;
  for (size_t i = 0; i < xs.size(); ++i) sxy += (xs[i] - mx) * (ys[i] - my), sxx += (xs[i] - mx) * (xs[i] - mx);
  const double slope = sxy / sxx, intercept = my - slope * mx;
  // The channel's middle line at the first and last bar, read back as prices.
  for (const double i : {0.0, static_cast<double>(xs.size() - 1)}) {
    const int x = i == 0 ? c.firstX : c.lastX;
    const int y = static_cast<int>(c.intercept + c.slope * x);
    const CToolChartPos at = PosAt({x, y});
    const int top = chart_->GetArea(0).top;
    const double pricePerPixel = (PosAt({x, top + 10}).dValue - PosAt({x, top + 110}).dValue) / 100.0;
    EXPECT_NEAR(intercept + slope * i, at.dValue, 1.5 * std::fabs(pricePerPixel) + 1e-9) << i;
  }
  // The bounds lie above and below the middle line.
  EXPECT_LT(c.lines[1][0].y, c.lines[0][0].y);
  EXPECT_GT(c.lines[2][0].y, c.lines[0][0].y);
}

// A regression channel whose first point lies left of the area (scrolled away) is not hit.
TEST_F(ChartToolsTest, ARegressionChannelScrolledOutOfTheAreaIsNotHit) {
  auto* lra = dynamic_cast<CLRATool*>(mgr_tools_.FindTool(kToolRegression).get());
  ASSERT_NE(nullptr, lra);
  const RECT area = chart_->GetArea(0);
  const POINT a = At(0.15, 0.5), b = At(0.55, 0.5);
  CLRATool::Channel c;
  ASSERT_TRUE(lra->ComputeChannel(chart_, a, b, area, &c));
  const POINT onMiddle = {(a.x + b.x) / 2, static_cast<int>(c.intercept + c.slope * ((a.x + b.x) / 2))};
  CToolObject o;
  o.nType = kToolRegression;
  EXPECT_TRUE(lra->HitShape(chart_, o, a, b, area, onMiddle));
  EXPECT_FALSE(lra->HitShape(chart_, o, {area.left - 30, a.y}, b, area, onMiddle));
}

// A press that a drawing tool takes still selects the area it lands in, with either button.
TEST_F(ChartToolsTest, APressTheToolTakesStillSelectsItsArea) {
  ASSERT_GE(chart_->GetAreaCount(), 2);
  ASSERT_EQ(0, chart_->GetSelectedArea());
  mgr_tools_.SelectTool(kToolTrend);
  const size_t before = Objects().size();
  Drag(At(0.2, 0.4, 1), At(0.6, 0.6, 1));
  EXPECT_EQ(before + 1, Objects().size());
  EXPECT_EQ(1, chart_->GetSelectedArea());
  EXPECT_EQ(1, pane_->settings.GetActiveArea());
  // The selection tool: a right press on empty space is not its, yet selects the area.
  mgr_tools_.SelectTool(kToolModify);
  const POINT onMain = At(0.3, 0.05);
  chart_->SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(onMain.x, onMain.y));
  EXPECT_EQ(0, chart_->GetSelectedArea());
}

// The pane losing the keys while a drawing is being placed ends the placement: nothing is kept.
TEST_F(ChartToolsTest, LosingTheFocusEndsAPlacement) {
  mgr_tools_.SelectTool(kToolTrend);
  const size_t before = Objects().size();
  const POINT a = At(0.2, 0.4), b = At(0.5, 0.6);
  Press(a, USER_MOUSE_LDOWN);
  Press(b, USER_MOUSE_MOVE);
  ASSERT_TRUE(chart_->IsToolCapturing());
  pane_->SendMessage(WM_KILLFOCUS, 0, 0);
  EXPECT_FALSE(chart_->IsToolCapturing());
  Press(b, USER_MOUSE_LUP);
  EXPECT_EQ(before, Objects().size());
}

// The channel's edge cases: a one-bar range has no fit and is not hit; dragged either way it is
// the same figure; its dotted range edges are hit within two pixels; a chart of closes bounds it
// by the closes; a press over a sub-chart is not the tool's.
TEST_F(ChartToolsTest, TheRegressionChannelsEdgeCases) {
  auto* lra = dynamic_cast<CLRATool*>(mgr_tools_.FindTool(kToolRegression).get());
  ASSERT_NE(nullptr, lra);
  const RECT area = chart_->GetArea(0);
  const POINT a = At(0.15, 0.5), b = At(0.55, 0.5);
  CToolObject o;
  o.nType = kToolRegression;
  CLRATool::Channel c, back;
  ASSERT_TRUE(lra->ComputeChannel(chart_, a, b, area, &c));

  EXPECT_FALSE(lra->ComputeChannel(chart_, a, a, area, &back));
  EXPECT_FALSE(lra->HitShape(chart_, o, a, a, area, a));

  ASSERT_TRUE(lra->ComputeChannel(chart_, b, a, area, &back));
  EXPECT_EQ(c.slope, back.slope);
  EXPECT_EQ(c.intercept, back.intercept);
  EXPECT_EQ(c.firstX, back.firstX);
  EXPECT_EQ(c.lastX, back.lastX);
  for (int k = 0; k < 3; ++k)
    for (int e = 0; e < 2; ++e) {
      EXPECT_EQ(c.lines[k][e].x, back.lines[k][e].x) << k;
      EXPECT_EQ(c.lines[k][e].y, back.lines[k][e].y) << k;
    }

  // A height far from the three lines at the first bar, then steps beside its dotted edge.
  const auto lineY = [&](int k, int x) {
    const POINT* s = c.lines[k];
    return s[0].y + (s[1].y - s[0].y) * static_cast<double>(x - s[0].x) / (s[1].x - s[0].x);
  };
  int far = -1;
  for (int y : {static_cast<int>(area.top) + 2, static_cast<int>(area.bottom) - 3}) {
    double gap = 1e9;
    for (int k = 0; k < 3; ++k) gap = std::min(gap, std::fabs(lineY(k, c.firstX) - y));
    if (gap > 20) far = y;
  }
  ASSERT_GE(far, 0);
  for (const auto& [dx, hit] : std::vector<std::pair<int, bool>>{{0, true}, {2, true}, {-2, true}, {3, false}, {-3, false}})
    EXPECT_EQ(hit, static_cast<bool>(lra->HitShape(chart_, o, a, b, area, {c.firstX + dx, far}))) << dx;

  // Bars reach 10 above and below their closes: a chart of closes draws its bounds that much
  // nearer the middle line than one of bars.
  const int top = area.top;
  const double pixelsPer10 =
      10.0 * 100.0 / (PosAt({c.firstX, top + 10}).dValue - PosAt({c.firstX, top + 110}).dValue);
  const int type = pane_->settings.GetChartType(8);
  ASSERT_NE(0, type);
  pane_->settings.SetChartTypeAll(0);
  CLRATool::Channel closes;
  ASSERT_TRUE(lra->ComputeChannel(chart_, a, b, area, &closes));
  EXPECT_EQ(c.slope, closes.slope);
  EXPECT_NEAR(closes.lines[1][0].y - c.lines[1][0].y, pixelsPer10, 2.0);
  EXPECT_NEAR(c.lines[2][0].y - closes.lines[2][0].y, pixelsPer10, 2.0);
  pane_->settings.SetChartTypeAll(type);

  // Over the sub-chart the drag places nothing.
  ASSERT_GE(chart_->GetAreaCount(), 2);
  mgr_tools_.SelectTool(kToolRegression);
  const size_t before = Objects().size();
  Drag(At(0.15, 0.5, 1), At(0.55, 0.5, 1));
  EXPECT_EQ(before, Objects().size());
  Drag(a, b);
  EXPECT_EQ(before + 1, Objects().size());
}

}  // namespace

namespace {

// With a drawing tool current on a K-line chart the keys the tools read as "[" become it; Page
// Down of the second key layout still steps the symbol. A user with end-of-day rights only has
// the minute chart over the whole pane, without the bars' strip.
TEST_F(ChartToolsTest, KeysOnTheirWayToADrawingToolAndTheEndOfDayChart) {
  mgr_tools_.SelectTool(kToolTrend);
  ASSERT_EQ(kToolTrend, pane_->GetCurrentToolType());
  // Alt+F5 switches the price scale only while no drawing tool is current.
  UserInjectKey(VK_MENU, TRUE, nullptr, 0);
  const int coord = pane_->settings.GetCoordType();
  pane_->SendMessage(WM_SYSKEYDOWN, VK_F5, 0);
  EXPECT_EQ(coord, pane_->settings.GetCoordType());
  mgr_tools_.SelectTool(kToolModify);
  pane_->SendMessage(WM_SYSKEYDOWN, VK_F5, 0);
  EXPECT_NE(coord, pane_->settings.GetCoordType());
  pane_->SendMessage(WM_SYSKEYDOWN, VK_F5, 0);
  UserInjectKey(VK_MENU, FALSE, nullptr, 0);
  mgr_tools_.SelectTool(kToolTrend);
  const struct {
    UINT key, out;
  } cases[] = {{0x21, 0x5B}, {0x22, 0x5B}, {0x27, 0x5B}, {0x5D, 0x5B}, {0x41, 0x41}, {0x71, 0x71}, {0x30, 0x30}};
  // Only on the chart of type 0.
  EXPECT_EQ(0x21u, pane_->MapToolKey(0x21));
  pane_->settings.SetChartTypeAll(0);
  for (const auto& c : cases) EXPECT_EQ(c.out, pane_->MapToolKey(c.key)) << c.key;
  pane_->settings.SetChartTypeAll(1);
  CListID list(LISTID_BASEATTR, "2317.TW,2330.TW");
  pane_->settings.SetListID(&list);
  GetSysParam().SetKeyBoardType(1);
  pane_->SendMessage(WM_KEYDOWN, VK_NEXT, 0);
  GetSysParam().SetKeyBoardType(0);
  CString symbol;
  pane_->settings.GetSymbolID(&symbol);
  EXPECT_STREQ("2317.TW", symbol);
  // The menu's inspector item shows the inspector tool; the symbol entry waits for an unlocked
  // symbol.
  const struct {
    int tool;
    BOOL locked, inspectorChecked, entryEnabled;
  } states[] = {{kToolInspector, FALSE, TRUE, TRUE}, {kToolModify, TRUE, FALSE, FALSE}};
  for (const auto& st : states) {
    mgr_tools_.SelectTool(st.tool);
    pane_->settings.SetLockSymbol(st.locked);
    BOOL enabled = FALSE, checked = FALSE;
    ASSERT_TRUE(pane_->GetCommandState(8990, &enabled, &checked)) << st.tool;
    EXPECT_EQ(st.inspectorChecked, checked) << st.tool;
    ASSERT_TRUE(pane_->GetCommandState(8995, &enabled, &checked)) << st.tool;
    EXPECT_EQ(st.entryEnabled, enabled) << st.tool;
  }
  pane_->settings.SetLockSymbol(FALSE);

  CStockKey* key = pane_->GetStockKey();
  ASSERT_NE(nullptr, key);
  CExchAuthUtil::SetRight(key->GetExchID(), EXCH_RIGHT_EOD);
  EXPECT_FALSE(pane_->IsEODIntradayChart());
  pane_->settings.SetFreq(5);
  EXPECT_TRUE(pane_->IsEODIntradayChart());
  RECT client;
  pane_->GetClientRect(&client);
  const RECT chart = pane_->GetChartRect(client);
  EXPECT_EQ(client.bottom, chart.bottom);
  pane_->settings.SetFreq(8);
  CExchAuthUtil::ClearRights();
}

}  // namespace

// Stored drawings take the bar numbers of their dates as the view moves: an anchor placed by
// date alone gets its bar's number, an unknown day and another frequency's drawing keep theirs.
// After the past bars are read again, a drawing changed since it was saved takes its dates' bars
// and its anchor of a day no longer held moves by the bars the reading added; a saved one stays.
TEST_F(ChartToolsTest, StoredDrawingsFollowTheBarsOfTheirDates) {
  for (int i = 0; i < 3; ++i) chart_->OnZoomCommand(kKChartZoomIn);
  Pump();
  ASSERT_GT(chart_->GetBegin(), 2);
  std::vector<CToolObject>* list = chart_->GetToolList();
  ASSERT_NE(nullptr, list);
  const CToolChartPos a = PosAt(At(0.3, 0.5));
  const int begin = chart_->GetBegin();
  auto object = [](int freq, CToolObjectAnchor x, CToolObjectAnchor y) {
    CToolObject o;
    o.nType = kToolTrend;
    o.strArea = "2";
    o.nFreq = freq;
    o.anchors[0] = x;
    o.anchors[1] = y;
    return o;
  };
  const CToolObjectAnchor byDate{a.nDate, a.nTime, 1000, -1}, unknown{19990104, 0, 1000, -1};
  list->push_back(object(8, byDate, unknown));
  list->push_back(object(9, byDate, unknown));
  chart_->SaveToolList();
  ASSERT_TRUE(chart_->ScrollBy(-2));
  EXPECT_EQ(begin + a.nBar, (*list)[0].anchors[0].nBar);
  EXPECT_EQ(-1, (*list)[0].anchors[1].nBar);
  EXPECT_EQ(-1, (*list)[1].anchors[0].nBar);
  const int saved = (*list)[0].anchors[0].nBar;
  list->push_back(object(8, CToolObjectAnchor{20250307, 0, 1000, 3}, CToolObjectAnchor{19990104, 0, 1000, 10}));
  chart_->SaveToolList();
  list->back().anchors[0].nBar = 4;  // changed since it was saved
  // Two older days read in.
  src_.SetHistory(sym_, QUOTE_FREQ_DAY, Days(62));
  HalpNotifyRecord rec;
  rec.Clear();
  rec.SetSymbol("2330.TW");
  rec.SetInt16(20, QUOTE_FREQ_DAY);
  chart_->OnDataNotify(HALPS_HISTDATACHANGE, &rec, 1);
  Pump();
  CToolChartPos newest;
  BOOL found = FALSE;
  ASSERT_TRUE(chart_->ResolveAnchor(0, 8, 20250307, 0, 1000, &newest, &found));
  ASSERT_TRUE(found);
  EXPECT_EQ(chart_->GetBegin() + newest.nBar, list->back().anchors[0].nBar);
  EXPECT_EQ(12, list->back().anchors[1].nBar);
  EXPECT_EQ(saved, (*list)[0].anchors[0].nBar);
}

// A data-item sub-chart (kind 38) is named by its item's text, and a drawing's key without the
// area number finds it by that text wherever the sub-chart now stands.
TEST_F(ChartToolsTest, ADataItemSubChartIsFoundByItsItemsText) {
  CKChartModeData copy;
  copy.AssignFrom(pane_->settings);
  CSubChartSetting* item = copy.GetSubChartSetting(8, 1);
  item->SetKind(0, 0);
  item->SetKind(1, 38);
  item->SetParamText("TSE.TW");
  item->SetParam(1, 0);
  item->SetParam(2, 0);
  item->SetShown(TRUE);
  pane_->ApplyModeData(&pane_->settings, &copy);
  Pump();
  chart_ = dynamic_cast<CTAChartWnd*>(pane_->GetChartWnd());
  ASSERT_NE(nullptr, chart_);
  ASSERT_EQ(3, chart_->GetAreaCount());
  CString name;
  ASSERT_TRUE(chart_->GetAreaName(2, &name));
  EXPECT_STREQ("38,TSE.TW,0,0,2", name);
  const struct {
    const char* key;
    int area;
  } keys[] = {{"38,TSE.TW,0,0", 2}, {"38,0,0,0", 0}, {"38,OTC.TW,0,0", 0}};
  for (const auto& k : keys) EXPECT_EQ(k.area, chart_->FindAreaByName(k.key, TRUE)) << k.key;
}

namespace {

// With the data inspector chosen the K-line chart keeps its keys (they move its own cursor and
// scroll its bars), while a chart the inspector tool works on hands them to it: a press puts it
// on the line under the mouse and the arrow keys step it a line at a time.
TEST_F(ChartToolsTest, TheInspectorTakesTheKeysOfTheChartsItWorksOn) {
  std::vector<CToolChartPos> shown;
  mgr_tools_.showInspectorLines = [&](CToolPaneBase*, const CToolChartPos& pos, int, int,
                                      const std::vector<CToolInspectLine>& lines, BOOL, BOOL) {
    shown.push_back(pos);
    return lines.empty() ? FALSE : TRUE;
  };
  mgr_tools_.SelectTool(kToolInspector);
  ASSERT_EQ(kToolInspector, mgr_tools_.GetCurrentToolType());
  EXPECT_EQ(0, pane_->GetCurrentToolType());
  for (int i = 0; i < 3; ++i) chart_->OnZoomCommand(kKChartZoomIn);
  Click(At(0.5, 0.5));
  const int begin = chart_->GetBegin();
  ASSERT_GT(begin, 0);
  Key(VK_LEFT, TRUE);
  Key(VK_LEFT, FALSE);
  EXPECT_EQ(begin - 1, chart_->GetBegin()) << "the K-line chart scrolls";

  auto* tlb = ShowChartType<CTLBChartWnd>(8622);
  ASSERT_NE(nullptr, tlb);
  ASSERT_GE(tlb->GetModel().GetLineCount(), 4);
  EXPECT_EQ(kToolInspector, pane_->GetCurrentToolType());
  const RECT main = tlb->GetMainRect();
  POINT p = {(main.left + main.right) / 2, (main.top + main.bottom) / 2};
  CToolChartPos at;
  ASSERT_TRUE(tlb->PointToAnchor(0, &p, &at));
  POINT s = p;
  tlb->ClientToScreen(&s);
  HeadlessClick(s.x, s.y);
  Pump();
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(at.nBar, shown.back().nBar);
  for (int bars : {-1, -2}) {
    Key(VK_LEFT, TRUE);
    Key(VK_LEFT, FALSE);
    EXPECT_EQ(at.nBar + bars, shown.back().nBar) << bars;
  }
  mgr_tools_.SelectTool(kToolModify);
  mgr_tools_.showInspectorLines = nullptr;
}

}  // namespace
