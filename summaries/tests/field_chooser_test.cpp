// The summary-field chooser without widgets: moving fields between the
// lists, the enabled commands, run index texts read and written, and the
// choice applied to the project.
#include <gtest/gtest.h>

#include "project/project.h"
#include "summaries/field_chooser.h"

namespace quelda {
namespace {

// A project whose catalogues hold `top` and `second` names "T<k>" / "S<k>".
Project CatalogueProject(int top, int second) {
  Project p;
  p.summaryFieldCount[0] = static_cast<std::int16_t>(top);
  p.summaryFieldCount[1] = static_cast<std::int16_t>(second);
  for (int k = 0; k < top; ++k) p.summaryFieldNames(0, k) = "T" + std::to_string(k);
  for (int k = 0; k < second; ++k) p.summaryFieldNames(1, k) = "S" + std::to_string(k);
  return p;
}

using Numbers = std::vector<int>;

void Mark(ChooserList& list, std::initializer_list<int> positions) {
  std::fill(list.marked.begin(), list.marked.end(), false);
  for (int p : positions) list.marked[static_cast<std::size_t>(p)] = true;
}

TEST(FieldChooser, OffersTheFirstThirtyThreeSecondLevelFieldsAtMost) {
  struct Case {
    int second, offered;
  };
  for (const Case c : {Case{34, 33}, Case{50, 33}, Case{33, 33}, Case{5, 5}, Case{0, 0}}) {
    const FieldChooser chooser(CatalogueProject(49, c.second));
    EXPECT_EQ(chooser.Offered(0), 49);
    EXPECT_EQ(chooser.Offered(1), c.offered) << c.second;
    EXPECT_EQ(chooser.Available(1).Size(), c.offered);
  }
}

TEST(FieldChooser, RemoveGoesBackToTheCataloguePlace) {
  FieldChooser chooser(CatalogueProject(6, 4));
  ASSERT_EQ(chooser.LoadIndexText("3\r\n4\r\n1\r\n2\r\n1\r\n0\r\n"), FieldChooser::LoadResult::Loaded);
  EXPECT_EQ(chooser.Selected(0).numbers, (Numbers{4, 1, 2}));
  EXPECT_EQ(chooser.Available(0).numbers, (Numbers{0, 3, 5}));
  Mark(chooser.Selected(0), {1});
  chooser.Remove(0);
  EXPECT_EQ(chooser.Available(0).numbers, (Numbers{0, 1, 3, 5}));
  EXPECT_EQ(chooser.Available(0).current, 1);
  EXPECT_EQ(chooser.Available(0).marked, (std::vector<bool>{false, true, false, false}));
  EXPECT_EQ(chooser.Selected(0).numbers, (Numbers{4, 2}));
  // The item that took the removed one's place is chosen next.
  EXPECT_EQ(chooser.Selected(0).current, 1);
  // Two at once, one of them the last field.
  Mark(chooser.Selected(0), {0, 1});
  chooser.Remove(0);
  EXPECT_EQ(chooser.Available(0).numbers, (Numbers{0, 1, 2, 3, 4, 5}));
  EXPECT_TRUE(chooser.Selected(0).Empty());
  EXPECT_FALSE(chooser.DeleteEnabled(0));
  EXPECT_FALSE(chooser.OkEnabled());
}

TEST(FieldChooser, InsertedItemsFollowTheCurrentItemInTheirOrder) {
  FieldChooser chooser(CatalogueProject(6, 4));
  chooser.LoadIndexText("3\r\n4\r\n1\r\n2\r\n1\r\n0\r\n");
  ChooserList& selected = chooser.Selected(0);
  selected.current = 1;  // the second item
  Mark(chooser.Available(0), {0, 1, 2});
  chooser.Insert(0);
  EXPECT_EQ(selected.numbers, (Numbers{4, 1, 0, 3, 5, 2}));
  // The last item moved is the chosen one.
  EXPECT_EQ(selected.current, 4);
  EXPECT_EQ(selected.marked, (std::vector<bool>{false, false, false, false, true, false}));
  EXPECT_TRUE(chooser.Available(0).Empty());
  EXPECT_FALSE(chooser.TransferEnabled(0));
  // Into an empty list, and without a current item: from the top.
  chooser.RemoveAll(1);
  EXPECT_FALSE(chooser.OkEnabled());
  Mark(chooser.Available(1), {3, 1});
  chooser.Insert(1);
  EXPECT_EQ(chooser.Selected(1).numbers, (Numbers{1, 3}));
  EXPECT_EQ(chooser.Available(1).numbers, (Numbers{0, 2}));
  // The available list chooses the item now where the last one was taken.
  EXPECT_EQ(chooser.Available(1).current, 1);
  EXPECT_TRUE(chooser.OkEnabled());
}

TEST(FieldChooser, LoadsIndexTexts) {
  struct Case {
    const char* text;
    FieldChooser::LoadResult result;
    Numbers top, second;
    bool ok;
  };
  using R = FieldChooser::LoadResult;
  const Case cases[] = {
      // Repeated numbers and numbers the level does not offer are skipped
      // (a new project's index selects second-level field 33).
      {"3\r\n2\r\n2\r\n40\r\n3\r\n33\r\n5\r\n0\r\n\"RUN\"\r\n", R::Loaded, {2}, {5, 0}, true},
      {"2\r\n1\r\nx\r\n", R::NotANumber, {1}, {}, false},
      {"3\r\n1\r\n2\r\n", R::EndedEarly, {1, 2}, {}, false},
      {"", R::Loaded, {}, {}, false},
      {"1,4,2,0,3", R::Loaded, {4}, {0, 3}, true},
  };
  for (const Case& c : cases) {
    Project p = CatalogueProject(6, 34);
    FieldChooser chooser(p);
    EXPECT_EQ(chooser.LoadIndexText(c.text), c.result) << c.text;
    EXPECT_EQ(chooser.Selected(0).numbers, c.top) << c.text;
    EXPECT_EQ(chooser.Selected(1).numbers, c.second) << c.text;
    EXPECT_EQ(chooser.OkEnabled(), c.ok) << c.text;
    // Every offered field stands in exactly one list of its level.
    for (int level = 0; level <= 1; ++level)
      EXPECT_EQ(chooser.Available(level).Size() + chooser.Selected(level).Size(), chooser.Offered(level));
  }
}

TEST(FieldChooser, SavedIndexReadsBackWithEveryRunName) {
  FieldChooser chooser(CatalogueProject(8, 5));
  chooser.LoadIndexText("3\r\n7\r\n0\r\n3\r\n2\r\n4\r\n1\r\n");
  const std::string text = chooser.IndexText({"ALPHA", "ALPHA1_0\\a", "BETA"});
  EXPECT_EQ(text, "3\r\n7\r\n0\r\n3\r\n2\r\n4\r\n1\r\n\"ALPHA\"\r\n\"ALPHA1_0\\a\"\r\n\"BETA\"\r\n");
  FieldChooser again(CatalogueProject(8, 5));
  again.LoadIndexText(text);
  EXPECT_EQ(again.Selected(0).numbers, (Numbers{7, 0, 3}));
  EXPECT_EQ(again.Selected(1).numbers, (Numbers{4, 1}));
}

// A field the index selects but the dialog does not list (a new project's
// second-level field 33, "Warnings", past the 33 offered) is neither shown
// nor lost: OK and Save As write it back in its place.
TEST(FieldChooser, FieldsTheDialogDoesNotListStayInTheIndex) {
  Project p = CatalogueProject(6, 34);
  FieldChooser chooser(p);
  ASSERT_EQ(chooser.LoadIndexText("2\r\n1\r\n40\r\n3\r\n5\r\n33\r\n0\r\n\"RUN\"\r\n"),
            FieldChooser::LoadResult::Loaded);
  EXPECT_EQ(chooser.Selected(1).numbers, (Numbers{5, 0}));
  EXPECT_EQ(chooser.IndexText({"RUN"}), "2\r\n1\r\n40\r\n3\r\n5\r\n33\r\n0\r\n\"RUN\"\r\n");
  // A field inserted and one removed: the unlisted one keeps its place.
  chooser.Selected(1).current = 1;
  Mark(chooser.Available(1), {0});
  chooser.Insert(1);
  EXPECT_EQ(chooser.Selected(1).numbers, (Numbers{5, 0, 1}));
  EXPECT_EQ(chooser.SelectedNumbers(1), (Numbers{5, 33, 0, 1}));
  chooser.Apply(p);
  EXPECT_EQ(p.summarySelectedCount[1], 4);
  EXPECT_EQ(p.summaryFieldChosen(1, 33), -1);
  EXPECT_EQ(p.summarySelectedFields(1, 1), 33);
  EXPECT_EQ(p.summarySelectedCount[0], 2);
  EXPECT_EQ(p.summarySelectedFields(0, 1), 40);
}

TEST(FieldChooser, ApplyMakesTheChoiceTheProjectsOnly) {
  Project p = CatalogueProject(6, 4);
  p.summarySelectedCount[0] = 3;
  for (int i = 0; i < 3; ++i) {
    const int n = std::vector<int>{4, 1, 2}[static_cast<std::size_t>(i)];
    p.summarySelectedFields(0, i) = static_cast<std::int16_t>(n);
    p.summaryFieldChosen(0, n) = -1;
  }
  p.summarySelectedCount[1] = 1;
  p.summarySelectedFields(1, 0) = 3;
  p.summaryFieldChosen(1, 3) = -1;
  p.summaryOrder = "2";
  const Project before = p;

  FieldChooser chooser(p);
  chooser.LoadIndexText("3\r\n4\r\n1\r\n2\r\n1\r\n3\r\n");
  // The same fields in a new order: 4 moved to the end.
  Mark(chooser.Selected(0), {0});
  chooser.Remove(0);
  Mark(chooser.Available(0), {chooser.Available(0).current});
  chooser.Selected(0).current = 1;
  chooser.Insert(0);
  ASSERT_EQ(chooser.Selected(0).numbers, (Numbers{1, 2, 4}));
  chooser.order = "1";
  // Nothing reaches the project before Apply (Cancel leaves it so).
  EXPECT_EQ(p.summaryOrder, "2");
  EXPECT_EQ(p.summarySelectedFields(0, 0), 4);

  const auto r = chooser.Apply(p);
  EXPECT_FALSE(r.setChanged[0]);
  EXPECT_TRUE(r.orderChanged[0]);
  EXPECT_FALSE(r.setChanged[1]);
  EXPECT_FALSE(r.orderChanged[1]);
  EXPECT_TRUE(r.layoutChanged);
  EXPECT_EQ(p.summaryOrder, "1");
  EXPECT_EQ(p.summarySelectedFields(0, 0), 1);
  EXPECT_EQ(p.summarySelectedFields(0, 2), 4);

  // Another set: count, numbers and marks are replaced.
  Project q = before;
  FieldChooser other(q);
  other.LoadIndexText("2\r\n0\r\n5\r\n1\r\n3\r\n");
  const auto r2 = other.Apply(q);
  EXPECT_TRUE(r2.setChanged[0]);
  EXPECT_EQ(q.summarySelectedCount[0], 2);
  EXPECT_EQ(q.summarySelectedFields(0, 1), 5);
  for (int k = 0; k < 6; ++k) EXPECT_EQ(q.summaryFieldChosen(0, k), (k == 0 || k == 5) ? -1 : 0) << k;
  EXPECT_FALSE(r2.setChanged[1]);
  EXPECT_FALSE(r2.layoutChanged);
}

}  // namespace
}  // namespace quelda
