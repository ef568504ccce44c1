// Order-bucket files: the rows of a multi-row order view kept in an XML file for later, one
// "Order" element per row under the section "Orders" of the root "DozovOrdersFile". A file is
// replaced whole (a crash leaves the old file or the new, never half of one), and reading it
// checks its size, the number of orders and every value against fixed bounds, so a damaged or
// foreign file gives an error and no rows, never a row made of garbage.
//
// The bucket folder is User/OrderBucket of the data root (the program's own folder is not the
// user's to write).
#pragma once
#include <vector>

#include "platform/mfc/afx.h"

class COrder;
class CXTPPropExchange;

constexpr int kOrderBucketMaxOrders = 500;
constexpr long long kOrderBucketMaxBytes = 1024 * 1024;

// The order's bucket values read (loading) or written (storing); FALSE when a value read is out
// of bounds (a text too long, a number out of range, an unknown side or kind).
BOOL ExchangeBucketOrder(CXTPPropExchange* pPX, COrder& order);
// A layout's "Orders" section: the orders written as its "Order" elements in the order given
// (at most kOrderBucketMaxOrders), or read back up to the first damaged entry.
void WriteBucketSection(CXTPPropExchange* pSection, const std::vector<COrder>& orders);
std::vector<COrder> ReadBucketSection(CXTPPropExchange* pSection);
// Writes the orders to the file (Win32 path); FALSE when it cannot be written.
BOOL SaveOrderBucket(const CString& strPath, const std::vector<COrder>& orders);
// Reads the file's orders; FALSE (and no orders) with the reason when the file cannot be read or
// fails a check.
BOOL LoadOrderBucket(const CString& strPath, std::vector<COrder>* pOrders, CString* pError);
// The bucket folder (Win32 path), made when missing; empty when it cannot be.
CString OrderBucketFolder();
