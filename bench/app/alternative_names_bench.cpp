// Alternatives with long names in the program: choosing an alternative, activating its matrix
// window, opening its file and painting its window, each timed beside the same with short names
// (the floor) in the same run. With 20 alternatives named with 50,000 characters each, the goals
// are: on the large matrix (about 75,000 interactions), choosing, activating and opening at most
// 1.2 times the floor; on the small one (about 100 interactions), where the name shown on the
// target axis is most of what a paint draws, a paint of the window and choosing at most 1.5
// times. The large matrix's interactions would hide what the name costs a paint. The figures are
// the counters: the medians of the CPU time (`long_ms`, `short_ms`) and their ratio (`x_short`);
// the time column also covers making both programs.
#include "app/matrixwin/frm_matrix.h"
#include "app/matrixwin/matrix_canvas.h"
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
#include <QImage>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>

namespace vrn::bench {
namespace {

constexpr int kAlternatives = 20;
constexpr std::size_t kLongName = 50000;

// The large matrix: 50 existing practices in 10 groups and 20 alternatives of as many (75,725
// interactions). The small one: 2 existing practices and 20 alternatives of 2 (101).
LargeDocumentShape matrixShape(bool small) {
    LargeDocumentShape shape;
    shape.existingGroups = small ? 1 : 10;
    shape.existingPracticesPerGroup = small ? 2 : 5;
    shape.alternatives = kAlternatives;
    shape.alternativeGroups = small ? 1 : 10;
    shape.alternativePracticesPerGroup = small ? 2 : 5;
    return shape;
}

// A matrix of `shape` whose alternatives are named with `length` characters each, or shortly
// ("Alternative 7") with none, written to `path` with a window of 960 by 720 pixels, so that the
// program shows and paints it.
void writeAlternativesFile(const std::filesystem::path& path, const LargeDocumentShape& shape,
                           std::size_t length) {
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
    built.window->setWidth(14400);
    built.window->setHeight(10800);
    std::int16_t file = 0;
    document.OpenFile(path.string(), file, "Output");
    document.Save(file, false);
    document.CloseFile(file);
}

// The program's main window with the file of `length`-character names, of the small or the large
// matrix, open beside the empty document it starts with.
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

    ProgramWithFile(std::size_t length, bool small)
        : folder("vrn-alternative-names-" + std::to_string(length),
                 testing::ScratchFolder::Lookers::OwnerAlone),
          path(QString::fromStdString((folder.path() / "alternatives.vrn").string())) {
        writeAlternativesFile(folder.path() / "alternatives.vrn", matrixShape(small), length);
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
// of the small matrix when `state.range(0)` says so, in turns of a few, and reports the medians
// and their ratio. Only the program being timed is
// shown: two main windows shown at once take the focus from each other, and each would pay for
// the other's activation. The turns spread other work on the machine over both.
template <class Timed>
void compareNames(benchmark::State& state, int repetitions, Timed&& timed) {
    constexpr int kTurn = 4;
    CpuTimes shortTimes;
    CpuTimes longTimes;
    for (auto _ : state) {
        const bool small = state.range(0) != 0;
        ProgramWithFile shortNames(0, small);
        ProgramWithFile longNames(kLongName, small);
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

// Registers a benchmark, run once (it times its own repetitions), on the large matrix (0), the
// small one (1), or both.
template <int... kSmall>
void onMatrices(benchmark::internal::Benchmark* timed) {
    timed->ArgName("small")->Unit(benchmark::kMillisecond)->Iterations(1);
    (timed->Arg(kSmall), ...);
}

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
BENCHMARK(ChooseAlternative)->Apply(onMatrices<0, 1>);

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
BENCHMARK(ActivateMatrixWindow)->Apply(onMatrices<0>);

// File > Open of the file, its window closed again between the repetitions.
void OpenAlternativesFile(benchmark::State& state) {
    offscreenApplication();
    compareNames(state, kRepetitions, [](ProgramWithFile& program, int) {
        program.close();
        return CpuSecondsOf([&] { program.open(); });
    });
}
BENCHMARK(OpenAlternativesFile)->Apply(onMatrices<0>);

// A paint of the whole canvas of the window, as a redraw or an uncovered window paints it: its
// cells, the name of the alternative shown on the target axis among them.
void PaintMatrixWindow(benchmark::State& state) {
    offscreenApplication();
    compareNames(state, kRepetitions, [](ProgramWithFile& program, int) {
        MatrixCanvas& canvas = program.main.activeMatrixWindow()->canvas();
        QImage picture(canvas.size(), QImage::Format_ARGB32_Premultiplied);
        return CpuSecondsOf([&] {
            QPainter painter(&picture);
            canvas.render(&painter);
        });
    });
}
BENCHMARK(PaintMatrixWindow)->Apply(onMatrices<1>);

}  // namespace
}  // namespace vrn::bench
