/*
 * Turns the meta XML document into checked MetaData. MetaContent loads it once through
 * LoadMetaData, which hands the text to ParseMetaData; reading the root there goes through the
 * Bind overloads, one for each kind of entry. These translate names to numbers through the name
 * tables and report bad values on the binder. ParseMetaData then checks what no single entry can
 * see, such as list sizes and clashing wheel angles, and passes the data on only if no error was
 * recorded.
 */
#include "meta/MetaData.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>

#include "platform/res/Resources.h"
#include "platform/res/XmlBinding.h"
#include "platform/text/Log.h"

namespace HX {
namespace {

// Maps names to values by position, so the order of `names` must match the numbering of E. N must
// equal the number of names given: a shorter list would leave null pointers that Find and List
// then read.
template <class E, size_t N>
struct NameTable {
    const char* names[N];
    // Matches the whole name, case included. "Energy" gives 2 in kKinds but 4 in kPrizeTypes, so
    // the result depends on the table asked.
    std::optional<E> Find(const std::string& name) const {
        for (size_t i = 0; i < N; ++i)
            if (name == names[i]) return static_cast<E>(i);
        return std::nullopt;
    }
    std::string List() const {
        std::string out;
        for (size_t i = 0; i < N; ++i) out += std::string(i ? ", " : "") + names[i];
        return out;
    }
};

// Same order as MetaRewardKind; a kind added to the enum needs its name at the same position here,
// since MetaRewardKindName indexes this table too.
constexpr NameTable<MetaRewardKind, 5> kKinds{{"Cash", "Gold", "Energy", "EnergyRefill", "DinoMode"}};
// Same order as MetaPicture, for the same reason.
constexpr NameTable<MetaPicture, 5> kPictures{{"Cash", "Gold", "Energy", "Dinosaur", "Rank"}};
// The prize types of the calendar and the wheel, by number; only Cash and Energy credit.
constexpr NameTable<int, 6> kPrizeTypes{{"Cash", "Flash", "Grenade", "Health", "Energy", "Shield"}};
// Positions in kPrizeTypes; reordering that table means changing these two as well.
constexpr int kPrizeCash = 0;
constexpr int kPrizeEnergy = 4;
// Kinds of deed of the achievements and statistics, by number.
constexpr NameTable<int, 7> kDeeds{
    {"Kill", "HeadShot", "Level", "Mission", "Sniper", "RockectLauncher", "PerfectLand"}};
// Position of "RockectLauncher" in kDeeds. The name stays in the table so that using it gets its
// own message instead of the unknown-name one.
constexpr int kDeedNever = 5;  // no weapon of the game counts it

// Reads a name field into `out` through `table`; an absent field keeps `out`, an unknown name is
// reported with the names there are.
template <class E, size_t N>
void NameField(engine::XmlBinder& b, std::string_view field, const NameTable<E, N>& table, E& out,
               const char* what) {
    // Starts empty, so a field present but empty counts as absent.
    std::string text;
    b.Field(field, text);
    if (text.empty()) return;
    if (auto found = table.Find(text))
        out = *found;
    else
        b.Error(field, "'" + text + "' is no " + what + " of the game (" + table.List() + ")");
}

// Only records the error; the caller goes on binding, so one pass can report several problems.
void Positive(engine::XmlBinder& b, std::string_view field, int value) {
    if (value <= 0) b.Error(field, std::to_string(value) + " must be above 0");
}

// The field names are parameters so that a reward and its fallback share this code. The amount is
// not checked here, because the dinosaur mode needs none; callers check it once they know the
// kind. An unknown kind is reported and leaves g.kind as it was.
void BindGrant(engine::XmlBinder& b, const char* kind, const char* amount, const char* picture, MetaGrant& g,
               bool required) {
    std::string kindText;
    b.Field(kind, kindText);
    if (kindText.empty()) {
        if (required) b.Error(kind, "missing: a reward needs a kind (" + kKinds.List() + ")");
    } else if (auto k = kKinds.Find(kindText)) {
        g.kind = *k;
    } else {
        b.Error(kind, "'" + kindText + "' is no reward kind of the game (" + kKinds.List() + ")");
    }
    b.Field(amount, g.amount);
    NameField(b, picture, kPictures, g.picture, "picture");
}

}  // namespace

// Indexes the table without a range check, so `kind` must be one of the enum's listed values.
const char* MetaRewardKindName(MetaRewardKind kind) {
    return kKinds.names[static_cast<size_t>(kind)];
}

const char* MetaPictureName(MetaPicture picture) {
    return kPictures.names[static_cast<size_t>(picture)];
}

// The kind decides which amount counts. For DinoMode the grant's own amount goes unchecked and the
// fallback must have a kind and a positive amount; for other kinds the fallback fields are not
// read.
void Bind(engine::XmlBinder& b, ClaimReward& r) {
    b.Field("Title", r.title);
    BindGrant(b, "Kind", "Amount", "Picture", r.grant, true);
    if (r.grant.kind == MetaRewardKind::DinoMode) {
        // The mode opens once; the day keeps a reward of its own after that.
        BindGrant(b, "Fallback", "FallbackAmount", "FallbackPicture", r.fallback, true);
        b.Field("FallbackTitle", r.fallbackTitle);
        if (r.fallback.kind == MetaRewardKind::DinoMode)
            b.Error("Fallback", "the fallback of the dinosaur mode cannot be the dinosaur mode");
        else
            Positive(b, "FallbackAmount", r.fallback.amount);
    } else {
        // A Gold reward with Amount 0 is reported here as "0 must be above 0".
        Positive(b, "Amount", r.grant.amount);
    }
}

void Bind(engine::XmlBinder& b, CalendarEntry& e) {
    b.Field("Title", e.title);
    b.Field("Reward", e.reward);
    Positive(b, "Reward", e.reward);
    NameField(b, "RewardType", kPrizeTypes, e.rewardType, "prize type");
    // Catches names the table knows but nothing credits: "Flash" becomes 1 and is refused. A
    // misspelt name was reported by NameField and left the type at its default 0, so it isn't
    // reported twice.
    if (e.rewardType != kPrizeCash && e.rewardType != kPrizeEnergy)
        b.Error("RewardType", std::string("'") + kPrizeTypes.names[e.rewardType] +
                                  "' names nothing the game can hand over (Cash or Energy)");
    NameField(b, "Icon", kPictures, e.icon, "picture");
}

void Bind(engine::XmlBinder& b, WheelSlot& s) {
    b.Field("Name", s.name);
    b.Field("Angle", s.angle);
    // Written as a negated range so that NaN, which fails every comparison, is refused too. 360 is
    // out because it is the same position as 0.
    if (!(s.angle >= 0.0f && s.angle < 360.0f)) b.Error("Angle", "must be at least 0 and below 360 degrees");
    NameField(b, "Type", kPrizeTypes, s.type, "prize type");
    if (s.type != kPrizeCash && s.type != kPrizeEnergy)
        b.Error("Type", std::string("'") + kPrizeTypes.names[s.type] +
                            "' names nothing the game can hand over (Cash or Energy)");
    b.Field("Reward", s.reward);
    Positive(b, "Reward", s.reward);
    NameField(b, "Icon", kPictures, s.icon, "picture");
}

void Bind(engine::XmlBinder& b, AchievementEntry& a) {
    b.Field("Title", a.title);
    b.Field("Detail", a.detail);
    NameField(b, "Icon", kPictures, a.icon, "picture");
    b.Field("MaxCount", a.maxCount);
    Positive(b, "MaxCount", a.maxCount);
    b.Field("Reward", a.reward);
    // Unlike the target count, the reward may be 0: such an achievement simply pays nothing.
    if (a.reward < 0) b.Error("Reward", std::to_string(a.reward) + " must be 0 or more");
    NameField(b, "Type", kDeeds, a.type, "kind of deed");
    if (a.type == kDeedNever)
        b.Error("Type", "'RockectLauncher' is never counted: the game has no such weapon");
}

// Statistics have no target and no reward, so only the names need checking.
void Bind(engine::XmlBinder& b, StatisticEntry& s) {
    b.Field("Title", s.title);
    b.Field("Detail", s.detail);
    NameField(b, "Icon", kPictures, s.icon, "picture");
    NameField(b, "Type", kDeeds, s.type, "kind of deed");
    if (s.type == kDeedNever)
        b.Error("Type", "'RockectLauncher' is never counted: the game has no such weapon");
}

void Bind(engine::XmlBinder& b, MetaData& m) {
    b.List("DailyRewards", "Reward", m.dailyRewards);
    b.List("Calendar", "Entry", m.calendar);
    b.Field("WheelPrice", m.wheelPrice);
    // A price of 0 is allowed and makes the paid spin cost nothing.
    if (m.wheelPrice < 0) b.Error("WheelPrice", std::to_string(m.wheelPrice) + " must be 0 or more");
    b.List("Wheel", "Slot", m.wheel);
    b.List("Achievements", "Achievement", m.achievements);
    b.List("Statistics", "Statistic", m.statistics);
}

bool ParseMetaData(std::string_view xml, const std::string& fileName, MetaData& out, std::string& error) {
    // Cleared first, so a caller reusing an object never keeps old content after a failure.
    out = {};
    engine::XmlDocument doc;
    MetaData data;
    // A document that fails to parse or bind stops here, so the list checks below see only data
    // that was read successfully and their errors come in a later run.
    if (!doc.Parse(xml, fileName) || !doc.Read("Meta", data)) {
        error = doc.ErrorText();
        return false;
    }
    // The count must match exactly: six rewards are refused just as eight are. Achievements and
    // statistics have no such check and may be empty.
    if (data.dailyRewards.size() != MetaData::kClaimDays)
        doc.AddError(doc.LineOf({{"DailyRewards"}}),
                     "DailyRewards: " + std::to_string(data.dailyRewards.size()) +
                         " rewards; the daily claim cycles through " + std::to_string(MetaData::kClaimDays));
    if (data.calendar.empty())
        doc.AddError(doc.LineOf({{"Calendar"}}),
                     "Calendar: no entries; the calendar needs at least one Entry");
    if (data.wheel.empty())
        doc.AddError(doc.LineOf({{"Wheel"}}), "Wheel: no slots; the prize wheel needs at least one Slot");
    // Each slot's wedge is drawn round its angle, so two slots at one angle would share a wedge.
    for (size_t i = 0; i < data.wheel.size(); ++i)
        for (size_t j = 0; j < i; ++j)
            if (data.wheel[i].angle == data.wheel[j].angle)
                doc.AddError(doc.LineOf({{"Wheel"}, {"Slot", static_cast<int>(i)}, {"Angle"}}),
                             "Wheel slot " + std::to_string(i) + " field 'Angle': slot " + std::to_string(j) +
                                 " is already at that angle");
    // The list checks add to the document's errors instead of returning at once, so an empty
    // calendar and two slots at one angle are reported together.
    if (!doc.Errors().empty()) {
        error = doc.ErrorText();
        return false;
    }
    // The one place that fills `out`, reached after every check has passed.
    out = std::move(data);
    return true;
}

bool LoadMetaData(MetaData& out, std::string& error) {
    out = {};
    std::string text, why;
    // `why` receives the loader's reason, which is appended to the message so that a file that
    // can't be read differs from one with bad content.
    if (!engine::Resources::LoadText(kMetaResource, text, &why)) {
        error = std::string(kMetaResource) + ": the daily rewards, calendar and wheel cannot be read: " + why;
        return false;
    }
    return ParseMetaData(text, std::string(kMetaResource), out, error);
}

// The static is initialised by the first call alone, and the language makes concurrent first calls
// wait for it. A failed load is therefore not retried: later calls get the same object, with empty
// lists but the default wheelPrice of 300. The reference stays valid until the program's statics
// are destroyed.
const MetaData& MetaContent() {
    static const MetaData data = [] {
        MetaData m;
        std::string error;
        if (!LoadMetaData(m, error)) engine::Log::Warning(error);
        return m;
    }();
    return data;
}

}  // namespace HX
