#include "miratholm/common/net/CHttpFileFetcher.h"

#include <strings.h>
#include <sys/stat.h>
#include <sys/time.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "clientlibs/GoxLog/GoxLog.h"
#include "platform/mfc/CException.h"
#include "platform/mfc/CFile.h"
#include "platform/mfc/CFileException.h"
#include "platform/user/user.h"
#include "platform/win32/atomicfile.h"
#include "platform/win32/codepage.h"
#include "platform/win32/files.h"
#include "platform/win32/lasterror.h"
#include "platform/win32/pathmap.h"
#include "platform/win32/threads.h"
#include "platform/win32/wintime.h"

namespace {

constexpr DWORD kChunk = 10240;
constexpr DWORD kHeaderSize = sizeof(UpgradeInfo);
constexpr DWORD kCopyChunk = 1048576;
constexpr int kReadRetries = 16;
constexpr DWORD kReadRetryMs = 55;

CGoxLog& Log() { return GoxMainLog(); }

// Writes "<name>\t\tTimeCost: <ms>" at level 256 when the scope ends, by whatever path.
class TimeCostScope {
 public:
  explicit TimeCostScope(const char* name) : m_name(name), m_start(GetTickCount()) {}
  ~TimeCostScope() { Log()(GOXLOG_ALWAYS).Write("%s\t\tTimeCost: %d", m_name, (int)(GetTickCount() - m_start)); }

 private:
  const char* m_name;
  DWORD m_start;
};

BOOL IsFolder(LPCSTR path) {
  DWORD a = GetFileAttributesA(path);
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

// Removes the files of folder that match pattern, one by one; stops at the first that stays.
void DeleteFilesInFolder(CString folder, const CString& pattern) {
  if (folder.IsEmpty()) return;
  if (folder[folder.GetLength() - 1] != '\\') folder += '\\';
  WIN32_FIND_DATAA fd;
  HANDLE h = FindFirstFileA(folder + pattern, &fd);
  if (h == INVALID_HANDLE_VALUE) return;
  std::vector<CString> names;
  do {
    if (!(fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.push_back(fd.cFileName);
  } while (FindNextFileA(h, &fd));
  FindClose(h);
  for (const CString& n : names)
    if (!DeleteFileA(folder + n)) break;
}

CString FileNameOf(const CString& path) {
  int cut = std::max(path.ReverseFind('\\'), path.ReverseFind('/'));
  return path.Mid(cut + 1);
}

// The name with text inserted before its last dot, or appended when it has none.
CString InsertBeforeExtension(const CString& name, const CString& text, const char* noDot) {
  int dot = name.ReverseFind('.');
  if (dot < 0) return name + noDot;
  return name.Left(dot) + text + name.Mid(dot);
}

BOOL SetModificationTime(LPCSTR path, time_t t) {
  std::string posix = PosixPathFromWin(path);
  if (posix.empty()) return FALSE;
  struct timeval tv[2] = {{t, 0}, {t, 0}};
  return utimes(posix.c_str(), tv) == 0;
}

void CopyText(char* dst, size_t size, const char* src) {
  size_t n = std::min(strlen(src), size - 1);
  memcpy(dst, src, n);
  memset(dst + n, 0, size - n);
}

int Digits(const std::string& s, size_t pos, size_t n) {
  if (pos >= s.size()) return 0;
  return atoi(s.substr(pos, n).c_str());
}

int MonthOf(std::string m) {
  static const char kMonths[] = "jan,feb,mar,apr,may,jun,jul,aug,sep,oct,nov,dec";
  for (char& c : m) c = (char)tolower((unsigned char)c);
  if (m.size() != 3) return 1;
  const char* p = strstr(kMonths, m.c_str());
  return p ? (int)(p - kMonths) / 4 + 1 : 1;
}

std::string TrimLeft(const std::string& s) {
  size_t i = s.find_first_not_of(" \t");
  return i == std::string::npos ? std::string() : s.substr(i);
}

}  // namespace

void InitUpgradeInfo(UpgradeInfo* pInfo) {
  memset(pInfo, 0, sizeof(*pInfo));
  memcpy(pInfo->szMarker, "FINLORE!", 8);
}

BOOL IsUpgradeInfo(const UpgradeInfo* pInfo) { return pInfo && memcmp(pInfo->szMarker, "FINLORE!", 8) == 0; }

CHttpFileFetcher::CHttpFileFetcher()
    : m_nPacingMs(7),
      m_nReceived(0),
      m_nOffset(0),
      m_nTotal(0),
      m_nContentLength(0),
      m_bResumed(FALSE),
      m_hNotify(nullptr),
      m_pPriHdr(nullptr),
      m_nInstallAttempts(5),
      m_nInstallDelayMs(10000),
      m_hConnect(nullptr) {}

CHttpFileFetcher::~CHttpFileFetcher() = default;

BOOL CHttpFileFetcher::IsStopRequested() { return FALSE; }

BOOL CHttpFileFetcher::SetBackupFolder(LPCSTR szFolder) {
  if (!szFolder || !*szFolder) return FALSE;
  if (IsFolder(szFolder)) {
    m_sBackupFolder = szFolder;
    return TRUE;
  }
  if (!CreateDirectoryA(szFolder, nullptr)) return FALSE;
  m_sBackupFolder = szFolder;
  return TRUE;
}

HWND CHttpFileFetcher::SetNotifyWindow(HWND hWnd) {
  m_hNotify = hWnd && IsWindow(hWnd) ? hWnd : nullptr;
  return m_hNotify;
}

int CHttpFileFetcher::SetRateLimit(int nKbitPerSecond) {
  if (nKbitPerSecond <= 0) return -1;
  int interval = (int)(81920000LL / ((long long)nKbitPerSecond * 1024));
  m_nPacingMs = interval;
  return interval;
}

void CHttpFileFetcher::SetInstallRetry(int nAttempts, int nDelayMs) {
  m_nInstallAttempts = std::max(1, nAttempts);
  m_nInstallDelayMs = std::max(0, nDelayMs);
}

void CHttpFileFetcher::Post(WPARAM wParam, LPARAM lParam) {
  if (m_hNotify) PostMessageA(m_hNotify, WM_DOWNLOAD_NOTIFY, wParam, lParam);
}

void CHttpFileFetcher::CloseRequest(HINTERNET hRequest) {
  if (hRequest) InternetCloseHandle(hRequest);
  // Another thread may have closed the connection already to abort the transfer.
  if (HINTERNET c = m_hConnect.exchange(nullptr)) InternetCloseHandle(c);
}

void CHttpFileFetcher::FillHeader(uint32_t done, uint32_t total, CTime time, uint32_t state) {
  if (!m_pPriHdr) return;
  m_pPriHdr->dwDone = done;
  m_pPriHdr->dwTotal = total;
  CopyText(m_pPriHdr->szTime, sizeof(m_pPriHdr->szTime), time.Format("%Y%m%d%H%M%S"));
  CopyText(m_pPriHdr->szPath, sizeof(m_pPriHdr->szPath), m_sFileSave);
  m_pPriHdr->dwState = state;
}

CTime CHttpFileFetcher::ParseHttpDate(LPCSTR szText) {
  std::string text = szText ? szText : "";
  int day, month, year, hour, minute, second;
  size_t comma = text.find(',');
  if (comma == std::string::npos) {
    // asctime: "Sun Nov  6 08:49:37 1994"
    std::string s = TrimLeft(text);
    if (s.size() < 24) return CTime((time_t)0);
    month = MonthOf(s.substr(4, 3));
    day = Digits(s, 8, 2);
    hour = Digits(s, 11, 2);
    minute = Digits(s, 14, 2);
    second = Digits(s, 17, 2);
    year = Digits(s, 20, 4);
  } else {
    std::string s = TrimLeft(text.substr(comma + 1));
    day = Digits(s, 0, 2);
    month = MonthOf(s.size() >= 6 ? s.substr(3, 3) : std::string());
    std::string rest;
    if (s.size() > 6 && s[2] == '-') {
      // RFC 850: "06-Nov-94 08:49:37 GMT" (a two-digit year).
      rest = s.substr(7);
    } else {
      rest = s.size() > 6 ? TrimLeft(s.substr(6)) : std::string();
    }
    size_t sep = rest.find_first_of(" \t");
    if (sep == std::string::npos) {
      year = 2000;
    } else {
      year = atoi(rest.substr(0, sep).c_str());
      rest = rest.substr(sep + 1);
    }
    if (year >= 0 && year < 100) year += year >= 70 ? 1900 : 2000;
    hour = Digits(rest, 0, 2);
    minute = Digits(rest, 3, 2);
    second = Digits(rest, 6, 2);
  }
  if (day < 1 || day > 31 || hour < 0 || minute < 0 || second < 0 || year < 1970 || year > 3000 || hour > 23 || minute > 59 || second > 60) return CTime((time_t)0);
  struct tm tm = {};
  tm.tm_year = year - 1900;
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  tm.tm_hour = hour;
  tm.tm_min = minute;
  tm.tm_sec = second;
  // The date is in GMT: taken as the UTC instant directly (which is what a local-time reading
  // moved by the zone's bias gives, without the daylight-saving error).
  return CTime(timegm(&tm));
}

int CHttpFileFetcher::Download(LPCSTR szUrl, LPCSTR szTargetPath, int /*nUnused*/) {
  TimeCostScope cost("File Download");
  m_sUrl = szUrl ? szUrl : "";
  m_sUrl.Trim();
  if (m_sUrl.IsEmpty()) return DOWNLOAD_FILE_ERROR;
  CString host, path;
  INTERNET_PORT port = 0;
  INTERNET_SCHEME scheme = INTERNET_SCHEME_UNKNOWN;
  if (CrackUrl(m_sUrl, &host, &path, &port, &scheme) != 2) return DOWNLOAD_FILE_ERROR;
  m_sFileSave = szTargetPath ? szTargetPath : "";
  m_sFileSave.Trim();
  if (m_sFileSave.IsEmpty()) return DOWNLOAD_FILE_ERROR;
  m_sTempSave = m_sFileSave + ".melk!";
  m_nReceived = m_nOffset = m_nTotal = m_nContentLength = 0;
  m_bResumed = FALSE;

  HINTERNET hConnect = InternetConnectA(m_hInternet, host, port, "", "", INTERNET_SERVICE_HTTP, 0, 0);
  if (!hConnect) return DOWNLOAD_NET_ERROR;
  m_hConnect = hConnect;
  if (IsStopRequested()) {
    CloseRequest(nullptr);
    return DOWNLOAD_STOPPED;
  }
  DWORD flags = INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_UI;
  if (scheme == INTERNET_SCHEME_HTTPS) flags |= INTERNET_FLAG_SECURE;
  HINTERNET hRequest = HttpOpenRequestA(hConnect, "GET", path, "HTTP/1.0", nullptr, nullptr, flags, 0);
  if (!hRequest) {
    CloseRequest(nullptr);
    return DOWNLOAD_NET_ERROR;
  }
  HttpAddRequestHeadersA(hRequest, "Pragma: no-cache", (DWORD)-1, HTTP_ADDREQ_FLAG_ADD);
  HttpAddRequestHeadersA(hRequest, "Cache-Control: no-cache", (DWORD)-1, HTTP_ADDREQ_FLAG_ADD);

  // Resume what an earlier download left. A temporary file that should start with a header
  // block but does not is not resumed: it is written anew.
  bool rangeSent = false;
  CFileStatus tempStatus;
  if (CFile::GetStatus(m_sTempSave, tempStatus) && tempStatus.m_size > 0) {
    ULONGLONG size = tempStatus.m_size;
    bool headerOk = true;
    if (m_pPriHdr) {
      UpgradeInfo stored;
      headerOk = false;
      CFile f;
      if (size > kHeaderSize && f.Open(m_sTempSave, CFile::modeRead | CFile::shareDenyNone)) {
        headerOk = f.Read(&stored, kHeaderSize) == kHeaderSize && IsUpgradeInfo(&stored);
        f.Abort();
      }
      size = headerOk ? size - kHeaderSize : 0;
    }
    if (headerOk && size > 0 && size < 0xffffffffull) {
      m_nOffset = (uint32_t)size;
      CString range;
      range.Format("%s: bytes=%u-", "Range", m_nOffset);
      HttpAddRequestHeadersA(hRequest, range, (DWORD)-1, HTTP_ADDREQ_FLAG_ADD);
      rangeSent = true;
    }
  }

  char buf[128];
  DWORD n = 64;
  memset(buf, 0, sizeof(buf));
  if (!HttpSendRequestA(hRequest, nullptr, 0, nullptr, 0) || !HttpQueryInfoA(hRequest, HTTP_QUERY_STATUS_CODE, buf, &n, nullptr)) {
    CloseRequest(hRequest);
    return DOWNLOAD_NET_ERROR;
  }
  int status = atoi(buf);
  if (status >= 500) {
    CloseRequest(hRequest);
    return DOWNLOAD_NET_ERROR;
  }
  if (status >= 400) {
    // The range no longer fits the file on the server (416) or the file is gone: start over.
    if (rangeSent) DeleteFileA(m_sTempSave);
    CloseRequest(hRequest);
    return DOWNLOAD_NET_ERROR;
  }
  // Only a whole file (200) or the asked-for rest (206) is written into the file.
  if (status != 200 && !(status == 206 && rangeSent)) {
    CloseRequest(hRequest);
    return DOWNLOAD_NET_ERROR;
  }
  n = 64;
  memset(buf, 0, sizeof(buf));
  if (!HttpQueryInfoA(hRequest, HTTP_QUERY_CONTENT_LENGTH, buf, &n, nullptr)) {
    CloseRequest(hRequest);
    return DOWNLOAD_NET_ERROR;
  }
  long long contentLength = atoll(buf);
  char lastModified[128] = {};
  n = sizeof(lastModified) - 1;
  if (!HttpQueryInfoA(hRequest, HTTP_QUERY_LAST_MODIFIED, lastModified, &n, nullptr) || contentLength < 0 ||
      contentLength >= 0xffffffffLL) {
    CloseRequest(hRequest);
    return DOWNLOAD_NET_ERROR;
  }
  CTime timeLastModified = ParseHttpDate(lastModified);
  if (timeLastModified.GetTime() == 0) {
    CloseRequest(hRequest);
    return DOWNLOAD_NET_ERROR;
  }

  m_nContentLength = (uint32_t)contentLength;
  if (rangeSent && status == 206) {
    m_bResumed = TRUE;
    m_nTotal = m_nOffset + m_nContentLength;
  } else {
    m_bResumed = FALSE;
    m_nOffset = 0;
    m_nTotal = m_nContentLength;
  }
  Log()(GOXLOG_INFO).Write("CHttpFetcher::Download() - TIME_ZONE[End]");
  Log()(GOXLOG_INFO).Write("CHttpFetcher::Download() - CFileStatus[Begin]");

  CFileStatus target;
  if (CFile::GetStatus(m_sFileSave, target)) {
    long long diff = (long long)target.m_mtime.GetTime() - (long long)timeLastModified.GetTime();
    if (diff >= -2 && diff <= 2 && target.m_size == m_nTotal) {
      CloseRequest(hRequest);
      FillHeader(m_nTotal, m_nTotal, timeLastModified, 2);
      return DOWNLOAD_OK;
    }
  }
  Log()(GOXLOG_INFO).Write("CHttpFetcher::Download() - CFileStatus[End]");

  CFile temp;
  CFileException openError;
  if (!temp.Open(m_sTempSave, CFile::modeCreate | CFile::modeNoTruncate | CFile::modeReadWrite | CFile::shareDenyWrite, &openError)) {
    CloseRequest(hRequest);
    return DOWNLOAD_FILE_ERROR;
  }
  int result = DOWNLOAD_OK;
  try {
    if (!m_bResumed && temp.GetLength() > 0) temp.SetLength(0);
    if (temp.GetLength() == 0 && m_pPriHdr) {
      m_pPriHdr->dwTotal = m_nTotal;
      CopyText(m_pPriHdr->szTime, sizeof(m_pPriHdr->szTime), timeLastModified.Format("%Y%m%d%H%M%S"));
      temp.Write(m_pPriHdr, kHeaderSize);
    }
    if (m_bResumed) temp.SeekToEnd();
  } catch (CException* e) {
    e->Delete();
    temp.Abort();
    CloseRequest(hRequest);
    return DOWNLOAD_FILE_ERROR;
  }

  Post(DOWNLOAD_NOTIFY_TIME, (LPARAM)timeLastModified.GetTime());
  Post(DOWNLOAD_NOTIFY_TOTAL, (LPARAM)m_nTotal);
  Post(DOWNLOAD_NOTIFY_PROGRESS, (LPARAM)m_nOffset);

  bool stopped = false;
  std::vector<BYTE> chunk(kChunk);
  int allowance = kReadRetries;
  do {
    DWORD start = GetTickCount();
    DWORD got = 0;
    BOOL ok = InternetReadFile(hRequest, chunk.data(), kChunk, &got);
    if (ok && got > 0) {
      try {
        temp.Write(chunk.data(), got);
      } catch (CException* e) {
        e->Delete();
        result = DOWNLOAD_FILE_ERROR;
        break;
      }
      m_nReceived += got;
      m_nOffset += got;
      Post(DOWNLOAD_NOTIFY_PROGRESS, (LPARAM)m_nOffset);
      allowance = kReadRetries;
    } else {
      // A read that ends the body before its length ends the transfer at once; a failed read
      // is tried again a few times.
      if (ok) allowance = 0;
      if (--allowance <= 0) {
        result = DOWNLOAD_NET_ERROR;
        break;
      }
      Sleep(kReadRetryMs);
    }
    if (IsStopRequested()) {
      stopped = true;
      break;
    }
    int interval = m_nPacingMs.load();
    DWORD t = GetTickCount() - start;
    if (t > 0 && (int)t < interval) Sleep(t);
  } while (m_nReceived < m_nContentLength);
  CloseRequest(hRequest);

  if (m_pPriHdr) {
    m_pPriHdr->dwDone = m_nOffset;
    if (m_nOffset > 0) m_pPriHdr->dwState = 1;
    try {
      ULONGLONG end = temp.GetPosition();
      temp.SeekToBegin();
      temp.Write(&m_pPriHdr->dwDone, sizeof(m_pPriHdr->dwDone));
      temp.Seek((LONGLONG)end, CFile::begin);
    } catch (CException* e) {
      e->Delete();
    }
  }
  try {
    temp.Close();
    if (!stopped && result == DOWNLOAD_OK && !InstallFile(timeLastModified)) result = DOWNLOAD_FILE_ERROR;
  } catch (CException* e) {
    e->Delete();
    Log()(GOXLOG_ERROR).Write("CHttpFetcher::Download() - Exception 4");
    result = DOWNLOAD_NET_ERROR;
  }
  if (stopped) result = DOWNLOAD_STOPPED;
  Log()(GOXLOG_INFO).Write("CHttpFetcher::Download() - [End]");
  return result;
}

BOOL CHttpFileFetcher::InstallFile(CTime timeLastModified) {
  CFileStatus old;
  bool targetExists = CFile::GetStatus(m_sFileSave, old) != FALSE;
  if (!m_sBackupFolder.IsEmpty() && targetExists) {
    // One backup per target name: the version being replaced, named after its own time.
    SetFileAttributesA(m_sFileSave, FILE_ATTRIBUTE_NORMAL);
    CString name = FileNameOf(m_sFileSave);
    CString pattern = InsertBeforeExtension(name, "*", "*.*");
    CString stamp = old.m_mtime.Format("%Y%m%d%H%M%S");
    CString backup = InsertBeforeExtension(name, stamp, "");
    if (name.ReverseFind('.') < 0) backup = name + stamp;
    DeleteFilesInFolder(m_sBackupFolder, pattern);
    CString folder = m_sBackupFolder;
    if (folder[folder.GetLength() - 1] != '\\') folder += '\\';
    CopyFileA(m_sFileSave, folder + backup, FALSE);
  }
  if (targetExists) {
    try {
      CFile::Remove(m_sFileSave);
    } catch (CFileException* e) {
      char reason[256] = {};
      e->GetErrorMessage(reason, sizeof(reason));
      e->Delete();
      Log()(GOXLOG_ERROR).Write("CHttpFetcher::XferFile() - [CFile::Remove(m_sFileSave)] fail reason = %s", reason);
    }
  }
  BOOL placed = FALSE;
  for (int attempt = 1; attempt <= m_nInstallAttempts; attempt++) {
    BOOL failed = XferFile();
    Log()(GOXLOG_ERROR).Write("CHttpFetcher::XferFile() - ReTryTransFile Count=[%d]", attempt);
    if (!failed) {
      placed = TRUE;
      break;
    }
    if (attempt < m_nInstallAttempts) Sleep(m_nInstallDelayMs);
  }
  if (placed) SetModificationTime(m_sFileSave, timeLastModified.GetTime());
  Log()(GOXLOG_INFO).Write("CHttpFetcher::XferFile() - [End]");
  return placed;
}

BOOL CHttpFileFetcher::XferFile() {
  if (!m_pPriHdr) {
    try {
      CFile::Rename(m_sTempSave, m_sFileSave);
    } catch (CFileException* e) {
      e->Delete();
      Log()(GOXLOG_ERROR).Write("CHttpFetcher::XferFile() - [CFile::Remove catch(m_sFileSave)]");
      return TRUE;
    }
    Log()(GOXLOG_INFO).Write("CHttpFetcher::XferFile() - [m_pPriHdr == NULL, CFile::Rename(%s)]", (LPCSTR)m_sFileSave);
    return FALSE;
  }
  Log()(GOXLOG_INFO).Write("CHttpFetcher::XferFile() - [CFile::Rename else] TempSaveFile(%s) FileSave(%s) -- Start", (LPCSTR)m_sTempSave,
                           (LPCSTR)m_sFileSave);
  // The saved file is written beside its place and put there whole: a failed or killed copy never
  // leaves a cut file that looks downloaded.
  CFile src;
  AtomicFileWriter dst;
  CFileException error;
  if (!src.Open(m_sTempSave, CFile::modeRead | CFile::shareDenyWrite, &error)) {
    Log()(GOXLOG_ERROR).Write(ACP("測試版本 -- 麻煩請確認 [%s] 是否可被更動(更名或刪除)"), (LPCSTR)m_sTempSave);
    return TRUE;
  }
  Log()(GOXLOG_INFO).Write("CHttpFetcher::XferFile() - [CFile::Rename else] fSrc Path(%s) -- Finish", (LPCSTR)m_sTempSave);
  if (dst.Open(PosixPathFromWin(m_sFileSave), 0644) != 0) {
    src.Abort();
    Log()(GOXLOG_ERROR).Write(ACP("測試版本 -- 麻煩請確認 [%s] 是否可被更動(更名或刪除)"), (LPCSTR)m_sFileSave);
    return TRUE;
  }
  Log()(GOXLOG_INFO).Write("CHttpFetcher::XferFile() - [CFile::Rename else] fDest Path(%s) -- Finish", (LPCSTR)m_sFileSave);
  try {
    UpgradeInfo scratch;
    InitUpgradeInfo(&scratch);
    Log()(GOXLOG_INFO).Write("CHttpFetcher::XferFile() - [CFile::Rename else] UpgradeInfo -- Finish");
    if (src.Read(&scratch, kHeaderSize) != kHeaderSize) throw new CFileException(CFileException::endOfFile);
    Log()(GOXLOG_INFO).Write("CHttpFetcher::XferFile() - [CFile::Rename] TransFile Start");
    std::vector<BYTE> block(kCopyChunk);
    for (;;) {
      UINT got = src.Read(block.data(), kCopyChunk);
      if (got == 0) break;
      if (int err = dst.Write(block.data(), got)) CFileException::ThrowOsError((LONG)Win32ErrorFromErrno(err), m_sFileSave);
    }
    Log()(GOXLOG_INFO).Write("CHttpFetcher::XferFile() - [CFile::Rename] TransFile - Finish");
    if (int err = dst.Commit()) CFileException::ThrowOsError((LONG)Win32ErrorFromErrno(err), m_sFileSave);
    src.Close();
    CFile::Remove(m_sTempSave);
    Log()(GOXLOG_INFO).Write("CHttpFetcher::XferFile() - [CFile::Remove SaveTemp(%s)]", (LPCSTR)m_sTempSave);
  } catch (CException* e) {
    e->Delete();
    dst.Abandon();
    src.Abort();
    Log()(GOXLOG_ERROR).Write("CHttpFetcher::XferFile() - [CFile::Remove catch(m_sFileSave)]");
    return TRUE;
  }
  CopyText(m_pPriHdr->szPath, sizeof(m_pPriHdr->szPath), m_sFileSave);
  m_pPriHdr->dwState = 2;
  Log()(GOXLOG_INFO).Write("CHttpFetcher::XferFile() - [CFile::Rename else] -- Finish");
  return FALSE;
}
