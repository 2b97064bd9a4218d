/*
 * Turns animator XML into controller objects and keeps them in one process-wide cache, keyed by
 * name. A lookup that misses the cache reads the file and parses it in a fixed order: parameters,
 * then each layer's states, then that layer's transitions, because later parts refer to earlier
 * ones by index. Names are matched through their hashes. The first problem ends the parse, and its
 * message travels back up as text, so a half-built controller is not returned. Failed lookups are
 * cached as well, next to controllers registered from code.
 */
#include "platform/anim/AnimatorController.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>

#include "platform/app/Paths.h"
#include "platform/res/FileRead.h"
#include "platform/text/Log.h"

namespace engine {

// Each byte is mixed in by xor and then a multiply that wraps modulo 2^32. The cast to uint8_t
// matters where char is signed: a byte such as 0xE9 would otherwise sign-extend and change the
// upper bits, giving different hashes on different platforms. The result may be negative, so -1
// cannot serve as a "no name" hash; only indices use it that way.
int AnimatorHash(std::string_view name) {
    uint32_t h = 2166136261u;
    for (char c : name) {
        h ^= static_cast<uint8_t>(c);
        h *= 16777619u;
    }
    return static_cast<int>(h);
}

// A linear search that gives the index, or -1 when absent. Transitions and defaultState store
// these indices, so the order of states must not change once they are resolved.
int AnimatorLayer::FindState(int hash) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].hash == hash) return static_cast<int>(i);
    return -1;
}

int AnimatorLayer::FindState(std::string_view stateName) const {
    return FindState(AnimatorHash(stateName));
}

int AnimatorController::FindParameter(int hash) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].hash == hash) return static_cast<int>(i);
    return -1;
}

namespace {

// Holds the state of one parse. The reading methods return false on failure and leave the reason
// in error, so each caller only has to pass the false on. Because text is a view, the XML must
// outlive the parser.
struct Parser {
    std::string source;
    std::string error;
    std::string_view text;  // the document, for line numbers
    pugi::xml_node at;      // the element being read; its line goes into a message

    int LineAt(ptrdiff_t offset) const {
        if (offset < 0) return 0;
        const size_t end = std::min(static_cast<size_t>(offset), text.size());
        return 1 +
               static_cast<int>(std::count(text.begin(), text.begin() + static_cast<ptrdiff_t>(end), '\n'));
    }

    bool FailAt(int line, const std::string& where, const std::string& what) {
        if (error.empty())
            error =
                source + (line > 0 ? ":" + std::to_string(line) : std::string()) + ": " + where + ": " + what;
        return false;
    }
    bool Fail(const std::string& where, const std::string& what) {
        return FailAt(at ? LineAt(at.offset_debug()) : 0, where, what);
    }

    // A number attribute; absent gives the fallback, text that is no number is an error.
    bool Number(const pugi::xml_node& node, const char* attr, float fallback, float& out,
                const std::string& where) {
        pugi::xml_attribute a = node.attribute(attr);
        if (!a) {
            out = fallback;
            return true;
        }
        const char* text = a.value();
        char* end = nullptr;
        const float v = std::strtof(text, &end);
        // The whole text must be consumed: "1.5s" stops at the s and fails, and an empty value
        // fails because nothing was read. The finite test refuses "nan", "inf" and overflow such
        // as "1e50", so later range checks can rely on ordinary comparisons.
        if (end == text || *end != '\0' || !std::isfinite(v))
            return Fail(where, std::string("attribute ") + attr + "=\"" + text + "\" is not a number");
        out = v;
        return true;
    }

    // Follows the same contract as Number: absent gives the fallback, anything unrecognised is an
    // error. The match is exact, so "True" is refused.
    bool Bool(const pugi::xml_node& node, const char* attr, bool fallback, bool& out,
              const std::string& where) {
        pugi::xml_attribute a = node.attribute(attr);
        if (!a) {
            out = fallback;
            return true;
        }
        const std::string v = a.value();
        if (v == "true" || v == "1")
            out = true;
        else if (v == "false" || v == "0")
            out = false;
        else
            return Fail(where, std::string("attribute ") + attr + "=\"" + v + "\" is not true or false");
        return true;
    }

    // Must run before any layer is read, because conditions and speedParameter are resolved
    // against c.parameters. A document without <parameters> passes an empty node here, which has
    // no children and so succeeds with no parameters.
    bool Parameters(const pugi::xml_node& node, AnimatorController& c) {
        for (pugi::xml_node p : node.children()) {
            if (p.type() != pugi::node_element) continue;
            // Moved to each element before anything in it is checked, so that a failure reports
            // that element's line.
            at = p;
            const std::string kind = p.name();
            AnimatorParameter param;
            param.name = p.attribute("name").value();
            const std::string where = "parameter '" + param.name + "'";
            if (param.name.empty()) return Fail("<parameters>", "a <" + kind + "> has no name");
            if (kind == "float")
                param.type = AnimatorParamType::Float;
            else if (kind == "int")
                param.type = AnimatorParamType::Int;
            else if (kind == "bool")
                param.type = AnimatorParamType::Bool;
            else if (kind == "trigger")
                param.type = AnimatorParamType::Trigger;
            else
                return Fail(where, "unknown kind <" + kind + "> (float, int, bool or trigger)");
            // All four kinds share one float default, so a flag is read as true or false and then
            // stored as 1 or 0. A bool written with default="2" is therefore an error.
            if (param.type == AnimatorParamType::Bool || param.type == AnimatorParamType::Trigger) {
                bool b = false;
                if (!Bool(p, "default", false, b, where)) return false;
                param.defaultValue = b ? 1.0f : 0.0f;
            } else if (!Number(p, "default", 0.0f, param.defaultValue, where)) {
                return false;
            }
            // Drops the fraction towards zero, so 2.7 becomes 2 and -2.7 becomes -2; an int
            // default with a fraction is accepted, not refused.
            if (param.type == AnimatorParamType::Int) param.defaultValue = std::trunc(param.defaultValue);
            param.hash = AnimatorHash(param.name);
            // Compares hashes, so two different names that happen to collide are refused too. That
            // keeps every later lookup by hash unambiguous.
            if (c.FindParameter(param.hash) >= 0) return Fail(where, "defined twice");
            c.parameters.push_back(param);
        }
        return true;
    }

    // Resolves the parameter name to an index, picks the op, then checks that op and parameter
    // type fit together. The condition is appended to t only after all checks pass.
    bool Condition(const pugi::xml_node& node, const AnimatorController& c, AnimatorTransition& t,
                   const std::string& where) {
        at = node;
        const std::string paramName = node.attribute("param").value();
        const int index = c.FindParameter(AnimatorHash(paramName));
        if (index < 0) return Fail(where, "condition on unknown parameter '" + paramName + "'");
        const AnimatorParameter& param = c.parameters[index];
        const bool flag = param.type == AnimatorParamType::Bool || param.type == AnimatorParamType::Trigger;
        AnimatorCondition cond;
        cond.parameter = index;
        const std::string op = node.attribute("op").value();
        // Leaving out op is a shorthand for flags alone. A number has no natural test to fall back
        // on, so it must name one.
        if (op.empty()) {
            if (!flag) return Fail(where, "condition on '" + paramName + "' needs an op");
            cond.op = ConditionOp::If;
        } else if (op == "if" || op == "true")
            cond.op = ConditionOp::If;
        else if (op == "ifnot" || op == "false")
            cond.op = ConditionOp::IfNot;
        else if (op == "greater")
            cond.op = ConditionOp::Greater;
        else if (op == "less")
            cond.op = ConditionOp::Less;
        else if (op == "equals")
            cond.op = ConditionOp::Equals;
        else if (op == "notequal")
            cond.op = ConditionOp::NotEqual;
        else
            return Fail(where, "unknown op '" + op + "'");
        if (param.type == AnimatorParamType::Trigger && cond.op != ConditionOp::If)
            return Fail(where, "trigger '" + paramName + "' can only be tested with op=\"if\"");
        const bool numeric = cond.op != ConditionOp::If && cond.op != ConditionOp::IfNot;
        if (numeric && flag) return Fail(where, "'" + paramName + "' is a flag: use op=\"if\" or \"ifnot\"");
        // Checked here because Number would quietly turn a missing value into a threshold of 0.
        if (numeric && !node.attribute("value"))
            return Fail(where, "condition on '" + paramName + "' needs a value");
        // Exact equality on floats seldom holds for computed values, so it is left to ints, whose
        // defaults are whole numbers.
        if ((cond.op == ConditionOp::Equals || cond.op == ConditionOp::NotEqual) &&
            param.type == AnimatorParamType::Float)
            return Fail(where, "float '" + paramName + "' can only be compared with greater or less");
        // For flags the value is optional and the threshold becomes 0, but a value that is present
        // must still be a number.
        if (!Number(node, "value", 0.0f, cond.threshold, where)) return false;
        t.conditions.push_back(cond);
        return true;
    }

    // Reads all states before any transition, so a transition may name a state that stands
    // anywhere in the layer. The caller passes a fresh layer and discards it on failure, which is
    // why it can be filled in place.
    bool Layer(const pugi::xml_node& node, const AnimatorController& c, AnimatorLayer& layer) {
        at = node;
        layer.name = node.attribute("name").as_string("Base");
        const std::string lw = "layer '" + layer.name + "'";
        if (!Number(node, "weight", 1.0f, layer.weight, lw)) return false;
        for (pugi::xml_node s : node.children("state")) {
            at = s;
            AnimatorState state;
            state.name = s.attribute("name").value();
            const std::string where = "state '" + state.name + "'";
            if (state.name.empty()) return Fail(lw, "a <state> has no name");
            state.hash = AnimatorHash(state.name);
            if (layer.FindState(state.hash) >= 0) return Fail(where, "defined twice in " + lw);
            state.clipName = s.attribute("clip").value();
            if (!Number(s, "speed", 1.0f, state.speed, where)) return false;
            if (pugi::xml_attribute sp = s.attribute("speedParameter")) {
                state.speedParameter = c.FindParameter(AnimatorHash(sp.value()));
                // The index test comes first, as an unknown name gives -1 and must not be used to
                // index the parameters.
                if (state.speedParameter < 0 ||
                    c.parameters[state.speedParameter].type != AnimatorParamType::Float)
                    return Fail(where,
                                std::string("speedParameter '") + sp.value() + "' is not a float parameter");
            }
            // The optional stays empty when the attribute is absent, which is different from
            // loop="false": empty leaves the choice to the clip's wrap mode.
            if (s.attribute("loop")) {
                bool l = false;
                if (!Bool(s, "loop", false, l, where)) return false;
                state.loop = l;
            }
            for (pugi::xml_node e : s.children("event")) {
                at = e;
                AnimationEvent ev;
                ev.function = e.attribute("function").value();
                if (ev.function.empty()) return Fail(where, "an <event> has no function");
                if (!Number(e, "at", 0.0f, ev.time, where)) return false;
                if (ev.time < 0.0f || ev.time > 1.0f)
                    return Fail(where, "event '" + ev.function + "' at " + std::to_string(ev.time) +
                                           " is outside the state (0 .. 1)");
                if (pugi::xml_attribute arg = e.attribute("arg"))
                    ev.arg = MessageArg(std::string(arg.value()));
                // Keeps events sorted by time whatever their order in the file. upper_bound places
                // a new event after those of equal time, so ties keep file order: 0.9, 0.2, 0.9
                // ends as 0.2, then the first 0.9, then the second.
                auto pos = std::upper_bound(state.events.begin(), state.events.end(), ev.time,
                                            [](float t, const AnimationEvent& x) { return t < x.time; });
                state.events.insert(pos, std::move(ev));
            }
            layer.states.push_back(std::move(state));
        }
        // The loop left this at the last state or event; the checks below concern the layer
        // itself.
        at = node;
        if (layer.states.empty()) return Fail(lw, "has no states");
        const std::string def = node.attribute("default").value();
        // Without a default attribute the first state is used, which exists because an empty layer
        // has already been refused.
        layer.defaultState = def.empty() ? 0 : layer.FindState(def);
        if (layer.defaultState < 0) return Fail(lw, "default state '" + def + "' is not one of its states");

        // Collected apart and joined at the end so that any-state transitions come first while
        // each group keeps file order. Idle->Walk, any->Death, Walk->Idle is stored as any->Death,
        // Idle->Walk, Walk->Idle.
        std::vector<AnimatorTransition> any, own;
        for (pugi::xml_node tn : node.children("transition")) {
            at = tn;
            const std::string from = tn.attribute("from").value();
            const std::string to = tn.attribute("to").value();
            const std::string where = "transition " + from + " -> " + to;
            AnimatorTransition t;
            t.from = (from == "any") ? -1 : layer.FindState(from);
            // A failed lookup also gives -1, the mark for any state, so the text has to be tested
            // again; otherwise a misspelt source would turn into an any-state transition.
            if (from != "any" && t.from < 0) return Fail(where, "unknown state '" + from + "'");
            t.to = layer.FindState(to);
            if (t.to < 0) return Fail(where, "unknown state '" + to + "'");
            for (pugi::xml_node w : tn.children("when"))
                if (!Condition(w, c, t, where)) return false;
            // Condition moved this to a <when> element; the remaining errors belong to the
            // transition.
            at = tn;
            if (tn.attribute("exitTime")) {
                float e = 0.0f;
                if (!Number(tn, "exitTime", 0.0f, e, where)) return false;
                if (e < 0.0f) return Fail(where, "exitTime is negative");
                t.exitTime = e;
            }
            if (!Number(tn, "duration", 0.0f, t.duration, where)) return false;
            if (!Number(tn, "offset", 0.0f, t.offset, where)) return false;
            if (t.duration < 0.0f) return Fail(where, "duration is negative");
            if (!Bool(tn, "self", false, t.canTransitionToSelf, where)) return false;
            // Without conditions or an exit time it would fire every frame.
            if (t.conditions.empty() && !t.exitTime) return Fail(where, "needs a condition or an exitTime");
            (t.from < 0 ? any : own).push_back(std::move(t));
        }
        layer.transitions = std::move(any);
        for (auto& t : own) layer.transitions.push_back(std::move(t));
        return true;
    }
};

}  // namespace

// Returns either a complete controller or null. error may be null when the caller does not want
// the message, and it is left untouched on success.
std::shared_ptr<AnimatorController> AnimatorController::Parse(std::string_view xml,
                                                              std::string_view sourceName,
                                                              std::string* error) {
    Parser p{std::string(sourceName), {}, xml, {}};
    auto fail = [&]() -> std::shared_ptr<AnimatorController> {
        if (error) *error = p.error;
        return nullptr;
    };
    pugi::xml_document doc;
    // pugixml parses its own copy of the buffer here, so xml need not be null-terminated and stays
    // unmodified for the line counting in LineAt.
    pugi::xml_parse_result parsed = doc.load_buffer(xml.data(), xml.size());
    if (!parsed) {
        // No element can be blamed yet, so the line comes from the parser's own offset.
        p.FailAt(p.LineAt(parsed.offset), "document",
                 std::string("not well-formed XML: ") + parsed.description());
        return fail();
    }
    pugi::xml_node root = doc.child("animator");
    if (!root) {
        // Points the message at whatever root element is there instead.
        p.at = doc.document_element();
        p.Fail("document", "the root element is not <animator>");
        return fail();
    }
    p.at = root;
    auto c = std::make_shared<AnimatorController>();
    c->name = root.attribute("name").value();
    if (c->name.empty()) {
        p.Fail("<animator>", "has no name");
        return fail();
    }
    if (!p.Parameters(root.child("parameters"), *c)) return fail();
    for (pugi::xml_node l : root.children("layer")) {
        AnimatorLayer layer;
        if (!p.Layer(l, *c, layer)) return fail();
        c->layers.push_back(std::move(layer));
    }
    if (c->layers.empty()) {
        p.Fail("<animator name=\"" + c->name + "\">", "has no <layer>");
        return fail();
    }
    return c;
}

// The path doubles as the source name, so parse messages begin with the file they concern.
std::shared_ptr<AnimatorController> AnimatorController::Load(const std::string& path, std::string* error) {
    std::string text;
    if (!ReadFileText(path, text, error)) return nullptr;
    return Parse(text, path, error);
}

namespace {

// A name maps to its controller in loaded or to its failure message in failed. std::less<> lets a
// string_view be looked up without building a string. An empty directory stands for the default
// one.
struct ControllerCache {
    std::map<std::string, ControllerPtr, std::less<>> loaded;
    std::map<std::string, std::string, std::less<>> failed;
    std::string directory;
};

// A function-local static is constructed on first use, so registering from another file's static
// initialiser works whatever the initialisation order.
ControllerCache& Cache() {
    static ControllerCache cache;
    return cache;
}

}  // namespace

// Checks loaded, then failed, and touches the disk only when both miss. Failures are remembered,
// so asking for a broken controller every frame costs one read and one log line. Register,
// SetDirectory and Clear forget a failure. The name rule applies only after the cache, so it does
// not restrict registered names.
ControllerPtr AnimatorControllers::Find(std::string_view name) {
    ControllerCache& cache = Cache();
    if (auto it = cache.loaded.find(name); it != cache.loaded.end()) return it->second;
    if (cache.failed.count(name)) return nullptr;
    const std::string dir = cache.directory.empty() ? Paths::ContentDir() + "/animators" : cache.directory;
    // Names are content identifiers, never paths.
    if (name.empty() || name.find_first_of("/\\") != std::string_view::npos ||
        name.find("..") != std::string_view::npos) {
        cache.failed.emplace(std::string(name), "bad name");
        Log::Error("animator controller '" + std::string(name) + "': not a valid name");
        return nullptr;
    }
    std::string error;
    auto controller = AnimatorController::Load(dir + "/" + std::string(name) + ".xml", &error);
    if (!controller) {
        cache.failed.emplace(std::string(name), error);
        Log::Error("animator controller '" + std::string(name) + "': " + error);
        return nullptr;
    }
    cache.loaded.emplace(std::string(name), controller);
    return controller;
}

// Replaces any controller of that name and drops a remembered failure. Holders of the earlier
// pointer keep their controller alive through shared ownership.
void AnimatorControllers::Register(std::shared_ptr<const AnimatorController> controller) {
    if (!controller) return;
    Cache().failed.erase(controller->name);
    Cache().loaded[controller->name] = std::move(controller);
}

// Empties both maps because their entries belong to the old directory. Registered controllers go
// too, so Register has to come after this call.
void AnimatorControllers::SetDirectory(std::string directory) {
    ControllerCache& cache = Cache();
    cache.directory = std::move(directory);
    cache.loaded.clear();
    cache.failed.clear();
}

// Goes on after a bad file so that one run reports every problem. Failures are only returned in
// error, not added to the failed map, so a later Find tries the file again.
bool AnimatorControllers::LoadAll(std::string& error) {
    ControllerCache& cache = Cache();
    const std::string dir = cache.directory.empty() ? Paths::ContentDir() + "/animators" : cache.directory;
    std::error_code ec;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
        if (entry.path().extension() == ".xml") files.push_back(entry.path());
    if (ec) {
        error = dir + ": cannot be listed: " + ec.message();
        return false;
    }
    // Directory order is unspecified; sorting keeps the report the same from run to run.
    std::sort(files.begin(), files.end());
    std::string problems;
    for (const std::filesystem::path& file : files) {
        const std::string name = file.stem().string();
        // Leaves registered or already loaded controllers in place instead of replacing them from
        // disk.
        if (cache.loaded.count(name)) continue;
        std::string why;
        auto controller = AnimatorController::Load(file.string(), &why);
        // Find derives the file from the name, so the file stem and the name inside must agree. A
        // mismatch is reported and the controller is not cached.
        if (controller && controller->name != name)
            why = file.string() + ": the animator is named '" + controller->name + "', not '" + name + "'";
        else if (controller)
            cache.loaded[name] = std::move(controller);
        if (!why.empty()) problems += (problems.empty() ? "" : "\n") + why;
    }
    if (problems.empty()) return true;
    error = problems;
    return false;
}

// Forgets controllers and failures but keeps the chosen directory.
void AnimatorControllers::Clear() {
    Cache().loaded.clear();
    Cache().failed.clear();
}

}  // namespace engine
