// The ads module's one registration: its class table (ads/ad_classes.h), its behaviours with it.
#include "ads/registration.h"

#include "ads/ad_classes.h"

namespace fs::game {

void RegisterAdsTypes() {
    namespace Ads = Tormeli::Ads::Api;
    Tormeli::Common::Impl::ProgramTable::Add<Tormeli::Ads::Impl::AdClasses, Ads::IAdNetwork, Ads::IAdHandler,
                                             Ads::IAdNetworkFactory, Ads::IAdHandlerFactory, Ads::IAdvertisement>();
}

}  // namespace fs::game
