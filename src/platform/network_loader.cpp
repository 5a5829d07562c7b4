/*
 * Loads the network module from beside the executable and hands out its table of functions, or the
 * reason why there is none.
 */
#include "platform/folders.h"
#include "platform/network_module.h"

#include <QDir>
#include <QFile>

#include <dlfcn.h>

const Result<const network::Module*>& network::module()
{
    // Runs once, and a failure is kept like a success, so later calls do not try again.
    static const Result<const Module*> loaded = []() -> Result<const Module*> {
        // By its whole path: a bare name would be looked for in whatever folders the environment names.
        const QString file = QDir::cleanPath(folders::besideExecutable(NETWORK_MODULE_FILE));
        if (QDir::isRelativePath(file))
            return Failure{"The network cannot be used, since the program's own folder is unknown"};
        // RTLD_NOW makes a missing symbol fail here, with a message, and not at some later call.
        void* const library = dlopen(QFile::encodeName(file).constData(), RTLD_NOW | RTLD_LOCAL);
        if (!library)
            return Failure{"The network cannot be used: " + QString::fromLocal8Bit(dlerror())};
        const auto entry = reinterpret_cast<ModuleEntry>(dlsym(library, moduleEntry));
        if (!entry)
            return Failure{QString("The network cannot be used, since %1 lacks %2").arg(file, moduleEntry)};
        return entry();
    }();
    return loaded;
}
