/*
 * Works out whether the user must be asked for consent, shows the form and stores the answer in a
 * one-line file. The usual order is RequestInfoUpdate, which sets the status and the form's
 * availability, then LoadForm, then ShowForm, which hands the form to AdsSdk and saves the choice.
 * The first two finish in jobs on worker_, so their results are in place when the callback runs,
 * not when the call returns. mutex_ guards the state shared by callers, jobs and presentation
 * callbacks; methods ending in Locked expect it to be held already, as it is not recursive.
 */
#include "platform/sdk/ConsentService.h"

#include <cstdio>
#include <fstream>

#include "platform/app/Paths.h"
#include "platform/sdk/AdsSdk.h"
#include "platform/text/Log.h"

namespace engine {

const char* ToString(ConsentStatus status) {
    switch (status) {
        case ConsentStatus::Unknown:
            return "unknown";
        case ConsentStatus::Required:
            return "required";
        case ConsentStatus::NotRequired:
            return "not-required";
        case ConsentStatus::Obtained:
            return "obtained";
    }
    return "unknown";
}

std::string ConsentService::StatePath() const {
    std::lock_guard lock(mutex_);
    return StatePathLocked();
}

std::string ConsentService::StatePathLocked() const {
    return path_.empty() ? Paths::UserDataDir() + "/consent.state" : path_;
}

void ConsentService::SetStatePath(const std::string& path) {
    std::lock_guard lock(mutex_);
    path_ = path;
    // Clearing the flag forces a fresh read, which also replaces the status and choice that
    // belonged to the former path.
    stateRead_ = false;
    LoadStateLocked();
}

// The file holds the one thing worth keeping: the choice once made ("obtained 1" or "obtained 0").
void ConsentService::LoadStateLocked() {
    // One read per path: later calls keep the status in memory, which can hold values that are
    // never stored, such as NotRequired.
    if (stateRead_) return;
    stateRead_ = true;
    status_ = ConsentStatus::Unknown;
    personalised_ = false;
    std::ifstream file(StatePathLocked());
    // A missing file just means that no choice was stored, so the status stays Unknown without a
    // warning.
    if (!file) return;
    std::string word;
    int personalised = -1;
    // 'obtained 1' gives Obtained with personalised ads, 'obtained 0' gives Obtained without them;
    // 'obtained 2' or a lone 'obtained' leaves Unknown and warns.
    if (file >> word >> personalised && word == "obtained" && (personalised == 0 || personalised == 1)) {
        status_ = ConsentStatus::Obtained;
        personalised_ = personalised == 1;
    } else {
        Log::Warning("consent state file " + StatePathLocked() +
                     " is not 'obtained 0|1'; consent will be asked again");
    }
}

void ConsentService::SaveStateLocked() const {
    const std::string path = StatePathLocked();
    const size_t slash = path.find_last_of('/');
    // A bare file name has no folder to create.
    if (slash != std::string::npos) Paths::MakeDirs(path.substr(0, slash));
    std::ofstream file(path, std::ios::trunc);
    file << "obtained " << (personalised_ ? 1 : 0) << "\n";
    if (!file) Log::Warning("cannot write the consent state to " + path + "; it holds for this run only");
}

void ConsentService::RequestInfoUpdate(const ConsentRequest& request,
                                       std::function<void(const std::string&)> done) {
    {
        std::lock_guard lock(mutex_);
        LoadStateLocked();
    }
    std::string devices;
    for (const auto& id : request.testDeviceIds) devices += (devices.empty() ? "" : ", ") + id;
    Log::Debug("consent: information update" +
               (devices.empty() ? std::string() : " (test devices: " + devices + ")"));
    DebugGeography geography = request.geography;
    {
        std::lock_guard lock(mutex_);
        // Read at the call, not in the job, so an override set later does not change an update
        // already posted.
        if (geographyOverride_) geography = *geographyOverride_;
    }
    const bool regulated = geography == DebugGeography::Regulated;
    worker_.Post([this, regulated, done = std::move(done)] {
        {
            std::lock_guard lock(mutex_);
            regulated_ = regulated;
            const bool chosen = status_ == ConsentStatus::Obtained;
            // A choice once made outlasts any geography. Without one, the status follows the
            // latest update and can move between Required and NotRequired.
            status_ = !regulated ? (chosen ? ConsentStatus::Obtained : ConsentStatus::NotRequired)
                                 : (chosen ? ConsentStatus::Obtained : ConsentStatus::Required);
            formAvailable_ = regulated;
        }
        // Called after the lock is released, so the callback may call Status() or ShowForm()
        // without deadlocking.
        if (done) done("");
    });
}

ConsentStatus ConsentService::Status() const {
    std::lock_guard lock(mutex_);
    return status_;
}

bool ConsentService::IsFormAvailable() const {
    std::lock_guard lock(mutex_);
    return formAvailable_;
}

bool ConsentService::Personalised() const {
    std::lock_guard lock(mutex_);
    // NotRequired allows personalised ads whatever personalised_ holds; Unknown and Required do
    // not.
    if (status_ == ConsentStatus::NotRequired) return true;
    return status_ == ConsentStatus::Obtained && personalised_;
}

void ConsentService::LoadForm(std::function<void(const std::string&)> done) {
    worker_.Post([this, done = std::move(done)] {
        std::string error;
        {
            std::lock_guard lock(mutex_);
            // Availability is judged when the job runs, not when LoadForm is called.
            if (formAvailable_) {
                formLoaded_ = true;
            } else {
                error = "no consent form is available";
            }
        }
        if (done) done(error);
    });
}

bool ConsentService::FormLoaded() const {
    std::lock_guard lock(mutex_);
    return formLoaded_;
}

void ConsentService::ShowForm(std::function<void(const std::string&)> dismissed) {
    {
        std::lock_guard lock(mutex_);
        if (!formLoaded_) {
            worker_.Post([dismissed = std::move(dismissed)] {
                if (dismissed) dismissed("the consent form is not loaded");
            });
            return;
        }
        // One load covers one showing: a second ShowForm without another LoadForm takes the error
        // path above.
        formLoaded_ = false;
        ++formShows_;
    }
    // Called outside the lock because the choice callback locks mutex_ itself. A refusal also ends
    // in Obtained; personalised_ is what tells the two answers apart.
    AdsSdk::Instance().Present(
        PresentationKind::ConsentForm,
        [this](bool accepted) {
            std::lock_guard lock(mutex_);
            status_ = ConsentStatus::Obtained;
            personalised_ = accepted;
            SaveStateLocked();
            Log::Debug(std::string("consent: ") + (accepted ? "given" : "refused"));
        },
        [dismissed = std::move(dismissed)] {
            if (dismissed) dismissed("");
        });
}

void ConsentService::SetGeographyOverride(std::optional<DebugGeography> geography) {
    std::lock_guard lock(mutex_);
    geographyOverride_ = geography;
}

int ConsentService::FormShowCount() const {
    std::lock_guard lock(mutex_);
    return formShows_;
}

void ConsentService::Reset() {
    // The worker is emptied before locking: a running job may need mutex_ to finish, and a job
    // running after the reset would overwrite the cleared state.
    worker_.Cancel();
    worker_.WaitIdle();
    std::lock_guard lock(mutex_);
    const std::string path = StatePathLocked();
    std::remove(path.c_str());
    // Marked as read, so the next update starts from Unknown without going to the file. path_ is
    // kept.
    stateRead_ = true;
    status_ = ConsentStatus::Unknown;
    personalised_ = false;
    regulated_ = false;
    formAvailable_ = false;
    formLoaded_ = false;
    formShows_ = 0;
    geographyOverride_.reset();
}

ConsentService& ConsentService::Instance() {
    static ConsentService service;
    return service;
}

}  // namespace engine
