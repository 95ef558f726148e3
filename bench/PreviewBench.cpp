// The preview of a 24-megapixel photo: decoding at about the box's size against decoding it whole
// and scaling it down afterwards.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <stdexcept>
#include <string>

#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QString>

#include "BenchFiles.h"
#include "app/PreviewImage.h"

namespace kadrum::bench {
namespace {

// Both benchmarks fit into this box; keeping the aspect ratio, FullDecodeThenScale turns 6000 x
// 4000 into 600 x 400.
const QSize previewBox(600, 450);

// A 6000 x 4000 picture with smooth shapes and fine grain, saved as a camera-quality JPEG.
QString WritePhoto(const ScratchDir& scratch) {
    QImage image(6000, 4000, QImage::Format_RGB32);
    // A linear congruential generator with a fixed seed, so every run writes the same picture. Its
    // top four bits give noise from -8 to 7.
    std::uint32_t grain = 12345;
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            grain = grain * 1664525U + 1013904223U;
            const int noise = static_cast<int>(grain >> 28) - 8;
            // wave lies in [-1, 1], so red starts between 30 and 210 before noise and clamping.
            const double wave = std::sin(x / 230.0) * std::cos(y / 170.0);
            const int red = std::clamp(static_cast<int>(120 + 90 * wave) + noise, 0, 255);
            const int green = std::clamp(x * 255 / image.width() + noise, 0, 255);
            const int blue = std::clamp(y * 255 / image.height() - noise, 0, 255);
            line[x] = qRgb(red, green, blue);
        }
    }
    const QString path = QString::fromStdString(scratch.pathOf("24-megapixel.jpg"));
    // JPEG quality 92; a failed save throws, which main reports with exit code 1.
    if (!image.save(path, "JPEG", 92)) {
        throw std::runtime_error("cannot write the 24-megapixel photo");
    }
    return path;
}

// Writes the photo on the first call only. main calls it before any benchmark, so the writing is
// never timed.
const QString& PhotoPath() {
    static const ScratchDir scratch("kadrum-bench-preview");
    static const QString path = WritePhoto(scratch);
    return path;
}

void ScaledDecode(benchmark::State& state) {
    const QString& path = PhotoPath();
    for (auto _ : state) {
        const QImage preview = LoadPreview(path, previewBox);
        benchmark::DoNotOptimize(preview.constBits());
    }
}

// The baseline decodes every pixel, applying any orientation through setAutoTransform, then scales
// smoothly.
void FullDecodeThenScale(benchmark::State& state) {
    const QString& path = PhotoPath();
    for (auto _ : state) {
        QImageReader reader(path, "jpeg");
        reader.setAutoTransform(true);
        const QImage whole = reader.read();
        const QImage preview =
            whole.scaled(previewBox, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        benchmark::DoNotOptimize(preview.constBits());
    }
}

// Fixed iteration counts, ten for the scaled decode and three for the full one, each repeated
// three times with only the aggregates reported.
BENCHMARK(ScaledDecode)
    ->Iterations(10)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(FullDecodeThenScale)
    ->Iterations(3)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kadrum::bench

// The Qt application object is built before benchmark::Initialize, so Qt takes its own arguments
// from argc and argv first. A QT_QPA_PLATFORM that is already set is kept.
int main(int argc, char** argv) {
    // The image plugins come through the application object; no window is ever shown.
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    QGuiApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    try {
        kadrum::bench::PhotoPath();
        benchmark::RunSpecifiedBenchmarks();
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "kadrum-bench-preview: %s\n", failure.what());
        return 1;
    }
    benchmark::Shutdown();
    return 0;
}
