/*
 * WithEquality overwrites the one integer condition that Build hands out, while ConditionResult
 * turns a condition's outcome into a callback or command run.
 */
#include "framework/condition.h"

#include "framework/exceptions.h"

namespace Tormeli::Common::Impl {

// Members initialise in declaration order, so _equality must stay declared before _condition,
// which copies it.
ConditionBuilder::ConditionBuilder()
    : _equality(std::make_shared<EqualityComparer>()),
      _condition(std::make_shared<Condition<std::int32_t>>(_equality)) {}

ConditionBuilder& ConditionBuilder::WithEquality(Api::EqualityOperator type, std::int32_t value1, std::int32_t value2) {
    _condition->SetType(type);
    _condition->SetValue1(value1);
    _condition->SetValue2(value2);
    return *this;
}

std::shared_ptr<Api::ICondition> ConditionBuilder::Build() const { return _condition; }

void ConditionResult::Result(const Api::ICondition& condition, const Callback& isTrue, const Callback& isFalse) const {
    const bool holds = condition.Check();
    const Callback& chosen = holds ? isTrue : isFalse;
    // Only the chosen callback has to be set: when the condition holds, an empty isFalse passes
    // unnoticed.
    if (!chosen) {
        throw ArgumentNullException(holds ? "isTrue" : "isFalse");
    }
    chosen();
}

void ConditionResult::Result(const Api::ICondition& condition, Api::ICommand* isTrue, Api::ICommand* isFalse) const {
    const bool holds = condition.Check();
    // The pointer is borrowed; the command is not deleted here.
    Api::ICommand* chosen = holds ? isTrue : isFalse;
    if (!chosen) {
        throw ArgumentNullException(holds ? "isTrue" : "isFalse");
    }
    chosen->Execute();
}

}  // namespace Tormeli::Common::Impl
