// The colour table dialogs: rows of a name and three colours, one colour-list column per colour.
// The field colour dialog edits the quote fields' colours, browsed by the title manager's field
// groups (special values -1, -2 and -3 allowed); the symbol colour dialog edits the symbol kinds'
// colours. The caller sets the rows and the three columns' offered colours, runs the dialog and
// reads the rows back on OK; the dialogs read and write no settings. UI thread only.
#pragma once
#include <map>
#include <vector>

#include "miratholm/common/controls/CColorListCtrl.h"
#include "platform/xtp/CXTListCtrl.h"
#include "platform/mfc/CComboBox.h"
#include "platform/mfc/CDialog.h"

class CGoxTitleMgr;
class CColorScheme;

struct ColorTableRow {
  CString name;
  COLORREF colors[3] = {0, 0, 0};
  int key = 0;  // the field id (field colours) or the row index (symbol colours)
};

struct ColorChoice {
  std::vector<COLORREF> colours;
  COLORREF defaultColour = 0;
};

class CColorTableDlg;

class CColorTableList : public CColorListCtrl {
 public:
  explicit CColorTableList(bool specials) : m_specials(specials) {}
  void SetDialog(CColorTableDlg* dlg) { m_dlg = dlg; }
  BOOL GetPalette(int row, int col, int* count, COLORREF** colours, COLORREF* defaultColour) override;
  // With the special values: "-1", "-2" and "-3" stand for them both ways.
  CString ColorToHexString(COLORREF colour) override;
  COLORREF HexStringToColor(const CString& text) override;
  // Another group's rows: no cell is being edited or marked current any more.
  void ForgetEditedCell();

 private:
  CColorTableDlg* m_dlg = nullptr;
  bool m_specials;
};

class CColorTableDlg : public CDialog {
 public:
  enum : UINT { kIdList = 1202, kIdGroups = 1242, kIdReset = 1101 };
  static constexpr COLORREF kNone = static_cast<COLORREF>(-1);

  CColorTableDlg(UINT idd, CWnd* parent, bool fields);
  ~CColorTableDlg() override = default;

  // FALSE (nothing changed) for no rows.
  BOOL SetRows(int count, const ColorTableRow* rows);
  // Copies at most count held rows; how many.
  int GetRows(int count, ColorTableRow* rows) const;
  const std::vector<ColorTableRow>& Rows() const { return m_rows; }
  // FALSE for a column outside 0..2 or no colours.
  BOOL SetColorChoice(int column, int count, const COLORREF* colours, COLORREF defaultColour);
  // The palette of a colour cell (list column 1..3 of a shown row).
  BOOL CellChoice(int row, int col, int* count, COLORREF** colours, COLORREF* defaultColour);
  CColorTableList& List() { return m_list; }
  // The row a shown list row stands for (-1 none).
  int RowOfShown(int shown) const;
  // The reset colours of a symbol row (the scheme's, white, black, black from row 6 on).
  static COLORREF ResetColor(CColorScheme* scheme, int row, int column);
  void SetScheme(CColorScheme* scheme) { m_scheme = scheme; }
  void SetTitleMgr(CGoxTitleMgr* titles) { m_titles = titles; }
  // The field colour dialog's shown group.
  void ShowGroup(int group);
  // Column 0 and the three equal colour columns (at most 150 each) over the available width,
  // column 0 measured at first before it takes the rest.
  static void SplitColumns(int available, int first, int* column0, int* colour);
  CXTHeaderCtrl& Header() { return m_header; }

 protected:
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  DECLARE_MESSAGE_MAP()

 private:
  void FitColumns();
  void Reset();

  bool m_fields;
  CColorTableList m_list;
  CXTHeaderCtrl m_header;
  CComboBox m_groups;
  ColorChoice m_choices[3];
  std::vector<ColorTableRow> m_rows;
  std::vector<int> m_shown;  // row per shown list row
  CColorScheme* m_scheme = nullptr;
  CGoxTitleMgr* m_titles = nullptr;
};

// The field colour dialog (resource 359) and the symbol colour dialog (358).
class CFieldColorDlg : public CColorTableDlg {
 public:
  enum { IDD = 359 };
  explicit CFieldColorDlg(CWnd* parent) : CColorTableDlg(IDD, parent, true) {}
};
class CSymbolColorDlg : public CColorTableDlg {
 public:
  enum { IDD = 358 };
  explicit CSymbolColorDlg(CWnd* parent) : CColorTableDlg(IDD, parent, false) {}
};
