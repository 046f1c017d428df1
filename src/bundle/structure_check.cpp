/*
 * Checks rules that span whole symbols, once the library is filled. check_structure first looks
 * for clashing instance names, which needs one symbol at a time. It then has walk search the
 * placements for cycles and work out, for each symbol, how deep its clips nest and how many clips
 * its tree holds. The depth and size checks use those numbers, so they are skipped when a cycle
 * was found. Findings go into the ProblemList, at the line of the placement or symbol concerned.
 */
#include "bundle/structure_check.h"

#include <algorithm>
#include <string>
#include <vector>

#include "bundle/item_reader.h"
#include "bundle/limits.h"

namespace bundle {

namespace {

using scene::Library;

// Joins the names with arrows and shortens a chain of more than eight: one of 12 shows entries 0
// to 3, "...", then 9 to 11. The indices must be valid symbols.
std::string chain_text(const Library& library, const std::vector<int>& chain) {
  std::string text;
  for (std::size_t i = 0; i < chain.size(); ++i) {
    if (i > 0) text += " -> ";
    if (chain.size() > 8 && i == 4) {
      text += "...";
      i = chain.size() - 4;  // the loop steps on to the last three
      continue;
    }
    text += library.symbols[static_cast<std::size_t>(chain[i])].name;
  }
  return text;
}

// Walks the containment graph without recursion (a chain of symbols can be as long as the
// bundle), reporting each cycle where its last step is placed. Returns false when there are
// cycles; then `height` and `clips` are meaningless.
bool walk(const Library& library, std::vector<int>& height, std::vector<long>& clips,
          ProblemList& problems) {
  const std::size_t n = library.symbols.size();
  // New has not been reached, Open is on the current path, and Done has its final height and clip
  // count. Meeting an Open symbol again therefore means a cycle.
  enum class Mark { New, Open, Done };
  std::vector<Mark> mark(n, Mark::New);
  // Both start at 1, the symbol itself, which is already right for one that places no other
  // symbol.
  height.assign(n, 1);
  clips.assign(n, 1);
  bool acyclic = true;
  struct Frame {
    int symbol;
    std::size_t next_item;
  };
  std::vector<Frame> stack;
  for (std::size_t start = 0; start < n; ++start) {
    if (mark[start] != Mark::New) continue;
    stack.push_back({static_cast<int>(start), 0});
    mark[start] = Mark::Open;
    while (!stack.empty()) {
      Frame& top = stack.back();
      const auto& items = library.symbols[static_cast<std::size_t>(top.symbol)].items;
      if (top.next_item == items.size()) {
        mark[static_cast<std::size_t>(top.symbol)] = Mark::Done;
        stack.pop_back();
        continue;
      }
      // Advances before the child is looked at, so an item that is skipped or closes a cycle is
      // not visited again.
      const scene::Placement& item = items[top.next_item++];
      const int child = item.symbol;
      // Passes over items without a symbol, which must not be used as an index.
      if (child < 0 || static_cast<std::size_t>(child) >= n) continue;
      const auto c = static_cast<std::size_t>(child);
      const auto s = static_cast<std::size_t>(top.symbol);
      if (mark[c] == Mark::Open) {
        acyclic = false;
        std::vector<int> chain;
        // The path from the child's own frame to the top of the stack is the cycle; adding the
        // child again closes it. A symbol placed in itself gives "a -> a".
        auto from = std::find_if(stack.begin(), stack.end(),
                                 [&](const Frame& f) { return f.symbol == child; });
        for (; from != stack.end(); ++from) chain.push_back(from->symbol);
        chain.push_back(child);
        problems.add(item.where.file, item.where.line,
                     "symbol '" + library.symbols[c].name +
                         "' contains itself: " + chain_text(library, chain));
      } else if (mark[c] == Mark::New) {
        mark[c] = Mark::Open;
        // This must come before the push, which may move the stack's storage and leave `top`
        // dangling. On return the item finds its child Done and is added up once.
        --top.next_item;  // come back to this item once the child is done
        stack.push_back({child, 0});
      } else {
        // With children of height 1 and 3 the symbol ends at 4, one more than its tallest child.
        height[s] = std::max(height[s], height[c] + 1);
        // A symbol placed twice counts twice, so totals can double at each level. Capping at one
        // above the limit prevents overflow and still shows that the limit was passed.
        clips[s] = std::min(clips[s] + clips[c], limits::kMaxTreeClips + 1);
      }
    }
  }
  return acyclic;
}

// Needs the heights of a walk without cycles.
void check_nesting(const Library& library, const std::vector<int>& height, ProblemList& problems) {
  for (std::size_t s = 0; s < library.symbols.size(); ++s) {
    if (height[s] <= limits::kMaxNesting) continue;
    // Follow the deepest child each time, to show the chain.
    std::vector<int> chain{static_cast<int>(s)};
    for (int at = static_cast<int>(s); height[static_cast<std::size_t>(at)] > 1;) {
      // A symbol's height comes from its tallest child, so some child stands exactly one lower:
      // from height 4 the chain steps through 3, 2 and 1.
      const int want = height[static_cast<std::size_t>(at)] - 1;
      const auto& items = library.symbols[static_cast<std::size_t>(at)].items;
      const auto next = std::find_if(items.begin(), items.end(), [&](const auto& item) {
        return item.symbol >= 0 && height[static_cast<std::size_t>(item.symbol)] == want;
      });
      if (next == items.end()) break;
      at = next->symbol;
      chain.push_back(at);
    }
    const auto& def = library.symbols[s];
    problems.add(def.where.file, def.where.line,
                 "symbol '" + def.name + "': clips nest " + std::to_string(height[s]) +
                     " levels deep (" + chain_text(library, chain) + "); at most " +
                     std::to_string(limits::kMaxNesting) + " are allowed");
    return;  // one chain shows the problem; the others share most of it
  }
}

void check_instance_names(const scene::SymbolDef& def, ProblemList& problems) {
  std::vector<const scene::Placement*> named;
  for (const auto& item : def.items)
    if (!item.instance_name.empty()) named.push_back(&item);
  // Brings equal names together in order of first frame, so one pass finds the overlaps.
  // Placements that start together keep their order in the symbol, and the later one is reported.
  std::stable_sort(named.begin(), named.end(), [](const auto* a, const auto* b) {
    if (a->instance_name != b->instance_name) return a->instance_name < b->instance_name;
    return a->frames.first < b->frames.first;
  });
  const scene::Placement* reach = nullptr;  // of this name, the one placed furthest on
  for (std::size_t i = 0; i < named.size(); ++i) {
    const scene::Placement& item = *named[i];
    if (i == 0 || item.instance_name != named[i - 1]->instance_name) {
      reach = &item;
      continue;
    }
    // Both ends count as occupied, so frames 1-5 and 5-8 clash while 1-5 and 6-8 do not.
    if (item.frames.first <= reach->frames.last) {
      problems.add(item.where.file, item.where.line,
                   "symbol '" + def.name + "': instance name '" + item.instance_name +
                       "' is placed on frames " + frame_range_text(item.frames) +
                       " here and on frames " + frame_range_text(reach->frames) + " at line " +
                       std::to_string(reach->where.line) + "; a name may be placed once a frame");
    }
    // Comparing with the previous placement would not do: after 1-10 and 2-3, a placement on 5-6
    // clashes with the first and not with the second.
    if (item.frames.last > reach->frames.last) reach = &item;
  }
}

}  // namespace

void check_structure(const Library& library, int root, ProblemList& problems) {
  for (const auto& def : library.symbols) check_instance_names(def, problems);
  std::vector<int> height;
  std::vector<long> clips;
  // Heights and clip counts are unfinished around a cycle, so nothing below may use them.
  if (!walk(library, height, clips, problems)) return;
  check_nesting(library, height, problems);
  // The range test comes first because `root` may be -1.
  if (root >= 0 && static_cast<std::size_t>(root) < library.symbols.size() &&
      clips[static_cast<std::size_t>(root)] > limits::kMaxTreeClips) {
    const auto& def = library.symbols[static_cast<std::size_t>(root)];
    problems.add(def.where.file, def.where.line,
                 "symbol '" + def.name + "': the root's clip tree holds more than " +
                     std::to_string(limits::kMaxTreeClips) +
                     " clips (every placement counted, whatever its frames)");
  }
}

}  // namespace bundle
