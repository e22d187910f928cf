// The SVG import into native objects and its import source:
// - shapes become the object kinds and geometry the mapping gives, inside one
//   new asset placed by one actor, in one undo step that undo removes whole
//   and redo brings back; the result survives the project file;
// - strokes too thick to draw thin become outlines, clipped fills hatches;
//   paint servers, filters and clips are carried or counted;
// - bad files are refused with their message and change nothing.

#include "ImportTestSupport.h"

#include "DocumentTestSupport.h"
#include "io/SvgImport.h"
#include "io/SvgImportSource.h"
#include "render2d/FillFilter.h"
#include "render2d/FillGradient.h"
#include "scene/data/Actor.h"
#include "scene/data/Asset.h"
#include "scene/data/CircleObject.h"
#include "scene/data/EllipseObject.h"
#include "scene/data/HatchObject.h"
#include "scene/data/LineObject.h"
#include "scene/data/PolylineObject.h"
#include "scene/data/RectangleObject.h"
#include "scene/data/TextObject.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QMap>

#include <cmath>

namespace {

using Vorn::Testing::objectsOf;

constexpr double sourceUnit = 2.6458333333333335;
constexpr double sourceExtra = 10.0;

Vorn::SvgImportResult importText(Vorn::Document &document, const QByteArray &body)
{
    const Vorn::SvgDocument svg = Vorn::parseSvg(
        "<svg xmlns='http://www.w3.org/2000/svg' xmlns:inkscape='http://www.inkscape.org/namespaces/inkscape'>" + body
        + "</svg>");
    return Vorn::importSvg(&document, svg, QString(), sourceUnit, sourceExtra, true);
}

// The world position of an asset child: its location plus the actor's.
QPointF placed(const Vorn::SceneObject *object, const Vorn::SvgImportResult &result)
{
    const glm::dvec3 own = object->locationAttribute().get();
    const glm::dvec3 at = result.actor->locationAttribute().get();
    return QPointF(own.x + at.x, own.y + at.y);
}

TEST(SvgImport, ShapesBecomeNativeObjectsOfOneAsset)
{
    Vorn::Document document;
    const Vorn::SvgImportResult result = importText(
        document, "<rect x='10' y='20' width='30' height='40' fill='#ff0000' stroke='blue' stroke-width='0.5'/>"
                  "<rect x='0' y='0' width='10' height='10' transform='rotate(30)'/>"
                  "<rect x='0' y='0' width='20' height='20' rx='5'/>"
                  "<circle cx='5' cy='5' r='2' transform='scale(2,8)'/>"
                  "<ellipse cx='0' cy='0' rx='10' ry='20'/>"
                  "<line x1='0' y1='0' x2='10' y2='0' fill='red' stroke='black' stroke-width='0.1'/>"
                  "<polyline points='0,0 10,0 10,10' fill='green'/>"
                  "<text x='100' y='50' font-size='10' text-anchor='middle' inkscape:label='Title'>0123456789</text>");
    ASSERT_TRUE(result.asset);
    ASSERT_TRUE(result.actor);
    EXPECT_EQ(result.objectCount, 8);
    EXPECT_EQ(result.asset->name(), QStringLiteral("SVG Import"));
    EXPECT_EQ(result.asset->childObjectsAttribute().size(), 8);
    EXPECT_EQ(result.actor->assetDefLink().target(), result.asset);

    const auto rects = objectsOf<Vorn::RectangleObject>(document);
    ASSERT_EQ(rects.size(), 1);
    const QPointF centre = placed(rects.first(), result);
    EXPECT_NEAR(centre.x(), (264.5833 + 1058.3333) / 2, 1e-3);
    EXPECT_NEAR(centre.y(), (529.1667 + 1587.5) / 2, 1e-3);
    EXPECT_NEAR(rects.first()->corner2Attribute().get().x, (1058.3333 - 264.5833) / 2, 1e-3);
    EXPECT_EQ(rects.first()->strokeFill().fillColor.get(), qint32(0xffff0000));
    EXPECT_NEAR(rects.first()->strokeFill().strokeWidth.get(), 13.229, 1e-3);
    EXPECT_EQ(rects.first()->strokeFill().strokeColor.get(), qint32(0xff0000ff));
    EXPECT_EQ(rects.first()->parentAssetLink().target(), result.asset);
    EXPECT_EQ(rects.first()->designLayerLink().target(), nullptr);

    QList<int> polylineSizes;
    for (const Vorn::PolylineObject *polyline : objectsOf<Vorn::PolylineObject>(document))
        polylineSizes.append(int(polyline->pointsAttribute().get().size()));
    EXPECT_EQ(polylineSizes, (QList<int>{4, 28, 3}));
    EXPECT_TRUE(objectsOf<Vorn::PolylineObject>(document).last()->strokeFill().isClosed.get());

    const auto circles = objectsOf<Vorn::CircleObject>(document);
    ASSERT_EQ(circles.size(), 1);
    EXPECT_NEAR(circles.first()->radiusAttribute().get(), 2 * 4 * sourceUnit * sourceExtra, 1e-9);
    const auto ellipses = objectsOf<Vorn::EllipseObject>(document);
    ASSERT_EQ(ellipses.size(), 1);
    EXPECT_NEAR(ellipses.first()->semiMajorAttribute().get(), 10 * sourceUnit * sourceExtra, 1e-9);
    EXPECT_NEAR(ellipses.first()->semiMinorAttribute().get(), 20 * sourceUnit * sourceExtra, 1e-9);
    const auto lines = objectsOf<Vorn::LineObject>(document);
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines.first()->strokeFill().fillOpacity.get(), 0.0);
    EXPECT_FALSE(lines.first()->strokeFill().isClosed.get());

    const auto texts = objectsOf<Vorn::TextObject>(document);
    ASSERT_EQ(texts.size(), 1);
    const double h = 10 * sourceUnit * sourceExtra;
    const QPointF topLeft = placed(texts.first(), result);
    EXPECT_NEAR(topLeft.x(), 100 * sourceUnit * sourceExtra - 2.75 * h, 1e-6);
    EXPECT_NEAR(topLeft.y(), 50 * sourceUnit * sourceExtra - 0.8 * h, 1e-6);
    EXPECT_TRUE(texts.first()->isDynamicAttribute().get());
    EXPECT_EQ(texts.first()->dynamicTagAttribute().get(), QStringLiteral("Title"));
    EXPECT_EQ(texts.first()->dynamicDefaultAttribute().get(), QStringLiteral("0123456789"));
    EXPECT_EQ(texts.first()->label(), QStringLiteral("Title"));
    EXPECT_EQ(texts.first()->alignmentAttribute().get(), 1);
}

TEST(SvgImport, ThickStrokesClipsPaintServersAndFiltersAreCarriedOrCounted)
{
    Vorn::Document document;
    const Vorn::SvgImportResult result = importText(
        document,
        "<defs><linearGradient id='base'><stop offset='0' stop-color='red'/><stop offset='1' stop-color='blue'/>"
        "</linearGradient><linearGradient id='ref' href='#base'/><linearGradient id='empty'/>"
        "<filter id='shadow'><feDropShadow dx='-5' dy='3' stdDeviation='500'/></filter>"
        "<clipPath id='half'><rect x='0' y='0' width='5' height='10'/></clipPath></defs>"
        "<rect width='10' height='10' fill='url(#ref)'/>"
        "<rect width='10' height='10' fill='url(#empty)'/>"
        "<rect width='10' height='10' fill='url(#pattern)'/>"
        "<rect width='10' height='10' filter='url(#shadow)'/>"
        "<rect width='10' height='10' filter='url(#missing)' clip-path='url(#gone)'/>"
        "<line x1='0' y1='0' x2='10' y2='0' stroke='black' stroke-width='1'/>"
        "<g clip-path='url(#half)'><rect width='10' height='10' fill='green'/>"
        "  <rect width='10' height='10' fill='none' stroke='black' stroke-width='0.5'/></g>"
        "<path d='M0 0 L1 1'/><path d='M0 0 L1 1'/><path d='M0 0 L1 1'/><path d='M0 0 L1 1'/>"
        "<image href='a.png'/>");
    ASSERT_TRUE(result.asset);
    EXPECT_EQ(result.fillsFlattened, 2);
    EXPECT_EQ(result.filtersDropped, 1);
    EXPECT_EQ(result.clipPathsDropped, 1);
    EXPECT_EQ(result.imagesDropped, 1);
    EXPECT_TRUE(result.textLooksOutlined);

    const auto rects = objectsOf<Vorn::RectangleObject>(document);
    ASSERT_GE(rects.size(), 5);
    EXPECT_EQ(rects.at(0)->strokeFill().fillType.get(), 2);
    const Vorn::FillGradient gradient = Vorn::fillGradientFromJson(rects.at(0)->strokeFill().fillGradient.get());
    ASSERT_EQ(gradient.stops.size(), 2);
    EXPECT_EQ(gradient.stops.last().second, QColor(0, 0, 255));
    EXPECT_EQ(rects.at(1)->strokeFill().fillColor.get(), qint32(0xffc8c8c8));
    const Vorn::FillFilter filter = Vorn::fillFiltersFromJson(rects.at(3)->strokeFill().fillFilter.get());
    EXPECT_EQ(filter.type, 1);
    EXPECT_EQ(filter.dx, 0.0);
    EXPECT_EQ(filter.dy, 3.0);
    EXPECT_EQ(filter.blur, 200.0);

    // The thick line is only its outline; the clipped fill is a hatch of the
    // inside half; the thin stroked rectangle in the same group stays whole.
    EXPECT_TRUE(objectsOf<Vorn::LineObject>(document).isEmpty());
    const auto hatches = objectsOf<Vorn::HatchObject>(document);
    ASSERT_EQ(hatches.size(), 2);
    const double k = sourceUnit * sourceExtra;
    QRectF clipped;
    for (const glm::dvec3 &p : hatches.at(1)->pointsAttribute().get())
        clipped = clipped.united(QRectF(p.x, p.y, 0.001, 0.001));
    EXPECT_NEAR(clipped.width(), 5 * k, 0.01);
    EXPECT_NEAR(clipped.height(), 10 * k, 0.01);
    EXPECT_EQ(hatches.at(1)->strokeFill().strokeWidth.get(), 0.0);
    EXPECT_EQ(rects.last()->strokeFill().fillOpacity.get(), 0.0);
    EXPECT_NEAR(rects.last()->corner2Attribute().get().x, 5 * k, 1e-6);
}

// The import source end to end: read, one undo step, undo and redo, and the
// imported drawing back from the project file.
TEST(SvgImportSource, ImportsAsOneStepThatSurvivesTheProjectFile)
{
    VornImportTest::SavedDocument saved;
    const QString path = saved.folder.filePath(QStringLiteral("Plan.svg"));
    ASSERT_TRUE(VornImportTest::writeFile(
        path, "<svg xmlns='http://www.w3.org/2000/svg' width='100' height='100'>"
              "<linearGradient id='g'><stop offset='0' stop-color='red'/></linearGradient>"
              "<filter id='f'><feGaussianBlur stdDeviation='2'/></filter>"
              "<rect x='10' y='10' width='30' height='20' fill='url(#g)' filter='url(#f)'/>"
              "<circle cx='70' cy='70' r='10' stroke='black' stroke-width='0.2'/></svg>"));
    Vorn::SvgImportSource source;
    Vorn::ImportContext context;
    context.document = &saved.document;
    const Vorn::ImportReport report = source.read(path, context);
    ASSERT_TRUE(report.ok) << qPrintable(report.error);
    EXPECT_EQ(report.format, QStringLiteral("SVG Image"));
    EXPECT_EQ(report.displayName, QStringLiteral("Plan"));
    ASSERT_EQ(report.contents.size(), 3);
    EXPECT_EQ(report.contents.at(0).label, QStringLiteral("Shapes"));
    EXPECT_EQ(report.contents.at(0).count, 2);
    EXPECT_EQ(report.contents.at(1).label, QStringLiteral("Gradients"));
    EXPECT_EQ(report.contents.at(2).label, QStringLiteral("Filters"));

    const Vorn::ImportOutcome outcome = source.apply(report, {}, context);
    ASSERT_TRUE(outcome.ok) << qPrintable(outcome.error);
    EXPECT_EQ(outcome.summary, QStringLiteral("Imported Plan.svg (2 objects)"));
    EXPECT_TRUE(outcome.notes.isEmpty());
    ASSERT_EQ(outcome.objects.size(), 1);
    EXPECT_TRUE(qobject_cast<Vorn::Actor *>(outcome.objects.first()));
    EXPECT_EQ(saved.document.undoText(), QStringLiteral("Import SVG"));
    EXPECT_EQ(saved.document.undoTexts().size(), 1);

    const auto counts = [&saved] {
        return QList<qsizetype>{objectsOf<Vorn::Asset>(saved.document).size(),
                                objectsOf<Vorn::Actor>(saved.document).size(),
                                objectsOf<Vorn::RectangleObject>(saved.document).size(),
                                objectsOf<Vorn::CircleObject>(saved.document).size()};
    };
    EXPECT_EQ(counts(), (QList<qsizetype>{1, 1, 1, 1}));
    saved.document.undo();
    EXPECT_EQ(counts(), (QList<qsizetype>{0, 0, 0, 0}));
    saved.document.redo();
    EXPECT_EQ(counts(), (QList<qsizetype>{1, 1, 1, 1}));

    ASSERT_TRUE(saved.store.save(&saved.document)) << qPrintable(saved.store.lastError());
    saved.store.close();
    Vorn::DocumentStore store;
    const std::unique_ptr<Vorn::Document> back = VornImportTest::reopened(saved.path(), store);
    ASSERT_TRUE(back);
    const auto assets = objectsOf<Vorn::Asset>(*back);
    ASSERT_EQ(assets.size(), 1);
    EXPECT_EQ(assets.first()->name(), QStringLiteral("Plan"));
    EXPECT_EQ(assets.first()->childObjectsAttribute().size(), 2);
    const auto actors = objectsOf<Vorn::Actor>(*back);
    ASSERT_EQ(actors.size(), 1);
    EXPECT_EQ(actors.first()->assetDefLink().target(), assets.first());
    const auto rects = objectsOf<Vorn::RectangleObject>(*back);
    ASSERT_EQ(rects.size(), 1);
    EXPECT_EQ(rects.first()->strokeFill().fillType.get(), 2);
    EXPECT_EQ(Vorn::fillFiltersFromJson(rects.first()->strokeFill().fillFilter.get()).type, 2);
}

struct BadSvgCase
{
    const char *name;
    QByteArray bytes;
    const char *error; // the message with %1 for the file name
    bool nothingToImport;
};

// Bad files are refused in read with their message; nothing reaches the
// document, and each ends within the time budget.
TEST(SvgImportSource, BadFilesAreRefusedWithTheirMessage)
{
    VornImportTest::ensureGuiApplication();
    QByteArray laughs = "<?xml version='1.0'?><!DOCTYPE svg [<!ENTITY a 'hahahahahaha'>";
    for (char name = 'b', previous = 'a'; name <= 'k'; ++name, ++previous)
        laughs += QByteArray("<!ENTITY ") + name + " '" + QByteArray(10, '&').replace("&", QByteArray("&") + previous + ";")
                  + "'>";
    laughs += "]><svg xmlns='http://www.w3.org/2000/svg'><text>&k;</text></svg>";
    QByteArray hugePath = "<svg xmlns='http://www.w3.org/2000/svg'><path d='M0 0";
    while (hugePath.size() < 100 * 1024 * 1024)
        hugePath += QByteArray(" l1 1").repeated(4096);
    hugePath += "'/></svg>";
    const BadSvgCase cases[] = {
        {"broken.svg", "<svg xmlns='http://www.w3.org/2000/svg'><rect width='1' height='1'>", "%1 is not a valid SVG file.",
         false},
        {"lies.svg", QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(64, '\0'), "%1 is not a valid SVG file.", false},
        {"laughs.svg", laughs, "%1 is not a valid SVG file.", false},
        {"only-defs.svg",
         "<svg xmlns='http://www.w3.org/2000/svg'><defs><linearGradient id='a'/></defs><image href='x.png'/></svg>",
         "%1 contained no supported geometry (gradients/filters/clip-paths/images are dropped).", true},
        {"huge.svg", hugePath, "%1 is too large to import (100 MB; at most 64 MB).", false},
    };
    QTemporaryDir folder;
    for (const BadSvgCase &c : cases) {
        const QString path = folder.filePath(QString::fromLatin1(c.name));
        ASSERT_TRUE(VornImportTest::writeFile(path, c.bytes));
        Vorn::Document document;
        Vorn::ImportContext context;
        context.document = &document;
        Vorn::SvgImportSource source;
        QElapsedTimer clock;
        clock.start();
        const Vorn::ImportReport report = source.read(path, context);
        EXPECT_LT(clock.elapsed(), 20000) << c.name;
        EXPECT_FALSE(report.ok) << c.name;
        EXPECT_EQ(report.error, QString::fromLatin1(c.error).arg(QString::fromLatin1(c.name))) << c.name;
        EXPECT_EQ(report.nothingToImport, c.nothingToImport) << c.name;
        EXPECT_EQ(report.displayName, QFileInfo(path).completeBaseName());
        EXPECT_TRUE(document.objects().empty()) << c.name;
    }
    Vorn::SvgImportSource missing;
    Vorn::ImportContext context;
    EXPECT_EQ(missing.read(folder.filePath(QStringLiteral("gone.svg")), context).error,
              QStringLiteral("Could not open gone.svg"));
}

// An SVG whose shapes give no object leaves no asset and no undo step.
TEST(SvgImportSource, NothingBuiltLeavesNoStep)
{
    VornImportTest::SavedDocument saved;
    const QString path = saved.folder.filePath(QStringLiteral("Dots.svg"));
    ASSERT_TRUE(VornImportTest::writeFile(path, "<svg xmlns='http://www.w3.org/2000/svg'>"
                                                "<line x1='0' y1='0' x2='0' y2='0' stroke='black' stroke-width='50'/>"
                                                "</svg>"));
    Vorn::SvgImportSource source;
    Vorn::ImportContext context;
    context.document = &saved.document;
    const Vorn::ImportReport report = source.read(path, context);
    ASSERT_TRUE(report.ok);
    const Vorn::ImportOutcome outcome = source.apply(report, {}, context);
    EXPECT_FALSE(outcome.ok);
    EXPECT_EQ(outcome.error, QStringLiteral("No native objects could be built from Dots.svg."));
    EXPECT_TRUE(saved.document.objects().empty());
    EXPECT_FALSE(saved.document.canUndo());
}

} // namespace

namespace {

// The W3C SVG 1.1 suite as Debian's librsvg tests ship it: every file is
// imported or refused with a message, none crashes or takes long; the share
// imported per chapter is printed.
TEST(SvgImportSource, W3cSuiteImportsOrIsRefused)
{
    const QDir suite(QStringLiteral("/usr/libexec/installed-tests/RSVG/fixtures/reftests/svg1.1"));
    const QStringList files = suite.entryList({QStringLiteral("*.svg")}, QDir::Files, QDir::Name);
    if (files.isEmpty())
        GTEST_SKIP() << "librsvg2-tests is not installed";
    VornImportTest::ensureGuiApplication();
    QMap<QString, QPair<int, int>> chapters; // imported, files
    for (const QString &name : files) {
        Vorn::Document document;
        Vorn::ImportContext context;
        context.document = &document;
        Vorn::SvgImportSource source;
        QElapsedTimer clock;
        clock.start();
        const Vorn::ImportReport report = source.read(suite.filePath(name), context);
        bool imported = false;
        if (report.ok) {
            const Vorn::ImportOutcome outcome = source.apply(report, {}, context);
            imported = outcome.ok;
            if (!outcome.ok)
                EXPECT_FALSE(outcome.error.isEmpty()) << qPrintable(name);
            EXPECT_EQ(document.canUndo(), outcome.ok) << qPrintable(name);
        } else {
            EXPECT_FALSE(report.error.isEmpty()) << qPrintable(name);
            EXPECT_TRUE(document.objects().empty()) << qPrintable(name);
        }
        EXPECT_LT(clock.elapsed(), 5000) << qPrintable(name);
        const QString chapter = name.section(QLatin1Char('-'), 0, 0);
        chapters[chapter].first += imported ? 1 : 0;
        chapters[chapter].second += 1;
    }
    for (auto it = chapters.cbegin(); it != chapters.cend(); ++it)
        std::printf("W3C SVG 1.1 %-10s imported %3d of %3d\n", qPrintable(it.key()), it->first, it->second);
    EXPECT_GE(chapters.value(QStringLiteral("shapes")).first, 1);
    EXPECT_GE(chapters.value(QStringLiteral("paths")).first, chapters.value(QStringLiteral("paths")).second - 1);
}

} // namespace
