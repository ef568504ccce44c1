// The report control driven by injected input: sorting by header clicks, selection by mouse and
// keys, tree rows, check boxes and hyperlinks, in-place editing and lists, column resizing,
// virtual mode, and what it paints.
#include "platform/xtp/CXTPReportControl.h"
#include "platform/xtp/CXTPPropExchange.h"

#include <functional>
#include <map>

#include "platform/controls/controls_testutil.h"
#include "platform/xtp/CXTPReportHeader.h"
#include "platform/xtp/CXTPReportInplaceControls.h"
#include "platform/xtp/CXTPReportPaintManager.h"

using namespace ctltest;

namespace {

// One WM_NOTIFY the parent received, copied out by the hook in SetUp. The values are taken while
// the notification is being handled, since the row a notification points to may stand for another
// index, or be gone, by the time a test looks. Codes that CarriesItem does not list keep the empty
// values: row -1, null item and column, link -1, point 0,0.
struct Note {
  UINT code;
  int row;  // displayed index of the row, -1 for none
  CXTPReportRecordItem* item;
  CXTPReportColumn* column;
  int link;
  POINT pt;
  // Filled from NMKEY and not from the item structure, so NM_KEYDOWN is absent from CarriesItem
  // and is handled on its own in the hook.
  UINT key = 0;  // NM_KEYDOWN: the key
};

// Guards the cast in the hook: only for these codes is the notification read as
// XTP_NM_REPORTRECORDITEM. Any other code is recorded by its NMHDR alone, so add a code here only
// if it is sent with that larger structure, or the hook reads beyond what was passed.
bool CarriesItem(UINT code) {
  switch (code) {
    case NM_CLICK: case NM_DBLCLK: case NM_RCLICK: case XTP_NM_REPORT_CHECKED: case XTP_NM_REPORT_HYPERLINK:
    case XTP_NM_REPORT_VALUECHANGED: case XTP_NM_REPORT_INPLACEBUTTONDOWN: case XTP_NM_REPORT_HEADER_RCLICK:
    case XTP_NM_REPORT_ROWEXPANDED: case XTP_NM_REPORT_COLUMNWIDTHCHANGED: case XTP_NM_REPORT_FOCUS_CHANGING:
    case XTP_NM_REPORT_COLUMNORDERCHANGED: case XTP_NM_REPORT_GROUPORDERCHANGED:
      return true;
    default: return false;
  }
}

// A record of a quote row: code (text), name (text), price (number), time (date-time).
CXTPReportRecord* Quote(const char* code, const char* name, double price, int minute = 0) {
  // The order of the items must match the item indexes of the columns made in SetUp: 0 Code, 1
  // Name, 2 Price, 3 Time. The tests hand the record to AddRecord or to a parent's
  // GetChilds()->Add and do not delete it themselves.
  auto* r = new CXTPReportRecord;
  r->AddItem(new CXTPReportRecordItemText(code));
  r->AddItem(new CXTPReportRecordItemText(name));
  r->AddItem(new CXTPReportRecordItemNumber(price, "%.2f"));
  r->AddItem(new CXTPReportRecordItemDateTime(COleDateTime(2026, 12, 18, 9, minute, 0)));
  return r;
}

// Fixture with one report control in the parent window of ControlTest. A message hook stands in
// for the parent's notification handling: it logs what the control sends in notes_, and replies
// with what the test put in answers_. Tests inject mouse and key input, then compare the displayed
// order, the selection and the logged notifications.
class ReportTest : public ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    // The hook takes WM_NOTIFY sent to the parent window and lets everything else through by
    // returning false. It goes in before the control is created, so notifications sent during
    // creation are answered too.
    usertest::SetHook([this](HWND h, UINT m, WPARAM, LPARAM l, LRESULT* r) {
      if (h != parent_ || m != WM_NOTIFY) return false;
      auto* hdr = reinterpret_cast<NMHDR*>(l);
      // Metrics requests come for cells as they are drawn. They go to metrics_ if a test set it
      // and stay out of notes_, where they would upset the counts and the exact code lists that
      // tests compare.
      if (hdr->code == XTP_NM_REPORT_GETITEMMETRICS) {
        if (metrics_) metrics_(reinterpret_cast<XTP_NM_REPORTITEMMETRICS*>(l));
        *r = 0;
        return true;
      }
      Note n{hdr->code, -1, nullptr, nullptr, -1, {0, 0}};
      if (CarriesItem(hdr->code)) {
        auto* nm = reinterpret_cast<XTP_NM_REPORTRECORDITEM*>(l);
        // A notification may concern no row, such as a click on the header, so a null row becomes
        // -1.
        n.row = nm->pRow ? nm->pRow->GetIndex() : -1;
        n.item = nm->pItem;
        n.column = nm->pColumn;
        n.link = nm->nHyperlink;
        n.pt = nm->pt;
      }
      if (hdr->code == NM_KEYDOWN) n.key = reinterpret_cast<NMKEY*>(l)->nVKey;
      notes_.push_back(n);
      *r = answers_.count(hdr->code) ? answers_[hdr->code] : 0;
      return true;
    });
    ctl_ = new CXTPReportControl;
    // The control is 360 by 240 pixels. The columns below add up to 60 + 100 + 80 + 100 = 340, so
    // they fit side by side and a strip is left to the right of the last one, which the column
    // dragging test uses.
    ASSERT_TRUE(ctl_->Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(10, 10, 370, 250), CWnd::FromHandle(parent_), 100));
    h_ = ctl_->GetSafeHwnd();
    // With automatic sizing on, the widths would be stretched to fill the control. The tests work
    // with the exact widths given below, so it is switched off here.
    ctl_->GetReportHeader()->SetAutoColumnSizing(FALSE);
    ctl_->AddColumn(new CXTPReportColumn(0, "Code", 60));
    ctl_->AddColumn(new CXTPReportColumn(1, "Name", 100));
    ctl_->AddColumn(new CXTPReportColumn(2, "Price", 80));
    ctl_->AddColumn(new CXTPReportColumn(3, "Time", 100));
  }
  void TearDown() override {
    // The hook goes first: its lambda holds this fixture, and notifications sent while the control
    // is being destroyed must not reach it.
    usertest::SetHook(nullptr);
    delete ctl_;
    ControlTest::TearDown();
  }
  // Five quotes whose codes, names, prices and minutes each give a different order, so a sorted
  // result shows which column was used. Messages are pumped before notes_ is cleared, which lets a
  // test count notifications from zero.
  void FillQuotes() {
    ctl_->AddRecord(Quote("2330", "TSMC", 1085, 5));
    ctl_->AddRecord(Quote("2317", "Hon Hai", 198.5, 1));
    ctl_->AddRecord(Quote("2454", "MediaTek", 1320, 9));
    ctl_->AddRecord(Quote("0050", "ETF 50", 182.35, 3));
    ctl_->AddRecord(Quote("2603", "Evergreen", 9.5, 7));
    ctl_->Populate();
    usertest::Pump();
    notes_.clear();
  }
  // The codes of the rows in display order.
  std::string Order() {
    // Reads through the record of each row, so it works only while no group rows are shown, as
    // those have no record. Each code is followed by a blank, the last one too, hence the trailing
    // blank in the expected strings.
    std::string s;
    for (int i = 0; i < ctl_->GetRows()->GetCount(); ++i) {
      CXTPReportRow* row = ctl_->GetRows()->GetAt(i);
      s += std::string(row->GetRecord()->GetItem(0)->GetCaption(nullptr)) + " ";
    }
    return s;
  }
  // The displayed indexes of the selected rows, each followed by a blank: "1 3 " for rows 1 and 3,
  // and an empty string for no selection.
  std::string Selected() {
    std::string s;
    for (int i : ctl_->GetSelectedRows()->Indexes()) s += std::to_string(i) + " ";
    return s;
  }
  std::vector<UINT> Codes() {
    std::vector<UINT> v;
    for (const Note& n : notes_) v.push_back(n.code);
    return v;
  }
  int Count(UINT code) {
    int n = 0;
    for (const Note& x : notes_) n += x.code == code;
    return n;
  }
  // Takes the place of the column in the current display order, not its item index; the two differ
  // once columns have been moved.
  CRect HeaderCell(int col) { return ctl_->GetColumns()->GetAt(col)->GetRect(); }
  // The centre of a cell of the displayed row.
  CPoint Cell(int row, int col) {
    CXTPReportRow* r = ctl_->GetRows()->GetAt(row);
    int rowHeight = ctl_->GetPaintManager()->m_nRowHeight;
    CRect area = ctl_->GetReportRectangle();
    // Rows have one height, so the place follows from the distance to the top row. With row 5000
    // on top, row 5002 lies two row heights below the top of the area, plus half a height to reach
    // its middle. A row that is scrolled out gives a point outside the area.
    int y = area.top + (row - ctl_->GetTopRowIndex()) * rowHeight + rowHeight / 2;
    int x = area.left;
    // Adds up the widths of the columns before this one. For column 2 that is 60 + 100, and half
    // of its own 80 makes x = 200 from the left of the area. The sum holds while the columns in
    // front are all visible and the report is not scrolled sideways.
    for (int i = 0; i < col; ++i) x += ctl_->GetColumns()->GetAt(i)->GetWidth();
    (void)r;
    return CPoint(x + ctl_->GetColumns()->GetAt(col)->GetWidth() / 2, y);
  }
  // The modifier is held down around the click and let go afterwards, so it does not carry over
  // into the next input. Zero means a plain click.
  void ClickAt(CPoint p, UINT modifier = 0) {
    if (modifier) Key(modifier, true);
    Click(h_, p.x, p.y);
    if (modifier) Key(modifier, false);
  }
  // Pending messages and painting are run before the rectangle is read, so that the click lands
  // where the caption is now, after any move, resize or change of layout.
  void ClickHeader(int col, UINT modifier = 0) {
    usertest::Pump();
    UpdateWindow(h_);
    CRect r = HeaderCell(col);
    ClickAt(r.CenterPoint(), modifier);
  }

  // Created in SetUp and deleted in TearDown.
  CXTPReportControl* ctl_ = nullptr;
  HWND h_ = nullptr;
  // The notifications in the order they arrived, without the metrics requests. Tests clear it
  // before the step whose notifications they count.
  std::vector<Note> notes_;
  // The result to return from WM_NOTIFY for a code. A code that is not in the map gets 0, and
  // erasing an entry goes back to that. A value of 1 makes the control give up a focus change or a
  // key.
  std::map<UINT, LRESULT> answers_;
  // Called with each metrics request while it is set. A test that captures its locals here has to
  // reset it before they go out of scope.
  std::function<void(XTP_NM_REPORTITEMMETRICS*)> metrics_;
};

// ---- Sorting ------------------------------------------------------------------------------------

TEST_F(ReportTest, HeaderClicksSortAscendingThenFlipAndEachItemKindComparesByItsValue) {
  FillQuotes();
  // With no sort column, the rows stand in the order the records were added.
  EXPECT_EQ(Order(), "2330 2317 2454 0050 2603 ");
  // The cases form one sequence, as each click builds on the sort left by the one before: the
  // second is descending only because the first already sorted by column 0. Do not reorder them or
  // take one out alone.
  struct Case {
    int column;
    UINT modifier;
    const char* order;
  } cases[] = {
      {0, 0, "0050 2317 2330 2454 2603 "},        // text, ascending
      {0, 0, "2603 2454 2330 2317 0050 "},        // same column: descending
      {2, 0, "2603 0050 2317 2330 2454 "},        // numbers by value (9.5 before 182.35)
      {3, 0, "2317 0050 2330 2603 2454 "},        // date-times by time
      {1, 0, "0050 2603 2317 2454 2330 "},        // names, no case
  };
  for (const Case& c : cases) {
    notes_.clear();
    ClickHeader(c.column, c.modifier);
    EXPECT_EQ(Order(), c.order) << "column " << c.column;
    EXPECT_EQ(Count(XTP_NM_REPORT_SORTORDERCHANGED), 1);
  }
  // A column that does not sort ignores the click.
  ctl_->GetColumns()->GetAt(0)->SetSortable(FALSE);
  // The rows keep the order by name from the last case, and no sort notification is sent.
  notes_.clear();
  ClickHeader(0);
  EXPECT_EQ(Order(), "0050 2603 2317 2454 2330 ");
  EXPECT_EQ(Count(XTP_NM_REPORT_SORTORDERCHANGED), 0);
}

// Items with a sort priority sort by it before their values, smaller first, the items without
// one before them; a descending sort turns the whole order round.
TEST_F(ReportTest, ItemsSortByTheirPriorityBeforeTheirValues) {
  FillQuotes();
  CXTPReportRecords* recs = ctl_->GetRecords();
  // Gives 2330 the priority 1 and 2454 the priority 0 on the price, and only 0050 a priority on
  // the code. A value of -1 stands for no priority.
  for (int i = 0; i < recs->GetCount(); ++i) {
    CXTPReportRecord* rec = recs->GetAt(i);
    const CString code = rec->GetItem(0)->GetCaption(nullptr);
    rec->GetItem(2)->SetSortPriority(code == "2330" ? 1 : code == "2454" ? 0 : -1);
    rec->GetItem(0)->SetSortPriority(code == "0050" ? 0 : -1);
  }
  ClickHeader(2);
  // First those without a priority, by price: 9.5, 182.35, 198.5. Then 2454 with 0 and 2330 with
  // 1, although 2330 is cheaper (1085 against 1320); by price alone the last two would be the
  // other way round.
  EXPECT_EQ(Order(), "2603 0050 2317 2454 2330 ");
  ClickHeader(2);
  EXPECT_EQ(Order(), "2330 2454 2317 0050 2603 ");
  ClickHeader(0);  // texts: the one with a priority after those without
  EXPECT_EQ(Order(), "2317 2330 2454 2603 0050 ");
  // With the priorities gone, the second click on the code column gives a plain descending order
  // by text, in which 0050 comes last because it is the smallest.
  for (int i = 0; i < recs->GetCount(); ++i) recs->GetAt(i)->GetItem(0)->SetSortPriority(-1);
  ClickHeader(0);
  EXPECT_EQ(Order(), "2603 2454 2330 2317 0050 ");
}

// Variant cells sort by their value whatever caption they show: empty first, numbers by size
// (whole and floating together), then texts; an edit keeps the kind its text reads as.
TEST_F(ReportTest, VariantCellsShowTheirCaptionOrValueAndSortByValue) {
  // Puts the variant at item 2, under the price column, with a blank name before it so that the
  // index fits. The caller may keep its pointer to the variant, as the test does with zero and
  // sum.
  auto add = [&](const char* code, CXTPReportRecordItemVariant* v) {
    auto* r = new CXTPReportRecord;
    r->AddItem(new CXTPReportRecordItemText(code));
    r->AddItem(new CXTPReportRecordItemText(""));
    r->AddItem(v);
    ctl_->AddRecord(r);
  };
  // A value of 0 shown as "--". It must sort as the number 0 and not by its caption.
  auto* zero = new CXTPReportRecordItemVariant(0);
  zero->SetCaption("--");
  auto* sum = new CXTPReportRecordItemVariant(0);
  sum->SetValue(-1250.0);  // a recomputed profit: a floating value with its own text
  sum->SetCaption("-1,250");
  add("a", new CXTPReportRecordItemVariant(12));
  add("b", zero);
  add("c", new CXTPReportRecordItemVariant("Pending"));
  add("d", new CXTPReportRecordItemVariant(2.5));
  add("e", new CXTPReportRecordItemVariant());
  add("f", sum);
  ctl_->Populate();
  usertest::Pump();
  struct Shown {
    int record;
    const char* caption;
  };
  // The records are read in the order they were added. Those with a caption of their own show it,
  // and the others show their value, which for the empty variant is an empty text.
  for (const Shown& c : {Shown{0, "12"}, Shown{1, "--"}, Shown{2, "Pending"}, Shown{3, "2.5"}, Shown{4, ""}, Shown{5, "-1,250"}})
    EXPECT_EQ(std::string(ctl_->GetRecords()->GetAt(c.record)->GetItem(2)->GetCaption(nullptr)), c.caption) << c.record;
  ClickHeader(2);
  // The empty one comes first, then -1250, 0, 2.5 and 12, then the text. The value -1250 is
  // floating and 0 is whole, yet they compare as numbers.
  EXPECT_EQ(Order(), "e f b d a c ");
  ClickHeader(2);
  EXPECT_EQ(Order(), "c a d b f e ");
  struct Edit {
    const char* text;
    XTPReportVariantType type;
    const char* caption;
  };
  // The whole text must read as a number, with a leading blank allowed: "12abc" stays text.
  // 99999999999 is beyond the 32-bit integer limit of 2147483647 and so becomes a floating value,
  // shown as 1e+11. An empty text makes the variant empty.
  for (const Edit& e : {Edit{"42", xtpReportVariantInteger, "42"}, Edit{" -0.75", xtpReportVariantDouble, "-0.75"},
                        Edit{"12abc", xtpReportVariantText, "12abc"}, Edit{"99999999999", xtpReportVariantDouble, "1e+11"},
                        Edit{"", xtpReportVariantEmpty, ""}}) {
    zero->OnEditChanged(nullptr, e.text);
    EXPECT_EQ(zero->GetValueType(), e.type) << e.text;
    // The item began with the caption "--". After an edit the caption comes from the new value, so
    // the old one no longer covers it.
    EXPECT_EQ(std::string(zero->GetCaption(nullptr)), e.caption) << e.text;
  }
  // A format of the value's kind is used; one of another kind is not.
  CXTPReportRecordItemVariant n(7);
  n.SetFormatString("%03d");
  EXPECT_EQ(std::string(n.GetCaption(nullptr)), "007");
  // Even "%ld" is refused for a whole number held as an int, and the caption falls back to the
  // plain value. The match is on the exact conversion and not merely on whole against floating.
  n.SetFormatString("%ld");
  EXPECT_EQ(std::string(n.GetCaption(nullptr)), "7");
  n.SetValue(0.126);
  n.SetFormatString("%.2f");
  EXPECT_EQ(std::string(n.GetCaption(nullptr)), "0.13");
}

// A and B share the price 2, so only the second key can separate them. The records are added as B,
// A, C to make the order by price alone (C B A) differ from the order by both keys (C A B).
TEST_F(ReportTest, ShiftClickAddsASecondSortKey) {
  ctl_->AddRecord(Quote("B", "x", 2));
  ctl_->AddRecord(Quote("A", "x", 2));
  ctl_->AddRecord(Quote("C", "x", 1));
  ctl_->Populate();
  ClickHeader(2);
  EXPECT_EQ(Order(), "C B A ");  // ties keep their record order
  ClickHeader(0, VK_SHIFT);
  EXPECT_EQ(Order(), "C A B ");
  EXPECT_EQ(ctl_->GetColumns()->GetSortOrder()->GetCount(), 2);
}

// A program header that ends sorting on the third click, through the click hook.
class ThreeStateHeader : public CXTPReportHeader {
 public:
  using CXTPReportHeader::CXTPReportHeader;
  // Steps in only when the column is already the first sort key and is descending, which is the
  // state after two clicks. Every other click goes to the base class, so the first gives ascending
  // and the second descending.
  void OnColumnClick(CXTPReportColumn* pColumn, BOOL bAdd) override {
    CXTPReportColumnOrder* order = m_pColumns->GetSortOrder();
    if (order->GetCount() && order->GetAt(0) == pColumn && !pColumn->IsSortedIncreasing()) {
      // The direction is put back to ascending before the column leaves the sort order, so that no
      // descending mark stays on a column that no longer sorts.
      pColumn->SetSortIncreasing(TRUE);
      order->Clear();
      // The base class is not called on this path, so the rows are rebuilt and the parent is
      // notified here. Without the call to Populate the rows would keep their descending order.
      m_pControl->Populate();
      m_pControl->SendNotifyMessage(XTP_NM_REPORT_SORTORDERCHANGED);
      return;
    }
    CXTPReportHeader::OnColumnClick(pColumn, bAdd);
  }
};

// The header is replaced before the records are filled in. Automatic sizing is a setting of the
// header, so it has to be switched off again on the new one to keep the fixture's column widths.
TEST_F(ReportTest, AProgramHeaderCanMakeTheThirdClickUnsort) {
  ctl_->SetReportHeader(new ThreeStateHeader(ctl_, ctl_->GetColumns()));
  ctl_->GetReportHeader()->SetAutoColumnSizing(FALSE);
  FillQuotes();
  // The orders after each of four clicks: ascending, descending, the order of the records, and
  // ascending again. Each click sends one sort notification, the unsorting one included, which
  // makes four.
  const char* expected[] = {"0050 2317 2330 2454 2603 ", "2603 2454 2330 2317 0050 ", "2330 2317 2454 0050 2603 ",
                            "0050 2317 2330 2454 2603 "};
  for (const char* e : expected) {
    ClickHeader(0);
    EXPECT_EQ(Order(), e);
  }
  EXPECT_EQ(Count(XTP_NM_REPORT_SORTORDERCHANGED), 4);
}

// ---- Selection and focus ----------------------------------------------------------------------------

TEST_F(ReportTest, MouseSelectsWithControlTogglingAndShiftExtendingFromTheAnchor) {
  FillQuotes();
  ClickAt(Cell(1, 0));
  EXPECT_EQ(Selected(), "1 ");
  EXPECT_EQ(ctl_->GetFocusedRowIndex(), 1);
  EXPECT_EQ(Count(NM_CLICK), 1);
  // Only a lower bound is checked: one click may report the selection more than once.
  EXPECT_GE(Count(XTP_NM_REPORT_SELCHANGED), 1);
  ClickAt(Cell(3, 1), VK_CONTROL);
  EXPECT_EQ(Selected(), "1 3 ");
  // This click takes row 1 out of the selection but still makes it the anchor. That is why the
  // shift-click on row 4 below gives rows 1 to 4 and not 3 to 4.
  ClickAt(Cell(1, 1), VK_CONTROL);
  EXPECT_EQ(Selected(), "3 ");
  ClickAt(Cell(4, 2), VK_SHIFT);
  EXPECT_EQ(Selected(), "1 2 3 4 ");  // from the anchor (the row last ctrl-clicked)
  EXPECT_EQ(ctl_->GetFocusedRowIndex(), 4);
  // In single selection the shift key no longer extends: the click selects its row alone.
  ctl_->SetMultipleSelection(FALSE);
  ClickAt(Cell(0, 0), VK_SHIFT);
  EXPECT_EQ(Selected(), "0 ");
  // A click below the last row changes nothing and tells nothing.
  notes_.clear();
  // The five rows do not fill the area, so a point 3 pixels above its bottom edge lies under the
  // last row.
  ClickAt(CPoint(20, ctl_->GetReportRectangle().bottom - 3));
  EXPECT_EQ(Selected(), "0 ");
  EXPECT_EQ(Count(NM_CLICK), 0);
}

TEST_F(ReportTest, KeysMoveTheFocusByRowPageAndEndAndScrollToIt) {
  // Forty records, more than one page, so that moving to the end has to scroll. The two assertions
  // below make sure of this, and of a page longer than the first few steps.
  for (int i = 0; i < 40; ++i) ctl_->AddRecord(Quote(std::to_string(100 + i).c_str(), "n", i));
  ctl_->Populate();
  ctl_->SetFocus();
  int page = ctl_->GetReportAreaRows(0, TRUE);
  ASSERT_GT(page, 3);
  ASSERT_LT(page, 40);
  // The cases run as one sequence, each starting from the focus left by the one before. A null
  // selection means that it is not checked at that step.
  struct Case {
    UINT vk;
    UINT modifier;
    int focus;
    const char* selected;
  } cases[] = {
      {VK_DOWN, 0, 0, "0 "},  // no focus yet: the first row
      {VK_DOWN, 0, 1, "1 "},
      {VK_DOWN, VK_SHIFT, 2, "1 2 "},
      {VK_DOWN, VK_CONTROL, 3, "1 2 "},  // the focus moves alone
      {VK_UP, 0, 2, "2 "},
      {VK_END, 0, 39, "39 "},
      {VK_HOME, VK_SHIFT, 0, nullptr},
      {VK_NEXT, 0, page, nullptr},
  };
  for (const Case& c : cases) {
    if (c.modifier) Chord(c.modifier, c.vk);
    else Press(c.vk);
    EXPECT_EQ(ctl_->GetFocusedRowIndex(), c.focus) << c.vk;
    if (c.selected) {
      EXPECT_EQ(Selected(), c.selected) << c.vk;
    }
    // After each key the focused row must lie within the page that starts at the top row, so End
    // has to scroll down and Home back up.
    int top = ctl_->GetTopRowIndex();
    EXPECT_TRUE(c.focus >= top && c.focus < top + page) << "focused row on screen " << c.vk;
  }
  // Shift with Home had selected a whole range. The plain page-down after it leaves only the newly
  // focused row selected.
  EXPECT_EQ(ctl_->GetSelectedRows()->GetCount(), 1);
}

TEST_F(ReportTest, TheParentCanRefuseAFocusChange) {
  FillQuotes();
  ClickAt(Cell(1, 0));
  // Answering 1 refuses the change for the mouse and for the keys alike, and the selection stays
  // with the focus. The first click comes before this line, so that there is a focus to keep.
  answers_[XTP_NM_REPORT_FOCUS_CHANGING] = 1;
  ClickAt(Cell(3, 0));
  Press(VK_DOWN);
  EXPECT_EQ(ctl_->GetFocusedRowIndex(), 1);
  EXPECT_EQ(Selected(), "1 ");
}

TEST_F(ReportTest, TopRowIsKeptWithinTheRowsAndSelectionFollowsRecordsThroughPopulate) {
  // Codes run from 10 to 39 while prices fall from 30 to 1, so sorting by price reverses the rows.
  for (int i = 0; i < 30; ++i) ctl_->AddRecord(Quote(std::to_string(10 + i).c_str(), "n", 30 - i));
  ctl_->Populate();
  int page = ctl_->GetReportAreaRows(0, TRUE);
  ctl_->SetTopRow(1000);
  // The largest top row is the one that shows the last page in full: with 30 rows it is 30 less
  // the page size, whatever larger index is asked for.
  EXPECT_EQ(ctl_->GetTopRowIndex(), 30 - page);
  ctl_->SetTopRow(-5);
  EXPECT_EQ(ctl_->GetTopRowIndex(), 0);
  ctl_->SetFocusedRow(ctl_->GetRows()->GetAt(0));  // record "10"
  // The new sort takes effect with Populate. Record 10 has the highest price, 30, so it moves from
  // row 0 to row 29, and focus and selection go with it: they belong to the record, not to the
  // index.
  ctl_->GetColumns()->SetSortColumn(ctl_->GetColumns()->GetAt(2), TRUE);
  ctl_->Populate();
  EXPECT_EQ(ctl_->GetFocusedRowIndex(), 29);
  EXPECT_EQ(Selected(), "29 ");
  EXPECT_EQ(std::string(ctl_->GetFocusedRow()->GetRecord()->GetItem(0)->GetCaption(nullptr)), "10");
}

// ---- Tree rows -----------------------------------------------------------------------------------

TEST_F(ReportTest, TreeRowsExpandByButtonKeysAndExpandAll) {
  // AddRecord and Add return the record they were given, so children can be attached at once. The
  // tree is TW with L (holding 2330) and O, and HK with 0700. All of it starts collapsed.
  CXTPReportRecord* tw = ctl_->AddRecord(Quote("TW", "Taiwan", 0));
  CXTPReportRecord* listed = tw->GetChilds()->Add(Quote("L", "Listed", 0));
  listed->GetChilds()->Add(Quote("2330", "TSMC", 1));
  tw->GetChilds()->Add(Quote("O", "OTC", 0));
  ctl_->AddRecord(Quote("HK", "Hong Kong", 0))->GetChilds()->Add(Quote("0700", "Tencent", 2));
  ctl_->Populate();
  usertest::Pump();
  EXPECT_EQ(Order(), "TW HK ");
  // The expand button sits in the indent of the first column.
  CRect button = ctl_->GetRows()->GetAt(0)->GetCollapseRect();
  // An empty rectangle would mean that the row has no button, and the click below would then go to
  // a meaningless point.
  ASSERT_FALSE(button.IsRectEmpty());
  ClickAt(button.CenterPoint());
  EXPECT_EQ(Order(), "TW L O HK ");
  EXPECT_EQ(Count(XTP_NM_REPORT_ROWEXPANDED), 1);
  EXPECT_EQ(Selected(), "");  // the button does not select
  // Puts the focus on row 1, L, which the arrow keys then act on.
  ClickAt(Cell(1, 1));
  Press(VK_RIGHT);
  EXPECT_EQ(Order(), "TW L 2330 O HK ");
  // The depth counts from 0 at the top: TW is 0, L is 1 and 2330 is 2.
  EXPECT_EQ(ctl_->GetRows()->GetAt(2)->GetTreeDepth(), 2);
  Press(VK_LEFT);
  EXPECT_EQ(Order(), "TW L O HK ");
  Press(VK_LEFT);  // a collapsed child: the focus goes to its parent
  EXPECT_EQ(ctl_->GetFocusedRowIndex(), 0);
  ctl_->CollapseAll();
  EXPECT_EQ(Order(), "TW HK ");
  // TRUE opens the levels below as well: 2330 shows although its parent L was collapsed on its
  // own.
  ctl_->ExpandAll(TRUE);
  EXPECT_EQ(Order(), "TW L 2330 O HK 0700 ");
  // Sorting orders the children under their parent.
  ctl_->GetColumns()->SetSortColumn(ctl_->GetColumns()->GetAt(0), FALSE);
  ctl_->Populate();
  // Descending within each level: TW before HK, and O before L below TW. The record 2330 stays
  // under L.
  EXPECT_EQ(Order(), "TW O L 2330 HK 0700 ");
}

// ---- Check boxes, hyperlinks, tool tips -------------------------------------------------------------

TEST_F(ReportTest, CheckBoxesToggleByClickAndSpaceAndHyperlinksNotifyTheirIndex) {
  FillQuotes();
  CXTPReportRecordItem* check = ctl_->GetRecords()->GetAt(0)->GetItem(0);
  // The box belongs to this one item; the other items in the column have none.
  check->HasCheckbox(TRUE);
  CXTPReportRecordItem* link = ctl_->GetRecords()->GetAt(1)->GetItem(1);  // "Hon Hai"
  // The link starts at character 4 and is 3 long, counted from 0. In "Hon Hai" that covers
  // characters 4 to 6.
  link->AddHyperlink(new CXTPReportHyperlink(4, 3));                   // "Hai"
  // Boxes toggle only while editing is allowed; the same click after AllowEdit(FALSE) further down
  // changes nothing.
  ctl_->AllowEdit(TRUE);
  usertest::Pump();
  UpdateWindow(h_);
  CRect box = ctl_->GetPaintManager()->GetCheckBoxRect(ctl_->GetRows()->GetAt(0)->GetItemRect(check));
  ClickAt(box.CenterPoint());
  EXPECT_TRUE(check->IsChecked());
  // The order matters to a parent that handles them: focus and selection have moved to the row
  // before the box toggles, and the click comes last. The index 2 below relies on this list.
  EXPECT_EQ(Codes(), (std::vector<UINT>{XTP_NM_REPORT_FOCUS_CHANGING, XTP_NM_REPORT_SELCHANGED, XTP_NM_REPORT_CHECKED,
                                         NM_CLICK}));
  EXPECT_EQ(notes_[2].item, check);
  // The key acts on the item the click has just focused and turns the box off again.
  Press(VK_SPACE, " ");
  EXPECT_FALSE(check->IsChecked());
  // Beside the box, the click only selects.
  ClickAt(CPoint(box.right + 20, box.CenterPoint().y));
  EXPECT_FALSE(check->IsChecked());
  // Read-only items keep their state.
  ctl_->AllowEdit(FALSE);
  ClickAt(box.CenterPoint());
  EXPECT_FALSE(check->IsChecked());

  // The link's rectangle is read only after a paint, and an empty one stops the test before it
  // clicks anywhere.
  UpdateWindow(h_);
  CRect spot = link->GetHyperlinkAt(0)->m_rcHyperSpot;
  ASSERT_FALSE(spot.IsRectEmpty());
  notes_.clear();
  ClickAt(spot.CenterPoint());
  ASSERT_EQ(Count(XTP_NM_REPORT_HYPERLINK), 1);
  for (const Note& n : notes_)
    if (n.code == XTP_NM_REPORT_HYPERLINK) {
      EXPECT_EQ(n.item, link);
      EXPECT_EQ(n.link, 0);
      EXPECT_EQ(n.row, 1);
    }
  notes_.clear();
  // Still in the same cell but 8 pixels before the link, so it counts as an ordinary click.
  ClickAt(CPoint(spot.left - 8, spot.CenterPoint().y));  // on "Hon"
  EXPECT_EQ(Count(XTP_NM_REPORT_HYPERLINK), 0);
  EXPECT_EQ(Count(NM_CLICK), 1);
}

// The parent hears of every key first (NM_KEYDOWN with the key); a key it takes does nothing in
// the control, neither the key nor the character it makes, and the next key works again.
TEST_F(ReportTest, TheParentHearsEachKeyFirstAndAKeyItTakesDoesNothingHere) {
  FillQuotes();
  CXTPReportRecordItem* check = ctl_->GetRecords()->GetAt(0)->GetItem(0);
  check->HasCheckbox(TRUE);
  ctl_->AllowEdit(TRUE);
  ctl_->SetFocus();
  // With no focus yet, the first Down goes to row 0, whose first item has the check box. From here
  // on both Space and Down would have a visible effect if they got through.
  Press(VK_DOWN);
  ASSERT_EQ(ctl_->GetFocusedRowIndex(), 0);
  // From here the parent takes every key.
  answers_[NM_KEYDOWN] = 1;
  notes_.clear();
  // The key is injected with the character it makes, so the test fails if either of the two still
  // toggles the box.
  Press(VK_SPACE, " ");
  Press(VK_DOWN);
  EXPECT_FALSE(check->IsChecked()) << "a taken Space toggles nothing";
  EXPECT_EQ(ctl_->GetFocusedRowIndex(), 0) << "a taken arrow moves nothing";
  std::vector<UINT> keys;
  for (const Note& n : notes_)
    if (n.code == NM_KEYDOWN) keys.push_back(n.key);
  EXPECT_EQ(keys, (std::vector<UINT>{VK_SPACE, VK_DOWN}));
  // The same Space now has to work, which shows that taking a key leaves nothing behind that would
  // swallow the next one.
  answers_.erase(NM_KEYDOWN);
  Press(VK_SPACE, " ");
  EXPECT_TRUE(check->IsChecked()) << "a key the parent leaves works as before";
}

TEST_F(ReportTest, ToolTipsShowAnItemsTipOrACaptionThatDoesNotFit) {
  FillQuotes();
  // "2330" fits its column, so this tip can only come from the item's own text. The long caption
  // in row 2 has no tip set and is shown because it does not fit in 100 pixels.
  ctl_->GetRecords()->GetAt(0)->GetItem(0)->SetTooltip("Taiwan Semiconductor");
  ctl_->GetRecords()->GetAt(2)->GetItem(1)->SetCaption("A name far too long for its narrow column");
  ctl_->Populate();
  usertest::Pump();
  UpdateWindow(h_);
  struct Case {
    int row, col;
    const char* tip;
  } cases[] = {{0, 0, "Taiwan Semiconductor"}, {2, 1, "A name far too long for its narrow column"}, {1, 1, nullptr}};
  for (const Case& c : cases) {
    TOOLINFOA ti = {};
    // Called directly with a point in client coordinates, without waiting for a tip window. The
    // result is -1 for no tip and otherwise the address of the item, which gives each cell its own
    // tip.
    INT_PTR hit = ctl_->OnToolHitTest(Cell(c.row, c.col), &ti);
    if (!c.tip) {
      EXPECT_EQ(hit, -1);
      continue;
    }
    CXTPReportRecordItem* item = ctl_->GetRows()->GetAt(c.row)->GetRecord()->GetItem(c.col);
    EXPECT_EQ(hit, reinterpret_cast<INT_PTR>(item));
    EXPECT_STREQ(ti.lpszText, c.tip);
    EXPECT_EQ(ti.hwnd, h_);
    // The rectangle has to contain the point asked about, since it is the region the tip holds
    // for.
    EXPECT_TRUE(CRect(ti.rect).PtInRect(Cell(c.row, c.col)));
  }
}

// ---- Editing -------------------------------------------------------------------------------------------

TEST_F(ReportTest, InPlaceEditWritesOnEnterAndLosesNothingOnEscape) {
  FillQuotes();
  ctl_->AllowEdit(TRUE);
  // The item is kept by pointer and its value is checked after the editor has closed.
  auto* name = static_cast<CXTPReportRecordItemText*>(ctl_->GetRows()->GetAt(1)->GetRecord()->GetItem(1));
  DoubleClick(h_, Cell(1, 1).x, Cell(1, 1).y);
  // One editor object serves every edit of this control. When an edit ends its window is hidden
  // and the pointer stays usable, so the later parts of the test go on with the same one.
  CXTPReportInplaceEdit* edit = ctl_->GetInplaceEdit();
  ASSERT_TRUE(edit->GetSafeHwnd() && edit->IsWindowVisible());
  EXPECT_EQ(std::string(edit->GetEditText()), "Hon Hai");
  EXPECT_EQ(::GetFocus(), edit->GetSafeHwnd());
  Type("Foxconn");  // replaces the selected text
  Press(VK_RETURN);
  EXPECT_EQ(std::string(name->GetValue()), "Foxconn");
  EXPECT_FALSE(edit->IsWindowVisible());
  EXPECT_EQ(::GetFocus(), h_);
  EXPECT_EQ(Count(XTP_NM_REPORT_VALUECHANGED), 1);

  notes_.clear();
  // This opens the code item, which is the first in the row, and not the name edited before. That
  // is why the text checked after Escape is "2317".
  Press(VK_F2);  // the focused row's first editable item
  ASSERT_TRUE(edit->IsWindowVisible());
  Type("lost");
  Press(VK_ESCAPE);
  EXPECT_EQ(std::string(ctl_->GetRows()->GetAt(1)->GetRecord()->GetItem(0)->GetCaption(nullptr)), "2317");
  EXPECT_EQ(Count(XTP_NM_REPORT_VALUECHANGED), 0);

  // A number item reads its value from the text; moving the focus away writes it.
  auto* price = static_cast<CXTPReportRecordItemNumber*>(ctl_->GetRows()->GetAt(1)->GetRecord()->GetItem(2));
  // The arguments name the control, the row and the column of the cell. With them EditItem starts
  // an edit from the program, without a click.
  XTP_REPORTRECORDITEM_ARGS args(ctl_, ctl_->GetRows()->GetAt(1), ctl_->GetColumns()->GetAt(2));
  ctl_->EditItem(&args);
  ASSERT_TRUE(edit->IsWindowVisible());
  // The editor starts from the formatted caption, so the price 198.5 appears with the two decimals
  // of its format.
  EXPECT_EQ(std::string(edit->GetEditText()), "198.50");
  Type("201.5");
  ::SetFocus(parent_);
  // The control hears of the lost focus through its messages, so they are pumped before the value
  // is read.
  usertest::Pump();
  EXPECT_DOUBLE_EQ(price->GetValue(), 201.5);
  EXPECT_FALSE(ctl_->IsEditMode());
  // Read-only items and columns are not edited.
  name->SetEditable(FALSE);
  // The double click that opened the editor at the start of the test now does nothing, because
  // this one item is no longer editable although the control allows editing.
  DoubleClick(h_, Cell(1, 1).x, Cell(1, 1).y);
  EXPECT_FALSE(ctl_->IsEditMode());
}

// A column whose editor takes digits only drops every other typed character; the shared editor
// takes any text again in the next column edited.
TEST_F(ReportTest, ADigitsOnlyColumnsEditorDropsOtherCharactersAndTheNextEditTakesAnyText) {
  FillQuotes();
  ctl_->AllowEdit(TRUE);
  ctl_->GetColumns()->GetAt(2)->GetEditOptions()->m_dwEditStyle = ES_NUMBER;
  CXTPReportInplaceEdit* edit = ctl_->GetInplaceEdit();
  // The order is the point of the test: the digits-only column goes first, so that the second pass
  // would fail if the style stayed on the shared editor.
  for (const int col : {2, 1}) {
    XTP_REPORTRECORDITEM_ARGS args(ctl_, ctl_->GetRows()->GetAt(1), ctl_->GetColumns()->GetAt(col));
    ctl_->EditItem(&args);
    ASSERT_TRUE(edit->IsWindowVisible()) << col;
    // Empties the editor so that only the typed text counts: "2a.5" leaves "25" in the digits-only
    // column and stays whole in the other.
    edit->SetWindowText("");
    Type("2a.5");
    EXPECT_EQ(std::string(edit->GetEditText()), col == 2 ? "25" : "2a.5");
    // Escape gives up the edit, so neither pass changes the record.
    Press(VK_ESCAPE);
  }
}

TEST_F(ReportTest, ConstraintListPicksAChoiceAndConstrainedTextOutsideTheListIsRefused) {
  FillQuotes();
  ctl_->AllowEdit(TRUE);
  CXTPReportColumn* col = ctl_->GetColumns()->GetAt(1);
  CXTPReportRecordItemEditOptions* options = col->GetEditOptions();
  options->AddConstraint("Buy", 'B');
  options->AddConstraint("Sell", 'S');
  // With typing not allowed, EditItem opens the list at once instead of the text editor.
  options->m_bAllowEdit = FALSE;
  // Limits the value to the listed choices. It comes into play in the second half of the test,
  // where typing is allowed again.
  options->m_bConstraintEdit = TRUE;
  options->AddComboButton();
  auto* side = static_cast<CXTPReportRecordItemText*>(ctl_->GetRows()->GetAt(0)->GetRecord()->GetItem(1));
  // The same arguments are used again for the later edits of this cell.
  XTP_REPORTRECORDITEM_ARGS args(ctl_, ctl_->GetRows()->GetAt(0), col);
  ctl_->EditItem(&args);
  CXTPReportInplaceList* list = ctl_->GetInplaceList();
  ASSERT_TRUE(list->GetSafeHwnd());
  EXPECT_EQ(list->GetCount(), 2);
  EXPECT_EQ(list->GetCurSel(), -1);  // "TSMC" is not a choice
  // The list starts with nothing chosen, so the first Down goes to index 0, Buy, and the second to
  // index 1, Sell.
  Press(VK_DOWN);
  Press(VK_DOWN);
  Press(VK_RETURN);
  EXPECT_EQ(std::string(side->GetValue()), "Sell");
  EXPECT_EQ(Count(XTP_NM_REPORT_VALUECHANGED), 1);
  // Unlike the text editor, which is only hidden, the list loses its window when it closes. Check
  // GetSafeHwnd before using it.
  EXPECT_FALSE(list->GetSafeHwnd());
  EXPECT_FALSE(ctl_->IsEditMode());

  // Typing allowed but constrained: a text that is no choice leaves the value.
  options->m_bAllowEdit = TRUE;
  notes_.clear();
  ctl_->EditItem(&args);
  ASSERT_TRUE(ctl_->GetInplaceEdit()->IsWindowVisible());
  Type("Hold");
  Press(VK_RETURN);
  // The refused text closes the edit without an error and the value keeps the last choice.
  EXPECT_EQ(std::string(side->GetValue()), "Sell");
  ctl_->EditItem(&args);
  Type("Buy");
  Press(VK_RETURN);
  EXPECT_EQ(std::string(side->GetValue()), "Buy");
  // One notification for the two edits together: the refused "Hold" sends none and "Buy" sends
  // one.
  EXPECT_EQ(Count(XTP_NM_REPORT_VALUECHANGED), 1);
}

TEST_F(ReportTest, TheComboButtonNotifiesAndDropsTheList) {
  FillQuotes();
  ctl_->AllowEdit(TRUE);
  CXTPReportColumn* col = ctl_->GetColumns()->GetAt(1);
  col->GetEditOptions()->AddConstraint("Buy", 'B');
  col->GetEditOptions()->AddComboButton();
  XTP_REPORTRECORDITEM_ARGS args(ctl_, ctl_->GetRows()->GetAt(2), col);
  ctl_->EditItem(&args);
  // The button is a child window of the control, so it is looked up by its control id among the
  // siblings, starting at the first child.
  HWND button = ::GetWindow(h_, GW_CHILD);
  while (button && ::GetDlgCtrlID(button) != XTP_ID_REPORT_COMBOBUTTON) button = ::GetWindow(button, GW_HWNDNEXT);
  ASSERT_NE(button, nullptr);
  CRect br;
  ::GetClientRect(button, &br);
  Click(button, br.CenterPoint().x, br.CenterPoint().y);
  // The parent is told of the press and, as it answers 0 here, the list then opens.
  EXPECT_EQ(Count(XTP_NM_REPORT_INPLACEBUTTONDOWN), 1);
  ASSERT_TRUE(ctl_->GetInplaceList()->GetSafeHwnd());
  // With nothing chosen at first, one Down reaches the only choice.
  Press(VK_DOWN);
  Press(VK_RETURN);
  EXPECT_EQ(std::string(static_cast<CXTPReportRecordItemText*>(args.pItem)->GetValue()), "Buy");
}

// ---- Columns --------------------------------------------------------------------------------------------

TEST_F(ReportTest, DraggingADividerResizesAndDoubleClickingItFitsTheContents) {
  FillQuotes();
  usertest::Pump();
  UpdateWindow(h_);
  CXTPReportColumn* name = ctl_->GetColumns()->GetAt(1);
  CRect cell = HeaderCell(1);
  int y = cell.CenterPoint().y;
  // The divider is caught 1 pixel left of the edge and let go 29 pixels right of it. The width
  // grows by the distance moved, 30, from 100 to 130, whichever pixel was caught.
  Mouse(h_, cell.right - 1, y, USER_MOUSE_LDOWN);
  Mouse(h_, cell.right + 29, y, USER_MOUSE_MOVE, 10);
  Mouse(h_, cell.right + 29, y, USER_MOUSE_LUP, 10);
  EXPECT_EQ(name->GetWidth(), 130);
  EXPECT_EQ(Count(XTP_NM_REPORT_COLUMNWIDTHCHANGED), 1);
  EXPECT_EQ(Count(XTP_NM_REPORT_SORTORDERCHANGED), 0);  // a resize is no click
  // Not below the minimum.
  UpdateWindow(h_);
  cell = HeaderCell(1);
  // Pulled to 50 pixels left of the column's own left edge, which would make the width negative;
  // it stops at the minimum. The rectangle is read again after each change, as the edge has moved.
  Mouse(h_, cell.right, y, USER_MOUSE_LDOWN);
  Mouse(h_, cell.left - 50, y, USER_MOUSE_MOVE, 10);
  Mouse(h_, cell.left - 50, y, USER_MOUSE_LUP, 10);
  EXPECT_EQ(name->GetWidth(), name->GetMinWidth());
  // Best fit: the widest of caption and cells ("Evergreen" is wider than "Name").
  UpdateWindow(h_);
  cell = HeaderCell(1);
  DoubleClick(h_, cell.right, y);
  CClientDC dc(ctl_);
  // The text is measured in the font the cells are drawn with; with the default font of the device
  // context the comparison would mean nothing.
  dc.SelectObject(ctl_->GetPaintManager()->GetTextFont());
  int widest = dc.GetTextExtent(CString("Evergreen")).cx;
  EXPECT_GE(name->GetWidth(), widest);
  // Up to 12 pixels are allowed on top of the text for the margins of the cell.
  EXPECT_LE(name->GetWidth(), widest + 12);
}

TEST_F(ReportTest, DraggingACaptionMovesItsColumnAndShowsWhereItLands) {
  FillQuotes();
  auto captions = [&] {
    std::string s;
    for (int i = 0; i < ctl_->GetColumns()->GetCount(); ++i) s += std::string(ctl_->GetColumns()->GetAt(i)->GetCaption()) + " ";
    return s;
  };
  // Each drag starts from the centre of column `from` (by its place now) and ends at `dx`
  // pixels from the left edge of column `onto`.
  struct Case {
    // The side of the target's middle decides. Price is 80 wide, so 60 lies in its right half and
    // the column lands after it; 10 of the 60 pixels of Code lie in the left half, so it lands
    // before. Time is 100 wide, so 105 is past the last column but still inside the control.
    const char* name;
    int from, onto, dx;
    BOOL allow;
    const char* order;
    int moved;
  } cases[] = {
      {"into the right half: after it", 0, 2, 60, TRUE, "Name Price Code Time ", 1},
      {"into the left half: before it", 3, 0, 10, TRUE, "Time Code Name Price ", 1},
      {"past the last column: to the end", 0, 3, 105, TRUE, "Name Price Time Code ", 1},
      {"back onto its own place", 1, 1, 10, TRUE, "Code Name Price Time ", 0},
      {"reorder not allowed: a click", 0, 2, 60, FALSE, "Code Name Price Time ", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each drag starts from the order the columns were added in.
    for (int item = 0; item < 4; ++item)
      ctl_->GetColumns()->ChangeColumnOrder(item, ctl_->GetColumns()->IndexOf(ctl_->GetColumns()->Find(item)));
    // Set for each case, so the order of the cases does not matter.
    ctl_->GetReportHeader()->AllowColumnReorder(c.allow);
    ctl_->RedrawControl();
    usertest::Pump();
    UpdateWindow(h_);
    notes_.clear();
    CRect start = HeaderCell(c.from), target = HeaderCell(c.onto);
    int y = start.CenterPoint().y;
    Mouse(h_, start.CenterPoint().x, y, USER_MOUSE_LDOWN);
    Mouse(h_, target.left + c.dx, y, USER_MOUSE_MOVE, 10);
    if (c.moved) {
      // The picture is taken while the button is still down, as the mark is shown only during the
      // drag.
      Snapshot during(h_);
      int mark = ctl_->GetReportHeader()->GetDropIndex();
      ASSERT_GE(mark, 0);
      // The drop index is the place in front of which the column lands. Past the last column it
      // equals the number of columns and names none of them, so the mark is then expected at the
      // right end of the header.
      int x = mark < ctl_->GetColumns()->GetCount() ? HeaderCell(mark).left : ctl_->GetReportHeader()->GetWidth();
      EXPECT_EQ(during.At(x, y), ::GetSysColor(COLOR_HIGHLIGHT) & 0xFFFFFF) << "the drop mark";
    }
    Mouse(h_, target.left + c.dx, y, USER_MOUSE_LUP, 10);
    EXPECT_EQ(captions(), c.order);
    EXPECT_EQ(Count(XTP_NM_REPORT_COLUMNORDERCHANGED), c.moved);
    if (c.moved) {
      // Find looks up by item index and c.from is a place. The two agree because every case starts
      // in the order the columns were added.
      EXPECT_EQ(notes_.back().column, ctl_->GetColumns()->Find(c.from));
    }
    EXPECT_EQ(Count(XTP_NM_REPORT_SORTORDERCHANGED), 0) << "a drag, or a release outside the pressed caption, sorts nothing";
    // Checked for every case: the release clears the mark whether or not a column moved.
    EXPECT_EQ(ctl_->GetReportHeader()->GetDropIndex(), -1);
  }
  // Cells follow their columns: after the last move the code is in the last place.
  ctl_->GetColumns()->ChangeColumnOrder(3, 0);
  // Changing the order directly does not go through the header's drag, so the layout and the
  // picture are brought up to date here before cells are located.
  ctl_->AdjustLayout();
  ctl_->RedrawControl();
  usertest::Pump();
  UpdateWindow(h_);
  CXTPReportRow* row = ctl_->GetRows()->GetAt(0);
  CXTPReportColumn* hit = nullptr;
  // Place 3 now has to give the column whose item index is 0. GetItem then finds the item through
  // the column, so the record itself is left as it was.
  row->HitTest(Cell(0, 3), nullptr, &hit);
  EXPECT_EQ(hit, ctl_->GetColumns()->Find(0));
  EXPECT_EQ(std::string(row->GetRecord()->GetItem(hit)->GetCaption(hit)), "2330") << "the code, in its new place";
}

TEST_F(ReportTest, RowsGroupUnderTheCaptionsOfTheGroupColumnAndGroupsFold) {
  struct Q {
    const char *code, *sector;
    double price;
  } quotes[] = {{"2330", "Semis", 1085}, {"2317", "Hardware", 198.5}, {"2454", "Semis", 1320},
                {"0050", "Funds", 182.35}, {"2603", "Shipping", 9.5}, {"2303", "Semis", 50}};
  for (const Q& q : quotes) ctl_->AddRecord(Quote(q.code, q.sector, q.price));
  CXTPReportColumn* sector = ctl_->GetColumns()->GetAt(1);
  // The group column groups by caption in ascending order. The sort order set next is separate and
  // ranks the rows inside each group.
  ctl_->GetColumns()->GetGroupsOrder()->Add(sector, TRUE);
  ctl_->GetColumns()->SetSortColumn(ctl_->GetColumns()->GetAt(2), TRUE);  // by price inside a group
  ctl_->ShowGroupBy(TRUE);
  ctl_->Populate();
  usertest::Pump();
  UpdateWindow(h_);
  // Writes group rows in brackets. Their record is null, so the group case has to be told apart
  // before a record is read.
  auto shown = [&] {
    std::string s;
    for (int i = 0; i < ctl_->GetRows()->GetCount(); ++i) {
      CXTPReportRow* row = ctl_->GetRows()->GetAt(i);
      if (row->IsGroupRow()) s += "[" + std::string(static_cast<CXTPReportGroupRow*>(row)->GetCaption()) + "] ";
      else s += std::string(row->GetRecord()->GetItem(0)->GetCaption(nullptr)) + " ";
    }
    return s;
  };
  // Counting from 0, [Hardware] is row 2, [Semis] is row 4 and its first quote, 2303, is row 5;
  // the indexes used below rest on this. Within Semis the prices rise from 50 to 1085 to 1320.
  EXPECT_EQ(shown(), "[Funds] 0050 [Hardware] 2317 [Semis] 2303 2330 2454 [Shipping] 2603 ");
  EXPECT_FALSE(ctl_->GetRows()->GetAt(2)->GetRecord()) << "a group row has no record";
  EXPECT_EQ(ctl_->GetRows()->GetAt(5)->GetParentRow(), ctl_->GetRows()->GetAt(4));

  // Painted: the group band's line and caption, and the group column in the group-by area.
  {
    Snapshot shot(h_);
    CXTPReportPaintManager* pm = ctl_->GetPaintManager();
    CRect g = ctl_->GetRows()->GetAt(0)->GetRect();
    // At 150 pixels from the left the point is clear of the caption, so it shows the line at the
    // bottom of the band.
    EXPECT_EQ(shot.At(g.left + 150, g.bottom - 1), pm->m_clrGroupRowLine);
    EXPECT_GT(shot.Count(CRect(g.left + 20, g.top, g.left + 90, g.bottom - 2), pm->m_clrWindowText), 5) << "the caption";
    CRect area = ctl_->GetGroupByRect();
    EXPECT_GT(shot.Count(area, pm->m_clrHeaderControl), 50) << "the group column's box";
  }

  // The glyph folds a group; the focus inside it goes to the group row.
  ClickAt(Cell(5, 0));
  EXPECT_EQ(ctl_->GetFocusedRowIndex(), 5);
  notes_.clear();
  CRect glyph = ctl_->GetRows()->GetAt(4)->GetCollapseRect();
  ASSERT_FALSE(glyph.IsRectEmpty());
  ClickAt(glyph.CenterPoint());
  EXPECT_EQ(shown(), "[Funds] 0050 [Hardware] 2317 [Semis] [Shipping] 2603 ");
  EXPECT_EQ(Count(XTP_NM_REPORT_ROWEXPANDED), 1);
  // Row 5 disappears with the fold, so the focus moves to the group's own row, 4. The arrow keys
  // that follow act on that row.
  EXPECT_EQ(ctl_->GetFocusedRowIndex(), 4);
  Press(VK_RIGHT);
  EXPECT_EQ(shown(), "[Funds] 0050 [Hardware] 2317 [Semis] 2303 2330 2454 [Shipping] 2603 ");
  Press(VK_LEFT);
  EXPECT_EQ(shown(), "[Funds] 0050 [Hardware] 2317 [Semis] [Shipping] 2603 ");
  // Opened again, so that the rows of Semis show in the orders expected below.
  Press(VK_RIGHT);

  // A click on the grouped column's caption turns the groups around, not the rows in them.
  ctl_->ShowGroupBy(FALSE);
  usertest::Pump();
  // Hiding the group-by area moves the header, so its place is read afresh inside ClickHeader.
  // Only the direction of the groups turns: 2303 2330 2454 keep their rising prices.
  ClickHeader(1);
  EXPECT_EQ(shown(), "[Shipping] 2603 [Semis] 2303 2330 2454 [Hardware] 2317 [Funds] 0050 ");
  EXPECT_EQ(Count(XTP_NM_REPORT_SORTORDERCHANGED), 1);

  // Group caption ids order groups by id; an item without one compares as the items do.
  CXTPReportRecordItemText a("b"), b("a");
  // The captions are crosswise, "b" in a and "a" in b, while the ids set next rank a first (3
  // before 7). The sign of the result therefore tells which of the two was compared.
  EXPECT_GT(a.CompareGroupCaption(sector, &b), 0);
  a.SetGroupCaptionID(3);
  b.SetGroupCaptionID(7);
  EXPECT_LT(a.CompareGroupCaption(sector, &b), 0);
  EXPECT_EQ(a.GetGroupCaptionID(sector), 3);
  b.SetGroupCaptionID(0);
  EXPECT_GT(a.CompareGroupCaption(sector, &b), 0);

  // Without group columns the rows are plain again.
  ctl_->GetColumns()->GetGroupsOrder()->Clear();
  ctl_->Populate();
  // All rows by rising price, from 9.5 to 1320: removing the groups leaves the sort order in
  // place.
  EXPECT_EQ(shown(), "2603 2303 0050 2317 2330 2454 ");
}

// Captions dragged into the group-by area group the rows at the place of the mark; boxes move
// within the area and ungroup when dragged out of it; a click on a box turns its groups around.
TEST_F(ReportTest, CaptionsDraggedIntoTheGroupByAreaGroupAndBoxesDraggedOutUngroup) {
  struct Q {
    const char *code, *sector;
    double price;
  } quotes[] = {{"2330", "Semis", 1085}, {"2317", "Hardware", 198.5}, {"2454", "Semis", 1320}, {"0050", "Funds", 182.35}};
  for (const Q& q : quotes) ctl_->AddRecord(Quote(q.code, q.sector, q.price));
  ctl_->ShowGroupBy(TRUE);
  ctl_->Populate();
  usertest::Pump();
  UpdateWindow(h_);
  CXTPReportColumns* cols = ctl_->GetColumns();
  CXTPReportColumnOrder* groups = cols->GetGroupsOrder();
  auto grouped = [&] {
    std::string s;
    for (int i = 0; i < groups->GetCount(); ++i) s += std::string(groups->GetAt(i)->GetCaption()) + " ";
    return s;
  };
  // Presses and moves but does not release, so that a test can look at the marks in between. The
  // stop halfway gives the header a move on the way and not only the last point.
  auto drag = [&](CPoint from, CPoint to) {
    Mouse(h_, from.x, from.y, USER_MOUSE_LDOWN);
    Mouse(h_, (from.x + to.x) / 2, (from.y + to.y) / 2, USER_MOUSE_MOVE, 10);
    Mouse(h_, to.x, to.y, USER_MOUSE_MOVE, 10);
    usertest::Pump();
    UpdateWindow(h_);
  };
  // Must follow drag with the same point. Pumping and painting bring the layout up to date before
  // the next rectangles are read.
  auto release = [&](CPoint to) {
    Mouse(h_, to.x, to.y, USER_MOUSE_LUP, 10);
    usertest::Pump();
    UpdateWindow(h_);
  };
  CRect area = ctl_->GetGroupByRect();
  ASSERT_FALSE(area.IsRectEmpty());
  // The name caption into the empty area: a mark shows, the release groups by it.
  notes_.clear();
  CPoint into(area.left + 40, area.CenterPoint().y);
  drag(HeaderCell(1).CenterPoint(), into);
  // Place 0, as the area is still empty. Only one of the two marks is set at a time, so the
  // reorder index stays -1.
  EXPECT_EQ(ctl_->GetReportHeader()->GetGroupDropIndex(), 0);
  EXPECT_EQ(ctl_->GetReportHeader()->GetDropIndex(), -1) << "no reorder mark meanwhile";
  {
    Snapshot during(h_);
    // With no box there yet, the mark stands at the left end of the area, so a strip of 12 pixels
    // is enough to find it.
    EXPECT_GT(during.Count(CRect(area.left, area.top, area.left + 12, area.bottom), ::GetSysColor(COLOR_HIGHLIGHT) & 0xFFFFFF), 5);
  }
  release(into);
  EXPECT_EQ(grouped(), "Name ");
  EXPECT_EQ(Count(XTP_NM_REPORT_GROUPORDERCHANGED), 1);
  EXPECT_EQ(notes_.back().column, cols->Find(1));
  ASSERT_TRUE(ctl_->GetRows()->GetAt(0)->IsGroupRow());
  EXPECT_EQ(Count(XTP_NM_REPORT_COLUMNORDERCHANGED), 0);

  // The code caption in front of the name box, then the code box behind it again.
  std::vector<CRect> boxes = ctl_->GetReportHeader()->GetGroupBoxRects();
  ASSERT_EQ(boxes.size(), 1u);
  // Two pixels inside the left edge of the Name box is its left half, so the new box goes in front
  // of it.
  CPoint front(boxes[0].left + 2, boxes[0].CenterPoint().y);
  drag(HeaderCell(0).CenterPoint(), front);
  release(front);
  EXPECT_EQ(grouped(), "Code Name ");
  boxes = ctl_->GetReportHeader()->GetGroupBoxRects();
  ASSERT_EQ(boxes.size(), 2u);
  // The same rule from the other side: the right half of the Name box puts the Code box behind it.
  CPoint behind(boxes[1].right - 2, boxes[1].CenterPoint().y);
  drag(boxes[0].CenterPoint(), behind);
  release(behind);
  EXPECT_EQ(grouped(), "Name Code ");
  // Counted since the start of the drags: Name added, Code added, Code moved.
  EXPECT_EQ(Count(XTP_NM_REPORT_GROUPORDERCHANGED), 3);

  // A click on a box turns its groups around.
  boxes = ctl_->GetReportHeader()->GetGroupBoxRects();
  // Read before the click, as only the change of direction matters. Press and release at the same
  // point, with no move between them, make a click and not a drag.
  const BOOL increasing = cols->Find(1)->IsSortedIncreasing();
  Mouse(h_, boxes[0].CenterPoint().x, boxes[0].CenterPoint().y, USER_MOUSE_LDOWN);
  release(boxes[0].CenterPoint());
  EXPECT_NE(cols->Find(1)->IsSortedIncreasing(), increasing);
  EXPECT_EQ(grouped(), "Name Code ");

  // Out of the area, onto the header and onto the rows, the boxes ungroup.
  boxes = ctl_->GetReportHeader()->GetGroupBoxRects();
  // The boxes are removed from the last to the first: Code onto the header, then Name onto the
  // rows. Either way out of the area ungroups.
  drag(boxes[1].CenterPoint(), HeaderCell(2).CenterPoint());
  release(HeaderCell(2).CenterPoint());
  EXPECT_EQ(grouped(), "Name ");
  boxes = ctl_->GetReportHeader()->GetGroupBoxRects();
  drag(boxes[0].CenterPoint(), Cell(1, 1));
  release(Cell(1, 1));
  EXPECT_EQ(grouped(), "");
  EXPECT_FALSE(ctl_->GetRows()->GetAt(0)->IsGroupRow());
  // Two more than the 3 counted above, one for each box taken out. The click on the box changed
  // the direction and is not counted here.
  EXPECT_EQ(Count(XTP_NM_REPORT_GROUPORDERCHANGED), 5);
  EXPECT_EQ(std::string(cols->GetAt(0)->GetCaption()), "Code") << "the header's own order is untouched";
}

TEST_F(ReportTest, TheColumnLayoutRoundTripsThroughPropertyExchange) {
  FillQuotes();
  CXTPReportColumns* cols = ctl_->GetColumns();
  cols->ChangeColumnOrder(0, 2);  // Price Code Name Time
  // Find goes by item index, so it still names the Name column although that now stands at place
  // 2.
  cols->Find(1)->SetWidth(140);
  cols->Find(3)->SetVisible(FALSE);
  cols->GetSortOrder()->Add(cols->Find(2), FALSE);
  cols->GetGroupsOrder()->Add(cols->Find(0), TRUE);
  ctl_->ShowGroupBy(TRUE);
  // The first argument chooses the direction: FALSE to store, TRUE to load. DoPropExchange is the
  // same call for both.
  CXTPPropExchangeXMLNode store(FALSE, nullptr, "ReportControl");
  ctl_->DoPropExchange(&store);
  const CString saved = store.GetXML();

  // Another report with the same columns in their first state takes the layout.
  CXTPReportControl other;
  // The second report needs its own columns first: loading arranges the columns that are there,
  // matched by item index, and does not create any.
  ASSERT_TRUE(other.Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 370, 250), CWnd::FromHandle(parent_), 101));
  other.GetReportHeader()->SetAutoColumnSizing(FALSE);
  for (auto [item, name, width] : {std::tuple{0, "Code", 60}, {1, "Name", 100}, {2, "Price", 80}, {3, "Time", 100}})
    other.AddColumn(new CXTPReportColumn(item, name, width));
  CXTPPropExchangeXMLNode load(TRUE, nullptr, "ReportControl");
  ASSERT_TRUE(load.LoadFromString(saved));
  other.DoPropExchange(&load);
  CXTPReportColumns* got = other.GetColumns();
  EXPECT_EQ(got->GetAt(0)->GetItemIndex(), 2);
  EXPECT_EQ(got->GetAt(1)->GetItemIndex(), 0);
  EXPECT_EQ(got->Find(1)->GetWidth(), 140);
  EXPECT_FALSE(got->Find(3)->IsVisible());
  ASSERT_EQ(got->GetSortOrder()->GetCount(), 1);
  EXPECT_EQ(got->GetSortOrder()->GetAt(0), got->Find(2));
  EXPECT_FALSE(got->Find(2)->IsSortedIncreasing());
  ASSERT_EQ(got->GetGroupsOrder()->GetCount(), 1);
  EXPECT_EQ(got->GetGroupsOrder()->GetAt(0), got->Find(0));
  CXTPPropExchangeXMLNode again(FALSE, nullptr, "ReportControl");
  other.DoPropExchange(&again);
  // Storing the loaded layout again and comparing the texts also covers settings the checks above
  // do not name, such as the group-by area.
  EXPECT_EQ(std::string(again.GetXML()), std::string(saved)) << "byte for byte";

  // A document from elsewhere: an unknown column, a column named twice, a bad width and an
  // order naming no column are skipped; what it does not name stays, after the named ones.
  CXTPPropExchangeXMLNode odd(TRUE, nullptr, "ReportControl");
  ASSERT_TRUE(odd.LoadFromString("<ReportControl><Columns>"
                                 "<Column><ItemIndex>9</ItemIndex><Width>50</Width></Column>"
                                 "<Column><ItemIndex>3</ItemIndex><Width>-40</Width><Visible>1</Visible></Column>"
                                 "<Column><ItemIndex>3</ItemIndex><Width>300</Width></Column>"
                                 "</Columns><SortOrder><Count>1</Count><Column0>7</Column0></SortOrder></ReportControl>"));
  other.DoPropExchange(&odd);
  // Only column 3 is both known and named, so it comes first. The width -40 is raised to the
  // minimum, and the second entry for the same column, with width 300, has no effect.
  EXPECT_EQ(got->GetAt(0)->GetItemIndex(), 3);
  EXPECT_EQ(got->Find(3)->GetWidth(), got->Find(3)->GetMinWidth());
  EXPECT_TRUE(got->Find(3)->IsVisible());
  EXPECT_EQ(got->GetCount(), 4);
  // The stored order names column 7, which does not exist. The result is an empty sort order; the
  // one loaded before is not kept.
  EXPECT_EQ(got->GetSortOrder()->GetCount(), 0);
  // The control is a local object, so its window is destroyed before the object goes out of scope.
  other.DestroyWindow();
}

TEST_F(ReportTest, AutomaticColumnSizingFillsTheWidthWithTheAutoSizeColumns) {
  // Column 0 is kept out of the sizing, so it stays at 60 while the other three share the rest of
  // the width.
  ctl_->GetColumns()->GetAt(0)->SetAutoSize(FALSE);
  ctl_->GetReportHeader()->SetAutoColumnSizing(TRUE);
  FillQuotes();
  int width = ctl_->GetReportRectangle().Width();
  EXPECT_EQ(ctl_->GetReportHeader()->GetWidth(), width);
  EXPECT_EQ(ctl_->GetColumns()->GetAt(0)->GetWidth(), 60);
  ::SetWindowPos(h_, nullptr, 0, 0, 500, 200, SWP_NOMOVE | SWP_NOZORDER);
  // The check is repeated with another window width, as the columns have to be fitted anew on each
  // change of size.
  usertest::Pump();
  EXPECT_EQ(ctl_->GetReportHeader()->GetWidth(), ctl_->GetReportRectangle().Width());
  EXPECT_EQ(ctl_->GetColumns()->GetAt(0)->GetWidth(), 60);
}

TEST_F(ReportTest, HeaderRightClickTellsTheColumnAndTheScreenPoint) {
  FillQuotes();
  usertest::Pump();
  UpdateWindow(h_);
  CPoint p = HeaderCell(2).CenterPoint();
  Mouse(h_, p.x, p.y, USER_MOUSE_RDOWN);
  Mouse(h_, p.x, p.y, USER_MOUSE_RUP, 10);
  ASSERT_EQ(Count(XTP_NM_REPORT_HEADER_RCLICK), 1);
  // The header notification is the last one sent for the right click.
  const Note& n = notes_.back();
  EXPECT_EQ(n.column, ctl_->GetColumns()->GetAt(2));
  // The click was given in client coordinates, and the notification carries the point in screen
  // coordinates, as needed to place a menu.
  POINT screen = ScreenOf(h_, p.x, p.y);
  EXPECT_EQ(n.pt.x, screen.x);
  EXPECT_EQ(n.pt.y, screen.y);
}

// ---- Virtual mode ----------------------------------------------------------------------------------------

// One record for every row: each cell's text comes from the row index.
class IndexRecord : public CXTPReportRecord {
 public:
  // Four items, one for each column of the fixture. Their captions stay empty, as the drawn text
  // is supplied by GetItemMetrics.
  IndexRecord() {
    for (int i = 0; i < 4; ++i) AddItem(new CXTPReportRecordItemText(""));
  }
  void GetItemMetrics(XTP_REPORTRECORDITEM_DRAWARGS* a, XTP_REPORTRECORDITEM_METRICS* m) override {
    // Called while drawing. The record is the same for each row, so the row index has to come from
    // the arguments and not from the record.
    m->strText.Format("r%dc%d", a->pRow->GetIndex(), a->pColumn->GetItemIndex());
  }
  // The last row handed out; its caption names it, so a tip or click sees that row's cell.
  void OnVirtualRow(int nIndex) override {
    bound = nIndex;
    CString caption;
    caption.Format("row %d", nIndex);
    GetItem(0)->SetCaption(caption);
  }
  // The index passed last to OnVirtualRow, and -1 before the first call.
  int bound = -1;
};

TEST_F(ReportTest, VirtualModeShowsManyRowsWithOneRecordAndOneRowObject) {
  ctl_->SetVirtualMode(new IndexRecord, 10000);
  ctl_->Populate();
  CXTPReportRows* rows = ctl_->GetRows();
  ASSERT_EQ(rows->GetCount(), 10000);
  // Both calls return the same object, set to the index asked for last. A row pointer from GetAt
  // is therefore good only until the next call, and an index has to be kept instead.
  EXPECT_EQ(rows->GetAt(5), rows->GetAt(9000));  // no row objects per row
  EXPECT_EQ(rows->GetAt(9000)->GetIndex(), 9000);
  ctl_->SetTopRow(5000);
  usertest::Pump();
  // The top row is 5000, so row 5002 is the third on screen.
  ClickAt(Cell(5002, 1));
  EXPECT_EQ(ctl_->GetFocusedRowIndex(), 5002);
  EXPECT_EQ(Selected(), "5002 ");
  Chord(VK_SHIFT, VK_DOWN);
  // The selection is held by index; there is no record per row that it could follow.
  EXPECT_EQ(Selected(), "5002 5003 ");
  // The drawn text is the record's for that index.
  std::vector<CString> texts;
  // The parent is asked after the record has filled in its text, so the captured strings are what
  // gets drawn. Taking the snapshot below makes the control paint.
  metrics_ = [&](XTP_NM_REPORTITEMMETRICS* nm) { texts.push_back(nm->pItemMetrics->strText); };
  Snapshot shot(h_);
  metrics_ = nullptr;
  ASSERT_FALSE(texts.empty());
  // The first text belongs to the top row and the first column, so scrolling has to be reflected
  // in the index passed to the record.
  EXPECT_EQ(std::string(texts.front()), "r5000c0");
  // Every index handed out tells the record first.
  auto* record = static_cast<IndexRecord*>(ctl_->GetRecords()->GetAt(0));
  EXPECT_EQ(std::string(rows->GetAt(42)->GetRecord()->GetItem(0)->GetCaption(nullptr)), "row 42");
  EXPECT_EQ(record->bound, 42);
  EXPECT_EQ(rows->GetAt(10000), nullptr);
  // Index 10000 is one past the last row. GetAt returns null before the record is told, so it
  // stays on row 42.
  EXPECT_EQ(record->bound, 42) << "an index outside the rows binds nothing";
  // A new count keeps the selection within the rows.
  ctl_->SetVirtualMode(new IndexRecord, 5003);
  ctl_->Populate();
  // With 5003 rows the last index is 5002, so of the two selected rows 5003 is dropped and 5002
  // kept.
  EXPECT_EQ(Selected(), "5002 ");
  // A null record with a count of 0 ends virtual mode and leaves neither rows nor a selection.
  ctl_->SetVirtualMode(nullptr, 0);
  ctl_->Populate();
  EXPECT_EQ(ctl_->GetRows()->GetCount(), 0);
  EXPECT_EQ(Selected(), "");
}

// ---- Painting --------------------------------------------------------------------------------------------

TEST_F(ReportTest, PaintsHeaderSortTriangleSelectionGridAndItemColours) {
  FillQuotes();
  CXTPReportPaintManager* pm = ctl_->GetPaintManager();
  ctl_->GetRecords()->GetAt(4)->GetItem(1)->SetBackgroundColor(RGB(0xFF, 0xEE, 0x00));
  ctl_->GetColumns()->SetSortColumn(ctl_->GetColumns()->GetAt(2), TRUE);
  ctl_->Populate();
  ctl_->SetFocus();
  // Sorted by price, row 0 is Evergreen at 9.5 and row 1 is ETF 50 at 182.35. The focused row is
  // also the selected one.
  ctl_->SetFocusedRow(ctl_->GetRows()->GetAt(1));
  Snapshot shot(h_);
  CRect header = ctl_->GetHeaderRect();
  int rowH = pm->m_nRowHeight;
  int top = ctl_->GetReportRectangle().top;
  EXPECT_EQ(shot.At(header.left + 2, header.top + 2), pm->m_clrHeaderControl);
  // The triangle in the sorted column's header, none in the others.
  CRect sorted = HeaderCell(2), other = HeaderCell(1);
  // A strip 12 pixels wide near the right edge of the caption, where the triangle is drawn. The
  // same strip in an unsorted column must hold no pixel of the glyph colour.
  CRect triArea(sorted.right - 16, sorted.top, sorted.right - 4, sorted.bottom);
  CRect otherArea(other.right - 16, other.top, other.right - 4, other.bottom);
  EXPECT_GT(shot.Count(triArea, pm->m_clrGlyph), 8);
  EXPECT_EQ(shot.Count(otherArea, pm->m_clrGlyph), 0);
  // Row 1 is selected (the control has the focus): highlight behind its text.
  CRect row1(2, top + rowH + 1, 50, top + 2 * rowH - 2);
  // More than half of the area is asked for and not all of it, because the letters of the code
  // cover part of the background.
  EXPECT_GT(shot.Count(row1, pm->m_clrHighlight), row1.Width() * row1.Height() / 2);
  int light = 0;  // the text, in the highlight's text colour (white, smoothed at the edges)
  // Counts pixels that are nearly white in both red and blue. An exact match would miss the
  // smoothed edges of the letters.
  for (int y = top + rowH; y < top + 2 * rowH; ++y)
    for (int x = 2; x < 60; ++x) light += GetRValue(shot.At(x, y)) > 0xE0 && GetBValue(shot.At(x, y)) > 0xE0;
  EXPECT_GT(light, 5);
  // Row 0 is plain, with the grid line under it.
  EXPECT_EQ(shot.At(55, top + 3), pm->m_clrControlBack);
  // The grid line is the last pixel row of the row's own height, not an extra one between rows.
  EXPECT_EQ(shot.At(30, top + rowH - 1), pm->m_clrGridLine);
  // "Evergreen" (9.5) sorts first by price: its own colour fills its name cell.
  EXPECT_EQ(shot.At(62, top + 2), RGB(0xFF, 0xEE, 0x00));
  // Without the focus the selection turns grey.
  ::SetFocus(parent_);
  // A second picture is needed, as the first one still shows the state with the focus.
  Snapshot unfocused(h_);
  EXPECT_GT(unfocused.Count(row1, pm->m_clrSelectedRow), row1.Width() * row1.Height() / 2);
}

TEST_F(ReportTest, UpdatesAreHeldBackUntilTheLastEndUpdate) {
  FillQuotes();
  usertest::Pump();
  // Clears the update region left by the filling, so that GetUpdateRect reports only what is
  // invalidated from here on.
  ValidateRect(h_, nullptr);
  ctl_->BeginUpdate();
  ctl_->BeginUpdate();
  ctl_->RedrawControl();
  ctl_->GetRecords()->GetAt(0)->GetItem(1)->SetCaption("changed");
  EXPECT_FALSE(GetUpdateRect(h_, nullptr, FALSE));
  ctl_->EndUpdate();
  // Two calls of BeginUpdate need two of EndUpdate: after the first, one is still open and nothing
  // is invalidated.
  EXPECT_FALSE(GetUpdateRect(h_, nullptr, FALSE));
  ctl_->EndUpdate();
  EXPECT_TRUE(GetUpdateRect(h_, nullptr, FALSE));
  EXPECT_TRUE(ctl_->IsChanged());
  // Pumping lets the control paint, and the changed state ends with that.
  usertest::Pump();
  EXPECT_FALSE(ctl_->IsChanged());
}

TEST_F(ReportTest, ASharedPaintManagerLivesUntilItsLastControlReleasesIt) {
  auto* shared = new CXTPReportPaintManager;  // our reference
  // SetPaintManager takes over one reference without adding its own. The count is 1 from creation,
  // 2 after this call: one for the control and one kept by the test.
  shared->InternalAddRef();
  ctl_->SetPaintManager(shared);
  {
    CXTPReportControl second;
    ASSERT_TRUE(second.Create(WS_CHILD, CRect(0, 0, 50, 50), CWnd::FromHandle(parent_), 101));
    // A third reference, for the second control. That control gives it back when it is destroyed
    // at the end of the block, which leaves 2.
    shared->InternalAddRef();
    second.SetPaintManager(shared);
    EXPECT_EQ(second.GetPaintManager(), ctl_->GetPaintManager());
  }
  // The test gives up its own reference, 2 to 1. The object stays alive for ctl_, so the test must
  // not delete it.
  EXPECT_EQ(shared->InternalRelease(), 1u);  // the first control's is left
}

// ---- Items -------------------------------------------------------------------------------------------------

TEST(ReportItemTest, CaptionsFollowTheirFormatsAndAFormatOfTheWrongKindIsNotUsed) {
  // With no format the number is shown without decimals, so 3.5 rounds to 4. A refused format is a
  // different case: 12.25 with "%s" keeps its decimals. In "%5.1f%%" the number is padded to 5
  // characters and the doubled sign prints one percent sign.
  struct Case {
    double value;
    const char* format;
    const char* caption;
  } cases[] = {{1085, "%.2f", "1085.00"}, {3.5, nullptr, "4"}, {12.25, "%s", "12.25"}, {7, "%d %f", "7"},
               {0.5, "%5.1f%%", "  0.5%"}};
  for (const Case& c : cases) {
    CXTPReportRecordItemNumber item(c.value, c.format);
    EXPECT_EQ(std::string(item.GetCaption(nullptr)), c.caption) << (c.format ? c.format : "default");
  }
  CXTPReportRecordItemText text("abc");
  text.SetFormatString("[%s]");
  EXPECT_EQ(std::string(text.GetCaption(nullptr)), "[abc]");
  // Two placeholders would ask for a second text that is not passed, so the format is refused and
  // the plain text is shown.
  text.SetFormatString("%s %s");
  EXPECT_EQ(std::string(text.GetCaption(nullptr)), "abc");
  CXTPReportRecordItemDateTime when(COleDateTime(2026, 12, 18, 9, 30, 5));
  EXPECT_EQ(std::string(when.GetCaption(nullptr)), "2026/12/18 09:30:05");
  when.SetFormatString("%H:%M");
  EXPECT_EQ(std::string(when.GetCaption(nullptr)), "09:30");
}

}  // namespace
