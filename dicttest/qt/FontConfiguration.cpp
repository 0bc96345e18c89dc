#include "qt/FontConfiguration.h"

#ifdef LEXORIN_HAVE_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

namespace lexorin::qt {

FontConfigurationLoad::FontConfigurationLoad()
{
#ifdef LEXORIN_HAVE_FONTCONFIG
    // FcInit loads the default configuration once per process; a later call, Qt's among them,
    // returns at once.
    work_ = std::make_unique<BackgroundWork>([] { FcInit(); });
#endif
}

FontConfigurationLoad::~FontConfigurationLoad() = default;

platform::Waitable FontConfigurationLoad::Finished() const
{
    return work_ ? work_->Finished() : platform::NoWaitable;
}

void FontConfigurationLoad::Wait()
{
    if (work_)
        work_->Wait();
}

} // namespace lexorin::qt
