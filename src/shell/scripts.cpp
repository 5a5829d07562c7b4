#include "shell/scripts.h"

#include "platform/folders.h"
#include "platform/process.h"
#include "platform/settings.h"
#include "platform/text.h"

#include <QCryptographicHash>

namespace {

QString runScript(const QString& name, const QStringList& arguments = {},
                  const std::optional<QByteArray>& input = std::nullopt)
{
    const QStringList command =
        QStringList{"OMBRELIN_VOLUMES_DIR=" + settings::volumesDir(), "/bin/sh", folders::resource(name + ".sh")} +
        arguments;
    const ProcessOutcome outcome =
        input ? runProcessWithInput("/usr/bin/env", command, *input) : runProcess("/usr/bin/env", command);
    QString answer = QString::fromLocal8Bit(outcome.output);
    while (answer.endsWith('\n'))
        answer.chop(1);
    if (outcome.succeeded() || isError(answer))
        return answer;
    return ("Error: the script " + name + " could not run. " + outcome.errors).trimmed();
}

QStringList words(SeenFile file)
{
    return {QString::number(file.device), QString::number(file.inode)};
}

// Root puts in place only a document of this length and digest, so that one cut off on the way, as where the program
// ends while the password is asked, is refused.
QStringList wordsOfTheDocument(const QByteArray& content)
{
    return {QString::number(content.size()),
            QString::fromLatin1(QCryptographicHash::hash(content, QCryptographicHash::Sha256).toHex())};
}

} // namespace

// A name reaches the root side as the bytes that it is: QProcess hands each argument on encoded as a file's name is,
// so that the bytes of a name that is not valid text come back whole.
QString copy_config(const QByteArray& content, const QString& target, SeenFile folder, SeenFile seen)
{
    return runScript("copy_config", QStringList{target} + words(folder) + words(seen) + wordsOfTheDocument(content),
                     content);
}

QString copy_for_prot_config(const QByteArray& content, const QString& target, SeenFile folder, unsigned umask)
{
    return runScript("copy_for_prot_config",
                     QStringList{target} + words(folder) + QStringList{QString::number(umask, 8)} +
                         wordsOfTheDocument(content),
                     content);
}

std::optional<SeenFile> replacedFile(const QString& answer)
{
    const QStringList words = answer.split(' ');
    bool isDevice = false;
    bool isInode = false;
    if (words.size() != 3 || words[0] != "Completed")
        return std::nullopt;
    const SeenFile file{words[1].toULongLong(&isDevice), words[2].toULongLong(&isInode)};
    if (!isDevice || !isInode)
        return std::nullopt;
    return file;
}

QString mount_efi()
{
    const QString answer = runScript("mount_efi");
    return isError(answer) ? "false" : answer;
}

QString check_update()
{
    return runScript("check_update");
}

QString set_nvram(const QString& theme)
{
    return runScript("set_nvram", {theme});
}

bool isCompleted(const QString& answer)
{
    return sameText(answer, "Completed");
}

bool isError(const QString& answer)
{
    return answer.startsWith("Error", Qt::CaseInsensitive);
}
