#pragma once
// The contract of a service factory and what its registry holds: for one contract T, the
// program's classes, each with the constructors it can be made with.

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

#include "framework/exceptions.h"
#include "framework/object_list.h"

namespace Tormeli::Common::Api {

/// An identifier asked of a factory; absent is a caller error where it matters.
using Description = std::optional<std::string>;

/// One constructor of a class, seen through the contract T.
template <class T>
struct Constructor {
    /// The exact types the argument list must hold, in order.
    std::vector<std::type_index> parameters;
    std::function<std::unique_ptr<T>(const ObjectList&)> create;

    bool Accepts(const ObjectList& arguments) const {
        if (arguments.size() != parameters.size()) {
            return false;
        }
        for (std::size_t i = 0; i < arguments.size(); ++i) {
            if (std::type_index(arguments[i].type()) != parameters[i]) {
                return false;
            }
        }
        return true;
    }
};

/// One class of the program as a registry of T sees it.
template <class T>
struct ClassDescriptor {
    std::string name;      ///< simple name, e.g. "NullAdNetwork"
    std::string fullName;  ///< qualified name
    bool isAbstract = false;
    bool implements = false;  ///< T is the class or one of its bases, direct or not
    /// Filled only for a class that implements T and is not abstract.
    std::vector<Constructor<T>> constructors;

    /// A new object made by the constructor that takes exactly `arguments`; the caller owns it.
    /// MissingMethodException when there is none.
    std::unique_ptr<T> Create(const ObjectList& arguments) const {
        for (const auto& constructor : constructors) {
            if (constructor.Accepts(arguments)) {
                return constructor.create(arguments);
            }
        }
        throw MissingMethodException("Constructor on type '" + fullName + "' not found.");
    }
};

/// The classes one module declares, in declaration order.
template <class T>
struct ModuleClasses {
    std::string name;
    std::vector<ClassDescriptor<T>> classes;
};

/// Identifier to class, in the order added; identifiers are unique.
template <class T>
class TypeRegistry {
public:
    using Entry = std::pair<std::string, ClassDescriptor<T>>;

    /// DuplicateKeyException when `identifier` is already present.
    void Add(std::string identifier, ClassDescriptor<T> type) {
        if (Find(identifier)) {
            throw DuplicateKeyException(identifier);
        }
        _entries.emplace_back(std::move(identifier), std::move(type));
    }

    /// The class under `identifier` (compared exactly), or null.
    const ClassDescriptor<T>* Find(std::string_view identifier) const {
        for (const auto& [id, type] : _entries) {
            if (id == identifier) {
                return &type;
            }
        }
        return nullptr;
    }

    std::size_t Count() const noexcept { return _entries.size(); }
    auto begin() const noexcept { return _entries.begin(); }
    auto end() const noexcept { return _entries.end(); }

    /// The identifiers in registry order.
    std::vector<std::string> Identifiers() const {
        std::vector<std::string> ids;
        for (const auto& entry : _entries) {
            ids.push_back(entry.first);
        }
        return ids;
    }

private:
    std::vector<Entry> _entries;
};

/// Makes objects of the classes that implement T, found by identifier. Main thread only.
template <class T>
class IFactory {
public:
    virtual ~IFactory() = default;

    /// The registry, fixed once the factory is built.
    virtual const TypeRegistry<T>& Types() const = 0;
    /// A new object of the class named by `description`, built from exactly `objects`; the
    /// caller owns it.
    virtual std::unique_ptr<T> Get(const Description& description, const ObjectList& objects) const = 0;
};

}  // namespace Tormeli::Common::Api
