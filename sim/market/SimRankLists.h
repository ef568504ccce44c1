// The ranked lists the simulated quote server keeps for the Shanghai and Shenzhen A shares, by
// list id, ranked from the market as it stands (a source's GetSnapshot and GetCancelOrders):
// - "02A.SH" (Shanghai), "02B.SH" (Shenzhen): the industries of the exchange's A shares by the
//   mean change of their traded members in hundredths of a percent (field 51), each followed in
//   tick table 28 by its members ranked by their own change (field 256 the number of members);
// - "03AB.SH" / "03AA.SH" (Shanghai), "03BB.SH" / "03BA.SH" (Shenzhen): the ten largest
//   withdrawn single orders of the buy side (…B) and of the sell side (…A) by volume (51), with
//   the withdrawal's time (258) and the order's price (48);
// - "01AB.SH" / "01BB.SH" (Shanghai), "01AA.SH" / "01BA.SH" (Shenzhen): the ten stocks with the
//   largest five-level bid volume (01A…) and ask volume (01B…) (255), with the day's volume (51)
//   and that side's five-level amount in thousands (150, unit 149 = 1000).
// - "04AB.SH" / "04AA.SH" (Shanghai), "04BB.SH" / "04BA.SH" (Shenzhen): the ten stocks whose
//   withdrawn single orders of the buy side (…B) and of the sell side (…A) add up to the largest
//   volume (51).
// A row's code (field 1) is its stock's whole id ("000858.SZ"). Rows without a figure rank
// below every row with one; ties go by the code (then time and price), so the order is total.
#pragma once
#include <string>
#include <vector>

#include "clientlibs/HalpProxy/QuoteDataSource.h"

namespace sim_rank {
// The industry an A share is filed under by the lists (code, name), "" for none.
struct Industry {
  const char* code;
  const char* name;
};
Industry IndustryOf(const std::string& id);
// The industries of the A shares among `symbols` as rows of information table 25,
// "code<TAB>name\n" each, in the order of their codes.
std::string IndustryRows(const std::vector<QuoteSymbolInfo>& symbols);
// The list ids of an exchange (8 Shanghai, 9 Shenzhen); empty for any other.
std::vector<std::string> ListIdsOf(int exchId);
// The ranked list of an id over the A shares `stocks` (the source's symbols of type
// QUOTE_TYPE_CNSTOCK) as the source stands, of the seconds of day `time`; false for an id that
// names no list.
bool BuildRankList(const IQuoteDataSource& src, const std::vector<QuoteSymbolInfo>& stocks, int32_t time,
                   const std::string& listId, QuoteRankList& out);
}  // namespace sim_rank
