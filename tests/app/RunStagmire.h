#pragma once
// Runs the real executable without a display or sound device and collects what it printed.

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace stagmire_test {

struct RunResult {
    int status = -1;     // exit status, -1 when it did not exit normally
    std::string output;  // stdout and stderr together
};

// `env` goes before the command as VAR=value words.
inline RunResult RunStagmire(const std::string& args, const std::string& env = "") {
    const std::string cmd =
        env + " SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy " STAGMIRE_EXE " " + args + " 2>&1";
    RunResult run;
    FILE* pipe = popen(cmd.c_str(), "r");
    if (!pipe) return run;
    std::array<char, 4096> buffer{};
    while (size_t n = fread(buffer.data(), 1, buffer.size(), pipe)) run.output.append(buffer.data(), n);
    const int raw = pclose(pipe);
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return run;
}

// "type name" (with the progression status) of every line of an analytics file.
inline std::vector<std::string> AnalyticsLines(const std::string& file) {
    std::vector<std::string> out;
    std::ifstream in(file);
    const std::regex line(R"re("type":"([a-z_]+)","name":"([^"]*)"(,"params":\{"status":([0-9])\})?)re");
    for (std::string text; std::getline(in, text);) {
        std::smatch m;
        if (std::regex_search(text, m, line))
            out.push_back(m[1].str() + " " + m[2].str() + (m[4].matched ? " " + m[4].str() : ""));
    }
    return out;
}

}  // namespace stagmire_test
