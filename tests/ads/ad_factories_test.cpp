/*
 * Checks how the two ad factories turn a text into an object. GetService accepts loose
 * descriptions and falls back to a default or null class, while Get wants a registered name and
 * throws when there is none. Both report constructor arguments that do not fit.
 */
#include "ads/ad_factories.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ads/null_ad_handler.h"
#include "ads/null_ad_network.h"
#include "ads/single_advertisement_handler.h"
#include "framework/exceptions.h"
#include "platform/base/log.h"

namespace Tormeli::Ads::Api {
namespace {

using Ids = std::vector<std::string>;

class AdFactoriesTest : public ::testing::Test {
protected:
    void SetUp() override { fs::DebugLog::SetEcho(false); }
};

TEST_F(AdFactoriesTest, TheNetworkRegistryHoldsOnlyTheNullNetwork) {
    AdNetworkFactory factory;
    EXPECT_EQ(factory.Types().Identifiers(), (Ids{"nulladnetwork"}));
    EXPECT_EQ(factory.GetNullIdentifier(), "nulladnetwork");
    // An empty text and "mediation", which names no registered type, still give a network instead
    // of an error.
    for (const char* description : {"default", "", "Default", "NullAdNetwork", "mediation"}) {
        auto network = factory.GetService(std::string(description));
        EXPECT_NE(dynamic_cast<NullAdNetwork*>(network.get()), nullptr) << description;
    }
    // Both results live until the comparison ends, so a reused address cannot make two separate
    // objects look like one.
    EXPECT_NE(factory.GetService(std::string("default")), factory.GetService(std::string("default")));
}

TEST_F(AdFactoriesTest, NetworkParametersGoToInitNotToTheConstructor) {
    AdNetworkFactory factory;
    // NullAdNetwork has no constructor taking two values: were they passed to the constructor,
    // the creation would fail.
    auto network = factory.GetService(std::string("default"), {std::any(1), std::any(std::string("x"))});
    EXPECT_NE(dynamic_cast<NullAdNetwork*>(network.get()), nullptr);
    // Get does hand its values to the constructor, and none takes an int.
    EXPECT_THROW(factory.Get(std::string("nulladnetwork"), {std::any(1)}), Common::MissingMethodException);
}

TEST_F(AdFactoriesTest, TheHandlerRegistryBuildsTheSingleHandlerOverTheNetworkFactory) {
    AdHandlerFactory handlers;
    EXPECT_EQ(handlers.Types().Identifiers(), (Ids{"nulladhandler", "singleadvertisementhandler"}));

    AdNetworkFactory networks;
    // The explicit template argument makes the wrapper refer to the interface; plain std::ref
    // would produce another type, which std::any keeps apart. The handler gets a reference, so the
    // factory is declared first and outlives it.
    auto handler = handlers.GetService(std::string("default"), {std::ref<IAdNetworkFactory>(networks)});
    EXPECT_NE(dynamic_cast<Impl::SingleAdvertisementHandler*>(handler.get()), nullptr);
    EXPECT_EQ(handler->Identifier(), "Single");

    // Mixed case names a class; the null class comes back for the unknown and for "Default".
    EXPECT_NE(dynamic_cast<NullAdHandler*>(handlers.Get(std::string("NullAdHandler"), {}).get()), nullptr);
    EXPECT_NE(dynamic_cast<NullAdHandler*>(handlers.GetService(std::string("Default")).get()), nullptr);
    EXPECT_NE(dynamic_cast<NullAdHandler*>(handlers.GetService(std::string("nulladhandler")).get()), nullptr);
}

TEST_F(AdFactoriesTest, TheSingleHandlerCannotBeBuiltWithoutItsFactory) {
    AdHandlerFactory handlers;
    // "default" picks the single handler, so a missing argument throws instead of falling back to
    // the null handler.
    EXPECT_THROW(handlers.GetService(std::string("default")), Common::MissingMethodException);
    try {
        handlers.Get(std::string("SingleAdvertisement"), {});
        FAIL() << "no error";
    } catch (const Common::KeyNotFoundException& error) {
        // The name is put in lower case before the lookup, and without its "handler" ending it
        // matches no identifier.
        EXPECT_STREQ(error.what(), "id : singleadvertisement");
    }
}

}  // namespace
}  // namespace Tormeli::Ads::Api
