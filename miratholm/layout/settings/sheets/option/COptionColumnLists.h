// The two lists of an option chain column page: the columns on offer and the grid's columns in
// order, closed by an end marker that is no column, never moves and keeps nothing below it. The
// settings sheet's page and the settings wizard's page hold one each over their own controls.
// UI thread only.
#pragma once
#include "clientlibs/goxUI/CGoxIconButton.h"
#include "platform/mfc/CButton.h"
#include "platform/mfc/CListBox.h"
#include "platform/mfc/CPtrArray.h"

class CGoxTitleMgr;
class CWnd;

class COptionColumnLists {
 public:
  static constexpr DWORD_PTR kEndMarker = static_cast<DWORD_PTR>(-1);

  COptionColumnLists(CListBox& available, CListBox& chosen, CButton& add, CButton& remove, CGoxIconButton& up,
                     CGoxIconButton& down)
      : m_available(available), m_chosen(chosen), m_add(add), m_remove(remove), m_up(up), m_down(down) {}

  // The title manager of the paint host, or null.
  static CGoxTitleMgr* Titles();

  bool IsColumn(int index);
  // Every offered column that has a name, in the offered order.
  void FillAvailable();
  // The named columns of ids, then the end marker, selected.
  void ListColumns(CGoxTitleMgr* titles, const CUIntArray& ids);
  void UpdateAddRemove();
  void UpdateMoveButtons(int index);
  // Removes column at and reoffers the others; the entry selected after it.
  int RemoveAt(int at);
  // Swaps the selected column with its neighbour; without a selection, tells the user message nothingSelected.
  void Move(CWnd* page, UINT nothingSelected, bool up);
  // The chosen columns' ids, in order.
  void ColumnIds(CUIntArray* ids);

 private:
  CListBox& m_available;
  CListBox& m_chosen;
  CButton& m_add;
  CButton& m_remove;
  CGoxIconButton& m_up;
  CGoxIconButton& m_down;
};

// The controls of an option chain column page, with the lists' rules over them; a column page
// derives from it besides its page class.
struct COptionColumnControls {
  CButton m_btnAdd, m_btnRemove;
  CGoxIconButton m_btnUp, m_btnDown;
  CListBox m_lbAvailable, m_lbChosen;
  COptionColumnLists m_lists{m_lbAvailable, m_lbChosen, m_btnAdd, m_btnRemove, m_btnUp, m_btnDown};
};
