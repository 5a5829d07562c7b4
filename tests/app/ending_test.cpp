// How the program ends when a desktop session ends or its terminal closes: as Quit does, without asking.

#include "support/program.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>

#include <csignal>
#include <cstring>
#include <map>

#include <sys/stat.h>

namespace {

using Ending = Sandbox;
using EndingWithoutAsking = Program;

} // namespace

// At start the working folders that stopped runs left go, but for the copies that failed saves named; a live run's, one
// of another make and a link stay. The end by signal then keeps them as Quit does.
TEST_F(Ending, BySignalKeepsWhatTheStartLeftOfEarlierRuns)
{
    const QString temporary = path("tmp");
    const QString runtime = path("runtime");
    for (const QString& folder : {temporary, runtime})
        QDir().mkpath(folder);
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const auto folderOf = [&](const QString& name, mode_t mode, const QStringList& files) {
        const QString folder = temporary + '/' + name;
        for (const QString& file : files)
            put(folder + '/' + file, file.toUtf8());
        chmod(qPrintable(folder), mode);
        return folder;
    };
    const QString keptCopy = ".config.plist.ombrelin-earlier-0ab12z";
    // A running program holds its folder's lock.
    const QString live = folderOf("ombrelin-Live01", 0700, {"theme.zip"});
    QProcess holder;
    holder.start("flock", {"--exclusive", live, "sleep", "600"});
    ASSERT_TRUE(holder.waitForStarted());
    const auto ending = qScopeGuard([&holder] {
        kill(pid_t(holder.processId()), SIGKILL);
        holder.waitForFinished();
    });
    QFile::link(folderOf("mine", 0700, {"theme.zip"}), temporary + "/ombrelin-Link01");
    const std::map<QString, QStringList> staying{
        {"mine", {"theme.zip"}},
        {"ombrelin-Kept01", {keptCopy, "sub"}},
        {"ombrelin-Link01", {"theme.zip"}},
        {"ombrelin-Live01", {"theme.zip"}},
        {"ombrelin-Open01", {"theme.zip"}},
        {"ombrelin-Longer01", {"theme.zip"}},
    };
    folderOf("ombrelin-Open01", 0755, {"theme.zip"});
    folderOf("ombrelin-Longer01", 0700, {"theme.zip"});
    // Where Qt keeps an ordinary user's runtime files is of no concern here.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("TMPDIR", temporary);
    environment.insert("XDG_RUNTIME_DIR", runtime);

    for (const int number : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(strsignal(number));
        const QString stopped = folderOf("ombrelin-Dead01", 0700, {"theme.zip", "sub/theme.zip"});
        folderOf("ombrelin-Kept01", 0700, {"theme.zip", "sub/" + keptCopy, keptCopy});
        QProcess program;
        program.setProcessEnvironment(environment);
        program.start(PROGRAM, {});
        ASSERT_TRUE(program.waitForStarted());
        ASSERT_TRUE(eventually([&] { return !QFileInfo::exists(stopped); }));

        ASSERT_EQ(kill(pid_t(program.processId()), number), 0);
        ASSERT_TRUE(program.waitForFinished(20'000));
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), 0);
        EXPECT_EQ(program.readAllStandardError(), "");
        QStringList names;
        for (const auto& [name, holds] : staying) {
            names << name;
            EXPECT_EQ(namesIn(temporary + '/' + name), holds) << name.toStdString();
        }
        QStringList listed = namesIn(temporary);
        listed.sort();
        EXPECT_EQ(listed, names);
        EXPECT_EQ(contentOf(temporary + "/ombrelin-Kept01/" + keptCopy), keptCopy.toUtf8());
        EXPECT_EQ(namesIn(temporary + "/ombrelin-Kept01/sub"), QStringList{keptCopy});
    }
}

TEST_F(EndingWithoutAsking, DropsWhatIsNotSavedAndClosesAQuestionThatIsUp)
{
    const QString literal = "{'CPU': {'QPI': 1}}";
    const std::function<void()> ways[] = {
        [&] { application->endWithoutAsking(); },
        [&] {
            // While the close prompt is up.
            QTimer::singleShot(0, application.get(), &Application::endWithoutAsking);
            command("CloseItem");
        },
    };
    for (const auto& end : ways) {
        start();
        const QString file = openConfig(literal);
        type("qpi", "2");
        end();
        EXPECT_TRUE(eventually([this] { return hasFinished; }));
        EXPECT_EQ(application->editor(), nullptr);
        EXPECT_EQ(stored(file), value(literal));
    }
}
