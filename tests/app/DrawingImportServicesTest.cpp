// File > Import offers drawings once the program has joined their apply: the
// factory makes the drawing importer, and a drawing handed to it lands in the
// document as one undo step.

#include "AppTestSupport.h"
#include "DocumentTestSupport.h"

#include "app/DrawingImportWiring.h"
#include "io/DwgImportSource.h"
#include "io/ImporterFactory.h"
#include "scene/data/Document.h"
#include "scene/data/LineObject.h"

#include <gtest/gtest.h>

namespace {

TEST(DrawingImportServices, FileImportOffersDrawingsAndAppliesThem)
{
    AppTest::app();
    Vorn::installDwgDrawingApply({});
    EXPECT_EQ(Vorn::createImporter(QStringLiteral("dwg"), false), nullptr);
    Vorn::installDrawingImportServices();
    EXPECT_NE(Vorn::createImporter(QStringLiteral("dwg"), false), nullptr);
    EXPECT_NE(Vorn::createImporter(QStringLiteral("dxf"), false), nullptr);

    Vorn::DwgImporter::WorkerResult drawing;
    drawing.ok = true;
    drawing.baseName = QStringLiteral("venue");
    drawing.json = R"({"entities":[{"type":"LINE","startX":0,"startY":0,"endX":10,"endY":20}]})";
    Vorn::Document document;
    Vorn::dwgDrawingApply()(drawing, &document, 10.0, nullptr, false);
    const QList<Vorn::LineObject *> lines = Vorn::Testing::objectsOf<Vorn::LineObject>(document);
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines.first()->endPointAttribute().get(), glm::dvec3(50, -100, 0));
    EXPECT_EQ(document.undoText(), QStringLiteral("Import DWG"));
}

} // namespace
