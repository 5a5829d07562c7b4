/*
 * Lets the user pick the property list to open or to save, and gives back its path, or an empty
 * string on cancel. Both dialogs share one setup; opening takes the accepted file at once, while
 * saving loops until the path is free or the user agrees to replace the file there.
 */
#include "shell/file_dialogs.h"

#include "controls/dialogs.h"
#include "shell/texts.h"

#include <QFileDialog>

namespace {

void prepare(QFileDialog& dialog, const QString& title, const QString& verb, const QString& current)
{
    dialog.setWindowTitle(title);
    // Without a parent there is no window to block, so the whole application is blocked instead.
    dialog.setWindowModality(dialog.parentWidget() ? Qt::WindowModal : Qt::ApplicationModal);
    dialog.setLabelText(QFileDialog::FileName, verb + " CLOVER config.plist");
    dialog.setNameFilter("Property lists (*.plist)");
    dialog.setDirectory(current.isEmpty() ? QDir::homePath() : QFileInfo(current).path());
    dialog.selectFile("config");
}

bool userAllowsReplacing(QWidget* parent, const QString& file)
{
    const MessageDialog question{.message = QFileInfo(file).fileName() + " already exists.",
                                 .explanation = "Do you want to replace it?",
                                 .action = Texts::kYes(),
                                 .cancel = Texts::kNo(),
                                 .cancelIsDefault = true};
    return question.ShowModal(parent) == MessageDialog::Action;
}

} // namespace

QString chooseConfigToOpen(QWidget* parent, const QString& current)
{
    QFileDialog dialog(parent);
    prepare(dialog, Texts::kOpenFile(), Texts::kSelect(), current);
    dialog.setFileMode(QFileDialog::ExistingFile);

    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
}

QString chooseConfigToSave(QWidget* parent, const QString& current)
{
    QFileDialog dialog(parent);
    prepare(dialog, Texts::kSave(), Texts::kSave(), current);
    dialog.setAcceptMode(QFileDialog::AcceptSave);

    // The dialog would ask about the name as typed, before the extension is added.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);

    while (dialog.exec() == QDialog::Accepted) {
        QString file = dialog.selectedFiles().value(0);
        // Any dot counts as an extension: "config" becomes "config.plist", but "my.config" stays.
        // This precedes the existence check, so the question is about the final name.
        if (!QFileInfo(file).fileName().contains('.'))
            file += ".plist";
        // A "no" shows the dialog again instead of cancelling the save.
        if (!QFile::exists(file) || userAllowsReplacing(parent, file))
            return file;
    }
    return {};
}
