/*
 * Provides a configuration file on the Desktop, either by copying the bundled sample or by running
 * an external tool and saving what it prints. Both ways ask in a dialog first and return an empty
 * string when the user declines or a step fails, which callers take as nothing to open.
 */
#include "app/desktop_configs.h"

#include "controls/dialogs.h"
#include "platform/files.h"
#include "platform/folders.h"
#include "platform/process.h"
#include "plist/xml_reader.h"
#include "shell/texts.h"

#include <QApplication>
#include <QDir>
#include <QFile>

namespace {

/// Many accounts have no Desktop folder, so it is made when something is put there. A failure shows in the write.
QString madeDesktop()
{
    const QString folder = folders::desktop({});
    QDir().mkpath(folder);
    return folder;
}

} // namespace

QString provideSampleConfig(QWidget* parent)
{
    constexpr auto name = "config-sample.plist";
    QString sample = folders::desktop(name);
    if (QFile::exists(sample))
        return sample;

    QApplication::beep();
    const MessageDialog question{.icon = QMessageBox::Critical,
                                 .message = Texts::kMessagecopysample(),
                                 .action = Texts::kYes(),
                                 .cancel = Texts::kNo()};
    if (question.ShowModal(parent) != MessageDialog::Action)
        return {};
    // The folder is made only after the user has agreed. `sample` is right afterwards only because
    // the copy keeps its file name.
    const Status copied = CopyFileorFolder(folders::resource(name), madeDesktop());
    if (copied)
        return sample;
    MsgBox(parent, "The sample could not be copied to " + sample + '.', copied.message());
    return {};
}

QString generateConfig(QWidget* parent, const QString& generator)
{
    const MessageDialog question{.icon = QMessageBox::Critical,
                                 .message = Texts::kMessagegenerate(),
                                 .explanation = Texts::kExplanationgenerate(),
                                 .action = Texts::kGenerate(),
                                 .cancel = Texts::kCancel()};
    if (question.ShowModal(parent) != MessageDialog::Action)
        return {};

    const ProcessOutcome outcome = runProcess(generator, {});
    // Returning here, before madeDesktop(), leaves the Desktop untouched when the tool fails.
    if (!outcome.succeeded()) {
        MsgBox(parent, Texts::kNotfoundgenerate(), outcome.errors);
        return {};
    }
    QString generated = QDir(madeDesktop()).filePath("config-generate.plist");
    // Parsed only as a check: the bytes written are the tool's own. A tool that succeeds but
    // prints something else gets a message, and an earlier file stays.
    const Result<XmlPlist> config = readXmlPlist(outcome.output);
    const Status written = config ? writeFileSafely(generated, outcome.output)
                                  : Failure{"The tool printed no property list: " + config.message()};
    if (written)
        return generated;
    MsgBox(parent, generated + " was not written.", written.message());
    return {};
}
