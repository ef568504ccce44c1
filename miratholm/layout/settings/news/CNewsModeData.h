// The news pane's settings (pane mode 11): the pane type (1 headlines, 2 headlines with the
// story below, 3 scrolling ticker), the ticker's speed, the title line, the split sizes and the
// headline filters by watch list, provider and category, with the fonts of the shared part.
// Every setting persists as an attribute of the mode's element. UI thread only.
//
// CNewsSourceRecords is a snapshot of the providers the login allows and of the news categories,
// as fixed records; whoever holds the news service installs the filler (SetFiller).
#pragma once
#include <cstring>
#include <functional>
#include <vector>

#include "clientlibs/goxSymbol/CListID.h"
#include "miratholm/layout/settings/CModeData.h"
#include "platform/mfc/CStringArray.h"

struct ModeField;

class CNewsModeData : public CModeData {
  DECLARE_DYNCREATE(CNewsModeData)

 public:
  CNewsModeData();
  CNewsModeData(const CNewsModeData& other);
  CNewsModeData& operator=(const CNewsModeData&) = delete;

  // The fonts, the list and every news setting; not the shared flag words.
  void CopyValues(const CNewsModeData& other);
  // The base checks (font size and faces), then the list: a user list's symbols are stored
  // with the stock manager and the id is resolved against its symbol lists.
  void Validate() override;
  // Stores a user list's symbols as a symbol list of the stock manager; FALSE for other lists.
  BOOL SaveWatchList();
  // The watch list's name and symbols as the stock manager's symbol lists hold them now.
  void RefreshWatchListName();
  void CopyFrom(const CModeData* other) override;
  // The fonts and the watch list only: the display and the filters stay.
  void ResetToDefaults() override;
  // A link's text: the keyword of all news turns every filter off; a provider id the login may
  // use (before the first ';' or '|') becomes the one provider of the provider filter.
  void SetParamString(const CString& param, BOOL respectLock) override;
  BOOL Save(IAttrSet* set, int version) override;
  BOOL Load(IAttrSet* set, int version) override;
  // The watch list, first resolved against the stock manager's symbol lists (a list that no
  // longer exists reads as the default list).
  CListID* GetListID(BOOL resolve) override;
  void SetListID(CListID* id) override;
  BOOL HasListID() override { return TRUE; }
  // The list commands wait for the symbol filter to be turned on.
  BOOL IsListCommandLocked(UINT) override { return m_nFilterSymbol == 0; }

  int GetType() const { return m_nType; }
  void SetType(int v) { m_nType = v; }
  // The list's and the article's height shares; a pair that sums to 0 is stored back as 1 and 1.
  void GetSplitSizes(int* top, int* down);
  void SetSplitSizes(const int* top, const int* down);
  void SetCategories(const CStringArray& ids);
  void SetProviders(const CStringArray& ids);

  int m_nType = 1;
  int m_nSpeed = 2;
  int m_nShowTitle = 1;
  int m_nShowDetailWnd = 0;
  int m_nFilterSymbol = 0;
  int m_nFilterProvider = 0;
  int m_nFilterCat = 0;
  int m_nTopSize = 1;
  int m_nDownSize = 1;
  CStringArray m_arProvider;
  CStringArray m_arCat;
  CListID m_listID;

 private:
  // The persisted settings, each once: key, member, default.
  static const std::vector<ModeField>& Fields();
};

// A provider record: id text at offset 0, name text at offset 5.
struct NewsProviderRecord {
  char id[5];
  char name[49];
};
static_assert(sizeof(NewsProviderRecord) == 54);
// A category record: parent id (empty for a top-level category) at 0, id at 13, name at 26.
struct NewsCategoryRecord {
  char parent[13];
  char id[13];
  char name[54];
};
static_assert(sizeof(NewsCategoryRecord) == 80);

class CNewsSourceRecords {
 public:
  using Filler = std::function<void(CNewsSourceRecords&)>;
  // The process's filler; without one a refreshed snapshot is empty.
  static void SetFiller(Filler filler);
  // Empties the snapshot and asks the filler for it.
  void Refresh();
  // Texts are cut to their fields and always end in a NUL.
  void AddProvider(const char* id, const char* name);
  void AddCategory(const char* parent, const char* id, const char* name);

  int GetProviderCount() const { return static_cast<int>(m_providers.size()); }
  // Copies record index to out; FALSE for a bad index or a NULL out.
  BOOL GetProvider(int index, void* out) const;
  int GetCategoryCount() const { return static_cast<int>(m_categories.size()); }
  BOOL GetCategory(int index, void* out) const;

 private:
  std::vector<NewsProviderRecord> m_providers;
  std::vector<NewsCategoryRecord> m_categories;
};
