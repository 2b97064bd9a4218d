/*
 * Turns events into JSON lines, appends them to a file per service and keeps the latest ones in
 * memory. Record is the way in: under one mutex it formats the event with ToJsonLine, writes and
 * flushes the line if file output is on, then moves the event into the recent queue. ToJsonLine
 * hands strings to AppendJsonString, which checks non-ASCII bytes with Utf8Length, and doubles to
 * AppendNumber. The formatting functions touch no member state, so they need no lock.
 */
#include "platform/sdk/AnalyticsLog.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "platform/app/Paths.h"
#include "platform/text/DateTime.h"
#include "platform/text/Log.h"

namespace engine {
namespace {

std::int64_t UnixMillis() {
    return (Clock::UtcNow().UtcTicks() - DateTime::UnixEpochTicks) / TimeSpan::TicksPerMillisecond;
}

// Length of the valid UTF-8 sequence at the start of `text`, or 0 when it is not valid.
size_t Utf8Length(std::string_view text) {
    // Callers must pass a non-empty view, as text[0] is read unchecked. The cast matters where
    // char is signed: bytes from 0x80 up would turn negative and miss the range tests.
    auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned char lead = byte(0);
    size_t length;
    std::uint32_t code;
    // 0xC0 and 0xC1 are left out because they could only start overlong two-byte forms, which is
    // why the overlong check below covers just lengths 3 and 4.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07;
    } else {
        return 0;
    }
    if (text.size() < length) return 0;
    for (size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) return 0;
        // Each continuation byte adds six bits: C3 A9 starts as 0x03 and becomes 0x03 << 6 | 0x29
        // = 0xE9.
        code = (code << 6) | (byte(i) & 0x3F);
    }
    // Overlong forms, UTF-16 surrogates and code points past U+10FFFF are not text.
    if ((length == 3 && code < 0x800) || (length == 4 && code < 0x10000) || code > 0x10FFFF ||
        (code >= 0xD800 && code <= 0xDFFF)) {
        return 0;
    }
    return length;
}

void AppendNumber(std::string& out, double value) {
    if (!std::isfinite(value)) {
        out += "null";  // JSON has no NaN or infinity
        return;
    }
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    // to_chars writes no terminator, so the end comes from result.ptr. It ignores the locale and
    // gives the shortest text that reads back as the same double; 1.0 comes out as 1.
    out.append(buffer, result.ptr);
}

}  // namespace

AnalyticsLog::AnalyticsLog(std::string service) : service_(std::move(service)) {}

AnalyticsLog::~AnalyticsLog() = default;

void AnalyticsLog::SetFileOutput(bool enabled) {
    std::lock_guard lock(mutex_);
    fileOutput_ = enabled;
    if (!enabled && file_.is_open()) file_.close();
}

bool AnalyticsLog::FileOutput() const {
    std::lock_guard lock(mutex_);
    return fileOutput_;
}

std::string AnalyticsLog::FilePath() const {
    // Must not lock: Record calls this while it holds mutex_, which is not recursive.
    return Paths::UserDataDir() + "/analytics/" + service_ + ".jsonl";
}

std::vector<AnalyticsEvent> AnalyticsLog::RecentEvents() const {
    std::lock_guard lock(mutex_);
    return {recent_.begin(), recent_.end()};
}

void AnalyticsLog::ClearRecentEvents() {
    std::lock_guard lock(mutex_);
    recent_.clear();
}

void AnalyticsLog::Record(AnalyticsEvent event) {
    std::lock_guard lock(mutex_);
    if (fileOutput_) {
        std::string path = FilePath();
        // The path is compared at each event, so a changed user data folder takes effect with the
        // next one. clear() drops old error flags, including the one close() sets on a stream that
        // was not open.
        if (!file_.is_open() || path != filePath_) {
            file_.close();
            file_.clear();
            Paths::MakeDirs(Paths::UserDataDir() + "/analytics");
            file_.open(path, std::ios::app | std::ios::binary);
            filePath_ = path;
        }
        file_ << ToJsonLine(service_, event, UnixMillis()) << '\n';
        // Pushes the line out of the stream's buffer now, so that a failed write shows in the
        // check below.
        file_.flush();
        if (!file_ && !reportedFailure_) {
            // Once per run: a full disk must not flood the log with one line per event.
            Log::Warning("analytics " + service_ + ": cannot write " + path);
            reportedFailure_ = true;
        }
    }
    // The move comes last because ToJsonLine above still reads the event. The 513th event pushes
    // out the first.
    recent_.push_back(std::move(event));
    if (recent_.size() > kRecentLimit) recent_.pop_front();
}

std::string AnalyticsLog::ToJsonLine(std::string_view service, const AnalyticsEvent& event,
                                     std::int64_t timeMs) {
    std::string out = "{\"time\":" + std::to_string(timeMs) + ",\"service\":";
    AppendJsonString(out, service);
    out += ",\"type\":";
    AppendJsonString(out, event.type);
    out += ",\"name\":";
    AppendJsonString(out, event.name);
    if (!event.params.empty()) {
        out += ",\"params\":{";
        for (size_t i = 0; i < event.params.size(); ++i) {
            if (i) out += ',';
            AppendJsonString(out, event.params[i].name);
            out += ':';
            const auto& value = event.params[i].value;
            if (auto* integer = std::get_if<std::int64_t>(&value)) {
                out += std::to_string(*integer);
            } else if (auto* real = std::get_if<double>(&value)) {
                AppendNumber(out, *real);
            } else {
                // The string is the one alternative left; a type added to the variant would make
                // this get throw until it has a branch of its own.
                AppendJsonString(out, std::get<std::string>(value));
            }
        }
        out += '}';
    }
    out += '}';
    return out;
}

void AnalyticsLog::AppendJsonString(std::string& out, std::string_view text) {
    out += '"';
    for (size_t i = 0; i < text.size();) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80) {
            size_t length = Utf8Length(text.substr(i));
            if (length == 0) {
                out += "\\ufffd";
                ++i;
            } else {
                out.append(text.substr(i, length));
                i += length;
            }
            continue;
        }
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (c < 0x20) {
                    char escaped[8];
                    std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
                    out += escaped;
                } else {
                    out += static_cast<char>(c);
                }
        }
        ++i;
    }
    out += '"';
}

}  // namespace engine
