// The one handler list: identity by owner token and name, owners that have gone.

#include "base/handler_list.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace base {
namespace {

using Calls = std::vector<std::string>;

TEST(HandlerList, OneHandlerPerLiveKeyInTheOrderAdded) {
  Owner a;
  Owner b;
  Calls calls;
  HandlerList<int> list;
  list.add(key_of(a, "h"), [&](int n) { calls.push_back("a" + std::to_string(n)); });
  list.add(key_of(a, "h"), [&](int) { calls.push_back("a again"); });
  list.add(key_of(b, "h"), [&](int n) { calls.push_back("b" + std::to_string(n)); });
  list.add(key_of(a, "other"), [&](int n) { calls.push_back("other" + std::to_string(n)); });
  list.add(key_of(a, "empty"), {});
  list.call(7);
  EXPECT_EQ(calls, (Calls{"a7", "b7", "other7"}));
  EXPECT_EQ(list.size(), 3u);
  list.remove(key_of(b, "h"));
  EXPECT_FALSE(list.contains(key_of(b, "h")));
  EXPECT_EQ(list.size(), 2u);
}

TEST(HandlerList, HandlersOfGoneOwnersAreAbsent) {
  HandlerList<> list;
  Calls calls;
  auto first = std::make_unique<Owner>();
  const HandlerKey old_key = key_of(*first, "onClick");
  list.add(old_key, [&] { calls.push_back("first"); });
  first.reset();
  EXPECT_FALSE(list.contains(old_key));
  EXPECT_TRUE(list.empty());
  list.call();
  EXPECT_TRUE(calls.empty());

  // A new owner never shares a token with a gone one, wherever it lives in memory.
  Owner second;
  EXPECT_FALSE(key_of(second, "onClick") == old_key);
  list.add(key_of(second, "onClick"), [&] { calls.push_back("second"); });
  list.call();
  EXPECT_EQ(calls, (Calls{"second"}));

  // Retiring ends the life before the holder is destroyed; the same key may then be wired anew
  // by nobody else, and a retired owner's handlers stay silent.
  second.retire();
  EXPECT_FALSE(second.alive());
  list.call();
  EXPECT_EQ(calls, (Calls{"second"}));
  EXPECT_FALSE(OwnerToken{}.alive()) << "a default token belongs to nobody";
}

TEST(HandlerList, ChangesDuringACallCountFromTheNextExceptForOwnersThatDie) {
  HandlerList<> list;
  Calls calls;
  Owner keeper;
  auto doomed = std::make_unique<Owner>();
  list.add(key_of(keeper, "first"), [&] {
    calls.push_back("first");
    list.remove(key_of(keeper, "first"));
    list.add(key_of(keeper, "late"), [&] { calls.push_back("late"); });
    doomed.reset();  // its handler, next in this call, must not run
  });
  list.add(key_of(*doomed, "doomed"), [&] { calls.push_back("doomed"); });
  list.call();
  EXPECT_EQ(calls, (Calls{"first"}));
  list.call();
  EXPECT_EQ(calls, (Calls{"first", "late"}));
}

TEST(HandlerList, EachStopsWhenTheInvokerSaysSo) {
  HandlerList<> list;
  Owner owner;
  int calls = 0;
  for (const char* name : {"a", "b", "c"}) list.add(key_of(owner, name), [&] { ++calls; });
  list.each([&](const auto& handler) {
    handler();
    return calls < 2;
  });
  EXPECT_EQ(calls, 2);
}

}  // namespace
}  // namespace base
