// File > Import of a fixture file reaches the real fixture side once the
// program has joined them: the device gets the fixture's own symbol, drawn
// from the SVG inside the archive, rather than a plain stand-in.

#include "AppTestSupport.h"
#include "DocumentTestSupport.h"

#include "app/FixtureImportWiring.h"
#include "io/GdtfImportSource.h"
#include "scene/data/Asset.h"
#include "scene/data/Document.h"
#include "scene/data/LightingDevice.h"
#include "scene/data/SceneObject2D.h"

#include <gtest/gtest.h>

#include <QFileInfo>

namespace {

TEST(FixtureServices, AnImportedFixtureGetsTheSymbolItsArchiveDraws)
{
    AppTest::app();
    const QString path = QStringLiteral(VORN_SOURCE_ROOT
                                        "/../shared/testdata/gdtf-mvr/Robe_Lighting@Robin_MMX_Blade@2023-07-25__Beam_revision.gdtf");
    if (!QFileInfo::exists(path))
        GTEST_SKIP() << "no GDTF test data";
    Vorn::installFixtureServices();

    Vorn::Document document;
    Vorn::ImportContext context;
    context.document = &document;
    context.placeAt = QPointF(500, 700);
    Vorn::GdtfImportSource source;
    const Vorn::ImportReport report = source.read(path, context);
    ASSERT_TRUE(report.ok) << qPrintable(report.error);
    const Vorn::ImportOutcome outcome = source.apply(report, {}, context);
    ASSERT_TRUE(outcome.ok) << qPrintable(outcome.error);
    EXPECT_EQ(document.undoText(), QStringLiteral("Import GDTF Fixture"));

    using Vorn::Testing::objectsOf;
    const QList<Vorn::LightingDevice *> devices = objectsOf<Vorn::LightingDevice>(document);
    int symbolShapes = 0;
    for (Vorn::Asset *asset : objectsOf<Vorn::Asset>(document)) {
        for (Vorn::DocumentObject *child : asset->childObjectsAttribute().targets())
            symbolShapes += qobject_cast<Vorn::SceneObject2D *>(child) ? 1 : 0;
    }
    ASSERT_EQ(devices.size(), 1);
    EXPECT_EQ(devices.first()->locationAttribute().get(), glm::dvec3(500, 700, 0));
    EXPECT_GT(symbolShapes, 0) << "the archive's SVG symbol was not imported";

    document.undo();
    EXPECT_TRUE(objectsOf<Vorn::LightingDevice>(document).isEmpty());
    EXPECT_TRUE(objectsOf<Vorn::Asset>(document).isEmpty());
}

} // namespace
