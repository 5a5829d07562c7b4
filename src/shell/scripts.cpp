#include "shell/scripts.h"

#include "platform/folders.h"
#include "platform/process.h"
#include "platform/settings.h"
#include "platform/text.h"

namespace {

QString runScript(const QString& name, const QStringList& arguments = {})
{
    const QStringList command{"OMBRELIN_VOLUMES_DIR=" + settings::volumesDir(), "/bin/sh",
                              folders::resource(name + ".sh")};
    const ProcessOutcome outcome = runProcess("/usr/bin/env", command + arguments);
    QString answer = QString::fromLocal8Bit(outcome.output);
    while (answer.endsWith('\n'))
        answer.chop(1);
    if (outcome.succeeded() || isError(answer))
        return answer;
    return ("Error: the script " + name + " could not run. " + outcome.errors).trimmed();
}

} // namespace

QString copy_config(const QString& workingCopy, const QString& target)
{
    return runScript("copy_config", {workingCopy, target});
}

QString copy_for_prot_config(const QString& workingCopy, const QString& target)
{
    return runScript("copy_for_prot_config", {workingCopy, target});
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
