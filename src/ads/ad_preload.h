#pragma once
// Scene behaviours over the framework's advertising facade: two that ask for a preload when
// their scene starts, and a debugger for development builds that writes every event of the
// facade's ad handler to the debug log, one line per event.

#include <boost/describe.hpp>

#include "platform/scene/behaviour.h"
#include "platform/scene/reflect.h"

namespace Tormeli::Ads {

class PreloadInterstitialAd final : public fs::Behaviour {
public:
    FS_COMPONENT_TYPE()
    BOOST_DESCRIBE_CLASS(PreloadInterstitialAd, (fs::Behaviour), (), (), ())

protected:
    void Start() override;
};

class PreloadRewardedVideoAd final : public fs::Behaviour {
public:
    FS_COMPONENT_TYPE()
    BOOST_DESCRIBE_CLASS(PreloadRewardedVideoAd, (fs::Behaviour), (), (), ())

protected:
    void Start() override;
};

}  // namespace Tormeli::Ads

namespace Tormeli::Ads::Debugging {

/// Subscribes thirteen logging callbacks, shared by every debugger, to the ad handler's events
/// when it starts. They are never removed: each debugger started adds one more line per event.
class AdHandlerDebugger final : public fs::Behaviour {
public:
    FS_COMPONENT_TYPE()
    BOOST_DESCRIBE_CLASS(AdHandlerDebugger, (fs::Behaviour), (), (), ())

protected:
    void Start() override;
};

}  // namespace Tormeli::Ads::Debugging
