// Paints the pictures of the bundled sample album and writes them, with pictures.tsv, into a folder.
//   make-samples OUTDIR             every picture at full size
//   make-samples OUTDIR --preview   small PNG copies, for looking at
//   make-samples OUTDIR --only NAME just the pictures whose file name contains NAME
#include "Scenes.h"
#include "Writers.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTextStream>

#include <cstdio>
#include <functional>

namespace {

// The format picks both the writer and its arguments in write(). A preview run ignores it and
// saves PNG.
enum class Format { Jpeg, TiffLzw, Tiff, Gif, GifDithered, Bmp };

// One row of the album. The painter takes the target size, so the same scene can be rendered at
// full size or as a preview.
struct Sample {
    const char* file;
    std::function<QImage(int, int)> paint;
    int width, height;
    Format format;
    const char* description;
};

const char* const kAuthor = "Orvanel sample pictures";

// The order here is also the order of painting and of the rows in pictures.tsv. Descriptions go
// into that file unescaped, so a tab or line break in one would split its row. Where a text spans
// two literals they are joined as they stand, hence the space that ends the first.
const Sample kSamples[] = {
    {"lake-at-dusk.jpg", samples::lakeAtDusk, 4000, 3000, Format::Jpeg,
     "Evening light over the lake, taken from the old jetty. The sun sets behind the far ridge and lays a "
     "golden path across the still water."},
    {"rolling-hills.jpg", samples::rollingHills, 1600, 1200, Format::Jpeg,
     "A summer afternoon in the hill country. The footpath winds up between the meadows towards the hedged "
     "fields on the far slopes."},
    {"coastline.jpg", samples::coastline, 1600, 1200, Format::Jpeg,
     "Waves rolling in on the long beach below the headland, on a bright and breezy morning."},
    {"starry-ridge.jpg", samples::starryRidge, 1600, 1200, Format::Jpeg,
     "A clear night above the pine ridge. The Milky Way rises over the hut, where one window is still lit."},
    {"autumn-avenue.jpg", samples::autumnAvenue, 1600, 1200, Format::Jpeg,
     "The old avenue in October, the path covered in fallen leaves and the trees in full colour."},
    {"flower-meadow.jpg", samples::flowerMeadow, 1600, 1200, Format::Jpeg,
     "Poppies, daisies and cornflowers in the meadow behind the village, early in June."},
    {"leaves-in-sunlight.jpg", samples::leavesInSunlight, 1600, 1200, Format::Jpeg,
     "Young beech leaves lit from behind by the low sun, with the woods glittering out of focus."},
    {"desert-dunes.tif", samples::desertDunes, 1200, 900, Format::TiffLzw,
     "Late sun on the great dunes. The wind has drawn their crests into long sharp lines."},
    {"snowy-forest.tif", samples::snowyForest, 1200, 900, Format::Tiff,
     "A quiet morning in the snowy forest after a night of fresh snow, the far trees fading into the mist."},
    {"city-skyline.gif", samples::skylineAtSunset, 1200, 900, Format::GifDithered,
     "The city skyline at sunset, drawn as a poster: towers against a glowing sky, mirrored in the river."},
    {"mosaic.gif", samples::mosaic, 1200, 900, Format::Gif,
     "A tiled floor mosaic with a sun rosette at its centre and a border of waves."},
    {"warm-fractal.bmp", samples::warmFractal, 1024, 768, Format::Bmp,
     "Spirals at the edge of a fractal, coloured in embers, amber and gold."},
};

// The format comes from the table, not from the suffix of the path, so a row's file name and
// format have to be kept in step. The description is embedded in TIFF files only; for the other
// formats it is found just in pictures.tsv.
bool write(const Sample& s, const QImage& img, const QString& path) {
    switch (s.format) {
        case Format::Jpeg:
            return samples::writeJpeg(img, path, 88);
        case Format::TiffLzw:
            return samples::writeTiff(img, path, true, s.description);
        case Format::Tiff:
            return samples::writeTiff(img, path, false, s.description);
        case Format::Gif:
            return samples::writeGif(img, path, false);
        case Format::GifDithered:
            return samples::writeGif(img, path, true);
        case Format::Bmp:
            return samples::writeBmp(img, path);
    }
    // Reached only by a value outside the enumeration, which then counts as a failed write.
    return false;
}

}  // namespace

// Returns 0 when everything was written, 1 when a folder or file could not be written and 2 when
// the folder argument is missing.
int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: make-samples OUTDIR [--preview] [--only NAME]\n");
        return 2;
    }
    const QDir out(args[1]);
    const bool preview = args.contains("--preview");
    // Index 0 is the program name and -1 means absent, so only a positive index is a real option.
    // With nothing after --only the filter stays empty, which selects every picture.
    const int only = int(args.indexOf("--only"));
    const QString filter = only > 0 && only + 1 < args.size() ? args[only + 1] : QString();
    if (!QDir().mkpath(out.path())) return 1;
    bool ok = true;
    for (const Sample& s : kSamples) {
        if (!filter.isEmpty() && !QString(s.file).contains(filter)) continue;
        // Previews are 450 pixels high and keep the proportions: 4000 x 3000 gives 4000 * 450 /
        // 3000 = 600 wide. Multiplying before dividing keeps the integer division from dropping
        // the ratio.
        const int w = preview ? s.width * 450 / s.height : s.width;
        const int h = preview ? 450 : s.height;
        const QImage img = s.paint(w, h);
        // The name up to its first dot is kept, so lake-at-dusk.jpg becomes lake-at-dusk.png, and
        // save() takes the PNG format from that suffix.
        const QString path =
            preview ? out.filePath(QString(s.file).section('.', 0, 0) + ".png") : out.filePath(s.file);
        const bool written = preview ? img.save(path) : write(s, img, path);
        std::printf("%s %s\n", written ? "wrote" : "FAILED", qPrintable(path));
        // A failure is remembered but does not stop the loop, so the remaining pictures are still
        // tried.
        ok = ok && written;
    }
    // The list names every picture by its full-size file name, so it is written only by a run that
    // is neither a preview nor filtered.
    if (!preview && filter.isEmpty()) {
        QFile tsv(out.filePath("pictures.tsv"));
        if (!tsv.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) return 1;
        // Declared after the file so that it is destroyed first and flushes its buffer while the
        // file is still open.
        QTextStream ts(&tsv);
        ts << "file\tdescription\tauthor\n";
        for (const Sample& s : kSamples) ts << s.file << '\t' << s.description << '\t' << kAuthor << '\n';
    }
    return ok ? 0 : 1;
}
