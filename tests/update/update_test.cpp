/*
 * Runs the update check, its window and the package download against a local HTTP server, then
 * compares the requests, messages and files that result. The fixture publishes a complete update
 * and points the program at the server through an environment variable, so a test replaces only
 * the answers it is about, before the step that asks for them. Outcomes arrive through the event
 * loop, so tests wait for them with eventually().
 */
#include "support/http_server.h"
#include "support/program.h"
#include "update/download_progress.h"
#include "update/update_window.h"
#include "update/versions.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QSignalSpy>

using namespace std::chrono_literals;

namespace {

const QByteArray package(4 << 20, 'p');
const QString packagePath = "/OmbrelinUpdate.pkg";

class Update : public Program {
protected:
    Update() { publishOn(server); }

    // Calling it again restores the good answers. The host passed last is the one the program
    // asks, because the variable is overwritten.
    static void publishOn(HttpServer& host)
    {
        host.serve("/version.txt", "2.9.1\n");
        host.serve("/changelog.txt", "<b>Plain</b> é");
        host.serve(packagePath, package);
        host.serve(packagePath + ".sha256",
                   QCryptographicHash::hash(package, QCryptographicHash::Sha256).toHex() + "  OmbrelinUpdate.pkg\n");
        qputenv("OMBRELIN_UPDATE_URL", host.url().toUtf8());
    }

    /// Whether the check brings up the window.
    bool offersUpdate()
    {
        command("checkupdnow");
        for (QWidget* candidate : QApplication::topLevelWidgets())
            if (auto* update = qobject_cast<wUpdateWindow*>(candidate)) {
                // The spy sees only signals sent after it is made, so the check must end inside
                // this wait, not during the command.
                EXPECT_TRUE(QSignalSpy(update, &wUpdateWindow::checked).wait(20'000));
            }
        return window("wUpdateWindow") != nullptr;
    }

    // A failure must close the window, name its reason, leave Downloads empty, and neither open
    // the package nor quit. An ASSERT here returns only from this helper, so a calling loop goes
    // on to its next case.
    void expectFailedDownload(const char* reason)
    {
        ASSERT_TRUE(offersUpdate()) << reason;
        click("btnInstall");
        ASSERT_TRUE(eventually([] { return !window("wUpdateWindow"); })) << reason;
        EXPECT_THAT(said(), testing::AllOf(Says("Unable to download from server"), Says(reason)));
        EXPECT_EQ(namesIn(path("Downloads")), QStringList());
        EXPECT_TRUE(opener.opened.isEmpty() && !hasFinished);
        // Destroys windows waiting in deleteLater() now; the loop in offersUpdate() could
        // otherwise find an old one and wait for its signal.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    HttpServer server;
};

} // namespace

TEST(Versions, AreJudgedByTheFirstLineAndTheNumberOfLines)
{
    // The running version is 2.9.0. A newer first line offers the last line with a change log, so
    // "3.0.0\r3.0.1" gives 3.0.1. If the first line is not newer, three lines still offer the last
    // one, without a log, while two offer nothing. Parts compare as numbers, so 2.10 is above 2.9.
    const std::pair<const char*, const char*> cases[] = {
        {"2.9.1", "2.9.1 with log"},
        {" 2.10\r\n\n", "2.10 with log"},
        {"3", "3 with log"},
        {"2", "none"},
        {"2.9\n3", "none"},
        {"2.9\n3\n3", "3"},
        {"3.0.0\r3.0.1", "3.0.1 with log"},
        {"2.9.0", "none"},
        {"2.9.0.1", "none"},
        {"1.99.99\n3.0.0", "none"},
        {"2.9.0\n\n3.0.0", "3.0.0"},
        {"", "none"},
        {"404 Not Found", "none"},
        {"<a>\n<b>\n<c>", "none"},
        {"3.0.0\nnot a version", "none"},
    };
    for (const auto& [list, expected] : cases) {
        const auto offer = UpdateAvailable(list, {2, 9, 0});
        EXPECT_EQ(offer ? offer->latestVersion + (offer->hasChangelog ? " with log" : "") : "none", expected) << list;
    }
}

TEST(ByteCounts, ChangeTheirUnitAbove500Kilobytes)
{
    // 512,000 bytes are exactly 500 KB and keep that unit; one byte more is 512,001 / 1,048,576 =
    // 0.488, shown as 0.49MB.
    EXPECT_EQ(DisplayBytes(1536) + DisplayBytes(512'000) + DisplayBytes(512'001) + DisplayBytes(1000 << 20),
              "1.50KB500.00KB0.49MB1,000.00MB");
}

TEST_F(Update, TheStartUpCheckOffersTheUpdateWithItsChangeLog)
{
    start();
    EXPECT_TRUE(editor().isVisible() && server.requests.isEmpty());
    ASSERT_TRUE(appears("wUpdateWindow"));
    EXPECT_EQ(shown("lblCurrentVersion") + ' ' + shown("lblLatestVersion"), "2.9.0 2.9.1");
    EXPECT_TRUE(eventually([this] { return control("TextArea1").isVisible() && control("btnInstall").y() == 389; }));
    EXPECT_EQ(shown("TextArea1"), "<b>Plain</b> é");
}

TEST_F(Update, AChangeLogThatFailsIsAskedForAFewTimesAndNeverShown)
{
    // When the connection closes before any answer, Qt's network layer sends the request once more by itself.
    const std::tuple<std::function<void()>, const char*, int> cases[] = {
        {[&] { server.serve("/changelog.txt", "<html><body>Not Found</body></html>", 404); }, "status 404", 1},
        {[&] { server.serveRaw("/changelog.txt", ""); }, "closed", 2},
        {[&] { server.serve("/changelog.txt", ""); }, "sent nothing", 1},
    };
    for (const auto& [arrange, reason, requestsEach] : cases) {
        const int requests = wUpdateWindow::changelogAttempts * requestsEach;
        arrange();
        server.requests.clear();
        ASSERT_TRUE(offersUpdate()) << reason;
        QString message;
        // said() returns only what is new since its last call, so the pieces are gathered here.
        ASSERT_TRUE(eventually([&] { return !(message += said()).isEmpty(); })) << reason;
        EXPECT_TRUE(message.startsWith("The change log could not be read: ")) << message.toStdString();
        EXPECT_THAT(message, Says(reason));
        EXPECT_EQ(server.requests.count("/changelog.txt"), requests) << reason;
        // Nothing is left that would ask again, or say it again.
        QTest::qWait(2500);
        EXPECT_EQ(server.requests.count("/changelog.txt"), requests) << reason;
        EXPECT_EQ(said(), "");
        EXPECT_EQ(shown("TextArea1"), "");
        EXPECT_FALSE(control("TextArea1").isVisible() || control("spin").isVisible());
        window("wUpdateWindow")->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(Update, NothingIsAskedOrShownWithoutAReason)
{
    // Neither this command nor the start after it may ask for anything: the two version requests
    // in the final list belong to the two offersUpdate() calls.
    command("checkupd");
    start();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&editor()));
    server.serve("/version.txt", "3.0.0", 500);
    EXPECT_FALSE(offersUpdate());
    // Three lines with 2.9.0 first make an offer without a change log, so /changelog.txt is
    // missing from the expected requests.
    server.serve("/version.txt", "2.9.0\n2.9.0\n3.0.0");
    EXPECT_TRUE(offersUpdate());
    click("btnInstall");
    ASSERT_TRUE(eventually([this] { return hasFinished; }));
    EXPECT_EQ(server.requests, (QStringList{"/version.txt", "/version.txt", packagePath + ".sha256", packagePath}));
}

TEST_F(Update, AGoodDownloadShowsItsProgressAndQuitsThroughTheClosePrompt)
{
    type("qpi", "1");
    server.stall(packagePath, package, 1 << 20);
    ASSERT_TRUE(offersUpdate());
    click("btnInstall");
    ASSERT_TRUE(eventually([this] { return shown("bytes") == "1.00MB of 4.00MB"; }));
    EXPECT_EQ(control<QProgressBar>("ProgBar").value(), 25);
    willAnswer({"No"});
    EXPECT_FALSE(window("wUpdateWindow")->close());

    // Must be set before resume(), because the finished download quits by itself and the prompt
    // about the edit needs its answers.
    willAnswer({"Save", path("edits.plist")});
    server.resume();
    ASSERT_TRUE(eventually([this] { return hasFinished; }));
    EXPECT_EQ(opener.opened, QStringList{"file://" + path("Downloads") + packagePath});
    EXPECT_TRUE(contentOf(path("Downloads") + packagePath) == package);
    EXPECT_EQ(stored(path("edits.plist"), "CPU/QPI"), "1");
}

TEST_F(Update, StoppingADownloadLeavesNoFile)
{
    put("Downloads" + packagePath, "an old package");
    // The false leaves the total size unannounced: the text then shows only the received bytes,
    // and a maximum of 0 makes the bar a busy indicator.
    server.stall(packagePath, package, 1 << 20, false);
    ASSERT_TRUE(offersUpdate());
    click("btnInstall");
    ASSERT_TRUE(eventually([this] { return shown("bytes") == "1.00MB"; }));
    EXPECT_EQ(control<QProgressBar>("ProgBar").maximum(), 0);
    willAnswer({"Yes"});
    EXPECT_TRUE(window("wUpdateWindow")->close());
    EXPECT_EQ(namesIn(path("Downloads")), QStringList());
}

TEST_F(Update, AFailedDownloadIsReportedAndLeavesNoFile)
{
    const QByteArray loop = "There were too many redirects for \"" + server.url(packagePath).toUtf8() + '"';
    // The raw answer promises 99 bytes and sends 5, so it ends early. Port 1 can refuse only once
    // the redirect is followed, while updates.invalid, a name that never resolves, must be turned
    // down as a redirect, not as a failed lookup.
    const std::pair<std::function<void()>, const char*> cases[] = {
        {[&] { server.serve(packagePath, "Gone", 404); }, "status 404"},
        {[&] { server.serve(packagePath, "another package"); }, "does not match"},
        {[&] { server.serve(packagePath + ".sha256", "", 404); }, "checksum did not arrive"},
        {[&] { server.serve(packagePath + ".sha256", "<html>"); }, "no checksum"},
        {[&] { server.serveRaw(packagePath, "HTTP/1.1 200 OK\r\nContent-Length: 99\r\n\r\nshort"); }, "closed"},
        {[&] { server.serveLarge(packagePath, 10, PackageDownload::largest + 1); }, "larger than 512 MB"},
        {[&] { server.redirect(packagePath, "http://127.0.0.1:1/"); }, "refused"},
        {[&] { server.redirect(packagePath, "http://updates.invalid/"); }, "not allowed"},
        {[&] { server.redirect(packagePath, server.url(packagePath)); }, loop.constData()},
    };
    for (const auto& [arrange, reason] : cases) {
        // Undoes the previous case; otherwise the "<html>" checksum would still be served when the
        // next case expects "closed".
        publishOn(server);
        arrange();
        expectFailedDownload(reason);
    }
    publishOn(server);
    {
        // The 4 MB package cannot fit into 1 MB, so the download must fail while it is being
        // written.
        const FullDisk disk(1 << 20);
        expectFailedDownload("too large");
    }
    start({.updatePatience = 1s});
    server.stall(packagePath, package, 10);
    expectFailedDownload("in time");
}

TEST_F(Update, HttpsNeedsATrustedCertificateAndNeverFallsBackToHttp)
{
    const QSslConfiguration identity = selfSignedIdentity();
    HttpServer secure(identity);
    publishOn(secure);
    EXPECT_FALSE(offersUpdate());
    // The handshake fails on the unknown certificate, before any HTTP request is sent.
    EXPECT_TRUE(secure.requests.isEmpty());

    const QSslConfiguration usual = QSslConfiguration::defaultConfiguration();
    QSslConfiguration trusting = usual;
    trusting.addCaCertificate(identity.localCertificate());
    // The whole process shares this default, so the last line puts it back. Only EXPECT checks and
    // a helper stand in between, so a failed check cannot return early and skip that.
    QSslConfiguration::setDefaultConfiguration(trusting);
    secure.redirect(packagePath, server.url(packagePath));
    expectFailedDownload("not allowed");
    // The plain server has the same package ready, so an empty list shows that the redirect was
    // not followed.
    EXPECT_TRUE(server.requests.isEmpty());

    // Through a chain of redirects, one of them to a relative address.
    secure.redirect(packagePath, secure.url("/moved"));
    secure.redirect("/moved", "/further");
    secure.redirect("/further", secure.url("/moved/last"));
    secure.serve("/moved/last", package);
    EXPECT_TRUE(offersUpdate());
    click("btnInstall");
    EXPECT_TRUE(eventually([this] { return hasFinished; }));
    QSslConfiguration::setDefaultConfiguration(usual);
}
