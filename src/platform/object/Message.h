#pragma once
// The optional argument of a message, a delayed invocation or an animation event.

#include <string>
#include <variant>

#include "platform/math/MathTypes.h"
#include "platform/object/Object.h"

namespace engine {

class GameObject;

class MessageArg {
  public:
    using Value = std::variant<std::monostate, bool, int, float, std::string, Vec3, Handle>;

    MessageArg() = default;
    MessageArg(bool v) : value_(v) {}
    MessageArg(int v) : value_(v) {}
    MessageArg(float v) : value_(v) {}
    MessageArg(double v) : value_(static_cast<float>(v)) {}
    MessageArg(const char* v) : value_(std::string(v)) {}
    MessageArg(std::string v) : value_(std::move(v)) {}
    MessageArg(Vec3 v) : value_(v) {}
    MessageArg(const Object* object) : value_(object ? object->handle() : Handle{}) {}

    bool empty() const { return std::holds_alternative<std::monostate>(value_); }
    // Readers are lenient: a number reads as the other number kind, anything else gives the fallback.
    bool AsBool(bool fallback = false) const;
    int AsInt(int fallback = 0) const;
    float AsFloat(float fallback = 0.0f) const;
    std::string AsString() const;
    Vec3 AsVec3(Vec3 fallback = {}) const;
    template <class T>
    Ref<T> AsRef() const {
        if (auto* h = std::get_if<Handle>(&value_)) return Ref<T>::FromHandle(*h);
        return {};
    }
    const Value& value() const { return value_; }

  private:
    Value value_;
};

}  // namespace engine
