// The information pages the HTML server generates from the simulated market's symbol data: the
// research notes ("/research"), the sector pages ("/info/group?code=..."), and a symbol's
// information pages ("/info/typeNN?sym=..."). Plain UTF-8 HTML in Traditional Chinese, the
// program's language. Pure functions of the request; thread-safe.
#pragma once
#include <string>

namespace sim {

// The page for path (no query) and query (the text after '?', may be empty); FALSE when no such
// page is generated here. A page for an unknown symbol or sector says so and lists what there is.
bool GenerateInfoPage(const std::string& path, const std::string& query, std::string* html);

}  // namespace sim
