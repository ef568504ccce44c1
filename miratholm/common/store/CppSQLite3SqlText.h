// SQL text built with SQLite's own printf, so that %q (quotes doubled) and %Q (quoted, or NULL
// for a null pointer) escape values written into statements.
#pragma once

class CppSQLite3SqlText {
 public:
  CppSQLite3SqlText() = default;
  virtual ~CppSQLite3SqlText();
  CppSQLite3SqlText(const CppSQLite3SqlText&) = delete;
  CppSQLite3SqlText& operator=(const CppSQLite3SqlText&) = delete;

  // Frees the previous text and formats a new one; NULL when SQLite is out of memory.
  const char* Format(const char* szFormat, ...);
  void Clear();
  const char* Text() const { return m_pszText ? m_pszText : ""; }
  operator const char*() const { return Text(); }

 private:
  char* m_pszText = nullptr;
};
