// Makes the page handlers of the general, stock and underwriting markets by class name, as the
// command table names them.
#pragma once

#include <memory>

#include "tsholm/pages/CXMLParser.h"

// The handler of that class with its construction flag (the real-time position page's form);
// null for a class that is not one of these pages.
std::unique_ptr<CXMLParser> CreateStockPage(const char* handlerName, int flag);
