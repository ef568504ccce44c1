/*
 * Turns a handler name into a new page object that the caller owns. CreateFuturesPage tries three
 * sources in order: the fixed table of names and makers, the table-page specs, and finally
 * CreateHKRowPage. Several names can share one class, with the maker supplying the constructor
 * arguments that tell them apart.
 */
#include "tsholm/pages/TSFutPageFactory.h"

#include <cstring>

#include "tsholm/pages/CXMLParser_FutAccountPages.h"
#include "tsholm/pages/CXMLParser_FutOrderPages.h"
#include "tsholm/pages/CXMLParser_FutQueryOrder.h"
#include "tsholm/pages/CXMLParser_FutQueryPages.h"
#include "tsholm/pages/CXMLParser_HKBankBalance.h"
#include "tsholm/pages/CXMLParser_HKPages.h"
#include "tsholm/pages/CXMLParser_XPages.h"

namespace {

// A plain function pointer carries no data, so a fixed constructor argument has to be built into
// the maker itself.
typedef std::unique_ptr<CXMLParser> (*Factory)(int flag);

template <class Page>
std::unique_ptr<CXMLParser> Make(int) {
  return std::make_unique<Page>();
}

struct Entry {
  const char* name;
  Factory make;
};

// Fixes the argument at compile time and ignores the caller's flag: CXMLParser_FutQueryHisOrder
// gets 0 and CXMLParser_FutQueryHisOrderEx gets 1, both from one class.
template <class Page, int Arg>
std::unique_ptr<CXMLParser> MakeWith(int) {
  return std::make_unique<Page>(Arg);
}

// The one maker in the table that passes the caller's flag on, as the page's form.
std::unique_ptr<CXMLParser> MakePosition(int form) { return std::make_unique<CXMLParser_FutPosition>(form); }
// One class serves three names here, so each maker passes in the handler name, the page address
// and two switches.
std::unique_ptr<CXMLParser> MakeEquity(int) {
  return std::make_unique<CXMLParser_FutTextPage>("CXMLParser_FutEquity", "efEquity.aspx", false, true);
}
std::unique_ptr<CXMLParser> MakeMergeTrans(int) {
  return std::make_unique<CXMLParser_FutTextPage>("CXMLParser_FutmergeTrans", "efmergeTrans.aspx", false, false);
}
std::unique_ptr<CXMLParser> MakeTrans(int) {
  return std::make_unique<CXMLParser_FutTextPage>("CXMLParser_FutTrans", "efTrans.aspx", true, false);
}

// With the form as a template argument, each of the four bank balance names gets its own function
// to point at.
template <CXMLParser_HKBankBalance::Form F>
std::unique_ptr<CXMLParser> MakeBankBalance(int) {
  return std::make_unique<CXMLParser_HKBankBalance>(F);
}

std::unique_ptr<CXMLParser> MakeXOrder(int) { return std::make_unique<CXMLParser_XOrderPage>(false); }
std::unique_ptr<CXMLParser> MakeXCancel(int) { return std::make_unique<CXMLParser_XOrderPage>(true); }

// The search stops at the first match, so a repeated name would hide the later entry; otherwise
// the order is free.
const Entry kPages[] = {
    {"CXMLParser_XMultiCancelOrder", MakeXCancel},
    {"CXMLParser_XMultiOrder", MakeXOrder},
    {"CXMLParser_HKBankBalance", MakeBankBalance<CXMLParser_HKBankBalance::kFirst>},
    {"CXMLParser_HKBankBalance2", MakeBankBalance<CXMLParser_HKBankBalance::kFollowUp>},
    {"CXMLParser_HKBankBalance2Ex", MakeBankBalance<CXMLParser_HKBankBalance::kFollowUpEmpty>},
    {"CXMLParser_HKBankBalance2Ex2", MakeBankBalance<CXMLParser_HKBankBalance::kFollowUpTimeOut>},
    {"CXMLParser_FutClosedPosition", Make<CXMLParser_FutClosedPosition>},
    {"CXMLParser_FutEquity", MakeEquity},
    {"CXMLParser_FutHisMatch", Make<CXMLParser_FutHisMatch>},
    {"CXMLParser_FutIQuery", Make<CXMLParser_FutIQuery>},
    {"CXMLParser_FutMatch", Make<CXMLParser_FutMatch>},
    {"CXMLParser_FutPosition", MakePosition},
    {"CXMLParser_FutPositionEx", Make<CXMLParser_FutPositionEx>},
    {"CXMLParser_FutQueryAll", Make<CXMLParser_FutQueryAll>},
    {"CXMLParser_FutQueryOrder", Make<CXMLParser_FutQueryOrder>},
    {"CXMLParser_FutQueryOrderDetail", Make<CXMLParser_FutQueryOrderDetail>},
    {"CXMLParser_FutQueryHisOrder", MakeWith<CXMLParser_FutQueryHisOrder, 0>},
    {"CXMLParser_FutQueryHisOrderEx", MakeWith<CXMLParser_FutQueryHisOrder, 1>},
    {"CXMLParser_FutQueryHisWithdraw", MakeWith<CXMLParser_FutQueryWithdraw, 1>},
    {"CXMLParser_FutQueryTrade", Make<CXMLParser_FutQueryTrade>},
    {"CXMLParser_FutQueryWithdraw", MakeWith<CXMLParser_FutQueryWithdraw, 0>},
    {"CXMLParser_FutTrans", MakeTrans},
    {"CXMLParser_FutTransEx", Make<CXMLParser_FutTransEx>},
    {"CXMLParser_FutmergeTrans", MakeMergeTrans},
    {"CXMLParser_FutIExecute", Make<CXMLParser_FutIExecute>},
    {"CXMLParser_FutIOrderCancel", Make<CXMLParser_FutIOrderCancel>},
    {"CXMLParser_FutIOrderMultiCancel", Make<CXMLParser_FutIOrderMultiCancel>},
    {"CXMLParser_FutIOrderSet", Make<CXMLParser_FutIOrderSet>},
    {"CXMLParser_FutModifyOrder", Make<CXMLParser_FutModifyOrder>},
    {"CXMLParser_FutMultiCancelOrder", Make<CXMLParser_FutMultiCancelOrder>},
    {"CXMLParser_FutMultiOrder", Make<CXMLParser_FutMultiOrder>},
    {"CXMLParser_FutOrder", Make<CXMLParser_FutOrder>},
};

}  // namespace

// The null check comes first because strcmp needs a real string. Matching is exact and
// case-sensitive, so CXMLParser_FutmergeTrans needs its small m.
std::unique_ptr<CXMLParser> CreateFuturesPage(const char* handlerName, int flag) {
  if (!handlerName) return nullptr;
  for (const Entry& e : kPages)
    if (std::strcmp(e.name, handlerName) == 0) return e.make(flag);
  // Reached only by names absent from the table; the spec sets the page up and the flag is not
  // used.
  if (const TSFutTableSpec* spec = FindFutTableSpec(handlerName)) return std::make_unique<CXMLParser_FutTablePage>(*spec);
  return CreateHKRowPage(handlerName, flag);
}
