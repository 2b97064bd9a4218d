/*
 * Turns the text of ads.xml into an AdsContent in two passes. The binder first copies the fields
 * into a RawAds, where enum names and switches are still plain text and numbers; Id, Pick and Flag
 * then check those values and write the result. A value that fails leaves or restores the default
 * and adds an error to the same XmlDocument, so the problems are collected after the last check.
 * Ads() runs this on its first call and hands out that one object from then on.
 */
#include "scenes/AdsContent.h"

#include <array>
#include <string_view>
#include <utility>

#include "platform/app/Paths.h"
#include "platform/res/FileRead.h"
#include "platform/res/XmlBinding.h"
#include "platform/text/Log.h"

namespace scenes {
namespace {

// Holds the fields before they are checked. The enum texts start empty and the switches at -1, so
// that the checks can tell a field that was left out from one with a wrong value.
struct RawAds {
    AdsContent values;
    std::string bannerPosition, bannerPosition2, bannerSize, RectbannerSize, consentDebugGeography;
    int pauseForceAd = -1, menuForceAd = -1, hudBannerTop = -1;
    std::string testDevice;
};

// The names here are repeated in the calls of Id, Pick and Flag in ParseAdsContent, which look up
// the line for an error by name; change both together.
void Bind(engine::XmlBinder& b, RawAds& r) {
    AdsContent& v = r.values;
    b.Field("adAppId", v.adAppId);
    b.Field("adMobBanner", v.adMobBanner);
    b.Field("rec_adMobBanner", v.rec_adMobBanner);
    b.Field("adMobInter_Mediation", v.adMobInter_Mediation);
    b.Field("adMobInter", v.adMobInter);
    b.Field("adMobRewarded", v.adMobRewarded);
    b.Field("admobRewarded_mediation", v.admobRewarded_mediation);
    b.Field("Admob_AppOpen_ID", v.Admob_AppOpen_ID);
    b.Field("bannerPosition", r.bannerPosition);
    b.Field("bannerPosition2", r.bannerPosition2);
    b.Field("bannerSize", r.bannerSize);
    b.Field("RectbannerSize", r.RectbannerSize);
    b.Field("pauseForceAd", r.pauseForceAd);
    b.Field("menuForceAd", r.menuForceAd);
    b.Field("hudBannerTop", r.hudBannerTop);
    b.Field("consentDebugGeography", r.consentDebugGeography);
    b.Field("consentTestDevice", r.testDevice);
}

// Compares the whole text, case included: "Top" sets the value, while "top" leaves `out` as it was
// and reports the accepted names. An empty text counts as not given and is passed over in silence.
template <class E, size_t N>
void Pick(engine::XmlDocument& doc, std::string_view field, const std::string& text,
          const std::array<std::pair<const char*, E>, N>& names, E& out) {
    if (text.empty()) return;
    for (const auto& [name, value] : names) {
        if (text == name) {
            out = value;
            return;
        }
    }
    std::string known;
    for (const auto& [name, value] : names) known += (known.empty() ? "" : ", ") + std::string(name);
    doc.AddError(doc.LineOf({{field}}),
                 std::string(field) + ": '" + text + "' is not one of " + known + "; the default is used");
}

// 0 gives false and 1 gives true; -1, the start value in RawAds, keeps the default in silence, and
// a 2 keeps it with an error.
void Flag(engine::XmlDocument& doc, std::string_view field, int value, bool& out) {
    if (value == -1) return;
    if (value == 0 || value == 1) {
        out = value == 1;
        return;
    }
    doc.AddError(doc.LineOf({{field}}),
                 std::string(field) + ": '" + std::to_string(value) + "' is not 0 or 1; the default is used");
}

// The unit fields are bound straight into the result, so an empty text has already replaced the
// default; it has to be copied back from `fallback`.
void Id(engine::XmlDocument& doc, std::string_view field, std::string& value, const std::string& fallback) {
    if (!value.empty()) return;
    doc.AddError(doc.LineOf({{field}}), std::string(field) + ": an empty ad unit; the default is used");
    value = fallback;
}

// The array sizes are written out and must match the entries: a spare slot would hold a null name,
// which Pick would compare with the text.
constexpr std::array<std::pair<const char*, HX::BannerPosition>, 7> kPositions{{
    {"Bottom", HX::BannerPosition::Bottom},
    {"Top", HX::BannerPosition::Top},
    {"TopLeft", HX::BannerPosition::TopLeft},
    {"TopRight", HX::BannerPosition::TopRight},
    {"BottomLeft", HX::BannerPosition::BottomLeft},
    {"BottomRight", HX::BannerPosition::BottomRight},
    {"Center", HX::BannerPosition::Center},
}};
constexpr std::array<std::pair<const char*, HX::BannerSize>, 6> kSizes{{
    {"Banner", HX::BannerSize::Banner},
    {"SmartBanner", HX::BannerSize::SmartBanner},
    {"MediumRectangle", HX::BannerSize::MediumRectangle},
    {"IABBanner", HX::BannerSize::IABBanner},
    {"Leaderboard", HX::BannerSize::Leaderboard},
    {"Adaptive", HX::BannerSize::Adaptive},
}};
constexpr std::array<std::pair<const char*, engine::DebugGeography>, 3> kGeographies{{
    {"Disabled", engine::DebugGeography::Disabled},
    {"Regulated", engine::DebugGeography::Regulated},
    {"NotRegulated", engine::DebugGeography::NotRegulated},
}};

}  // namespace

// `problems` is replaced, not appended to. A text that does not parse gives a fresh AdsContent, so
// no half-read value gets out.
AdsContent ParseAdsContent(const std::string& xmlText, const std::string& file,
                           std::vector<std::string>& problems) {
    engine::XmlDocument doc;
    RawAds raw;
    if (!doc.Parse(xmlText, file)) {
        problems = doc.Errors();
        return AdsContent{};
    }
    doc.Read("Ads", raw);  // a bad scalar is reported and keeps its default
    const AdsContent defaults;
    AdsContent& v = raw.values;
    Id(doc, "adAppId", v.adAppId, defaults.adAppId);
    Id(doc, "adMobBanner", v.adMobBanner, defaults.adMobBanner);
    Id(doc, "rec_adMobBanner", v.rec_adMobBanner, defaults.rec_adMobBanner);
    Id(doc, "adMobInter_Mediation", v.adMobInter_Mediation, defaults.adMobInter_Mediation);
    Id(doc, "adMobInter", v.adMobInter, defaults.adMobInter);
    Id(doc, "adMobRewarded", v.adMobRewarded, defaults.adMobRewarded);
    Id(doc, "admobRewarded_mediation", v.admobRewarded_mediation, defaults.admobRewarded_mediation);
    Id(doc, "Admob_AppOpen_ID", v.Admob_AppOpen_ID, defaults.Admob_AppOpen_ID);
    Pick(doc, "bannerPosition", raw.bannerPosition, kPositions, v.bannerPosition);
    Pick(doc, "bannerPosition2", raw.bannerPosition2, kPositions, v.bannerPosition2);
    Pick(doc, "bannerSize", raw.bannerSize, kSizes, v.bannerSize);
    Pick(doc, "RectbannerSize", raw.RectbannerSize, kSizes, v.RectbannerSize);
    Pick(doc, "consentDebugGeography", raw.consentDebugGeography, kGeographies, v.consentDebugGeography);
    Flag(doc, "pauseForceAd", raw.pauseForceAd, v.pauseForceAd);
    Flag(doc, "menuForceAd", raw.menuForceAd, v.menuForceAd);
    Flag(doc, "hudBannerTop", raw.hudBannerTop, v.hudBannerTop);
    // A device named in the file replaces the default list; it does not join it.
    if (!raw.testDevice.empty()) v.consentTestDevices = {raw.testDevice};
    problems = doc.Errors();
    return v;
}

// The static is filled by the first call, so a later change to the file shows after a restart.
const AdsContent& Ads() {
    static const AdsContent content = [] {
        const std::string path = engine::Paths::ContentDir() + "/ads.xml";
        std::string text, error;
        if (!engine::ReadFileText(path, text, &error)) {
            engine::Log::Warning("ads.xml: " + (error.empty() ? path + " cannot be read" : error) +
                                 "; the default ad settings are used");
            return AdsContent{};
        }
        std::vector<std::string> problems;
        AdsContent c = ParseAdsContent(text, "ads.xml", problems);
        for (const std::string& p : problems) engine::Log::Warning(p);
        return c;
    }();
    return content;
}

}  // namespace scenes
