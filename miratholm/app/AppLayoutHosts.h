// The program's answers to what the trade desktop asks of the trade manager and the frames
// (ITradeLayoutHost). Installed with the application's own host; UI thread only.
#pragma once
#include <vector>

#include "miratholm/docview/CTradeLayoutDoc.h"

class CAppTradeLayoutHost : public ITradeLayoutHost {
 public:
  // The service's layout and menu documents: "TradeLayout/<id>.xml" and "<id>-Menu.xml" of the
  // data root, else of the program's default data (a root made before they were shipped), UTF-8
  // files handed over in the program's code page. The id
  // comes from the service file, so one that is no plain name reads nothing.
  CString GetLayoutXML(DWORD dwSupport, const CString& strServiceId) override;
  CString GetMenuXML(DWORD dwSupport, const CString& strServiceId) override;
  // "TradeLayout/<id>-Book.xml", found the same way.
  CString GetTradeBookXML(const CString& strServiceId) override;
  // The services of the trade API's service file, in its order.
  std::vector<CString> GetTradeServiceIds() override;
  // Logged in (state 2, or 3) through the trade API.
  BOOL IsServiceConnected(const CString& strServiceId) override;
  // The main frame's "TradeAppProp" / "Property" setting, in the user's product key.
  CString ReadFrameOrders(void* pFrame) override;
  BOOL WriteFrameOrders(void* pFrame, const CString& strXml) override;

 private:
  static CString OrdersKey(void* pFrame);
  static CString ReadLayoutFile(const CString& strServiceId, const char* suffix);
};

// Installs the program's layout hosts; Uninstall puts the defaults back.
void InstallLayoutHosts();
void UninstallLayoutHosts();
