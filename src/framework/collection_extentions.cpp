/*
 * Supplies the random index behind the header's element-drawing templates, which range-check it
 * before use.
 */
#include "framework/collection_extentions.h"

#include <random>

#include <boost/uuid/uuid.hpp>
#include <boost/uuid/uuid_generators.hpp>
#include <boost/uuid/uuid_hash.hpp>

namespace Tormeli::Common::Extentions {

std::size_t CollectionExtentions::RandomIndex(std::size_t count) {
    // Without this exit, count - 1 would wrap to the largest size_t.
    if (count == 0) {
        return 0;
    }
    boost::uuids::random_generator uuids;
    std::mt19937_64 generator(boost::uuids::hash_value(uuids()));
    return std::uniform_int_distribution<std::size_t>(0, count - 1)(generator);
}

}  // namespace Tormeli::Common::Extentions
