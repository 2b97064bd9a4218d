#pragma once
// Named operations: the operations of a component type that may be called by name (messages,
// delayed invocation, animation events, buttons wired in a scene). A component type lists them in
//   static void RegisterOperations(engine::OperationTable& ops) { ops.Add("Die", &Animal::Die); }
// and the table is built once per type. A derived type calls its base's RegisterOperations first.

#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/object/Message.h"

namespace engine {

class Component;

class OperationTable {
  public:
    using Fn = std::function<void(Component&, const MessageArg&)>;

    template <class T>
    void Add(std::string name, void (T::*method)()) {
        Put(std::move(name), [method](Component& c, const MessageArg&) { (static_cast<T&>(c).*method)(); });
    }
    template <class T>
    void Add(std::string name, void (T::*method)(const MessageArg&)) {
        Put(std::move(name),
            [method](Component& c, const MessageArg& arg) { (static_cast<T&>(c).*method)(arg); });
    }
    template <class T, class A>
    requires(!std::is_same_v<std::decay_t<A>, MessageArg>) void Add(std::string name, void (T::*method)(A)) {
        Put(std::move(name), [method](Component& c, const MessageArg& arg) {
            using V = std::decay_t<A>;
            if constexpr (std::is_same_v<V, bool>)
                (static_cast<T&>(c).*method)(arg.AsBool());
            else if constexpr (std::is_integral_v<V> || std::is_enum_v<V>)
                (static_cast<T&>(c).*method)(static_cast<V>(arg.AsInt()));
            else if constexpr (std::is_floating_point_v<V>)
                (static_cast<T&>(c).*method)(static_cast<V>(arg.AsFloat()));
            else if constexpr (std::is_same_v<V, std::string>)
                (static_cast<T&>(c).*method)(arg.AsString());
            else if constexpr (std::is_same_v<V, Vec3>)
                (static_cast<T&>(c).*method)(arg.AsVec3());
            else
                static_assert(sizeof(V) == 0, "unsupported operation argument type");
        });
    }
    void AddFunction(std::string name, Fn fn) { Put(std::move(name), std::move(fn)); }

    const Fn* Find(std::string_view name) const {
        for (const auto& [n, fn] : entries_)
            if (n == name) return &fn;
        return nullptr;
    }

  private:
    void Put(std::string name, Fn fn) {
        for (auto& [n, f] : entries_) {
            if (n == name) {  // a derived type replaces its base's operation of the same name
                f = std::move(fn);
                return;
            }
        }
        entries_.emplace_back(std::move(name), std::move(fn));
    }

    std::vector<std::pair<std::string, Fn>> entries_;
};

}  // namespace engine
