#include "miratholm/layout/settings/sheets/tick/CTickModePropertySheet.h"

// Alt+D, Alt+P and Alt+T show the general, chart and rotation pages.
CTickModePropertySheet::CTickModePropertySheet(CWnd* pPane)
    : TModePropertySheet(kKind, pPane, 1, {"(&D)", "(&P)", "(&T)"}) {
  AddPage(&m_pageGeneral);
  AddPage(&m_pageChart);
  AddPage(&m_pageRotate);
}

CTickModePropertySheet::~CTickModePropertySheet() = default;
