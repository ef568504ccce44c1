// The news embed page's addresses from the login's text and the service's answer.
#include "miratholm/frame/NewsEmbed.h"

#include <gtest/gtest.h>

namespace {

TEST(NewsEmbed, TheTokenAddressTakesTheAppIdAndThePageTheToken) {
  const char* api =
      R"({"NewsEmbed":"news.example","TokenAPI":"HTTP://[Mirat.NEWSEMBED]/Token?app=%s","TranferWeb":"http://[mirat.newsembed]/Go?t=%s"})";
  NewsEmbedRequest request;
  ASSERT_TRUE(ReadNewsEmbedApi(api, "MIRAT", request));
  // Both addresses are read in lower case, the service's name in place of its macro.
  EXPECT_EQ(request.tokenUrl, "http://news.example/token?app=MIRAT");
  EXPECT_EQ(request.transferWeb, "http://news.example/go?t=%s");
  const struct {
    const char* answer;
    const char* page;
  } cases[] = {
      {R"({"data":"T0K"})", "http://news.example/go?t=T0K"},
      {"not json", "http://news.example/go?t="},
      {"", "http://news.example/go?t="},
      {R"({"data":"%s%n"})", "http://news.example/go?t=%s%n"},  // a token is never a format
  };
  for (const auto& c : cases) EXPECT_EQ(NewsEmbedPageUrl(request, c.answer), c.page) << c.answer;
}

TEST(NewsEmbed, WithoutATransferPageTheTokenAddressIsThePage) {
  NewsEmbedRequest request;
  ASSERT_TRUE(ReadNewsEmbedApi(R"({"NewsEmbed":"n","TokenAPI":"http://n/t"})", "A", request));
  EXPECT_EQ(NewsEmbedPageUrl(request, R"({"data":"x"})"), "http://n/t");
  ASSERT_TRUE(ReadNewsEmbedApi(R"({"TranferWeb":"http://n/p?%s"})", "A", request));
  EXPECT_EQ(request.tokenUrl, "");
  EXPECT_EQ(NewsEmbedPageUrl(request, ""), "http://n/p?");
  EXPECT_FALSE(ReadNewsEmbedApi("", "A", request));
  EXPECT_FALSE(ReadNewsEmbedApi("[1]", "A", request));
}

}  // namespace
