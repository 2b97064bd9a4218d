/*
 * Turns the hunt's XML files into plain structs and then checks those structs against the game
 * data and the maps. Loading goes from FindLevelContent through LoadLevelContent to the two Parse
 * functions, where the Bind overloads fill one struct per element and report bad fields on the
 * binder. Each Parse function fills a local copy and moves it to the caller only on success, so a
 * failed load leaves the caller's struct as it was. ValidateLevelContent is a separate later step:
 * it works on content already loaded and uses the line numbers the Bind functions stored to say
 * where a problem is.
 */
#include "scenes/prefabs/LevelContent.h"

#include <array>
#include <cmath>
#include <filesystem>
#include <map>
#include <sstream>

#include "platform/res/Resources.h"
#include "platform/res/XmlBinding.h"
#include "platform/text/NumberFormat.h"

namespace scenes {

// Exact lower-case words only: "True", "1" or " true" fail. On failure `out` keeps its value,
// which lets BoolField leave the default in place.
bool ParseBool(const std::string& text, bool& out) {
    if (text == "true")
        out = true;
    else if (text == "false")
        out = false;
    else
        return false;
    return true;
}

// Splits on white space, so "12 -4.5" gives (12, -4.5) and extra blanks around the numbers do no
// harm. One number, or a third word after the two, is refused. `out` is written only at the end,
// so a failed parse leaves it alone.
bool ParsePoint(const std::string& text, engine::Vec2& out) {
    std::istringstream in(text);
    std::string xs, zs, extra;
    if (!(in >> xs >> zs) || (in >> extra)) return false;
    float x = 0, z = 0;
    if (!engine::text::ParseFloat(xs, x) || !engine::text::ParseFloat(zs, z)) return false;
    // A NaN coordinate would make every "closer than" test in ValidateLevelContent compare false
    // and so slip through as a good point.
    if (!std::isfinite(x) || !std::isfinite(z)) return false;
    out = {x, z};
    return true;
}

// The field is read as text first so that an absent element, which leaves `text` empty, can be
// told apart from a wrong word. An empty element therefore also keeps the default.
void BoolField(engine::XmlBinder& b, const char* name, bool& out) {
    std::string text;
    b.Field(name, text);
    if (!text.empty() && !ParseBool(text, out)) b.Error(name, "'" + text + "' is not true or false");
}

namespace {

// The position of the name in the array becomes the enum value, so the array must list the names
// in the enum's order and the enum must count from 0 without gaps. Reordering one without the
// other would silently give wrong values.
template <class E, size_t N>
bool ParseName(const std::string& text, const std::array<const char*, N>& names, E& out) {
    for (size_t i = 0; i < N; ++i) {
        if (text == names[i]) {
            out = static_cast<E>(i);
            return true;
        }
    }
    return false;
}

// This and the next few wrappers give EnumField one shape to call, text in and enum out with a
// bool result; the ParseEnum ones also supply the name table that goes with their type.
bool ParseKind(const std::string& text, HX::CardType& out) {
    return HX::ParseCardType(text, out);
}

bool ParseAlert(const std::string& text, HX::EnemyAlert& out) {
    return HX::ParseEnum(HX::EnemyAlertText, text, out);
}

bool ParsePart(const std::string& text, HX::BodyPart& out) {
    return HX::ParseEnum(HX::BodyPartText, text, out);
}

bool ParseMove(const std::string& text, HX::OnTraget& out) {
    return HX::ParseEnum(HX::OnTragetText, text, out);
}

bool ParseRole(const std::string& text, SpawnRole& out) {
    static constexpr std::array<const char*, 3> names = {"Target", "Extra", "Bystander"};
    return ParseName(text, names, out);
}

// "None" stays in the array although it is refused, because it holds index 0: that is what makes
// "Aim" come out as 1 and "Thermal" as 2, matching LevelTutorial.
bool ParseTutorial(const std::string& text, LevelTutorial& out) {
    static constexpr std::array<const char*, 3> names = {"None", "Aim", "Thermal"};
    // "None" is the absent element's meaning, not a value to write.
    return text != names[0] && ParseName(text, names, out);
}

// "x z | x z | ..." in order.
bool ParsePoints(const std::string& text, std::vector<engine::Vec2>& out) {
    // Points are appended as they are read, so after a failure `out` holds those before the bad
    // one. For "1 2 | 3 4" the parts are "1 2 " and " 3 4", and ParsePoint skips the blanks. An
    // empty part between two bars fails, while a bar as the very last character adds no part and
    // is accepted.
    out.clear();
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, '|')) {
        engine::Vec2 p;
        if (!ParsePoint(part, p)) return false;
        out.push_back(p);
    }
    return true;
}

// Reads an optional enum field: an absent element keeps the default.
template <class E, class Parse>
void EnumField(engine::XmlBinder& b, const char* name, E& out, Parse parse, const char* what) {
    std::string text;
    b.Field(name, text);
    // `what` finishes the sentence, as in "'Foo' is not an animal kind", so callers pass it with
    // its article.
    if (!text.empty() && !parse(text, out)) b.Error(name, "'" + text + "' is not " + what);
}

// An absent optional point keeps its default in silence; an absent required one is reported.
// `present` tells the caller whether the element held any text, and is set before parsing, so it
// is true for a malformed point too.
void PointField(engine::XmlBinder& b, const char* name, engine::Vec2& out, bool required,
                bool* present = nullptr) {
    std::string text;
    b.Field(name, text);
    if (present) *present = !text.empty();
    if (text.empty()) {
        if (required) b.Error(name, "missing");
        return;
    }
    if (!ParsePoint(text, out)) b.Error(name, "'" + text + "' is not a point \"x z\"");
}

}  // namespace

void Bind(engine::XmlBinder& b, AnimalKind& k) {
    k.line = b.Line();
    // An absent Type leaves the struct's default, Deer, so a record without one counts as a second
    // Deer in ParseAnimalContent's duplicate check if Deer is already given.
    EnumField(b, "Type", k.type, ParseKind, "an animal kind");
    b.Field("Name", k.Name);
    b.Field("ActionID", k.ActionID);
    b.Field("WalkSpeed", k.WalkSpeed);
    b.Field("RunSpeed", k.RunSpeed);
    b.Field("AttackDistance", k.AttackDistance);
    b.Field("MaxGroudSlopLimit", k.MaxGroudSlopLimit);
    b.Field("RayCastUpdateSeconds", k.RayCastUpdateSeconds);
    b.Field("ShoulderHeight", k.ShoulderHeight);
    if (k.ActionID < 0) b.Error("ActionID", "must be 0 or more");
    // The float checks are written as "not in range" rather than "out of range" because a NaN
    // compares false with everything: !(x > 0) catches it, x <= 0 would let it pass.
    if (!(k.WalkSpeed > 0)) b.Error("WalkSpeed", "must be above 0");
    if (!(k.RunSpeed > 0)) b.Error("RunSpeed", "must be above 0");
    if (!(k.AttackDistance > 0)) b.Error("AttackDistance", "must be above 0");
    if (!(k.MaxGroudSlopLimit >= 0 && k.MaxGroudSlopLimit <= 1))
        b.Error("MaxGroudSlopLimit", "must be 0 to 1");
    if (!(k.RayCastUpdateSeconds >= 0)) b.Error("RayCastUpdateSeconds", "must be 0 or more");
    if (!(k.ShoulderHeight >= 0)) b.Error("ShoulderHeight", "must be 0 or more");
}

// Unlike a Kind record, a model must state its Type, since ValidateLevelContent counts the models
// by it. Absent and unknown types get separate messages.
void Bind(engine::XmlBinder& b, ModelRecord& m) {
    m.line = b.Line();
    b.Field("Name", m.Name);
    std::string type;
    b.Field("Type", type);
    if (type.empty())
        b.Error("Type", "missing");
    else if (!ParseCardType(type, m.Type))
        b.Error("Type", "'" + type + "' is not an animal kind");
    BoolField(b, "IsCreate", m.IsCreate);
}

void Bind(engine::XmlBinder& b, AnimalContent& a) {
    b.List("Kinds", "Kind", a.kinds);
    b.List("EnemyModels", "Model", a.models);
}

void Bind(engine::XmlBinder& b, SpawnData& s) {
    s.line = b.Line();
    // Read by hand rather than through EnumField, which would quietly turn a forgotten Kind into
    // the default Deer.
    std::string kind;
    b.Field("Kind", kind);
    if (kind.empty())
        b.Error("Kind", "missing");
    else if (!ParseCardType(kind, s.kind))
        b.Error("Kind", "'" + kind + "' is not an animal kind");
    EnumField(b, "Role", s.role, ParseRole, "Target, Extra or Bystander");
    // The lists of allowed names come from the same tables the parsers use, so the messages follow
    // when a name is added. They are static so that they are built once, on the first spawn, and
    // not again for each one.
    static const std::string alarms = "an alarm (" + HX::EnumNameList(HX::EnemyAlertText) + ")";
    static const std::string zones = "a zone (" + HX::EnumNameList(HX::BodyPartText) + ")";
    static const std::string starts = "a start (" + HX::EnumNameList(HX::OnTragetText) + ")";
    EnumField(b, "AlertType", s.AlertType, ParseAlert, alarms.c_str());
    EnumField(b, "HitCondition", s.HitCondition, ParsePart, zones.c_str());
    EnumField(b, "MoveOnTarget", s.MoveOnTarget, ParseMove, starts.c_str());
    BoolField(b, "IsRandomMove", s.IsRandomMove);
    BoolField(b, "IsAttackPlayer", s.IsAttackPlayer);
    PointField(b, "Position", s.position, true);
    b.Field("Yaw", s.yaw);
    // Start is optional, and hasStart is the only sign of it: a Start of "0 0" equals the default
    // value but is a real point, the centre of the hunting ground.
    PointField(b, "Start", s.start, false, &s.hasStart);
    std::string escape;
    b.Field("Escape", escape);
    // An absent Escape leaves the route empty without an error here; ValidateLevelContent decides
    // by role and alarm type whether the spawn needs one.
    if (!escape.empty() && !ParsePoints(escape, s.escape))
        b.Error("Escape", "'" + escape + "' is not a list of points \"x z | x z | ...\"");
}

void Bind(engine::XmlBinder& b, LevelData& l) {
    l.line = b.Line();
    b.Field("Name", l.Name);
    b.Field("MapID", l.MapID);
    std::string card;
    b.Field("Card", card);
    // Starts from a valid kind so that l.Card always holds a real CardType number, even after one
    // of the errors below. The card is stored as an int because it is compared with GameFile's
    // Card in that form.
    HX::CardType type = HX::CardType::Deer;
    if (card.empty())
        b.Error("Card", "missing");
    else if (!ParseCardType(card, type))
        b.Error("Card", "'" + card + "' is not an animal kind");
    l.Card = static_cast<int>(type);
    b.Field("Ground", l.Ground);
    b.Field("Title", l.Title);
    b.Field("Description", l.Description);
    b.Field("LevelXp", l.LevelXp);
    b.Field("CashReward", l.CashReward);
    b.Field("LevelTime", l.LevelTime);
    // Both points are required: the struct's defaults would otherwise put the player at the centre
    // of the hunting ground, looking along -z.
    PointField(b, "Player", l.player, true);
    PointField(b, "Face", l.face, true);
    b.Field("Pitch", l.pitch);
    b.List("Enemies", "Spawn", l.Enemies);
    EnumField(b, "Tutorial", l.tutorial, ParseTutorial, "a tutorial (Aim or Thermal)");
}

void Bind(engine::XmlBinder& b, ModeData& m) {
    m.line = b.Line();
    b.Field("Name", m.Name);
    b.List("Levels", "Level", m.Levels);
}

// Returns the first record of the kind, or null when there is none. The pointer leads into
// `kinds`, so it goes stale when that vector is changed or the content is moved over.
const AnimalKind* AnimalContent::Find(HX::CardType type) const {
    for (const AnimalKind& k : kinds)
        if (k.type == type) return &k;
    return nullptr;
}

bool ParseAnimalContent(const std::string& xml, const std::string& file, AnimalContent& out,
                        std::string& error) {
    engine::XmlDocument doc;
    AnimalContent parsed;
    parsed.file = file;
    if (!doc.Parse(xml, file) || !doc.Read("Animals", parsed)) {
        error = doc.ErrorText();
        return false;
    }
    // The templates are looked up by kind and the first one wins: a second would be ignored.
    for (size_t i = 0; i < parsed.kinds.size(); ++i) {
        for (size_t j = 0; j < i; ++j) {
            if (parsed.kinds[j].type != parsed.kinds[i].type) continue;
            doc.AddError(parsed.kinds[i].line, "Kind " + HX::CardTypeName(parsed.kinds[i].type) +
                                                   " is given twice: here and at line " +
                                                   std::to_string(parsed.kinds[j].line));
            break;
        }
    }
    // The duplicates were added after Read had already succeeded, so the error list has to be
    // looked at again before the result is handed out.
    if (!doc.Errors().empty()) {
        error = doc.ErrorText();
        return false;
    }
    out = std::move(parsed);
    return true;
}

bool ParseModeData(const std::string& xml, const std::string& file, ModeData& out, std::string& error) {
    engine::XmlDocument doc;
    ModeData parsed;
    parsed.file = file;
    if (!doc.Parse(xml, file) || !doc.Read("Mode", parsed)) {
        error = doc.ErrorText();
        return false;
    }
    out = std::move(parsed);
    return true;
}

std::string LevelContentDir() {
    return "levels";
}

// Stops at the first file that fails, so `error` then covers that file alone and later ones have
// not been looked at. `out` changes only when everything has loaded.
bool LoadLevelContent(const std::string& directory, LevelContent& out, std::string& error) {
    LevelContent content;
    std::string text;
    const std::string animalsPath = directory + "/animals.xml";
    if (!engine::Resources::LoadText(animalsPath, text, &error)) return false;
    if (!ParseAnimalContent(text, animalsPath, content.animals, error)) return false;
    // The first absent number ends the search: with mode0, mode1 and mode3 present, mode3 is not
    // read. A file that exists but cannot be loaded or parsed is a failure, not the end of the
    // list.
    for (int i = 0;; ++i) {
        const std::string path = directory + "/mode" + std::to_string(i) + ".xml";
        if (!engine::Resources::Exists(path)) break;
        if (!engine::Resources::LoadText(path, text, &error)) return false;
        ModeData mode;
        if (!ParseModeData(text, path, mode, error)) return false;
        content.modes.push_back(std::move(mode));
    }
    if (content.modes.empty()) {
        error = directory + "/mode0.xml: missing; the game needs the level layouts of at least one mode";
        return false;
    }
    out = std::move(content);
    return true;
}

const LevelContent* FindLevelContent(std::string& error) {
    // The cache lives until the program ends and is filled once, so a returned pointer stays valid
    // and the content is not reread. `loaded` is set only after success, which is what makes the
    // next call try again after a failure.
    static LevelContent cached;
    static bool loaded = false;
    if (!loaded) {
        LevelContent content;
        if (!LoadLevelContent(LevelContentDir(), content, error)) return nullptr;
        cached = std::move(content);
        loaded = true;
    }
    return &cached;
}

// Vec2 holds x and z, so p.y is the world z. With a centre of (100, 200) and an offset of (5, -3)
// the point is x 105, z 197, at the height probed there. Without a groundCenter probe the offset
// counts from the origin, and without a height probe y is 0. The probe's result is not looked at
// here, so callers must check that the ground exists first.
engine::Vec3 WorldPoint(const MapProbe& maps, int environment, int ground, engine::Vec2 offset) {
    engine::Vec2 center(0.0f);
    if (maps.groundCenter) maps.groundCenter(environment, ground, center);
    const engine::Vec2 p = center + offset;
    const float y = maps.height ? maps.height(environment, p.x, p.y) : 0.0f;
    return {p.x, y, p.y};
}

namespace {

// Includes the leg from `from` to the first point, and gives 0 for an empty route. From (0, 0)
// through (10, 0) and (10, 20) it is 10 + 20 = 30 m, which just meets the minimum escape route, as
// only shorter ones are refused.
float RouteLength(engine::Vec2 from, const std::vector<engine::Vec2>& route) {
    float length = 0.0f;
    for (engine::Vec2 p : route) {
        length += glm::distance(from, p);
        from = p;
    }
    return length;
}

}  // namespace

std::vector<std::string> ValidateLevelContent(const LevelContent& content, const HX::GameData& data,
                                              const MapProbe& maps) {
    // Shortest escape route, in metres, of a target that can take alarm: at a run of 3.5 m/s this
    // leaves the player the better part of ten seconds.
    constexpr float kMinEscapeRoute = 30.0f;
    // Closest a target may start to the player; the bullet camera needs more than 5 units.
    constexpr float kMinTargetDistance = 15.0f;
    // Shortest time limit a level may set.
    constexpr int kMinLevelTime = 30;
    // Largest cash or experience reward of one level.
    constexpr int kMaxReward = 1000000;

    // Problems are collected rather than stopping at the first one, so one run shows an author as
    // much as possible. A level is left early only where the checks after that point would have no
    // map or ground to work on.
    std::vector<std::string> problems;
    const AnimalContent& animals = content.animals;
    auto at = [](const std::string& file, int line) { return file + ":" + std::to_string(line) + ": "; };

    // Models: how many single scene models each kind has, and whether a template backs it.
    std::map<HX::CardType, int> singles;
    std::map<HX::CardType, bool> templated;
    for (const ModelRecord& m : animals.models) {
        if (m.IsCreate)
            templated[m.Type] = true;
        else
            singles[m.Type] += 1;
        if (!animals.Find(m.Type))
            problems.push_back(at(animals.file, m.line) + "model '" + m.Name + "' of kind " +
                               HX::CardTypeName(m.Type) + ": no Kind record gives its template values");
    }
    // Single models are handed out once per scene and the gameplay scene holds every layout, but
    // only one layout plays per scene; so each level on its own must fit in the list.

    // Mode files are numbered from 0 and read up to the first missing number.
    const std::string dir = content.modes.empty()
                                ? std::string(LevelContentDir())
                                : std::filesystem::path(content.modes[0].file).parent_path().string();
    // Builds the name of a mode file that was not loaded, next to the ones that were, so a message
    // names the path to create. The slash is left out when the files have no folder part.
    auto modeFile = [&](size_t i) {
        return (dir.empty() ? "" : dir + "/") + "mode" + std::to_string(i) + ".xml";
    };
    // At most one of this loop and the next has anything to do, depending on which side has more
    // modes. With two files for four GameFile modes, this one reports mode2.xml and mode3.xml.
    for (size_t mi = content.modes.size(); mi < data.Modes.size(); ++mi)
        problems.push_back(modeFile(mi) + ": missing; GameFile has " + std::to_string(data.Modes.size()) +
                           " modes, so it needs the level layouts of mode " + std::to_string(mi));
    for (size_t mi = data.Modes.size(); mi < content.modes.size(); ++mi)
        problems.push_back(content.modes[mi].file + ": GameFile has only " +
                           std::to_string(data.Modes.size()) + " modes, none for this file");
    for (size_t mi = 0; mi < content.modes.size(); ++mi) {
        const ModeData& mode = content.modes[mi];
        if (mode.Levels.empty())
            problems.push_back(mode.file + (mode.line > 0 ? ":" + std::to_string(mode.line) : "") +
                               ": the mode has no levels");
        // Null for a file beyond GameFile's modes. Its levels still get every check that needs no
        // GameFile counterpart, and the same holds for levels beyond the mode's count.
        const HX::Mode* gameMode = mi < data.Modes.size() ? &data.Modes[mi] : nullptr;
        if (gameMode && gameMode->Levels.size() != mode.Levels.size())
            problems.push_back(mode.file + ": " + std::to_string(mode.Levels.size()) + " levels for " +
                               std::to_string(gameMode->Levels.size()) + " in GameFile mode " +
                               std::to_string(mi));
        for (size_t li = 0; li < mode.Levels.size(); ++li) {
            const LevelData& level = mode.Levels[li];
            const std::string where =
                at(mode.file, level.line) + "level " + std::to_string(li) + " '" + level.Name + "': ";
            auto problem = [&](const std::string& text) { problems.push_back(where + text); };
            if (gameMode && li < gameMode->Levels.size()) {
                const HX::Level& g = gameMode->Levels[li];
                if (g.MapID != level.MapID)
                    problem("MapID " + std::to_string(level.MapID) + " differs from GameFile's " +
                            std::to_string(g.MapID));
                if (g.Card != level.Card)
                    problem("Card " + HX::CardTypeName(static_cast<HX::CardType>(level.Card)) +
                            " differs from GameFile's " +
                            HX::CardTypeName(static_cast<HX::CardType>(g.Card)));
            }
            // The map number goes to every probe below, so an invalid one ends the checks of this
            // level.
            if (level.MapID < 0 || level.MapID >= static_cast<int>(data.Environments.size())) {
                problem("MapID " + std::to_string(level.MapID) + " names no environment");
                continue;
            }
            engine::Vec2 center;
            // WorldPoint ignores whether the ground was found, so this has to come before any
            // point is tested; otherwise each point would be measured from the wrong centre and
            // reported as well. Without the probe the check is passed over.
            if (maps.groundCenter && !maps.groundCenter(level.MapID, level.Ground, center)) {
                problem("Ground " + std::to_string(level.Ground) + ": the map has no such hunting ground");
                continue;
            }
            if (level.Title.empty()) problem("Title is empty");
            if (level.Description.empty()) problem("Description is empty");
            // Rewards are paid twice on a win and then shown three times over; the bound keeps
            // every sum far inside an int.
            if (level.LevelXp < 0 || level.LevelXp > kMaxReward)
                problem("LevelXp " + std::to_string(level.LevelXp) + " must be 0 to " +
                        std::to_string(kMaxReward));
            if (level.CashReward < 0 || level.CashReward > kMaxReward)
                problem("CashReward " + std::to_string(level.CashReward) + " must be 0 to " +
                        std::to_string(kMaxReward));
            if (level.LevelTime < 0)
                problem("LevelTime " + std::to_string(level.LevelTime) + " s must be 0 (no limit) or more");
            else if (level.LevelTime > 0 && level.LevelTime < kMinLevelTime)
                problem("LevelTime " + std::to_string(level.LevelTime) + " s is too short (at least " +
                        std::to_string(kMinLevelTime) + ", or 0 for no limit)");
            // The player looks from one spot to the other, and two equal points give no direction.
            if (glm::distance(level.player, level.face) < 1.0f)
                problem("Face must be away from the Player spot");

            // Offsets are made into world points before the probe sees them. Without an onNavMesh
            // probe every point passes, so the other checks can still run without a mesh.
            auto onMesh = [&](engine::Vec2 offset) {
                return !maps.onNavMesh ||
                       maps.onNavMesh(level.MapID, WorldPoint(maps, level.MapID, level.Ground, offset));
            };
            auto pointText = [](engine::Vec2 p) {
                return "(" + engine::text::ShortestDecimal(p.x) + " " + engine::text::ShortestDecimal(p.y) +
                       ")";
            };

            // These four gather facts over all spawns of the level and are judged after the loop.
            // They are declared inside the level loop so that each level starts from nothing.
            int required = 0;
            bool cardHunted = false;
            bool charges = false;
            std::map<HX::CardType, int> asked;
            for (size_t si = 0; si < level.Enemies.size(); ++si) {
                const SpawnData& s = level.Enemies[si];
                const std::string spawn = "spawn " + std::to_string(si) + " (line " + std::to_string(s.line) +
                                          ", " + HX::CardTypeName(s.kind) + "): ";
                // Target and Extra both count as targets for the distance, card and escape checks,
                // but only Target adds to `required`. A level whose card animal appears just as an
                // Extra therefore passes the card check, yet still needs a required target from
                // somewhere.
                const bool target = s.role != SpawnRole::Bystander;
                if (s.role == SpawnRole::Target) required += 1;
                if (target && static_cast<int>(s.kind) == level.Card) cardHunted = true;
                if (s.role != SpawnRole::Target && s.HitCondition != HX::BodyPart::Main)
                    problem(spawn + "a HitCondition counts only on a required target");
                if (si == 0 && s.role != SpawnRole::Target)
                    problem(spawn +
                            "the first spawn point is the intro's subject and must be a required target");
                if (!animals.Find(s.kind)) problem(spawn + "no Kind record for this animal");
                // Bystanders are counted too, since each spawn needs a model whatever its role.
                asked[s.kind] += 1;
                if (!onMesh(s.position))
                    problem(spawn + "Position " + pointText(s.position) + " is off the navigation mesh");
                if (s.hasStart && !onMesh(s.start))
                    problem(spawn + "Start " + pointText(s.start) + " is off the navigation mesh");
                if (!s.hasStart && s.IsRandomMove)
                    problem(spawn + "IsRandomMove needs a Start point to walk to");
                for (size_t ei = 0; ei < s.escape.size(); ++ei)
                    if (!onMesh(s.escape[ei]))
                        problem(spawn + "escape point " + std::to_string(ei) + " " + pointText(s.escape[ei]) +
                                " is off the navigation mesh");
                if (s.IsAttackPlayer) charges = true;
                // Measured from where the animal first stands, not from its Start point.
                if (target && glm::distance(s.position, level.player) < kMinTargetDistance)
                    problem(spawn + "starts closer than " +
                            engine::text::ShortestDecimal(kMinTargetDistance) + " m to the player");
                // A target that takes alarm and flees fails the mission when its route ends; with
                // no route or a short one the level could be lost by the first shot.
                if (target && s.AlertType != HX::EnemyAlert::No && !s.IsAttackPlayer) {
                    // With a Start point the animal walks there first, so the flight is measured
                    // from there. Targets that charge are left out of this check, as are those
                    // whose AlertType is No.
                    const engine::Vec2 from = s.hasStart ? s.start : s.position;
                    const float route = RouteLength(from, s.escape);
                    if (s.escape.empty())
                        problem(spawn + "a target that takes alarm needs escape points");
                    else if (route < kMinEscapeRoute)
                        problem(spawn + "escape route of " + engine::text::ShortestDecimal(route) +
                                " m is shorter than " + engine::text::ShortestDecimal(kMinEscapeRoute) +
                                " m");
                }
            }
            // A level with no spawns at all ends up here as well, and also gets the card message
            // below.
            if (required == 0) problem("no required target: the level could never be won");
            if (!cardHunted)
                problem("no target of the level's card " +
                        HX::CardTypeName(static_cast<HX::CardType>(level.Card)));
            // Only matters when some spawn attacks, whatever its role; otherwise nothing has to
            // walk to the player and the spot may lie off the mesh.
            if (charges && !onMesh(level.player))
                problem("Player spot is off the navigation mesh, so a charge cannot reach it");
            for (const auto& [kind, count] : asked) {
                // One template covers any number of spawns because it is copied per request.
                // Without one, each spawn takes a model of its own: three Deer against a single
                // Deer model with IsCreate false is a problem. Kinds missing from either map read
                // as false or 0, so a kind with no model record at all is reported too.
                if (templated[kind]) continue;
                if (count > singles[kind])
                    problem(std::to_string(count) + " " + HX::CardTypeName(kind) +
                            " asked for but the model list holds " + std::to_string(singles[kind]) +
                            " and no template");
            }
        }
    }
    return problems;
}

}  // namespace scenes
