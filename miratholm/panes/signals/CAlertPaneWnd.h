// The time-and-sales pane's alert view (pane mode 5, UI type 1): the title strip with the alert
// grid's list-mode buttons and search, the grid, and its side tabs at the bottom. The pane holds
// its content only through ITSPaneContent; the title controls' commands and the tab strip's
// notices go to the grid.
#pragma once
#include <memory>

#include "miratholm/layout/CPaneWnd.h"
#include "miratholm/panes/signals/CAlertGrid.h"

class VURModeData;

class CAlertPaneWnd : public CPaneWnd {
  DECLARE_DYNCREATE(CAlertPaneWnd)

 public:
  static constexpr int kMode = 5;
  CAlertPaneWnd();
  ~CAlertPaneWnd() override;

  VURModeData* GetSettings();
  CAlertGrid* GetGrid() { return m_pGrid; }
  void OnInitialUpdate() override;
  void OnShowPane(BOOL shown) override;
  void Draw(CDC* pDC) override;
  void Paint(CDC* pDC, int scale) override;
  CRect GetTitleRect() const;
  // Keys typed into the grid's search go to it, not to the frame's symbol entry.
  BOOL PreTranslateMessage(MSG* pMsg) override;

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnDestroy();
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  DECLARE_MESSAGE_MAP()

  void Relayout();

  CAlertGrid* m_pGrid = nullptr;  // owned; also the content below
  ITSPaneContent* m_pContent = nullptr;
};

// Pane mode 5 shows the alert view unless another time-and-sales pane took the mode already;
// its settings are the time-and-sales settings.
void RegisterAlertPaneMode();
