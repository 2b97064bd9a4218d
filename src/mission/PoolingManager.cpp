/*
 * Keeps a list of copies per kind and reuses whichever one is inactive. Awake fills the lists
 * through InitializePool, and GetPrefab later searches them, calling MakeCopy when no copy is
 * free. There is no release call: a copy's active state alone tells whether it is taken.
 */
#include "mission/PoolingManager.h"

#include <string>

#include "platform/text/Log.h"

namespace HX {

engine::Ref<PoolingManager> PoolingManager::_instance;

PoolingManager* PoolingManager::Instance() {
    // A recorded manager that is gone reads as null here, and the search runs again.
    if (auto* p = _instance.get()) return p;
    if (auto* found = engine::FindObjectOfType<PoolingManager>()) {
        _instance = found;
        return found;
    }
    return nullptr;
}

const char* PoolingManager::KindName(PrefabType kind) {
    switch (kind) {
        case PrefabType::Enemy:
            return "Enemy";
        case PrefabType::Helicopter:
            return "Helicopter";
    }
    return "Unknown";
}

void PoolingManager::Awake() {
    InitializePool();
}

void PoolingManager::OnDestroy() {
    if (_instance.get() == this) _instance.reset();
}

engine::GameObject* PoolingManager::MakeCopy(Pool& p) {
    engine::GameObject* copy = engine::Instantiate(*p.prefab);
    copy->SetActive(false);
    copy->transform()->SetParent(transform(), true);
    copy->name = KindName(p.type);
    p.list.push_back(copy);
    return copy;
}

void PoolingManager::InitializePool() {
    for (Pool& p : pool) {
        for (int i = 0; i < p.number; ++i) {
            // The check sits inside the loop, so a pool with number 3 and no template logs three
            // warnings.
            if (!p.prefab.get()) {
                engine::Log::Warning(std::string("Prefab is Missing") + KindName(p.type));
                continue;
            }
            MakeCopy(p);
        }
    }
}

engine::GameObject* PoolingManager::GetPrefab(PrefabType kind, const engine::Transform& placement) {
    Pool* p = nullptr;
    // The first pool of a kind wins; a second one with the same type is filled but not used here.
    for (Pool& candidate : pool) {
        if (candidate.type == kind) {
            p = &candidate;
            break;
        }
    }
    if (!p) return nullptr;
    engine::GameObject* copy = nullptr;
    for (const auto& entry : p->list) {
        // Copies that were destroyed read as null and are passed over. If number is 3 and all
        // three are active, the next request makes a fourth, which stays in the list for reuse.
        if (auto* go = entry.get(); go && !go->activeInHierarchy()) {
            copy = go;
            break;
        }
    }
    if (!copy) {
        if (!p->prefab.get()) return nullptr;  // nothing to grow from
        copy = MakeCopy(*p);
    }
    copy->transform()->SetLocalRotation(placement.localRotation());
    copy->transform()->SetPosition(placement.position());
    // Activation comes last, so the copy is already in place when it wakes.
    copy->SetActive(true);
    return copy;
}

}  // namespace HX
