#pragma once
// Diagnostic log: debug, warning and error lines to a log file in the user state folder, and
// warnings and errors (debug lines too when asked) to stderr. Never shown to the player. Control
// bytes in a message are written as \xNN. Tests can capture the raw messages with a sink.

#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Debug, Warning, Error };

class Log {
  public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void Debug(std::string_view message);
    static void Warning(std::string_view message);
    static void Error(std::string_view message);
    static void Write(LogLevel level, std::string_view message);

    // Opens (appends to) the log file; an empty path closes it. Returns false when it cannot open.
    static bool SetFile(const std::string& path);
    // Extra receiver of every line (tests); an empty sink removes it.
    static void SetSink(Sink sink);
    // Lines below this level are not written to stderr (the file and the sink get every line).
    // Warning unless changed.
    static void SetConsoleLevel(LogLevel level);
    static LogLevel ConsoleLevel();
};

}  // namespace engine
