#include "miratholm/app/AppTickOrders.h"

#include <memory>
#include <vector>

#include "clientlibs/goxTrade/CDealMgr.h"
#include "clientlibs/goxTrade/CTradeCenter.h"
#include "miratholm/tick/TickOrderMarks.h"
#include "miratholm/trade/quick/QuickQuote.h"
#include "platform/mfc/afxwin.h"

namespace {

static_assert(kMsgTickOrdersChanged == WM_TRADECENTER_DEAL_CHANGED, "the charts hear the trade centre's message");

// The tick library's order source is the deal manager's trade centre: the charts listen to it
// and read its deal records of their symbol.
class CTickOrderCenterSource : public ITickOrderSource {
 public:
  BOOL GetSymbolOrders(const CString& quoteSymbol, int kind, std::vector<COrder>* out) override {
    CTradeCenter* center = Center();
    if (!out || !center) return FALSE;
    CPtrArray deals;
    const BOOL ok =
        center->GetQueryData(&deals, "", CTradeCenter::GetDealType(quoteSymbol), kind, TickOrderTradeId(quoteSymbol));
    for (INT_PTR i = 0; i < deals.GetSize(); ++i) {
      auto* deal = static_cast<CDealRecord*>(deals.GetAt(i));
      out->push_back(deal->order);
      delete deal;
    }
    return ok;
  }
  void AddWatcher(HWND wnd) override {
    if (CTradeCenter* center = Center()) center->AddNotifyWnd(wnd);
  }
  void RemoveWatcher(HWND wnd) override {
    // Only a centre that was made has listeners.
    if (CTradeCenter* center = CDealMgr::HasTradeCenter() ? Center() : nullptr) center->RemoveNotifyWnd(wnd);
  }

 private:
  static CTradeCenter* Center() {
    CDealMgr* deal = DealMgr();
    return deal ? deal->GetTradeCenter() : nullptr;
  }
};

std::unique_ptr<CTickOrderCenterSource> g_source;
}  // namespace

CString TickOrderTradeId(const CString& quoteSymbol) {
  CString id = quoteSymbol;
  id.Trim();
  const int dot = id.ReverseFind('.');
  const CString market = dot > 0 ? id.Mid(dot).MakeUpper() : CString();
  if (market == ".TF") return FutOptTradeId(id);
  if (market == ".TW" || market == ".TWO") return id.Left(dot);
  return id;
}

void StartTickOrderFeed() {
  if (g_source) return;
  g_source = std::make_unique<CTickOrderCenterSource>();
  SetTickOrderSource(g_source.get());
  SetTickTradeSymbolMapper(&TickOrderTradeId);
}

void StopTickOrderFeed() {
  if (!g_source) return;
  SetTickOrderSource(nullptr);
  SetTickTradeSymbolMapper(nullptr);
  g_source.reset();
  // The centre's window and requests end with the charts, on the thread that made them.
  CDealMgr::ReleaseTradeCenter();
}
