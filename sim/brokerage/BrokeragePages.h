// The pages the double answers on its own, one handler per page name (without ".aspx"). Tests
// put scripts and fixed answers in front of these; the ledger adds the account pages here.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "sim/brokerage/BrokerageServer.h"

namespace sim {

// What a page handler gets besides the request: the double's clock as texts.
struct BrokeragePageContext {
  std::string serverTime;  // "yyyy/mm/dd hh:mm:ss"
};

using BrokeragePageHandler = std::function<BrokerageAnswer(const BrokerageRequest&, const BrokeragePageContext&)>;

class BrokeragePages {
 public:
  BrokeragePages();
  // The handler of a page; the generic one (an empty /Result with the server time) for pages
  // that have none.
  const BrokeragePageHandler& Find(const std::string& page) const;
  void Set(const std::string& page, BrokeragePageHandler handler) { handlers_[page] = std::move(handler); }
  bool Has(const std::string& page) const { return handlers_.count(page) > 0; }
  // The names of the pages that have a handler of their own.
  std::vector<std::string> Names() const {
    std::vector<std::string> out;
    for (const auto& h : handlers_) out.push_back(h.first);
    return out;
  }

  // <Result ServerTime='...'></Result>
  static std::string EmptyResult(const BrokeragePageContext& ctx);

 private:
  std::map<std::string, BrokeragePageHandler> handlers_;
  BrokeragePageHandler generic_;
};

}  // namespace sim
