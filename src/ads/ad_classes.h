#pragma once
// The ads module's lines of the program's class table: one line per class giving its
// constructors, in declaration order (the order decides what "default" yields). The module's
// registration (ads/registration.h) adds them.

#include <memory>

#include "ads/ad_factories.h"
#include "ads/advertisement.h"
#include "ads/null_ad_handler.h"
#include "ads/null_ad_network.h"
#include "ads/single_advertisement_handler.h"
#include "framework/class_table.h"

namespace Tormeli::Ads::Impl {

using AdClasses = Common::Impl::Module<
    "ads", Common::Impl::Class<Api::AdHandlerFactory, Common::Impl::Ctor<>>,
    Common::Impl::Class<Api::AdNetworkFactory, Common::Impl::Ctor<>>,
    Common::Impl::Class<Api::NullAdHandler, Common::Impl::Ctor<>>,
    Common::Impl::Class<Api::NullAdNetwork, Common::Impl::Ctor<>>,
    Common::Impl::Class<SingleAdvertisementHandler, Common::Impl::Ctor<Api::IAdNetworkFactory&>>,
    Common::Impl::Class<Api::ZintaroGamesAdvertisement, Common::Impl::Ctor<std::shared_ptr<Api::IAdHandler>>>>;

}  // namespace Tormeli::Ads::Impl
