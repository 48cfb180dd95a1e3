/*
 * Enters the ads module's classes in the program table under the five interfaces named here.
 */
#include "ads/ad_classes.h"

namespace Tormeli::Ads::Impl {

void RegisterAdClasses() {
    Common::Impl::ProgramTable::Add<AdClasses, Api::IAdNetwork, Api::IAdHandler, Api::IAdNetworkFactory,
                                    Api::IAdHandlerFactory, Api::IAdvertisement>();
}

}  // namespace Tormeli::Ads::Impl
