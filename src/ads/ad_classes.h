#pragma once
// The ads module's classes, its services and its behaviours alike: one line per class giving its
// constructors (none for one the registries never make), in declaration order (the order decides
// what "default" yields). The module's registration (ads/registration.h) adds them: the class
// table, and the behaviours as types scene data may name.

#include <memory>

#include "ads/ad_factories.h"
#include "ads/ad_preload.h"
#include "ads/advertisement.h"
#include "ads/mediation_handler.h"
#include "ads/null_ad_handler.h"
#include "ads/null_ad_network.h"
#include "ads/single_advertisement_handler.h"
#include "ads/video_ad_handler.h"
#include "framework/class_table.h"

namespace Tormeli::Ads::Impl {

using AdClasses = Common::Impl::Module<
    "ads", Common::Impl::Class<Api::AdHandlerFactory, Common::Impl::Ctor<>>,
    Common::Impl::Class<Api::AdNetworkFactory, Common::Impl::Ctor<>>,
    Common::Impl::Class<Api::NullAdHandler, Common::Impl::Ctor<>>,
    Common::Impl::Class<Api::NullAdNetwork, Common::Impl::Ctor<>>,
    Common::Impl::Class<SingleAdvertisementHandler, Common::Impl::Ctor<Api::IAdNetworkFactory&>>,
    Common::Impl::Class<Api::ZintaroGamesAdvertisement, Common::Impl::Ctor<std::shared_ptr<Api::IAdHandler>>>,
    Common::Impl::Class<fs::game::MediationHandler>, Common::Impl::Class<fs::game::BannerActivate>,
    Common::Impl::Class<fs::game::VideoAdHandler>, Common::Impl::Class<fs::game::TestCode_RequestVideoReward>,
    Common::Impl::Class<PreloadInterstitialAd>, Common::Impl::Class<PreloadRewardedVideoAd>,
    Common::Impl::Class<Debugging::AdHandlerDebugger>>;

}  // namespace Tormeli::Ads::Impl
