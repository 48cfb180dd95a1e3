#pragma once
// The program's classes, for the service registries: modules in load order, classes in
// declaration order within each, one line per class giving its constructors. A class's contracts
// and whether it is abstract are read from the class, so a line cannot disagree with it; the
// order of the lines decides what "default" yields. Each factory includes this table but only
// instantiates the constructors of its own contract's classes, so it links against nothing else.

#include <memory>

#include "ads/ad_factories.h"
#include "ads/advertisement.h"
#include "ads/null_ad_handler.h"
#include "ads/null_ad_network.h"
#include "ads/single_advertisement_handler.h"
#include "analytics/analytics_service.h"
#include "analytics/analytics_service_factory.h"
#include "framework/class_table.h"
#include "notifications/notification_factories.h"
#include "notifications/notification_services.h"

namespace Tormeli::Common::Impl {

using ProgramClasses = Program<
    Module<"ads",
        Class<Ads::Api::AdHandlerFactory, Ctor<>>,
        Class<Ads::Api::AdNetworkFactory, Ctor<>>,
        Class<Ads::Api::NullAdHandler, Ctor<>>,
        Class<Ads::Api::NullAdNetwork, Ctor<>>,
        Class<Ads::Impl::SingleAdvertisementHandler, Ctor<Ads::Api::IAdNetworkFactory&>>,
        Class<Ads::Api::ZintaroGamesAdvertisement, Ctor<std::shared_ptr<Ads::Api::IAdHandler>>>>,
    Module<"loading">,
    Module<"notifications",
        Class<Notifications::Api::LocalNotificationFactory, Ctor<>>,
        Class<Notifications::Api::NullLocalNotificationService, Ctor<>>,
        Class<Notifications::Api::NullRemoteNotificationService, Ctor<>>,
        Class<Notifications::Api::RemoteNotificationFactory, Ctor<>>>,
    Module<"analytics",
        Class<Analytics::Api::AnalyticsServiceFactory, Ctor<>>,
        Class<Analytics::Impl::GoogleAnalyticsService, Ctor<>>,
        Class<Analytics::Api::NullAnalyticsService, Ctor<>>>,
    Module<"framework">>;

}  // namespace Tormeli::Common::Impl
