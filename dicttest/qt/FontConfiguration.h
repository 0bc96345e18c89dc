// fontconfig's configuration, read on a thread of its own while Qt starts.
//
// The first text the window lays out makes Qt load its font database, and the larger part of
// that is fontconfig reading its configuration files and font caches: some 7 to 10 ms that the
// window would otherwise wait for before it can be shown. Read beforehand, Qt's own call finds
// it done. Where Qt does not use fontconfig (Windows, or a build without its headers) both
// calls do nothing.
#pragma once

namespace lexorin::qt {

// Starts reading the configuration. Called once, at program entry; when no thread can be had,
// Qt reads it itself later, as it would anyway.
void StartLoadingFontConfiguration();

// Waits until the configuration has been read. Called before anything lays out text, so that
// Qt never reads it a second time beside the thread.
void FinishLoadingFontConfiguration();

} // namespace lexorin::qt
