#include "platform/data/registration.h"
#include "ads/mediation_handler.h"
#include "ads/video_ad_handler.h"

namespace fs::game {

void RegisterAdsTypes() {
    RegisterType<MediationHandler>("MediationHandler");
    RegisterType<BannerActivate>("BannerActivate");
    RegisterType<VideoAdHandler>("VideoAdHandler");
    RegisterType<TestCode_RequestVideoReward>("TestCode_RequestVideoReward");
}

}  // namespace fs::game
