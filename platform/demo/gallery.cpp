// The control gallery: buttons, statics, edits, combo and list boxes, scroll bars, tabs, tree,
// list view, header, progress, spin, slider, tool-tip, date picker and month calendar, in one
// window. A control class that the controls library does not offer is left out (its place says
// so), so the gallery runs whatever stage the library is at.
#include "platform/demo/gallery.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/controls/controls.h"
#include "platform/display/display.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/surface.h"
#include "platform/gdi/text.h"
#include "platform/mfc/CFileDialog.h"
#include "platform/user/dialog.h"
#include "platform/user/user.h"
#include "platform/win32/codepage.h"
#include "platform/user/passquit.h"

namespace {

// Parent of every control that Make creates, so it has to be set before the Build functions run.
// GalleryProc clears it on destruction, and the message loop tests it for that reason.
HWND g_gallery = nullptr;
HWND g_tip = nullptr;
HWND g_status = nullptr;  // says what the last command was, so keys and menus show their effect
// A stock object from GetStockObject, shared by the controls; it does not have to be deleted.
HFONT g_font = nullptr;

// Does nothing before BuildStatus has run or after the window is gone, so command handlers can
// call it freely.
void SetStatus(const char* text) {
  if (g_status) SetWindowTextA(g_status, text);
}

void OpenFile(HWND owner) {
  CFileDialog dlg(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST,
                  ACP("所有檔案 All files (*.*)|*.*||"), CWnd::FromHandle(owner));
  INT_PTR answer = dlg.DoModal();
  // The joined string is a temporary that lives until the end of this statement, long enough for
  // SetWindowTextA to use its characters.
  if (answer == IDOK) SetStatus((std::string(ACP("開啟 Opened: ")) + static_cast<LPCSTR>(dlg.GetPathName())).c_str());
  else if (answer == IDCANCEL) SetStatus(ACP("開啟已取消 Open cancelled"));
  else SetStatus(ACP("無法開啟檔案對話框 The file dialog cannot be shown"));
}

// Receives menu choices and control notifications alike, told apart by id. Ids without a case are
// ignored, which covers the notifications from the edits and lists.
void OnCommand(HWND h, UINT id, UINT code) {
  switch (id) {
    case kGalleryOpen: OpenFile(h); return;
    // Destroying the window brings WM_DESTROY to GalleryProc, which posts the quit message that
    // ends the loop in RunGallery.
    case kGalleryExit: DestroyWindow(h); return;
    case kGalleryAbout:
      MessageBoxA(h, ACP("控制項展示 Control gallery\n平台層的通用控制項 The platform layer's common controls"),
                  ACP("關於 About"), MB_OK | MB_ICONINFORMATION);
      return;
    // The OK and Cancel buttons are created with ids 1 and 2, the values of IDOK and IDCANCEL. The
    // code test keeps other button notifications from being reported as a press.
    case IDOK:
      if (code == BN_CLICKED) SetStatus(ACP("命令 Command: 確定 OK"));
      return;
    case IDCANCEL:
      if (code == BN_CLICKED) SetStatus(ACP("命令 Command: 取消 Cancel"));
      return;
  }
}

LRESULT CALLBACK GalleryProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  switch (m) {
    case WM_COMMAND: OnCommand(h, LOWORD(w), HIWORD(w)); return 0;
    case WM_DESTROY:
      // The child windows go with their parent, so the handles are dropped together; SetStatus and
      // the dialog handling in the loop then skip their work instead of using dead handles.
      g_gallery = g_tip = g_status = nullptr;
      PostQuitMessage(0);
      return 0;
  }
  return DefWindowProcA(h, m, w, l);
}

// Creates a visible child in client coordinates and gives it the common font. For a child window
// the menu argument carries the control id. If the class is missing, a label takes its place
// without the id, so GetDlgItem will not find it, and messages the caller sends next go to that
// label. The result is null if the label fails as well.
HWND Make(const char* cls, const char* text, DWORD style, int x, int y, int cx, int cy, int id = 0, DWORD ex = 0) {
  HWND c = CreateWindowExA(ex, cls, text, WS_CHILD | WS_VISIBLE | style, x, y, cx, cy, g_gallery,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
  if (!c) {
    // Say where a control is missing rather than leave a silent hole.
    c = CreateWindowExA(0, "Static", (std::string(cls) + ACP(": 無 (not available)")).c_str(),
                        WS_CHILD | WS_VISIBLE | SS_CENTER, x, y, cx, cy, g_gallery, nullptr, nullptr, nullptr);
  }
  if (c) SendMessageA(c, WM_SETFONT, reinterpret_cast<WPARAM>(g_font), FALSE);
  return c;
}

// Works for combo and list boxes alike, because CB_ADDSTRING and LB_ADDSTRING both take the text
// in the last parameter.
void Add(HWND c, UINT msg, const char* text) { SendMessageA(c, msg, 0, reinterpret_cast<LPARAM>(text)); }

// Fills the left column, x from 10 to 290. It must run before BuildViews, which looks up the OK
// button made here to attach the tool-tip.
void BuildButtonsAndTexts() {
  Make("Button", ACP("按鈕 Buttons"), BS_GROUPBOX, 10, 8, 280, 150);
  Make("Button", ACP("確定 OK"), BS_DEFPUSHBUTTON | WS_TABSTOP, 22, 30, 120, 26, 1);
  Make("Button", ACP("取消 Cancel"), BS_PUSHBUTTON | WS_TABSTOP, 152, 30, 120, 26, 2);
  HWND chk = Make("Button", ACP("勾選 Check"), BS_AUTOCHECKBOX | WS_TABSTOP, 22, 64, 120, 20, 3);
  SendMessageA(chk, BM_SETCHECK, BST_CHECKED, 0);
  HWND tri = Make("Button", ACP("三態 Three-state"), BS_AUTO3STATE | WS_TABSTOP, 152, 64, 130, 20, 4);
  SendMessageA(tri, BM_SETCHECK, BST_INDETERMINATE, 0);
  // WS_GROUP opens the radio group and the next button joins it by not having the style. Automatic
  // radio buttons clear the others in their group, so Buy and Sell exclude each other.
  HWND r1 = Make("Button", ACP("買進 Buy"), BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 22, 92, 120, 20, 5);
  Make("Button", ACP("賣出 Sell"), BS_AUTORADIOBUTTON, 152, 92, 120, 20, 6);
  SendMessageA(r1, BM_SETCHECK, BST_CHECKED, 0);
  HWND dis = Make("Button", ACP("停用 Disabled"), BS_PUSHBUTTON, 22, 120, 120, 26, 7);
  EnableWindow(dis, FALSE);

  Make("Static", ACP("靜態文字 Static, left"), SS_LEFT, 10, 168, 280, 18);
  Make("Static", ACP("置中 Centred"), SS_CENTER | SS_SUNKEN, 10, 190, 280, 20);
  Make("Static", "", SS_ETCHEDFRAME, 10, 216, 280, 4);

  Make("Edit", ACP("編輯框 Edit 台積電"), ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 10, 228, 280, 22, 10, WS_EX_CLIENTEDGE);
  Make("Edit", "secret", ES_PASSWORD | WS_BORDER, 10, 256, 135, 22, 11, WS_EX_CLIENTEDGE);
  Make("Edit", ACP("唯讀 Read-only"), ES_READONLY | WS_BORDER, 155, 256, 135, 22, 12, WS_EX_CLIENTEDGE);
  // A multi-line edit breaks lines at a carriage return followed by a line feed; a line feed alone
  // would not do.
  Make("Edit", ACP("多行編輯 Multi-line\r\n第二行 second line\r\n第三行 third"),
       ES_MULTILINE | ES_AUTOVSCROLL | WS_VSCROLL | WS_BORDER, 10, 284, 280, 62, 13, WS_EX_CLIENTEDGE);
}

// Fills the middle column. The fruit lists are created without a sort style, so entries stay in
// array order and the indexes selected below can be read off the array.
void BuildLists() {
  const char* fruits[] = {"蘋果 Apple", "香蕉 Banana", "櫻桃 Cherry", "葡萄 Grape", "芒果 Mango", "鳳梨 Pineapple"};
  // For a combo box the height of 160 includes the dropped list, not just the visible field, which
  // is why the next control can start 30 pixels lower.
  HWND combo = Make("ComboBox", "", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 300, 10, 200, 160, 20);
  HWND drop = Make("ComboBox", "", CBS_DROPDOWN | WS_VSCROLL | WS_TABSTOP, 300, 40, 200, 160, 21);
  HWND list = Make("ListBox", "", LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP, 300, 72, 200, 100, 22, WS_EX_CLIENTEDGE);
  for (const char* f : fruits) {
    Add(combo, CB_ADDSTRING, ACP(f));
    Add(drop, CB_ADDSTRING, ACP(f));
    Add(list, LB_ADDSTRING, ACP(f));
  }
  // Indexes count from 0: Banana here, Mango in the second combo box and Cherry in the list box.
  SendMessageA(combo, CB_SETCURSEL, 1, 0);
  SendMessageA(drop, CB_SETCURSEL, 4, 0);
  SendMessageA(list, LB_SETCURSEL, 2, 0);

  HWND hs = Make("ScrollBar", "", SBS_HORZ, 300, 180, 200, 17, 23);
  // The range is set before the position, since a position is limited to the range in force when
  // it is set.
  SendMessageA(hs, SBM_SETRANGE, 0, 100);
  SendMessageA(hs, SBM_SETPOS, 30, TRUE);
  HWND vs = Make("ScrollBar", "", SBS_VERT, 508, 10, 17, 187, 24);
  SendMessageA(vs, SBM_SETRANGE, 0, 100);
  SendMessageA(vs, SBM_SETPOS, 70, TRUE);

  Make("Static", ACP("進度 Progress"), SS_LEFT, 300, 206, 200, 16);
  HWND prog = Make(PROGRESS_CLASS, "", 0, 300, 224, 225, 18, 25);
  SendMessageA(prog, PBM_SETRANGE, 0, MAKELPARAM(0, 100));
  SendMessageA(prog, PBM_SETPOS, 60, 0);

  Make("Static", ACP("數量 Spin"), SS_LEFT, 300, 252, 70, 20);
  HWND buddy = Make("Edit", "100", ES_NUMBER | WS_BORDER, 372, 250, 80, 22, 26, WS_EX_CLIENTEDGE);
  HWND spin = Make(UPDOWN_CLASS, "", UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_ARROWKEYS, 0, 0, 16, 22, 27);
  // The buddy is attached before range and position, so that with UDS_SETBUDDYINT the position set
  // below appears in the edit. UDS_ALIGNRIGHT places the spin at the edit's right edge, so the
  // coordinates it was created with do not matter.
  SendMessageA(spin, UDM_SETBUDDY, reinterpret_cast<WPARAM>(buddy), 0);
  // This message wants the upper limit in the low word and the lower limit in the high word, the
  // reverse of the progress bar's: 999 down to 0.
  SendMessageA(spin, UDM_SETRANGE, 0, MAKELPARAM(999, 0));
  SendMessageA(spin, UDM_SETPOS, 0, MAKELPARAM(100, 0));

  Make("Static", ACP("滑桿 Slider"), SS_LEFT, 300, 282, 70, 20);
  HWND slider = Make("msctls_trackbar32", "", 0x0001 /* TBS_AUTOTICKS */, 372, 278, 153, 30, 28);
  // Here the first parameter asks for a redraw and the second packs the range, 0 in the low word
  // and 10 in the high word.
  SendMessageA(slider, WM_USER + 6 /* TBM_SETRANGE */, TRUE, MAKELPARAM(0, 10));
  SendMessageA(slider, WM_USER + 5 /* TBM_SETPOS */, TRUE, 4);

  Make("SysDateTimePick32", "", 0, 300, 316, 225, 24, 29);
}

void BuildViews() {
  HWND tab = Make(WC_TABCONTROL, "", WS_CLIPSIBLINGS, 535, 8, 355, 28, 30);
  const char* tabs[] = {"報價 Quote", "下單 Order", "走勢 Chart"};
  for (int i = 0; i < 3; ++i) {
    TCITEMA ti = {};
    ti.mask = TCIF_TEXT;
    // The structure's text field is not const because it also serves for reading text back;
    // inserting an item just reads it, so the cast is harmless. The same holds for the other item
    // structures below.
    ti.pszText = const_cast<char*>(ACP(tabs[i]));
    SendMessageA(tab, TCM_INSERTITEM, i, reinterpret_cast<LPARAM>(&ti));
  }

  HWND tree = Make(WC_TREEVIEW, "", TVS_HASLINES | TVS_HASBUTTONS | TVS_LINESATROOT | WS_BORDER | WS_TABSTOP, 535, 44,
                   170, 160, 31, WS_EX_CLIENTEDGE);
  // Appends an item as the last child of the given parent and returns its handle, which the calls
  // below pass back in as the parent of the next level.
  auto insert = [&](HTREEITEM parent, const char* text) {
    TVINSERTSTRUCTA is = {};
    is.hParent = parent;
    is.hInsertAfter = TVI_LAST;
    is.item.mask = TVIF_TEXT;
    is.item.pszText = const_cast<char*>(ACP(text));
    return reinterpret_cast<HTREEITEM>(SendMessageA(tree, TVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&is)));
  };
  HTREEITEM tw = insert(TVI_ROOT, "台灣 Taiwan");
  HTREEITEM listed = insert(tw, "上市 Listed");
  insert(listed, "2330 台積電");
  insert(listed, "2317 鴻海");
  insert(tw, "上櫃 OTC");
  HTREEITEM hk = insert(TVI_ROOT, "香港 Hong Kong");
  insert(hk, "0700 騰訊");
  // Expanding comes after all insertions because an item without children has nothing to expand.
  // These three are the items that have children.
  for (HTREEITEM i : {tw, listed, hk}) SendMessageA(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(i));

  HWND hdr = Make(WC_HEADER, "", HDS_BUTTONS, 715, 44, 175, 24, 32);
  const char* heads[] = {"時間 Time", "量 Vol"};
  for (int i = 0; i < 2; ++i) {
    HDITEMA hi = {};
    hi.mask = HDI_TEXT | HDI_WIDTH | HDI_FORMAT;
    hi.cxy = i == 0 ? 100 : 75;
    hi.fmt = HDF_STRING | HDF_LEFT;
    hi.pszText = const_cast<char*>(ACP(heads[i]));
    SendMessageA(hdr, HDM_INSERTITEM, i, reinterpret_cast<LPARAM>(&hi));
  }

  // The calendar at the size it asks for (six weeks and the today line); the list view below it.
  HWND cal = Make("SysMonthCal32", "", 0, 715, 72, 175, 136, 34);
  // Preset to the size the calendar was created with, so if the message goes unanswered, as with a
  // placeholder label, the layout below still has a sensible height.
  RECT req = {0, 0, 175, 136};
  SendMessageA(cal, MCM_GETMINREQRECT, 0, reinterpret_cast<LPARAM>(&req));
  SetWindowPos(cal, nullptr, 0, 0, req.right, req.bottom, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  // The list view starts 4 pixels below the calendar, but no higher than 212. A height of 136
  // gives 72 + 136 + 4 = 212; a height of 160 gives 236. Its own height is 346 minus this, so its
  // lower edge stays at 346, clear of the status line at 354.
  int lvTop = std::max(212, 72 + static_cast<int>(req.bottom) + 4);
  HWND lv = Make(WC_LISTVIEW, "", LVS_REPORT | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP, 535, lvTop, 355, 346 - lvTop,
                 33, WS_EX_CLIENTEDGE);
  // The first value is the mask of styles to change and the second their new state, so other
  // extended styles are left alone.
  SendMessageA(lv, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT,
               LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
  const char* cols[] = {"代號 Code", "名稱 Name", "成交 Price", "漲跌 Chg"};
  int widths[] = {80, 110, 80, 80};
  for (int i = 0; i < 4; ++i) {
    LVCOLUMNA c = {};
    c.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
    c.cx = widths[i];
    c.iSubItem = i;
    c.pszText = const_cast<char*>(ACP(cols[i]));
    SendMessageA(lv, LVM_INSERTCOLUMN, i, reinterpret_cast<LPARAM>(&c));
  }
  const char* rows[][4] = {{"2330", "台積電 TSMC", "1085.00", "+15.00"},
                           {"2317", "鴻海 Hon Hai", "198.50", "-1.50"},
                           {"2454", "聯發科 MediaTek", "1320.00", "+20.00"},
                           {"0050", "元大台灣50", "182.35", "+0.85"}};
  for (int r = 0; r < 4; ++r) {
    LVITEMA it = {};
    it.mask = LVIF_TEXT;
    it.iItem = r;
    it.pszText = const_cast<char*>(ACP(rows[r][0]));
    // Inserting the item creates the row with its first column. The other columns can be filled
    // only afterwards, by row number and iSubItem.
    SendMessageA(lv, LVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&it));
    for (int c = 1; c < 4; ++c) {
      LVITEMA sub = {};
      sub.iSubItem = c;
      sub.pszText = const_cast<char*>(ACP(rows[r][c]));
      SendMessageA(lv, LVM_SETITEMTEXT, r, reinterpret_cast<LPARAM>(&sub));
    }
  }


  // A tool-tip shown where it would pop up over the OK button, tracked so it stays in the picture.
  HWND tip = CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASS, "", WS_POPUP | TTS_ALWAYSTIP, 0, 0, 0, 0, g_gallery, nullptr,
                             nullptr, nullptr);
  g_tip = tip;
  if (tip) {
    SendMessageA(tip, WM_SETFONT, reinterpret_cast<WPARAM>(g_font), FALSE);
    TOOLINFOA ti = {};
    ti.cbSize = sizeof(ti);
    // Tracking means the tip is shown and placed by the messages below instead of by the mouse,
    // and the absolute flag keeps it at exactly that point. TTF_IDISHWND says that uId holds a
    // window handle, here the OK button's.
    ti.uFlags = TTF_TRACK | TTF_ABSOLUTE | TTF_IDISHWND;
    ti.hwnd = g_gallery;
    ti.uId = reinterpret_cast<UINT_PTR>(GetDlgItem(g_gallery, 1));
    ti.lpszText = const_cast<char*>(ACP("提示 Tool-tip: 送出委託"));
    SendMessageA(tip, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&ti));
    POINT p = {152, 124};
    // Tracking positions are in screen coordinates, so the client point is converted first; the
    // tip would otherwise shift with the window's place on the screen.
    ClientToScreen(g_gallery, &p);
    SendMessageA(tip, TTM_TRACKPOSITION, 0, MAKELPARAM(p.x, p.y));
    SendMessageA(tip, TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&ti));
  }
}

void BuildStatus() {
  g_status = Make("Static", ACP("Tab、方向鍵、Enter、Esc 可操作 Tab, arrows, Enter and Esc move and press"),
                  SS_LEFT | SS_SUNKEN, 10, 354, 880, 20, 40);
}

// Works off waiting messages and then paints, so that a screenshot shows finished controls. The
// limit of 10000 ends the loop even if handlers keep posting new messages.
void PumpPending() {
  MSG m;
  for (int i = 0; i < 10000 && PeekMessagePassQuit(&m, nullptr, 0, 0); ++i) {
    TranslateMessage(&m);
    DispatchMessageA(&m);
  }
  UserPaintAllPending();
}

}  // namespace

// Builds the whole window and returns it shown, or null if the class or the window cannot be
// created. The control classes are registered first, since Make would otherwise fall back to its
// labels.
HWND CreateGallery() {
  ControlsRegisterClasses();
  g_font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  WNDCLASSA wc = {};
  wc.lpfnWndProc = GalleryProc;
  // A class may name a system colour instead of a brush, as the colour index plus one.
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_3DFACE + 1);
  wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  wc.lpszClassName = "DemoGallery";
  WNDCLASSA have = {};
  // The class is registered only when it is not there yet, so a second gallery in the same process
  // does not fail on the duplicate name.
  if (!GetClassInfoA(nullptr, wc.lpszClassName, &have) && !RegisterClassA(&wc)) {
    std::fprintf(stderr, "platform-demo: cannot register the gallery class\n");
    return nullptr;
  }
  RECT frame = {0, 0, 900, 382};
  // No WS_CLIPCHILDREN: the group box leaves its inside to the parent's background, as in Win32.
  DWORD style = WS_OVERLAPPEDWINDOW;
  // Grows the 900 by 382 client area to the outer window size, with TRUE for the menu bar. The
  // controls are laid out in client coordinates, so passing 900 by 382 as the window size would
  // cut off the right and bottom edges.
  AdjustWindowRect(&frame, style, TRUE);
  g_gallery = CreateWindowExA(0, "DemoGallery", ACP("控制項展示 Control gallery"), style, 40, 40,
                              frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr, nullptr, nullptr);
  if (!g_gallery) {
    std::fprintf(stderr, "platform-demo: cannot create the gallery window\n");
    return nullptr;
  }
  std::string def = std::string("POPUP \"") + ACP("檔案(&F)") + "\" BEGIN MENUITEM \"" + ACP("開啟(&O)...") +
                    "\", " + std::to_string(kGalleryOpen) + " MENUITEM SEPARATOR MENUITEM \"" + ACP("結束(&X)") +
                    "\", " + std::to_string(kGalleryExit) + " END POPUP \"" + ACP("檢視(&V)") +
                    "\" BEGIN MENUITEM \"" + ACP("報價 Quotes") + "\", 110, CHECKED END MENUITEM \"" +
                    ACP("說明(&H) Help") + "\", " + std::to_string(kGalleryAbout);
  // If the menu cannot be built the gallery still opens, just without a menu bar.
  if (HMENU bar = UserMenuFromDefinition(def.c_str())) SetMenu(g_gallery, bar);
  BuildButtonsAndTexts();
  BuildLists();
  BuildViews();
  BuildStatus();
  ShowWindow(g_gallery, SW_SHOW);
  UpdateWindow(g_gallery);
  return g_gallery;
}

// With a path it draws the gallery once, saves a picture and returns 0, or 1 if saving failed.
// With null it runs interactively until the window is closed. Failing to create the window gives 1
// in both cases.
int RunGallery(const char* shot) {
  HWND gallery = CreateGallery();
  if (!gallery) return 1;
  if (shot) {
    PumpPending();
    // The screen as it shows the gallery: the floating tool-tip included.
    bool ok = DisplayScreenshot(gallery, shot) != FALSE;
    if (!ok) std::fprintf(stderr, "platform-demo: cannot write %s\n", shot);
    HMENU bar = GetMenu(gallery);
    DestroyWindow(gallery);
    DestroyMenu(bar);
    PumpPending();
    return ok ? 0 : 1;
  }
  MSG msg;
  // GetMessageA returns 0 for the quit message and -1 on an error; comparing with > 0 ends the
  // loop for both.
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
    // The gallery is a plain window: IsDialogMessage gives it a dialog's keyboard selection.
    if (g_gallery && IsDialogMessageA(g_gallery, &msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  return 0;
}
