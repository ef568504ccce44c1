// The alert manager's windows: the set-up of a symbol's alerts (its alerts with their
// conditions; the user adds, deletes and sets fired ones again) and the alert history (every
// alert that fired, newest first). Refusals are shown in the set-up's own message line.
#pragma once
#include "clientlibs/GoxAlert/GoxAlert.h"
#include "platform/mfc/CListCtrl.h"
#include "platform/mfc/afxwin.h"

enum {
  IDD_GOXALERT_SETUP = 3910,
  IDD_GOXALERT_HISTORY = 3911,
  IDC_GA_SYMBOL = 3920,
  IDC_GA_FIELD = 3921,
  IDC_GA_COMPARE = 3922,
  IDC_GA_VALUE = 3923,
  IDC_GA_NOTE = 3924,
  IDC_GA_ADD = 3925,
  IDC_GA_LIST = 3926,
  IDC_GA_DELETE = 3927,
  IDC_GA_REARM = 3928,
  IDC_GA_MESSAGE = 3929,
  IDC_GA_HISTLIST = 3930,
  IDC_GA_CLEAR = 3931,
};

// What a fired alert says to the user, in the alert windows' words: its time, symbol,
// condition and the value that met it, then its note ("10:17:54 2330.TW 成交價 大於等於 1380
// (1385)").
CString GoxAlertHitText(const GoxAlertHit& hit);

class CGoxAlertSetupDlg : public CDialog {
 public:
  // price: the value the threshold starts with (0: empty).
  CGoxAlertSetupDlg(CGoxAlertMgr* mgr, const CString& symbol, double price, CWnd* pParent = nullptr);
  CListCtrl& List() { return m_list; }
  // The row's alert id (0 for none).
  int AlertOfRow(int row) const;
  void FillList();

 protected:
  BOOL OnInitDialog() override;
  afx_msg void OnAdd();
  afx_msg void OnDelete();
  afx_msg void OnRearm();
  DECLARE_MESSAGE_MAP()

  void ShowMessage(UINT id);
  int SelectedAlert() const;

  CGoxAlertMgr* m_pMgr;
  CString m_strSymbol;
  double m_dPrice;
  CListCtrl m_list;
};

class CGoxAlertHistDlg : public CDialog {
 public:
  CGoxAlertHistDlg(CGoxAlertMgr* mgr, CWnd* pParent = nullptr);
  CListCtrl& List() { return m_list; }
  void FillList();

 protected:
  BOOL OnInitDialog() override;
  afx_msg void OnClear();
  DECLARE_MESSAGE_MAP()

  CGoxAlertMgr* m_pMgr;
  CListCtrl m_list;
};
