/*
 * Fills the analytics registry from the class table and derives its null identifier,
 * nullanalyticsservice.
 */
#include "analytics/analytics_service_factory.h"

#include "analytics/registration.h"
#include "framework/class_table.h"
#include "framework/type_name.h"

namespace Tormeli::Analytics::Api {

// The comma operator registers the module first, so Describe finds its classes even when nothing
// else has registered them.
AnalyticsServiceFactory::AnalyticsServiceFactory()
    : DefaultFactoryBase((RegisterAnalyticsTypes(), Common::Impl::ProgramTable::Describe<IAnalyticsService>())),
      _nullService(Common::ToLower(Common::SimpleName(Common::TypeName<NullAnalyticsService>()))) {}

std::string AnalyticsServiceFactory::GetNullIdentifier() const { return _nullService; }

}  // namespace Tormeli::Analytics::Api
