/*
 * Collects the hardware addresses of the network interfaces as decimal texts and sorts the system
 * version into three classes. The interface list is reduced to one address per name and then
 * handed to the formatting step, which drops all-zero addresses.
 */
#include "miratholm/common/system/HostInfo.h"

#include <ifaddrs.h>
#include <linux/if_packet.h>
#include <net/if.h>
#include <sys/socket.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "platform/mfc/CString.h"
#include "platform/win32/environment.h"

int AppendMacAddressTexts(const BYTE (*pAddresses)[6], int nCount, CStringArray* pOut) {
  int appended = 0;
  for (int i = 0; i < nCount; i++) {
    const BYTE* a = pAddresses[i];
    CString text;
    // Bytes are written in decimal: 00:1A:2B:3C:4D:5E becomes "000-026-043-060-077-094".
    text.Format("%03d-%03d-%03d-%03d-%03d-%03d", a[0], a[1], a[2], a[3], a[4], a[5]);
    if (text.CompareNoCase("000-000-000-000-000-000") == 0) continue;
    pOut->Add(text);
    appended++;
  }
  // The caller's array gains at least one entry even when the count returned is 0.
  if (appended == 0) pOut->Add(CString());
  return appended;
}

int GetMacAddressList(CStringArray* pOut) {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) {
    CString text;
    text.LoadString(IDS_MAC_READ_FAILED);
    pOut->Add(text);
    return 0;
  }
  // One hardware address per interface (the packet entries); loopback and other interfaces
  // without an address give the all-zero text, which is left out.
  std::vector<std::string> names;
  std::vector<std::array<BYTE, 6>> addresses;
  for (ifaddrs* p = list; p; p = p->ifa_next) {
    // ifa_addr may be null for an interface without an address, so it is tested before its family
    // is read.
    if (!p->ifa_addr || p->ifa_addr->sa_family != AF_PACKET || !p->ifa_name) continue;
    if (p->ifa_flags & IFF_LOOPBACK) continue;
    const sockaddr_ll* ll = reinterpret_cast<const sockaddr_ll*>(p->ifa_addr);
    if (ll->sll_halen < 6) continue;
    bool seen = false;
    for (const std::string& n : names) seen = seen || n == p->ifa_name;
    if (seen) continue;
    names.push_back(p->ifa_name);
    std::array<BYTE, 6> a;
    memcpy(a.data(), ll->sll_addr, 6);
    addresses.push_back(a);
  }
  // Names and addresses were copied above, so nothing points into the list any more.
  freeifaddrs(list);
  if (names.empty()) {
    CString text;
    text.LoadString(IDS_MAC_NO_ADAPTER);
    pOut->Add(text);
    return 0;
  }
  return AppendMacAddressTexts(reinterpret_cast<const BYTE(*)[6]>(addresses.data()), (int)addresses.size(), pOut);
}

int GetOsVersionClass() {
  OSVERSIONINFOA vi = {};
  vi.dwOSVersionInfoSize = sizeof(vi);
  // A failed query gives the same class as an unlisted major version, such as 10.
  if (!GetVersionExA(&vi)) return 2;
  if (vi.dwMajorVersion == 5) return 1;
  if (vi.dwMajorVersion == 6) return 0;
  return 2;
}
