#include "miratholm/app/AppQuickTrade.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <pugixml.hpp>
#include <vector>
#include <memory>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>

#include "clientlibs/GoxLog/GoxLog.h"
#include "clientlibs/YorvProxy2/YorvProxy2.h"
#include "clientlibs/goxCommon/goxCommon.h"
#include "clientlibs/goxTrade/CDealMgr.h"
#include "clientlibs/goxTrade/COrder.h"
#include "miratholm/app/AppLookup.h"
#include "miratholm/common/system/AppUtil.h"
#include "miratholm/app/FrameMgr.h"
#include "miratholm/common/controls/CModalDialogGuard.h"
#include "miratholm/panes/signals/CHtmlMessageDlg.h"
#include "miratholm/session/LoginDlg.h"
#include "miratholm/session/MgrVorn.h"
#include "miratholm/trade/mini/CMiniTradeTabDlg.h"
#include "miratholm/trade/orderentry/CViewTrade.h"
#include "miratholm/trade/orderentry/OrderEntryStrings.h"
#include "miratholm/session/SessionRegistry.h"
#include "miratholm/session/StoredValue.h"
#include "miratholm/trade/quick/CQTLadderWnd.h"
#include "miratholm/trade/quick/CQTSettingDlg4.h"
#include "miratholm/trade/quick/CQuickBarWnd4.h"
#include "miratholm/trade/quick/CQuickTradeBook.h"
#include "miratholm/trade/quick/QTProductPanel.h"
#include "miratholm/trade/quick/QuickQuote.h"
#include "miratholm/trade/quick/QTSettings.h"
#include "miratholm/trade/records/OpenInterestRecords.h"
#include "miratholm/session/quote/CMgrMsg.h"
#include "clientlibs/goxSymbol/CGoxSymbolListMgr.h"
#include "clientlibs/goxSymbol/CListID.h"
#include "miratholm/common/global/IStockMgr.h"
#include "clientlibs/WembProxy/WembProxy.h"
#include "clientlibs/goxStock/CStockKey.h"
#include "clientlibs/goxTrade/CStockMgr2.h"
#include "platform/user/sysmenu.h"
#include "platform/controls/commctrl.h"
#include "platform/mfc/CTabCtrl.h"
#include "platform/user/dialogtemplate.h"
#include "platform/win32/pathmap.h"
#include "platform/win32/atomicfile.h"

namespace {

enum : UINT {
  IDS_QT_CAPTION = 63118,  // "... %d"
  IDS_QT_RISK = 63119,
  IDS_QT_ACCOUNT = 63120,
  IDS_QT_SYMBOL = 63121,
  IDS_QT_VOLUME = 63123,
  IDS_QT_LOGIN_FIRST = 57602,
  IDS_QT_TOPMOST = 63115,
  IDS_QT_HELP = 63116,
  IDS_QT_HELP_TITLE = 59694,
  IDS_QT_HELP_TEXT = 63128,  // the window's own help, when the brokerage gives none
  kQtRiskMessage = 10009,
  kQtHelpMessage = 10008,
};

constexpr UINT_PTR kTimerQuote = 9301;
constexpr UINT_PTR kTimerDefaults = 9302;  // the default futures products, until the quotes name them
constexpr int kDefaultsTries = 60;
constexpr UINT kQuoteMs = 500;
constexpr UINT kIdsKeyboardMark = 62720;  // the caption's mark while keyboard ordering is on

// The quick bar's height by the settings' font size, in pixels.
int QuickBarHeight(int fontSize) { return fontSize == 0 ? 80 : fontSize == 1 ? 75 : 70; }

// The risk notice is asked once a program run.
bool g_noticePending = true;
int g_noticeAnswer = 0;

void RegisterQuickTradeTemplate() {
  static const bool registered = [] {
    // The quick bar (made with the window) on top, the ladder under it with the side panel on its
    // right: the caption's buttons and the window menu hold the window's own commands.
    DialogTemplate t(0, 0, 230, 400, LoadSessionText(IDS_QT_CAPTION), WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME);
    t.Font(9, "MS Shell Dlg");
    return DialogRegisterTemplate(nullptr, MAKEINTRESOURCE(IDD_QUICK_TRADE), t) != FALSE;
  }();
  (void)registered;
}

}  // namespace

namespace {

// A 16-bit field as the file gives it (a text that is no number gives 0).
int Short(const pugi::xml_attribute& a) { return static_cast<int16_t>(std::atoi(a.value())); }

// A 16-bit field whose whole text must be a number in range.
bool ReadShortStrict(const pugi::xml_attribute& a, int* out) {
  const char* text = a.value();
  char* end = nullptr;
  errno = 0;
  const long v = std::strtol(text, &end, 10);
  if (end == text || errno != 0 || v < -32768 || v > 32767) return false;
  while (*end == ' ' || *end == '\t') ++end;
  if (*end != '\0') return false;
  *out = static_cast<int>(v);
  return true;
}

}  // namespace

namespace {

// A text inside a single-quoted attribute: every character that could end the attribute or the
// element is written as its entity, so a symbol or list text can never change the file's shape.
std::string AttrText(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (const char ch : text) {
    switch (ch) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '\'': out += "&apos;"; break;
      case '"': out += "&quot;"; break;
      default: out += ch; break;
    }
  }
  return out;
}

std::string Attr(const char* name, int value) { return std::string(" ") + name + "='" + std::to_string(value) + "'"; }
std::string Attr(const char* name, long value) { return std::string(" ") + name + "='" + std::to_string(value) + "'"; }
std::string Attr(const char* name, const std::string& text) { return std::string(" ") + name + "='" + AttrText(text) + "'"; }

}  // namespace

CQuickTradeSettings::CQuickTradeSettings(int index) : m_index(index), m_colors(QTDefaultColorText()) {}

std::string CQuickTradeSettings::Element() const {
  std::string e = "<QTModeData" + Attr("Index", m_index) + " >\n";
  e += "\t<Normal" + Attr("DblClk", m_dblClk) + Attr("ShowCom", m_showCom) + Attr("RBtnDel", m_rbtnDel) +
       Attr("LockMatchPrice", m_lockMatchPrice) + Attr("SpreadOrder", m_spreadOrder) + Attr("SpreadPt", m_spreadPt) +
       Attr("SpreadNum", m_spreadNum) + Attr("SideBar", m_sideBar) + Attr("TopMost", m_topMost) + Attr("Vol", m_volList) +
       Attr("FiveCenter", m_fiveCenter) + " />\n";
  e += "\t<LastStock" + Attr("LastDeal", m_lastDeal) + Attr("LastProdID", m_lastProdId) + Attr("LastVol", m_volume) +
       Attr("LastOffset", m_lastOffset) + Attr("LastCond", m_lastCond) + Attr("LastTT", m_lastTT) + Attr("LastOT", m_lastOT) +
       " />\n";
  e += "\t<Key" + Attr("Enable", m_keyEnable ? 1 : 0) + Attr("Check", m_keyCheck) + " />\n";
  e += "\t<DLG" + Attr("Show", m_shown ? 1 : 0) + Attr("XPT", m_x) + Attr("YPT", m_y) + Attr("CX", m_cx) + Attr("CY", m_cy) +
       " />\n";
  e += "\t<ColorSet" + Attr("FontSize", m_fontSize) + " >\n";
  // Items at every third number: background, text colour, index; at most fourteen.
  std::vector<long> numbers;
  for (const char* p = m_colors.c_str(); *p;) {
    char* end = nullptr;
    const long v = std::strtol(p, &end, 10);
    if (end == p) break;
    numbers.push_back(v);
    p = *end == ',' ? end + 1 : end;
  }
  for (size_t pos = 2; pos < numbers.size() && pos <= 41; pos += 3)
    e += "\t\t<Item" + Attr("Index", numbers[pos]) + Attr("BKColor", numbers[pos - 2]) + Attr("FnColor", numbers[pos - 1]) +
         " />\n";
  e += "\t</ColorSet>\n";
  e += "\t<FiveProd" + Attr("ProdID", m_fiveProd) + " />\n";
  e += "\t<ProdList" + Attr("ProdID", m_prodList) + " />\n";
  e += "\t<ClearSetting" + Attr("StockVol", m_stockVol) + Attr("FutureVol", m_futureVol) + Attr("OptionVol", m_optionVol) +
       Attr("StockClear", m_stockClear) + Attr("FutureClear", m_futureClear) + Attr("OptionClear", m_optionClear) + " />\n";
  return e + "</QTModeData>\n";
}

POINT CQuickTradeSettings::GetDlgPos() {
  if (std::abs(m_x) > ::GetSystemMetrics(SM_CXVIRTUALSCREEN) || std::abs(m_y) > ::GetSystemMetrics(SM_CYVIRTUALSCREEN))
    m_x = m_y = 0;
  return POINT{m_x, m_y};
}

void CQuickTradeSettings::CopySharedFrom(const CQuickTradeSettings* other) {
  if (!other) return;
  m_rbtnDel = other->m_rbtnDel;
  m_dblClk = other->m_dblClk;
  m_showCom = other->m_showCom;
  m_spreadOrder = other->GetSpreadOrder();
  m_spreadPt = other->m_spreadPt;
  m_spreadNum = other->m_spreadNum;
  m_keyEnable = other->m_keyEnable;
  m_keyCheck = other->m_keyCheck;
}

namespace {

void ListOut(const std::string& text, CUIntArray& out) {
  out.RemoveAll();
  for (const unsigned v : ParseUIntList(text)) out.Add(v);
}

std::string ListText(const CUIntArray& in, bool dropZeros) {
  std::vector<unsigned> list;
  for (INT_PTR i = 0; i < in.GetSize(); ++i)
    if (!dropZeros || in[i] != 0) list.push_back(in[i]);
  return UIntListText(list);
}

}  // namespace

void CQuickTradeSettings::GetVolList(CUIntArray& out) const { ListOut(m_volList, out); }
void CQuickTradeSettings::SetVolList(const CUIntArray& in) { m_volList = ListText(in, true); }
void CQuickTradeSettings::GetKeyList(CUIntArray& out) const { ListOut(m_keyCheck, out); }
void CQuickTradeSettings::SetKeyList(const CUIntArray& in) { m_keyCheck = ListText(in, false); }

CString CQuickTradeSettings::ProdListToText(BOOL five) const { return (five ? m_fiveProd : m_prodList).c_str(); }

void CQuickTradeSettings::ProdListFromText(const CString& text, BOOL five) {
  std::string joined;
  const std::string all = text.GetString();
  for (size_t start = 0; start <= all.size();) {
    size_t comma = all.find(',', start);
    if (comma == std::string::npos) comma = all.size();
    if (comma > start) joined += (joined.empty() ? "" : ",") + all.substr(start, comma - start);
    start = comma + 1;
  }
  (five ? m_fiveProd : m_prodList) = joined;
}

void CQuickTradeSettings::GetProdList(std::vector<CString>& out, BOOL five) const {
  out.clear();
  const std::string& all = five ? m_fiveProd : m_prodList;
  for (size_t start = 0; start < all.size();) {
    size_t comma = all.find(',', start);
    if (comma == std::string::npos) comma = all.size();
    out.emplace_back(all.substr(start, comma - start).c_str());
    start = comma + 1;
  }
}

BOOL CQuickTradeSettings::LoadFromText(const std::string& text) {
  pugi::xml_document doc;
  if (!doc.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8)) return FALSE;
  const pugi::xml_node root = doc.child("Result");
  if (!root) return FALSE;
  auto read = [](const pugi::xml_node& group, const char* name, int* field) {
    if (pugi::xml_attribute a = group.attribute(name)) *field = Short(a);
  };
  auto readText = [](const pugi::xml_node& group, const char* name, std::string* field) {
    if (pugi::xml_attribute a = group.attribute(name)) *field = a.value();
  };
  for (pugi::xml_node e = root.child("QTModeData"); e; e = e.next_sibling("QTModeData")) {
    if (Short(e.attribute("Index")) != m_index) continue;
    if (pugi::xml_node n = e.child("Normal")) {
      read(n, "DblClk", &m_dblClk);
      // ShowCom is the user's protected setting (LoadQuickTradeNoConfirm), not the file's.
      read(n, "RBtnDel", &m_rbtnDel);
      read(n, "LockMatchPrice", &m_lockMatchPrice);
      read(n, "SpreadOrder", &m_spreadOrder);
      read(n, "SpreadPt", &m_spreadPt);
      read(n, "SpreadNum", &m_spreadNum);
      read(n, "SideBar", &m_sideBar);
      read(n, "TopMost", &m_topMost);
      readText(n, "Vol", &m_volList);
      read(n, "FiveCenter", &m_fiveCenter);
    }
    if (pugi::xml_node l = e.child("LastStock")) {
      read(l, "LastDeal", &m_lastDeal);
      readText(l, "LastProdID", &m_lastProdId);
      read(l, "LastVol", &m_volume);
      read(l, "LastOffset", &m_lastOffset);
      read(l, "LastCond", &m_lastCond);
      read(l, "LastTT", &m_lastTT);
      read(l, "LastOT", &m_lastOT);
    }
    if (pugi::xml_node k = e.child("Key")) {
      int enable = m_keyEnable ? 1 : 0;
      read(k, "Enable", &enable);
      m_keyEnable = enable != 0;
      readText(k, "Check", &m_keyCheck);
    }
    if (pugi::xml_node d = e.child("DLG")) {
      int shown = m_shown ? 1 : 0;
      read(d, "Show", &shown);
      m_shown = shown != 0;
      // The place and size are one record: a damaged one of the four puts the dialog at the origin
      // in its default size.
      int place[4] = {m_x, m_y, m_cx, m_cy};
      const char* names[4] = {"XPT", "YPT", "CX", "CY"};
      bool damaged = false;
      for (int i = 0; i < 4; ++i)
        if (pugi::xml_attribute a = d.attribute(names[i]); a && !ReadShortStrict(a, &place[i])) damaged = true;
      if (damaged) place[0] = place[1] = place[2] = place[3] = 0;
      m_x = place[0];
      m_y = place[1];
      m_cx = place[2];
      m_cy = place[3];
    }
    if (pugi::xml_node c = e.child("ColorSet")) {
      read(c, "FontSize", &m_fontSize);
      // Every element child is an item, whatever its name; a value an item lacks is the one of the
      // item before it.
      std::string colors;
      long bk = 0, fn = 0;
      int index = 0;
      for (pugi::xml_node item = c.first_child(); item; item = item.next_sibling()) {
        if (item.type() != pugi::node_element) continue;
        if (pugi::xml_attribute a = item.attribute("Index")) index = Short(a);
        if (pugi::xml_attribute a = item.attribute("BKColor")) bk = std::atol(a.value());
        if (pugi::xml_attribute a = item.attribute("FnColor")) fn = std::atol(a.value());
        if (!colors.empty()) colors += ",";
        colors += std::to_string(bk) + "," + std::to_string(fn) + "," + std::to_string(index);
      }
      if (!colors.empty()) m_colors = colors;
    }
    if (pugi::xml_node f = e.child("FiveProd"); f && f.attribute("ProdID")) ProdListFromText(f.attribute("ProdID").value(), TRUE);
    if (pugi::xml_node pl = e.child("ProdList"); pl && pl.attribute("ProdID"))
      ProdListFromText(pl.attribute("ProdID").value(), FALSE);
    if (pugi::xml_node cl = e.child("ClearSetting")) {
      auto number = [&cl](const char* name, int* field) {
        if (pugi::xml_attribute a = cl.attribute(name)) *field = std::atoi(a.value());
      };
      number("StockVol", &m_stockVol);
      number("FutureVol", &m_futureVol);
      number("OptionVol", &m_optionVol);
      number("StockClear", &m_stockClear);
      number("FutureClear", &m_futureClear);
      number("OptionClear", &m_optionClear);
    }
  }
  ClampToSheet();
  return TRUE;
}

void CQuickTradeSettings::ClampToSheet() {
  // The file is anybody's to edit: what it says is taken only inside the ranges the settings
  // sheet offers, so a damaged value can never make one click send an order on every row.
  m_spreadPt = std::clamp(m_spreadPt, 1, 3);
  m_spreadNum = std::clamp(m_spreadNum, 1, 10);
  m_fontSize = std::clamp(m_fontSize, 0, 3);
  for (int* flag : {&m_dblClk, &m_rbtnDel, &m_lockMatchPrice, &m_spreadOrder, &m_sideBar, &m_topMost, &m_fiveCenter})
    *flag = *flag != 0 ? 1 : 0;
  if (m_volume < 0) m_volume = 0;
  // A preset outside the sheet's 1..499 is no preset: its button stays hidden.
  std::vector<unsigned> presets = ParseUIntList(m_volList);
  for (unsigned& q : presets)
    if (q < 1 || q > kQTMaxPresetQuantity) q = 0;
  m_volList = UIntListText(presets);
}

std::string QuickBarSettingsText(const CQuickTradeSettings* const settings[5]) {
  std::string text = "<?xml version='1.0' encoding='big5' ?>\n<Result>\n";
  for (int i = 0; i < 5; ++i)
    if (settings[i]) text += settings[i]->Element();
  return text + "</Result>";
}

BOOL LoadQuickBarSettingsFile(const std::string& path, CQuickTradeSettings* settings) {
  std::ifstream in(path, std::ios::binary);
  if (!in || !settings) return FALSE;
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return settings->LoadFromText(text);
}

// ---- The dialog ----

BEGIN_MESSAGE_MAP(CQuickTradeDlg3, COwnerDrawCaptionDlg)
  ON_WM_NCMOUSEMOVE()
  ON_WM_NCLBUTTONDOWN()
  ON_WM_SYSCOMMAND()
  ON_WM_GETMINMAXINFO()
  ON_WM_SIZING()
  ON_MESSAGE(kMsgQuickTradeEnable, OnEnableMsg)
  ON_MESSAGE(kMsgQuickTradeAccounts, OnAccountsMsg)
  ON_WM_ACTIVATE()
  ON_WM_CLOSE()
  ON_WM_DESTROY()
  ON_WM_SIZE()
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CQuickTradeWnd4, CWnd)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_WM_SIZE()
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_TIMER()
  // The settings command the dialog's caption button and menu and a bar's request send.
  ON_COMMAND(IDC_QT_SETTINGS, OnBtFuncSet)
  ON_MESSAGE(WM_MSG_NOTIFY, OnMsgNotify)
  ON_MESSAGE(WM_SETFONT, OnSetFont)
  ON_MESSAGE(WM_GETFONT, OnGetFont)
END_MESSAGE_MAP()

void CQuickTradeSettings::GetLastOrder(int* offset, int* cond, int* tt, int* ot) const {
  *offset = m_lastOffset;
  *cond = m_lastCond;
  *tt = m_lastTT;
  *ot = m_lastOT;
}

void CQuickTradeSettings::SetLastOrder(int, int offset, int cond, int tt, int ot) {
  m_lastOffset = offset;
  m_lastCond = cond;
  m_lastTT = tt;
  m_lastOT = ot;
}

// No size grip and no least size: the window narrows when its side panel goes.
CQuickTradeDlg3::CQuickTradeDlg3()
    : COwnerDrawCaptionDlg(::LoadIcon(nullptr, IDI_APPLICATION), IDD_QUICK_TRADE, nullptr, xtResizeNoSizeIcon | xtResizeNoMinsize) {}

CQuickTradeDlg3::~CQuickTradeDlg3() {
  if (GetSafeHwnd()) DestroyWindow();
  for (HBITMAP& strip : m_captionStrips)
    if (strip) ::DeleteObject(strip);
}

BOOL CQuickTradeDlg3::CreateSlot(CWnd* parent, int slot) {
  RegisterQuickTradeTemplate();
  m_slot = slot;
  if (!COwnerDrawCaptionDlg::Create(IDD_QUICK_TRADE, parent)) return FALSE;
  ShowWindow(SW_HIDE);
  CString caption;
  GetWindowText(caption);
  CString title;
  title.Format(caption, slot + 1);
  SetWindowText(title);
  return TRUE;
}

void CQuickTradeDlg3::SetNoticeAnswer(int answer) {
  g_noticeAnswer = answer;
  if (answer == 0) g_noticePending = true;
}

BOOL CQuickTradeDlg3::ShowMsg(CWnd* parent, BOOL risk) {
  if (!g_noticePending) return TRUE;
  int answer = g_noticeAnswer;
  if (answer == 0) {
    // The brokerage's own notice when it has one, else the window's.
    CString html, url;
    int cx = 0, cy = 0;
    CDealMgr* deal = DealMgr();
    if (deal && deal->GetHtmlTextMessage(deal->GetActServiceTSID(), risk ? 10004 : static_cast<int>(kQtRiskMessage), "QuickTradeMsg", html, url,
                                         &cx, &cy) &&
        (!html.IsEmpty() || !url.IsEmpty())) {
      CHtmlMessageDlg dialog(parent, cx, cy);
      if (!html.IsEmpty()) dialog.SetHtml(html);
      else dialog.SetUrl(url);
      answer = goxDoModal(&dialog) == IDOK ? IDYES : IDNO;
    } else {
      answer = AppMessageBox(parent ? parent->GetSafeHwnd() : nullptr, LoadSessionText(IDS_QT_RISK),
                             MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2);
    }
  }
  if (answer != IDYES) {
    GoxMainLog()(GOXLOG_INFO).Write("CQuickTradeDlg3::ShowMsg()--User unAccept The Risk Warning");
    return FALSE;
  }
  GoxMainLog()(GOXLOG_INFO).Write("CQuickTradeDlg3::ShowMsg()--User Accept The Risk Warning");
  g_noticePending = false;
  return TRUE;
}

void CQuickTradeDlg3::ShowHelp() {
  CString html, url;
  int cx = 0, cy = 0;
  CDealMgr* deal = DealMgr();
  if (deal) deal->GetHtmlTextMessage(deal->GetActServiceTSID(), kQtHelpMessage, "QTHelpMsg", html, url, &cx, &cy);
  if (html.IsEmpty() && url.IsEmpty()) html = LoadSessionText(IDS_QT_HELP_TEXT);
  CHtmlMessageDlg dialog(this, cx > 0 ? cx : 420, cy > 0 ? cy : 320);
  if (!html.IsEmpty()) dialog.SetHtml(html);
  else dialog.SetUrl(url);
  dialog.SetTitle(LoadSessionText(IDS_QT_HELP_TITLE));
  dialog.SetButtonMode(0);
  const int answer = g_noticeAnswer != 0 ? IDOK : static_cast<int>(goxDoModal(&dialog));
  if (answer == IDOK) g_noticePending = false;
}

CSize CQuickTradeDlg3::SizeFor(int fontSize, BOOL sideBar) {
  static constexpr int kSizes[4][2] = {{581, 574}, {469, 492}, {405, 460}, {325, 454}};
  const int i = fontSize >= 0 && fontSize <= 3 ? fontSize : 1;
  int cx = kSizes[i][0];
  // The side panel takes three tenths of the widened window.
  if (sideBar) cx += static_cast<int>(cx * (3.0 / 7.0));
  return CSize(cx, kSizes[i][1]);
}

int CQuickTradeDlg3::FontHeightFor(int fontSize) {
  static constexpr int kHeights[4] = {-20, -15, -12, -11};
  return fontSize >= 0 && fontSize <= 3 ? kHeights[fontSize] : 0;
}

void CQuickTradeDlg3::ApplyFontSize() {
  if (!m_hWnd) return;
  LOGFONT lf{};
  CFont* from = m_font.GetSafeHandle() ? &m_font : GetFont();
  const CQuickTradeSettings& settings = Settings();
  if (const int height = m_wnd ? FontHeightFor(settings.m_fontSize) : 0; height != 0 && from != nullptr && from->GetLogFont(&lf)) {
    lf.lfHeight = height;
    CFont made;
    if (made.CreateFontIndirect(&lf)) {
      m_font.DeleteObject();
      m_font.Attach(made.Detach());
      // Every descendant in the system's order takes it, up to the first quick bar met.
      struct Walk {
        HFONT font;
      } walk{static_cast<HFONT>(m_font.GetSafeHandle())};
      ::EnumChildWindows(
          m_hWnd,
          [](HWND child, LPARAM param) -> BOOL {
            if (dynamic_cast<CQuickBarWnd4*>(CWnd::FromHandlePermanent(child)) != nullptr) return FALSE;
            ::SendMessage(child, WM_SETFONT, reinterpret_cast<WPARAM>(reinterpret_cast<Walk*>(param)->font), TRUE);
            return TRUE;
          },
          reinterpret_cast<LPARAM>(&walk));
    }
  }
  CSize size = m_wnd ? SizeFor(settings.m_fontSize, settings.m_sideBar) : SizeFor(1, TRUE);
  // A bar that wants a width of its own for its report sets the window's width.
  if (const int report = m_wnd ? m_wnd->GetBarReportWidth() : 0; report > 0)
    size.cx = settings.m_sideBar ? report + static_cast<int>(report * (3.0 / 7.0)) : report;
  SetWindowPos(nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  if (m_wnd && m_wnd->QuickBar()) m_wnd->QuickBar()->ApplyFontAndSideBar();
}

void CQuickTradeDlg3::ApplyTopMost(BOOL notify) {
  if (!m_hWnd) return;
  const BOOL on = Settings().m_topMost != 0;
  if (on) {
    SetWindowPos(&CWnd::wndTopMost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  } else if (GetExStyle() & WS_EX_TOPMOST) {
    // Back among the ordinary windows, right in front of the frame it belongs to (the window
    // system keeps no owned window above its owner by itself: behind the window in front of the
    // frame, or first of the ordinary windows when that one is on top too).
    CWnd* parent = GetParent();
    HWND above = parent ? ::GetWindow(parent->GetSafeHwnd(), GW_HWNDPREV) : nullptr;
    if (above == m_hWnd || (above && (::GetWindowLongA(above, GWL_EXSTYLE) & WS_EX_TOPMOST))) above = nullptr;
    ::SetWindowPos(m_hWnd, above ? above : HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
  }
  if (HMENU menu = ::GetSystemMenu(m_hWnd, FALSE)) ::CheckMenuItem(menu, kSysTopMost, MF_BYCOMMAND | (on ? MF_CHECKED : MF_UNCHECKED));
  if (notify && m_owner)
    ::SendMessageA(m_owner, kMsgQuickTradeChanged, reinterpret_cast<WPARAM>(this), reinterpret_cast<LPARAM>(&Settings()));
}

void CQuickTradeDlg3::ToggleTopMost() {
  Settings().m_topMost = Settings().m_topMost ? 0 : 1;
  ApplyTopMost(TRUE);
  // The button's look and tip follow the setting.
  SetToolTips();
  RedrawCaption();
}

namespace {
constexpr int kCaptionButtonSize = 16, kCaptionButtonStep = 19;
constexpr UINT kIdsTipKeepOnTop = 62721, kIdsTipNotOnTop = 62722, kIdsTipHelp = 62723, kIdsTipSettings = 62724;
}  // namespace

int CQuickTradeDlg3::CaptionButtonAt(CPoint windowPoint) const {
  for (int i = 0; i < kCaptionButtons; ++i)
    if (m_captionButtons[i].PtInRect(windowPoint)) return i;
  return -1;
}

CString CQuickTradeDlg3::CaptionButtonTip(int which) const {
  CString text;
  switch (which) {
    case kCaptionSettings: text.LoadString(kIdsTipSettings); break;
    case kCaptionHelp: text.LoadString(kIdsTipHelp); break;
    case kCaptionTopMost: text.LoadString(Settings().m_topMost ? kIdsTipNotOnTop : kIdsTipKeepOnTop); break;
    default: break;
  }
  return text;
}

void CQuickTradeDlg3::DrawTitleBarDetail(BOOL bActive, CDC* pDC) {
  COwnerDrawCaptionDlg::DrawTitleBarDetail(bActive, pDC);
  const CCaptionRect cap(*this);
  for (CRect& r : m_captionButtons) r.SetRectEmpty();
  if (cap.IsRectEmpty()) return;
  // Right to left, 16 pixels square, centred in the caption's height.
  const int top = cap.top + std::max(0, (static_cast<int>(cap.Height()) - kCaptionButtonSize) / 2);
  for (int i = 0; i < kCaptionButtons; ++i) {
    const int right = cap.right - 3 - i * kCaptionButtonStep;
    m_captionButtons[i].SetRect(right - kCaptionButtonSize, top, right, top + kCaptionButtonSize);
  }
  const COLORREF ink = ::GetSysColor(bActive ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT);
  CDC strips;
  strips.CreateCompatibleDC(pDC);
  for (int i = 0; i < kCaptionButtons; ++i) {
    const CRect& r = m_captionButtons[i];
    if (i != kCaptionClose) {
      // The others come from their bitmap strips.
      if (!m_captionStrips[i]) m_captionStrips[i] = ::LoadBitmapA(nullptr, MAKEINTRESOURCEA(CaptionButtonBitmap(i)));
      if (!m_captionStrips[i] || !strips.GetSafeHdc()) continue;
      HGDIOBJ old = ::SelectObject(strips.GetSafeHdc(), m_captionStrips[i]);
      pDC->BitBlt(r.left, r.top, kCaptionButtonSize, kCaptionButtonSize, &strips, CaptionButtonImageX(i), 0, SRCCOPY);
      ::SelectObject(strips.GetSafeHdc(), old);
      continue;
    }
    if (i == m_hotButton) pDC->FillSolidRect(&r, ::GetSysColor(COLOR_BTNFACE));
    const COLORREF pen = i == m_hotButton ? ::GetSysColor(COLOR_BTNTEXT) : ink;
    for (int k = 0; k < 8; ++k) {
      pDC->FillSolidRect(r.left + 4 + k, r.top + 4 + k, 2, 1, pen);
      pDC->FillSolidRect(r.left + 10 - k, r.top + 4 + k, 2, 1, pen);
    }
  }
}

UINT CQuickTradeDlg3::CaptionButtonBitmap(int which) {
  switch (which) {
    case kCaptionSettings: return 25145;
    case kCaptionHelp: return 25146;
    case kCaptionTopMost: return 25147;
    default: return 0;
  }
}

int CQuickTradeDlg3::CaptionButtonImageX(int which) const {
  if (which == kCaptionTopMost && Settings().m_topMost) return 2 * kCaptionButtonSize;
  return which == m_hotButton ? kCaptionButtonSize : 0;
}

void CQuickTradeDlg3::SetToolTips() {
  COwnerDrawCaptionDlg::SetToolTips();
  if (!m_ToolTip.GetSafeHwnd()) return;
  CRect window;
  GetWindowRect(&window);
  for (int i = kCaptionSettings; i < kCaptionButtons; ++i) {
    if (m_captionButtons[i].IsRectEmpty()) continue;
    // The buttons lie in the caption: their places relative to the client area.
    CRect rc = m_captionButtons[i];
    rc.OffsetRect(window.left, window.top);
    ScreenToClient(&rc);
    m_ToolTip.AddRectTool(this, CaptionButtonTip(i), rc, static_cast<UINT>(100 + i));
  }
}

void CQuickTradeDlg3::OnNcMouseMove(UINT hitTest, CPoint point) {
  COwnerDrawCaptionDlg::OnNcMouseMove(hitTest, point);
  CRect window;
  GetWindowRect(&window);
  const int hot = CaptionButtonAt(CPoint(point.x - window.left, point.y - window.top));
  if (hot != m_hotButton) {
    m_hotButton = hot;
    RedrawCaption();
  }
}

void CQuickTradeDlg3::OnNcLButtonDown(UINT hitTest, CPoint point) {
  CRect window;
  GetWindowRect(&window);
  // A button takes the click: it does not start moving the window.
  switch (CaptionButtonAt(CPoint(point.x - window.left, point.y - window.top))) {
    case kCaptionClose: PostMessage(WM_CLOSE); return;
    case kCaptionSettings:
      // The window's function settings.
      if (m_wnd && m_wnd->GetSafeHwnd()) m_wnd->SendMessage(WM_COMMAND, IDC_QT_SETTINGS);
      return;
    case kCaptionHelp:
      if (m_wnd) ShowHelp();
      return;
    case kCaptionTopMost: ToggleTopMost(); return;
    default: break;
  }
  COwnerDrawCaptionDlg::OnNcLButtonDown(hitTest, point);
}

void CQuickTradeDlg3::OnSysCommand(UINT id, LPARAM lParam) {
  switch (id & 0xFFF0) {
    case kSysTopMost: ToggleTopMost(); return;
    case kSysHelp:
      if (m_wnd) ShowHelp();
      return;
    case kSysSettings:
      if (m_wnd && m_wnd->GetSafeHwnd()) m_wnd->SendMessage(WM_COMMAND, IDC_QT_SETTINGS);
      return;
    default: COwnerDrawCaptionDlg::OnSysCommand(id, lParam);
  }
}

LRESULT CQuickTradeDlg3::OnEnableMsg(WPARAM wParam, LPARAM) {
  EnableWindow(wParam == 1);
  return 0;
}

void CQuickTradeDlg3::OnSizing(UINT side, LPRECT rect) {
  COwnerDrawCaptionDlg::OnSizing(side, rect);
  // A window already narrower than 200 pixels does not narrow further from its sides.
  CRect now;
  GetWindowRect(&now);
  if (now.Width() >= kNarrowWidth) return;
  const bool left = side == kEdgeLeft || side == kEdgeTopLeft || side == kEdgeBottomLeft;
  const bool right = side == kEdgeRight || side == kEdgeTopRight || side == kEdgeBottomRight;
  if (left && rect->left > now.left) rect->left = now.left;
  if (right && rect->right < now.right) rect->right = now.right;
}

void CQuickTradeDlg3::OnGetMinMaxInfo(MINMAXINFO* info) {
  COwnerDrawCaptionDlg::OnGetMinMaxInfo(info);
  // Never lower than the frame, the caption and the quick bar (80 pixels for the largest font,
  // 70 for the font size 2, 75 for the others); the ladder may shrink to nothing.
  const int font = Settings().m_fontSize;
  const int bar = font == 0 ? 80 : font == 2 ? 70 : 75;
  info->ptMinTrackSize.y = ::GetSystemMetrics(SM_CYFRAME) + ::GetSystemMetrics(SM_CYSIZE) + bar;
}

BOOL CQuickTradeDlg3::OnInitDialog() {
  COwnerDrawCaptionDlg::OnInitDialog();
  // The quick-trade window fills the client area; without it the dialog goes on empty.
  m_wnd = std::make_unique<CQuickTradeWnd4>(this);
  if (!m_wnd->CreateIn(this)) {
    m_wnd.reset();
  } else {
    CRect client;
    GetClientRect(&client);
    m_wnd->MoveWindow(&client);
  }
  // The window's messages boxes may be owned by it.
  HWND self = m_hWnd;
  goxSetFilterHwnd(&self, 1, 1);
  // The caption buttons' commands in the window menu too.
  if (HMENU menu = ::GetSystemMenu(m_hWnd, FALSE)) {
    CString text;
    ::AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    text.LoadString(63115);
    ::AppendMenuA(menu, MF_STRING | (Settings().m_topMost ? MF_CHECKED : MF_UNCHECKED), kSysTopMost, text);
    text.LoadString(63116);
    ::AppendMenuA(menu, MF_STRING, kSysHelp, text);
    text.LoadString(63117);
    ::AppendMenuA(menu, MF_STRING, kSysSettings, text);
  }
  return TRUE;
}

void CQuickTradeDlg3::OnSize(UINT type, int cx, int cy) {
  COwnerDrawCaptionDlg::OnSize(type, cx, cy);
  if (m_wnd && m_wnd->GetSafeHwnd()) {
    CRect client;
    GetClientRect(&client);
    m_wnd->MoveWindow(&client);
  }
}

void CQuickTradeDlg3::OnOK() {
  // Through the bar, as its own Enter: the window takes the symbol it reports, and a symbol
  // field the user emptied clears the window.
  if (!m_wnd) return;
  if (CQuickBarBase4* bar = m_wnd->QuickBar() ? m_wnd->QuickBar()->CurrentBar() : nullptr) {
    CString typed;
    int kind = 0;
    bar->EnterSymbol(!bar->GetEnteredSymbol(typed, kind));
  } else {
    m_wnd->ApplySymbol();
  }
}

void CQuickTradeDlg3::OnActivate(UINT state, CWnd* other, BOOL minimized) {
  COwnerDrawCaptionDlg::OnActivate(state, other, minimized);
  // With keyboard ordering on, the keys go to the ladder.
  if (state != WA_INACTIVE) FocusLadderInKeyMode();
}

BOOL CQuickTradeDlg3::OpenWithSettings(CQuickTradeSettings* settings) {
  if (!m_wnd || !settings) return FALSE;
  m_wnd->InitFromSettings(settings);
  ApplyFontSize();
  ApplyTopMost(FALSE);
  // A window shown again comes back with the last price in the middle of its ladder.
  m_wnd->CentreLadder();
  return TRUE;
}

BOOL CQuickTradeDlg3::SyncWithSettings(const CQuickTradeSettings* settings) {
  if (!settings || !m_wnd || !m_hWnd) return FALSE;
  // What the quick bar shows now is kept first: the bar shows it again with the shared values.
  m_wnd->SaveBarState();
  m_wnd->SyncFromSettings(settings);
  return TRUE;
}

void CQuickTradeDlg3::SetCaptionMark(BOOL on) {
  if (!m_hWnd) return;
  CString caption;
  GetWindowText(caption);
  const int open = caption.Find('(');
  if (open > 0) caption = caption.Left(open);
  if (on) {
    CString mark, marked;
    mark.LoadString(kIdsKeyboardMark);
    marked.Format("%s(%s)", static_cast<LPCSTR>(caption), static_cast<LPCSTR>(mark));
    caption = marked;
  }
  SetWindowText(caption);
  RedrawCaption();
}

void CQuickTradeDlg3::OnClose() {
  if (m_wnd) m_wnd->SaveBarState();
  if (m_owner) ::PostMessageA(m_owner, kMsgQuickTradeRemove, reinterpret_cast<WPARAM>(this), 0);
}

void CQuickTradeDlg3::OnDestroy() {
  CQuickTradeSettings& settings = Settings();
  CRect rc;
  // A minimised window has no place of its own to keep.
  if (!IsIconic()) GetWindowRect(&rc);
  settings.m_x = rc.left;
  settings.m_y = rc.top;
  settings.m_cx = rc.Width();
  settings.m_cy = rc.Height();
  // The bar's order fields are kept for the next run.
  if (m_wnd) m_wnd->SaveBarState();
  if (m_owner && m_wnd)
    ::SendMessageA(m_owner, kMsgQuickTradeStored, reinterpret_cast<WPARAM>(this), reinterpret_cast<LPARAM>(&settings));
  COwnerDrawCaptionDlg::OnDestroy();
}

// ---- The quick-trade window ----

CQuickTradeWnd4::CQuickTradeWnd4(CQuickTradeDlg3* dialog) : m_dialog(dialog) {}

CQuickTradeWnd4::~CQuickTradeWnd4() {
  if (GetSafeHwnd()) DestroyWindow();
}

BOOL CQuickTradeWnd4::CreateIn(CQuickTradeDlg3* dialog) {
  m_dialog = dialog;
  return CWnd::Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), dialog, kId);
}

int CQuickTradeWnd4::OnCreate(LPCREATESTRUCT cs) {
  if (CWnd::OnCreate(cs) == -1) return -1;
  return CreateChildren() ? 0 : -1;
}

BOOL CQuickTradeWnd4::PlaceOrder(int side, int priceType, double price) {
  return m_book ? m_book->PlaceOrder(side, priceType, price) : FALSE;
}

BOOL CQuickTradeWnd4::PlaceOrders(int side, int priceType, const std::vector<double>& prices) {
  return m_book ? m_book->PlaceOrders(side, priceType, prices) : FALSE;
}

BOOL CQuickTradeWnd4::CancelPriceOrders(double price, int side) {
  return m_book ? m_book->CancelPriceOrders(price, side) : FALSE;
}

BOOL CQuickTradeWnd4::CancelSideOrders(int side) { return m_book ? m_book->CancelSideOrders(side) : FALSE; }

BOOL CQuickTradeWnd4::LastOrderDeclined() const { return m_book ? m_book->LastOrderDeclined() : FALSE; }

BOOL CQuickTradeWnd4::ForwardToQuickBar(int value) {
  if (!m_quickBar || !m_quickBar->ForwardValue(value)) return FALSE;
  OnVolumeChanged();
  return TRUE;
}

void CQuickTradeWnd4::OnPaint() {
  // The children cover the client area.
  CPaintDC dc(this);
}

LRESULT CQuickTradeWnd4::OnSetFont(WPARAM wParam, LPARAM) {
  m_font = reinterpret_cast<HFONT>(wParam);
  return 0;
}

LRESULT CQuickTradeWnd4::OnGetFont(WPARAM, LPARAM) {
  // The dialog's font until the dialog gives the window one of its own.
  if (m_font) return reinterpret_cast<LRESULT>(m_font);
  CWnd* parent = GetParent();
  CFont* font = parent ? parent->GetFont() : nullptr;
  return reinterpret_cast<LRESULT>(font ? font->GetSafeHandle() : nullptr);
}

BOOL CQuickTradeWnd4::PreTranslateMessage(MSG* msg) {
  // Esc, Home and Insert of the window itself; the message goes on. Esc typed in a child (the
  // ladder's grid, a field of the quick bar) closes the window too: the dialog manager would
  // take it as its cancel, which closes nothing. The children's Home and Insert are their own.
  if (msg && msg->message == WM_KEYDOWN && m_hWnd &&
      (msg->hwnd == m_hWnd ? msg->wParam == VK_ESCAPE || msg->wParam == VK_HOME || msg->wParam == VK_INSERT
                           : msg->wParam == VK_ESCAPE && ::IsChild(m_hWnd, msg->hwnd)))
    HandleKey(static_cast<int>(msg->wParam));
  return CWnd::PreTranslateMessage(msg);
}

void CQuickTradeWnd4::NotifyOwner(UINT message) {
  if (m_dialog && m_dialog->OwnerWnd())
    ::SendMessageA(m_dialog->OwnerWnd(), message, reinterpret_cast<WPARAM>(m_dialog), reinterpret_cast<LPARAM>(&m_settings));
}

void CQuickTradeWnd4::SaveBarState() {
  if (m_quickBar) m_quickBar->SaveOrderFields();
}

void CQuickTradeWnd4::CentreLadder() {
  if (m_ladder) m_ladder->CentreOnLastPrice();
}

int CQuickTradeWnd4::GetBarReportWidth() const { return m_quickBar ? m_quickBar->GetReportWidth() : 0; }

void CQuickTradeWnd4::OnDestroy() {
  KillTimer(kTimerQuote);
  KillTimer(kTimerDefaults);
  if (CMgrMsg* msg = GetMgrMsg()) msg->UnregisterWnd(WM_MSG_NOTIFY, m_hWnd);
  ReleaseQuote();
  if (m_book && m_book->GetSafeHwnd() && StockMgr()) StockMgr()->RemoveNotifyWnd(m_book->GetSafeHwnd());
  CWnd::OnDestroy();
}

BOOL CQuickTradeWnd4::CreateChildren() {
  // The product table the profit's point value comes from; the quote library keeps it.
  CStockKey::AddInfoData(12);
  m_ladder = std::make_unique<CQTLadderWnd>();
  m_book = std::make_unique<CQuickTradeBook>();
  if (!m_ladder->CreateLadder(this, CRect(0, 0, 10, 10), IDC_QT_LADDER) || !m_book->CreateBook(this, m_ladder.get()))
    return FALSE;
  // Every order of the ladder takes the quick bar's fields.
  m_book->SetOrderFiller([this](COrder* order, CString* reason) { return FillFromQuickBar(order, reason); });
  m_book->SetKeyListener([this](int key) { return HandleKey(key); });
  // An order its fields stop before it goes says why.
  m_book->SetRefusedListener(
      [this](const CString& reason) { CViewTrade::ShowMessageFor(this, reason, MB_OK | MB_ICONEXCLAMATION); });
  m_book->SetTypedValueListener([this](int value) { return ForwardToQuickBar(value); });
  // The ladder's clicks come to the window, which hands the orders to the book.
  m_ladder->SetHost(this);
  // The side panel sums the symbol's orders and positions.
  m_book->SetOrdersListener([this](const std::vector<COrder>& orders) {
    CDealMgr* deal = DealMgr();
    const int unit = deal && deal->GetVolUnit(0, 0) > 0 ? deal->GetVolUnit(0, 0) : 1000;
    for (auto& panel : m_panels)
      if (panel) panel->SetOrders(orders, unit);
  });
  m_book->SetPositionsListener([this](const std::vector<COrder>& positions) {
    // A stock's rows are its holdings, which the stock panel takes as totals.
    if (m_panels[0] && CQuickTradeBook::DealKindOf(m_book->GetSymbol()) != 0) m_panels[0]->SetPositions(positions);
    RefreshQuote();
  });
  m_book->SetHoldingsListener([this](const QuickHoldingTotals& t) {
    if (m_panels[1]) m_panels[1]->SetHoldingTotals(t.cash, t.margin, t.shortSold);
  });
  m_ladder->SetFiveCenterListener([this](BOOL on) { m_settings.m_fiveCenter = on ? 1 : 0; });
  // Order and fill pushes reach the book through the trade API's stock manager.
  if (CStockMgr2* stocks = StockMgr()) stocks->AddNotifyWnd(m_book->GetSafeHwnd());
  // The message channels' state: a reconnection may have missed pushes.
  if (CMgrMsg* msg = GetMgrMsg()) msg->RegisterWnd(WM_MSG_NOTIFY, m_hWnd);
  for (int i = 0; i < 2; ++i) {
    m_panels[i] = std::make_unique<CQTProductPanel>(i == 1);
    if (!m_panels[i]->Create(this, i == 1 ? 1 : 2)) return FALSE;
    m_panels[i]->SetHost(this);
    m_panels[i]->ShowWindow(SW_HIDE);
  }
  // The quick bar last: the font the dialog hands down stops at it.
  m_quickBar = std::make_unique<CQuickBarWnd4>();
  CRect bar(0, 0, 10, QuickBarHeight(m_settings.m_fontSize));
  if (!m_quickBar->Create(nullptr, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, bar, this, IDC_QT_QUICKBAR)) {
    m_quickBar.reset();
    return FALSE;
  }
  m_quickBar->SetHost(this);
  m_quickBar->SetSettings(&m_settings);
  ShowOrderFields();
  LayoutLadder();
  return TRUE;
}

CQTProductPanel* CQuickTradeWnd4::SidePanel() const {
  if (!m_settings.m_sideBar || !m_panels[0]) return nullptr;
  // Without a symbol the window is a stock window.
  const BOOL stock = !m_book || m_book->GetSymbol().IsEmpty() || CQuickTradeBook::DealKindOf(m_book->GetSymbol()) == 0;
  return m_panels[stock ? 1 : 0].get();
}


void CQuickTradeWnd4::LayoutLadder() {
  CRect client;
  GetClientRect(&client);
  const int width = client.Width(), height = client.Height();
  if (width <= 0 || height <= 0) return;
  // The quick bar across the top at its height for the font; the ladder under it, beside the
  // side panel's right three tenths while the panel shows.
  const int barHeight = QuickBarHeight(m_settings.m_fontSize);
  if (m_quickBar && m_quickBar->GetSafeHwnd()) {
    m_quickBar->MoveWindow(0, 0, width, barHeight);
    m_quickBar->ApplyFontAndSideBar();
  }
  if (!m_ladder || !m_ladder->GetSafeHwnd()) return;
  CQTProductPanel* side = SidePanel();
  for (auto& panel : m_panels)
    if (panel && panel.get() != side) panel->ShowWindow(SW_HIDE);
  if (barHeight >= height) {
    // No room under the bar.
    m_ladder->MoveWindow(0, 0, 0, 0);
    for (auto& panel : m_panels)
      if (panel) panel->MoveWindow(0, 0, 0, 0);
    return;
  }
  if (side) {
    const int panelWidth = static_cast<int>(width * 0.3);
    m_ladder->MoveWindow(0, barHeight, width - panelWidth, height - barHeight);
    for (auto& panel : m_panels)
      if (panel) panel->MoveWindow(width - panelWidth, barHeight, panelWidth, height - barHeight);
    side->ShowWindow(SW_SHOW);
  } else {
    m_ladder->MoveWindow(0, barHeight, width, height - barHeight);
  }
}

void CQuickTradeWnd4::OnSize(UINT type, int cx, int cy) {
  CWnd::OnSize(type, cx, cy);
  if (cx > 0 && cy > 0) LayoutLadder();
}

BOOL CQuickTradeWnd4::ToggleSidePanel(int, CWnd* bar) {
  // The panel of the symbol's kind, shown or not.
  const BOOL stock = !m_book || m_book->GetSymbol().IsEmpty() || CQuickTradeBook::DealKindOf(m_book->GetSymbol()) == 0;
  CQTProductPanel* panel = m_panels[stock ? 1 : 0].get();
  if (!m_hWnd || !panel || !panel->GetSafeHwnd()) return FALSE;
  const BOOL hide = panel->IsWindowVisible();
  m_settings.m_sideBar = hide ? 0 : 1;
  if (m_dialog && m_dialog->GetSafeHwnd()) {
    // The dialog narrows or widens where it stands, at its height.
    CRect rc;
    m_dialog->GetWindowRect(&rc);
    int width = rc.Width();
    width += hide ? -static_cast<int>(width * 0.3) : static_cast<int>(width * (3.0 / 7.0));
    m_dialog->SetWindowPos(nullptr, 0, 0, width, rc.Height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  panel->ShowWindow(hide ? SW_HIDE : SW_SHOW);
  LayoutLadder();
  if (!hide && m_quickBar) m_quickBar->ApplyFontAndSideBar();
  // The bar's toggle shows with the panel.
  if (auto* quickBar = dynamic_cast<CQuickBarBase4*>(bar); quickBar && quickBar->GetSafeHwnd())
    quickBar->ShowSidePanelToggle(!hide);
  else if (CWnd* toggle = bar && bar->GetSafeHwnd() ? bar->GetDlgItem(kQuickBarSideBarId) : nullptr)
    toggle->ShowWindow(hide ? SW_HIDE : SW_SHOW);
  return TRUE;
}

void CQuickTradeDlg3::ToggleSidePanel() {
  if (!m_wnd) return;
  CQuickBarWnd4* quick = m_wnd->QuickBar();
  m_wnd->ToggleSidePanel(0, quick ? quick->CurrentBar() : nullptr);
}

CString CQuickTradeWnd4::BarAccount() const {
  AccInfo acc;
  return m_quickBar && m_quickBar->GetAccount(&acc) ? acc.AccountId : CString();
}

int CQuickTradeWnd4::BarVolume() const {
  CQuickBarBase4* bar = m_quickBar ? m_quickBar->CurrentBar() : nullptr;
  int volume = 0, offset = 0, cond = 0, tt = 0, ot = 0;
  if (bar) bar->GetOrderFields(&volume, &offset, &cond, &tt, &ot);
  return volume;
}

void CQuickTradeWnd4::OnQuickBarField(UINT id, UINT code) {
  switch (id) {
    case CQuickBarBase4::kAccountId: OnAccountChanged(); break;
    case CQuickBarBase4::kVolumeId: OnVolumeChanged(); break;
    case CQuickBarBase4::kCondId:
    case CQuickBarBase4::kOffsetId: OnOrderFieldsChanged(); break;
    case CQuickBarBase4::kSymbolId:
      if (code == EN_KILLFOCUS) ApplySymbol();
      break;
    default: break;
  }
}

void CQuickTradeWnd4::OnAccountChanged() {
  if (!m_book) return;
  const CString account = BarAccount();
  if (account == m_book->GetAccount()) return;
  m_book->SetAccount(account);
  m_book->Query();
}

void CQuickTradeWnd4::ReleaseQuote() {
  if (!m_quoteId.IsEmpty() && StockMgr()) StockMgr()->DelPoolStockKey(m_quoteId);
  m_quoteId.Empty();
}

BOOL CQuickTradeWnd4::ApplySymbol() {
  CQuickBarBase4* bar = m_quickBar ? m_quickBar->CurrentBar() : nullptr;
  CString typed;
  int kind = 0;
  if (!bar || !bar->GetEnteredSymbol(typed, kind)) return FALSE;
  return ApplySymbolText(typed);
}

BOOL CQuickTradeWnd4::ApplySymbolText(const CString& typed) {
  if (!m_book || !m_quickBar) return FALSE;
  CString symbol = typed;
  symbol.Trim();
  symbol.MakeUpper();
  if (symbol.IsEmpty()) return FALSE;
  // The pool keeps the symbol subscribed while the window shows it. A text the pool knows no
  // quote of (a quote id, a code in another case) is the quick bar's to resolve; a text it does
  // not take as a symbol changes nothing.
  CString quoteId;
  CStockKey* key = AddQuickQuoteKey(symbol, &quoteId);
  if (!key) {
    CString resolved = typed;
    int barKind = -1;
    if (!m_quickBar->LookupSymbol(resolved, barKind) || resolved.IsEmpty()) return FALSE;
    symbol = resolved;
    if (symbol != m_book->GetSymbol()) key = AddQuickQuoteKey(symbol, &quoteId);
    // A code the quotes do not know is no product: the window keeps the one it shows, and
    // neither the ladder nor the side panel's list takes it.
    if (!key && symbol != m_book->GetSymbol()) {
      const CString shown = m_book->GetSymbol();
      m_quickBar->ShowKindSymbol(shown.IsEmpty() ? m_quickBar->CurrentIndex() : CQuickTradeBook::DealKindOf(shown), shown);
      CViewTrade::ShowMessageFor(this, OrderEntryString(kStrUnknownSymbol), MB_OK | MB_ICONEXCLAMATION);
      return FALSE;
    }
  }
  if (symbol == m_book->GetSymbol()) {
    // The window's own symbol again: its key is held already.
    if (key) StockMgr()->DelPoolStockKey(quoteId);
    key = nullptr;
    quoteId.Empty();
  }
  // The bar of the symbol's kind shows it (and names the account of the orders).
  const int kind = CQuickTradeBook::DealKindOf(symbol);
  const BOOL switched = m_quickBar->CurrentIndex() != kind;
  m_quickBar->ShowKindSymbol(kind, symbol);
  if (switched) m_quickBar->ResetOrderFields();
  if (symbol == m_book->GetSymbol()) return FALSE;
  m_book->SetAccount(BarAccount());
  m_book->SetVolume(BarVolume());
  ReleaseQuote();
  m_quoteId = quoteId;
  m_book->SetSymbol(symbol);
  m_settings.m_lastProdId = symbol.GetString();
  m_settings.m_lastDeal = CQuickTradeBook::DealKindOf(symbol);
  for (auto& panel : m_panels)
    if (panel && panel->IsStock() == (m_settings.m_lastDeal == 0)) panel->SetSymbol(symbol, m_settings.m_lastDeal);
  LayoutLadder();
  OnOrderFieldsChanged();
  RefreshQuote();
  m_ladder->CentreOnLastPrice();
  SetTimer(kTimerQuote, kQuoteMs, nullptr);
  FocusLadderInKeyMode();
  return TRUE;
}

BOOL CQuickTradeWnd4::SetSymbol(const CString& symbol, int kind, BOOL clear) {
  if (symbol.IsEmpty() && clear) {
    ClearSymbol(kind);
    return TRUE;
  }
  // The symbol the window shows already: taken, and nothing changes.
  CString typed = symbol;
  typed.Trim();
  typed.MakeUpper();
  if (!typed.IsEmpty() && m_book && typed == m_book->GetSymbol()) return TRUE;
  return ApplySymbolText(symbol);
}

BOOL CQuickTradeWnd4::ClearSymbol(int keep) {
  if (keep) return FALSE;
  KillTimer(kTimerQuote);
  ReleaseQuote();
  if (m_book) m_book->ClearSymbol();
  for (auto& panel : m_panels)
    if (panel) panel->SetSymbol(CString(), 0);
  if (m_quickBar) {
    const BOOL switched = m_quickBar->CurrentIndex() != 0;
    m_quickBar->ShowKindSymbol(0, CString());
    if (switched) m_quickBar->ResetOrderFields();
  }
  LayoutLadder();
  OnOrderFieldsChanged();
  return TRUE;
}

void CQuickTradeWnd4::RefreshQuote() {
  if (!m_ladder || m_quoteId.IsEmpty() || !StockMgr()) return;
  CStockKey* key = StockMgr()->AddPoolStockKey(m_quoteId, 0);
  LadderQuote quote;
  if (key && ReadLadderQuote(key, &quote)) {
    m_ladder->SetQuote(quote);
    m_book->SetLimits(quote.reference, quote.up, quote.down, quote.ladder);
    // The positions' profit at the price now.
    if (m_panels[0]) m_panels[0]->UpdateProfit(quote.last, QuickPointValue(m_quoteId));
  }
  if (key) StockMgr()->DelPoolStockKey(m_quoteId);
}

void CQuickTradeWnd4::OnTimer(UINT_PTR id) {
  if (id == kTimerQuote) {
    RefreshQuote();
  } else if (id == kTimerDefaults) {
    if (m_panels[0] && m_panels[0]->NeedsDefaults()) m_panels[0]->Reload();
    if (!m_panels[0] || !m_panels[0]->NeedsDefaults() || ++m_defaultsTries >= kDefaultsTries) KillTimer(kTimerDefaults);
  } else {
    CWnd::OnTimer(id);
  }
}

LRESULT CQuickTradeWnd4::OnMsgNotify(WPARAM wParam, LPARAM lParam) {
  const auto* record = reinterpret_cast<const CMsgSymbol*>(lParam);
  if (wParam == 0 && record && record->m_nStatus == 100) {
    GoxMainLog()(GOXLOG_INFO).Write("CQuickTradeWnd4::OnMsgNotify()--TFX MessageNotify reConnect OK");
    for (auto& panel : m_panels)
      if (panel) panel->ShowAlternateView();
  }
  return 1;
}

BOOL CQuickTradeWnd4::FocusLadderInKeyMode() { return m_settings.m_keyEnable && FocusLadder(1); }

BOOL CQuickTradeWnd4::FocusLadder(int which) {
  if (which != 1 || !m_ladder || !m_ladder->GetSafeHwnd()) return FALSE;
  m_ladder->FocusGrid();
  return TRUE;
}

void CQuickTradeWnd4::RequestRefresh() {
  if (m_book) m_book->RequestRefresh();
  RefreshQuote();
}

void CQuickTradeWnd4::ClearFinishedOrders() {
  if (m_book) m_book->ClearFinishedOrders();
}

void CQuickTradeWnd4::RequestFullRefresh() {
  if (m_book) m_book->RequestFullRefresh();
  RefreshQuote();
}

BOOL CQuickTradeWnd4::GetAccountSymbolLists(CString& out) {
  out.Empty();
  return m_quickBar ? GetKindSymbolLists(m_quickBar->CurrentIndex() == 0 ? 0 : 1, out) : FALSE;
}

BOOL CQuickTradeWnd4::GetSymbolIdList(CString listId, CString& out) {
  out.Empty();
  CGoxSymbolListMgr* lists = g_pStockMgr ? g_pStockMgr->GetSymbolListMgr() : nullptr;
  return lists ? lists->GetSymoblIDList(listId, out, LISTID_USER) : FALSE;
}

BOOL CQuickTradeWnd4::GetKindSymbolLists(int kind, CString& out) const {
  out.Empty();
  CGoxSymbolListMgr* lists = g_pStockMgr ? g_pStockMgr->GetSymbolListMgr() : nullptr;
  CDealMgr* deal = DealMgr();
  if (!lists || !deal || kind < 0 || kind > 1) return FALSE;
  AccInfo acc;
  QTBarCtx4* ctx = m_quickBar ? m_quickBar->Context(kind) : nullptr;
  if (!ctx || !ctx->m_bar || !ctx->m_bar->GetAccount(&acc)) {
    // A bar not made yet starts on the first account of its kind: that account's lists.
    ITSObject* ts = deal->GetTSObject();
    if (!ts) return FALSE;
    const int want = kind == 0 ? 1 : 2;
    for (int i = 0, n = ts->GetAccCount(); i < n && acc.AccountId.IsEmpty(); ++i) {
      auto a = std::make_unique<YorvP_ACCOUNT_INFO>();
      if (ts->GetAccount(i, a.get()) && a->Type == want) {
        acc.MarketKind = want;
        acc.AccountId = CString(std::string(a->TradeID, strnlen(a->TradeID, sizeof a->TradeID)).c_str());
      }
      std::memset(a.get(), 0, sizeof *a);  // the record holds the login's secrets
    }
    ts->Release();
  }
  if (acc.AccountId.IsEmpty()) return FALSE;
  return lists->GetTSSymbolLists(deal->GetActServiceTSID(), acc.MarketKind, acc.AccountId, out);
}

void CQuickTradeWnd4::FillAccounts() {
  if (m_quickBar) m_quickBar->RefillAccounts();
}

void CQuickTradeWnd4::RefillAccounts() {
  if (!m_quickBar) return;
  // Each bar keeps its chosen account while it is listed.
  FillAccounts();
  const CString account = BarAccount();
  if (!m_book || account == m_book->GetAccount()) return;
  m_book->SetAccount(account);
  if (!account.IsEmpty()) m_book->Query();
}

void CQuickTradeWnd4::InitFromSettings(const CQuickTradeSettings* settings) {
  if (!ApplySettings(settings, FALSE)) return;
  FillAccounts();
  if (m_ladder) m_ladder->SetFiveCenter(m_settings.m_fiveCenter != 0);
  // A window that saved no quantity yet keeps what its bar shows.
  if (m_book) m_book->SetVolume(m_settings.m_volume > 0 ? m_settings.m_volume : BarVolume());
  for (auto& panel : m_panels)
    if (panel) panel->Reload();
  if (m_dialog) m_dialog->SetCaptionMark(m_settings.m_keyEnable);
  ShowOrderFields();
  LayoutLadder();
  if (m_panels[0] && m_panels[0]->NeedsDefaults()) {
    m_defaultsTries = 0;
    SetTimer(kTimerDefaults, 1000, nullptr);
  }
  // The window opens on the symbol it showed last (kind 99: none).
  if (m_ladder && !m_settings.m_lastProdId.empty() && m_settings.m_lastDeal != 99 && m_book && m_book->GetSymbol().IsEmpty())
    ApplySymbolText(m_settings.m_lastProdId.c_str());
}

void CQuickTradeWnd4::SyncFromSettings(const CQuickTradeSettings* settings) {
  if (!settings || !m_hWnd) return;
  m_settings.CopySharedFrom(settings);
  ApplySettingsToLadder();
  if (m_dialog) m_dialog->SetCaptionMark(m_settings.m_keyEnable);
  if (m_quickBar) m_quickBar->ApplyFontAndSideBar();
  ShowOrderFields();
  // Keyboard ordering turned on elsewhere is on here too: the ladder takes the keys.
  FocusLadderInKeyMode();
}

BOOL CQuickTradeWnd4::ApplySettings(const IQuickTradeSettings* settings, BOOL notify) {
  // Only a quick-trade window's settings carry every value the window takes.
  const auto* given = dynamic_cast<const CQuickTradeSettings*>(settings);
  if (!given) return FALSE;
  if (given != &m_settings) m_settings.CopyFrom(*given);
  ApplySettingsToLadder();
  if (m_quickBar && m_quickBar->GetSafeHwnd()) {
    CUIntArray presets;
    m_settings.GetVolList(presets);
    m_quickBar->SetVolumes(presets);
  }
  if (notify) NotifyOwner(kMsgQuickTradeChanged);
  return TRUE;
}

void CQuickTradeWnd4::ApplySettingsToLadder() {
  if (m_ladder) {
    m_ladder->SetDblClk(m_settings.m_dblClk != 0);
    m_ladder->SetRBtnDel(m_settings.m_rbtnDel != 0);
    m_ladder->SetColors(QTLadderColors(m_settings.m_colors));
    m_ladder->SetFontSize(m_settings.m_fontSize);
    m_ladder->SetNoConfirmNotice(m_settings.m_showCom != 0);
    // No spread orders while the keyboard orders.
    m_ladder->SetSpread(m_settings.GetSpreadOrder() != 0, m_settings.m_spreadPt, m_settings.m_spreadNum);
  }
  if (m_book) m_book->SetNoConfirm(m_settings.m_showCom != 0);
}

BOOL CQuickTradeWnd4::RunSettingsSheet() {
  // One modal dialog at a time: with another one up the sheet does not open.
  CModalDialogGuard guard;
  if (!guard.CanShowDialog(this)) return FALSE;
  QTSheetValues v;
  const int fontBefore = m_settings.m_fontSize;
  v.vol = ParseUIntList(m_settings.m_volList);
  v.dblClk = m_settings.m_dblClk;
  v.rbtnDel = m_settings.m_rbtnDel;
  v.showCom = m_settings.m_showCom;
  v.spreadOrder = m_settings.m_spreadOrder;
  v.spreadPt = m_settings.m_spreadPt;
  v.spreadNum = m_settings.m_spreadNum;
  v.fontSize = m_settings.m_fontSize;
  if (!m_settings.m_colors.empty()) v.colors = m_settings.m_colors;
  // The sheet works on a copy: Cancel, from any page, changes nothing.
  CQTSettingDlg4 sheet(this, &v);
  const INT_PTR answer = goxDoModal(&sheet, FALSE, TRUE, FALSE);
  if (answer != IDOK) {
    GoxMainLog()(64).Write("CQuickTradeWnd4::OnBtFuncSet()--User Click Cancel");
    if (answer == IDCANCEL && m_hWnd) FocusLadderInKeyMode();
    return FALSE;
  }
  CQuickTradeSettings edited = m_settings;
  CUIntArray presets;
  for (const unsigned q : v.vol) presets.Add(q);
  edited.SetVolList(presets);
  edited.m_dblClk = v.dblClk;
  edited.m_rbtnDel = v.rbtnDel;
  edited.m_showCom = v.showCom;
  edited.m_spreadOrder = v.spreadOrder;
  edited.m_spreadPt = v.spreadPt;
  edited.m_spreadNum = v.spreadNum;
  edited.m_fontSize = v.fontSize;
  edited.m_colors = v.colors;
  SaveQuickTradeNoConfirm(edited.m_index, edited.m_showCom != 0);
  // The window takes the sheet's settings and the session window stores them.
  ApplySettings(&edited, TRUE);
  if (m_settings.m_fontSize != fontBefore && m_dialog) m_dialog->ApplyFontSize();
  if (m_dialog) m_dialog->SetCaptionMark(m_settings.m_keyEnable);
  GoxMainLog()(64).Write("CQuickTradeWnd4::OnBtFuncSet()--User Save the ConfirmCheck Setting : %s",
                         m_settings.m_showCom ? "TRUE" : "FALSE");
  ShowOrderFields();
  if (m_hWnd) FocusLadderInKeyMode();
  return TRUE;
}

BOOL CQuickTradeWnd4::HandleKey(int key) {
  switch (key) {
    case VK_ESCAPE:
      // The dialog closes as its close box closes it.
      if (m_dialog && m_dialog->GetSafeHwnd()) m_dialog->PostMessage(WM_CLOSE);
      return TRUE;
    case VK_HOME:
      if (m_ladder) m_ladder->ToggleFiveCenter();
      return TRUE;
    case VK_INSERT:
      // Everything asked again: the working orders and the quote.
      RequestFullRefresh();
      return TRUE;
    default:
      return FALSE;
  }
}

void CQuickTradeWnd4::ShowOrderFields() {
  if (!m_hWnd || !m_quickBar) return;
  CUIntArray presets;
  m_settings.GetVolList(presets);
  m_quickBar->SetVolumes(presets);
  m_quickBar->ResetOrderFields();
  OnOrderFieldsChanged();
}

void CQuickTradeWnd4::OnOrderFieldsChanged() {
  if (m_quickBar) m_quickBar->SaveOrderFields();
  if (m_book) {
    m_book->SetCond(m_settings.m_lastCond);
    m_book->SetOffset(m_settings.m_lastOffset);
  }
}

void CQuickTradeWnd4::OnVolumeChanged() {
  const int v = BarVolume();
  // The ladder's orders take the quantity as it stands (an unusable one is refused by name).
  if (m_book) m_book->SetVolume(v);
  // The quantity is this window's own: the session window hears of it when the window closes.
  if (v > 0) m_settings.m_volume = v;
}

BOOL CQuickTradeWnd4::FillFromQuickBar(COrder* order, CString* reason) {
  CDealMgr* deal = DealMgr();
  CQuickBarBase4* bar = m_quickBar ? m_quickBar->CurrentBar() : nullptr;
  CString symbol;
  int kind = -1;
  UINT problem = 0;
  if (!deal || deal->GetActServiceTSID().IsEmpty() || BarAccount().IsEmpty()) problem = IDS_QT_ACCOUNT;
  else if (!bar || !bar->GetEnteredSymbol(symbol, kind) || kind != m_quickBar->CurrentIndex()) problem = IDS_QT_SYMBOL;
  else if (BarVolume() <= 0) problem = IDS_QT_VOLUME;
  else if (!m_quickBar->FillOrder(order)) problem = IDS_QT_SYMBOL;
  if (problem) {
    // The field's own label names what is missing or wrong.
    if (reason) *reason = LoadSessionText(problem) + " ?";
    return FALSE;
  }
  return TRUE;
}

// ---- The session window's side ----

void CFrameMgr::EnsureQuickTradeSettings() {
  std::string path;
  for (int i = 0; i < 5; ++i) {
    if (m_qtSettings[i]) continue;
    m_qtSettings[i] = std::make_unique<CQuickTradeSettings>(i);
    if (path.empty()) {
      std::string folder;
      GetModuleUserDataFolder(folder);
      path = PosixPathFromWin(folder.c_str()) + "/QTBarSetting.xml";
    }
    // What the last run kept; a window of this run is not shown until it is opened.
    LoadQuickBarSettingsFile(path, m_qtSettings[i].get());
    m_qtSettings[i]->m_shown = FALSE;
    m_qtSettings[i]->m_showCom = LoadQuickTradeNoConfirm(i) ? 1 : 0;
  }
}

BOOL CFrameMgr::ShowQuickTradeDialog(HWND frame) {
  EnsureQuickTradeSettings();
  MgrVorn* vorn = GetMgrVorn();
  const int state = vorn ? vorn->GetConnState() : 0;
  if (state != 2 && state != 3) {
    AppMessageBox(m_hWnd, LoadSessionText(IDS_QT_LOGIN_FIRST), 0);
    return TRUE;
  }
  int slot = 0;
  while (slot < 5 && m_qtDialogs[slot] && m_qtDialogs[slot]->GetSafeHwnd() && m_qtDialogs[slot]->IsWindowVisible()) ++slot;
  if (slot >= 5) return FALSE;
  CQuickTradeSettings* s = m_qtSettings[slot].get();
  s->m_shown = FALSE;
  // A window opens with keyboard ordering off: keys place orders only after the user turns it
  // on in that window (and accepts its notice), so the opening notice is the plain one.
  s->m_keyEnable = FALSE;
  CWnd* parent = CWnd::FromHandle(frame ? frame : (m_frames.empty() ? m_hWnd : m_frames.front()));
  if (!CQuickTradeDlg3::ShowMsg(parent, s->m_keyEnable)) return TRUE;
  if (m_qtDialogs[slot] && !m_qtDialogs[slot]->GetSafeHwnd()) m_qtDialogs[slot].reset();
  if (!m_qtDialogs[slot]) {
    auto dlg = std::make_unique<CQuickTradeDlg3>();
    if (!dlg->CreateSlot(parent, slot)) return FALSE;
    m_qtDialogs[slot] = std::move(dlg);
  }
  CQuickTradeDlg3* dlg = m_qtDialogs[slot].get();
  dlg->SetOwnerWnd(m_hWnd);
  dlg->ShowWindow(SW_SHOW);
  s->m_shown = TRUE;
  dlg->OpenWithSettings(s);
  // The window comes back at its stored corner (one off the virtual screen at the origin), in its
  // stored size when it has one. One never placed opens centred on its frame: at the screen's
  // corner it would stay on top of the frame's menu and toolbars.
  const bool placed = s->m_x != 0 || s->m_y != 0 || s->m_cx != 0 || s->m_cy != 0;
  const POINT at = s->GetDlgPos();
  if (s->m_cx >= 1 && s->m_cy >= 1)
    dlg->MoveWindow(at.x, at.y, s->m_cx, s->m_cy);
  else if (placed)
    dlg->SetWindowPos(nullptr, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  else
    dlg->CenterWindow(parent);
  return TRUE;
}

BOOL CFrameMgr::SyncQuickTradeSettings(const CQuickTradeSettings* changed) {
  if (!changed) return FALSE;
  EnsureQuickTradeSettings();
  for (int i = 0; i < 5; ++i) {
    if (m_qtSettings[i]->m_index == changed->m_index) continue;
    m_qtSettings[i]->CopySharedFrom(changed);
    if (m_qtDialogs[i] && m_qtDialogs[i]->GetSafeHwnd()) m_qtDialogs[i]->SyncWithSettings(m_qtSettings[i].get());
  }
  return TRUE;
}

LRESULT CFrameMgr::OnQuickTradeMessage(UINT msg, WPARAM wp, LPARAM lp) {
  EnsureQuickTradeSettings();
  if (msg == kMsgQuickTradeRemove) {
    for (auto& d : m_qtDialogs)
      if (d && reinterpret_cast<WPARAM>(d.get()) == wp) {
        std::unique_ptr<CQuickTradeDlg3> gone = std::move(d);
        if (gone->GetSafeHwnd()) gone->DestroyWindow();
        break;
      }
    return 1;
  }
  const auto* s = reinterpret_cast<const CQuickTradeSettings*>(lp);
  if (!s) return 1;
  bool matched = false;
  for (auto& own : m_qtSettings)
    if (own->m_index == s->m_index) {
      own->CopyFrom(*s);
      matched = true;
    }
  if (msg == kMsgQuickTradeChanged || matched) SyncQuickTradeSettings(s);
  return 1;
}

namespace {
const char kQuickTradeSection[] = "QuickTrade";
std::string NoConfirmName(int index) { return "NoConfirm" + std::to_string(index); }
}  // namespace

BOOL LoadQuickTradeNoConfirm(int index) {
  const std::string stored = RegReadText(kQuickTradeSection, NoConfirmName(index).c_str());
  // Only this user's protected "1" turns the confirmation off; anything else keeps it.
  return !stored.empty() && DecodeStoredSecret(stored) == "1";
}

void SaveQuickTradeNoConfirm(int index, BOOL on) {
  const std::string stored = EncodeStoredSecret(on ? "1" : "0");
  if (!stored.empty()) RegWriteText(kQuickTradeSection, NoConfirmName(index).c_str(), stored);
}

BOOL CFrameMgr::SaveQuickBarSettings() {
  EnsureQuickTradeSettings();
  const CQuickTradeSettings* all[5] = {m_qtSettings[0].get(), m_qtSettings[1].get(), m_qtSettings[2].get(),
                                       m_qtSettings[3].get(), m_qtSettings[4].get()};
  std::string folder;
  GetModuleUserDataFolder(folder);
  return SaveQuickBarSettingsFile(PosixPathFromWin(folder.c_str()) + "/QTBarSetting.xml", all);
}

BOOL SaveQuickBarSettingsFile(const std::string& path, const CQuickTradeSettings* const settings[5]) {
  return AtomicWriteFile(path, QuickBarSettingsText(settings), 0644) == 0 ? TRUE : FALSE;
}

void CFrameMgr::PostQuickTradeAccounts() {
  // Posted: a logout clears the service's accounts after its listeners heard of it.
  for (auto& d : m_qtDialogs)
    if (d && d->GetSafeHwnd()) d->PostMessage(kMsgQuickTradeAccounts);
}

void CFrameMgr::CloseQuickTrade() {
  CloseOrderDialog();
  for (auto& d : m_qtDialogs)
    if (d) {
      std::unique_ptr<CQuickTradeDlg3> gone = std::move(d);
      if (gone->GetSafeHwnd()) gone->DestroyWindow();
    }
  SaveQuickBarSettings();
}

// ---- The order dialog ----

namespace {

std::unique_ptr<CMiniTradeTabDlg>& OrderDialog() {
  static std::unique_ptr<CMiniTradeTabDlg> dlg;
  return dlg;
}

BOOL ActiveServiceConnected() {
  CDealMgr* deal = DealMgr();
  if (deal == nullptr) return FALSE;
  int state = 0;
  if (ITSObject* ts = deal->GetTSObject(deal->GetActServiceTSID())) {
    ts->GetState(&state);
    ts->Release();
  }
  return state == 2 || state == 3;
}

}  // namespace

BOOL ShowOrderDialog(HWND session, HWND frame, const COrder* order) {
  std::unique_ptr<CMiniTradeTabDlg>& dlg = OrderDialog();
  if (dlg && !dlg->GetSafeHwnd()) dlg.reset();
  if (!frame && GetFrameMgr() && !GetFrameMgr()->MainFrames().empty()) frame = GetFrameMgr()->MainFrames().front();
  if (!frame) return FALSE;
  BOOL made = FALSE;
  if (!dlg) {
    auto dialog = std::make_unique<CMiniTradeTabDlg>();
    if (!dialog->CreateDlg(CWnd::FromHandle(session))) return FALSE;
    // The program's message boxes may be owned by it while it is the window in front.
    HWND self = dialog->GetSafeHwnd();
    goxSetFilterHwnd(&self, 1, 1);
    dlg = std::move(dialog);
    made = TRUE;
  }
  dlg->SetOwnerFrame(frame);
  if (dlg->IsIconic()) {
    dlg->ShowWindow(SW_HIDE);
    dlg->ShowWindow(SW_SHOWNORMAL);
  }
  if (!order || !IsIconic(frame)) {
    RECT fr = {};
    ::GetWindowRect(frame, &fr);
    CRect rc;
    dlg->GetWindowRect(&rc);
    const int x = fr.left + (fr.right - fr.left - rc.Width()) / 2, y = fr.top + (fr.bottom - fr.top - rc.Height()) / 2;
    dlg->SetWindowPos(nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  if (made) {
    dlg->ClearTabs();
    dlg->AddTabs(-1);
  }
  // The service may have logged in (or out) since the forms last listed its accounts.
  dlg->UpdateTradeService();
  if (!order) {
    dlg->SetTT11Mode(FALSE);
    if (dlg->IsWindowVisible()) {
      dlg->ShowWindow(SW_HIDE);
    } else {
      dlg->ShowWindow(SW_SHOW);
      dlg->SetForegroundWindow();
    }
    return TRUE;
  }
  COrder copy(*order);
  const int autoPrice = CMiniTradeTabDlg::PrepareOrderForForm(&copy, ActiveServiceConnected());
  dlg->ShowWindow(SW_SHOW);
  dlg->SetForegroundWindow();
  dlg->ShowOrder(&copy, autoPrice);
  // The caller learns whether a form took the order.
  return CMiniTradeTabDlg::TabTypeOfOrder(copy) >= 0 && dlg->SelectedTabType() == CMiniTradeTabDlg::TabTypeOfOrder(copy);
}

CMiniTradeTabDlg* GetOrderDialog() { return OrderDialog().get(); }

void CloseOrderDialog() {
  if (OrderDialog() && OrderDialog()->GetSafeHwnd()) OrderDialog()->DestroyWindow();
  OrderDialog().reset();
}
