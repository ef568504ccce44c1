// The chart drawing-object passes over a stand-in tool list and tool manager: which objects each
// pass draws on which area (the pane's area-name hook included), the default colours an unset
// object takes from the scheme once (and the set's tool text saved again), the kinds that keep
// theirs, the modify tool's final call, and nothing without a list or a manager.
#include "miratholm/common/paint/ChartToolPasses.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/PaintHost.h"

namespace {

struct Obj : IChartToolObject {
  int kind = 1;
  CString area = "Main";
  int index = 0;
  BYTE flag = 0;
  int line = -1, fill = -1;
  CString name;  // which object it is, for the draw log

  int GetKind() const override { return kind; }
  CString GetAreaName() const override { return area; }
  void SetAreaName(const CString& s) override { area = s; }
  int GetAreaIndex() const override { return index; }
  BYTE GetFlag() const override { return flag; }
  int GetLineColor() const override { return line; }
  int GetFillColor() const override { return fill; }
  void SetColors(int l, int f) override {
    line = l;
    fill = f;
  }
  std::unique_ptr<IChartToolObject> Clone() const override { return std::make_unique<Obj>(*this); }
};

struct List : IChartToolList {
  std::vector<std::unique_ptr<Obj>> objects;
  CString saved;  // the set's tool text
  int updates = 0;
  int GetCount() const override { return static_cast<int>(objects.size()); }
  IChartToolObject* GetAt(int i) override { return objects[static_cast<size_t>(i)].get(); }
  void UpdateToolData() override {
    ++updates;
    saved.Empty();
    for (auto& o : objects) saved.AppendFormat("%s:%d:%d;", (LPCSTR)o->name, o->line, o->fill);
  }
  Obj* Add(const char* name, int kind, const char* area = "Main", int index = 0, BYTE flag = 0) {
    auto o = std::make_unique<Obj>();
    o->name = name;
    o->kind = kind;
    o->area = area;
    o->index = index;
    o->flag = flag;
    objects.push_back(std::move(o));
    return objects.back().get();
  }
};

struct Drawn {
  int kind;
  std::string name, area;
  int line, fill;
  bool isListObject;
};

struct Mgr : IChartToolMgr {
  List* list = nullptr;
  BOOL current = TRUE;
  std::vector<Drawn> drawn;
  BOOL HasCurrentTool() override { return current; }
  void DrawObject(int kind, IChartToolPane*, CDC*, IChartToolObject* object, void* extra) override {
    EXPECT_EQ(extra, this);
    auto* o = dynamic_cast<Obj*>(object);
    if (!o) {
      drawn.push_back({kind, "", "", 0, 0, false});
      return;
    }
    bool own = false;
    for (auto& mine : list->objects) own |= mine.get() == o;
    drawn.push_back({kind, (LPCSTR)o->name, (LPCSTR)o->area, o->line, o->fill, own});
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> n;
    for (const Drawn& d : drawn) n.push_back(d.kind == 0 && d.name.empty() ? "<marks>" : d.name + "@" + d.area);
    return n;
  }
};

struct Pane : IChartToolPane {
  IChartToolMgr* mgr = nullptr;
  IChartToolList* list = nullptr;
  std::function<void(CString*)> hook;
  IChartToolMgr* GetChartToolMgr() override { return mgr; }
  IChartToolList* GetChartToolList() override { return list; }
  void HookAreaName(CString* name) override {
    if (hook) hook(name);
  }
};

struct Host : IPaintHost {
  CColorScheme scheme;
  CColorScheme* GetColorScheme(CWnd*) override { return &scheme; }
};

class ChartToolPassTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(CColorScheme::LoadColorsetResource(kColorsetResourceId));
    host.scheme.LoadStyle(0);
    SetPaintHost(&host);
    mgr.list = &list;
    pane.mgr = &mgr;
    pane.list = &list;
  }
  void TearDown() override { SetPaintHost(nullptr); }
  int Color(int id) { return static_cast<int>(host.scheme.GetColor(id)); }

  Host host;
  List list;
  Mgr mgr;
  Pane pane;
};

using Names = std::vector<std::string>;

TEST_F(ChartToolPassTest, EachPassDrawsItsObjectsOfTheAreaThenTheMarks) {
  list.Add("trend", 1);
  list.Add("rect", kChartToolRect);
  list.Add("other-area", 3, "Volume");
  list.Add("other-index", 2, "Main", 1);
  list.Add("flagged", 4, "Main", 0, 1);
  list.Add("circle", kChartToolCircle, "MAIN");  // names match regardless of case
  list.Add("comment", kChartToolComment, "main");

  ForEachChartTool(&pane, nullptr, 0, "Main", &mgr);
  EXPECT_EQ((Names{"trend@Main", "comment@Main", "<marks>"}), mgr.Names());
  mgr.drawn.clear();
  ForEachChartShape(&pane, nullptr, 0, "Main", &mgr);
  EXPECT_EQ((Names{"rect@Main", "circle@Main", "<marks>"}), mgr.Names());
  mgr.drawn.clear();
  ForEachFlaggedChartTool(&pane, nullptr, 0, "Main", &mgr);
  EXPECT_EQ((Names{"flagged@Main"}), mgr.Names());  // no final call
  // Drawing works on copies; the list's objects keep their own area names.
  for (const Drawn& d : mgr.drawn) EXPECT_FALSE(d.isListObject);
  EXPECT_STREQ("MAIN", list.objects[5]->area);
}

TEST_F(ChartToolPassTest, TheHookedNameChoosesTheAreaAndTheDrawnCopyCarriesTheNameAsPassed) {
  list.Add("price", 1, "Price");
  list.Add("flag-price", 4, "Price", 0, 1);
  list.Add("flag-else", 5, "Sub", 0, 1);
  list.Add("flag-else-index", 5, "Sub", 3, 1);
  pane.hook = [](CString* name) { *name = "Price"; };
  ForEachChartTool(&pane, nullptr, 0, "K", &mgr);
  EXPECT_EQ((Names{"price@K", "<marks>"}), mgr.Names());

  // An area whose hooked name is "2" shows every flagged object of its index, each with its
  // own area name; one whose name matches takes the area's name as passed.
  struct Case { const char* hooked; Names drawn; };
  const Case cases[] = {
      {"Price", {"flag-price@K"}},
      {"2", {"flag-else@Sub", "flag-price@Price"}},
      {"Other", {}},
  };
  list.objects[2].swap(list.objects[1]);  // list order decides the drawing order
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hooked);
    std::string hooked = c.hooked;
    pane.hook = [hooked](CString* name) { *name = hooked.c_str(); };
    mgr.drawn.clear();
    ForEachFlaggedChartTool(&pane, nullptr, 0, "K", &mgr);
    EXPECT_EQ(c.drawn, mgr.Names());
  }
}

TEST_F(ChartToolPassTest, UnsetColoursTakeTheKindsDefaultsOnceAndSaveTheToolText) {
  Obj* rect = list.Add("rect", kChartToolRect);
  Obj* trend = list.Add("trend", 1);
  Obj* arrow = list.Add("arrow", kChartToolArrowUp);
  Obj* comment = list.Add("comment", kChartToolComment);
  Obj* inspector = list.Add("inspector", 13);
  Obj* kept = list.Add("kept", 2);
  kept->line = 0x123456;

  ForEachChartShape(&pane, nullptr, 0, "Main", &mgr);
  EXPECT_EQ(Color(280), rect->line);
  EXPECT_EQ(Color(284), rect->fill);
  EXPECT_EQ(1, list.updates);
  CString saved = list.saved;
  ASSERT_FALSE(mgr.drawn.empty());
  EXPECT_EQ(Color(280), mgr.drawn[0].line);  // the drawing copy has the colours too
  EXPECT_EQ(Color(284), mgr.drawn[0].fill);
  ForEachChartShape(&pane, nullptr, 0, "Main", &mgr);
  EXPECT_EQ(1, list.updates);  // set once: the second paint changes nothing
  EXPECT_STREQ(saved, list.saved);

  ForEachChartTool(&pane, nullptr, 0, "Main", &mgr);
  EXPECT_EQ(Color(261), trend->line);
  EXPECT_EQ(-1, trend->fill);
  EXPECT_EQ(-1, arrow->line);  // arrows and comments keep theirs
  EXPECT_EQ(-1, comment->line);
  EXPECT_EQ(0x123456, kept->line);
  // A kind without defaults stays unset (and is saved again on each pass).
  EXPECT_EQ(-1, inspector->line);
  EXPECT_EQ(3, list.updates);

  // The defaults of each kind, and none without a scheme.
  struct Case { int kind, line, fill; };
  const Case cases[] = {{1, 261, -1}, {12, 272, -1}, {kChartToolRect, 280, 284}, {kChartToolCircle, 281, 283},
                        {0, -1, -1}, {13, -1, -1}, {kChartToolComment, -1, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    EXPECT_EQ(c.line < 0 ? -1 : Color(c.line), ChartToolDefaultLineColor(&host.scheme, c.kind));
    EXPECT_EQ(c.fill < 0 ? -1 : Color(c.fill), ChartToolDefaultFillColor(&host.scheme, c.kind));
    EXPECT_EQ(-1, ChartToolDefaultLineColor(nullptr, c.kind));
  }
}

TEST_F(ChartToolPassTest, NothingHappensWithoutAListAManagerOrACurrentTool) {
  Obj* rect = list.Add("rect", kChartToolRect);
  list.Add("flagged", 1, "Main", 0, 1);
  // No current tool: drawn, but the colours stay unset.
  mgr.current = FALSE;
  ForEachChartShape(&pane, nullptr, 0, "Main", &mgr);
  EXPECT_EQ(-1, rect->line);
  EXPECT_EQ(0, list.updates);
  EXPECT_EQ((Names{"rect@Main", "<marks>"}), mgr.Names());
  mgr.current = TRUE;

  // No manager, no list, no pane: nothing drawn, nothing changed.
  Mgr watcher;
  watcher.list = &list;
  pane.mgr = nullptr;
  for (auto pass : {ForEachChartTool, ForEachFlaggedChartTool, ForEachChartShape}) pass(&pane, nullptr, 0, "Main", &watcher);
  EXPECT_EQ(-1, rect->line);
  pane.mgr = &watcher;
  pane.list = nullptr;
  for (auto pass : {ForEachChartTool, ForEachFlaggedChartTool, ForEachChartShape}) pass(&pane, nullptr, 0, "Main", &watcher);
  for (auto pass : {ForEachChartTool, ForEachFlaggedChartTool, ForEachChartShape}) pass(nullptr, nullptr, 0, "Main", &watcher);
  EXPECT_TRUE(watcher.drawn.empty());
  EXPECT_EQ(0, list.updates);
}

}  // namespace
