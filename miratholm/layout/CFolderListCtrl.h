// CFolderListCtrl: the file list of the page dialogs. It lists the files of one extension (and,
// when asked, the sub-folders) of a folder, never above its root folder; opens sub-folders and
// goes up; deletes items on disk; and tells its owner what happened through a callback. Owners
// may also fill it with items of their own (CFolderItemInfo records it then owns).
//
// Display style 3 draws tiles (a picture above the title, the picture asked of the owner with
// notification 5); every other style draws one line per item. Display style 4 is the report
// view: once an owner gives it columns, a header row names them above the lines and each line's
// text is cut at its column's width.
//
// Notifications to the owner's callback: 1 a click, 2 the selection changed, 3 a file item was
// opened (double click or Enter), 4 the folder shown changed, 5 draw an item's picture (param a
// CFolderListCtrl::PreviewInfo*; answer non-zero when drawn), 6 the list was refreshed.
//
// Operation mask (SetOp): 2 delete, 4 rename, 8 new folder, 16 cut and copy, 32 paste; the
// list's own keys (Delete, F2, Ctrl+X, Ctrl+C, Ctrl+V) and its menu offer only what it allows.
//
// Paths are Windows paths of the program (code page), folders without a trailing '\'.
// UI thread only.
#pragma once
#include <memory>
#include <vector>

#include "platform/controls/commctrl.h"
#include "platform/mfc/CString.h"
#include "platform/mfc/CWnd.h"

struct CFolderItemInfo {
  CString fullName;  // path of a listed entry; the owner's text for an item it inserted
  CString title;     // the name shown
  int folder = 0;
  int image = -1;
  int reserved = 0;
};

// Told after a list renamed an item (to: its new path) or deleted it (to: empty), so that open
// documents follow their files. One hook for the process; NULL: nobody is told.
using FolderItemMovedHook = void (*)(const CString& from, const CString& to, BOOL folder);
void SetFolderItemMovedHook(FolderItemMovedHook hook);

class CFolderListCtrl : public CWnd {
 public:
  enum { kNotifyClick = 1, kNotifySelChange = 2, kNotifyOpen = 3, kNotifyFolder = 4, kNotifyPreview = 5, kNotifyRefreshed = 6 };
  struct PreviewInfo {
    int index;
    HDC dc;
    RECT rect;
  };
  typedef int (*NotifyProc)(int code, LPARAM param, void* owner);
  static constexpr int kTileWidth = 132;
  static constexpr int kTileHeight = 118;

  CFolderListCtrl();
  ~CFolderListCtrl() override;

  BOOL Create(const RECT& rect, CWnd* parent, UINT id);
  // Takes the place of the parent's control id (a placeholder of its dialog template): its
  // rectangle and id, the placeholder being destroyed. FALSE when the parent has no such control.
  BOOL CreateInPlaceOf(CWnd* parent, UINT id);

  void SetOp(int mask) { m_nOp = mask; }
  int GetOp() const { return m_nOp; }
  void SetSortStyle(int style) { m_nSort = style; }
  void SetDispStyle(int style);
  int GetDispStyle() const { return m_nDisp; }
  void SetNotifyProc(NotifyProc proc, void* owner) {
    m_proc = proc;
    m_owner = owner;
  }
  // Nothing cut or copied is offered for pasting any longer.
  void ClearCB() {
    m_clipboard.Empty();
    m_bCut = FALSE;
  }
  // Keeps the item for pasting: cut moves it on paste, copy copies it. FALSE without an item.
  BOOL DoCopyItemToCB(int index, BOOL cut);
  // Something cut or copied is still there to paste.
  BOOL IsCBAvailable() const;
  // Puts what was cut or copied into the folder shown: a name already taken there gets a number
  // ("name (2)"); a folder is never pasted into itself. A cut item is moved and the clipboard
  // emptied. FALSE when nothing was pasted.
  BOOL DoPasteFromCB();
  // Moves the item into a folder under the root (never into itself or below it, never over an
  // item of the same name) and lists the folder shown again. 0 when done; else the message id
  // that says why not (59325 a name already taken there, 0x7fffffff another failure).
  UINT DoMoveItem(int index, const CString& folder);

  // Lists start (root when start is not under it) with the files "*.<extension>"; sub-folders
  // too when subfolders is non-zero. FALSE when the folder cannot be listed (the list is empty).
  BOOL Show(const CString& root, const CString& start, const CString& extension, int subfolders, const CString& caption);
  // Lists the folder; when it lists the same folder again and has the focus, the item at
  // focusIndex is selected (a folder newly shown starts without a selection).
  virtual void Refresh(int focusIndex = 0);
  // Calls the owner's callback; 0 without one.
  virtual int SendNotify(int code, LPARAM param);

  int GetItemCount() const { return static_cast<int>(m_items.size()); }
  int GetSelectedIndex() const { return m_nSel; }
  void SetSelectedIndex(int index);
  // Several items may be selected (Ctrl+click adds or removes one, Shift+click a run).
  void SetMultiStyle(BOOL on = TRUE) { m_bMulti = on; }
  // The selected items in list order (the one selected item without the multiple style).
  std::vector<int> GetSelectedIndexes() const;
  void SetSelectedIndexes(const std::vector<int>& indexes);
  // A list whose items are never renamed, deleted or created from its own keys and menu.
  void SetPlain(BOOL on = TRUE) { m_bPlain = on; }
  BOOL GetCurSelInfo(CString& path, CString& name, int& isFolder) const;
  BOOL GetItemInfo(int index, CString& path, CString& name, int& isFolder) const;
  // The item whose full name equals name (ignoring case), -1 when none.
  int GetSpecifiedIndex(const CString& name) const;
  CString GetRootFolder() const { return m_root; }
  CString GetCurrentFolderName() const { return m_folder; }
  CString GetExtension() const { return m_ext; }
  BOOL MoveTo(const CString& name);
  BOOL CanMoveUp() const;
  BOOL MoveUp();
  // Asks the user (message 43710) and on Yes deletes the item's file (or empty folder) from
  // disk and lists the folder again: a page deleted cannot be had back.
  BOOL DoDeleteItem(int index);
  // Deletes without asking.
  BOOL DeleteItem(int index);
  // Opens an edit box over the item with its name: Enter (or leaving the box) renames it
  // (RenameItem), a refused name is explained and stays in the box to be mended; Escape leaves
  // the name as it was. FALSE without such an item.
  BOOL DoUIRenameItem(int index);
  // The edit box of a rename under way, NULL when none.
  CWnd* GetRenameEdit() const;
  // Ends the rename under way: commit renames with the box's text. FALSE when the name was
  // refused (the box stays).
  BOOL EndRename(BOOL commit);
  // Gives the item a new name in its own folder (a file keeps its extension) and selects it.
  // 0 when done; else the message id that says why not: 35071 a name that cannot be a file's
  // (path parts included), 59325 a name already taken, 0x7fffffff another failure.
  UINT RenameItem(int index, const CString& name);
  // Makes "New Folder" (or "New Folder (n)") in the folder shown.
  BOOL DoUINewFolder(const CString* name);

  // The report view's columns (display style 4): the title, the text's alignment (LVCFMT_LEFT,
  // LVCFMT_RIGHT or LVCFMT_CENTER) and a width; deleting the items keeps them. SetColumnWidth
  // with LVSCW_AUTOSIZE fits the column to the items' texts, with LVSCW_AUTOSIZE_USEHEADER to
  // them and its title.
  int InsertColumn(int index, const CString& title, int format = LVCFMT_LEFT, int width = -1);
  BOOL SetColumnWidth(int index, int width);
  void DeleteAllColumns();
  int GetColumnCount() const { return static_cast<int>(m_columns.size()); }
  CString GetColumnTitle(int index) const;
  int GetColumnWidth(int index) const;
  // The header row's rectangle in client coordinates; empty unless the report view has columns.
  CRect GetHeaderRect() const;

  // Items of the owner's own: text, image, and the record (owned by the list from now on).
  int InsertItem(int pos, const CString& text, int image, CFolderItemInfo* info);
  void DeleteAllItems();
  // The rectangle of item index in client coordinates (tiles or lines), empty when out of range.
  CRect GetItemRect(int index) const;
  int HitTest(CPoint pt) const;

 protected:
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* dc);
  afx_msg void OnLButtonDown(UINT flags, CPoint pt);
  afx_msg void OnLButtonDblClk(UINT flags, CPoint pt);
  afx_msg void OnKeyDown(UINT key, UINT repeat, UINT flags);
  afx_msg UINT OnGetDlgCode();
  afx_msg BOOL OnMouseWheel(UINT flags, short delta, CPoint pt);
  afx_msg void OnContextMenu(CWnd* wnd, CPoint pt);
  afx_msg LRESULT OnEndRenameMsg(WPARAM commit, LPARAM generation);
  DECLARE_MESSAGE_MAP()

  void ListFolder();
  void OpenItem(int index);
  int Columns() const;
  void EnsureVisible(int index);

  struct Item {
    CString text;
    int image = -1;
    std::unique_ptr<CFolderItemInfo> info;
  };
  std::vector<Item> m_items;
  struct Column {
    CString title;
    int format = LVCFMT_LEFT;
    int width = 100;
  };
  std::vector<Column> m_columns;
  BOOL HasHeader() const { return m_nDisp == 4 && !m_columns.empty(); }
  int TextWidth(const CString& text) const;
  int m_nSel = -1;
  std::vector<int> m_extra;  // further selected items of the multiple style
  BOOL m_bMulti = FALSE;
  BOOL m_bPlain = FALSE;
  int m_nTop = 0;  // scroll offset in pixels
  int m_nOp = 255;
  int m_nSort = 1;
  int m_nDisp = 1;
  int m_nSubfolders = 0;
  CString m_root, m_folder, m_ext, m_caption, m_clipboard;
  BOOL m_bCut = FALSE;
  std::unique_ptr<CWnd> m_renameEdit;
  CString m_renamePath;     // the item being renamed
  BOOL m_bEndingRename = FALSE;
  int m_renameGeneration = 0;
  CString m_listed;  // the folder listed last
  NotifyProc m_proc = nullptr;
  void* m_owner = nullptr;
};
