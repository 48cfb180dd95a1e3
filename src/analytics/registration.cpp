// The analytics module's one list: every class of the module the program's registry holds.
#include "analytics/registration.h"

#include "analytics/analytics_classes.h"
#include "analytics/analytics_handler.h"
#include "platform/data/registration.h"

namespace Tormeli::Analytics::Api {

void RegisterAnalyticsTypes() {
    fs::RegisterType<AnalyticsBehaviourSession>();
    Common::Impl::ProgramTable::Add<Impl::AnalyticsClasses, IAnalyticsService>();
}

}  // namespace Tormeli::Analytics::Api
