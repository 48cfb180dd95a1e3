#pragma once
// The analytics module's classes, its services and its behaviours alike: one line per class giving its
// constructors (none for one the registries never make), in declaration order (the order decides
// what "default" yields). The module's registration (analytics/registration.h) adds them: the class
// table, and the behaviours as types scene data may name.

#include "analytics/analytics_handler.h"
#include "analytics/analytics_service.h"
#include "analytics/analytics_service_factory.h"
#include "framework/class_table.h"

namespace Tormeli::Analytics::Impl {

using AnalyticsClasses =
    Common::Impl::Module<"analytics", Common::Impl::Class<Api::AnalyticsServiceFactory, Common::Impl::Ctor<>>,
                         Common::Impl::Class<GoogleAnalyticsService, Common::Impl::Ctor<>>,
                         Common::Impl::Class<Api::NullAnalyticsService, Common::Impl::Ctor<>>,
                         Common::Impl::Class<Api::AnalyticsBehaviourSession>>;

}  // namespace Tormeli::Analytics::Impl
