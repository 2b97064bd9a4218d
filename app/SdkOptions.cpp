/*
 * Connects the --sdk and --background values to the ads, consent, logging and application
 * services. Parsing only checks the text and stores it; ApplySdkOptions then hands the settings to
 * the services, StartSdkShow opens one presentation, and ScheduleBackground installs a frame hook
 * that pauses and resumes the app. Ads opened by show= live in one static object, which their
 * callbacks reach again later. WriteSdkReport reads the state of the services back and writes it
 * as JSON.
 */
#include "SdkOptions.h"

#include <charconv>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <vector>

#include "platform/app/Application.h"
#include "platform/sdk/AdsSdk.h"
#include "platform/sdk/AnalyticsLog.h"
#include "platform/sdk/ConsentService.h"
#include "platform/sdk/EventLogging.h"
#include "platform/sdk/SdkClock.h"
#include "platform/text/Log.h"
#include "platform/time/FrameLoop.h"
#include "platform/time/Time.h"

namespace {

// std::from_chars takes a dot as the decimal point whatever the locale is. It also reads "nan" and
// "inf" as numbers, so the callers have to refuse those with their range tests.
bool ParseDouble(const std::string& text, double& out) {
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

bool ParseInt(const std::string& text, int& out) {
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

// Tries each status from 0 up to UnavailableOther and compares the spelling exactly, capitals
// included. This relies on the enum having no gaps and on UnavailableOther being its last value;
// one added after it would not be found.
std::optional<engine::DependencyStatus> DependencyByName(const std::string& name) {
    for (int i = 0; i <= static_cast<int>(engine::DependencyStatus::UnavailableOther); ++i) {
        const auto status = static_cast<engine::DependencyStatus>(i);
        if (name == engine::ToString(status)) return status;
    }
    return std::nullopt;
}

// The objects that show= keeps alive for the run.
struct Shown {
    engine::InterstitialAd interstitial;
    engine::RewardedAd rewarded;
    engine::AppOpenAd appOpen;
    std::vector<engine::BannerView> banners;
};

// Built at the first call and kept until the program ends, so a callback that runs later can fetch
// the same ads here instead of capturing a reference.
Shown& S() {
    static Shown shown;
    return shown;
}

// A show= ad that does not fill says so on screen, where whoever asked for it is looking.
void ToastUnfilled(const std::string& error) {
    engine::Application::Instance().ShowToast("Test ad not filled: " + error);
}

// The names must match those that ParseSdkOptions accepts for show=; a name without a branch here
// does nothing.
void ShowNow(const std::string& what) {
    using namespace engine;
    Shown& s = S();
    if (what == "interstitial") {
        s.interstitial = InterstitialAd("test-interstitial");
        AdEvents events;
        // The ad opens from this callback once it has loaded. The handlers are set before Load, so
        // a result that comes at once finds them too.
        events.loaded = [] { S().interstitial.Show(); };
        events.failedToLoad = ToastUnfilled;
        s.interstitial.SetEvents(events);
        s.interstitial.Load();
    } else if (what == "rewarded") {
        s.rewarded = RewardedAd("test-rewarded");
        AdEvents events;
        events.loaded = [] { S().rewarded.Show(); };
        events.failedToLoad = ToastUnfilled;
        events.earnedReward = [](const std::string& type, double amount) {
            Log::Debug("sdk show: reward earned, " + std::to_string(amount) + " " + type);
        };
        s.rewarded.SetEvents(events);
        s.rewarded.Load();
    } else if (what == "appopen") {
        AppOpenAd::Load("test-appopen", AdOrientation::Landscape, {},
                        [](AppOpenAd ad, const std::string& error) {
                            if (!error.empty()) Log::Warning("sdk show: no app-open ad: " + error);
                            S().appOpen = ad;
                            ad.Show();
                        });
    } else if (what == "banners") {
        const AdPosition positions[] = {AdPosition::Top,      AdPosition::Bottom,     AdPosition::TopLeft,
                                        AdPosition::TopRight, AdPosition::BottomLeft, AdPosition::BottomRight,
                                        AdPosition::Center};
        // Makes eight views: this rectangle and one banner at each of seven positions, so the
        // center holds two. The unit name of a banner carries its position, so that the report can
        // tell them apart.
        s.banners.emplace_back("test-rectangle", AdSize::MediumRectangle(), AdPosition::Center);
        for (AdPosition p : positions)
            s.banners.emplace_back(std::string("test-banner-") + ToString(p), AdSize::Banner(), p);
        // Loading waits until the vector has stopped growing, so no view is moved by a
        // reallocation after its load has begun.
        for (BannerView& b : s.banners) b.Load();
    } else if (what == "consent") {
        ConsentService& consent = ConsentService::Instance();
        // Each step starts in the callback of the one before: update the consent information, load
        // the form, show it. The error text of the update is not looked at; whether a form is
        // available decides.
        consent.RequestInfoUpdate({}, [](const std::string&) {
            ConsentService& c = ConsentService::Instance();
            if (!c.IsFormAvailable()) {
                Log::Warning(std::string("sdk show: no consent form (status ") + ToString(c.Status()) +
                             "); --sdk consent=ask asks for one");
                return;
            }
            c.LoadForm([](const std::string& error) {
                if (error.empty()) ConsentService::Instance().ShowForm({});
            });
        });
    } else if (what == "testsuite") {
        // Something to list: one unit of each full-screen format loads while the screen is up.
        s.interstitial = InterstitialAd("test-interstitial");
        s.rewarded = RewardedAd("test-rewarded");
        // No events are set on these two, so they load without opening themselves as they do in
        // the branches above.
        s.interstitial.Load();
        s.rewarded.Load();
        AppOpenAd::Load("test-appopen", AdOrientation::Landscape, {},
                        [](AppOpenAd ad, const std::string&) { S().appOpen = ad; });
        AdsSdk::Instance().OpenTestScreen();
    }
}

}  // namespace

// A missing key leaves its field untouched, and a repeated key keeps its last value. An empty text
// is valid and sets nothing. When an item is refused, the items before it are already stored.
bool ParseSdkOptions(const std::string& text, SdkOptions& out, std::string& error) {
    std::stringstream items(text);
    std::string item;
    while (std::getline(items, item, ',')) {
        // Splits at the first equals sign only: "report=a=b" gives the key "report" and the value
        // "a=b". A comma cannot be part of a value, since it has already ended the item.
        const size_t eq = item.find('=');
        const std::string key = item.substr(0, eq);
        const std::string value = eq == std::string::npos ? std::string() : item.substr(eq + 1);
        auto bad = [&](const char* want) {
            error = "option --sdk: " + key + " wants " + want + ", got '" + value + "'";
            return false;
        };
        if (eq == std::string::npos || value.empty()) {
            error = "option --sdk wants KEY=VALUE items separated by commas, got '" + item + "'";
            return false;
        }
        if (key == "fill") {
            double f = 0;
            // Written as a negated range so that NaN, which fails both comparisons, is refused;
            // testing for f below 0 or above 1 would let it through.
            if (!ParseDouble(value, f) || !(f >= 0.0 && f <= 1.0)) return bad("a number from 0 to 1");
            out.fill = f;
        } else if (key == "delay") {
            int ms = 0;
            if (!ParseInt(value, ms) || ms < 0 || ms > 600000) return bad("milliseconds from 0 to 600000");
            out.delayMs = ms;
        } else if (key == "close") {
            if (value != "wait" && value != "watch" && value != "early") return bad("wait, watch or early");
            out.close = value;
        } else if (key == "consent") {
            if (value != "none" && value != "ask") return bad("none or ask");
            out.consent = value;
        } else if (key == "deps") {
            // ApplySdkOptions dereferences the lookup of this name without a test, so an unknown
            // name has to stop here.
            if (!DependencyByName(value))
                return bad("a dependency status such as Available or UnavailableMissing");
            out.deps = value;
        } else if (key == "show") {
            if (value != "interstitial" && value != "rewarded" && value != "appopen" && value != "banners" &&
                value != "consent" && value != "testsuite")
                return bad("interstitial, rewarded, appopen, banners, consent or testsuite");
            out.show = value;
        } else if (key == "report") {
            out.report = value;
        } else {
            error = "option --sdk: unknown key '" + key +
                    "' (keys: fill, delay, close, consent, deps, show, report)";
            return false;
        }
    }
    return true;
}

bool ParseBackground(const std::string& text, BackgroundSpan& out, std::string& error) {
    const size_t colon = text.find(':');
    double at = 0, span = 0;
    // "5:2.5" means at 5 s for 2.5 s. The limit of 1e6 s also refuses infinity and keeps the span
    // in microseconds, at most 1e12, far inside int64_t.
    if (colon == std::string::npos || !ParseDouble(text.substr(0, colon), at) ||
        !ParseDouble(text.substr(colon + 1), span) || !(at >= 0.0) || !(span > 0.0) || at > 1e6 ||
        span > 1e6) {
        error = "option --background wants AT:FOR in seconds (AT >= 0, FOR > 0), got '" + text + "'";
        return false;
    }
    out = {at, span};
    return true;
}

void ApplySdkOptions(const SdkOptions& options, bool headless) {
    using namespace engine;
    // Starts from the current settings, so fields without an option keep what they had. The close
    // mode is the exception: it is set on each call, to Watch when headless and to Wait otherwise,
    // unless close= names one.
    AdsSdk::Settings settings = AdsSdk::Instance().CurrentSettings();
    settings.closeMode = headless ? CloseMode::Watch : CloseMode::Wait;
    if (options.close) {
        settings.closeMode = *options.close == "early"   ? CloseMode::Early
                             : *options.close == "watch" ? CloseMode::Watch
                                                         : CloseMode::Wait;
    }
    if (options.fill) settings.fillRate = *options.fill;
    if (options.delayMs) settings.initDelayMs = settings.fillDelayMs = *options.delayMs;
    AdsSdk::Instance().Configure(settings);
    if (options.consent)
        ConsentService::Instance().SetGeographyOverride(
            *options.consent == "ask" ? DebugGeography::Regulated : DebugGeography::NotRegulated);
    if (options.deps) EventLogging::Instance().SetForcedDependencyStatus(*DependencyByName(*options.deps));
}

void StartSdkShow(const SdkOptions& options) {
    using namespace engine;
    if (options.show.empty()) return;
    // The lambda below captures this string by value, because the initialisation callback may run
    // after the caller's options are gone.
    const std::string what = options.show;
    if (what == "consent") {  // the consent service needs no initialised ads SDK
        ShowNow(what);
        return;
    }
    if (AdsSdk::Instance().IsInitialized()) {
        ShowNow(what);
    } else {
        AdsSdk::Instance().Initialize([what] { ShowNow(what); });
    }
}

void ScheduleBackground(const BackgroundSpan& span) {
    using namespace engine;
    struct State {
        // Both flags turn true once and stay so, which makes the trip happen a single time. They
        // sit behind a shared pointer because the lambda cannot change its own captures and its
        // copies must see the same state.
        bool gone = false, back = false;
        int64_t until = 0;
    };
    auto state = std::make_shared<State>();
    FrameLoop::AddHook(
        FramePhase::Begin,
        [state, span](double) {
            Application& app = Application::Instance();
            // The start follows game time and falls on the first hook call at or after it. The
            // return is tested in the else branch, so even a tiny span keeps the app paused until
            // a later call.
            if (!state->gone && Time::time() >= span.at) {
                state->gone = true;
                // The end is measured on the SDK clock instead: a span of 2.5 adds 2500000
                // microseconds to its present reading.
                state->until = SdkClock::NowMicros() + static_cast<int64_t>(span.span * 1e6);
                Log::Debug("background: the app goes to the background");
                app.SetPaused(true);
            } else if (state->gone && !state->back && SdkClock::NowMicros() >= state->until) {
                state->back = true;
                Log::Debug("background: the app comes back");
                app.SetPaused(false);
            }
        },
        -10, true);
}

bool WriteSdkReport(const std::string& path) {
    using namespace engine;
    auto str = [](std::string& out, const std::string& s) { AnalyticsLog::AppendJsonString(out, s); };
    std::string out = "{\"units\":{";
    // Puts a comma before each entry except the first. It has to be set again before each list,
    // and an empty list comes out as a bare pair of brackets.
    bool first = true;
    for (const auto& [id, c] : AdsSdk::Instance().AllCounters()) {
        if (!first) out += ",";
        first = false;
        str(out, id);
        out += ":{\"format\":";
        str(out, c.rectangle ? "rectangle" : ToString(c.format));
        out += ",\"requests\":" + std::to_string(c.requests) + ",\"pending\":" + std::to_string(c.pending) +
               ",\"fills\":" + std::to_string(c.fills) + ",\"failures\":" + std::to_string(c.failures) +
               ",\"shows\":" + std::to_string(c.shows) + ",\"rewards\":" + std::to_string(c.rewards) + "}";
    }
    out += "},\"banners\":[";
    first = true;
    for (const BannerInfo& b : AdsSdk::Instance().Banners()) {
        if (!first) out += ",";
        first = false;
        out += "{\"unit\":";
        str(out, b.unitId);
        out += std::string(",\"visible\":") + (b.visible ? "true" : "false") + ",\"rect\":[" +
               std::to_string(b.rect.x) + "," + std::to_string(b.rect.y) + "," + std::to_string(b.rect.w) +
               "," + std::to_string(b.rect.h) + "]}";
    }
    const ConsentService& consent = ConsentService::Instance();
    out += "],\"consent\":{\"status\":";
    str(out, ToString(consent.Status()));
    out += std::string(",\"personalised\":") + (consent.Personalised() ? "true" : "false") + "},\"toasts\":[";
    first = true;
    for (const std::string& t : Application::Instance().Toasts()) {
        if (!first) out += ",";
        first = false;
        str(out, t);
    }
    out += "],\"pauses\":" + std::to_string(Application::Instance().PauseCount()) +
           ",\"resumes\":" + std::to_string(Application::Instance().ResumeCount()) + "}\n";
    std::ofstream file(path, std::ios::trunc);
    file << out;
    // A failed open leaves the stream in its failed state and the write then does nothing, so this
    // one test covers both steps.
    if (!file) {
        Log::Error("cannot write the SDK report to " + path);
        return false;
    }
    return true;
}
