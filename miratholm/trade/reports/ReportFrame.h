// The report state of a main frame: whether its report views are logged in to the report
// service, whether they show their tick panes, the report account with the second text of its
// login, the last symbol picked in a report, the open-interest windows' page and the report
// colours' choice. Every report view of one main frame shares them; another main frame keeps its
// own. The report views keep their own properties under the frame's number. UI thread only.
#pragma once
#include "platform/mfc/CString.h"
#include "platform/mfc/CWnd.h"

class IReportFrame {
 public:
  virtual int GetReportLoggedIn() const = 0;
  virtual void SetReportLoggedIn(int loggedIn) = 0;
  virtual int GetReportTickPanes() const = 0;
  virtual void SetReportTickPanes(int shown) = 0;
  virtual void SetReportAccount(const CString& account, const CString& second) = 0;
  virtual void GetReportAccount(CString& account, CString& second) const = 0;
  virtual void SetReportFocusSymbol(const CString& symbol) = 0;
  virtual CString GetReportFocusSymbol() const = 0;
  // The open-interest windows' page (0, 1 or 2).
  virtual int GetOpenInterestOption() const = 0;
  // The report colours' choice (the report palette's style switch, 0 or 1).
  virtual int GetReportColorStyle() const = 0;
  // The frame's number: it also names the frame's own settings key.
  virtual int GetFrameNumber() const = 0;

 protected:
  ~IReportFrame() = default;
};

// The main frame that holds a window (its top-level window, when that is a main frame); NULL for
// a window outside every main frame.
inline IReportFrame* ReportFrameOf(CWnd* wnd) {
  if (wnd == nullptr || wnd->GetSafeHwnd() == nullptr) return nullptr;
  // The report views sit in the main frame's desktops: the frame is their top-level window.
  return dynamic_cast<IReportFrame*>(CWnd::FromHandlePermanent(::GetAncestor(wnd->GetSafeHwnd(), GA_ROOT)));
}
// The settings section of the report views of the frame numbered n: "n\ReportViewProperty" of the
// program's settings, that is the frame's key "Software\<company>\<product>\<application>\n"
// with the section "ReportViewProperty" under it.
inline CString ReportViewSection(int frameNumber) {
  CString section;
  section.Format("%d\\ReportViewProperty", frameNumber);
  return section;
}
