#include "FontConfiguration.h"

#ifdef LEXORIN_HAVE_FONTCONFIG
#include <fontconfig/fontconfig.h>

#include <system_error>
#include <thread>
#endif

namespace lexorin::qt {

#ifdef LEXORIN_HAVE_FONTCONFIG

namespace {

// A jthread: joined at exit when the program ended before it laid out any text.
std::jthread configurationLoad;

} // namespace

void StartLoadingFontConfiguration()
{
    if (configurationLoad.joinable())
        return;
    try {
        // FcInit loads the default configuration once per process; a later call, Qt's among
        // them, returns at once.
        configurationLoad = std::jthread([] { FcInit(); });
    } catch (const std::system_error&) {
    }
}

void FinishLoadingFontConfiguration()
{
    if (configurationLoad.joinable())
        configurationLoad.join();
}

#else

void StartLoadingFontConfiguration() {}
void FinishLoadingFontConfiguration() {}

#endif

} // namespace lexorin::qt
