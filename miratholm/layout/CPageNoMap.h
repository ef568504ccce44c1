// CPageNoMap: the numbers 0..999 by which pages are opened. 0..499 are system numbers, set by the
// main frame from the menu configuration; 500..999 are user numbers, kept in PageNo.xml of the
// user's data folder. A second, default layer holds the URLs the menu and URL configuration gives
// for numbers; a look-up prefers the primary layer. The same object keeps the key-to-tag texts of
// the main frame's companion-program keys.
//
// PageNo.xml: the XML declaration, "<Configuration>", one "<Page ID='n' URL='...'/>" line per
// user number 500..999 (also for free numbers), "</Configuration>", in the program's code page.
// UI thread only.
#pragma once
#include <array>
#include <vector>

#include <map>
#include <string>

#include "platform/mfc/CString.h"

class CPageNoMap {
 public:
  static constexpr int kCount = 1000;
  static constexpr int kFirstUser = 500;

  CPageNoMap() = default;
  CPageNoMap(const CPageNoMap&) = delete;
  CPageNoMap& operator=(const CPageNoMap&) = delete;

  // The folder of PageNo.xml; reads the file.
  BOOL Load(const CString& folder);
  // Empties the user numbers, then takes those of the file; FALSE when it is missing or not
  // well formed.
  BOOL ReadFile();
  // FALSE without a folder (a map never loaded) or when the file cannot be written.
  BOOL SaveFile() const;
  // Rewrites every occurrence of from by to in the file, line by line (lines trimmed); both
  // are written with the file's attribute escapes, so a folder name holding '&' or an apostrophe
  // keeps the file well formed. Nothing happens without a folder.
  void ReplaceInFile(const CString& from, const CString& to, const CString& folder);

  BOOL Lookup(int number, CString& url, CString& name) const;
  // 500..999 only; an empty URL frees the number.
  void SetUserPage(int number, const CString& url);
  // 0..499 only.
  void SetSystemPage(int number, const CString& url, const CString& name);
  void SetDefaultPage(int number, const CString& url, const CString& name);
  void ClearSystemNumbers();
  void ClearUserNumbers();
  // The default layer of 0..499 and of the reserved numbers.
  void ClearDefaults();

  static BOOL IsUserNumber(int n) { return n >= kFirstUser && n < kCount; }
  static BOOL IsSystemNumber(int n) { return n >= 0 && n < kFirstUser; }
  static BOOL IsReservedNumber(int n);
  // Reserved numbers show no page while the application runs in mode 0.
  static BOOL IsHiddenNumber(int n);
  BOOL IsNumberUsed(int number) const;
  // The smallest free user number; -1 when all are used.
  int GetFreeNumber() const;

  void SetKeyTag(const char* key, const char* tag);
  BOOL LookupKeyTag(const char* key, CString& tag) const;

  CString GetFolder() const { return m_folder; }
  CString GetFilePath() const;

 private:
  CString m_url[kCount];
  CString m_name[kCount];
  CString m_defUrl[kCount];
  CString m_defName[kCount];
  std::map<std::string, CString> m_keyTags;
  CString m_folder;
};

// The process-wide registry; its users do nothing when it is NULL.
CPageNoMap* GetPageNoMap();

// The page name of a page URL: the text after the last path separator, cut before its first '.'.
CString PageFileTitle(const CString& url);
// The escapes of an XML attribute value: & < > ' and ".
CString EscapeXmlAttr(const CString& text);

// The page-number table: the function keys F1..F12 and the pages of every number 0..999, two
// numbers to a row, as the HTML body of the printable table (without its style block).
CString BuildPageNoTableHtml(const CPageNoMap& map);
// The same table as plain cell texts, four to a row (number, page, number, page): the header
// row, six function-key rows and 500 number rows; empty where the HTML shows a blank.
std::vector<std::array<CString, 4>> BuildPageNoTableRows(const CPageNoMap& map);
// The style block before the table, for the dialog's font face and size in points.
CString BuildPageNoTableStyle(const CString& face, int points);
