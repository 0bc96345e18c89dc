#include "FontConfiguration.h"

#ifdef LEXORIN_HAVE_FONTCONFIG
#include <fontconfig/fontconfig.h>

#include <system_error>
#include <thread>
#endif

namespace lexorin {

#ifdef LEXORIN_HAVE_FONTCONFIG

namespace {

struct ConfigurationLoad {
    std::thread thread;

    ~ConfigurationLoad()
    {
        if (thread.joinable())
            thread.join(); // the program ended before it laid out any text
    }
};

ConfigurationLoad configurationLoad;

} // namespace

void StartLoadingFontConfiguration()
{
    if (configurationLoad.thread.joinable())
        return;
    try {
        // FcInit loads the default configuration once per process; a later call, Qt's among
        // them, returns at once.
        configurationLoad.thread = std::thread([] { FcInit(); });
    } catch (const std::system_error&) {
    }
}

void FinishLoadingFontConfiguration()
{
    if (configurationLoad.thread.joinable())
        configurationLoad.thread.join();
}

#else

void StartLoadingFontConfiguration() {}
void FinishLoadingFontConfiguration() {}

#endif

} // namespace lexorin
