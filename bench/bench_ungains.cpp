// The unrealised-gains view over an answer of 1,000 holdings (two lots each): the answer read
// into holdings, rows, totals and the grid, as each re-query does, against a plain loop that
// reads the same answer's figures and sums them, in the same run.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "clientlibs/goxUtil/CXMLHelper.h"
#include "miratholm/trade/view/StockQueryViews.h"
#include "platform/mfc/afxwin.h"

namespace {

constexpr int kHoldings = 1000;

// Builds the same text on each call, so both benchmarks read identical figures.
CString Answer() {
  CString xml = "<Info><Data><Global AssetsNet='1' CRAmt='2' DBAmt='3' UnGainsAmt='4'/>";
  for (int i = 0; i < kHoldings; ++i) {
    CString row;
    const double price = 50 + (i % 97) * 0.5;
    // For i = 3 the price is 51.50, Cost 103000, MarketValue 105000 and Net1 104950. Net2 is 1950
    // in every row, written 2000.0 - 50 because %.0f must be passed a double.
    row.Format("<Row AID='A123' StockID='%d' StockName='S%d' OT='%d' Market='H' Qty='2000' avgPrice='%.2f' "
               "Cost='%.0f' RealPrice='%.2f' MarketValue='%.0f' Net1='%.0f' Net2='%.0f' Net3='1.5' Net4='%.2f' "
               "feerate='0.001425' taxrate='0.003' taxgrate='0' cramt='0' crint='0' dnamt='0' gtamt='0' dnint='0' "
               "gtint='0' hiamt='0'><D>",
               1101 + i, i, i % 3, price, price * 2000, price + 1, (price + 1) * 2000, (price + 1) * 2000 - 50,
               2000.0 - 50, price);
    for (int l = 0; l < 2; ++l) {
      CString lot;
      // Two lots of 1000 add up to the row's Qty and Cost; i * 2 + l gives each lot its own
      // OrderNo, A0000 to A1999.
      lot.Format("<L TDate='20261230' OT='0' BS='B' Market='H' OrderNo='A%04d' Price='%.2f' Qty='1000' Info1='0' "
                 "Info2='0' Info3='0' Info4='0' Cost='%.0f' Net1='0' Net2='0' Net3='0' Modify='N' RealPrice='0' "
                 "MarketValue='0'/>",
                 i * 2 + l, price, price * 1000);
      row += lot;
    }
    xml += row + "</D></Row>";
  }
  return xml + "</Data></Info>";
}

void BM_ViewParse(benchmark::State& state) {
  const CString xml = Answer();
  HWND top = ::CreateWindowExA(0, "Static", "", WS_POPUP | WS_VISIBLE, 0, 0, 1280, 800, nullptr, nullptr, nullptr, nullptr);
  auto* view = new CViewPlaxStockUnGains;
  view->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 1280, 800), CWnd::FromHandle(top), 59648);
  // The text and both windows are made before the loop, so only the parse is timed, on one view
  // used again for each pass.
  for (auto _ : state) benchmark::DoNotOptimize(view->ParseUnGains(xml));
  // Read before the view's window is destroyed.
  state.counters["rows"] = view->GetGrid()->GetRecords()->GetCount();
  view->DestroyWindow();
  ::DestroyWindow(top);
}
BENCHMARK(BM_ViewParse)->Unit(benchmark::kMillisecond);

void BM_PlainSum(benchmark::State& state) {
  const CString xml = Answer();
  for (auto _ : state) {
    // Parsing stays inside the timed loop because ParseUnGains also starts from the raw text.
    MSXML2::IXMLDOMDocument doc;
    CXMLHelper::ParseXML(xml, doc);
    double cost = 0, gain = 0;
    // Asking for Row steps over the Global element that comes first; the lots are not visited.
    for (MSXML2::IXMLDOMNode row = doc.selectSingleNode("/Info/Data").FirstChildElement("Row"); row;
         row = row.NextSiblingElement("Row")) {
      MSXML2::IXMLDOMElement e(row);
      // A missing attribute counts as 0.
      cost += std::atof(e.getAttribute("Cost").value_or("0").c_str());
      gain += std::atof(e.getAttribute("Net2").value_or("0").c_str());
    }
    // Using the sum keeps the compiler from dropping the loop's arithmetic.
    benchmark::DoNotOptimize(cost + gain);
  }
}
BENCHMARK(BM_PlainSum)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
