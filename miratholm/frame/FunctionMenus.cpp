#include "miratholm/frame/FunctionMenus.h"

#include <cstdlib>
#include <pugixml.hpp>

#include "platform/win32/codepage.h"

UINT CMenuIdPool::Allocate(const std::string& url, const std::string& text, const std::string& desc) {
  if (m_first == 0) return 0;
  for (UINT tries = 0; tries <= m_last - m_first; ++tries) {
    UINT id = m_next;
    m_next = m_next >= m_last ? m_first : m_next + 1;
    if (!m_entries.count(id)) {
      m_entries[id] = Entry{url, text, desc};
      return id;
    }
  }
  return 0;
}

const CMenuIdPool::Entry* CMenuIdPool::Lookup(UINT id) const {
  auto it = m_entries.find(id);
  return it == m_entries.end() ? nullptr : &it->second;
}

struct CFunctionMenus::Doc {
  pugi::xml_document doc;
};

CFunctionMenus::CFunctionMenus() : m_doc(new Doc) { m_poolA.SetRange(2001, 3500); }

CFunctionMenus::~CFunctionMenus() {
  DestroyPopups();
  delete m_doc;
}

void CFunctionMenus::DestroyPopups() {
  for (HMENU h : m_popups)
    if (h) DestroyMenu(h);
  m_popups.clear();
  m_titles.clear();
}

bool CFunctionMenus::LoadConfiguration(const std::string& xml) {
  m_hasConfig = false;
  if (!m_doc->doc.load_buffer(xml.data(), xml.size())) return false;
  m_hasConfig = static_cast<bool>(m_doc->doc.document_element().child("TopMenu"));
  return m_hasConfig;
}

std::string CFunctionMenus::MenuCaption(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c >= 0x81 && c <= 0xFE && i + 1 < text.size()) {  // a double-byte character: its trail may be anything
      out += text[i];
      out += text[++i];
    } else if (c == '&') {
      out += "&&";
    } else {
      out += text[i];
    }
  }
  return out;
}

namespace {

bool ListHas(const std::string& list, const std::string& name) {
  size_t start = 0;
  while (start <= list.size()) {
    size_t end = list.find(';', start);
    if (end == std::string::npos) end = list.size();
    if (list.compare(start, end - start, name) == 0 && end > start) return true;
    start = end + 1;
  }
  return false;
}

}  // namespace

bool CFunctionMenus::Authorised(std::string& url) const {
  size_t f = url.find(";FUNC:");
  if (f != std::string::npos) {
    std::string name = url.substr(f + 6);
    url.erase(f);
    return !name.empty() && ListHas(m_authority.features, name);
  }
  size_t e = url.find("?EXCHAUTH:");
  if (e != std::string::npos) {
    size_t end = url.find(';', e + 10);
    std::string list = url.substr(e + 10, end == std::string::npos ? std::string::npos : end - (e + 10));
    url.erase(e, (end == std::string::npos ? url.size() : end) - e);
    bool any = false;
    size_t s = 0;
    while (s <= list.size()) {
      size_t c = list.find(',', s);
      if (c == std::string::npos) c = list.size();
      std::string code = list.substr(s, c - s);
      if (!code.empty() && m_authority.exchangeAuthorised && m_authority.exchangeAuthorised(code)) any = true;
      s = c + 1;
    }
    return any;
  }
  if (url.find("?WILM") != std::string::npos) return m_authority.multiAccount;
  return true;
}

bool CFunctionMenus::BuildMenuItems(const pugi::xml_node& record, HMENU menu) {
  bool result = false;
  for (pugi::xml_node child = record.first_child(); child; child = child.next_sibling()) {
    if (child.type() != pugi::node_element) continue;
    pugi::xml_attribute textAttr = child.attribute("Text");
    if (!textAttr) continue;
    std::string text = Utf8ToAcp(textAttr.value());
    if (child.first_child()) {
      HMENU popup = CreatePopupMenu();
      if (BuildMenuItems(child, popup)) {
        AppendMenuA(menu, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(popup), MenuCaption(text).c_str());
        result = true;
      } else {
        DestroyMenu(popup);  // an empty popup is dropped
      }
      continue;
    }
    if (text.empty()) {
      AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
      result = true;
      continue;
    }
    std::string url = Utf8ToAcp(child.attribute("Url").value());
    std::string desc = Utf8ToAcp(child.attribute("Desc").value());
    if (url.empty()) continue;
    int code = child.attribute("Code") ? child.attribute("Code").as_int(-1) : -1;
    std::string caption = text;
    if (!Authorised(url)) continue;
    if (code >= 0 && code <= 499) {
      m_pageCodes[code] = CMenuCodeEntry{url, desc.empty() ? text : desc};
      char suffix[16];
      std::snprintf(suffix, sizeof suffix, " [%02d]", code);
      caption += suffix;
    }
    UINT id = m_poolA.Allocate(url, text, desc);
    if (id == 0) continue;  // a full pool leaves the item out
    AppendMenuA(menu, MF_STRING, id, MenuCaption(caption).c_str());
    result = true;
  }
  return result;
}

bool CFunctionMenus::BuildTopMenus() {
  DestroyPopups();
  if (!m_hasConfig) return false;
  m_poolA.Reset();
  m_pageCodes.clear();
  pugi::xml_node top = m_doc->doc.document_element().child("TopMenu");
  for (pugi::xml_node menu = top.child("Menu"); menu && GetTopMenuCount() < kTopMenus;
       menu = menu.next_sibling("Menu")) {
    HMENU popup = CreatePopupMenu();
    BuildMenuItems(menu, popup);
    m_popups.push_back(popup);
    m_titles.push_back(Utf8ToAcp(menu.attribute("name").value()));
  }
  return true;
}

namespace {

// A deep copy of a popup menu: the menu bar takes copies so that the popups stay the frame's own.
HMENU CopyPopup(HMENU src) {
  HMENU copy = CreatePopupMenu();
  int n = GetMenuItemCount(src);
  for (int k = 0; k < n; ++k) {
    char buf[256] = {};
    GetMenuStringA(src, static_cast<UINT>(k), buf, sizeof buf, MF_BYPOSITION);
    if (HMENU sub = GetSubMenu(src, k)) {
      AppendMenuA(copy, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(CopyPopup(sub)), buf);
    } else if (GetMenuState(src, static_cast<UINT>(k), MF_BYPOSITION) & MF_SEPARATOR) {
      AppendMenuA(copy, MF_SEPARATOR, 0, nullptr);
    } else {
      AppendMenuA(copy, MF_STRING, GetMenuItemID(src, k), buf);
    }
  }
  return copy;
}

}  // namespace

HMENU CFunctionMenus::CreateMenuBar() const {
  if (m_popups.empty()) return nullptr;
  HMENU bar = CreateMenu();
  for (int i = 0; i < GetTopMenuCount(); ++i)
    AppendMenuA(bar, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(CopyPopup(m_popups[i])),
                MenuCaption(m_titles[i]).c_str());
  return bar;
}
