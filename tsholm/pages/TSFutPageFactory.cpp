#include "tsholm/pages/TSFutPageFactory.h"

#include <cstring>

#include "tsholm/pages/CXMLParser_FutOrderPages.h"

namespace {

typedef std::unique_ptr<CXMLParser> (*Factory)(int flag);

template <class Page>
std::unique_ptr<CXMLParser> Make(int) {
  return std::make_unique<Page>();
}

struct Entry {
  const char* name;
  Factory make;
};

const Entry kPages[] = {
    {"CXMLParser_FutIExecute", Make<CXMLParser_FutIExecute>},
    {"CXMLParser_FutIOrderCancel", Make<CXMLParser_FutIOrderCancel>},
    {"CXMLParser_FutIOrderMultiCancel", Make<CXMLParser_FutIOrderMultiCancel>},
    {"CXMLParser_FutIOrderSet", Make<CXMLParser_FutIOrderSet>},
    {"CXMLParser_FutModifyOrder", Make<CXMLParser_FutModifyOrder>},
    {"CXMLParser_FutMultiCancelOrder", Make<CXMLParser_FutMultiCancelOrder>},
    {"CXMLParser_FutMultiOrder", Make<CXMLParser_FutMultiOrder>},
    {"CXMLParser_FutOrder", Make<CXMLParser_FutOrder>},
};

}  // namespace

std::unique_ptr<CXMLParser> CreateFuturesPage(const char* handlerName, int flag) {
  if (!handlerName) return nullptr;
  for (const Entry& e : kPages)
    if (std::strcmp(e.name, handlerName) == 0) return e.make(flag);
  return nullptr;
}
