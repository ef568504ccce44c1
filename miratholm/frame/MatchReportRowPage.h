// The page of a fill double-clicked in a match-report pane's list, opened in the pane's main
// frame: the optional desktop (2) comes to the front, and the delivered configuration's address
// of the fill's market (type 60 for stock fills, which also sets the frame's match page; type 61
// for futures and options) opens with the fill's order number in place of its "%s".
#pragma once
#include "platform/mfc/CString.h"

class CWnd;

// FALSE when the pane has no main frame, the market has no address or the address is empty.
BOOL OpenMatchReportRowPage(CWnd* pPane, const CString& strText, int nMarket);
// The address of a template with the text in place of its first "%s"; any other '%' stays as
// it is (the template comes from the server and is never a format).
CString FormatMatchReportRowUrl(const CString& strTemplate, const CString& strText);
