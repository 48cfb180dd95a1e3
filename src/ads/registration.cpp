// The ads module's one list: every class of the module the program's registry holds.
#include "ads/registration.h"

#include "ads/ad_classes.h"
#include "ads/ad_preload.h"
#include "ads/mediation_handler.h"
#include "ads/video_ad_handler.h"
#include "platform/data/registration.h"

namespace fs::game {

void RegisterAdsTypes() {
    RegisterTypes<MediationHandler, BannerActivate, VideoAdHandler, TestCode_RequestVideoReward,
                  Tormeli::Ads::PreloadInterstitialAd, Tormeli::Ads::PreloadRewardedVideoAd,
                  Tormeli::Ads::Debugging::AdHandlerDebugger>();
    namespace Ads = Tormeli::Ads::Api;
    Tormeli::Common::Impl::ProgramTable::Add<Tormeli::Ads::Impl::AdClasses, Ads::IAdNetwork, Ads::IAdHandler,
                                             Ads::IAdNetworkFactory, Ads::IAdHandlerFactory, Ads::IAdvertisement>();
}

}  // namespace fs::game
