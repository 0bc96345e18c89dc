// The Win32 side of the error report: the caption that every error box bears.
#pragma once

#include <string>

namespace lexorin {

// The application's title, the caption of every error box; set once at start-up.
void SetErrorBoxCaption(std::wstring caption);
const std::wstring& ErrorBoxCaption();

} // namespace lexorin
