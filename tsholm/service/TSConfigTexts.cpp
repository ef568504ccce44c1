#include "tsholm/service/TSConfigTexts.h"

#include <string>
#include <vector>

#include "platform/gdi/gdi.h"

namespace {

// The trade screens of the edition: the group documents of the trade desktop. The views and
// their classes are filled in with the trade desktop; the trade bar defaults are here now.
constexpr char kTradeConfig[] =
    "<?xml version='1.0' encoding='big5' ?>\r\n"
    "<ZophConfig>\r\n"
    "\t<GroupDocs InitDoc='500' DisableIndicator='0'>\r\n"
    "\t\t<TradeBar>\r\n"
    "\t\t\t<TradeStock><Order ID='' BS='1' Vol='1' Price='0' OT='0' PT='0' TT='0' DealType='0' /></TradeStock>\r\n"
    "\t\t\t<TradeFutures><Order ID='' BS='1' Vol='1' Price='0' OT='0' PT='0' TT='0' DealType='1' /></TradeFutures>\r\n"
    "\t\t\t<TradeOption><Order ID='' BS='1' Vol='1' Price='0' OT='0' PT='0' TT='0' DealType='2' /></TradeOption>\r\n"
    "\t\t\t<TradeOptionM><Order ID='' BS='1' Vol='1' Price='0' OT='0' PT='0' TT='0' DealType='2' /></TradeOptionM>\r\n"
    "\t\t\t<TradeHK><Order ID='' BS='1' Vol='1' Price='0' OT='0' PT='0' TT='0' DealType='5' /></TradeHK>\r\n"
    "\t\t</TradeBar>\r\n"
    "\t</GroupDocs>\r\n"
    "</ZophConfig>\r\n";

constexpr char kEmptyConfig[] = "<?xml version='1.0' encoding='big5' ?>\r\n<ZophConfig />\r\n";

const std::string& ColorSet() {
  static const std::string text = [] {
    struct Named {
      int id;
      const char* name;
      const char* value;
    };
    static const Named kNamed[] = {
        {0, "Buy", "255,0,0,255"},
        {1, "Sell", "0,128,0,255"},
        {14, "ReportBkDefault", "255,255,255,255"},
        {45, "PickerBackNow", "0xFF,0xF0,0xC0,255"},
    };
    std::string out = "<?xml version='1.0' encoding='big5' ?>\r\n<colorset>\r\n";
    for (int id = 0; id < 46; ++id) {
      std::string name = "Color" + std::to_string(id);
      std::string value = "0,0,0,255";
      for (const Named& n : kNamed) {
        if (n.id == id) {
          name = n.name;
          value = n.value;
        }
      }
      out += "\t<color ID='" + std::to_string(id) + "' Name='" + name + "' Value='" + value + "' />\r\n";
    }
    out += "</colorset>\r\n";
    return out;
  }();
  return text;
}

}  // namespace

std::string_view TSConfigText(int id) {
  switch (id) {
    case 3001: return std::string_view(kTradeConfig, sizeof kTradeConfig - 1);
    case 3000: return ColorSet();
    case 3002: return std::string_view(kEmptyConfig, sizeof kEmptyConfig - 1);
    default: return std::string_view();
  }
}

HBITMAP TSCreateBannerBitmap() {
  constexpr int kWidth = 360, kHeight = 48;
  // Rows of 24-bit pixels padded to whole words, top row first: a deep blue to teal gradient
  // with a light rule along the bottom.
  constexpr int kStride = (kWidth * 3 + 3) & ~3;
  std::vector<BYTE> bits(static_cast<size_t>(kStride) * kHeight, 0);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      BYTE* p = &bits[static_cast<size_t>(y) * kStride + static_cast<size_t>(x) * 3];
      bool rule = y >= kHeight - 3;
      p[0] = rule ? 0xE0 : static_cast<BYTE>(0x80 + x * 0x40 / kWidth);  // blue
      p[1] = rule ? 0xE0 : static_cast<BYTE>(0x20 + x * 0x60 / kWidth);  // green
      p[2] = rule ? 0xE0 : 0x10;                                         // red
    }
  }
  return CreateBitmap(kWidth, kHeight, 1, 24, bits.data());
}
