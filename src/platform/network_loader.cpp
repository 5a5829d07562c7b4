#include "platform/network_module.h"

#include <dlfcn.h>

const Result<const network::Module*>& network::module()
{
    static const Result<const Module*> loaded = []() -> Result<const Module*> {
        void* const library = dlopen(NETWORK_MODULE_FILE, RTLD_NOW | RTLD_LOCAL);
        if (!library)
            return Failure{"The network cannot be used: " + QString::fromLocal8Bit(dlerror())};
        const auto entry = reinterpret_cast<ModuleEntry>(dlsym(library, moduleEntry));
        if (!entry)
            return Failure{
                QString("The network cannot be used, since %1 lacks %2").arg(NETWORK_MODULE_FILE, moduleEntry)};
        return entry();
    }();
    return loaded;
}
