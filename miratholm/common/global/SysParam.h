// CSysParam: the system parameters of SysParam.xml, one process-wide object (GetSysParam). The
// settings pages edit it and the helpers read it on the UI thread. This holds the settings that
// are read so far: whether simulated quotes are shown, and the user's own exchange order of the
// symbol search.
#pragma once

#include "platform/mfc/afx.h"

class CSysParam {
 public:
  CSysParam() = default;
  CSysParam(const CSysParam&) = delete;
  CSysParam& operator=(const CSysParam&) = delete;

  // ShowSimQuote: simulated-quote marks and prices are shown for symbols in that state.
  BOOL GetShowSimQuote() const { return m_bShowSimQuote; }
  void SetShowSimQuote(BOOL show) { m_bShowSimQuote = show ? TRUE : FALSE; }

  // UserDefExchOrder: exchange ids in the user's order; copied into out (emptied first).
  void GetUserDefExchOrder(CUIntArray& out) const { out.Copy(m_arrUserDefExchOrder); }
  void SetUserDefExchOrder(const CUIntArray& order) { m_arrUserDefExchOrder.Copy(order); }

 private:
  BOOL m_bShowSimQuote = FALSE;
  CUIntArray m_arrUserDefExchOrder;
};

// The process-wide system parameters; they exist before anything reads them (first use).
CSysParam& GetSysParam();
