// Key press to Memo1 filled, over a full table of DictionaryCapacity slots, on the offscreen
// platform: the key goes through Qt's event delivery to Edit1, whose change runs the look-up
// and refills the results area.
#include "qt/Controls.h"
#include "Dictionary.h"
#include "Exceptions.h"
#include "qt/mainFrm.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <random>
#include <string>

namespace {

using namespace lexorin;
using namespace lexorin::qt;

// A full table of random headwords, with the queried word in `hits` slots spread over it.
void FillTable(int hits)
{
    std::mt19937 random(20240601);
    std::uniform_int_distribution<int> length(3, 12);
    std::uniform_int_distribution<int> letter(0, 25);
    for (StringArray* column : {&Dictionary.Words, &Dictionary.WordClasses, &Dictionary.Definitions})
        column->ResetEmpty(DictionaryCapacity);
    const std::u16string definition =
        u"a definition of ordinary length, about as long as most entries in the file are";
    for (std::int32_t slot = 0; slot < DictionaryCapacity; ++slot) {
        std::u16string word(std::size_t(length(random)), u'a');
        for (char16_t& c : word)
            c = char16_t(u'a' + letter(random));
        Dictionary.Words.Set(slot, word);
        Dictionary.WordClasses.Set(slot, slot % 3 ? u"Noun" : u"Verb");
        Dictionary.Definitions.Set(slot, definition);
    }
    for (int i = 0; i < hits; ++i) {
        const std::int32_t slot = std::int32_t((std::int64_t(DictionaryCapacity) - 1) * i / (hits > 1 ? hits - 1 : 1));
        Dictionary.Words.Set(slot, u"lexicon");
    }
}

struct Window {
    explicit Window(int hits)
    {
        try {
            frame.FormCreate(&frame); // checks every class; no en.dat lies beside the benchmark
        } catch (const EInOutError&) {
        }
        FillTable(hits);
        frame.show();
        if (!QTest::qWaitForWindowExposed(&frame))
            std::abort();
        frame.Edit1->setFocus();
    }
    TmainFrm frame;
};

// One iteration: the key that completes the query "lexicon" (timed), then Backspace (not timed).
void KeyPressToMemoFilled(benchmark::State& state)
{
    Window window(int(state.range(0)));
    QTest::keyClicks(window.frame.Edit1, QStringLiteral("lexico"));
    const bool paint = state.range(1) != 0;
    for (auto _ : state) {
        QTest::keyClick(window.frame.Edit1, Qt::Key_N);
        if (paint)
            window.frame.Memo1->viewport()->repaint();
        state.PauseTiming();
        if (window.frame.Memo1->blockCount() != state.range(0))
            state.SkipWithError("wrong number of result lines");
        QTest::keyClick(window.frame.Edit1, Qt::Key_Backspace);
        state.ResumeTiming();
    }
    state.counters["lines"] = double(state.range(0));
}

// One iteration: pasting a query of a million characters into the empty box (timed), then
// clearing it again (not timed). No headword matches; the look-up still scans every slot.
void PasteMillionCharacterQuery(benchmark::State& state)
{
    Window window(1);
    const QString query(1'000'000, QLatin1Char('q'));
    QGuiApplication::clipboard()->setText(query);
    for (auto _ : state) {
        QTest::keyClick(window.frame.Edit1, Qt::Key_V, Qt::ControlModifier);
        state.PauseTiming();
        if (window.frame.Edit1->text().size() != query.size() || !window.frame.Memo1->toPlainText().isEmpty())
            state.SkipWithError("the paste did not arrive whole, or something matched");
        QTest::keyClick(window.frame.Edit1, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(window.frame.Edit1, Qt::Key_Delete);
        state.ResumeTiming();
    }
}

} // namespace

BENCHMARK(PasteMillionCharacterQuery)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK(KeyPressToMemoFilled)
    ->ArgNames({"hits", "paint"})
    ->Args({1, 0})
    ->Args({5, 0})
    ->Args({50, 0})
    ->Args({5, 1})
    ->Args({lexorin::DictionaryCapacity, 0})
    ->Args({lexorin::DictionaryCapacity, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

int main(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArgc = 1;
    QApplication application(qtArgc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
