#include "sim/brokerage/BrokeragePageText.h"

#include "platform/xml/xmltext.h"
#include "sim/brokerage/BrokerageLedgerDb.h"
#include "sim/brokerage/BrokerageLedgerPages.h"

namespace sim {

std::string PageEscape(const std::string& text) { return XmlAttrEscape(text); }

std::string PageElement(const char* tag, const PageAttrs& attrs, const std::string& children) {
  std::string out = std::string("<") + tag;
  for (const auto& [name, value] : attrs) out += " " + name + "='" + PageEscape(value) + "'";
  return children.empty() ? out + "/>" : out + ">" + children + "</" + tag + ">";
}

BrokerageAnswer PageResult(const BrokeragePageContext& ctx, const std::string& inner) {
  BrokerageAnswer a;
  a.body = ToBig5("<?xml version='1.0' encoding='big5' ?><Result ServerTime='" + PageEscape(ctx.serverTime) + "'>" +
                  inner + "</Result>");
  return a;
}

BrokerageAnswer PageData(const BrokeragePageContext& ctx, const std::string& rows) {
  return PageResult(ctx, "<Data>" + rows + "</Data>");
}

BrokerageAnswer PageError(const BrokeragePageContext& ctx, const std::string& code, const std::string& message) {
  return PageResult(ctx, PageElement("Error", {{"Code", code}, {"Msg", message}}));
}

std::string PageParam(const BrokerageRequest& r, const std::string& name) { return r.Param(name).value_or(""); }

std::vector<std::string> PageSplit(const std::string& text, char separator) {
  std::vector<std::string> out;
  size_t start = 0;
  while (true) {
    size_t at = text.find(separator, start);
    out.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos) break;
    start = at + 1;
  }
  return out;
}

std::vector<std::string> PageAccounts(const BrokerageRequest& r) {
  std::string u0 = PageParam(r, "u0");
  return u0.empty() ? std::vector<std::string>() : PageSplit(u0, ',');
}

bool PageAllows(const BrokerageRequest& r, const std::string& aid) {
  for (const std::string& a : PageAccounts(r))
    if (a == aid) return true;
  return false;
}

std::vector<std::string> PageValues(const BrokerageRequest& r) {
  std::vector<std::string> out;
  for (int i = 0; i < 1000; ++i) {
    auto v = r.Param("p" + std::to_string(i));
    if (!v) break;
    out.push_back(FromBig5(*v));
  }
  return out;
}

std::vector<std::vector<std::string>> PageRows(const BrokerageRequest& r) {
  std::vector<std::vector<std::string>> rows;
  long long count = 0;
  if (!LedgerWhole(PageParam(r, "p0"), &count)) return rows;
  for (long long i = 1; i <= count && i <= 1000; ++i)
    rows.push_back(PageSplit(FromBig5(PageParam(r, "p" + std::to_string(i))), '|'));
  return rows;
}

std::string PageAt(const std::vector<std::string>& values, size_t i) { return i < values.size() ? values[i] : ""; }

void PageReadValues(const std::vector<std::string>& values, size_t first, std::initializer_list<std::string*> into) {
  for (std::string* text : into) {
    if (text) *text = PageAt(values, first);
    ++first;
  }
}

std::string PageFirstAccount(const BrokerageRequest& r) {
  std::vector<std::string> accounts = PageAccounts(r);
  return accounts.empty() ? std::string() : accounts[0];
}

int PageChangeKind(const std::string& text) {
  long long kind = -1;
  return LedgerWhole(text, &kind) && kind <= 2 ? static_cast<int>(kind) : -1;
}

LedgerResult PageAccountRefused(const char* code) {
  LedgerResult refused;
  refused.code = code;
  refused.message = "帳號不在本次登入的帳號中";
  return refused;
}

std::string PageErrorRow(const LedgerResult& refused) {
  return PageElement("Row", {{"ErrCode", refused.code}, {"ErrMsg", refused.message}});
}

namespace {

const char* StateText(int state) {
  switch (state) {
    case 30: return "委託成功";
    case 40: return "部分成交";
    case 50: return "完全成交";
    case 90: return "已刪單";
    default: return "";
  }
}

}  // namespace

PageOrderState PageOrderStateOf(LedgerRow& o) {
  long long original = LedgerInt(o["qoriginal"]), cancelled = LedgerInt(o["qcancel"]), matched = LedgerInt(o["qmatched"]);
  int state = static_cast<int>(LedgerInt(o["state"]));
  PageOrderState s;
  s.original = std::to_string(original);
  s.current = std::to_string(original - cancelled);
  s.matched = std::to_string(matched);
  s.state = std::to_string(state);
  s.stateMsg = StateText(state);
  s.open = state < 50 ? "Y" : "N";
  s.avgPrice = matched > 0 ? LedgerMoney(LedgerReal(o["amount"]) / static_cast<double>(matched)) : "0";
  return s;
}

}  // namespace sim
