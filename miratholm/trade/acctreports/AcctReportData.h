// What the report desktop's account windows share apart from their windows: the report login's
// kept account (the service keeps the verification; the password is never kept), the account
// text rule, the sign rule of the fill figures and the readers of the account's report
// messages (the records they give are the trade library's, ReportAnswers.h).
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "clientlibs/goxTrade/COrderHelper.h"
#include "clientlibs/goxTrade/ReportAnswers.h"
#include "platform/mfc/CString.h"

class CWnd;

// The verified report account: empty and not verified until a report login succeeds.
struct ReportLogin {
  CString account;
  BOOL verified = FALSE;
};
// The report login of the window's main frame (every report window of one frame shares it): its
// report account and whether it is logged in; logged out without an account for a window
// outside every main frame.
ReportLogin GetReportLogin(CWnd* wnd);
// The window's main frame takes the login (the second text of its account emptied); nothing
// changes outside a main frame.
void SetReportLogin(CWnd* wnd, const ReportLogin& login);
// The login user's name for the verification request (set by the program at start-up).
void SetReportUserNameSource(std::function<CString()> source);
CString ReportUserName();

// An account of digits only, not 7 long and not 0, zero-padded to 7 digits (TRUE); any other
// text is copied unchanged (FALSE).
BOOL NormalizeReportAccount(const CString& text, CString& out);
// Overwrites the text's characters before emptying it: a password leaves no copy in the buffer.
void WipeText(CString& text);

// The login server's sign rule of the fill figures ("NetRule" of the user's information): 1
// shows the nets as the customer pays them (an amount that leaves the account is positive); 0
// when the login has none.
int ReportNetRule();
// A net figure under the sign rule.
inline double NetFigure(double net, int rule) { return rule == 1 ? -net : net; }

// One fill among the account's report messages (a push record reporting status 10): FALSE for
// a record that is no report, reports no fill, or whose side, shares or price cannot
// be read (a quantity outside 1-999,999,999 or a price that is not a positive number), or whose
// fee or tax is there but is no whole number from 0 to 999,999,999.
BOOL ReadReportMessageFill(const std::string& record, ReportMessageFill* out);

// One futures or options fill among the account's report messages (a report of type 4 with
// status 10): FALSE for a record that is no futures report, reports no fill, or whose side,
// contracts or price cannot be read.
BOOL ReadReportFutOptFill(const std::string& record, ReportFutOptFill* out);
// The answer store of a report window, reading the account's report messages with these.
COrderHelper MakeReportAnswerStore();

