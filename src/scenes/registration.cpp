#include "scenes/registration.h"

#include "ads/mediation_handler.h"
#include "loading/registration.h"
#include "notifications/notification_bridge.h"
#include "platform/data/registration.h"
#include "scenes/billing.h"
#include "scenes/cheer.h"
#include "scenes/dress_up.h"
#include "scenes/make_over.h"
#include "scenes/model_look.h"
#include "scenes/parents_area.h"
#include "scenes/reward_menu.h"
#include "scenes/rewarded_video.h"
#include "scenes/spa.h"
#include "scenes/store.h"
#include "support/registration.h"
#include "ui/control_bases.h"

namespace fs::game {

void RegisterSceneTypes() {
    RegisterSupportTypes();
    RegisterAdsTypes();                   // the first scene's mediation handler, every scene's banner
    Tormeli::UI::Api::RegisterUiTypes();  // the settings popup's switch picture
    // The popup's notification switch; the first scene's reminder and launch reports.
    Tormeli::Notifications::Api::RegisterNotificationBehaviours();
    // The next buttons go home through SwitchSceneOld; the first scene holds the loading screen.
    Tormeli::LoadingScreen::RegisterLoadingTypes();
    RegisterType<Beach>("Beach");
    RegisterType<Candy>("Candy");
    RegisterType<DivaFashion>("DivaFashion");
    RegisterType<DiyFashion>("DiyFashion");
    RegisterType<FabFashion>("FabFashion");
    RegisterType<Jwellery>("Jwellery");
    RegisterType<Sass>("Sass");
    RegisterType<ShoeShop>("ShoeShop");
    RegisterType<XmasDress>("XmasDress");
    RegisterType<Billing>("Billing");
    RegisterType<CustomerMood>("CustomerMood");
    RegisterType<LevelDoneMark>("LevelDoneMark");
    RegisterType<ParentsDoor>("ParentsDoor");
    RegisterType<ParentsArea>("ParentsArea");
    RegisterType<PlayTimer>("PlayTimer");
    RegisterDressUpTypes();
    RegisterModelLookTypes();
    RegisterMakeOverTypes();
    RegisterSpaTypes();
    RegisterRewardMenuTypes();
    RegisterCheerTypes();
    RegisterMaybeLaterType();
}

}  // namespace fs::game
