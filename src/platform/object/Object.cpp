/*
 * Hands out the slots behind object handles and turns a handle back into a live pointer.
 * Constructing an Object registers it in the shared table and destroying it releases the slot for
 * reuse, while the generation kept in the slot tells an old handle from a current one. Copies made
 * under an active remap take another path: their slot was reserved beforehand and the copy
 * constructor claims it.
 */
#include "platform/object/Object.h"

#include <vector>

namespace engine {
namespace {

struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
    bool reserved = false;
};

struct Table {
    std::vector<Slot> slots = std::vector<Slot>(1);  // slot 0 is the null slot
    std::vector<uint32_t> freeList;
    size_t live = 0;
    const ObjectTable::RemapTable* remap = nullptr;
};

// Never destroyed: objects held by other statics (scenes, caches) may die after it at exit.
Table& TheTable() {
    static Table* table = new Table;
    return *table;
}

uint32_t TakeSlot(Table& t) {
    if (!t.freeList.empty()) {
        uint32_t index = t.freeList.back();
        t.freeList.pop_back();
        return index;
    }
    t.slots.emplace_back();
    return static_cast<uint32_t>(t.slots.size() - 1);
}

}  // namespace

Object* ObjectTable::Lookup(Handle handle) {
    Table& t = TheTable();
    if (handle.index == 0 || handle.index >= t.slots.size()) return nullptr;
    const Slot& slot = t.slots[handle.index];
    // If the object in slot 5, generation 1, dies, the slot moves to generation 2, so handle {5,
    // 1} reads null even after a new object takes slot 5. A reserved slot matches but gives null
    // until it is claimed.
    return slot.generation == handle.generation ? slot.object : nullptr;
}

Handle ObjectTable::Register(Object* object) {
    Table& t = TheTable();
    uint32_t index = TakeSlot(t);
    t.slots[index].object = object;
    ++t.live;
    return {index, t.slots[index].generation};
}

Handle ObjectTable::Reserve() {
    Table& t = TheTable();
    uint32_t index = TakeSlot(t);
    t.slots[index].reserved = true;
    return {index, t.slots[index].generation};
}

void ObjectTable::Claim(Handle reserved, Object* object) {
    Table& t = TheTable();
    Slot& slot = t.slots[reserved.index];
    assert(slot.reserved && slot.generation == reserved.generation);
    slot.reserved = false;
    slot.object = object;
    ++t.live;
}

void ObjectTable::Release(Handle handle) {
    Table& t = TheTable();
    if (handle.index == 0 || handle.index >= t.slots.size()) return;
    Slot& slot = t.slots[handle.index];
    // A second release of the same handle stops here; otherwise the index would enter the free
    // list twice and two objects would share a slot.
    if (slot.generation != handle.generation) return;
    // A slot reserved but not yet claimed was not counted as live.
    if (slot.object) --t.live;
    slot.object = nullptr;
    slot.reserved = false;
    ++slot.generation;
    t.freeList.push_back(handle.index);
}

size_t ObjectTable::LiveCount() {
    return TheTable().live;
}

const ObjectTable::RemapTable* ObjectTable::ActiveRemap() {
    return TheTable().remap;
}

void ObjectTable::SetActiveRemap(const RemapTable* table) {
    TheTable().remap = table;
}

Object::Object() : handle_(ObjectTable::Register(this)) {}

Object::Object(const Object& other) {
    if (const auto* remap = ObjectTable::ActiveRemap()) {
        auto it = remap->find(other.handle_.index);
        if (it != remap->end()) {
            handle_ = it->second;
            // Claiming clears the reservation, so each remap entry can serve one copy only.
            ObjectTable::Claim(handle_, this);
            return;
        }
    }
    handle_ = ObjectTable::Register(this);
}

Object::~Object() {
    ObjectTable::Release(handle_);
}

}  // namespace engine
