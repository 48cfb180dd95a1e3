/*
 * Builds ad networks and ad handlers from a description, through one factory per interface. Each
 * factory gives its base the described implementations of that interface and stores the
 * lower-cased simple name of its null class as the null identifier. Handlers get their parameters
 * at construction, networks afterwards through Init.
 */
#include "ads/ad_factories.h"

#include "ads/null_ad_handler.h"
#include "ads/null_ad_network.h"
#include "ads/registration.h"
#include "framework/class_table.h"
#include "framework/type_name.h"

namespace Tormeli::Ads::Api {

// The comma operator runs RegisterAdsTypes before Describe, so the ad types are registered by the
// time the table is asked for them.
AdNetworkFactory::AdNetworkFactory()
    : DefaultFactoryBase((fs::game::RegisterAdsTypes(), Common::Impl::ProgramTable::Describe<IAdNetwork>())),
      _nullNetwork(Common::ToLower(Common::SimpleName(Common::TypeName<NullAdNetwork>()))) {}

std::string AdNetworkFactory::GetNullIdentifier() const { return _nullNetwork; }

std::unique_ptr<IAdNetwork> AdNetworkFactory::GetService(const Common::Api::Description& description,
                                                         const Common::ObjectList& parameters) const {
    // The parameters are held back for Init; a null result is returned without it.
    auto network = DefaultFactoryBase::GetService(description, {});
    if (network) {
        network->Init(parameters);
    }
    return network;
}

AdHandlerFactory::AdHandlerFactory()
    : DefaultFactoryBase((fs::game::RegisterAdsTypes(), Common::Impl::ProgramTable::Describe<IAdHandler>())),
      _nullAdHandler(Common::ToLower(Common::SimpleName(Common::TypeName<NullAdHandler>()))) {}

std::string AdHandlerFactory::GetNullIdentifier() const { return _nullAdHandler; }

std::unique_ptr<IAdHandler> AdHandlerFactory::GetService(const Common::Api::Description& description,
                                                         const Common::ObjectList& parameters) const {
    return DefaultFactoryBase::GetService(description, parameters);
}

}  // namespace Tormeli::Ads::Api
