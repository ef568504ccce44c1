#include "sim/brokerage/BrokeragePages.h"

namespace sim {

std::string BrokeragePages::EmptyResult(const BrokeragePageContext& ctx) {
  return "<?xml version='1.0' encoding='big5' ?><Result ServerTime='" + ctx.serverTime + "'></Result>";
}

BrokeragePages::BrokeragePages() {
  generic_ = [](const BrokerageRequest&, const BrokeragePageContext& ctx) {
    BrokerageAnswer a;
    a.body = EmptyResult(ctx);
    return a;
  };
  // The keep-alive page: any answer with status 200 will do; the brokerage sends an empty Result.
  handlers_["check"] = generic_;
}

const BrokeragePageHandler& BrokeragePages::Find(const std::string& page) const {
  auto it = handlers_.find(page);
  return it == handlers_.end() ? generic_ : it->second;
}

}  // namespace sim
