// The K-line pane's actions: one small command object per chart command that its quick codes,
// keys and chart windows run on the pane (CKChartPaneAction::Execute). The list dialogs choose
// a frequency or a chart type on a working copy of the settings, which the pane takes over;
// the toggles flip a display flag of the live settings and repaint. The frequency and chart-type
// lists are numbered, and typed digits pick their lines. UI thread only.
#pragma once
#include <memory>
#include <vector>

#include "platform/mfc/CDialog.h"
#include "platform/mfc/CListBox.h"

class CPaneWnd;
class CKChartPaneWnd;
class CKChartModeData;

class CKChartPaneAction {
 public:
  virtual ~CKChartPaneAction() = default;
  virtual void Execute(CPaneWnd* pane) = 0;
};

// The kinds of actions, each with at most one value (a command id, a count or a flag).
enum class KChartActionKind {
  None, ToolCmd, FreqDlg, TypeDlg, RemoveSubChart, ToggleGrid, ToggleHighLow, ToggleInspector, StepSymbol,
  PostCmd, SymbolCmd, ToggleCoord, PairedFreq, ToggleRightScale, ToggleMAMarks, ToggleValueLabels, ToggleMALabels,
  Layout, MaximizeArea, NextArea, Scroll, SubChartDlg, SubChartParamDlg, AddSubChart,
};

class CKChartSimpleAction : public CKChartPaneAction {
 public:
  explicit CKChartSimpleAction(KChartActionKind kind, int value = 0) : m_kind(kind), m_value(value) {}
  void Execute(CPaneWnd* pane) override;
  KChartActionKind GetKind() const { return m_kind; }
  int GetValue() const { return m_value; }

 private:
  KChartActionKind m_kind;
  int m_value;
};

// The action of a quick-code index of code set 3; layout 0 knows no indexes 29 and 30.
std::unique_ptr<CKChartSimpleAction> MakeKChartQuickCodeAction(int index, int layout);
// The frequency command paired with a frequency (its adjusted form and back); 0 for none.
UINT KChartPairedFreqCommand(int freq);

// A list box whose typed digits select the item of that number: digits typed within two seconds
// of a number's first digit extend it, leading digits falling away while the number is beyond the
// list. Other characters are swallowed. It tells its parent with 0x5F4 after every digit.
class CNumberedListBox : public CListBox {
 public:
  // One digit typed at `now` (whole seconds); other characters do nothing.
  void TypeDigit(UINT ch, long long now);
  const CString& GetTypedNumber() const { return m_digits; }

 protected:
  afx_msg void OnChar(UINT ch, UINT repeat, UINT flags);
  DECLARE_MESSAGE_MAP()

 private:
  CString m_digits;
  long long m_start = 0;
  bool m_begun = false;
};

// What the list-choice dialog shows and where its choice goes.
class CListChoiceSource {
 public:
  virtual ~CListChoiceSource() = default;
  virtual int GetSelIndex() { return -1; }
  virtual void SetSelIndex(int) {}
  virtual void Load(CKChartModeData*) {}
  virtual void Save(CKChartModeData*) {}
  virtual void Fill() {}
  void GetItems(std::vector<CString>* out) const { *out = m_items; }
  CString GetTitle() const { return m_title; }
  void LoadAndFill(CKChartModeData* s) {
    Load(s);
    Fill();
  }
  // "%-3d  text": the 1-based number in three columns, two blanks, the text.
  static void FormatItem(int index, int count, CString* text);
  int GetValue() const { return m_value; }
  void SetValue(int v) { m_value = v; }

 protected:
  std::vector<CString> m_items;
  CString m_title;
  int m_value = 1;
};

class CFreqChoiceSource : public CListChoiceSource {
 public:
  int GetSelIndex() override;
  void SetSelIndex(int index) override;
  void Load(CKChartModeData* s) override;
  void Save(CKChartModeData* s) override;
  void Fill() override;
};

class CChartTypeChoiceSource : public CListChoiceSource {
 public:
  int GetSelIndex() override;
  void SetSelIndex(int index) override;
  void Load(CKChartModeData* s) override;
  void Save(CKChartModeData* s) override;
  void Fill() override;
};

constexpr UINT IDD_LIST_CHOICE = 340;

class CListChoiceDlg : public CDialog {
 public:
  explicit CListChoiceDlg(CWnd* parent);
  void SetSource(CListChoiceSource* source) { m_source = source; }

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  afx_msg void OnSelChange();
  DECLARE_MESSAGE_MAP()

 private:
  void FillList();
  // A list much taller than its lines shrinks to them (and one more line), its frame, buttons and
  // the dialog with it.
  void FitToItems();
  CNumberedListBox m_list;
  CListChoiceSource* m_source = nullptr;
};
