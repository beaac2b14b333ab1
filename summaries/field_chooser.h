// The summary-field chooser without widgets. For each level (0 the
// top-level fields, one per line of a dam run's summary; 1 the second-level
// fields, one per line of a spillway run's summary) it holds an available
// list in catalogue order and a selected list in the user's order, with the
// marks (extended selection) and the current item the dialog's lists show.
// Insert, Remove and Remove All move fields between them; the enabled state
// of the commands follows; run index texts are read and written; Apply makes
// the choice the project's applied selection.
//
// The dialog copies its lists' marks and current items in before a command
// and shows the lists again after it; nothing here knows a widget.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "project/project.h"

namespace quelda {

// The second level offers at most this many fields, whatever its catalogue
// holds; a shorter catalogue offers only the names it has.
inline constexpr int kSecondLevelFieldsOffered = 33;

struct ChooserList {
  std::vector<int> numbers;  // field numbers in list order
  std::vector<bool> marked;  // the items selected in the list
  int current = -1;          // the item with the focus mark; -1 none

  int Size() const { return static_cast<int>(numbers.size()); }
  bool Empty() const { return numbers.empty(); }
  void Clear();
  void InsertAt(int pos, int number);
  void EraseAt(int pos);
  // Marks only item `pos` and makes it current (nothing for an empty list).
  void SelectOnly(int pos);
  bool operator==(const ChooserList&) const = default;
};

class FieldChooser {
 public:
  // The names of both catalogues as the project holds them; how many each
  // level offers: level 0 its count, level 1 the smaller of 33 and its count.
  explicit FieldChooser(const Project& project);

  int Offered(int level) const { return offered_[level]; }
  const std::string& Name(int level, int number) const;
  ChooserList& Available(int level) { return available_[level]; }
  ChooserList& Selected(int level) { return selected_[level]; }
  const ChooserList& Available(int level) const { return available_[level]; }
  const ChooserList& Selected(int level) const { return selected_[level]; }

  // Moves the marked items of the available list behind the selected list's
  // current item (the first item when none is current), in their order.
  void Insert(int level);
  // Moves the marked items of the selected list back to their catalogue
  // places in the available list.
  void Remove(int level);
  // Empties the selected list; the available list offers the catalogue again.
  void RemoveAll(int level);

  // Every offered field available, none selected.
  void Reset();
  enum class LoadResult { Loaded, EndedEarly, NotANumber };
  // Refills the lists from the catalogues and moves the fields named by the
  // text's items 1-4 into the selected lists. A field number already moved
  // is skipped; one the level does not offer (second-level field 33, say)
  // is kept aside in its place, never shown, and written back by IndexText
  // and Apply: the dialog drops no field it cannot list. An item that is not a whole
  // number stops the load (NotANumber); so does the end of the text inside a
  // list (EndedEarly); the lists keep the fields read so far.
  LoadResult LoadIndexText(std::string_view text);
  // A run index: the selected lists' counts and numbers, then `runNames`.
  std::string IndexText(const std::vector<std::string>& runNames) const;

  // The selected field numbers of a level, in order, with the fields kept
  // aside in their places.
  std::vector<int> SelectedNumbers(int level) const;

  // Enabled states: Insert while the available list has items, Remove and
  // Remove All while the selected list has items; OK and Save As are turned
  // off when a selected list is left empty by Remove, Remove All or a load,
  // and on by an Insert that leaves a list non-empty, by the start of a load
  // and by a save that leaves both lists non-empty.
  bool TransferEnabled(int level) const { return !available_[level].Empty(); }
  bool DeleteEnabled(int level) const { return !selected_[level].Empty(); }
  bool OkEnabled() const { return okEnabled_; }
  // After a Save As.
  void Saved();

  // The layout the dialog shows: "1" By Column, "2" By Row. It is applied
  // only by Apply.
  std::string order = "2";

  struct ApplyResult {
    bool setChanged[2] = {false, false};    // other fields than before
    bool orderChanged[2] = {false, false};  // the same fields in another order
    bool layoutChanged = false;
    bool Any() const {
      return setChanged[0] || setChanged[1] || orderChanged[0] || orderChanged[1] || layoutChanged;
    }
  };
  // Makes the selected lists and the layout the project's applied
  // selection (counts, field numbers in order, chosen marks, order).
  ApplyResult Apply(Project& project) const;

 private:
  void LoadCatalogue(int level);

  std::vector<std::string> names_[2];
  int offered_[2] = {0, 0};
  ChooserList available_[2];
  ChooserList selected_[2];
  // Fields the index selected that the level does not offer: their place in
  // the index's list and their number.
  std::vector<std::pair<int, int>> unlisted_[2];
  bool okEnabled_ = true;
};

}  // namespace quelda
