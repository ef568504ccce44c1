// Printing to CUPS: a private CUPS daemon takes the printer DC's document, and the printed text
// is read back from what its queue wrote. Skipped with the reason when the daemon cannot run on
// the machine.
#include "platform/gdi/printqueue.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/gdi/cupsqueue_testutil.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/text.h"

namespace {

class CupsQueue : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    if (!cups_.Start(&why)) GTEST_SKIP() << why;
  }
  gox::test::PrivateCups cups_;
};

TEST_F(CupsQueue, TheQueuesAreListedTheDefaultFirst) {
  const std::vector<PrintQueueInfo> queues = PrintQueueList();
  ASSERT_FALSE(queues.empty());
  EXPECT_EQ(queues[0].name, "testq");
  EXPECT_TRUE(queues[0].isDefault);
  EXPECT_EQ(queues[0].description, "Test queue");
}

// A printer DC for the queue sends its document as a PDF job; the text of the page comes back out
// of what the queue printed, and no copy stays behind.
TEST_F(CupsQueue, ADocumentForAQueueIsPrintedThereWithItsText) {
  DEVMODEA dm{};
  dm.dmSize = sizeof(dm);
  dm.dmFields = DM_PRINTQUALITY | DM_PAPERSIZE;
  dm.dmPaperSize = DMPAPER_A5;
  dm.dmPrintQuality = 72;
  const std::string tmp = cups_.Folder() + "/temp-of-the-program";
  std::filesystem::create_directories(tmp);
  ::setenv("TMPDIR", tmp.c_str(), 1);
  HDC dc = CreateDC(nullptr, "testq", nullptr, &dm);
  ASSERT_NE(dc, nullptr);
  DOCINFOA di{sizeof(di), "Holdings", nullptr, nullptr, 0};
  ASSERT_GT(StartDoc(dc, &di), 0);
  ASSERT_GT(StartPage(dc), 0);
  const std::string line = "2317 HonHai 210.50";
  TextOutA(dc, 20, 20, line.c_str(), static_cast<int>(line.size()));
  ASSERT_GT(EndPage(dc), 0);
  ASSERT_GT(EndDoc(dc), 0) << PrintQueueLastError();
  DeleteDC(dc);
  ::unsetenv("TMPDIR");
  EXPECT_TRUE(PrintQueueLastError().empty());
  EXPECT_TRUE(std::filesystem::is_empty(tmp)) << "the copy sent to the queue is removed";
  const std::string printed = cups_.PrintedFile();
  ASSERT_FALSE(printed.empty()) << cups_.ErrorLog();
  EXPECT_EQ(gox::test::PrivateCups::Slurp(printed).substr(0, 5), "%PDF-");
  std::string why;
  const std::string text = gox::test::PrivateCups::PdfText(printed, &why);
  if (!why.empty()) GTEST_SKIP() << why;
  EXPECT_NE(text.find(line), std::string::npos) << text;
}

// A queue the server does not have refuses the document: EndDoc fails and says why.
TEST_F(CupsQueue, AQueueThatDoesNotExistRefusesTheDocument) {
  HDC dc = CreateDC(nullptr, "no-such-queue", nullptr, nullptr);
  ASSERT_NE(dc, nullptr);
  DOCINFOA di{sizeof(di), "x", nullptr, nullptr, 0};
  ASSERT_GT(StartDoc(dc, &di), 0);
  ASSERT_GT(StartPage(dc), 0);
  ASSERT_GT(EndPage(dc), 0);
  EXPECT_EQ(EndDoc(dc), SP_ERROR);
  EXPECT_NE(PrintQueueLastError().find("no-such-queue"), std::string::npos) << PrintQueueLastError();
  DeleteDC(dc);
}

}  // namespace
