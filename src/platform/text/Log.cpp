#include "platform/text/Log.h"

#include <cstdio>
#include <mutex>
#include <string>

namespace engine {
namespace {

struct LogState {
    std::mutex mutex;  // SDK stand-ins log from their worker threads
    std::FILE* file = nullptr;
    Log::Sink sink;
    LogLevel consoleLevel = LogLevel::Warning;  // debug lines go to the file unless asked for
};

// A message may carry bytes from content, saved data or a typo in the game's own texts; a raw
// backspace or escape byte would rewrite the terminal. Shown as \xNN instead (tab included, so
// one message stays one line).
std::string Escaped(std::string_view message) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(message.size());
    for (const char c : message) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x20 || b == 0x7F) {
            out += "\\x";
            out += kHex[b >> 4];
            out += kHex[b & 15];
        } else {
            out += c;
        }
    }
    return out;
}

LogState& State() {
    static LogState state;
    return state;
}

const char* Prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "debug";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "?";
}

}  // namespace

void Log::Debug(std::string_view message) {
    Write(LogLevel::Debug, message);
}
void Log::Warning(std::string_view message) {
    Write(LogLevel::Warning, message);
}
void Log::Error(std::string_view message) {
    Write(LogLevel::Error, message);
}

void Log::Write(LogLevel level, std::string_view message) {
    LogState& s = State();
    const std::string line = Escaped(message);
    std::lock_guard lock(s.mutex);
    if (level >= s.consoleLevel) std::fprintf(stderr, "[%s] %s\n", Prefix(level), line.c_str());
    if (s.file) {
        std::fprintf(s.file, "[%s] %s\n", Prefix(level), line.c_str());
        std::fflush(s.file);
    }
    if (s.sink) s.sink(level, message);
}

bool Log::SetFile(const std::string& path) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    if (s.file) {
        std::fclose(s.file);
        s.file = nullptr;
    }
    if (path.empty()) return true;
    s.file = std::fopen(path.c_str(), "a");
    return s.file != nullptr;
}

void Log::SetSink(Sink sink) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.sink = std::move(sink);
}

void Log::SetConsoleLevel(LogLevel level) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.consoleLevel = level;
}

LogLevel Log::ConsoleLevel() {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    return s.consoleLevel;
}

}  // namespace engine
