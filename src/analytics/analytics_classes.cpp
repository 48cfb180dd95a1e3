/*
 * Puts the analytics module's classes into the program table under the service contract.
 */
#include "analytics/analytics_classes.h"

namespace Tormeli::Analytics::Impl {

void RegisterAnalyticsClasses() { Common::Impl::ProgramTable::Add<AnalyticsClasses, Api::IAnalyticsService>(); }

}  // namespace Tormeli::Analytics::Impl
