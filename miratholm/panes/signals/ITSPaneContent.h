// What a time-and-sales pane (pane mode 5) drives its content window through: creation in the
// pane with the pane's title rectangle, its settings, fonts, colours, refresh, printing, layout,
// the title's text and the symbols shown. UI thread only.
#pragma once
#include "platform/mfc/CString.h"
#include "platform/windows.h"

class CDC;
class CFont;
class CListID;
class CWnd;
class VURModeData;

class ITSPaneContent {
 public:
  virtual ~ITSPaneContent() = default;
  virtual BOOL Create(CWnd* pPane, const RECT* rect, const RECT* titleRect, int nReserved) = 0;
  virtual void Close() = 0;
  virtual BOOL ApplySettings(CListID* list, VURModeData* settings) = 0;
  virtual void OnFontChanged() = 0;
  virtual void OnFontSizeChanged(int) { OnFontChanged(); }
  virtual void OnColorSchemeChanged() = 0;
  virtual void OnRefresh() = 0;
  virtual void Print(CDC* pDC, int scale) = 0;
  virtual void Layout(const RECT* client, const RECT* title, int nReserved) = 0;
  virtual void DrawTitle(CDC* pDC, const RECT* rect, CFont* font) = 0;
  virtual void SetMarqueeMode(int) {}
  // Returns the previous value.
  virtual BOOL SetMenuOpen(BOOL open) {
    const BOOL old = m_bMenuOpen;
    m_bMenuOpen = open;
    return old;
  }
  // The symbols of the shown rows joined by ","; their number.
  virtual int GetSymbols(CString& out) = 0;
  virtual int OnDataNotify(int, void*) { return 0; }
  virtual int OnListNotify(int, void*) { return 0; }
  // The pane was shown or hidden.
  virtual void OnShown(BOOL) {}

 protected:
  BOOL m_bMenuOpen = FALSE;
};

// The pane's column model that its contents ask for the columns they show: the number of symbol
// columns leading them, a column's kind (INT_MIN for none) and the quote field it shows (INT_MIN
// for none), columns counted from 0 across the shown ones.
class ITSPaneColumns {
 public:
  virtual ~ITSPaneColumns() = default;
  virtual int GetLeadColumnCount() = 0;
  virtual int GetColumnKind(int column) = 0;
  virtual int GetColumnField(int column) = 0;
};
