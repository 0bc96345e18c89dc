#include "DictionaryLoad.h"

#include <utility>

namespace lexorin {

DictionaryLoad::DictionaryLoad(ExecutableDirectoryLookUp lookUp)
    : lookUp_(std::move(lookUp)), work_([this] {
          try {
              LoadDictionaryBesideExecutable(table_, lookUp_);
          } catch (...) {
              error_ = std::current_exception();
          }
      })
{
}

void LoadDictionary(DictionaryLoad& source)
{
    if (!source.work_.Started() || source.taken_) {
        LoadDictionaryBesideExecutable(Dictionary, source.lookUp_);
        return;
    }
    source.work_.Wait();
    source.taken_ = true;
    std::swap(Dictionary, source.table_);
    if (const std::exception_ptr error = std::exchange(source.error_, nullptr))
        std::rethrow_exception(error);
}

} // namespace lexorin
