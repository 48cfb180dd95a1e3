// The game's registration: every layer's own list once, then the scenes' types.
#include "scenes/registration.h"

#include "ads/registration.h"
#include "analytics/registration.h"
#include "loading/registration.h"
#include "notifications/registration.h"
#include "platform/data/registration.h"
#include "platform/scene/components.h"
#include "platform/tween/tweener.h"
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
    // The layers below, each by its own list, in load order (the class table keeps it).
    RegisterEngineTypes();
    RegisterTweenTypes();
    RegisterSupportTypes();
    Tormeli::UI::Api::RegisterUiTypes();
    RegisterAdsTypes();
    Tormeli::LoadingScreen::RegisterLoadingTypes();
    Tormeli::Notifications::Api::RegisterNotificationBehaviours();
    Tormeli::Analytics::Api::RegisterAnalyticsTypes();
    // The scenes' own.
    RegisterTypes<Beach, Candy, DivaFashion, DiyFashion, FabFashion, Jwellery, Sass, ShoeShop, XmasDress, Billing,
                  CustomerMood, LevelDoneMark, ParentsDoor, ParentsArea, PlayTimer, DressUp, XmasDressup, ModelLook,
                  MakeOver, MakeOverTobra, Spa, RewardMenu, Celebration, IdleHint, MaybeLater>();
}

}  // namespace fs::game
