/*
 * Measures reading, writing, opening and starting, then prints ratios beside their limits. main()
 * first settles the allocator and the environment, checks that the plain window matches the
 * editor's, and runs the benchmarks in two groups. Medians keeps the median runs under their name
 * and arguments, and the closing lines look them up by those keys. Subject runs the neighbouring
 * programs as processes and reads their figures line by line. A ratio over its limit is marked in
 * the output but leaves the exit status alone.
 */
#include "app/application.h"
#include "editor/forms.h"
#include "platform/files.h"
#include "platform/folders.h"
#include "plist/xml_reader.h"
#include "plist/xml_writer.h"

#include <QApplication>
#include <QFile>
#include <QProcess>

#include <chrono>
#include <map>

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <plist/plist.h>

namespace {

QByteArray configuration(int patches)
{
    plistDict root;
    plistDict& section = *root.child("KernelAndKextPatches");
    section.AddArray("KextsToPatch");
    plistDict& array = *section.child("KextsToPatch");
    for (int number = 0; number < patches; ++number) {
        array.AppendDict();
        plistDict& patch = *array.index(number);
        patch.SetString("Name", "Driver" + QString::number(number));
        // The byte wraps after 256 patches, so the patterns repeat while the names stay distinct.
        // Patch 0 looks for twelve bytes of 0 and replaces them with twelve of 1.
        patch.put("Find", plistValue::data(QByteArray(12, char(number))));
        patch.put("Replace", plistValue::data(QByteArray(12, char(number + 1))));
        patch.SetString("Comment", "What this patch is for");
        patch.SetBoolean("Disabled", number % 2 == 0);
    }
    return writeXmlPlist("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n", root);
}

// A failed write ends the program, so a caller can rely on the file being there.
QString configurationFile(int patches)
{
    QString file = folders::temporary("config.plist");
    if (!writeFileSafely(file, configuration(patches)))
        qFatal("Cannot write the configuration");
    return file;
}

// Expects XML from configuration(), as neither the result nor the path to the array is checked.
// Fetching the patches by index puts the cost of index() into the measure, and DoNotOptimize keeps
// the compiler from dropping work whose result is unused.
void readWalkWriteOnce(const QByteArray& xml)
{
    const Result<XmlPlist> read = readXmlPlist(xml);
    plistDict& array = *read->root->child("KernelAndKextPatches")->child("KextsToPatch");
    for (int number = 0; number < array.count(); ++number)
        benchmark::DoNotOptimize(array.index(number));
    benchmark::DoNotOptimize(writeXmlPlist(read->headers, *read->root));
}

void readWalkWrite(benchmark::State& state)
{
    // Built ahead of the loop, so that making the input is not timed.
    const QByteArray xml = configuration(int(state.range()));
    for ([[maybe_unused]] auto round : state)
        readWalkWriteOnce(xml);
    state.counters["file"] = double(xml.size());
}

/// The cost of ten times the patches against that of 5,000. The two take turns, so that both meet the same load of
/// the machine, and each begins in the caches that the other left.
void growth(benchmark::State& state)
{
    const QByteArray small = configuration(5'000);
    const QByteArray large = configuration(50'000);
    using Clock = std::chrono::steady_clock;
    Clock::duration smallTime{};
    Clock::duration largeTime{};
    for ([[maybe_unused]] auto round : state) {
        const auto start = Clock::now();
        readWalkWriteOnce(small);
        const auto middle = Clock::now();
        readWalkWriteOnce(large);
        smallTime += middle - start;
        largeTime += Clock::now() - middle;
    }
    // Taken from the sums over the rounds: 20 ms for the small file and 210 ms for the large one
    // give 10.5. Work that grows in step with the patches comes out near 10.
    state.counters["ratio"] = double(largeTime.count()) / double(smallTime.count());
    state.counters["file"] = double(large.size());
}

// The yardstick for readWalkWrite: libplist reads and writes the same XML, without the walk
// between. Text and tree are released within the round, so their release is timed, as it is on the
// other side.
void libplistReadWrite(benchmark::State& state)
{
    const QByteArray xml = configuration(int(state.range()));
    for ([[maybe_unused]] auto round : state) {
        plist_t root = nullptr;
        char* written = nullptr;
        uint32_t length = 0;
        plist_from_xml(xml.constData(), uint32_t(xml.size()), &root);
        plist_to_xml(root, &written, &length);
        free(written);
        plist_free(root);
    }
}

void openAndSave(benchmark::State& state)
{
    const QString file = configurationFile(int(state.range()));
    Application application;
    for ([[maybe_unused]] auto round : state) {
        application.openFile(file);
        if (!application.editor()->SaveActions())
            state.SkipWithError("The save failed");
        // Objects given to deleteLater() wait for an event loop, and none runs here. Without this
        // call they would pile up from round to round.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

/// One of the programs beside this one, from its start.
class Subject : public QProcess {
public:
    explicit Subject(const QString& name, const QStringList& arguments = {})
    {
        start(SUBJECTS_FOLDER "/" + name, arguments);
    }
    // A program with a window stays in its event loop, so it has to be killed. Waiting for its end
    // keeps it from running on beside the next measurement.
    ~Subject() override
    {
        kill();
        waitForFinished();
    }
    Q_DISABLE_COPY_MOVE(Subject)

    QByteArray nextLine()
    {
        // Output may arrive in pieces, so this waits until a whole line is there. The wait fails
        // when the program ends or stays silent for Qt's default of 30 seconds, and the run then
        // stops.
        while (!canReadLine())
            if (!waitForReadyRead())
                qFatal("%s reported nothing", qPrintable(program()));
        return readLine().trimmed();
    }
    double nextFigure() { return nextLine().toDouble(); }
};

void startToPaint(benchmark::State& state, const char* program)
{
    for ([[maybe_unused]] auto round : state) {
        const auto start = std::chrono::steady_clock::now();
        Subject subject(program);
        // The arrival of the first line also marks the end of the timed stretch.
        state.counters["peak"] = subject.nextFigure();
        // Set by hand, before the subject is destroyed at the end of the round, so that killing it
        // does not count.
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
}

// main() selects these benchmarks by name and looks up their results by name and argument. A
// change here must be followed there, as the lookup throws on an unknown key.
BENCHMARK(readWalkWrite)->Arg(5'000);
BENCHMARK(growth);
BENCHMARK(libplistReadWrite)->Arg(5'000);
BENCHMARK(openAndSave)->Arg(500)->Arg(5'000);
BENCHMARK_CAPTURE(startToPaint, bare, "bench_bare_window")->UseManualTime();
BENCHMARK_CAPTURE(startToPaint, editor, "bench_editor_window")->UseManualTime();
BENCHMARK_CAPTURE(startToPaint, plain, "bench_plain_window")->UseManualTime();

/// The plain window stands for the editor's only while it holds the same widgets.
void requireTheSameWidgets()
{
    // The temporary Subject ends with this statement, so the two programs do not run at the same
    // time.
    const QByteArray editor = Subject("bench_editor_window", {"--census"}).nextLine();
    const QByteArray plain = Subject("bench_plain_window", {"--census"}).nextLine();
    if (editor != plain)
        qFatal("The plain window's widgets by class differ from the editor's; write bench/plain_window_parts.cpp anew "
               "with bench_editor_window --layout.\neditor: %s\nplain:  %s",
               editor.constData(), plain.constData());
}

/// Prints the medians of the repetitions, and keeps them for the ratios.
class Medians : public benchmark::ConsoleReporter {
public:
    Medians() : ConsoleReporter(OO_None) {}

    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            if (run.aggregate_name == "median") {
                // The key is the name, a space and the arguments, such as "readWalkWrite 5000".
                // Without arguments the space remains, hence keys such as "growth " in main().
                m_runs[run.run_name.function_name + ' ' + run.run_name.args] = run;
                ConsoleReporter::ReportRuns({run});
            }
        }
    }

    // In the run's time unit, which an option in main() sets to milliseconds, so that two results
    // can be divided.
    double time(const std::string& name) const { return m_runs.at(name).GetAdjustedRealTime(); }
    double counter(const std::string& name, const std::string& counter) const
    {
        return m_runs.at(name).counters.at(counter);
    }

private:
    std::map<std::string, Run> m_runs;
};

// A ratio equal to its limit still passes.
void print(const char* what, double ratio, double limit)
{
    std::printf("%-68s %6.2f   (at most %g)%s\n", what, ratio, limit, ratio > limit ? "  OVER" : "");
}

} // namespace

int main(int argc, char** argv)
{
    // Left alone, the allocator keeps a small file's memory from round to round but hands a large one's back to the
    // system, so that only the large one would pay for fresh pages.
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    // Large blocks now come from the heap as well; otherwise glibc could map them separately and
    // unmap them when freed, whatever the trim threshold. Both settings hold for this process, not
    // for the subjects.
    mallopt(M_MMAP_MAX, 0);
    // No preference of the user's is read or written, and no server asked.
    qputenv("HOME", QFile::encodeName(folders::temporary({})));
    // Qt then looks for settings below HOME, which has just been redirected. The environment is
    // set before QApplication and before a subject starts, because the subjects inherit it.
    qunsetenv("XDG_CONFIG_HOME");
    qputenv("OMBRELIN_UPDATE_URL", "");
    qputenv("XDG_RUNTIME_DIR", qgetenv("HOME"));
    // A platform chosen by the caller is kept; otherwise no display is needed.
    qputenv("QT_QPA_PLATFORM", qEnvironmentVariable("QT_QPA_PLATFORM", "offscreen").toUtf8());
    const QApplication qt(argc, argv);
    // Drops messages below fatal, which would mix with the results. After a fatal one the program
    // still ends when the handler returns.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
        if (type == QtFatalMsg)
            std::puts(qPrintable(message));
    });
    folders::setExecutableFolder(SUBJECTS_FOLDER);
    Application::prepareProcess();
    requireTheSameWidgets();

    // Kept as modifiable strings because Initialize() takes char pointers. This program's own
    // arguments are not passed on.
    std::array<std::string, 4> options{argv[0], "--benchmark_repetitions=15", "--benchmark_time_unit=ms",
                                       "--benchmark_enable_random_interleaving=true"};
    std::array<char*, options.size()> arguments{};
    std::ranges::transform(options, arguments.begin(), [](std::string& option) { return option.data(); });
    int count = arguments.size();
    benchmark::Initialize(&count, arguments.data());
    Medians medians;
    // The file's own benchmarks run first: a window leaves the heap and the caches changed, and slows by turns the
    // small file or the large one.
    benchmark::RunSpecifiedBenchmarks(&medians, "readWalkWrite|growth|libplistReadWrite");
    benchmark::RunSpecifiedBenchmarks(&medians, "openAndSave|startToPaint");

    const double peak = Subject("bench_load_and_save", {configurationFile(50'000)}).nextFigure();
    // The first figure is read to get past it; the next one, read at the end, is the idle window's
    // share of processor time.
    Subject idle("bench_editor_window");
    idle.nextFigure();

    std::puts("");
    print("Read and write 5,000 patches, against libplist",
          medians.time("readWalkWrite 5000") / medians.time("libplistReadWrite 5000"), 1);
    // In-step growth gives 10, so a limit of 12 leaves a fifth to spare.
    print("The same with ten times the patches", medians.counter("growth ", "ratio"), 12);
    // The subject loaded a configuration of 50,000 patches, the same size as growth's large one,
    // so that file's size is the right divisor.
    print("Peak memory for those, against the file's size", peak / medians.counter("growth ", "file"), 10);
    print("Open and save 5,000 patches in the window, against 500",
          medians.time("openAndSave 5000") / medians.time("openAndSave 500"), 12);
    print("Start to painted window, against the same window in plain Qt",
          medians.time("startToPaint/editor ") / medians.time("startToPaint/plain "), 1.3);
    print("Peak memory at that point, against the same window in plain Qt",
          medians.counter("startToPaint/editor ", "peak") / medians.counter("startToPaint/plain ", "peak"), 1.3);
    print("Start to painted window, against a bare Qt window",
          medians.time("startToPaint/editor ") / medians.time("startToPaint/bare "), 2.6);
    print("Peak memory at that point, against a bare Qt window",
          medians.counter("startToPaint/editor ", "peak") / medians.counter("startToPaint/bare ", "peak"), 1.5);
    print("Processor time of an idle window, in per cent", 100 * idle.nextFigure(), 1);
}
