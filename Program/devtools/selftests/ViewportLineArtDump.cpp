#include "devtools/selftests/ViewportLineArtDump.h"

#include "devtools/selftests/SelfTestOutput.h"
#include "render2d/canvas/Canvas2DView.h"
#include "scene/data/Document.h"
#include "scene/data/GeneralSceneDescription.h"
#include "scene/data/Viewport.h"
#include "store/DocumentStore.h"
#include "view3d/host/Viewport3D.h"
#include "view3d/host/Viewport3DSource.h"

#include <QCoreApplication>
#include <QFile>
#include <QLocale>
#include <QTextStream>

#include <algorithm>
#include <memory>

namespace Vorn {

namespace {

// lineArtNumber: a number in its shortest form that reads back exactly.
QString lineArtNumber(double value)
{
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

} // namespace

int runViewportLineArtTest(const QString &projectPath, const QString &svgPath)
{
    // Made in this order, destroyed in the reverse one on every path.
    auto document = std::make_unique<Document>();
    auto store = std::make_unique<DocumentStore>();
    std::unique_ptr<Canvas2DView> canvas;
    std::unique_ptr<Viewport3DSource> source;
    const auto finish = [&canvas](int code) {
        if (canvas)
            canvas->setDocument(nullptr);
        return code;
    };

    if (!store->open(projectPath) || !store->load(document.get(), true, true)) {
        printLine(QStringLiteral("viewport-lineart-test: failed to load %1: %2").arg(projectPath, store->lastError()));
        return 1;
    }
    Viewport *viewport = nullptr;
    for (const auto &object : document->objects()) {
        auto *candidate = qobject_cast<Viewport *>(object.get());
        if (candidate && candidate->sourceKindAttribute().get().compare(QStringLiteral("3d"), Qt::CaseInsensitive) == 0) {
            viewport = candidate;
            break;
        }
    }
    if (!viewport) {
        printLine(QStringLiteral("viewport-lineart-test: no 3D viewport in %1").arg(projectPath));
        return 2;
    }
    GeneralSceneDescription *model = nullptr;
    for (const auto &object : document->objects()) {
        auto *container = qobject_cast<GeneralSceneDescription *>(object.get());
        if (container && !container->paperSetupAttribute().target()) {
            model = container;
            break;
        }
    }
    canvas = std::make_unique<Canvas2DView>();
    if (model)
        document->setActiveContainer(model);
    canvas->setDocument(document.get());
    if (model)
        canvas->setCanvas(model);
    canvas->setDocumentStore(store.get());

    source = std::make_unique<Viewport3DSource>();
    source->setCanvasView(canvas.get());
    source->setDocument(document.get());
    source->setDocumentStore(store.get());
    if (source->hiddenView())
        Viewport3D::setSynchronousConversion(true);
    QCoreApplication::processEvents();

    const ViewportLineArt art = source->computeLineArt(viewport);
    if (!art.ok) {
        printLine(QStringLiteral("viewport-lineart-test: lineArt failed: %1").arg(art.message));
        return finish(3);
    }
    const QRectF frame = viewport->frameRect();
    QFile file(svgPath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        printLine(QStringLiteral("viewport-lineart-test: cannot write %1").arg(svgPath));
        return finish(3);
    }
    {
        QTextStream out(&file);
        const QString x = lineArtNumber(frame.x()), y = lineArtNumber(frame.y());
        const QString w = lineArtNumber(frame.width()), h = lineArtNumber(frame.height());
        out << QStringLiteral("<svg xmlns='http://www.w3.org/2000/svg' viewBox='%1 %2 %3 %4'>").arg(x, y, w, h)
            << '\n';
        out << QStringLiteral("<rect x='%1' y='%2' width='%3' height='%4' fill='white' stroke='none'/>")
                   .arg(x, y, w, h)
            << '\n';
        for (qsizetype i = 0; i < art.segments.size(); ++i) {
            const QLineF &s = art.segments[i];
            const QColor color = i < art.colors.size() ? art.colors[i] : QColor(Qt::black);
            const double weight = i < art.weights.size() ? double(art.weights[i]) : 1.0;
            out << QStringLiteral("<line x1='%1' y1='%2' x2='%3' y2='%4' stroke='%5' stroke-opacity='%6' "
                                  "stroke-width='%7'/>")
                       .arg(lineArtNumber(s.x1()), lineArtNumber(s.y1()), lineArtNumber(s.x2()),
                            lineArtNumber(s.y2()), color.name(), lineArtNumber(color.alphaF()),
                            lineArtNumber(std::max(weight * frame.height() / 1000.0, 0.25)))
                << '\n';
        }
        out << "</svg>\n";
    }
    file.close();
    printLine(QStringLiteral("viewport-lineart-test: %1 segments -> %2").arg(art.segments.size()).arg(svgPath));
    return finish(0);
}

} // namespace Vorn
