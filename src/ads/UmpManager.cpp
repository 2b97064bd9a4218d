#include "ads/UmpManager.h"

#include <functional>

#include "platform/app/MainThreadDispatcher.h"
#include "platform/text/Log.h"

namespace HX {
namespace {

// The consent service answers on its worker; the answer is handled on the main thread.
std::function<void(const std::string&)> OnMain(engine::Ref<UmpManager> self,
                                               void (UmpManager::*handler)(const std::string&)) {
    return [self, handler](const std::string& error) {
        engine::MainThreadDispatcher::Main().Post([self, handler, error] {
            if (UmpManager* m = self.get()) (m->*handler)(error);
        });
    };
}

}  // namespace

// The start-up scene may be gone before the answers come: this object and the ad manager's
// (inactive, so it cannot mark itself yet) survive scene loads.
void UmpManager::Awake() {
    engine::DontDestroyOnLoad(gameObject());
    engine::DontDestroyOnLoad(adsManager.get());
}

void UmpManager::Start() {
    engine::ConsentRequest request;
    request.geography = debugGeography;
    request.testDeviceIds = testDeviceIds;
    engine::ConsentService::Instance().RequestInfoUpdate(
        request, OnMain(engine::Ref<UmpManager>(this), &UmpManager::OnInfoUpdated));
}

void UmpManager::OnInfoUpdated(const std::string& error) {
    if (!error.empty()) {
        engine::Log::Warning("consent: " + error);
        Finish();
        return;
    }
    if (engine::ConsentService::Instance().IsFormAvailable())
        LoadForm();
    else
        Finish();
}

void UmpManager::LoadForm() {
    engine::ConsentService::Instance().LoadForm(
        OnMain(engine::Ref<UmpManager>(this), &UmpManager::OnFormLoaded));
}

// A form that was dismissed once is not shown again this run even if the status still asks
// for consent: the reload after each dismissal would otherwise show it for ever.
void UmpManager::OnFormLoaded(const std::string& error) {
    if (!error.empty()) {
        engine::Log::Warning("consent: " + error);
        Finish();
        return;
    }
    if (engine::ConsentService::Instance().Status() == engine::ConsentStatus::Required && formsShown == 0) {
        ++formsShown;
        engine::ConsentService::Instance().ShowForm(
            OnMain(engine::Ref<UmpManager>(this), &UmpManager::OnFormDismissed));
        return;
    }
    Finish();
}

void UmpManager::OnFormDismissed(const std::string& error) {
    if (!error.empty()) engine::Log::Warning("consent: " + error);
    Finish();
    LoadForm();
}

void UmpManager::Finish() {
    if (done) return;
    done = true;
    if (engine::GameObject* go = adsManager.get()) go->SetActive(true);
}

}  // namespace HX
