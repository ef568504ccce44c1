#include "sim/brokerage/BrokeragePageText.h"

#include "sim/brokerage/BrokerageLedgerDb.h"
#include "sim/brokerage/BrokerageLedgerPages.h"

namespace sim {

std::string PageEscape(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '\'': out += "&apos;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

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

}  // namespace sim
