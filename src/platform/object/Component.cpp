/*
 * Connects a component to the systems that run it and keeps little logic of its own. Questions
 * about name, transform and activity go to the owning object, delayed calls and enable changes to
 * Lifecycle, and routines to RoutineScheduler, both keyed by this component. Named operations are
 * looked up in the table of the component's type. A component without an owner answers with null,
 * an empty name or false, and drops its messages.
 */
#include "platform/object/Component.h"

#include "platform/object/GameObject.h"
#include "platform/object/Lifecycle.h"
#include "platform/object/Transform.h"

namespace engine {

// A copy takes the fields a designer set (enabled, type), not the runtime state of the original.
Component::Component(const Component& other) : Object(other), type_(other.type_), enabled_(other.enabled_) {}

// Work scheduled for this component ends with it, so no routine or delayed call is left to run on
// a destroyed object.
Component::~Component() {
    RoutineScheduler::StopAll(this);
    Lifecycle::CancelInvokeAll(*this);
}

Transform* Component::transform() const {
    return owner_ ? owner_->transform() : nullptr;
}

// The static string gives the returned reference something lasting to bind to when there is no
// owner.
const std::string& Component::name() const {
    static const std::string none;
    return owner_ ? owner_->name : none;
}

// The flag is stored before Lifecycle is told, so code reacting to the change reads the new value.
// Setting the same value again notifies nobody.
void Component::SetEnabled(bool value) {
    if (enabled_ == value) return;
    enabled_ = value;
    Lifecycle::EnabledChanged(*this);
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && !destroyed_ && owner_ && owner_->activeInHierarchy();
}

bool Component::CallOperation(std::string_view operation, const MessageArg& arg) {
    if (!type_.operations) return false;
    const OperationTable::Fn* fn = type_.operations->Find(operation);
    if (!fn) return false;
    (*fn)(*this, arg);
    return true;
}

bool Component::HasOperation(std::string_view operation) const {
    return type_.operations && type_.operations->Find(operation) != nullptr;
}

void Component::SendMessage(std::string_view operation, const MessageArg& arg) const {
    if (owner_) owner_->SendMessage(operation, arg);
}

void Component::BroadcastMessage(std::string_view operation, const MessageArg& arg) const {
    if (owner_) owner_->BroadcastMessage(operation, arg);
}

// The rate of -1.0 stands for a single call; InvokeRepeating takes the same path with the caller's
// rate.
void Component::Invoke(std::string_view operation, double delay) {
    Lifecycle::Invoke(*this, operation, delay, -1.0);
}

void Component::InvokeRepeating(std::string_view operation, double delay, double rate) {
    Lifecycle::Invoke(*this, operation, delay, rate);
}

void Component::CancelInvoke(std::string_view operation) {
    Lifecycle::CancelInvoke(*this, operation);
}
void Component::CancelInvoke() {
    Lifecycle::CancelInvokeAll(*this);
}
bool Component::IsInvoking(std::string_view operation) const {
    return Lifecycle::IsInvoking(*this, operation);
}
bool Component::IsInvoking() const {
    return Lifecycle::IsInvoking(*this, {});
}

// Only the object's activity counts, not the enabled flag: a disabled component on an active
// object can still start routines. A refused routine gives a default handle.
RoutineHandle Component::StartRoutine(Routine routine) {
    // An inactive object runs no routines (as its routines stop when it is deactivated).
    if (!owner_ || !owner_->activeInHierarchy() || destroyed_) return {};
    return RoutineScheduler::Start(this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) {
    RoutineScheduler::Stop(handle);
}
void Component::StopAllRoutines() {
    RoutineScheduler::StopAll(this);
}

}  // namespace engine
