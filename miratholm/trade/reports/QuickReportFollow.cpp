/*
 * Builds the colon-separated trade link of a sent order and hands it to the one follower the
 * program has installed.
 */
#include "miratholm/trade/reports/QuickReportFollow.h"

#include <utility>

#include "clientlibs/goxTrade/COrder.h"

namespace {
// A function-local static is constructed on first use, so a follower can be installed even while
// other statics are still being initialised.
std::function<BOOL(CWnd*, const CString&)>& Follower() {
  static std::function<BOOL(CWnd*, const CString&)> follower;
  return follower;
}
CString Field(const CString& text) { return text.Find(':') >= 0 ? CString() : text; }
}  // namespace

CString QuickReportFollowLink(const COrder& order) {
  CString link;
  // Flags 1: the view of the query.
  link.Format("Q:%s:%d:%d:%s:%d", Field(order.TSID).GetString(), order.DealType, order.TT,
              Field(order.AccDeal).GetString(), 1);
  return link;
}

void SetQuickReportFollower(std::function<BOOL(CWnd*, const CString&)> follower) { Follower() = std::move(follower); }

BOOL FollowQuickReportOrder(CWnd* from, const COrder& order) {
  const auto& follower = Follower();
  return follower ? follower(from, QuickReportFollowLink(order)) : FALSE;
}
