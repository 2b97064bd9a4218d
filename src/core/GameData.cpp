/*
 * Turns the game's XML resource into a checked GameData. LoadGameData fetches the text and a file
 * name for messages; ParseGameData parses that text, reads it through the Bind overloads and
 * passes the result to Validate. One XML document object serves these steps, because Validate
 * looks up line numbers in it and adds its findings to it. A failed parse or read returns before
 * validation, whereas Validate carries on past a finding and gathers its messages. The caller
 * receives the data only when no error was recorded.
 */
#include "core/GameData.h"

#include <filesystem>

#include "platform/res/Resources.h"
#include "platform/res/XmlBinding.h"
#include "platform/text/NumberFormat.h"

namespace HX {

// ---- Element names and field order of GameFile.xml ----

void Bind(engine::XmlBinder& b, Card& c) {
    b.Field("Name", c.Name);
    b.Field("ID", c.ID);
    b.Field("TotalLevels", c.TotalLevels);
    b.Field("Health", c.Health);
    b.Field("Xp", c.Xp);
    // The second argument names the element of one item. Validate repeats such names in its LineOf
    // paths, so a rename here has to be made there too.
    b.List("Environments", "int", c.Environments);
    b.List("UnlockedRank", "int", c.UnlockedRank);
    b.Field("Description", c.Description);
}

void Bind(engine::XmlBinder& b, Environment& e) {
    b.Field("Name", e.Name);
    b.Field("UnlockedRank", e.UnlockedRank);
}

void Bind(engine::XmlBinder& b, WeaponUpgrade& u) {
    b.Field("Power", u.Power);
    b.Field("Zoom", u.Zoom);
    b.Field("Accuracy", u.Accuracy);
    b.Field("ClipSize", u.ClipSize);
    b.Field("InfraredTime", u.InfraredTime);
    b.Field("Price", u.Price);
    b.Field("ID", u.ID);
}

void Bind(engine::XmlBinder& b, Weapon& w) {
    b.Field("Name", w.Name);
    b.Field("ID", w.ID);
    b.Field("Description", w.Description);
    b.Field("Price", w.Price);
    b.Field("UnlockedRank", w.UnlockedRank);
    b.List("Upgrades", "WeaponUpgrade", w.Upgrades);
}

void Bind(engine::XmlBinder& b, Pack& p) {
    b.Field("Name", p.Name);
    b.Field("ID", p.ID);
    b.Field("Value", p.Value);
    b.Field("Price", p.Price);
    b.Field("PriceID", p.PriceID);
}

void Bind(engine::XmlBinder& b, Level& l) {
    b.Field("Name", l.Name);
    b.Field("MapID", l.MapID);
    b.Field("Card", l.Card);
}

void Bind(engine::XmlBinder& b, Mode& m) {
    b.Field("Name", m.Name);
    b.List("Levels", "Level", m.Levels);
}

void Bind(engine::XmlBinder& b, GameData& d) {
    b.List("Cards", "Card", d.Cards);
    // Position matters here: levels and cards refer to an environment by its place in this list,
    // counted from 0, so reordering the file redirects every MapID and every entry of a card's
    // Environments.
    b.List("Environments", "Environment", d.Environments);
    b.List("Weapons", "Weapon", d.Weapons);
    b.List("Packs", "Pack", d.Packs);
    b.List("Modes", "Mode", d.Modes);
}

namespace {

using Doc = engine::XmlDocument;

// Records are named as the binder names them: by Name when they have one, else by position.
std::string Label(std::string_view item, size_t index, const std::string& name) {
    if (!name.empty()) return std::string(item) + " '" + name + "'";
    return std::string(item) + " " + std::to_string(index);
}

// The cast to a signed type comes before the subtraction: 5 records give (0..4) and an empty list
// gives (0..-1), where an unsigned 0 - 1 would wrap to a huge number.
std::string Range(size_t count) {
    return "(0.." + std::to_string(static_cast<long long>(count) - 1) + ")";
}

// The checks that keep later look-ups safe: every list that is indexed modulo its length or by a
// number from another record must be non-empty and every such number in range.
void Validate(const GameData& d, Doc& doc) {
    // An empty list is recorded and the checks carry on. With no environments, every MapID and
    // card environment is reported as well, since no number is in range.
    if (d.Cards.empty()) doc.AddError(doc.LineOf({{"Cards"}}), "no cards: the game needs at least one Card");
    if (d.Environments.empty())
        doc.AddError(doc.LineOf({{"Environments"}}),
                     "no environments: the game needs at least one Environment");
    if (d.Weapons.empty())
        doc.AddError(doc.LineOf({{"Weapons"}}), "no weapons: the game needs at least one Weapon");
    if (d.Modes.empty()) doc.AddError(doc.LineOf({{"Modes"}}), "no modes: the game needs at least one Mode");

    const size_t envCount = d.Environments.size();
    auto isEnvironment = [&](int id) { return id >= 0 && static_cast<size_t>(id) < envCount; };

    for (size_t i = 0; i < d.Cards.size(); ++i) {
        const Card& c = d.Cards[i];
        const int ci = static_cast<int>(i);
        const std::string label = Label("Card", i, c.Name);
        // Look-ups by ID take the first match, so a second card with the same ID would never be seen.
        for (size_t j = 0; j < i; ++j) {
            if (d.Cards[j].ID != c.ID) continue;
            doc.AddError(doc.LineOf({{"Cards"}, {"Card", ci}, {"ID"}}),
                         label + " field 'ID': " + std::to_string(c.ID) + " is already the ID of " +
                             Label("Card", j, d.Cards[j].Name) + " at line " +
                             std::to_string(doc.LineOf({{"Cards"}, {"Card", static_cast<int>(j)}, {"ID"}})));
            // One message per repeated card is enough: of three cards sharing an ID, the second
            // and the third each name the first, and the first is not reported.
            break;
        }
        if (c.Health <= 0) {
            doc.AddError(
                doc.LineOf({{"Cards"}, {"Card", ci}, {"Health"}}),
                label + " field 'Health': " + std::to_string(c.Health) + "; an animal needs health above 0");
        }
        // One rank is enough for several environments, and a card that lists no environment may
        // leave its ranks empty.
        if (!c.Environments.empty() && c.UnlockedRank.empty()) {
            doc.AddError(doc.LineOf({{"Cards"}, {"Card", ci}, {"UnlockedRank"}}),
                         label + " field 'UnlockedRank': empty, but the card lists " +
                             std::to_string(c.Environments.size()) +
                             " environment(s); give one rank at least");
        }
        for (size_t k = 0; k < c.Environments.size(); ++k) {
            if (isEnvironment(c.Environments[k])) continue;
            doc.AddError(
                doc.LineOf({{"Cards"}, {"Card", ci}, {"Environments"}, {"int", static_cast<int>(k)}}),
                label + " field 'Environments' entry " + std::to_string(k) + ": " +
                    std::to_string(c.Environments[k]) + " is not an environment number " + Range(envCount));
        }
    }

    for (size_t i = 0; i < d.Weapons.size(); ++i) {
        const Weapon& w = d.Weapons[i];
        const int wi = static_cast<int>(i);
        const std::string label = Label("Weapon", i, w.Name);
        // The weapon shop shows weapon k as the weapon with ID k + 2 (Sniper_1 first).
        const int expected = static_cast<int>(WeaponType::Sniper_1) + wi;
        // The weapon at position 3 must have ID 5. This also rules out duplicates and gaps, so
        // weapons need no pairwise search like the cards; leaving one out of the middle makes each
        // later weapon fail, as their positions shift.
        if (w.ID != expected) {
            doc.AddError(
                doc.LineOf({{"Weapons"}, {"Weapon", wi}, {"ID"}}),
                label + " field 'ID': " + std::to_string(w.ID) +
                    " is out of order; weapons are listed by ID from 2 (Sniper_1), so this one must be " +
                    std::to_string(expected));
        }
        // Equality, not greater-or-equal, gives a single message however many weapons are surplus:
        // it falls on the first position past the models, and the weapon's number there is the
        // position plus one.
        if (wi == kShopWeaponModels) {
            doc.AddError(doc.LineOf({{"Weapons"}, {"Weapon", wi}}),
                         label + ": the game has rifle models for " + std::to_string(kShopWeaponModels) +
                             " shop weapons (IDs 2.." + std::to_string(1 + kShopWeaponModels) +
                             "), this is weapon " + std::to_string(wi + 1) + " of " +
                             std::to_string(d.Weapons.size()));
        }
        if (w.Upgrades.empty()) {
            doc.AddError(doc.LineOf({{"Weapons"}, {"Weapon", wi}, {"Upgrades"}}),
                         label + " has no upgrade steps; every weapon needs at least one WeaponUpgrade");
        }
        for (size_t k = 0; k < w.Upgrades.size(); ++k) {
            const WeaponUpgrade& u = w.Upgrades[k];
            // A shot without power leaves every level unwinnable; a zoom of 0 is no view at all.
            const struct {
                // Serves both as the field name in the message and as the last step of the path
                // for LineOf, so it must equal the element name used in Bind.
                const char* field;
                float value;
                float lo, hi;
                // When true, lo itself passes: a ClipSize of 1 or an InfraredTime of 0 is
                // accepted, whereas a Power or Zoom of 0 is not.
                bool loIncluded;
                const char* meaning;
            } checks[] = {
                {"Power", u.Power, 0.0f, 100000.0f, false, "damage per shot"},
                {"Zoom", u.Zoom, 0.0f, 90.0f, false, "degrees of scope view"},
                {"ClipSize", u.ClipSize, 1.0f, 1000.0f, true, "rounds"},
                {"InfraredTime", u.InfraredTime, 0.0f, 86400.0f, true, "seconds"},
            };
            for (const auto& c : checks) {
                // Here low means that the lower bound is met. A Zoom of 90 meets it and does not
                // exceed hi, so it passes.
                const bool low = c.loIncluded ? c.value >= c.lo : c.value > c.lo;
                if (low && c.value <= c.hi) continue;  // also false for NaN
                doc.AddError(
                    doc.LineOf({{"Weapons"},
                                {"Weapon", wi},
                                {"Upgrades"},
                                {"WeaponUpgrade", static_cast<int>(k)},
                                {c.field}}),
                    label + " " + Label("WeaponUpgrade", k, {}) + " field '" + c.field +
                        "': " + engine::text::ShortestDecimal(c.value) + " " + c.meaning + "; must be " +
                        (c.loIncluded ? "" : "above ") + engine::text::ShortestDecimal(c.lo) +
                        (c.loIncluded ? " to " : " and at most ") + engine::text::ShortestDecimal(c.hi));
            }
        }
    }

    // Points into d.Packs, which does not change here, so it stays valid after the loop; null
    // there means that no pack has the type.
    const Pack* removeAds = nullptr;
    int removeAdsIndex = 0;
    for (size_t i = 0; i < d.Packs.size(); ++i) {
        const Pack& p = d.Packs[i];
        const int pi = static_cast<int>(i);
        const std::string label = Label("Pack", i, p.Name);
        // The store keeps one tile per pack type and indexes its tiles by ID.
        if (!IsPackType(p.ID)) {
            doc.AddError(doc.LineOf({{"Packs"}, {"Pack", pi}, {"ID"}}),
                         label + " field 'ID': " + std::to_string(p.ID) + " is not a pack type (0..15)");
        }
        if (!IsPriceType(p.PriceID)) {
            doc.AddError(doc.LineOf({{"Packs"}, {"Pack", pi}, {"PriceID"}}),
                         label + " field 'PriceID': " + std::to_string(p.PriceID) +
                             " is not a price type (0 Cash, 1 Gold, 3 Ad)");
        }
        // One tile per type: a second pack of a type would take the first one's tile.
        for (size_t j = 0; j < i && IsPackType(p.ID); ++j) {
            // The loop condition tests the ID too, so an ID already reported as no pack type is
            // not reported again as a duplicate, and PackTypeName below is called only for known
            // types.
            if (d.Packs[j].ID != p.ID) continue;
            doc.AddError(doc.LineOf({{"Packs"}, {"Pack", pi}, {"ID"}}),
                         label + " field 'ID': " + std::to_string(p.ID) + " (" + PackTypeName(p.Type()) +
                             ") is already the type of " + Label("Pack", j, d.Packs[j].Name) + " at line " +
                             std::to_string(doc.LineOf({{"Packs"}, {"Pack", static_cast<int>(j)}, {"ID"}})) +
                             "; the store has one tile per pack type");
            break;
        }
        // The range test relies on Energy_1 to Energy_4 being consecutive numbers in PackType,
        // with no other type between them.
        const bool energy =
            p.ID >= static_cast<int>(PackType::Energy_1) && p.ID <= static_cast<int>(PackType::Energy_4);
        // Controller's ad counters leave out energy packs, so videos watched for such a pack could
        // never add up to its price.
        if (energy && p.PriceID == static_cast<int>(PriceType::Ad)) {
            doc.AddError(doc.LineOf({{"Packs"}, {"Pack", pi}, {"PriceID"}}),
                         label +
                             " field 'PriceID': 3 (Ad) for an energy pack; energy packs keep no video "
                             "counter, price them in cash (0)");
        }
        if (p.Type() == PackType::RemoveAds && !removeAds) {
            removeAds = &p;
            removeAdsIndex = pi;
        }
    }
    // Price here is a number of videos. The range test below negates both comparisons together, so
    // NaN, which satisfies neither, is reported as well: 1 and 1000 pass, 0.5 does not.
    if (!removeAds) {
        doc.AddError(doc.LineOf({{"Packs"}}),
                     "no pack with ID 12 (RemoveAds); the remove-ads offer needs one");
    } else if (!(removeAds->Price >= 1.0f && removeAds->Price <= 1000.0f)) {
        doc.AddError(doc.LineOf({{"Packs"}, {"Pack", removeAdsIndex}, {"Price"}}),
                     Label("Pack", static_cast<size_t>(removeAdsIndex), removeAds->Name) +
                         " field 'Price': " + engine::text::ShortestDecimal(removeAds->Price) +
                         " videos; the remove-ads offer needs 1 to 1000");
    }

    for (size_t i = 0; i < d.Modes.size(); ++i) {
        const Mode& m = d.Modes[i];
        const int mi = static_cast<int>(i);
        const std::string label = Label("Mode", i, m.Name);
        // Level numbers wrap around the list length, and wrapping by a length of 0 has no result,
        // so an empty list must not get through.
        if (m.Levels.empty()) {
            doc.AddError(doc.LineOf({{"Modes"}, {"Mode", mi}, {"Levels"}}),
                         label + " has no levels; every mode needs at least one Level");
        }
        for (size_t k = 0; k < m.Levels.size(); ++k) {
            const Level& l = m.Levels[k];
            const int li = static_cast<int>(k);
            const std::string levelLabel = label + " " + Label("Level", k, l.Name);
            if (!isEnvironment(l.MapID)) {
                doc.AddError(doc.LineOf({{"Modes"}, {"Mode", mi}, {"Levels"}, {"Level", li}, {"MapID"}}),
                             levelLabel + " field 'MapID': " + std::to_string(l.MapID) +
                                 " is not an environment number " + Range(envCount));
            }
            // A level's Card is matched against card IDs, not positions, unlike its MapID.
            // Controller::GetCard falls back to the first card for an unknown ID, so a mistyped
            // number would otherwise show the wrong animal.
            bool known = false;
            for (const Card& c : d.Cards) known = known || c.ID == l.Card;
            if (!known) {
                doc.AddError(
                    doc.LineOf({{"Modes"}, {"Mode", mi}, {"Levels"}, {"Level", li}, {"Card"}}),
                    levelLabel + " field 'Card': " + std::to_string(l.Card) + " is not the ID of any card");
            }
        }
    }
}

}  // namespace

bool ParseGameData(std::string_view xml, const std::string& fileName, GameData& out, std::string& error) {
    // Cleared before anything can fail, and the reading below fills a local object, so a failure
    // at any step leaves the caller with empty data, not old or half-read records.
    out = {};
    Doc doc;
    GameData data;
    if (!doc.Parse(xml, fileName) || !doc.Read("Data", data)) {
        error = doc.ErrorText();
        return false;
    }
    Validate(data, doc);
    if (!doc.Errors().empty()) {
        error = doc.ErrorText();
        return false;
    }
    out = std::move(data);
    return true;
}

bool LoadGameData(GameData& out, std::string& error) {
    out = {};
    std::string text;
    std::string why;
    if (!engine::Resources::LoadText(kGameFileResource, text, &why)) {
        error = std::string(kGameFileResource) + ": the game data cannot be read: " + why;
        return false;
    }
    // Only the last path component goes into messages: a path ending in data/GameFile.xml gives
    // GameFile.xml. When the path is empty the resource name stands in.
    const std::string path = engine::Resources::FullPath(kGameFileResource);
    const std::string fileName =
        path.empty() ? std::string(kGameFileResource) : std::filesystem::path(path).filename().string();
    return ParseGameData(text, fileName, out, error);
}

}  // namespace HX
