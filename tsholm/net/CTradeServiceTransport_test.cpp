#include "tsholm/net/CTradeServiceTransport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tsholm/net/TSLog.h"
#include "tsholm/net/TSStrings.h"

namespace {

TEST(Transport, RequestHeadersReplaceByExactName) {
  CTradeServiceHttp http;
  http.AddRequestHeader("Accept-Encoding", "deflate");
  http.AddRequestHeader("", "ignored");
  http.AddRequestHeader("Accept-Encoding", "gzip");
  http.AddRequestHeader("accept-encoding", "br");
  TSHeaderList expect = {{"Accept-Encoding", "gzip"}, {"accept-encoding", "br"}};
  EXPECT_EQ(http.GetRequestHeaders(), expect);

  TSHeaderList received = {{"Content-Type", "text/xml"}, {"content-encoding", "x-foo, GZIP"}};
  EXPECT_EQ(TSFindHeader(received, "Content-Encoding"), "x-foo, GZIP");
  EXPECT_EQ(TSFindHeader(received, "X-Missing"), "");
  for (const char* coding : {"gzip", "GZIP", "deflate, gzip", "x-gzip"}) EXPECT_TRUE(TSNamesGzip(coding)) << coding;
  for (const char* coding : {"", "deflate", "identity"}) EXPECT_FALSE(TSNamesGzip(coding)) << coding;
}

TEST(Transport, OnlyHttpSchemesLeave) {
  std::vector<std::string> lines;
  TSLogSetSink([&](TSLogId, int level, const std::string& line, const std::string&) {
    lines.push_back(std::to_string(level) + " " + line);
  });
  CTradeServiceTransport transport(FALSE, FALSE, "");
  for (const char* url : {"ftp://127.0.0.1/eOrder.aspx", "file:///etc/passwd"}) {
    lines.clear();
    TSExchange exchange;
    exchange.url = url;
    exchange.body = "u0=A&u4=secret";
    exchange.bodyLog = "u0=A&u4=***";
    EXPECT_FALSE(transport.Exchange(exchange));
    EXPECT_EQ(exchange.errorCode, 8200);
    char expect[256];
    std::snprintf(expect, sizeof expect, TSLoadString(IDS_TS_E001), 0);
    EXPECT_EQ(exchange.errorMessage, expect);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "8 CrackUrl not http protocol");
    EXPECT_EQ(lines[1].rfind("64 TimeCost: ", 0), 0u);
    EXPECT_NE(lines[1].find(std::string(url) + "?u0=A&u4=***"), std::string::npos) << lines[1];
  }
  TSLogSetSink(nullptr);
}

}  // namespace
