// How the user settings keep their values in the registry: texts as Base64, and secrets
// (passwords, keys) protected for the current user first and then Base64. A secret that does
// not unprotect is dropped, never taken as plain text.
#pragma once
#include <string>

#include "miratholm/common/system/Base64.h"  // EncodeBase64, DecodeBase64

std::string EncodeStoredText(const std::string& value);
std::string DecodeStoredText(const std::string& stored);
// Empty when protection fails: a secret is never stored in the clear.
std::string EncodeStoredSecret(const std::string& value);
// Empty for anything that is not a protected form of this user.
std::string DecodeStoredSecret(const std::string& stored);
