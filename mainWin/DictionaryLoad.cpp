/*
 * Runs a TwoStepLoad on a worker thread and hands its table over to Dictionary. Run publishes the
 * read's outcome under mutex_, then sleeps until Let moves cut_ off Waiting. The caller's side
 * goes through AwaitRead and then TakeTable, and taken_ records how far it has come.
 */
#include "DictionaryLoad.h"

#include <utility>

namespace lexorin {

DictionaryLoad::DictionaryLoad(ExecutableLocation executable)
    : executable_(std::move(executable)), work_([this] { Run(); })
{
}

DictionaryLoad::~DictionaryLoad() { Let(Cut::Never); }

platform::Waitable DictionaryLoad::Read() const
{
    // Without a handle of its own the read is told by the end of the work, which then goes on
    // to cut the lines without waiting.
    if (!work_.Started())
        return platform::NoWaitable;
    return readNotice_.Valid() ? readNotice_.Handle() : work_.Finished();
}

void DictionaryLoad::Run()
{
    TwoStepLoad load;
    std::exception_ptr error = load.Read(table_, executable_);
    {
        const std::lock_guard lock(mutex_);
        error_ = std::move(error);
        read_ = true;
    }
    changed_.notify_all();
    if (readNotice_.Valid()) {
        readNotice_.Give();
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return cut_ != Cut::Waiting; });
        if (cut_ == Cut::Never)
            return;
    }
    try {
        load.Fill(table_);
    } catch (...) {
        cutError_ = std::current_exception();
    }
}

void DictionaryLoad::Let(Cut cut)
{
    {
        const std::lock_guard lock(mutex_);
        // The first decision stands: when the destructor's Never follows a Now, the cut already
        // allowed runs to its end.
        if (cut_ != Cut::Waiting)
            return;
        cut_ = cut;
    }
    changed_.notify_all();
}

void DictionaryLoad::CutLinesNow() { Let(Cut::Now); }

std::exception_ptr DictionaryLoad::AwaitRead()
{
    std::unique_lock lock(mutex_);
    // The flag is tested under the mutex that Run sets it under, so a read that ended earlier is
    // not missed.
    changed_.wait(lock, [this] { return read_; });
    taken_ = Taken::ReadAwaited;
    return std::exchange(error_, nullptr);
}

std::exception_ptr DictionaryLoad::TakeTable()
{
    Let(Cut::Now);
    // Once the work has ended the thread no longer touches table_ or cutError_, so both are used
    // below without the lock.
    work_.Wait();
    taken_ = Taken::Yes;
    std::swap(Dictionary, table_);
    return std::exchange(cutError_, nullptr);
}

void LoadDictionary(DictionaryLoad& source)
{
    if (!source.work_.Started() || source.taken_ == DictionaryLoad::Taken::Yes) {
        LoadDictionaryBesideExecutable(Dictionary, source.executable_);
        return;
    }
    // Held back until TakeTable has run, so that Dictionary has the lines read before a failure
    // even when this raises.
    const std::exception_ptr error = source.AwaitRead();
    // A cut that failed failed first in a load made in one go.
    if (const std::exception_ptr cutError = source.TakeTable())
        std::rethrow_exception(cutError);
    if (error)
        std::rethrow_exception(error);
}

void AwaitDictionaryRead(DictionaryLoad& source)
{
    if (source.taken_ != DictionaryLoad::Taken::No)
        return;
    if (!source.work_.Started()) {
        // Set before the load, so that after a throw neither a second call nor TakeDictionary
        // starts anything again.
        source.taken_ = DictionaryLoad::Taken::Yes;
        LoadDictionaryBesideExecutable(Dictionary, source.executable_);
        return;
    }
    if (const std::exception_ptr error = source.AwaitRead())
        std::rethrow_exception(error);
}

void TakeDictionary(DictionaryLoad& source)
{
    if (source.taken_ != DictionaryLoad::Taken::ReadAwaited)
        return;
    if (const std::exception_ptr cutError = source.TakeTable())
        std::rethrow_exception(cutError);
}

} // namespace lexorin
