#include "DictionaryLoad.h"

#include <utility>

namespace lexorin {

DictionaryLoad::DictionaryLoad(ExecutableLocation executable)
    : executable_(std::move(executable)), work_([this] {
          try {
              LoadDictionaryBesideExecutable(table_, executable_);
          } catch (...) {
              error_ = std::current_exception();
          }
      })
{
}

void LoadDictionary(DictionaryLoad& source)
{
    if (!source.work_.Started() || source.taken_) {
        LoadDictionaryBesideExecutable(Dictionary, source.executable_);
        return;
    }
    source.work_.Wait();
    source.taken_ = true;
    std::swap(Dictionary, source.table_);
    if (const std::exception_ptr error = std::exchange(source.error_, nullptr))
        std::rethrow_exception(error);
}

} // namespace lexorin
