/*
 * Turns an order record into a flat ActReport, and an ActReport into the title and two lines of a
 * pop-up. ActReportFromOrder copies and normalises the order's fields; GetReportContent then picks
 * one of three builders by market kind: stock, futures and options, or foreign. The builders share
 * helpers for words, prices and symbols and test the report's flags in sequence, so the first
 * matching flag decides the wording. Words and formats come from string resources by number, and
 * nothing is kept between calls.
 */
#include "miratholm/notify/ActReport.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "clientlibs/HalpProxy/HalpProxy.h"
#include "clientlibs/goxTrade/CBrokerServiceInfo.h"
#include "clientlibs/goxTrade/COrder.h"
#include "miratholm/common/text/OrderText.h"
#include "platform/win32/resstrings.h"

namespace {

// The view is copied into a std::string first because a string_view need not end in a null. An id
// that isn't found gives an empty text, not an error.
CString S(UINT id) {
  std::string_view s;
  return FindResourceString(id, &s) ? CString(std::string(s).c_str()) : CString();
}

// The arguments must match the placeholders of the resource string in number, order and type,
// since nothing checks them at compile time. CString arguments are cast to LPCTSTR for that
// reason.
CString Fmt(UINT id, ...) {
  CString format = S(id), out;
  va_list a;
  va_start(a, id);
  out.FormatV(format, a);
  va_end(a);
  return out;
}

bool Failed(const ActReport& r) { return (r.flags & ACT_FAILED) != 0; }
CString ResultWord(const ActReport& r) { return S(Failed(r) ? 37169 : 37168); }

// The price as the trade service shows it: a number without trailing zeros; empty for no price.
CString PriceText(const ActReport& r) {
  if (r.price == 0) return CString();
  char b[64];
  // Four decimals are always printed, so stripping zeros stops at the point and whole numbers keep
  // theirs: 12.5 goes from "12.5000" to "12.5", and 100 from "100.0000" through "100." to "100".
  std::snprintf(b, sizeof b, "%.4f", r.price);
  std::string t = b;
  while (!t.empty() && t.back() == '0') t.pop_back();
  if (!t.empty() && t.back() == '.') t.pop_back();
  return t.c_str();
}

CString SideWord(int side) { return S(side == 'B' ? 37143 : side == 'S' ? 37144 : 37142); }

// The action text of the order with the given side: its order-type word, the side, the bracketed
// trade-type word and, with bit 3, the time-in-force word.
CString ActionText(const ActReport& r, int side, BYTE parts) {
  COrder order;
  order.OT = r.orderType;
  order.BS = side;
  order.TT = r.tradeType;
  order.Cond = r.timeInForce;
  CString out;
  return *FormatOrderSummary(&out, &order, parts);
}

// Title: the status message, else the report word and the result word.
CString Title(const ActReport& r, bool foreign) {
  if (!r.statusMessage.IsEmpty()) return r.statusMessage;
  const bool futures = r.marketKind == 1 || r.marketKind == 2 || r.marketKind == 3 || r.marketKind == 6;
  UINT word;
  // The tests run from send to fill, so a report with both a cancel and a fill flag is titled as a
  // cancel. A price change counts just for futures kinds; on others it falls through to the fill
  // test and then the default word. A fill returns without a result word: with volume 10 and 2
  // cancelled, 8 filled gives 37256 and 5 gives 37257.
  if (r.flags & ACT_SEND) word = foreign ? 37255 : 37254;
  else if (r.flags & ACT_CANCEL) word = 37250;
  else if (r.flags & ACT_VOLCHANGE) word = 37251;
  else if ((r.flags & ACT_PRICECHANGE) && futures) word = 37251;
  else if (r.flags & ACT_FILL) return S(r.filledVolume == r.volume - r.cancelledVolume ? 37256 : 37257);
  else word = 37255;
  return S(word) + ResultWord(r);
}

// The line starts with a newline, which FuturesContent removes again for one kind. A failed new
// order leaves out the second id; a failed cancel or change still shows it.
CString FirstLine(const ActReport& r) {
  if (r.flags & ACT_SEND) return "\n" + r.orderNo;
  const bool newOrder = !(r.flags & (ACT_CANCEL | ACT_VOLCHANGE | ACT_PRICECHANGE | ACT_FILL));
  CString second = newOrder && Failed(r) ? CString() : r.secondId;
  return "\n" + r.orderNo + " " + second;
}

CString SecondLine(const CString& action, const CString& symbol, const CString& detail, const CString& extra) {
  CString out;
  if (extra.IsEmpty()) out.Format("\n%s %s %s", (LPCTSTR)action, (LPCTSTR)symbol, (LPCTSTR)detail);
  else out.Format("\n%s %s %s %s", (LPCTSTR)action, (LPCTSTR)symbol, (LPCTSTR)detail, (LPCTSTR)extra);
  return out;
}

CString SymbolText(const ActReport& r, int mode) { return COrderUtil::FormatSymbolString(r.symbolId, r.symbolName, mode); }

BOOL StockContent(const ActReport& r, ReportContent* c, bool converted) {
  CString unit = r.unitText.IsEmpty() ? S(37274) : r.unitText;
  CString price = PriceText(r), suffix = S(41055);
  // A zero price on unconverted stock is shown as a word. Price types 1 to 4 map to 37226 to 37229
  // by addition, so those four resource ids must stay consecutive. The suffix is cleared along
  // with the number.
  if (!converted && r.price == 0) {
    if (r.dealType == 2) price = S(37231);
    else if (r.priceType >= 1 && r.priceType <= 4) price = S(37225 + static_cast<UINT>(r.priceType));
    suffix.Empty();
  }
  CString detail;
  if (r.flags & ACT_CANCEL) {
    if (!Failed(r)) detail = Fmt(58105, r.cancelledVolume, (LPCTSTR)unit);
  } else if (r.flags & ACT_VOLCHANGE) {
    if (converted) {
      if (!Failed(r)) detail = Fmt(58106, (LPCTSTR)S(37243), r.volumeChange, (LPCTSTR)unit, r.volume, (LPCTSTR)unit);
    } else {
      // The word tells the direction, so the amount is shown without its sign: a change of -3 uses
      // 37244 and 3. A failed increase leaves the detail empty, while a failed decrease still
      // shows it.
      bool up = r.volumeChange > 0;
      if (!(up && Failed(r)))
        detail = Fmt(58106, (LPCTSTR)S(up ? 37243 : 37244), std::abs(r.volumeChange), (LPCTSTR)unit, r.volume, (LPCTSTR)unit);
    }
  } else {
    int vol = (r.flags & ACT_FILL) ? r.filledVolume : r.volume;
    detail = Fmt(58104, vol, (LPCTSTR)unit, (LPCTSTR)price, (LPCTSTR)suffix);
  }
  c->title = Title(r, false);
  c->line1 = FirstLine(r);
  c->line2 = SecondLine(ActionText(r, r.side, converted ? 7 : 15), SymbolText(r, 1), detail, r.extraText);
  return TRUE;
}

BOOL FuturesContent(const ActReport& r, ReportContent* c) {
  CString price = PriceText(r), suffix = S(41056);
  // These are the two codes PriceCondFutures in ActReportRecords.cpp gives for 'M' and 'O'. They
  // turn into words only while the price is zero; a price that is set is shown as a number.
  if (r.price == 0 && (r.priceType == 4 || r.priceType == 24)) {
    price = S(r.priceType == 4 ? 37229 : 37232);
    suffix.Empty();
  }
  CString detail;
  if (r.flags & ACT_CANCEL) {
    if (r.cancelledVolume != 0 && !Failed(r)) detail = Fmt(58108, r.cancelledVolume);
  } else if (r.flags & ACT_VOLCHANGE) {
    if (!Failed(r)) detail = Fmt(58108, r.volumeChange);
  } else if (r.flags & ACT_PRICECHANGE) {
    UINT tif = r.timeInForce == 'F' ? 37282 : r.timeInForce == 'I' ? 37283 : r.timeInForce == 'R' ? 37279 : 0;
    detail = Fmt(58116, (LPCTSTR)price, (LPCTSTR)(tif ? S(tif) : CString()), (LPCTSTR)suffix);
  } else {
    int vol = (r.flags & ACT_FILL) ? r.filledVolume : r.volume;
    detail = Fmt(58107, vol, (LPCTSTR)price, (LPCTSTR)suffix);
  }
  CString symbol = SymbolText(r, 0);
  CString action = ActionText(r, r.side, (r.flags & ACT_PRICECHANGE) ? 3 : 7);
  // Two-leg combinations overwrite the single-leg values above with a symbol built from both ids
  // and the side of the second leg.
  if (r.dealType == 8 || r.dealType == 10) {
    symbol = COrderUtil::MakeFutureMProdID(r.symbolId, r.symbolId2);
    action = ActionText(r, r.side2, 7);
  }
  c->title = Title(r, false);
  c->line1 = FirstLine(r);
  if (r.dealType == 8 && c->line1.GetLength() > 0 && c->line1[0] == '\n') c->line1 = c->line1.Mid(1);
  c->line2 = SecondLine(action, symbol, detail, r.extraText);
  return TRUE;
}

BOOL ForeignContent(const ActReport& r, ReportContent* c) {
  CString side = SideWord(r.side);
  if (r.priceType == 5) side += "(" + S(37230) + ")";
  CString symbol = SymbolText(r, 1), price = PriceText(r), currency = r.currency;
  const bool isNew = !(r.flags & (ACT_SEND | ACT_CANCEL | ACT_VOLCHANGE | ACT_FILL));
  c->title = Title(r, true);
  // This layout returns before the price-type word is put in, so the price stays as PriceText gave
  // it, even for type 4.
  if (r.altLayout) {
    CString cur = currency;
    if (r.subType == 6 && !(r.flags & (ACT_SEND | ACT_FILL))) cur += " " + S(59580);
    CString detail;
    if (r.flags & ACT_CANCEL) detail = Fmt(58114, r.volume);
    else if (r.flags & ACT_VOLCHANGE) detail = Fmt(58112, r.changedVolume, (LPCTSTR)price, (LPCTSTR)cur);
    else if (r.flags & ACT_FILL) detail = Fmt(58113, r.volume, (LPCTSTR)price, (LPCTSTR)currency);
    else detail = Fmt(58111, r.volume, (LPCTSTR)price, (LPCTSTR)cur);
    c->line1 = r.orderNo + " " + (Failed(r) ? CString() : r.secondId);
    c->line2.Format("\n%s %s %s", (LPCTSTR)side, (LPCTSTR)symbol, (LPCTSTR)detail);
    return TRUE;
  }
  if (r.priceType == 4 && ((r.flags & ACT_SEND) || isNew)) {
    price = S(37229);
    currency.Empty();
  }
  CString detail, status;
  if (r.flags & ACT_SEND) {
    detail = Fmt(37266, r.volume, (LPCTSTR)price, (LPCTSTR)currency);
  } else if (isNew) {
    detail = Fmt(37265, r.volume, (LPCTSTR)price, (LPCTSTR)currency, r.cancelledVolume, r.filledVolume);
  } else {
    // Empty strings fill the price and currency placeholders of the format shared with new orders,
    // because the argument list must still match it. What happened goes into the separate status
    // line.
    detail = Fmt(37265, r.volume, "", "", r.cancelledVolume, r.filledVolume);
    if (r.flags & ACT_CANCEL) status = S(Failed(r) ? 37253 : 37252);
    else if (r.flags & ACT_VOLCHANGE) status = Fmt(37268, r.volumeChange, (LPCTSTR)ResultWord(r));
    else if (r.flags & ACT_FILL) status = Fmt(37267, r.volumeChange, (LPCTSTR)price);
  }
  c->line1 = r.orderNo + " " + (Failed(r) ? CString() : r.secondId);
  CString body;
  body.Format("%s  %s  %s\n%s", (LPCTSTR)side, (LPCTSTR)r.exchange, (LPCTSTR)symbol, (LPCTSTR)detail);
  c->line2.Format("%s\n%s", (LPCTSTR)body, (LPCTSTR)status);
  return TRUE;
}

// A report names its symbol by the brokerage's bare code: the quote library's id of that code
// (the code itself when the library maps it to nothing), looked up for the order's kind, gives
// the name the pop-up shows. Stock keys belong to the UI thread, where reports are shown.
CString SymbolNameOfCode(const CString& code, int dealType) {
  if (code.IsEmpty()) return CString();
  char id[64];
  const CString mapped = HalpGetKelvoID(-1, static_cast<LPCSTR>(code), id, static_cast<int>(sizeof id)) ? CString(id) : code;
  CString quoteId, name;
  return COrderUtil::ConvertSymbol(mapped, dealType, &quoteId, &name) ? name : CString();
}

}  // namespace

int ActMarketGroup(int marketKind) {
  switch (marketKind) {
    case 0:
    case 5: return 1;
    case 1:
    case 2:
    case 3:
    case 6: return 2;
    case 4: return 3;
    default: return 0;
  }
}

BOOL GetReportContent(const ActReport* report, ReportContent* content, BOOL) {
  if (!report || !content) return FALSE;
  switch (report->marketKind) {
    case 0: return StockContent(*report, content, false);
    case 5: return StockContent(*report, content, true);
    case 1:
    case 2:
    case 3:
    case 6: return FuturesContent(*report, content);
    case 4: return ForeignContent(*report, content);
    default: return FALSE;
  }
}

ActReport ActReportFromOrder(const COrder& o, unsigned flags) {
  ActReport r;
  r.flags = flags;
  r.marketKind = o.DealType;
  // The two-leg kinds of the reports: 8 a pair of options, 10 a pair of futures.
  r.dealType = o.DealType == 3 ? 8 : o.DealType == 6 ? 10 : 0;
  r.side = o.BS;
  r.side2 = o.SecondBS();
  r.priceType = o.PT;
  r.orderType = o.OT;
  r.tradeType = o.TT;
  r.condition = o.Source.IsEmpty() ? 0 : o.Source[0];
  r.timeInForce = o.Cond;
  r.time = o.OrderTime;
  r.price = o.Price;
  r.volume = o.Vol;
  r.filledVolume = o.MatchVol;
  // The order's quantities come from peers: their difference is taken wide and kept within an int.
  const long long cancelled = static_cast<long long>(o.Vol) - o.MatchVol - o.RemainVol;
  // A negative difference counts as nothing cancelled: 10 ordered, 4 matched and 5 remaining give
  // 1, while 10, 6 and 5 give 0.
  r.cancelledVolume = cancelled <= 0 ? 0 : cancelled > INT_MAX ? INT_MAX : static_cast<int>(cancelled);
  r.tsid = o.TSID;
  r.orderNo = o.OrderNo;
  r.secondId = o.OID;
  r.symbolId = o.ProdID;
  r.symbolName = o.ProdName.IsEmpty() ? SymbolNameOfCode(o.ProdID, o.DealType) : o.ProdName;
  r.symbolId2 = o.ProdID2;
  // ActReportBook::Apply sets StatusKind to 1 when it finds the status code in its table. The bare
  // code it writes as text otherwise is not meant for a title.
  r.statusMessage = o.StatusKind == 1 ? o.StatusText : CString();
  r.link = MakeReportKey(o, flags);
  // Stock and futures reports name the order's source as the service words it; foreign ones do not.
  const int group = ActMarketGroup(r.marketKind);
  // Without a source code, a matching group or the service's information, extraText keeps its
  // empty default, which SecondLine accepts.
  if (r.condition && (group == 1 || group == 2))
    if (CBrokerServiceInfo* info = GetBrokerServiceInfo(o.TSID)) info->LookupExtraConfig(group, CString(r.condition), &r.extraText);
  return r;
}

CString MakeReportKey(const COrder& o, unsigned flags) {
  CString link;
  // Just the order, send and fill bits go into the key: flags 0x81 give 1, so a failed and a
  // successful report of one order share a link.
  link.Format("%s:%s:%d:%d:%s:%d", "Q", o.TSID.GetString(), o.DealType, o.ExchangeID, o.AccDeal.GetString(),
              static_cast<int>(flags & (ACT_ORDER | ACT_SEND | ACT_FILL)));
  return link;
}
