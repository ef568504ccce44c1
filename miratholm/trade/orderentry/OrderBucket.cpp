/*
 * Moves orders to and from XML through one field-by-field exchange that runs in both directions,
 * so saving and loading use the same element names and bounds. Two pairs of functions build on it.
 * One works inside a section the caller supplies and is lenient: it cuts a long list and keeps the
 * rows read before a bad one. The other handles a whole file and is strict: it gives every row or
 * none. The calls share no state.
 */
#include "miratholm/trade/orderentry/OrderBucket.h"
#include "miratholm/common/system/UserFolders.h"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "clientlibs/goxTrade/COrder.h"
#include "platform/win32/atomicfile.h"
#include "platform/win32/pathmap.h"
#include "platform/xtp/CXTPPropExchange.h"

namespace {

constexpr int kMaxText = 64;
const char kRoot[] = "DozovOrdersFile";

// A text missing on load is accepted, so optional elements may be absent; a failed store is an
// error. The length limit holds in both directions.
BOOL Text(CXTPPropExchange* px, const char* name, CString& value) {
  if (!PX_String(px, name, value, "")) return px->IsStoring() ? FALSE : TRUE;
  return value.GetLength() <= kMaxText ? TRUE : FALSE;
}

// The current value doubles as the default, so an element missing on load leaves the order's
// number as it was. Both bounds are inclusive.
BOOL Number(CXTPPropExchange* px, const char* name, int& value, int lo, int hi) {
  PX_Int(px, name, value, value);
  return value >= lo && value <= hi ? TRUE : FALSE;
}

}  // namespace

BOOL ExchangeBucketOrder(CXTPPropExchange* px, COrder& o) {
  if (px == nullptr) return FALSE;
  // The && chain stops at the first bad field and leaves the order half filled, so callers must
  // drop it on FALSE.
  BOOL ok = Text(px, "TSID", o.TSID) && Text(px, "Account", o.AccDeal) && Text(px, "Symbol", o.ProdID) &&
            Text(px, "Name", o.ProdName) && Text(px, "Symbol2", o.ProdID2);
  ok = ok && Number(px, "DealType", o.DealType, 0, 7) && Number(px, "Side", o.BS, 0, 'S') &&
       Number(px, "TradeType", o.TT, 0, 20) && Number(px, "OrderType", o.OT, 0, 20) &&
       Number(px, "PriceType", o.PT, 0, 9) && Number(px, "Volume", o.Vol, 0, 100000000) &&
       Number(px, "Cond", o.Cond, 0, 'R') && Number(px, "Offset", o.Offset, 0, 9);
  // Read into a local so that a refused price never reaches the order. NaN fails every comparison,
  // hence the separate isfinite test.
  double price = o.Price;
  PX_Double(px, "Price", price, 0);
  if (!std::isfinite(price) || price < 0 || price > 1e8) return FALSE;
  o.Price = price;
  if (px->IsLoading()) {
    // The range above lets through numbers between the codes: a Side of 7 lies within 0 to 83
    // ('S') and is refused only here.
    if (o.BS != 'B' && o.BS != 'S' && o.BS != 0) return FALSE;
    if (o.Cond != 'R' && o.Cond != 'I' && o.Cond != 'F') o.Cond = 'R';
    o.AccUI = o.AccDeal;
  }
  return ok;
}

CString OrderBucketFolder() {
  const std::string folder = UserSubFolderPosix("OrderBucket", FALSE);
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  // This test decides, not create_directories, which also returns false when the folder already
  // exists.
  if (!std::filesystem::is_directory(folder, ec)) return CString();
  return CString(WinPathFromPosix(folder).c_str());
}

void WriteBucketSection(CXTPPropExchange* pSection, const std::vector<COrder>& orders) {
  if (pSection == nullptr) return;
  pSection->EmptySection();
  std::unique_ptr<CXTPPropExchangeEnumerator> items(pSection->GetEnumerator("Order"));
  if (items == nullptr) return;
  // Orders past the limit are dropped silently: of 501, the first 500 are written.
  const size_t count = std::min(orders.size(), static_cast<size_t>(kOrderBucketMaxOrders));
  POSITION pos = items->GetPosition(static_cast<DWORD>(count));
  for (size_t i = 0; i < count; ++i) {
    CXTPPropExchangeSection item(items->GetNext(pos));
    // The exchange takes a non-const reference because it also loads, so it works on a copy.
    COrder o(orders[i]);
    if (!item || !ExchangeBucketOrder(item.GetPtr(), o)) return;
  }
}

std::vector<COrder> ReadBucketSection(CXTPPropExchange* pSection) {
  std::vector<COrder> orders;
  if (pSection == nullptr) return orders;
  std::unique_ptr<CXTPPropExchangeEnumerator> items(pSection->GetEnumerator("Order"));
  if (items == nullptr) return orders;
  POSITION pos = items->GetPosition(0);
  // A damaged entry ends the list there: the rows read before it stay.
  while (pos != nullptr && static_cast<int>(orders.size()) < kOrderBucketMaxOrders) {
    CXTPPropExchangeSection item(items->GetNext(pos));
    COrder order;
    if (!item || !ExchangeBucketOrder(item.GetPtr(), order)) break;
    orders.push_back(order);
  }
  return orders;
}

BOOL SaveOrderBucket(const CString& strPath, const std::vector<COrder>& orders) {
  // Too many orders are refused here rather than cut, so a saved file is never missing rows
  // unnoticed.
  if (strPath.IsEmpty() || orders.size() > static_cast<size_t>(kOrderBucketMaxOrders)) return FALSE;
  CXTPPropExchangeXMLNode root(FALSE, nullptr, kRoot);
  if (!root.OnBeforeExchange()) return FALSE;
  CXTPPropExchangeSection section(root.GetSection("Orders"));
  if (!section) return FALSE;
  section->EmptySection();
  std::unique_ptr<CXTPPropExchangeEnumerator> items(section->GetEnumerator("Order"));
  if (!items) return FALSE;
  POSITION pos = items->GetPosition(static_cast<DWORD>(orders.size()));
  for (const COrder& o : orders) {
    CXTPPropExchangeSection item(items->GetNext(pos));
    COrder copy(o);
    if (!item || !ExchangeBucketOrder(item.GetPtr(), copy)) return FALSE;
  }
  root.SetCompactMode(FALSE);
  CString xml = root.GetXML(TRUE);
  if (xml.Find("<?xml") != 0) xml = "<?xml version=\"1.0\" encoding=\"big5\"?>\n" + xml;
  // Replaced whole: a reader sees the old file or the new one.
  return AtomicWriteFile(PosixPathFromWin(strPath), std::string_view(xml.GetString(), static_cast<size_t>(xml.GetLength())),
                         0644) == 0
             ? TRUE
             : FALSE;
}

BOOL LoadOrderBucket(const CString& strPath, std::vector<COrder>* pOrders, CString* pError) {
  auto fail = [&](const char* why) {
    // Rows read before the failure are dropped too, so the caller never gets part of a file. On
    // success *pError is left untouched.
    if (pOrders != nullptr) pOrders->clear();
    if (pError != nullptr) *pError = why;
    return FALSE;
  };
  if (pOrders == nullptr) return FALSE;
  pOrders->clear();
  std::error_code ec;
  const std::string path = PosixPathFromWin(strPath);
  const auto size = std::filesystem::file_size(path, ec);
  if (ec) return fail("cannot read the file");
  // Checked before parsing, so an oversized file is never loaded into memory. Exactly 1048576
  // bytes still passes.
  if (size > static_cast<std::uintmax_t>(kOrderBucketMaxBytes)) return fail("the file is too large");
  CXTPPropExchangeXMLNode root(TRUE, nullptr, kRoot);
  if (!root.LoadFromFile(strPath) || !root.OnBeforeExchange()) return fail("not an order file");
  // The root's own name: another document with an "Orders" section is no order file.
  if (root.GetSectionName() != kRoot && root.GetSectionName() != "DOzovOrdersFile") return fail("not an order file");
  CXTPPropExchangeSection section(root.GetSection("Orders"));
  if (!section) return TRUE;  // a file without orders
  std::unique_ptr<CXTPPropExchangeEnumerator> items(section->GetEnumerator("Order"));
  if (!items) return TRUE;
  POSITION pos = items->GetPosition(0);
  while (pos != nullptr) {
    // Tested before the next entry is read: 500 orders load, and a 501st fails the whole file.
    if (static_cast<int>(pOrders->size()) >= kOrderBucketMaxOrders) return fail("too many orders");
    CXTPPropExchangeSection item(items->GetNext(pos));
    COrder order;
    if (!item || !ExchangeBucketOrder(item.GetPtr(), order)) return fail("an order's value is out of bounds");
    pOrders->push_back(order);
  }
  return TRUE;
}
