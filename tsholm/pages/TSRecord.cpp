/*
 * Turns record fields into numbers by way of atoi and atof, without range checks.
 */
#include "tsholm/pages/TSRecord.h"

#include <cstdlib>

#include "tsholm/net/TSTextConvert.h"
#include "tsholm/pages/TSPageFunctions.h"

int TSFieldInt(const CString& field) { return TSAtoi(TSView(field)); }
double TSFieldDouble(const CString& field) { return std::atof(field); }
