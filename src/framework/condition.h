#pragma once
// Conditions built once and checked later, and choices between two callbacks or commands.

#include <memory>

#include "framework/action.h"
#include "framework/operator_contracts.h"
#include "framework/operators.h"

namespace Tormeli::Common::Impl {

/// `value1` compared with `value2` by an operator, through a shared comparer.
template <Api::ThreeWayComparable T>
class Condition final : public Api::ICondition {
public:
    explicit Condition(std::shared_ptr<const Api::IEquality> equality) : _equality(std::move(equality)) {}

    void SetType(Api::EqualityOperator type) { _type = type; }
    void SetValue1(T value1) { _value1 = value1; }
    void SetValue2(T value2) { _value2 = value2; }

    bool Check() const override { return _equality->Check(_type, _value1, _value2); }

private:
    std::shared_ptr<const Api::IEquality> _equality;
    Api::EqualityOperator _type = Api::EqualityOperator::Equal;
    T _value1{};
    T _value2{};
};

/// Builds one integer condition for its whole life: every WithEquality rewrites it and every
/// Build returns that same condition, so conditions already built change with it.
class ConditionBuilder final : public Api::IBuilder<> {
public:
    ConditionBuilder();

    ConditionBuilder& WithEquality(Api::EqualityOperator type, std::int32_t value1, std::int32_t value2);
    /// The builder's condition, shared with the builder.
    std::shared_ptr<Api::ICondition> Build() const;

private:
    std::shared_ptr<const Api::IEquality> _equality;
    std::shared_ptr<Condition<std::int32_t>> _condition;
};

/// Runs one of two callbacks or commands depending on a condition.
class IConditionResult {
public:
    virtual ~IConditionResult() = default;
    /// Checks `condition` once and calls `isTrue` or `isFalse`; the chosen one must be present
    /// (ArgumentNullException otherwise).
    virtual void Result(const Api::ICondition& condition, const Callback& isTrue, const Callback& isFalse) const = 0;
    /// The same with commands: Execute() on the chosen one.
    virtual void Result(const Api::ICondition& condition, Api::ICommand* isTrue, Api::ICommand* isFalse) const = 0;
};

class ConditionResult final : public IConditionResult {
public:
    void Result(const Api::ICondition& condition, const Callback& isTrue, const Callback& isFalse) const override;
    void Result(const Api::ICondition& condition, Api::ICommand* isTrue, Api::ICommand* isFalse) const override;
};

}  // namespace Tormeli::Common::Impl
