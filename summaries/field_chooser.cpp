/*
 * Keeps, for each of the two field levels, an available and a selected list that together hold the
 * offered catalogue. Insert and Remove move marked numbers between them through TakeMarked, while
 * the ChooserList methods keep numbers, marks and current item in step. LoadIndexText starts from
 * Reset and moves the fields an index names; numbers the level does not offer go to unlisted_.
 * SelectedNumbers merges those back in, and both IndexText and Apply read the choice through it,
 * so what is saved and what is applied agree.
 */
#include "summaries/field_chooser.h"

#include <algorithm>
#include <charconv>

#include "common/text.h"
#include "project/run_index.h"

namespace quelda {

void ChooserList::Clear() {
  numbers.clear();
  marked.clear();
  current = -1;
}

void ChooserList::InsertAt(int pos, int number) {
  numbers.insert(numbers.begin() + pos, number);
  marked.insert(marked.begin() + pos, false);
  // Keeps the current mark on the same item: with current 2, an insert at 1 makes it 3. A current
  // of -1 stays -1.
  if (current >= pos) ++current;
}

void ChooserList::EraseAt(int pos) {
  numbers.erase(numbers.begin() + pos);
  marked.erase(marked.begin() + pos);
  // Erasing before the current item shifts it down. Erasing the current item itself leaves the
  // next one current, or the new last one if it stood at the end; an emptied list ends at -1.
  if (current > pos || current >= Size()) --current;
}

void ChooserList::SelectOnly(int pos) {
  std::fill(marked.begin(), marked.end(), false);
  // For a position outside the list the marks are already cleared, but current keeps its value.
  if (pos < 0 || pos >= Size()) return;
  marked[static_cast<std::size_t>(pos)] = true;
  current = pos;
}

FieldChooser::FieldChooser(const Project& project) {
  for (int level = 0; level <= 1; ++level) {
    const int count = std::clamp<int>(project.summaryFieldCount[level], 0, Project::kSummaryFieldLimit);
    for (int k = 0; k < count; ++k) names_[level].push_back(project.summaryFieldNames(level, k));
  }
  offered_[0] = static_cast<int>(names_[0].size());
  // Only the offer is limited; names_ keeps the whole catalogue, so Name still answers for a field
  // that is not offered.
  offered_[1] = std::min<int>(kSecondLevelFieldsOffered, static_cast<int>(names_[1].size()));
  Reset();
}

const std::string& FieldChooser::Name(int level, int number) const {
  // The result is a reference, so the empty name needs storage that outlives the call.
  static const std::string kNone;
  if (number < 0 || number >= static_cast<int>(names_[level].size())) return kNone;
  return names_[level][static_cast<std::size_t>(number)];
}

void FieldChooser::LoadCatalogue(int level) {
  available_[level].Clear();
  for (int k = 0; k < offered_[level]; ++k) available_[level].InsertAt(k, k);
}

void FieldChooser::Reset() {
  for (int level = 0; level <= 1; ++level) {
    LoadCatalogue(level);
    selected_[level].Clear();
    unlisted_[level].clear();
  }
}

std::vector<int> FieldChooser::SelectedNumbers(int level) const {
  std::vector<int> numbers = selected_[level].numbers;
  // Places count positions in the merged list and were stored in rising order, so inserting first
  // to last restores them. Selected 4, 7 with 33 at place 1 gives 4, 33, 7. A place beyond a list
  // that has since shrunk becomes its end.
  for (const auto& [place, number] : unlisted_[level])
    numbers.insert(numbers.begin() + std::min<std::ptrdiff_t>(place, static_cast<std::ptrdiff_t>(numbers.size())),
                   number);
  return numbers;
}

namespace {

// Takes the marked items out of `from`, first to last, handing each number to
// `place`; the index the last one was taken from, or -1 when none was marked.
template <class Place>
int TakeMarked(ChooserList& from, Place place) {
  int lastRemoved = -1;
  // The index moves on only past an unmarked item; after an erase the next item already stands at
  // i.
  for (int i = 0; i < from.Size();) {
    if (!from.marked[static_cast<std::size_t>(i)]) {
      ++i;
      continue;
    }
    const int number = from.numbers[static_cast<std::size_t>(i)];
    from.EraseAt(i);
    lastRemoved = i;
    place(number);
  }
  return lastRemoved;
}

}  // namespace

void FieldChooser::Insert(int level) {
  ChooserList& from = available_[level];
  ChooserList& to = selected_[level];
  const int lastRemoved = TakeMarked(from, [&to](int number) {
    // Behind the current item (the first until one is made current), so
    // several items moved in one step keep their order.
    const int pos = to.Empty() ? 0 : std::max(to.current, 0) + 1;
    to.InsertAt(pos, number);
    // The mark travels with the insertion: moving two fields behind current item 0 puts them at 1
    // and 2, and of these three only item 2 ends up marked.
    if (pos > 0) to.marked[static_cast<std::size_t>(pos - 1)] = false;
    to.marked[static_cast<std::size_t>(pos)] = true;
    to.current = pos;
  });
  // Selects the item that moved into the last gap. Taking items 2 and 4 of five leaves three and a
  // last index of 3, which is cut to 2. With nothing marked the first item is selected.
  if (!from.Empty()) from.SelectOnly(lastRemoved < 0 ? 0 : std::min(lastRemoved, from.Size() - 1));
  if (!to.Empty()) okEnabled_ = true;
}

void FieldChooser::Remove(int level) {
  ChooserList& from = selected_[level];
  ChooserList& to = available_[level];
  const int lastRemoved = TakeMarked(from, [&to](int number) {
    // Back at its catalogue place.
    int pos = 0;
    while (pos < to.Size() && to.numbers[static_cast<std::size_t>(pos)] < number) ++pos;
    // Must come before InsertAt, which may shift current and the marks.
    if (to.current >= 0 && to.current < to.Size()) to.marked[static_cast<std::size_t>(to.current)] = false;
    to.InsertAt(pos, number);
    to.marked[static_cast<std::size_t>(pos)] = true;
    to.current = pos;
  });
  if (lastRemoved >= 0 && !from.Empty()) from.SelectOnly(std::min(lastRemoved, from.Size() - 1));
  if (from.Empty()) okEnabled_ = false;
}

void FieldChooser::RemoveAll(int level) {
  // Fields kept aside in unlisted_ stay; only Reset clears them.
  selected_[level].Clear();
  LoadCatalogue(level);
  okEnabled_ = false;
}

namespace {

bool WholeNumber(const std::string& item, int* value) {
  const std::string t = TrimBlanks(item);
  if (t.empty()) return false;
  const char* b = t.data();
  const char* e = b + t.size();
  // from_chars accepts a minus sign but no plus sign, so a leading plus is stepped over here.
  if (*b == '+') ++b;
  const auto r = std::from_chars(b, e, *value);
  // The number must use up the whole item: "12a" fails on the end pointer, a value too large for
  // int on the error code.
  return r.ec == std::errc() && r.ptr == e;
}

}  // namespace

FieldChooser::LoadResult FieldChooser::LoadIndexText(std::string_view text) {
  Reset();
  okEnabled_ = true;
  const std::vector<std::string> items = ReadIndexItems(text);
  std::size_t next = 0;
  LoadResult result = LoadResult::Loaded;
  // Each level is a count followed by that many numbers, and next runs on across both. Items 2, 4,
  // 7, 1, 3 select fields 4 and 7 at level 0 and field 3 at level 1. A text that ends before a
  // level's count still gives Loaded.
  for (int level = 0; level <= 1 && result == LoadResult::Loaded && next < items.size(); ++level) {
    int count = 0;
    if (!WholeNumber(items[next++], &count)) {
      result = LoadResult::NotANumber;
      break;
    }
    ChooserList& available = available_[level];
    for (int k = 0; k < count; ++k) {
      if (next >= items.size()) {
        result = LoadResult::EndedEarly;
        break;
      }
      int number = 0;
      if (!WholeNumber(items[next++], &number)) {
        result = LoadResult::NotANumber;
        break;
      }
      // A number moved already is skipped; one the level does not offer is
      // kept aside in its place.
      const auto it = std::find(available.numbers.begin(), available.numbers.end(), number);
      if (it == available.numbers.end()) {
        const std::vector<int> taken = SelectedNumbers(level);
        // Numbers at or above the limit are dropped, since Apply uses each number as an index into
        // the project's field arrays.
        if (number >= offered_[level] && number < Project::kSummaryFieldLimit &&
            std::find(taken.begin(), taken.end(), number) == taken.end())
          unlisted_[level].push_back({static_cast<int>(taken.size()), number});
        continue;
      }
      available.EraseAt(static_cast<int>(it - available.numbers.begin()));
      ChooserList& selected = selected_[level];
      selected.InsertAt(selected.Size(), number);
    }
  }
  for (int level = 0; level <= 1; ++level) {
    if (selected_[level].Empty()) okEnabled_ = false;
    available_[level].SelectOnly(0);
  }
  return result;
}

std::string FieldChooser::IndexText(const std::vector<std::string>& runNames) const {
  const std::vector<int> fields[2] = {SelectedNumbers(0), SelectedNumbers(1)};
  return SummaryIndexText(fields, runNames);
}

void FieldChooser::Saved() { okEnabled_ = !selected_[0].Empty() && !selected_[1].Empty(); }

FieldChooser::ApplyResult FieldChooser::Apply(Project& project) const {
  ApplyResult result;
  for (int level = 0; level <= 1; ++level) {
    const std::vector<int> numbers = SelectedNumbers(level);
    const int count = static_cast<int>(numbers.size());
    const int before = project.summarySelectedCount[level];
    bool sameSet = count == before;
    // The selected numbers hold no duplicates, so an equal count with every number already flagged
    // -1 means the same set.
    for (int n : numbers)
      if (project.summaryFieldChosen(level, n) != -1) sameSet = false;
    if (sameSet) {
      for (int i = 0; i < count; ++i) {
        if (project.summarySelectedFields(level, i) != numbers[static_cast<std::size_t>(i)])
          result.orderChanged[level] = true;
        project.summarySelectedFields(level, i) = static_cast<std::int16_t>(numbers[static_cast<std::size_t>(i)]);
      }
      continue;
    }
    result.setChanged[level] = true;
    project.summarySelectedCount[level] = static_cast<std::int16_t>(count);
    // All flags are cleared first, so fields no longer selected lose theirs.
    for (int k = 0; k < Project::kSummaryFieldLimit; ++k) project.summaryFieldChosen(level, k) = 0;
    for (int i = 0; i < count; ++i) {
      const int n = numbers[static_cast<std::size_t>(i)];
      project.summarySelectedFields(level, i) = static_cast<std::int16_t>(n);
      project.summaryFieldChosen(level, n) = -1;
    }
  }
  result.layoutChanged = project.summaryOrder != order;
  project.summaryOrder = order;
  return result;
}

}  // namespace quelda
