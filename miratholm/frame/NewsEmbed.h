// The news embed page (command 26078): the news service's page for this user, reached through a
// token the service hands out. The login gives the service's addresses ("NewsEmbedAPI", a JSON
// text with "NewsEmbed", "TokenAPI" and "TranferWeb") and the user's quote key ("HalpKEY"). The
// token is asked for on a worker, so the frame never waits for the service; the page then opens
// in the user's browser.
#pragma once
#include <string>

#include "platform/mfc/CString.h"
#include "platform/user/winuser.h"

// Posted to the frame by the worker: lParam a CString* page address the frame deletes.
inline constexpr UINT kMsgNewsEmbedPage = WM_USER + 586;

struct NewsEmbedRequest {
  std::string tokenUrl;     // empty: no token is asked for
  std::string transferWeb;  // the page with a "%s" for the token; empty: the token URL is the page
};

// The request the login's text names, the application id in the token address's "%s". FALSE when
// the text is no JSON object.
BOOL ReadNewsEmbedApi(const CString& strApi, const CString& strAppId, NewsEmbedRequest& out);
// The page: the transfer page with the token ("data" of the service's JSON answer; empty when the
// answer is none) in its "%s", or the token address itself without a transfer page.
std::string NewsEmbedPageUrl(const NewsEmbedRequest& request, const std::string& answer);
