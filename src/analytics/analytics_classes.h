#pragma once
// The analytics module's lines of the program's class table: one line per class giving its
// constructors, in declaration order (the order decides what "default" yields). The module's
// registration (analytics/registration.h) adds them.

#include "analytics/analytics_service.h"
#include "analytics/analytics_service_factory.h"
#include "framework/class_table.h"

namespace Tormeli::Analytics::Impl {

using AnalyticsClasses =
    Common::Impl::Module<"analytics", Common::Impl::Class<Api::AnalyticsServiceFactory, Common::Impl::Ctor<>>,
                         Common::Impl::Class<GoogleAnalyticsService, Common::Impl::Ctor<>>,
                         Common::Impl::Class<Api::NullAnalyticsService, Common::Impl::Ctor<>>>;

}  // namespace Tormeli::Analytics::Impl
