/*
 * A static object's lifetime brackets the crash filter, and InitCrashReports sets up reporting
 * within it.
 */
#include "miratholm/app/AppCrashReport.h"

#include "miratholm/diag/CrashReport.h"

namespace {

struct CrashReportInstaller {
  CrashReportInstaller() { diag::InstallCrashReportFilter(); }
  ~CrashReportInstaller() { diag::RemoveCrashReportFilter(); }
  // A copy's destructor would remove the filter while g_installer still lives.
  CrashReportInstaller(const CrashReportInstaller&) = delete;
  CrashReportInstaller& operator=(const CrashReportInstaller&) = delete;
};
CrashReportInstaller g_installer;

}  // namespace

int InitCrashReports(const std::string& programFolder) {
  // The separator is added here, so "C:\App" gives "C:\App\LOG\".
  const std::string folder = programFolder + "\\LOG\\";
  diag::SetReportFolder(folder.c_str());
  diag::SetReportPrefix("gox");
  return diag::SymboliseCrashReports(folder);
}
