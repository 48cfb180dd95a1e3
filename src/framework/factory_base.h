#pragma once
// Registries filled from the program's classes, and the "default"/null rules of service lookup.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/exceptions.h"
#include "framework/factory.h"
#include "framework/type_name.h"

namespace Tormeli::Common::Impl {

/// A factory whose registry is filled once, from the program's modules, and never changed.
template <class T>
class FactoryBase : public Api::IFactory<T> {
public:
    const Api::TypeRegistry<T>& Types() const override { return _types; }

    /// ArgumentNullException("description") when absent; KeyNotFoundException "id : " + the
    /// lower-cased identifier when unknown; MissingMethodException when no constructor of the
    /// class takes `objects`.
    std::unique_ptr<T> Get(const Api::Description& description, const ObjectList& objects) const override {
        if (!description) {
            throw ArgumentNullException("description");
        }
        return GetTypeToCreate(*description).Create(objects);
    }

protected:
    FactoryBase() = default;

    /// Fills the registry module by module, in order. Called by a derived constructor, since a
    /// base constructor cannot reach an override of GetTypes.
    void LoadTypes(const std::vector<Api::ModuleClasses<T>>& program) {
        _types = {};
        for (const auto& module : program) {
            GetTypes(module.classes);
        }
    }

    /// Adds the wanted classes of one module to the registry.
    virtual void GetTypes(const std::vector<Api::ClassDescriptor<T>>& classes) = 0;

    const Api::ClassDescriptor<T>& GetTypeToCreate(std::string_view id) const {
        auto lower = ToLower(id);
        if (const auto* type = _types.Find(lower)) {
            return *type;
        }
        throw KeyNotFoundException("id : " + lower);
    }

    Api::TypeRegistry<T> _types;
};

/// A factory that registers every concrete class implementing T under its lower-cased name and
/// answers "default" with the first real class, falling back on the null class.
template <class T>
class DefaultFactoryBase : public FactoryBase<T> {
public:
    static constexpr std::string_view Default = "default";

    /// The identifier of the class that stands in when nothing real is wanted or available.
    virtual std::string GetNullIdentifier() const = 0;

    virtual std::string GetDefaultIdentifier() const { return std::string(Default); }

    /// "default" (exactly) or the empty string: the first registered class that is not the null
    /// class; any other description selects that class, case-insensitively. With fewer than two
    /// classes registered, or when nothing matches, a new null object built without arguments
    /// (`parameters` never reach it). Failures of creation pass through unchanged; an absent
    /// description is ArgumentNullException once two classes are registered.
    virtual std::unique_ptr<T> GetService(const Api::Description& description,
                                          const ObjectList& parameters = {}) const {
        const std::string nullIdentifier = GetNullIdentifier();
        if (this->_types.Count() >= 2) {
            if (!description) {
                throw ArgumentNullException("description");
            }
            const bool isDefault = *description == GetDefaultIdentifier() || description->empty();
            const std::string requested = isDefault ? std::string() : ToLower(*description);
            for (const auto& [identifier, type] : this->_types) {
                if (identifier == nullIdentifier) {
                    continue;
                }
                if (!isDefault && identifier != requested) {
                    continue;
                }
                return this->Get(identifier, parameters);
            }
        }
        return this->Get(nullIdentifier, {});
    }

protected:
    /// `program` is the program's modules in load order, seen through T (see ProgramClasses).
    explicit DefaultFactoryBase(const std::vector<Api::ModuleClasses<T>>& program) { this->LoadTypes(program); }

    /// Registers each class that implements T and is not abstract; DuplicateKeyException when
    /// two of them share a lower-cased name.
    void GetTypes(const std::vector<Api::ClassDescriptor<T>>& classes) override {
        for (const auto& type : classes) {
            if (type.implements && !type.isAbstract) {
                this->_types.Add(ToLower(type.name), type);
            }
        }
    }
};

}  // namespace Tormeli::Common::Impl
