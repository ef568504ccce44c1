#include "miratholm/trade/CViewBase.h"

#include "platform/mfc/AfxWinDefs.h"

IMPLEMENT_DYNCREATE(CViewBase, CWnd)
IMPLEMENT_DYNCREATE(CViewTabContainer, CViewBase)

BEGIN_MESSAGE_MAP(CViewBase, CWnd)
ON_WM_ERASEBKGND()
ON_MESSAGE(WM_INITIALUPDATE, OnInitialUpdateMsg)
END_MESSAGE_MAP()

LRESULT CViewBase::OnInitialUpdateMsg(WPARAM, LPARAM) {
  OnInitialUpdate();
  return 0;
}
