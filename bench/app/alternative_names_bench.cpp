// Alternatives with long names in the program: choosing an alternative, activating its matrix
// window and opening its file, each timed beside the same with short names (the floor) in the
// same run. Goal: with 20 alternatives named with 50,000 characters each, every one at most 1.2
// times the floor. The figures are the counters: the medians of the CPU time (`long_ms`,
// `short_ms`) and their ratio (`x_short`); the time column also covers making both programs.
#include "app/matrixwin/frm_matrix.h"
#include "app/matrixwin/vrn_main.h"
#include "app/shell/frm_main.h"
#include "bench/support/cpu_time.h"
#include "bench/support/large_document.h"
#include "bench/support/offscreen_application.h"
#include "model/vrn_matrix.h"
#include "model/vrn_state.h"
#include "platform/testing/memory_settings_store.h"
#include "platform/testing/recording_program_starter.h"
#include "platform/testing/scripted_prompt.h"
#include "tests/support/scratch_folder.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>

namespace vrn::bench {
namespace {

constexpr int kAlternatives = 20;
constexpr std::size_t kLongName = 50000;

// A matrix of 50 existing practices in 10 groups and 20 alternatives of as many (about 75,000
// interactions), whose alternatives are named with `length` characters each, or shortly
// ("Alternative 7") with none, written to `path`.
void writeAlternativesFile(const std::filesystem::path& path, std::size_t length) {
    LargeDocumentShape shape;
    shape.existingGroups = 10;
    shape.existingPracticesPerGroup = 5;
    shape.alternatives = kAlternatives;
    shape.alternativeGroups = 10;
    shape.alternativePracticesPerGroup = 5;
    const LargeDocument built = BuildLargeDocument(shape);
    VRN_Matrix& document = *built.matrix;
    for (int i = 1; i <= kAlternatives; ++i) {
        std::string name = "Alternative " + std::to_string(i);
        while (name.size() < length) {
            name += " moving the organisation to lean operation";
        }
        if (length > 0) {
            name.resize(length);
        }
        document.alternative(i)->Name = name;
    }
    std::int16_t file = 0;
    document.OpenFile(path.string(), file, "Output");
    document.Save(file, false);
    document.CloseFile(file);
}

// The program's main window with the file of `length`-character names open beside the empty
// document it starts with.
struct ProgramWithFile {
    MemorySettingsStore settings;
    ScriptedPrompt prompt;
    RecordingProgramStarter starter;
    VrnMain state;
    frmMain main{state, {settings, prompt, starter}};
    testing::ScratchFolder folder;
    QString path;
    QMdiSubWindow* empty = nullptr;
    QMdiSubWindow* opened = nullptr;

    explicit ProgramWithFile(std::size_t length)
        : folder("vrn-alternative-names-" + std::to_string(length),
                 testing::ScratchFolder::Lookers::OwnerAlone),
          path(QString::fromStdString((folder.path() / "alternatives.vrn").string())) {
        writeAlternativesFile(folder.path() / "alternatives.vrn", length);
        state.Standalone = true;
        state.Main_Window = &main;
        main.resize(1920, 1080);
        main.Show();
        QApplication::processEvents();
        empty = main.activeChild();
        open();
    }

    void open() {
        main.openMatrixFile(path);
        QApplication::processEvents();
        opened = main.activeChild();
    }
    // Closes the file's window without asking about saving; the empty document becomes active.
    void close() {
        delete opened;
        opened = nullptr;
        main.mdiArea().setActiveSubWindow(empty);
        QApplication::processEvents();
    }
};

// Times `timed` (which does its own preparation and returns the CPU seconds of what it times)
// `repetitions` times on the program with short names and as often on the one with long names,
// in turns of a few, and reports the medians and their ratio. Only the program being timed is
// shown: two main windows shown at once take the focus from each other, and each would pay for
// the other's activation. The turns spread other work on the machine over both.
template <class Timed>
void compareNames(benchmark::State& state, int repetitions, Timed&& timed) {
    constexpr int kTurn = 4;
    CpuTimes shortTimes;
    CpuTimes longTimes;
    for (auto _ : state) {
        ProgramWithFile shortNames(0);
        ProgramWithFile longNames(kLongName);
        for (int done = 0; done < repetitions; done += kTurn) {
            for (auto [program, times] :
                 {std::pair{&shortNames, &shortTimes}, std::pair{&longNames, &longTimes}}) {
                ProgramWithFile& other = program == &shortNames ? longNames : shortNames;
                other.main.hide();
                program->main.show();
                QApplication::processEvents();
                for (int i = done; i < std::min(done + kTurn, repetitions); ++i) {
                    times->Add(timed(*program, i));
                }
            }
        }
    }
    state.counters["short_ms"] = shortTimes.Median() * 1e3;
    state.counters["long_ms"] = longTimes.Median() * 1e3;
    state.counters["x_short"] = longTimes.Median() / shortTimes.Median();
}

constexpr int kRepetitions = 40;

// Alternatives > an alternative: the window shows it and lists the alternatives anew.
void ChooseAlternative(benchmark::State& state) {
    offscreenApplication();
    compareNames(state, kRepetitions, [](ProgramWithFile& program, int i) {
        return CpuSecondsOf([&] {
            program.main.mnuAlt_Click(i % kAlternatives);
            QApplication::processEvents();
        });
    });
}
BENCHMARK(ChooseAlternative)->Unit(benchmark::kMillisecond)->Iterations(1);

// The file's window made active again after the empty document was.
void ActivateMatrixWindow(benchmark::State& state) {
    offscreenApplication();
    compareNames(state, kRepetitions, [](ProgramWithFile& program, int) {
        program.main.mdiArea().setActiveSubWindow(program.empty);
        QApplication::processEvents();
        return CpuSecondsOf([&] {
            program.main.mdiArea().setActiveSubWindow(program.opened);
            QApplication::processEvents();
        });
    });
}
BENCHMARK(ActivateMatrixWindow)->Unit(benchmark::kMillisecond)->Iterations(1);

// File > Open of the file, its window closed again between the repetitions.
void OpenAlternativesFile(benchmark::State& state) {
    offscreenApplication();
    compareNames(state, kRepetitions, [](ProgramWithFile& program, int) {
        program.close();
        return CpuSecondsOf([&] { program.open(); });
    });
}
BENCHMARK(OpenAlternativesFile)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace vrn::bench
