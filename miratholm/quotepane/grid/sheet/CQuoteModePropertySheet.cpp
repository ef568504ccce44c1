/*
 * Passes the kind string and mode 4 to the base sheet and adds both member pages.
 */
#include "miratholm/quotepane/grid/sheet/CQuoteModePropertySheet.h"

CQuoteModePropertySheet::CQuoteModePropertySheet(CWnd* parent) : TModePropertySheet(kKind, parent, 4, {}) {
  AddPage(&m_pageGeneral);
  AddPage(&m_pageGroups);
}

CQuoteModePropertySheet::~CQuoteModePropertySheet() = default;
