// Makes the page handlers of the futures and options, foreign-market and cross-market pages by
// class name, as the command table names them.
#pragma once

#include <memory>

#include "tsholm/pages/CXMLParser.h"

// The handler of that class with its construction flag; null for a class that is not one of
// these pages.
std::unique_ptr<CXMLParser> CreateFuturesPage(const char* handlerName, int flag);
