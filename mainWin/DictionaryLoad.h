// The load of "en.dat" begun at program entry. The entry makes it first thing, so that the file
// is read on a thread of its own, into a table of its own, while the window toolkit starts and the
// window is built; the window's FormCreate then takes the table through LoadDictionary.
//
// The load has two steps (TwoStepLoad): the file read whole, which tells what the load raises,
// and its lines cut into the table. The window needs only the first before it shows: a failure
// is reported before the window, and the table is first read by a look-up. So the thread waits
// after the read until it is told to cut (CutLinesNow, once the window has painted) or the table
// is asked for, and the cut runs beside an idle window instead of beside its first paint.
#pragma once

#include "BackgroundWork.h"
#include "Dictionary.h"

#include <condition_variable>
#include <exception>
#include <mutex>

namespace lexorin {

class DictionaryLoad {
public:
    // Starts the load of "en.dat" beside the executable. When no thread can be had,
    // LoadDictionary loads the file itself, as it would without this object.
    explicit DictionaryLoad(ExecutableLocation executable = LocateExecutable());
    // A load whose lines were never asked for ends without cutting them.
    ~DictionaryLoad();
    DictionaryLoad(const DictionaryLoad&) = delete;
    DictionaryLoad& operator=(const DictionaryLoad&) = delete;

    // Ready once the file has been read, for a wait that watches other things beside it;
    // NoWaitable when no thread runs the load.
    platform::Waitable Read() const;
    // Ready once the load has ended, its lines cut; NoWaitable when no thread runs it.
    platform::Waitable Finished() const { return work_.Finished(); }

    // Lets the thread cut the lines it has read (or will have read) into its table, without
    // waiting for it.
    void CutLinesNow();

private:
    friend void LoadDictionary(DictionaryLoad& source);
    friend void AwaitDictionaryRead(DictionaryLoad& source);
    friend void TakeDictionary(DictionaryLoad& source);

    enum class Cut { Waiting, Now, Never };
    void Run();
    void Let(Cut cut);
    // Waits for the read; the error it raised, once.
    std::exception_ptr AwaitRead();
    // Waits for the end of the load and moves its table into Dictionary; the error of the cut.
    std::exception_ptr TakeTable();

    ExecutableLocation executable_;
    // Written only by the thread: the table and error_ before the read is told, cutError_
    // before the thread ends.
    DictionaryTable table_;
    std::exception_ptr error_;
    std::exception_ptr cutError_;
    std::mutex mutex_;
    std::condition_variable changed_;
    bool read_ = false;
    Cut cut_ = Cut::Waiting;
    Notice readNotice_;
    enum class Taken { No, ReadAwaited, Yes };
    Taken taken_ = Taken::No; // the caller's side only
    // Last: it starts after what it fills exists, and is waited for before that goes.
    BackgroundWork work_;
};

// LoadDictionary with the load begun at entry as its source: waits for it to end, then moves its
// table into Dictionary or raises its exception here, so that the caller sees the same table and
// the same exception as from a load made at this point, and Dictionary is never seen half filled.
// Once per load; a second call loads the file again.
void LoadDictionary(DictionaryLoad& source);

// The same in two halves, for a window that shows before its table is needed: the first waits
// until the file has been read and raises the load's exception, as LoadDictionary would; the
// second, before the table is first read, moves it into Dictionary once the lines are cut, and
// does nothing when nothing awaits it (called before the first half, or a second time). Without
// a thread the first half loads the file itself, as LoadDictionary does.
void AwaitDictionaryRead(DictionaryLoad& source);
void TakeDictionary(DictionaryLoad& source);

} // namespace lexorin
