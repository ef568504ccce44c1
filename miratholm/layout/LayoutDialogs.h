// The small dialogs of page layouts: the order dialog of a cell's tabs or a document's
// pages (move names up and down, rename them), the choice of how a copied cell is pasted, and
// the link picker that links the page's cells by clicking them.
//
// UI thread only.
#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "platform/mfc/CDialog.h"
#include "platform/mfc/CString.h"

constexpr UINT kOrderDialog = 217;
constexpr UINT kPasteDialog = 216;
constexpr UINT kLinkDialog = 207;
constexpr UINT kPaneUserDialog = 222;
constexpr UINT kEntryNameDialog = 226;

// The name dialog of the order dialog's rename: one edit (1121) holding the entry's name; OK asks
// the accept test with the text, and a refused name is cleared for another try.
class CEntryNameDlg : public CDialog {
 public:
  enum { kEdit = 1121 };
  CEntryNameDlg(const CString& name, std::function<BOOL(const CString&)> accept, CWnd* parent);
  CString GetName() const { return m_name; }

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;

 private:
  CString m_name;
  std::function<BOOL(const CString&)> m_accept;
};

class COrderDlg : public CDialog {
 public:
  enum { kList = 1202, kUp = 1101, kDown = 1102, kRename = 1103 };
  // names in their order; current: the index of the active item.
  COrderDlg(const std::vector<CString>& names, int current, CWnd* parent);
  // For each new position the old index of the item now there, and the names in the new order.
  const std::vector<int>& GetOrder() const { return m_order; }
  const std::vector<CString>& GetNames() const { return m_names; }
  // The position the item that was active has now.
  int GetCurrent() const;

  // The moves the buttons make, on the lists (the list box follows when the window exists); up
  // is disabled on the first entry, down on the last.
  void MoveSelection(int step);
  // The selected entry takes the name (blanks around it dropped); an empty name or one another
  // entry has is refused with a message and changes nothing (FALSE).
  BOOL RenameSelection(const CString& name);
  // The rename button: the name dialog over this one, for the selected entry.
  void OpenRenameDialog();
  void Select(int pos);
  int GetSelection() const { return m_nSel; }

 protected:
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 private:
  void FillList();

  std::vector<CString> m_names;
  std::vector<int> m_order;
  int m_nCurrent;
  int m_nSel;
};

// How a copied cell goes into the active cell: 0 its tabs appended, 1 its active tab as one new
// tab, 2 the whole cell replaced, 3 the active tab replaced.
class CPasteCellDlg : public CDialog {
 public:
  enum { kFirstChoice = 1161 };
  explicit CPasteCellDlg(CWnd* parent, int choice = 0);
  int GetChoice() const { return m_nChoice; }

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;

 private:
  int m_nChoice;
};

class CPageViewWnd;
class CPaneFrame;

// The link picker: while it holds the mouse, a click on a cell of the page puts every tab of
// that cell into the source cell's group and shows it the group's list and symbol. The caption
// drags the picker; its close box, its button, Enter and Escape end it (always IDOK).
class CPaneLinkPickerDlg : public CDialog {
 public:
  enum { kText = 1201 };
  enum Spot { kNowhere, kFrame, kCaption, kCloseBox, kButton };
  // The source cell, when unlinked, joins the page's first free group at once.
  CPaneLinkPickerDlg(CPageViewWnd* view, CPaneFrame* source);

  // Shows the picker and runs its own loop with the mouse captured until it ends.
  INT_PTR DoModal() override;
  // Shows the picker and captures the mouse, without running the loop (Handle takes the
  // messages); FALSE when the window cannot be made.
  BOOL Start();
  // One message of the loop; FALSE once the picker has ended.
  BOOL Handle(const MSG& msg);
  BOOL IsRunning() const { return m_bRunning; }

  int GetGroup() const { return m_nGroup; }
  CPaneFrame* FrameAt(POINT screen) const;
  Spot SpotAt(POINT screen) const;
  HCURSOR CursorAt(POINT screen) const;
  // The cursor over a cell while links are picked, by the colour style of the view.
  static HCURSOR FrameCursor(CPageViewWnd* view);

 private:
  void Pick(CPaneFrame* frame);
  void End();

  CPageViewWnd* m_pView;
  CPaneFrame* m_pSource;
  int m_nGroup = -1;
  BOOL m_bRunning = FALSE;
  BOOL m_bDragging = FALSE;
  CPoint m_dragFrom;
};

// The pane's own choices that a system page keeps for the user: own font, own symbol, own list,
// the tick pane's sub-mode (mode 1), the K-line pane's second symbol (mode 10) and the trade
// bar's link (modes 1 and 10). Boxes of other modes are unchecked and disabled.
class CPaneUserSettingsDlg : public CDialog {
 public:
  enum { kFirstBox = 1181, kBoxCount = 6 };
  CPaneUserSettingsDlg(CWnd* parent, int mode);
  // Box i (0..5) before and after the dialog.
  void SetValue(int box, BOOL on);
  BOOL GetValue(int box) const;
  BOOL IsBoxEnabled(int box) const;

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;

 private:
  int m_nMode;
  BOOL m_values[kBoxCount] = {};
};
