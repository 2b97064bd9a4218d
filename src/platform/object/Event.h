#pragma once
// A multicast event. A subscriber may leave (or others may join) while the event is raised:
// the raise walks the subscribers present when it began and skips those that left meanwhile.
// Copying a component does not copy its subscribers: a copied event starts empty.

#include <cstdint>
#include <functional>
#include <vector>

namespace engine {

template <class... Args>
class Event {
  public:
    using Id = uint32_t;
    using Fn = std::function<void(Args...)>;

    Event() = default;
    Event(const Event&) {}
    Event& operator=(const Event&) { return *this; }

    Id Add(Fn fn) {
        Id id = ++lastId_;
        entries_.push_back({id, std::move(fn)});
        return id;
    }
    void Remove(Id id) {
        for (auto& e : entries_)
            if (e.id == id) e.id = 0;
        Compact();
    }
    void RemoveAll() {
        for (auto& e : entries_) e.id = 0;
        Compact();
    }
    size_t Count() const {
        size_t n = 0;
        for (const auto& e : entries_) n += e.id != 0;
        return n;
    }

    void Raise(Args... args) {
        ++raising_;
        const size_t count = entries_.size();
        for (size_t i = 0; i < count; ++i) {
            if (entries_[i].id == 0) continue;
            Fn fn = entries_[i].fn;  // the entry may be removed (and the vector grow) inside the call
            fn(args...);
        }
        --raising_;
        Compact();
    }

  private:
    struct Entry {
        Id id;
        Fn fn;
    };
    void Compact() {
        if (raising_ > 0) return;
        std::erase_if(entries_, [](const Entry& e) { return e.id == 0; });
    }

    std::vector<Entry> entries_;
    Id lastId_ = 0;
    int raising_ = 0;
};

}  // namespace engine
