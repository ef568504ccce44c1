/*
 * Looks up fixed texts by id in one switch and returns pointers to text that callers neither free
 * nor change.
 */
#include "tsholm/net/TSStrings.h"

#include "platform/win32/codepage.h"

const char* TSLoadString(int id) {
  switch (id) {
    case IDS_TS_BROKERCODE: return "Holm";
    case IDS_TS_BROKERNAME: return "Holm";
    case IDS_TS_TEXT_A: return "4";
    case IDS_TS_TEXT_B: return "200";
    // This text and the next hold a %d, so they are printf formats wanting one int, not finished
    // messages.
    case IDS_TS_E002: return ACP("(E002)伺服器回傳錯誤: HTTP狀態碼=[%d]。");
    case IDS_TS_E001: return ACP("(E001)網路錯誤：代碼=[%d]。");
    case IDS_TS_E003: return ACP("(E003)處理錯誤：不正確的資料格式。");
    case IDS_TS_E004: return ACP("(E004)處理錯誤：非預期的資料格式。");
    case IDS_TS_E005: return ACP("(E005)處理錯誤：未定義的錯誤。");
    case IDS_TS_E006: return ACP("(E006)讀取資料錯誤：加密模組。");
    case IDS_TS_E007: return ACP("(E007)讀取資料錯誤：壓縮模組。 ");
    case IDS_TS_E008: return ACP("(E008)讀取資料錯誤：解密模組。 ");
    case IDS_TS_E009: return ACP("(E009)讀取資料錯誤：未定義的錯誤。");
    default: return "";
  }
}
