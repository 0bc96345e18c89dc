#include "IndexedLookUp.h"

#include "DataFileReader.h"
#include "IndexInParts.h"

#include <algorithm>
#include <cstdio>

namespace lexorin {

namespace {

// Beyond this many lines read one by one, reading the whole content once costs less.
constexpr std::size_t MostLinesReadAt = 1024;

bool Settled(const FileKey& key, std::int64_t now)
{
    return now - std::max(key.modified, key.changed) > SettledAfter;
}

} // namespace

CacheSettings DefaultCacheSettings() { return {cache::UserCacheFolder(), cache::Now}; }

std::filesystem::path CacheFileName(const std::filesystem::path& path)
{
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(path, error);
    if (error)
        absolute = path;
    const std::filesystem::path normal = absolute.lexically_normal();
    const auto& name = normal.native();
    const auto* bytes = reinterpret_cast<const unsigned char*>(name.data());
    std::uint64_t hash = 0xCBF29CE484222325ULL; // FNV-1a
    for (std::size_t i = 0; i < name.size() * sizeof(name[0]); ++i) {
        hash ^= bytes[i];
        hash *= 0x100000001B3ULL;
    }
    char text[32];
    std::snprintf(text, sizeof text, "lookup-%016llx.idx", static_cast<unsigned long long>(hash));
    return text;
}

IndexedLookUp::IndexedLookUp(platform::ReadOnlyFile& file, const std::filesystem::path& path, CacheSettings settings)
    : file_(file), path_(path), settings_(std::move(settings))
{
    key_ = cache::KeyOfOpenFile(file_.NativeHandle());
    if (key_ && settings_.folder) {
        mapped_ = std::make_unique<cache::MappedFile>(*settings_.folder / CacheFileName(path_));
        if (const std::optional<IndexView> view = IndexView::Open(mapped_->Data(), mapped_->Size(), *key_)) {
            view_ = *view;
            origin_ = IndexOrigin::Cache;
            return;
        }
        mapped_.reset();
    }
    // The file is read once, in parts at once where it is large enough, each through a buffer
    // of about one read; the lines that answer are read again from it afterwards.
    std::uint64_t size = 0;
    bool tooManyLines = false;
    bool built = true;
    if (key_ && key_->size >= settings_.partsFrom) {
        std::optional<IndexImage> parts =
            BuildIndexInParts(file_.NativeHandle(), *key_, settings_.partBytes, size, tooManyLines);
        built = builtInParts_ = parts.has_value();
        if (built)
            built_ = std::move(*parts);
    } else {
        built_ = BuildIndex(file_, key_.value_or(FileKey{}), size, tooManyLines);
    }
    if (!built || !key_ || cache::KeyOfOpenFile(file_.NativeHandle()) != key_) {
        // The parts could not stand for the file, or it changed while it was read: the content
        // read whole, in one go, is indexed.
        TakeWholeContent(false);
        return;
    }
    view_ = *IndexView::Open(built_.data(), built_.size() * sizeof(built_[0]), *key_);
    Cache(*key_);
}

IndexedLookUp::~IndexedLookUp() = default;

// Writes the index built to the cache when the file has settled.
void IndexedLookUp::Cache(const FileKey& key)
{
    if (settings_.folder && Settled(key, settings_.now()) &&
        cache::WriteFileAtomically(*settings_.folder, CacheFileName(path_), built_.data(),
                                   built_.size() * sizeof(built_[0])))
        origin_ = IndexOrigin::BuiltAndCached;
}

// Reads the whole content through the core's reader, from the file at the path opened anew (the
// one open is left where it is), with its key asked just before and just after: the key holds
// for the content only when both agree. The index in use is kept when asked and it describes
// this content; else the content is indexed afresh.
void IndexedLookUp::TakeWholeContent(bool keepIndex)
{
    platform::ReadOnlyFile again;
    if (const std::int32_t code = again.Open(path_); code != 0)
        throw MakeIOError(code);
    const std::optional<FileKey> before = cache::KeyOfOpenFile(again.NativeHandle());
    std::optional<FileKey> after;
    ReadAndClose(again, [&] {
        content_ = ReadContent(again);
        after = cache::KeyOfOpenFile(again.NativeHandle());
        return content_.tooManyLines;
    });
    haveContent_ = true;
    contentKey_ = before && after && *before == *after ? after : std::nullopt;
    if (!keepIndex || !contentKey_ || contentKey_ != key_ || content_.size != view_.ContentSize() ||
        content_.tooManyLines != view_.TooManyLines())
        IndexContent(contentKey_);
}

// Indexes the content in memory; with a key (the file held still while it was read) and a
// settled file, the index is written to the cache too.
void IndexedLookUp::IndexContent(const std::optional<FileKey>& key)
{
    const FileKey indexed = key.value_or(FileKey{});
    built_ = BuildIndex(content_.View(), content_.tooManyLines, indexed);
    view_ = *IndexView::Open(built_.data(), built_.size() * sizeof(built_[0]), indexed);
    mapped_.reset();
    origin_ = IndexOrigin::Built;
    builtInParts_ = false;
    if (key)
        Cache(*key);
}

// Reads the candidates' lines from the file, each with the bytes around it that show it whole;
// false when a read fails, a line is not whole, or the file is no longer the version indexed.
bool IndexedLookUp::ReadLinesAt(const std::vector<LineSpan>& spans)
{
    if (lines_.size() < spans.size())
        lines_.resize(spans.size());
    const std::uint64_t size = view_.ContentSize();
    for (std::size_t k = 0; k < spans.size(); ++k) {
        const LineSpan& span = spans[k];
        const std::uint64_t from = span.start - (span.start > 0 ? 1 : 0);
        const std::uint64_t to = std::min(span.start + span.length + 1, size);
        lines_[k].resize(std::size_t(to - from));
        if (!cache::ReadAt(file_.NativeHandle(), from, lines_[k].data(), lines_[k].size()) ||
            !IsWholeLine(lines_[k], from, span, size))
            return false;
    }
    linesReadAt_ += spans.size();
    return spans.empty() || cache::KeyOfOpenFile(file_.NativeHandle()) == key_;
}

void IndexedLookUp::LookUp(std::u16string_view query, bool caseSensitive, const WordClassList& classes,
                           ResultLines& out)
{
    for (;;) {
        spans_.clear();
        if (!view_.Candidates(query, spans_)) { // only a mapped index can prove damaged
            if (haveContent_)
                IndexContent(contentKey_);
            else
                TakeWholeContent(false);
            continue;
        }
        if (!haveContent_ && linesReadAt_ + spans_.size() > MostLinesReadAt)
            TakeWholeContent(true);
        if (haveContent_) {
            const std::string_view content = content_.View();
            if (!std::all_of(spans_.begin(), spans_.end(), [&](const LineSpan& span) {
                    return IsWholeLine(content, 0, span, content.size());
                })) {
                IndexContent(contentKey_);
                continue;
            }
            for (const LineSpan& span : spans_)
                judge_.Judge(content.substr(std::size_t(span.start), std::size_t(span.length)), query, caseSensitive,
                             classes, out);
            return;
        }
        if (!ReadLinesAt(spans_)) {
            TakeWholeContent(false);
            continue;
        }
        for (std::size_t k = 0; k < spans_.size(); ++k) {
            const std::size_t skip = spans_[k].start > 0 ? 1 : 0;
            judge_.Judge(std::string_view(lines_[k]).substr(skip, std::size_t(spans_[k].length)), query,
                         caseSensitive, classes, out);
        }
        return;
    }
}

void IndexedLookUp::Close()
{
    if (!file_.IsOpen())
        return;
    if (const std::int32_t code = file_.Close(); code != 0 && !TooManyLines())
        throw MakeIOError(code);
}

} // namespace lexorin
