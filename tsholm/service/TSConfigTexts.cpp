/*
 * Builds the built-in configuration texts as XML and hands them out by number. TSConfigText is the
 * one entry point: it picks a text by id and returns a view of it, without copying. The trade
 * screens and the colour table are each assembled on the first request from tables held in the
 * code, then kept in a function-local static, so later requests read the same bytes. The third
 * text is a fixed literal with an empty root element.
 */
#include "tsholm/service/TSConfigTexts.h"

#include <string>
#include <utility>
#include <vector>

#include "platform/win32/codepage.h"

namespace {

// The trade screens of the edition: six groups of trade views (stock, futures and options,
// option strategies, emerging stocks, foreign, odd lots), each view named by its view class in
// the main program with its caption, footer text id and view data, and the default order of
// each trade bar. A tab container's ViewData is its number of sub-views.
struct ViewEntry {
  const char* cls;
  const char* caption;  // UTF-8 source text, stored as code-page bytes
  const char* viewData;
  int footer;
};

// An index of -1 means the group has no container. Otherwise the index must equal the size of the
// group's views list, so that View- numbers run on without a clash: group 500 has views 0 to 8 and
// container 9. Sub-views need ascending numbers and at least one entry, because the last one
// supplies ViewData.
struct Container {
  int index;  // the container's own View- number
  int initView;
  std::vector<std::pair<int, ViewEntry>> views;  // sub-view number and entry
};

struct Group {
  int id, type;
  const char* description;
  const char* tips;
  // Position matters: entries 0, 1 and 2 are what the group's OrderView, QueryView and MatchView
  // attributes point at, so inserting or reordering entries redirects them.
  std::vector<ViewEntry> views;  // View-0, View-1, ... before the container
  Container accounts;
};

// Values are written without XML escaping inside single quotes, so captions and view data must not
// contain an apostrophe, an ampersand or a less-than sign.
void AppendView(std::string& out, const std::string& indent, int index, const ViewEntry& v) {
  out += indent + "<View-" + std::to_string(index) + " Class='" + v.cls + "' Description='" + ACP(v.caption) +
         "' NoTitle='1' ViewData='" + v.viewData + "' Footer='" + std::to_string(v.footer) + "' />\r\n";
}

const std::string& TradeConfig() {
  static const std::string text = [] {
    // Shared by the containers of groups 500 and 511; group 505 shows the same class with its own
    // view data and footer.
    const ViewEntry hisMatch5{"CViewHolmStockHisMatch", "歷史交易查詢", "5", 5910};
    const std::vector<Group> groups = {
        {500, 1, "證券", "證券交易",
         {{"CViewTradeM", "證券下單", "0", 0},
          {"CViewQuery", "委託查詢", "0", 0},
          {"CViewMatch", "成交查詢", "0", 0},
          {"CViewTodayDeal", "當日成交", "0", 0},
          {"CViewHolding", "庫存查詢", "0", 0},
          {"CViewHoldingSell", "庫存賣出", "0", 0},
          {"CViewHoldingBuy", "庫存回補", "0", 0},
          {"CViewBookStock", "預約下單", "0", 0},
          {"CViewQueryNext", "委託明細", "0", 0}},
         {9, 0,
          {{0, hisMatch5},
           {1, {"CViewHolmStockRtTrans", "即時交割款", "", 0}},
           {2, {"CViewHolmStockRealizedCalc", "損益試算", "", 0}},
           {3, {"CViewHolmStockRealized", "已實現損益", "", 5911}},
           {4, {"CViewHolmStockDayTradeQuery", "當沖查詢", "", 5911}},
           {5, {"CViewHolmStockQueryCredit", "信用維持率", "", 5912}},
           {6, {"CViewHolmWarnStock", "警示股票", "", 0}},
           {7, {"CViewHolmStockPersonalInfo", "改帳資料查詢", "", 5914}},
           {8, {"CViewHolmStockQueryQuota", "個股資券狀況", "", 5915}},
           {10, {"CViewHolmStockMarginDetail", "資券明細", "", 5917}}}}},
        {501, 2, "期權", "期貨選擇權交易",
         {{"CViewTradeMFutOpt", "期權下單", "1", 0},
          {"CViewQuery", "委託查詢", "1", 0},
          {"CViewMatch", "成交查詢", "1", 0}},
         {3, 0,
          {{0, {"CViewHolmTFXOpen", "未平倉查詢", "", 0}},
           {1, {"CViewHolmTFXPositionState", "權益數查詢", "", 0}},
           {2, {"CViewHolmTFXQueryTrans", "出入金查詢", "", 0}},
           {3, {"CViewHolmTFXHisWithdraw", "歷史出金查詢", "", 0}},
           {4, {"CViewHolmTFXBuySellReport", "買賣報告書", "", 0}},
           {5, {"CViewHolmTFXHisDayTradeQuery", "歷史當沖查詢", "", 0}}}}},
        {502, 4, "複式策略", "選擇權策略交易",
         {{"CViewStrategy", "策略下單", "2", 0}, {"CViewStrategyDeal", "策略成交", "2", 0}},
         {-1, 0, {}}},
        {511, 32, "興櫃", "興櫃股票交易",
         {{"CViewTradeMEmerge", "興櫃下單", "11", 0},
          {"CViewQuery", "委託查詢", "11", 0},
          {"CViewMatch", "成交查詢", "11", 0},
          {"CViewTodayDeal", "當日成交", "11", 0},
          {"CViewHolding", "庫存查詢", "11", 0},
          {"CViewHoldingSell", "庫存賣出", "11", 0}},
         {6, 0,
          {{0, hisMatch5},
           {1, {"CViewHolmStockRealized", "已實現損益", "", 5911}},
           {2, {"CViewHolmStockRtTrans", "即時交割款", "", 0}}}}},
        {509, 64, "複委託", "海外股票交易",
         {{"CViewHKTradeM", "海外下單", "9", 0},
          {"CViewHolmHKQueryOrder", "委託查詢", "9", 0},
          {"CViewHolmHKQueryMatch", "成交查詢", "9", 0}},
         {3, 0,
          {{0, {"CViewHolmHKPostion", "庫存查詢", "", 0}},
           {1, {"CViewHolmHKHoldingSell", "庫存賣出", "", 0}},
           {2, {"CViewHolmHKHisOrder", "歷史委託", "", 0}},
           {3, {"CViewHolmHKHisMatch", "歷史成交", "", 0}},
           {4, {"CViewHolmHKRealizeGain", "已實現損益", "", 0}},
           {5, {"CViewHolmHKUnRealize", "未實現損益", "", 0}},
           {6, {"CViewHolmHKAccBalance2", "帳戶餘額", "", 0}},
           {7, {"CViewHolmHKBSReport", "買賣報告書", "", 0}}}}},
        {505, 128, "零股", "盤中零股交易",
         {{"CViewTradeM", "零股下單", "5", 0},
          {"CViewQuery", "委託查詢", "5", 0},
          {"CViewMatch", "成交查詢", "5", 0},
          {"CViewTodayDeal", "當日成交", "5", 0},
          {"CViewHolding", "庫存查詢", "5", 0}},
         {5, 0, {{0, {"CViewHolmStockHisMatch", "歷史交易查詢", "4", 5021}}}}},
    };
    // The header declares big5, which is why captions pass through ACP before they are appended;
    // raw UTF-8 bytes would contradict it.
    std::string out = "<?xml version='1.0' encoding='big5' ?>\r\n<ZophConfig>\r\n";
    // InitDoc names a group by its id, so 500 has to stay in the table above.
    out += "\t<GroupDocs InitDoc='500' DisableIndicator='0'>\r\n";
    out += "\t\t<TradeBar>\r\n"
           "\t\t\t<TradeStock><Order ID='' BS='1' Vol='1' Price='0' OT='0' PT='0' TT='0' DealType='0' /></TradeStock>\r\n"
           "\t\t\t<TradeFutures><Order ID='' BS='1' Vol='1' Price='0' OT='0' PT='0' TT='0' DealType='1' /></TradeFutures>\r\n"
           "\t\t\t<TradeOption><Order ID='' BS='1' Vol='1' Price='0' OT='0' PT='0' TT='0' DealType='2' /></TradeOption>\r\n"
           "\t\t\t<TradeOptionM><Order ID='' BS='1' Vol='1' Price='0' OT='0' PT='0' TT='0' DealType='2' /></TradeOptionM>\r\n"
           "\t\t\t<TradeHK><Order ID='' BS='1' Vol='1' Price='0' OT='0' PT='0' TT='0' DealType='5' /></TradeHK>\r\n"
           "\t\t</TradeBar>\r\n";
    for (const Group& g : groups) {
      // The container counts as one view however many sub-views it holds: group 500 gives 9 + 1 =
      // 10, group 502 without a container gives 2.
      const int count = static_cast<int>(g.views.size()) + (g.accounts.index >= 0 ? 1 : 0);
      const std::string self = std::to_string(g.id);
      out += "\t\t<GroupDoc type='" + std::to_string(g.type) + "' ID='" + self + "' Description='" +
             ACP(g.description) + "' Tips='" + ACP(g.tips) + "' InitView='0' ViewCount='" + std::to_string(count) +
             "' OrderView='" + self + ",0' QueryView='" + self + ",1' MatchView='" + self +
             ",2' PreOrderView='-1,-1' OrderBucket='-1,-1'>\r\n";
      for (size_t i = 0; i < g.views.size(); ++i) AppendView(out, "\t\t\t", static_cast<int>(i), g.views[i]);
      if (g.accounts.index >= 0) {
        const std::string n = std::to_string(g.accounts.index);
        // ViewData is the last sub-view number plus one, not the count of entries: group 500 skips
        // number 9 and ends at 10, so its ten entries give 11. Calling back() on an empty list
        // would be undefined.
        out += "\t\t\t<View-" + n + " Class='CViewTabContainer' Description='" + ACP("帳務查詢") +
               "' NoTitle='1' ViewData='" + std::to_string(g.accounts.views.back().first + 1) + "' InitView='" +
               std::to_string(g.accounts.initView) + "' Footer='0'>\r\n";
        for (const auto& [index, view] : g.accounts.views) AppendView(out, "\t\t\t\t", index, view);
        out += "\t\t\t</View-" + n + ">\r\n";
      }
      out += "\t\t</GroupDoc>\r\n";
    }
    out += "\t</GroupDocs>\r\n</ZophConfig>\r\n";
    return out;
  }();
  return text;
}

// An array rather than a pointer, so that sizeof yields the text's length at compile time.
constexpr char kEmptyConfig[] = "<?xml version='1.0' encoding='big5' ?>\r\n<ZophConfig />\r\n";

const std::string& ColorSet() {
  static const std::string text = [] {
    struct Named {
      int id;
      const char* name;
      const char* value;
    };
    static const Named kNamed[] = {
        {0, "Buy", "255,0,0,255"},
        {1, "Sell", "0,128,0,255"},
        {14, "ReportBkDefault", "255,255,255,255"},
        {45, "PickerBackNow", "0xFF,0xF0,0xC0,255"},
    };
    std::string out = "<?xml version='1.0' encoding='big5' ?>\r\n<colorset>\r\n";
    // Writes ids 0 to 45 without gaps. An id absent from kNamed keeps the defaults, so 2 becomes
    // Color2 with 0,0,0,255, while 1 becomes Sell with 0,128,0,255. An entry added with id 46 or
    // above is not written unless this bound grows too.
    for (int id = 0; id < 46; ++id) {
      std::string name = "Color" + std::to_string(id);
      std::string value = "0,0,0,255";
      for (const Named& n : kNamed) {
        if (n.id == id) {
          name = n.name;
          value = n.value;
        }
      }
      out += "\t<color ID='" + std::to_string(id) + "' Name='" + name + "' Value='" + value + "' />\r\n";
    }
    out += "</colorset>\r\n";
    return out;
  }();
  return text;
}

}  // namespace

// The returned view stays valid until static destruction at program exit, and the caller must not
// free it. An unknown id gives an empty view whose data() is null, so check the size before using
// the pointer.
std::string_view TSConfigText(int id) {
  switch (id) {
    case 3001: return TradeConfig();
    case 3000: return ColorSet();
    // One is subtracted to leave the terminating zero out of the view.
    case 3002: return std::string_view(kEmptyConfig, sizeof kEmptyConfig - 1);
    default: return std::string_view();
  }
}
