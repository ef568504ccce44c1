// The report service's answers as the order-routing and report-query library reads them: an
// account's verification (its report token), a TDF query's report blocks (hex header and
// records checked against their sizes), the salesperson's accounts, a report page and an
// account registration. A local listener answers every request with the input as an HTTP
// answer's body. Input: the body (a <Result> document).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "clientlibs/DrixProxy/DrixProxy.h"
#include "fuzz/fuzz_listener.h"

namespace {

LRESULT CALLBACK NoticeProc(HWND h, UINT m, WPARAM w, LPARAM l) { return DefWindowProcA(h, m, w, l); }

// The window the library announces its answers to.
HWND NoticeWindow() {
  WNDCLASSA wc;
  std::memset(&wc, 0, sizeof wc);
  wc.lpfnWndProc = NoticeProc;
  wc.lpszClassName = "FuzzReportNotice";
  RegisterClassA(&wc);
  return CreateWindowExA(0, "FuzzReportNotice", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
}

// Waits for the library's notice of one request (every request ends with one).
void AwaitNotice(HWND hwnd, unsigned long handle) {
  MSG msg;
  while (GetMessageA(&msg, hwnd, 0, 0) > 0)
    if (msg.message == WM_DRIX_NOTIFY && static_cast<unsigned long>(msg.lParam) == handle) return;
}

template <size_t N>
void Put(char (&field)[N], const char* text) {
  std::strncpy(field, text, N - 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static fuzzlisten::Listener* listener = [] {
    auto* l = new fuzzlisten::Listener;
    if (!DrixInit(nullptr, nullptr, nullptr, nullptr)) std::abort();
    std::atexit(DrixFini);  // the library's thread ends before the process does
    return l;
  }();
  static HWND hwnd = NoticeWindow();
  const std::string body(reinterpret_cast<const char*>(data), size);
  listener->SetAnswer("HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\nContent-Length: " + std::to_string(body.size()) +
                      "\r\nConnection: close\r\n\r\n" + body);
  DrixProxyInit(hwnd, 0, nullptr, nullptr);
  DrixConnect(("127.0.0.1:" + std::to_string(listener->Port())).c_str(), "TDS");

  DrixParamVerify verify{};
  Put(verify.szTitle, "T");
  Put(verify.szBranch, "9A00");
  Put(verify.szAccount, "A1");
  Put(verify.szCode, "1234");
  unsigned long handle = 0;
  if (DrixVerify(&verify, &handle)) {
    AwaitNotice(hwnd, handle);
    IDrixVerify* v = nullptr;
    if (DrixGetInterfaceVerify(handle, &v)) v->GetResult();
    DrixRelease(handle);
  }
  DrixParamQueryTDF query{};
  Put(query.szTitle, "T");
  Put(query.szEntry, "9A00");
  Put(query.szAccount, "A1");
  Put(query.szCodes, "R1,R2");
  if (DrixQueryTDF(&query, &handle)) {
    AwaitNotice(hwnd, handle);
    IDrixTDF* tdf = nullptr;
    if (DrixGetInterfaceQueryTDF(handle, &tdf)) {
      tdf->GetStatus();
      for (const char* code : {"R1", "R2"}) {
        IDrixTDFBlock* block = nullptr;
        if (!tdf->GetBlock(code, &block)) continue;
        std::string bytes(static_cast<size_t>(block->GetHeaderLength()), '\0');
        block->GetHeader(bytes.data(), static_cast<int>(bytes.size()));
        bytes.assign(static_cast<size_t>(block->GetRecordSize()) * static_cast<size_t>(block->GetRecordCount()), '\0');
        block->GetRecords(bytes.data(), static_cast<int>(bytes.size()));
      }
    }
    DrixRelease(handle);
  }
  DrixParamSalesAuth sales{};
  Put(sales.szTitle, "T");
  Put(sales.szBranch, "9A00");
  IDrixSalesAuth* accounts = nullptr;
  if (DrixGetSalesAuth(&sales, &accounts)) {
    for (int i = 0; i < accounts->GetAccountCount(); ++i) accounts->GetAccount(i);
    accounts->Release();
  }
  DrixParamOpenPage page{};
  Put(page.szAccount, "A1");
  DrixOpenPage(&page);
  DrixParamUniqueAID aid{};
  Put(aid.szAccount, "A1");
  DrixUniqueAID(&aid);
  DrixDisConnect();
  return 0;
}
