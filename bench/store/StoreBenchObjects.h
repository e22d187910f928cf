#pragma once

// The drawing objects of the store benchmark's project file (lines, arcs,
// polylines, texts and circles in turn, each with at least ten attributes away
// from their defaults and a link to a design layer), shared by the benchmarks
// that need that file, and storeBenchDrawing: those objects in a drawing laid
// out as the program lays out one of its own, for the benchmarks that open a
// drawing and draw it.

#include "scene/data/Attribute.h"
#include "scene/data/DesignLayer.h"
#include "scene/data/Document.h"
#include "scene/data/DocumentObject.h"
#include "scene/data/DocumentObjectFactory.h"
#include "scene/data/GeneralSceneDescription.h"
#include "scene/data/PaperProperties.h"

#include <QVariantList>

#include <cstdio>
#include <memory>

inline QVariantList storeBenchPoint(double x, double y)
{
    return {x, y, 0.0};
}

inline void storeBenchSet(Vorn::DocumentObject &object, const char *name, const QVariant &value)
{
    if (Vorn::Attribute *attribute = object.attribute(QString::fromLatin1(name)))
        attribute->setValue(value);
    else
        std::fprintf(stderr, "bench_store: no attribute %s on %s\n", name, qPrintable(object.typeName()));
}

// The attributes every drawing object gets, then those of its own type.
inline std::unique_ptr<Vorn::DocumentObject> storeBenchObject(int i, const QString &layerId)
{
    static const QString kTypes[] = {QStringLiteral("LineObject"), QStringLiteral("ArcObject"),
                                     QStringLiteral("PolylineObject"), QStringLiteral("TextObject"),
                                     QStringLiteral("CircleObject")};
    const int kind = i % 5;
    std::unique_ptr<Vorn::DocumentObject> object(Vorn::DocumentObjectFactory::create(kTypes[kind]));
    Vorn::DocumentObject &o = *object;
    const double x = (i % 400) * 250.0;
    const double y = (i / 400) * 250.0;
    storeBenchSet(o, "Label", QStringLiteral("%1 %2").arg(kTypes[kind]).arg(i));
    storeBenchSet(o, "Location", storeBenchPoint(x, y));
    storeBenchSet(o, "Rotation", QVariantList{0.0, 0.0, (i % 360) * 0.0174533});
    storeBenchSet(o, "Scale", QVariantList{1.0, 1.0 + (i % 3) * 0.5, 1.0});
    storeBenchSet(o, "DesignLayer", layerId);
    storeBenchSet(o, "StrokeColor", 0xff000000 | (i * 2654435761u & 0xffffffu));
    storeBenchSet(o, "StrokeWidth", 0.25 + (i % 8) * 0.05);
    storeBenchSet(o, "FillColor", 0x80000000 | (i * 40503u & 0xffffffu));
    storeBenchSet(o, "ExtrudeHeight", double(i % 100));
    switch (kind) {
    case 0:
        storeBenchSet(o, "StartPoint", storeBenchPoint(-100.0 - i % 7, 0.0));
        storeBenchSet(o, "EndPoint", storeBenchPoint(100.0 + i % 11, 20.0));
        break;
    case 1:
        storeBenchSet(o, "Center", storeBenchPoint(1.0, 2.0));
        storeBenchSet(o, "Radius", 50.0 + i % 13);
        storeBenchSet(o, "StartAngle", 0.25);
        storeBenchSet(o, "EndAngle", 2.5);
        break;
    case 2: {
        QVariantList points;
        QVariantList bulges;
        for (int p = 0; p < 8; ++p) {
            points.append(QVariant(storeBenchPoint(p * 30.0, (p % 2) * 40.0 + i % 5)));
            bulges.append(p % 3 == 0 ? 0.5 : 0.0);
        }
        storeBenchSet(o, "Points", points);
        storeBenchSet(o, "Bulges", bulges);
        storeBenchSet(o, "IsClosed", i % 2 == 0);
        break;
    }
    case 3:
        storeBenchSet(o, "TopLeft", storeBenchPoint(-40.0, 10.0));
        storeBenchSet(o, "Width", 80.0);
        storeBenchSet(o, "Height", 20.0);
        storeBenchSet(o, "RichText", QStringLiteral("Truss %1 \u2013 lighting position").arg(i));
        storeBenchSet(o, "FontSize", 0.125);
        storeBenchSet(o, "FontFamily", QStringLiteral("Sans"));
        storeBenchSet(o, "FontBold", i % 2 == 1);
        break;
    default:
        storeBenchSet(o, "Center", storeBenchPoint(0.0, 0.0));
        storeBenchSet(o, "Radius", 25.0 + i % 17);
        break;
    }
    return object;
}


// storeBenchDrawing: count of the objects above as a drawing made in the
// program: what File > New sets up (the model space as the active container,
// the "None" design layer, object type and department, a sheet with its own
// container), a "Plot" design layer, then each object created the way the
// creation commands create one (in the active container, with the active
// layer, object type and department and a sort key). Saved, it opens with
// every object drawn in the design view. Returns the model space.
inline Vorn::GeneralSceneDescription *storeBenchDrawing(Vorn::Document &document, int count)
{
    auto ownedModel = std::make_unique<Vorn::GeneralSceneDescription>();
    ownedModel->labelAttribute().set(QStringLiteral("Model"));
    ownedModel->paperTextScaleAttribute().set(1);
    auto *model = static_cast<Vorn::GeneralSceneDescription *>(document.addObject(std::move(ownedModel)));
    document.setActiveContainer(model);
    document.addDesignLayer(QStringLiteral("None"));
    document.addObjectType(QStringLiteral("None"));
    document.addDepartment(QStringLiteral("None"));
    auto *sheet = static_cast<Vorn::PaperProperties *>(document.addObject(std::make_unique<Vorn::PaperProperties>()));
    auto ownedSheetContainer = std::make_unique<Vorn::GeneralSceneDescription>();
    ownedSheetContainer->labelAttribute().set(sheet->labelAttribute().get());
    auto *sheetContainer =
        static_cast<Vorn::GeneralSceneDescription *>(document.addObject(std::move(ownedSheetContainer)));
    sheetContainer->paperSetupAttribute().set(sheet);
    const QString layerId = document.addDesignLayer(QStringLiteral("Plot"))->id().toString();
    document.reserveObjects(qsizetype(document.objects().size()) + count);
    for (int i = 0; i < count; ++i) {
        std::unique_ptr<Vorn::DocumentObject> object = storeBenchObject(i, layerId);
        object->setDocument(&document);
        document.addToActiveContainer(object.get());
        Vorn::DocumentObject *added = document.addObject(std::move(object));
        document.applyActiveLayerAndType(added, nullptr, nullptr);
        document.applyActiveDepartment(added);
    }
    return model;
}
