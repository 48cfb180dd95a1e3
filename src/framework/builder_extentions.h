#pragma once
// Configuring a builder on a condition.

#include <concepts>
#include <type_traits>

#include "framework/action.h"
#include "framework/exceptions.h"
#include "framework/operator_contracts.h"

namespace Tormeli::Common::Extentions {

struct BuilderExtentions {
    BuilderExtentions() = delete;

    /// Hands `builder` to `then` when `condition` is true, otherwise to `otherwise` if set, and
    /// returns it. `then` must be set when the condition is true (ArgumentNullException).
    template <class TBuilder>
    requires std::derived_from<TBuilder, Api::IBuilder<>>
    static TBuilder& When(TBuilder& builder, bool condition, const Action<std::type_identity_t<TBuilder>&>& then,
                          const Action<std::type_identity_t<TBuilder>&>& otherwise = {}) {
        if (condition) {
            if (!then) {
                throw ArgumentNullException("then");
            }
            then(builder);
        } else if (otherwise) {
            otherwise(builder);
        }
        return builder;
    }

    /// The same, testing `condition.Check()`.
    template <class TBuilder>
    requires std::derived_from<TBuilder, Api::IBuilder<>>
    static TBuilder& When(TBuilder& builder, const Api::ICondition& condition,
                          const Action<std::type_identity_t<TBuilder>&>& then,
                          const Action<std::type_identity_t<TBuilder>&>& otherwise = {}) {
        return When(builder, condition.Check(), then, otherwise);
    }
};

}  // namespace Tormeli::Common::Extentions
