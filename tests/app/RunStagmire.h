#pragma once
// Runs the real executable without a display or sound device and collects what it printed.

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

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

// A game started in the background; `output` reads what it prints (stdout and stderr) when it
// was asked for, else -1 and the output is dropped.
struct Spawned {
    pid_t pid = -1;
    int output = -1;
};

// Starts the executable with `args` and `env` (VAR=value, ahead of this process's own variables)
// without a display or sound device.
inline Spawned SpawnStagmire(const std::vector<std::string>& args, const std::vector<std::string>& env,
                             bool captureOutput = false) {
    // Everything the child needs is made before the fork, which leaves it only dup2 and execve.
    std::vector<std::string> vars = env;
    vars.emplace_back("SDL_VIDEODRIVER=offscreen");
    vars.emplace_back("SDL_AUDIODRIVER=dummy");
    for (char** e = environ; *e; ++e) vars.emplace_back(*e);  // the first of a name wins
    std::vector<char*> envp;
    for (std::string& e : vars) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::vector<std::string> words = {STAGMIRE_EXE};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    int pipeEnds[2] = {-1, -1};
    if (captureOutput && pipe2(pipeEnds, O_CLOEXEC) != 0) return {};
    const int sink = captureOutput ? pipeEnds[1] : open("/dev/null", O_WRONLY | O_CLOEXEC);
    Spawned game;
    game.pid = fork();
    if (game.pid == 0) {
        if (sink >= 0) {
            dup2(sink, STDOUT_FILENO);
            dup2(sink, STDERR_FILENO);
        }
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    if (sink >= 0) close(sink);
    game.output = pipeEnds[0];
    return game;
}

}  // namespace stagmire_test
