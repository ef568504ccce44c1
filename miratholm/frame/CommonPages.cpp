/*
 * Loads the common-page slots from an XML file and turns them back into XML. Reading lays the
 * file's complete entries over the slots already held, the last one winning when an index repeats.
 * Writing goes through Text, which also tidies the slots, so saving can change the object as well
 * as the file.
 */
#include "miratholm/frame/CommonPages.h"

#include <cstdio>
#include <cstdlib>
#include <pugixml.hpp>

#include "platform/win32/atomicfile.h"
#include "platform/xml/xmltext.h"

namespace {

// The whole text must be a number: "7" gives 7, "7x" fails. Clamping before the narrowing keeps a
// huge value out of the slot range, since it ends as 1000 and Read skips it.
bool ParseIndex(const char* text, int* index) {
  if (!text || !*text) return false;
  char* end = nullptr;
  long v = std::strtol(text, &end, 10);
  if (*end != '\0') return false;
  *index = static_cast<int>(v < -1 ? -1 : (v > 1000 ? 1000 : v));
  return true;
}

}  // namespace

bool CCommonPages::Read(const std::string& path) {
  pugi::xml_document doc;
  // The file's bytes are the code page's; they pass through unchanged.
  if (!doc.load_file(path.c_str(), pugi::parse_default, pugi::encoding_utf8)) return false;
  pugi::xml_node root = doc.document_element();
  if (!root) return false;
  for (pugi::xml_node node = root.first_child(); node; node = node.next_sibling()) {
    if (node.type() != pugi::node_element) continue;
    int index = -1;
    if (!ParseIndex(node.attribute("Index").as_string(nullptr), &index)) continue;
    pugi::xml_attribute u = node.attribute("Url"), n = node.attribute("Name");
    if (!u || !n) continue;  // one bad entry does not cost the ones after it
    if (index < 0 || index >= kCount) continue;
    std::string us = u.value(), ns = n.value();
    if (us.empty() || ns.empty()) continue;
    url[index] = us;
    name[index] = ns;
  }
  return true;
}

std::string CCommonPages::Text(bool traditionalChinese) {
  std::string text = traditionalChinese ? "<?xml version='1.0' encoding='big5' ?>\n"
                                        : "<?xml version='1.0' encoding='gb2312' ?>\n";
  text += "<COMMONUSEPAGE>\n";
  for (int i = 0; i < kCount; ++i) {
    // A half-filled slot is emptied in memory too, so the object afterwards holds just what the
    // text holds.
    if (url[i].empty() || name[i].empty()) {
      url[i].clear();
      name[i].clear();
      continue;
    }
    std::string u = url[i].find("://") == std::string::npos ? "page://" + url[i] : url[i];
    text += "\t<PAGE Index='" + std::to_string(i) + "' Url='" + XmlAttrEscape(u, true) + "' Name='" + XmlAttrEscape(name[i], true) +
            "'/>\n";
  }
  text += "</COMMONUSEPAGE>\n";
  return text;
}

bool CCommonPages::Write(const std::string& path, bool traditionalChinese) {
  // Replaced whole: a crash while saving leaves the old list, not a cut file.
  return AtomicWriteFile(path, Text(traditionalChinese), 0644) == 0;
}
