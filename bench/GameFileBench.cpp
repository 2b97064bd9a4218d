// Start-up cost of the game data: reading content/GameFile.xml, parsing it and filling and
// checking the records.

#include <benchmark/benchmark.h>

#include <string>

#include "core/GameData.h"
#include "platform/res/Resources.h"
#include "platform/res/XmlBinding.h"

namespace {

std::string GameFileText() {
    std::string text;
    engine::Resources::LoadText(HX::kGameFileResource, text);
    return text;
}

// Parsing the XML alone.
void BM_GameFileXmlParse(benchmark::State& state) {
    const std::string text = GameFileText();
    for (auto _ : state) {
        engine::XmlDocument doc;
        benchmark::DoNotOptimize(doc.Parse(text, "GameFile.xml"));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_GameFileXmlParse);

// Parsing, binding and validating the text already in memory.
void BM_GameFileParseAndBind(benchmark::State& state) {
    const std::string text = GameFileText();
    for (auto _ : state) {
        HX::GameData data;
        std::string error;
        if (!HX::ParseGameData(text, "GameFile.xml", data, error)) state.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(data.Modes.size());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_GameFileParseAndBind);

// What the controller does at creation: read the resource from disk, then parse, bind, validate.
void BM_GameFileLoad(benchmark::State& state) {
    for (auto _ : state) {
        HX::GameData data;
        std::string error;
        if (!HX::LoadGameData(data, error)) state.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(data.Cards.size());
    }
}
BENCHMARK(BM_GameFileLoad);

}  // namespace

BENCHMARK_MAIN();
