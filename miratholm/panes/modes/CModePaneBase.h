// CModePaneBase: what the market and mode panes share beyond the pane base. The window joins the
// stock manager's notified windows while it exists; the font commands (6105 larger, 6106
// smaller, 6107 default), the settings sheet (6115), the restore-system-page command (6121,
// answered by posting 6122 to the owner main frame) and the title switch (7502) are answered
// here; colour-set changes (0x604) and refreshes (0x605) repaint. Painting goes through one
// off-screen DC per pane kind that lives as long as the program.
//
// A settings sheet runs inside a modal-dialog guard on a working copy and is refused while the
// page is locked; tests and the program's screenshots may install a sheet runner in place of the
// modal loop. UI thread only.
#pragma once
#include <functional>
#include <span>

#include "miratholm/layout/CPaneWnd.h"

class CCmdUI;
class CStockKey;
class CMemDCCache;
class CModePropertySheet;
class CColorScheme;

constexpr UINT kCmdFontLarger = 6105, kCmdFontSmaller = 6106, kCmdFontDefault = 6107;
constexpr UINT kCmdPaneSettings = 6115;
constexpr UINT kCmdRestoreSystemPage = 6121, kCmdRestoreSystemPageFrame = 6122;
constexpr UINT kCmdShowTitle = 7502;

// Runs a settings sheet: IDOK when the user accepted it. Unset: the sheet's modal loop.
using ModeSheetRunner = std::function<INT_PTR(CModePropertySheet* sheet)>;
void SetModeSheetRunner(ModeSheetRunner runner);

class CModePaneBase : public CPaneWnd {
  DECLARE_DYNAMIC(CModePaneBase)

 public:
  explicit CModePaneBase(int mode) : m_nPaneMode(mode) {}

  int PaneMode() const { return m_nPaneMode; }
  // The pane's settings of its mode; a cell of this mode that holds none gets the defaults.
  virtual CModeData* GetPaneSettings();
  // The settings sheet (command 6115): nothing without settings, while the page is locked or
  // while another modal dialog is up; TRUE when the user accepted and the settings were applied.
  BOOL OpenSettingsSheet();
  // The page document is marked modified (level 2: settings).
  void MarkModified(int level = 2);
  // The colour scheme of the pane (NULL without a paint host).
  CColorScheme* Scheme();
  COLORREF Color(int id);
  // Paints the pane through its kind's off-screen DC.
  void PaintBuffered(CDC* dc);
  // Shows the pane's context menu at a screen point (the keyboard's (-1, -1): the pane's top
  // left) after the common trimming and the settings item; the chosen command comes back to the
  // pane. The cell is its page's active one meanwhile.
  void TrackPaneMenu(CMenu* menu, CPoint point);
  // Whether the pane's context menu or settings sheet is up (rotations pause meanwhile).
  BOOL IsMenuOpen() const { return m_nMenuOpen > 0; }
  // The item of the settings sheet (6115) and, on a system page, of restoring it (6121).
  void AppendSettingsItems(CMenu* menu);
  // Only a system page can be saved as the shipped one: elsewhere its item (6121) goes.
  void RemoveSystemPageCommand(CMenu* menu);
  // Counted repaints caused by data notifications that concerned the pane.
  int DataRepaints() const { return m_nDataRepaints; }

 protected:
  // The pane's sheet: build it on a copy of the settings, run it through RunSheet and apply the
  // copy on IDOK; TRUE when applied.
  virtual BOOL RunSettingsSheet(CModeData* settings) { return FALSE; }
  INT_PTR RunSheet(CModePropertySheet* sheet);
  // Runs the pane's sheet on a copy of the settings (their base attributes, then their values);
  // TRUE when the user accepts it, the edited copy then in sheet.m_data.
  template <class TSheet, class TData>
  BOOL RunSheetOnCopy(TSheet& sheet, const TData& settings) {
    sheet.m_data.CopyBaseFrom(&settings);
    sheet.m_data = settings;
    return RunSheet(&sheet) == IDOK;
  }
  // The title band's flag that command 7502 switches: -1 for a pane without one.
  virtual int GetTitleFlag() { return -1; }
  virtual void SetTitleFlag(int) {}
  // After a font, title or refresh change: lay out again; the base repaints.
  virtual void OnLayoutChanged() {}
  virtual void OnRefreshData() {}
  virtual CMemDCCache* MemDCCache() { return nullptr; }
  void NoteDataRepaint() { ++m_nDataRepaints; }
  // A chart's plot: filled in the scheme's chart colour (41) and framed in its frame colour (70).
  void DrawPlotFrame(CDC* dc, const RECT& rc);
  // Whether a quote data notification concerns the key's data of one of the series: its record
  // names the key (its id or read id), and it is a whole refresh (kind 3), a tick list that
  // names one of them or names none (4, 5), or a tick of one of them (6).
  static bool DataNotifyConcerns(WPARAM kind, LPARAM data, CStockKey* key, std::span<const int> series);

  afx_msg int OnCreate(LPCREATESTRUCT cs);
  afx_msg void OnDestroy();
  afx_msg BOOL OnEraseBkgnd(CDC* dc) { return TRUE; }
  afx_msg void OnPaint();
  afx_msg void OnFontSize(UINT id);
  afx_msg void OnUpdateFontSize(CCmdUI* cmd);
  afx_msg void OnSettingsCommand();
  afx_msg void OnRestoreSystemPage();
  afx_msg void OnShowTitle();
  afx_msg void OnUpdateShowTitle(CCmdUI* cmd);
  afx_msg LRESULT OnColorsChanged(WPARAM, LPARAM);
  afx_msg LRESULT OnRefresh(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()

 private:
  int m_nPaneMode;
  int m_nDataRepaints = 0;
  int m_nMenuOpen = 0;
};
