/*
 * Implements the settings shared by the pane modes: the font, the user flags, the init flag and
 * the symbol list a pane shows. Font values of 0 or empty mean "not set", and Validate fills them
 * from the system parameters. List ids are completed through the global stock manager, and the
 * functions here check for its absence before using it.
 */
#include "miratholm/layout/settings/CModeData.h"

#include "clientlibs/goxSymbol/CGoxSymbolListMgr.h"
#include "clientlibs/goxSymbol/CListID.h"
#include "clientlibs/goxUtil/CAttrSetHelper.h"
#include "miratholm/common/global/IStockMgr.h"
#include "miratholm/common/global/SysParam.h"
#include "miratholm/common/style/CFontMgr2.h"
#include "miratholm/common/style/PaintHost.h"

IMPLEMENT_DYNCREATE(CModeData, CObject)

CModeData::CModeData(const CModeData& other)
    : CObject(),
      m_nUseSystemFont(other.m_nUseSystemFont),
      m_nUseUserFont(other.m_nUseUserFont),
      m_nUseUserList(other.m_nUseUserList),
      m_nUseUserSymbol(other.m_nUseUserSymbol),
      m_nSyncTradeBar(other.m_nSyncTradeBar),
      m_font(other.m_font),
      m_nInit(other.m_nInit),
      m_nPaneMode(other.m_nPaneMode) {}

// Size 0 first becomes the system default; a size outside the first and last entries of
// kFontSizes, that default included, then becomes GetDefaultFontSize(). Each font face is filled
// only if empty, so a user's choice of one survives.
void CModeData::Validate() {
  const CSysParam& param = GetSysParam();
  int size = m_font.FontSize();
  if (size == 0) size = param.GetDefaultFont();
  if (size < kFontSizes[0] || size > kFontSizes[kFontSizeCount - 1]) size = GetDefaultFontSize();
  m_font.SetFontSize(size);
  CString text, digit;
  param.GetDefaultFontFaces(text, digit);
  if (m_font.TextFontFace().IsEmpty()) m_font.SetTextFontFace(text);
  if (m_font.DigitFontFace().IsEmpty()) m_font.SetDigitFontFace(digit);
}

void CModeData::CopyFrom(const CModeData* other) {}

void CModeData::ResetToDefaults() {
  const CSysParam& param = GetSysParam();
  CString text, digit;
  param.GetDefaultFontFaces(text, digit);
  m_font.SetFontSize(param.GetDefaultFont());
  m_font.SetTextFontFace(text);
  m_font.SetDigitFontFace(digit);
}

// Splits at the first semicolon only: "a;b;c" sends "a" to SetListParam and "b;c" to
// SetExtraParam. An empty part is not passed on, so "a;" sets just the list and ";b" just the
// extra part.
void CModeData::SetParamString(const CString& param, BOOL respectLock) {
  if (param.IsEmpty()) return;
  const int semi = param.Find(';');
  const CString head = semi < 0 ? param : param.Left(semi);
  if (!head.IsEmpty()) SetListParam(head);
  if (param.GetLength() > head.GetLength() + 1) SetExtraParam(param.Mid(head.GetLength() + 1));
}

void CModeData::ResetSharedSettings() {
  // Clears the font to "not set" rather than to today's defaults, so a later Validate picks up the
  // system font then in force.
  if (!m_nUseUserFont) {
    m_font.SetFontSize(0);
    m_font.SetTextFontFace("");
    m_font.SetDigitFontFace("");
  }
  if (!m_nUseUserSymbol) SetSymbolID(CString(), TRUE, FALSE);
}

BOOL CModeData::SaveInitFlag(IAttrSet* set, int version) {
  if (set) CAttrSetHelper(set).SetAttr("Init", m_nInit);
  return TRUE;
}

BOOL CModeData::LoadInitFlag(IAttrSet* set, int version) {
  // A missing set or a missing attribute both load as 1.
  int init = 1;
  if (set) CAttrSetHelper(set).GetOptionalAttr("Init", init, 1);
  m_nInit = init;
  return TRUE;
}

// Copies the base settings only; a null source or the object itself changes nothing.
CModeData& CModeData::CopyBaseFrom(const CModeData* other) {
  if (!other || other == this) return *this;
  // Through a copy, so that copying from an object that shares our font references is safe.
  const CModeData copy(*other);
  m_font = copy.m_font;
  m_nInit = copy.m_nInit;
  m_nUseSystemFont = copy.m_nUseSystemFont;
  m_nUseUserFont = copy.m_nUseUserFont;
  m_nUseUserList = copy.m_nUseUserList;
  m_nUseUserSymbol = copy.m_nUseUserSymbol;
  m_nPaneMode = copy.m_nPaneMode;
  m_nSyncTradeBar = copy.m_nSyncTradeBar;
  return *this;
}

// The answer tells whether the size changed; the font faces are left alone.
BOOL CModeData::ResetFontSize() {
  const int size = GetSysParam().GetDefaultFont();
  if (m_font.FontSize() == size) return FALSE;
  m_font.SetFontSize(size);
  return TRUE;
}

BOOL IsFrameInFullScreenMode2(CWnd* pWnd) {
  IPaintHost* host = GetPaintHost();
  CFrameWnd* frame = host->FindOwnerFrame(pWnd);
  return frame && host->IsFullScreenNoToolBar(frame);
}

int SaveSymbolListToMgr(CListID* id) { return g_pStockMgr && id ? g_pStockMgr->SaveSymbolList(id) : FALSE; }

// Rebuilds the id from type and id text, for example type 2 and "24" as "2,24", then looks up a
// display name. Without a list manager the id keeps just its type and text.
void FillListIDFromType(CListID* id, int* type, CString* idText) {
  if (id == nullptr || type == nullptr || idText == nullptr) return;
  CString text;
  text.Format("%d,%s", *type, idText->GetString());
  id->FromString(text);  // forgets the name and symbols of the list it stood for
  CGoxSymbolListMgr* lists = g_pStockMgr ? g_pStockMgr->GetSymbolListMgr() : nullptr;
  if (lists == nullptr) return;
  CString name, symbols;
  const int t = *type;
  if (t == 1) {
    lists->GetGoxSymbolListName(*idText, name, 1);
    // Only type 1 also gets its symbols here; for the other types the symbol text stays empty.
    lists->GetSymoblIDList(*idText, symbols, 1);
  } else if (t == 2 || t == 3) {
    // The group lookup numbers its kinds differently: list type 2 asks for kind 1, while type 3
    // asks for 3.
    lists->GetGroupName(t == 2 ? 1 : 3, *idText, name, 1);
  } else if (t == 6) {
    lists->GetGoxSymbolListName(*idText, name, 6);
  } else if (t >= 103) {
    lists->GetGroupName(t, *idText, name, 1);
  } else {
    // The remaining types borrow only the name of the default list; the id keeps its own type and
    // text. With no default list the name is empty.
    GoxSymbolListInfo info{};
    const int index = lists->GetDefaultListIdx();
    if (index >= 0 && lists->GetGoxSymbolListInfo(index, &info, 1)) lists->GetGoxSymbolListName(info.szID, name, 1);
  }
  id->SetNameAndList(name, symbols);
}

BOOL CModeData::ResolveListID(CListID* id, BOOL flag) {
  if (id && g_pStockMgr) g_pStockMgr->ResolveListID(g_pStockMgr->GetSymbolListMgr(), id, flag);
  return TRUE;
}

void CModeData::RefreshListName(CListID* id) {
  CGoxSymbolListMgr* lists = id && g_pStockMgr ? g_pStockMgr->GetSymbolListMgr() : nullptr;
  if (lists == nullptr) return;
  // The name is saved before the manager's data is applied and then put back beside the refreshed
  // symbols, so a name the id already had wins. An id without a name keeps what the manager gave.
  const CString own = id->GetName();
  id->SetNameAndList(lists);
  if (!own.IsEmpty()) id->SetNameAndList(own, id->GetSymbolList());
}

namespace {
// The id text the list an id stands for goes by now. The symbol library's id carries no key
// apart from its own id text, so it is that text.
CString CurrentListKey(const CListID& id) { return id.GetID(); }

// The stock manager resolves the id against its list manager, then the id applies its own type
// and id text again, so that what it derives from them is fresh.
void ResolveAndReapply(CListID* id) {
  if (g_pStockMgr) g_pStockMgr->ResolveListID(g_pStockMgr->GetSymbolListMgr(), id, FALSE);
  const CString text = id->GetID();
  // Read after the resolve and restored after SetData, so the name and symbols the resolve
  // produced are kept.
  const CString name = id->GetName(), symbols = id->GetSymbolList();
  id->SetData(id->GetType(), text, FALSE);
  id->SetNameAndList(name, symbols);
}
}  // namespace

void CModeData::SyncListID(int type) {
  if (!HasListID()) return;
  if (CListID* id = GetListID(FALSE)) {
    const CString key = CurrentListKey(*id);
    if (key == id->GetID()) return;
    if (!key.IsEmpty()) {
      id->SetData(type, key, TRUE);
      id->SetNameAndList("", "");
    }
    ResolveAndReapply(id);
    return;
  }
  // With no list id yet, a default one is resolved and handed over. It is a local that ends with
  // this call, so SetListID must copy it and not keep the pointer.
  CListID fresh;
  ResolveAndReapply(&fresh);
  SetListID(&fresh);
}
