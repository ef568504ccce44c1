/*
 * Holds a URL and a name per page number in parallel arrays and moves the user half of them
 * between memory and PageNo.xml. Load fixes the folder and ReadFile refills the numbers; SaveFile
 * writes them back from memory. ReplaceInFile edits the text on disk and leaves the pages in
 * memory alone, so a ReadFile has to follow before the map shows the new paths. Both table
 * builders go through Lookup and IsHiddenNumber in the same row order, so a change to one usually
 * needs the same change in the other.
 */
#include "miratholm/common/text/StringUtil.h"
#include "miratholm/layout/CPageNoMap.h"
#include "miratholm/layout/RegionTitle.h"

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "clientlibs/goxUtil/CXMLHelper.h"
#include "miratholm/common/system/CommonHost.h"
#include "platform/user/msgbox.h"
#include "platform/win32/atomicfile.h"
#include "platform/win32/files.h"
#include "platform/win32/pathmap.h"

namespace {

// PageNo.xml is replaced whole: a crash while saving leaves the old file, not a cut one.
bool WriteFileWhole(const CString& path, const std::string& text) {
  const std::string posix = PosixPathFromWin(path);
  // An empty converted path counts as a failed save, and the writer is not called.
  return !posix.empty() && AtomicWriteFile(posix, text, 0644) == 0;
}

// These lie in the user range, yet ClearDefaults treats them like system numbers and the tables
// can show them blank.
constexpr int kReserved[] = {891, 893, 895, 981, 983, 985};

constexpr UINT kStrNumberColumn = 44310;
constexpr UINT kStrPageColumn = 44311;
constexpr UINT kStrFunctionKeyBase = 38259;

CString EscapeHtml(const CString& text) {
  CString out = text;
  // The ampersand goes first: replaced later, it would turn a finished "&lt;" into "&amp;lt;".
  out.Replace("&", "&amp;");
  out.Replace("\"", "&quot;");
  out.Replace("<", "&lt;");
  out.Replace(">", "&gt;");
  return out;
}

}  // namespace

CPageNoMap* GetPageNoMap() {
  static CPageNoMap map;
  return &map;
}

CString PageFileTitle(const CString& url) {
  // ReverseFind gives -1 for a separator that is absent, so the larger value is the last separator
  // of either kind, or -1 when there is none. "C:\Pages\My.Page.goxp" has it at 8, leaving
  // "My.Page.goxp", which is cut to "My". Without a separator the text comes back whole, dots
  // included.
  const int slash = std::max(url.ReverseFind('\\'), url.ReverseFind('/'));
  if (slash < 0) return url;
  CString title = url.Mid(slash + 1);
  const int dot = title.Find('.');
  return dot >= 0 ? title.Left(dot) : title;
}

CString EscapeXmlAttr(const CString& text) {
  CString out = text;
  // Ampersand first, as in EscapeHtml. The apostrophe matters because SaveFile puts the values
  // between single quotes.
  out.Replace("&", "&amp;");
  out.Replace("<", "&lt;");
  out.Replace(">", "&gt;");
  out.Replace("'", "&apos;");
  out.Replace("\"", "&quot;");
  return out;
}

BOOL CPageNoMap::IsReservedNumber(int n) {
  for (int r : kReserved)
    if (r == n) return TRUE;
  return FALSE;
}

// The run mode is asked at each call for a reserved number. Hiding does not remove the page:
// Lookup still returns it, so code that displays pages has to ask here as well.
BOOL CPageNoMap::IsHiddenNumber(int n) { return IsReservedNumber(n) && GetCommonHost()->GetRunMode() == 0; }

CString CPageNoMap::GetFilePath() const {
  CString path = m_folder;
  // Either kind of slash at the end is accepted. An empty folder yields the bare file name, which
  // is relative to the current folder.
  if (!path.IsEmpty() && path.Right(1) != "/" && path.Right(1) != "\\") path += "/";
  return path + "PageNo.xml";
}

BOOL CPageNoMap::Load(const CString& folder) {
  // The folder stays set when reading fails, so a later SaveFile can create the file there.
  m_folder = folder;
  return ReadFile();
}

BOOL CPageNoMap::ReadFile() {
  // Emptied before parsing, so a failed read leaves no user pages rather than those of the folder
  // read before.
  ClearUserNumbers();
  MSXML2::IXMLDOMDocument doc;
  if (!CXMLHelper::ParseXMLFile(GetFilePath(), doc)) return FALSE;
  MSXML2::IXMLDOMNodeList pages = doc.selectNodes("/Configuration/Page");
  for (long i = 0; pages && i < pages.Getlength(); ++i) {
    const MSXML2::IXMLDOMElement page(pages.Getitem(i));
    const std::optional<std::string> id = page.getAttribute("ID");
    const std::optional<std::string> url = page.getAttribute("URL");
    if (!id) continue;
    char* end = nullptr;
    const long n = std::strtol(id->c_str(), &end, 10);
    // The whole attribute must be a number: "7x" stops at the x and an empty ID converts nothing,
    // so both are skipped. The range is checked while the value is still a long, before the cast
    // to int.
    if (end == id->c_str() || *end != 0 || n < kFirstUser || n >= kCount) continue;
    // A missing URL is taken as empty and frees the number; of two entries with the same ID the
    // later one wins.
    SetUserPage(static_cast<int>(n), CString(url ? url->c_str() : ""));
  }
  return TRUE;
}

BOOL CPageNoMap::SaveFile() const {
  // A map that was never given the user's folder has no file of its own: without this it would
  // write PageNo.xml into whatever the current folder is.
  if (m_folder.IsEmpty()) return FALSE;
  std::string text = RegionTitle().GetString();
  text += "<Configuration>\n";
  // Writes 500 lines whatever is in use; an empty URL reads back as a free number.
  for (int n = kFirstUser; n < kCount; ++n) {
    text += "\t<Page ID='" + std::to_string(n) + "' URL='";
    text += EscapeXmlAttr(m_url[n]).GetString();
    text += "'/>\n";
  }
  text += "</Configuration>\n";
  return WriteFileWhole(GetFilePath(), text) ? TRUE : FALSE;
}

void CPageNoMap::ReplaceInFile(const CString& from, const CString& to, const CString& folder) {
  if (from.IsEmpty() || to.IsEmpty() || folder.IsEmpty()) return;
  // A side effect to know about: the map's own folder changes too, even if the file then turns out
  // not to exist.
  m_folder = folder;
  const CString path = GetFilePath();
  std::vector<std::string> lines;
  {
    std::ifstream in(path.GetString(), std::ios::binary);
    if (!in) return;
    // The search runs on raw file text, where values are already escaped: a folder "R&D" can be
    // found only as "R&amp;D".
    const CString escapedFrom = EscapeXmlAttr(from);
    const CString escapedTo = EscapeXmlAttr(to);
    std::string line;
    while (std::getline(in, line)) {
      CString text(line.c_str(), static_cast<int>(line.size()));
      // Trimming drops the leading tab and a trailing carriage return, so the rewritten lines are
      // no longer indented.
      text.Trim();
      text.Replace(escapedFrom, escapedTo);
      lines.emplace_back(text.GetString(), static_cast<size_t>(text.GetLength()));
    }
  }
  SetFileAttributes(path, FILE_ATTRIBUTE_NORMAL);
  std::string text;
  for (const std::string& line : lines) text += line + '\n';
  // The message box is the sole report of a failed write, since the caller gets no result.
  if (!WriteFileWhole(path, text)) {
    const CString message = "Can not write to " + path;
    MessageBox(nullptr, message, "Can not write file!", MB_OK);
  }
}

// Both outputs are emptied first, so they hold nothing stale after FALSE. The layer is chosen by
// URL alone: a number with a primary URL and an empty name returns that empty name, not the
// default one.
BOOL CPageNoMap::Lookup(int number, CString& url, CString& name) const {
  url.Empty();
  name.Empty();
  if (number < 0 || number >= kCount) return FALSE;
  if (!m_url[number].IsEmpty()) {
    url = m_url[number];
    name = m_name[number];
    return TRUE;
  }
  if (!m_defUrl[number].IsEmpty()) {
    url = m_defUrl[number];
    name = m_defName[number];
    return TRUE;
  }
  return FALSE;
}

void CPageNoMap::SetUserPage(int number, const CString& url) {
  if (!IsUserNumber(number)) return;
  m_url[number] = url;
  // The name follows from the URL and must change with it, because Lookup returns the two as a
  // pair.
  m_name[number] = url.IsEmpty() ? CString() : PageFileTitle(url);
}

void CPageNoMap::SetSystemPage(int number, const CString& url, const CString& name) {
  if (!IsSystemNumber(number)) return;
  m_url[number] = url;
  m_name[number] = name;
}

void CPageNoMap::SetDefaultPage(int number, const CString& url, const CString& name) {
  if (number < 0 || number >= kCount) return;
  m_defUrl[number] = url;
  m_defName[number] = name;
}

void CPageNoMap::ClearSystemNumbers() {
  for (int n = 0; n < kFirstUser; ++n) {
    m_url[n].Empty();
    m_name[n].Empty();
  }
}

void CPageNoMap::ClearUserNumbers() {
  for (int n = kFirstUser; n < kCount; ++n) {
    m_url[n].Empty();
    m_name[n].Empty();
  }
}

void CPageNoMap::ClearDefaults() {
  for (int n = 0; n < kCount; ++n) {
    // Defaults of ordinary user numbers stay: after this call 600 still has its default, while 20
    // and 891 have lost theirs.
    if (n >= kFirstUser && !IsReservedNumber(n)) continue;
    m_defUrl[n].Empty();
    m_defName[n].Empty();
  }
}

BOOL CPageNoMap::IsNumberUsed(int number) const {
  return number >= 0 && number < kCount && !m_url[number].IsEmpty();
}

// Looks at the primary layer, so a number that has just a default page counts as free, although
// Lookup finds that default.
int CPageNoMap::GetFreeNumber() const {
  for (int n = kFirstUser; n < kCount; ++n)
    if (m_url[n].IsEmpty()) return n;
  return -1;
}

void CPageNoMap::SetKeyTag(const char* key, const char* tag) {
  // A null tag is stored as empty text, which LookupKeyTag reports as not found; that is how a tag
  // is withdrawn.
  if (key) m_keyTags[key] = CString(tag ? tag : "");
}

BOOL CPageNoMap::LookupKeyTag(const char* key, CString& tag) const {
  if (key == nullptr) return FALSE;
  const auto it = m_keyTags.find(key);
  // On FALSE the caller's tag keeps its old value, unlike the outputs of Lookup.
  if (it == m_keyTags.end() || it->second.IsEmpty()) return FALSE;
  tag = it->second;
  return TRUE;
}

CString BuildPageNoTableHtml(const CPageNoMap& map) {
  CString t;
  t.Format("<Table width=\"%d%%\" border=\"%d\" cellpadding=2 cellspacing=2>", 100, 1);
  t += "<tr>";
  const CString numberHead = LoadResString(kStrNumberColumn);
  const CString pageHead = LoadResString(kStrPageColumn);
  for (int i = 0; i < 2; ++i) {
    t.AppendFormat("<td width=\"%d%%\">%s</td>", 12, numberHead.GetString());
    t.AppendFormat("<td width=\"%d%%\">%s</td>", 24, pageHead.GetString());
  }
  t += "</tr>";
  for (int row = 0; row < 6; ++row) {
    t += "<tr>";
    // Row 0 holds F1 and F2, row 5 holds F11 and F12. The string for F12 is 38259 + 12 = 38271.
    for (int key = row * 2 + 1; key <= row * 2 + 2; ++key) {
      const CString text = LoadResString(kStrFunctionKeyBase + static_cast<UINT>(key));
      t.AppendFormat("<td>F%d</td><td>%s</td>", key, text.IsEmpty() ? "&nbsp;" : text.GetString());
    }
    t += "</tr>";
  }
  for (int n = 0; n < CPageNoMap::kCount; n += 2) {
    t += "<tr>";
    for (int number = n; number < n + 2; ++number) {
      CString url;
      CString name;
      // A page with an empty name is shown as blank too, so that the cell is not left without
      // content.
      const bool shown = map.Lookup(number, url, name) && !CPageNoMap::IsHiddenNumber(number) && !name.IsEmpty();
      const CString cell = shown ? EscapeHtml(name) : CString("&nbsp;");
      t.AppendFormat("<td>%d</td><td>%s</td>", number, cell.GetString());
    }
    t += "</tr>";
  }
  t += "</Table>";
  return "<html><body>" + t + "</body></html>";
}

std::vector<std::array<CString, 4>> BuildPageNoTableRows(const CPageNoMap& map) {
  std::vector<std::array<CString, 4>> rows;
  const CString numberHead = LoadResString(kStrNumberColumn);
  const CString pageHead = LoadResString(kStrPageColumn);
  rows.push_back({numberHead, pageHead, numberHead, pageHead});
  for (int row = 0; row < 6; ++row) {
    std::array<CString, 4> cells;
    for (int k = 0; k < 2; ++k) {
      // For row 2 and k = 1 the key is 6, and its label and text go to cells 2 and 3.
      const int key = row * 2 + 1 + k;
      cells[static_cast<size_t>(k * 2)].Format("F%d", key);
      cells[static_cast<size_t>(k * 2 + 1)] = LoadResString(kStrFunctionKeyBase + static_cast<UINT>(key));
    }
    rows.push_back(cells);
  }
  for (int n = 0; n < CPageNoMap::kCount; n += 2) {
    std::array<CString, 4> cells;
    for (int k = 0; k < 2; ++k) {
      const int number = n + k;
      CString url;
      CString name;
      cells[static_cast<size_t>(k * 2)].Format("%d", number);
      // Names stay unescaped here because the cells are plain text, not markup.
      if (map.Lookup(number, url, name) && !CPageNoMap::IsHiddenNumber(number)) cells[static_cast<size_t>(k * 2 + 1)] = name;
    }
    rows.push_back(cells);
  }
  return rows;
}

CString BuildPageNoTableStyle(const CString& face, int points) {
  CString f;
  f.Format("FONT-FAMILY: %s;\n", face.GetString());
  CString s;
  s.Format("FONT-SIZE: %ipt;\n", points);
  // This part ends with the closing brace of a rule; the braces for BODY and TABLE are opened in
  // the return line, so the pieces must keep the order f, s, w.
  const CString w = " \tFONT-WEIGHT: normal;\n \tLETTER-SPACING: 1px;\n  \tLINE-HEIGHT: 140%;\n \t}\n \t";
  return "<STYLE type=\"text/css\">\n <!--BODY{\n " + f + s + w + "<!--TABLE{\n" + f + s + w + "--></STYLE>\n";
}
