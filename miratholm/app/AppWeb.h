// What embedded web pages receive of the application: the request headers (and the cookies of
// the same names) built for a page's URL, the features text, the main page's path, and where
// plug-in modules may be loaded from.
#pragma once
#include <string>

#include "miratholm/app/AppConfig.h"
#include "platform/win32/modules.h"

// The logged-in user's values the headers carry.
struct CWebIdentity {
  std::string quoteKey;     // the "Halp-COOKIE" value
  std::string userName;     // "ZuredOver"
  std::string userName2;    // "ZuredOver2", when not empty
  std::string fullVersion;  // "FullAppVersion"
  std::string initString;   // "HalpInitString", when not empty
  std::string features;     // the raw "Features" extra value
  std::string dataSet;      // "DataSet"
};

// The host part of an http/https (or ohttp/ohttps) URL, lower-cased, without port; empty when the
// URL has no such scheme.
std::string UrlHost(const std::string& url);
// "@a@b@" of the ";"-separated features (Melk09 read as Melk10), "@Kelvo@" when there are none.
std::string MapFeatures(const std::string& features);

// Builds the headers for url. The user's identity and keys (Halp-COOKIE, ZuredOver, ZuredOver2,
// HalpInitString) go only to a URL whose host is the HTML server's host; any other URL gets
// the non-identifying headers alone. setCookies also sets each value as a cookie for the page.
// FALSE when the user's identity is not known yet.
bool BuildWebHeaders(const std::string& url, const std::string& htmlServer, const CWebIdentity& id,
                     std::string* headers, bool setCookies);

// "<root>\System\WebTemplate\<appId>\MainPage\MainPage.html" (Windows path): always four
// parts after the root's, an empty application id leaving two backslashes in a row.
std::string MainPagePath(const std::string& winRoot, const std::string& appId);

// The POSIX path of the plug-in module named by a bare file name in the data root's Plugin
// folder; empty for a name with a folder, "..", or none at all, so a plug-in is never found by
// a relative or searched path.
std::string PluginModulePath(const CAppPaths& paths, const std::string& fileName);
// Loads a plug-in module from the Plugin folder only (NULL with ERROR_INVALID_NAME for a name
// PluginModulePath refuses).
HMODULE LoadPluginModule(const CAppPaths& paths, const std::string& fileName);
