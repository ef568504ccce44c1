// The editor of the common pages (the main frame's short list of a name and a page path each):
// the left tree shows the page files of the user page folder with their sub-folders, the right
// tree the chosen pages in order. Pages are added from the left (at most 20, names made unique),
// moved up and down, renamed and removed on the right; OK hands the new list back.
//
// The caller (the main frame's command 6000) gives its pairs, runs the dialog and, on IDOK,
// replaces all its common pages by GetResult() and rebuilds its menu entries. UI thread only.
#pragma once
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "clientlibs/goxUI/CGoxIconButton.h"
#include "platform/mfc/CDialog.h"
#include "platform/mfc/CToolTipCtrl.h"
#include "platform/xtp/CXTResizeDialog.h"
#include "platform/mfc/CString.h"
#include "platform/mfc/CImageList.h"
#include "platform/mfc/CTreeCtrl.h"

constexpr UINT kCommonPageDialog = 200;
constexpr int kMaxCommonPages = 20;

class CCommonPageEditDlg : public CXTResizeDialog {
 public:
  enum { kPages = 1281, kChosen = 1282, kAdd = 1104, kUp = 1102, kDown = 1103, kRename = 1105, kRemove = 1106 };
  // Pairs whose path is empty are dropped. "page://[Mirat.INSTALLFOLDER]" in a path stands for the
  // installation folder (installFolder, no trailing '\').
  CCommonPageEditDlg(const std::vector<CString>& paths, const std::vector<CString>& names, CWnd* parent = nullptr,
                     const CString& installFolder = CString());
  ~CCommonPageEditDlg() override;

  // After IDOK: the chosen pages in their order, (path, name) each, at most 20.
  std::vector<std::pair<CString, CString>> GetResult() const;
  const std::vector<CString>& GetResultNames() const { return m_resultNames; }
  const std::vector<CString>& GetPaths() const { return m_paths; }

  // What the buttons do (also reached through them): add the page selected in the left tree,
  // move the selected chosen page up or down, rename it (FALSE, with a message, when the name is
  // refused), remove it.
  void AddSelected();
  // A double click at point (the left tree's client coordinates) adds the page when it lands on
  // an item's icon or label; one beside the items, or on an expand button, adds nothing.
  void AddDoubleClicked(CPoint point);
  void MoveSelected(int step);
  BOOL RenameSelected(const CString& text);
  void RemoveSelected();
  CTreeCtrl& GetPageTree() { return m_left; }
  CTreeCtrl& GetChosenTree() { return m_right; }
  // The left tree's item of a page path, nullptr when not listed.
  HTREEITEM FindPage(const CString& path) const;
  std::vector<CString> GetChosenNames() const;
  // A click at point (the chosen tree's client coordinates) selects the item there, or clears
  // the selection beside the items.
  void ChosenClicked(CPoint point);
  CToolTipCtrl& GetTips() { return m_tips; }

 protected:
  BOOL PreTranslateMessage(MSG* msg) override;
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  void OnOK() override;

 private:
  struct Node {
    CString name, path;
    std::vector<std::unique_ptr<Node>> children;
  };
  void Fill(const CString& folder, HTREEITEM parent, Node& node);
  void UpdateButtons();
  CString UniqueName(const CString& name) const;

  std::vector<CString> m_paths, m_names, m_resultNames;
  std::map<CString, CString> m_map;
  Node m_root;
  CTreeCtrl m_left, m_right;
  // The chosen pages' pictures (bitmap 1001).
  CImageList m_images;
  CGoxIconButton m_btnUp, m_btnDown, m_btnRename, m_btnRemove;
  CToolTipCtrl m_tips;
};
