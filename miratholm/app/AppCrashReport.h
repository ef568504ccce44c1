// The program's crash reports: the reporter is installed by a static object before main runs
// and removed at exit; start-up names the report folder (LOG of the program folder) and the
// prefix "gox", and gives the raw call stacks a crash of an earlier run left their symbols.
#pragma once

#include <string>

// Returns the number of earlier reports' records given their symbols.
int InitCrashReports(const std::string& programFolder);
