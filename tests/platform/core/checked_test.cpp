// Checked access names the field it reads: FS_NEED and FS_AT say the field's own name in the
// error, as Need and At with that name spelled out would.

#include "platform/scene/checked.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/scene/scene_object.h"

namespace fs {
namespace {

template <class F>
std::string ErrorOf(F&& access) {
    try {
        access();
    } catch (const SceneDataError& e) {
        return e.what();
    }
    return "(no error)";
}

TEST(CheckedAccess, TheFieldNamesItselfInTheError) {
    Ref<SceneObject> BagHit;
    SceneObject* CharObj = nullptr;
    std::vector<int> PriceVal{10, 20, 30};
    const std::vector<int> DressArr;
    struct Case {
        std::string error, wanted;
    } cases[] = {
        {ErrorOf([&] { FS_NEED(BagHit); }), "BagHit is missing"},
        {ErrorOf([&] { FS_NEED(CharObj); }), "CharObj is missing"},
        {ErrorOf([&] { FS_AT(PriceVal, 3); }), "index 3 is outside PriceVal (3 entries)"},
        {ErrorOf([&] { FS_AT(PriceVal, -1); }), "index -1 is outside PriceVal (3 entries)"},
        {ErrorOf([&] { FS_AT(DressArr, 0); }), "index 0 is outside DressArr (0 entries)"},
        {ErrorOf([&] { FS_AT(PriceVal, FS_AT(PriceVal, 0)); }), "index 10 is outside PriceVal (3 entries)"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.error, c.wanted);
    EXPECT_EQ(FS_AT(PriceVal, 2), 30);
    FS_AT(PriceVal, 0) = 5;
    EXPECT_EQ(PriceVal[0], 5) << "the element itself, not a copy";
}

}  // namespace
}  // namespace fs
