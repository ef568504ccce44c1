// Facts about the machine the login sends and the diagnostics show: the network adapters'
// hardware addresses and a coarse class of the system version.
#pragma once
#include "platform/mfc/CStringArray.h"
#include "platform/win32/wintypes.h"

// UI strings put in place of the addresses when the adapter table cannot be read.
constexpr UINT IDS_MAC_NO_ADAPTER = 62675;
constexpr UINT IDS_MAC_NOT_SUPPORTED = 62676;
constexpr UINT IDS_MAC_READ_FAILED = 62677;

// Appends one text "%03d-%03d-%03d-%03d-%03d-%03d" per network adapter (its first six address
// bytes; the all-zero address is never listed) and returns how many it appended. When nothing
// qualifies one empty text is appended; when the adapters cannot be read, the text of
// IDS_MAC_NO_ADAPTER or IDS_MAC_READ_FAILED. Either way the result is then 0.
int GetMacAddressList(CStringArray* pOut);
// The formatting step of GetMacAddressList, over nCount addresses of six bytes each.
int AppendMacAddressTexts(const BYTE (*pAddresses)[6], int nCount, CStringArray* pOut);
// 1 when the system's major version is 5, 0 when it is 6, 2 for any other.
int GetOsVersionClass();
