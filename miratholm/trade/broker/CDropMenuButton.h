// CDropMenuButton: a push button with a drop-down mark whose menu runs the owner's commands (the
// account views' side and grid choices). UI thread only.
#pragma once
#include <functional>
#include <map>

#include "platform/mfc/CMenu.h"
#include "platform/xtp/CXTButton.h"

// A push button with a drop-down mark whose menu runs the owner's commands: the owner appends
// the items and maps each command to its operation.
class CDropMenuButton : public CXTButton {
 public:
  CDropMenuButton();
  ~CDropMenuButton() override;
  // Deletes every item and every mapping.
  void ClearItems();
  // Appends an item and maps its command.
  void AddItem(UINT nCommand, const CString& strText, std::function<void()> fn);
  void CheckItem(UINT nCommand, BOOL bChecked);
  BOOL IsItemChecked(UINT nCommand) const;
  // Shows the menu under the button and runs the chosen command's operation; the command (0
  // when the menu was dismissed).
  UINT TrackPopup(CWnd* pParent);
  // Runs the operation mapped to the command; FALSE when none is.
  BOOL RunCommand(UINT nCommand);
  CMenu& GetMenu() { return m_menu; }
  void DrawItem(LPDRAWITEMSTRUCT lpDIS) override;
  // The mark's zone: the ten pixels before the border gap, within the button (narrower than
  // ten pixels, no mark is drawn).
  CRect GetMarkArea(const CRect& rc) const;
  // The caption is centred between the border gap and the mark.
  CRect GetCaptionArea(const CRect& rc) const override;

 private:
  CMenu m_menu;
  std::map<UINT, std::function<void()>> m_commands;
};
