// CSysParam: the system parameters, one process-wide object (GetSysParam): the default font of
// new panes, start-up and home pages, keyboard and exchange options, grid and flash options and
// the symbol and field colour lists, and the pages that keys name. It persists as the file
// SysParam.xml of a data folder (one SysParam element, with a child per page entry), with the
// colours in SysColor.xml beside it. UI thread only.
//
// Loading is forgiving: a value that cannot be read keeps its default and the rest of the file
// still counts; a file that cannot be parsed at all is renamed to "<name>.bad" so that the next
// save does not overwrite what the user may want back, and the defaults are used. Each of these
// writes one line to the application's log; a file set aside is noted for the program's status
// bar too (platform/win32/setaside.h).
#pragma once

#include <vector>

#include "platform/mfc/afx.h"

// What the colour files are laid out by: the symbol-colour categories of the quote library and
// the quote fields of the title manager. The stock manager installs one; without it no colour
// file is read or written.
class ISysColorItems {
 public:
  virtual ~ISysColorItems() = default;
  // The category ids in order; FALSE when the categories are not known.
  virtual BOOL GetSymbolCategories(CUIntArray& ids) = 0;
  // The field ids in order; FALSE when there is no title manager.
  virtual BOOL GetFieldIds(CUIntArray& ids) = 0;
};

class CSysParam {
 public:
  CSysParam();
  CSysParam(const CSysParam&) = delete;
  CSysParam& operator=(const CSysParam&) = delete;

  // Every member to its default; UserDefExch and UserDefExchOrder stay. The faces are taken
  // only when the program's strings are loaded.
  void ResetToDefaults();
  // Reads folder\SysParam.xml (and its colours); TRUE when read. The folder is kept.
  BOOL Load(const CString& folder);
  BOOL Reload() { return Load(m_strFolder); }
  // Writes folder\SysParam.xml, then SysColor.xml, and tells the login library (code 12); FALSE,
  // and no notice, when SysParam.xml cannot be written.
  BOOL Save();
  CString GetFilePath() const { return m_strFolder + "\\SysParam.xml"; }
  CString GetColorFilePath() const { return m_strFolder + "\\SysColor.xml"; }
  const CString& GetFolder() const { return m_strFolder; }
  // The text of SysParam.xml as Save writes it.
  CString BuildXml() const;

  // ---- Colours (SysColor.xml) ----
  static const char* DefaultSymbolColorList();
  void SetColorItems(ISysColorItems* pItems) { m_pColorItems = pItems; }
  // 1 both lists replaced, 2 the file missing or unparsable, else 0.
  int LoadSysColor();
  int LoadSymbolColors();
  int LoadFieldColors();
  BOOL SaveSysColor(BOOL bConverting);
  BOOL BuildSymbolColorXml(CString& out, BOOL bConverting) const;
  BOOL BuildFieldColorXml(CString& out, BOOL bConverting) const;
  // Moves the colour attributes of an older SysParam.xml into SysColor.xml when that is missing.
  BOOL ConvertSysColor();
  // The start's file check: the colours of the parameter file are brought into the colour file
  // (ConvertSysColor) and the parameters saved; TRUE when they are to be read again. FALSE
  // without a folder or a readable parameter file.
  BOOL CheckFileVersion();

  // ---- Accessors ----
  void GetDefaultFontFaces(CString& text, CString& digit) const { text = m_strTextFont; digit = m_strDigitFont; }
  void SetDefaultFontFaces(const CString& text, const CString& digit) { m_strTextFont = text; m_strDigitFont = digit; }
  int GetDefaultFont() const { return m_nDefaultFont; }
  void SetDefaultFont(int size) { m_nDefaultFont = size; }
  int GetInvalidIDType() const { return m_nInvalidIDType; }
  void SetInvalidIDType(int type) { m_nInvalidIDType = type; }
  const CString& GetCustomPage0() const { return m_strCustomPage0; }
  void SetCustomPage0(const CString& path) { m_strCustomPage0 = path; }
  const CString& GetCustomPage1() const { return m_strCustomPage1; }
  void SetCustomPage1(const CString& path) { m_strCustomPage1 = path; }
  const CString& GetSymbolColorList() const { return m_strSymbolColor; }
  void SetSymbolColorList(const CString& list) { m_strSymbolColor = list; }
  const CString& GetFieldColorList() const { return m_strFieldColor; }
  void SetFieldColorList(const CString& list) { m_strFieldColor = list; }
  void GetUserDefExch(CUIntArray& out) const { out.Copy(m_arrUserDefExch); }
  void SetUserDefExch(const CUIntArray& ids) { m_arrUserDefExch.Copy(ids); }
  // UserDefExchOrder: exchange ids in the user's order; copied into out (emptied first).
  void GetUserDefExchOrder(CUIntArray& out) const { out.Copy(m_arrUserDefExchOrder); }
  void SetUserDefExchOrder(const CUIntArray& order) { m_arrUserDefExchOrder.Copy(order); }
  int GetDefExchMode() const { return m_nDefExchMode; }
  void SetDefExchMode(int mode) { m_nDefExchMode = mode; }
  int GetKeyBoardType() const { return m_nKeyBoardType; }
  void SetKeyBoardType(int type) { m_nKeyBoardType = type; }
  // Home-page entries 0 and 1; another index reads 0 / empty and is not stored.
  int GetHomePageType(int index) const { return index == 0 || index == 1 ? m_nHomePageType[index] : 0; }
  void SetHomePageType(int index, int type) {
    if (index == 0 || index == 1) m_nHomePageType[index] = type;
  }
  CString GetHomePageUrl(int index) const { return index == 0 || index == 1 ? m_strHomePageUrl[index] : CString(); }
  void SetHomePageUrl(int index, const CString& url) {
    if (index == 0 || index == 1) m_strHomePageUrl[index] = url;
  }
  int GetLastPage() const { return m_nLastPage; }
  void SetLastPage(int v) { m_nLastPage = v ? 1 : 0; }
  int GetUseLastPage() const { return m_nUseLastPage; }
  void SetUseLastPage(int v) { m_nUseLastPage = v ? 1 : 0; }
  int GetLastTVMode() const { return m_nLastTVMode; }
  void SetLastTVMode(int v) { m_nLastTVMode = v ? 1 : 0; }
  int GetMiniWarningMsg() const { return m_nMiniWarningMsg; }
  void SetMiniWarningMsg(int v) { m_nMiniWarningMsg = v; }
  int GetSingleTab() const { return m_nSingleTab; }
  void SetSingleTab(int v) { m_nSingleTab = v; }
  int GetSingleBigTab() const { return m_nSingleBigTab; }
  int GetSingleFrameDockingInspect() const { return m_nSingleFrameDockingInspect; }
  void SetSingleFrameDockingInspect(int v) { m_nSingleFrameDockingInspect = v; }
  int GetGridLineType() const { return m_nGridLineType; }
  void SetGridLineType(int type) { m_nGridLineType = type; }
  BOOL GetShowDataUpdateBkClr() const { return m_byShowDataUpdateBkClr ? TRUE : FALSE; }
  void SetShowDataUpdateBkClr(BOOL show) { m_byShowDataUpdateBkClr = show ? 1 : 0; }
  // ShowSimQuote: simulated-quote marks and prices are shown for symbols in that state.
  BOOL GetShowSimQuote() const { return m_byShowSimQuote ? TRUE : FALSE; }
  void SetShowSimQuote(BOOL show) { m_byShowSimQuote = show ? 1 : 0; }
  // The page a key opens: SysParam.xml's <PageEntry Key=".." Page=".."/> children (the first
  // list) and <PageEntry2 .../> children (the second); keys compare without case. "" when the
  // key has no entry.
  CString GetPageEntry(LPCSTR key) const { return FindPageEntry(m_pageEntries[0], key); }
  CString GetPageEntry2(LPCSTR key) const { return FindPageEntry(m_pageEntries[1], key); }
  // Sets (or with an empty page removes) the entry of a key; kept by Save.
  void SetPageEntry(BOOL second, LPCSTR key, LPCSTR page);

  int GetAlertHistDlgShow() const { return m_nAlertHistDlgShow; }
  // Sets the switch and saves at once.
  BOOL SetAlertHistDlgShow(int show);

  // The per-user registry value Settings\UseMultiMarket of the application (0 when absent).
  static DWORD GetUseMultiMarket();
  static BOOL SetUseMultiMarket(DWORD value);

  // After the data folder moved (per-account settings switched on or off): every occurrence of
  // oldFolder in newFolder\Data\SysParam.xml becomes newFolder, line by line (lines trimmed).
  // A missing or unwritable file is reported in a message box.
  void RebaseFolderPaths(const CString& oldFolder, const CString& newFolder);

  // Read directly by other subsystems, as plain values.
  int m_nDefaultFont = 0;
  int m_nAutoSavePage = 1;
  int m_nKeyBoardType = 0;
  int m_nRemRecentSymbol = 1;
  int m_nSaveSettingByAcc = 0;
  int m_bCustom0 = 1;
  int m_bCustom1 = 1;

 private:
  struct PageEntry {
    CString key;
    CString page;
  };
  static CString FindPageEntry(const std::vector<PageEntry>& list, LPCSTR key);

  CString m_strFolder;
  std::vector<PageEntry> m_pageEntries[2];
  int m_nInvalidIDType = 1;
  CString m_strCustomPage0;
  CString m_strCustomPage1;
  CString m_strTextFont;
  CString m_strDigitFont;
  CString m_strSymbolColor;
  CString m_strFieldColor;
  int m_nSingleTab = 1;
  int m_nSingleBigTab = 0;
  int m_nSingleFrameDockingInspect = 1;
  int m_nDefExchMode = 0;
  CUIntArray m_arrUserDefExch;
  CUIntArray m_arrUserDefExchOrder;
  int m_nHomePageType[2] = {0, 0};
  CString m_strHomePageUrl[2];
  int m_nLastPage = 0;
  int m_nLastTVMode = 1;
  int m_nUseLastPage = 0;
  int m_nMiniWarningMsg = 0;
  int m_nGridLineType = 0;
  BYTE m_byShowDataUpdateBkClr = 0;
  int m_nAlertHistDlgShow = 0;
  BYTE m_byShowSimQuote = 1;
  ISysColorItems* m_pColorItems = nullptr;
};

// The process-wide system parameters; they exist before anything reads them (first use).
CSysParam& GetSysParam();
