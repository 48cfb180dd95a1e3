#include "platform/storage/held_writes.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/engine/engine.h"

namespace fs::testing {
namespace {

TEST(HeldWrites, EachHolderWritesOnceUntilForgottenEvenByAnotherMidWay) {
    HeldWrites held;
    std::string written;
    int a = 0, b = 0, c = 0;
    held.Hold(&a, [&] { written += 'a'; });
    held.Hold(&b, [&] {
        written += 'b';
        held.Forget(&c);  // c goes while b writes: it writes no more
    });
    held.Hold(&c, [&] { written += 'c'; });
    held.Hold(&a, [&] { written += 'A'; });  // a holds anew: its last writer only
    held.WriteAll();
    EXPECT_EQ(written, "bA");
    written.clear();
    held.Forget(&b);
    held.WriteAll();
    EXPECT_EQ(written, "A");
}

TEST(HeldWrites, EachEngineHasItsOwn) {
    std::string written;
    int owner = 0;
    {
        Engine first;
        first.Local<HeldWrites>().Hold(&owner, [&] { written += '1'; });
        Engine second;
        second.Local<HeldWrites>().WriteAll();
        EXPECT_EQ(written, "");
        first.Local<HeldWrites>().WriteAll();
    }
    EXPECT_EQ(written, "1");
}

}  // namespace
}  // namespace fs::testing
