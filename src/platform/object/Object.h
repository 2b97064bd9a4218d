#pragma once
// Every game object and component lives in one slot table. A Ref<T> is a slot index plus the
// slot's generation: once the object dies the generation moves on and the Ref reads as null.
// Keep Refs in fields and anything that outlives a frame; raw pointers only in locals.

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <unordered_map>

namespace engine {

struct Handle {
    uint32_t index = 0;  // slot index starts at one so that zero can represent null
    uint32_t generation = 0;
    bool operator==(const Handle&) const = default;
};

class Object;

class ObjectTable {
  public:
    static Object* Lookup(Handle handle);
    static Handle Register(Object* object);
    // A slot claimed ahead of its object (copies of templates remap their references first).
    static Handle Reserve();
    static void Claim(Handle reserved, Object* object);
    static void Release(Handle handle);
    static size_t LiveCount();

    // While a template is copied, references into the template are redirected to the copy.
    using RemapTable = std::unordered_map<uint32_t, Handle>;
    static const RemapTable* ActiveRemap();
    static void SetActiveRemap(const RemapTable* table);
};

class Object {
  public:
    Object();
    // A copy is a new object: it gets its own slot (the reserved one while a template is copied).
    Object(const Object& other);
    Object& operator=(const Object&) { return *this; }
    virtual ~Object();

    Handle handle() const { return handle_; }

  private:
    Handle handle_;
};

template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(const T* object) {
        if (object) handle_ = object->handle();
    }
    Ref(const Ref& other) : handle_(Remapped(other.handle_)) {}
    Ref& operator=(const Ref& other) {
        handle_ = other.handle_;
        return *this;
    }
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(other.get()) {}

    static Ref FromHandle(Handle handle) {
        Ref ref;
        ref.handle_ = handle;
        return ref;
    }

    // Null when never set or when the object has been destroyed.
    T* get() const {
        if (handle_.index == 0) return nullptr;
        return static_cast<T*>(ObjectTable::Lookup(handle_));
    }
    T* operator->() const {
        T* object = get();
        assert(object && "dereferencing a null Ref");
        return object;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& other) const { return get() == other.get(); }
    bool operator==(const T* other) const { return get() == other; }
    Handle handle() const { return handle_; }
    void reset() { handle_ = {}; }

  private:
    static Handle Remapped(Handle handle) {
        if (const auto* remap = ObjectTable::ActiveRemap()) {
            auto it = remap->find(handle.index);
            if (it != remap->end() && ObjectTable::Lookup(handle)) return it->second;
        }
        return handle;
    }

    Handle handle_;
};

}  // namespace engine
