// The typed records of the order and query pages derive from the boundary's record
// (clientlibs/TSBoundary/TSRecord.h), which the caller frees through its virtual destructor.
#pragma once

#include "clientlibs/TSBoundary/TSRecord.h"
#include "platform/mfc/CString.h"

// atoi and atof of a field, as the records and pages read numbers: an empty or non-numeric text
// gives 0.
int TSFieldInt(const CString& field);
double TSFieldDouble(const CString& field);
