/*
 * Turns a map description in XML into a finished map: checked settings, a height field and a list
 * of placed scenery. The text is bound to raw structures that mirror the file, Convert checks them
 * and copies them into MapData, then the terrain is generated and the scenery is scattered over
 * it. That order matters, since the generators rely on the checked ranges and the scatter reads
 * the final heights. Problems are collected in the XML document with their line numbers and come
 * back as one error text. Maps found by environment number are kept in a mutex-guarded memo until
 * the cache is cleared.
 */
#include "scenes/maps/MapData.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <mutex>
#include <sstream>
#include <unordered_map>

#include "platform/app/Paths.h"
#include "platform/math/Perlin.h"
#include "platform/math/Random.h"
#include "platform/res/FileRead.h"
#include "platform/res/XmlBinding.h"

namespace scenes {
namespace {

// The position of an entry in the table is its environment number, so reordering the table
// renumbers the maps. Convert holds each file to the scene name listed here.
struct MapEntry {
    const char* file;
    const char* scene;
};
// Environment number -> file in content/maps and scene name.
constexpr std::array<MapEntry, 4> kMaps = {{
    {"forest.xml", "Map_Forest"},
    {"snowy_mountains.xml", "Map_SnowyMountains"},
    {"savanna.xml", "Map_Savanna"},
    {"swamp.xml", "Map_Swamp"},
}};

// The spellings a scatter rule may use. They are compared exactly, so "Pine" is refused.
const std::array<const char*, 8> kKinds = {"pine", "broadleaf", "deadtree", "bush",
                                           "rock", "reed",      "acacia",   "grass"};
const std::array<const char*, 7> kSurfaces = {"Untagged", "wood",  "concrete", "water",
                                              "metal",    "glass", "nodecal"};

// The comparison is between a std::string and a C string, so it looks at the characters and not at
// the pointers.
template <size_t N>
bool OneOf(const std::string& s, const std::array<const char*, N>& set) {
    return std::any_of(set.begin(), set.end(), [&](const char* c) { return s == c; });
}

// Joins the names for an error message, as in "pine, broadleaf, deadtree", with a separator only
// between two names.
template <size_t N>
std::string ListOf(const std::array<const char*, N>& set) {
    std::string out;
    for (const char* c : set) {
        if (!out.empty()) out += ", ";
        out += c;
    }
    return out;
}

// ---- The file as written ----

constexpr float kNoLimit = 1e9f;  // a height limit left out of the file

// The initial values are the defaults for fields the file leaves out. The line is kept because a
// file can hold several grounds, and an error has to point at the right one.
struct RawGround {
    float X = 0.0f, Z = 0.0f, Radius = 20.0f, Blend = 15.0f;
    int line = 0;
};

// InWater and Collider stay text at this stage, so that Convert can quote a misspelt value in its
// message.
struct RawRule {
    std::string Kind, Surface = "Untagged", Collider = "capsule", InWater = "false";
    int Count = 0;
    float MinScale = 0.8f, MaxScale = 1.2f, MaxSlope = 30.0f, MinHeight = -kNoLimit, MaxHeight = kNoLimit;
    float Clearance = 0.0f, Spacing = 1.5f, Radius = 0.3f, Height = 6.0f;
    int line = 0;
};

// Most fields have a usable default. Environment starts at -1 and Name and Scene start empty,
// which Convert refuses, so a file has to state them.
struct RawMap {
    int Environment = -1;
    std::string Name, Scene;
    float Size = 256.0f;
    int Resolution = 129;
    float HeightScale = 20.0f, BaseHeight = 0.0f;
    int Seed = 1, Octaves = 4;
    float Frequency = 0.01f, Lacunarity = 2.0f, Gain = 0.5f, Ridge = 0.0f, EdgeRise = 0.0f;
    std::string Water = "false";
    float WaterLevel = 0.0f;
    std::string FogColor = "0.6 0.7 0.8", SunColor = "1 0.95 0.85", SunDirection = "-0.4 -1 -0.3";
    std::string AmbientColor = "0.35 0.4 0.45", GroundLow = "0.3 0.4 0.2", GroundHigh = "0.4 0.45 0.3";
    std::string GroundSlope = "0.4 0.35 0.3", GroundSnow = "0.95 0.95 1";
    float FogDensity = 0.01f, SunIntensity = 1.0f, SnowLine = kNoLimit;
    int MusicTrack = 0;
    std::vector<RawGround> HuntingGrounds;
    std::vector<RawRule> Scatter;
};

// The strings are the element names in the map files, so changing one here makes existing files
// lose that setting.
void Bind(engine::XmlBinder& b, RawGround& g) {
    g.line = b.Line();
    b.Field("X", g.X);
    b.Field("Z", g.Z);
    b.Field("Radius", g.Radius);
    b.Field("Blend", g.Blend);
}

// Only carries values over, with no judgement on them; a new field needs a line here, a default in
// RawRule and a check and a copy in Convert.
void Bind(engine::XmlBinder& b, RawRule& r) {
    r.line = b.Line();
    b.Field("Kind", r.Kind);
    b.Field("Count", r.Count);
    b.Field("MinScale", r.MinScale);
    b.Field("MaxScale", r.MaxScale);
    b.Field("MaxSlope", r.MaxSlope);
    b.Field("MinHeight", r.MinHeight);
    b.Field("MaxHeight", r.MaxHeight);
    b.Field("Clearance", r.Clearance);
    b.Field("Spacing", r.Spacing);
    b.Field("InWater", r.InWater);
    b.Field("Surface", r.Surface);
    b.Field("Collider", r.Collider);
    b.Field("Radius", r.Radius);
    b.Field("Height", r.Height);
}

void Bind(engine::XmlBinder& b, RawMap& m) {
    b.Field("Environment", m.Environment);
    b.Field("Name", m.Name);
    b.Field("Scene", m.Scene);
    b.Field("Size", m.Size);
    b.Field("Resolution", m.Resolution);
    b.Field("HeightScale", m.HeightScale);
    b.Field("BaseHeight", m.BaseHeight);
    b.Field("Seed", m.Seed);
    b.Field("Octaves", m.Octaves);
    b.Field("Frequency", m.Frequency);
    b.Field("Lacunarity", m.Lacunarity);
    b.Field("Gain", m.Gain);
    b.Field("Ridge", m.Ridge);
    b.Field("EdgeRise", m.EdgeRise);
    b.Field("Water", m.Water);
    b.Field("WaterLevel", m.WaterLevel);
    b.Field("FogColor", m.FogColor);
    b.Field("FogDensity", m.FogDensity);
    b.Field("SunColor", m.SunColor);
    b.Field("SunIntensity", m.SunIntensity);
    b.Field("SunDirection", m.SunDirection);
    b.Field("AmbientColor", m.AmbientColor);
    b.Field("GroundLow", m.GroundLow);
    b.Field("GroundHigh", m.GroundHigh);
    b.Field("GroundSlope", m.GroundSlope);
    b.Field("GroundSnow", m.GroundSnow);
    b.Field("SnowLine", m.SnowLine);
    b.Field("MusicTrack", m.MusicTrack);
    // Every Ground and Rule element becomes one list entry through the matching Bind overload
    // above. The order in the file is kept and matters later: grounds are levelled and rules are
    // placed in list order.
    b.List("HuntingGrounds", "Ground", m.HuntingGrounds);
    b.List("Scatter", "Rule", m.Scatter);
}

// ---- Checks ----

class Checker {
  public:
    // Holds a reference to the document, which must outlive the checker.
    explicit Checker(engine::XmlDocument& doc) : doc_(doc) {}
    // Only records the problem and lets the caller go on, so one attempt at a faulty file can
    // report several mistakes together.
    void Fail(int line, const std::string& problem) { doc_.AddError(line, problem); }
    int LineOf(const char* element) const { return doc_.LineOf({{element}}); }
    void Range(const char* field, float v, float lo, float hi) {
        // Written as a negated "inside" test so that NaN, for which both comparisons are false, is
        // refused as well.
        if (!(v >= lo && v <= hi)) Fail(LineOf(field), Describe(field, v, lo, hi));
    }
    // Compares as integers, because a float cannot hold every int exactly; the conversion is only
    // for the message.
    void Range(const char* field, int v, int lo, int hi) {
        if (v < lo || v > hi)
            Fail(LineOf(field),
                 Describe(field, static_cast<float>(v), static_cast<float>(lo), static_cast<float>(hi)));
    }
    // Returns false and leaves out as it was when the text is neither word. The line is passed in
    // because the field may belong to one of many rules.
    bool Bool(const char* field, const std::string& text, int line, bool& out) {
        if (text == "true")
            out = true;
        else if (text == "false")
            out = false;
        else {
            Fail(line, std::string(field) + ": '" + text + "' is not true or false");
            return false;
        }
        return true;
    }
    // Three numbers separated by spaces.
    bool Vec3(const char* field, const std::string& text, engine::Vec3& out, float lo, float hi) {
        // The classic locale makes "0.5" read the same whatever locale the program has set,
        // including those with a decimal comma.
        std::istringstream in(text);
        in.imbue(std::locale::classic());
        float v[3];
        std::string rest;
        // Trying to read a fourth word catches surplus input: "1 0.9 0.8" passes, also with spaces
        // at the end, while "1 0.9 0.8 1" and "1 0.9" are refused.
        if (!(in >> v[0] >> v[1] >> v[2]) || (in >> rest)) {
            Fail(LineOf(field), std::string(field) + ": '" + text + "' is not three numbers");
            return false;
        }
        for (float f : v)
            if (!(f >= lo && f <= hi)) {
                Fail(LineOf(field), std::string(field) + ": '" + text + "' has a value outside " + Num(lo) +
                                        " .. " + Num(hi));
                return false;
            }
        // Reached only when all three numbers are in range, so out is never half written.
        out = engine::Vec3(v[0], v[1], v[2]);
        return true;
    }
    // Stream output gives short numbers, 0.25 as "0.25" where std::to_string would give
    // "0.250000".
    static std::string Num(float v) {
        std::ostringstream o;
        o.imbue(std::locale::classic());
        o << v;
        return o.str();
    }

  private:
    static std::string Describe(const char* field, float v, float lo, float hi) {
        std::string s(field);
        s += ": ";
        s += Num(v);
        s += " is outside ";
        s += Num(lo);
        s += " .. ";
        s += Num(hi);
        return s;
    }
    engine::XmlDocument& doc_;
};

// Goes through all the checks and copies the values even after a failure, so out is usable only
// when this returns true.
bool Convert(const RawMap& raw, engine::XmlDocument& doc, MapData& out) {
    Checker c(doc);
    out.environment = raw.Environment;
    // The range test has to come first, since the number is then used as an index into the table.
    if (raw.Environment < 0 || raw.Environment >= static_cast<int>(kMaps.size())) {
        c.Fail(c.LineOf("Environment"), "Environment: " + std::to_string(raw.Environment) +
                                            " is not an environment of the game (0 .. 3)");
    } else if (raw.Scene != kMaps[static_cast<size_t>(raw.Environment)].scene) {
        c.Fail(c.LineOf("Scene"), "Scene: '" + raw.Scene + "' is not the scene of environment " +
                                      std::to_string(raw.Environment) + " ('" +
                                      kMaps[static_cast<size_t>(raw.Environment)].scene + "')");
    }
    if (raw.Name.empty()) c.Fail(c.LineOf("Name"), "Name: missing");
    out.name = raw.Name;
    out.sceneName = raw.Scene;

    c.Range("Size", raw.Size, 16.0f, 4096.0f);
    c.Range("Resolution", raw.Resolution, 2, 1025);
    // Resolution counts points, so there is one cell fewer: 256 m with 129 points gives 2 m cells,
    // and 1025 points give exactly 0.25 m, which still passes. The test for 2 keeps a bad
    // resolution from dividing by zero.
    if (raw.Resolution >= 2 && raw.Size / static_cast<float>(raw.Resolution - 1) < 0.25f)
        c.Fail(c.LineOf("Resolution"), "Resolution: cells would be smaller than 0.25 m");
    c.Range("HeightScale", raw.HeightScale, 0.0f, 1000.0f);
    c.Range("BaseHeight", raw.BaseHeight, -1000.0f, 1000.0f);
    c.Range("Seed", raw.Seed, 0, 2147483647);
    c.Range("Octaves", raw.Octaves, 1, 10);
    c.Range("Frequency", raw.Frequency, 1e-5f, 10.0f);
    c.Range("Lacunarity", raw.Lacunarity, 1.0f, 8.0f);
    c.Range("Gain", raw.Gain, 0.01f, 1.0f);
    c.Range("Ridge", raw.Ridge, 0.0f, 1.0f);
    c.Range("EdgeRise", raw.EdgeRise, 0.0f, 500.0f);
    c.Range("FogDensity", raw.FogDensity, 0.0f, 1.0f);
    c.Range("SunIntensity", raw.SunIntensity, 0.0f, 10.0f);
    c.Range("MusicTrack", raw.MusicTrack, 0, 1000);
    c.Bool("Water", raw.Water, c.LineOf("Water"), out.hasWater);
    c.Vec3("FogColor", raw.FogColor, out.fogColor, 0.0f, 1.0f);
    c.Vec3("SunColor", raw.SunColor, out.sunColor, 0.0f, 1.0f);
    c.Vec3("AmbientColor", raw.AmbientColor, out.ambientColor, 0.0f, 1.0f);
    c.Vec3("GroundLow", raw.GroundLow, out.groundLow, 0.0f, 1.0f);
    c.Vec3("GroundHigh", raw.GroundHigh, out.groundHigh, 0.0f, 1.0f);
    c.Vec3("GroundSlope", raw.GroundSlope, out.groundSlope, 0.0f, 1.0f);
    c.Vec3("GroundSnow", raw.GroundSnow, out.groundSnow, 0.0f, 1.0f);
    // Any length is accepted in the file and brought to 1 here. A vector near zero has no
    // direction, and normalizing it would divide by almost nothing.
    if (c.Vec3("SunDirection", raw.SunDirection, out.sunDirection, -1e3f, 1e3f)) {
        if (glm::length(out.sunDirection) < 1e-4f)
            c.Fail(c.LineOf("SunDirection"), "SunDirection: must not be zero");
        else
            out.sunDirection = glm::normalize(out.sunDirection);
    }
    out.size = raw.Size;
    out.resolution = raw.Resolution;
    out.heightScale = raw.HeightScale;
    out.baseHeight = raw.BaseHeight;
    // A negative seed has been reported above; the clamp only keeps the cast from turning it into
    // a huge number.
    out.seed = static_cast<uint32_t>(std::max(raw.Seed, 0));
    out.octaves = raw.Octaves;
    out.frequency = raw.Frequency;
    out.lacunarity = raw.Lacunarity;
    out.gain = raw.Gain;
    out.ridge = raw.Ridge;
    out.edgeRise = raw.EdgeRise;
    out.waterLevel = raw.WaterLevel;
    out.fogDensity = raw.FogDensity;
    out.sunIntensity = raw.SunIntensity;
    out.snowLine = raw.SnowLine;
    out.musicTrack = raw.MusicTrack;

    // Heights a rule, the water or the snow can sensibly name: the terrain's own range with a margin
    // of 1000 m. The defaults of the height limits mean "no limit".
    const float reach = std::abs(raw.BaseHeight) + raw.HeightScale + raw.EdgeRise + 1000.0f;
    // With the default heights, reach is 0 + 20 + 0 + 1000 = 1020. The exact comparison with
    // kNoLimit works because an omitted field still holds that very constant.
    for (const auto& [field, value] :
         {std::pair{"WaterLevel", raw.WaterLevel}, std::pair{"SnowLine", raw.SnowLine}})
        if (value != kNoLimit && !(std::abs(value) <= reach))
            c.Fail(c.LineOf(field), std::string(field) + ": " + Checker::Num(value) + " is outside -" +
                                        Checker::Num(reach) + " .. " + Checker::Num(reach) +
                                        " (the terrain's heights with a margin)");

    if (raw.HuntingGrounds.empty())
        c.Fail(c.LineOf("HuntingGrounds"), "HuntingGrounds: a map needs at least one Ground");
    // The map is centred on the origin, so coordinates run from -half to half. On a 256 m map a
    // ground at X = 100 with radius 20 reaches 120 and fits within 128; at X = 110 it reaches 130
    // and is refused. The blend zone may run over the edge.
    const float half = raw.Size * 0.5f;
    for (size_t i = 0; i < raw.HuntingGrounds.size(); ++i) {
        const RawGround& g = raw.HuntingGrounds[i];
        const std::string label = "HuntingGrounds Ground " + std::to_string(i);
        if (!(g.Radius > 0.0f && g.Radius < raw.Size))
            c.Fail(g.line, label + " Radius: must be above 0 and below the map size");
        if (!(g.Blend >= 0.0f && g.Blend <= raw.Size))
            c.Fail(g.line, label + " Blend: must be 0 .. the map size");
        if (!(std::abs(g.X) + g.Radius <= half && std::abs(g.Z) + g.Radius <= half))
            c.Fail(g.line, label + ": the flat ground does not fit inside the map");
        // The height is not known yet; GenerateTerrain fills it in once there is a terrain to read
        // it from.
        HuntingGround h;
        h.center = engine::Vec2(g.X, g.Z);
        h.radius = g.Radius;
        h.blend = g.Blend;
        out.huntingGrounds.push_back(h);
    }

    for (size_t i = 0; i < raw.Scatter.size(); ++i) {
        const RawRule& r = raw.Scatter[i];
        // Rules are numbered from 0 in messages, in file order, with the kind added to make the
        // rule easier to find.
        const std::string label = "Scatter Rule " + std::to_string(i) + " (" + r.Kind + ")";
        ScatterRule s;
        s.kind = r.Kind;
        s.line = r.line;
        if (!OneOf(r.Kind, kKinds))
            c.Fail(r.line, label + " Kind: '" + r.Kind + "' is not one of " + ListOf(kKinds));
        if (!OneOf(r.Surface, kSurfaces))
            c.Fail(r.line, label + " Surface: '" + r.Surface + "' is not one of " + ListOf(kSurfaces));
        // The upper limit also bounds the work in Scatter, which makes up to eight attempts for
        // each wanted instance.
        if (r.Count < 0 || r.Count > 20000) c.Fail(r.line, label + " Count: must be 0 .. 20000");
        if (!(r.MinScale > 0.0f && r.MaxScale >= r.MinScale && r.MaxScale <= 100.0f))
            c.Fail(r.line, label + " MinScale/MaxScale: need 0 < MinScale <= MaxScale <= 100");
        if (!(r.MaxSlope >= 0.0f && r.MaxSlope <= 90.0f))
            c.Fail(r.line, label + " MaxSlope: must be 0 .. 90");
        // Equal limits are allowed; the negated test also refuses NaN.
        if (!(r.MaxHeight >= r.MinHeight))
            c.Fail(r.line, label + " MinHeight/MaxHeight: MaxHeight is below MinHeight");
        for (const auto& [field, value] :
             {std::pair{"MinHeight", r.MinHeight}, std::pair{"MaxHeight", r.MaxHeight}})
            if (value != kNoLimit && value != -kNoLimit && !(std::abs(value) <= reach))
                c.Fail(r.line, label + " " + field + ": " + Checker::Num(value) + " is outside -" +
                                   Checker::Num(reach) + " .. " + Checker::Num(reach) +
                                   " (the terrain's heights with a margin)");
        // The spacing test looks at every grid cell within the spacing: a spacing or radius near the
        // size of the map is already meaningless, and far beyond it the start-up would hang.
        if (!(r.Spacing >= 0.0f && r.Spacing <= half))
            c.Fail(r.line, label + " Spacing: " + Checker::Num(r.Spacing) + " must be 0 .. " +
                               Checker::Num(half) + " (half the map size)");
        if (!(r.Radius > 0.0f && r.Radius <= raw.Size / 8.0f))
            c.Fail(r.line, label + " Radius: " + Checker::Num(r.Radius) + " must be above 0 and at most " +
                               Checker::Num(raw.Size / 8.0f) + " (an eighth of the map size)");
        if (!(r.Height > 0.0f && r.Height <= 1000.0f))
            c.Fail(r.line,
                   label + " Height: " + Checker::Num(r.Height) + " must be above 0 and at most 1000");
        // A negative clearance lets the rule reach into the hunting grounds' edge.
        if (!(std::abs(r.Clearance) <= raw.Size))
            c.Fail(r.line, label + " Clearance: " + Checker::Num(r.Clearance) + " must be -" +
                               Checker::Num(raw.Size) + " .. " + Checker::Num(raw.Size) + " (the map size)");
        // The text becomes an enum here, so the later code never compares collider names. Only
        // "none" takes a rule out of the spacing test in Scatter.
        if (r.Collider == "none")
            s.shape = SceneryShape::None;
        else if (r.Collider == "capsule")
            s.shape = SceneryShape::Capsule;
        else if (r.Collider == "sphere")
            s.shape = SceneryShape::Sphere;
        else if (r.Collider == "box")
            s.shape = SceneryShape::Box;
        else
            c.Fail(r.line, label + " Collider: '" + r.Collider + "' is not none, capsule, sphere or box");
        c.Bool((label + " InWater").c_str(), r.InWater, r.line, s.inWater);
        s.count = r.Count;
        s.minScale = r.MinScale;
        s.maxScale = r.MaxScale;
        s.maxSlope = r.MaxSlope;
        s.minHeight = r.MinHeight;
        s.maxHeight = r.MaxHeight;
        s.clearance = r.Clearance;
        s.spacing = r.Spacing;
        s.surface = r.Surface;
        s.radius = r.Radius;
        s.height = r.Height;
        out.scatterRules.push_back(s);
    }
    // Asks the document and not a local flag, so every problem recorded through the checker
    // counts.
    return doc.Errors().empty();
}

// ---- Generation ----

float Smooth(float t) {
    // Smoothstep: 0 stays 0, 0.25 becomes 0.15625, 0.5 stays 0.5 and 1 stays 1. The slope is zero
    // at both ends, so a blend meets its surroundings without a crease. The clamp lets callers
    // pass distances beyond the zone.
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// Fills the heights in two passes, first the noise and then the hunting grounds, which overwrite
// it. Needs a resolution of at least 2, which Convert has ensured.
void GenerateTerrain(MapData& m) {
    engine::Heightfield& t = m.terrain;
    t.width = t.depth = m.resolution;
    t.cellSize = m.size / static_cast<float>(m.resolution - 1);
    // Puts the middle of the field at the world origin, matching the coordinates used for the
    // hunting grounds.
    t.origin = engine::Vec3(-m.size * 0.5f, 0.0f, -m.size * 0.5f);
    t.heights.assign(static_cast<size_t>(t.width) * t.depth, 0.0f);
    // The outer 15 percent of the map can rise towards its sides, 38.4 m on a 256 m map.
    const float border = m.size * 0.15f;
    for (int j = 0; j < t.depth; ++j)
        for (int i = 0; i < t.width; ++i) {
            const float x = t.origin.x + i * t.cellSize, z = t.origin.z + j * t.cellSize;
            const float n = engine::Perlin::Fractal(x * m.frequency, z * m.frequency, m.octaves, m.lacunarity,
                                                    m.gain, m.seed);
            // Ridged noise folds the field at its middle value into sharp crests.
            const float r = 1.0f - std::abs(2.0f * n - 1.0f);
            // Ridge mixes plain noise at 0 with pure crests at 1. Noise of 0.5 gives r = 1, the
            // top of a crest; 0.75 gives r = 0.5, which squared is 0.25, so the flanks drop
            // quickly.
            float h = (1.0f - m.ridge) * n + m.ridge * r * r;
            // Distance to the nearest side. At the side itself the full edgeRise is added, halfway
            // through the border half of it, and from the border inwards nothing.
            const float edge = std::min(m.size * 0.5f - std::abs(x), m.size * 0.5f - std::abs(z));
            h = m.baseHeight + m.heightScale * h + m.edgeRise * Smooth(1.0f - edge / border);
            t.At(i, j) = h;
        }
    // Hunting grounds: flat at the height of their centre (kept dry above the water), blended out.
    for (HuntingGround& g : m.huntingGrounds) {
        // Read before this ground changes any height, but after the grounds earlier in the list
        // have been applied, so where grounds overlap the order decides the result.
        float level = t.HeightAt(g.center.x, g.center.y);
        // Lifts the ground to at least 0.3 m above the water, so a centre that lies in a lake
        // still gives dry land.
        if (m.hasWater) level = std::max(level, m.waterLevel + 0.3f);
        g.height = level;
        for (int j = 0; j < t.depth; ++j)
            for (int i = 0; i < t.width; ++i) {
                const float x = t.origin.x + i * t.cellSize, z = t.origin.z + j * t.cellSize;
                const float d = glm::length(engine::Vec2(x, z) - g.center);
                // The weight is 1 on the flat part and falls to 0 across the blend zone: with
                // radius 20 and blend 15, a point 27.5 m away gets 0.5. A blend of 0 makes a hard
                // step and avoids the division.
                const float w = d <= g.radius    ? 1.0f
                                : g.blend > 0.0f ? 1.0f - Smooth((d - g.radius) / g.blend)
                                                 : 0.0f;
                // Moves the height towards the level by the weight: from 10 to a level of 4 at
                // weight 0.5 gives 7.
                if (w > 0.0f) t.At(i, j) += (level - t.At(i, j)) * w;
            }
    }
}

// Places the instances of every rule by drawing random spots and dropping those that break a
// condition. Needs the finished terrain, since it reads heights and slopes from it.
void Scatter(MapData& m) {
    const engine::Heightfield& t = m.terrain;
    // Keeps instance centres 2 m inside the border, so on a 256 m map they stay within -126 ..
    // 126.
    const float half = m.size * 0.5f - 2.0f;
    // Colliding instances in a coarse grid, for the spacing test.
    constexpr float kCell = 4.0f;
    // Shared by all rules, so later rules also keep their distance from what earlier ones placed.
    // Instances without a collider are never entered.
    std::unordered_map<int64_t, std::vector<engine::Vec2>> grid;
    // Packs both cell numbers into one key. The unsigned cast keeps a negative gz in the lower
    // half; sign-extended, it would flip the bits of gx as well.
    auto key = [](int gx, int gz) { return (static_cast<int64_t>(gx) << 32) ^ static_cast<uint32_t>(gz); };
    auto crowded = [&](engine::Vec2 p, float spacing) {
        // Kept as a float until it is known to be small, because a huge value would not fit an
        // int. A spacing of 1.5 needs one cell in each direction, a window of 9 cells; while fewer
        // than 9 cells are in use, going through the stored points is less work.
        const float reachCells = std::ceil(spacing / kCell);
        // A window wider than what is placed: test the placed instances themselves.
        if (!(reachCells < 64.0f) ||
            (2.0f * reachCells + 1.0f) * (2.0f * reachCells + 1.0f) > float(grid.size())) {
            for (const auto& [cell, points] : grid)
                for (const engine::Vec2& q : points)
                    if (glm::length(q - p) < spacing) return true;
            return false;
        }
        const int r = static_cast<int>(reachCells);
        // Floor and not a plain cast: -0.5 / 4 has to land in cell -1, whereas truncation would
        // put it in cell 0. Must match the way points are entered below.
        const int gx = static_cast<int>(std::floor(p.x / kCell)),
                  gz = static_cast<int>(std::floor(p.y / kCell));
        for (int dz = -r; dz <= r; ++dz)
            for (int dx = -r; dx <= r; ++dx) {
                // Uses find, since operator[] would add an empty cell for every lookup and swell
                // the grid.
                auto it = grid.find(key(gx + dx, gz + dz));
                if (it == grid.end()) continue;
                for (const engine::Vec2& q : it->second)
                    if (glm::length(q - p) < spacing) return true;
            }
        return false;
    };
    for (size_t ri = 0; ri < m.scatterRules.size(); ++ri) {
        const ScatterRule& rule = m.scatterRules[ri];
        // Each rule has its own generator, seeded from the map seed and the rule's index, so
        // editing one rule leaves the random numbers of the others alone. Moving a rule in the
        // list does change its numbers.
        engine::Random rng(static_cast<uint64_t>(m.seed) * 1000003ull + ri * 7919ull + 17ull);
        // The upward part of a unit normal is the cosine of the slope, so a limit of 30 degrees
        // becomes a minimum of about 0.866, and steeper ground has a smaller value.
        const float cosSlope = std::cos(glm::radians(rule.maxSlope));
        int placed = 0;
        // Stops after eight tries per wanted instance, so a rule that can hardly be met still
        // ends: a count of 100 gets 800 tries and may place fewer than 100.
        for (int attempt = 0; placed < rule.count && attempt < rule.count * 8; ++attempt) {
            const engine::Vec2 p(rng.NextRange(-half, half), rng.NextRange(-half, half));
            // Yaw and scale are drawn before the tests, so a refused spot uses up the same draws
            // as an accepted one, and a changed limit filters the same series of candidates.
            const float yaw = rng.NextRange(0.0f, 360.0f);
            const float scale = rng.NextRange(rule.minScale, rule.maxScale);
            const float h = t.TriangleHeightAt(p.x, p.y);
            if (h < rule.minHeight || h > rule.maxHeight) continue;
            if (t.NormalAt(p.x, p.y).y < cosSlope) continue;
            // inWater only lifts this test; such a rule may still place on dry land. Other rules
            // need ground at least 5 cm above the water.
            if (m.hasWater && !rule.inWater && h < m.waterLevel + 0.05f) continue;
            bool inGround = false;
            // Counts from the flat radius and ignores the blend zone: radius 20 with clearance 5
            // keeps 25 m free, and clearance -5 lets instances come to within 15 m of the centre.
            for (const HuntingGround& g : m.huntingGrounds)
                if (glm::length(p - g.center) < g.radius + rule.clearance) inGround = true;
            if (inGround) continue;
            const bool solid = rule.shape != SceneryShape::None;
            // The distance is the larger of the rule's spacing and the instance's scaled width:
            // radius 0.3 at scale 1.2 is 0.72 wide, so a spacing of 1.5 decides, while radius 1
            // gives 2.4 and decides itself.
            if (solid && crowded(p, std::max(rule.spacing, rule.radius * scale * 2.0f))) continue;
            ScatterInstance s;
            s.kind = rule.kind;
            s.position = engine::Vec3(p.x, h, p.y);
            s.yaw = yaw;
            s.scale = scale;
            s.surface = rule.surface;
            // The index leads back to the exact rule, which the kind cannot do when two rules
            // share one.
            s.rule = static_cast<int>(ri);
            m.scenery.push_back(std::move(s));
            // Entered only once the spot has passed every test, so refused spots take up no room.
            if (solid)
                grid[key(static_cast<int>(std::floor(p.x / kCell)),
                         static_cast<int>(std::floor(p.y / kCell)))]
                    .push_back(p);
            ++placed;
        }
    }
}

// Folds each byte in by xor and then multiplies, with the 64-bit overflow as part of the method.
// Reading the bytes as unsigned keeps those above 127 from being sign-extended.
uint64_t Fnv1a(const std::string& bytes) {
    uint64_t h = 1469598103934665603ull;
    for (unsigned char c : bytes) h = (h ^ c) * 1099511628211ull;
    return h;
}

// ---- Memo of the run's maps ----

struct Memo {
    // Guards maps; every access below takes it first.
    std::mutex mutex;
    // Keyed by environment number and holding only maps that loaded without error.
    std::map<int, std::shared_ptr<const MapData>> maps;
};

// A local static is built on first use, and the language makes that safe when several threads
// arrive together.
Memo& M() {
    static Memo memo;
    return memo;
}

}  // namespace

// Returns the first rule of that kind, or null if there is none. The pointer goes into
// scatterRules, so it lasts only while that list is unchanged.
const ScatterRule* MapData::Rule(const std::string& kind) const {
    for (const ScatterRule& r : scatterRules)
        if (r.kind == kind) return &r;
    return nullptr;
}

// Starts by resetting out, so nothing of an earlier map remains. On false, error is set and out
// may be partly filled and must not be used.
bool ParseMapData(const std::string& xmlText, const std::string& file, MapData& out, std::string& error) {
    out = MapData{};
    out.file = file;
    try {
        engine::XmlDocument doc;
        RawMap raw;
        // The steps stop at the first that fails, so Convert never sees a document that could not
        // be read, and the generators below run only on checked values.
        if (!doc.Parse(xmlText, file) || !doc.Read("Map", raw) || !Convert(raw, doc, out)) {
            error = doc.ErrorText();
            if (error.empty()) error = file + ": not a map file";
            return false;
        }
        // Taken over the text as read, so any edit to the file, even to a comment in it, is meant
        // to show as a different hash.
        out.contentHash = Fnv1a(xmlText);
        GenerateTerrain(out);
        Scatter(out);
        // Every map stays loaded for the run: keep no spare room from growing the list.
        out.scenery.shrink_to_fit();
    } catch (const std::exception& e) {
        // Exceptions such as running out of memory become an ordinary error here, so callers need
        // to handle only the return value.
        error = file + ": " + e.what();
        return false;
    }
    return true;
}

bool LoadMapData(const std::string& file, MapData& out, std::string& error) {
    std::string text;
    if (!engine::ReadFileText(file, text, &error)) return false;
    return ParseMapData(text, file, out, error);
}

// Built once and returned by reference, in environment order, so an index into the list is an
// environment number.
const std::vector<std::string>& MapSceneNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (const MapEntry& e : kMaps) n.emplace_back(e.scene);
        return n;
    }();
    return names;
}

// Gives an empty string for a number outside the table.
std::string MapSceneName(int environment) {
    if (environment < 0 || environment >= static_cast<int>(kMaps.size())) return {};
    return kMaps[static_cast<size_t>(environment)].scene;
}

// The reverse of MapSceneName, with an exact comparison; -1 means the scene is not a map.
int MapEnvironment(const std::string& sceneName) {
    for (size_t i = 0; i < kMaps.size(); ++i)
        if (sceneName == kMaps[i].scene) return static_cast<int>(i);
    return -1;
}

// An unknown environment gives an empty path, which FindMapShared takes as its sign that there is
// no such map.
std::string MapFilePath(int environment) {
    if (environment < 0 || environment >= static_cast<int>(kMaps.size())) return {};
    return engine::Paths::ContentDir() + "/maps/" + kMaps[static_cast<size_t>(environment)].file;
}

// Returns the stored map or loads and stores it. The caller shares ownership, so the map stays
// valid even if the cache is cleared meanwhile.
std::shared_ptr<const MapData> FindMapShared(int environment, std::string& error) {
    const std::string path = MapFilePath(environment);
    if (path.empty()) {
        error = "no map for environment " + std::to_string(environment);
        return nullptr;
    }
    Memo& m = M();
    // Held during the load as well, so two threads asking for the same map do not both generate
    // it; the price is that a request for another map waits too.
    std::lock_guard<std::mutex> lock(m.mutex);
    if (auto it = m.maps.find(environment); it != m.maps.end()) return it->second;
    auto map = std::make_shared<MapData>();
    // A failed load is not stored, so the next call tries the file again.
    if (!LoadMapData(path, *map, error)) return nullptr;
    m.maps.emplace(environment, map);
    return map;
}

// The returned pointer does not own the map: the memo keeps it alive, and it may dangle after
// ClearMapCache. Code that can outlast a clear should hold the result of FindMapShared.
const MapData* FindMap(int environment, std::string& error) {
    return FindMapShared(environment, error).get();
}

// Refuses an unknown name itself, so that the error names the scene and not the number -1.
const MapData* FindMapByScene(const std::string& sceneName, std::string& error) {
    const int env = MapEnvironment(sceneName);
    if (env < 0) {
        error = "no map scene called '" + sceneName + "'";
        return nullptr;
    }
    return FindMap(env, error);
}

// Drops the memo's share of each map. Maps still held through FindMapShared live on, and the next
// request reads the file afresh.
void ClearMapCache() {
    Memo& m = M();
    std::lock_guard<std::mutex> lock(m.mutex);
    m.maps.clear();
}

}  // namespace scenes
