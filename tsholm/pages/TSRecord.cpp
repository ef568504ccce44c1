#include "tsholm/pages/TSRecord.h"

#include <cstdlib>

TSRecord::~TSRecord() = default;

int TSFieldInt(const CString& field) { return std::atoi(field); }
double TSFieldDouble(const CString& field) { return std::atof(field); }
