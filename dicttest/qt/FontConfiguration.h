// fontconfig's configuration, read on a thread of its own while Qt starts.
//
// The first text the window lays out makes Qt load its font database, and the larger part of
// that is fontconfig reading its configuration files and font caches, which the window would
// otherwise wait for before it can be shown (bench/README.md has the figures). Read beforehand,
// Qt's own call finds it done. In a build without fontconfig's headers Qt's fonts come from
// elsewhere, and this object does nothing.
#pragma once

#include "BackgroundWork.h"

#include <memory>

namespace lexorin::qt {

class FontConfigurationLoad {
public:
    // Starts reading the configuration. Made at program entry; when no thread can be had, Qt
    // reads it itself later, as it would anyway.
    FontConfigurationLoad();
    ~FontConfigurationLoad();
    FontConfigurationLoad(const FontConfigurationLoad&) = delete;
    FontConfigurationLoad& operator=(const FontConfigurationLoad&) = delete;

    // Ready once the configuration has been read; NoWaitable when no thread reads it.
    platform::Waitable Finished() const;

    // Waits until the configuration has been read. Called before anything lays out text, so
    // that Qt never reads it a second time beside the thread.
    void Wait();

private:
    std::unique_ptr<BackgroundWork> work_;
};

} // namespace lexorin::qt
