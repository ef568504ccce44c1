// A main frame for tests of report windows: a plain frame window that keeps the report state as
// a main frame does.
#pragma once
#include "miratholm/trade/reports/ReportFrame.h"
#include "platform/mfc/CFrameWnd.h"

class CReportTestFrame : public CFrameWnd, public IReportFrame {
 public:
  int loggedIn = 0, tickPanes = 0, openInterest = 0, colorStyle = 0, number = 0;
  CString account, second, focusSymbol;

  int GetReportLoggedIn() const override { return loggedIn; }
  void SetReportLoggedIn(int n) override { loggedIn = n; }
  int GetReportTickPanes() const override { return tickPanes; }
  void SetReportTickPanes(int n) override { tickPanes = n; }
  void SetReportAccount(const CString& a, const CString& b) override {
    account = a;
    second = b;
  }
  void GetReportAccount(CString& a, CString& b) const override {
    a = account;
    b = second;
  }
  void SetReportFocusSymbol(const CString& s) override { focusSymbol = s; }
  CString GetReportFocusSymbol() const override { return focusSymbol; }
  int GetOpenInterestOption() const override { return openInterest; }
  int GetReportColorStyle() const override { return colorStyle; }
  int GetFrameNumber() const override { return number; }
};
