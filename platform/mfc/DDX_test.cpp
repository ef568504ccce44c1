// Dialog data exchange: numbers read and written (tables of texts), check boxes and radio
// groups, combo and list boxes, controls attached as objects, the length and range checks, and
// the lock-out of control notifications during an exchange.
#include "platform/mfc/DDX.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/mfc/afxwin.h"
#include "platform/user/dialog_testutil.h"
#include "platform/win32/codepage.h"

using namespace dlgtest;

namespace {

// Each test stores a function in the dialog's exchange member and calls UpdateData, so it picks
// its own DDX_ and DDV_ calls without needing a dialog class of its own. SetUp creates the dialog
// anew for every test from a template registered once, with fake controls whose state (check, cur,
// limit, selEnd) the tests read directly. Save and Load wrap the common case of one DDX_Text on
// edit 101. The stored functions mostly capture locals by reference, so a test must store a new
// one before calling UpdateData once those locals are gone.
constexpr UINT kDlgDdx = 30101;

class CExchangeDlg : public CDialog {
 public:
  // Calling an empty std::function throws, so DoDataExchange tests it first; an exchange that runs
  // before a test has stored anything then does nothing.
  std::function<void(CDataExchange*)> exchange;
  int notified = 0;
  void DoDataExchange(CDataExchange* pDX) override {
    if (exchange) exchange(pDX);
  }
  afx_msg void OnEditChange() { ++notified; }
  DECLARE_MESSAGE_MAP()
};

// Routes the change notification of edit 101 to OnEditChange, which only counts. The literal
// 0x0300 has to match the code that the last test passes to Notify.
BEGIN_MESSAGE_MAP(CExchangeDlg, CDialog)
  ON_CONTROL(0x0300 /* EN_CHANGE */, 101, OnEditChange)
END_MESSAGE_MAP()

class DdxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterFakeControls();
    // gtest builds a new fixture for each test, so a member could not remember the registration;
    // the static flag keeps it to once per process.
    static bool registered = false;
    if (!registered) {
      registered = true;
      DialogTemplate t(0, 0, 200, 150, "ddx");
      // The order of the controls matters for DDX_Radio: the group runs from 104 up to the next
      // WS_GROUP at 107. Within it 104 has index 0 and 106 has index 1, because the edit 105 is
      // not counted.
      t.EditText(101, 5, 5, 80, 12)
          .CheckBox(103, "Check", 5, 20, 60, 10)
          .RadioButton(104, "A", 5, 35, 40, 10, WS_GROUP)
          .EditText(105, 50, 35, 40, 12)  // not a radio button, but in the group
          .RadioButton(106, "B", 5, 50, 40, 10)
          .CheckBox(107, "After", 5, 65, 60, 10, WS_GROUP)
          .ComboBox(108, 100, 5, 80, 60)
          .ListBox(109, 100, 70, 80, 60);
      DialogRegisterTemplate(nullptr, MAKEINTRESOURCE(kDlgDdx), t);
    }
    // A fatal failure here makes gtest skip the test body, so no test runs against a dialog that
    // was not created.
    ASSERT_TRUE(dlg_.Create(kDlgDdx, nullptr));
    // Both lists end up with Apple at 0, Apricot at 1 and Banana at 2. Two items share the start
    // "Ap", which lets the tests tell a prefix search from a whole-text search.
    for (const char* s : {"Apple", "Apricot", "Banana"}) {
      ::SendMessageA(Ctl(108), kCB_ADDSTRING, 0, (LPARAM)s);
      ::SendMessageA(Ctl(109), kLB_ADDSTRING, 0, (LPARAM)s);
    }
  }
  void TearDown() override {
    // Undoes SetUp in reverse: the dialog goes with its controls before the fake controls are
    // unregistered.
    dlg_.DestroyWindow();
    UnregisterFakeControls();
  }
  HWND Ctl(int id) { return ::GetDlgItem(dlg_.m_hWnd, id); }
  template <class T>
  bool Save(const char* text, T* value) {
    ::SetWindowTextA(Ctl(101), text);
    // The type of *value picks the DDX_Text overload, so the same helper serves every number type
    // and CString.
    dlg_.exchange = [value](CDataExchange* pDX) { DDX_Text(pDX, 101, *value); };
    return dlg_.UpdateData(TRUE) != FALSE;
  }
  template <class T>
  std::string Load(T value) {
    // Captures the parameter by reference, so this exchange must not run again after Load has
    // returned.
    dlg_.exchange = [&value](CDataExchange* pDX) { DDX_Text(pDX, 101, value); };
    EXPECT_TRUE(dlg_.UpdateData(FALSE));
    return Text(Ctl(101));
  }
  CExchangeDlg dlg_;
};

TEST_F(DdxTest, IntegersAreReadWholeOrRefused) {
  struct {
    const char* text;
    bool ok;
    long long value;
  } ints[] = {
      {"42", true, 42}, {" -7 ", true, -7}, {"+5", true, 5}, {"\t3\t", true, 3}, {"0", true, 0},
      {"2147483647", true, 2147483647}, {"-2147483648", true, -2147483648LL}, {"2147483648", false, 0},
      {"-2147483649", false, 0}, {"12a", false, 0}, {"1 2", false, 0}, {"", false, 0}, {"  ", false, 0},
      {"-", false, 0}, {"0x10", false, 0},
  };
  for (const auto& c : ints) {
    // 99 is no expected value in the table, so a write made by a refused text would show.
    int v = 99;
    EXPECT_EQ(Save(c.text, &v), c.ok) << c.text;
    EXPECT_EQ(v, c.ok ? c.value : 99) << c.text;  // a refused text leaves the member alone
  }
  // "-1" must be refused and not wrap round to 4294967295, the largest value the first row
  // accepts.
  struct {
    const char* text;
    bool ok;
    unsigned long long value;
  } uints[] = {{"4294967295", true, 4294967295ULL}, {"4294967296", false, 0}, {"-1", false, 0}, {" 7", true, 7}};
  for (const auto& c : uints) {
    UINT v = 99;
    EXPECT_EQ(Save(c.text, &v), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(v, c.value) << c.text;
    }
  }
  short s = 0;
  EXPECT_TRUE(Save("-32768", &s));
  EXPECT_EQ(s, -32768);
  EXPECT_FALSE(Save("32768", &s));
  BYTE b = 0;
  EXPECT_TRUE(Save("255", &b));
  EXPECT_EQ(b, 255);
  EXPECT_FALSE(Save("256", &b));
  EXPECT_FALSE(Save("-1", &b));
  // A refused number puts the focus back on its edit with the text selected.
  EXPECT_EQ(::GetFocus(), Ctl(101));
  // 0xFFFFFFFF is -1 as an unsigned number, the end position that selects up to the end of the
  // text.
  EXPECT_EQ(Data(Ctl(101))->selEnd, 0xFFFFFFFFu);
}

TEST_F(DdxTest, RealsAreReadWholeOrRefused) {
  // "1e999" is too large for a double, and "nan" is refused although the C library's strtod would
  // accept it.
  struct {
    const char* text;
    bool ok;
    double value;
  } cases[] = {{"3.5", true, 3.5}, {" -1e3 ", true, -1000}, {"0", true, 0}, {"1e999", false, 0},
               {"abc", false, 0}, {"", false, 0}, {"1.5x", false, 0}, {"nan", false, 0}};
  for (const auto& c : cases) {
    double v = 7;
    EXPECT_EQ(Save(c.text, &v), c.ok) << c.text;
    EXPECT_DOUBLE_EQ(v, c.ok ? c.value : 7) << c.text;
  }
  float f = 0;
  EXPECT_TRUE(Save("0.25", &f));
  EXPECT_FLOAT_EQ(f, 0.25f);
  EXPECT_FALSE(Save("1e300", &f));  // beyond a float
}

TEST_F(DdxTest, NumbersAreWrittenInFull) {
  EXPECT_EQ(Load(-12), "-12");
  // 4000000000 is above the largest int, so formatting it as signed would show -294967296.
  EXPECT_EQ(Load(static_cast<UINT>(4000000000u)), "4000000000");
  EXPECT_EQ(Load(static_cast<BYTE>(200)), "200");
  EXPECT_EQ(Load(0.1), "0.1");
  EXPECT_EQ(Load(1.0 / 3), "0.333333333333333");
  // Widened to double, 0.1f is about 0.10000000149, so the 15 digits used for a double would show
  // the rounding error; a float has to be written with fewer.
  EXPECT_EQ(Load(0.1f), "0.1");
  EXPECT_EQ(Load(CString(ACP("台積電"))), ACP("台積電"));
  CString back;
  EXPECT_TRUE(Save(ACP("台積電"), &back));
  EXPECT_EQ(back, ACP("台積電"));
}

TEST_F(DdxTest, ChecksAndRadioGroups) {
  int check = 2, radio = 1;
  dlg_.exchange = [&](CDataExchange* pDX) {
    DDX_Check(pDX, 103, check);
    DDX_Radio(pDX, 104, radio);
  };
  ASSERT_TRUE(dlg_.UpdateData(FALSE));
  EXPECT_EQ(Data(Ctl(103))->check, 2);
  // Index 1 is the second radio button of the group, past the edit in between.
  EXPECT_EQ(Data(Ctl(104))->check, 0);
  EXPECT_EQ(Data(Ctl(106))->check, 1);
  EXPECT_EQ(Data(Ctl(107))->check, 0);  // the next group is left alone
  check = 5;  // not a check state: loads as unchecked
  ASSERT_TRUE(dlg_.UpdateData(FALSE));
  EXPECT_EQ(Data(Ctl(103))->check, 0);
  // Loading also corrects the member itself: the invalid 5 has become 0.
  EXPECT_EQ(check, 0);
  SetCheck(Ctl(103), 1);
  // 106 was the checked button of the group, so clearing it leaves none checked and saving must
  // give -1.
  SetCheck(Ctl(106), 0);
  ASSERT_TRUE(dlg_.UpdateData(TRUE));
  EXPECT_EQ(check, 1);
  EXPECT_EQ(radio, -1);  // none checked
  SetCheck(Ctl(104), 1);
  ASSERT_TRUE(dlg_.UpdateData(TRUE));
  EXPECT_EQ(radio, 0);
}

TEST_F(DdxTest, ComboAndListBoxes) {
  // The rows run in order on the same controls, and the combo rows depend on it: a text that is
  // not found leaves the earlier selection, so "Zed" still sees 1 from "apr" and "Ap" still sees 2
  // from "banana". A list box drops its selection instead, giving -1 and an empty text on saving.
  struct {
    std::function<void(CDataExchange*, CString&)> ddx;
    int id;
    const char* load;
    int wantSel;          // selection after loading
    const char* wantText;  // the combo's text after loading (nullptr: no check)
    const char* saved;     // what saving reads back
  } cases[] = {
      {[](CDataExchange* p, CString& v) { DDX_CBString(p, 108, v); }, 108, "apr", 1, "Apricot", "Apricot"},
      {[](CDataExchange* p, CString& v) { DDX_CBString(p, 108, v); }, 108, "Zed", 1, "Zed", "Zed"},
      {[](CDataExchange* p, CString& v) { DDX_CBStringExact(p, 108, v); }, 108, "banana", 2, "Banana", "Banana"},
      {[](CDataExchange* p, CString& v) { DDX_CBStringExact(p, 108, v); }, 108, "Ap", 2, "Ap", "Ap"},
      {[](CDataExchange* p, CString& v) { DDX_LBString(p, 109, v); }, 109, "Ban", 2, nullptr, "Banana"},
      {[](CDataExchange* p, CString& v) { DDX_LBString(p, 109, v); }, 109, "Zed", -1, nullptr, ""},
      {[](CDataExchange* p, CString& v) { DDX_LBStringExact(p, 109, v); }, 109, "apricot", 1, nullptr, "Apricot"},
      {[](CDataExchange* p, CString& v) { DDX_LBStringExact(p, 109, v); }, 109, "Apr", -1, nullptr, ""},
  };
  for (const auto& c : cases) {
    CString v = c.load;
    dlg_.exchange = [&](CDataExchange* pDX) { c.ddx(pDX, v); };
    ASSERT_TRUE(dlg_.UpdateData(FALSE)) << c.load;
    EXPECT_EQ(Data(Ctl(c.id))->cur, c.wantSel) << c.load;
    if (c.wantText) {
      EXPECT_EQ(Text(Ctl(c.id)), c.wantText) << c.load;
    }
    ASSERT_TRUE(dlg_.UpdateData(TRUE)) << c.load;
    EXPECT_EQ(v, c.saved) << c.load;
  }
  int cb = 2, lb = 0;
  dlg_.exchange = [&](CDataExchange* pDX) {
    DDX_CBIndex(pDX, 108, cb);
    DDX_LBIndex(pDX, 109, lb);
  };
  ASSERT_TRUE(dlg_.UpdateData(FALSE));
  EXPECT_EQ(Data(Ctl(108))->cur, 2);
  EXPECT_EQ(Data(Ctl(109))->cur, 0);
  ::SendMessageA(Ctl(109), kLB_SETCURSEL, 1, 0);
  ASSERT_TRUE(dlg_.UpdateData(TRUE));
  EXPECT_EQ(lb, 1);
  EXPECT_EQ(cb, 2);
}

TEST_F(DdxTest, ControlIsAttachedOnce) {
  CWnd edit;
  int calls = 0;
  dlg_.exchange = [&](CDataExchange* pDX) {
    ++calls;
    DDX_Control(pDX, 101, edit);
  };
  ASSERT_TRUE(dlg_.UpdateData(FALSE));
  EXPECT_EQ(edit.m_hWnd, Ctl(101));
  EXPECT_EQ(CWnd::FromHandlePermanent(Ctl(101)), &edit);
  ASSERT_TRUE(dlg_.UpdateData(TRUE));
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(edit.m_hWnd, Ctl(101));
  // The control lives on until TearDown while edit ends with this test, so the object must let go
  // of it first.
  edit.UnsubclassWindow();
}

TEST_F(DdxTest, LengthAndRangeChecks) {
  CString text = ACP("台積");  // two characters, four bytes
  dlg_.exchange = [&](CDataExchange* pDX) {
    DDX_Text(pDX, 101, text);
    DDV_MaxChars(pDX, text, 3);
  };
  ASSERT_TRUE(dlg_.UpdateData(FALSE));  // loading only limits the edit
  EXPECT_EQ(Data(Ctl(101))->limit, 3);
  // The edit still holds the four bytes loaded above, one more than the limit of 3; counted as
  // characters, two would have passed.
  EXPECT_FALSE(dlg_.UpdateData(TRUE));
  ::SetWindowTextA(Ctl(101), "abc");
  EXPECT_TRUE(dlg_.UpdateData(TRUE));
  // A combo box gets its own limit message.
  CString combo;
  // DDV_MaxChars is given no control id and works on the control prepared last, so 108 is prepared
  // just before it.
  dlg_.exchange = [&](CDataExchange* pDX) {
    DDX_CBString(pDX, 108, combo);
    pDX->PrepareEditCtrl(108);
    DDV_MaxChars(pDX, combo, 5);
  };
  ASSERT_TRUE(dlg_.UpdateData(FALSE));
  EXPECT_EQ(Data(Ctl(108))->limit, 5);

  struct {
    const char* text;
    bool ok;
  } ranges[] = {{"1", true}, {"10", true}, {"0", false}, {"11", false}};
  int v = 50;  // out of range, but loading shows it as it is
  dlg_.exchange = [&](CDataExchange* pDX) {
    DDX_Text(pDX, 101, v);
    DDV_MinMaxInt(pDX, v, 1, 10);
  };
  EXPECT_TRUE(dlg_.UpdateData(FALSE));
  for (const auto& r : ranges) {
    ::SetWindowTextA(Ctl(101), r.text);
    EXPECT_EQ(dlg_.UpdateData(TRUE) != FALSE, r.ok) << r.text;
  }
  // The bounds themselves are allowed: 1.5 passes and 1.6 fails.
  double d = 0;
  dlg_.exchange = [&](CDataExchange* pDX) {
    DDX_Text(pDX, 101, d);
    DDV_MinMaxDouble(pDX, d, -1.5, 1.5);
  };
  ::SetWindowTextA(Ctl(101), "1.5");
  EXPECT_TRUE(dlg_.UpdateData(TRUE));
  ::SetWindowTextA(Ctl(101), "1.6");
  EXPECT_FALSE(dlg_.UpdateData(TRUE));
}

// No control has the id 999, so PrepareCtrl throws CNotSupportedException rather than the
// CUserException of a refused value; UpdateData must still answer FALSE, in both directions.
TEST_F(DdxTest, MissingControlFailsTheExchange) {
  CString s;
  dlg_.exchange = [&](CDataExchange* pDX) { DDX_Text(pDX, 999, s); };
  EXPECT_FALSE(dlg_.UpdateData(FALSE));
  EXPECT_FALSE(dlg_.UpdateData(TRUE));
}

TEST_F(DdxTest, NotificationsWaitUntilTheExchangeIsOver) {
  dlg_.exchange = [&](CDataExchange*) { Notify(Ctl(101), 0x0300); };
  ASSERT_TRUE(dlg_.UpdateData(FALSE));
  EXPECT_EQ(dlg_.notified, 0);
  Notify(Ctl(101), 0x0300);
  // One and not two: the notification sent during the exchange has not been delivered afterwards
  // either.
  EXPECT_EQ(dlg_.notified, 1);
}

}  // namespace
