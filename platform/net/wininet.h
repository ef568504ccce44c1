// WinINet as the program uses it: HTTP sessions, connections and requests, URL cracking,
// options (time-outs, connected state), raw status and headers, and the cookie store.
//
// Semantics follow WinINet's documented behaviour for synchronous (non-async) use:
//  - InternetOpen/InternetConnect do not touch the network; HttpSendRequest and InternetOpenUrl
//    connect, send and wait for the status line and the response headers; InternetReadFile then
//    streams the body in pieces of the caller's size.
//  - The request carries exactly the headers the caller added, in the caller's order, plus Host
//    and (when there is a body) Content-Length, and the stored cookies unless
//    INTERNET_FLAG_NO_COOKIES. No User-Agent unless the session names one, no Accept, no Expect.
//  - Content encodings are not decoded: a gzip body reaches the caller as it came.
//  - TLS is used when HttpOpenRequest gets INTERNET_FLAG_SECURE, or InternetOpenUrl an https URL.
//  - There are no retries. Failures return FALSE/NULL with GetLastError() set to an
//    ERROR_INTERNET_* / ERROR_HTTP_* code (time-out 12002, cannot connect 12029, ...).
//  - Handles may be used from any thread, one thread per request handle at a time.
#pragma once

#include "platform/win32/wintypes.h"
#include "platform/win32/winerror.h"

typedef LPVOID HINTERNET;
typedef HINTERNET* LPHINTERNET;
typedef WORD INTERNET_PORT;
typedef INTERNET_PORT* LPINTERNET_PORT;

// Ports and services.
#define INTERNET_INVALID_PORT_NUMBER 0
#define INTERNET_DEFAULT_FTP_PORT 21
#define INTERNET_DEFAULT_HTTP_PORT 80
#define INTERNET_DEFAULT_HTTPS_PORT 443
#define INTERNET_SERVICE_FTP 1
#define INTERNET_SERVICE_GOPHER 2
#define INTERNET_SERVICE_HTTP 3

// InternetOpen access types.
#define INTERNET_OPEN_TYPE_PRECONFIG 0
#define INTERNET_OPEN_TYPE_DIRECT 1
#define INTERNET_OPEN_TYPE_PROXY 3
#define INTERNET_OPEN_TYPE_PRECONFIG_WITH_NO_AUTOPROXY 4

// Request and session flags.
#define INTERNET_FLAG_RELOAD 0x80000000u
#define INTERNET_FLAG_RAW_DATA 0x40000000u
#define INTERNET_FLAG_EXISTING_CONNECT 0x20000000u
#define INTERNET_FLAG_ASYNC 0x10000000u
#define INTERNET_FLAG_PASSIVE 0x08000000u
#define INTERNET_FLAG_NO_CACHE_WRITE 0x04000000u
#define INTERNET_FLAG_DONT_CACHE INTERNET_FLAG_NO_CACHE_WRITE
#define INTERNET_FLAG_MAKE_PERSISTENT 0x02000000u
#define INTERNET_FLAG_FROM_CACHE 0x01000000u
#define INTERNET_FLAG_OFFLINE INTERNET_FLAG_FROM_CACHE
#define INTERNET_FLAG_SECURE 0x00800000u
#define INTERNET_FLAG_KEEP_CONNECTION 0x00400000u
#define INTERNET_FLAG_NO_AUTO_REDIRECT 0x00200000u
#define INTERNET_FLAG_READ_PREFETCH 0x00100000u
#define INTERNET_FLAG_NO_COOKIES 0x00080000u
#define INTERNET_FLAG_NO_AUTH 0x00040000u
#define INTERNET_FLAG_RESTRICTED_ZONE 0x00020000u
#define INTERNET_FLAG_CACHE_IF_NET_FAIL 0x00010000u
#define INTERNET_FLAG_IGNORE_REDIRECT_TO_HTTP 0x00008000u
#define INTERNET_FLAG_IGNORE_REDIRECT_TO_HTTPS 0x00004000u
#define INTERNET_FLAG_IGNORE_CERT_DATE_INVALID 0x00002000u
#define INTERNET_FLAG_IGNORE_CERT_CN_INVALID 0x00001000u
#define INTERNET_FLAG_RESYNCHRONIZE 0x00000800u
#define INTERNET_FLAG_HYPERLINK 0x00000400u
#define INTERNET_FLAG_NO_UI 0x00000200u
#define INTERNET_FLAG_PRAGMA_NOCACHE 0x00000100u
#define INTERNET_FLAG_CACHE_ASYNC 0x00000080u
#define INTERNET_FLAG_FORMS_SUBMIT 0x00000040u
#define INTERNET_FLAG_FWD_BACK 0x00000020u
#define INTERNET_FLAG_NEED_FILE 0x00000010u
#define INTERNET_FLAG_TRANSFER_ASCII 0x00000001u
#define INTERNET_FLAG_TRANSFER_BINARY 0x00000002u

// HttpAddRequestHeaders modifiers.
#define HTTP_ADDREQ_INDEX_MASK 0x0000FFFFu
#define HTTP_ADDREQ_FLAGS_MASK 0xFFFF0000u
#define HTTP_ADDREQ_FLAG_ADD_IF_NEW 0x10000000u
#define HTTP_ADDREQ_FLAG_ADD 0x20000000u
#define HTTP_ADDREQ_FLAG_COALESCE_WITH_COMMA 0x40000000u
#define HTTP_ADDREQ_FLAG_COALESCE_WITH_SEMICOLON 0x01000000u
#define HTTP_ADDREQ_FLAG_COALESCE HTTP_ADDREQ_FLAG_COALESCE_WITH_COMMA
#define HTTP_ADDREQ_FLAG_REPLACE 0x80000000u

// HttpQueryInfo levels (low 16 bits) and modifiers (high bits).
#define HTTP_QUERY_MIME_VERSION 0
#define HTTP_QUERY_CONTENT_TYPE 1
#define HTTP_QUERY_CONTENT_TRANSFER_ENCODING 2
#define HTTP_QUERY_CONTENT_ID 3
#define HTTP_QUERY_CONTENT_DESCRIPTION 4
#define HTTP_QUERY_CONTENT_LENGTH 5
#define HTTP_QUERY_CONTENT_LANGUAGE 6
#define HTTP_QUERY_ALLOW 7
#define HTTP_QUERY_PUBLIC 8
#define HTTP_QUERY_DATE 9
#define HTTP_QUERY_EXPIRES 10
#define HTTP_QUERY_LAST_MODIFIED 11
#define HTTP_QUERY_MESSAGE_ID 12
#define HTTP_QUERY_URI 13
#define HTTP_QUERY_DERIVED_FROM 14
#define HTTP_QUERY_COST 15
#define HTTP_QUERY_LINK 16
#define HTTP_QUERY_PRAGMA 17
#define HTTP_QUERY_VERSION 18
#define HTTP_QUERY_STATUS_CODE 19
#define HTTP_QUERY_STATUS_TEXT 20
#define HTTP_QUERY_RAW_HEADERS 21
#define HTTP_QUERY_RAW_HEADERS_CRLF 22
#define HTTP_QUERY_CONNECTION 23
#define HTTP_QUERY_ACCEPT 24
#define HTTP_QUERY_ACCEPT_CHARSET 25
#define HTTP_QUERY_ACCEPT_ENCODING 26
#define HTTP_QUERY_ACCEPT_LANGUAGE 27
#define HTTP_QUERY_AUTHORIZATION 28
#define HTTP_QUERY_CONTENT_ENCODING 29
#define HTTP_QUERY_FORWARDED 30
#define HTTP_QUERY_FROM 31
#define HTTP_QUERY_IF_MODIFIED_SINCE 32
#define HTTP_QUERY_LOCATION 33
#define HTTP_QUERY_ORIG_URI 34
#define HTTP_QUERY_REFERER 35
#define HTTP_QUERY_RETRY_AFTER 36
#define HTTP_QUERY_SERVER 37
#define HTTP_QUERY_TITLE 38
#define HTTP_QUERY_USER_AGENT 39
#define HTTP_QUERY_WWW_AUTHENTICATE 40
#define HTTP_QUERY_PROXY_AUTHENTICATE 41
#define HTTP_QUERY_ACCEPT_RANGES 42
#define HTTP_QUERY_SET_COOKIE 43
#define HTTP_QUERY_COOKIE 44
#define HTTP_QUERY_REQUEST_METHOD 45
#define HTTP_QUERY_REFRESH 46
#define HTTP_QUERY_CONTENT_DISPOSITION 47
#define HTTP_QUERY_AGE 48
#define HTTP_QUERY_CACHE_CONTROL 49
#define HTTP_QUERY_CONTENT_BASE 50
#define HTTP_QUERY_CONTENT_LOCATION 51
#define HTTP_QUERY_CONTENT_MD5 52
#define HTTP_QUERY_CONTENT_RANGE 53
#define HTTP_QUERY_ETAG 54
#define HTTP_QUERY_HOST 55
#define HTTP_QUERY_IF_MATCH 56
#define HTTP_QUERY_IF_NONE_MATCH 57
#define HTTP_QUERY_IF_RANGE 58
#define HTTP_QUERY_IF_UNMODIFIED_SINCE 59
#define HTTP_QUERY_MAX_FORWARDS 60
#define HTTP_QUERY_PROXY_AUTHORIZATION 61
#define HTTP_QUERY_RANGE 62
#define HTTP_QUERY_TRANSFER_ENCODING 63
#define HTTP_QUERY_UPGRADE 64
#define HTTP_QUERY_VARY 65
#define HTTP_QUERY_VIA 66
#define HTTP_QUERY_WARNING 67
#define HTTP_QUERY_EXPECT 68
#define HTTP_QUERY_CUSTOM 65535
#define HTTP_QUERY_HEADER_MASK 0x0000FFFFu
#define HTTP_QUERY_MODIFIER_FLAGS_MASK 0xFFFF0000u
#define HTTP_QUERY_FLAG_REQUEST_HEADERS 0x80000000u
#define HTTP_QUERY_FLAG_SYSTEMTIME 0x40000000u
#define HTTP_QUERY_FLAG_NUMBER 0x20000000u
#define HTTP_QUERY_FLAG_COALESCE 0x10000000u

// HTTP status codes callers compare with.
#define HTTP_STATUS_OK 200
#define HTTP_STATUS_PARTIAL_CONTENT 206
#define HTTP_STATUS_MOVED 301
#define HTTP_STATUS_REDIRECT 302
#define HTTP_STATUS_NOT_MODIFIED 304
#define HTTP_STATUS_BAD_REQUEST 400
#define HTTP_STATUS_DENIED 401
#define HTTP_STATUS_NOT_FOUND 404
#define HTTP_STATUS_RANGE_NOT_SATISFIABLE 416
#define HTTP_STATUS_SERVER_ERROR 500

// Options.
#define INTERNET_OPTION_CALLBACK 1
#define INTERNET_OPTION_CONNECT_TIMEOUT 2
#define INTERNET_OPTION_CONNECT_RETRIES 3
#define INTERNET_OPTION_CONNECT_BACKOFF 4
#define INTERNET_OPTION_SEND_TIMEOUT 5
#define INTERNET_OPTION_CONTROL_SEND_TIMEOUT INTERNET_OPTION_SEND_TIMEOUT
#define INTERNET_OPTION_RECEIVE_TIMEOUT 6
#define INTERNET_OPTION_CONTROL_RECEIVE_TIMEOUT INTERNET_OPTION_RECEIVE_TIMEOUT
#define INTERNET_OPTION_DATA_SEND_TIMEOUT 7
#define INTERNET_OPTION_DATA_RECEIVE_TIMEOUT 8
#define INTERNET_OPTION_HANDLE_TYPE 9
#define INTERNET_OPTION_READ_BUFFER_SIZE 12
#define INTERNET_OPTION_WRITE_BUFFER_SIZE 13
#define INTERNET_OPTION_USERNAME 28
#define INTERNET_OPTION_PASSWORD 29
#define INTERNET_OPTION_SECURITY_FLAGS 31
#define INTERNET_OPTION_URL 34
#define INTERNET_OPTION_REFRESH 37
#define INTERNET_OPTION_PROXY 38
#define INTERNET_OPTION_SETTINGS_CHANGED 39
#define INTERNET_OPTION_USER_AGENT 41
#define INTERNET_OPTION_CONNECTED_STATE 50
#define INTERNET_OPTION_MAX_CONNS_PER_SERVER 73
#define INTERNET_OPTION_MAX_CONNS_PER_1_0_SERVER 74

// Handle types (INTERNET_OPTION_HANDLE_TYPE).
#define INTERNET_HANDLE_TYPE_INTERNET 1
#define INTERNET_HANDLE_TYPE_CONNECT_HTTP 3
#define INTERNET_HANDLE_TYPE_HTTP_REQUEST 13

// INTERNET_OPTION_SECURITY_FLAGS bits.
#define SECURITY_FLAG_SECURE 0x00000001u
#define SECURITY_FLAG_IGNORE_REVOCATION 0x00000080u
#define SECURITY_FLAG_IGNORE_UNKNOWN_CA 0x00000100u
#define SECURITY_FLAG_IGNORE_WRONG_USAGE 0x00000200u
#define SECURITY_FLAG_IGNORE_CERT_CN_INVALID INTERNET_FLAG_IGNORE_CERT_CN_INVALID
#define SECURITY_FLAG_IGNORE_CERT_DATE_INVALID INTERNET_FLAG_IGNORE_CERT_DATE_INVALID

// Connected state (INTERNET_OPTION_CONNECTED_STATE).
#define INTERNET_STATE_CONNECTED 0x00000001u
#define INTERNET_STATE_DISCONNECTED 0x00000002u
#define INTERNET_STATE_DISCONNECTED_BY_USER 0x00000010u
#define INTERNET_STATE_IDLE 0x00000100u
#define INTERNET_STATE_BUSY 0x00000200u
#define ISO_FORCE_DISCONNECTED 0x00000001u

typedef struct {
  DWORD dwConnectedState;
  DWORD dwFlags;
} INTERNET_CONNECTED_INFO, *LPINTERNET_CONNECTED_INFO;

typedef struct {
  DWORD dwAccessType;
  LPCSTR lpszProxy;
  LPCSTR lpszProxyBypass;
} INTERNET_PROXY_INFO, *LPINTERNET_PROXY_INFO;

// URL schemes and the cracking/canonicalising flags.
typedef enum {
  INTERNET_SCHEME_PARTIAL = -2,
  INTERNET_SCHEME_UNKNOWN = -1,
  INTERNET_SCHEME_DEFAULT = 0,
  INTERNET_SCHEME_FTP,
  INTERNET_SCHEME_GOPHER,
  INTERNET_SCHEME_HTTP,
  INTERNET_SCHEME_HTTPS,
  INTERNET_SCHEME_FILE,
  INTERNET_SCHEME_NEWS,
  INTERNET_SCHEME_MAILTO,
  INTERNET_SCHEME_SOCKS,
  INTERNET_SCHEME_JAVASCRIPT,
  INTERNET_SCHEME_VBSCRIPT,
  INTERNET_SCHEME_RES,
} INTERNET_SCHEME, *LPINTERNET_SCHEME;

#define ICU_ESCAPE 0x80000000u
#define ICU_USERNAME 0x40000000u
#define ICU_NO_ENCODE 0x20000000u
#define ICU_DECODE 0x10000000u
#define ICU_NO_META 0x08000000u
#define ICU_ENCODE_SPACES_ONLY 0x04000000u
#define ICU_BROWSER_MODE 0x02000000u
#define ICU_ENCODE_PERCENT 0x00001000u

#define INTERNET_MAX_HOST_NAME_LENGTH 256
#define INTERNET_MAX_USER_NAME_LENGTH 128
#define INTERNET_MAX_PASSWORD_LENGTH 128
#define INTERNET_MAX_PATH_LENGTH 2048
#define INTERNET_MAX_SCHEME_LENGTH 32
#define INTERNET_MAX_URL_LENGTH (INTERNET_MAX_SCHEME_LENGTH + sizeof("://") + INTERNET_MAX_PATH_LENGTH)

// Each component: a buffer and its size (copied out), or a NULL pointer with a nonzero length
// (a pointer into the cracked URL comes back), or length 0 (not wanted). On return the length
// is the component's length without the terminating zero.
typedef struct {
  DWORD dwStructSize;
  LPSTR lpszScheme;
  DWORD dwSchemeLength;
  INTERNET_SCHEME nScheme;
  LPSTR lpszHostName;
  DWORD dwHostNameLength;
  INTERNET_PORT nPort;
  LPSTR lpszUserName;
  DWORD dwUserNameLength;
  LPSTR lpszPassword;
  DWORD dwPasswordLength;
  LPSTR lpszUrlPath;
  DWORD dwUrlPathLength;
  LPSTR lpszExtraInfo;
  DWORD dwExtraInfoLength;
} URL_COMPONENTSA, *LPURL_COMPONENTSA;
typedef URL_COMPONENTSA URL_COMPONENTS;
typedef LPURL_COMPONENTSA LPURL_COMPONENTS;

// Error codes (GetLastError after a failed call), beside the few in winerror.h.
#define ERROR_INTERNET_OUT_OF_HANDLES 12001L
#define ERROR_INTERNET_EXTENDED_ERROR 12003L
#define ERROR_INTERNET_INTERNAL_ERROR 12004L
#define ERROR_INTERNET_UNRECOGNIZED_SCHEME 12006L
#define ERROR_INTERNET_INVALID_OPTION 12009L
#define ERROR_INTERNET_BAD_OPTION_LENGTH 12010L
#define ERROR_INTERNET_OPTION_NOT_SETTABLE 12011L
#define ERROR_INTERNET_OPERATION_CANCELLED 12017L
#define ERROR_INTERNET_INCORRECT_HANDLE_TYPE 12018L
#define ERROR_INTERNET_INCORRECT_HANDLE_STATE 12019L
#define ERROR_INTERNET_SEC_CERT_DATE_INVALID 12037L
#define ERROR_INTERNET_SEC_CERT_CN_INVALID 12038L
#define ERROR_INTERNET_INVALID_CA 12045L
#define ERROR_INTERNET_SEC_CERT_ERRORS 12055L
#define ERROR_HTTP_HEADER_NOT_FOUND 12150L
#define ERROR_HTTP_INVALID_HEADER 12153L
#define ERROR_HTTP_INVALID_QUERY_REQUEST 12154L
#define ERROR_HTTP_HEADER_ALREADY_EXISTS 12155L
#define ERROR_HTTP_REDIRECT_FAILED 12156L
#define ERROR_INTERNET_HTTPS_TO_HTTP_ON_REDIR 12040L
#define ERROR_HTTP_REDIRECT_NEEDS_CONFIRMATION 12168L
#define ERROR_INTERNET_SECURITY_CHANNEL_ERROR 12157L

// Sessions and connections.
HINTERNET InternetOpenA(LPCSTR lpszAgent, DWORD dwAccessType, LPCSTR lpszProxy, LPCSTR lpszProxyBypass,
                        DWORD dwFlags);
HINTERNET InternetConnectA(HINTERNET hInternet, LPCSTR lpszServerName, INTERNET_PORT nServerPort,
                           LPCSTR lpszUserName, LPCSTR lpszPassword, DWORD dwService, DWORD dwFlags,
                           DWORD_PTR dwContext);
// Closes any handle; closing a parent closes its children (their handles stay invalid after).
BOOL InternetCloseHandle(HINTERNET hInternet);

// Requests. lpszVersion NULL means "HTTP/1.1"; lpszVerb NULL means "GET".
HINTERNET HttpOpenRequestA(HINTERNET hConnect, LPCSTR lpszVerb, LPCSTR lpszObjectName, LPCSTR lpszVersion,
                           LPCSTR lpszReferrer, LPCSTR* lplpszAcceptTypes, DWORD dwFlags, DWORD_PTR dwContext);
// lpszHeaders: one or more "Name: value" lines separated by CRLF; dwHeadersLength (DWORD)-1
// means "up to the terminating zero".
BOOL HttpAddRequestHeadersA(HINTERNET hRequest, LPCSTR lpszHeaders, DWORD dwHeadersLength, DWORD dwModifiers);
BOOL HttpSendRequestA(HINTERNET hRequest, LPCSTR lpszHeaders, DWORD dwHeadersLength, LPVOID lpOptional,
                      DWORD dwOptionalLength);
BOOL HttpQueryInfoA(HINTERNET hRequest, DWORD dwInfoLevel, LPVOID lpBuffer, LPDWORD lpdwBufferLength,
                    LPDWORD lpdwIndex);
// GET of an http or https URL in one call: returns the request handle after the headers arrived.
HINTERNET InternetOpenUrlA(HINTERNET hInternet, LPCSTR lpszUrl, LPCSTR lpszHeaders, DWORD dwHeadersLength,
                           DWORD dwFlags, DWORD_PTR dwContext);
// Fills the buffer completely unless the body ends first; TRUE with 0 bytes read at the end.
BOOL InternetReadFile(HINTERNET hFile, LPVOID lpBuffer, DWORD dwNumberOfBytesToRead,
                      LPDWORD lpdwNumberOfBytesRead);
BOOL InternetQueryDataAvailable(HINTERNET hFile, LPDWORD lpdwNumberOfBytesAvailable, DWORD dwFlags,
                                DWORD_PTR dwContext);

// Options. hInternet NULL addresses the process-wide defaults (inherited by new sessions).
BOOL InternetSetOptionA(HINTERNET hInternet, DWORD dwOption, LPVOID lpBuffer, DWORD dwBufferLength);
BOOL InternetQueryOptionA(HINTERNET hInternet, DWORD dwOption, LPVOID lpBuffer, LPDWORD lpdwBufferLength);

// URLs.
BOOL InternetCrackUrlA(LPCSTR lpszUrl, DWORD dwUrlLength, DWORD dwFlags, LPURL_COMPONENTSA lpUrlComponents);
BOOL InternetCanonicalizeUrlA(LPCSTR lpszUrl, LPSTR lpszBuffer, LPDWORD lpdwBufferLength, DWORD dwFlags);

// Cookies: a process-wide store, sent with requests to matching URLs.
BOOL InternetSetCookieA(LPCSTR lpszUrl, LPCSTR lpszCookieName, LPCSTR lpszCookieData);
BOOL InternetGetCookieA(LPCSTR lpszUrl, LPCSTR lpszCookieName, LPSTR lpszCookieData, LPDWORD lpdwSize);

// The extended error text of the last failed call on this thread (empty here: no FTP/Gopher).
BOOL InternetGetLastResponseInfoA(LPDWORD lpdwError, LPSTR lpszBuffer, LPDWORD lpdwBufferLength);

// The generic names, as the narrow build of the program spells them.
inline HINTERNET InternetOpen(LPCSTR a, DWORD t, LPCSTR p, LPCSTR b, DWORD f) { return InternetOpenA(a, t, p, b, f); }
inline HINTERNET InternetConnect(HINTERNET h, LPCSTR s, INTERNET_PORT port, LPCSTR u, LPCSTR pw, DWORD svc,
                                 DWORD f, DWORD_PTR c) {
  return InternetConnectA(h, s, port, u, pw, svc, f, c);
}
inline HINTERNET HttpOpenRequest(HINTERNET h, LPCSTR verb, LPCSTR obj, LPCSTR ver, LPCSTR ref, LPCSTR* acc,
                                 DWORD f, DWORD_PTR c) {
  return HttpOpenRequestA(h, verb, obj, ver, ref, acc, f, c);
}
inline BOOL HttpAddRequestHeaders(HINTERNET h, LPCSTR hd, DWORD n, DWORD m) { return HttpAddRequestHeadersA(h, hd, n, m); }
inline BOOL HttpSendRequest(HINTERNET h, LPCSTR hd, DWORD n, LPVOID o, DWORD on) { return HttpSendRequestA(h, hd, n, o, on); }
inline BOOL HttpQueryInfo(HINTERNET h, DWORD lv, LPVOID b, LPDWORD n, LPDWORD i) { return HttpQueryInfoA(h, lv, b, n, i); }
inline HINTERNET InternetOpenUrl(HINTERNET h, LPCSTR u, LPCSTR hd, DWORD n, DWORD f, DWORD_PTR c) {
  return InternetOpenUrlA(h, u, hd, n, f, c);
}
inline BOOL InternetSetOption(HINTERNET h, DWORD o, LPVOID b, DWORD n) { return InternetSetOptionA(h, o, b, n); }
inline BOOL InternetQueryOption(HINTERNET h, DWORD o, LPVOID b, LPDWORD n) { return InternetQueryOptionA(h, o, b, n); }
inline BOOL InternetCrackUrl(LPCSTR u, DWORD n, DWORD f, LPURL_COMPONENTSA c) { return InternetCrackUrlA(u, n, f, c); }
inline BOOL InternetCanonicalizeUrl(LPCSTR u, LPSTR b, LPDWORD n, DWORD f) { return InternetCanonicalizeUrlA(u, b, n, f); }
inline BOOL InternetSetCookie(LPCSTR u, LPCSTR n, LPCSTR d) { return InternetSetCookieA(u, n, d); }
inline BOOL InternetGetCookie(LPCSTR u, LPCSTR n, LPSTR d, LPDWORD s) { return InternetGetCookieA(u, n, d, s); }
inline BOOL InternetGetLastResponseInfo(LPDWORD e, LPSTR b, LPDWORD n) { return InternetGetLastResponseInfoA(e, b, n); }
