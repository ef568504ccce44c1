// The frame's symbol-list choosers follow a list a pane takes from its settings.
#include "miratholm/frame/MainFrame.h"

void CMainFrame::SyncListSelectors(int nPaneMode, const CListID* pList) { SetSymbolComboList(nPaneMode, pList); }

void CMainFrame::UpdateListBars(int nPaneMode, CListID* pList) { SyncListSelectors(nPaneMode, pList); }
