// What the sector pane's lists share in drawing their cells: the memory of the cells whose text
// changed, each marked until the next second of the clock is over; the mark itself (filled, or
// framed, as the system parameter "ShowDataUpdateBkClr" says); and the underline of the name
// under the mouse. UI thread only.
#pragma once
#include <map>

#include "platform/mfc/CString.h"
#include "platform/win32/wintypes.h"

class CDC;

namespace sector {

// The cells' last texts by key (a cell of a row: its symbol and field).
template <class Key>
class ChangeMarks {
 public:
  // Notes a cell's text at now (whole seconds); true while the cell is marked. A cell seen the
  // first time is no change.
  bool Note(const Key& key, const CString& text, long now) {
    auto it = m_cells.find(key);
    if (it == m_cells.end()) {
      m_cells.emplace(key, Cell{text, 0});
      return false;
    }
    if (it->second.text != text) {
      it->second.text = text;
      it->second.until = now + 1;
    }
    return it->second.until != 0 && now <= it->second.until;
  }
  // Marks a cell as changed to text at now, whatever it held before.
  void Mark(const Key& key, const CString& text, long now) { m_cells[key] = Cell{text, now + 1}; }
  bool IsMarked(const Key& key, long now) const {
    const auto it = m_cells.find(key);
    return it != m_cells.end() && it->second.until != 0 && now <= it->second.until;
  }
  // The marks that ran out by now are dropped (cleared: whether one was); true while any is left.
  bool Expire(long now, bool* cleared = nullptr) {
    bool any = false;
    if (cleared) *cleared = false;
    for (auto& [key, cell] : m_cells)
      if (cell.until != 0) {
        if (now > cell.until) {
          cell.until = 0;
          if (cleared) *cleared = true;
        } else {
          any = true;
        }
      }
    return any;
  }
  void Clear() { m_cells.clear(); }

 private:
  struct Cell {
    CString text;
    long until = 0;  // marked while the clock is not later
  };
  std::map<Key, Cell> m_cells;
};

// The mark of a changed cell over the rectangle: filled with fill, or framed with frame.
void DrawChangeMark(CDC* dc, const RECT& mark, COLORREF fill, COLORREF frame);
// A line under the text as drawn at the cell's left, vertically centred in the row from top
// of the height, no wider than the cell.
void UnderlineCellText(CDC* dc, const RECT& cell, int top, int rowHeight, const CString& text, COLORREF colour);

}  // namespace sector
