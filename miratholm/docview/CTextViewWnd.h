// CTextViewWnd: the base of the hosted views that show a symbol's data pages. It owns the shown
// symbol's data key and the symbol text, registers with the stock manager for its notices, and
// defines the life cycle its subclasses fill in: create content, subscribe, draw, reload,
// unsubscribe, destroy content.
//
// CTextScreenWnd: a fixed grid of character cells (rows of exactly `columns` bytes, blank
// filled) in one font, drawn line under line in colour 21 on colour 20 of the window's scheme.
// The page helpers below turn a typed page number into a page symbol and lay page bytes, stored
// row by row, into a screen.
//
// UI thread only.
#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "miratholm/docview/CChildViewWnd.h"
#include "platform/mfc/CGdiObject.h"
#include "platform/mfc/CStatic.h"

class CStockKey;

class CTextViewWnd : public CChildViewWnd {
  DECLARE_DYNCREATE(CTextViewWnd)
 public:
  CTextViewWnd();
  ~CTextViewWnd() override;

  virtual BOOL CreateContent() { return TRUE; }
  virtual void DestroyContent() {}
  virtual BOOL Redraw() { return TRUE; }
  virtual BOOL Subscribe() { return TRUE; }
  virtual void Unsubscribe() {}
  virtual void UpdateData() {}
  virtual BOOL Reload() { return TRUE; }
  virtual void Draw(CDC* pDC) {}

  CStockKey* GetStockKey() const { return m_pKey.get(); }
  const CString& GetSymbol() const { return m_strSymbol; }

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnDestroy();
  afx_msg void OnPaint();
  afx_msg LRESULT OnColorSetChange(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnRefresh(WPARAM wParam, LPARAM lParam);
  afx_msg void OnUpdateAlwaysOn(CCmdUI* pCmdUI);
  DECLARE_MESSAGE_MAP()

  std::unique_ptr<CStockKey> m_pKey;
  CString m_strSymbol;

 private:
  bool m_registered = false;
};

class CTextScreenWnd : public CStatic {
  DECLARE_DYNAMIC(CTextScreenWnd)
 public:
  CTextScreenWnd();
  ~CTextScreenWnd() override;

  // A font of that face at the default size; FALSE without a window or font.
  BOOL SetFontFace(LPCSTR szFace);
  // Sizes the window to the grid and blanks every line; FALSE without a window or for 0 rows
  // or columns.
  BOOL SetSize(int nRows, int nColumns);
  // Copies the text into a line from the column on, cut at the line's end (a double-byte
  // character is never split); FALSE outside the grid.
  BOOL WriteText(int nRow, int nColumn, const CString& strText, BOOL bRedraw);
  virtual void Draw(CDC* pDC);

  int GetRows() const { return m_nRows; }
  int GetColumns() const { return m_nColumns; }
  int GetCharWidth() const { return m_nCharWidth; }
  int GetLineHeight() const { return m_nLineHeight; }
  CString GetLine(int nRow) const;

  BOOL PreCreateWindow(CREATESTRUCT& cs) override;

 protected:
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnPaint();
  DECLARE_MESSAGE_MAP()

 private:
  std::unique_ptr<CFont> m_pFont;
  int m_nCharWidth = 8;
  int m_nLineHeight = 16;
  int m_nRows = 0;
  int m_nColumns = 0;
  std::vector<CString> m_lines;
};

// A typed page number as a page symbol: digits only, at most four, optionally followed by "."
// and the market suffix in any case; padded to four digits with the suffix appended (1 ->
// 0001.HK). Accepted when listed says the directory holds it, or for page 9999.
BOOL NormaliseTelePageId(CString& strText, const CString& strSuffix, const std::function<bool(const CString&)>& listed);
// Page bytes from offset on into the screen, row by row: a range starting inside a row fills it
// to its end and goes on at column 0 of the next. Nothing for no data or an empty screen.
BOOL WriteTeleCells(CTextScreenWnd& screen, int nOffset, const char* pData, int nLength);
