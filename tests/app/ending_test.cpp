// How the program ends when a desktop session ends or its terminal closes: as Quit does, without asking.

#include "support/program.h"

#include <QDir>
#include <QProcess>

#include <csignal>
#include <cstring>

namespace {

using Ending = Sandbox;
using EndingWithoutAsking = Program;

} // namespace

TEST_F(Ending, BySignalRemovesTheWorkingFolderAsQuitDoes)
{
    // A binary file of preferences is read through a copy in the working folder, which the program makes at start.
    const QByteArray preferences = binaryPlist("{'CheckUpdateStartup': False, 'recent': ['/a'], 'Other': 1}");
    const QString preferencesFile = put(".config/ombrelin.preferences.plist", preferences);
    const QString temporary = path("tmp");
    const QString runtime = path("runtime");
    for (const QString& folder : {temporary, runtime})
        QDir().mkpath(folder);
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("TMPDIR", temporary);
    environment.insert("XDG_RUNTIME_DIR", runtime);

    for (const int number : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(strsignal(number));
        QProcess program;
        program.setProcessEnvironment(environment);
        program.start(PROGRAM, {});
        ASSERT_TRUE(program.waitForStarted());
        const auto workingCopy = [&] {
            const QStringList folders = namesIn(temporary);
            return folders.size() == 1 && namesIn(temporary + '/' + folders[0]).size() == 1;
        };
        ASSERT_TRUE(eventually(workingCopy));

        ASSERT_EQ(kill(pid_t(program.processId()), number), 0);
        ASSERT_TRUE(program.waitForFinished(20'000));
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), 0);
        EXPECT_EQ(program.readAllStandardError(), "");
        EXPECT_EQ(namesIn(temporary), QStringList());
        EXPECT_EQ(contentOf(preferencesFile), preferences);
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
