#pragma once
// The registries of ad networks and ad handlers.

#include <memory>
#include <string>

#include "ads/ad_handler.h"
#include "ads/ad_network.h"
#include "framework/factory_base.h"

namespace Tormeli::Ads::Api {

/// Every concrete IAdNetwork of the program; null class NullAdNetwork. Main thread.
class AdNetworkFactory final : public Common::Impl::DefaultFactoryBase<IAdNetwork>, public IAdNetworkFactory {
public:
    AdNetworkFactory();

    std::string GetNullIdentifier() const override;
    /// The network chosen for `description`, always constructed without arguments, then given
    /// `parameters` through Init.
    std::unique_ptr<IAdNetwork> GetService(const Common::Api::Description& description,
                                           const Common::ObjectList& parameters = {}) const override;

private:
    std::string _nullNetwork;
};

/// Every concrete IAdHandler of the program; null class NullAdHandler. Main thread.
class AdHandlerFactory final : public Common::Impl::DefaultFactoryBase<IAdHandler>, public IAdHandlerFactory {
public:
    AdHandlerFactory();

    std::string GetNullIdentifier() const override;
    std::unique_ptr<IAdHandler> GetService(const Common::Api::Description& description,
                                           const Common::ObjectList& parameters = {}) const override;

private:
    std::string _nullAdHandler;
};

}  // namespace Tormeli::Ads::Api
