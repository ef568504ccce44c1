/*
 * Turns a string id into the text shown to the user. The texts sit in one fixed table, and
 * CAString searches it from the top and converts the matching row to the active code page on each
 * call.
 */
#include "caholm/CAStrings.h"

#include "platform/win32/codepage.h"

CString CAString(unsigned id) {
  // Source text is UTF-8; the plug-in's texts are code-page bytes.
  static const struct { unsigned id; const char* utf8; } kStrings[] = {
      {IDS_CA_NO_SIGN_DATA, "無法取得簽章資料"},
      {IDS_CA_NO_MEMORY, "記憶體錯誤"},
      {IDS_CA_MEMORY, "記憶體錯誤"},
      {IDS_CA_NO_MODULES, "系統內部錯誤: 簽章模組載入失敗"},
      {IDS_CA_NO_SIGNER_ID, "系統內部錯誤: SignerID Null"},
      {IDS_CA_NO_DATA, "系統內部錯誤: Null data to sign"},
      {IDS_CA_NO_SIGNER_KEY, "系統內部錯誤: SignerKey Null"},
      {IDS_CA_BAD_SIGNER_ID, "系統內部錯誤: SignerID　格式錯誤"},
      {IDS_CA_BASE64, "Base64 編解碼錯誤!憑證異常請聯繫客服人員!"},
      {IDS_CA_EXPIRED, "憑證已過期!請申請憑證或聯繫客服人員!"},
      {IDS_CA_NOT_YET_VALID, "尚未到達憑證啟用時間!憑證異常請聯繫客服人員!"},
      {IDS_CA_BAD_PIN, "密碼錯誤"},
      {IDS_CA_NO_COMPONENT, "簽章元件不存在"},
      {IDS_CA_NOT_SELECTED, "執行簽章值,尚未選擇簽章憑證"},
      {IDS_CA_SIGN_FAILED, "簽章失敗"},
      {IDS_CA_CERT_EXISTS, "憑證已存在，無需申請"},
      {IDS_CA_NO_RENEW, "憑證不須延展"},
      {IDS_CA_PLEASE_APPLY, "請申請憑證"},
  };
  // Ids must stay unique in the table, since the first match ends the search; two ids may share
  // one text, as 2 and 5008 do.
  for (const auto& s : kStrings)
    if (s.id == id) return CString(Utf8ToAcp(s.utf8).c_str());
  return CString();
}
