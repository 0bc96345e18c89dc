// The load of "en.dat" begun at program entry. The entry makes it first thing, so that the file
// is read on a thread of its own, into a table of its own, while the window toolkit starts and the
// window is built; the window's FormCreate then takes the table through LoadDictionary.
#pragma once

#include "BackgroundWork.h"
#include "Dictionary.h"

#include <exception>

namespace lexorin {

class DictionaryLoad {
public:
    // Starts the load of "en.dat" beside the executable. When no thread can be had,
    // LoadDictionary loads the file itself, as it would without this object.
    explicit DictionaryLoad(ExecutableLocation executable = LocateExecutable());

    // Ready once the load has ended, for a wait that watches other things beside it; NoWaitable
    // when no thread runs it.
    platform::Waitable Finished() const { return work_.Finished(); }

private:
    friend void LoadDictionary(DictionaryLoad& source);

    ExecutableLocation executable_;
    // Written only by the thread, read only after it has been waited for.
    DictionaryTable table_;
    std::exception_ptr error_;
    bool taken_ = false;
    // Last: it starts after what it fills exists, and is waited for before that goes.
    BackgroundWork work_;
};

// LoadDictionary with the load begun at entry as its source: waits for it to end, then moves its
// table into Dictionary or raises its exception here, so that the caller sees the same table and
// the same exception as from a load made at this point, and Dictionary is never seen half filled.
// Once per load; a second call loads the file again.
void LoadDictionary(DictionaryLoad& source);

} // namespace lexorin
