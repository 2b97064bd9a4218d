/*
 * Reads a message argument as the type its receiver wants. A stored value of that type is returned
 * as it is, some numeric and bool values are converted, and anything else gives the fallback, or
 * an empty string from AsString.
 */
#include "platform/object/Message.h"

namespace engine {

bool MessageArg::AsBool(bool fallback) const {
    if (auto* b = std::get_if<bool>(&value_)) return *b;
    if (auto* i = std::get_if<int>(&value_)) return *i != 0;
    return fallback;
}

int MessageArg::AsInt(int fallback) const {
    if (auto* i = std::get_if<int>(&value_)) return *i;
    // Drops the fraction: 2.9 gives 2 and -2.9 gives -2.
    if (auto* f = std::get_if<float>(&value_)) return static_cast<int>(*f);
    if (auto* b = std::get_if<bool>(&value_)) return *b ? 1 : 0;
    return fallback;
}

// Unlike AsInt, this does not convert a bool.
float MessageArg::AsFloat(float fallback) const {
    if (auto* f = std::get_if<float>(&value_)) return *f;
    if (auto* i = std::get_if<int>(&value_)) return static_cast<float>(*i);
    return fallback;
}

std::string MessageArg::AsString() const {
    if (auto* s = std::get_if<std::string>(&value_)) return *s;
    return {};
}

Vec3 MessageArg::AsVec3(Vec3 fallback) const {
    if (auto* v = std::get_if<Vec3>(&value_)) return *v;
    return fallback;
}

}  // namespace engine
