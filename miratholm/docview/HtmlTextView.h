// A view that shows an HTML page and takes a text the frame hands on (PassTextToHtmlView).
#pragma once
#include "platform/mfc/CString.h"
#include "platform/win32/wintypes.h"

class IHtmlTextView {
 public:
  virtual BOOL TakeHtmlText(const CString& strText) = 0;

 protected:
  ~IHtmlTextView() = default;
};
