/*
 * Checks factories derived from DefaultFactoryBase against small class tables spelled out as
 * Program, Module, Class and Ctor types. A table describes itself for one contract, ShapeFactory
 * passes that description to its base, and the tests then ask for objects by description.
 * GetService falls back on the null class when a name is unknown, while Get throws. ProgramTable
 * is filled at run time through static calls, so its content belongs to no single factory.
 */
#include "framework/class_table.h"
#include "framework/factory_base.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace Shapes {

class IShape {
public:
    // Factories hand objects out as std::unique_ptr<IShape>, so deletion goes through this base
    // and needs a virtual destructor.
    virtual ~IShape() = default;
    virtual std::string Kind() const = 0;
};

// A second contract, which Circle implements beside IShape. It has no Kind(), so a test recognises
// the object by dynamic_cast, which works because the virtual destructor makes the class
// polymorphic.
class IColoured {
public:
    virtual ~IColoured() = default;
};

// The lower-cased class name must equal what ShapeFactory::GetNullIdentifier returns, or the
// fallback finds nothing.
class NullShape final : public IShape {
public:
    NullShape() = default;
    std::string Kind() const override { return "null"; }
};

class Circle final : public IShape, public IColoured {
public:
    Circle() = default;
    explicit Circle(int r) : radius(r) {}
    // The counter is a non-const reference, so the increment shows in the caller's variable only
    // if the reference itself came through the argument list.
    Circle(const std::string& text, int& counter) : radius(-1), label(text) { ++counter; }
    std::string Kind() const override { return "circle"; }
    int radius = 0;
    std::string label;
};

// Implements IShape through its base.
class ShapeBase : public IShape {};
// ShapeBase leaves Kind() pure and so stays out of the registry although the table lists it;
// Square must be found through that indirect base.
class Square final : public ShapeBase {
public:
    Square() = default;
    std::string Kind() const override { return "square"; }
};

// Listed in the tables and default-constructible, so the missing contract is what keeps it out of
// the registry.
class NotAShape {
public:
    NotAShape() = default;
};

// Registered but offers no constructor for an empty list.
class Polygon final : public IShape {
public:
    explicit Polygon(int count) : sides(count) {}
    std::string Kind() const override { return "polygon"; }
    int sides;
};

namespace Other {
// Lower-cases to "circle" just as Shapes::Circle does; the namespace does not keep the two
// identifiers apart.
class CIRCLE final : public IShape {
public:
    CIRCLE() = default;
    std::string Kind() const override { return "other circle"; }
};
}  // namespace Other

}  // namespace Shapes

namespace Tormeli::Common::Impl {
namespace {

using namespace Shapes;

// The table is a parameter because a compile-time Program and the run-time ProgramTable both offer
// a static Describe for a contract, so one factory serves both.
template <class Table>
class ShapeFactory final : public DefaultFactoryBase<IShape> {
public:
    ShapeFactory() : DefaultFactoryBase(Table::template Describe<IShape>()) {}
    std::string GetNullIdentifier() const override { return "nullshape"; }
};

// The null class stands first, so "default" must skip it.
using ShapeProgram =
    Program<Module<"first", Class<IShape>, Class<NullShape, Ctor<>>, Class<NotAShape, Ctor<>>, Class<ShapeBase>>,
            Module<"second", Class<Circle, Ctor<>, Ctor<int>, Ctor<const std::string&, int&>>, Class<Square, Ctor<>>,
                   Class<Polygon, Ctor<int>>>>;

using OnlyNullProgram = Program<Module<"only", Class<NullShape, Ctor<>>, Class<NotAShape, Ctor<>>>>;
using DuplicateProgram = Program<Module<"a", Class<Circle, Ctor<>>>, Module<"b", Class<Other::CIRCLE, Ctor<>>>>;

// "none" stands for a null pointer and is no shape's Kind(), so it cannot be mistaken for the null
// class, which answers "null".
std::string KindOf(const std::unique_ptr<IShape>& shape) { return shape ? shape->Kind() : "none"; }

// Of the seven classes listed, IShape and ShapeBase are abstract and NotAShape has another type,
// which leaves four: one from "first", then three from "second".
TEST(Registry, HoldsTheConcreteImplementersInModuleAndDeclarationOrder) {
    ShapeFactory<ShapeProgram> factory;
    EXPECT_EQ(factory.Types().Identifiers(), (std::vector<std::string>{"nullshape", "circle", "square", "polygon"}));
}

// The table at run time: modules as each registration adds them, in the order they are added.
TEST(Registry, TheTableAtRunTimeHoldsTheModulesInTheOrderTheyWereAddedOnce) {
    using First = Module<"first", Class<NullShape, Ctor<>>, Class<Square, Ctor<>>>;
    using Second = Module<"second", Class<Circle, Ctor<>>>;
    struct Unrelated {
        virtual ~Unrelated() = default;
    };
    // Holds only if nothing was added for IShape earlier in the process, as the table is static
    // and this test does not empty it.
    EXPECT_TRUE(ProgramTable::Describe<IShape>().empty());
    // Second goes in before First so that the expected order differs from both the alphabetical
    // order and the order of the aliases above.
    ProgramTable::Add<Second, IShape, Unrelated>();
    ProgramTable::Add<First, IShape>();
    ProgramTable::Add<Second, IShape>();  // once only
    const auto program = ProgramTable::Describe<IShape>();
    ASSERT_EQ(program.size(), 2u);
    EXPECT_EQ(program[0].name, "second");
    EXPECT_EQ(program[1].name, "first");
    ShapeFactory<ProgramTable> factory;
    EXPECT_EQ(factory.Types().Identifiers(), (std::vector<std::string>{"circle", "nullshape", "square"}));
    EXPECT_EQ(ProgramTable::Describe<Unrelated>().size(), 1u) << "added for each contract it names";
}

// "default" is compared before lower-casing: if "Default" were lowered first, it would count as a
// default request and answer "circle" instead of "null".
TEST(Registry, GetServiceAnswersByTheDefaultAndNullRules) {
    ShapeFactory<ShapeProgram> factory;
    struct Case {
        const char* description;
        const char* kind;
    };
    const Case cases[] = {
        {"default", "circle"},                        // first real class, the null class skipped
        {"", "circle"},                               // the empty string is a default request
        {"Default", "null"},                          // case-sensitive: a named request nobody answers
        {"SqUaRe", "square"},                         // named requests are lower-cased
        {"nullshape", "null"},                        // the null identifier itself
        {"NullShape", "null"}, {"triangle", "null"},  // unknown names fall back on the null class
    };
    for (const auto& c : cases) {
        EXPECT_EQ(KindOf(factory.GetService(std::string(c.description))), c.kind) << c.description;
    }
}

TEST(Registry, GetServiceBuildsANewObjectEachTime) {
    ShapeFactory<ShapeProgram> factory;
    auto first = factory.GetService(std::string("default"));
    auto second = factory.GetService(std::string("default"));
    ASSERT_TRUE(first && second);
    // Both objects are still alive here, so equal addresses could only mean one shared object, not
    // reused memory.
    EXPECT_NE(first.get(), second.get());
}

TEST(Registry, ParametersChooseTheConstructorAndNeverReachTheNullClass) {
    ShapeFactory<ShapeProgram> factory;
    // The type held in the std::any picks the constructor: 7 is an int and selects Ctor<int>.
    auto circle = factory.GetService(std::string("circle"), {std::any(7)});
    EXPECT_EQ(dynamic_cast<Circle&>(*circle).radius, 7);

    int counter = 0;
    // A std::any stores a copy, so the counter travels as a std::reference_wrapper to match the
    // int& parameter. The name is lower-cased here too, so "Circle" finds "circle".
    auto labelled = factory.Get(std::string("Circle"), {std::any(std::string("c")), std::any(std::ref(counter))});
    EXPECT_EQ(dynamic_cast<Circle&>(*labelled).label, "c");
    EXPECT_EQ(counter, 1);  // the reference reached the constructor, not a copy

    // The null class is built without arguments even when parameters are given.
    EXPECT_EQ(KindOf(factory.GetService(std::string("nobody"), {std::any(7)})), "null");
}

// The fallback covers unknown names only. A known name whose constructors do not fit the arguments
// throws, even through GetService.
TEST(Registry, ACreationWithoutMatchingConstructorFailsThroughGetService) {
    ShapeFactory<ShapeProgram> factory;
    EXPECT_THROW(factory.GetService(std::string("polygon")), MissingMethodException);
    // 7L is a long, and it is not converted to the int that Ctor<int> asks for.
    EXPECT_THROW(factory.GetService(std::string("circle"), {std::any(7L)}), MissingMethodException);
    // Two arguments match the count of the string and int& constructor but not its types.
    EXPECT_THROW(factory.Get(std::string("circle"), {std::any(1), std::any(2)}), MissingMethodException);
}

TEST(Registry, GetReportsUnknownIdentifiersLowerCased) {
    ShapeFactory<ShapeProgram> factory;
    try {
        factory.Get(std::string("Hexagon"), {});
        FAIL() << "no error";
    } catch (const KeyNotFoundException& error) {
        EXPECT_STREQ(error.what(), "id : hexagon");
    }
}

// An absent description is not the same as an empty string, which counts as a default request.
TEST(Registry, AnAbsentDescriptionIsAnError) {
    ShapeFactory<ShapeProgram> factory;
    try {
        factory.Get(std::nullopt, {});
        FAIL() << "no error";
    } catch (const ArgumentNullException& error) {
        EXPECT_EQ(error.ParamName(), "description");
    }
    EXPECT_THROW(factory.GetService(std::nullopt), ArgumentNullException);
    // A registry with only its null class never looks at the description.
    ShapeFactory<OnlyNullProgram> onlyNull;
    EXPECT_EQ(KindOf(onlyNull.GetService(std::nullopt)), "null");
}

// With no real class to choose, even "default" ends at the null class, and the int argument is
// dropped because NullShape is built from an empty list.
TEST(Registry, ARegistryOfOnlyTheNullClassAlwaysAnswersNull) {
    ShapeFactory<OnlyNullProgram> factory;
    EXPECT_EQ(factory.Types().Identifiers(), (std::vector<std::string>{"nullshape"}));
    for (const char* description : {"default", "", "circle", "nullshape", "x"}) {
        EXPECT_EQ(KindOf(factory.GetService(std::string(description), {std::any(3)})), "null");
    }
}

// The clash spans two modules and two namespaces, and it surfaces while the factory is being
// built, before any lookup.
TEST(Registry, NamesEqualAfterLowerCasingFailTheConstruction) {
    EXPECT_THROW(ShapeFactory<DuplicateProgram>(), DuplicateKeyException);
}

TEST(Registry, AClassAppearsInTheRegistryOfEachOfItsContracts) {
    class ColouredFactory final : public DefaultFactoryBase<IColoured> {
    public:
        ColouredFactory() : DefaultFactoryBase(ShapeProgram::Describe<IColoured>()) {}
        // No class answers to this name. That does not disturb construction or a Get for a known
        // name, since only the fallback needs it.
        std::string GetNullIdentifier() const override { return "nullcoloured"; }
    };
    ColouredFactory factory;
    EXPECT_EQ(factory.Types().Identifiers(), (std::vector<std::string>{"circle"}));
    auto coloured = factory.Get(std::string("circle"), {});
    EXPECT_NE(dynamic_cast<Circle*>(coloured.get()), nullptr);
    // Nothing real and no null class registered: the lookup of the null class fails.
    using WithoutNull = Program<Module<"none", Class<Square, Ctor<>>>>;
    // "x" is unknown, so the request turns to "nullshape", which this table lacks; Square is
    // registered but is no substitute.
    ShapeFactory<WithoutNull> withoutNull;
    EXPECT_THROW(withoutNull.GetService(std::string("x")), KeyNotFoundException);
}

}  // namespace
}  // namespace Tormeli::Common::Impl
