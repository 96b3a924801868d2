// What a label costs to take a new caption (decode, measure, and for a feed's UTF-8 titles the
// ink of fallback glyphs): a title of the compiled-in page in code page 932 against feed titles in
// UTF-8, short and at the label's 512 shown characters. Offscreen, with the window's face.

#include "TLabel.h"

#include <QApplication>
#include <QFont>
#include <benchmark/benchmark.h>

namespace {

std::string Repeated(const std::string& unit, std::size_t times) {
    std::string text;
    for (std::size_t n = 0; n < times; ++n)
        text += unit;
    return text;
}

void SetCaption(benchmark::State& state, const std::string& caption, TextEncoding encoding) {
    QWidget parent;
    QFont face(QStringLiteral("IPAPGothic"));
    face.setPixelSize(12);
    parent.setFont(face);
    TLabel label(&parent);
    for (auto _ : state) {
        label.SetCaption(caption, encoding);
        benchmark::DoNotOptimize(label.width());
    }
}

// "衆院予算委で補正予算案を可決" and the like: 14 characters.
const std::string Cp932Title = "\x8f\x4f\x89\x40\x97\x5c\x8e\x5a\x88\xcf\x82\xc5\x95\xe2\x90\xb3"
                               "\x97\x5c\x8e\x5a\x88\xc4\x82\xf0\x89\xc2\x8c\x88";
const std::string Utf8Title =
    "\xed\x95\x9c\xea\xb5\xad\xec\x96\xb4 News \xf0\x9f\x98\x80 Pok\xc3\xa9mon";

void Cp932Short(benchmark::State& state) {
    SetCaption(state, Cp932Title, TextEncoding::Cp932);
}
void Utf8Short(benchmark::State& state) {
    SetCaption(state, Utf8Title, TextEncoding::Utf8);
}
void Cp932Longest(benchmark::State& state) {
    SetCaption(state, Repeated(Cp932Title, 37), TextEncoding::Cp932); // 518 characters
}
void Utf8Longest(benchmark::State& state) {
    SetCaption(state, Repeated(Utf8Title, 23), TextEncoding::Utf8); // 529 UTF-16 units
}

BENCHMARK(Cp932Short);
BENCHMARK(Utf8Short);
BENCHMARK(Cp932Longest);
BENCHMARK(Utf8Longest);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
