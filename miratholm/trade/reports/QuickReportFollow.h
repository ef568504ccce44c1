// After the quick report's cancel or change went out, the main frame of the report follows the
// order to the trade desktop: the desktop shows the order query view of the order's service,
// kind and trade type, and queries the order's account there.
#pragma once
#include <functional>

#include "platform/mfc/CString.h"

class COrder;
class CWnd;

// The trade link of that view: "Q:<service>:<market type>:<order kind>:<account>:1" (a query;
// the market type is the order's DealType, its kind the trade type TT).
// A field that would carry the link's separator is left empty, so it cannot shift the others.
CString QuickReportFollowLink(const COrder& order);
// Who runs a trade link for a window's main frame (the program sets it; none: nothing follows).
void SetQuickReportFollower(std::function<BOOL(CWnd* from, const CString& link)> follower);
// Follows the order from the window; FALSE when nobody could.
BOOL FollowQuickReportOrder(CWnd* from, const COrder& order);
