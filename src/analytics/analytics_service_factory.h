#pragma once
// The registry of analytics services.

#include <string>

#include "analytics/analytics_service.h"
#include "framework/factory_base.h"

namespace Tormeli::Analytics::Api {

/// Every concrete IAnalyticsService of the program; null class NullAnalyticsService.
class AnalyticsServiceFactory final : public Common::Impl::DefaultFactoryBase<IAnalyticsService> {
public:
    AnalyticsServiceFactory();
    std::string GetNullIdentifier() const override;

private:
    std::string _nullService;
};

}  // namespace Tormeli::Analytics::Api
