// The window side of the framework, gathered: message maps and command routing, windows,
// device contexts and drawing objects, frames and the application. Includes the non-window
// part (afx.h) first. The controls' wrappers include it (CButton.h ... CComboBox.h, and
// afxcmn.h for the common controls).
#pragma once
#include "platform/mfc/afx.h"
#include "platform/mfc/AfxWinDefs.h"
#include "platform/mfc/CRect.h"
#include "platform/mfc/CGdiObject.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CCmdTarget.h"
#include "platform/mfc/CCmdUI.h"
#include "platform/mfc/CWnd.h"
#include "platform/mfc/CMenu.h"
#include "platform/mfc/afxmsg.h"
#include "platform/mfc/CFrameWnd.h"
#include "platform/mfc/CMDIFrameWnd.h"
#include "platform/mfc/CControlBar.h"
#include "platform/mfc/CDocument.h"
#include "platform/mfc/CView.h"
#include "platform/mfc/CDocTemplate.h"
#include "platform/mfc/CWinApp.h"
#include "platform/mfc/CDialog.h"
#include "platform/mfc/DDX.h"
#include "platform/mfc/CPropertyPage.h"
#include "platform/mfc/CPropertySheet.h"
