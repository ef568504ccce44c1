/*
 * Answers requests that mix orders or cancels for several markets. ReadBlocks turns the XML of p0
 * into blocks of row values, and one shared handler checks each row's account, sends the row to
 * the books its block's mk names, and builds an answer row from the result. Rows are handled one
 * by one in request order, so a refused row neither stops the later ones nor undoes the earlier
 * ones.
 */
#include "sim/brokerage/BrokerageCrossPages.h"

#include <strings.h>

#include <cstdlib>

#include "platform/xml/msxml.h"
#include "sim/brokerage/BrokerageForeignPages.h"
#include "sim/brokerage/BrokerageFuturesPages.h"
#include "sim/brokerage/BrokerageLedgerPages.h"
#include "sim/brokerage/BrokeragePageText.h"

namespace sim {

namespace {

// One Data element of the request. Each row holds the account at index 0 and attribute p(k) at
// index k + 1, the numbering the handler's indexes rely on.
struct Block {
  std::string id, mk;
  std::vector<std::vector<std::string>> rows;
};

// The order blocks of p0; false when it is not their XML.
bool ReadBlocks(const std::string& p0, std::vector<Block>* blocks) {
  MSXML2::IXMLDOMDocument doc;
  if (doc.CreateInstance(MSXML2::CLSID_DOMDocument30) < 0 || !doc.loadXML(p0.c_str())) return false;
  MSXML2::IXMLDOMNodeList data = doc.selectNodes("/Result/Data");
  if (!data) return false;
  // Only the first 100 blocks, and the first 1000 rows of each, are read; what follows is ignored.
  for (long i = 0; i < data.Getlength() && i < 100; ++i) {
    MSXML2::IXMLDOMElement element(data.Getitem(i));
    Block block;
    block.id = FromBig5(element.getAttribute("id").value_or(""));
    block.mk = element.getAttribute("mk").value_or("");
    MSXML2::IXMLDOMNodeList rows = element.selectNodes("Row");
    for (long j = 0; rows && j < rows.Getlength() && j < 1000; ++j) {
      MSXML2::IXMLDOMElement row(rows.Getitem(j));
      std::vector<std::string> values{FromBig5(row.getAttribute("aid").value_or(""))};
      // Reading stops at the first absent attribute: with p0, p1 and p3 the row ends after p1. An
      // empty value must therefore be sent as an empty attribute to keep the later ones in place.
      for (int k = 0; k < 100; ++k) {
        std::optional<std::string> v = row.getAttribute(("p" + std::to_string(k)).c_str());
        if (!v) break;
        values.push_back(FromBig5(*v));
      }
      block.rows.push_back(std::move(values));
    }
    blocks->push_back(std::move(block));
  }
  return true;
}

std::string StockOrderRow(BrokerageLedger& books, long long oid) {
  LedgerRows rows = books.Query(
      "SELECT order_no, tdate, oid, qoriginal, qcancel, qmatched, state, create_time, update_time, tt, ot, bs, stock, "
      "price_type, price, cid FROM orders WHERE oid=?1",
      {std::to_string(oid)});
  // An id the books do not hold gives a Row without attributes, so the answer still has one row
  // per request row.
  if (rows.empty()) return PageElement("Row", {});
  LedgerRow& o = rows[0];
  // An order of 1000 with 400 cancelled shows 1000 as Qoriginal and 600 as both Qcurrent and
  // Qnext; the matched quantity is not subtracted.
  long long original = std::atoll(o["qoriginal"].c_str()), cancelled = std::atoll(o["qcancel"].c_str());
  // States below 50 count as open, and this one test decides both CanCancel and CanModify.
  bool open = std::atoi(o["state"].c_str()) < 50;
  return PageElement("Row", {{"OrderNo", o["order_no"]},
                             {"TDate", o["tdate"]},
                             {"OID", o["oid"]},
                             {"Mode", "1"},
                             {"Type", "0"},
                             {"TT", o["tt"]},
                             {"OT", o["ot"]},
                             {"BS", o["bs"]},
                             {"StockID", o["stock"]},
                             {"PriceType", o["price_type"]},
                             {"Price", o["price"]},
                             {"Qoriginal", std::to_string(original)},
                             {"Qcurrent", std::to_string(original - cancelled)},
                             {"Qnext", std::to_string(original - cancelled)},
                             {"Qmatched", o["qmatched"]},
                             {"State", o["state"]},
                             {"CreateTime", o["create_time"]},
                             {"UpdateTime", o["update_time"]},
                             {"CanCancel", open ? "Y" : "N"},
                             {"CanModify", open ? "Y" : "N"},
                             {"CID", o["cid"]},
                             {"Code", "0"}});
}

// A short row reads as empty text instead of running past its end. The empty string is static
// because a reference to it is returned.
const std::string& At(const std::vector<std::string>& v, size_t i) {
  static const std::string empty;
  return i < v.size() ? v[i] : empty;
}

}  // namespace

void AddCrossMarketPages(BrokeragePages& pages, BrokerageLedger& stocks, BrokerageFuturesLedger& futures,
                         BrokerageForeignLedger& foreign) {
  // The handlers capture these pointers and are kept in pages, so all three books must outlive the
  // last call of a page.
  BrokerageLedger* s = &stocks;
  BrokerageFuturesLedger* f = &futures;
  BrokerageForeignLedger* h = &foreign;

  auto page = [s, f, h](const BrokerageRequest& r, const BrokeragePageContext& ctx, bool cancel) {
    std::vector<Block> blocks;
    if (!ReadBlocks(PageParam(r, "p0"), &blocks)) return PageError(ctx, "X001", "無委託資料");
    std::string answer;
    for (const Block& block : blocks) {
      std::string rows;
      for (const std::vector<std::string>& v : block.rows) {
        const std::string& aid = At(v, 0);
        LedgerResult done;
        // Checked before the market is looked at, so a refused account never reaches any books,
        // and its row gets X100 even in a block of unknown market.
        if (!PageAllows(r, aid)) {
          done = PageAccountRefused("X100");
          rows += PageErrorRow(done);
          continue;
        }
        if (strcasecmp(block.mk.c_str(), "S") == 0) {
          if (cancel) {
            // The order number is passed before the order id, the reverse of their places in the
            // row: the id is value 5 (p4), the number value 6 (p5).
            done = s->ChangeOrder(aid, At(v, 6), At(v, 5), 0, "", "", "", "");
          } else {
            LedgerOrderRequest q;
            q.aid = aid;
            // Filling starts at value 2, and the nullptr passes over value 9 so that cid receives
            // value 10. Adding or dropping an entry shifts all the fields after it.
            PageReadValues(v, 2, {&q.tt, &q.ot, &q.bs, &q.stock, &q.quantity, &q.priceType, &q.price, nullptr, &q.cid,
                                  &q.promoteBroker, &q.payType, &q.cond});
            done = s->PlaceOrder(q);
          }
          rows += done.ok() ? StockOrderRow(*s, done.id) : PageErrorRow(done);
        } else if (strcasecmp(block.mk.c_str(), "F") == 0) {
          if (cancel) {
            done = f->ChangeOrder(aid, At(v, 4), At(v, 3), 0, "", "", "");
          } else {
            FuturesOrderRequest q;
            q.aid = aid;
            // Here the nullptr stands at value 12, so that cid receives value 13.
            PageReadValues(v, 2, {&q.productType, &q.comm, &q.bs, &q.priceType, &q.price, &q.quantity, &q.offset,
                                  &q.cond, &q.comm2, &q.bs2, nullptr, &q.cid});
            done = f->PlaceOrder(q);
          }
          rows += done.ok() ? FuturesOrderRow(*f, done.id) : PageErrorRow(done);
        } else if (strcasecmp(block.mk.c_str(), "HK") == 0) {
          if (cancel) {
            done = h->ChangeOrder(aid, At(v, 6), At(v, 5), 0, "", "");
          } else {
            ForeignOrderRequest q;
            q.aid = aid;
            // These rows start at value 1, with stock ahead of order type and price ahead of price
            // type, unlike the stock rows.
            PageReadValues(v, 1, {&q.tt, &q.stock, &q.ot, &q.bs, &q.quantity, &q.price, &q.priceType});
            done = h->PlaceOrder(q);
          }
          rows += done.ok() ? ForeignOrderRow(*h, done.id) : PageErrorRow(done);
        } else {
          // An unknown mk is refused row by row, so the other blocks of the request are still
          // carried out.
          done.code = "X101";
          done.message = "市場別錯誤";
          rows += PageErrorRow(done);
        }
      }
      // The mk goes back as it was sent, though markets are matched without regard to case. A
      // block without rows is still answered, with a single space as its content.
      answer += PageElement("Data", {{"id", block.id}, {"mk", block.mk}}, rows.empty() ? " " : rows);
    }
    return PageResult(ctx, answer);
  };
  // Both pages hold their own copy of the handler and differ only in the cancel flag.
  pages.Set("eXMultiOrder", [page](const BrokerageRequest& r, const BrokeragePageContext& ctx) {
    return page(r, ctx, false);
  });
  pages.Set("eXMultiCancelOrder", [page](const BrokerageRequest& r, const BrokeragePageContext& ctx) {
    return page(r, ctx, true);
  });
}

}  // namespace sim
