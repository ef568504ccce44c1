#include "miratholm/common/style/CFontMgr2.h"
#include "miratholm/common/style/StyleSheetText.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "miratholm/common/style/PaintHost.h"
#include "platform/mfc/CCmdUI.h"
#include "platform/win32/resstrings.h"

namespace {

class FontMgrTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetResourceLanguage("en");
    mgr_.Init();
  }
  // Arial at 14, a screen DC and a 600-dpi printer DC: two resolutions to measure on.
  void FontOnScreenAndPrinter(CFontRef** font, CDC& screen, CDC& printer) {
    ASSERT_TRUE(mgr_.GetFontRefByFace("Arial", 14, FALSE, font));
    ASSERT_TRUE(screen.CreateCompatibleDC(nullptr));
    DEVMODEA dm{};
    dm.dmSize = sizeof(dm);
    dm.dmFields = DM_PRINTQUALITY;
    dm.dmPrintQuality = 600;
    ASSERT_TRUE(printer.Attach(CreateDC(nullptr, "Printer", nullptr, &dm)));
  }
  CFontMgr2 mgr_;
};

TEST_F(FontMgrTest, SizeTableSteps) {
  struct Case {
    int size, steps, step, nextUp, nextDown;
    BOOL canUp, canDown;
  } cases[] = {
      {15, 3, 20, 16, 14, TRUE, TRUE}, {30, 5, 32, 32, 28, TRUE, TRUE}, {17, 1, 0, 0, 0, FALSE, FALSE},
      {32, 1, 32, 0, 30, FALSE, TRUE}, {10, -3, 10, 11, 0, TRUE, FALSE}, {0, 1, 0, 0, 0, FALSE, FALSE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    EXPECT_EQ(c.step, mgr_.StepFontSize(c.size, c.steps));
    EXPECT_EQ(c.nextUp, mgr_.NextFontSize(c.size, TRUE));
    EXPECT_EQ(c.nextDown, mgr_.NextFontSize(c.size, FALSE));
    EXPECT_EQ(c.canUp, mgr_.CanStepFontSize(c.size, TRUE));
    EXPECT_EQ(c.canDown, mgr_.CanStepFontSize(c.size, FALSE));
  }
}

TEST_F(FontMgrTest, KindsChooseFaceAndWeightAndEqualRequestsShareTheFont) {
  ASSERT_FALSE(mgr_.GetSystemFaceName().IsEmpty());
  EXPECT_STREQ("Arial", mgr_.GetDefaultDigitFace());
  struct Case {
    int kind, size;
    const char* key;
  } cases[] = {{0, 18, ",18,1"}, {0, 16, ",16,0"}, {1, 10, ",10,1"}, {2, 11, ",11,1"}, {5, 16, ",16,0"}};
  for (const Case& c : cases) {
    CFontRef* f = nullptr;
    ASSERT_TRUE(mgr_.GetFontRef(c.kind, nullptr, c.size, &f));
    const CString face = c.kind == 1 || c.kind == 2 ? mgr_.GetDefaultDigitFace() : mgr_.GetDefaultTextFace();
    EXPECT_STREQ(face + c.key, f->GetKey());
    EXPECT_GT(f->GetHeight(), 0);
    EXPECT_GT(f->GetDigitWidth(), 0);
    EXPECT_GT(f->GetDoubleByteWidth(), 0);
  }
  CFontRef *a = nullptr, *b = nullptr;
  ASSERT_TRUE(mgr_.GetFontRefByFace("Arial", 14, FALSE, &a));
  ASSERT_TRUE(mgr_.GetFontRefByFace("Arial", 14, FALSE, &b));
  EXPECT_EQ(a, b);
  EXPECT_FALSE(mgr_.GetFontRefByFace("", 14, FALSE, &a));
  EXPECT_FALSE(mgr_.GetFontRefByFace("Arial", 0, FALSE, &a));
  CFontRef* own = nullptr;
  ASSERT_TRUE(mgr_.CreateFont(0, nullptr, 14, &own));
  EXPECT_NE(own, mgr_.GetMaxTextFont());
  EXPECT_TRUE(own->GetKey().IsEmpty());
  delete own;
}

TEST_F(FontMgrTest, AboveFiftyFontsOnlyTheOldestUnreferencedFontGoes) {
  CFontRef* oldest = nullptr;
  ASSERT_TRUE(mgr_.GetFontRefByFace("Arial", 10, FALSE, &oldest));
  oldest->AddRef();
  CFontRef* f = nullptr;
  for (int i = 0; i < kMaxCachedFonts; ++i) ASSERT_TRUE(mgr_.GetFontRefByFace("Arial", 100 + i, FALSE, &f));
  // The referenced oldest font moved to the head; nothing was deleted.
  EXPECT_EQ(kMaxCachedFonts + 1, mgr_.GetCachedFontCount());
  CFontRef* again = nullptr;
  ASSERT_TRUE(mgr_.GetFontRefByFace("Arial", 10, FALSE, &again));
  EXPECT_EQ(oldest, again);
  // Now the oldest is the unreferenced font of size 100: the next creation deletes it.
  ASSERT_TRUE(mgr_.GetFontRefByFace("Arial", 99, FALSE, &f));
  EXPECT_EQ(kMaxCachedFonts + 1, mgr_.GetCachedFontCount());
  oldest->Release();
  mgr_.ClearCache();
  EXPECT_EQ(0, mgr_.GetCachedFontCount());
}

TEST_F(FontMgrTest, ExtentCacheKeepsScreenAndPrinterApartAndFlushesWhenFull) {
  CFontRef* f = nullptr;
  CDC screen, printer;
  FontOnScreenAndPrinter(&f, screen, printer);
  if (HasFatalFailure()) return;
  ASSERT_NE(GetDeviceCaps(printer, LOGPIXELSY), GetDeviceCaps(screen, LOGPIXELSY));

  const CSize direct = f->CalcTextSize(&screen, "1234.5");
  EXPECT_GT(direct.cx, 0);
  EXPECT_EQ(direct, f->CalcTextSizeCached(&screen, "1234.5"));
  EXPECT_EQ(direct, f->CalcTextSizeCached(nullptr, "1234.5"));  // NULL measures on the screen
  f->CalcTextSizeCached(&printer, "1234.5");
  EXPECT_EQ(2, f->GetCachedExtentCount());  // one entry per resolution
  EXPECT_EQ(CSize(0, 0), f->CalcTextSizeCached(&screen, ""));

  for (int i = 0; f->GetCachedExtentCount() <= CFontRef::kExtentFlushAbove; ++i)
    f->CalcTextSizeCached(&screen, CString(std::to_string(i).c_str()));
  EXPECT_EQ(3501, f->GetCachedExtentCount());
  f->CalcTextSizeCached(&screen, "1234.5");
  EXPECT_EQ(1, f->GetCachedExtentCount());
}

// Short texts are keyed by their packed bytes and length: texts that differ only past the eighth
// byte, only in their length (a trailing NUL), or at the edge between the short and the long keys
// each keep their own extent.
TEST_F(FontMgrTest, ExtentCacheTellsApartTextsThatPackAlike) {
  CFontRef* f = nullptr;
  ASSERT_TRUE(mgr_.GetFontRefByFace("Arial", 14, FALSE, &f));
  CDC screen;
  ASSERT_TRUE(screen.CreateCompatibleDC(nullptr));
  const CString texts[] = {"1", CString("1\0", 2), "11", "12345678", "123456789", "12345678W",
                           "123456789012345", "12345678901234W", "1234567890123456", "1234567890123456W",
                           "WWWWWWWWWWWWWWW", CString("WWWWWWWWWWWWWW\0", 15)};
  std::vector<CSize> direct;
  for (const CString& t : texts) direct.push_back(f->CalcTextSize(&screen, t));
  ASSERT_NE(direct[3], direct[5]);
  ASSERT_NE(direct[6], direct[7]);
  for (int round = 0; round < 3; ++round)  // the first fills the cache, the others read it
    for (size_t i = 0; i < std::size(texts); ++i)
      EXPECT_EQ(direct[i], f->CalcTextSizeCached(&screen, texts[i])) << i << " round " << round;
  EXPECT_EQ(static_cast<int>(std::size(texts)), f->GetCachedExtentCount());
  // Enough texts to grow the table several times keep their extents.
  for (int i = 0; i < 2000; ++i) f->CalcTextSizeCached(&screen, CString(std::to_string(i * 7).c_str()));
  for (size_t i = 0; i < std::size(texts); ++i) EXPECT_EQ(direct[i], f->CalcTextSizeCached(&screen, texts[i])) << i;
  for (int i = 0; i < 2000; i += 97) {
    const CString t(std::to_string(i * 7).c_str());
    EXPECT_EQ(f->CalcTextSize(&screen, t), f->CalcTextSizeCached(&screen, t)) << i;
  }
}

// A measurer asks the DC's resolution once and then answers every text as the cached measuring
// does, through each of the cache's paths (one character, short and long texts, none), on the
// screen, a printer and a NULL DC, and it flushes a full cache as that does.
TEST_F(FontMgrTest, AMeasurerAnswersAsTheCachedMeasuring) {
  CFontRef* f = nullptr;
  CDC screen, printer;
  FontOnScreenAndPrinter(&f, screen, printer);
  if (HasFatalFailure()) return;
  const CString texts[] = {"8", "1...", "-1234.56", "1234567890123456W", ""};
  for (CDC* dc : {&screen, &printer, static_cast<CDC*>(nullptr)})
    for (int round = 0; round < 2; ++round) {  // the measurer fills the cache, then reads it
      CFontRef::Measurer measure(f, dc);
      for (const CString& t : texts) {
        const CSize direct = t.IsEmpty() ? CSize(0, 0) : f->CalcTextSize(dc, t);
        EXPECT_EQ(direct, measure(t)) << t.GetString() << " round " << round;
        EXPECT_EQ(direct, f->CalcTextSizeCached(dc, t)) << t.GetString() << " round " << round;
      }
    }
  EXPECT_EQ(8, f->GetCachedExtentCount());  // the screen's and the printer's, a NULL DC's are the screen's
  for (int i = 0; f->GetCachedExtentCount() <= CFontRef::kExtentFlushAbove; ++i)
    f->CalcTextSizeCached(&screen, CString(std::to_string(i).c_str()));
  CFontRef::Measurer measure(f, &screen);
  EXPECT_EQ(f->CalcTextSize(&screen, "8"), measure("8"));
  EXPECT_EQ(1, f->GetCachedExtentCount());
}

class SizeHost : public IPaintHost {
 public:
  int GetDefaultFontSize() override { return 14; }
};

TEST_F(FontMgrTest, SettingsStepTheirSizeAndCacheFontsPerSlot) {
  CFontSetting s;
  s.SetFontSize(32);
  EXPECT_FALSE(s.EnlargeFont());
  EXPECT_EQ(32, s.FontSize());
  s.SetFontSize(17);
  EXPECT_FALSE(s.EnlargeFont());
  EXPECT_FALSE(s.CanShrinkFont());
  EXPECT_EQ(17, s.FontSize());

  SizeHost host;
  SetPaintHost(&host);
  EXPECT_TRUE(s.ResetFontSize());
  EXPECT_FALSE(s.ResetFontSize());
  EXPECT_EQ(14, s.FontSize());
  SetPaintHost(nullptr);

  GetFontMgr()->Init();
  CFontRef* larger = GetFontMgr()->GetMaxTextFont();
  ASSERT_NE(nullptr, larger);
  CFontRef* f16 = s.GetLargerFont(2, 0, FALSE);
  ASSERT_NE(nullptr, f16);
  EXPECT_EQ(f16, s.Slot(3).GetFont());
  EXPECT_EQ(1, f16->GetRefCount());
  EXPECT_EQ(f16, s.GetLargerFont(2, 0, FALSE));
  {
    CFontSetting copy = s;
    EXPECT_EQ(2, f16->GetRefCount());
  }
  EXPECT_EQ(1, f16->GetRefCount());
  CFontRef* f18 = s.GetLargerFont(3, 0, FALSE);
  EXPECT_NE(f16, f18);
  EXPECT_EQ(0, f16->GetRefCount());
  EXPECT_NE(-1, f18->GetKey().Find(",18,1"));

  struct Ui : CCmdUI {
    int enabled = -1;
    void Enable(BOOL on) override { enabled = on; }
  };
  s.SetFontSize(32);
  for (UINT id : {6105u, 6106u, 6107u}) {
    Ui ui;
    ui.m_nID = id;
    s.OnUpdateFontSizeCmd(&ui);
    EXPECT_EQ(id == 6105 ? 0 : id == 6106 ? 1 : -1, ui.enabled) << id;
  }
}

}  // namespace

// A page's style sheet takes its font size and the size steps around it in every place the
// scheme's style block names, in a <style> element.
TEST_F(FontMgrTest, AStyleBlocksFontSizePlacesTakeTheStepsAroundThePagesSize) {
  const CString block =
      "a{x:[FONTSIZE_XXXSMALL]}b{x:[FONTSIZE_XXSMALL]}c{x:[FONTSIZE_XSMALL]}d{x:[FONTSIZE_SMALL]}"
      "e{x:[FONTSIZE_NORMAL]}f{x:[FONTSIZE_LARGE]}g{x:[FONTSIZE_NORMAL]}";
  EXPECT_EQ(CString("a{x:10}b{x:11}c{x:12}d{x:13}e{x:14}f{x:15}g{x:14}"), FillStyleFontSizes(block, 14, &mgr_));
  EXPECT_EQ(CString("<style>e{x:10}</style>"), StyleElement("e{x:[FONTSIZE_NORMAL]}", 10, &mgr_));
  EXPECT_EQ(CString("d{x:11}f{x:13}"), FillStyleFontSizes("d{x:[FONTSIZE_SMALL]}f{x:[FONTSIZE_LARGE]}", 12, nullptr));
}
