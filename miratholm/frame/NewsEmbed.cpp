#include "miratholm/frame/NewsEmbed.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <thread>

#include "clientlibs/GoxJSON/GoxJSON.h"
#include "miratholm/common/net/CHttpFetcher.h"
#include "miratholm/common/system/BrowserLauncher.h"
#include "miratholm/common/system/CommonHost.h"
#include "miratholm/frame/MainFrame.h"
#include "miratholm/layout/CPluginAppService.h"

namespace {

constexpr char kNewsEmbedMacro[] = "[mirat.newsembed]";
constexpr UINT kStrNoNewsEmbed = 38901;

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

void ReplaceAll(std::string& s, const std::string& from, const std::string& to) {
  for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size())) s.replace(at, from.size(), to);
}

// The value in place of the pattern's first "%s"; the texts are never read as formats.
std::string Fill(const std::string& pattern, const std::string& value) {
  std::string out = pattern;
  if (const size_t at = out.find("%s"); at != std::string::npos) out.replace(at, 2, value);
  return out;
}

std::string Member(const Json::Value& root, const char* name) {
  const Json::Value& v = root[name];
  return v.isString() ? v.asString() : std::string();
}

}  // namespace

BOOL ReadNewsEmbedApi(const CString& strApi, const CString& strAppId, NewsEmbedRequest& out) {
  out = NewsEmbedRequest();
  Json::Value root;
  if (!GoxJsonParseUtf8(std::string(strApi.GetString()), root) || !root.isObject()) return FALSE;
  const std::string embed = Member(root, "NewsEmbed");
  std::string token = Lower(Member(root, "TokenAPI"));
  std::string transfer = Lower(Member(root, "TranferWeb"));
  ReplaceAll(token, kNewsEmbedMacro, embed);
  ReplaceAll(transfer, kNewsEmbedMacro, embed);
  if (!token.empty()) out.tokenUrl = Fill(token, strAppId.GetString());
  out.transferWeb = transfer;
  return TRUE;
}

std::string NewsEmbedPageUrl(const NewsEmbedRequest& request, const std::string& answer) {
  std::string token;
  Json::Value root;
  if (!answer.empty() && GoxJsonParseUtf8(answer, root) && root.isObject()) token = Member(root, "data");
  return request.transferWeb.empty() ? request.tokenUrl : Fill(request.transferWeb, token);
}

void CMainFrame::OnNewsEmbed() {
  NewsEmbedRequest request;
  if (!ReadNewsEmbedApi(GetCommonHost()->GetLoginValue("NewsEmbedAPI"), GetPluginAppHost()->GetAppValue("APPID"), request)) {
    // A login without the service: the status bar says so.
    CString text;
    text.LoadString(kStrNoNewsEmbed);
    SetMessageText(text);
    return;
  }
  const std::string key = GetCommonHost()->GetLoginValue("HalpKEY").GetString();
  const HWND frame = m_hWnd;
  // The service may be slow or away: the worker asks, the frame opens the page when told.
  try {
    std::thread([request, key, frame] {
      std::string answer;
      if (!request.tokenUrl.empty()) {
        CHttpFetcher fetcher;
        if (fetcher.OpenSession()) {
          // The user's quote key goes with the request as a header of its name.
          fetcher.SetRequestHeader("HalpKEY", key.c_str());
          if (fetcher.Fetch(request.tokenUrl.c_str(), nullptr, nullptr) == 200 && fetcher.GetData() != nullptr)
            answer.assign(reinterpret_cast<const char*>(fetcher.GetData()), fetcher.GetDataLength());
          fetcher.CloseSession();
        }
      }
      auto page = std::make_unique<CString>(NewsEmbedPageUrl(request, answer).c_str());
      if (::PostMessageA(frame, kMsgNewsEmbedPage, 0, reinterpret_cast<LPARAM>(page.get()))) page.release();
    }).detach();
  } catch (...) {
    // No thread: the command does nothing, as without the service.
  }
}

LRESULT CMainFrame::OnNewsEmbedPage(WPARAM, LPARAM lParam) {
  std::unique_ptr<CString> page(reinterpret_cast<CString*>(lParam));
  if (page && !page->IsEmpty()) OpenUrlInBrowser(*page);
  return 0;
}
