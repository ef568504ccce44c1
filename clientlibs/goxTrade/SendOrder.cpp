// CDealMgr::SendOrder: the order form, signing and the order requests of the trade API.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

#include "clientlibs/GoxLog/GoxLog.h"
#include "clientlibs/YorvProxy2/YorvProxy2.h"
#include "clientlibs/goxTrade/CDealMgr.h"
#include "clientlibs/goxTrade/COrder.h"
#include "platform/mfc/CWinApp.h"
#include "platform/mfc/CWnd.h"
#include "platform/user/msgbox.h"
#include "platform/win32/resstrings.h"

namespace {

CGoxLog& OrderLog() {
  static CGoxLog* log = new CGoxLog(nullptr, "goxTrade", "goxTrade", TRUE, TRUE);
  return *log;
}

const char* OptionName(int option) {
  switch (option) {
    case AUTH_NEW: return "new";
    case AUTH_CANCEL: return "cancel";
    case AUTH_CANCEL_ONE: return "cancel one";
    case AUTH_MODIFY: return "modify";
    case AUTH_CANCEL_PRE: return "cancel pre-order";
    case AUTH_MODIFY_PRICE: return "modify price";
    case AUTH_MODIFY_PRICE_SIM: return "modify price (simulated)";
    default: return "?";
  }
}

std::string PriceText(const COrder& o) {
  int decimals = o.PriceDecimals >= 0 && o.PriceDecimals <= 6 ? o.PriceDecimals : 2;
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, o.Price);
  std::string s = buf;
  if (s.find('.') != std::string::npos) {
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
  }
  return s;
}

std::string Str(const CString& s) { return std::string(s.GetString()); }

const char* SideNumber(int bs) { return bs == 'B' ? "1" : bs == 'S' ? "2" : ""; }
const char* CondNumber(int cond) { return cond == 'F' ? "1" : cond == 'I' ? "2" : "0"; }
// Price type 4 is a market order; every other type carries its limit price.
const char* PriceTypeCode(int pt) { return pt == 4 ? "M" : "L"; }

// The order's volume in the units the service counts for its trade type: board lots for trade
// types 0 and 2, shares otherwise. 0 when the volume is not a whole number of lots.
int SentQuantity(const COrder& o, int volume) {
  if (volume <= 0) return 0;
  if (o.TT != 0 && o.TT != 2) return volume;
  int lot = 0;
  if (CDealMgr* mgr = DealMgr()) {
    lot = mgr->GetProdLotSize(o.ProdID);
    if (lot <= 0) lot = mgr->GetVolUnit(o.DealType, o.TT);
  }
  if (lot <= 1) lot = 1000;
  return volume % lot == 0 ? volume / lot : 0;
}

// Whether a change gives the order a new price (else it takes a volume off).
bool ChangesPrice(const COrder& o) {
  if (o.ChangeKind == ORDER_CHANGE_PRICE) return true;
  if (o.ChangeKind == ORDER_CHANGE_VOLUME) return false;
  return o.Price > 0;
}

bool IsFutures(const COrder& o) { return o.DealType == 1 || o.DealType == 2 || o.DealType == 3 || o.DealType == 6; }

// The product type of a futures or options order: "1" for options, one leg or two, else "0".
const char* ProductType(const COrder& o) { return o.DealType == 2 || o.DealType == 3 ? "1" : "0"; }

// The row of a futures or options order: product type ("0" futures, "1" options), contract,
// side, price type, price, contracts, offset, condition and the second leg of a two-leg order;
// a change names the order and carries its kind, volume or price.
bool BuildFuturesRow(const COrder& o, int option, std::vector<std::string>* row, std::string* error) {
  bool twoLegs = o.DealType == 3 || o.DealType == 6;
  if (twoLegs && o.ProdID2.IsEmpty()) {
    *error = "No second leg";
    return false;
  }
  if (option == AUTH_NEW) {
    if (o.BS != 'B' && o.BS != 'S') {
      *error = "No side";
      return false;
    }
    if (o.Vol <= 0) {
      *error = "The volume is not a whole number of trading units";
      return false;
    }
    // A two-leg order's price is the difference of its legs' prices: zero or below zero too.
    if (o.PT != 4 && (twoLegs ? !std::isfinite(o.Price) : !(o.Price > 0))) {
      *error = "No price";
      return false;
    }
    *row = {"",
            ProductType(o),
            Str(o.ProdID),
            SideNumber(o.BS),
            PriceTypeCode(o.PT),
            o.PT == 4 ? std::string() : PriceText(o),
            std::to_string(o.Vol),
            std::to_string(o.Offset),
            CondNumber(o.Cond),
            twoLegs ? Str(o.ProdID2) : std::string(),
            twoLegs ? SideNumber(o.SecondBS()) : "",
            "",
            ""};
    return true;
  }
  if (o.OrderNo.IsEmpty() && o.OID.IsEmpty()) {
    *error = "No order number";
    return false;
  }
  std::string kind = "0", qty, price, pt;
  if (option == AUTH_MODIFY) {
    if (ChangesPrice(o)) {
      if (o.PT != 4 && (twoLegs ? !std::isfinite(o.Price) : !(o.Price > 0))) {
        *error = "No price";
        return false;
      }
      kind = "2";
      price = PriceText(o);
      pt = PriceTypeCode(o.PT);
    } else if (o.Vol > 0) {
      kind = "1";
      qty = std::to_string(o.Vol);
    } else {
      *error = "The volume is not a whole number of trading units";
      return false;
    }
  }
  *row = {kind, "", Str(o.OID), Str(o.OrderNo), "", ProductType(o), "", "", "", qty, "", pt, price,
          CondNumber(o.Cond), "", SideNumber(o.BS)};
  return true;
}

// The row of a foreign (Hong Kong) order: trade type, stock, order type, side, shares, price,
// price type; a change names the order and carries its kind, shares or price.
bool BuildForeignRow(const COrder& o, int option, std::vector<std::string>* row, std::string* error) {
  if (option == AUTH_NEW) {
    if (o.BS != 'B' && o.BS != 'S') {
      *error = "No side";
      return false;
    }
    if (o.Vol <= 0) {
      *error = "The volume is not a whole number of trading units";
      return false;
    }
    // An at-auction order (order type 10) trades at the auction's price and names none.
    if (o.Price <= 0 && o.OT != 10) {
      *error = "No price";
      return false;
    }
    *row = {std::to_string(o.TT), Str(o.ProdID), std::to_string(o.OT), SideNumber(o.BS), std::to_string(o.Vol),
            PriceText(o), std::to_string(o.PT), ""};
    return true;
  }
  if (o.OrderNo.IsEmpty() && o.OID.IsEmpty()) {
    *error = "No order number";
    return false;
  }
  std::string kind = "0", qty, price;
  if (option == AUTH_MODIFY) {
    if (ChangesPrice(o)) {
      if (!(o.Price > 0)) {
        *error = "No price";
        return false;
      }
      kind = "2";
      price = PriceText(o);
    } else if (o.Vol > 0) {
      kind = "1";
      qty = std::to_string(o.Vol);
    } else {
      *error = "The volume is not a whole number of trading units";
      return false;
    }
  }
  *row = {kind, "", Str(o.OID), Str(o.OrderNo), std::to_string(o.TT), Str(o.ProdID), "", SideNumber(o.BS), qty, price};
  return true;
}

// The credit code a stock order goes with: the brokerage codes margin 3 and short 4, which a
// service without the credit mode 2 lists as 5 and 6.
std::string CreditCode(const COrder& o) { return o.OT == 5 ? "3" : o.OT == 6 ? "4" : std::to_string(o.OT); }

// The row of a foreign pre-order's deletion: its trade date (YYYYMMDD), id, number and side.
bool BuildPreCancelRow(const COrder& o, std::vector<std::string>* row, std::string* error) {
  if (o.DealType != 4) {
    *error = "Only a foreign order is deleted as a pre-order";
    return false;
  }
  if (o.OrderNo.IsEmpty() && o.OID.IsEmpty()) {
    *error = "No order number";
    return false;
  }
  std::string date;
  if (o.TradeTime != 0) {
    std::tm t{};
    localtime_r(&o.TradeTime, &t);
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d%02d%02d", (t.tm_year + 1900) % 10000, (t.tm_mon + 1) % 100, t.tm_mday % 100);
    date = buf;
  }
  *row = {date, Str(o.OID), Str(o.OrderNo), "", "", "", SideNumber(o.BS)};
  return true;
}

// The row of the order's request; false with the reason.
bool BuildRow(const COrder& o, int option, std::vector<std::string>* row, std::string* error) {
  if (option == AUTH_CANCEL_PRE) return BuildPreCancelRow(o, row, error);
  if (IsFutures(o)) return BuildFuturesRow(o, option, row, error);
  if (o.DealType == 4) return BuildForeignRow(o, option, row, error);
  if (o.DealType != 0) {
    *error = "The trade service takes no orders of this market";
    return false;
  }
  if (o.ProdID.IsEmpty()) {
    *error = "No symbol";
    return false;
  }
  if (option == AUTH_NEW) {
    if (o.BS != 'B' && o.BS != 'S') {
      *error = "No side";
      return false;
    }
    int qty = SentQuantity(o, o.Vol);
    if (qty <= 0) {
      *error = "The volume is not a whole number of trading units";
      return false;
    }
    if (o.PT != 4 && o.Price <= 0) {
      *error = "No price";
      return false;
    }
    *row = {"",
            std::to_string(o.TT),
            CreditCode(o),
            SideNumber(o.BS),
            Str(o.ProdID),
            std::to_string(qty),
            PriceTypeCode(o.PT),
            o.PT == 4 ? std::string() : PriceText(o),
            "",
            "",
            "",
            "",
            CondNumber(o.Cond)};
    return true;
  }
  if (o.OrderNo.IsEmpty() && o.OID.IsEmpty()) {
    *error = "No order number";
    return false;
  }
  // kind 0 cancels what is left, 1 takes a volume off, 2 changes the price.
  std::string kind = "0", qty, price, pt, cond;
  if (option == AUTH_MODIFY) {
    if (ChangesPrice(o)) {
      if (!(o.Price > 0)) {
        *error = "No price";
        return false;
      }
      kind = "2";
      price = PriceText(o);
      pt = PriceTypeCode(o.PT);
      cond = CondNumber(o.Cond);
    } else {
      int n = SentQuantity(o, o.Vol);
      if (n <= 0) {
        *error = "The volume is not a whole number of trading units";
        return false;
      }
      kind = "1";
      qty = std::to_string(n);
    }
  }
  *row = {kind, "", std::to_string(o.TT), CreditCode(o), Str(o.OID), Str(o.OrderNo), Str(o.ProdID),
          SideNumber(o.BS), "", "", "", "", qty, price, pt, cond};
  return true;
}

// A refused order's row has no order number; its extras carry the brokerage's code (digits,
// perhaps after a capital letter: "E101", "5011") followed by its message: "message(code)".
std::string RefusalText(const YorvP_RECORD& rec) {
  for (size_t i = 4; i + 1 < rec.fields.size(); ++i) {
    std::string f = Str(rec.fields[i]), message = Str(rec.fields[i + 1]);
    size_t k = !f.empty() && f[0] >= 'A' && f[0] <= 'Z' ? 1 : 0;
    bool code = f.size() >= 2 && k < f.size() && !message.empty();
    for (; code && k < f.size(); ++k) code = f[k] >= '0' && f[k] <= '9';
    if (code) return message + "(" + f + ")";
  }
  return std::string();
}

// Texts of the confirmation, from the program's string tables.
enum : UINT {
  kTextBuy = 37201, kTextSell = 37202, kTextCancel = 37250, kTextModify = 41304, kTextMarketPrice = 37229,
  kTextOrder = 37254, kTextLots = 41059, kTextShares = 41170, kTextContracts = 41061, kTextConfirm = 41303,
  kTextDown = 37244,
  // The reasons an order did not leave that the sender shows the user.
  kReasonNoService = 41305, kReasonNotLoggedIn = 41306, kReasonNoRequest = 41307, kReasonNoPlugin = 41308,
  kReasonNotSigned = 41309, kReasonNoAnswer = 41310, kReasonNoOrderNo = 41311,
};

CString UiText(UINT id) {
  std::string_view s;
  return FindResourceString(id, &s) ? CString(std::string(s).c_str()) : CString();
}

// A reason in the user's language, the English one where the tables have none.
std::string Reason(UINT id, const char* fallback) {
  const CString text = UiText(id);
  return text.IsEmpty() ? std::string(fallback) : Str(text);
}

// "2 張" for two board lots of a lot trade type, "500 股" for odd-lot shares, "3 口" for futures
// and options contracts. A volume that is no whole number of lots reads in shares.
CString QuantityText(const COrder& o, int volume) {
  CString text;
  if (IsFutures(o)) {
    text.Format("%d %s", volume, UiText(kTextContracts).GetString());
  } else if (int lots = SentQuantity(o, volume); (o.TT == 0 || o.TT == 2) && lots > 0) {
    text.Format("%d %s", lots, UiText(kTextLots).GetString());
  } else {
    text.Format("%d %s", volume, UiText(kTextShares).GetString());
  }
  return text;
}

// The question carries the program's title, as every other message box of the program does.
int DefaultConfirm(CWnd* owner, const CString& form, const CString& warnings) {
  LPCTSTR title = AfxGetAppName();
  const bool warned = !warnings.IsEmpty();
  const CString question = (warned ? warnings + "\n" : CString()) + UiText(kTextConfirm) + "\n" + form;
  return MessageBoxA(owner ? owner->GetSafeHwnd() : nullptr, question,
                     title && *title ? CString(title) : UiText(kTextOrder),
                     warned ? MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2 : MB_YESNO | MB_ICONQUESTION);
}

}  // namespace

CString CDealMgr::FormatOrderForm(const CPtrArray& orders, int option) {
  // In the user's language from the string tables; the quantity as the market counts it: board
  // lots (張) for the lot trade types, shares for odd lots, contracts for futures and options.
  CString text;
  for (INT_PTR i = 0; i < orders.GetSize(); ++i) {
    const auto* o = static_cast<const COrder*>(orders.GetAt(i));
    if (!o) continue;
    CString line;
    const CString price = o->PT == 4 ? UiText(kTextMarketPrice) : CString(PriceText(*o).c_str());
    if (option == AUTH_NEW) {
      const CString side = o->BS == 'B' ? UiText(kTextBuy) : o->BS == 'S' ? UiText(kTextSell) : CString("-");
      line.Format("%s %s %s %s @ %s", static_cast<LPCSTR>(o->AccDeal), side.GetString(),
                  static_cast<LPCSTR>(o->FormatSymbolString(1)), QuantityText(*o, o->Vol).GetString(),
                  price.GetString());
    } else {
      // A change says what it changes: the new price, or the volume it takes off.
      CString change;
      if (option == AUTH_MODIFY && ChangesPrice(*o)) change = price;
      else if (option == AUTH_MODIFY && o->Vol > 0) change = UiText(kTextDown) + " " + QuantityText(*o, o->Vol);
      line.Format("%s %s %s %s %s",
                  UiText(option == AUTH_CANCEL || option == AUTH_CANCEL_PRE ? kTextCancel : kTextModify).GetString(),
                  static_cast<LPCSTR>(o->AccDeal), static_cast<LPCSTR>(o->OrderNo),
                  static_cast<LPCSTR>(o->FormatSymbolString(1)), change.GetString());
    }
    text += line.TrimRight() + "\n";
  }
  return text;
}

CString CDealMgr::OrderSignText(const COrder& o, int option) {
  CString text;
  text.Format("%s|%s|%d|%s|%d|%d|%s|%d|%d|%s|%s", static_cast<LPCSTR>(o.TSID), static_cast<LPCSTR>(o.AccDeal),
              option, static_cast<LPCSTR>(o.ProdID), o.BS, o.Vol, PriceText(o).c_str(), o.TT, o.OT,
              static_cast<LPCSTR>(o.OrderNo), static_cast<LPCSTR>(o.OID));
  return text;
}

void CDealMgr::SetOrderConfirm(OrderConfirmFn fn) {
  std::lock_guard<std::mutex> lock(mu_);
  confirm_ = std::move(fn);
}

BOOL CDealMgr::SendOrder(COrder* order, int option, int* pOut, CWnd* owner) {
  CPtrArray one;
  if (order) one.Add(order);
  return SendOrder(&one, option, pOut, owner);
}

BOOL CDealMgr::SendOrder(CPtrArray* orders, int option, int* pOut, CWnd* owner) {
  return SendOrder(orders, option, pOut, owner, FALSE);
}

BOOL CDealMgr::SendOrder(CPtrArray* orders, int option, int* pOut, CWnd* owner, BOOL bNoConfirm) {
  if (pOut) *pOut = 0;
  if (option == AUTH_CANCEL_ONE) {
    if (orders != nullptr) OrderLog()(64).Write("SendOrder %s: %d order(s)", OptionName(option), static_cast<int>(orders->GetSize()));
    option = AUTH_CANCEL;
  }
  const bool priceOnly = option == AUTH_MODIFY_PRICE || option == AUTH_MODIFY_PRICE_SIM;
  if (!orders || orders->GetSize() == 0 || ((option < AUTH_NEW || option > AUTH_MODIFY) && !priceOnly && option != AUTH_CANCEL_PRE))
    return FALSE;
  // A price change is a change that names its price, whatever else the order carries.
  if (priceOnly) {
    for (INT_PTR i = 0; i < orders->GetSize(); ++i)
      if (auto* o = static_cast<COrder*>(orders->GetAt(i))) o->ChangeKind = ORDER_CHANGE_PRICE;
    OrderLog()(64).Write("SendOrder %s: %d order(s)", OptionName(option), static_cast<int>(orders->GetSize()));
    option = AUTH_MODIFY;
  }
  OrderConfirmFn confirm;
  {
    std::lock_guard<std::mutex> lock(mu_);
    confirm = confirm_;
  }
  // The user's guards first: a refused order stays out of the form (its reason in its status),
  // a warned one puts its warning above the form, which then asks with the warning's icon and
  // No as its default.
  CPtrArray weighed;
  CString warnings;
  for (INT_PTR i = 0; i < orders->GetSize(); ++i) {
    auto* o = static_cast<COrder*>(orders->GetAt(i));
    if (!o) continue;
    // An account that is not logged in (a logout while a window kept its orders) is refused
    // before the form asks: nothing could leave.
    {
      ITSObject* ts = GetTSObject(o->TSID.IsEmpty() ? GetActServiceTSID() : o->TSID);
      YorvP_ACCOUNT_INFO account{};
      const bool service = ts != nullptr;
      const bool loggedIn = service && BuildRequestAccInfo(ts, &account, o->AccDeal, o->AccKey, '5');
      std::memset(&account, 0, sizeof account);
      if (ts) ts->Release();
      if (!loggedIn) {
        o->Flags &= ~ORDER_FLAG_SENT;
        o->StatusText = service ? Reason(kReasonNotLoggedIn, "The account is not logged in").c_str()
                                : Reason(kReasonNoService, "No such trade service").c_str();
        continue;
      }
    }
    CString text;
    const int verdict = option == AUTH_NEW ? safe_.CheckOrder(*o, &text) : 0;
    if (verdict == 2) {
      o->Flags &= ~ORDER_FLAG_SENT;
      o->StatusText = text;
      OrderLog()(64).Write("SendOrder new %s %s refused by the trade-safety settings", static_cast<LPCSTR>(o->TSID),
                           static_cast<LPCSTR>(o->ProdID));
      continue;
    }
    if (verdict == 1) warnings += text + "\n";
    weighed.Add(o);
  }
  if (weighed.GetSize() == 0) return FALSE;
  orders = &weighed;
  const CString form = FormatOrderForm(*orders, option);
  int answer = IDOK;
  if (bNoConfirm && warnings.IsEmpty()) {
    OrderLog()(64).Write("SendOrder %s: %d order(s) without the order form, as the sender's setting asks",
                         OptionName(option), static_cast<int>(orders->GetSize()));
  } else {
    answer = confirm ? confirm(owner, warnings.IsEmpty() ? form : warnings + "\n" + form)
                     : DefaultConfirm(owner, form, warnings);
  }
  if (answer != IDYES && answer != IDOK) {
    OrderLog()(64).Write("SendOrder %s: %d order(s) not confirmed", OptionName(option),
                         static_cast<int>(orders->GetSize()));
    return FALSE;
  }
  int sent = 0;
  for (INT_PTR i = 0; i < orders->GetSize(); ++i) {
    auto* o = static_cast<COrder*>(orders->GetAt(i));
    if (!o) continue;
    o->Flags &= ~ORDER_FLAG_SENT;
    o->StatusText.Empty();
    if (o->TSID.IsEmpty()) o->TSID = GetActServiceTSID();
    std::string error;
    std::vector<std::string> values;
    ITSObject* ts = GetTSObject(o->TSID);
    YorvP_ACCOUNT_INFO account{};
    ITSRequest* request = nullptr;
    ITSResult* result = nullptr;
    bool signedOrder = false;
    if (!ts) {
      error = Reason(kReasonNoService, "No such trade service");
    } else if (!BuildRequestAccInfo(ts, &account, o->AccDeal, o->AccKey, '5')) {
      error = Reason(kReasonNotLoggedIn, "The account is not logged in");
    } else if (BuildRow(*o, option, &values, &error)) {
      ITSParam* row = YorvPCreateTSParam();
      for (const std::string& v : values) row->AddText(v.c_str());
      BOOL made = option == AUTH_CANCEL_PRE ? YorvPRequest_HKCancelPreDelete(ts, &request, row)
                  : IsFutures(*o)       ? (option == AUTH_NEW ? YorvPRequest_TFXOrder(ts, &request, row)
                                                            : YorvPRequest_TFXModifyOrder(ts, &request, row))
                  : o->DealType == 4 ? (option == AUTH_NEW ? YorvPRequest_HKOrder(ts, &request, row)
                                                            : YorvPRequest_HKModifyOrder(ts, &request, row))
                                      : (option == AUTH_NEW ? YorvPRequest_Order(ts, &request, row)
                                                            : YorvPRequest_ModifyOrder(ts, &request, row));
      row->Release();
      if (!made || !request || request->AddAccount(&account) < 0) error = Reason(kReasonNoRequest, "The order request cannot be made");
    }
    // An account type that needs a certificate has the order signed; without a signature the
    // order does not leave.
    YorvP_CASETTINGS ca{};
    if (error.empty() && ts->GetCASetting(account.Type, &ca) && ca.Require) {
      ICAPlugin* plugin = nullptr;
      if (!YorvPGetCAObject(ca.CLSID, &plugin) || !plugin) {
        error = Reason(kReasonNoPlugin, "No certificate plug-in");
      } else {
        const char* signer = ca.Signer[0] ? ca.Signer : account.UID;
        CString text = OrderSignText(*o, option);
        if (!plugin->Init(ca.Param) || !request->SignWith(plugin, signer, ca.SignerKey, text)) {
          // The plug-in's own reason (its error record names no key or PIN).
          CString why;
          int code = 0;
          error = Reason(kReasonNotSigned, "The order could not be signed");
          if (plugin->GetLastError(&why, &code) && !why.IsEmpty()) error += ": " + Str(why);
        } else {
          signedOrder = true;
        }
        plugin->Release();
      }
    }
    if (error.empty()) {
      if (!HandleRequest(request, &result) || !result) {
        error = Reason(kReasonNoAnswer, "The trade service did not answer");
      } else if (result->GetResultCode() != 0) {
        CString code = result->GetCodeText(), desc = result->GetCodeMessage();
        error = code.IsEmpty() ? Str(desc) : Str(desc) + "(" + Str(code) + ")";
        o->StatusCode = result->GetResultCode();
      } else if (option == AUTH_CANCEL_PRE) {
        // The deletion answers for the pre-order it names; the order keeps its number.
        CPtrArray records;
        if (!YorvPResult_HKCancelPreDelete(result, &records) || records.GetSize() == 0)
          error = Reason(kReasonNoAnswer, "The trade service did not answer");
      } else {
        CPtrArray records;
        bool foreign = o->DealType == 4;
        BOOL read = IsFutures(*o) ? (option == AUTH_NEW ? YorvPResult_TFXOrder(result, &records)
                                                        : YorvPResult_TFXModifyOrder(result, &records))
                    : foreign     ? (option == AUTH_NEW ? YorvPResult_HKOrder(result, &records)
                                                        : YorvPResult_HKModifyOrder(result, &records))
                                  : (option == AUTH_NEW ? YorvPResult_Order(result, &records)
                                                        : YorvPResult_ModifyOrder(result, &records));
        const auto* rec = read && records.GetSize() > 0 ? static_cast<const YorvP_RECORD*>(records[0]) : nullptr;
        // Where the order number and id stand: foreign answers lead with the date and the id.
        int noField = foreign ? (option == AUTH_NEW ? 2 : 3) : 1, oidField = foreign ? 1 : 3;
        if (!rec || (rec->Field(noField).IsEmpty() && rec->Field(oidField).IsEmpty())) {
          error = rec ? RefusalText(*rec) : std::string();
          if (error.empty()) error = Reason(kReasonNoOrderNo, "The trade service gave no order number");
        } else if (!foreign && option != AUTH_NEW && rec->Field(5) == "0" && !rec->Field(6).IsEmpty()) {
          // A refused cancel or change still names the order it was for: its success flag (5)
          // and its code and message (6, 7) say it was refused, say an order filled or
          // cancelled in the meantime.
          const std::string code = Str(rec->Field(6)), message = Str(rec->Field(7));
          error = message.empty() ? code : message + "(" + code + ")";
        } else {
          o->OrderNo = rec->Field(noField);
          o->OID = rec->Field(oidField);
        }
      }
    }
    if (error.empty()) {
      o->Flags |= ORDER_FLAG_SENT;
      ++sent;
    } else {
      o->StatusText = error.c_str();
    }
    // Ids and values only: the account's password and the signature never reach the log.
    OrderLog()(64).Write("SendOrder %s %s %s %c %s vol %d price %s%s -> %s%s%s", OptionName(option),
                         static_cast<LPCSTR>(o->TSID), static_cast<LPCSTR>(o->AccDeal), o->BS ? o->BS : '-',
                         static_cast<LPCSTR>(o->ProdID), o->Vol, PriceText(*o).c_str(), signedOrder ? " signed" : "",
                         error.empty() ? "sent " : "failed: ", error.empty() ? static_cast<LPCSTR>(o->OrderNo) : "",
                         error.c_str());
    if (result) result->Release();
    if (request) request->Release();
    if (ts) ts->Release();
    std::memset(&account, 0, sizeof account);
  }
  // The result says whether anything went, so that a caller follows up only then.
  if (pOut) *pOut = sent > 0 ? 1 : 0;
  return sent > 0 ? TRUE : FALSE;
}
