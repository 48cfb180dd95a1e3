// The analytics module's one registration: its class table (analytics/analytics_classes.h), its
// behaviour with it.
#include "analytics/registration.h"

#include "analytics/analytics_classes.h"

namespace Tormeli::Analytics::Api {

void RegisterAnalyticsTypes() { Common::Impl::ProgramTable::Add<Impl::AnalyticsClasses, IAnalyticsService>(); }

}  // namespace Tormeli::Analytics::Api
