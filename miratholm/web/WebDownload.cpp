#include "miratholm/web/WebDownload.h"

#include <atomic>
#include <chrono>
#include <fstream>
#include <filesystem>
#include <mutex>
#include <thread>

#include "clientlibs/GoxLog/GoxLog.h"
#include "platform/net/wininet.h"
#include "platform/win32/pathmap.h"
#include "platform/user/passquit.h"

CString CleanDownloadName(const CString& url) {
  CString path = url;
  const int cut = path.FindOneOf("?#");
  if (cut >= 0) path = path.Left(cut);
  const int scheme = path.Find("://");
  if (scheme >= 0) {
    path = path.Mid(scheme + 3);
    const int slash = path.Find('/');
    path = slash >= 0 ? path.Mid(slash) : CString();
  }
  path.Replace('\\', '/');
  const int last = path.ReverseFind('/');
  CString name = last >= 0 ? path.Mid(last + 1) : path;
  CString clean;
  for (int i = 0; i < name.GetLength(); ++i) {
    const unsigned char c = static_cast<unsigned char>(name[i]);
    if (c < 0x20 || c == 0x7f || c == ':' || c == '*' || c == '?' || c == '"' || c == '<' || c == '>' || c == '|' ||
        c == '%')
      continue;
    clean += static_cast<char>(c);
  }
  while (!clean.IsEmpty() && (clean[0] == '.' || clean[0] == ' ')) clean = clean.Mid(1);
  clean.TrimRight(" .");
  if (clean.GetLength() > 200) clean = clean.Left(200);
  return clean;
}

CString DownloadFolderPath() {
  const std::string folder = GetDataRoot() + "/Download";
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  return CString(folder.c_str());
}

BOOL DownloadToFolder(const CString& url, CString* pPath) {
  const CString name = CleanDownloadName(url);
  CString lower = url;
  lower.MakeLower();
  if (name.IsEmpty() || (lower.Find("http://") != 0 && lower.Find("https://") != 0)) return FALSE;
  const std::string target = std::string(DownloadFolderPath().GetString()) + "/" + name.GetString();
  // The user's earlier file of that name stays until the new one is whole: the transfer goes to
  // "<name>.part", renamed over it only when complete, so a failed download loses nothing.
  // The transfer runs on a worker; the page waits for its answer while the UI thread keeps
  // serving its windows. A quit met meanwhile ends the wait: the transfer's root handle is closed,
  // which wakes the transfer and makes it fail, and the quit goes back for the program's loop.
  struct Shared {
    std::mutex mu;
    HINTERNET net = nullptr;
    bool cancelled = false;
  } shared;
  std::atomic<int> state{0};  // 0 running, 1 saved, 2 failed
  std::thread worker([&shared, &state, url, target] {
    BOOL good = FALSE;
    HINTERNET net = InternetOpenA("Miratholm", INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0);
    bool cancelled = false;
    {
      std::lock_guard<std::mutex> lk(shared.mu);
      shared.net = net;
      cancelled = shared.cancelled;
    }
    HINTERNET req =
        net && !cancelled ? InternetOpenUrlA(net, url, nullptr, 0, INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_UI, 0) : nullptr;
    char status[32] = {};
    DWORD n = sizeof status - 1;
    if (req && HttpQueryInfoA(req, HTTP_QUERY_STATUS_CODE, status, &n, nullptr) && atoi(status) == 200) {
      const std::string part = target + ".part";
      std::ofstream out(part, std::ios::binary | std::ios::trunc);
      char buf[16384];
      DWORD got = 0;
      good = out.good();
      BOOL read = FALSE;
      while (good && (read = InternetReadFile(req, buf, sizeof buf, &got)) && got > 0) {
        out.write(buf, got);
        good = out.good();
      }
      // A read that fails (the connection cut, the wait ended) is no whole file.
      if (!read) good = FALSE;
      out.close();
      {
        std::lock_guard<std::mutex> lk(shared.mu);
        if (shared.cancelled) good = FALSE;
      }
      std::error_code e2;
      if (good) std::filesystem::rename(part, target, e2);
      if (!good || e2) std::filesystem::remove(part, e2), good = FALSE;
    }
    {
      std::lock_guard<std::mutex> lk(shared.mu);
      // Closed here unless the waiting side closed it already (closing it closed the request).
      if (!shared.cancelled) {
        if (req) InternetCloseHandle(req);
        if (net) InternetCloseHandle(net);
      }
      shared.net = nullptr;
    }
    state = good ? 1 : 2;
  });
  bool quit = false;
  while (state.load() == 0 && !quit) {
    MSG msg;
    while (::PeekMessagePassQuit(&msg, nullptr, 0, 0)) {
      ::TranslateMessage(&msg);
      ::DispatchMessageA(&msg);
    }
    if (::PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE) && msg.message == WM_QUIT) {
      quit = true;
      std::lock_guard<std::mutex> lk(shared.mu);
      shared.cancelled = true;
      if (shared.net) InternetCloseHandle(shared.net);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  worker.join();
  std::error_code ec;
  const BOOL ok = !quit && state.load() == 1 && std::filesystem::is_regular_file(target, ec);
  GoxMainLog()(64).Write("download %s: %s", name.GetString(), ok ? "saved" : quit ? "stopped by the program's end" : "failed");
  if (ok && pPath) *pPath = target.c_str();
  return ok;
}
