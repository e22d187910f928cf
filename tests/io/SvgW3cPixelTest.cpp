// The W3C SVG 1.1 suite (Debian's librsvg tests) imported and painted by the
// program's own software path, compared with the suite's reference pictures
// laid on white: of the pixels that carry ink in either picture, the share
// that agree within 64 per channel. A file matches at 60 % agreement. The
// references draw what the import leaves out by design (holes between the
// subpaths of one path, markers, patterns, text in the suite's own font), so
// the measure is the mean agreement per chapter the import covers (shapes,
// paths, coordinates and transforms, painting, gradients, text), printed with
// the match rate and held above a floor for the chapters whose geometry the
// import carries whole.

#include "ImportTestSupport.h"

#include "io/SvgImport.h"
#include "io/svg/SvgDocument.h"
#include "render2d/DocumentViewProviders.h"
#include "render2d/Scene2DRenderer.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QMap>
#include <QPainter>

#include <cstdio>

namespace {

const QString svgW3cSuite = QStringLiteral("/usr/libexec/installed-tests/RSVG/fixtures/reftests/svg1.1");

// A picture laid on white paper (the references are transparent outside the
// drawing).
QImage svgW3cOnWhite(const QImage &picture)
{
    QImage paper(picture.size(), QImage::Format_ARGB32);
    paper.fill(Qt::white);
    QPainter painter(&paper);
    painter.drawImage(0, 0, picture);
    painter.end();
    return paper;
}

// The agreement of two pictures of one size over the pixels inked in either.
double svgW3cAgreement(const QImage &painted, const QImage &reference)
{
    const QImage a = svgW3cOnWhite(painted);
    const QImage b = svgW3cOnWhite(reference);
    qint64 inked = 0;
    qint64 agreeing = 0;
    const auto white = [](QRgb c) { return qRed(c) > 235 && qGreen(c) > 235 && qBlue(c) > 235; };
    const auto close = [](QRgb x, QRgb y) {
        return std::abs(qRed(x) - qRed(y)) <= 64 && std::abs(qGreen(x) - qGreen(y)) <= 64
               && std::abs(qBlue(x) - qBlue(y)) <= 64;
    };
    for (int y = 0; y < b.height() && y < a.height(); ++y) {
        const QRgb *pa = reinterpret_cast<const QRgb *>(a.constScanLine(y));
        const QRgb *pb = reinterpret_cast<const QRgb *>(b.constScanLine(y));
        for (int x = 0; x < b.width() && x < a.width(); ++x) {
            if (white(pa[x]) && white(pb[x]))
                continue;
            ++inked;
            agreeing += close(pa[x], pb[x]) ? 1 : 0;
        }
    }
    return inked > 0 ? double(agreeing) / double(inked) : 1.0;
}

QImage svgW3cPaint(const QString &path, const QSize &size)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const Vorn::SvgDocument svg = Vorn::parseSvg(file.readAll());
    Vorn::Document document;
    document.openTransaction(QStringLiteral("Import SVG"));
    (void)Vorn::importSvg(&document, svg, QStringLiteral("W3C"), 1.0, 1.0, true);
    document.commitTransaction();
    Vorn::Scene2DRenderer renderer;
    Vorn::DocumentViewProviders providers(&document, &renderer);
    providers.rebuild();
    QCoreApplication::processEvents();
    renderer.buildCpuGeometry(1.0, QRectF());
    return renderer.renderToImage(QRectF(QPointF(0, 0), QSizeF(size)), size, Qt::white);
}

TEST(SvgW3cPictures, ImportedDrawingsMatchTheReferences)
{
    const QDir suite(svgW3cSuite);
    const QStringList files = suite.entryList({QStringLiteral("*.svg")}, QDir::Files, QDir::Name);
    if (files.isEmpty())
        GTEST_SKIP() << "librsvg2-tests is not installed";
    VornImportTest::ensureGuiApplication();
    const QStringList covered{QStringLiteral("shapes"), QStringLiteral("paths"), QStringLiteral("coords"),
                              QStringLiteral("painting"), QStringLiteral("pservers"), QStringLiteral("text")};
    QMap<QString, QPair<int, int>> chapters; // matched, compared
    QMap<QString, double> agreements;      // summed per chapter
    for (const QString &name : files) {
        const QString chapter = name.section(QLatin1Char('-'), 0, 0);
        if (!covered.contains(chapter))
            continue;
        const QImage reference(suite.filePath(name.chopped(4) + QStringLiteral("-ref.png")));
        if (reference.isNull())
            continue;
        const QImage painted = svgW3cPaint(suite.filePath(name), reference.size());
        ASSERT_FALSE(painted.isNull()) << qPrintable(name);
        const double agreement = svgW3cAgreement(painted, reference);
        chapters[chapter].first += agreement >= 0.6 ? 1 : 0;
        agreements[chapter] += agreement;
        chapters[chapter].second += 1;
        if (qEnvironmentVariableIsSet("VORN_SVG_W3C_DUMP"))
            painted.save(QDir(qEnvironmentVariable("VORN_SVG_W3C_DUMP")).filePath(name.chopped(4) + QStringLiteral(".png")));
        if (qEnvironmentVariableIsSet("VORN_SVG_W3C_VERBOSE"))
            std::printf("%-36s %5.1f %%\n", qPrintable(name), agreement * 100.0);
    }
    QMap<QString, double> mean;
    for (auto it = chapters.cbegin(); it != chapters.cend(); ++it) {
        mean[it.key()] = agreements.value(it.key()) / std::max(1, it->second);
        std::printf("W3C SVG 1.1 pictures %-9s %3d of %3d match (%.0f %%), mean agreement %.0f %%\n",
                    qPrintable(it.key()), it->first, it->second, 100.0 * it->first / std::max(1, it->second),
                    100.0 * mean.value(it.key()));
    }
    const struct
    {
        const char *chapter;
        double floor;
    } floors[] = {{"shapes", 0.7}, {"paths", 0.5}, {"coords", 0.4}, {"pservers", 0.55}};
    for (const auto &f : floors)
        EXPECT_GE(mean.value(QString::fromLatin1(f.chapter)), f.floor) << f.chapter;
}

} // namespace
